/*
 * Maps a stored list index to a sector width that divides 180 and 360 evenly.
 */
#include "modeling/block/block_modeling_options.h"


std::int32_t Sector_Increment_From_Choice(std::int32_t choice) {
  switch (choice) {
    case 0:
      return 10;
    case 1:
      return 20;
    case 2:
      return 30;
    case 3:
      return 45;
    case 4:
      return 60;
    default:
      return 90;
  }
}
