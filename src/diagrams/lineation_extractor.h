#pragma once

#include <cstdint>
#include <vector>

#include "diagrams/rose_diagram.h"
#include "datasheet/data_gator.h"

// The directions of a datasheet: a bearing column (quadrant bearings such
// as N45E or plain azimuths, blank rows skipped, length 1 each), or, with
// Extract_From_Endpoints, the azimuth (0..360) and length of the segment
// from X1, Y1 to X2, Y2 of each row.
class TLineation_Extractor : public TDataGator {
 public:
  using TDataGator::TDataGator;
  bool Extract_From_Endpoints = false;
  std::int32_t Bearing_Column = -1;
  std::int32_t X1_Column = -1, Y1_Column = -1, X2_Column = -1, Y2_Column = -1;
  std::vector<TLineation> Lineations;

  bool Process() override;
  void Process_Row() override;

 private:
  TGatorString bearing;
  TGatorReal x1, y1, x2, y2;
};
