#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/legend_lists.h"
#include "core/polygon_list.h"
#include "core/records.h"
#include "core/stream_lists.h"
#include "plot2d/plot_arena.h"
#include "plot2d/sc_base.h"

class TLattice_Triangles;
class TOVSurface;
class TSCHeader7;
class TSCLayer;
class TClipOrv;
class TGConvert;
class TScText;
class TOVReader;
struct TOVBorrowedBlock;
class TOVMemoryStream;
namespace platform {
class TAtomicFile;
}

// A 2D plot in memory: an ordered list of primitives (list order is drawing
// order and file order) and the output surface, which holds the header with
// the layers. A primary owner owns its items and its surface; a document
// made without a surface (a selection, a clipboard) only lists items that
// another document owns.
//
// The items live in the document's arena (see TPlotArena), so building,
// loading and freeing a plot of a million items touches the general heap a
// few hundred times. The list itself is one array of item addresses.
class TGPrime {
 public:
  // ASurface becomes the document's surface; with Owner the document owns
  // its items and takes the surface over (freed with the document).
  TGPrime(TOVSurface* ASurface, bool Owner);
  // A document that owns its surface and its items.
  explicit TGPrime(std::unique_ptr<TOVSurface> ASurface);
  // A plain list of items (no surface, not an owner).
  TGPrime();
  virtual ~TGPrime();
  TGPrime(const TGPrime&) = delete;
  TGPrime& operator=(const TGPrime&) = delete;

  std::string FileName;
  // The viewer's layer tree while the document is shown; never owned.
  void* LayerTree = nullptr;
  TOVSurface* OVSurface = nullptr;
  bool PrimaryOwner = false;
  double Hit_Distance = 0;
  // The face of plot texts: (PROJECT, 2D_FONT_NAME), "Arial" by default.
  font2d Font;

  // Staging lists of the builder operations.
  TUniPatLegend PatLegendList;
  TUNITextTableList TextTableList;
  TTriangleList TriangleList{"VecPrima7", "Create.TriangleList"};
  TxyList XyList;

  // --- The list ---
  std::int32_t Count() const { return static_cast<std::int32_t>(fItems.size()); }
  TSCBase* Item(std::int32_t index) const { return fItems.at(static_cast<std::size_t>(index)); }
  const std::vector<TSCBase*>& Items() const { return fItems; }
  // Appends; the item's bounds are updated and widen the header. Returns its index.
  std::int32_t AddItem(TSCBase* Item);
  // Appends without touching bounds or extents (the file reader).
  void Append_Item(TSCBase* Item) { fItems.push_back(Item); }
  void Insert_Item(std::int32_t index, TSCBase* Item);
  // Takes the item out of the list (not freed).
  void Remove_Item(std::int32_t index);
  std::int32_t IndexOf(const TSCBase* item) const;
  std::int32_t VisibleCount() const;
  bool LayerVisible(std::int64_t LID) const;
  TSCHeader7& Header() const;
  TPlotArena& Arena() { return *fArenas.front(); }

  // --- Drawing and picking ---
  // Every visible item of a visible layer, in list order; then Hit_Distance.
  void DrawObjects();
  // The same, telling `after_item` how many of the items have been gone
  // through after each one; stops, without setting Hit_Distance, and
  // returns false as soon as it returns false (a cancelled export).
  bool DrawObjects(const std::function<bool(std::size_t done, std::size_t total)>& after_item);
  void DrawSelectedHandles(bool VertexMode);
  TSCBase* FindClosestVertex(const xy_type& xy, double& Distance, std::int32_t& Index);
  bool FindClosestPointOnLine(const xy_type& xy, xy_type& pt);
  bool FindSnapPoint(double& x, double& y);

  // --- Extents ---
  void GetExtents(double& xmin, double& ymin, double& xmax, double& ymax);
  Rectangle_Type GetBounds();
  void Update_Header();
  void UpdateHeaderXY(const Rectangle_Type& Bounds);

  // --- List maintenance, ownership-aware ---
  void ClearList();
  void Assign(TGPrime& OldList);
  void UpdateList(const TGPrime& AList);
  void DeleteLayer(TSCLayer* ALayer);
  bool Append(TGPrime& source);
  bool InsertAtHead(TGPrime& source);
  std::int32_t ClipItems(TClipOrv& Clipper);
  void ConvertCoords(TGConvert& Converter);
  // The coordinate-system dialog on the header; true on OK.
  bool SetCoordinates();

