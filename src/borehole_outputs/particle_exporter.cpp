/*
 * Turns the defined tracks of a point set into one table, as delimited text or in a datasheet.
 * Write_Borehole_Data_Points copies the points into a fresh TParticle_Exporter, sets its Data_Type
 * and runs one of the two exports. Both exports walk Real_Tracks in order and skip undefined
 * tracks, once for the titles and again for each row, so the two passes must skip alike or values
 * land under the wrong title. The datasheet export appends four integer tracks that the text
 * export does not write.
 */
#include "borehole_outputs/particle_exporter.h"

#include <array>

#include "commands/command_services.h"
#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/menu_settings.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"

namespace particle_exporter_detail {

// The kind picks a track's datasheet column type and unit, and Time_Track is also written as a
// date in both exports. Depth_Track and Z_Track share the Z units but differ in column type, ctXY
// against ctZValue.
enum TTrackKind { Depth_Track, XY_Track, Z_Track, Angle_Track, Value_Track, Time_Track };

struct TRealTrack {
  // A pointer to member, so that one constant table serves whichever TParticles it is applied to,
  // as in Particles.*t.member.
  TReal_Particles TParticles::*member;
  TTrackKind kind;
};

// The real tracks in the order of every output.
const std::array<TRealTrack, 20> Real_Tracks = {{{&TParticles::D1, Depth_Track},
                                                  {&TParticles::D2, Depth_Track},
                                                  {&TParticles::D3, Depth_Track},
                                                  {&TParticles::X1, XY_Track},
                                                  {&TParticles::Y1, XY_Track},
                                                  {&TParticles::Z1, Z_Track},
                                                  {&TParticles::X2, XY_Track},
                                                  {&TParticles::Y2, XY_Track},
                                                  {&TParticles::Z2, Z_Track},
                                                  {&TParticles::X3, XY_Track},
                                                  {&TParticles::Y3, XY_Track},
                                                  {&TParticles::Z3, Z_Track},
                                                  {&TParticles::G, Value_Track},
                                                  {&TParticles::Azi1, Angle_Track},
                                                  {&TParticles::Dip1, Angle_Track},
                                                  {&TParticles::Azi2, Angle_Track},
                                                  {&TParticles::Dip2, Angle_Track},
                                                  {&TParticles::Radius, Z_Track},
                                                  {&TParticles::Aperture, Z_Track},
                                                  {&TParticles::Time, Time_Track}}};

// Without a connected database the ID itself stands in for the name: 12 gives "12".
std::string Borehole_Name(std::int32_t id) { return dm && dm->Connected() ? dm->GetBhName(id) : std::to_string(id); }

// A sample without a date carries the no-data value, which is no day at
// all: its cell stays empty rather than failing the whole export.
std::string Date_Text(double value) {
  return Is_No_Data(value) ? std::string() : Date_To_Short_Text(value, Local_Format_Settings());
}

// An unknown value (a dip that was never measured, a depth without its
// contact) is the no-data value in memory; spelled out it reads as a real
// number of -1E27 to every program that opens the file, so both outputs
// leave its field blank, as a blank datasheet cell or delimited field means.
bool Is_Blank_Value(double value) { return Is_No_Data(value) || std::abs(value) > Null_Threshold; }

}  // namespace particle_exporter_detail

bool TParticle_Exporter::Export_Particles_To_ASCII(const TText_Export_Options& options) {
  using namespace particle_exporter_detail;
  // This changes the exporter's own Particles and stays set after the call; track.Decimals picks
  // it up below when the G values are formatted.
  Particles.G.Decimals = 9;
  const std::string& file_name = options.REPORT_NAME;
  const bool titles = options.INCLUDE_COLUMN_TITLES;
  const bool edit = options.EDIT_FILE;
  const std::string delimiter(1, options.DELIMITER);
  Zardoz_Show_Line("Creating " + file_name);
  // The delimiter goes between fields only: "A", "" and "5" with a comma give "A,,5" and a CR LF.
  // A blank field still holds its place, which keeps later values under their titles.
  auto join = [&](const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? delimiter : std::string()) + fields[k];
    return line + "\r\n";
  };
  // The whole file is built in memory and saved in one call, so nothing is written until every row
  // has been formatted. With no points it holds the title line at most.
  std::string text;
  if (titles) {
    std::vector<std::string> fields;
    if (Particles.ID.Defined) fields.push_back(Particles.ID.Title);
    for (const TRealTrack& t : Real_Tracks)
      if ((Particles.*t.member).Defined) fields.push_back((Particles.*t.member).Title);
    text += join(fields);
  }
  for (std::int32_t k = 0; k < Particles.Population; ++k) {
    std::vector<std::string> fields;
    if (Particles.ID.Defined) fields.push_back(Borehole_Name(Particles.ID.Dat[static_cast<std::size_t>(k)]));
    for (const TRealTrack& t : Real_Tracks) {
      const TReal_Particles& track = Particles.*t.member;
      if (!track.Defined) continue;
      const double value = track.Dat[static_cast<std::size_t>(k)];
      // Reals use the US format settings, so the decimal sign does not follow the local ones;
      // dates do follow them, through Date_Text. Time is tested first and so never reaches the
      // number formatting.
      fields.push_back(t.kind == Time_Track    ? Date_Text(value)
                       : Is_Blank_Value(value) ? std::string()
                                               : Real_To_Text_Plain_Settings(track.Decimals, US_Format_Settings(), value));
    }
    text += join(fields);
  }
  try {
    Save_File_Safely(file_name, text);
  } catch (const std::exception& failure) {
    Zardoz_Error("The file \"" + file_name + "\" could not be written: " + failure.what());
    return false;
  }
  // Reached only after a successful save, as the handler above returns first.
  if (edit) Show_Text_File(file_name);
  return true;
}

