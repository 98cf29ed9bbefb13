/*
 * Builds a borderless touch dialog with its own title bar, and derives from it an options dialog
 * for window size, font size and screen rotation. The first show event runs Form_Show and
 * Form_Activate; the latter freezes painting and notes the wanted size. Configure then sets
 * colours and fonts, and Show_Configured applies the size and lets painting resume, so the three
 * belong in that order. Clicks wired by Route_Click end in Button_Click, while presses on the
 * title bar are handled by eventFilter. The SYS settings are the shared state: the options dialog
 * writes them as buttons are clicked, and the dialog that opened it activates again afterwards to
 * pick them up.
 */
#include "datasheet_tools/ui/tablet_base.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QSizeGrip>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"

namespace {

// Red sits in the lowest byte of a TColor and blue in the third: 0x008000 splits into red 0, green
// 0x80, blue 0, a dark green.
QColor colour_of(TColor colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// A plain child widget does not paint its Window colour by itself, so the palette change shows
// only together with the auto-fill flag.
void fill(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QToolButton* title_button(QWidget* parent, const char* name, const QString& text, const QString& hint, int width) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(hint);
  button->setFixedWidth(width);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, Qt::white);
  button->setPalette(palette);
  QFont font = button->font();
  font.setPixelSize(16);
  button->setFont(font);
  return button;
}

void set_text_colour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

// 0, also the default, asks for a maximized window and 1 for the centred 800x800 one;
// Show_Configured leaves the window as it is for other values.
int Tablet_Dialog_Size() { return GetVarInt("SYS", "TABLET_DIALOG_SIZE", 0); }
// The default of 0 lies below the range on purpose of the clamp: a setting that was never stored
// comes out as 12. The limits match those in TTabletOptions::Button_Click.
int Tablet_Font_Size() { return std::clamp(GetVarInt("SYS", "TABLET_FONT_SIZE", 0), 12, 28); }
int Tablet_Orientation_Setting() { return GetVarInt("SYS", "TABLET_ORIENTATION", 0); }

TTabletBase::TTabletBase(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("TabletBase");
  setWindowTitle("TabletBase");
  QFont form_font(Segoe_UI_Family());
  form_font.setPixelSize(37);
  setFont(form_font);
  fill(this, palette().color(QPalette::Base));

  Title_Panel = new QFrame(this);
  Title_Panel->setObjectName("Title_Panel");
  Title_Panel->setFixedHeight(93);
  fill(Title_Panel, Qt::black);
  Logo_Button = title_button(Title_Panel, "Logo_Button", QString(), "Setup (Acquisition)", 64);
  Title_Text_Panel = new QFrame(Title_Panel);
  Title_Text_Panel->setObjectName("Title_Text_Panel");
  fill(Title_Text_Panel, Qt::black);
  Application_Title = new QLabel(Title_Text_Panel);
  Application_Title->setObjectName("Application_Title");
  Application_Title->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  Footer_Label = new QLabel(QStringLiteral("Tap the title bar to move, double-tap it to resize."), Title_Text_Panel);
  Footer_Label->setObjectName("Footer_Label");
  Main_Setup_Button = title_button(Title_Panel, "Main_Setup_Button", "Configure", "Setup: Menu & Font Dimensions", 68);
  Cancel_Button = title_button(Title_Panel, "Cancel_Button", "Close",
                               "Cancel: Close this dialog and don't copy data back to datasheet.", 64);
  for (QLabel* label : {Application_Title, Footer_Label}) {
    set_text_colour(label, Qt::white);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }

  auto* text_layout = new QVBoxLayout(Title_Text_Panel);
  text_layout->setContentsMargins(4, 0, 4, 2);
  // The stretch gives spare height to the title, so the hint line stays at the bottom of the
  // panel.
  text_layout->addWidget(Application_Title, 1);
  text_layout->addWidget(Footer_Label);
  auto* title_layout = new QHBoxLayout(Title_Panel);
  title_layout->setContentsMargins(0, 0, 0, 0);
  title_layout->setSpacing(0);
  title_layout->addWidget(Logo_Button);
  title_layout->addWidget(Title_Text_Panel, 1);
  title_layout->addWidget(Main_Setup_Button);
  title_layout->addWidget(Cancel_Button);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Title_Panel);
  m_client = new QVBoxLayout;
  m_client->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(m_client, 1);
  // A borderless window keeps a grip so that it can still be resized.
  auto* grip_row = new QHBoxLayout;
  grip_row->addStretch(1);
  grip_row->addWidget(new QSizeGrip(this));
  layout->addLayout(grip_row);

