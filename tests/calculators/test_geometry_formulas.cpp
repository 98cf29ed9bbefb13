#include <gtest/gtest.h>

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
