/*
 * Computes dips, bed thicknesses, bearings and target positions on frames derived from
 * TFigureFrame. In most of them a change in any input runs one update method that reads the edits,
 * calls a formula and shows the results, each with its own number of decimals. The dipping bed
 * frame waits for a button instead and solves one of its four fields from the others. The
 * three-point and polar frames check their inputs before computing, and the two-point frame also
 * keeps its coordinates in the program variables, so its loading and saving must not overlap.
 */
#include "calculators/ui/geotrig_frames.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <string>
#include <utility>

#include "calculators/geotrig_formulas.h"
#include "core/angles.h"
#include "core/plane_orientation.h"
#include "core/program_variables.h"
#include "core/records.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

// For edits that may hold a bearing as text, where Value would accept only a number. The
// conversion's outcome is not looked at; azimuth starts at 0, which stands if nothing is written
// to it.
double bearing(const QLineEdit* edit) {
  double azimuth = 0;
  Bearing_Text_To_Azimuth(edit->text().toStdString(), azimuth);
  return azimuth;
}

// Passing the frame as the connection's context ends the connection when the frame is destroyed.
// The lambda copies the frame and method pointers, so it does not depend on this call's arguments.
// It must be called after the Add_Input calls, as it needs the finished edits.
template <class TFrame>
void recompute_on_change(TFrame* frame, std::initializer_list<QLineEdit*> inputs, void (TFrame::*update)()) {
  for (QLineEdit* edit : inputs) QObject::connect(edit, &QLineEdit::textChanged, frame, [frame, update] {
      (frame->*update)();
    });
}

}  // namespace

TAppDipFrame::TAppDipFrame(QWidget* parent) : TFigureFrame(parent) {
  AppDipTrueDipAngle = Add_Input("True Dip Angle:", "AppDipTrueDipAngle");
  // The notes in column 2 name their rows by hand. This works because the frame has no headings,
  // so its four edits occupy rows 0 to 3.
  Grid->addWidget(new QLabel(QStringLiteral("(Degrees: Horizontal=0, Vertical=90)"), this), 0, 2);
  AppDipTrueDipDirection = Add_Input("True Dip Direction:", "AppDipTrueDipDirection");
  Grid->addWidget(new QLabel(QStringLiteral("(Degrees: North=0,East=90,South=180,West=270)"), this), 1, 2);
  AppDipApparentDipDirection = Add_Input("Apparent Dip Direction:", "AppDipApparentDipDirection");
  Grid->addWidget(new QLabel(QStringLiteral("(e.g. Cross-Section Bearing)"), this), 2, 2);
  AppDipAnswer = Add_Result("Apparent Dip Angle = ", "AppDipAnswer");
  Grid->addWidget(new QLabel(QStringLiteral("degrees."), this), 3, 2);
  recompute_on_change(this, {AppDipTrueDipAngle, AppDipTrueDipDirection, AppDipApparentDipDirection},
                      &TAppDipFrame::updateAppDip);
}

// The dip is read as a number, but both directions go through bearing.
void TAppDipFrame::updateAppDip() {
  Show(AppDipAnswer,
       Apparent_Dip(Value(AppDipTrueDipAngle), bearing(AppDipTrueDipDirection), bearing(AppDipApparentDipDirection)),
       1);
}

TTrueDipFrame::TTrueDipFrame(QWidget* parent) : TFigureFrame(parent) {
  Add_Heading("Point #1");
  ApparentDip1 = Add_Input("Apparent Dip:", "ApparentDip1");
  ApparentDipDirection1 = Add_Input("Apparent Dip Direction:", "ApparentDipDirection1");
  Add_Heading("Point #2");
  ApparentDip2 = Add_Input("Apparent Dip:", "ApparentDip2");
  ApparentDipDirection2 = Add_Input("Apparent Dip Direction:", "ApparentDipDirection2");
  Add_Heading("True Orientation");
  TrueDipAmount = Add_Result("True Dip =", "TrueDipAmount");
  TrueDipDirection = Add_Result("True Dip Direction =", "TrueDipDirection");
  recompute_on_change(this, {ApparentDip1, ApparentDipDirection1, ApparentDip2, ApparentDipDirection2},
                      &TTrueDipFrame::updateTrueDip);
}

