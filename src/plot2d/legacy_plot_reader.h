#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "core/ov_memory_stream.h"
#include "core/polygon_list.h"
#include "core/stream_lists.h"
#include "plot2d/bin_file.h"
#include "plot2d/legacy_plot_records.h"

class TGPrime;

// The header record (type 11) of an older plot file.
struct header_type {
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0, z_min = 0, z_max = 0;
  std::int32_t layer_count = 0;
};

// The colour-fill settings a record hands over, after the older layouts have
// been brought to the current one.
struct colorcon_type {
  std::int64_t layer = 0;
  double z_min = 0, z_max = 0;
  std::int32_t color_scheme = 0;
  double contour_interval = 0;
  TColor false_color = 0, true_color = 0;
  TColor min_color = 0xFF00AA, max_color = 0x0000FF;
  TColor mmm_min_color = 0xFF00AA, mmm_mid_color = 0x008000, mmm_max_color = 0x0000FF;
  std::int32_t cycles = 1;
  std::string contour_table_name;
  bool visible = true;
  bool filter_low_values = false;
  double low_value_cutoff = 0;
  bool filter_high_values = false;
  double high_value_cutoff = 0;
  bool shaded_relief = false;
  std::int32_t illumination_angle = 0;
  std::int32_t illumination = 0;
  std::int32_t opacity = 100;
};

// The colour-legend settings of records 48 and 502.
struct color_legend_type {
  std::int64_t layer = 0;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  bool plot_border = false;
  LType border_ltype;
  bool plot_title = false;
  std::string title;
  double title_width = 0, title_height = 0, cell_width = 0, cell_spacing = 0;
  double left_margin = 0, center_margin = 0, right_margin = 0;
  double z_min = 0, z_max = 0;
  std::int32_t color_scheme = 0;
  double contour_interval = 0;
  TColor false_color = 0, true_color = 0;
  TColor min_color = 0xFF00AA, max_color = 0x0000FF;
  TColor mmm_min_color = 0xFF00AA, mmm_mid_color = 0x008000, mmm_max_color = 0x0000FF;
  std::int32_t cycles = 1;
  std::string contour_table_name;
  bool plot_rectangles = false;
  LType rectangle_ltype;
  bool plot_ticks = false;
  LType tick_ltype;
  // Bit 0 manual decimals, bit 1 fixed-point labels.
  std::uint8_t flags = 0;
  std::int32_t decimals = 0;
};

// The coordinate-grid settings of record 46.
struct grid_type {
  std::int64_t layer = 0;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  double x_minor_spacing = 0, x_major_spacing = 0, y_minor_spacing = 0, y_major_spacing = 0;
  bool plot_major_hor = false, plot_minor_hor = false, plot_major_vert = false, plot_minor_vert = false;
  LType x_minor_ltype, x_major_ltype, y_minor_ltype, y_major_ltype;
  bool automatic_intervals = false;
};

// The record reader of the newest older version, "OV32F": it reads the
// file through the record container and turns each record into a builder
// call on dest, in file order. Hidden records (pick block not visible) are
// not converted. The other two older versions read their records through
// the same open and container (legacy_plot_converters.h).
class g_primal_object : public file_object {
 public:
  g_primal_object();
  ~g_primal_object() override;

  // The document that receives the primitives; not owned.
  TGPrime* dest = nullptr;
  // Staging lists, filled from a record's trailing block and emptied after it.
  TxyList XyList;
  TTriangleList TriangleList{"VecPrima", "Create.TriangleList"};
  TPatLegendList PatLegendList{"VecPrima", "Create.PatLegendList"};
  TTextTableList TextTableList{"VecPrima", "Create.TextTableList"};
  TOVMemoryStream raster_stream{"VecPrima", "Create.raster_stream"};
  header_type header;

  // Loads diagram_name, passes over the version record and reads the header
  // record. Without one, the file is closed, message 1033 is shown and the
  // records are read from the word after the version record.
  virtual void open(const std::string& diagram_name);
  // Converts the whole file binary_file_name into dest. A damaged file
  // raises ELegacyPlotError; the user's cancel ends the loop after the
  // current record.
  virtual void process_file();

  // --- The hand-over of one record each to dest's builders ---
  virtual void plot_layer(const std::string& name, bool visible, std::int64_t ID, bool locked);
  virtual void plot_line(std::int64_t layer, const LType& line_type, double x1, double y1, double x2, double y2);
  // The grid as single lines, four families: minor and major vertical, then
  // minor and major horizontal.
  virtual void plot_grid(const grid_type& grid);
  // The staged triangles as a colour fill; nothing without triangles or with
  // a contour interval of 0.
  virtual void plot_colorcon(const colorcon_type& fill, const TColorfill_Array& custom_colors);
  virtual void plot_color_legend(const color_legend_type& legend, const TColorfill_Array& custom_colors);
  // Captions from the stream's position; nothing without a non-empty stream.
  virtual void plot_index_legend(const TLegacyPayload& record, TOVMemoryStream* index_table,
                                 const std::string& table_name, std::size_t tail_offset);
  virtual void plot_triangle_fill();

  // Old colour-fill scheme numbers to current ones, with the colours that go with them.
  static std::int32_t vestigal_colorscheme_2_current(std::int32_t old_scheme, TColor& min_color, TColor& max_color);
  // Record 500 as a current colour fill.
  static colorcon_type vestigal_colorcon_2_current(const TLegacyPayload& old_record);

 private:
  using file_object::open;
  void Handle_Record(const TLegacyRecordHead& head);
  void Handle_Polygon(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void Handle_Polyline(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void Handle_Pattern_Legend(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void Handle_Text_Table(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void Handle_Raster(const TLegacyRecordHead& head, const TLegacyPayload& p, bool current);
  void Handle_Colorcon(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void Handle_Scalebar(const TLegacyPayload& p, bool current);
  void Handle_Color_Legend(const TLegacyRecordHead& head, const TLegacyPayload& p);
  void Stage_Points();
  void Handle_Known_Record(const TLegacyRecordHead& head);
  // Records of kinds this version does not know, and records shorter than
  // their kind's layout, left out of the plot and reported once the file is
  // read.
  TLegacyRecordNotes m_notes;
};

// The colour intervals of a record's trailing block (24 bytes each).
TColorfill_Array Read_Color_Intervals(file_object& file, const TLegacyRecordHead& head, std::int32_t count);
