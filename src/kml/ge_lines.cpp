#include "kml/ge_lines.h"

#include "core/zardoz.h"
#include "modeling/points/particles.h"
#include "modeling/streams/xyz_loader.h"

namespace {

TKmlPoints ge_points_of(const TParticles& particles) {
  TKmlPoints points;
  points.reserve(static_cast<std::size_t>(particles.Population));
  for (std::int32_t i = 0; i < particles.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    points.push_back({particles.X3.Dat[k], particles.Y3.Dat[k], particles.Z3.Dat[k]});
  }
  return points;
}

// The points of a datasheet file in longitude, latitude and metres; false
// when it holds fewer than the minimum.
bool ge_load_file_points(const std::string& file_name, bool override_elevations, double elevation,
                         std::int32_t smoothing, bool resample, bool resample_anchored, std::int32_t minimum,
                         TKmlPoints& points) {
  TParticles particles;
  particles.Initialize(XYZ_Particles);
  const bool loaded = Load_Datasheet_File_Particles(file_name, particles, override_elevations, Linear_Meters, XY_DD,
                                                    smoothing, resample_anchored, resample, minimum, elevation);
  points = ge_points_of(particles);
  return loaded;
}

// A tube from each vertex to the next, both ends the radius, capped. False
// when the user cancelled on the way.
bool ge_pipe(kml_writer_object& writer, const TKmlPoints& points, double radius, TColor color,
             std::int32_t altitude_mode) {
  for (std::size_t k = 1; k < points.size(); ++k) {
    const xyz_type& a = points[k - 1];
    const xyz_type& b = points[k];
    writer.tube("", a.X, a.Y, a.Z, radius, b.X, b.Y, b.Z, radius, color, true, altitude_mode, false, "", clWhite, 1, 0,
                0, 0, 100);
    Zardoz_Progress(static_cast<std::int64_t>(k), static_cast<std::int64_t>(points.size()));
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

}  // namespace

void Ge_Smooth_Points(TKmlPoints& points, std::int32_t smoothing) {
  if (smoothing <= 0 || points.size() < 3) return;
  TParticles particles;
  particles.Initialize(XYZ_Particles);
  std::int32_t id = 0;
  for (const xyz_type& p : points) particles.Add_XYZ(++id, p);
  particles.XY_Smooth(smoothing, true);
  points = ge_points_of(particles);
}

// --- Lines ---

TGE_Lines::TGE_Lines(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                     const TGeLinesOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Lines::Process() {
  const TGeLinesOptions& o = m_options;
  if (o.Fixed_Color)
    DefConst(Color, static_cast<std::int32_t>(o.Color));
  else
    DefCol(Color, o.Color_Column, false);
  if (o.Name_Column > 0) DefCol(Name, o.Name_Column, false);
  if (o.Fixed_Width)
    DefConst(Thickness, o.Width);
  else
    DefCol(Thickness, o.Width_Column, Units_Undefined, false, false);
  DefCol(XY1, o.X1_Column, XY_DD, true, true, o.Y1_Column);
  DefCol(XY2, o.X2_Column, XY_DD, true, true, o.Y2_Column);
  if (o.Altitude_Mode != Kml_Clamp_To_Ground && !o.Fixed_Elevations) {
    DefCol(Z1, o.Z1_Column, Linear_Meters, true, false);
    DefCol(Z2, o.Z2_Column, Linear_Meters, true, false);
  }
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_Lines::Process_Row() {
  const TGeLinesOptions& o = m_options;
  double z1 = 0, z2 = 0;
  if (o.Altitude_Mode != Kml_Clamp_To_Ground) {
    z1 = o.Fixed_Elevations ? o.Fixed_Elevation : Z1.Value;
    z2 = o.Fixed_Elevations ? o.Fixed_Elevation : Z2.Value;
  }
  line(Name.Value, XY1.X, XY1.Y, z1, XY2.X, XY2.Y, z2, static_cast<TColor>(Color.Value), o.Opacity, Thickness.Value,
       o.Altitude_Mode, o.Extrude);
}

// --- One polyline ---

TGE_Polyline::TGE_Polyline(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                           const TGePolylineOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Polyline::Process() {
  const TGePolylineOptions& o = m_options;
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  if (o.Altitude_Mode == Kml_Clamp_To_Ground)
    DefConst(Z1, 0.0);
  else if (o.Fixed_Elevations)
    DefConst(Z1, o.Fixed_Elevation);
  else
    DefCol(Z1, o.Z_Column, Linear_Meters, true, false);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (!processed) return false;
  // A line needs two points; with fewer the document is finished without one.
  if (Particles.size() > 1)
    polyline("", Particles, true, o.Line_Color, 100, o.Line_Thickness, o.Extrude, o.Fill_Color, o.Opacity,
             o.Altitude_Mode, o.Extrude, true);
  Finalize();
  return true;
}

void TGE_Polyline::Process_Row() { Particles.push_back({XY.X, XY.Y, Z1.Value}); }

// --- Polylines from files ---

TGE_Polylines::TGE_Polylines(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                             const TGePolylinesOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Polylines::Process() {
  const TGePolylinesOptions& o = m_options;
  DefCol(Name, o.Name_Column, false);
  DefCol(File_Name, o.File_Column, true);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_Polylines::Process_Row() {
  const TGePolylinesOptions& o = m_options;
  start_folder(Name.Value);
  TKmlPoints points;
  if (ge_load_file_points(File_Name.Value, o.Override_Elevations, o.Elevation, 0, false, false, 2, points))
    polyline(Name.Value, points, true, o.Line_Color, 100, o.Line_Thickness, true, o.Fill_Color, 100, o.Altitude_Mode,
             o.Extrude, true);
  close_folder();
}

// --- One polygon ---

TGE_Polygon::TGE_Polygon(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                         const TGePolygonOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Polygon::Process() {
  const TGePolygonOptions& o = m_options;
  DefCol(xy, o.X_Column, XY_DD, true, true, o.Y_Column);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (!processed) return false;
  polygon("Polygon", Particles, o.Include_Line, o.Line_Color, 100, o.Line_Thickness, o.Polyfill, o.Polyfill_Color,
          o.Polyfill_Opacity, o.Altitude_Mode, o.Extrude, true, "", 1);
  Finalize();
  return true;
}

void TGE_Polygon::Process_Row() { Particles.push_back({xy.X, xy.Y, m_options.Altitude}); }

// --- Polygons from files ---

TGE_Polygons::TGE_Polygons(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                           const TGePolygonsOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Polygons::Process() {
  const TGePolygonsOptions& o = m_options;
  DefCol(Name, o.Name_Column, false);
  DefCol(File_Name, o.File_Name_Column, true);
  DefCol(Perimeter_Color, o.Perimeter_Color_Column, false);
  DefCol(Fill_Color, o.Fill_Color_Column, false);
  Define(Hotlink, o.Hotlink);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_Polygons::Process_Row() {
  const TGePolygonsOptions& o = m_options;
  start_folder(Name.Value);
  TKmlPoints points;
  if (ge_load_file_points(File_Name.Value, o.Override_Elevations, o.Elevation, 0, false, false, 3, points))
    polygon(Name.Value, points, true, static_cast<TColor>(Perimeter_Color.Value), 100, o.Perimeter_Thickness, true,
            static_cast<TColor>(Fill_Color.Value), o.Fill_Opacity, o.Altitude_Mode, o.Extrude, true, GatorHotlink, 1);
  close_folder();
}

// --- One pipeline ---

TGE_Pipeline::TGE_Pipeline(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                           const TGePipelineOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Pipeline::Process() {
  const TGePipelineOptions& o = m_options;
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  if (Aborting) return false;
  if (!TDataGator::Process()) return false;
  Ge_Smooth_Points(Particles, o.Smoothing);
  if (!ge_pipe(*this, Particles, o.Radius, o.Color, Kml_Relative_To_Ground)) {
    Abort();
    return false;
  }
  Finalize();
  return true;
}

// Every vertex lies one radius above the ground, so the pipe rests on it.
void TGE_Pipeline::Process_Row() { Particles.push_back({XY.X, XY.Y, m_options.Radius}); }

// --- Pipelines from files ---

TGE_Pipelines::TGE_Pipelines(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                             const TGePipelinesOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Pipelines::Process() {
  const TGePipelinesOptions& o = m_options;
  DefCol(Name, o.Name_Column, false);
  DefCol(File_Name, o.File_Column, true);
  DefCol(Color, o.Color_Column, true);
  DefCol(Radius, o.Radius_Column, Linear_Meters, true, true);
  if (Aborting) return false;
  // Cancelling inside a row's tubes stops the row driver after that row.
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_Pipelines::Process_Row() {
  const TGePipelinesOptions& o = m_options;
  start_folder(Name.Value);
  const bool fixed = o.Elevation_Mode != 0;
  const double z = fixed ? o.Elevation : Radius.Value;
  TKmlPoints points;
  // The path is not resampled: its points are joined by straight tubes
  // anyway, and a resampling step in degrees and metres at once would cut a
  // riser of some hundred metres into thousands of tubes. A pipe at an
  // elevation rises to it from the ground at its first point in one tube.
  if (ge_load_file_points(File_Name.Value, true, z, o.Smoothing, false, false, 2, points)) {
    if (fixed) points.insert(points.begin(), xyz_type{points.front().X, points.front().Y, 0});
    ge_pipe(*this, points, Radius.Value, static_cast<TColor>(Color.Value),
            fixed ? Kml_Absolute : Kml_Relative_To_Ground);
  }
  close_folder();
}
