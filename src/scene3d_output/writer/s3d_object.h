#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Scenaro3D/scene_types.h"
#include "commands/command_outputs.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "database/track_kinds.h"
#include "scene3d_output/image_location.h"
#include "scene3d_output/writer/s3d_grid_options.h"

class TSolid;
enum TOV_Units : std::uint8_t;
class TGrd;

// The colour arguments of value-coloured scene elements (grid surfaces,
// vertical panels, block models): the COLORFILL_3D code and the colours and
// table it chooses among.
// The contour interval of a colour scheme (LEGEND_3D): a round interval
// found from the value range when automatic, else the manual one.
struct s3d_scheme_intervals {
  bool automatic = false;  // AUTOMATIC_INTERVALS
  double manual = 0;       // MANUAL_INTERVAL
};

struct s3d_colour_args {
  std::int32_t code = 0;
  TColor min_colour = 0, max_colour = 0;
  TColor mmm_min = 0, mmm_mid = 0, mmm_max = 0;
  TColor true_colour = 0, false_colour = 0;
  std::int32_t cycles = 0;
  std::string table_name;
  s3d_scheme_intervals intervals;
};

// The "cold to hot" colours of models and surfaces: navy to red (navy,
// green, red for three colours), true red and false white, one cycle; the
// scheme code 0.
s3d_colour_args Cold_To_Hot_Colours();

// Where a legend stands: 1 left, 2 right, other as the viewer keeps it,
// with its offsets.
struct s3d_legend_place {
  std::int32_t position = 0;
  double x_offset = 0, y_offset = 0;
};

// The iso-mesh of a block model (BLOCK_DIAGRAM): one value level contoured
// on every so many horizontal, east-west and north-south slices.
struct s3d_isomesh_options {
  // Declared so that no switch converts silently into options.
  s3d_isomesh_options() = default;
  double cutoff_level = 0;                // ISOMESH_CUTOFF_LEVEL
  TColor color = 0;                       // ISOMESH_COLOR
  std::int32_t thickness = 0;             // ISOMESH_THICKNESS
  std::int32_t horizontal_interval = 0;   // ISOMESH_HORIZONTAL_INTERVAL
  std::int32_t vertical_interval = 0;     // ISOMESH_VERTICAL_INTERVAL
  std::int32_t smoothing_passes = 0;      // ISOMESH_SMOOTHING_PASSES
};

// A pattern legend of a layer kind as its option section (3D_LITH_LEGEND,
// 3D_STRAT_LEGEND, 3D_WELL_CONST_LEGEND, 3D_AQUIFER_LEGEND) holds it.
struct s3d_pattern_legend {
  bool include = false;  // INCLUDE: shown by the legends drawn when wanted
  font3d font;           // FONT
  double scaler = 0;     // SCALER
  s3d_legend_place place;  // POSITION, X_OFFSET, Y_OFFSET
};

// The pattern legends of the four layer kinds that have one.
struct s3d_pattern_legends {
  s3d_pattern_legend lithology, stratigraphy, construction, aquifer;
};

// A value legend as its option section (LEGEND_3D, IDATA_LEGEND,
// PDATA_LEGEND) holds it, with the LEGEND_3D legend type that turns it into
// the pattern legend of a layer kind.
struct s3d_value_legend_options {
  bool include = false;              // INCLUDE
  s3d_legend_place place;            // POSITION, X_OFFSET, Y_OFFSET
  bool auto_decimals = false;        // AUTO_DECIMALS
  std::int32_t manual_decimals = 0;  // MANUAL_DECIMALS
  double scaler = 0;                 // SCALER
  font3d font;                       // FONT
  bool frame = false;                // FRAME
  std::int32_t legend_type = 0;      // LEGEND_3D 3D_LEGEND_TYPE
  s3d_pattern_legends patterns;
};

