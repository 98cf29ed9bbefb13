#include "import_export/conversions/ui/map_digitizer_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "commands/command_execution.h"
#include "commands/command_run.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/render/raster_drawing.h"
#include "graphics_tables/ui/color_button.h"

namespace {

constexpr const char* section = "FIELDMAP";

// The paint box: the working picture stretched over the box; the form gets
// its mouse events.
class TDigitizerPaintBox : public QWidget {
 public:
  TDigitizerPaintBox(TCrtDigForm* form, QWidget* parent) : QWidget(parent), m_form(form) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (m_form->Working_Picture().isNull()) return;
    QPainter painter(this);
    painter.drawImage(rect(), m_form->Working_Picture());
  }
  void mouseMoveEvent(QMouseEvent* event) override { m_form->Image_Mouse_Move(event->position().toPoint()); }
  void mousePressEvent(QMouseEvent* event) override {
    m_form->Image_Mouse_Down(event->position().toPoint(), event->button(), event->modifiers());
  }

 private:
  TCrtDigForm* m_form;
};

QSpinBox* spin(QWidget* parent, const char* name, int minimum, int maximum) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(minimum, maximum);
  return box;
}

QCheckBox* check(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

TCrtDigForm::TCrtDigForm(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("CrtDigForm"));
  setWindowTitle(QStringLiteral("On-Screen Map Digitizer"));
  setAttribute(Qt::WA_DeleteOnClose);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QWidget(this);
  auto* left_layout = new QVBoxLayout(left);
  build_panel(left_layout);
  layout->addWidget(left);

  auto* centre = new QWidget(this);
  auto* centre_layout = new QVBoxLayout(centre);
  auto* tool_bar = new QToolBar(centre);
  tool_bar->setObjectName(QStringLiteral("Button_Bar"));
  Prompt = new QLabel(centre);
  Prompt->setObjectName(QStringLiteral("Prompt"));
  Scroll_Box = new QScrollArea(centre);
  Image = new TDigitizerPaintBox(this, Scroll_Box);
  Image->resize(0, 0);
  Scroll_Box->setWidget(Image);
  Scroll_Box->horizontalScrollBar()->setSingleStep(16);
  Scroll_Box->verticalScrollBar()->setSingleStep(16);
  Status = new QLabel(centre);
  Status->setObjectName(QStringLiteral("Status"));
  centre_layout->addWidget(tool_bar);
  centre_layout->addWidget(Prompt);
  centre_layout->addWidget(Scroll_Box, 1);
  centre_layout->addWidget(Status);
  layout->addWidget(centre, 1);

  RightGroup = new QGroupBox(QStringLiteral("DataSheet"), this);
  auto* right_layout = new QVBoxLayout(RightGroup);
  Grid_Frame = new TSuperGridFrame(RightGroup, Generic_Personality);
  Grid_Frame->setObjectName(QStringLiteral("Digitizer_Sheet"));
  if (Grid_Frame->Info_Check) Grid_Frame->Info_Check->setChecked(false);
  Grid_Frame->Show_Info_Panel(false);
  right_layout->addWidget(Grid_Frame);
  layout->addWidget(RightGroup);
  TSuperGrid& sheet = Grid_Frame->SuperGrid();
  const int widths[] = {40, 24, 70};
  for (int col = 0; col < 3 && col < sheet.ColCount(); ++col) sheet.Set_ColWidths(col, widths[col]);

  m_digitizer = std::make_unique<TMapDigitizer>(sheet, *this);
  for (int col = 3; col <= 7 && col < sheet.ColCount(); ++col) sheet.Set_ColWidths(col, 80);

  build_actions();
  auto* menu_bar = new QMenuBar(this);
  QMenu* file = menu_bar->addMenu(QStringLiteral("File"));
  for (QAction* a : {Load_And_Calibrate_Action, Load_Bitmap_Action, Calibrate_Action, Options_Action,
                     Copy_Bitmap_Action})
    file->addAction(a);
  file->addSeparator();
  file->addAction(Exit_Action);
  QMenu* view = menu_bar->addMenu(QStringLiteral("View"));
  for (QAction* a : {Zoom_In_Action, Zoom_Out_Action, Bitmap_Coordinates_Action}) view->addAction(a);
  QMenu* digitize = menu_bar->addMenu(QStringLiteral("Digitize"));
  for (QAction* a : {Point_Action, Line_Action, Polyline_Action, Polygon_Action}) digitize->addAction(a);
  layout->setMenuBar(menu_bar);
  for (QAction* a : {Load_And_Calibrate_Action, Load_Bitmap_Action, Calibrate_Action, Copy_Bitmap_Action})
    tool_bar->addAction(a);
  tool_bar->addSeparator();
  tool_bar->addAction(Zoom_In_Action);
  tool_bar->addAction(Zoom_Out_Action);
  tool_bar->addSeparator();
  tool_bar->addAction(Bitmap_Coordinates_Action);
  tool_bar->addSeparator();
  for (QAction* a : {Point_Action, Line_Action, Polyline_Action, Polygon_Action}) tool_bar->addAction(a);

  Load_Settings();
  Set_Mode(Not_Ready_Mode);
}

