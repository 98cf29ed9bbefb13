#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/statistics_report.h"
#include "modeling/grid/grid_dimensions.h"

struct TParticles;

// The grid statistics report: dimensions, node statistics, areas, volume,
// centre of mass, optional slope, aspect and strike statistics, projection
// and notes of a grid file.
class TGrid_Stats {
 public:
  std::string File_Name;
  bool Directional_Analyses = false;
  double Date_Created = 2.0;
  std::int32_t x_nodes = 0;
  double x_min = 0, x_max = 0, x_spacing = 0;
  std::int32_t y_nodes = 0;
  double y_min = 0, y_max = 0, y_spacing = 0;
  std::int32_t total_nodes = 0;
  double cell_area = 0, grid_area = 0, volume = 0, non_zero_node_area = 0;
  double center_of_mass_x = 0, center_of_mass_y = 0;
  TOV_Units XY_Units = Units_Undefined, Z_Units = Units_Undefined;
  double LCS_Lon = 0, LCS_Lat = 0;
  std::int32_t SPC_Zone = 0, UTM_Datum = 0, UTM_Zone = 0;
  std::string Notes;
  TUniStats Node_Stats, Slope_Stats, Aspect_Stats, Strike_Stats;

  // False when the grid cannot be loaded.
  bool Compute_Stats_From_File();
  // The report's lines (CR LF between them in the file).
  std::vector<std::string> Report_Lines();
  void Create_Report(const std::string& Report_File_Name);
};

// Computes, writes the report when that succeeded, closes the progress
// window; false, writing nothing, when the grid could not be read.
bool Grid_Statistics_Report(const std::string& grid_file, bool directional, const std::string& report_file);
// The report into "Untitled.Txt" of the project folder, shown in the text
// viewer; nothing is shown when the grid could not be read (the file may
// still hold the report of another grid).
void Show_Grid_Statistics(const std::string& grid_file, bool directional);

// The slope (dip, degrees), aspect (dip direction, 0 to 360) and strike of
// the plane through a node and its neighbours in +X and +Y (-X on the last
// column, -Y on the last row); false when one of the three is null.
class TGrd;
bool Node_Slope_Aspect(const TGrd& grid, std::int32_t x, std::int32_t y, double& slope, double& aspect);
double Strike_From_Aspect(double aspect);

// The values a grid histogram bins: data type 1 the defined node values, 2
// slopes, 3 aspects, 4 strikes; false when the grid cannot be loaded.
bool Grid_Histogram_Values(const std::string& grid_file, std::int32_t data_type, std::vector<double>& values);

// A new grid file over the points' extent (sized as grid_size says), flat or
// inclined, optionally shifted to pass through a reference point.
class grid_initialize_object {
 public:
  std::string grid_name;
  TGrid_Size_Options grid_size;
  bool horizontal = true;
  double default_z = 0, dip_direction = 0, dip_amount = 0;
  bool pivot = false;
  double reference_x = 0, reference_y = 0, reference_z = 0;
  // False, with nothing written, when no lattice can be had or the plane
  // cannot be a grid surface.
  bool Process(const TParticles& Particles);
};
bool Initialize_Grid_File(const TParticles& points, const TGrid_Size_Options& grid_size, const std::string& grid_file,
                          bool horizontal, double default_z, double dip_direction, double dip_amount, bool pivot,
                          double reference_x, double reference_y, double reference_z);
