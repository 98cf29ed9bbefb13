#pragma once

#include <QDialog>
#include <QImage>

#include <memory>
#include <string>

#include "core/records.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/ui/dialog_services.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class TBaseGraphic;
class TPatternList;

enum TDrawMode : int {
  dmSelect,
  dmCircle,
  dmFillCircle,
  dmLine,
  dmRect,
  dmFillRect,
  dmPoly,
  dmFillPoly
};

enum TEditMode : int { emNone, emMove, emSize };

// The square drawing area of the designer; its events go to the form.
class TDesignArea : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

 signals:
  void painted(QPainter& painter);
  void pressed(QMouseEvent* event);
  void moved(QMouseEvent* event);
  void released(QMouseEvent* event);
  void entered();
  void left();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

// "Pattern Index %d": one fill pattern drawn element by element (circles,
// lines and polylines, rectangles, polygons) on a 1500 x 1500 design square
// with a 100-unit grid, with a tiled preview, a background picture to trace
// over, clipboard copy and paste and import of another library pattern.
class TDesignerFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TDesignerFrm(QWidget* parent = nullptr);
  ~TDesignerFrm() override;

  // The pattern being designed and the list of its selected elements.
  TPattern Pat;
  TPattern Select{nullptr, false};
  TPatternList* patterns = nullptr;
  int patindex = 0;
  TDrawMode DrawMode = dmSelect;
  TEditMode EditMode = emNone;
  bool Snap = false;
  bool MouseDown = false;
  // Paste offset in design units.
  std::int32_t Offset = 100;
  // The element being drawn, or null.
  TBaseGraphic* Current_Element = nullptr;
  // The background picture as loaded.
  QImage Image;
  // The last preview drawn.
  QImage PreviewBitmap;

  TFileDialogFace File_Dialog = Run_File_Dialog;
  TTextQuestion Ask_Text = Ask_Text_Input;

  // A pixel of the design area in design units (y up), snapped to the grid
  // when asked; the pixel moves to the snapped point.
  TPoint Design_Point(QPoint& pixel, bool snap) const;
  void Set_Draw_Mode(TDrawMode mode);
  // Ends the figure in progress (a line or polygon of fewer than two
  // vertices is removed); for the circle and rectangle tools the Select tool
  // becomes active.
  void Finish_Element();
  void Update_Pattern_Preview(bool resize);
  void Load_Background_Image(const std::string& file_name);

  void Copy_Selection();
  void Cut_Selection();
  void Paste_Elements();
  void Delete_Selection();
  void Send_To_Back();
  void Show_Options();
  // Asks for a library pattern to start from (repeated until the answer is
  // valid or the question is cancelled).
  void Import_Pattern();
  // Arrow-key moves of the selection; false when nothing was moved.
  bool Move_By_Key(int key, Qt::KeyboardModifiers modifiers);

  TDesignArea* DesignPB = nullptr;
  QWidget* EditPanel = nullptr;
  QWidget* PreviewPanel = nullptr;
  QLabel* PreviewImg = nullptr;
  QDoubleSpinBox* DensityEd = nullptr;
  QSpinBox* LineWdEd = nullptr;
  QButtonGroup* Tools = nullptr;
  QAction* Cut_Action = nullptr;
  QAction* Copy_Action = nullptr;
  QAction* Paste_Action = nullptr;
  QAction* DeleteAct = nullptr;
  QAction* SendToBackAct = nullptr;
  QAction* OptionAct = nullptr;
  QMenu* PopupMenu = nullptr;
  QCheckBox* BackgroundCb = nullptr;
  QWidget* BackgroundPanel = nullptr;
  QLineEdit* ImageEd = nullptr;
  QCheckBox* DisplayCb = nullptr;
  QSpinBox* VertOffEd = nullptr;
  QSpinBox* HorzOffEd = nullptr;
  QSpinBox* VertSizeEd = nullptr;
  QSpinBox* HorzSizeEd = nullptr;
  QSlider* BrightnessTb = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* ImportBtn = nullptr;
  QLabel* CoordPnl = nullptr;
  QCheckBox* SnapCb = nullptr;

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* make_tool_bar();
  QWidget* make_background_panel();
  void layout_edit_panel();
  void paint_area(QPainter& painter);
  void paint_rubber(QPainter& painter);
  void mouse_down(QMouseEvent* event);
  void mouse_move(QMouseEvent* event);
  void mouse_up(QMouseEvent* event);
  void area_cursor();
  void show_coordinates(TPoint point);
  void end_figure();
  void update_actions();
  void refresh();
  bool snapping_drag() const;
  void make_adjusted_image();

  std::unique_ptr<TBaseGraphic> m_pending;
  TPoint m_press{0, 0};
  TPoint m_previous{0, 0};
  TPoint m_drag_end{0, 0};
  QPoint m_press_pixel;
  QPoint m_pointer;
  bool m_banding = false;
  QImage m_adjusted;
};

// Opens the designer on a copy of pattern patindex of the library; on OK
// copies the design back into the library (which the caller saves) and
// returns true; on Cancel the library is unchanged.
bool Pattern_Designer_Dialog(TPatternList& patterns, int patindex);
