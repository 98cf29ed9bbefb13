/*
 * Builds and runs the modal periodic table dialog. The constructor loads the element list from a
 * text file, lays out one button per element and one per group number, and prepares three stacked
 * pages for instructions, element data and group text. Clicks registered through Route_Click
 * arrive in Button_Click, which finds the sender by its position in the button lists and switches
 * to the matching page. Buttons and elements share one order, so a position in one list is valid
 * in the other. A load failure is stored as text and reported only when the form is activated.
 */
#include "calculators/ui/periodic_tablet.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "commands/command_run.h"
#include "core/command_type.h"
#include "core/program_environment.h"
#include "core/zardoz.h"

namespace {

// Gives the background of an element button. The switch has no default label, so a new kind needs
// its own case or it falls through to the white after the switch.
QColor family_colour(TElementKind kind) {
  switch (kind) {
    case TElementKind::Hydrogen:
      return {225, 225, 225};
    case TElementKind::Alkali:
      return {192, 192, 192};
    case TElementKind::Alkaline_Earth:
      return {0, 255, 128};
    case TElementKind::Transition:
      return {187, 187, 0};
    case TElementKind::Lanthanide:
      return {255, 128, 0};
    case TElementKind::Actinide:
      return {172, 89, 255};
    case TElementKind::Other_Metal:
      return {255, 128, 255};
    case TElementKind::Metalloid:
      return {168, 255, 168};
    case TElementKind::Nonmetal:
      return {128, 255, 255};
    case TElementKind::Noble_Gas:
      return {255, 187, 119};
  }
  return Qt::white;
}

// The synthetic test comes first, so a synthetic element is white whatever its state. Of the rest,
// any state text other than "Gas" or "Liquid" gives black, matching the "Solid" entry of the
// legend.
QColor caption_colour(const TElement& element) {
  if (Element_Is_Synthetic(element.number)) return Qt::white;
  const std::string state = Element_State_Text(element.state);
  if (state == "Gas") return Qt::red;
  if (state == "Liquid") return Qt::blue;
  return Qt::black;
}

// Two symbols are words of the form's language and were named with a
// trailing "_"; lawrencium kept the symbol it had when the table was drawn.
QString button_name(const TElement& element) {
  // Only the object name gets the underscore; the button's visible text stays the plain symbol. A
  // lookup by object name must therefore ask for "As_" or "In_".
  if (element.symbol == "As" || element.symbol == "In") return QString::fromStdString(element.symbol + "_");
  if (element.number == 103) return QStringLiteral("Lw");
  return QString::fromStdString(element.symbol);
}

void set_pixel_font(QWidget* widget, int size, bool bold) {
  QFont font = widget->font();
  font.setPixelSize(size);
  font.setBold(bold);
  widget->setFont(font);
}

// Sets both text roles, since a label draws with WindowText and a button with ButtonText.
void set_text_colour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

}  // namespace