  // --- Persistence (the .Ov2D tagged stream) ---
  // True when bytes were written.
  bool SaveToStream(std::string& stream);
  // True when at least one item was read; a damaged stream raises
  // EPlotReadError (or EOvError) and leaves the items read before it.
  // Large blocks of records are read on up to `threads` threads.
  bool LoadFromStream(const void* data, std::size_t size, std::int32_t threads = 1);
  // With Backup an existing file is kept as <name>.old (an older backup of
  // that name stays); the new file replaces the old one in one rename.
  bool SaveToFile(const std::string& AFileName, bool Backup = false);
  // Errors are shown in the error box as "The file [name] couldn't be
  // loaded - reason"; the result is then false.
  bool LoadFromFile(const std::string& AFileName, std::int32_t threads = 1);
  // LoadFromFile without the box: false with that text in `failure`.
  bool Load_File(const std::string& AFileName, std::string& failure, std::int32_t threads = 1);

  // --- Builder operations: layers and header ---
  std::int64_t Layer_Number(const std::string& layer_name);
  std::int64_t save_layer(const std::string& layer_name, bool visible, bool locked, std::int64_t index);
  void save_snap_point(double x, double y);
  void save_profile_ends(const xy_type& dd1, const xy_type& dd2);
  void save_project_dimensions(double x_min, double x_max, double y_min, double y_max, double z_min, double z_max);

  // --- Builder operations: primitives (one item each; `visible` is not
  // applied, every new item is visible) ---
  void Save_Line(std::int64_t layer, const LType& line_type, double x1, double y1, double x2, double y2, bool visible);
  void save_arrow_ex(std::int64_t layer, const LType& line_type, bool ClosedHead, std::int32_t HeadAngle,
                     double HeadLength, bool BiHead, TColor FillColor, double x1, double y1, double x2, double y2,
                     bool visible);
  void save_polyline(std::int64_t layer, const LType& line_type, const std::string& caption, TColor caption_font_color,
                     double caption_font_size, bool caption_opaque, TColor caption_background, double caption_spacing,
                     double z, std::int32_t smoothing_factor, TPLAppendage appendage_type, double appendage_size,
                     double appendage_spacing, std::int32_t symbol_number, TColor symbol_color, bool visible);
  void save_polyfill(std::int64_t layer, bool fill_background, TColor background_color, bool plot_border,
                     const LType& border_ltype, bool plot_pattern, std::int16_t pattern_number,
                     const LType& pattern_ltype, double pattern_size, std::int32_t opacity, bool visible);
  void save_text(std::int64_t layer, double origin_x, double origin_y, double angle, double size,
                 std::int32_t horz_align, std::int32_t vert_align, TColor foreground, bool opaque, TColor background,
                 const std::string& text, Rectangle_Type& rect, bool visible);
  // The other primitive kinds add their operations here, each in the
  // builder file of its kind: create the item with Create_Item on the layer
  // from Builder_Layer, add its vertices, set its properties, AddItem.

  // Shapes (gprime_builder_shapes.cpp).
  void save_circle(std::int64_t layer, double origin_x, double origin_y, double radius, bool filled, TColor fill_color,
                   bool border, const LType& border_ltype, bool visible);
  void Save_Symbol(std::int64_t layer, const LType& line_type, double origin_x, double origin_y, std::int32_t index,
                   double width, double height, double angle, bool visible);
  void save_rectangle(std::int64_t layer, const LType& line_type, const Rectangle_Type& rectangle, bool fill_background,
                      TColor fill_color, bool pattern, std::int32_t pat_number, const LType& pat_ltype, double pat_size,
                      std::int32_t Opacity, bool Visible);
  // The x line types go to the horizontal lines, the y ones to the vertical lines.
  void save_grid(std::int64_t layer, double x_min, double x_max, double y_min, double y_max, double x_minor_spacing,
                 double x_major_spacing, double y_minor_spacing, double y_major_spacing, bool plot_major_hor,
                 bool plot_minor_hor, bool plot_major_vert, bool plot_minor_vert, const LType& x_minor_ltype,
                 const LType& x_major_ltype, const LType& y_minor_ltype, const LType& y_major_ltype,
                 bool automatic_intervals, bool visible);
  // The bar takes the document's font.
  void save_scalebar(std::int64_t layer, double p1_x, double p1_y, double p2_x, double p2_y, double v1, double v2,
                     bool include_elevations, double p1_elevation, double host_diagonal, const LType& line_type,
                     TColor label_foreground, bool label_opaque, TColor label_background, bool labels_right,
                     const std::string& endpoint_caption, double char_size, bool labels_parallel, double tick_size,
                     bool manual_intervals, double tick_interval, double label_interval, TColor title_foreground,
                     bool title_opaque, TColor title_background, double title_char_size, bool title_parallel,
                     const std::string& title, bool plot_labels, bool manual_decimals, std::int32_t decimals,
                     bool clip, std::int32_t tick_style, bool visible);

