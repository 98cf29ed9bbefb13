/*
 * Lets the user choose, order and style the columns of the 2D log, kept in the LOG2D settings. The
 * constructor builds a list row and a preview panel per column kind; Initialize adds the option
 * menu and loads the stored layout. Clicks, check boxes and finished drags arrive at replot, which
 * shuts the open menu, opens that of the chosen item, packs the visible panels from left to right
 * and saves the layout. refresh_mode holds replot back while many boxes are set at once. A
 * column's place is its panel's left edge, so the preview is itself the record of the order.
 */
#include "options/ui/striplog_designer_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "commands/command_execution.h"
#include "commands/command_services.h"
#include "core/command_type.h"
#include "commands/ui/ov_menu_frame.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/dialog_services.h"
#include "options/ui/bore3d_design_frame.h"
#include "options/ui/log_2d_misc_popdown.h"

namespace {

// Items below 48 are indexes into Columns, and the table holds exactly 48 kinds: 8 fixed, 28
// numbered and 12 more. The title and the borehole symbols take the next two numbers, so a new
// column kind means raising both.
constexpr int designer_title_item = 48;
constexpr int designer_symbol_item = 49;
constexpr int designer_panel_top = 20;
constexpr int designer_picture_height = 240;

// The text members are borrowed pointers, either to literals or into the static texts of
// designer_column_kinds, so a kind can be copied freely and owns nothing.
struct TDesignerColumnKind {
  const char* key;
  const char* label;
  const char* hint;
  const char* caption;
  const char* menu;
  int width;  // of the preview picture
};

// The columns in table order: their settings key, list label, preview hint,
// option caption and option menu.
std::vector<TDesignerColumnKind> designer_column_kinds() {
  // Static, because the returned kinds point into these strings after the function ends. The
  // pointers are taken once the list is complete; adding a string later could move the others and
  // leave the pointers dangling.
  static std::vector<std::string> texts;  // owns the numbered names
  std::vector<TDesignerColumnKind> kinds = {
      {"DEPTHBAR", "Depths", "Depths", "Depth Bar Options", "LOG2D_DEPTH_BAR", 34},
      {"AXIS", "Axis", "Axis", "Axis Options", "LOG2D_AXIS", 14},
      {"LITH", "Lithology", "Lithology", "Lithology Options", "LOG2D_LITH", 40},
      {"LITH_TEXT", "Text", "Lithology Text", "Lithology Text Options", "LOG2D_LITH_TEXT", 60},
      {"STRAT", "Stratigraphy", "Stratigraphy", "Stratigraphy Options", "LOG2D_STRAT", 40},
      {"STRAT_TEXT", "Text", "Stratigraphy Text", "Stratigraphy Text Options", "LOG2D_STRAT_TEXT", 60},
      {"CONSTRUCTION", "Well Const.", "Well Construction", "Well Construction Options", "LOG2D_CONSTRUCTION", 40},
      {"CONSTRUCTION_TEXT", "Text", "Well Construction Text", "Well Construction Text Options",
       "LOG2D_CONSTRUCTION_TEXT", 60},
  };
  // Five strings per column in the order key, label, hint, caption, menu, which is the order in
  // which take reads them. A second call finds the list filled and reuses it.
  if (texts.empty()) {
    for (const char* kind : {"IDATA", "TDATA"}) {
      const std::string name = kind == std::string("IDATA") ? "I-Data" : "T-Data";
      for (int n = 1; n <= 4; ++n) {
        const std::string number = std::to_string(n);
        for (const std::string& text :
             {std::string(kind) + "_" + number, name + " #" + number, name + " Bargraph #" + number,
              name + " Bargraph #" + number + " Options", "LOG2D_" + std::string(kind) + "_" + number,
              std::string(kind) + "_" + number + "_TEXT", std::string("Text"), name + " Bargraph #" + number + " Text",
              name + " Bargraph #" + number + " Text Options", "LOG2D_" + std::string(kind) + "_" + number + "_TEXT"})
          texts.push_back(text);
      }
      // The I-text names go in after the I-data and before the T-data, to match the take calls
      // below.
      if (kind == std::string("IDATA"))
        for (int n = 1; n <= 4; ++n) {
          const std::string number = std::to_string(n);
          for (const std::string& text : {"ITEXT_" + number, "I-Text #" + number, "I-Text #" + number,
                                          "I-Text #" + number + " Options", "LOG2D_ITEXT_" + number})
            texts.push_back(text);
        }
    }
    for (const char* kind : {"PDATA", "PTEXT"})
      for (int n = 1; n <= 4; ++n) {
        const std::string number = std::to_string(n);
        const bool data = kind == std::string("PDATA");
        const std::string label = data ? "P-Data #" + number : "P-Text #" + number;
        const std::string hint = data ? "P-Data Curve #" + number : label;
        for (const std::string& text : {std::string(kind) + "_" + number, label, hint, hint + " Options",
                                        "LOG2D_" + std::string(kind) + "_" + number})
          texts.push_back(text);
      }
  }
  std::size_t at = 0;
  // Uses the next five strings: the first call gives IDATA_1 with menu LOG2D_IDATA_1, the second
  // IDATA_1_TEXT. The 28 calls below use up the 140 strings, so a change in one sequence needs the
  // same change in the other.
  auto take = [&](int width) {
    kinds.push_back({texts[at].c_str(), texts[at + 1].c_str(), texts[at + 2].c_str(), texts[at + 3].c_str(),
                     texts[at + 4].c_str(), width});
    at += 5;
  };
  // I-data: bargraph and text in turn, then the four I-text columns.
  for (int n = 0; n < 4; ++n) take(50), take(60);
  for (int n = 0; n < 4; ++n) take(60);
  for (int n = 0; n < 4; ++n) take(50), take(60);
  for (int n = 0; n < 4; ++n) take(50);
  for (int n = 0; n < 4; ++n) take(60);
  const TDesignerColumnKind rest[] = {
      {"FRACTURES", "Fractures", "Fractures", "Fracture Options", "LOG2D_FRACTURES", 40},
      {"FRACTURE_TEXT", "Text", "Fracture Text", "Fracture Text Options", "LOG2D_FRACTURE_TEXT", 60},
      {"AQUIFERS", "Aquifers", "Aquifers", "Aquifer Options", "LOG2D_AQUIFERS", 30},
      {"AQUIFER_TEXT", "Text", "Aquifer Text", "Aquifer Text Options", "LOG2D_AQUIFER_TEXT", 60},
      {"VECTORS", "Vectors", "Vectors", "Vector Options", "LOG2D_VECTORS", 40},
      {"VECTOR_TEXT", "Text", "Vector Text", "Vector Text Options", "LOG2D_VECTOR_TEXT", 60},
      {"COLORS", "Colors", "Colors", "Color Column Options", "LOG2D_COLORS", 30},
      {"BITMAPS", "Bitmaps", "Bitmaps (Raster Images)", "Bitmap Options", "LOG2D_BITMAPS", 40},
      {"PATTERNS", "Patterns", "Patterns", "Pattern Column Options", "LOG2D_PATTERNS", 40},
      {"PATTERN_TEXT", "Text", "Patterns Text", "Pattern Text Column Options", "LOG2D_PATTERN_TEXT", 60},
      {"SYMBOLS", "Symbols", "Symbols", "Symbol Column Options", "LOG2D_SYMBOLS", 30},
      {"SYMBOL_TEXT", "Text", "Symbol Text", "Symbol Text Column Options", "LOG2D_SYMBOL_TEXT", 60},
  };
  kinds.insert(kinds.end(), std::begin(rest), std::end(rest));
  return kinds;
}

// IDATA_3 qualifies; IDATA_3_TEXT fails on the second test, and ITEXT_3 and PDATA_3 on the prefix.
bool designer_is_bargraph(const std::string& key) {
  return (key.rfind("IDATA_", 0) == 0 || key.rfind("TDATA_", 0) == 0) && key.find("TEXT") == std::string::npos;
}

// A fixed picture of a column kind: its frame and its name written down it.
QPixmap designer_column_picture(const QString& hint, int width) {
  QPixmap picture(width, designer_picture_height);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(QColor(128, 128, 128));
  // A rectangle's outline reaches one pixel beyond its given width and height, hence the - 1 to
  // keep the right and bottom edges in the picture.
  painter.drawRect(0, 0, width - 1, designer_picture_height - 1);
  painter.setPen(Qt::black);
  QFont font = painter.font();
  font.setPointSize(7);
  painter.setFont(font);
  // The origin is moved before the turn, so the text starts near the top centre and then runs
  // downwards.
  painter.translate(width / 2.0 - 4, 6);
  painter.rotate(90);
  painter.drawText(QPointF(0, 0), hint);
  return picture;
}

const int designer_bar_lengths[] = {3, 6, 15, 11, 8, 20, 35, 15, 11, 7, 12, 3, 3, 8, 5, 19, 12, 0, 5, 3, 2};

}  // namespace

