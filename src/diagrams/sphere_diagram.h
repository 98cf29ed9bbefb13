#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "maps/point_map.h"
#include "modeling/points/particles.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class s3d_object;
class TSuperGrid;

enum TSphereProjectionType { Cylindrical_Projection = 0, Spherical_Projection = 1 };
enum TSphereDataType { Point_Mode = 0, Polyline_Mode = 1 };

// A point of polyline data whose ID is this separates two lines.
inline constexpr std::int32_t Sphere_Line_Separator = -99999;
// A world outline record whose longitude is this lifts the pen.
inline constexpr std::int16_t Outline_Pen_Up = -32627;

// The five world outline files of the tables folder, in drawing order:
// coastlines, islands, rivers, countries, states.
inline constexpr int Outline_Kinds = 5;
const char* Outline_Layer_Name(int kind);
const char* Outline_File_Name(int kind);

// Reads a world outline file (4-byte records: longitude, latitude in minutes
// of arc, signed 16-bit little-endian) and hands every record on: pen-up
// records with pen_up true. Raises EOvError when the file cannot be opened
// or read.
void Read_World_Outline(const std::string& file_name,
                        const std::function<void(bool pen_up, double longitude, double latitude)>& record);

// The globe diagrams' 2D options (SPHERE2D, with the point map's SYMAP and
// RADLAB switches), read by the command.
struct TSphere2D_Options {
  bool manual_viewer_position = false;
  double viewer_longitude = 0, viewer_latitude = 0;
  std::string canned_location;
  bool transparent = false;
  bool plot_longitude_lines = false;
  LType longitude_line_ltype{};
  double longitude_line_spacing = 30;
  bool plot_latitude_lines = false;
  LType latitude_line_ltype{};
  double latitude_line_spacing = 30;
  // Coastlines, islands, rivers, countries, states.
  bool plot_outline[Outline_Kinds] = {};
  LType outline_ltype[Outline_Kinds] = {};
  LType polyline_ltype{};
  bool lonlat_border_annotation = false;
  double border_annotation_size = 0;
  bool plot_utm_zone_index = false;
  bool plot_symbols = false, plot_labels = false;
  TPoint_Map_Options point_map;
  // Where earth_01.bin .. earth_05.bin are.
  std::string tables_folder;
};

// The globe diagrams' 3D options (SPHERE3D), read by the command.
struct TSphere3D_Options {
  double centroid_x = 0, centroid_y = 0, centroid_z = 0;
  double resolution = 5;
  struct shell {
    bool plot = false;
    double radius = 0;
    TColor color = clBlack;
  };
  // Ionosphere, mesosphere, stratosphere, ozone layer, tropopause,
  // troposphere, crust, outer core, inner core.
  static constexpr int Shells = 9;
  shell shells[Shells];
  bool plot_longitude_lines = false;
  TColor longitude_line_color = clBlack;
  std::int32_t longitude_thickness = 1;
  double longitude_line_spacing = 30;
  bool plot_latitude_lines = false;
  TColor latitude_line_color = clBlack;
  std::int32_t latitude_thickness = 1;
  double latitude_line_spacing = 30;
  // Coastlines, islands, rivers, countries, states.
  bool plot_outline[Outline_Kinds] = {};
  TColor outline_color[Outline_Kinds] = {};
  std::int32_t outline_thickness[Outline_Kinds] = {1, 1, 1, 1, 1};
  bool plot_points = false;
  bool point_fixed_color = true;
  TColor point_color = 255;
  std::int32_t point_color_column = 0;
  bool point_fixed_size = true;
  double point_size = 100;
  std::int32_t point_size_column = 0;
  bool point_fixed_radius = true;
  double point_radius = 6371;
  std::int32_t point_radius_column = 0;
  bool plot_labels = false;
  std::int32_t label_column = 0;
  font3d font{};
  double label_radius = 7000;
  bool plot_leaders = false;
  TColor polyline_color = clBlack;
  std::int32_t polyline_thickness = 1;
  double polyline_radius = 6371;
  std::string tables_folder;
  // The crust's radius carries graticule and outlines.
  double crust_radius() const { return shells[6].radius; }
};
const char* Sphere_Shell_Name(int shell);

// The position at a radius, latitude and longitude (degrees) about the
// centre: longitude 0 towards +y, east towards -x, north up.
xyz_type Sphere_Position(const xyz_type& centre, double radius, double latitude, double longitude);

// The view of the globe a 2D diagram draws: flat longitude/latitude, or an
// orthographic view from a viewer above (lambda0, phi0).
class TGlobe_View {
 public:
  static constexpr double R = 3432, D = 33432;
  // The tangent length from the viewer and the radius of the visible disc.
  static const double L, A;

  TGlobe_View(TSphereProjectionType projection, double longitude0, double latitude0, bool transparent);
  // False (x, y untouched) when the point lies on the hidden side.
  bool project(double longitude, double latitude, double& x, double& y) const;
  bool spherical() const { return m_spherical; }

 private:
  bool m_spherical, m_transparent;
  double m_sin_l0, m_cos_l0, m_sin_p0, m_cos_p0;
  double m_vx, m_vy, m_vz;
};

// The view centre the options give: the viewer options, or, unless they are
// manual, the "(longitude, latitude)" of the canned location's text.
void Sphere_View_Centre(const TSphere2D_Options& options, double& longitude, double& latitude);

class sphere_object {
 public:
  // Longitude in X3, latitude in Y3, the datasheet row in ID. Raises
  // EOvError when an outline file it needs cannot be read.
  bool Create_2D_Diagram(const TParticles& Particles, const TSuperGrid& DataGrid, TSphereDataType Data_Type,
                         TSphereProjectionType Projection_Type, const TSphere2D_Options& options,
                         std::unique_ptr<S2D_Object>& S2D);
  bool Create_3D_Diagram(const TParticles& Particles, const TSuperGrid& DataGrid, TSphereDataType Data_Type,
                         const TSphere3D_Options& options, std::unique_ptr<s3d_object>& S3D);
};

// SPHEREPLOT: the longitude/latitude columns of the point commands, the
// column of datasheet file names of the polyline commands.
struct TSphere_Plot_Options {
  std::int32_t x_column = 0, y_column = 0, file_column = 0;
  TSphere2D_Options sphere2d;
  TSphere3D_Options sphere3d;
};

// The datasheet tool of the six globe commands (666 to 671): points from
// the datasheet, or polylines from the datasheet files it names, drawn on
// the globe in 2D or 3D as the command says.
class TGU_SpherePlot : public TDataGator {
 public:
  TGU_SpherePlot(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet,
                 const TSphere_Plot_Options& options);
  ~TGU_SpherePlot() override;

  bool Process() override;
  void Process_Row() override;
  void Finalize() override;

  TParticles Particles;
  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<s3d_object> SC3D;
  TGatorReal Longitude, Latitude;
  TGatorFile File_Name;

 private:
  TSphere_Plot_Options m_options;
  bool polylines() const;
  bool three_d() const;
};
