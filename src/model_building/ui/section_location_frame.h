#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "commands/ui/hosted_frames.h"
#include "core/records.h"
#include "model_building/section_engines/section_traverse.h"

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QTableWidget;
class QToolBar;
class TCustomMiscTable;

// A plan map of the project on which the user picks points: an optional
// georeferenced raster under the project-extents rectangle, the enabled
// boreholes (collars, deviated traces with a base symbol, labels), grid and
// block-model outlines; zoom by rectangle, the cursor's map coordinates,
// the borehole under the cursor marked for snapping, the vertex list and
// the tool bar and menus (undo, clear, options, table and text export,
// import). What the points mean belongs to the frame built on it.
class TIndexMapFrame : public QWidget, public ILocationMapFrame {
  Q_OBJECT
 public:
  explicit TIndexMapFrame(QWidget* parent);
  ~TIndexMapFrame() override;

  QWidget* Widget() override { return this; }
  void Set_Outlines(const std::string& grid_name, const std::string& solid_name) override;
  void Set_Force_Snap(bool value) override { force_snap = value; }
  void Initialize() override;
  // Stores the snap setting and returns false: the frames built on it store
  // their points and give their own answer.
  bool save_data() override;

  QMenuBar* MenuBar = nullptr;
  QMenu* PopupMenu = nullptr;
  QLabel* PromptPanel = nullptr;
  QLabel* StatusPanel = nullptr;
  QWidget* MapImage = nullptr;
  QGroupBox* VertexGroup = nullptr;
  QTableWidget* VertexGrid = nullptr;
  QWidget* FlowPanel = nullptr;
  QWidget* SnapPanel = nullptr;
  QCheckBox* SnapCb = nullptr;
  QWidget* SwathPanel = nullptr;
  QDoubleSpinBox* Swath = nullptr;
  QWidget* TruncatePanel = nullptr;
  QCheckBox* TruncateCb = nullptr;
  QToolBar* ToolBar = nullptr;
  QAction* UndoAction = nullptr;
  QAction* ClearAction = nullptr;
  QAction* OptionsAction = nullptr;
  QAction* RedrawAction = nullptr;
  QAction* ImportTableAction = nullptr;
  QAction* ExportTableAction = nullptr;
  QAction* ExportAsciiAction = nullptr;
  QAction* ManualEndpointsAction = nullptr;
  QAction* ZoomInAction = nullptr;
  QAction* ZoomOutAction = nullptr;
  QToolBar* FenceToolBar = nullptr;

  bool warn_user = false;
  // What the map draws, as the location map options last said.
  bool include_borehole_symbols = false;
  bool include_borehole_titles = false;
  bool include_borehole_traces = false;
  bool include_base_symbol = false;
  // The raster under the map and where it lies: georef 0 on the project
  // extents, 1 on minxy..maxxy as stored, 2 by its world file.
  bool display_raster = false;
  std::string raster_file;
  int georef = 0;
  xy_type minxy{0, 0}, maxxy{0, 0};
  std::string world_file;
  // The x-y extents of a grid and a block model drawn over the map in green,
  // each when its file name is not empty.
  bool include_grid_outline = false;
  std::string grid_name;
  bool include_solid_outline = false;
  std::string solid_name;
  // Longer names are shown as "..." and their last max_length characters.
  int max_length = 0;
  bool force_snap = false;
  bool auto_redraw = false;
  // The prepared map picture that plot_items copies before the frames built
  // on it draw their points.
  QImage Bitmap;
  // The project's extents and the area shown.
  Rectangle_Type Inner_Rect{}, Outer_Rect{};
  int x_decimals = 6, y_decimals = 6;
  double x_pixels = 1, y_pixels = 1;
  // Map units per screen inch; both axes share it.
  double scale = 1;
  bool zoom_mode = false, zooming = false;
  QRect Zoom_Rect;
  int mouse_x = 0, mouse_y = 0;
  // The collars' pixel positions as last drawn, and the one marked for
  // snapping (x -1: none).
  std::vector<QPoint> local_pts;
  QPoint last_snap{-1, 0};
  bool resize_enabled = false;

