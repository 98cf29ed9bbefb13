/*
 * Reads the datasheet's points, triangulates them and draws the result layer by layer into a new
 * S2D_Object. Two point sets are kept: one with Z feeds the triangulation, the other supplies the
 * symbols and labels. The triangulation is written once to a memory stream, which then serves the
 * colour bands, the network and the contour lines in turn. Reading, the point count and the
 * confirmation of the intervals come before the plot is created, so a refusal there leaves S2D as
 * it was.
 */
#include "tools/maps/quick_triangulation_map.h"

#include <cmath>

#include "core/stream_lists.h"
#include "core/zardoz.h"
#include "maps/bitmap_plotting.h"
#include "maps/contour_confirmation.h"
#include "maps/grid_map.h"
#include "maps/megacon_object.h"
#include "maps/point_map.h"
#include "maps/tricon_object.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/grid/triangulation.h"
#include "modeling/points/declustering.h"
#include "plot2d/s2d_object.h"

namespace {

constexpr const char* Layer_Name = "Map";

// The triangles of a triangulation stream (a 72-byte header, then three
// X, Y, Z corners a record) into the list.
void Read_Triangles(TOVMemoryStream& stream, TTriangleList& triangles) {
  triangles.Clear();
  // The header is as long as one record, nine 8-byte doubles or 72 bytes, so seeking one record
  // size lands on the first triangle. The seek also lets the same stream be read again from the
  // start.
  stream.Seek(TTriangleList::Record_Size, TSeekOrigin::Beginning);
  double v[9];
  // A short read ends the loop, so an incomplete record at the end adds no triangle.
  while (stream.Read(v, sizeof v) == static_cast<std::int64_t>(sizeof v))
    triangles.Add(xyz_type{v[0], v[1], v[2]}, xyz_type{v[3], v[4], v[5]}, xyz_type{v[6], v[7], v[8]});
}

}  // namespace

TTriMap::TTriMap(TSuperGrid& datasheet, const TTriMapOptions& options) : m_sheet(datasheet), m_options(options) {}

TTriMap::~TTriMap() = default;

bool TTriMap::Process() {
  // Not const, because the confirmation below may set the contour intervals in this copy of the
  // options.
  TTriMapOptions& o = m_options;
  const bool contoured = o.Include_Contour_Lines || o.Include_Color_Shading;
  const std::int32_t z_column = contoured || o.Z_Filter ? o.Z_Column : -1;
  TParticles points, xy_points;
  points.Initialize(XYZ_Particles);
  xy_points.Initialize(XYZ_Particles);
  if (!Extract_XYZ_Particles(o.X_Column, o.Y_Column, z_column, -1, -1, false, 3, false, points, o.Threads))
    return false;
  // The symbols come from this second set, so edge points interpolated into the first one get
  // neither symbol nor label.
  if (!Extract_XYZ_Particles(o.X_Column, o.Y_Column, -1, -1, -1, false, 1, false, xy_points, o.Threads)) return false;
  // Taken before edge points are added and points declustered, so the bands and the legend share
  // the range for which the intervals were confirmed.
  const double z_min = points.Z3.Min, z_max = points.Z3.Max;
  // A cancelled map is not handed over as a finished one.
  if (Zardoz_Cancelled) return false;
  if (o.Include_Contour_Lines && points.Population < 4) {
    Zardoz_Error("Contour lines need at least 4 data points; the datasheet gives " +
                 std::to_string(points.Population) + ".");
    return false;
  }
  if (!Confirm_Contour_Settings(contoured, z_min, z_max, o.Contours)) return false;
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  S2D_Object& plot = *S2D;
  if (!Plot_Bitmap_Into_Diagram(Layer_Name, o.Background, plot)) return false;
  if (Zardoz_Cancelled) return false;

  const std::string layer = Layer_Name;
  // Triangulation serves lines and shading; with both off, the network is not drawn either and the
  // map goes straight on to its points.
  if (contoured) {
    if (o.Interpolate_Edge_Points) Add_Interpolated_Edge_Points(points);
    if (!points.Decluster_XYZ(Distance_Weighted_Declustering, 10, false)) return false;
    TOVMemoryStream stream("quick_triangulation_map", "Process");
    Triangulate_Points(points, stream, o.Threads);
    if (o.Include_Color_Shading) {
      Zardoz_Show_Line("Color shading ...");
      // The colour fill takes the plot's triangle list as its own.
      Read_Triangles(stream, plot.TriangleList);
      Save_Colorfill_Bands(plot, plot.Layer_Number(layer + ".Color Filled Contours"), z_min, z_max, o.Contours.fill);
      Zardoz_Show_Line("Triangles have been processed.");
    }
    if (o.Include_Network)
      plot.save_triangle_network(plot.Layer_Number(layer + ".Triangle Network"), o.Network_Style, stream);
    Zardoz_Show_Line("Contouring triangles ...");
    // The contour builder follows the CONTOURS options: no lines when they
    // are off.
    TTriangleList triangles("quick_triangulation_map", "Process");
    // A second list is filled from the stream, which leaves the plot's own triangle list to the
    // colour fill.
    Read_Triangles(stream, triangles);
    Contour_Triangles_Into_Diagram(triangles, plot, plot.Layer_Number(layer + ".Contours"), o.Contours.lines);
  }
  if (Zardoz_Cancelled) return false;

  TPointMap symbols(o.Points);
  const auto diagonal = [](double x_min, double x_max, double y_min, double y_max) {
    return std::hypot(x_max - x_min, y_max - y_min);
  };
  // Any other Dimensioning value leaves the preset range unset. A project 3000 wide and 4000 high
  // gives a range of hypot(3000, 4000) = 5000.
  if (o.Dimensioning == 1) {
    const Rectangle_Type project = Diagram_Project_XY();
    symbols.use_preset_range_for_size = true;
    symbols.preset_range_for_size = diagonal(project.X_Min, project.X_Max, project.Y_Min, project.Y_Max);
  } else if (o.Dimensioning == 2) {
    symbols.use_preset_range_for_size = true;
    symbols.preset_range_for_size = diagonal(points.X3.Min, points.X3.Max, points.Y3.Min, points.Y3.Max);
  } else if (o.Dimensioning == 3) {
    symbols.use_preset_range_for_size = true;
    symbols.preset_range_for_size = diagonal(o.Border_X_Min, o.Border_X_Max, o.Border_Y_Min, o.Border_Y_Max);
  }
  if (!symbols.create_symbol_map(xy_points, m_sheet, plot, plot.Layer_Number("Points"), false, 0, 0, 0, 0,
                                 o.Plot_Symbols, o.Plot_Labels) ||
      Zardoz_Cancelled)
    return false;
  if (o.Border) plot.save_perimeter_annotation(Layer_Name, *o.Border);
  // The legend explains the colour bands, so it needs the shading switched on as well.
  if (o.Include_Color_Shading && o.Include_Legend)
    Save_Grid_Color_Legend(plot, plot.Layer_Number(layer + ".Color Legend"), z_min, z_max, o.Legend_Title, o.Legend,
                           o.Contours.fill);
  Zardoz_Show_Line("Cleaning memory ...");
  return true;
}
