#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"

class TDxfEntityReader;
struct TDxfEntity;
struct TDxfGroup;

// Reads the drawing entities of an ASCII DXF file into a scene document:
// the scene (saved by the viewer to a scratch file) gains one group named
// after the DXF file under its data group, and every accepted entity becomes
// one element of that group: LINE a line, LWPOLYLINE and POLYLINE a
// polyline, SOLID and 3DFACE one or two triangles, CIRCLE a disk, a polygon
// mesh a polygon or two groups of grid lines, a polyface mesh its faces as
// triangles. Text, arcs, blocks, inserts and other kinds are passed over
// with a warning. Only the text form of DXF is read, by the program's one
// DXF reader (core/dxf_reader.h), which the 2D plot import shares.
class TDxf_Reader {
 public:
  // Loads the DXF file and the scene file (deleting the scene file) and adds
  // the group for the DXF file. Raises "<reason> - Opening <name>" when the
  // DXF file cannot be read and "Unable to find the Data Node" when the
  // scene has no group.
  TDxf_Reader(const std::string& scene_file, TColor DefClr, double VOffset, bool THreeD, const std::string& src_name);
  ~TDxf_Reader();
  TDxf_Reader(const TDxf_Reader&) = delete;
  TDxf_Reader& operator=(const TDxf_Reader&) = delete;

  // Converts the file and saves the scene to a new scratch file, whose name
  // goes to `result`. On an abort (an unreadable number or group code, a
  // vertex without its position, the user's Abort, a cancel, a file cut
  // short inside its entities) raises the message of its reason and writes
  // nothing.
  void Process_DXF(std::string& result);

  // Asked at the first pair of each entity kind that is not read, while
  // warnings are on: the text of the warning box; true answers Abort, false
  // Ignore (warnings then stay off for the rest of the file). Without it the
  // warning goes to the run log and the import goes on.
  std::function<bool(const std::string& message)> OnUnexpectedEntity;

  pugi::xml_document& XML() { return m_xml; }
  pugi::xml_node DataNode;

 private:
  double Get_r_type(const TDxfGroup& group);
  std::int32_t Get_Integer(const TDxfGroup& group);
  TColor Get_Color(const TDxfGroup& group) const;
  double z_of(double file_z) const;
  void pass_over(const TDxfEntity& entity);
  pugi::xml_node add_element(pugi::xml_node parent, const char* tag, const std::string& name, TColor colour);
  void process_line(const TDxfEntity& entity);
  void Process_LWPolyline(const TDxfEntity& entity);
  void Process_Polyline(const TDxfEntity& entity);
  void Process_Polyline_Vertex(const TDxfEntity& entity);
  void Process_Polyline_End();
  void Process_Solid(const TDxfEntity& entity);
  void Process_Circle(const TDxfEntity& entity);

  std::string src_name;
  std::unique_ptr<TDxfEntityReader> DXF;
  pugi::xml_document m_xml;
  bool abort = false;
  // The reason of an abort: -1 none (the user's Abort, a vertex without its
  // position), 1 an invalid real number, 2 an invalid integer; with the line
  // and value it names.
  std::int32_t err_code = -1;
  std::size_t err_line = 0;
  std::string err_value;
  TColor DefClr;
  bool THreeD;
  double VOffset;
  bool warnings = true;

  // The open POLYLINE.
  bool pline = false;
  double PolyZ = 0;
  std::int32_t PolyCnt = 0;
  TColor PolyColor = 0;
  std::string PolyLayer;
  std::int32_t Closed = 0;
  bool PolyMesh = false;
  bool PolyFace = false;
  std::int32_t MVertexCnt = 0, NVertexCnt = 0, PolyMeshCntr = 0;
  struct TMeshPoint {
    double x, y, z;
  };
  std::vector<TMeshPoint> PolyArray;
  std::vector<std::vector<std::int32_t>> PolyFaces;
  double xO = 0, yO = 0;
  bool First = false;
  pugi::xml_node xPoly;
};
