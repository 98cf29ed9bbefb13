#include "plot2d/ui/shape_edit_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "plot2d/plot_project.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_grid.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_symbol.h"

namespace {

constexpr int Corner_Decimals = 9;
constexpr int Size_Decimals = 6;

QWidget* New_Page(QTabWidget* pages, const char* caption) {
  auto* page = new QWidget(pages);
  pages->addTab(page, caption);
  return page;
}

QSpinBox* New_Spin(QWidget* parent, int low, int high, int value, int step = 1) {
  auto* box = new QSpinBox(parent);
  box->setRange(low, high);
  box->setSingleStep(step);
  box->setValue(value);
  return box;
}

// The lower-left and upper-right corners of a two-vertex item.
void Corners_Of(const TSCBase& item, xy_type& lo, xy_type& hi) {
  lo = hi = xy_type{0, 0};
  if (item.Count() >= 1) lo = hi = item.GetVertex(0);
  if (item.Count() >= 2) hi = item.GetVertex(1);
}

void Set_Two_Vertices(TSCBase& item, const xy_type& first, const xy_type& second) {
  if (item.Count() >= 2) {
    item.SetVertex(0, first);
    item.SetVertex(1, second);
    return;
  }
  item.Truncate_Vertices(0);
  item.AddVertex(first);
  item.AddVertex(second);
}

void Set_First_Vertex(TSCBase& item, const xy_type& point) {
  if (item.Count() >= 1)
    item.SetVertex(0, point);
  else
    item.AddVertex(point);
}

// A number that must be greater than 0: false, with the reason shown and
// the box focused, otherwise.
bool Positive(TPlotNumberEdit* box, double value, const char* what) {
  if (value > 0) return true;
  Zardoz_Warning(std::string("The ") + what + " must be greater than 0.");
  box->setFocus();
  return false;
}

// The "Corner Points" group of a two-vertex item: the lower-left and
// upper-right corners in four number boxes.
QGroupBox* Corner_Group(QWidget* parent, const TSCBase& item, const char* hint, TPlotNumberEdit*& x_min,
                        TPlotNumberEdit*& y_min, TPlotNumberEdit*& x_max, TPlotNumberEdit*& y_max) {
  auto* corners = new QGroupBox("Corner Points", parent);
  corners->setToolTip(hint);
  auto* form = new QFormLayout(corners);
  xy_type lo, hi;
  Corners_Of(item, lo, hi);
  x_min = New_Plot_Number(corners, lo.x, false, Corner_Decimals);
  y_min = New_Plot_Number(corners, lo.y, false, Corner_Decimals);
  x_max = New_Plot_Number(corners, hi.x, false, Corner_Decimals);
  y_max = New_Plot_Number(corners, hi.y, false, Corner_Decimals);
  form->addRow("X-Minimum", x_min);
  form->addRow("Y-Minimum", y_min);
  form->addRow("X-Maximum", x_max);
  form->addRow("Y-Maximum", y_max);
  return corners;
}

// A group of the given caption holding its rows.
QGroupBox* New_Group(QWidget* parent, const char* caption, QFormLayout*& form) {
  auto* group = new QGroupBox(caption, parent);
  form = new QFormLayout(group);
  return group;
}

}  // namespace

// --- Circle --------------------------------------------------------------------------------

TModCircleForm::TModCircleForm(TSCCircle& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner), circle(item), border_style(item.fBorderStyle) {
  setWindowTitle("Circle Attributes");
  HelpContext = 741;
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);

  QWidget* look = New_Page(Pages, "Appearance");
  auto* look_form = new QFormLayout(look);
  Radius = New_Plot_Number(look, item.fRadius, true, Size_Decimals);
  Radius->setToolTip("Enter a size in map scale");
  look_form->addRow("Radius", Radius);
  Filled = new QCheckBox("Filled", look);
  Filled->setChecked(item.fFilled);
  FillColor = New_Color_Button(look, item.fBackground);
  FillColor->setToolTip("Select a fill color");
  look_form->addRow(Filled, FillColor);
  Perimeter = new QCheckBox("Perimeter", look);
  Perimeter->setChecked(item.fBorder);
  LineImage = New_Sample(border_style);
  LineImage->setToolTip("Select a line style");
  look_form->addRow(Perimeter, LineImage);

  QWidget* where = New_Page(Pages, "Location");
  auto* where_form = new QFormLayout(where);
  LayerCb->setToolTip("Select an existing layer");
  where_form->addRow("Layer", LayerCb);
  QFormLayout* origin_form = nullptr;
  QGroupBox* origin = New_Group(where, "Origin", origin_form);
  origin->setToolTip("Locate the center point in map coordinates");
  const xy_type centre = item.Count() >= 1 ? item.GetVertex(0) : xy_type{0, 0};
  OriginX = New_Plot_Number(origin, centre.x, false, Corner_Decimals);
  OriginY = New_Plot_Number(origin, centre.y, false, Corner_Decimals);
  origin_form->addRow("X (Easting)", OriginX);
  origin_form->addRow("Y (Northing)", OriginY);
  where_form->addRow(origin);

  Add_Buttons(layout);
  Pages->setCurrentIndex(0);
  Apply_Form_Style(this);
}

