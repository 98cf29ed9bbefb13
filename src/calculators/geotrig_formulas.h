#pragma once

#include <string>

// The field-geology figures of the GeoTrig calculators. Angles in degrees,
// directions as azimuths clockwise from north, dips down from horizontal.

// A direction (radians) as a line direction: one strictly between a quarter
// and three quarters of a turn is turned half a turn; the result in 0..2 pi.
double Fold_Line_Direction(double direction);

// The signed thickness of a bed of the dip and dip direction between two
// points of the elevations, the second at the bearing and horizontal
// distance from the first. A dip below 1 degree counts as 1.
double Map_Thickness(double dip, double dip_direction, double z1, double z2, double bearing, double distance);
double Map_Thickness_From_XYZ(double dip, double dip_direction, double x1, double y1, double z1, double x2, double y2,
                              double z2);

// Between two surveyed points.
struct TTwoPointFigures {
  double Foresight, Backsight;  // azimuths
  double Direct, Horizontal, Vertical;
  double Inclination;  // degrees; -90 straight up or down
  double Percent;      // 9999 when the run is 0 and the rise not
};
TTwoPointFigures Two_Point_Figures(double x1, double y1, double z1, double x2, double y2, double z2);
// "Infinite" for a percent of 8888 or more, else one decimal.
std::string Slope_Percent_Text(double percent);

// The height of a target seen at the angle above horizontal from the
// distance, over an instrument of the height.
double Estimated_Height(double angle, double distance, double instrument_height);

// The true-thickness problem: depth to the top and base of a bed of the dip
// met by a vertical hole, and its true thickness. Solve one from the others.
struct TDippingBed {
  double Dip, Top, Base, Thickness;
};
// The dip; an empty text when it was solved, else the warning that says why
// it cannot be (an apparent thickness or a thickness of zero, or a thickness
// greater than the apparent one).
std::string Solve_Bed_Dip(TDippingBed& bed);
void Solve_Bed_Top(TDippingBed& bed);
void Solve_Bed_Base(TDippingBed& bed);
void Solve_Bed_Thickness(TDippingBed& bed);
