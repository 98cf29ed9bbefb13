/*
 * Turns rows of a data sheet into KML shapes: ground circles, upright cylinders and cones, tubes
 * between two points, and arcs built from short steps. In each class Process binds the options to
 * row variables, stops if Aborting is set, runs the rows through TDataGator::Process and calls
 * Finalize only when that succeeds. Process_Row then reads the bound variables and hands finished
 * numbers to the writer's circle, tube or polyline. A scaled radius, height or colour also needs a
 * TGeScale, which is filled while the variables are bound and read again for each row.
 */
#include "kml/ge_solids.h"

#include "core/great_circle.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"

namespace {

// A scaled quantity's variable: a constant, a column (in the output unit,
// which then needs units on the column) or a value column whose range over
// the enabled rows is taken before the rows.
void ge_define_quantity(TDataGator& tool, TGatorReal& variable, const TGeScaledQuantity& quantity,
                        TOV_Units column_unit, TGeScale& scale) {
  // The source chosen here has to match the one TGeScale::Of tests later: Scaled alone fills the
  // scale, and None falls to the default and reads the constant.
  switch (quantity.Source) {
    case TGeSource::Column:
      tool.DefCol(variable, quantity.Column, column_unit, column_unit != Units_Undefined, true);
      break;
    case TGeSource::Scaled: {
      tool.DefCol(variable, quantity.Column, Units_Undefined, false, true);
      // The range is fixed before the first row is drawn, because a row can only be placed within
      // it once the lowest and highest values are known. A column running from 10 to 50 gives
      // Z_Min 10 and Z_Range 40.
      const TUniStats& stats = tool.Compute_Column_Stats(quantity.Column, false, 0, false, 0);
      // With no values counted, both numbers are set to 0 instead of being taken from statistics
      // of an empty set.
      scale.Z_Min = stats.Population > 0 ? stats.Min : 0;
      scale.Z_Range = stats.Population > 0 ? stats.Max - stats.Min : 0;
      break;
    }
    default: tool.DefConst(variable, quantity.Constant); break;
  }
}

// Binds a colour for ge_color to read. The integer variable carries a constant or column colour,
// while a scaled colour travels in the real variable together with its scale.
void ge_define_color(TDataGator& tool, TGatorInteger& color, TGatorReal& value, const TGeColorSource& source,
                     bool column_required, TGeScale& scale) {
  switch (source.Source) {
    case TGeSource::Column: tool.DefCol(color, source.Column, column_required); break;
    case TGeSource::Scaled: {
      // This constant only gives the variable a definition: for a scaled source ge_color returns
      // the spectrum colour and doesn't look at it.
      tool.DefConst(color, 0xFF);
      // Just the source and column matter in this temporary quantity. Its Min and Max stay at
      // their defaults, since a spectrum colour is placed by Z_Min and Z_Range alone.
      TGeScaledQuantity quantity;
      quantity.Source = TGeSource::Scaled;
      quantity.Column = source.Column;
      ge_define_quantity(tool, value, quantity, Units_Undefined, scale);
      break;
    }
    case TGeSource::None: tool.DefConst(color, 0); break;
    default: tool.DefConst(color, static_cast<std::int32_t>(source.Constant)); break;
  }
}

// Must be given the same source and scale that ge_define_color was given; otherwise it would read
// the variable that was not bound to the row's colour.
TColor ge_color(const TGeColorSource& source, const TGatorInteger& color, const TGatorReal& value,
                const TGeScale& scale) {
  if (source.Source == TGeSource::Scaled) return Spectrum_Color(value.Value, scale.Z_Min, scale.Z_Range);
  return static_cast<TColor>(color.Value);
}

}  // namespace

double TGeScale::Of(const TGeScaledQuantity& quantity, double row_value) const {
  // A constant needs no case of its own: it was bound as the variable's value, so it arrives here
  // as row_value.
  if (quantity.Source != TGeSource::Scaled) return row_value;
  return Ge_Proportional_Scale(row_value, Z_Min, Z_Range, quantity.Min, quantity.Max);
}

// The weights are the inverse squares of the three distances. For a height of 100 at a point 100
// from P1, 100 from the middle and 300 from P2, the weights stand as 1 : 1 : 1/9, so the result is
// 100 / 2.111, about 47.4. Only ratios count, so the unit of distance cancels out.
double Ge_Parabola_Height(const xy_type& q, const xy_type& p1, const xy_type& m, const xy_type& p2, double height) {
  const double d1 = Great_Circle_Distance_XY(q, p1), dm = Great_Circle_Distance_XY(q, m),
               d2 = Great_Circle_Distance_XY(q, p2);
  const double a = d1 * d1, b = dm * dm, c = d2 * d2;
  // The three tests keep the divisions below away from zero. P1 is tested first, so when both ends
  // and the middle coincide the height is 0 and not the full height.
  if (a <= 1E-7) return 0;
  if (b <= 1E-7) return height;
  if (c <= 1E-7) return 0;
  return (height / b) / (1 / a + 1 / b + 1 / c);
}

