/*
 * Builds the dialogs that edit the options of time-series graphs and registers them as forms for
 * the option tree. A frame holds a plain pointer to a graph's options: Initialize copies them into
 * the controls, Save copies the controls back and has the options write themselves. Pictures and
 * pop-up lists skip that round trip and write straight into the options object. One dialog wraps a
 * single frame and saves on Ok; the other holds ten frames plus a layer layout and saves on any
 * close. The dialogs own the options objects, so these must be attached to a frame before it is
 * initialized.
 */
#include "diagrams/ui/graph_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <vector>

#include "commands/special_menu_node.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "diagrams/commands/diagram_options_readers.h"
#include "diagrams/production_graph.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_drawing.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/line_type_dialog.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "graphics_tables/ui/symbol_picker.h"

namespace graph_options_ui {

// One production curve: the tab caption in the multi-graph dialog, the key its TGraphDat is built
// from, and the title of its single-graph dialog. The position in the table is also the index into
// Frames and m_graphs.
struct TFlavour {
  const char* sheet;
  const char* flavour;
  const char* caption;
};

// The ten production curves in the order of the layout choices.
const TFlavour Flavours[10] = {
    {"Oil", "PRODUCTION_OIL", "Oil Production Graph Options"},
    {"Cumulative Oil", "PRODUCTION_COIL", "Cumulative Oil Production Graph Options"},
    {"Gravity", "PRODUCTION_GRAV", "Gravity Graph Options"},
    {"Gas", "PRODUCTION_GAS", "Gas Production Graph Options"},
    {"Cumulative Gas", "PRODUCTION_CGAS", "Cumulative Gas Production Graph Options"},
    {"BTU", "PRODUCTION_BTU", "BTU Graph Options"},
    {"BOE", "PRODUCTION_BOE", "BOE Production Graph Options"},
    {"Cumulative BOE", "PRODUCTION_CBOE", "Cumulative BOE Production Graph Options"},
    {"Water", "PRODUCTION_H2O", "Water Production Graph Options"},
    {"Cumulative Water", "PRODUCTION_CH2O", "Cumulative Water Production Graph Options"},
};

// Unpacks a TColor with red in the lowest byte, then green, then blue, the reverse of the usual
// RRGGBB reading. For example 0xFF8000 gives red 0, green 128, blue 255.
QColor colour_of(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString text(const std::string& s) { return QString::fromStdString(s); }

// The lower bound is 0. Qt clamps setValue to the range and rounds it to the decimals, so with two
// decimals an option of 0.333 is shown, and later saved, as 0.33.
QDoubleSpinBox* real_box(QWidget* parent, double maximum, int decimals) {
  auto* box = new QDoubleSpinBox(parent);
  box->setRange(0, maximum);
  box->setDecimals(decimals);
  return box;
}

// Values outside the range are clamped by Qt when they are set: with the range 1 to 10 an option
// of 0 is shown as 1, and Save then stores 1.
QSpinBox* integer_box(QWidget* parent, int minimum, int maximum) {
  auto* box = new QSpinBox(parent);
  box->setRange(minimum, maximum);
  return box;
}

// Draws a sample line on white, 90 by 16 pixels, for the face of a button. The line runs at half
// height from x 4 to x 86, which leaves a margin of 4 at both ends.
QPixmap line_preview(const LType& line) {
  QPixmap picture(90, 16);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                        Qt::DashDotDotLine};
  // The width is raised to at least 1, so a stored 0 still draws one pixel.
  QPen pen(colour_of(line.color), std::max(1, line.width));
  // The style is an index into the table above: 0 is solid, 1 dashed, 4 dash-dot-dot. From 5 on no
  // pen is used and the picture stays white.
  pen.setStyle(line.style < 5 ? styles[line.style] : Qt::NoPen);
  painter.setPen(pen);
  painter.drawLine(4, 8, 86, 8);
  return picture;
}

// The pattern from the program's pattern library across the picture.
QPixmap pattern_preview(const pattern_rec& pattern) {
  QPixmap picture(90, 16);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  TQPainterCanvas canvas(painter);
  try {
    // Drawing can throw, and a preview must not keep the editor from opening, so the exception
    // ends here and the background colour fills the picture instead.
    Draw_Pattern_In_Rect(canvas, pattern, 0, 0, 90, 16, true, true);
  } catch (const std::exception&) {
    // Without the library the picture shows the pattern's colours alone.
    painter.fillRect(picture.rect(), colour_of(pattern.Background));
  }
  return picture;
}

// The symbol from the symbol file at size 10, in its colour.
QPixmap symbol_preview(const std::string& symbol_file, const symbol_rec& symbol) {
  QPixmap picture(16, 16);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  TQPainterCanvas canvas(painter);
  try {
    // The target square runs from 3 to 13 both ways, 10 pixels wide, which leaves a margin of 3 in
    // the 16-pixel icon. The fallback below fills the same square with the symbol's colour.
    Draw_Vector_Symbol_Fitted(symbol_file, symbol.Number, symbol.Color, false, canvas, TRect{3, 13, 13, 3}, true, 1);
  } catch (const std::exception&) {
    painter.fillRect(QRect(3, 3, 10, 10), colour_of(symbol.Color));
  }
  return picture;
}

// Text for the manual range fields, which are plain line edits rather than spin boxes; real_of
// turns it back into a number in Save.
QString real_text(double value) { return text(Real_To_Text_Plain(6, value)); }

// Reads a number after trimming blanks at both ends. The fallback is returned explicitly on
// failure, so whatever the parser left in value does not matter: with a fallback of 50, " 120 "
// gives 120 and unreadable text gives 50.
double real_of(const QLineEdit* edit, double fallback) {
  double value = fallback;
  return Try_Text_To_Real(edit->text().trimmed().toStdString(), value) ? value : fallback;
}

}  // namespace graph_options_ui

