#pragma once

#include <cstdint>
#include <string>

#include "modeling/points/particles.h"

class TGeoStat;

// The one entry through which every surface command grids a point set: it
// declusters (optionally), refuses too few points, sizes the grid
// (optionally), then grids the values, or for colour data the red, green and
// blue components apart, into the output grid file with the method code and
// the GRIDDING post-processing (back-transform, high fidelity, smoothing,
// maximum-distance filter). The caller's point set is never changed.
//
// Method codes: 1 triangulation, 2 inverse distance, 3 trend polynomial, 4
// trend residuals, 5 kriging, 6 directional, 7 distance to point, 8 closest
// point, 10 hybrid, 11 cumulative (value sum per cell), 12 sample density
// (count per cell), 13 dip, 14 plane. Any other code runs no interpolation
// and says so in the progress window; the post-processing then works on
// whatever file the output name holds.
bool Grid_Particles(TParticles Particles, bool Decluster, std::int32_t Decluster_Method,
                    std::int32_t Decluster_Resolution, bool Decluster_Report, bool Auto_Dimensions, bool Color,
                    std::int32_t Method, const std::string& Output_File);

// The variogram editor and the variogram matrix diagram that kriging can
// show. Installed by the window layer; until then asking for them raises
// EOvError saying they are not available yet.
using TEdit_Variogram_Model = bool (*)(TGeoStat& geostat, std::int32_t& model_type);
void Set_Edit_Variogram_Model(TEdit_Variogram_Model editor);
using TShow_Variogram_Matrix = void (*)(const TGeoStat& geostat, double x_min, double y_min, double x_max,
                                        double y_max);
void Set_Show_Variogram_Matrix(TShow_Variogram_Matrix matrix);
// The installed ones, nullptr while none is.
TEdit_Variogram_Model Edit_Variogram_Model_Hook();
TShow_Variogram_Matrix Show_Variogram_Matrix_Hook();

// The post-processing steps, usable on their own.
void Smooth_Grid_With_Points(const std::string& In_File, const std::string& Out_File, std::int32_t Filter_Size,
                             std::int32_t Passes, bool Smooth_Nulls, bool Honor_Points, const TParticles& points);
void High_Fidelity_Filter(const std::string& file, const TParticles& points);
void Max_Distance_Filter(const std::string& file, const TParticles& points, double cutoff_percent,
                         bool replace_with_null, double replacement);