// --- Circles ---

TGE_CircAdv::TGE_CircAdv(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                         const TGeCirclesOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

// The bindings come before TDataGator::Process because the rows are read through them, and the
// Aborting test stands between so that a failed definition draws nothing.
bool TGE_CircAdv::Process() {
  const TGeCirclesOptions& o = m_options;
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  ge_define_quantity(*this, Radius, o.Radius, Linear_Meters, Radius_Scale);
  ge_define_color(*this, Perimeter_Color, Perimeter_Z, o.Perimeter, true, Perimeter_Scale);
  ge_define_color(*this, Fill_Color, Fill_Z, o.Fill, true, Fill_Scale);
  Ge_Define_Label(*this, label_data, o.Label);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_CircAdv::Process_Row() {
  const TGeCirclesOptions& o = m_options;
  const double radius = Radius_Scale.Of(o.Radius, Radius.Value);
  const bool perimeter = o.Perimeter.Source != TGeSource::None;
  const bool fill = o.Fill.Source != TGeSource::None;
  // A part that isn't drawn gets a fixed colour, and circle is told through the perimeter and fill
  // flags to leave it out.
  const TColor perimeter_color = perimeter ? ge_color(o.Perimeter, Perimeter_Color, Perimeter_Z, Perimeter_Scale) : 0;
  const TColor fill_color = fill ? ge_color(o.Fill, Fill_Color, Fill_Z, Fill_Scale) : 0xFFFFFF;
  circle(o.Label.Include ? label_data.Value : "", XY.X, XY.Y, 0, radius, fill, fill_color, perimeter, perimeter_color,
         o.Perimeter_Thickness, Kml_Clamp_To_Ground, o.Label.Include, o.Label.Color, o.Label.Size);
}

// --- Cylinders and cones ---

TGE_CylAdv::TGE_CylAdv(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                       const TGeCylindersOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_CylAdv::Process() {
  const TGeCylindersOptions& o = m_options;
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  ge_define_quantity(*this, Radius, o.Radius, Linear_Meters, Radius_Scale);
  ge_define_quantity(*this, Height, o.Height, Linear_Meters, Height_Scale);
  ge_define_color(*this, Interior_Color, Interior_Color_Z, o.Color, false, Color_Scale);
  Ge_Define_Label(*this, label_data, o.Label);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

// Draws a tube whose two ends share one position, which makes it upright; the object type decides
// whether one end shrinks to a point.
void TGE_CylAdv::Process_Row() {
  const TGeCylindersOptions& o = m_options;
  const double radius = Radius_Scale.Of(o.Radius, Radius.Value);
  double height = Height_Scale.Of(o.Height, Height.Value);
  // A symbol of no height would have no sides to show.
  if (height <= 0) height = 0.01;
  const TColor color = ge_color(o.Color, Interior_Color, Interior_Color_Z, Color_Scale);
  // With a radius of 5, type 2 gives 0 at the ground and 5 at the top, type 3 gives 5 at the
  // ground and 0 at the top, and other types keep 5 at both ends.
  const double ground_radius = o.Object_Type == 2 ? 0 : radius;
  const double top_radius = o.Object_Type == 3 ? 0 : radius;
  const std::string label = o.Label.Include ? label_data.Value : "";
  // The label's position is passed as the top centre, so it uses the adjusted height and not the
  // raw row value.
  tube(label, XY.X, XY.Y, 0, ground_radius, XY.X, XY.Y, height, top_radius, color, true, Kml_Relative_To_Ground,
       o.Label.Include, label, o.Label.Color, o.Label.Size, XY.X, XY.Y, height, o.Opacity);
}

// --- Tubes ---

TGE_Tubes::TGE_Tubes(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                     const TGeTubesOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Tubes::Process() {
  const TGeTubesOptions& o = m_options;
  // Simple tubes leave Name unbound, which is why Process_Row names them "Tube" without reading
  // it. Both modes bind Color and the two radii, so the drawing code needs no further distinction.
  if (o.Advanced) {
    DefCol(Name, o.Name_Column, false);
    DefCol(Color, o.Color_Column, false);
  } else {
    DefConst(Color, static_cast<std::int32_t>(o.Color));
  }
  DefCol(XY1, o.X1_Column, XY_DD, true, true, o.Y1_Column);
  DefCol(Z1, o.Z1_Column, Linear_Meters, true, true);
  if (o.Advanced)
    DefCol(Radius1, o.Radius_1_Column, Linear_Meters, true, true);
  else
    DefConst(Radius1, o.Radius);
  DefCol(XY2, o.X2_Column, XY_DD, true, true, o.Y2_Column);
  DefCol(Z2, o.Z2_Column, Linear_Meters, true, true);
  if (o.Advanced)
    DefCol(Radius2, o.Radius_2_Column, Linear_Meters, true, true);
  else
    DefConst(Radius2, o.Radius);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_Tubes::Process_Row() {
  tube(m_options.Advanced ? Name.Value : "Tube", XY1.X, XY1.Y, Z1.Value, Radius1.Value, XY2.X, XY2.Y, Z2.Value,
       Radius2.Value, static_cast<TColor>(Color.Value), true, m_options.Altitude_Mode, false, "", clWhite, 1, 0, 0, 0,
       100);
}

// --- Parabolas ---

TGE_Parabolas::TGE_Parabolas(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                             const TGeParabolasOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_Parabolas::Process() {
  const TGeParabolasOptions& o = m_options;
  DefCol(Name, o.Name_Column, false);
  DefCol(XY1, o.X1_Column, XY_DD, true, true, o.Y1_Column);
  DefCol(XY2, o.X2_Column, XY_DD, true, true, o.Y2_Column);
  DefCol(Height, o.Height_Column, Linear_Meters, true, true);
  DefCol(Color, o.Color_Column, true);
  // A polyline has no radius, so its column isn't asked for; Process_Row reads Radius only in the
  // branch for solids.
  if (o.Kind != TGeParabolaKind::Polyline) DefCol(Radius, o.Radius_Column, Linear_Meters, true, true);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

// Walks from the first point towards the second in equal ground steps, taking the height at each
// stop from Ge_Parabola_Height. Arrows and tubes are written during the walk, whereas the polyline
// is collected and written at the end.
void TGE_Parabolas::Process_Row() {
  const TGeParabolasOptions& o = m_options;
  // The command refuses a segment length that would never advance.
  if (!(o.Segment_Length > 0)) return;
  const xy_type p1{XY1.X, XY1.Y}, p2{XY2.X, XY2.Y};
  xy_type middle{0, 0};
  // The arc reaches its full height at this point, so it must be known before height_at is used.
  Great_Circle_Midpoint_XY(p1, p2, middle);
  const double distance = Great_Circle_Distance_XY(p1, p2);
  const double step = o.Segment_Length;
  const TColor color = static_cast<TColor>(Color.Value);
  const auto height_at = [&](const xy_type& q) { return Ge_Parabola_Height(q, p1, middle, p2, Height.Value); };
  const bool solid = o.Kind != TGeParabolaKind::Polyline;
  TKmlPoints points;
  // The folder groups the many tubes of one row under the row's name. From here on no path returns
  // before close_folder, and a cancelled walk breaks out of the loop to reach it.
  if (solid) start_folder(Name.Value);
  xy_type current = p1;
  std::int64_t k = 0;
  // The count of steps is the whole number of segments in the distance plus one: for 250 and a
  // step of 100, travelled takes 100, 200 and 300, then stops at 400 because that exceeds 350.
  for (double travelled = step; distance + step >= travelled; travelled += step, ++k) {
    xy_type next{0, 0};
    // The bearing is taken afresh from the current stop, since the compass direction along a great
    // circle changes on the way.
    Great_Circle_Destination_XY(current, next, Great_Circle_Bearing_XY(current, p2), step);
    if (o.Kind == TGeParabolaKind::Tubes) {
      // Brings the longitude back into the usual range after crossing the 180 degree meridian: 181
      // becomes -179 and -181 becomes 179. The next step starts from the adjusted value.
      if (next.x > 180) next.x -= 360;
      if (next.x < -179.999999) next.x += 360;
    }
    if (solid) {
      // Arrows alternate a shaft and a head narrowing towards the far end.
      const bool head = o.Kind == TGeParabolaKind::Arrows && k % 2 == 1;
      // A head starts at one and a half times the radius and ends at 0: with a radius of 2, the
      // shaft is 2 throughout and the head runs from 3 to 0.
      tube("", current.x, current.y, height_at(current), head ? 1.5 * Radius.Value : Radius.Value, next.x, next.y,
           height_at(next), head ? 0 : Radius.Value, color, true, Kml_Relative_To_Ground, false, "", clWhite, 1, 0, 0,
           0, 100);
    } else {
      points.push_back({current.x, current.y, height_at(current)});
    }
    current = next;
    if (Zardoz_Cancelled) break;
  }
  if (solid) {
    close_folder();
    return;
  }
  // One point is collected per step, so ends lying closer together than one segment length give a
  // single point and arrive here.
  if (points.size() < 2) {
    Zardoz_Error("This program requires at least 2 data points.");
    return;
  }
  polyline(Name.Value, points, o.Plot_Polyline, color, 100, o.Thickness, o.Extrude, color, 100, Kml_Relative_To_Ground,
           o.Extrude, true);
}
