/*
 * Gives widgets a common look by applying one rule per exact widget class, and adds small helpers
 * for text size, window position, grids and redrawing. The form and frame entry points set up the
 * widget itself, derive the shared style size from its font, and then walk through its
 * descendants. The order matters: many rules drop a control's own font or colour to inherit the
 * parent's, so the parent has to be finished first. The shared size must also be set before the
 * walk, because the rules read it.
 */
#include "core/ui/form_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace {

// A control styled on its own, outside a form or frame, uses whatever size the last styling left
// here, unless its screen is not at 96 dots per inch.
int current_style_size = Standard_Style_Size;

// Tab pages that show the colour of the window around them instead of the
// highlight colour of an ordinary page.
constexpr std::string_view plain_pages[] = {"BM_Page",   "Data_Page_Control", "DS_Page",
                                            "Misc_Page", "Settings_Page",     "Welcome_Page"};

// A resolution of zero or less counts as 96, which also keeps Scaled_Style_Size from dividing by
// zero.
bool is_96(double dots_per_inch) { return dots_per_inch <= 0 || std::abs(dots_per_inch - 96.0) < 0.5; }

double dots_per_inch(const QWidget* widget) {
  const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInch() : 96.0;
}

QColor button_face() { return QApplication::palette().color(QPalette::Button); }
QColor button_highlight() { return QApplication::palette().color(QPalette::Light); }

// --- the settings the rules combine ---

void take_parent_colour(QWidget* w) { w->setPalette(QPalette()); }
// A default-constructed font has no attribute set explicitly, so the widget inherits again; the
// empty palette above works the same way for colours.
void take_parent_font(QWidget* w) { w->setFont(QFont()); }

// Starts from the widget's present palette, so other roles keep their colours. Each role is set
// for the active, inactive and disabled groups alike, so a disabled control does not turn grey by
// itself in these roles.
void set_roles(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, const QColor& colour) {
  QPalette p = w->palette();
  for (auto role : roles) p.setColor(role, colour);
  w->setPalette(p);
}

// The colour of a container is its background; children that are not set
// otherwise show it.
void set_colour(QWidget* w, const QColor& colour) { set_roles(w, {QPalette::Window}, colour); }

// The colour of an input control is the field it draws its items or text on.
void set_field_colour(QWidget* w, const QColor& colour) { set_roles(w, {QPalette::Base, QPalette::Button}, colour); }

void set_font_colour(QWidget* w, const QColor& colour) {
  set_roles(w, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, colour);
}

void set_font_black(QWidget* w) { set_font_colour(w, Qt::black); }

void set_font_size(QWidget* w, int size) {
  QFont f = w->font();
  f.setPointSize(size);
  w->setFont(f);
}

void set_font_family(QWidget* w) {
  QFont f = w->font();
  f.setFamily(Segoe_UI_Family());
  w->setFont(f);
}

void set_transparent(QWidget* w, bool transparent) { w->setAutoFillBackground(!transparent); }

// A font sized in pixels reports a point size of -1 and falls back to the standard size.
int font_points(const QFont& font) {
  const int points = qRound(font.pointSizeF());
  return points > 0 ? points : Standard_Style_Size;
}

// QTabWidget keeps its pages in an inner QStackedWidget, so a page's grandparent is the tab
// widget. Pages of a stack used on its own do not match.
bool is_tab_page(const QWidget* w) {
  const QWidget* stack = w->parentWidget();
  return stack && qobject_cast<const QStackedWidget*>(stack) && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

// --- one rule per kind of control ---

void style_check_box(QWidget* w) {
  take_parent_colour(w);
  take_parent_font(w);
  auto* box = static_cast<QCheckBox*>(w);
  // The box's height stands in for the width of the indicator: a text 80 wide in a box 17 high
  // gives 97. The parent's font has to be taken before this, since the text is measured in it.
  w->resize(Text_Extent(box->text(), box->font()).width() + box->height(), box->height());
}

void style_parent_colour_and_font(QWidget* w) {
  take_parent_colour(w);
  take_parent_font(w);
}

void style_combo_box(QWidget* w) {
  set_field_colour(w, Qt::white);
  take_parent_font(w);
  set_font_black(w);
}

void style_data_grid(QWidget* w) {
  style_parent_colour_and_font(w);
  auto* grid = static_cast<QTableView*>(w);
  // The headers are widgets of their own, and their class has no rule in the table, so they are
  // coloured here.
  for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
    set_roles(header, {QPalette::Button, QPalette::Window}, button_face());
  }
}

void style_label(QWidget* w) {
  set_colour(w, button_face());
  set_font_family(w);
  set_font_black(w);
  set_font_size(w, current_style_size);
  // With the background fill off, the label shows what lies behind it.
  set_transparent(w, true);
}

