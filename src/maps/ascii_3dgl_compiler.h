#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maps/agl_compiler.h"

class s3d_object;
struct xy_type;
namespace pugi {
class xml_node;
}

// The ASCII 3D graphics language: a plain text file of buildings, roads,
// walls, cones, cylinders, oblate spheroids and labels, compiled into a 3D
// scene. Objects stand at a fixed elevation, or on a ground grid when
// warping is on.
//
// Commands (one a line, the keyword first, ":" starts a comment line and
// "{" a comment to the end of a line):
//   BUILDING: name / ROAD: name / WALL: name, then one "X Y" a line up to
//     a line holding "END:";
//   CONE:, CYLINDER:, OBLATE:, LABEL: X Y text;
//   GROUP_START: name, GROUP_END:, HALT:;
//   and the attributes that apply to every later object (colours, heights,
//   radii, widths, offsets, label fonts and switches).
//
// The file is user input, so the compiler reads on to the end whatever it
// meets: a line with a value it cannot read is left out and the fault kept
// with its file, line and token; at the end every fault is reported
// together. The objects of the good lines stay in the scene.
// What the compiler reads and where its objects stand (the SURFACEOBJ
// options, read by the command).
struct TAscii_3DGL_Options {
  std::string input_file_name;  // INPUT
  double default_elevation = 0;  // ELEVATION
  bool warp = false;
  std::string ground_surface;  // SURFACE: the ground grid of warping
};

class TAscii_3DGL_Compiler {
 public:
  explicit TAscii_3DGL_Compiler(const TAscii_3DGL_Options& options);
  ~TAscii_3DGL_Compiler();

  std::string input_file_name;
  double default_elevation = 0;
  bool warp = false;
  std::string ground_surface;
  // Made by Process; the caller takes it.
  std::unique_ptr<s3d_object> S3D;

  // True when the file compiled without a fault; false when it does not
  // exist, the ground grid does not load or the file held faults (all of
  // them reported, and kept in Errors).
  bool Process();
  const std::vector<TAGL_Error>& Errors() const { return errors; }

 private:
  struct TState;
  struct TGround;
  struct TCommandLine;
  std::vector<TAGL_Error> errors;

  // The commands by their kind: an attribute of the objects after it (true
  // when the line is one), and the objects built along a block of vertices,
  // standing on the ground.
  static bool Set_Attribute(const TCommandLine& line, TState& st);
  void Build_Building(const TState& st, pugi::xml_node parent, const std::string& name, const std::vector<xy_type>& v,
                      const TGround& ground);
  void Build_Road(const TState& st, pugi::xml_node parent, const std::string& name, const std::vector<xy_type>& v,
                  const TGround& ground);
  void Build_Wall(const TState& st, pugi::xml_node parent, const std::string& name, const std::vector<xy_type>& v,
                  const TGround& ground);
};