TCrtDigForm::~TCrtDigForm() = default;

void TCrtDigForm::build_panel(QBoxLayout* layout) {
  QWidget* panel = layout->parentWidget();
  Stop_Panel = new QPushButton(QStringLiteral("CLOSE POLYGON"), panel);
  Stop_Panel->setObjectName(QStringLiteral("Stop_Panel"));
  Stop_Panel->setStyleSheet(QStringLiteral("background-color: red; color: white; font-weight: bold;"));
  Stop_Panel->setFixedHeight(38);
  Stop_Panel->hide();
  connect(Stop_Panel, &QPushButton::clicked, this, [this] { Finalize_Mode(); });
  layout->addWidget(Stop_Panel);

  auto group = [panel, layout](const char* title) {
    auto* box = new QGroupBox(QString::fromLatin1(title), panel);
    layout->addWidget(box);
    return box;
  };
  QGroupBox* size_group = group("Image Size");
  Size = spin(size_group, "Size", 1, 5000);
  Size->setSuffix(QStringLiteral(" %"));
  Size->setValue(100);
  (new QVBoxLayout(size_group))->addWidget(Size);
  connect(Size, &QSpinBox::valueChanged, this, [this] { apply_zoom(); });

  QGroupBox* z_group = group("Elevations");
  auto* z_layout = new QVBoxLayout(z_group);
  Include_Z = check(z_group, "Include_Z", "Include");
  Elevation = new QLineEdit(QStringLiteral("0"), z_group);
  Elevation->setObjectName(QStringLiteral("Elevation"));
  z_layout->addWidget(Include_Z);
  z_layout->addWidget(Elevation);
  connect(Include_Z, &QCheckBox::toggled, this, [this](bool on) {
    Elevation->setEnabled(on);
    read_output_controls();
    m_digitizer->Define_Columns();
  });
  connect(Elevation, &QLineEdit::textChanged, this, [this] { read_output_controls(); });

  QGroupBox* symbols = group("Symbols");
  auto* symbols_layout = new QFormLayout(symbols);
  Symbol_Size = spin(symbols, "Symbol_Size", 1, 100);
  Symbol_Color = new TovColorButton(symbols);
  Symbol_Color->setObjectName(QStringLiteral("Symbol_Color"));
  symbols_layout->addRow(QStringLiteral("Size"), Symbol_Size);
  symbols_layout->addRow(QStringLiteral("Color"), Symbol_Color);

  QGroupBox* lines = group("Lines");
  auto* lines_layout = new QFormLayout(lines);
  Line_Color = new TovColorButton(lines);
  Line_Color->setObjectName(QStringLiteral("Line_Color"));
  Line_Thickness = spin(lines, "Line_Thickness", 1, 20);
  lines_layout->addRow(QStringLiteral("Color"), Line_Color);
  lines_layout->addRow(QStringLiteral("Thickness"), Line_Thickness);

  QGroupBox* decimals = group("XY Decimals");
  XY_Decimals = spin(decimals, "XY_Decimals", 0, 10);
  (new QVBoxLayout(decimals))->addWidget(XY_Decimals);
  connect(XY_Decimals, &QSpinBox::valueChanged, this, [this] { read_output_controls(); });

  QGroupBox* save = group("Save");
  auto* save_layout = new QVBoxLayout(save);
  Save_Coordinates = check(save, "Save_Coordinates", "Coordinates");
  Save_Lengths = check(save, "Save_Lengths", "Lengths");
  Save_Bearings = check(save, "Save_Bearings", "Bearings");
  Save_Areas = check(save, "Save_Areas", "Areas");
  for (QCheckBox* box : {Save_Coordinates, Save_Lengths, Save_Bearings, Save_Areas}) {
    save_layout->addWidget(box);
    connect(box, &QCheckBox::toggled, this, [this] { read_output_controls(); });
  }

  QGroupBox* zoom = group("Zoom Inc.");
  Zoom_Increment = spin(zoom, "Zoom_Increment", 1, 1000);
  Zoom_Increment->setSuffix(QStringLiteral(" %"));
  Zoom_Increment->setValue(10);
  (new QVBoxLayout(zoom))->addWidget(Zoom_Increment);
  connect(Zoom_Increment, &QSpinBox::valueChanged, this, [this](int step) { Size->setSingleStep(step); });

  QGroupBox* go_to = group("Go to ...");
  auto* go_layout = new QFormLayout(go_to);
  GotoX = new QLineEdit(go_to);
  GotoX->setObjectName(QStringLiteral("GotoX"));
  GotoY = new QLineEdit(go_to);
  GotoY->setObjectName(QStringLiteral("GotoY"));
  auto* go_button = new QPushButton(QStringLiteral("Go"), go_to);
  go_button->setObjectName(QStringLiteral("Goto_Button"));
  go_layout->addRow(QStringLiteral("X"), GotoX);
  go_layout->addRow(QStringLiteral("Y"), GotoY);
  go_layout->addRow(go_button);
  connect(go_button, &QPushButton::clicked, this, [this] {
    if (Goto_Action->isEnabled()) GoTo_Execute();
  });
  layout->addStretch(1);
}