void TStriplogDesignerFrame::draw_bargraph_preview(QLabel* picture, int fill_color, bool left_to_right) {
  const int width = std::max(1, picture->width()), height = std::max(1, picture->height());
  QPixmap image(width, height);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QColor(192, 192, 192));
  // Spaces the grid lines a fifth of the width apart: 50 pixels give round(9.8) = 10. Widths below
  // 4 round to 0, and a zero step would never end the loop, hence the test.
  const int step = static_cast<int>(std::lround((width - 1) / 5.0));
  if (step > 0)
    for (int x = step; x < width; x += step) painter.drawLine(x, 0, x, height - 1);
  painter.drawRect(0, 0, width - 1, height - 1);
  painter.setPen(Qt::black);
  painter.setBrush(To_QColor(fill_color));
  // Bars are 12 pixels high, so the usual height of 240 takes 21, from top = 0 to 240, one for
  // each entry in designer_bar_lengths. A panel dragged taller goes past the table and gets bars
  // of length 3.
  for (int i = 0, top = 0; top <= height; ++i, top += 12) {
    const int length = i < 21 ? designer_bar_lengths[i] : 3;
    const int left = left_to_right ? 0 : width - 1 - length;
    painter.drawRect(left, top, length, 12);
  }
  painter.end();
  picture->setPixmap(image);
}