TTabletPeriodic::TTabletPeriodic(QWidget* parent) : TTabletBase(parent) {
  setObjectName(QStringLiteral("TabletPeriodic"));
  try {
    // Without DNA the folder part is empty and the file name is taken relative to the current
    // directory.
    const std::string file =
        (std::filesystem::path(DNA ? DNA->Orvane_Tables_Folder : std::string()) / "periodic_table.txt").string();
    m_elements = Load_Periodic_Table(file);
  } catch (const std::exception& failure) {
    // The form is still built after a failure: the group numbers appear, no element buttons are
    // made, and Form_Activate reports the stored text and closes the dialog.
    m_elements.clear();
    m_load_error = failure.what();
  }
  Top_Panel = new QWidget(this);
  Top_Panel->setObjectName(QStringLiteral("Top_Panel"));
  // Needs Top_Panel to exist and m_elements to be loaded, as it makes one button per loaded
  // element.
  build_table();

  auto* legend = new QHBoxLayout;
  const std::pair<const char*, QColor> legend_items[] = {
      {"Solid", Qt::black}, {"Liquid", Qt::blue}, {"Gas", Qt::red}, {"Synthetic", Qt::white}};
  for (const auto& [text, colour] : legend_items) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    set_text_colour(label, colour);
    // White on the white form would not show: the legend sits on grey.
    label->setAutoFillBackground(true);
    // Starts from the label's current palette, so the text colour set just above is kept while
    // only the background changes.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(160, 160, 160));
    label->setPalette(palette);
    label->setContentsMargins(6, 2, 6, 2);
    legend->addWidget(label);
    m_legend.push_back(label);
  }
  legend->addStretch(1);

  Page_Control = new QTabWidget(this);
  Page_Control->setObjectName(QStringLiteral("Page_Control"));
  Welcome_Page = new QWidget;
  auto* welcome = new QVBoxLayout(Welcome_Page);
  auto* instructions = new QLabel(
      QStringLiteral("Click an element to show its properties, or a group number to show a description of the group."),
      Welcome_Page);
  instructions->setWordWrap(true);
  welcome->addWidget(instructions);
  Element_Page = new QWidget;
  auto* fields = new QGridLayout(Element_Page);
  // Makes a value label, names it and also collects it in m_value_labels, which Form_Activate
  // walks to set the larger font. The text can be selected with the mouse for copying.
  auto value = [this](const char* name) {
    auto* label = new QLabel(Element_Page);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_value_labels.push_back(label);
    return label;
  };
  NameLabel = value("NameLabel");
  SymbolLabel = value("SymbolLabel");
  AtomicNumber = value("AtomicNumber");
  AtomicWeight = value("AtomicWeight");
  State = value("State");
  Melting = value("Melting");
  Boiling = value("Boiling");
  Valence = value("Valence");
  Abundance = value("Abundance");
  Density1 = value("Density1");
  Density2 = value("Density2");
  Density3 = value("Density3");
  const std::pair<const char*, std::vector<QLabel*>> rows[] = {
      {"Name:", {NameLabel}},       {"Symbol:", {SymbolLabel}},   {"Atomic Number:", {AtomicNumber}},
      {"Atomic Weight:", {AtomicWeight}}, {"State:", {State}},    {"Melting Point:", {Melting}},
      {"Boiling Point:", {Boiling}}, {"Valence:", {Valence}},     {"Abundance:", {Abundance}},
      {"Density:", {Density1, Density2, Density3}}};
  int row = 0;
  // The row advances once per value and not per caption, so a caption stands beside its first
  // value. Density starts in row 9 and its three values take rows 9, 10 and 11.
  for (const auto& [caption, labels] : rows) {
    auto* label = new QLabel(QString::fromLatin1(caption), Element_Page);
    m_caption_labels.push_back(label);
    fields->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* shown : labels) fields->addWidget(shown, row++, 1);
  }
  fields->setColumnStretch(1, 1);
  Group_Page = new QWidget;
  auto* group_layout = new QVBoxLayout(Group_Page);
  Memo = new QPlainTextEdit(Group_Page);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  group_layout->addWidget(Memo);
  Page_Control->addTab(Welcome_Page, QStringLiteral("Instructions"));
  Page_Control->addTab(Element_Page, QStringLiteral("Element Information"));
  Page_Control->addTab(Group_Page, QStringLiteral("Group Information"));

  Client_Layout()->addWidget(Top_Panel, 3);
  Client_Layout()->addLayout(legend);
  Client_Layout()->addWidget(Page_Control, 2);
}

// Fills the grid of Top_Panel. Row 0 holds the group numbers, so an element's period serves
// directly as its row, while columns count from 0 and groups from 1.
void TTabletPeriodic::build_table() {
  auto* grid = new QGridLayout(Top_Panel);
  grid->setSpacing(2);
  for (int group = 1; group <= 18; ++group) {
    auto* label = new QToolButton(Top_Panel);
    // Two digits padded with a zero: group 3 is named "G03".
    label->setObjectName(QStringLiteral("G%1").arg(group, 2, 10, QLatin1Char('0')));
    label->setText(QString::number(group));
    label->setAutoRaise(true);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Route_Click(label);
    Group_Labels[static_cast<std::size_t>(group - 1)] = label;
    grid->addWidget(label, 0, group - 1);
  }
  // The f-block series sit in two rows below the table, from the third
  // column on, under their captions.
  constexpr int lanthanide_row = 9, actinide_row = 10;
  grid->addWidget(new QLabel(QStringLiteral("Lanthanide Series:"), Top_Panel), lanthanide_row, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Actinide Series:"), Top_Panel), actinide_row, 0, 1, 2);
  // Row 8 holds no widget; its minimum height of 8 pixels separates the main table from the two
  // series below.
  grid->setRowMinimumHeight(8, 8);
  // Next free column of each series, lanthanides first. Both start at 2 because the captions span
  // columns 0 and 1.
  int series_column[2] = {2, 2};
  for (const TElement& element : m_elements) {
    auto* button = new QToolButton(Top_Panel);
    button->setObjectName(button_name(element));
    button->setText(QString::fromStdString(element.symbol));
    button->setToolTip(QString::fromStdString(element.name));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const QColor panel = family_colour(element.kind);
    const QColor caption = caption_colour(element);
    // QColor::name() yields the #rrggbb form that style sheets accept, so the alkali colour 192,
    // 192, 192 becomes "#c0c0c0".
    button->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; color: %2; border: 1px solid gray; }")
                              .arg(panel.name(), caption.name()));
    Route_Click(button);
    // Appended in the order of m_elements, which keeps button i paired with element i for
    // Button_Click and Show_Element.
    m_element_buttons.push_back(button);
    // Group 0 marks an element outside the 18 columns. It goes to the next free cell of its series
    // row; anything in group 0 that is not an actinide joins the lanthanide row.
    if (element.group == 0) {
      const int series = element.kind == TElementKind::Actinide ? 1 : 0;
      grid->addWidget(button, series ? actinide_row : lanthanide_row, series_column[series]++);
    } else {
      // An element of period 4 and group 8 lands in row 4, column 7.
      grid->addWidget(button, element.period, element.group - 1);
    }
  }
}