void TCrtDigForm::build_actions() {
  auto action = [this](QAction*& a, const char* caption, void (TCrtDigForm::*handler)()) {
    a = new QAction(QString::fromUtf8(caption), this);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  action(Load_And_Calibrate_Action, "Load Bitmap && Calibrate ...", &TCrtDigForm::Load_And_Calibrate_Execute);
  action(Load_Bitmap_Action, "Load Bitmap ...", &TCrtDigForm::Load_Bitmap_Execute);
  action(Calibrate_Action, "Calibrate ...", &TCrtDigForm::Calibrate_Execute);
  action(Options_Action, "Options ...", &TCrtDigForm::Options_Execute);
  action(Copy_Bitmap_Action, "Copy Bitmap to Clipboard", &TCrtDigForm::Copy_Bitmap_Execute);
  Exit_Action = new QAction(QStringLiteral("Exit"), this);
  connect(Exit_Action, &QAction::triggered, this, &QWidget::close);
  action(Zoom_In_Action, "Zoom In", &TCrtDigForm::Zoom_In_Execute);
  action(Zoom_Out_Action, "Zoom Out", &TCrtDigForm::Zoom_Out_Execute);
  action(Bitmap_Coordinates_Action, "Bitmap Coordinates", &TCrtDigForm::Bitmap_Coordinates_Execute);
  action(Goto_Action, "Go to ...", &TCrtDigForm::GoTo_Execute);
  auto mode = [this](QAction*& a, const char* caption, TCrtMode m) {
    a = new QAction(QString::fromLatin1(caption), this);
    connect(a, &QAction::triggered, this, [this, m] { Set_Mode(m); });
  };
  mode(Point_Action, "Point", Point_Mode);
  mode(Line_Action, "Line", Line_Mode);
  mode(Polyline_Action, "Polyline", PolyLine_Mode);
  mode(Polygon_Action, "Polygon", Polygon_Mode);
}

double TCrtDigForm::Zoom() const { return Size->value() / 100.0; }

void TCrtDigForm::read_output_controls() {
  TDigitizerOutput& o = m_digitizer->Output;
  o.include_z = Include_Z->isChecked();
  o.elevation = Elevation->text().toStdString();
  o.xy_decimals = XY_Decimals->value();
  o.save_coordinates = Save_Coordinates->isChecked();
  o.save_lengths = Save_Lengths->isChecked();
  o.save_bearings = Save_Bearings->isChecked();
  o.save_areas = Save_Areas->isChecked();
}

void TCrtDigForm::Load_Settings() {
  Zoom_Increment->setValue(10);
  Include_Z->setChecked(GetVarBool(section, "INCLUDE_Z", false));
  Elevation->setText(QString::fromStdString(GetVarString(section, "ELEVATION", "0")));
  Elevation->setEnabled(Include_Z->isChecked());
  Symbol_Size->setValue(GetVarInt(section, "SYMBOL_SIZE", 5));
  Symbol_Color->Set_Color(static_cast<TColor>(GetVarInt(section, "SYMBOL_COLOR", 255)));
  Line_Color->Set_Color(static_cast<TColor>(GetVarInt(section, "LINE_COLOR", 16711680)));
  Line_Thickness->setValue(GetVarInt(section, "LINE_THICKNESS", 1));
  XY_Decimals->setValue(GetVarInt(section, "XY_DECIMALS", 2));
  Save_Coordinates->setChecked(GetVarBool(section, "SAVE_COORDINATES", true));
  Save_Lengths->setChecked(GetVarBool(section, "SAVE_LENGTHS", true));
  Save_Bearings->setChecked(GetVarBool(section, "SAVE_BEARINGS", true));
  Save_Areas->setChecked(GetVarBool(section, "SAVE_AREAS", true));
  GotoX->setText(QString::fromStdString(GetVarString(section, "GOTO_X", "0")));
  GotoY->setText(QString::fromStdString(GetVarString(section, "GOTO_Y", "0")));
  read_output_controls();
  m_digitizer->Define_Columns();

  TDigitizerCalibration& c = m_digitizer->Calibration;
  c.calibration_type = GetVarInt(section, "CALIBRATION_TYPE", 1);
  const char* r = "RECTANGLE_DIMENSIONS";
  c.x_min = GetVarFloat(r, "X_MIN", 0);
  c.x_max = GetVarFloat(r, "X_MAX", 0);
  c.y_min = GetVarFloat(r, "Y_MIN", 0);
  c.y_max = GetVarFloat(r, "Y_MAX", 0);
  if (c.calibration_type == 2) {
    const std::string file = GetVarFileName(section, "MIN_MAX_CALIBRATION_FILE", "");
    std::error_code error;
    double x_min, y_min, x_max, y_max;
    if (!std::filesystem::is_regular_file(file, error))
      Zardoz_Error("Unable to find calibration file: " + file);
    else if (!Read_Digitizer_Calibration_File(file, x_min, y_min, x_max, y_max))
      Zardoz_Error("The calibration file " + file +
                   " does not hold the four numbers x min, y min, x max and y max, one a line.");
    else
      c.x_min = x_min, c.y_min = y_min, c.x_max = x_max, c.y_max = y_max;
  }
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    c.global[static_cast<std::size_t>(k)] = {GetVarFloat(section, "X" + n, 0), GetVarFloat(section, "Y" + n, 0)};
    c.local[static_cast<std::size_t>(k)] = {GetVarInt(section, "X" + n + "_LOCAL", 0),
                                            GetVarInt(section, "Y" + n + "_LOCAL", 0)};
  }
  c.slope_a = GetVarFloat(section, "SLOPE_A", 0);
  c.slope_c = GetVarFloat(section, "SLOPE_C", 0);
  c.intercept_a = GetVarFloat(section, "INTERCEPT_A", 0);
  c.intercept_c = GetVarFloat(section, "INTERCEPT_C", 0);
  Size->setSingleStep(Zoom_Increment->value());
}

