/*
 * Turns datasheet rows into icon placemarks or draped text labels, and a single picture into a
 * screen legend. A row tool's Process binds its columns to member fields, gives up if a binding
 * set Aborting, and then lets the base class's row pass call Process_Row, which reads those
 * fields. The package is finished only after a complete pass. Tools that scale icons by value also
 * need the column's minimum and range worked out before the first row is drawn. The legend skips
 * the row pass and writes its overlay directly.
 */
#include "kml/ge_icons.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// The label is hidden by a colour and a scale of nothing when labels are off.
void ge_icon_placemark(kml_writer_object& writer, const TGeLabelOptions& label, const std::string& name,
                       const std::string& description, std::int32_t symbol, double scale, bool extrude,
                       std::int32_t altitude_mode, double longitude, double latitude, double altitude) {
  // The calls follow the order the KML schema sets for a placemark's children: name, description,
  // style, then geometry. Each opening tag written here needs its closing tag below, as say only
  // puts out the text it is given.
  writer.say("<Placemark>");
  writer.set_name(label.Include ? name : "");
  writer.set_description(description);
  writer.say("<Style>");
  if (label.Include)
    writer.set_label_style(label.Color, 100, label.Size);
  else
    writer.set_label_style(0, 100, 0);
  writer.set_icon_style(true, 0xFFFFFF, 100, scale, 0, symbol);
  writer.say("</Style>");
  writer.set_point(extrude, altitude_mode, longitude, latitude, altitude);
  writer.say("</Placemark>");
}

}  // namespace

void Ge_Define_Label(TDataGator& tool, TGatorString& label_data, const TGeLabelOptions& label) {
  // With labels off the column number is not looked at, so its default of 0 cannot stop the tool.
  // The placemark writer tests the same flag and then ignores the label text.
  if (label.Include) tool.DefCol(label_data, label.Column, false);
}

double Ge_Proportional_Scale(double value, double value_min, double value_range, double scale_min,
                             double scale_max) {
  // Written as a negated test so that a NaN range also takes this way out, along with zero and
  // negative ones.
  if (!(value_range > 0)) return scale_min;
  // Linear and not clamped. With a minimum of 10, a range of 40 and scales 0.5 to 2, a value of 30
  // gives 0.5 + 1.5 * 20 / 40 = 1.25. A value outside the range lands outside the two scales, so
  // the minimum and range must come from the same rows that are drawn.
  return scale_min + (scale_max - scale_min) * (value - value_min) / value_range;
}

// --- Simple icons ---

