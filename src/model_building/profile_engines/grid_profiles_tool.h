#pragma once

#include "core/records.h"
#include "model_building/profile_engines/profile_options.h"
#include "datasheet/data_gator.h"

class S2D_Object;

// Adds to a profile page, for every datasheet row, the line of the grid
// surface the row names along the traverse P1-P2, with the row's caption,
// line style and symbol (the columns named in section GRID_PROFILES, the
// labels and symbols as the command gave them).
// The profile engine makes it for the grid-list profile, hands it the page
// and the traverse, runs it and frees it.
class TGU_Grid_Profiles : public TDataGator {
 public:
  TGU_Grid_Profiles(TOvCommandType op_type, TSuperGrid& datasheet, const TGrid_Profiles_Options& options);
  TGrid_Profiles_Options Options;
  TGatorFile Grid_Name;
  TGatorString Profile_Caption, Line_Style, Symbology;
  bool Add_Symbols = false, Add_Labels = false;
  xy_type P1{0, 0}, P2{0, 0};
  S2D_Object* S2D = nullptr;  // the profile page, not owned
  // Surface lines drawn by the last Process.
  std::int32_t Lines_Added = 0;

  bool Process() override;
  void Process_Row() override;
};