  // Fills and pictures (gprime_builder_fills.cpp).
  void save_triangle_fill(double p1_x, double p1_y, double p2_x, double p2_y, double p3_x, double p3_y, TColor color,
                          std::int64_t layer);
  void save_quad_fill(double p1_x, double p1_y, double p2_x, double p2_y, double p3_x, double p3_y, double p4_x,
                      double p4_y, TColor color, std::int64_t layer);
  // Hands a whole network of triangles (kept as TTriangleList::Add keeps
  // them) to the next save_colorcon, which takes it in place of the staged
  // TriangleList; a large fill is then never copied. The fill finds the
  // network's extent on up to `threads` threads, as one read from a file
  // does.
  void Stage_Triangles(TTriangleArray triangles, std::int32_t threads = 1) {
    staged_triangles = std::move(triangles);
    staged_threads = threads;
  }
  // The same for the network of a grid's cells cut at their centres, kept
  // by the fill as the grid's nodes: a large map's network is never made
  // as records at all.
  void Stage_Lattice(std::shared_ptr<const TLattice_Triangles> lattice, std::int32_t threads = 1) {
    staged_lattice = std::move(lattice);
    staged_threads = threads;
  }
  // Takes the triangles handed to Stage_Triangles, else the staged
  // TriangleList (and empties it); nothing without staged triangles.
  void save_colorcon(std::int64_t layer, double z_min, double z_max, std::int32_t color_scheme, double contour_interval,
                     TColor false_color, TColor true_color, TColor min_color, TColor max_color, TColor mmm_min_color,
                     TColor mmm_mid_color, TColor mmm_max_color, std::int32_t cycles,
                     const std::string& contour_table_name, const TColorfill_Array& custom_colors,
                     bool filter_low_values, double low_value_cutoff, bool filter_high_values,
                     double high_value_cutoff, bool shaded_relief, std::int32_t illumination_angle,
                     std::int32_t illumination, std::int32_t opacity, bool visible);
  // Reads the picture file whole and hands it to save_raster_b at opacity
  // 100; nothing for a missing or empty file. A file that cannot be read
  // raises EOvError.
  void save_raster(std::int64_t layer, const std::string& file_name, double x_min, double y_min, double x_max,
                   double y_max, bool clipped, const TRect& clipping_rectangle, bool border, const LType& border_ltype,
                   bool Stretch, std::int32_t Opacity, TColor TransparentColor, bool visible);
  // The picture in ms (from its start) in any readable format; nothing for
  // an empty stream. A clipping rectangle whose left edge is negative
  // becomes the whole picture.
  void save_raster_b(std::int64_t layer, const std::string& file_name, double x_min, double y_min, double x_max,
                     double y_max, bool clipped, const TRect& clipping_rectangle, bool border,
                     const LType& border_ltype, bool Stretch, TOVMemoryStream& ms, std::int32_t Opacity,
                     TColor TransparentColor, bool visible);

