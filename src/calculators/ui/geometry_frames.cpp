/*
 * Builds the geometry calculators as Qt frames on one shared base that lays out label and edit
 * pairs row by row. Each figure's constructor creates its edits first and connects the inputs'
 * textChanged last, so the starting texts set off no computation. From then on every keystroke
 * takes the same path: Value reads the edits, a function from the geometry formulas returns a
 * struct or number, and Show writes it into the result edits. The circle differs in that its four
 * edits are all inputs, and the polygon frame writes a table instead of result edits.
 */
#include "calculators/ui/geometry_frames.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <cmath>

#include "calculators/geometry_formulas.h"
#include "core/text_conversions.h"

// Column 0 holds the labels and column 1 the edits. Column 2 takes the spare width, so edits keep
// their size when the window grows; frames also put notes and buttons there.
TFigureFrame::TFigureFrame(QWidget* parent) : TBaseFrame(parent) {
  Grid = new QGridLayout(this);
  Grid->setColumnStretch(2, 1);
}

// Label and edit must land in the same row, so m_rows is raised only by the second addWidget. The
// first call uses row 0, the next row 1, and code that gives a row number by hand relies on this
// count. The text is set in the QLineEdit constructor, before a caller can connect to the edit.
QLineEdit* TFigureFrame::Add_Input(const char* label, const char* name, const char* designed) {
  auto* edit = new QLineEdit(QString::fromLatin1(designed), this);
  edit->setObjectName(QString::fromLatin1(name));
  Grid->addWidget(new QLabel(QString::fromLatin1(label), this), m_rows, 0);
  Grid->addWidget(edit, m_rows++, 1);
  return edit;
}

// A result takes a row exactly as an input does. Read-only stops the user from typing but not
// setText, which is how Show fills it.
QLineEdit* TFigureFrame::Add_Result(const char* label, const char* name) {
  QLineEdit* edit = Add_Input(label, name, "?");
  edit->setReadOnly(true);
  return edit;
}

// A failed conversion comes back as an ordinary finite double, not as NaN, so it passes into the
// formulas like any other number. A caller that must refuse unreadable text has to compare with
// Failed_Conversion_Value itself.
double TFigureFrame::Value(const QLineEdit* edit) {
  return Text_To_Real_Def(edit->text().toStdString(), Failed_Conversion_Value);
}

// setText emits textChanged whenever the text really changes. Calling this on an edit that is also
// a connected input therefore re-enters the frame's update method unless the caller holds a flag
// against it.
void TFigureFrame::Show(QLineEdit* edit, double value, int decimals) {
  // An overflow or a root of a negative number leaves what the result showed.
  if (std::isfinite(value)) edit->setText(QString::fromStdString(Real_To_Text(decimals, value)));
}

// A heading uses up a row too and spans the three columns. Row numbers given by hand in a frame
// with headings must count them.
void TFigureFrame::Add_Heading(const char* text) {
  auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromLatin1(text)), this);
  Grid->addWidget(heading, m_rows++, 0, 1, 3);
}

TBoxCubeCalcFrame::TBoxCubeCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  BoxWidth = Add_Input("Width", "BoxWidth");
  BoxHeight = Add_Input("Height", "BoxHeight");
  BoxDepth = Add_Input("Depth", "BoxDepth");
  BoxArea = Add_Result("Surface Area", "BoxArea");
  BoxVolume = Add_Result("Volume", "BoxVolume");
  for (QLineEdit* edit : {BoxWidth, BoxHeight, BoxDepth})
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateBoxCubeCalc(); });
}

// The arguments go in as width, height, depth. All are doubles, so a changed order would still
// compile.
void TBoxCubeCalcFrame::UpdateBoxCubeCalc() {
  const TAreaVolume f = Box_Figures(Value(BoxWidth), Value(BoxHeight), Value(BoxDepth));
  Show(BoxArea, f.Area);
  Show(BoxVolume, f.Volume);
}

