// The design of the 3D borehole logs taken into the object: sizes given in
// percent become scene units here, once, and the data tracks' value ranges
// and the depth spacings are derived.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ranges.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "strip_logs/logs3d/borehole_object_3d.h"

// Copies the design into the object, then scales its percentages in place, so the design passed in
// must be the raw one: handing the object its own options would scale them twice. Column edges and
// tick widths are derived last because they need the scaled lengths. A failed range scan returns
// false at once, leaving spacings, edges and ticks unset by this call.
bool borehole_object_3d::Initialize(const TLog3D_Options& design) {
  static_cast<TLog3D_Options&>(*this) = design;
  // Without Outfo the size is 0, and every length scaled below becomes 0.
  vertical_diagonal = Outfo ? Outfo->Project_Size(Size_3D) : 0;
  // The design's sizes are percentages of the project's 3D size.
  const double size = 0.01 * vertical_diagonal;
  // With a 3D size of 2000, a setting of 5 becomes 100 scene units.
  for (double* length : {&title_vertical_offset, &axis_radius, &depth_labels_tick_width, &depth_labels_offset,
                         &lith.contact_radius, &vector_tube_radius, &vector_cone_radius, &vector_cone_height,
                         &bitmap_border_tube_radius, &column_title_offset, &entity_label_offset})
    *length *= size;
  for (log_type* column : {&depthbar, &lith, &strat, &construction, &idata[0], &idata[1], &idata[2], &idata[3],
                           &tdata[0], &tdata[1], &tdata[2], &tdata[3], &pdata[0], &pdata[1], &pdata[2], &pdata[3],
                           &fractures, &aquifers, &vectors, &colors, &bitmaps, &patterns, &symbols}) {
    column->offset_distance *= size;
    column->radius *= size;
  }

  Zardoz_Show_Line("Scanning all logs to determine curve and/or bargraph ranges.");
  // Only included tracks are scanned, so a track that is switched off cannot fail the call.
  for (int n = 0; n < 4; ++n)
    if (idata[n].include && !Get_Track_Depth_Limits(0, idat[n].Info)) return false;
  for (int n = 0; n < 4; ++n)
    if (tdata[n].include && !Get_Track_Depth_Limits(1, tdat[n].Info)) return false;
  for (int n = 0; n < 4; ++n)
    if (pdata[n].include && !Get_Track_Depth_Limits(2, pdat[n].Info)) return false;

  if (depth_labels_automatic) {
    const double z_min = dm ? dm->GetFloat("Dimensions", "Zmin", -1.7E308) : -1.7E308;
    const double z_max = dm ? dm->GetFloat("Dimensions", "Zmax", -1.7E308) : -1.7E308;
    Nice_Contour_Interval(40, minor_depth_spacing, major_depth_spacing, z_min, z_max);
  } else {
    // A fixed interval of 50 gives minor steps of 10.
    major_depth_spacing = depth_labels_interval;
    minor_depth_spacing = depth_labels_interval / 5;
  }

  for (log_type* column : {&lith, &strat, &construction, &fractures, &aquifers, &vectors, &colors, &bitmaps, &symbols,
                           &patterns, &idata[0], &idata[1], &idata[2], &idata[3], &tdata[0], &tdata[1], &tdata[2],
                           &tdata[3], &pdata[0], &pdata[1], &pdata[2], &pdata[3]}) {
    // The left edge stops at the borehole path: offset 3 with radius 5 gives edges 0 and 8, not -2
    // and 8.
    column->left = std::max(0.0, column->offset_distance - column->radius);
    column->right = column->offset_distance + column->radius;
  }

  if (depthbar.include) {
    // Uses the tick width already scaled above; ticks extend to the left only.
    major_tick_width = depth_labels_tick_width;
    minor_tick_width = major_tick_width / 2;
    major_tick_left = major_tick_width;
    major_tick_right = 0;
    minor_tick_left = minor_tick_width;
    minor_tick_right = 0;
  }
  return true;
}
