#pragma once

#include <memory>

class s3d_object;

// The 3D strip logs of one borehole (GENERAL BOREHOLE_NAME, command 429)
// or of every enabled borehole (command 431) in a new scene, with the
// automatic lithology, stratigraphy, aquifer and well-construction legends.
class TStriplog_3D {
 public:
  std::unique_ptr<s3d_object> S3D;
  // False, with no scene, when the log design cannot be used.
  bool Process(bool Single);
};

// Rows 429 and 431 of the command switch.
void Register_Log3D_Commands();