TCircleCalcFrame::TCircleCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  CircleArea = Add_Input("Area:", "CircleArea");
  CircleCircumference = Add_Input("Circumference:", "CircleCircumference");
  // Row 1 is the row Add_Input has just given to the circumference. An input or heading added
  // above it would leave this note beside the wrong edit.
  Grid->addWidget(new QLabel(QStringLiteral("(Perimeter)"), this), 1, 2);
  CircleDiameter = Add_Input("Diameter:", "CircleDiameter");
  CircleRadius = Add_Input("Radius:", "CircleRadius");
  connect(CircleArea, &QLineEdit::textChanged, this, [this] { change_area(); });
  connect(CircleCircumference, &QLineEdit::textChanged, this, [this] { change_circumference(); });
  connect(CircleDiameter, &QLineEdit::textChanged, this, [this] { change_diameter(); });
  connect(CircleRadius, &QLineEdit::textChanged, this, [this] { change_radius(); });
}

// The values written into the other edits are no new typing: only the one
// the user typed in starts a recomputation.
void TCircleCalcFrame::show_all(QLineEdit* typed) {
  // setText emits textChanged at once, inside the loop below, so the flag must be up before the
  // first write and down only after the last. Without it, typing radius 1 would write area 3.142,
  // change_area would start over from that rounded number, and the radius edit would be rewritten
  // under the user's cursor.
  m_writing = true;
  // The pairs are filled from the member fields, so a caller must store all four figures before
  // calling.
  const std::pair<QLineEdit*, double> values[] = {
      {CircleArea, area}, {CircleCircumference, circumference}, {CircleDiameter, diameter}, {CircleRadius, radius}};
  // The typed edit is left alone, which keeps the cursor and half-typed text: a "1." is not turned
  // into "1.000" before the next digit.
  for (const auto& [edit, value] : values)
    if (edit != typed) Show(edit, value);
  m_writing = false;
}

// The pattern of all four change methods: leave if the change came from show_all, derive the full
// set of figures from the one edit, store them, then write the other three edits.
void TCircleCalcFrame::change_area() {
  if (m_writing) return;
  const TCircleFigures f = Circle_From_Area(Value(CircleArea));
  // The fields keep the unrounded figures, while the edits show three decimals.
  area = f.Area, radius = f.Radius, diameter = f.Diameter, circumference = f.Circumference;
  show_all(CircleArea);
}

void TCircleCalcFrame::change_circumference() {
  if (m_writing) return;
  const TCircleFigures f = Circle_From_Circumference(Value(CircleCircumference));
  area = f.Area, radius = f.Radius, diameter = f.Diameter, circumference = f.Circumference;
  show_all(CircleCircumference);
}

void TCircleCalcFrame::change_diameter() {
  if (m_writing) return;
  const TCircleFigures f = Circle_From_Diameter(Value(CircleDiameter));
  area = f.Area, radius = f.Radius, diameter = f.Diameter, circumference = f.Circumference;
  show_all(CircleDiameter);
}

// As the radius is the source here, show_all is told to skip its edit; passing another one would
// overwrite what is being typed.
void TCircleCalcFrame::change_radius() {
  if (m_writing) return;
  const TCircleFigures f = Circle_From_Radius(Value(CircleRadius));
  area = f.Area, radius = f.Radius, diameter = f.Diameter, circumference = f.Circumference;
  show_all(CircleRadius);
}

TConeCalcFrame::TConeCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  ConeHeight = Add_Input("Height:", "ConeHeight");
  ConeRadius = Add_Input("Radius:", "ConeRadius");
  ConeSideLength = Add_Result("Side Length:", "ConeSideLength");
  ConeSurfaceArea = Add_Result("Surface Area:", "ConeSurfaceArea");
  ConeVolume = Add_Result("Volume:", "ConeVolume");
  for (QLineEdit* edit : {ConeHeight, ConeRadius})
    connect(edit, &QLineEdit::textChanged, this, [this] { updateConeCalc(); });
}

// Height goes in first and radius second, the order of the rows on the form.
void TConeCalcFrame::updateConeCalc() {
  const TConeFigures f = Cone_Figures(Value(ConeHeight), Value(ConeRadius));
  Show(ConeSideLength, f.Side_Length);
  Show(ConeSurfaceArea, f.Surface_Area);
  Show(ConeVolume, f.Volume);
}

