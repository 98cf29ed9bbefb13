#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "plot2d/legend_builder.h"

class g_object;

// One fault found while compiling: where it is (file, line counted from 1,
// the offending token, empty when a field is missing) and what is wrong.
struct TAGL_Error {
  std::string File;
  std::int32_t Line = 0;
  std::string Token;
  std::string Message;
  // "<file>:<line>: <message>", the way compilers print it.
  std::string Text() const;
};

// The ASCII Graphics Language: a plain text file of drawing commands
// (circles, lines, polylines, filled polygons, symbols, labels, grids, scale
// bars, legends, text tables, images and colour-filled triangles) in map
// coordinates, compiled into primitives of a 2D plot document on its
// "Default" layer.
//
// The language is user input, so the compiler reads on to the end of the
// file whatever it meets: a command with a field it cannot read is left out
// and the fault is recorded with its file, line and token; when the file is
// done every fault is reported together. The primitives of the good
// commands stay in the document.
class AGL_Compiler_Object {
 public:
  // The document stays the caller's; the lithology and stratigraphy legends
  // a file asks for are laid out as the command read them.
  AGL_Compiler_Object(g_object* AnR2D, const TPlot_Legends& legends);

  // True when the file was compiled without a fault; false when it does not
  // exist or held faults (all of them reported, and kept in Errors).
  bool Process(const std::string& Input_File_Name);
  const std::vector<TAGL_Error>& Errors() const { return errors; }

 private:
  g_object* R2D;
  TPlot_Legends legends;
  // The drawing state of one run.
  TColor current_color = 0;
  std::int32_t pen_width = 1;
  std::int32_t pen_style = 0;
  std::vector<TAGL_Error> errors;
  std::string file_name;

  LType pen() const;

  // The commands by what they do: a pen or colour for what follows, a shape
  // drawn from the fields of its line, a block whose points, triangles or
  // table rows are read from the lines after it, and the layout items
  // (legends, grid, scale bar, image).
  struct TAglStep;
  void Set_Pen(TAglStep& step);
  void Draw_Shape(TAglStep& step);
  void Draw_Block(TAglStep& step);
  bool Read_Points(TAglStep& step, bool ring);
  void Draw_Layout_Item(TAglStep& step);
};
