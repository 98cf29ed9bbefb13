/*
 * Shows a list of picture files in a dialog with a tool bar, and plays, hides or exports them. The
 * panel keeps the loaded picture and a second image prepared for drawing, which is rebuilt when
 * the picture or the display choices change. Each tool bar move ends in Show_Picture, which loads
 * one file and hands it to the panel. Play runs inside a button's click handler and pumps events
 * itself, so the other buttons stay live and m_stop is the flag through which they end it. The
 * choices are read from the program variables in the constructor and written back in done().
 */
#include "calculators/ui/picshow_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "calculators/picture_show.h"
#include "commands/command_execution.h"
#include "commands/command_run.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"

namespace {

constexpr const char* section = "PICSHOW";

// Colours are stored as one integer with red in the lowest byte, then green, then blue. So
// 0x0000FF is red and Navy (0, 0, 128) is stored as 0x800000; from_qcolor is the exact inverse for
// opaque colours.
QColor to_qcolor(std::int32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }
std::int32_t from_qcolor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

struct TNamedColor {
  const char* name;
  QColor color;
};

// The order here is the order in the Background list. A stored colour is looked up by its value,
// not by its position, so entries can be added or moved without upsetting saved settings.
const TNamedColor standard_colors[] = {
    {"Black", QColor(0, 0, 0)},         {"Maroon", QColor(128, 0, 0)},    {"Green", QColor(0, 128, 0)},
    {"Olive", QColor(128, 128, 0)},     {"Navy", QColor(0, 0, 128)},      {"Purple", QColor(128, 0, 128)},
    {"Teal", QColor(0, 128, 128)},      {"Gray", QColor(128, 128, 128)},  {"Silver", QColor(192, 192, 192)},
    {"Red", QColor(255, 0, 0)},         {"Lime", QColor(0, 255, 0)},      {"Yellow", QColor(255, 255, 0)},
    {"Blue", QColor(0, 0, 255)},        {"Fuchsia", QColor(255, 0, 255)}, {"Aqua", QColor(0, 255, 255)},
    {"White", QColor(255, 255, 255)},
};

// The colour itself goes into the item's data; findData() and currentData() work on that, and the
// name is only what the user reads.
void add_color(QComboBox* box, const QString& name, const QColor& color) {
  QPixmap swatch(16, 12);
  swatch.fill(color);
  box->addItem(QIcon(swatch), name, color);
}

// The error_code overload makes an unreadable or malformed path count as missing instead of
// throwing.
bool file_exists(const std::string& name) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

}  // namespace

// --- Panel ------------------------------------------------------------------------------

TPicShowPanel::TPicShowPanel(QWidget* parent) : QWidget(parent) { setMinimumSize(160, 120); }

// prepare() must come before update(), since painting uses m_shown and not m_picture.
void TPicShowPanel::Set_Picture(const QImage& picture) {
  m_picture = picture;
  prepare();
  update();
}

void TPicShowPanel::Set_Display(bool stretch, bool proportional, bool transparent, const QColor& background) {
  m_stretch = stretch;
  m_proportional = proportional;
  m_transparent = transparent;
  m_background = background;
  prepare();
  update();
}

// Works on a copy, so m_picture keeps its colours and switching Transparent off brings them back
// without reading the file again.
void TPicShowPanel::prepare() {
  m_shown = m_picture;
  if (m_transparent && !m_picture.isNull()) {
    m_shown = m_picture.convertToFormat(QImage::Format_ARGB32);
    // The key is the bottom-left pixel with its alpha forced to opaque, and the pixels are
    // compared the same way, so only red, green and blue count. Each match anywhere in the picture
    // is cleared, not just the area joined to that corner.
    const QRgb key = m_shown.pixel(0, m_shown.height() - 1) | 0xFF000000u;
    for (int y = 0; y < m_shown.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(m_shown.scanLine(y));
      for (int x = 0; x < m_shown.width(); ++x)
        if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
  }
}

// Example: a 1600 x 900 picture in an 800 x 600 panel with X = Y on is scaled to 800 x 450 and
// placed at (0, 75). With AutoFit on and X = Y off it fills the whole 800 x 600.
QRect TPicShowPanel::Picture_Rect() const {
  if (m_picture.isNull()) return {};
  QSize size = m_picture.size();
  const QSize room = this->size();
  // A picture larger than the panel is shrunk in proportion even without
  // AutoFit, so that it is seen whole.
  if (m_stretch || (m_proportional && (size.width() > room.width() || size.height() > room.height())))
    size = m_proportional ? size.scaled(room, Qt::KeepAspectRatio) : room;
  // With both AutoFit and X = Y off, a picture larger than the panel keeps its size and gets a
  // negative offset: 1000 pixels in a width of 800 start at -100, so both sides are cut equally.
  return QRect(QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2), size);
}