// The legend of a block model as its command read it (LEGEND_3D, with the
// point-data place of PDATA_LEGEND and the density units of LITH_TABLE).
struct s3d_model_legend_options {
  bool include = false;          // INCLUDE
  std::int32_t legend_type = 0;  // 3D_LEGEND_TYPE: 0 a colour legend, 5 lithology volumetrics, pattern kinds
  font3d font;                   // FONT
  bool auto_decimals = false;    // AUTO_DECIMALS
  std::int32_t manual_decimals = 0;  // MANUAL_DECIMALS
  // By the model's kind: generic (31, 32) GENERIC_*, interval data (33)
  // IDATA_*, point data (34) PDATA_LEGEND POSITION and offsets.
  s3d_legend_place generic, interval_data, point_data;
  TOV_Units density_units{};  // LITH_TABLE DENSITY_UNITS, for the volumetrics
  s3d_scheme_intervals intervals;  // AUTOMATIC_INTERVALS, MANUAL_INTERVAL
  s3d_pattern_legends patterns;    // for the pattern legend types
};

// The scene writer: the one object through which every engine produces 3D
// output. An engine creates it, opens groups, calls element writers and
// hands it on (the command layer shows or saves it); the writer never
// draws, it builds the scene document (root "S3D") and keeps the data
// extents.
//
// Contract for producers (kept small and stable):
// - Create with the store-coordinates flag true. The root then holds, in
//   order, COORDINATES (the project's output units), REFERENCE, TABLES (the
//   lithology, stratigraphy, well-construction and aquifer tables of the
//   open project), LEGENDS and the top GROUP, which is DataNode.
// - Points are xyz_type: X easting, Y northing, Z elevation, project output
//   units; a Z at or below -9.99999E26 is null. Add writers skip segments
//   with a null end; null values never widen the extents.
// - Start writers (lines_start, trilist_start, cubes_start, ...) return the
//   container element; pass it to the matching add writer once per item.
//   There is no stack of open elements.
// - group() returns an element to pass as parent; DataNode may be pointed
//   at a group to redirect later writers, and set back.
// - Legends go to LgndNode whatever parent is current.
// - Colours are packed TColor (red in the low byte); line types LType;
//   fonts font3d.
// - Save_To_File writes the indented document atomically, keeping the
//   previous file as "<name>.old".
class s3d_object : public IScene3D {
 public:
  double s3d_x_min = 1E27, s3d_x_max = -1E27, s3d_y_min = 1E27, s3d_y_max = -1E27, s3d_z_min = 1E27,
         s3d_z_max = -1E27;
  std::unique_ptr<pugi::xml_document> XPDoc;
  pugi::xml_node RefNode, TableNode, LgndNode, DataNode;
  font3d legend_font;
  std::string outfile_name;
  s3d_cage_settings cage_settings;

  s3d_object(const std::string& file_name, bool store_coordinates);
  ~s3d_object() override;
  s3d_object(const s3d_object&) = delete;
  s3d_object& operator=(const s3d_object&) = delete;

  // --- IScene3D ------------------------------------------------------------
  // Adds the reference cage of the settings its command read; cage_settings
  // then holds them with the box the cage was drawn around.
  void cage(const s3d_cage_settings& settings) override;
  void Save_To_File(const std::string& file_name) override;
  // No element but groups and their notes below the top group.
  bool Draws_Nothing() const override;

  // --- Life ------------------------------------------------------------------
  bool Append(const s3d_object& other, bool include_legends);
  // Raises EOvError when the file cannot be read as a scene.
  bool Append(const std::string& scene_file, bool include_legends);
  // The document as the file would hold it.
  std::string Document_Text() const;

  // --- Groups and extents -----------------------------------------------------
  pugi::xml_node group(pugi::xml_node parent, const std::string& name);
  pugi::xml_node group(const std::string& name);
  void info(pugi::xml_node element, const std::string& text);
  static std::string good_comment(const std::string& text);
  void update(const xyz_type& point);
  void update_xyz(const xyz_type& point);
  void vertex(pugi::xml_node element, const xyz_type& point);
  bool update_from_grid(const std::string& grid_file, bool flat);
  void update_from_solid(const std::string& model_file);
  void update_from_solid(const TSolid& model);
  // Raises EOvError "Unknown table type (ltBitmap)" for a kind without table.
  void save_table(TLegendType kind);

