#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class S2D_Object;

// What the P-data statistics by lithology are told (section
// PDATA_LITHO_STATS), read once by the command.
struct TPdata_Litho_Stats_Options {
  std::int32_t P_TRACK = 0;
  // 1, 2, 3: 1 %, 2 %, 4 % of a diagram's diagonal; 4: OTHER_SIZE percent.
  std::int32_t ANNOTATION_SIZE = 0;
  double OTHER_SIZE = 0;
  bool INCLUDE_AXIS_TITLES = false;
  bool SHADE_BACKGROUND = false;
  TColor BACKGROUND_COLOR = 0;
  bool SHOW_MEAN = false;
  LType MEAN_LTYPE;
  bool SHOW_MEDIAN = false;
  LType MEDIAN_LTYPE;
  bool AUTOSCALE = false;
  double MANUAL_SCALE_MIN = 0, MANUAL_SCALE_MAX = 0;
  bool AUTO_VERT_SCALE = false;
  bool AUTOMATIC_BIN_SIZE = false;
  std::int32_t BINS = 0;
  double BIN_SIZE = 0;
  // 0 manual; 1-4 mean -/+ 1-4 standard deviations; 5-8 median -/+ 1-4.
  std::int32_t OUTLIER_CUTOFF_METHOD = 0;
  double OUTLIER_MIN = 0, OUTLIER_MAX = 0;
  double WIDTH = 0, HEIGHT = 0;
  std::int32_t DIAGRAMS_PER_COLUMN = 0;
  bool CREATE_REPORT = false;
  bool INCLUDE_OUTLIERS = false;
};

// One P-data value that lies in a lithology interval of its borehole.
struct TLitho_Value {
  std::int32_t bhid = 0;
  double value = 0;
  std::int32_t type_id = 0;
};

// The value bins of the histograms: [lo, lo + size) from the minimum on,
// until a bin reaches the maximum. The last bin also holds the maximum
// itself, so that no value of the range is lost to rounding of the bounds.
struct TLitho_Bins {
  double min = 0, max = 0, size = 1;
  std::int32_t count = 1;
  double Lo(std::int32_t k) const { return min + k * size; }
  double Hi(std::int32_t k) const { return min + (k + 1) * size; }
  // The bin of a value; -1 outside the range.
  std::int32_t Of(double value) const;
};

// Compares the distribution of one P-data track across lithologies: a
// histogram per lithology type shown in the legend, filled with its pattern,
// with mean and median lines and the band between the outlier cut-offs,
// arranged in columns of one chart; optionally a univariate statistics
// report per lithology with a listing of the outliers.
class OV_Pdata_Litho_Stats_Object {
 public:
  explicit OV_Pdata_Litho_Stats_Object(const TPdata_Litho_Stats_Options& options);
  ~OV_Pdata_Litho_Stats_Object();
  OV_Pdata_Litho_Stats_Object(const OV_Pdata_Litho_Stats_Object&) = delete;
  OV_Pdata_Litho_Stats_Object& operator=(const OV_Pdata_Litho_Stats_Object&) = delete;

  std::unique_ptr<S2D_Object> S2D;
  std::string Report_File_Name;

  // Builds the chart and, when asked, writes the report. False only when a
  // borehole's points could not be read or the user cancelled.
  bool Process();

  // What pass 1 collected and the bins it chose, open for the tests.
  std::vector<TLitho_Value> values;
  TLitho_Bins bins;

 private:
  TPdata_Litho_Stats_Options m_options;
};