void TCrtDigForm::Save_Settings() {
  SetVarBool(section, "INCLUDE_Z", Include_Z->isChecked());
  SetVarString(section, "ELEVATION", Elevation->text().toStdString());
  SetVarInt(section, "SYMBOL_SIZE", Symbol_Size->value());
  SetVarInt(section, "SYMBOL_COLOR", static_cast<int>(Symbol_Color->Color()));
  SetVarInt(section, "LINE_COLOR", static_cast<int>(Line_Color->Color()));
  SetVarInt(section, "LINE_THICKNESS", Line_Thickness->value());
  SetVarInt(section, "XY_DECIMALS", XY_Decimals->value());
  SetVarBool(section, "SAVE_COORDINATES", Save_Coordinates->isChecked());
  SetVarBool(section, "SAVE_LENGTHS", Save_Lengths->isChecked());
  SetVarBool(section, "SAVE_BEARINGS", Save_Bearings->isChecked());
  SetVarBool(section, "SAVE_AREAS", Save_Areas->isChecked());
  SetVarString(section, "GOTO_X", GotoX->text().toStdString());
  SetVarString(section, "GOTO_Y", GotoY->text().toStdString());
  const TDigitizerCalibration& c = m_digitizer->Calibration;
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    SetVarInt(section, "X" + n + "_LOCAL", c.local[static_cast<std::size_t>(k)].X);
    SetVarInt(section, "Y" + n + "_LOCAL", c.local[static_cast<std::size_t>(k)].Y);
  }
  SetVarFloat(section, "SLOPE_A", c.slope_a);
  SetVarFloat(section, "SLOPE_C", c.slope_c);
  SetVarFloat(section, "INTERCEPT_A", c.intercept_a);
  SetVarFloat(section, "INTERCEPT_C", c.intercept_c);
}