  // --- Node writers -------------------------------------------------------------
  static void save_enabled(pugi::xml_node element, bool enabled);
  static void save_string(pugi::xml_node element, const std::string& tag, const std::string& text);
  // TRANSPARENCY with one significant digit ("%.1g").
  static void save_opacity(pugi::xml_node element, double opacity);
  static void save_fill(pugi::xml_node element, TColor colour, double opacity);
  static void save_font(pugi::xml_node element, const std::string& name, std::int32_t size, TColor colour);
  static void save_location(pugi::xml_node element, std::int32_t location);
  static void save_mask_color(pugi::xml_node element, bool enabled, TColor colour);
  static void save_pixels(pugi::xml_node element, const TRect& rectangle);
  void save_corners(pugi::xml_node element, const xyz_type& p1, const xyz_type& p2);
  void save_rectangle_3d(pugi::xml_node element, const xyz_type& p1, const xyz_type& p2, const xyz_type& p3,
                         const xyz_type& p4);
  static void save_ogrid(pugi::xml_node element, bool enabled, const std::string& position, TColor line_colour,
                         TColor fill_colour);

  // --- Primitive writers ----------------------------------------------------------
  pugi::xml_node lines_start(pugi::xml_node parent, const std::string& name, TColor colour, std::int32_t thickness,
                             std::int32_t line_style);
  void lines_add(pugi::xml_node lines, const xyz_type& p1, const xyz_type& p2);
  void line(pugi::xml_node parent, const std::string& name, TColor colour, std::int32_t thickness,
            std::int32_t line_style, const xyz_type& p1, const xyz_type& p2);
  pugi::xml_node polyline(pugi::xml_node parent, const std::string& name, const LType& line_type);
  pugi::xml_node polygon(pugi::xml_node parent, const std::string& name, TColor colour, double opacity);
  pugi::xml_node trilist_start(pugi::xml_node parent, const std::string& name, TColor colour);
  pugi::xml_node cubes_start(pugi::xml_node parent, const std::string& name);
  void cubes_add(pugi::xml_node cubes, TColor colour, const xyz_type& pmin, const xyz_type& pmax);
  pugi::xml_node cylinders_start(pugi::xml_node parent, const std::string& name, bool capped);
  void cylinders_add(pugi::xml_node cylinders, TColor colour, const xyz_type& p1, const xyz_type& p2, double radius);
  pugi::xml_node Spheres_Start(pugi::xml_node parent, const std::string& name);
  void Spheres_Add(pugi::xml_node oblates, const xyz_type& centre, TColor colour, double horizontal_radius,
                   double vertical_radius);
  void save_oblate(pugi::xml_node oblates, TColor colour, const xyz_type& centre, double horizontal_radius,
                   double vertical_radius);
  pugi::xml_node labs_start(pugi::xml_node parent, const std::string& name, const font3d& font, bool leader_lines);
  void labs_add(pugi::xml_node bmptext, const std::string& text, const xyz_type& p1, const xyz_type& p2);
  void triangle(pugi::xml_node parent, const std::string& name, TColor colour, std::int32_t thickness,
                double triangle_thickness, bool fill, const xyz_type& p1, const xyz_type& p2, const xyz_type& p3);
  void panel(pugi::xml_node parent, const std::string& name, TColor colour, std::int32_t thickness, bool fill,
             const xyz_type& p1, const xyz_type& p2, const xyz_type& p3, const xyz_type& p4);
  void cube(pugi::xml_node parent, bool fill, TColor fill_colour, bool border, TColor border_colour,
            std::int32_t border_thickness, double x_min, double x_max, double y_min, double y_max, double z_min,
            double z_max);
  void cylinder(pugi::xml_node parent, const std::string& name, bool capped, TColor colour, const xyz_type& p1,
                const xyz_type& p2, double radius);
  void Cone(pugi::xml_node parent, const std::string& name, std::int32_t fill_style, double radius, TColor colour,
            const xyz_type& base, const xyz_type& top);
  void Conical_Frustum(pugi::xml_node parent, const std::string& name, bool fill, bool capped, TColor colour,
                       const xyz_type& P1, const xyz_type& P2, double radius1, double radius2);
  void disk(pugi::xml_node parent, const std::string& name, bool stretch, const xyz_type& centre, double direction,
            double dip, TColor colour, double thickness, double radius);
  void sphere(pugi::xml_node parent, const xyz_type& centre, TColor colour, double horizontal_radius,
              double vertical_radius, const std::string& name);
  void save_arrow(pugi::xml_node parent, const std::string& name, const xyz_type& point, double azimuth,
                  double plunge, double length, double radius, TColor colour);
  void lab(pugi::xml_node parent, const xyz_type& p1, const xyz_type& p2, const std::string& text,
           const font3d& font, bool leader_lines);
  void save_text(pugi::xml_node parent, const xyz_type& p1, const xyz_type& p2, const font3d& font,
                 bool leader_lines, TColor leader_colour, const std::string& text);
  void save_rectangle(pugi::xml_node parent, const xyz_type& p1, const xyz_type& p2, const xyz_type& p3,
                      const xyz_type& p4);
  // The outline of a fence panel in the line its command read; nothing
  // when no outline is asked for.
  void save_fence_panel_perimeter(pugi::xml_node parent, double x1, double y1, double x2, double y2, double z_min,
                                  double z_max, const std::optional<LType>& outline);
  void save_fence_panel_perimeter(pugi::xml_node parent, const xyz_type& c1, const xyz_type& c2,
                                  const xyz_type& c3, const xyz_type& c4, const std::optional<LType>& outline);
  void symbol(pugi::xml_node parent, const xyz_type& location, std::int32_t symbol_number, TColor colour,
              std::int32_t thickness, double size, bool horizontal, double direction, double angle);

