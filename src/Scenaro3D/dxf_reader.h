#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"

// Reads the drawing entities of an ASCII DXF file into a scene document:
// the scene (saved by the viewer to a scratch file) gains one group named
// after the DXF file under its data group, and every accepted entity becomes
// one element of that group: LINE a line, LWPOLYLINE and POLYLINE a
// polyline, SOLID and 3DFACE one or two triangles, CIRCLE a disk, a polygon
// mesh a polygon or two groups of grid lines, a polyface mesh its faces as
// triangles. Text, arcs, blocks, inserts and other kinds are passed over
// with a warning. Only the text form of DXF is read.

enum TDXFEnt {
  dtSkip, dtLine, dtMText, dtText, dtLWPolyline, dtPolyline, dtVertex, dtEnt, dtEndDxf, dtEndSec, dtSeqEnd,
  dtX, dtY, dtZ, dtColor, dtSize, dtMTextAlign, dtHTextAlign, dtVTextAlign, dtPolylineBit, dtLayer, dtString,
  dtAngle, dtSolid, dtCircle
};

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
  // goes to `result`. On an abort raises the message of its reason.
  void Process_DXF(std::string& result);

  // Asked at the first pair of each entity kind that is not read, while
  // warnings are on: the text of the warning box; true answers Abort, false
  // Ignore (warnings then stay off for the rest of the file). Without it the
  // warning goes to the run log and the import goes on.
  std::function<bool(const std::string& message)> OnUnexpectedEntity;

  pugi::xml_document& XML() { return m_xml; }
  pugi::xml_node DataNode;

 private:
  void Read_Item();
  double Get_r_type();
  std::int32_t Get_Integer();
  TColor Get_Color();
  std::string Get_String() const { return curr_value; }
  bool entity_done() const;
  double z_of(double file_z) const;
  void pass_over();
  pugi::xml_node add_element(pugi::xml_node parent, const char* tag, const std::string& name, TColor colour);
  void process_line();
  void Process_LWPolyline();
  void Process_Polyline();
  void Process_Polyline_Vertex();
  void Process_Polyline_End();
  void Process_Solid();
  void Process_Circle();

  std::string src_name;
  std::vector<std::string> DXF;
  pugi::xml_document m_xml;
  std::size_t Line = 0;
  std::size_t value_line = 0;  // 1-based line of the last value read
  std::int32_t curr_code = 0;
  std::string curr_value;
  TDXFEnt curr_type = dtSkip;
  bool abort = false;
  std::int32_t err_code = -1;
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
