#pragma once

#include <cstdint>
#include <string>

#include "modeling/points/particles.h"
#include "datasheet/data_gator.h"

class TSuperGrid;

// Proposes the project's output dimensions from the data and stores them at
// once: the extents of the boreholes (collars and paths) or of the X, Y and
// optionally Z columns of the Utilities datasheet, a horizontal node
// spacing (by default the average distance from each point to its nearest
// neighbour), a vertical spacing, and, when asked, margins and round
// values. The project dimensions change only when a scan completes.
// What a scan is told, read by its command when the scan starts: the
// datasheet's columns, the borehole choice (project settings), then the
// user's resolution choices (SYS, the same for every project).
struct TScan_Options {
  std::int32_t x_column = 0, y_column = 0, z_column = 0;
  bool scan_z = false;
  bool Scan_All_Logs = false;
  std::int32_t XY_Method = 0;
  double XY_Multiplier = 1;
  double XY_Spacing = 0;
  std::int32_t X_Nodes = 0, Y_Nodes = 0;
  std::int32_t Z_Method = 0;
  double Z_Spacing = 0;
  std::int32_t Z_Nodes = 0;
  bool Clean_Data = false;
  double H_Margin = 0, V_Margin = 0;
  bool XY_50x50 = false;
};

class TScanner {
 public:
  explicit TScanner(const TScan_Options& options);

  // Working extents and results; a scan starts from the project's.
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0, z_min = 0, z_max = 0;
  double ave_min_dist = 0;
  double x_spacing = 0, y_spacing = 0, z_spacing = 0;
  std::int32_t x_nodes = 0, y_nodes = 0, z_nodes = 0;

  // The options the scan was given.
  std::int32_t x_column = 0, y_column = 0, z_column = 0;
  bool scan_z = false;
  bool User_Scan_All_Logs = false;
  // 0 average minimum distance, 1 fixed spacing, 2 fixed node counts, any
  // other value keeps the project's horizontal spacing.
  std::int32_t User_XY_Method = 0;
  double User_XY_Multiplier = 1;
  double User_XY_Spacing = 0;
  std::int32_t User_X_Nodes = 0, User_Y_Nodes = 0;
  // 0 fixed spacing, 1 node count, any other value keeps the project's.
  std::int32_t User_Z_Method = 0;
  double User_Z_Spacing = 0;
  std::int32_t User_Z_Nodes = 0;
  bool User_Clean_Data = false;
  double User_H_Margin = 0, User_V_Margin = 0;

  // Each returns whether the project dimensions were changed.
  bool scan_boreholes();
  bool scan_datagrid(TSuperGrid& datasheet);

  // From the extents and horizontal spacing: the vertical spacing, flat
  // extents widened, the optional cleaning, then the project dimensions
  // set, saved and shown.
  void Finish_Scan();

 private:
  bool m_xy_50x50 = false;
  void Start_From_Project();
  // The horizontal spacing by the chosen method; false (after the error box)
  // when the average minimum distance gives none.
  bool Horizontal_Spacing(double average_minimum_distance);
  void Pad_Flat_Extents();
  void Clean_Extents();
  void Store_Project_Dimensions();
};

// The datasheet rows as points for the scan: the row number, X and Y in the
// output units (columns without units are refused) and Z when scanned.
class TDatasheetScanner : public TDataGator {
 public:
  TDatasheetScanner(TSuperGrid& datasheet, std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                    bool scan_z, bool compute_amhd);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  TGatorXY XY;
  TGatorReal Z1;
  bool scan_z;
  bool compute_amhd;
  TParticles Particles;
  double amhd = 0;

 private:
  std::int32_t m_x_column, m_y_column, m_z_column;
};

bool Scan_Borehole_Spacing(const TScan_Options& options);
bool Scan_Datasheet_Spacing(const TScan_Options& options, TSuperGrid& datasheet);
