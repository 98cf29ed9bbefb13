#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "commands/ui/hosted_frames.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QScrollArea;
class QToolBar;
class TLog_2D_Misc_PopDown;
class TSuperGrid;
class TovMenuFram;

// The 2D strip-log designer on the options form of every command that draws
// 2D logs: which of the 48 columns show, in which order from left to right
// (their preview panels are dragged into place), the title and the
// borehole symbol, and the options of the selected column in an option
// tree. The layout lives in section LOG2D, which the strip-log renderer
// reads; every change is stored at once.
class TStriplogDesignerFrame : public QWidget, public ILogDesignerFrame {
  Q_OBJECT
 public:
  explicit TStriplogDesignerFrame(QWidget* parent);

  QWidget* Widget() override { return this; }
  void Initialize() override;
  void Set_Reference_Grid(TSuperGrid* datasheet) override;

  // Selects the item the sender belongs to (the axis for any other sender)
  // and lays the preview out again; stores the layout.
  void replot(QObject* sender);
  // Every column shown, in table order.
  void restore(QObject* sender);
  void check_all_Execute();
  void uncheck_all_Execute();
  void summary_Execute();
  void save_ocl_Execute();
  void load_ocl_Execute();
  void Misc_Panel_Execute();
  void load_layout();
  void save_layout();

  struct TColumn {
    std::string key;
    QString label, hint, caption, menu;
    QCheckBox* CB = nullptr;
    QLabel* List_Label = nullptr;
    QWidget* List_Panel = nullptr;
    QFrame* Panel = nullptr;
    QLabel* Picture = nullptr;
  };
  std::vector<TColumn> Columns;
  int Selected_Column = 0;
  // -1 none, 0..47 a column, 48 the title, 49 the borehole symbol.
  int Selected_Item = -1;

  QCheckBox *Title_Visible, *BoreSym_Visible;
  QLabel *Title_Label, *BoreSym_Label;
  QWidget *Title_Panel, *BoreSym_Panel;
  QLabel* Log_Title;
  QWidget* Misc_Panel;
  QGroupBox *Visible_Items, *Layout_Preview, *Layout_Box;
  QWidget* Preview;  // the scrolled area the panels lie on
  QScrollArea* Items_Scroll;
  TovMenuFram* TreeFrame = nullptr;
  TLog_2D_Misc_PopDown* Log_2D_Misc_PopDown = nullptr;
  QToolBar* Tool_Bar;
  QAction *Check_All, *Uncheck_All, *Summary, *Save_OCL, *Load_OCL, *Refresh, *Help;
  QCheckBox* Prev_Checkbox = nullptr;

  // The bargraph preview: grid, frame and the bars of the sample log.
  static void draw_bargraph_preview(QLabel* picture, int fill_color, bool left_to_right);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void register_column(TColumn& column);
  void select_item(int item);
  QWidget* list_panel_of(int item) const;
  bool refresh_mode = false;
  bool in_reposition = false;
  QPoint old_position;
  TSuperGrid* m_reference_grid = nullptr;
};

// The options form's strip-log designers.
void Install_Log_Designers();
