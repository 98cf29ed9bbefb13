#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calculators/geometry_formulas.h"
#include "core/text_conversions.h"

namespace {

std::string shown(double value) { return Real_To_Text(3, value); }

TEST(GeometryFormulas, reference_answers) {
  const TConeFigures cone = Cone_Figures(4, 3);
  EXPECT_EQ(shown(cone.Side_Length), "5.0");
  EXPECT_EQ(shown(cone.Surface_Area), "75.398");
  EXPECT_EQ(shown(cone.Volume), "37.699");

  for (const TCircleFigures& circle :
       {Circle_From_Radius(2), Circle_From_Diameter(4), Circle_From_Area(12.566370614359172),
        Circle_From_Circumference(12.566370614359172)}) {
    EXPECT_EQ(shown(circle.Area), "12.566");
    EXPECT_EQ(shown(circle.Radius), "2.0");
    EXPECT_EQ(shown(circle.Diameter), "4.0");
    EXPECT_EQ(shown(circle.Circumference), "12.566");
  }
  EXPECT_EQ(Circle_From_Area(0).Radius, 0);

  const TEllipseFigures flat = Ellipse_Figures(0, 5);
  EXPECT_EQ(shown(flat.Area), "0.0");
  EXPECT_EQ(shown(flat.Perimeter), "0.0");
  EXPECT_EQ(shown(Ellipse_Figures(2, 2).Perimeter), "12.566");  // a circle

  const TAreaVolume toroid = Toroid_Figures(1, 2);
  EXPECT_EQ(shown(toroid.Area), "78.957");
  EXPECT_EQ(shown(toroid.Volume), "39.478");
  const TAreaVolume box = Box_Figures(2, 3, 4);
  EXPECT_EQ(box.Area, 52);
  EXPECT_EQ(box.Volume, 24);
  EXPECT_EQ(shown(Cylinder_Figures(1, 2).Area), "18.85");
  EXPECT_EQ(shown(Sphere_Figures(3).Volume), "113.097");
  EXPECT_EQ(Pyramid_Volume(3, 4, 5), 20);
  const TRectangleFigures rectangle = Rectangle_Figures(3, 4);
  EXPECT_EQ(rectangle.Diagonal, 5);
  EXPECT_EQ(rectangle.Perimeter, 14);
  EXPECT_EQ(Rectangle_Figures(0, 0).Diagonal, 0);
}

TEST(GeometryFormulas, regular_polygons_of_unit_side) {
  const TPolygonFigures square = Polygon_Figures(Regular_Polygons[1], 1);
  EXPECT_EQ(shown(square.Area), "1.0");
  EXPECT_EQ(shown(square.Perimeter), "4.0");
  EXPECT_EQ(shown(square.Min_Radius), "0.5");
  EXPECT_EQ(shown(square.Sector_Angle), "45.0");
  EXPECT_EQ(shown(square.Max_Radius), "0.707");
  // Half the angle a side subtends is 180 / n for every polygon.
  for (const TRegularPolygon& polygon : Regular_Polygons)
    EXPECT_NEAR(Polygon_Figures(polygon, 2).Sector_Angle, 180.0 / polygon.Sides, 0.01) << polygon.Name;
  const TPolygonFigures none = Polygon_Figures(Regular_Polygons[5], -3);
  EXPECT_EQ(none.Area, 0);
  EXPECT_EQ(none.Max_Radius, 0);
}

}  // namespace

#include "calculators/geotrig_formulas.h"
#include "core/plane_orientation.h"

namespace {

TEST(GeoTrigFormulas, reference_answers) {
  const TTwoPointFigures level = Two_Point_Figures(0, 0, 0, 3, 4, 0);
  EXPECT_EQ(Real_To_Text(2, level.Foresight), "36.87");
  EXPECT_EQ(Real_To_Text(2, level.Backsight), "216.87");
  EXPECT_EQ(Real_To_Text(6, level.Direct), "5.0");
  EXPECT_EQ(Real_To_Text(6, level.Horizontal), "5.0");
  EXPECT_EQ(Real_To_Text(6, level.Vertical), "0.0");
  EXPECT_EQ(Real_To_Text(2, level.Inclination), "0.0");
  EXPECT_EQ(Slope_Percent_Text(level.Percent), "0.0");
  const TTwoPointFigures plumb = Two_Point_Figures(1, 1, 0, 1, 1, 7);
  EXPECT_EQ(plumb.Inclination, -90);
  EXPECT_EQ(Slope_Percent_Text(plumb.Percent), "Infinite");

  EXPECT_EQ(Real_To_Text(1, Map_Thickness(30, 90, 0, 0, 90, 100)), "50.0");
  EXPECT_DOUBLE_EQ(Map_Thickness(0, 90, 0, 0, 90, 100), Map_Thickness(1, 90, 0, 0, 90, 100));
  EXPECT_DOUBLE_EQ(Map_Thickness_From_XYZ(30, 45, 0, 0, 10, -50, 0, 5),
                   Map_Thickness_From_XYZ(30, 45, 0, 0, 10, 50, 0, 5));
  // A section across the strike (dip direction at right angles) sees only the elevation difference.
  EXPECT_NEAR(Map_Thickness(30, 0, 10, 0, 90, 100), std::cos(30 * 3.14159265358979 / 180) * 10, 1E-9);

  TDippingBed bed{0, 10, 20, 5};
  EXPECT_EQ(Solve_Bed_Dip(bed), "");
  EXPECT_EQ(Real_To_Text(1, bed.Dip), "60.0");
  Solve_Bed_Thickness(bed);
  EXPECT_NEAR(bed.Thickness, 5, 1E-9);
  bed.Base = 0;
  Solve_Bed_Base(bed);
  EXPECT_NEAR(bed.Base, 20, 1E-9);
  TDippingBed flat{0, 10, 10, 5};
  EXPECT_EQ(Solve_Bed_Dip(flat), "Unable to compute dip because apparent thickness is zero.");
  TDippingBed thin{0, 10, 20, 0};
  EXPECT_EQ(Solve_Bed_Dip(thin), "Unable to compute dip because thickness is zero.");
  TDippingBed thick{33, 10, 20, 15};
  EXPECT_NE(Solve_Bed_Dip(thick), "");
  EXPECT_EQ(thick.Dip, 33);

  double exaggeration = 0, apparent = 0;
  Exaggerated_Dip(exaggeration, apparent, 10, 1, 45);
  EXPECT_EQ(Real_To_Text(3, exaggeration), "10.0");
  EXPECT_EQ(Real_To_Text(1, apparent), "84.3");
  EXPECT_EQ(Real_To_Text(3, Estimated_Height(45, 20, 1.5)), "21.5");
  EXPECT_EQ(Estimated_Height(0, 20, 1.5), 1.5);
}

}  // namespace