TStriplogDesignerFrame::TStriplogDesignerFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StriplogDesignerFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Tool_Bar = new QToolBar(this);
  Check_All = Tool_Bar->addAction(QStringLiteral("Check All"), this, &TStriplogDesignerFrame::check_all_Execute);
  Uncheck_All = Tool_Bar->addAction(QStringLiteral("Uncheck All"), this, &TStriplogDesignerFrame::uncheck_all_Execute);
  Summary = Tool_Bar->addAction(QStringLiteral("Summary"), this, &TStriplogDesignerFrame::summary_Execute);
  Save_OCL = Tool_Bar->addAction(QStringLiteral("Save OCL"), this, &TStriplogDesignerFrame::save_ocl_Execute);
  Load_OCL = Tool_Bar->addAction(QStringLiteral("Load OCL"), this, &TStriplogDesignerFrame::load_ocl_Execute);
  Refresh = Tool_Bar->addAction(QStringLiteral("Refresh"), this, [this] { replot(Refresh); });
  Help = Tool_Bar->addAction(QStringLiteral("Help"), this, [] { Show_Form_Help(0, "option_dialogs.htm#striplog_2d"); });
  Help->setShortcut(QKeySequence(Qt::Key_F1));
  layout->addWidget(Tool_Bar);

  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);
  Visible_Items = new QGroupBox(QStringLiteral("Visible Items"), this);
  auto* items_layout = new QVBoxLayout(Visible_Items);
  Items_Scroll = new QScrollArea(Visible_Items);
  Items_Scroll->setWidgetResizable(true);
  auto* items = new QWidget(Items_Scroll);
  auto* items_list = new QVBoxLayout(items);
  items_list->setSpacing(1);
  items->setAutoFillBackground(true);
  QPalette white = items->palette();
  white.setColor(QPalette::Window, Qt::white);
  items->setPalette(white);
  Items_Scroll->setWidget(items);
  items_layout->addWidget(Items_Scroll);
  body->addWidget(Visible_Items);

  Layout_Preview = new QGroupBox(QStringLiteral("Layout Preview"), this);
  auto* preview_layout = new QVBoxLayout(Layout_Preview);
  auto* preview_scroll = new QScrollArea(Layout_Preview);
  Preview = new QWidget(preview_scroll);
  Preview->setAutoFillBackground(true);
  Preview->setPalette(white);
  // The scroll area is not told to resize this widget, so its size is the one replot gives it and
  // a wide layout can be scrolled.
  preview_scroll->setWidget(Preview);
  preview_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  preview_layout->addWidget(preview_scroll);
  body->addWidget(Layout_Preview, 1);
  Log_Title = new QLabel(QStringLiteral("LOG TITLE"), Preview);
  Log_Title->setToolTip(QStringLiteral("Click here to adjust LOG-TITLE settings ..."));
  Log_Title->adjustSize();
  // A QLabel has no clicked signal, so clicks on the title, the list labels and the panels are
  // picked up in eventFilter.
  Log_Title->installEventFilter(this);

  Layout_Box = new QGroupBox(this);
  new QVBoxLayout(Layout_Box);
  body->addWidget(Layout_Box, 1);

  auto make_row = [&](const QString& text, QCheckBox*& box, QLabel*& label) {
    auto* row = new QWidget(items);
    row->setAutoFillBackground(true);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(2, 0, 2, 0);
    box = new QCheckBox(row);
    label = new QLabel(text, row);
    label->installEventFilter(this);
    row_layout->addWidget(box);
    row_layout->addWidget(label, 1);
    items_list->addWidget(row);
    return row;
  };
  Title_Panel = make_row(QStringLiteral("Title"), Title_Visible, Title_Label);
  BoreSym_Panel = make_row(QStringLiteral("Borehole Symbols"), BoreSym_Visible, BoreSym_Label);
  for (const TDesignerColumnKind& kind : designer_column_kinds()) {
    TColumn column;
    column.key = kind.key;
    column.label = QString::fromLatin1(kind.label);
    column.hint = QString::fromLatin1(kind.hint);
    column.caption = QString::fromLatin1(kind.caption);
    column.menu = QString::fromLatin1(kind.menu);
    column.List_Panel = make_row(column.label, column.CB, column.List_Label);
    // Child of Preview without a layout, since a layout would undo the positions that dragging and
    // replot set.
    column.Panel = new QFrame(Preview);
    column.Picture = new QLabel(column.Panel);
    column.Picture->setPixmap(designer_column_picture(column.hint, kind.width));
    column.Picture->resize(kind.width, designer_picture_height);
    column.Panel->resize(kind.width, designer_picture_height);
    column.Panel->setToolTip(column.hint);
    Columns.push_back(std::move(column));
  }
  auto* misc = new QLabel(QStringLiteral("Miscellaneous Options"), items);
  misc->setFrameShape(QFrame::Panel);
  Misc_Panel = misc;
  Misc_Panel->installEventFilter(this);
  items_list->addWidget(Misc_Panel);
  items_list->addStretch(1);
  // Index 1 is the axis, by its place in designer_column_kinds; replot and uncheck_all_Execute
  // count on it too. Disabling stops the user, while setChecked in code still works.
  Columns[1].CB->setEnabled(false);
  Columns[1].CB->setToolTip(QStringLiteral("Axis cannot be disabled."));

  // toggled also fires when code changes a box, which is why methods that set several of them
  // switch refresh_mode off first.
  for (QCheckBox* box : {Title_Visible, BoreSym_Visible})
    connect(box, &QCheckBox::toggled, this, [this, box] { replot(box); });
  for (TColumn& column : Columns)
    connect(column.CB, &QCheckBox::toggled, this, [this, box = column.CB] { replot(box); });
}