bool TModCircleForm::Write_Item() {
  double radius = 0, x = 0, y = 0;
  if (!Read_Plot_Numbers({{Radius, &radius}, {OriginX, &x}, {OriginY, &y}})) return false;
  if (!Positive(Radius, radius, "radius")) return false;
  circle.fRadius = radius;
  circle.fFilled = Filled->isChecked();
  circle.fBackground = FillColor->Color();
  circle.fBorder = Perimeter->isChecked();
  circle.fBorderStyle = border_style;
  Set_First_Vertex(circle, xy_type{x, y});
  return true;
}

// --- Symbol --------------------------------------------------------------------------------

TModSymbolForm::TModSymbolForm(TSCSymbol& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner), symbol(item), symbol_number(item.fIndex), symbol_color(item.fLine.color) {
  setWindowTitle("Symbol Attributes");
  HelpContext = 742;
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);

  QWidget* look = New_Page(Pages, "Appearance");
  auto* look_form = new QFormLayout(look);
  SymbolImage = new QPushButton(look);
  SymbolImage->setFixedSize(48, 48);
  SymbolImage->setIconSize(QSize(40, 40));
  SymbolImage->setToolTip("Select the symbol");
  connect(SymbolImage, &QPushButton::clicked, this, [this] { Pick_Symbol(); });
  look_form->addRow("Symbol", SymbolImage);
  Thickness = New_Spin(look, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), item.fLine.width);
  Thickness->setToolTip("Set the line width in pixels");
  look_form->addRow("Thickness", Thickness);
  // Stored counter-clockwise, shown clockwise.
  int shown = static_cast<int>(std::lround(-item.fAngle));
  if (shown < 0) shown += 360;
  Angle = New_Spin(look, 0, 360, shown);
  Angle->setToolTip("Rotate the symbol");
  look_form->addRow("Rotate", Angle);
  QFormLayout* size_form = nullptr;
  QGroupBox* size = New_Group(look, "Size", size_form);
  SymWidth = New_Plot_Number(size, item.fWidth, true, Size_Decimals);
  SymHeight = New_Plot_Number(size, item.fHeight, true, Size_Decimals);
  size_form->addRow("Width", SymWidth);
  size_form->addRow("Height", SymHeight);
  look_form->addRow(size);

  QWidget* where = New_Page(Pages, "Location");
  auto* where_form = new QFormLayout(where);
  where_form->addRow("Layer", LayerCb);
  QFormLayout* place_form = nullptr;
  QGroupBox* place = New_Group(where, "Location", place_form);
  const xy_type at = item.Count() >= 1 ? item.GetVertex(0) : xy_type{0, 0};
  Easting = New_Plot_Number(place, at.x, false, Corner_Decimals);
  Northing = New_Plot_Number(place, at.y, false, Corner_Decimals);
  place_form->addRow("X (Easting)", Easting);
  place_form->addRow("Y (Northing)", Northing);
  where_form->addRow(place);

  Add_Buttons(layout);
  Pages->setCurrentIndex(0);
  Apply_Form_Style(this);
  Draw_Symbol();
}

