#pragma once

#include <array>

#include "core/records.h"

// Converts plot coordinates, elevations, heights and widths in place; the
// plot document passes every item through one (rescaling, map
// projections). Heights are vertical sizes (text and symbol heights),
// widths horizontal ones; both follow the scale of the conversion. Every
// operation returns true on success.
class TGConvert {
 public:
  virtual ~TGConvert() = default;
  virtual bool ConvertXY(xy_type& xy) = 0;
  virtual bool ConvertXYZ(xyz_type& xyz) = 0;
  virtual bool ConvertXYZ(std::array<double, 3>& xyz) = 0;
  virtual bool ConvertXYZ(std::array<float, 3>& xyz) = 0;
  virtual bool ConvertXYZ(double& x, double& y, double& z) = 0;
  virtual bool ConvertXYZ(float& x, float& y, float& z) = 0;
  virtual bool ConvertZ(double& z) = 0;
  virtual bool ConvertHeight(double& ht) = 0;
  virtual bool ConvertHeight(float& ht) = 0;
  virtual bool ConvertWidth(double& wd) = 0;
};
