#pragma once

#include <cstdint>

class TGrd;
class TOVMemoryStream;

// A grid cut along a straight line: the line is clipped to the grid (widened
// by half a cell), walked in equal steps no longer than half a cell's
// diagonal, and the grid sampled at every step, the far end exactly and once,
// into 32-byte records (x, y, z doubles, a null flag byte, 7 bytes of zero
// padding).

inline constexpr std::int64_t Profile_Sample_Size = 32;

bool Compute_Slice_Parameters(double& length, double& increment, double& step_x, double& step_y, double x_spacing,
                              double y_spacing, double X1, double Y1, double X2, double Y2);
// The stream is emptied and filled; false (stream empty) when nothing of the
// segment lies on the grid or it is shorter than 1E-7.
bool Extract_Grid_Profile(const TGrd& grid, TOVMemoryStream& stream, std::int32_t passes, double X1, double Y1,
                          double X2, double Y2, std::int32_t& sample_count);
void Smooth_Grid_Profile(std::int32_t passes, TOVMemoryStream& stream, std::int32_t sample_count);