void TModSymbolForm::Draw_Symbol() {
  QImage image(SymbolImage->iconSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  const std::string table = GetVarString("SYS", "SYMBOL_TABLE", "");
  try {
    if (!table.empty()) Draw_Vector_Symbol_On_Image(table, symbol_number, symbol_color, 10, image);
  } catch (const EOvError&) {
    // A symbol file that cannot be read leaves the picture blank; the picker says why.
  }
  SymbolImage->setIcon(QIcon(QPixmap::fromImage(image)));
}

void TModSymbolForm::Pick_Symbol() {
  std::string table = GetVarString("SYS", "SYMBOL_TABLE", "");
  int number = symbol_number;
  TColor color = symbol_color;
  if (Select_Symbol_Dialog(table, number, color, true)) {
    symbol_number = number;
    symbol_color = color;
  }
  Draw_Symbol();
}

bool TModSymbolForm::Write_Item() {
  double width = 0, height = 0, x = 0, y = 0;
  if (!Read_Plot_Numbers({{SymWidth, &width}, {SymHeight, &height}, {Easting, &x}, {Northing, &y}})) return false;
  if (!Positive(SymWidth, width, "width") || !Positive(SymHeight, height, "height")) return false;
  symbol.fIndex = static_cast<std::uint16_t>(symbol_number);
  // A symbol is drawn with a solid line of the chosen width and colour.
  symbol.fLine = LType{psSolid, Thickness->value(), symbol_color};
  symbol.fAngle = 360 - Angle->value();
  symbol.fWidth = width;
  symbol.fHeight = height;
  Set_First_Vertex(symbol, xy_type{x, y});
  return true;
}

// --- Rectangle -----------------------------------------------------------------------------

TRectOptionFrm::TRectOptionFrm(TSCRectangle& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner), rectangle(item), line_type(item.fLineType), pattern(item.fPattern) {
  setWindowTitle("Rectangle Attributes");
  HelpContext = 798;
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);

  QWidget* look = New_Page(Pages, "Appearance");
  auto* look_layout = new QVBoxLayout(look);
  auto* line_group = new QGroupBox("Line Style", look);
  auto* line_layout = new QHBoxLayout(line_group);
  LineImage = New_Sample(line_type);
  LineImage->setToolTip("Plot a border line around the image.");
  line_layout->addWidget(LineImage);
  look_layout->addWidget(line_group);

  FilledCb = new QGroupBox("Filled", look);
  FilledCb->setCheckable(true);
  FilledCb->setChecked(item.fFillBG);
  auto* filled_form = new QFormLayout(FilledCb);
  FillColor = New_Color_Button(FilledCb, item.fBackground);
  filled_form->addRow("Color", FillColor);
  OpacityEd = New_Spin(FilledCb, 0, 100, item.FOpacity, 5);
  filled_form->addRow("Opacity", OpacityEd);
  look_layout->addWidget(FilledCb);

  PatternGb = new QGroupBox("Pattern", look);
  PatternGb->setCheckable(true);
  PatternGb->setChecked(item.fPlotPattern);
  auto* pattern_row = new QHBoxLayout(PatternGb);
  PatImg = new QLabel(PatternGb);
  PatImg->setFixedSize(80, 40);
  PatImg->setFrameShape(QFrame::Panel);
  PatternImage = new QPushButton("Select", PatternGb);
  PatternImage->setToolTip("Set a pattern fill");
  connect(PatternImage, &QPushButton::clicked, this, [this] { Select_Pattern(); });
  pattern_row->addWidget(PatImg);
  pattern_row->addWidget(PatternImage);
  look_layout->addWidget(PatternGb);

  QWidget* where = New_Page(Pages, "Location");
  auto* where_form = new QFormLayout(where);
  LayerCb->setToolTip("Select from existing layers");
  where_form->addRow("Layer", LayerCb);
  QGroupBox* corners =
      Corner_Group(where, item, "Locate the image in real world coordinates", XMinEd, YMinEd, XMaxEd, YMaxEd);
  ProjDimBtn = new QPushButton("Use Output Dimensions", corners);
  connect(ProjDimBtn, &QPushButton::clicked, this, [this] { Use_Output_Dimensions(); });
  static_cast<QFormLayout*>(corners->layout())->addRow(ProjDimBtn);
  where_form->addRow(corners);

  Add_Buttons(layout);
  Pages->setCurrentIndex(0);
  Apply_Form_Style(this);
  Draw_Pattern();
}

void TRectOptionFrm::Draw_Pattern() { Draw_Pattern_Sample(PatImg, pattern); }

void TRectOptionFrm::Select_Pattern() {
  Select_Fill_Pattern(pattern, FillColor);
  Draw_Pattern();
}

void TRectOptionFrm::Use_Output_Dimensions() {
  const auto& extents = Plot_Project_Coordinates().Extents;
  if (!extents) {
    Zardoz_Warning("No project is open: its output dimensions cannot be used.");
    return;
  }
  const TPlotProjectExtents project = extents();
  XMinEd->Set_Value(project.X_Min);
  YMinEd->Set_Value(project.Y_Min);
  XMaxEd->Set_Value(project.X_Max);
  YMaxEd->Set_Value(project.Y_Max);
}

bool TRectOptionFrm::Write_Item() {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  if (!Read_Plot_Numbers({{XMinEd, &x_min}, {YMinEd, &y_min}, {XMaxEd, &x_max}, {YMaxEd, &y_max}})) return false;
  rectangle.fLineType = line_type;
  rectangle.fFillBG = FilledCb->isChecked();
  rectangle.fBackground = FillColor->Color();
  rectangle.FOpacity = OpacityEd->value();
  rectangle.fPlotPattern = PatternGb->isChecked();
  rectangle.fPattern = pattern;
  Set_Two_Vertices(rectangle, xy_type{x_min, y_min}, xy_type{x_max, y_max});
  return true;
}

// --- Grid ----------------------------------------------------------------------------------

