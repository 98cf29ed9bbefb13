#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/drawing_attributes.h"
#include "database/worm.h"
#include "plot2d/map_border_settings.h"

class S2D_Object;
class s3d_object;
class TSuperGrid;

// The path of one borehole laid out from its downhole survey: an XYZ
// listing, a plan view, two vertical profiles and a 3D chain of tubes. The
// survey comes from the project database (a borehole) or from rows of a
// datasheet with the collar typed in the options; the geometry is always
// the borehole path of the database module, so that what is listed and
// drawn here is where every other diagram puts the hole.
class Tdh_deviated_survey_object {
 public:
  // The options are filled by the command (Read_Deviated_Survey_Options).
  Tdh_deviated_survey_object();
  ~Tdh_deviated_survey_object();
  Tdh_deviated_survey_object(const Tdh_deviated_survey_object&) = delete;
  Tdh_deviated_survey_object& operator=(const Tdh_deviated_survey_object&) = delete;

  // The outputs; the command layer takes over those it shows.
  std::unique_ptr<S2D_Object> S2D_Map;
  std::unique_ptr<S2D_Object> S2D_Profile;
  std::unique_ptr<s3d_object> S3D;

  // Inputs: the survey rows (datasheet mode) or the borehole (-1: the
  // current one of the Borehole Manager), and the sheet that receives the
  // listing (none: no listing).
  TSuperGrid* DataGrid = nullptr;
  bool load_from_datagrid = false;
  std::int32_t BhId = -1;
  TSuperGrid* SuperGrid = nullptr;

  // Options.
  std::int32_t depth_column = 2, bearing_column = 3, inclination_column = 4;
  // BH_INCLINATION CONVENTION of the datasheet's stations.
  std::int32_t inclination_convention = 0;
  double collar_x = 0, collar_y = 0, collar_z = 0;
  bool auto_td = true;
  double total_depth = 0;
  double increment = 10;
  bool xyz_listing = true;
  std::int32_t decimals = 2;
  bool make_2d_plan_map = true, make_profile = true;
  double char_size = 2;
  bool hor_automatic = true;
  double hor_tick_interval = 10, hor_label_interval = 50;
  bool vert_automatic = true;
  double vert_tick_interval = 10, vert_label_interval = 50;
  bool plot_collar_symbol = true;
  symbol_rec collar_symbol{};
  double collar_symbol_size = 1;
  bool plot_survey_symbols = true;
  symbol_rec survey_symbol{};
  double survey_symbol_size = 1;
  bool plot_xyz_symbols = false;
  symbol_rec xyz_symbol{};
  double xyz_symbol_size = 0.5;
  bool connect_points = true;
  LType line_style{};
  bool make_3d_diagram = true;
  double tube_radius = 1;
  bool tube_monochrome = true;
  TColor tube_color = 255;
  bool verticals = false;
  std::int32_t vertical_reference = 2;
  double plane_elevation = 0;
  TColor vertical_color = 0;
  // The plan view's border, when MAP_BORDER PLOT_BORDER is on.
  std::optional<TMapBorderSettings> border;

  // Builds the path and makes the outputs asked for; false (after saying
  // why) when there is no path to lay out.
  bool Process();

  // The path of the last run (null before one).
  const TWorm* Path() const { return m_path.get(); }
  // The depths at which the path is listed and drawn: 0, increment, ...
  // while not beyond the total depth.
  std::vector<double> Sample_Depths() const;

 private:
  std::unique_ptr<TWorm> m_path;
  std::vector<double> m_station_depths;
  TWormRec m_min{}, m_max{};

  bool Build_Path();
  bool Take_Extent();
  void Write_Listing();
  void Draw_View(S2D_Object& doc, std::int64_t layer, int view, double offset, double diagonal);
  void Make_Plan_View();
  void Make_Profiles();
  void Make_Scene();
};