// The old results are wiped first because Show leaves an edit untouched when a value is not
// finite; without this, results of an earlier visit could remain.
void TTrueDipFrame::On_Show() {
  TrueDipAmount->setText(QStringLiteral("?"));
  TrueDipDirection->setText(QStringLiteral("?"));
  updateTrueDip();
}

void TTrueDipFrame::updateTrueDip() {
  double dip = 0, direction = 0;
  int flag = 0;
  True_Dip_From_Apparent(dip, direction, flag, Value(ApparentDip1), Value(ApparentDipDirection1), Value(ApparentDip2),
                         Value(ApparentDipDirection2));
  // A flag other than 0 means the two apparent dips gave no usable orientation. Question marks
  // replace the old results, so they can't be taken for the answer to the new input.
  if (flag != 0) {
    TrueDipAmount->setText(QStringLiteral("?"));
    TrueDipDirection->setText(QStringLiteral("?"));
    return;
  }
  Show(TrueDipAmount, dip, 1);
  Show(TrueDipDirection, direction, 1);
}

// All four fields are inputs and none is connected to textChanged: the user fills in three and
// presses the "=" beside the fourth.
TDThickFrame::TDThickFrame(QWidget* parent) : TFigureFrame(parent) {
  DthickDip = Add_Input("Dip Angle", "DthickDip");
  DthickDip->setToolTip(QStringLiteral("Dip Angle (Degrees)"));
  DthickTop = Add_Input("Depth to Top of Dipping Bed", "DthickTop");
  DthickBase = Add_Input("Depth to Base of Dipping Bed", "DthickBase");
  DthickThickness = Add_Input("True Thickness of Dipping Bed", "DthickThickness");
  // The two arrays run in parallel, and k is also the grid row, since no heading comes before the
  // fields. Button k solves field k. The buttons are held by address because the loop is what
  // creates them.
  QPushButton** buttons[] = {&DipButton, &TopButton, &BaseButton, &ThicknessButton};
  QLineEdit* fields[] = {DthickDip, DthickTop, DthickBase, DthickThickness};
  for (int k = 0; k < 4; ++k) {
    *buttons[k] = new QPushButton(QStringLiteral("="), this);
    Grid->addWidget(*buttons[k], k, 2);
    // A local copy is needed so that each lambda keeps its own field, not one looked up by k after
    // the loop has moved on.
    QLineEdit* field = fields[k];
    connect(*buttons[k], &QPushButton::clicked, this, [this, field] { solve(field); });
  }
}

// Brings the four fields to one decimal, so 12 becomes 12.0. No update method is connected here,
// so the rewriting starts no calculation.
void TDThickFrame::On_Show() {
  for (QLineEdit* edit : {DthickDip, DthickTop, DthickBase, DthickThickness}) Show(edit, Value(edit), 1);
}

void TDThickFrame::solve(QLineEdit* field) {
  // Filled by position, so the order must stay dip, top, base, thickness as in TDippingBed. The
  // solver then replaces one member of this copy.
  TDippingBed bed{Value(DthickDip), Value(DthickTop), Value(DthickBase), Value(DthickThickness)};
  if (field == DthickDip) {
    const std::string warning = Solve_Bed_Dip(bed);
    // Only solving for the dip can be refused. The warning is shown and the method leaves before
    // the edits are written, so the user's numbers stay.
    if (!warning.empty()) {
      Zardoz_Warning(warning);
      return;
    }
  } else if (field == DthickTop) {
    Solve_Bed_Top(bed);
  } else if (field == DthickBase) {
    Solve_Bed_Base(bed);
  } else {
    Solve_Bed_Thickness(bed);
  }
  // All four edits are rewritten, not just the solved one. An entered 12.34 becomes 12.3, and the
  // next solve starts from the rounded text.
  Show(DthickDip, bed.Dip, 1);
  Show(DthickTop, bed.Top, 1);
  Show(DthickBase, bed.Base, 1);
  Show(DthickThickness, bed.Thickness, 1);
}