  // --- Grid surfaces and panels (s3d_grids.cpp) -------------------------------------
  // Embeds the grid's nodes (Base64 of little-endian reals, x outer, y
  // inner) so that the scene never refers to the grid file. A missing file
  // is reported and gives false.
  bool save_grid(pugi::xml_node element, const std::string& grid_file, bool delete_file, const std::string& preface);
  // A grid as a coloured elevation surface (or a flat sheet), with the
  // fault segments, perimeter tubes and skirt its command asked for.
  void surface(pugi::xml_node parent, const std::string& group_name, const std::string& grid_file, bool flat,
               double flat_elevation, const s3d_colour_args& colours, std::int32_t fill_style, TColor fill_colour,
               double z_min, double z_max, const s3d_surface_parts& parts, bool delete_grid);
  // A grid standing upright between a top and a base corner; the grid file
  // is always deleted after embedding (it is a temporary of the caller).
  void vgrid(pugi::xml_node parent, const std::string& name, const std::string& grid_file,
             const s3d_colour_args& colours, const xyz_type& top, const xyz_type& base, double value_min,
             double value_max);
  // The same for a grid of packed true colours.
  void vcgrid(pugi::xml_node parent, const std::string& name, const std::string& grid_file, const xyz_type& top,
              const xyz_type& base, double value_min, double value_max, bool colour_filter, TColor filter_colour,
              std::int32_t filter_tolerance);
  void stratunit(pugi::xml_node parent, const std::string& name, const std::string& top_grid,
                 const std::string& base_grid, bool side_panels, TColor colour, std::int32_t fill_style,
                 bool smooth_fill, double opacity, double minimum_thickness, double minimum_thickness_opacity,
                 bool delete_top, bool delete_base);

