#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

// The one writer layer of ASCII DXF files: groups (a code line and a value
// line, each ending in CR LF), sections, tables and the entities the
// program writes, for the 2D plot export, the 3D scene export and the grid
// mesh export. The writers keep the number forms their files have always
// had; everything else (string values in the code page DXF readers assume,
// comments, table and entity layouts) is written here once.

enum class TDxfRealForm {
  // 15 significant digits, "E", the exponent's sign and four digits, a
  // blank before positive numbers: " 1.50000000000000E+0000".
  Scientific,
  // Fixed, exactly 15 decimals: "-12.500000000000000".
  Fixed15,
};

struct TDxfFileForm {
  // Group codes right-aligned in three characters ("  0", " 10").
  bool Right_Aligned_Codes = false;
  TDxfRealForm Reals = TDxfRealForm::Scientific;
};

// A real number in the scientific form (a non-finite value is written as 0,
// and -0 as 0).
std::string Dxf_Real(double value);

// Where a TEXT entity stands. DXF places a text by its insertion point, the
// start of its baseline (group 10), and, for every alignment other than left
// on the baseline, also by its alignment point (group 11), to which the
// alignment codes (groups 72 and 73) refer. CAD programs draw aligned text
// from the alignment point, but GIS readers place every text at group 10, so
// group 10 is the true start of the baseline worked out from the alignment,
// the height and the text's width, never a stand-in point.
enum class TDxfTextHorizontal { Left = 0, Center = 1, Right = 2 };
enum class TDxfTextVertical { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

struct TDxfTextPlacement {
  // The alignment point; for text left-aligned on its baseline the
  // insertion point itself.
  double X = 0, Y = 0;
  // The text height (group 40): the height of the capitals.
  double Height = 0;
  // The advance width of the text at that height in the font it is drawn with.
  double Width = 0;
  // How far the font reaches below the baseline at that height (for text
  // aligned on its bottom).
  double Descent = 0;
  // Degrees counter-clockwise from the X axis (group 50).
  double Rotation = 0;
  TDxfTextHorizontal Horizontal = TDxfTextHorizontal::Left;
  TDxfTextVertical Vertical = TDxfTextVertical::Baseline;
};

// The insertion point (group 10) of a placed text: the alignment point moved
// back along the reading direction by the part of the width before it, and
// across it from the alignment line to the baseline.
xy_type Dxf_Text_Insertion_Point(const TDxfTextPlacement& text);

// The group order of a POLYLINE entity's header. DXF readers take the
// groups of an entity in any order, but each export keeps the order its
// files have always had, so that files written before and after compare.
enum class TDxfPolylineOrder {
  // The 3D exports (scene, grid mesh): 8, 62, 66, 10, 20, 30, 70, 71, 72,
  // 40, 41.
  Scene,
  // The 2D plot export: 8, 10, 20, 70, 30, 62, 6, 40, 41, 66.
  Plot,
  // The 2D plot export's filled disc: the colour before the origin.
  Plot_Colour_First,
};

// The header of a POLYLINE entity: its VERTEX entities and a SEQEND follow
// (group 66 says so). The origin (groups 10, 20) is always 0, 0.
struct TDxfPolyline {
  std::string_view Layer;
  // Group 62; none: the layer's colour.
  std::optional<std::int64_t> Colour;
  // Group 70: 1 closed, 8 a 3D polyline, 16 a polygon mesh, 128 the line
  // type pattern runs on around vertices.
  std::int64_t Flags = 0;
  // Group 30 of the origin, the elevation of a 2D polyline.
  std::optional<double> Elevation;
  // Group 6 when not empty.
  std::string_view Line_Type;
  // Groups 40 and 41, the starting and ending width.
  std::optional<double> Width;
  // Groups 71 and 72 of a polygon mesh: the vertex counts in M and in N.
  std::optional<std::int64_t> Mesh_M, Mesh_N;
};

// A VERTEX entity: 8, 62, 10, 20, 30, 70 (the optional ones when given).
struct TDxfVertex {
  std::string_view Layer;
  std::optional<std::int64_t> Colour;
  double X = 0, Y = 0;
  std::optional<double> Z;
  // 32 a 3D polyline's vertex, 64 a polygon mesh's.
  std::optional<std::int64_t> Flags;
};

class TDxfGroupWriter {
 public:
  explicit TDxfGroupWriter(TDxfFileForm form = {});