namespace gou = graph_options_ui;

// Builds the pages without touching GraphDat, which is still null at this point; the controls hold
// no options until Initialize runs. Widgets are created with a parent, so Qt deletes them together
// with the frame.
TGraphDat_Edit_Frame::TGraphDat_Edit_Frame(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setTabPosition(QTabWidget::West);
  outer->addWidget(Pages);

  // Data points.
  auto* points = new QWidget(Pages);
  auto* points_layout = new QVBoxLayout(points);
  // Adds a box whose first row is the check box that switches the feature on or off. The check box
  // is handed back through the reference into the frame's member, and the returned form layout
  // takes the further rows.
  auto group = [](QWidget* parent, QLayout* into, const char* caption, QCheckBox*& box) {
    auto* g = new QGroupBox(parent);
    auto* l = new QFormLayout(g);
    box = new QCheckBox(QString::fromUtf8(caption), g);
    l->addRow(box);
    into->addWidget(g);
    return l;
  };
  QFormLayout* symbols = group(points, points_layout, "Symbols", Symbol_Plot);
  Symbol_Picture = new QPushButton(QStringLiteral("Symbol"), points);
  Symbol_Size = gou::real_box(points, 100, 2);
  Symbol_Thickness = gou::integer_box(points, 1, 10);
  symbols->addRow(Symbol_Picture);
  symbols->addRow(QStringLiteral("Size (%)"), Symbol_Size);
  symbols->addRow(QStringLiteral("Thickness"), Symbol_Thickness);
  symbols->addRow(new QLabel(QStringLiteral("Pixels"), points));
  QFormLayout* connect_group = group(points, points_layout, "Connect Points", Connect_Points);
  Curve_Picture = new QPushButton(points);
  // The doubled ampersand shows as a single one; a lone ampersand would be taken as a keyboard
  // shortcut mark.
  connect_group->addRow(QStringLiteral("Line Style && Color"), Curve_Picture);
  QFormLayout* fill = group(points, points_layout, "Fill Region Below Points", Fill);
  Fill_Picture = new QPushButton(points);
  Fill_Opacity = gou::integer_box(points, 0, 100);
  fill->addRow(QStringLiteral("Pattern"), Fill_Picture);
  fill->addRow(QStringLiteral("Opacity"), Fill_Opacity);
  QFormLayout* bars = group(points, points_layout, "Vertical Bars", Vbars_Plot);
  VBar_Picture = new QPushButton(points);
  VBar_Opacity = gou::integer_box(points, 0, 100);
  bars->addRow(QStringLiteral("Pattern"), VBar_Picture);
  bars->addRow(QStringLiteral("Opacity"), VBar_Opacity);
  Pages->addTab(points, QStringLiteral("Data Points"));

  // Horizontal axis.
  auto* x_axis = new QWidget(Pages);
  auto* x_layout = new QFormLayout(x_axis);
  X_Title = new QLineEdit(x_axis);
  X_Title_Top = new QCheckBox(QStringLiteral("Top"), x_axis);
  X_Title_Base = new QCheckBox(QStringLiteral("Base"), x_axis);
  X_Title_Size = gou::real_box(x_axis, 100, 2);
  x_layout->addRow(QStringLiteral("Title"), X_Title);
  auto* title_position = new QHBoxLayout;
  title_position->addWidget(X_Title_Top);
  title_position->addWidget(X_Title_Base);
  x_layout->addRow(QStringLiteral("Position:"), title_position);
  x_layout->addRow(QStringLiteral("Font Size:"), X_Title_Size);
  X_Month_Format = new QComboBox(x_axis);
  // The order of the entries matters here and in the next two lists: the chosen index is cast
  // directly to the option's enum, and redraw_previews casts the enum back to an index. Entries
  // and enum values have to be changed together.
  X_Month_Format->addItems({QStringLiteral("Numeric (e.g. \"7/13\")"), QStringLiteral("Abbreviated (e.g. \"Jul/13\")")});
  X_Year_Format = new QComboBox(x_axis);
  X_Year_Format->addItems({QStringLiteral("2-Digits (e.g. \"7/13\")"), QStringLiteral("4-Digits (e.g. \"7/2013\")")});
  X_Label_Angle = new QComboBox(x_axis);
  X_Label_Angle->addItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical"), QStringLiteral("Diagonal")});
  x_layout->addRow(QStringLiteral("Month Format:"), X_Month_Format);
  x_layout->addRow(QStringLiteral("Year Format:"), X_Year_Format);
  x_layout->addRow(QStringLiteral("Orientation:"), X_Label_Angle);
  X_Label_Top = new QCheckBox(QStringLiteral("Top"), x_axis);
  X_Label_Base = new QCheckBox(QStringLiteral("Base"), x_axis);
  auto* label_position = new QHBoxLayout;
  label_position->addWidget(X_Label_Top);
  label_position->addWidget(X_Label_Base);
  x_layout->addRow(QStringLiteral("Position:"), label_position);
  X_Label_Size = gou::real_box(x_axis, 100, 2);
  x_layout->addRow(QStringLiteral("Font Size:"), X_Label_Size);
  X_Dividers_Plot = new QCheckBox(QStringLiteral("Dividers (Vertical)"), x_axis);
  X_Dividers_Picture = new QPushButton(x_axis);
  x_layout->addRow(X_Dividers_Plot);
  x_layout->addRow(QStringLiteral("Line Style && Color"), X_Dividers_Picture);
  Pages->addTab(x_axis, QStringLiteral("Horizonal (X) Axis"));

  // Vertical axis.
  auto* y_axis = new QWidget(Pages);
  auto* y_layout = new QFormLayout(y_axis);
  Y_Title = new QLineEdit(y_axis);
  Y_Title_Size = gou::real_box(y_axis, 100, 2);
  Y_Title_Color = new TovColorButton(y_axis);
  Y_Title_Left = new QCheckBox(QStringLiteral("Left"), y_axis);
  Y_Title_Right = new QCheckBox(QStringLiteral("Right"), y_axis);
  // Both radio buttons have the page as their parent, so Qt makes them exclusive. Another radio
  // button placed directly on this page would join the same group unless it gets a group of its
  // own.
  Y_Title_Horizontal = new QRadioButton(QStringLiteral("Horizontal"), y_axis);
  Y_Title_Vertical = new QRadioButton(QStringLiteral("Vertical"), y_axis);
  y_layout->addRow(QStringLiteral("Axis Title"), Y_Title);
  y_layout->addRow(QStringLiteral("Font Size:"), Y_Title_Size);
  y_layout->addRow(QStringLiteral("Font Color:"), Y_Title_Color);
  auto* y_title_position = new QHBoxLayout;
  y_title_position->addWidget(Y_Title_Left);
  y_title_position->addWidget(Y_Title_Right);
  y_layout->addRow(QStringLiteral("Position:"), y_title_position);
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(Y_Title_Horizontal);
  orientation->addWidget(Y_Title_Vertical);
  y_layout->addRow(QStringLiteral("Orientation:"), orientation);
  Y_Range_Manual = new QCheckBox(QStringLiteral("Manual Range ( Versus Automatic )"), y_axis);
  Y_Range_Manual_Min = new QLineEdit(y_axis);
  Y_Range_Manual_Max = new QLineEdit(y_axis);
  y_layout->addRow(Y_Range_Manual);
  y_layout->addRow(QStringLiteral("Minimum:"), Y_Range_Manual_Min);
  y_layout->addRow(QStringLiteral("Maximum:"), Y_Range_Manual_Max);
  y_layout->addRow(new QLabel(QStringLiteral("Axis Labels"), y_axis));
  Y_Label_Size = gou::real_box(y_axis, 100, 2);
  Y_Label_Left = new QCheckBox(QStringLiteral("Left"), y_axis);
  Y_Label_Right = new QCheckBox(QStringLiteral("Right"), y_axis);
  y_layout->addRow(QStringLiteral("Font Size:"), Y_Label_Size);
  auto* y_label_position = new QHBoxLayout;
  y_label_position->addWidget(Y_Label_Left);
  y_label_position->addWidget(Y_Label_Right);
  y_layout->addRow(QStringLiteral("Position:"), y_label_position);
  Y_Log = new QCheckBox(QStringLiteral("Logarithmic Scaling"), y_axis);
  Y_Log_Minor_Labels = new QCheckBox(QStringLiteral("Label Minor Intervals"), y_axis);
  y_layout->addRow(Y_Log);
  y_layout->addRow(Y_Log_Minor_Labels);
  Pages->addTab(y_axis, QStringLiteral("Vertical (Y) Axis"));

  auto* border = new QWidget(Pages);
  auto* border_layout = new QFormLayout(border);
  Border_Picture = new QPushButton(border);
  border_layout->addRow(QStringLiteral("Line Style && Color:"), Border_Picture);
  Pages->addTab(border, QStringLiteral("Border"));

  auto* dimensions = new QWidget(Pages);
  auto* dimensions_layout = new QFormLayout(dimensions);
  Aspect_Ratio = gou::real_box(dimensions, 100, 2);
  dimensions_layout->addRow(QStringLiteral("Aspect (Height/Width) Ratio:"), Aspect_Ratio);
  Pages->addTab(dimensions, QStringLiteral("Dimensions"));

  // The pictures and pop-ups change the options at once.
  connect(Symbol_Picture, &QPushButton::clicked, this, [this] { edit_symbol(); });
  // GraphDat is read at the time of the click, not when the connection is made, so the handler
  // follows whatever options object is attached by then. The picture buttons need one to be
  // attached.
  connect(Curve_Picture, &QPushButton::clicked, this, [this] { edit_line(GraphDat->Curve_Ltype); });
  connect(X_Dividers_Picture, &QPushButton::clicked, this, [this] { edit_line(GraphDat->X_Dividers_Ltype); });
  connect(Border_Picture, &QPushButton::clicked, this, [this] { edit_line(GraphDat->Border_Ltype); });
  connect(Fill_Picture, &QPushButton::clicked, this, [this] { edit_pattern(GraphDat->Fill_Pattern); });
  connect(VBar_Picture, &QPushButton::clicked, this, [this] { edit_pattern(GraphDat->VBar_Pattern); });
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so
  // redraw_previews can set these lists without writing back into the options.
  connect(X_Month_Format, &QComboBox::activated, this, [this](int index) {
    if (GraphDat) GraphDat->X_Month_Format = static_cast<TMonth_Format>(index);
  });
  connect(X_Year_Format, &QComboBox::activated, this, [this](int index) {
    if (GraphDat) GraphDat->X_Year_Format = static_cast<TYear_Format>(index);
  });
  connect(X_Label_Angle, &QComboBox::activated, this, [this](int index) {
    if (GraphDat) GraphDat->X_Label_Angle = static_cast<TLabel_Angle>(index);
  });
}