  // --- Block models (s3d_blocks.cpp) -------------------------------------------------
  // The model's nodes as MODEL/DATA blocks of 4-byte reals, one block per
  // x index; false when the file does not load.
  bool save_embedded_model(const std::string& model_file, pugi::xml_node element);
  bool save_embedded_model(const TSolid& model, pugi::xml_node element);
  // A value model as voxels (MODEL3D) or as an iso-surface at value_min
  // (ISOSURFACE), followed by its iso-mesh when one is given; a file that
  // does not load writes nothing.
  void Solid(pugi::xml_node parent, const std::string& model_file, const std::string& title, bool iso_surface,
             std::int32_t voxel_style, const s3d_colour_args& colours, double value_min, double value_max,
             bool filter, double filter_min, double filter_max,
             const std::optional<s3d_isomesh_options>& iso_mesh, double null_value);
  void Solid(pugi::xml_node parent, const std::string& model_file, const TSolid& model, const std::string& title,
             bool iso_surface, std::int32_t voxel_style, const s3d_colour_args& colours, double value_min,
             double value_max, bool filter, double filter_min, double filter_max,
             const std::optional<s3d_isomesh_options>& iso_mesh, double null_value);
  // The same in the default blue-to-red colours.
  void solid_cold_to_hot(pugi::xml_node parent, const std::string& model_file, const std::string& title,
                         bool iso_surface, std::int32_t voxel_style, double value_min, double value_max, bool filter,
                         double filter_min, double filter_max,
                         const std::optional<s3d_isomesh_options>& iso_mesh, double null_value,
                         const s3d_scheme_intervals& intervals);
  // A model of packed true colours, with notes of its null and non-null
  // volume.
  void color_solid(pugi::xml_node parent, const std::string& model_file, const std::string& title,
                   std::int32_t voxel_style, double null_value);
  // An animation that morphs through a series of models: the element, one
  // step per model, then the common lattice.
  pugi::xml_node save_morph_model(pugi::xml_node parent, const std::string& name, std::int32_t draw_type,
                                  std::int32_t colour_code, const std::string& table_name, TColor skin_colour,
                                  double value_min, double value_max, TColor min_colour, TColor max_colour,
                                  double contour_interval, double iso_level,
                                  const s3d_scheme_intervals& intervals);
  void add_morph_model_step(pugi::xml_node morph, const std::string& model_file, std::int32_t steps);
  void morph_model_finish(pugi::xml_node morph, double x_min, double y_min, double z_min, std::int32_t x_nodes,
                          std::int32_t y_nodes, std::int32_t z_nodes, double x_spacing, double y_spacing,
                          double z_spacing);
  // The legend writers' own colour-scheme block (legends and morph models).
  static void color_scheme(pugi::xml_node element, std::int32_t code, const std::string& table_name,
                           TColor solid_colour, double value_min, double value_max, TColor min_colour,
                           TColor max_colour, const s3d_scheme_intervals& intervals);