QToolButton* TTabletPeriodic::Element_Button(int number) const {
  // With no table loaded the list is empty, so every number gives null.
  if (number < 1 || number > static_cast<int>(m_element_buttons.size())) return nullptr;
  return m_element_buttons[static_cast<std::size_t>(number - 1)];
}

void TTabletPeriodic::Form_Activate() {
  TTabletBase::Form_Activate();
  Configure(QStringLiteral("Periodic"), clWhite, 230 + 256 * 115, 12);
  Main_Setup_Button->hide();
  for (QLabel* label : m_legend) set_pixel_font(label, 12, true);
  for (QLabel* label : m_caption_labels) set_pixel_font(label, 12, false);
  for (QLabel* label : m_value_labels) set_pixel_font(label, 18, true);
  // With the tab bar hidden, the page changes only through code: here back to the instructions,
  // later by clicking an element or a group.
  Page_Control->tabBar()->hide();
  Page_Control->setCurrentWidget(Welcome_Page);
  // This table has a layout of its own: it opens at its normal size,
  // centred, whatever size the other tablets take.
  Show_Configured();
  // Clears just the maximized and full-screen flags and leaves the other window states alone. This
  // comes before adjustSize() so that the size hint can take effect.
  setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  adjustSize();
  // Must follow adjustSize(), because rect() supplies the size being centred. An 800 by 600 form
  // has its centre at (399, 299); with a screen centre of (959, 519) it moves to (560, 220).
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  if (!m_load_error.empty()) {
    // Without the element table there is nothing to show: say why and close.
    Zardoz_Error(m_load_error);
    // The zero timer delays reject() until control is back in the event loop, so the dialog does
    // not close in the middle of its own activation.
    QTimer::singleShot(0, this, [this] { reject(); });
  }
}

// Lets the base class handle the click first, then compares the sender with the group and element
// buttons. A sender found in neither list causes nothing further here.
void TTabletPeriodic::Button_Click(QObject* sender) {
  TTabletBase::Button_Click(sender);
  for (std::size_t i = 0; i < Group_Labels.size(); ++i)
    if (sender == Group_Labels[i]) return Show_Group(static_cast<int>(i) + 1);
  for (std::size_t i = 0; i < m_element_buttons.size(); ++i)
    if (sender == m_element_buttons[i]) return Show_Element(static_cast<int>(i) + 1);
}

// Takes the number as a position in m_elements, counted from 1, and ignores numbers outside the
// list. Every value label is rewritten, so nothing of the previously shown element remains.
void TTabletPeriodic::Show_Element(int number) {
  if (number < 1 || number > static_cast<int>(m_elements.size())) return;
  const TElement& element = m_elements[static_cast<std::size_t>(number - 1)];
  Page_Control->setCurrentWidget(Element_Page);
  const auto text = [](const std::string& value) { return QString::fromStdString(value); };
  NameLabel->setText(text(element.name));
  AtomicNumber->setText(QString::number(element.number));
  SymbolLabel->setText(text(element.symbol));
  AtomicWeight->setText(text(element.weight));
  Valence->setText(text(element.valence));
  Melting->setText(text(element.melting));
  Boiling->setText(text(element.boiling));
  Density1->setText(text(element.density[0]));
  Density2->setText(text(element.density[1]));
  Density3->setText(text(element.density[2]));
  Abundance->setText(text(element.abundance));
  State->setText(text(Element_State_Text(element.state)));
}

void TTabletPeriodic::Show_Group(int group) {
  Page_Control->setCurrentWidget(Group_Page);
  // The lines are appended one by one, so the text of the previous group has to go first.
  Memo->clear();
  for (const std::string& line : Periodic_Group_Lines(group)) Memo->appendPlainText(QString::fromStdString(line));
}

void Show_Periodic_Tablet(QWidget* parent) {
  // The dialog lives on the stack: exec() blocks until it closes, and its widgets are destroyed on
  // return. Without a parent argument the active window, if there is one, becomes the parent.
  TTabletPeriodic tablet(parent ? parent : QApplication::activeWindow());
  tablet.exec();
}

void Register_Periodic_Command() {
  // The command returns a default result however the dialog was closed, as the table produces no
  // output.
  Register_Window_Command(periodic_command, [](TCommandContext&) {
    Show_Periodic_Tablet();
    return TCommandResult{};
  });
}
