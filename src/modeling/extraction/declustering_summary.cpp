/*
 * Formats the figures of a declustering run as text and copies the resulting points into a
 * datasheet. The text functions depend only on their arguments and the unit table. The copy
 * empties the sheet first, then sets its coordinate system and columns, and last writes one row
 * for each point.
 */
#include "modeling/extraction/declustering_summary.h"

#include <cmath>

#include "core/format_text.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"

// A value outside the listed methods falls through the switch and gives an empty text.
std::string Declustering_Method_Name(TDeclustering_Method method) {
  switch (method) {
    case Average_Declustering:
      return "Average";
    case Closest_Point_Declustering:
      return "Closest Point";
    case Distance_Weighted_Declustering:
      return "Distance Weighted";
    case Highest_Value_Declustering:
      return "Highest Value";
    case Lowest_Value_Declustering:
      return "Lowest Value";
  }
  return "";
}

std::string Declustering_Resolution_Text(std::int32_t percent, double spacing, TOV_Units unit) {
  // A unit number past the end of the table falls back to entry 0, which keeps the index in range.
  const TUnit_Table_Entry& entry = Unit_Table[unit < OV_Units_Count ? unit : 0];
  // With 50 percent and a spacing of 20 the distance shown is 10.
  return std::to_string(percent) + "% (" + Real_To_Text(entry.Decimals, percent * 0.01 * spacing) + " " +
         entry.Name + ")";
}

std::string Points_Removed_Text(std::int32_t before, std::int32_t after) {
  const std::int32_t removed = before - after;
  // From 200 points to 150 gives "50 (25.0%)". The test on before also prevents a division by
  // zero.
  const double share = removed < 1 || before <= 0 ? 0 : 100.0 * removed / before;
  return std::to_string(removed) + " (" + Format_Text("%.1f", share) + "%)";
}

bool Copy_Declustered_Points(TSuperGrid& sheet, const TParticles& particles, bool two_dimensional) {
  // On a refusal nothing has been changed yet, neither the sheet nor the progress line.
  if (!sheet.File_New()) return false;
  Zardoz_Show_Line("Copying data to datasheet...");
  const TModeling_Project_Units units = Modeling_Services().Project_Units();
  // The project's coordinate system, in which the points were made.
  sheet.Unitz.XY_Units = units.Out_XY_Units;
  sheet.Unitz.Z_Units = units.Out_Z_Units;
  sheet.Unitz.LCS_Lon = units.LCS_Origin.x;
  sheet.Unitz.LCS_Lat = units.LCS_Origin.y;
  sheet.Unitz.SPC_Zone = units.SPC_Zone;
  sheet.Unitz.UTM_Zone = units.UTM_Zone;
  // Data starts in column 2 because column 1 is the row switch.
  sheet.Define_Column(2, "X", ctXY, units.Out_XY_Units, 100);
  sheet.Define_Column(3, "Y", ctXY, units.Out_XY_Units, 100);
  if (two_dimensional) {
    // In two dimensions Z3 carries the value and not an elevation, so the column is plain text
    // without a unit.
    sheet.Define_Column(4, "Z", ctText, Units_Undefined, 100);
  } else {
    sheet.Define_Column(4, "Z", ctZValue, units.Out_Z_Units, 100);
    sheet.Define_Column(5, "G", ctText, Units_Undefined, 100);
  }
  if (particles.Population >= sheet.RowCount() + sheet.FixedRows())
    sheet.Set_RowCount(sheet.FixedRows() + particles.Population + 1);
  // One number of decimals, taken from the range of G, serves the whole column.
  const int g_decimals = Decimals_For_Range(particles.G.Min, particles.G.Max);
  for (std::int32_t i = 0; i < particles.Population; ++i) {
    // Every array is read at the same index, so X3, Y3, Z3 and, in three dimensions, G must each
    // hold Population values.
    const auto k = static_cast<std::size_t>(i);
    const std::int32_t row = sheet.First_Data_Row() + i;
    sheet.Add(2, row, Real_To_Text(particles.X3.Decimals, particles.X3.Dat[k]));
    sheet.Add(3, row, Real_To_Text(particles.Y3.Decimals, particles.Y3.Dat[k]));
    if (two_dimensional) {
      sheet.Add(4, row, Real_To_Text(9, particles.Z3.Dat[k]));
    } else {
      sheet.Add(4, row, Real_To_Text(particles.Z3.Decimals, particles.Z3.Dat[k]));
      sheet.Add(5, row, Real_To_Text(g_decimals, particles.G.Dat[k]));
    }
  }
  // Comes after the last cell is written, so that it works on the complete contents.
  sheet.Optimize();
  sheet.Set_Modified(true);
  Zardoz_Close();
  return true;
}