void TStriplogDesignerFrame::register_column(TColumn& column) {
  column.CB->setChecked(false);
  column.Panel->move(column.Panel->x(), designer_panel_top);
  column.Panel->setAutoFillBackground(true);
  column.Panel->installEventFilter(this);
  column.Picture->installEventFilter(this);
}

void TStriplogDesignerFrame::Initialize() {
  Apply_Frame_Style(this);
  Selected_Item = -1;
  TreeFrame = new TovMenuFram(Layout_Box, Log_Designer_Menu_Type);
  Layout_Box->layout()->addWidget(TreeFrame);
  // Off while register_column clears the boxes. The menu frame must exist already, because
  // load_layout ends in a replot that opens the axis options in it.
  refresh_mode = false;
  for (TColumn& column : Columns) register_column(column);
  Selected_Column = 0;
  load_layout();
  Log_2D_Misc_PopDown = new TLog_2D_Misc_PopDown(this);
  Items_Scroll->ensureVisible(0, 0);
}

// Before Initialize there is no TreeFrame and the grid is just remembered. The column service may
// be unset, and then, as for a null datasheet, the menu gets a null grid.
void TStriplogDesignerFrame::Set_Reference_Grid(TSuperGrid* datasheet) {
  m_reference_grid = datasheet;
  const auto& columns = Command_Services().Datasheet_Columns;
  if (TreeFrame) TreeFrame->Set_Data_Grid(columns && datasheet ? columns(datasheet) : nullptr);
}