bool TCrtDigForm::Load_Image() {
  const std::string file = GetVarFileName(section, "IMAGE_NAME", "");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  // One message names the failure, whatever the reader found wrong.
  const std::unique_ptr<TOvGraphic> graphic = Graphic_From_File(file);
  QImage picture;
  if (graphic && !graphic->Empty()) picture = To_QImage(*graphic).convertToFormat(QImage::Format_RGB32);
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  if (picture.isNull()) {
    Zardoz_Error(std::filesystem::path(file).filename().string() + " is not a valid bitmap image.");
    return false;
  }
  // Marks are drawn at the picture's own pixels, whatever its resolution.
  picture.setDotsPerMeterX(3780);
  picture.setDotsPerMeterY(3780);
  m_picture = picture;
  m_digitizer->Set_Picture_Size(m_picture.width(), m_picture.height());
  setWindowTitle(QStringLiteral("On-Screen Map Digitizer: ") + QString::fromStdString(file));
  if (Size->value() == 100)
    apply_zoom();
  else
    Size->setValue(100);
  return true;
}

void TCrtDigForm::Set_Mode(TCrtMode mode) {
  m_digitizer->Set_Mode(mode);
  if (mode == Not_Ready_Mode || mode == Ready_Mode) {
    const bool ready = mode == Ready_Mode;
    for (QAction* a : {Calibrate_Action, Copy_Bitmap_Action, Zoom_In_Action, Zoom_Out_Action,
                       Bitmap_Coordinates_Action, Point_Action, Line_Action, Polyline_Action, Polygon_Action,
                       Goto_Action})
      a->setEnabled(ready);
  }
  after_digitizing();
}