  // Mouse events go to the innermost widget under the pointer, so the panels and the labels on
  // them each need the filter. The Configure and Close buttons are left out and keep their normal
  // clicks.
  for (QWidget* control : {static_cast<QWidget*>(Title_Panel), static_cast<QWidget*>(Title_Text_Panel),
                           static_cast<QWidget*>(Application_Title), static_cast<QWidget*>(Footer_Label),
                           static_cast<QWidget*>(Logo_Button)})
    control->installEventFilter(this);
  Route_Click(Main_Setup_Button);
  Route_Click(Cancel_Button);
}

// A control that is not a QAbstractButton is passed over silently. The lambda carries the button
// along, so Button_Click can tell the senders apart by comparing pointers.
void TTabletBase::Route_Click(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    connect(button, &QAbstractButton::clicked, this, [this, button] { Button_Click(button); });
}

void TTabletBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events come again when a hidden dialog is shown again; the hooks must run for the first
  // one only.
  if (m_shown_once) return;
  m_shown_once = true;
  // The hooks show progress, which lets events through. A close that comes
  // in then (Escape, the Close button) would hide the window while show()
  // still runs, before a modal run's loop starts: that loop would then wait
  // for ever on a window no one can see. Such a close waits for the loop.
  m_setting_up = true;
  try {
    Form_Show();
    Form_Activate();
  } catch (...) {
    // If the flag stayed set after a failed hook, done and closeEvent would keep putting
    // themselves off and the dialog could never close.
    m_setting_up = false;
    throw;
  }
  m_setting_up = false;
}

// Escape and reject() arrive here. During set-up the call is queued again with the same result;
// should the timer fire while a hook is still letting events through, the flag is still set and
// the call is simply queued once more. With this as the timer's context, a destroyed dialog gets
// no late call.
void TTabletBase::done(int result) {
  if (m_setting_up) {
    QTimer::singleShot(0, this, [this, result] { done(result); });
    return;
  }
  QDialog::done(result);
}

void TTabletBase::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

void TTabletBase::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  Form_Paint();
}

void TTabletBase::closeEvent(QCloseEvent* event) {
  if (m_setting_up) {
    // Without ignore() the window would be hidden at once, in spite of the postponed close.
    // Form_Close is also held back until the close really goes ahead.
    event->ignore();
    QTimer::singleShot(0, this, [this] { close(); });
    return;
  }
  Form_Close();
  QDialog::closeEvent(event);
}

bool TTabletBase::eventFilter(QObject* watched, QEvent* event) {
  const bool title_bar = watched == Title_Panel || watched == Title_Text_Panel || watched == Application_Title ||
                         watched == Footer_Label || watched == Logo_Button;
  if (!title_bar) return QDialog::eventFilter(watched, event);
  // The double click is tested before the press and applies to the logo as well. Returning true
  // keeps the event from the watched widget.
  if (event->type() == QEvent::MouseButtonDblClick) {
    Toggle_Dialog_Size();
    return true;
  }
  // The logo is excluded from dragging because it is a button: a swallowed press would stop it
  // from ever being clicked.
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      watched != Logo_Button) {
    Drag_Dialog();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Painting stays off from here until Show_Configured, so a path that calls this must reach that
// method too, or the dialog stays blank.
void TTabletBase::Form_Activate() {
  setUpdatesEnabled(false);
  Zardoz_Close();
  // The size is applied once the descendant has configured its fonts, which
  // decide how small the window may be.
  m_pending_size = Tablet_Dialog_Size();
}

void TTabletBase::Show_Configured() {
  // The new fonts change how small the window may be.
  if (layout()) layout()->activate();
  // m_pending_size was set by Form_Activate. Once used it becomes -1, which falls to the default
  // case, so a second call leaves a window the user has since resized alone.
  switch (m_pending_size) {
    case 0:
      setWindowState(windowState() | Qt::WindowMaximized);
      break;
    case 1: {
      // The maximized and full-screen states are cleared first, so that the resize and move act on
      // a normal window.
      setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
      resize(800, 800);
      // 400 is half of the 800 pixel side. With an available area of 1920x1040 at the origin, the
      // centre is (959, 519) and the window goes to (559, 119).
      if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - QPoint(400, 400));
      break;
    }
    default:
      break;
  }
  m_pending_size = -1;
  setUpdatesEnabled(true);
  update();
}

