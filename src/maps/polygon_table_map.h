#pragma once

#include <memory>
#include <string>

#include "core/drawing_attributes.h"

class S2D_Object;

// One polygon lookup table of the project drawn as a map of its own: the
// caller sets the table, the border line and the fill colour, and Process
// makes the document.
class TPolyPlot {
 public:
  TPolyPlot();
  ~TPolyPlot();

  std::string polygon_table_name;
  LType border_ltype{};
  TColor polygon_fill_color = 0;
  // The document made by Process; the caller takes it.
  std::unique_ptr<S2D_Object> S2D;

  // A new map document with the polygon bordered and filled (a white fill
  // leaves it unfilled). A missing table is reported and leaves the map
  // empty. Always true.
  bool Process();
};
