#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "core/records.h"
#include "grid_tools/grid_node_editing.h"
#include "modeling/grid/grd.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolBar;
class TAssistFrame;
class TGridLatticeView;
class TSuperGrid;

// A grid shown as coloured square cells, one a node (the northernmost row
// at the top), edited with the mouse: a window of nodes set to one value,
// a window smoothed, or a polygon drawn and filled; contour lines and the
// datasheet's control points drawn over the cells on request. The frame
// owns the grid but never opens or saves a file: its host loads the lattice
// (then sets grid_has_been_loaded, the view's size and calls DoUpdate) and
// attaches the file actions. View settings are kept in section GRIDEDIT.
class TGridEditFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TGridEditFrm(QWidget* parent = nullptr);
  ~TGridEditFrm() override;

  TAssistFrame* InstructionsFrame = nullptr;
  // The host window's caption while the mouse is over the lattice: x,
  // column, y, row and the node's value.
  std::string CaptionText = "Grid Editor: x=%.6f (%d), y=%.6f (%d), z=%.6f";
  TGrd grid;
  bool grid_has_been_loaded = false;
  bool grid_has_been_changed = false;
  double range = 0;
  double contour_interval = 0;
  double replacement_z = 0;
  bool border_visible = false;
  int cell_size = 12;
  int filter_size = 1;
  int window_size = 0;
  int mode = 0;  // 0 none, 1 change, 2 smooth, 3 polygon
  bool showing = false;
  TSuperGrid* DataGrid = nullptr;

  QCheckBox* BorderVisibleCb = nullptr;
  QPushButton* BorderColor = nullptr;
  QLineEdit* NodeValue = nullptr;
  QRadioButton* replace_with_real = nullptr;
  QRadioButton* replace_with_null = nullptr;
  QComboBox* WindowSizeCmb = nullptr;
  QComboBox* FilterSizeCmb = nullptr;
  QLineEdit* ContourInterval = nullptr;
  QPushButton* ContourColor = nullptr;
  QToolBar* ToolBar = nullptr;
  QTabWidget* Page_Control = nullptr;
  QWidget* Instructions_Sheet = nullptr;
  QWidget* Grid_Sheet = nullptr;
  QLabel* ModeStatus = nullptr;
  QPushButton* PolyDoneButton = nullptr;
  QPushButton* CancelPolyBtn = nullptr;
  QScrollArea* Scroller = nullptr;
  TGridLatticeView* ss = nullptr;
  QMenu* PopupMenu = nullptr;

  QAction *new_ = nullptr, *open_ = nullptr, *save_ = nullptr, *save_as_ = nullptr, *exit_ = nullptr;
  QAction *change_ = nullptr, *polygon_ = nullptr, *smooth_ = nullptr, *enlarge_ = nullptr, *reduce_ = nullptr;
  QAction *redraw_ = nullptr, *contours_ = nullptr, *statistics_ = nullptr, *points_ = nullptr, *help_ = nullptr;

  // Applies the controls to the fields and rebuilds the view (nothing
  // until the host is showing).
  void DoUpdate();
  // The datasheet's control points over the cells, after the options form
  // of the control points has been confirmed.
  void points_Execute();
  // The lattice view's size for the grid loaded (columns and rows).
  void Set_Lattice_Size();

  // The mouse on node (x, y): Shift-press copies the value, a press or a
  // drag with the left button edits by the mode, a release ends a change.
  void Node_Pressed(int x, int y, bool shift);
  void Node_Dragged(int x, int y);
  void Node_Hovered(int x, int y);
  void Node_Released();
  void modify_node(int x, int y);
  void Finish_Polygon();
  void Cancel_Polygon();
  const TGrid_Edit_Polygon& Polygon() const { return polygon; }

  // What the view draws over the cells until the next rebuild.
  std::vector<TGrid_Edit_Segment> contour_segments;
  struct TControl_Point {
    double px = 0, py = 0;  // node coordinates of the point, y from the south
    std::string label;
  };
  std::vector<TControl_Point> control_points;
  TColor Border_Color() const { return border_color; }
  TColor Contour_Color() const { return contour_color; }

 private:
  TGrid_Edit_Polygon polygon;
  TColor border_color = 255;
  TColor contour_color = 65280;
  void build();
  void pick_color(QPushButton* panel, TColor& color);
  void end_polygon();
  void plot_contours();
};

// The cells of the frame's grid; node (x, y) in column x and row
// Y_Nodes - 1 - y.
class TGridLatticeView : public QWidget {
  Q_OBJECT

 public:
  explicit TGridLatticeView(TGridEditFrm& frame);
  QSize sizeHint() const override;
  // The centre of node (x, y) in the view's pixels.
  QPoint Node_Centre(int x, int y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  TGridEditFrm& m_frame;
  bool node_at(const QPoint& position, int& x, int& y) const;
};
