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

// The options of the Google Earth lease map: parcels of the land survey
// from each row's meridian, range, township, section and legal description.
struct TGeLeaseMapOptions {
  // The advanced map takes a colour, a date and a balloon from each row;
  // the simple one fills every lease in red.
  bool Advanced = false;
  std::int32_t Title_Column = 0, Color_Column = 0, Date_Column = 0;
  std::int32_t Meridian_Column = 0, Range_Column = 0, Township_Column = 0, Section_Column = 0, Legal_Column = 0;
  TGatorHotlinkOptions Hotlink;
  TDateWindow Dates;
  std::int32_t Opacity = 50;
  bool Titles = true, Perimeter = true;
  TColor Perimeter_Color = clWhite;
};

// Commands 218 and 219: every lease of the datasheet as a folder named
// after its title, with the parcel's filled outline located on the land
// grid and, with titles on, a caption at its middle. A lease the land grid
// cannot locate is passed over.
class TGE_Lease_Map : public kml_writer_object {
 public:
  TGE_Lease_Map(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                const TGeLeaseMapOptions& options);
  bool Process() override;
  void Process_Row() override;

 private:
  TGeLeaseMapOptions m_options;
  TGatorInteger Color;
  TGatorHotlink Hotlink;
  TGatorLease Lease;
  TGatorString Name, Date;
};
