#pragma once

#include <cstdint>

#include "Scenaro3D/scene_vectors.h"

class TDrawBase;

// Builders of solids of revolution: tubes, cones, disks and spheroids,
// emitted as triangle strips, fans and lists through a drawing target, so
// the screen and every export receive the same shapes. Scene objects
// compute end points, axes and radii and leave the tessellation here.
//
// The cylinder builders share one drawing style (facets around, radius,
// value bars of borings and the frame of the last tube). Every draw method
// calls SetCylinderStyle first, since other objects change the style in
// between. Everything runs on the user-interface thread.
//
// Angles: Polar from +y (up), Azimuth from +z (north) towards +x (east),
// radians. Colours go with their packed value so that exports that record
// attributes keep it.

void SetCylinderStyle(std::int32_t Sides, bool PlotValue1, bool PlotValue2, double Radius,
                      const T3DColor& ValueColor1, const T3DColor& ValueColor2);
// A tube of the current radius from A to B, with flat caps when asked;
// nothing when the ends coincide within 1E-7.
void DrawCylinder(TDrawBase& target, const T3DColor& Color, const TVector3& A, const TVector3& B, bool Capped);
void DrawCylinderRadius(TDrawBase& target, const T3DColor& Color, const TVector3& A, const TVector3& B, double Radius,
                        bool Capped);
// The value bars of the tube from A to B drawn last (uses that tube's frame).
void DrawValueBars(TDrawBase& target, const TVector3& A, const TVector3& B, double Value1, double Value2);
void DrawCone(TDrawBase& target, const T3DColor& Color, const TVector3& Apex, const TVector3& Base, double Radius);
void DrawDisk(TDrawBase& target, const TVector3& Centre, const T3DColor& Color, double Polar, double Azimuth,
              double Radius, double LineWidth);
// A short capped tube of the thickness across the disk's plane, or a flat
// disk below a thickness of 1E-8.
void DrawThickDisk(TDrawBase& target, const TVector3& Centre, const T3DColor& Color, double Radius, double Azimuth,
                   double Polar, double Thickness);
// Semi-axes HorzRadius along x and z, VertRadius along y; an octahedron
// subdivided Level times (8 * 4^Level facets).
void DrawSpheroid(TDrawBase& target, const T3DColor& Color, const TVector3& Centre, double HorzRadius,
                  double VertRadius, std::int32_t Level);
void DrawSphere(TDrawBase& target, const T3DColor& Color, const TVector3& Centre, double Radius, std::int32_t Level);