void style_memo(QWidget* w) {
  take_parent_font(w);
  set_font_size(w, current_style_size);
}

void style_panel(QWidget* w) {
  style_parent_colour_and_font(w);
  set_font_size(w, current_style_size);
}

void style_spin_edit(QWidget* w) {
  set_field_colour(w, Qt::white);
  take_parent_font(w);
}

void style_tree_view(QWidget* w) {
  set_field_colour(w, button_face());
  set_font_black(w);
}

void style_tool_bar(QWidget* w) {
  style_parent_colour_and_font(w);
  set_transparent(w, true);
}

void style_push_button(QWidget* w) {
  // Only a button with a picture has its own black font.
  if (!static_cast<QPushButton*>(w)->icon().isNull()) set_font_black(w);
}

void colour_active_tab(QTabBar* bar) {
  for (int i = 0; i < bar->count(); ++i) bar->setTabTextColor(i, i == bar->currentIndex() ? Qt::blue : Qt::black);
}

void style_page_control(QWidget* w) {
  set_colour(w, button_face());
  set_font_black(w);
  set_font_size(w, current_style_size);
  auto* pages = static_cast<QTabWidget*>(w);
  pages->setDocumentMode(true);  // flat
  QTabBar* bar = pages->tabBar();
  colour_active_tab(bar);
  // The property marks a bar that is already connected, so styling the same control again adds no
  // second connection. The bar is also the context object, which ends the connection when it is
  // destroyed.
  if (!bar->property("ov_active_tab_colour").toBool()) {
    bar->setProperty("ov_active_tab_colour", true);
    QObject::connect(bar, &QTabBar::currentChanged, bar, [bar](int) { colour_active_tab(bar); });
  }
}

void style_tab_page(QWidget* w) {
  take_parent_font(w);
  const std::string name = w->objectName().toStdString();
  for (std::string_view plain : plain_pages) {
    if (name == plain) {
      take_parent_colour(w);
      return;
    }
  }
  set_colour(w, button_highlight());
  // A child widget paints its window colour only when it fills its own background; without this
  // the highlight colour would not show.
  set_transparent(w, false);
}

void style_menu_bar(QWidget* w) { set_font_size(w, current_style_size); }

using TRule = void (*)(QWidget*);

// The control kinds and the Qt classes that stand for them. The exact type
// is compared, so a widget class of our own built on one of these gets none.
const std::unordered_map<std::type_index, TRule>& rules() {
  // Because exact types are compared, QTreeWidget needs its own entry beside QTreeView, and the
  // QFrame entry does not catch the many Qt classes derived from it.
  static const std::unordered_map<std::type_index, TRule> table{
      {typeid(QCheckBox), style_check_box},
      {typeid(QGroupBox), style_parent_colour_and_font},
      {typeid(QRadioButton), style_parent_colour_and_font},
      {typeid(QScrollArea), style_parent_colour_and_font},
      {typeid(QComboBox), style_combo_box},
      {typeid(QTableView), style_data_grid},
      {typeid(QLineEdit), set_font_black},
      {typeid(QLabel), style_label},
      {typeid(QTextEdit), style_memo},
      {typeid(QPlainTextEdit), style_memo},
      {typeid(QFrame), style_panel},
      {typeid(QSpinBox), style_spin_edit},
      {typeid(QTreeView), style_tree_view},
      {typeid(QTreeWidget), style_tree_view},
      {typeid(QToolBar), style_tool_bar},
      {typeid(QPushButton), style_push_button},
      {typeid(QTabWidget), style_page_control},
      {typeid(QMenuBar), style_menu_bar},
  };
  return table;
}

// These fonts are registered for the whole application by class name, so they reach menus outside
// the styled form too, including ones created later.
void set_menu_font_size(int size) {
  for (const char* kind : {"QMenu", "QMenuBar"}) {
    QFont f = QApplication::font(kind);
    f.setPointSize(size);
    QApplication::setFont(f, kind);
  }
}

// Steps 2 to 5 shared by forms and frames: the style size from the design
// size, the widget's own size, every control inside, then the menus.
void style_sizes_and_controls(QWidget* widget) {
  const int design_size = font_points(widget->font());
  // A design size of 12 is replaced by the standard 9, while 10 stays 10.
  current_style_size = design_size == 12 ? Standard_Style_Size : design_size;
  set_font_size(widget, Scaled_Style_Size(current_style_size, dots_per_inch(widget)));
  // Parents come before their children, so "the parent's font" is already styled.
  for (QObject* child : widget->findChildren<QObject*>()) Apply_Component_Style(child);
  // Comes after the walk, which may have changed the shared size on a screen that is not at 96.
  set_menu_font_size(current_style_size);
}

}  // namespace

int Current_Style_Size() { return current_style_size; }

QString Segoe_UI_Family() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(); }