void TStriplogDesignerFrame::load_layout() {
  // With replot active, the first toggled box could save the layout while later columns still hold
  // their old state, overwriting settings not read yet.
  refresh_mode = false;
  for (TColumn& column : Columns) {
    column.CB->setChecked(GetVarBool("LOG2D", "PLOT_" + column.key, false));
    column.Panel->move(GetVarInt("LOG2D", column.key + "_COLUMN_POSITION", 0), designer_panel_top);
  }
  Title_Visible->setChecked(GetVarBool("LOG2D", "PLOT_TITLE", false));
  BoreSym_Visible->setChecked(GetVarBool("LOG2D", "PLOT_BOREHOLE_SYMBOL", false));
  refresh_mode = true;
  replot(nullptr);
}

void TStriplogDesignerFrame::save_layout() {
  SetVarBool("LOG2D", "PLOT_TITLE", Title_Visible->isChecked());
  SetVarBool("LOG2D", "PLOT_BOREHOLE_SYMBOL", BoreSym_Visible->isChecked());
  for (const TColumn& column : Columns) {
    SetVarBool("LOG2D", "PLOT_" + column.key, column.CB->isChecked());
    // Hidden columns store their left edge too, so they return near their former place when
    // checked again.
    SetVarInt("LOG2D", column.key + "_COLUMN_POSITION", column.Panel->x());
  }
}

QWidget* TStriplogDesignerFrame::list_panel_of(int item) const {
  if (item == designer_title_item) return Title_Panel;
  if (item == designer_symbol_item) return BoreSym_Panel;
  if (item >= 0 && item < static_cast<int>(Columns.size())) return Columns[static_cast<std::size_t>(item)].List_Panel;
  return nullptr;
}

// item must be the title, the symbol item or a valid column index; the -1 that list_panel_of
// tolerates would index Columns out of range here.
void TStriplogDesignerFrame::select_item(int item) {
  Selected_Item = item;
  QString caption, menu;
  if (item == designer_title_item) {
    Prev_Checkbox = Title_Visible;
    caption = QStringLiteral("Title Options"), menu = QStringLiteral("LOG2D_TITLE");
  } else if (item == designer_symbol_item) {
    Prev_Checkbox = BoreSym_Visible;
    caption = QStringLiteral("Borehole Symbol Options"), menu = QStringLiteral("LOG2D_BOREHOLE_SYMBOL");
  } else {
    const TColumn& column = Columns[static_cast<std::size_t>(item)];
    Selected_Column = item;
    Prev_Checkbox = column.CB;
    caption = column.caption, menu = column.menu;
  }
  if (QWidget* panel = list_panel_of(item)) {
    QPalette highlight = panel->palette();
    highlight.setColor(QPalette::Window, palette().color(QPalette::Highlight).lighter(160));
    panel->setPalette(highlight);
  }
  Layout_Box->setTitle(caption);
  if (TreeFrame) TreeFrame->load_menu("<" + menu.toStdString() + ">", false);
}

