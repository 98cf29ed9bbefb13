#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/command_outputs.h"

class S2D_Object;
class TSuperGrid;
class s3d_object;

// The projection the projection editor writes into a plot's header
// (section OV2D_PROJ), read by its command.
struct TOv2D_Projection_Options {
  // 0 UTM, 1 State Plane, 2 longitude/latitude, 3 local; any other leaves
  // the header's units as they are.
  std::int32_t proj_type = 0;
  bool utm_meters = false, spc_meters = false, lcs_meters = false;
  std::int32_t utm_datum = 0, utm_zone = 0, spc_zone = 0;
  double lcs_long = 0, lcs_lat = 0;
};

// The executor of the small commands that need no engine of their own:
// one per command run, holding what the run produced for the caller.
class e1_object {
 public:
  e1_object();
  ~e1_object();
  e1_object(const e1_object&) = delete;
  e1_object& operator=(const e1_object&) = delete;

  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<s3d_object> S3D;
  TSuperGrid* SuperGrid = nullptr;

  // The plot file as a map of the projection, saved under the output name
  // (no ".old" copy). False, writing nothing, when the input holds no
  // primitive or cannot be read; otherwise the save's result.
  bool EditOv2DProjection(const std::string& input_file, const std::string& output_file,
                          const TOv2D_Projection_Options& projection);
  // The command usage history report (the run log and every command's
  // count) written to the program environment's history report file and
  // shown in the text viewer. False, after an error box, when the usage
  // file is short or the run log is missing.
  bool execution_history();
};

// Two 2D plot files combined into one document: the appendage's layers are
// matched to the host's by name, missing ones added, its items appended.
class TAppend_S2D {
 public:
  std::string Host_File_Name, Appendage_File_Name;
  std::unique_ptr<S2D_Object> S2D;
  TAppend_S2D();
  ~TAppend_S2D();
  bool Process();
};

// Two scene files combined into one scene, each with its legends.
class TAppend_S3D {
 public:
  std::string Host_File_Name, Appendage_File_Name;
  std::unique_ptr<s3d_object> S3D;
  TAppend_S3D();
  ~TAppend_S3D();
  bool Process();
};

// A scene that holds the reference cage alone.
class TCage_Maker {
 public:
  std::unique_ptr<s3d_object> S3D;
  TCage_Maker();
  ~TCage_Maker();
  bool Process(const s3d_cage_settings& settings);
};
