#pragma once

#include <string>
#include <vector>

#include "core/drawing_attributes.h"

// One contour level: its value, whether it carries a caption, its pen and
// the caption text.
struct contour_description_type {
  double z = 0;
  bool label_it = false;
  TColor color = 0;
  TPenStyle style = psSolid;
  std::int32_t width = 1;
  std::string lab;
};

// The ordered levels of one drawing; the caller of Generate_Contour_Table
// owns it.
using TContourLevelList = std::vector<contour_description_type>;

// Table kinds of the contour options (CONTOURING_STYLE).
enum : int {
  ctRegular = 1,
  ctLogarithmic = 2,
  ctLookupTable = 3,
  ctRegularAlternate = 4,
};

// The levels to draw over z_min .. z_max: regularly spaced (kinds 1 and 4),
// logarithmically spaced (2) or read from the named contour-level lookup
// table of the project (3); any other kind gives no levels. label_flag turns
// labelled levels on; labelled levels take labeled_ltype, the others
// unlabeled_ltype. With automatic_decimals the label decimals follow the
// range. A non-positive interval (or label interval, when labelling) gives
// no levels: they could never reach z_max. An error while the table is made
// discards it (the result is then empty).
TContourLevelList Generate_Contour_Table(int kind, const std::string& table_name, bool label_flag, double z_min,
                                         double z_max, double interval, double label_interval,
                                         const LType& labeled_ltype, const LType& unlabeled_ltype,
                                         bool automatic_decimals, int decimals, bool logarithmic_subdivisions);

// How kind 3 reads its rows: the named table's rows in table order. The
// database side installs the reader (Install_Contour_Table_Reader); without
// one the call raises EOvError saying that lookup tables are not available.
using TContourTableReader = void (*)(const std::string& table_name, TContourLevelList& levels);
void Set_Contour_Table_Reader(TContourTableReader reader);