void TStriplogDesignerFrame::replot(QObject* sender) {
  if (!refresh_mode) return;
  // The tests run left to right, so shut_down is asked just when the selected item is still
  // checked and its menu is loaded. If it answers no, the method ends with selection, layout and
  // stored positions untouched. When the selected item's box has just been cleared, its menu is
  // not asked.
  if (Selected_Item >= 0 && Prev_Checkbox && Prev_Checkbox->isChecked() && TreeFrame && TreeFrame->MenuLoaded() &&
      !TreeFrame->shut_down())
    return;
  // Must come before select_item, which overwrites Selected_Item; an empty palette lets the old
  // row inherit its colours again.
  if (QWidget* panel = list_panel_of(Selected_Item)) panel->setPalette(QPalette());

  int item = 1;  // anything else selects the axis
  if (sender == Title_Visible || sender == Title_Label || sender == Log_Title) {
    item = designer_title_item;
  } else if (sender == BoreSym_Visible || sender == BoreSym_Label) {
    item = designer_symbol_item;
  } else {
    for (std::size_t i = 0; i < Columns.size(); ++i) {
      const TColumn& column = Columns[i];
      if (sender == column.CB || sender == column.List_Label || sender == column.Panel || sender == column.Picture)
        item = static_cast<int>(i);
    }
  }
  select_item(item);
  if (TreeFrame) TreeFrame->set_initial_expansion_levels();

  std::vector<TColumn*> shown;
  for (TColumn& column : Columns) {
    column.Panel->setVisible(column.CB->isChecked());
    if (column.CB->isChecked()) shown.push_back(&column);
  }
  // Two columns at the same left edge keep their table order.
  std::stable_sort(shown.begin(), shown.end(), [](const TColumn* a, const TColumn* b) { return a->Panel->x() < b->Panel->x(); });
  // Closes gaps and overlaps, keeping the order of left edges. Depths, axis and lithology of
  // widths 34, 14 and 40 lie at 0, 34 and 48; with the depths dragged to 40 the order becomes
  // axis, depths, lithology at 0, 14 and 48.
  int x = 0;
  for (TColumn* column : shown) {
    column->Panel->move(x, designer_panel_top);
    x += column->Panel->width();
  }
  Preview->resize(std::max(x, 1), designer_panel_top + designer_picture_height + 4);
  if (Title_Visible->isChecked()) {
    // Centres the title on the axis column's left edge, which is final after the packing above,
    // and keeps it from starting left of the preview.
    const int left = Columns[1].Panel->x() - Log_Title->width() / 2;
    Log_Title->move(std::max(0, left), 0);
    Log_Title->show();
  } else {
    Log_Title->hide();
  }
  for (TColumn* column : shown)
    if (designer_is_bargraph(column->key))
      draw_bargraph_preview(column->Picture, GetVarInt("LOG2D", column->key + "_FILL_COLOR", 0),
                            GetVarBool("LOG2D", column->key + "_LEFT_TO_RIGHT", false));
  save_layout();
}

void TStriplogDesignerFrame::restore(QObject* sender) {
  // check_all_Execute calls this with replot switched off; putting the caller's mode back keeps
  // the replot below inactive there and leaves that to its own later call.
  const bool mode = refresh_mode;
  refresh_mode = false;
  Title_Visible->setChecked(true);
  BoreSym_Visible->setChecked(true);
  int x = 0;
  for (TColumn& column : Columns) {
    column.CB->setChecked(true);
    column.Panel->move(x, designer_panel_top);
    x += column.Panel->width();
  }
  refresh_mode = mode;
  replot(sender);
}

void TStriplogDesignerFrame::check_all_Execute() {
  Visible_Items->hide();
  Layout_Box->hide();
  refresh_mode = false;
  Title_Visible->setChecked(true);
  BoreSym_Visible->setChecked(true);
  for (TColumn& column : Columns) column.CB->setChecked(true);
  restore(nullptr);
  refresh_mode = true;
  Visible_Items->show();
  Layout_Box->show();
  for (TColumn& column : Columns)
    if (column.CB->isChecked()) {
      replot(column.CB);
      break;
    }
}

void TStriplogDesignerFrame::uncheck_all_Execute() {
  Layout_Preview->hide();
  Visible_Items->hide();
  Layout_Box->hide();
  refresh_mode = false;
  Title_Visible->setChecked(false);
  BoreSym_Visible->setChecked(false);
  for (TColumn& column : Columns) column.CB->setChecked(false);
  // Switched on before the axis box is set, because the toggled signal of that box triggers the
  // one replot. It depends on the loop above having cleared the axis, as setting a box that is
  // already checked emits nothing.
  refresh_mode = true;
  Columns[1].CB->setChecked(true);
  Layout_Preview->show();
  Visible_Items->show();
  Layout_Box->show();
}