  // A string value, in the code page DXF readers assume for a file without
  // a declared one: characters the code page lacks as "\U+XXXX" escapes,
  // control characters as blanks. Layer names (group 8) are remembered.
  void Text(int code, std::string_view value);
  void Integer(int code, std::int64_t value);
  void Real(int code, double value);
  // A group 999 comment: "--- " + title + " " and "-" up to 80 characters.
  void Comment(std::string_view title);

  // 0 SECTION, 2 name; and 0 ENDSEC.
  void Begin_Section(std::string_view name);
  void End_Section();
  // 0 EOF.
  void End_File();
  // 0 TABLE, 2 name, 70 the count; and 0 ENDTAB.
  void Begin_Table(std::string_view name, std::int64_t count);
  void End_Table();
  // A LAYER table entry: 0 LAYER, 2 name, 62 colour, 6 line type, 70 0.
  void Layer_Entry(std::string_view name, std::int64_t colour, std::string_view line_type);
  // A STYLE table entry of a text style whose font file has its name:
  // 0 STYLE, 2 name, 70 0, 40 height, 41 1.0, 50 0.0, 71 0, 42 0.2, 3 name,
  // 4 empty.
  void Text_Style_Entry(std::string_view name, double height);
  // The position groups of a TEXT entity: 10, 20 (and 30 at `z` when
  // given) the insertion point; for aligned text then 11, 21 (, 31) the
  // alignment point.
  void Text_Position(const TDxfTextPlacement& text, const double* z = nullptr);
  // The entities of polylines and faces, as every export writes them.
  void Polyline(const TDxfPolyline& polyline, TDxfPolylineOrder order);
  void Vertex(const TDxfVertex& vertex);
  // 0 SEQEND, the end of a polyline's vertices.
  void Sequence_End();
  // A 3DFACE: 8, 62, each corner's 1k, 2k, 3k groups in turn, then 70
  // (the invisible edges) when given. A triangle repeats a corner.
  void Face(std::string_view layer, std::int64_t colour, const xyz_type (&corners)[4],
            std::optional<std::int64_t> edge_flags = std::nullopt);

  // A point variable of the HEADER section: 9 name, 10 x, 20 y (, 30 z).
  void Header_Point(std::string_view name, double x, double y);
  void Header_Point(std::string_view name, double x, double y, double z);

  // For a file written in pieces: from now on, whenever a megabyte has
  // gathered, it goes to the sink; Flush hands over the rest.
  void Set_Sink(std::function<void(std::string_view bytes)> sink);
  void Flush();

  // What was written and not yet taken.
  const std::string& Bytes() const { return m_text; }
  // Hands over what was written so far (for a file written in pieces).
  std::string Take();
  // The layer names the groups 8 carried (as given, before the code page),
  // in order of first use.
  const std::vector<std::string>& Layers_Used() const { return m_layers; }

 private:
  void code(int group);
  void value(std::string_view text);

  TDxfFileForm m_form;
  std::string m_text;
  std::function<void(std::string_view bytes)> m_sink;
  std::vector<std::string> m_layers;
  std::string m_last_layer;
};

// The DXF colour index of a 24-bit colour (red in the low byte) for 2D
// plots: the palette's own colours exactly, greys by level, other colours
// as Dxf_Colour_Number.
std::int32_t Dxf_Color_Index(TColor color);
// The colour index of a colour by hue and saturation (what scenes use for
// every colour): 7 for dark or unsaturated colours, else one of 24 hues,
// the paler variant for saturations below one half.
int Dxf_Colour_Number(TColor colour);
// A layer name of a 2D plot export: the characters DXF readers refuse
// replaced by "_".
std::string Dxf_Clean_Layer_Name(const std::string& name);
// A caption made fit for a layer name of a scene export: the characters DXF
// forbids in names dropped, blanks trimmed, "0" when nothing remains.
std::string Dxf_Layer_Name(const std::string& caption);