// Needs GraphDat to be set, as it is dereferenced without a test. Calling it again reloads the
// controls from the options and drops edits that Save has not yet copied.
void TGraphDat_Edit_Frame::Initialize() {
  // Fetched before anything is drawn, because both the symbol preview and the symbol dialog read
  // from this file name.
  m_symbol_file = GetVarFileName("SYS", "SYMBOL_TABLE", "");
  TGraphDat& g = *GraphDat;
  Symbol_Plot->setChecked(g.Symbol_Plot);
  Symbol_Size->setValue(g.Symbol_Size);
  Symbol_Thickness->setValue(g.Symbol_Thickness);
  Connect_Points->setChecked(g.Connect_Points);
  Fill->setChecked(g.Fill);
  Fill_Opacity->setValue(g.Fill_Opacity);
  Vbars_Plot->setChecked(g.Vbars_Plot);
  VBar_Opacity->setValue(g.VBar_Opacity);
  X_Title->setText(gou::text(g.X_Title));
  X_Title_Top->setChecked(g.X_Title_Top);
  X_Title_Base->setChecked(g.X_Title_Base);
  X_Title_Size->setValue(g.X_Title_Size);
  X_Label_Top->setChecked(g.X_Label_Top);
  X_Label_Base->setChecked(g.X_Label_Base);
  X_Label_Size->setValue(g.X_Label_Size);
  X_Dividers_Plot->setChecked(g.X_Dividers_Plot);
  Y_Title->setText(gou::text(g.Y_Title));
  Y_Title_Size->setValue(g.Y_Title_Size);
  Y_Title_Color->Set_Color(g.Y_Title_Color);
  Y_Title_Left->setChecked(g.Y_Title_Left);
  Y_Title_Right->setChecked(g.Y_Title_Right);
  Y_Title_Horizontal->setChecked(g.Y_Title_Horizontal);
  // Set as the opposite of the line above, so that one of the two is always on. Unchecking alone
  // would not do: a checked button in an exclusive group stays on until another one is checked.
  Y_Title_Vertical->setChecked(!g.Y_Title_Horizontal);
  Y_Range_Manual->setChecked(g.Y_Range_Manual);
  Y_Range_Manual_Min->setText(gou::real_text(g.Y_Range_Manual_Min));
  Y_Range_Manual_Max->setText(gou::real_text(g.Y_Range_Manual_Max));
  Y_Label_Size->setValue(g.Y_Label_Size);
  Y_Label_Left->setChecked(g.Y_Label_Left);
  Y_Label_Right->setChecked(g.Y_Label_Right);
  Y_Log->setChecked(g.Y_Log);
  Y_Log_Minor_Labels->setChecked(g.Y_Log_Minor_Labels);
  Aspect_Ratio->setValue(g.Aspect_Ratio);
  Pages->setCurrentIndex(0);
  m_initialized = true;
  // Besides drawing the pictures this selects the entries of the month, year and angle lists,
  // which are not set above.
  redraw_previews();
}

