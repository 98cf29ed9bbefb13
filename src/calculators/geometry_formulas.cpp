/*
 * Computes areas, volumes and related lengths of plane figures and solids from their dimensions.
 * The functions keep no state and return small structs by value. Every circle entry point converts
 * its input to a radius first, so one function defines all four circle values.
 */
#include "calculators/geometry_formulas.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

}  // namespace

// The area is the base plus the slanted side. Height 4 and radius 3 give side 5, area 24 pi and
// volume 12 pi.
TConeFigures Cone_Figures(double height, double radius) {
  double side = radius * radius + height * height;
  if (side > 0) side = std::sqrt(side);
  return {side, pi * radius * (radius + side), height * pi * radius * radius / 3};
}

TCircleFigures Circle_From_Radius(double radius) {
  const double diameter = 2 * radius;
  return {pi * radius * radius, radius, diameter, pi * diameter};
}

TCircleFigures Circle_From_Area(double area) { return Circle_From_Radius(area == 0 ? 0 : std::sqrt(area / pi)); }

TCircleFigures Circle_From_Circumference(double circumference) {
  return Circle_From_Radius(circumference / pi / 2);
}

TCircleFigures Circle_From_Diameter(double diameter) { return Circle_From_Radius(diameter / 2); }

TAreaVolume Box_Figures(double width, double height, double depth) {
  return {2 * (height * depth + depth * width + height * width), height * depth * width};
}

TAreaVolume Cylinder_Figures(double radius, double length) {
  return {2 * pi * radius * (radius + length), length * pi * radius * radius};
}

TAreaVolume Sphere_Figures(double radius) {
  return {4 * pi * radius * radius, 4 * pi * radius * radius * radius / 3};
}

// R runs from the ring's centre to the middle of the tube, whose own radius is r.
TAreaVolume Toroid_Figures(double cross_section_radius, double ring_radius) {
  const double r = cross_section_radius, R = ring_radius;
  return {4 * pi * pi * R * r, 2 * pi * pi * R * r * r};
}

TEllipseFigures Ellipse_Figures(double minimum_radius, double maximum_radius) {
  const double a = minimum_radius, b = maximum_radius;
  const double product = a * b;
  // With equal radii the formula gives the exact circle: 2 and 2 yield pi * (6 - 2) = 4 pi.
  return {pi * product, product > 0 ? pi * (1.5 * (a + b) - std::sqrt(product)) : product};
}

TRectangleFigures Rectangle_Figures(double height, double width) {
  const double sum = width * width + height * height;
  return {width * height, 2 * (width + height), sum > 0 ? std::sqrt(sum) : 0};
}

double Pyramid_Volume(double width, double depth, double height) { return width * depth * height / 3; }

const std::array<TRegularPolygon, 10> Regular_Polygons{{
    {"Equilateral Triangle", 3, 0.433},
    {"Square", 4, 1},
    {"Pentagon", 5, 1.7205},
    {"Hexagon", 6, 2.5981},
    {"Heptagon", 7, 3.6339},
    {"Octagon", 8, 4.8284},
    {"Nonagon", 9, 6.1818},
    {"Decagon", 10, 7.6942},
    {"Undecagon", 11, 9.3656},
    {"Dodecagon", 12, 11.1961},
}};

// A square of side 2 has area 4, inner radius 1, a half angle of 45 degrees and outer radius about
// 1.414.
TPolygonFigures Polygon_Figures(const TRegularPolygon& polygon, double side) {
  if (side < 0) side = 0;
  // Zeroed first, so a side of 0 returns zero radii and angle without dividing by zero.
  TPolygonFigures f{};
  f.Area = side * side * polygon.Area_Factor;
  f.Perimeter = polygon.Sides * side;
  if (side > 0) {
    f.Min_Radius = 2 * f.Area / (polygon.Sides * side);
    // Half the angle one side subtends at the centre.
    const double t = std::atan(f.Area / (polygon.Sides * f.Min_Radius * f.Min_Radius));
    // This is half of the angle between two neighbouring corners, hence the doubled t in the next
    // step.
    f.Sector_Angle = t * 180 / pi;
    f.Max_Radius = std::sqrt(2 * f.Area / (polygon.Sides * std::sin(2 * t)));
  }
  return f;
}