TModGridForm::TModGridForm(TSCGrid& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner),
      grid(item),
      major_horz(item.fMajorHorz),
      minor_horz(item.fMinorHorz),
      major_vert(item.fMajorVert),
      minor_vert(item.fMinorVert) {
  setWindowTitle("Grid Attributes");
  HelpContext = 753;
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);

  QWidget* look = New_Page(Pages, "Appearance");
  auto* look_layout = new QVBoxLayout(look);
  Automatic = new QCheckBox("Automatically compute spacings.", look);
  Automatic->setChecked(item.fAutoIntervals);
  connect(Automatic, &QCheckBox::toggled, this, [this] { Enable_Spacings(); });
  look_layout->addWidget(Automatic);

  // One group of dividers: the major and the minor lines with their
  // spacings and line styles.
  auto dividers = [this, look](const char* caption, const char* axis, QCheckBox*& major, bool plot_major,
                               TPlotNumberEdit*& major_spacing, double major_space, TLineSample*& major_image,
                               LType& major_line, QCheckBox*& minor, bool plot_minor, TPlotNumberEdit*& minor_spacing,
                               double minor_space, TLineSample*& minor_image, LType& minor_line) {
    auto* group = new QGroupBox(caption, look);
    auto* grid_layout = new QGridLayout(group);
    major = new QCheckBox("Plot Major Dividers", group);
    major->setChecked(plot_major);
    major_spacing = New_Plot_Number(group, major_space, true, Size_Decimals);
    major_spacing->setToolTip("Manuall set the spacing");
    major_image = New_Sample(major_line);
    minor = new QCheckBox("Plot Minor Dividers", group);
    minor->setChecked(plot_minor);
    minor_spacing = New_Plot_Number(group, minor_space, true, Size_Decimals);
    minor_spacing->setToolTip("Manuall set the spacing");
    minor_image = New_Sample(minor_line);
    grid_layout->addWidget(major, 0, 0, 1, 4);
    grid_layout->addWidget(new QLabel(QString(axis) + "-Spacing", group), 1, 0);
    grid_layout->addWidget(major_spacing, 1, 1);
    grid_layout->addWidget(new QLabel("Line Style", group), 1, 2);
    grid_layout->addWidget(major_image, 1, 3);
    grid_layout->addWidget(minor, 2, 0, 1, 4);
    grid_layout->addWidget(new QLabel(QString("Minor ") + axis + "-Spacing", group), 3, 0);
    grid_layout->addWidget(minor_spacing, 3, 1);
    grid_layout->addWidget(new QLabel("Line Style", group), 3, 2);
    grid_layout->addWidget(minor_image, 3, 3);
    return group;
  };
  look_layout->addWidget(dividers("Horziontal Lines", "Y", PlotMajorHor, item.fPlotMajorHorz, YMajorSpacing,
                                  item.fYMajorSpace, HorzMajorImage, major_horz, PlotMinorHor, item.fPlotMinorHorz,
                                  YMinorSpacing, item.fYMinorSpace, HorzMinorImage, minor_horz));
  look_layout->addWidget(dividers("Vertical Lines", "X", PlotMajorVert, item.fPlotMajorVert, XMajorSpacing,
                                  item.fXMajorSpace, VertMajorImage, major_vert, PlotMinorVert, item.fPlotMinorVert,
                                  XMinorSpacing, item.fXMinorSpace, VertMinorImage, minor_vert));

  QWidget* where = New_Page(Pages, "Location");
  auto* where_form = new QFormLayout(where);
  LayerCb->setToolTip("Select an existing layer");
  where_form->addRow("Layer", LayerCb);
  where_form->addRow(Corner_Group(where, item, "Locate the grid using diagram coordinates", XMin, YMin, XMax, YMax));

  Add_Buttons(layout);
  Pages->setCurrentIndex(0);
  Apply_Form_Style(this);
  Enable_Spacings();
}

void TModGridForm::Enable_Spacings() {
  const bool manual = !Automatic->isChecked();
  for (TPlotNumberEdit* box : {YMajorSpacing, YMinorSpacing, XMajorSpacing, XMinorSpacing}) box->setEnabled(manual);
}

bool TModGridForm::Write_Item() {
  double y_major = 0, y_minor = 0, x_major = 0, x_minor = 0, x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  if (!Read_Plot_Numbers({{YMajorSpacing, &y_major},
                          {YMinorSpacing, &y_minor},
                          {XMajorSpacing, &x_major},
                          {XMinorSpacing, &x_minor},
                          {XMin, &x_min},
                          {YMin, &y_min},
                          {XMax, &x_max},
                          {YMax, &y_max}}))
    return false;
  grid.fAutoIntervals = Automatic->isChecked();
  grid.fPlotMajorHorz = PlotMajorHor->isChecked();
  grid.fPlotMinorHorz = PlotMinorHor->isChecked();
  grid.fPlotMajorVert = PlotMajorVert->isChecked();
  grid.fPlotMinorVert = PlotMinorVert->isChecked();
  grid.fYMajorSpace = y_major;
  grid.fYMinorSpace = y_minor;
  grid.fXMajorSpace = x_major;
  grid.fXMinorSpace = x_minor;
  grid.fMajorHorz = major_horz;
  grid.fMinorHorz = minor_horz;
  grid.fMajorVert = major_vert;
  grid.fMinorVert = minor_vert;
  Set_Two_Vertices(grid, xy_type{x_min, y_min}, xy_type{x_max, y_max});
  return true;
}