  // Screen pixels per inch of the map image.
  double ppi() const;
  // Pixel of a map coordinate and back (pixels rounded, halves to even).
  double x_local(double x) const;
  double y_local(double y) const;
  double x_global(double px) const;
  double y_global(double py) const;
  xy_type map_point(double px, double py) const { return {x_global(px), y_global(py)}; }
  bool Get_Snap_To() const;
  // The project's extents with a margin of a twentieth of their diagonal.
  void Reset_Extents();
  void Compute_Scale();
  // Draws the map into Bitmap; false when a grid outline's file does not load.
  bool create_bitmap();
  void Redraw_Map();
  // Zooms by the factor (above 1 closer) keeping the map point under the
  // pixel where it is.
  void Zoom_At(double factor, double px, double py);
  // Enlarges Zoom_Rect to the whole map area; false when it has no width or
  // no height.
  bool zoom();
  // A rectangle of no size becomes one of half the image about its point.
  void check_for_single_point_zoom();
  // Zoom In: the next press and drag on the map draws the zoom rectangle.
  void Start_Zoom_Mode();
  // Zoom Out: the whole project area again.
  void Zoom_Out();
  // The marker of a borehole for snapping drawn (or, drawn twice, removed).
  void Draw_Snap_Marker(const QPoint& p);
  bool Snap_Marker_Shown() const { return snap_marker_shown; }
  // Reloads the location map options and redraws.
  void start_over();
  // The map picture; the frames built on it add their items.
  virtual void plot_items(QPainter& painter);
  // A borehole's name as the map labels it.
  std::string Map_Label(const std::string& name) const;
  // A red cross at a map point.
  void draw_x(QPainter& painter, const xy_type& point, const QColor& color);
  void Setup_Vertex_Grid(const std::string& caption, int width, int columns);

  // Called by the map for a click at a map point.
  virtual void add_vertex(double x, double y) = 0;
  // Asks for a table name and saves the frame's points under it.
  void Export_Table();
  // Writes the frame's points as a tab-delimited file (false after the
  // reason was shown).
  bool Export_Ascii(const std::string& file_name);
  // The lookup-table import dialog fills a table of the frame's kind, which
  // then becomes the frame's points.
  void Import_Vertices();
  // Map image events, handed on by the image.
  void Map_Mouse_Press(int x, int y);
  void Map_Mouse_Move(int x, int y);
  void Map_Mouse_Release(int x, int y);
  void Paint_Map(QPainter& painter);

 protected:
  virtual void initialize_descendant() = 0;
  virtual void reset_descendant() = 0;
  virtual void undo_descendant() = 0;
  virtual void DoManual() {}
  virtual void DoOptions() = 0;
  virtual std::unique_ptr<TCustomMiscTable> Vertices_To_Table() = 0;
  virtual void Load_Vertices_From_Table(TCustomMiscTable& table) = 0;

 private:
  bool snap_marker_shown = false;
  QPoint snap_marker;
  bool zoom_rect_shown = false;
  QPoint zoom_anchor;
  void toggle_zoom_rect();
  // The raster as start_over loaded it.
  QImage raster_image;
  void load_raster();
  // False when there is no picture to show.
  bool draw_raster(QPainter& painter);
  // The enabled boreholes in map coordinates as start_over read them: the
  // collar and, for a hole that is not vertical, the path to its bottom.
  struct TMapBorehole {
    std::string name;
    QColor color;
    xy_type collar{0, 0};
    std::vector<xy_type> trace;
  };
  std::vector<TMapBorehole> boreholes;
  void load_boreholes();
  void draw_boreholes(QPainter& painter, bool raster_shown);
};

// The section traverse drawn on the map: vertices clicked in order, listed,
// undone and cleared, and stored in the Section table when the command runs.
class TSectionLocationFrame : public TIndexMapFrame {
  Q_OBJECT
 public:
  explicit TSectionLocationFrame(QWidget* parent);
  ov_point_object points;

  void add_vertex(double x, double y) override;
  void plot_items(QPainter& painter) override;
  bool save_data() override;
  void Update_Vertex_Grid();

 protected:
  void initialize_descendant() override;
  void reset_descendant() override;
  void undo_descendant() override;
  void DoOptions() override;
  std::unique_ptr<TCustomMiscTable> Vertices_To_Table() override;
  void Load_Vertices_From_Table(TCustomMiscTable& table) override;
};

// The polyline profile's traverse with its swath half-width, previewed as
// the band around the traverse with its corner cells.
class TContProfileLocationFrame : public TSectionLocationFrame {
  Q_OBJECT
 public:
  explicit TContProfileLocationFrame(QWidget* parent);
  void plot_items(QPainter& painter) override;
  bool save_data() override;

 protected:
  void initialize_descendant() override;
};

// Registers the section and projected-section frames with the options form
// (other location maps are left to their own factories).
void Install_Section_Location_Frames();