bool TCrtDigForm::execute_options(int command) {
  return ExecuteCommand(static_cast<TOvCommandType>(command), &Grid_Frame->SuperGrid(), true);
}

void TCrtDigForm::Load_And_Calibrate_Execute() {
  if (!execute_options(fieldmap_open_calibrate_command) || !Load_Image()) return;
  Load_Settings();
  Set_Mode(m_digitizer->Calibration.calibration_type == 3 ? Calibrate_1_Mode : Ready_Mode);
}

void TCrtDigForm::Load_Bitmap_Execute() {
  if (execute_options(fieldmap_open_command) && Load_Image()) Set_Mode(Ready_Mode);
}

void TCrtDigForm::Calibrate_Execute() {
  if (!execute_options(fieldmap_calibration_command)) return;
  Load_Settings();
  Set_Mode(m_digitizer->Calibration.calibration_type == 3 ? Calibrate_1_Mode : Ready_Mode);
}

void TCrtDigForm::Options_Execute() {
  Save_Settings();
  if (execute_options(fieldmap_options_command)) Load_Settings();
}

void TCrtDigForm::Copy_Bitmap_Execute() {
  if (!m_picture.isNull()) QApplication::clipboard()->setImage(m_picture);
}

void TCrtDigForm::Zoom_In_Execute() { Size->setValue(Size->value() + Zoom_Increment->value()); }

void TCrtDigForm::Zoom_Out_Execute() { Size->setValue(Size->value() - Zoom_Increment->value()); }

void TCrtDigForm::apply_zoom() {
  if (m_picture.isNull()) return;
  Image->resize(static_cast<int>(std::lround(Zoom() * m_picture.width())),
                static_cast<int>(std::lround(Zoom() * m_picture.height())));
  Image->update();
}

void TCrtDigForm::center_on(const QPointF& box_position) {
  Scroll_Box->ensureVisible(static_cast<int>(box_position.x()), static_cast<int>(box_position.y()),
                            Scroll_Box->viewport()->width() / 2, Scroll_Box->viewport()->height() / 2);
}

void TCrtDigForm::after_digitizing() {
  Prompt->setText(QString::fromStdString(m_digitizer->Prompt()));
  Stop_Panel->setText(QString::fromStdString(m_digitizer->Stop_Panel_Caption()));
  Stop_Panel->setVisible(m_digitizer->Stop_Panel_Shown());
  TSuperGrid& sheet = Grid_Frame->SuperGrid();
  if (sheet.View()) sheet.View()->Repaint();
  Image->update();
}

void TCrtDigForm::Finalize_Mode() {
  m_digitizer->Finalize_Mode();
  after_digitizing();
}

void TCrtDigForm::Bitmap_Coordinates_Execute() {
  m_digitizer->Bitmap_Coordinates(Image->width(), Image->height(), Zoom());
  after_digitizing();
}

void TCrtDigForm::GoTo_Execute() {
  const double x = Text_To_Real_Def(Remove_Thousand_Separators(GotoX->text().toStdString()), 0);
  const double y = Text_To_Real_Def(Remove_Thousand_Separators(GotoY->text().toStdString()), 0);
  TPoint pixel{};
  if (!m_digitizer->Go_To(x, y, pixel)) return;
  center_on(QPointF(pixel.X * Zoom(), pixel.Y * Zoom()));
  after_digitizing();
}

void TCrtDigForm::Image_Mouse_Move(const QPoint& position) {
  if (m_picture.isNull()) return;
  m_digitizer->Move_Pointer(position.x(), position.y(), Zoom());
  const xy_type p = m_digitizer->Pointer_Global();
  const int d = XY_Decimals->value();
  Status->setText(QString::fromStdString(" X: " + Real_To_Text(d, p.x) + "   Y: " + Real_To_Text(d, p.y)));
}