TGE_IconSimp::TGE_IconSimp(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                           const TGeIconSimpleOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_IconSimp::Process() {
  const TGeIconSimpleOptions& o = m_options;
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  Ge_Define_Label(*this, label_data, o.Label);
  // A column that cannot serve has stopped the tool: no package.
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  // Finalize is skipped after a stopped pass, so a partial document is not packaged.
  if (processed) Finalize();
  return processed;
}

// The altitude of 0 is only a filler, since KML ignores altitude for a point clamped to the
// ground.
void TGE_IconSimp::Process_Row() {
  ge_icon_placemark(*this, m_options.Label, label_data.Value, "", m_options.Icon_Number, 1, false,
                    Kml_Clamp_To_Ground, XY.X, XY.Y, 0);
}

// --- Proportional icons ---

TGE_IconProp::TGE_IconProp(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                           const TGeIconPropOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_IconProp::Process() {
  const TGeIconPropOptions& o = m_options;
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  DefCol(Zdata, o.Z_Column, Units_Undefined, false, true);
  Ge_Define_Label(*this, label_data, o.Label);
  if (Aborting) return false;
  // The statistics take the same limits that Process_Row applies, so the scales spread over the
  // drawn rows alone. With values 10, 50 and 900 and a filter of 0 to 100, the range is 40 and 50
  // gets the largest icon; counting 900 would shrink it almost to the smallest.
  const TUniStats& stats = Compute_Column_Stats(o.Z_Column, o.Filter, o.Filter_Min, o.Filter, o.Filter_Max);
  // With no accepted values both become 0, and a range of 0 makes Ge_Proportional_Scale return the
  // minimum scale.
  z_min = stats.Population > 0 ? stats.Min : 0;
  z_range = stats.Population > 0 ? stats.Max - stats.Min : 0;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_IconProp::Process_Row() {
  const TGeIconPropOptions& o = m_options;
  // Both limits are inclusive: a value equal to either one is drawn.
  if (o.Filter && (Zdata.Value < o.Filter_Min || Zdata.Value > o.Filter_Max)) return;
  const double scale = Ge_Proportional_Scale(Zdata.Value, z_min, z_range, o.Icon_Min_Scale, o.Icon_Max_Scale);
  ge_icon_placemark(*this, o.Label, label_data.Value, "", o.Icon_Number, scale, false, Kml_Clamp_To_Ground, XY.X,
                    XY.Y, 0);
}

// --- Advanced icons ---

TGE_IconAdv::TGE_IconAdv(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                         const TGeIconAdvOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

// Size and altitude are bound either to a column or to a constant, so Process_Row reads the same
// fields in both cases.
bool TGE_IconAdv::Process() {
  const TGeIconAdvOptions& o = m_options;
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  // With a uniform icon icon_data stays unbound, and Process_Row must then not read it.
  if (!o.Icon_Uniform) DefCol(icon_data, o.Icon_Column, Units_Undefined, false, true);
  switch (o.Size_Scheme) {
    case 2: DefCol(Size, o.Size_Column, Units_Undefined, false, true); break;
    case 3: {
      DefCol(Size, o.Size_Z_Column, Units_Undefined, false, true);
      // Both limits are switched off here, so the zeros passed with them do not restrict the
      // range.
      const TUniStats& stats = Compute_Column_Stats(o.Size_Z_Column, false, 0, false, 0);
      Size_Z_Min = stats.Population > 0 ? stats.Min : 0;
      Size_Z_Range = stats.Population > 0 ? stats.Max - stats.Min : 0;
      break;
    }
    // Scheme 1, and any scheme the options do not know, draws one scale:
    // the fixed size for scheme 1, the icon's own size otherwise.
    default: DefConst(Size, o.Size_Scheme == 1 ? o.Size : 1); break;
  }
  if (o.Altitude_Uniform)
    DefConst(altitude_data, o.Altitude);
  else
    DefCol(altitude_data, o.Altitude_Column, Linear_Meters, true, true);
  Ge_Define_Label(*this, label_data, o.Label);
  Define(Hotlink, o.Hotlink);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

// A symbol value of 2.5 gives 2 and 3.5 gives 4 in the default rounding mode.
void TGE_IconAdv::Process_Row() {
  const TGeIconAdvOptions& o = m_options;
  // Symbol numbers from a column round half to even, as every rounding of
  // the program does.
  const std::int32_t symbol =
      o.Icon_Uniform ? o.Icon_Number : static_cast<std::int32_t>(std::nearbyint(icon_data.Value));
  double scale = Size.Value;
  // Under scheme 3 Size holds the raw column value, which still has to be turned into a scale;
  // under the other schemes it is already the scale.
  if (o.Size_Scheme == 3) scale = Ge_Proportional_Scale(Size.Value, Size_Z_Min, Size_Z_Range, o.Size_Min, o.Size_Max);
  // Extruding draws the stalk from the point down to the ground, which KML does only for points
  // not clamped to it. Hence the relative altitude mode here.
  ge_icon_placemark(*this, o.Label, label_data.Value, GatorHotlink, symbol, scale, true, Kml_Relative_To_Ground, XY.X,
                    XY.Y, altitude_data.Value);
}

// --- Raster labels ---

TGE_RasLab::TGE_RasLab(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                       const TGeRasterLabelOptions& options)
    : kml_writer_object(user_op_type, user_datagrid, title), m_options(options) {}

bool TGE_RasLab::Process() {
  const TGeRasterLabelOptions& o = m_options;
  DefCol(Caption, o.Label_Column, true);
  DefCol(Color, o.Color_Column, true);
  DefCol(Size, o.Size_Column, Linear_Meters, true, true);
  DefCol(XY, o.X_Column, XY_DD, true, true, o.Y_Column);
  if (Aborting) return false;
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGE_RasLab::Process_Row() {
  string_to_ground_overlay(XY.X, XY.Y, Caption.Value, 0, static_cast<TColor>(Color.Value), 100, false, Size.Value, 1,
                           Kml_Clamp_To_Ground, 0);
}

// --- Legend ---

TGE_Legend::TGE_Legend(TOvCommandType user_op_type, TSuperGrid* user_datagrid, const std::string& title,
                       const std::string& image_name)
    : kml_writer_object(user_op_type, user_datagrid, title), m_image_name(image_name) {}

bool TGE_Legend::Process() {
  say("<ScreenOverlay>");
  set_name("Legend");
  // The picture is packed under its bare name and found in the package by it.
  set_icon(Kml_Entry_Name(m_image_name));
  // Equal fractions in overlayXY and screenXY pin a point near the picture's lower left corner to
  // the matching point of the screen, because KML measures fractions from the lower left.
  say("<overlayXY x=\"0.005\" y=\"0.04\" xunits=\"fraction\" yunits=\"fraction\"/>");
  say("<screenXY x=\"0.005\" y=\"0.04\" xunits=\"fraction\" yunits=\"fraction\"/>");
  say("<size x=\"0\" y=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>");
  say("</ScreenOverlay>");
  // The full path goes in here while the icon refers to the bare name, so both must be derived
  // from the same m_image_name.
  add_file(m_image_name);
  Finalize();
  // No row pass can vouch for the result, so the file on disk decides. The error_code overload
  // makes a failed query read as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(kmz_file_name, ec);
}