// Leaves out the symbol, line types, patterns, month and year formats and label angle, since their
// handlers have already written them into the same object. Needs GraphDat to be set.
void TGraphDat_Edit_Frame::Save() {
  TGraphDat& g = *GraphDat;
  g.Symbol_Plot = Symbol_Plot->isChecked();
  g.Symbol_Size = Symbol_Size->value();
  g.Symbol_Thickness = Symbol_Thickness->value();
  g.Connect_Points = Connect_Points->isChecked();
  g.Fill = Fill->isChecked();
  g.Fill_Opacity = Fill_Opacity->value();
  g.Vbars_Plot = Vbars_Plot->isChecked();
  g.VBar_Opacity = VBar_Opacity->value();
  g.X_Title = X_Title->text().toStdString();
  g.X_Title_Top = X_Title_Top->isChecked();
  g.X_Title_Base = X_Title_Base->isChecked();
  g.X_Title_Size = X_Title_Size->value();
  g.X_Label_Top = X_Label_Top->isChecked();
  g.X_Label_Base = X_Label_Base->isChecked();
  g.X_Label_Size = X_Label_Size->value();
  g.X_Dividers_Plot = X_Dividers_Plot->isChecked();
  g.Y_Title = Y_Title->text().toStdString();
  g.Y_Title_Size = Y_Title_Size->value();
  g.Y_Title_Color = Y_Title_Color->Color();
  g.Y_Title_Left = Y_Title_Left->isChecked();
  g.Y_Title_Right = Y_Title_Right->isChecked();
  // One button is enough, because the vertical one is its opposite.
  g.Y_Title_Horizontal = Y_Title_Horizontal->isChecked();
  g.Y_Range_Manual = Y_Range_Manual->isChecked();
  // A bound that does not read as a number keeps the one loaded.
  g.Y_Range_Manual_Min = gou::real_of(Y_Range_Manual_Min, g.Y_Range_Manual_Min);
  g.Y_Range_Manual_Max = gou::real_of(Y_Range_Manual_Max, g.Y_Range_Manual_Max);
  g.Y_Label_Size = Y_Label_Size->value();
  g.Y_Label_Left = Y_Label_Left->isChecked();
  g.Y_Label_Right = Y_Label_Right->isChecked();
  g.Y_Log = Y_Log->isChecked();
  g.Y_Log_Minor_Labels = Y_Log_Minor_Labels->isChecked();
  g.Aspect_Ratio = Aspect_Ratio->value();
  // Comes last, so that what is written includes all the values copied above.
  g.Save();
}