void TTabletBase::Button_Click(QObject* sender) {
  if (sender == Main_Setup_Button) {
    // This blocks until the options dialog closes. Activating again then reads the new size
    // setting. If a descendant's Form_Activate has already called Show_Configured, the call below
    // finds -1 pending and changes no size.
    Show_Tablet_Options(this);
    Form_Activate();
    Show_Configured();
  } else if (sender == Cancel_Button) {
    reject();
  }
}

void TTabletBase::Form_Resize() {
  // Linux desktops have no per-program screen-rotation preference, so the
  // TABLET_ORIENTATION setting has nothing to pass it to here.
  Form_Redraw();
}

// Call this after the child widgets and list items exist, since it walks over what it finds at
// that moment. Heights follow the font: at 18 pixels a combo box is at least 54 high, a line edit
// 36, and list and table rows are 54.
void TTabletBase::Configure(const QString& title, TColor background, TColor title_colour, int font_size) {
  fill(this, colour_of(background));
  fill(Title_Panel, colour_of(title_colour));
  fill(Title_Text_Panel, colour_of(title_colour));
  Application_Title->setText(title);
  QFont form_font(Segoe_UI_Family());
  form_font.setPixelSize(font_size);
  setFont(form_font);
  for (QWidget* child : findChildren<QWidget*>()) {
    // Widgets placed directly on a scroll area's viewport, such as editors inside an item view,
    // keep their own font and height.
    if (child->parentWidget() && child->parentWidget()->objectName() == "qt_scrollarea_viewport") continue;
    // The title bar keeps its fixed height of 93, so the form font is kept away from it; its
    // labels get their own fonts below.
    if (Title_Panel->isAncestorOf(child)) continue;
    child->setFont(form_font);
    if (auto* combo = qobject_cast<QComboBox*>(child)) {
      combo->setMinimumHeight(3 * font_size);
    } else if (auto* edit = qobject_cast<QLineEdit*>(child)) {
      // The line edit inside an editable combo box is sized by the combo box, so a fixed height
      // here would work against it.
      if (!qobject_cast<QComboBox*>(edit->parentWidget())) edit->setFixedHeight(2 * font_size);
    } else if (auto* list = qobject_cast<QListWidget*>(child)) {
      // The height is stored on each item, so items added later do not get it.
      for (int k = 0; k < list->count(); ++k) list->item(k)->setSizeHint(QSize(0, 3 * font_size));
    } else if (auto* table = qobject_cast<QTableView*>(child)) {
      table->verticalHeader()->setDefaultSectionSize(3 * font_size);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
      QFont bold = form_font;
      bold.setBold(true);
      tabs->tabBar()->setFont(bold);
      if (tabs->count() > 0) tabs->setCurrentIndex(0);
    }
  }
  for (QMenu* menu : findChildren<QMenu*>()) menu->setFont(form_font);
  // This constructor takes points, not pixels as setPixelSize does, and the title does not follow
  // font_size.
  QFont title_font(Segoe_UI_Family(), 28);
  title_font.setBold(true);
  Application_Title->setFont(title_font);
  QFont footer_font(Segoe_UI_Family(), 9);
  Footer_Label->setFont(footer_font);
  set_text_colour(Application_Title, Qt::white);
  set_text_colour(Footer_Label, Qt::white);
}

// Max_Width only grows here, so calling this for a group of controls leaves the widest text. The
// control's present font is used, so fonts must be set first. Widgets other than labels and
// buttons are measured as empty text.
void TTabletBase::Check_Width(QWidget* labelled) {
  QString text;
  if (auto* label = qobject_cast<QLabel*>(labelled))
    text = label->text();
  else if (auto* button = qobject_cast<QAbstractButton*>(labelled))
    text = button->text();
  Max_Width = std::max(Max_Width, Text_Extent(text, labelled->font()).width());
}