// --- Scale bar -----------------------------------------------------------------------------

namespace {

// Two exclusive radio buttons in a captioned group, the first or the second checked.
QGroupBox* Radio_Pair(QWidget* parent, const char* caption, QRadioButton*& first, const char* first_caption,
                      QRadioButton*& second, const char* second_caption, bool second_checked) {
  auto* group = new QGroupBox(caption, parent);
  auto* row = new QHBoxLayout(group);
  first = new QRadioButton(first_caption, group);
  second = new QRadioButton(second_caption, group);
  (second_checked ? second : first)->setChecked(true);
  row->addWidget(first);
  row->addWidget(second);
  return group;
}

}  // namespace

TModScalebarForm::TModScalebarForm(TSCScalebar& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner), bar(item), line_type(item.fLineType) {
  setWindowTitle("Scalebar Attributes");
  HelpContext = 748;
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);

  // Appearance: the axis, the title, the labels and the ticks.
  AppearancePage = New_Page(Pages, "Appearance");
  auto* look = new QGridLayout(AppearancePage);
  auto* axis = new QGroupBox("Axis", AppearancePage);
  auto* axis_form = new QFormLayout(axis);
  LineImage = New_Sample(line_type);
  LineImage->setToolTip("Set the main axis style");
  axis_form->addRow("Line Style", LineImage);
  look->addWidget(axis, 0, 0);

  auto* title = new QGroupBox("Title", AppearancePage);
  auto* title_form = new QFormLayout(title);
  TitleCaption = new QLineEdit(QString::fromStdString(item.fTitle), title);
  title_form->addRow(TitleCaption);
  title_form->addRow(Radio_Pair(title, "Orientation", TitleParallel, "Parallel", TitlePerpendicular, "Perpendicular",
                                !item.fTitleParallel));
  TitleSize = New_Plot_Number(title, item.fTitleCharSize, true, Size_Decimals);
  TitleSize->setToolTip("In diagram units");
  title_form->addRow("Size", TitleSize);
  TitleColor = New_Color_Button(title, item.fTitleFG);
  title_form->addRow("Color", TitleColor);
  QGroupBox* title_back =
      Radio_Pair(title, "Background", TitleTransparent, "Transparent", TitleOpaque, "Opaque", item.fTitleOpaque);
  TitleBackground = New_Color_Button(title_back, item.fTitleBG);
  title_back->layout()->addWidget(TitleBackground);
  title_form->addRow(title_back);
  look->addWidget(title, 1, 0);

  auto* labels = new QGroupBox(AppearancePage);
  auto* labels_form = new QFormLayout(labels);
  PlotLabels = new QCheckBox("Plot Labels", labels);
  PlotLabels->setChecked(item.fPlotLabels);
  labels_form->addRow(PlotLabels);
  EndpointCaption = new QLineEdit(QString::fromStdString(item.fEndCaption), labels);
  labels_form->addRow("Endpoint Caption", EndpointCaption);
  labels_form->addRow(Radio_Pair(labels, "Orientation", LabelsParallel, "Parallel", LabelsPerpendicular,
                                 "Perpendicular", !item.fLabelsParallel));
  TextSize = New_Plot_Number(labels, item.fCharSize, true, Size_Decimals);
  labels_form->addRow("Size", TextSize);
  TextForeground = New_Color_Button(labels, item.fLabelFG);
  labels_form->addRow("Color", TextForeground);
  QGroupBox* label_back =
      Radio_Pair(labels, "Background", Transparent, "Transparent", Opaque, "Opaque", item.fLabelOpaque);
  TextBackground = New_Color_Button(label_back, item.fLabelBG);
  label_back->layout()->addWidget(TextBackground);
  labels_form->addRow(label_back);
  labels_form->addRow(Radio_Pair(labels, "Text Position", LabelsLeft, "Left", LabelsRight, "Right", item.fLabelsRight));
  LabelsLeft->setToolTip("Left of the axis");
  LabelsRight->setToolTip("Right of the axis");
  auto* beyond = new QGroupBox("Labels Beyond Endpoints", labels);
  auto* beyond_row = new QHBoxLayout(beyond);
  Clip = new QCheckBox("Omit", beyond);
  Clip->setToolTip("Clip labels that extend past the ends of the scale bar");
  Clip->setChecked(item.fClipLabels);
  beyond_row->addWidget(Clip);
  labels_form->addRow(beyond);
  FontCmb = new QFontComboBox(labels);
  FontCmb->setCurrentFont(QFont(QString::fromStdString(item.fFontName)));
  FontCmb->setEditText(QString::fromStdString(item.fFontName));
  labels_form->addRow("Font", FontCmb);
  look->addWidget(labels, 0, 1, 3, 1);

  auto* ticks = new QGroupBox("Tick Marks", AppearancePage);
  auto* ticks_form = new QFormLayout(ticks);
  auto* style = new QGroupBox("Tick Style", ticks);
  auto* style_layout = new QVBoxLayout(style);
  NoTicks = new QRadioButton("NoTicks", style);
  Both = new QRadioButton("Both Sides", style);
  Inside = new QRadioButton("Opposite Text", style);
  Inside->setToolTip("Opposite side of axis from text");
  Outside = new QRadioButton("Text Side", style);
  Outside->setToolTip("Same side of axis as text");
  for (QRadioButton* button : {NoTicks, Both, Inside, Outside}) style_layout->addWidget(button);
  switch (item.fTickStyle) {
    case 1:
      Inside->setChecked(true);
      break;
    case 2:
      Outside->setChecked(true);
      break;
    case 3:
      Both->setChecked(true);
      break;
    default:
      NoTicks->setChecked(true);
      break;
  }
  ticks_form->addRow(style);
  TickSize = New_Plot_Number(ticks, item.fTickSize, true, Size_Decimals);
  ticks_form->addRow("Tick Size", TickSize);
  look->addWidget(ticks, 2, 0);

  // Values: the numbers at the ends, their decimals and the intervals.
  ValuesPage = New_Page(Pages, "Values");
  auto* values_layout = new QVBoxLayout(ValuesPage);
  QFormLayout* scale_form = nullptr;
  QGroupBox* scale = New_Group(ValuesPage, "Scale Values", scale_form);
  MinValue = New_Plot_Number(scale, item.fValue1, false, Size_Decimals);
  MaxValue = New_Plot_Number(scale, item.fValue2, false, Size_Decimals);
  scale_form->addRow("Start", MinValue);
  scale_form->addRow("End", MaxValue);
  ManualDecimals = new QCheckBox("Manual Decimals", scale);
  ManualDecimals->setChecked(item.fManualDecimals);
  Decimals = New_Spin(scale, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), item.fDecimals);
  scale_form->addRow(ManualDecimals, Decimals);
  values_layout->addWidget(scale);
  QFormLayout* intervals_form = nullptr;
  QGroupBox* intervals = New_Group(ValuesPage, "Intervals", intervals_form);
  AutoInterval = new QRadioButton("Automatic", intervals);
  ManualInterval = new QRadioButton("Manual", intervals);
  (item.fManualIntervals ? ManualInterval : AutoInterval)->setChecked(true);
  intervals_form->addRow(AutoInterval, ManualInterval);
  TickInterval = New_Plot_Number(intervals, item.fTickInterval, false, Size_Decimals);
  LabelInterval = New_Plot_Number(intervals, item.fLabelInterval, false, Size_Decimals);
  intervals_form->addRow("Tick Marks", TickInterval);
  intervals_form->addRow("Labels", LabelInterval);
  values_layout->addWidget(intervals);
  values_layout->addStretch(1);

  // Location: the layer and the two end points.
  LocationPage = New_Page(Pages, "Location");
  auto* where_form = new QFormLayout(LocationPage);
  where_form->addRow("Layer", LayerCb);
  auto* ends = new QGroupBox("Endpoints", LocationPage);
  auto* ends_grid = new QGridLayout(ends);
  xy_type start, end;
  Corners_Of(item, start, end);
  X1 = New_Plot_Number(ends, start.x, false, Corner_Decimals);
  Y1 = New_Plot_Number(ends, start.y, false, Corner_Decimals);
  X2 = New_Plot_Number(ends, end.x, false, Corner_Decimals);
  Y2 = New_Plot_Number(ends, end.y, false, Corner_Decimals);
  ends_grid->addWidget(new QLabel("Start", ends), 0, 1);
  ends_grid->addWidget(new QLabel("End", ends), 0, 2);
  ends_grid->addWidget(new QLabel("X (Easting)", ends), 1, 0);
  ends_grid->addWidget(X1, 1, 1);
  ends_grid->addWidget(X2, 1, 2);
  ends_grid->addWidget(new QLabel("Y (Northing)", ends), 2, 0);
  ends_grid->addWidget(Y1, 2, 1);
  ends_grid->addWidget(Y2, 2, 2);
  where_form->addRow(ends);
  SetXValuesBtn = new QPushButton("Set Values to &X", LocationPage);
  SetYValuesBtn = new QPushButton("Set Values to &Y", LocationPage);
  connect(SetXValuesBtn, &QPushButton::clicked, this, [this] { Set_Values_From(true); });
  connect(SetYValuesBtn, &QPushButton::clicked, this, [this] { Set_Values_From(false); });
  where_form->addRow(SetXValuesBtn, SetYValuesBtn);

  Add_Buttons(layout);
  Pages->setCurrentIndex(0);
  Apply_Form_Style(this);
}

