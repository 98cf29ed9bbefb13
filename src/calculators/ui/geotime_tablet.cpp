/*
 * Shows the geologic time scale as a tree beside three vertical time bars and a memo.
 * Form_Activate loads the units into m_items and builds the tree, where each node carries its
 * index into that vector. A click, a change of the current item, a key press or the expand button
 * leads to TreeClick, which follows the index back to the unit, writes its description and has
 * set_bar mark its span on each bar. The tree and m_items must therefore be filled together and in
 * the same order.
 */
#include "calculators/ui/geotime_tablet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "commands/command_run.h"
#include "core/command_type.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

constexpr int bar_width = 40;

// Returns the outer panel and hands the coloured shape out through the reference. The shape is a
// child of the panel, which deletes it, and is in no layout, so set_bar can place it freely. It
// starts with no size, so nothing is marked before a selection.
QFrame* bar(QWidget* parent, const QString& hint, const char* colour, QFrame*& shape) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(QFrame::Box);
  panel->setFixedWidth(bar_width);
  panel->setToolTip(hint);
  shape = new QFrame(panel);
  shape->setStyleSheet(QStringLiteral("background-color: %1;").arg(QString::fromLatin1(colour)));
  shape->setGeometry(0, 0, 0, 0);
  return panel;
}

}  // namespace

TTabletGeoTime::TTabletGeoTime(QWidget* parent) : TTabletBase(parent) {
  setObjectName(QStringLiteral("TabletGeoTime"));
  auto* row = new QHBoxLayout;
  Time_Bar_Panel = new QFrame(this);
  auto* bars = new QHBoxLayout(Time_Bar_Panel);
  AllTime_Panel = bar(Time_Bar_Panel, QStringLiteral("Entire Age Of Earth: 4.6 billion years (bottom) to Present (top)."),
                      "red", AllTime);
  Phanerozoic_Panel =
      bar(Time_Bar_Panel, QStringLiteral("Phanerozoic: 570 million years (bottom) to Present (top)."), "blue", Phanerozoic);
  Cenozoic_Panel =
      bar(Time_Bar_Panel, QStringLiteral("Cenozoic: 66.4 million years (bottom) to Present (top)."), "green", Cenozoic);
  for (QFrame* panel : {AllTime_Panel, Phanerozoic_Panel, Cenozoic_Panel}) bars->addWidget(panel);
  row->addWidget(Time_Bar_Panel);
  Splitter = new QSplitter(Qt::Horizontal, this);
  auto* tree_panel = new QWidget(Splitter);
  auto* tree_layout = new QVBoxLayout(tree_panel);
  Tree = new QTreeWidget(tree_panel);
  Tree->setColumnCount(3);
  Tree->setHeaderLabels({QStringLiteral("Unit"), QStringLiteral("From"), QStringLiteral("To")});
  Tree->installEventFilter(this);
  tree_layout->addWidget(Tree);
  Expand_Button = new QPushButton(QStringLiteral("Expand Time Tree"), tree_panel);
  Collapse_Button = new QPushButton(QStringLiteral("Collapse Time Tree"), tree_panel);
  tree_layout->addWidget(Expand_Button);
  tree_layout->addWidget(Collapse_Button);
  Memo = new QPlainTextEdit(Splitter);
  Memo->setReadOnly(true);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  row->addWidget(Splitter, 1);
  Client_Layout()->addLayout(row);
  Route_Click(Expand_Button);
  Route_Click(Collapse_Button);
  // Both signals are needed: a click on the item that is already current does not change it, and a
  // move by keyboard is no click. A click on another item runs TreeClick twice, which does no harm
  // since it starts afresh each time.
  connect(Tree, &QTreeWidget::itemClicked, this, [this] { TreeClick(); });
  connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { TreeClick(); });
}

void TTabletGeoTime::load_tree() {
  Tree->clear();
  // Without DNA the folder is empty and the path becomes just "geo_time.txt", looked up in the
  // current directory.
  const std::string file =
      (std::filesystem::path(DNA ? DNA->Orvane_Tables_Folder : std::string()) / "geo_time.txt").string();
  m_items = Load_Geo_Time_File(file);
  std::vector<QTreeWidgetItem*> parents;
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const TGeoTimeItem& unit = m_items[i];
    const QStringList columns{QString::fromStdString(unit.name), QString::fromStdString(unit.older),
                              QString::fromStdString(unit.younger)};
    // Keeps one open ancestor per level. For depths 0, 1, 2, 1 the fourth unit cuts the list from
    // three entries to one, so it hangs under the first. Units must come parent first, and the
    // depth may grow by only one at a time, or the last entry would be null.
    parents.resize(static_cast<std::size_t>(unit.depth));
    auto* item = parents.empty() ? new QTreeWidgetItem(Tree, columns) : new QTreeWidgetItem(parents.back(), columns);
    // The index is what TreeClick reads back; reordering m_items afterwards would show the wrong
    // unit.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    item->setCheckState(0, Qt::Unchecked);
    parents.push_back(item);
  }
}