// Brings the buttons and pop-up lists in line with the options object. Runs after loading and
// after each accepted pop-up dialog; without an options object it does nothing.
void TGraphDat_Edit_Frame::redraw_previews() {
  if (!GraphDat) return;
  const TGraphDat& g = *GraphDat;
  Symbol_Picture->setIcon(QIcon(gou::symbol_preview(m_symbol_file, g.Symbol_Def)));
  Symbol_Picture->setText(QStringLiteral("Symbol %1").arg(g.Symbol_Def.Number));
  // Pairs each button with the address of the option it shows, so one loop body serves all three.
  // A further line option needs its pair here as well as a click handler in the constructor.
  for (auto [button, line] : {std::pair{Curve_Picture, &g.Curve_Ltype}, std::pair{X_Dividers_Picture, &g.X_Dividers_Ltype},
                              std::pair{Border_Picture, &g.Border_Ltype}}) {
    const QPixmap picture = gou::line_preview(*line);
    button->setIcon(QIcon(picture));
    // The icon size has to follow the picture, as Qt would otherwise shrink the 90-pixel sample to
    // the style's default icon size.
    button->setIconSize(picture.size());
  }
  for (auto [button, pattern] : {std::pair{Fill_Picture, &g.Fill_Pattern}, std::pair{VBar_Picture, &g.VBar_Pattern}}) {
    const QPixmap picture = gou::pattern_preview(*pattern);
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
  }
  X_Month_Format->setCurrentIndex(static_cast<int>(g.X_Month_Format));
  X_Year_Format->setCurrentIndex(static_cast<int>(g.X_Year_Format));
  X_Label_Angle->setCurrentIndex(static_cast<int>(g.X_Label_Angle));
}

