#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "maps/contour_options.h"

class TGPrime;
class TTriangleList;

// Contour lines through a triangle network, drawn into a 2D plot document:
// for every level each triangle is intersected, the fragments are joined into
// lines on an integer lattice (exact end-point matching), densified and
// smoothed, and each line becomes a polyline whose caption is the level's
// label. The options are the contour-line options the object is made with,
// which a caller may adjust before contouring.
class tricon_object {
 public:
  bool include_contours = false;
  std::int32_t smoothing_factor = 0;
  int contouring_style = 0;
  std::string contour_lookup_table;
  double contour_interval = 0;
  bool contours_skip_lows = false;
  double contours_low_cutoff = 0;
  bool contours_skip_highs = false;
  double contours_high_cutoff = 0;
  LType unlabeled_contour_ltype;
  bool label_contours = false;
  double labeling_interval = 0;
  LType labeled_contour_ltype;
  TColor font_color = 0;
  double font_size = 0;
  bool opaque = false;
  TColor opaque_color = 0;
  double contour_label_spacing = 0;
  bool automatic_decimals = false;
  int contour_label_decimals = 0;
  bool logarithmic_subdivisions = false;
  std::int32_t max_segment_length = 500;
  bool skip_zero_contour = false;

  explicit tricon_object(const TContour_Line_Options& options);
  virtual ~tricon_object() = default;

  // Contours every triangle of the list into plt on the layer with that ID.
  // The lattice coordinates are worked on a copy, so the list stays fit for
  // drawing. A network without X or Y extent draws nothing.
  void contour_triangles(TTriangleList& triangle_array, TGPrime& plt, std::int64_t layer_number);
};

void Contour_Triangles_Into_Diagram(TTriangleList& triangle_array, TGPrime& plt, std::int64_t layer_number,
                                    const TContour_Line_Options& options);
