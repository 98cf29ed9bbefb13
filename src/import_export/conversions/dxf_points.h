#pragma once

#include <cstdint>
#include <string>

class TSuperGrid;

// The vertices of a DXF drawing as XYZ points: points, lines, old-style
// polylines (VERTEX ... SEQEND) and lightweight polylines of the ENTITIES
// section, optionally with evenly spaced points added along every segment,
// written into three datasheet columns or as a delimited text file. Other
// entities (arcs, circles, texts, block references ...) give no points; they
// are counted and named in the run log.
struct TDxfPointOptions {
  std::string Input_File;
  // Text output: the file and the delimiter's character code; otherwise the
  // points go into the datasheet's columns from First_Row on.
  bool Text_Output = false;
  std::string Text_File;
  int Delimiter = 9;
  std::int32_t X_Column = 2, Y_Column = 3, Z_Column = 4, First_Row = 2;
  // Every n-th point is kept (1: all of them).
  std::int32_t Decimation_Interval = 1;
  // Distance between added points along segments; 0 or less adds none.
  double Spacing = -1;
};

// What an extraction found.
struct TDxfPointCounts {
  std::int64_t Written = 0;
  // Points whose x or y could not be read.
  std::int64_t Unreadable = 0;
  // Entities of kinds that hold no points for this extraction.
  std::int64_t Skipped_Entities = 0;
};

struct TImportFormat;

// The import layer's row of DXF points: a datasheet is filled through it.
inline constexpr const char* Dxf_Points_Format_Name = "DXF points";
const TImportFormat& Dxf_Points_Format();

// Into the datasheet (through the import layer): the points fill a fresh
// sheet, X, Y and Z titled in their columns. The drawing is refused whole,
// with the reason on screen (a script's stderr) and in ImportError.log and
// the sheet left as it was, when it cannot be read, is damaged, holds a
// point whose x or y does not read, or holds no point at all.
// As text: false, with the reason reported, when the file cannot be read, is damaged
// (a group code that is no number, a file cut short inside its entities) or
// the text file cannot be written, and when cancelled; nothing is then
// written to the sheet or the text file. A file without an ENTITIES section
// gives no points.
bool Extract_DXF_Points(TSuperGrid* sheet, const TDxfPointOptions& options, TDxfPointCounts* counts = nullptr);