TCylinderCalcFrame::TCylinderCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  CylinderRadius = Add_Input("Radius:", "CylinderRadius");
  CylinderLength = Add_Input("Length:", "CylinderLength");
  CylinderArea = Add_Result("Area:", "CylinderArea");
  CylinderVolume = Add_Result("Volume:", "CylinderVolume");
  for (QLineEdit* edit : {CylinderRadius, CylinderLength})
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateCylinderCalc(); });
}

void TCylinderCalcFrame::UpdateCylinderCalc() {
  const TAreaVolume f = Cylinder_Figures(Value(CylinderRadius), Value(CylinderLength));
  Show(CylinderArea, f.Area);
  Show(CylinderVolume, f.Volume);
}

TEllipseCalcFrame::TEllipseCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  EllipseMinRadius = Add_Input("Minimum Radius:", "EllipseMinRadius");
  EllipseMaxRadius = Add_Input("Maximum Radius:", "EllipseMaxRadius");
  EllipseArea = Add_Result("Area:", "EllipseArea");
  EllipsePerimeter = Add_Result("Perimeter:", "EllipsePerimeter");
  for (QLineEdit* edit : {EllipseMinRadius, EllipseMaxRadius})
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateEllipseCalc(); });
}

void TEllipseCalcFrame::UpdateEllipseCalc() {
  const TEllipseFigures f = Ellipse_Figures(Value(EllipseMinRadius), Value(EllipseMaxRadius));
  Show(EllipseArea, f.Area);
  Show(EllipsePerimeter, f.Perimeter);
}

TPolygonCalcFrame::TPolygonCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  PolygonSideLength = Add_Input("Side Length:", "PolygonSideLength", "1");
  // One row for each entry of Regular_Polygons, so a row number is also the index into that table,
  // both here and in updatePolygonCalc.
  PolygonGrid = new QTableWidget(static_cast<int>(Regular_Polygons.size()), 7, this);
  PolygonGrid->setObjectName(QStringLiteral("PolygonGrid"));
  // A disabled table takes no selection or editing; its cells change only through code.
  PolygonGrid->setEnabled(false);
  PolygonGrid->verticalHeader()->hide();
  PolygonGrid->setHorizontalHeaderLabels({QStringLiteral("Polygon Type"), QStringLiteral("Sides"),
                                          QStringLiteral("Area"), QStringLiteral("Perimeter"),
                                          QStringLiteral("Min.Radius"), QStringLiteral("Max.Radius"),
                                          QStringLiteral("Sec.Angle")});
  for (int row = 0; row < PolygonGrid->rowCount(); ++row) {
    const TRegularPolygon& polygon = Regular_Polygons[static_cast<std::size_t>(row)];
    PolygonGrid->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(polygon.Name)));
    PolygonGrid->setItem(row, 1, new QTableWidgetItem(QString::number(polygon.Sides)));
    // Empty items are created for the five computed columns because updatePolygonCalc calls
    // setText on item() directly, and item() returns null for a cell that was never set.
    for (int column = 2; column < 7; ++column) PolygonGrid->setItem(row, column, new QTableWidgetItem);
  }
  // The side length took row 0 through Add_Input, so the table goes into row 1 by hand, across the
  // three columns. m_rows is not raised, so a later Add_Input would also get row 1.
  Grid->addWidget(PolygonGrid, 1, 0, 1, 3);
  connect(PolygonSideLength, &QLineEdit::textChanged, this, [this] { updatePolygonCalc(); });
  // The "1" was in the edit before the connection was made and raised no signal, so the first
  // filling has to be asked for.
  updatePolygonCalc();
}

void TPolygonCalcFrame::resizeEvent(QResizeEvent* event) {
  TFigureFrame::resizeEvent(event);
  const int widths[7] = {105, 40, 70, 70, 70, 70, 70};
  int total = 0;
  for (int column = 0; column < 7; ++column) {
    PolygonGrid->setColumnWidth(column, widths[column]);
    total += widths[column];
  }
  // The column widths add up to 105 + 40 + 5 * 70 = 495, and the frame line is added for the left
  // and right edges, so the columns fit without a gap.
  PolygonGrid->setFixedWidth(total + 2 * PolygonGrid->frameWidth());
  updatePolygonCalc();
}