// Measures with the list's present font, so it belongs after Configure. A widest item of 120
// pixels gives a width of 130; an empty list becomes 10 wide.
void TTabletBase::AutoSize_TListBox(QListWidget* list) {
  int widest = 0;
  const QFontMetrics metrics(list->font());
  for (int k = 0; k < list->count(); ++k) widest = std::max(widest, metrics.horizontalAdvance(list->item(k)->text()));
  list->setFixedWidth(widest + 10);
}

int TTabletBase::Tablet_Orientation() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  const int angle = screen->angleBetween(screen->nativeOrientation(), screen->orientation());
  // Brings the angle into 0 to 359 whatever its sign: -90 becomes 270, because % keeps the sign of
  // its left operand.
  return ((angle % 360) + 360) % 360;
}

// The exclusive-or flips the maximized bit and keeps the other state bits. The stored size setting
// is not touched.
void TTabletBase::Toggle_Dialog_Size() { setWindowState(windowState() ^ Qt::WindowMaximized); }

void TTabletBase::Drag_Dialog() {
  // There is no window handle before the native window has been created. The window system carries
  // on the move from here, so no mouse tracking is needed.
  if (QWindow* window = windowHandle()) window->startSystemMove();
}

// --- Tablet options ------------------------------------------------------------------------

TTabletOptions::TTabletOptions(QWidget* parent) : TTabletBase(parent) {
  setObjectName("TabletOptions");
  // Creates a button that fills the width of its group and already reports to Button_Click;
  // callers need not route it again.
  auto wide_button = [this](const char* name, const QString& text, QWidget* parent_group) {
    auto* button = new QToolButton(parent_group);
    button->setObjectName(name);
    button->setText(text);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->setAutoFillBackground(true);
    Route_Click(button);
    return button;
  };
  Menu_Size_Group = new QGroupBox("Initial Menu Size", this);
  Small_Dialog_Button = wide_button("Small_Dialog_Button", "Small (800x800 Pixels - Centered)", Menu_Size_Group);
  Large_Dialog_Button = wide_button("Large_Dialog_Button", "Large (Full Screen)", Menu_Size_Group);
  auto* menu_layout = new QVBoxLayout(Menu_Size_Group);
  menu_layout->addWidget(Small_Dialog_Button);
  menu_layout->addWidget(Large_Dialog_Button);

  Font_Size_Group = new QGroupBox("Font Size", this);
  Reduce_Font_Button = wide_button("Reduce_Font_Button", "-", Font_Size_Group);
  Reduce_Font_Button->setToolTip("Reduce Font Size");
  // Overrides the expanding policy from wide_button, so that the example text between the two
  // buttons gets the spare width.
  Reduce_Font_Button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  Example_Text = new QLabel(Font_Size_Group);
  Example_Text->setObjectName("Example_Text");
  Example_Text->setAlignment(Qt::AlignCenter);
  Enlarge_Font_Button = wide_button("Enlarge_Font_Button", "+", Font_Size_Group);
  Enlarge_Font_Button->setToolTip("Enlarge Font Size");
  Enlarge_Font_Button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* font_layout = new QHBoxLayout(Font_Size_Group);
  font_layout->addWidget(Reduce_Font_Button);
  font_layout->addWidget(Example_Text, 1);
  font_layout->addWidget(Enlarge_Font_Button);

  Rotation_Group = new QGroupBox("Screen Rotation (Windows 8 Only)", this);
  // Radio buttons with the same parent exclude one another, so sharing Rotation_Group is what
  // keeps a single choice checked.
  Automatic_Rotation = new QRadioButton("Automatic", Rotation_Group);
  Automatic_Rotation->setObjectName("Automatic_Rotation");
  Fixed_Portrait = new QRadioButton("Fixed - Portrait Mode", Rotation_Group);
  Fixed_Portrait->setObjectName("Fixed_Portrait");
  Fixed_Landscape = new QRadioButton("Fixed - Landscape Mode", Rotation_Group);
  Fixed_Landscape->setObjectName("Fixed_Landscape");
  auto* rotation_layout = new QVBoxLayout(Rotation_Group);
  for (QRadioButton* radio : {Automatic_Rotation, Fixed_Portrait, Fixed_Landscape}) {
    rotation_layout->addWidget(radio);
    Route_Click(radio);
  }

  Client_Layout()->addWidget(Menu_Size_Group);
  Client_Layout()->addWidget(Font_Size_Group);
  Client_Layout()->addWidget(Rotation_Group);
  Client_Layout()->addStretch(1);
}