// The reference points into the live options, so an accepted choice takes effect there without
// waiting for Save; only the preview has to catch up. edit_pattern works the same way.
void TGraphDat_Edit_Frame::edit_line(LType& line) {
  if (Line_Type_Dialog(line, true)) redraw_previews();
}

void TGraphDat_Edit_Frame::edit_pattern(pattern_rec& pattern) {
  if (Select_Pattern_Record(pattern)) redraw_previews();
}

// Works on copies of the number and colour and puts both back together once the dialog is
// accepted, so a cancelled choice leaves the symbol as it was.
void TGraphDat_Edit_Frame::edit_symbol() {
  int number = GraphDat->Symbol_Def.Number;
  TColor colour = GraphDat->Symbol_Def.Color;
  if (!Select_Symbol_Dialog(m_symbol_file, number, colour, true)) return;
  GraphDat->Symbol_Def = {number, colour};
  redraw_previews();
}

// Compares the key exactly, case included. PRODUCTION_GAS gives "Gas Production Graph Options"; a
// key outside the table gets the general title.
std::string Graph_Options_Caption(const std::string& flavor) {
  for (const gou::TFlavour& f : gou::Flavours)
    if (flavor == f.flavour) return f.caption;
  return "Graph Options";
}

// Creates the frame without options. Initialize has to follow before the dialog is shown, since
// the frame's picture buttons use the options object.
TGraphDat_Edit::TGraphDat_Edit(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Graph Options"));
  auto* layout = new QVBoxLayout(this);
  Frame = new TGraphDat_Edit_Frame(this);
  layout->addWidget(Frame);
  auto* buttons = new QHBoxLayout;
  OK_Button = new QPushButton(QStringLiteral("&Ok"), this);
  Cancel_Button = new QPushButton(QStringLiteral("&Cancel"), this);
  OK_Button->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(OK_Button);
  buttons->addWidget(Cancel_Button);
  layout->addLayout(buttons);
  connect(OK_Button, &QPushButton::clicked, this, &TGraphDat_Edit::OK_Button_Click);
  connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  Apply_Form_Style(this);
}