void TCrtDigForm::Image_Mouse_Down(const QPoint& position, Qt::MouseButton button,
                                   Qt::KeyboardModifiers modifiers) {
  if (m_picture.isNull()) return;
  const double z = Zoom();
  m_digitizer->Move_Pointer(position.x(), position.y(), z);
  const xy_type p = m_digitizer->Pointer_Global();
  const int d = XY_Decimals->value();
  Status->setText(QString::fromStdString(" X:" + Real_To_Text(d, p.x) + " Y:" + Real_To_Text(d, p.y)));
  // Shift and Control clicks zoom about the clicked point instead.
  const bool shift = modifiers & Qt::ShiftModifier, control = modifiers & Qt::ControlModifier;
  if (shift || control) {
    const int step = Zoom_Increment->value() * (control ? 2 : 1);
    const TPoint pixel = m_digitizer->Pointer_Local();
    Size->setValue(Size->value() + (button == Qt::RightButton ? -step : step));
    center_on(QPointF(pixel.X * Zoom(), pixel.Y * Zoom()));
    return;
  }
  read_output_controls();
  const bool last_control_point = m_digitizer->Current_Mode() == Calibrate_3_Mode;
  m_digitizer->Click(position.x(), position.y(), z);
  if (last_control_point) {
    // The calibration is kept at once, and digitizing may begin.
    Save_Settings();
    Set_Mode(Ready_Mode);
    return;
  }
  after_digitizing();
}

void TCrtDigForm::Draw_Line(int x1, int y1, int x2, int y2) {
  if (m_picture.isNull()) return;
  QPainter painter(&m_picture);
  painter.setPen(QPen(To_QColor(Line_Color->Color()), Line_Thickness->value(), Qt::SolidLine));
  painter.drawLine(x1, y1, x2, y2);
}

void TCrtDigForm::Draw_Mark(int x, int y, TMarkKind kind) {
  if (m_picture.isNull()) return;
  QPainter painter(&m_picture);
  painter.setPen(QPen(To_QColor(Symbol_Color->Color()), Line_Thickness->value()));
  const int s = Symbol_Size->value();
  switch (kind) {
    case Plus_Mark:
      painter.drawLine(x, y - s, x, y + s);
      painter.drawLine(x - s, y, x + s, y);
      break;
    case Square_Mark: painter.drawRect(x - s, y - s, 2 * s, 2 * s); break;
    case Triangle_Mark: {
      const QPoint corners[] = {QPoint(x, y - s), QPoint(x + s, y + s), QPoint(x - s, y + s)};
      painter.drawPolygon(corners, 3);
      break;
    }
    case Cross_Mark:
      painter.drawLine(x - s, y - s, x + s, y + s);
      painter.drawLine(x - s, y + s, x + s, y - s);
      break;
  }
}

void TCrtDigForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_shown_once) return;
  m_shown_once = true;
  if (const QScreen* screen = QApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  RightGroup->setFixedWidth(static_cast<int>(std::lround(0.4 * width())));
}

void TCrtDigForm::closeEvent(QCloseEvent* event) {
  Save_Settings();
  TSuperGrid& sheet = Grid_Frame->SuperGrid();
  if (sheet.Modified() && AskYesNo("Confirm", "Save Digitized Data?", true)) {
    if (QAction* save_as = Grid_Frame->Action("File_Save_As_")) save_as->trigger();
  }
  event->accept();
}

TCrtDigForm* Show_Map_Digitizer() {
  auto* form = new TCrtDigForm(Main_Window());
  form->show();
  return form;
}

void Register_Map_Digitizer_Command() {
  Register_Window_Command(dig_bitmap_command, [](TCommandContext&) {
    Show_Map_Digitizer();
    return TCommandResult{};
  });
}
