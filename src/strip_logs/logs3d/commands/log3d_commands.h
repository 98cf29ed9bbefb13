#pragma once

#include <memory>
#include <string>

#include "strip_logs/logs3d/log3d_options.h"

class s3d_object;

// The 3D strip logs of one borehole (Single: the borehole named group_name,
// command 429) or of every enabled borehole under a group of that name
// (command 431) in a new scene, with the automatic lithology,
// stratigraphy, aquifer and well-construction legends.
class TStriplog_3D {
 public:
  std::unique_ptr<s3d_object> S3D;
  // False, with no scene, when the log design cannot be used.
  bool Process(const TLog3D_Options& design, bool Single, const std::string& group_name);
};

// Rows 429 and 431 of the command switch.
void Register_Log3D_Commands();