// The base call comes first because it sets the pending size that Show_Configured uses at the end.
// This dialog keeps a font of 18 whatever size is being chosen; the chosen size shows in
// Example_Text alone.
void TTabletOptions::Form_Activate() {
  TTabletBase::Form_Activate();
  Configure("Tablet Options", clWhite, 0x008000, 18);
  // Hiding the button keeps the options dialog from opening another one on top of itself.
  Main_Setup_Button->hide();
  m_font_size = Tablet_Font_Size();
  // setChecked does not emit clicked, so loading the setting does not write it back. Values other
  // than 1 and 2 show as automatic.
  switch (Tablet_Orientation_Setting()) {
    case 1:
      Fixed_Portrait->setChecked(true);
      break;
    case 2:
      Fixed_Landscape->setChecked(true);
      break;
    default:
      Automatic_Rotation->setChecked(true);
      break;
  }
  // Must follow Configure, which gives Example_Text the form font; the redraw puts the sample size
  // back.
  Form_Redraw();
  Show_Configured();
}

// The base handles the Close button first. A choice is stored at the moment of the click, so
// closing the dialog neither saves nor reverts anything.
void TTabletOptions::Button_Click(QObject* sender) {
  TTabletBase::Button_Click(sender);
  if (sender == Large_Dialog_Button) {
    SetVarInt("SYS", "TABLET_DIALOG_SIZE", 0);
  } else if (sender == Small_Dialog_Button) {
    SetVarInt("SYS", "TABLET_DIALOG_SIZE", 1);
  } else if (sender == Reduce_Font_Button || sender == Enlarge_Font_Button) {
    // The size moves one pixel at a time within 12 to 28: at 28 a further enlarge leaves it at 28,
    // and the same value is stored again.
    if (sender == Reduce_Font_Button && m_font_size > 12) --m_font_size;
    if (sender == Enlarge_Font_Button && m_font_size < 28) ++m_font_size;
    SetVarInt("SYS", "TABLET_FONT_SIZE", m_font_size);
  } else if (sender == Automatic_Rotation || sender == Fixed_Portrait || sender == Fixed_Landscape) {
    // These numbers must agree with the switch in Form_Activate: 0 automatic, 1 portrait, 2
    // landscape.
    SetVarInt("SYS", "TABLET_ORIENTATION", sender == Automatic_Rotation ? 0 : sender == Fixed_Portrait ? 1 : 2);
    Form_Resize();
  }
  Form_Redraw();
}

void TTabletOptions::Form_Redraw() {
  // Form_Resize also leads here, so a call that comes while the label pointer is still null is
  // turned away.
  if (!Example_Text) return;
  const bool large = Tablet_Dialog_Size() == 0;
  for (QToolButton* button : {Small_Dialog_Button, Large_Dialog_Button}) {
    // True for the one button that matches the setting: with large false, the small button gives
    // false == false and is highlighted, while the large one gives true == false and is not.
    const bool highlighted = (button == Large_Dialog_Button) == large;
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, highlighted ? palette.color(QPalette::Highlight) : QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::ButtonText, highlighted ? Qt::white : Qt::black);
    button->setPalette(palette);
    button->setProperty("highlighted", highlighted);
  }
  QString caption = QStringLiteral("Font Size = %1 Pixels").arg(m_font_size);
  if (m_font_size <= 12) caption += " (Min)";
  if (m_font_size >= 28) caption += " (Max)";
  Example_Text->setText(caption);
  QFont example = Example_Text->font();
  example.setPixelSize(m_font_size);
  Example_Text->setFont(example);
  // Disables the button that would step past a limit, in line with the checks in Button_Click.
  Reduce_Font_Button->setEnabled(m_font_size > 12);
  Enlarge_Font_Button->setEnabled(m_font_size < 28);
}

// Returns once the dialog is closed. The exec() result is not needed, because the choices are
// already in the settings by then.
void Show_Tablet_Options(QWidget* parent) {
  TTabletOptions options(parent);
  options.exec();
}