  // --- Colour legends (s3d_legends.cpp) ------------------------------------------------
  // The value legend its options describe for a value range in the colour
  // code's scheme, with the colours' interval; nothing when INCLUDE is off
  // or the code has no colour legend. A pattern legend type writes that
  // pattern legend in the value legend's place instead.
  void legendEx(const s3d_value_legend_options& options, const std::string& name, std::int32_t code,
                double value_min, double value_max, const s3d_colour_args& colours);
  // A colour legend from arguments, in the writer's legend font, with the
  // decimals of the range (auto_decimals) or the manual ones; a pattern
  // legend code writes that pattern legend when it is wanted.
  void legend(const std::string& name, std::int32_t code, const std::string& table_name, double value_min,
              double value_max, std::int32_t position, double x_offset, double y_offset, bool frame,
              bool auto_decimals, std::int32_t manual_decimals, const s3d_scheme_intervals& intervals,
              const s3d_pattern_legends& patterns);
  // A block model's legend, placed by its kind: 31 and 32 generic, 33
  // interval data, 34 point data; raises EOvError for any other kind.
  void solid_legend(const std::string& name, std::int32_t code, const std::string& table_name, double value_min,
                    double value_max, std::int32_t model_kind, const s3d_model_legend_options& options);
  // The legend of a block model file as its command's options ask for it.
  void add_legend(const std::string& model_file, double value_min, double value_max,
                  const s3d_model_legend_options& options);
  // The pattern legend of a layer kind (lithology, stratigraphy, well
  // construction, aquifers; other kinds write nothing), whatever its
  // INCLUDE option says; the second form places it at the given location
  // (1 left, 2 right, other: as its options say) and offsets.
  void add_legend(TLayerTrackType type, const s3d_pattern_legends& patterns);
  void add_legend(TLayerTrackType type, const s3d_legend_place& place, const s3d_pattern_legends& patterns);
  // The same only when the legend's INCLUDE option is set.
  void add_legend_auto(TLayerTrackType type, const s3d_pattern_legends& patterns);
  // Notes of the volume and mass of each lithology type in a model whose
  // node values are lithology G values, in a group under element.
  void lithology_volumetrics(pugi::xml_node element, const TSolid& model, const std::string& group_title,
                             TOV_Units density_unit, bool include_zero_volume);
  // The volume (given in cubic feet for the feet kinds of coordinates,
  // else cubic metres) in the project's volume unit and the mass from a
  // density, as texts with their units; mass 0 and "[DENSITY UNDEFINED] "
  // when the density or its unit is not known.
  static void Compute_Volume_And_Mass_Texts(TOV_Units coordinate_kind, TOV_Units density_unit, double& volume,
                                            double density, double& mass, std::string& volume_text,
                                            std::string& mass_text);

  // --- Images (s3d_images.cpp) ----------------------------------------------------------
  // The file exists and is of a kind the program reads; otherwise says why.
  static bool check_image(const std::string& image_file);
  // A picture on a 3D rectangle; the scene keeps the image's file name.
  void bitmap(pugi::xml_node parent, const std::string& name, const std::string& image_file, bool transparent,
              TColor transparent_colour, const xyz_type& south_west, const xyz_type& north_west,
              const xyz_type& north_east, const xyz_type& south_east);
  // The same for the part of the image within the pixel rectangle.
  void clip_bitmap(pugi::xml_node parent, const std::string& name, const std::string& image_file, bool transparent,
                   TColor transparent_colour, const xyz_type& south_west, const xyz_type& north_west,
                   const xyz_type& north_east, const xyz_type& south_east, const TRect& pixels);
  // A horizontal picture at the elevation, placed as the location options
  // say.
  bool Float(pugi::xml_node parent, const std::string& layer_name, const std::string& image_file, bool transparent,
             TColor transparent_colour, double elevation, const TImage_Location_Options& location);
  // An image laid over a grid surface, raised by the vertical offset.
  bool drape(pugi::xml_node parent, const std::string& image_file, const std::string& grid_file,
             const std::string& layer_name, bool transparent, TColor transparent_colour, double vertical_offset,
             bool delete_grid);

 private:
  void grid_fault_segments(pugi::xml_node group, const std::string& grid_file, bool flat, double flat_elevation,
                           double surface_z_min, double surface_z_max, const s3d_grid_fault_options& options);
  void grid_perimeter(pugi::xml_node group, const std::string& grid_file, bool flat, double flat_elevation,
                      const s3d_grid_perimeter_options& options);
  void grid_skirt(pugi::xml_node group, const std::string& grid_file, bool flat, double flat_elevation,
                  const s3d_skirt_options& options);
  void write_fence_outline(pugi::xml_node parent, const std::array<xyz_type, 5>& corners, const LType& outline);
};

// A null point: its elevation at or below -9.99999E26.
bool S3D_Null_Point(const xyz_type& point);
