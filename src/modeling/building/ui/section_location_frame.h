#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "commands/ui/hosted_frames.h"
#include "core/records.h"
#include "modeling/building/section_engines/section_traverse.h"

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPainter;
class QTableWidget;
class QToolBar;
class TCustomMiscTable;

// A plan map of the project's boreholes on which the user picks points: the
// map image with zoom to the project, the borehole symbols, the snap box,
// the vertex list and the tool bar (undo, clear, options, table export and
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
  // Stores the snap setting; the frames built on it do the rest.
  bool save_data() override;

  QLabel* PromptPanel = nullptr;
  QWidget* MapImage = nullptr;
  QGroupBox* VertexGroup = nullptr;
  QTableWidget* VertexGrid = nullptr;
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
  QAction* ExportTableAction = nullptr;
  QAction* ImportTableAction = nullptr;
  QAction* ManualEndpointsAction = nullptr;
  QAction* ZoomInAction = nullptr;
  QAction* ZoomOutAction = nullptr;
  QAction* ZoomAllAction = nullptr;
  QToolBar* FenceToolBar = nullptr;

  bool warn_user = true;
  // The map's borehole drawing, as the location map options last said.
  bool include_borehole_symbols = true;
  bool include_borehole_titles = true;
  // The x-y extents of a grid and a block model drawn over the map in green,
  // each when its file name is not empty.
  bool include_grid_outline = false;
  std::string grid_name;
  bool include_solid_outline = false;
  std::string solid_name;
  // Longer names are shown as "..." and their last max_length characters.
  int max_length = 12;
  int x_decimals = 2, y_decimals = 2;
  bool force_snap = false;
  bool auto_redraw = true;
  Rectangle_Type Outer_Rect{};

  // Map position of a pixel and back, for the map as it is drawn now.
  double x_local(double x) const;
  double y_local(double y) const;
  xy_type map_point(double px, double py) const;
  bool Get_Snap_To() const;
  // Zooms by the factor (above 1 closer) keeping the map point under the
  // pixel where it is; Zoom_All shows the whole project again.
  void Zoom_At(double factor, double px, double py);
  void Zoom_All();
  // Reloads the map (collars, extents, the location map options) and redraws.
  void start_over();
  // The map image; the frames built on it add their items.
  virtual void plot_items(QPainter& painter);
  // A borehole's name as the map labels it.
  std::string Map_Label(const std::string& name) const;
  // A cross at a map point.
  void draw_x(QPainter& painter, const xy_type& point, const QColor& color);
  void Setup_Vertex_Grid(const std::string& caption, int width, int columns);

  // Called by the map for a click at a map point.
  virtual void add_vertex(double x, double y) = 0;
  // Asks for a table name and saves the frame's points under it.
  void Export_Table();
  // Asks for a table name and hands its rows to the frame.
  void Import_Table();

 protected:
  virtual void initialize_descendant() = 0;
  virtual void reset_descendant() = 0;
  virtual void undo_descendant() = 0;
  virtual void DoOptions() = 0;
  virtual std::unique_ptr<TCustomMiscTable> Vertices_To_Table() = 0;
  virtual void Load_Vertices_From_Table(TCustomMiscTable& table) = 0;

 private:
  struct TCollar {
    std::string name;
    xy_type xy;
  };
  std::vector<TCollar> collars;
  // The outlines' extents as their files gave them.
  std::vector<Rectangle_Type> outlines;
  void load_outlines();
  void fit() const;
  mutable double scale = 1, origin_x = 0, origin_y = 0;
  // The shown part of the map: the zoom and the map point at the centre.
  double zoom = 1;
  xy_type centre{0, 0};
  bool centred = false;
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
