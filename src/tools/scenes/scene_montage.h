#pragma once

// Scenes and block models listed in a datasheet column combined into one 3D
// scene: every listed scene's contents (a montage), or a morph that animates
// from each listed block model to the next.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene3d_output/writer/s3d_object.h"
#include "datasheet/data_gator.h"

class s3d_object;

class TGU_Montage3D : public TDataGator {
 public:
  TGU_Montage3D(TOvCommandType command, TSuperGrid& datasheet, std::int32_t file_column);
  ~TGU_Montage3D() override;
  // True when at least one listed scene was appended; a file that cannot
  // be appended is named in the progress window and the run goes on.
  bool Process() override;
  void Process_Row() override;
  std::unique_ptr<s3d_object> S3D;
  std::int32_t Appended = 0;

 private:
  TGatorFile File_Name;
  std::int32_t m_file_column;
};

struct TMorphOptions {
  std::int32_t File_Column = 0;
  std::string Group_Name;
  std::int32_t Increments = 0;  // interpolation steps from each model to the next
  s3d_scheme_intervals Intervals;  // the colour scheme's interval (LEGEND_3D)
};

// The morph element's iso-level and contour interval for a value range:
// minimum + |minimum + maximum| / 10 and |maximum - minimum| / 100.
double Morph_Iso_Level(double minimum, double maximum);
double Morph_Contour_Interval(double minimum, double maximum);

class TGU_Morph3D : public TDataGator {
 public:
  TGU_Morph3D(TOvCommandType command, TSuperGrid& datasheet, const TMorphOptions& options);
  ~TGU_Morph3D() override;
  // False when no listed model loads (after saying so).
  bool Process() override;
  void Process_Row() override;
  std::unique_ptr<s3d_object> S3D;
  // The models in the scene's steps, in row order.
  std::vector<std::string> Steps;
  double Value_Min = 1E27, Value_Max = -1E27;

 private:
  TGatorFile File_Name;
  TMorphOptions m_options;
  std::vector<std::string> m_files;
  bool build();
};