void TModScalebarForm::Set_Values_From(bool x) {
  TPlotNumberEdit* from_start = x ? X1 : Y1;
  TPlotNumberEdit* from_end = x ? X2 : Y2;
  double start = 0, end = 0;
  if (!Read_Plot_Numbers({{from_start, &start}, {from_end, &end}})) return;
  MinValue->Set_Value(start);
  MaxValue->Set_Value(end);
}

bool TModScalebarForm::Write_Item() {
  double title_size = 0, text_size = 0, tick_size = 0, value1 = 0, value2 = 0, tick_interval = 0, label_interval = 0,
         x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!Read_Plot_Numbers({{TitleSize, &title_size},
                          {TextSize, &text_size},
                          {TickSize, &tick_size},
                          {MinValue, &value1},
                          {MaxValue, &value2},
                          {TickInterval, &tick_interval},
                          {LabelInterval, &label_interval},
                          {X1, &x1},
                          {Y1, &y1},
                          {X2, &x2},
                          {Y2, &y2}}))
    return false;
  if (ManualInterval->isChecked() && (tick_interval <= 0 || label_interval <= 0)) {
    Zardoz_Warning("The interval values must be greater than 0.");
    Pages->setCurrentWidget(ValuesPage);
    TickInterval->setFocus();
    TickInterval->selectAll();
    return false;
  }
  bar.fLineType = line_type;
  bar.fTitle = TitleCaption->text().toStdString();
  bar.fTitleParallel = TitleParallel->isChecked();
  bar.fTitleCharSize = title_size;
  bar.fTitleFG = TitleColor->Color();
  bar.fTitleOpaque = TitleOpaque->isChecked();
  bar.fTitleBG = TitleBackground->Color();
  bar.fPlotLabels = PlotLabels->isChecked();
  bar.fEndCaption = EndpointCaption->text().toStdString();
  bar.fLabelsParallel = LabelsParallel->isChecked();
  bar.fCharSize = text_size;
  bar.fLabelFG = TextForeground->Color();
  bar.fLabelOpaque = Opaque->isChecked();
  bar.fLabelBG = TextBackground->Color();
  bar.fLabelsRight = LabelsRight->isChecked();
  bar.fClipLabels = Clip->isChecked();
  bar.fFontName = FontCmb->currentText().toStdString();
  bar.fTickStyle = Inside->isChecked() ? 1 : Outside->isChecked() ? 2 : Both->isChecked() ? 3 : 0;
  bar.fTickSize = tick_size;
  bar.fValue1 = value1;
  bar.fValue2 = value2;
  bar.fManualDecimals = ManualDecimals->isChecked();
  bar.fDecimals = Decimals->value();
  bar.fManualIntervals = ManualInterval->isChecked();
  bar.fTickInterval = tick_interval;
  bar.fLabelInterval = label_interval;
  Set_Two_Vertices(bar, xy_type{x1, y1}, xy_type{x2, y2});
  return true;
}