TMapThk1Frame::TMapThk1Frame(QWidget* parent) : TFigureFrame(parent) {
  Add_Heading("Elevation(z)");
  MtZ1 = Add_Input("#1:", "MtZ1");
  MtZ2 = Add_Input("#2:", "MtZ2");
  MtBearing = Add_Input("Bearing from Point #1 to Point #2:", "MtBearing");
  MtDistance = Add_Input("Distance between Point #1 and Point #2:", "MtDistance");
  MtDipDirection = Add_Input("Dip Direction:", "MtDipDirection");
  MtDip = Add_Input("Dip Angle:", "MtDip");
  MtThickness = Add_Result("Thickness =", "MtThickness");
  recompute_on_change(this, {MtZ1, MtZ2, MtBearing, MtDistance, MtDipDirection, MtDip}, &TMapThk1Frame::UpdateMapThk1);
}

void TMapThk1Frame::UpdateMapThk1() {
  const double thickness =
      Map_Thickness(Value(MtDip), Value(MtDipDirection), Value(MtZ1), Value(MtZ2), Value(MtBearing), Value(MtDistance));
  // The sign of the computed thickness is dropped, so -12.34 and 12.34 show the same thickness.
  Show(MtThickness, std::fabs(thickness), 1);
}

TMapThk2Frame::TMapThk2Frame(QWidget* parent) : TFigureFrame(parent) {
  Add_Heading("#1: Easting(x), Northing(y), Elevation(z)");
  MapThickX1 = Add_Input("Easting(x)", "MapThickX1");
  MapThickY1 = Add_Input("Northing(y)", "MapThickY1");
  MapThickZ1 = Add_Input("Elevation(z)", "MapThickZ1");
  Add_Heading("#2: Easting(x), Northing(y), Elevation(z)");
  MapThickX2 = Add_Input("Easting(x)", "MapThickX2");
  MapThickY2 = Add_Input("Northing(y)", "MapThickY2");
  MapThickZ2 = Add_Input("Elevation(z)", "MapThickZ2");
  MapThickDipDirection = Add_Input("Dip Direction:", "MapThickDipDirection");
  MapThickDip = Add_Input("Dip Angle:", "MapThickDip");
  MapThickThickness = Add_Result("Thickness =", "MapThickThickness");
  recompute_on_change(this,
                      {MapThickX1, MapThickY1, MapThickZ1, MapThickX2, MapThickY2, MapThickZ2, MapThickDipDirection,
                       MapThickDip},
                      &TMapThk2Frame::UpdateMapThk2);
}

void TMapThk2Frame::UpdateMapThk2() {
  // The dip and its direction go in first although they stand last on the form, followed by the
  // two points as x, y, z.
  const double thickness =
      Map_Thickness_From_XYZ(Value(MapThickDip), Value(MapThickDipDirection), Value(MapThickX1), Value(MapThickY1),
                             Value(MapThickZ1), Value(MapThickX2), Value(MapThickY2), Value(MapThickZ2));
  Show(MapThickThickness, std::fabs(thickness), 1);
}

TThreePtsFrame::TThreePtsFrame(QWidget* parent) : TFigureFrame(parent) {
  Add_Heading("Input");
  // Addresses of the members, not their values, since the loop below creates the edits and stores
  // them through these pointers. The three arrays must keep the same order.
  QLineEdit** inputs[] = {&ThreePointX1, &ThreePointY1, &ThreePointZ1, &ThreePointX2, &ThreePointY2,
                          &ThreePointZ2, &ThreePointX3, &ThreePointY3, &ThreePointZ3};
  const char* const labels[] = {"#1: Easting(x)", "#1: Northing(y)", "#1: Elevation(z)",
                                "#2: Easting(x)", "#2: Northing(y)", "#2: Elevation(z)",
                                "#3: Easting(x)", "#3: Northing(y)", "#3: Elevation(z)"};
  const char* const names[] = {"ThreePointX1", "ThreePointY1", "ThreePointZ1", "ThreePointX2", "ThreePointY2",
                               "ThreePointZ2", "ThreePointX3", "ThreePointY3", "ThreePointZ3"};
  for (int k = 0; k < 9; ++k) *inputs[k] = Add_Input(labels[k], names[k]);
  Add_Heading("Output");
  ThreePointStrike = Add_Result("Strike:", "ThreePointStrike");
  ThreePointDip = Add_Result("Dip Angle:", "ThreePointDip");
  ThreePointDipDirection = Add_Result("Dip Direction:", "ThreePointDipDirection");
  ThreePointStatus = new QLabel(this);
  ThreePointStatus->setObjectName(QStringLiteral("ThreePointStatus"));
  ThreePointStatus->setWordWrap(true);
  // Placed below all rows used so far by asking the grid, as m_rows is private to the base class.
  // An Add_Input or Add_Heading after this would not know of this row.
  Grid->addWidget(ThreePointStatus, Grid->rowCount(), 0, 1, 3);
  for (QLineEdit** input : inputs)
    connect(*input, &QLineEdit::textChanged, this, [this] { updateThreePts(); });
}