void TPolygonCalcFrame::updatePolygonCalc() {
  const double side = Value(PolygonSideLength);
  for (int row = 0; row < PolygonGrid->rowCount(); ++row) {
    const TPolygonFigures f = Polygon_Figures(Regular_Polygons[static_cast<std::size_t>(row)], side);
    // The order must follow the header texts from "Area" to "Sec.Angle": value k goes to column 2
    // + k, so the perimeter, k = 1, lands in column 3.
    const double values[5] = {f.Area, f.Perimeter, f.Min_Radius, f.Max_Radius, f.Sector_Angle};
    for (int k = 0; k < 5; ++k)
      PolygonGrid->item(row, 2 + k)->setText(QString::fromStdString(Real_To_Text(3, values[k])));
  }
}

TPyramidCalcFrame::TPyramidCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  BoxWidth = Add_Input("Width:", "BoxWidth");
  BoxDepth = Add_Input("Depth:", "BoxDepth");
  BoxHeight = Add_Input("Height:", "BoxHeight");
  PyramidVolume = Add_Result("Volume:", "PyramidVolume");
  for (QLineEdit* edit : {BoxWidth, BoxDepth, BoxHeight})
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePyramid(); });
}

// Depth comes before height here, unlike the box calculator. The frame's On_Show also calls this,
// so the volume is computed on showing and not only after the first edit.
void TPyramidCalcFrame::UpdatePyramid() {
  Show(PyramidVolume, Pyramid_Volume(Value(BoxWidth), Value(BoxDepth), Value(BoxHeight)));
}

TRectangleCalcFrame::TRectangleCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  RectangleHeight = Add_Input("Height", "RectangleHeight");
  RectangleWidth = Add_Input("Width", "RectangleWidth");
  RectangleArea = Add_Result("Area", "RectangleArea");
  RectanglePerimeter = Add_Result("Perimeter", "RectanglePerimeter");
  RectangleDiagonal = Add_Result("Diagonal", "RectangleDiagonal");
  for (QLineEdit* edit : {RectangleHeight, RectangleWidth})
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateRectangleCalc(); });
}

void TRectangleCalcFrame::UpdateRectangleCalc() {
  const TRectangleFigures f = Rectangle_Figures(Value(RectangleHeight), Value(RectangleWidth));
  Show(RectangleArea, f.Area);
  Show(RectanglePerimeter, f.Perimeter);
  Show(RectangleDiagonal, f.Diagonal);
}

TSphereCalcFrame::TSphereCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  SphereRadius = Add_Input("Radius:", "SphereRadius");
  SphereArea = Add_Result("Surface Area:", "SphereArea");
  SphereVolume = Add_Result("Volume:", "SphereVolume");
  connect(SphereRadius, &QLineEdit::textChanged, this, [this] { UpdateSphereCalc(); });
}

void TSphereCalcFrame::UpdateSphereCalc() {
  const TAreaVolume f = Sphere_Figures(Value(SphereRadius));
  Show(SphereArea, f.Area);
  Show(SphereVolume, f.Volume);
}

TToroidCalcFrame::TToroidCalcFrame(QWidget* parent) : TFigureFrame(parent) {
  ToroidXsectRadius = Add_Input("Cross Section Radius:", "ToroidXsectRadius");
  ToroidRadius = Add_Input("Ring Radius:", "ToroidRadius");
  ToroidSurfaceArea = Add_Result("Surface Area:", "ToroidSurfaceArea");
  ToroidVolume = Add_Result("Volume:", "ToroidVolume");
  for (QLineEdit* edit : {ToroidXsectRadius, ToroidRadius})
    connect(edit, &QLineEdit::textChanged, this, [this] { updateToroidCalc(); });
}

// The cross section radius is passed first and the ring radius second. Both are plain doubles, so
// the compiler would not notice a swap.
void TToroidCalcFrame::updateToroidCalc() {
  const TAreaVolume f = Toroid_Figures(Value(ToroidXsectRadius), Value(ToroidRadius));
  Show(ToroidSurfaceArea, f.Area);
  Show(ToroidVolume, f.Volume);
}