// The background is filled first, so it shows around the picture and through the pixels that
// prepare() cleared.
void TPicShowPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), m_background);
  if (m_shown.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(Picture_Rect(), m_shown);
}

// The base class ignores the event, which then travels on to the form's own mousePressEvent.
// Show_Controls is thus reached twice for one click, and its m_hidden test makes the second call
// do nothing.
void TPicShowPanel::mousePressEvent(QMouseEvent* event) {
  emit Clicked();
  QWidget::mousePressEvent(event);
}

// --- Window -------------------------------------------------------------------------------

TPicShowForm::TPicShowForm(const std::vector<std::string>& files, QWidget* parent) : QDialog(parent), m_files(files) {
  setWindowTitle("PicShow");
  setWindowFlag(Qt::WindowMaximizeButtonHint);

  Main_Menu = new QMenuBar(this);
  QMenu* file = Main_Menu->addMenu("File");
  Create_GIF_Action = file->addAction("Create Animated GIF File ...");
  Create_AVI_Action = file->addAction("Create AVI File ...");
  file->addSeparator();
  Close_Action = file->addAction("Close");
  QMenu* help = Main_Menu->addMenu("Help");
  connect(help->addAction("PicShow Help"), &QAction::triggered, this, [] { Show_Help_Topic("picshow.htm"); });

  MenuBar = new QToolBar(this);
  auto tool = [this](const QString& text, const QString& hint = QString()) {
    auto* button = new QToolButton(MenuBar);
    button->setText(text);
    button->setToolTip(hint.isEmpty() ? text : hint);
    MenuBar->addWidget(button);
    return button;
  };
  Reset_Button = tool("Reset");
  Back_Button = tool("Back");
  Reverse_Button = tool("Rev.", "Reverse");
  Stop_Button = tool("Stop");
  Play_Button = tool("Play");
  Next_Button = tool("Next");
  End_Button = tool("End");
  Hide_Button = tool("Hide");
  MenuBar->addSeparator();
  Loop = new QCheckBox("Loop", MenuBar);
  AutoFit = new QCheckBox("AutoFit", MenuBar);
  X_Equals_Y = new QCheckBox("X = Y", MenuBar);
  Transparent = new QCheckBox("Transparent", MenuBar);
  for (QCheckBox* box : {Loop, AutoFit, X_Equals_Y, Transparent}) MenuBar->addWidget(box);
  auto* background_group = new QGroupBox("Background", MenuBar);
  Background_Color = new QComboBox(background_group);
  Background_Color->setToolTip("Background color (only applies when Transparent is activated)");
  (new QHBoxLayout(background_group))->addWidget(Background_Color);
  MenuBar->addWidget(background_group);
  auto* delay_group = new QGroupBox("Delay", MenuBar);
  Delay = new QSpinBox(delay_group);
  Delay->setRange(0, 1000000);
  Delay->setSingleStep(10);
  Delay->setSuffix(" ms");
  (new QHBoxLayout(delay_group))->addWidget(Delay);
  MenuBar->addWidget(delay_group);

  Image = new TPicShowPanel(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(Main_Menu);
  layout->addWidget(MenuBar);
  layout->addWidget(Image, 1);

  // The last choices.
  AutoFit->setChecked(GetVarBool(section, "AUTOFIT", false));
  X_Equals_Y->setChecked(GetVarBool(section, "XEQUALSY", true));
  Loop->setChecked(GetVarBool(section, "LOOP", false));
  Transparent->setChecked(GetVarBool(section, "TRANSPARENT", false));
  // A stored colour that is not among the standard ones gets an extra "Custom" entry, so that
  // done() writes back the same value instead of replacing it.
  const QColor background = to_qcolor(GetVarInt(section, "BACKGROUND", 0xFFFFFF));
  for (const TNamedColor& named : standard_colors) add_color(Background_Color, named.name, named.color);
  int found = Background_Color->findData(background);
  if (found < 0) {
    add_color(Background_Color, "Custom", background);
    found = Background_Color->count() - 1;
  }
  Background_Color->setCurrentIndex(found);
  Delay->setValue(std::clamp(GetVarInt(section, "DELAY", 1000), 0, 1000000));

  // The signals are connected only after the stored choices are set, so filling the controls does
  // not trigger apply_display() for each one; a single call below covers them all. Loop needs no
  // connection, because Play reads it at the end of each pass.
  connect(Reset_Button, &QToolButton::clicked, this, [this] { Show_Picture(0); });
  connect(End_Button, &QToolButton::clicked, this, [this] { Show_Picture(static_cast<int>(m_files.size()) - 1); });
  connect(Next_Button, &QToolButton::clicked, this, [this] { Show_Picture(m_image_number + 1); });
  connect(Back_Button, &QToolButton::clicked, this, [this] { Show_Picture(m_image_number - 1); });
  connect(Play_Button, &QToolButton::clicked, this, [this] { Play(false); });
  connect(Reverse_Button, &QToolButton::clicked, this, [this] { Play(true); });
  connect(Stop_Button, &QToolButton::clicked, this, [this] { Stop(); });
  connect(Hide_Button, &QToolButton::clicked, this, [this] { Hide_Controls(); });
  connect(Image, &TPicShowPanel::Clicked, this, [this] { Show_Controls(); });
  for (QCheckBox* box : {AutoFit, X_Equals_Y, Transparent})
    connect(box, &QCheckBox::toggled, this, [this] { apply_display(); });
  connect(Background_Color, &QComboBox::currentIndexChanged, this, [this] { apply_display(); });
  connect(Create_AVI_Action, &QAction::triggered, this, [this] { Create_AVI(); });
  connect(Create_GIF_Action, &QAction::triggered, this, [this] { Create_GIF(); });
  connect(Close_Action, &QAction::triggered, this, [this] { close(); });

  const bool any = !m_files.empty();
  for (QToolButton* button :
       {Reset_Button, Back_Button, Reverse_Button, Stop_Button, Play_Button, Next_Button, End_Button})
    button->setEnabled(any);
  Create_AVI_Action->setEnabled(any);
  Create_GIF_Action->setEnabled(any);
  apply_display();
  if (any)
    Show_Picture(0);
  else
    setWindowTitle("PicShow - the datasheet lists no pictures");
  resize(900, 700);
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TPicShowForm::apply_display() {
  Image->Set_Display(AutoFit->isChecked(), X_Equals_Y->isChecked(), Transparent->isChecked(),
                     Background_Color->currentData().value<QColor>());
}

// Clamping lets Next and Back pass the number plus or minus one without a check: with 5 files,
// Next on picture 4 asks for 5 and gets 4 again.
void TPicShowForm::Show_Picture(int k) {
  if (m_files.empty()) return;
  k = std::clamp(k, 0, static_cast<int>(m_files.size()) - 1);
  const std::string& name = m_files[static_cast<std::size_t>(k)];
  if (!file_exists(name)) {
    Zardoz_Error("Unable to locate " + name + " file.");
    return;
  }
  // Set only once the file is known to exist. A file that exists but cannot be decoded still
  // becomes the current one: the error is reported and the panel is left with the background
  // alone.
  m_image_number = k;
  setWindowTitle(QString::fromStdString(name));
  QImage picture(QString::fromStdString(name));
  if (picture.isNull()) Zardoz_Error("Unable to read " + name + ".");
  Image->Set_Picture(picture);
  // Set_Picture only schedules a paint; repaint() draws at once, so that each picture is seen
  // during Play even with a delay of 0.
  Image->repaint();
}

// Delay is read again on each turn, so a change in the spin box affects the wait already running.
// With a delay of 0 the loop body is not entered.
void TPicShowForm::wait_delay() {
  QElapsedTimer timer;
  timer.start();
  while (!m_stop && timer.elapsed() < Delay->value())
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

// Each pass begins at the first picture, or at the last in reverse, whatever picture is shown. The
// m_playing test matters because events are handled while it runs: a second click on Play would
// otherwise start a nested run.
void TPicShowForm::Play(bool reverse) {
  if (m_playing || m_files.empty()) return;
  m_playing = true;
  m_stop = false;
  const int count = static_cast<int>(m_files.size());
  do {
    for (int step = 0; step < count; ++step) {
      // Lets a click on Stop through even when the delay is 0 and wait_delay() handles no events.
      QApplication::processEvents();
      if (m_stop) {
        m_stop = false;
        m_playing = false;
        return;
      }
      Show_Picture(reverse ? count - 1 - step : step);
      wait_delay();
    }
  } while (Loop->isChecked() && !m_stop);
  // Reached at the end of the list, or when Stop came during the last picture's wait; the flags
  // are cleared for the next run.
  m_stop = false;
  m_playing = false;
}

void TPicShowForm::Hide_Controls() {
  m_hidden = true;
  Main_Menu->hide();
  MenuBar->hide();
  // Qt hides a window whose flags change, so show() has to follow, here and in Show_Controls.
  setWindowFlag(Qt::FramelessWindowHint, true);
  show();
}

void TPicShowForm::Show_Controls() {
  if (!m_hidden) return;
  m_hidden = false;
  Main_Menu->show();
  MenuBar->show();
  setWindowFlag(Qt::FramelessWindowHint, false);
  show();
}

void TPicShowForm::mousePressEvent(QMouseEvent* event) {
  Show_Controls();
  QDialog::mousePressEvent(event);
}

// Nothing is written when the options command does not succeed. The file name and rate are read
// after it, so that they reflect what was just entered.
void TPicShowForm::Create_AVI() {
  if (!ExecuteCommand(picshow_avi_command, nullptr, true)) return;
  const std::string file = GetVarFileName(section, "AVI_FILE", "");
  const int fps = GetVarInt(section, "FPS", 2);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = Write_PicShow_AVI(m_files, file, fps);
  QApplication::restoreOverrideCursor();
  Zardoz_Close();
  if (written) Open_Document(file);
}

void TPicShowForm::Create_GIF() {
  if (!ExecuteCommand(picshow_gif_command, nullptr, true)) return;
  const std::string file = GetVarFileName(section, "GIF_FILE", "");
  const int speed = GetVarInt(section, "GIF_FPS", 10);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TPicShowGif gif;
  const bool written = Write_PicShow_GIF(m_files, file, speed, gif);
  QApplication::restoreOverrideCursor();
  Zardoz_Close();
  // Opens the page that shows the GIF, whose name Write_PicShow_GIF leaves in gif, not the GIF
  // itself.
  if (written) Open_Document(gif.Page_File);
}

void TPicShowForm::closeEvent(QCloseEvent* event) {
  m_stop = true;
  QDialog::closeEvent(event);
}

// Closing the window also arrives here, through QDialog's closeEvent and reject(), so the choices
// are saved however the dialog ends. Setting m_stop lets a running Play return; exec() cannot
// return before it does.
void TPicShowForm::done(int result) {
  m_stop = true;
  SetVarBool(section, "AUTOFIT", AutoFit->isChecked());
  SetVarBool(section, "XEQUALSY", X_Equals_Y->isChecked());
  SetVarBool(section, "LOOP", Loop->isChecked());
  SetVarBool(section, "TRANSPARENT", Transparent->isChecked());
  SetVarInt(section, "BACKGROUND", from_qcolor(Background_Color->currentData().value<QColor>()));
  SetVarInt(section, "DELAY", Delay->value());
  QDialog::done(result);
}

void Show_PicShow_Form(const std::vector<std::string>& files) {
  TPicShowForm form(files, QApplication::activeWindow());
  form.exec();
}

// Hands over the function as a hook, so the picture show code can open the window without
// depending on this dialog.
void Install_PicShow_Window() { Set_PicShow_Window(&Show_PicShow_Form); }

void Register_PicShow_Command() {
  Register_Window_Command(picshow_command, [](TCommandContext& context) {
    if (!context.SuperGrid) {
      Zardoz_Error("There is no datasheet to list the pictures.");
      return TCommandResult::Failed();
    }
    TGU_PicShow tool(picshow_command, *context.SuperGrid, GetVarInt(section, "FILE_COLUMN", 2));
    if (!tool.Process()) return TCommandResult::Failed();
    return TCommandResult{};
  });
}