// The dialog owns the options object and the frame merely points to it. The pointer is renewed
// right after the assignment, because on a second call that assignment destroys the object the
// frame was using.
void TGraphDat_Edit::Initialize(const std::string& flavor) {
  setWindowTitle(gou::text(Graph_Options_Caption(flavor)));
  m_graph = std::make_unique<TGraphDat>(flavor);
  Frame->GraphDat = m_graph.get();
  Frame->Initialize();
}

// Saving happens here and nowhere else in this dialog. Cancel goes straight to reject, so changes
// made through the pop-ups, though already in m_graph, vanish with it.
void TGraphDat_Edit::OK_Button_Click() {
  if (Frame->GraphDat) Frame->Save();
  accept();
}

TMultiGraph_Menu::TMultiGraph_Menu(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("MultiGraph Options"));
  // A preset graph type decides the layout and the curves' options before
  // they are shown.
  Apply_Production_Graph_Type_Setting();
  auto* layout = new QVBoxLayout(this);
  Main_Page_Control = new QTabWidget(this);
  layout->addWidget(Main_Page_Control);

  auto* layout_sheet = new QWidget(Main_Page_Control);
  auto* grid = new QGridLayout(layout_sheet);
  grid->addWidget(new QLabel(QStringLiteral("#"), layout_sheet), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Background"), layout_sheet), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Foreground"), layout_sheet), 0, 2);
  QStringList choices;
  for (const std::string& name : Production_Curve_Names()) choices << gou::text(name);
  for (int level = 10; level >= 1; --level) {
    // The highest level goes into the first row below the headings: level 10 in row 1, level 7 in
    // row 4, level 1 in row 10.
    const int row = 11 - level;
    grid->addWidget(new QLabel(QString::number(level), layout_sheet), row, 0);
    for (int choice = 0; choice < 2; ++choice) {
      auto* list = new QComboBox(layout_sheet);
      list->addItems(choices);
      // The level is padded to two digits and A or B marks background or foreground, so level 7
      // gives LAYER07A and LAYER07B and level 10 gives LAYER10A and LAYER10B.
      const std::string key =
          std::string("LAYER") + (level < 10 ? "0" : "") + std::to_string(level) + (choice == 0 ? "A" : "B");
      // The key is kept as the object name because FormClose reads it back to know which variable
      // to store. Renaming these widgets would redirect what is saved.
      list->setObjectName(gou::text(key));
      const int found = list->findText(gou::text(GetVarString("PRODUCTION", key, "-none-")));
      // A stored name that is not among the choices selects the first entry, and that entry is
      // what gets stored when the dialog closes.
      list->setCurrentIndex(found < 0 ? 0 : found);
      grid->addWidget(list, row, choice + 1);
      Layers[static_cast<std::size_t>(level - 1)][static_cast<std::size_t>(choice)] = list;
    }
  }
  // Rows stay together at the top; the lists share the width.
  grid->setRowStretch(11, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  Main_Page_Control->addTab(layout_sheet, QStringLiteral("Composite Diagram Layout"));

  Page_Control = new QTabWidget(Main_Page_Control);
  for (std::size_t k = 0; k < 10; ++k) {
    // The options object must exist and be attached before the frame's Initialize, which reads
    // from it at once.
    m_graphs[k] = std::make_unique<TGraphDat>(gou::Flavours[k].flavour);
    Frames[k] = new TGraphDat_Edit_Frame(Page_Control);
    Frames[k]->GraphDat = m_graphs[k].get();
    Frames[k]->Initialize();
    Page_Control->addTab(Frames[k], QString::fromUtf8(gou::Flavours[k].sheet));
  }
  Main_Page_Control->addTab(Page_Control, QStringLiteral("Individual Graph Options"));

  auto* buttons = new QHBoxLayout;
  OK_Button = new QPushButton(QStringLiteral("&Ok"), this);
  Cancel_Button = new QPushButton(QStringLiteral("&Cancel"), this);
  OK_Button->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(OK_Button);
  buttons->addWidget(Cancel_Button);
  layout->addLayout(buttons);
  // The two buttons differ in the dialog's result code alone; accept and reject both end in done,
  // which stores everything.
  connect(OK_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  Apply_Form_Style(this);
}

// The options objects are destroyed before the frames, which are child widgets deleted later by
// the QWidget base. The frames' pointers dangle for that moment, so a frame destructor must not
// use GraphDat.
TMultiGraph_Menu::~TMultiGraph_Menu() = default;

// Stores once per dialog object; the flag is set first and later calls return at once. After a
// close, further edits in the same object would therefore not be stored, and each opening needs a
// new dialog.
void TMultiGraph_Menu::FormClose() {
  if (m_stored) return;
  m_stored = true;
  for (int level = 1; level <= 10; ++level)
    for (int choice = 0; choice < 2; ++choice) {
      const QComboBox* list = Layers[static_cast<std::size_t>(level - 1)][static_cast<std::size_t>(choice)];
      // Stores the visible name rather than its index, matching the lookup by text in the
      // constructor.
      SetVarString("PRODUCTION", list->objectName().toStdString(), list->currentText().toStdString());
    }
  for (TGraphDat_Edit_Frame* frame : Frames) frame->Save();
}

// Qt leads accept, reject, the Escape key and the window's close box through here, which makes it
// the one place that catches every way of closing.
void TMultiGraph_Menu::done(int result) {
  // Either button keeps what was set: the layout and the options of every
  // curve are stored on any close.
  FormClose();
  QDialog::done(result);
}

namespace graph_options_ui {

// Adapts the single-graph dialog to the option tree's form interface. It keeps the flavour alone
// and builds a new dialog for each showing, so no edits carry over from a cancelled one.
class TGraph_Options_Node_Form final : public ISpecialOptionsForm {
 public:
  explicit TGraph_Options_Node_Form(std::string flavor) : m_flavor(std::move(flavor)) {}
  void Show_Modal() override {
    TGraphDat_Edit dialog;
    dialog.Initialize(m_flavor);
    dialog.exec();
  }
  // Graph options never go into command scripts.
  void save_ocl_commands(std::vector<std::string>&, bool) override {}

 private:
  std::string m_flavor;
};

// The same adapter for the multi-graph dialog, which needs no key because it covers all ten
// curves. A new dialog per showing also gives a fresh m_stored flag, so each close stores again.
class TMultiGraph_Node_Form final : public ISpecialOptionsForm {
 public:
  void Show_Modal() override {
    TMultiGraph_Menu dialog;
    dialog.exec();
  }
  void save_ocl_commands(std::vector<std::string>&, bool) override {}
};

// Registering the slot is the purpose of this initializer; the constant just gives it a place to
// run. The check for the form sits in a lambda and runs when the slot is called, so the form may
// be registered later.
const bool graph_options_slot =
    Register_Window_Slot("Graph_Options_Dialog", [] { return Special_Options_Form_Registered("GRAPHOPS"); });
const bool multigraph_slot =
    Register_Window_Slot("MultiGraph_Options_Dialog", [] { return Special_Options_Form_Registered("MULTIGRAPH"); });

}  // namespace graph_options_ui

// Has to be called before the two slots can find their forms. Mentioning the two constants uses
// them without any effect at run time, their registration being done by their initializers.
void Install_Graph_Option_Forms() {
  (void)gou::graph_options_slot;
  (void)gou::multigraph_slot;
  // The key of the request becomes the flavour, so one registration serves all single graphs. The
  // form copies it and does not depend on the request afterwards.
  Register_Special_Options_Form("GRAPHOPS", [](const TSpecialFormRequest& request) {
    return std::unique_ptr<ISpecialOptionsForm>(new gou::TGraph_Options_Node_Form(request.Key));
  });
  Register_Special_Options_Form("MULTIGRAPH", [](const TSpecialFormRequest&) {
    return std::unique_ptr<ISpecialOptionsForm>(new gou::TMultiGraph_Node_Form);
  });
}