// Works in three stages: all nine inputs must be numbers, the points must define a plane, and only
// then are results written. Either refusal empties the results and gives its reason in the status
// line.
void TThreePtsFrame::updateThreePts() {
  // Clears the results where most frames would leave the old text, so a strike and dip never stand
  // beside a message that says there are none.
  const auto refuse = [this](const QString& why) {
    for (QLineEdit* result : {ThreePointStrike, ThreePointDip, ThreePointDipDirection}) result->clear();
    ThreePointStatus->setText(why);
  };
  // The labels are paired with the edits to name the culprit: letters typed for the second point's
  // easting give "#2: Easting(x) is not a number." The first bad input in this order is the one
  // reported.
  const std::pair<QLineEdit*, const char*> inputs[] = {
      {ThreePointX1, "#1: Easting(x)"}, {ThreePointY1, "#1: Northing(y)"}, {ThreePointZ1, "#1: Elevation(z)"},
      {ThreePointX2, "#2: Easting(x)"}, {ThreePointY2, "#2: Northing(y)"}, {ThreePointZ2, "#2: Elevation(z)"},
      {ThreePointX3, "#3: Easting(x)"}, {ThreePointY3, "#3: Northing(y)"}, {ThreePointZ3, "#3: Elevation(z)"}};
  double v[9];
  for (int k = 0; k < 9; ++k) {
    v[k] = Value(inputs[k].first);
    // The exact comparison works because Value returns this very constant on failure. The second
    // test stops an infinity or NaN.
    if (v[k] == Failed_Conversion_Value || !std::isfinite(v[k]))
      return refuse(QStringLiteral("%1 is not a number.").arg(QString::fromLatin1(inputs[k].second)));
  }
  double dip = 0, direction = 0;
  std::string no_plane;
  // Each group of three in v is one point, in the order of the table above.
  if (!Three_Point_Attitude({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, dip, direction, no_plane))
    return refuse(QString::fromStdString(no_plane));
  // The message of an earlier refusal has to go once the points are good.
  ThreePointStatus->clear();
  // The strike is not solved separately; it is derived from the dip direction.
  Show(ThreePointStrike, Dip_Direction_To_Strike(direction), 2);
  Show(ThreePointDip, dip, 4);
  Show(ThreePointDipDirection, direction, 2);
}

TTwoPtsFrame::TTwoPtsFrame(QWidget* parent) : TFigureFrame(parent) {
  Add_Heading("Input");
  TwoPointX1 = Add_Input("#1: Easting(x)", "TwoPointX1");
  TwoPointY1 = Add_Input("#1: Northing(y)", "TwoPointY1");
  TwoPointZ1 = Add_Input("#1: Elevation(z)", "TwoPointZ1");
  TwoPointX2 = Add_Input("#2: Easting(x)", "TwoPointX2");
  TwoPointY2 = Add_Input("#2: Northing(y)", "TwoPointY2");
  TwoPointZ2 = Add_Input("#2: Elevation(z)", "TwoPointZ2");
  Add_Heading("Bearing");
  ForesightAzimuth = Add_Result("Foresight Azimuth (0-360)", "ForesightAzimuth");
  ForesightQuadrant = Add_Result("Foresight Quadrant", "ForesightQuadrant");
  BacksightAzimuth = Add_Result("Backsight Azimuth (0-360)", "BacksightAzimuth");
  BacksightQuadrant = Add_Result("Backsight Quadrant", "BacksightQuadrant");
  Add_Heading("Distance");
  HorizontalDistance = Add_Result("Horizontal (Run)", "HorizontalDistance");
  DirectDistance = Add_Result("Direct", "DirectDistance");
  VerticalDistance = Add_Result("Vertical (Rise)", "VerticalDistance");
  Add_Heading("Inclination (Slope)");
  SlopeDegrees = Add_Result("Degrees", "SlopeDegrees");
  SlopePercent = Add_Result("Percent", "SlopePercent");
  for (QLineEdit* edit : {TwoPointX1, TwoPointY1, TwoPointZ1, TwoPointX2, TwoPointY2, TwoPointZ2})
    connect(edit, &QLineEdit::textChanged, this, [this] {
      // While On_Show is loading, a recomputation would also save, see there.
      if (!m_loading) updateTwoPts();
    });
}

namespace {

// The order must match the edits arrays in On_Show and updateTwoPts, because both pair key k with
// edit k.
const char* const two_point_keys[6] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2"};

}  // namespace

// Loads the six coordinates from the program variables, 0 where one is not set. The flag must be
// up during the loop: updateTwoPts stores all six edits, so a recomputation after X1 was written
// would overwrite the stored Y1 with the edit's old text before the loop had read it.
void TTwoPtsFrame::On_Show() {
  m_loading = true;
  QLineEdit* edits[6] = {TwoPointX1, TwoPointY1, TwoPointZ1, TwoPointX2, TwoPointY2, TwoPointZ2};
  for (int k = 0; k < 6; ++k) Show(edits[k], GetVarFloat("GEOTRIG", two_point_keys[k], 0), 2);
  m_loading = false;
  // The signals were ignored during loading, so the results are computed once here, from the
  // complete set.
  updateTwoPts();
}

void TTwoPtsFrame::updateTwoPts() {
  QLineEdit* edits[6] = {TwoPointX1, TwoPointY1, TwoPointZ1, TwoPointX2, TwoPointY2, TwoPointZ2};
  double v[6];
  for (int k = 0; k < 6; ++k) v[k] = Value(edits[k]);
  const TTwoPointFigures f = Two_Point_Figures(v[0], v[1], v[2], v[3], v[4], v[5]);
  // One string serves both bearings, so the foresight text must be in its edit before the second
  // conversion replaces it.
  std::string quadrant;
  Show(ForesightAzimuth, f.Foresight, 2);
  Azimuth_To_Quadrant_Bearing(quadrant, 2, f.Foresight);
  ForesightQuadrant->setText(QString::fromStdString(quadrant));
  Show(BacksightAzimuth, f.Backsight, 2);
  Azimuth_To_Quadrant_Bearing(quadrant, 2, f.Backsight);
  BacksightQuadrant->setText(QString::fromStdString(quadrant));
  Show(HorizontalDistance, f.Horizontal, 6);
  Show(DirectDistance, f.Direct, 6);
  Show(VerticalDistance, f.Vertical, 6);
  Show(SlopeDegrees, f.Inclination, 2);
  // The percent has its own text function and does not pass through Show, so this edit is written
  // on every update.
  SlopePercent->setText(QString::fromStdString(Slope_Percent_Text(f.Percent)));
  // Saved after each change, not on closing, so the next On_Show finds the latest coordinates.
  for (int k = 0; k < 6; ++k) SetVarFloat("GEOTRIG", two_point_keys[k], v[k]);
}

THeightEstimatorFrame::THeightEstimatorFrame(QWidget* parent) : TFigureFrame(parent) {
  HeightCalcAngle = Add_Input("Angle above the horizontal (degrees):", "HeightCalcAngle");
  HeightCalcDistance = Add_Input("Horizontal distance:", "HeightCalcDistance");
  HeightCalcInstrumentHeight = Add_Input("Instrument height:", "HeightCalcInstrumentHeight");
  HeightCalcHeight = Add_Result("Height =", "HeightCalcHeight");
  recompute_on_change(this, {HeightCalcAngle, HeightCalcDistance, HeightCalcInstrumentHeight},
                      &THeightEstimatorFrame::updateHeightCalc);
}

// Shown with the default three decimals, unlike the dips, which get one.
void THeightEstimatorFrame::updateHeightCalc() {
  Show(HeightCalcHeight,
       Estimated_Height(Value(HeightCalcAngle), Value(HeightCalcDistance), Value(HeightCalcInstrumentHeight)));
}

TPolar2XyzFrame::TPolar2XyzFrame(QWidget* parent) : TFigureFrame(parent) {
  Add_Heading("Instrument Location");
  Polar2xyzXorigin = Add_Input("X (Easting):", "Polar2xyzXorigin");
  Polar2xyzYorigin = Add_Input("Y (Northing):", "Polar2xyzYorigin");
  Polar2xyzZorigin = Add_Input("Z (Elevation):", "Polar2xyzZorigin");
  Add_Heading("Instrument-to-Target");
  Polar2xyzBearing = Add_Input("Bearing:", "Polar2xyzBearing");
  Polar2xyzInclination = Add_Input("Inclination:", "Polar2xyzInclination");
  Polar2xyzDistance = Add_Input("Distance:", "Polar2xyzDistance");
  Add_Heading("Target Location");
  Polar2xyzX = Add_Result("X (Easting):", "Polar2xyzX");
  Polar2XyzY = Add_Result("Y (Northing):", "Polar2XyzY");
  Polar2xyzZ = Add_Result("Z (Elevation):", "Polar2xyzZ");
  recompute_on_change(this,
                      {Polar2xyzXorigin, Polar2xyzYorigin, Polar2xyzZorigin, Polar2xyzBearing, Polar2xyzInclination,
                       Polar2xyzDistance},
                      &TPolar2XyzFrame::UpdatePolar2xyz);
}

void TPolar2XyzFrame::UpdatePolar2xyz() {
  // Left unset on purpose of the loop: v is used only once all six conversions have succeeded. The
  // first one that fails leaves the method, and the previous target stays on show.
  double v[6];
  QLineEdit* edits[6] = {Polar2xyzXorigin, Polar2xyzYorigin, Polar2xyzZorigin,
                         Polar2xyzBearing, Polar2xyzInclination, Polar2xyzDistance};
  // The target moves only when all six read as numbers.
  for (int k = 0; k < 6; ++k)
    if (!Try_Text_To_Real(edits[k]->text().toStdString(), v[k])) return;
  xyz_type target{};
  // v[0] to v[2] are the instrument's position, v[3] to v[5] bearing, inclination and distance.
  // The target is an output argument and comes second.
  Move_XYZ_Along_Direction({v[0], v[1], v[2]}, target, v[3], v[4], v[5]);
  Show(Polar2xyzX, target.X, 2);
  Show(Polar2XyzY, target.Y, 2);
  Show(Polar2xyzZ, target.Z, 2);
}

TVertExagFrame::TVertExagFrame(QWidget* parent) : TFigureFrame(parent) {
  ExagHorizontalScale = Add_Input("Horizontal  Scale:", "ExagHorizontalScale");
  ExagVerticalScale = Add_Input("Vertical Scale:", "ExagVerticalScale");
  ExagTrueDip = Add_Input("True Dip:", "ExagTrueDip");
  ExagVerticalExaggeration = Add_Result("Vertical Exaggeration =", "ExagVerticalExaggeration");
  ExagApparentDip = Add_Result("Apparent Dip =", "ExagApparentDip");
  recompute_on_change(this, {ExagHorizontalScale, ExagVerticalScale, ExagTrueDip}, &TVertExagFrame::UpdateVrtExag);
}

void TVertExagFrame::UpdateVrtExag() {
  double exaggeration = 0, apparent = 0;
  // The two outputs come first in the argument list, then the horizontal scale, the vertical scale
  // and the true dip.
  Exaggerated_Dip(exaggeration, apparent, Value(ExagHorizontalScale), Value(ExagVerticalScale), Value(ExagTrueDip));
  Show(ExagVerticalExaggeration, exaggeration, 3);
  Show(ExagApparentDip, apparent, 1);
}