int Scaled_Style_Size(int size, double dpi) {
  if (is_96(dpi)) return size;
  // Size 9 at 120 dots per inch gives 7.2 and so 7; at 144 it gives 6.
  return static_cast<int>(std::lround(size * 96.0 / dpi));
}

void Apply_Form_Style(QWidget* form) {
  if (!form) return;
  set_colour(form, button_face());
  set_font_family(form);
  set_font_black(form);
  style_sizes_and_controls(form);
}

void Apply_Frame_Style(QWidget* frame) {
  if (!frame) return;
  // A layout is added only to a parent without one, so a second call, or a frame already placed by
  // its parent's layout, changes nothing here. The new layout belongs to the parent.
  if (QWidget* parent = frame->parentWidget(); parent && !parent->layout()) {
    auto* fill = new QVBoxLayout(parent);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(frame);
  }
  take_parent_colour(frame);
  take_parent_font(frame);
  style_sizes_and_controls(frame);
}

void Apply_Component_Style(QObject* component) {
  if (!component) return;
  auto* w = qobject_cast<QWidget*>(component);
  // Computed from the standard size and not from the shared one, so repeated calls do not shrink
  // it further: at 120 dots per inch each gives 7. For an object that is not a widget, the primary
  // screen decides, and the size is updated before the return below.
  if (const double dpi = dots_per_inch(w); !is_96(dpi))
    current_style_size = Scaled_Style_Size(Standard_Style_Size, dpi);
  if (!w) return;
  // Pages are recognised by their place and not their class, so this test comes before the table;
  // otherwise a QFrame used as a page would get the panel rule.
  if (is_tab_page(w)) {
    style_tab_page(w);
    return;
  }
  const auto& table = rules();
  // Dereferencing gives typeid the object's real class, not QWidget.
  if (auto it = table.find(typeid(*w)); it != table.end()) it->second(w);
}

QSize Text_Extent(const QString& text, const QFont& font) {
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void Nudge_Form_Onto_Desktop(QWidget* form) {
  if (!form || !form->screen()) return;
  const QRect desktop = form->screen()->virtualGeometry();
  const QRect frame = form->frameGeometry();
  int top = frame.y(), left = frame.x();
  // On a desktop 1080 high starting at 0, a frame 300 high at 900 would end at 1200 and moves up
  // to 780. The edge is y plus height because QRect::bottom() is one less. Frame geometry fits
  // move(), which also places the outer frame.
  if (top + frame.height() > desktop.y() + desktop.height()) top = desktop.y() + desktop.height() - frame.height();
  if (left + frame.width() > desktop.x() + desktop.width()) left = desktop.x() + desktop.width() - frame.width();
  form->move(left, top);
}

void Enable_Group_Box(QGroupBox* box, bool enabled) {
  if (!box) return;
  set_font_colour(box, enabled ? QColor(Qt::black) : QApplication::palette().color(QPalette::Disabled, QPalette::Text));
  box->setEnabled(enabled);
  // A child disabled by its own call stays disabled when its parent is enabled, hence the explicit
  // loop. It also enables children that were switched off separately.
  for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setEnabled(enabled);
}

void Draw_Grid_Check_Box(bool checked, QWidget* grid, QPainter* canvas, const QRect& rect) {
  if (!canvas) return;
  QStyleOptionButton option;
  if (grid) option.initFrom(grid);
  option.rect = rect;
  // Added on top of the grid's state, so the box is drawn as enabled even in a disabled grid.
  option.state |= QStyle::State_Enabled;
  option.state |= checked ? QStyle::State_On : QStyle::State_Off;
  QStyle* style = grid ? grid->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, canvas, grid);
}

void Fill_Column_Combo(QComboBox* combo, int column, QTableWidget* grid, int fixed_columns) {
  if (!combo || !grid) return;
  combo->clear();
  const int first = fixed_columns + 1;
  for (int c = first; c < grid->columnCount(); ++c) {
    const QTableWidgetItem* header = grid->horizontalHeaderItem(c);
    const QString title = header ? header->text() : QString();
    combo->addItem(title.isEmpty() ? QStringLiteral("Column %1").arg(c) : title);
  }
  if (combo->count() == 0) return;
  // With one fixed column the list starts at column 2, so column 5 selects item 3. Columns 0 and 1
  // give negative items and select the first.
  const int item = column - first;
  combo->setCurrentIndex(item < 0 ? 0 : item >= combo->count() ? combo->count() - 1 : item);
}

void Lock_Redraw(QWidget* control, bool lock) {
  if (!control) return;
  // Locks do not nest: one call with lock false resumes redrawing however many calls locked it.
  control->setUpdatesEnabled(!lock);
  if (!lock) {
    control->update();
    for (QWidget* child : control->findChildren<QWidget*>()) child->update();
  }
}