void TStriplogDesignerFrame::summary_Execute() {
  // Stored first and read back afterwards, so that layout settings changed while the command runs
  // appear in the preview.
  save_layout();
  ExecuteCommand(log2d_summary_command, nullptr, false);
  load_layout();
}

void TStriplogDesignerFrame::save_ocl_Execute() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  save_layout();
  TovMenuFram tree(nullptr, Dispatcher_Menu_Type);
  const bool loaded = tree.load_menu("LOG2D_SUMMARY", false);
  // Restored before Save_Menu_Settings, and on both outcomes of load_menu, since override cursors
  // stack and each needs its own restore.
  QApplication::restoreOverrideCursor();
  if (loaded) tree.Save_Menu_Settings(GetVarBool("SYS", "INCLUDE_ALL_MENU_NODES", false), {});
}

void TStriplogDesignerFrame::load_ocl_Execute() {
  TovMenuFram tree(nullptr, Dispatcher_Menu_Type);
  if (tree.load_menu("LOG2D_SUMMARY", false)) tree.load_menu_settings_Execute();
  load_layout();
}

void TStriplogDesignerFrame::Misc_Panel_Execute() {
  if (Log_2D_Misc_PopDown) Log_2D_Misc_PopDown->Show_Below(Misc_Panel, false);
}

bool TStriplogDesignerFrame::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonRelease &&
      (watched == Title_Label || watched == BoreSym_Label || watched == Log_Title || watched == Misc_Panel)) {
    if (watched == Misc_Panel)
      Misc_Panel_Execute();
    else
      replot(watched);
    return true;
  }
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    TColumn& column = Columns[i];
    if (watched == column.List_Label && type == QEvent::MouseButtonRelease) {
      replot(column.List_Label);
      return true;
    }
    if (watched != column.Panel && watched != column.Picture) continue;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) break;
    auto* mouse = static_cast<QMouseEvent*>(event);
    QFrame* panel = column.Panel;  // a picture stands for its panel
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
      in_reposition = true;
      // The grab keeps move and release events coming to the panel when the pointer leaves it; it
      // must be paired with releaseMouse below.
      panel->grabMouse();
      panel->raise();
      // Global coordinates, since the panel moves under the pointer and local ones would shift
      // with it.
      old_position = mouse->globalPosition().toPoint();
      Selected_Column = static_cast<int>(i);
      return true;
    }
    if (type == QEvent::MouseMove && in_reposition) {
      const QPoint now = mouse->globalPosition().toPoint();
      if (mouse->modifiers() & Qt::ShiftModifier) {
        panel->setCursor(Qt::SizeFDiagCursor);
        const QPoint inside = panel->mapFromGlobal(now);
        // A pointer 20 pixels or less from the left edge keeps the present width, so a column
        // cannot be dragged to nothing; height works alike.
        const int width = inside.x() > 20 ? inside.x() : panel->width();
        const int height = inside.y() > 20 ? inside.y() : panel->height();
        panel->resize(width, height);
        column.Picture->resize(width, height);
      } else {
        panel->setCursor(Qt::SizeAllCursor);
        panel->move(panel->pos() + (now - old_position));
      }
      old_position = now;
      return true;
    }
    if (type == QEvent::MouseButtonRelease && in_reposition) {
      panel->unsetCursor();
      panel->releaseMouse();
      in_reposition = false;
      // A drag may also move the panel up or down; the row is restored here, and replot then sorts
      // by the left edge alone.
      panel->move(panel->x(), designer_panel_top);
      Columns[static_cast<std::size_t>(Selected_Column)].Panel->move(panel->x(), designer_panel_top);
      replot(panel);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Sets the factory for log designers: true yields the 2D frame, false the 3D one. The frame is
// constructed but not initialized here, so Initialize is left to the caller.
void Install_Log_Designers() {
  Options_Form_Frames().Create_Log_Designer = [](QWidget* page, bool two_d) -> ILogDesignerFrame* {
    if (two_d) return new TStriplogDesignerFrame(page);
    return new TBore3dDesignFrame(page);
  };
}
