#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"

class TSolid;

// The descriptive statistics of a block model (dimensions, volumes, centre of
// mass, node-value statistics, projection) and their plain-text report. One
// object serves one model: set the caller's fields (File_Name,
// Nodes_Equal_Percent, Percentage_Converter, Date_Created), compute, report.
class TBlock_Stats {
 public:
  std::string File_Name;
  // The node values are percentages: the report adds the material volume.
  bool Nodes_Equal_Percent = false;
  // Factor applied to the percentage volume, for example a density.
  double Percentage_Converter = 1.0;
  // The file's date (day number, local time); 1 January 1900 until known.
  double Date_Created = 2.0;
  double Center_Of_Mass_X = 0, Center_Of_Mass_Y = 0, Center_Of_Mass_Z = 0;
  double LCS_Lon = 0, LCS_Lat = 0;
  double Model_Volume = 0;
  std::string Notes;
  std::int32_t SPC_Zone = 0;
  std::int64_t Total_Voxels = 0;
  std::int32_t UTM_Datum = 0, UTM_Zone = 0;
  double Voxel_Volume = 0;
  double X_Max = 0, X_Min = 0;
  std::int32_t X_Nodes = 0;
  double X_Spacing = 0;
  TOV_Units XYZ_Units = Units_Undefined;
  double Y_Max = 0, Y_Min = 0;
  std::int32_t Y_Nodes = 0;
  double Y_Spacing = 0;
  double Z_Max = 0, Z_Min = 0;
  std::int32_t Z_Nodes = 0;
  double Z_Spacing = 0;
  double Sum = 0;
  double min = 1E27;
  double min_non_zero = 1E27;
  double max = -1E27;
  double mean = -1E27;
  double non_zero_mean = -1E27;
  std::int64_t population = 0;
  double area = 0;
  double volume = 0;
  std::int64_t non_zero_nodes = 0;
  double non_zero_volume = 0;
  double percent_based_volume = 0;
  std::int64_t null_voxels = 0;
  double Standard_Deviation = -1E27;

  // Everything but the four caller fields, from a model in memory.
  void Compute_Stats_From_Model(const TSolid& Block);
  // Loads File_Name (the loader reports a failure: false), takes the file's
  // date and computes.
  bool Compute_Stats_From_File();
  // The report's lines (CR LF between them in the file).
  std::vector<std::string> Report_Lines() const;
  // Writes the report and closes the progress window; raises EOvError when
  // the file cannot be written.
  void Create_Report(const std::string& Report_File_Name) const;
};
