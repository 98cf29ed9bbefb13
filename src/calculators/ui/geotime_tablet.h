#pragma once

#include <vector>

#include "calculators/geologic_time.h"
#include "datasheet_tools/ui/tablet_base.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// "GeoTime": the geologic time scale as an expandable tree of eons, eras,
// periods and epochs read from the tables folder's geo_time.txt. Selecting
// a unit lists its ages, duration and events and marks it on three time
// bars (the whole of Earth history, the Phanerozoic, the Cenozoic).
class TTabletGeoTime : public TTabletBase {
  Q_OBJECT

 public:
  explicit TTabletGeoTime(QWidget* parent = nullptr);

  QFrame* Time_Bar_Panel = nullptr;
  QFrame *AllTime_Panel = nullptr, *Phanerozoic_Panel = nullptr, *Cenozoic_Panel = nullptr;
  QFrame *AllTime = nullptr, *Phanerozoic = nullptr, *Cenozoic = nullptr;
  QTreeWidget* Tree = nullptr;
  QPushButton* Expand_Button = nullptr;
  QPushButton* Collapse_Button = nullptr;
  QSplitter* Splitter = nullptr;
  QPlainTextEdit* Memo = nullptr;

  void Form_Activate() override;
  void Button_Click(QObject* sender) override;
  // Fills the memo and marks the bars for the selected unit.
  void TreeClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void load_tree();
  void set_bar(QFrame* panel, QFrame* shape, double scale, double older, double younger, bool hidden);
  std::vector<TGeoTimeItem> m_items;
};

// Shows the tablet modally.
void Show_GeoTime_Tablet(QWidget* parent = nullptr);
void Register_GeoTime_Command();
