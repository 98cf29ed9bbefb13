#pragma once

#include <array>
#include <cstdint>

#include "core/date_time.h"
#include "core/records.h"
#include "kml/kml_writer.h"

// The options of the Google Earth claim map, as its commands read them.
struct TGeClaimMapOptions {
  // The advanced map takes a colour, a date and a balloon from each row;
  // the simple one fills every claim in red.
  bool Advanced = false;
  std::int32_t Title_Column = 0, Color_Column = 0, Date_Column = 0;
  // The four corners' X and Y columns, in order around the claim.
  std::array<std::int32_t, 4> X_Columns{}, Y_Columns{};
  TGatorHotlinkOptions Hotlink;
  TDateWindow Dates;
  std::int32_t Opacity = 50;
  bool Titles = true, Perimeter = true;
  TColor Perimeter_Color = clWhite;
};

// Commands 190 and 191: every mining claim of the datasheet as a folder
// named after its title, holding the claim's filled outline through its four
// corners and, with titles on, a caption at the corners' middle. The
// advanced map colours each claim from its row, passes over claims outside
// the project's date filter and gives both the row's balloon.
class TGE_ClaimMap : public kml_writer_object {
 public:
  TGE_ClaimMap(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
               const TGeClaimMapOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeClaimMapOptions m_options;
  TGatorString Name, Date;
  TGatorInteger Color;
  TGatorHotlink Hotlink;
  std::array<TGatorXY, 4> XY;
};
