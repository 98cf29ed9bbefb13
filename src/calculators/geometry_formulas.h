#pragma once

#include <array>

// The figures of the area and volume calculators. Inputs are lengths in any
// one unit; results are in that unit, its square or its cube.

struct TConeFigures {
  double Side_Length, Surface_Area, Volume;
};
TConeFigures Cone_Figures(double height, double radius);

struct TCircleFigures {
  double Area, Radius, Diameter, Circumference;
};
// The circle from whichever of its four values was typed.
TCircleFigures Circle_From_Area(double area);
TCircleFigures Circle_From_Circumference(double circumference);
TCircleFigures Circle_From_Diameter(double diameter);
TCircleFigures Circle_From_Radius(double radius);

struct TAreaVolume {
  double Area, Volume;
};
TAreaVolume Box_Figures(double width, double height, double depth);
TAreaVolume Cylinder_Figures(double radius, double length);
TAreaVolume Sphere_Figures(double radius);
TAreaVolume Toroid_Figures(double cross_section_radius, double ring_radius);

struct TEllipseFigures {
  double Area, Perimeter;
};
// Ramanujan's first approximation of the perimeter; with a radius of 0 or
// less the perimeter is the product of the radii, as the area's factor.
TEllipseFigures Ellipse_Figures(double minimum_radius, double maximum_radius);

struct TRectangleFigures {
  double Area, Perimeter, Diagonal;
};
TRectangleFigures Rectangle_Figures(double height, double width);

double Pyramid_Volume(double width, double depth, double height);

// One row of the regular-polygon table for a side length (a negative one
// counts as 0): the polygon of 3 to 12 sides.
struct TRegularPolygon {
  const char* Name;
  int Sides;
  double Area_Factor;  // area of the polygon with unit side
};
extern const std::array<TRegularPolygon, 10> Regular_Polygons;
struct TPolygonFigures {
  double Area, Perimeter, Min_Radius, Sector_Angle, Max_Radius;  // the angle in degrees
};
TPolygonFigures Polygon_Figures(const TRegularPolygon& polygon, double side);
