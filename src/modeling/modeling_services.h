#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/records.h"

struct TParticles;

// What the grid and point engines need from subsystems built elsewhere: the
// open project's units and dimensions and its fault tables (project
// database), the shell's warning about points outside the project window, and
// the declustering report of the borehole extraction. The subsystem that
// owns each service installs its provider at start-up; until then every call
// raises EOvError saying that the service is not available yet.

// The project's units and coordinate settings.
struct TModeling_Project_Units {
  TOV_Units Out_XY_Units = Units_Undefined;  // output XY unit kind
  TOV_Units Out_Z_Units = Units_Undefined;   // output Z unit
  TOV_Units Coord_Type = Units_Undefined;    // the project's XY coordinate kind
  xy_type LCS_Origin{0, 0};                  // longitude as x, latitude as y
  std::int32_t SPC_Zone = 0;
  std::int32_t UTM_Datum = 0;
  std::int32_t UTM_Zone = 0;
};

// The project dimensions, in the project's output units.
struct TModeling_Project_Dimensions {
  double X_Min = 0, X_Max = 0, x_spacing = 0;
  std::int32_t x_nodes = 0;
  double Y_Min = 0, Y_Max = 0, y_spacing = 0;
  std::int32_t y_nodes = 0;
  double Z_Min = 0, Z_Max = 0, z_spacing = 0;
  std::int32_t z_nodes = 0;
};

// What the declustering report shows.
struct TDeclustering_Report {
  bool Three_Dimensional = false;
  int Algorithm = 0;
  int Horizontal_Resolution = 0;
  int Vertical_Resolution = 0;
  int Points_Before = 0;
  int Points_After = 0;
  // The declustered points (not owned), which the report offers to copy.
  const TParticles* Points = nullptr;
};

// One row of a directional-weighting sector table.
struct TDW_Sector_Row {
  std::int32_t MinAngle = 0;
  std::int32_t MaxAngle = 0;
  double Exponent = 0;
};

// One row of the three-dimensional inverse-distance sector table.
struct TIDW_Sector_Row {
  double MinAzimuth = 0, MaxAzimuth = 0;
  double MinInclination = 0, MaxInclination = 0;
  double MaxDistance = 0;
};

// An X, Y, Z, G point.
struct TXYZG_Point {
  double X = 0, Y = 0, Z = 0, G = 0;
};

// A tube of the datasheet: a segment between two end points and a radius.
struct TTube {
  xyz_type a{0, 0, 0}, b{0, 0, 0};
  double radius = 0;
};

// What the grid fabric analysis of the rose-diagram maker returns.
struct TGrid_Fabric {
  double Vector_Mean_Direction = 0;  // degrees
  double R_Magnitude = 0;            // 0: no directionality .. 1: completely directional
};

class IModeling_Services {
 public:
  virtual ~IModeling_Services() = default;
  virtual TModeling_Project_Units Project_Units() = 0;
  virtual TModeling_Project_Dimensions Project_Dimensions() = 0;
  // A fault lookup table of that name exists in the project database.
  virtual bool Fault_Table_Exists(const std::string& table_name) = 0;
  // The rows "X1", "Y1", "X2", "Y2" of the fault table, in table order.
  virtual std::vector<xy_line_type> Read_Fault_Table(const std::string& table_name) = 0;
  // The shell's warning about points outside the project window; true to go on.
  virtual bool Confirm_No_Points_In_Window() = 0;
  // The declustering report; true for OK, false for Cancel.
  virtual bool Show_Declustering_Report(const TDeclustering_Report& report) = 0;

  // The project's section line (table "Section": X, Y in SectionId order)
  // and fence segments (table "Fence": X1, Y1, X2, Y2). Writing replaces
  // every row. A provider without them reports them as not available yet.
  virtual std::vector<xy_type> Read_Section_Table();
  virtual void Write_Section_Table(const std::vector<xy_type>& points);
  virtual std::vector<xy_line_type> Read_Fence_Table();
  virtual void Write_Fence_Table(const std::vector<xy_line_type>& segments);
  // The rows "X", "Y" of a polygon lookup table, in order; raises EOvError
  // with the reason when the table cannot be opened.
  virtual std::vector<xy_type> Read_Polygon_Table(const std::string& table_name);
  // The services below have working defaults or report that they are not
  // available yet; the owning subsystems override them.

  // The project's horizontal diagonal (TOutfo.Project_Size, Size_2D): by
  // default that of Project_Dimensions; a project with a custom diagram
  // size answers that instead.
  virtual double Project_Size_2D();
  // The three-dimensional diagonal of the project (TOutfo.Project_Size,
  // Size_3D): by default that of Project_Dimensions.
  virtual double Project_Size_3D();
  // A directional-weighting sector table of that name exists in the project.
  virtual bool Sector_Table_Exists(const std::string& table_name);
  // Its rows "MinAngle", "MaxAngle", "Exponent", in table order.
  virtual std::vector<TDW_Sector_Row> Read_Sector_Table(const std::string& table_name);
  // The rows "MinAzimuth", "MaxAzimuth", "MinInclination", "MaxInclination",
  // "MaxDistance" of a three-dimensional inverse-distance sector table, in
  // table order; raises EOvError with the reason when it cannot be loaded.
  virtual std::vector<TIDW_Sector_Row> Read_IDW_Sector_Table(const std::string& table_name);
  // The borehole extraction: mode 0 the collars, 1 the bottoms along each
  // path, 2 the collars with the named location field as Z; the set is then
  // finished with the minimum point count. False after the extractor's own
  // message.
  virtual bool Extract_Location_Particles(std::int32_t mode, const std::string& field_name,
                                          std::int32_t minimum_points, TParticles& particles);
  // The enabled rows of the Utilities datasheet read as X, Y (output XY
  // units), Z (output Z units) and G from the given columns.
  virtual std::vector<TXYZG_Point> Load_Datasheet_XYZG(std::int32_t x_column, std::int32_t y_column,
                                                      std::int32_t z_column, std::int32_t g_column);
  // The tubes of the enabled rows of the Utilities datasheet, from the
  // columns of their end points and radius (output units).
  virtual std::vector<TTube> Load_Datasheet_Tubes(std::int32_t x1_column, std::int32_t y1_column,
                                                  std::int32_t z1_column, std::int32_t x2_column,
                                                  std::int32_t y2_column, std::int32_t z2_column,
                                                  std::int32_t radius_column);
  // The paths of the project's enabled boreholes in output units, each
  // sampled at depths 0, step, 2 step ... up to its total depth (the step is
  // the path's own increment).
  virtual std::vector<xyz_type> Borehole_Path_Samples();
  // The rose-diagram maker's fabric analysis of a grid file; false when it fails.
  virtual bool Grid_Fabric_Analysis(const std::string& grid_file, bool dip_direction, double minimum_slope,
                                    bool normalize, bool bidirectional, TGrid_Fabric& fabric);
};

// Installs a provider (not owned); nullptr restores the one that reports
// every service as not available yet.
void Set_Modeling_Services(IModeling_Services* services);
IModeling_Services& Modeling_Services();