  // Legends and text tables (gprime_builder_legends.cpp).
  // float_format is kept as given and its negation chooses scientific labels.
  void save_color_legend(std::int64_t layer, double x_min, double y_min, double x_max, double y_max, bool plot_border,
                         const LType& border_ltype, bool plot_title, const std::string& title, double title_width,
                         double title_height, double cell_width, double cell_spacing, double left_margin,
                         double center_margin, double right_margin, double z_min, double z_max,
                         std::int32_t color_scheme, double contour_interval, TColor false_color, TColor true_color,
                         TColor min_color, TColor max_color, TColor mmm_min_color, TColor mmm_mid_color,
                         TColor mmm_max_color, std::int32_t cycles, const std::string& contour_table_name,
                         const TColorfill_Array& custom_colors, bool plot_rectangles, const LType& rectangle_ltype,
                         bool plot_ticks, const LType& tick_ltype, bool manual_decimals, bool float_format,
                         std::int32_t decimals, const std::string& Prefix, const std::string& Postfix, bool visible);
  // The entries of index_table (32-byte records from its start) and their
  // captions; nothing without entries.
  void save_index_legend(std::int64_t layer, double x_min, double y_min, double x_max, double y_max, bool plot_border,
                         const LType& border_ltype, bool plot_title, const std::string& title, double title_width,
                         double title_height, double cell_width, double cell_spacing, double left_margin,
                         double center_margin, double right_margin, std::int32_t index_scheme,
                         TOVMemoryStream* index_table, const std::vector<std::string>& Captions,
                         const std::string& table_name, bool plot_rectangles, const LType& rectangle_ltype,
                         bool visible);
  // The staged PatLegendList items move into the legend, which owns them
  // from then on; nothing without staged items.
  void save_pattern_legend(std::int64_t layer, double x_min, double y_min, double x_max, double y_max,
                           bool fill_background, bool plot_border, const LType& border_ltype, bool plot_title,
                           const std::string& title, bool plot_patterns, double title_width, double title_height,
                           double cell_width, double cell_spacing, double left_margin, double center_margin,
                           double right_margin, bool plot_dividers, bool visible);
  // Takes the staged TextTableList rows (and empties it); nothing without rows.
  void save_text_table(std::int64_t layer, double x_min, double y_min, double x_max, double y_max, bool plot_border,
                       const LType& border_ltype, bool plot_title, const std::string& title, TColor title_color,
                       bool plot_horiz_dividers, const LType& horiz_divider_ltype, bool plot_vert_dividers,
                       const LType& vert_divider_ltype, std::int32_t left_justification, TColor left_color,
                       std::int32_t right_justification, TColor right_color, bool visible);

  // The layer a builder operation puts its item on: the header's layer of
  // that ID, else the first layer.
  const TSCLayer* Builder_Layer(std::int64_t layer) const;

 protected:
  // Frees the item when this document owns its items.
  void Release_Item(TSCBase* item);

 private:
  void Free_Items();
  bool Merge(TGPrime& source, bool at_head);
  // LoadFromStream; mapped_file: the bytes are a read-only mapping of the
  // whole of the file open as this descriptor, -1 for bytes in memory (see
  // TOVReader).
  bool Load_Stream(const void* data, std::size_t size, int mapped_file, std::int32_t threads);
  bool Read_Items(TOVReader& reader);
  // With `output`, the stream is written to it a few hundred kilobytes at a
  // time between items (the borrowed blocks in their places) and left empty.
  bool Write_Stream(std::string& stream, std::vector<TOVBorrowedBlock>* borrowed,
                    platform::TAtomicFile* output = nullptr);

  std::vector<TSCBase*> fItems;
  std::vector<std::shared_ptr<TPlotArena>> fArenas;
  TTriangleArray staged_triangles;
  std::shared_ptr<const TLattice_Triangles> staged_lattice;
  std::int32_t staged_threads = 1;
  // A document made as owner keeps its surface when merging hands its
  // items (not its surface) to another document; freed after the items.
  std::unique_ptr<TOVSurface> fOwnedSurface;
};

// A new item of class T on the layer (none: layer 0) with its defaults set
// by Init; it lives in the document's arena (null document: on the heap).
template <typename T>
T* Create_Item(TGPrime* document, const TSCLayer* layer) {
  T* item;
  if (document) {
    item = new (document->Arena().Allocate(sizeof(T), alignof(T))) T();
    static_cast<TSCBase*>(item)->fInArena = true;
  } else {
    item = new T();
  }
  item->Init(layer, document);
  return item;
}

// Program-variable readers that fall back to the default when no settings
// file is open for the section (plots made by tools and tests without a
// program environment).
std::string Plot_Setting_String(const std::string& section, const std::string& name, const std::string& fallback);
bool Plot_Setting_Bool(const std::string& section, const std::string& name, bool fallback);