// --- Colour fill ---------------------------------------------------------------------------

std::string Color_Scheme_Caption(std::int32_t scheme, const std::string& table_name, bool short_form) {
  switch (scheme) {
    case 0:
      return "Color Scheme: Min/Max";
    case 1:
      return "Color Scheme: Min/Mid/Max";
    case 2:
      return "Color Scheme: Boolean";
    case 3:
      return short_form ? "Color Scheme: Table" : "Color Scheme: Table [" + table_name + "]";
    default:
      return "Color Scheme: ";
  }
}

TModColorfillForm::TModColorfillForm(TSCColorFill& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner), fill(item) {
  setWindowTitle("Colorfill Attributes");
  HelpContext = 797;
  CloseBtn->setText("Cancel");
  scheme.scheme = item.ColorScheme();
  scheme.table_name = item.TableName();
  scheme.min_color = item.fMinColor;
  scheme.max_color = item.fMaxColor;
  scheme.mmm_min_color = item.fmmmMinColor;
  scheme.mmm_mid_color = item.fmmmMidColor;
  scheme.mmm_max_color = item.fmmmMaxColor;
  scheme.true_color = item.fTrueColor;
  scheme.false_color = item.fFalseColor;
  scheme.cycles = item.fCycles;
  scheme.shading = true;
  scheme.shaded_relief = item.fShadedRelief;
  scheme.illumination_angle = item.fIlluminationAngle;
  scheme.illumination = item.fIllumination;

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  LayerCb->setToolTip("Select from existing layers");
  form->addRow("Layer", LayerCb);
  ZMin = New_Plot_Number(this, item.fZMin, false, Corner_Decimals);
  ZMax = New_Plot_Number(this, item.fZMax, false, Corner_Decimals);
  ContourInterval = New_Plot_Number(this, item.FContourInterval, true, Corner_Decimals);
  form->addRow("Minimum Z-Value", ZMin);
  form->addRow("Maximum Z-Value", ZMax);
  form->addRow("Contour Interval", ContourInterval);
  layout->addLayout(form);

  auto* filters = new QGroupBox("Filters", this);
  auto* filters_form = new QFormLayout(filters);
  LowCb = new QCheckBox("Low Filter", filters);
  LowCb->setChecked(item.fLoFilter);
  LowFilterEd = New_Plot_Number(filters, item.fLoCutOff, false, Corner_Decimals);
  HighCb = new QCheckBox("High Filter", filters);
  HighCb->setChecked(item.fHiFilter);
  HighFilterEd = New_Plot_Number(filters, item.fHiCutOff, false, Corner_Decimals);
  filters_form->addRow(LowCb, LowFilterEd);
  filters_form->addRow(HighCb, HighFilterEd);
  connect(LowCb, &QCheckBox::toggled, this, [this] { Enable_Filters(); });
  connect(HighCb, &QCheckBox::toggled, this, [this] { Enable_Filters(); });
  layout->addWidget(filters);

  auto* opacity = new QGroupBox("Opacity", this);
  auto* opacity_row = new QHBoxLayout(opacity);
  OpacityEd = New_Spin(opacity, 0, 100, item.fOpacity, 5);
  OpacityEd->setToolTip("Overall opacity (transparency)");
  opacity_row->addWidget(OpacityEd);
  layout->addWidget(opacity);

  auto* colours = new QGroupBox("Color Scheme", this);
  auto* colours_row = new QHBoxLayout(colours);
  ColorSchemeBtn = new QPushButton(colours);
  connect(ColorSchemeBtn, &QPushButton::clicked, this, [this] { Edit_Scheme(); });
  colours_row->addWidget(ColorSchemeBtn);
  layout->addWidget(colours);

  Add_Buttons(layout);
  Apply_Form_Style(this);
  setFixedSize(sizeHint());
  Enable_Filters();
  Show_Scheme();
}

