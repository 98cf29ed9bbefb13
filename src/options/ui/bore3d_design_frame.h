#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "commands/ui/hosted_frames.h"
#include "core/records.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolBar;
class TSuperGrid;
class TovMenuFram;

// One column of the 3D log seen from above: a circle with its letter that
// the user drags and sizes with the handles in its corners.
class TOVShape : public QWidget {
  Q_OBJECT
 public:
  enum TCorner { cNone, cUpLeft, cUpRight, cLoRight, cLoLeft };
  TOVShape(QWidget* owner, int a_id, const QString& a_caption, const QString& a_hint, TColor a_color,
           TColor a_text_color);

  bool Selected() const { return FSelect; }
  void SetSelected(bool selected);
  QPoint GetPosition() const;
  void SetPosition(int x, int y);
  int GetSize() const { return width() / 2; }
  void SetSize(int d);
  // The corner handle the point (the circle's coordinates) lies in.
  TCorner InHandle(int x, int y) const;
  static int Handle_Size();

  TCorner Corner = cNone;
  QString Caption;
  int Id;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FSelect = false;
  TColor m_color, m_text_color;
};

// The 3D log designer on the options form of every command that draws 3D
// logs: an overhead plan view of the borehole axis with one circle per
// shown column, placed by its offset direction and distance and sized by its
// radius (section LOG3D, 10 pixels per unit), and the option tree of the
// selected column.
class TBore3dDesignFrame : public QWidget, public ILogDesignerFrame {
  Q_OBJECT
 public:
  explicit TBore3dDesignFrame(QWidget* parent);

  QWidget* Widget() override { return this; }
  void Initialize() override;
  void Set_Reference_Grid(TSuperGrid* datasheet) override;
  void FormShow() override;
  void save_settings() override;
  void load_settings();

  struct TEntity {
    std::string stub;
    QString label, option_caption, menu;
    TOVShape* Shape = nullptr;
    QCheckBox* CB = nullptr;
    QLabel* Label = nullptr;
    double direction = 0;  // azimuth, degrees clockwise from north
    double distance = 0;   // preview pixels
  };
  std::vector<TEntity> Entities;

  void replot(QObject* sender);
  void more_info(QObject* sender);
  void place_entity(TEntity& entity);
  // After a drag: round, at least 17 pixels, direction (snapped while "Snap
  // to Axes" is down) and distance from the axis centre, stored at once.
  void finish_drag(TOVShape* shape);
  void Check_All_Click();
  void Uncheck_All_Click();
  void align_optionClick();
  // Every shown column in table order at the direction, 0, spacing, 2
  // spacing ... from the axis (spacing in the settings' units).
  void Align_Columns(double direction, double spacing_units);
  void Summary_Button_Click();
  void TreeCellChange(const std::string& caption);
  QPoint Axis_Centre() const;

  QWidget* Preview;
  QLabel* axis;
  QLabel* Log_Title;
  QCheckBox *Title_Visible, *Axis_Visible;
  QLabel *Title_Label, *Axis_Label;
  QPushButton* MoreButton;
  QGroupBox *Visible_Items, *Layout_Preview, *Layout_Box;
  TovMenuFram* TreeFrame = nullptr;
  QToolBar* Tool_Bar;
  QAction *Check_All, *Uncheck_All, *Align, *Snap, *Summary, *Save_OCL, *Load_OCL, *Help;
  int active_entity = 0;
  int previous_entity = -1;
  bool Loaded = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void select_label(QLabel* label);
  bool refresh_mode = false;
  bool m_mouse_down = false;
  QPoint xy;
  TOVShape* CurrShape = nullptr;
};

// Snaps a direction to the nearest of the eight compass axes.
double Snap_Direction_To_Axes(double direction);
