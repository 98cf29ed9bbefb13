#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"

class S2D_Object;

// The profile of a grid surface (typically the ground) along one traverse
// segment, drawn as polylines on a section page: document x is the panel's
// left edge plus the distance from the segment's start, document y the
// surface elevation. Null samples, and with clip those above clip_z, break
// the line.
class TSurface_Profile {
 public:
  // False when the grid file is missing (said in the progress window), does
  // not load or gives no samples along the segment.
  bool Add(S2D_Object& S2D, const std::string& Grid_Name, const LType& Line_Style, std::int32_t Smoothing,
           bool Add_Labels, const std::string& Label_Caption, TColor Label_Color, double Label_Size,
           double Label_Spacing, bool Label_Opaque, TColor Label_Background, bool Add_Symbols,
           std::int32_t Symbol_Type, const symbol_rec& Sym, double Symbol_Size, double Symbol_Spacing, double x1,
           double y1, double x2, double y2, double x_min_local, bool clip, double clip_z);
};