void TModColorfillForm::showEvent(QShowEvent* event) {
  TPlotItemForm::showEvent(event);
  Enable_Filters();
  Show_Scheme();
}

void TModColorfillForm::Enable_Filters() {
  LowFilterEd->setEnabled(LowCb->isChecked());
  HighFilterEd->setEnabled(HighCb->isChecked());
}

void TModColorfillForm::Show_Scheme() {
  std::string caption = Color_Scheme_Caption(scheme.scheme, scheme.table_name, false);
  const QFontMetrics metrics(ColorSchemeBtn->font());
  if (scheme.scheme == 3 && metrics.horizontalAdvance(QString::fromStdString(caption)) >= ColorSchemeBtn->width())
    caption = Color_Scheme_Caption(scheme.scheme, scheme.table_name, true);
  ColorSchemeBtn->setText(QString::fromStdString(caption));
  ColorSchemeBtn->setToolTip(scheme.scheme == 3 ? QString::fromStdString(scheme.table_name) : QString());
}

void TModColorfillForm::Edit_Scheme() {
  Edit_Color_Scheme(scheme);
  Show_Scheme();
}

bool TModColorfillForm::Write_Item() {
  double z_min = 0, z_max = 0, interval = 0, low = 0, high = 0;
  if (!Read_Plot_Numbers(
          {{ZMin, &z_min}, {ZMax, &z_max}, {ContourInterval, &interval}, {LowFilterEd, &low}, {HighFilterEd, &high}}))
    return false;
  if (!Positive(ContourInterval, interval, "contour interval")) return false;
  fill.fZMin = z_min;
  fill.fZMax = z_max;
  fill.FContourInterval = interval;
  fill.fLoFilter = LowCb->isChecked();
  fill.fLoCutOff = low;
  fill.fHiFilter = HighCb->isChecked();
  fill.fHiCutOff = high;
  fill.fOpacity = OpacityEd->value();
  fill.SetColorScheme(scheme.scheme);
  fill.SetTableName(scheme.table_name);
  fill.fMinColor = scheme.min_color;
  fill.fMaxColor = scheme.max_color;
  fill.fmmmMinColor = scheme.mmm_min_color;
  fill.fmmmMidColor = scheme.mmm_mid_color;
  fill.fmmmMaxColor = scheme.mmm_max_color;
  fill.fTrueColor = scheme.true_color;
  fill.fFalseColor = scheme.false_color;
  fill.fCycles = scheme.cycles;
  fill.fShadedRelief = scheme.shaded_relief;
  fill.fIlluminationAngle = scheme.illumination_angle;
  fill.fIllumination = scheme.illumination;
  return true;
}