void TParticle_Exporter::Export_Particles_To_SuperGrid(TSuperGrid& sheet) {
  using namespace particle_exporter_detail;
  Zardoz_Show_Line("Formating datasheet...");
  Particles.G.Decimals = 9;
  // The same test as in Borehole_Name: dm may be null or unconnected, and the columns then get
  // undefined units instead of the project's.
  const bool units = dm && dm->Connected();
  const TOV_Units z_units = units ? dm->OutZUnits() : Units_Undefined;
  const TOV_Units xy_units = units ? dm->OutXYUnits() : Units_Undefined;
  sheet.Clear(30, Particles.Population + 2);
  // Data columns start at 2, and c in the row loop below must start at the same number. With the
  // ID, all 20 real tracks and all 4 integer tracks defined, the columns run from 2 to 26.
  std::int32_t col = 2;
  auto define = [&](const std::string& title, std::int32_t type, TOV_Units unit) {
    // Widens the sheet before a column past its end is defined: at 30 columns, defining column 30
    // first makes it 40.
    if (col >= sheet.ColCount()) sheet.Set_ColCount(sheet.ColCount() + 10);
    sheet.Define_Column(col++, title, type, unit, 100);
  };
  if (Particles.ID.Defined) define(Particles.ID.Title, ctText, Units_Undefined);
  for (const TRealTrack& t : Real_Tracks) {
    const TReal_Particles& track = Particles.*t.member;
    if (!track.Defined) continue;
    switch (t.kind) {
      case Depth_Track:
        define(track.Title, ctXY, z_units);
        break;
      case XY_Track:
        define(track.Title, ctXY, xy_units);
        break;
      case Z_Track:
        define(track.Title, ctZValue, z_units);
        break;
      case Value_Track:
        // The G track holds colours for the colour kind, so its column type changes here and its
        // decimals drop to 0 in the row loop.
        define(track.Title, Data_Type == Color_Exportola ? ctColor : ctText, Units_Undefined);
        break;
      case Angle_Track:
        define(track.Title, ctText, Units_Undefined);
        break;
      case Time_Track:
        define(track.Title, ctDate, Units_Undefined);
        break;
    }
  }
  const std::array<std::pair<TInteger_Particles TParticles::*, std::int32_t>, 4> integers = {
      {{&TParticles::Sym, ctText}, {&TParticles::Color, ctColor}, {&TParticles::Thickness, ctText},
       {&TParticles::Style, ctText}}};
  for (const auto& [member, type] : integers)
    if ((Particles.*member).Defined) define((Particles.*member).Title, type, Units_Undefined);
  const std::int32_t first = sheet.First_Data_Row();
  // Rows are only added, never removed here. Point k goes to row first + k, so the last point sits
  // at first + Population - 1 and at least one row remains after it.
  if (sheet.RowCount() < first + Particles.Population + 1) sheet.Set_RowCount(first + Particles.Population + 1);
  Zardoz_Show_Line("Copying data to datasheet...");
  for (std::int32_t k = 0; k < Particles.Population; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const std::int32_t row = first + k;
    std::int32_t c = 2;
    if (Particles.ID.Defined) sheet.Add(c++, row, Borehole_Name(Particles.ID.Dat[i]));
    // This loop must advance c once for each defined track, as define did with col. A blank value
    // therefore skips its cell with ++c instead of leaving the column number where it was.
    for (const TRealTrack& t : Real_Tracks) {
      const TReal_Particles& track = Particles.*t.member;
      if (!track.Defined) continue;
      if (t.kind == Time_Track)
        sheet.Add(c++, row, Date_Text(track.Dat[i]));
      else if (Is_Blank_Value(track.Dat[i]))
        ++c;
      else
        sheet.Add(c++, row, track.Dat[i], t.kind == Value_Track && Data_Type == Color_Exportola ? 0 : track.Decimals);
    }
    for (const auto& [member, type] : integers)
      if ((Particles.*member).Defined) sheet.Add(c++, row, static_cast<std::int64_t>((Particles.*member).Dat[i]));
    // Progress is reported for points 0, 100, 200 and so on, not for each row.
    if (k % 100 == 0) Zardoz_Progress(k, Particles.Population);
  }
  sheet.Optimize();
  sheet.Set_Modified(true);
  Zardoz_Close();
}

bool Write_Borehole_Data_Points(Particle_Exporter_Input kind, const TParticles& points, int destination,
                                TSuperGrid* sheet, const TText_Export_Options& text) {
  TParticle_Exporter exporter;
  exporter.Particles.Copy_Particles(points);
  // Must be set before the datasheet export, which reads it to choose how G is written.
  exporter.Data_Type = kind;
  // Destination 0 returns here, so a null sheet matters only for the datasheet; any other
  // destination is treated as the datasheet.
  if (destination == 0) return exporter.Export_Particles_To_ASCII(text);
  if (!sheet) {
    Zardoz_Error("There is no datasheet to receive the points.");
    return false;
  }
  exporter.Export_Particles_To_SuperGrid(*sheet);
  return true;
}