void TTabletGeoTime::Form_Activate() {
  TTabletBase::Form_Activate();
  Configure(QStringLiteral("GeoTime"), clWhite, 128 + 65536 * 255, Tablet_Font_Size());
  Tree->setFont(font());
  Memo->setFont(font());
  try {
    load_tree();
  } catch (const std::exception& failure) {
    // Without the time scale there is nothing to show: say why and close.
    Zardoz_Error(failure.what());
    // Closing is queued until control is back in the event loop, not done in the middle of
    // activation. The rest of this method still runs, with an empty tree.
    QTimer::singleShot(0, this, [this] { reject(); });
  }
  if (Tree->topLevelItemCount() > 0) Tree->scrollToItem(Tree->topLevelItem(0));
  const int free = std::max(0, width() - Time_Bar_Panel->width() - Splitter->handleWidth());
  // The tree gets half of the room, then gives way until the memo has 100 pixels. With 150 free
  // the split goes from 75 and 75 to 50 and 100; with 80 free the tree shrinks to 0.
  int tree_width = free / 2;
  while (free - tree_width < 100 && tree_width > 0) --tree_width;
  Splitter->setSizes({tree_width, free - tree_width});
  Show_Configured();
}

void TTabletGeoTime::Button_Click(QObject* sender) {
  TTabletBase::Button_Click(sender);
  if (sender == Expand_Button) {
    Tree->expandAll();
    if (Tree->topLevelItemCount() > 0) {
      Tree->scrollToItem(Tree->topLevelItem(0));
      Tree->setCurrentItem(Tree->topLevelItem(0));
    }
    // Called directly because setCurrentItem emits nothing when the first unit was already
    // current.
    TreeClick();
  } else if (sender == Collapse_Button) {
    Tree->collapseAll();
  }
}

// A hidden mark gets width 0. The height is kept from going negative if the span comes back
// reversed.
void TTabletGeoTime::set_bar(QFrame* panel, QFrame* shape, double scale, double older, double younger, bool hidden) {
  const TBarSpan span = Geo_Time_Bar_Span(scale, panel->height(), older, younger);
  shape->setGeometry(0, span.top, hidden ? 0 : panel->width(), std::max(0, span.bottom - span.top));
}

void TTabletGeoTime::TreeClick() {
  // With nothing selected the memo stays empty, while the bars keep their last marks.
  Memo->clear();
  QTreeWidgetItem* selected = Tree->currentItem();
  if (!selected) return;
  const int index = selected->data(0, Qt::UserRole).toInt();
  if (index < 0 || index >= static_cast<int>(m_items.size())) return;
  const TGeoTimeItem& unit = m_items[static_cast<std::size_t>(index)];
  QStringList lines;
  for (const std::string& line : Geo_Time_Description(unit)) lines << QString::fromStdString(line);
  Memo->setPlainText(lines.join(QLatin1Char('\n')));
  double older = 0, younger = 0;
  // If either age does not read as a number, both are set to 0, since the first may already have
  // been filled in.
  if (!Try_Text_To_Real(Remove_Thousand_Separators(unit.older), older) ||
      !Try_Text_To_Real(Remove_Thousand_Separators(unit.younger), younger))
    older = younger = 0;
  set_bar(AllTime_Panel, AllTime, Age_Of_Earth_Years, older, younger, false);
  // A unit that begins before the bar's own scale is not marked on it. One that begins exactly at
  // the limit still is.
  set_bar(Phanerozoic_Panel, Phanerozoic, Phanerozoic_Years, older, younger, older > Phanerozoic_Years);
  set_bar(Cenozoic_Panel, Cenozoic, Cenozoic_Years, older, younger, older > Cenozoic_Years);
  Memo->moveCursor(QTextCursor::Start);
}

bool TTabletGeoTime::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees the key before the tree does, so the current item has not moved yet. The zero
  // timer runs TreeClick after the tree has handled the key.
  if (watched == Tree && event->type() == QEvent::KeyPress)
    QTimer::singleShot(0, this, [this] { TreeClick(); });
  return TTabletBase::eventFilter(watched, event);
}

// exec returns only once the tablet is closed, so the local object lives long enough.
void Show_GeoTime_Tablet(QWidget* parent) {
  TTabletGeoTime tablet(parent ? parent : QApplication::activeWindow());
  tablet.exec();
}

void Register_GeoTime_Command() {
  Register_Window_Command(geotime_command, [](TCommandContext&) {
    Show_GeoTime_Tablet();
    return TCommandResult{};
  });
}
