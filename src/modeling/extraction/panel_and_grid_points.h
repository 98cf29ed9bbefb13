#pragma once

#include <cstdint>
#include <string>

#include "modeling/points/declustering.h"

struct TParticles;

// The datasheet columns of vertical panels (V_PANELS X1_COLUMN .. Z2_COLUMN,
// FILE_COLUMN): the two upright corners and the image file.
struct TVPanel_Columns {
  std::int32_t X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
  std::int32_t File = 0;
};

// Coloured points sampled from images standing upright in vertical panels
// (rows of the main window's datasheet: corners from the panel columns, the
// image file named in the file column relative to the project folder), every X_Increment-th column of every
// Y_Increment-th row. With Filter, pixels near Filter_Color (red in the low byte) within Filter_Tolerance are left out.
// With Decluster the samples go through an octree (resolutions in percent of the project's X and Z node spacings) and
// the set holds one XYZG point per occupied cell; otherwise X3, Y3, Z3 and
// Color. False when the finishing step fails or the declustering report is
// cancelled.
bool Extract_VPanel_Particles(const TVPanel_Columns& Columns, std::int32_t X_Increment, std::int32_t Y_Increment,
                              bool Filter, std::int32_t Filter_Color, std::int32_t Filter_Tolerance,
                              std::int32_t Minimum_Points, bool Check_ProDim, bool Decluster,
                              TDeclustering_Method Method, std::int32_t Horizontal_Resolution,
                              std::int32_t Vertical_Resolution, bool Report, TParticles& Particles);

// Every node of a grid with the surface's slope (Dip1, degrees), aspect
// (Azi1) and second derivative (Dip2). Null nodes are left out unless
// Include_Nulls, or replaced by Fill_Value with Fill_Nulls. False for a
// missing or unloadable grid, a failing slope computation or an empty set.
bool Extract_Grid_Stereonet_Particles(const std::string& Grid_File, bool Fill_Nulls, bool Include_Nulls,
                                      double Fill_Value, TParticles& Particles);
