/*
 * Reads and writes the XML fragments that make up a 3D scene file, from colours, points and fonts
 * to shapes, filters and lattices embedded as Base64. Writers append elements to a parent in a
 * fixed order; most readers walk the children and pick them by name, so order matters only where
 * equal names repeat or a reader says so. Points change axes on the way, the file's Y being the
 * scene's z. Many readers fill reference arguments only with what they find, so callers set
 * defaults first and then look at the returned flag, where there is one.
 */
#include "Scenaro3D/scene_xml_values.h"

#include <cctype>
#include <cstring>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "modeling/base64.h"

namespace {

// Counts elements only, so that comments or text between the tags cannot satisfy the minimum
// counts tested by the readers.
std::int32_t scene_element_count(pugi::xml_node node) {
  std::int32_t count = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) ++count;
  return count;
}

std::int32_t scene_attribute_count(pugi::xml_node node) {
  std::int32_t count = 0;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) ++count;
  return count;
}

// The fallback serves an absent attribute only. A present value is cut to its low byte, so 300
// becomes 44 rather than 255.
std::int32_t scene_low_byte_attribute(pugi::xml_node node, const char* name, std::int32_t fallback) {
  const pugi::xml_attribute a = Scene_Attribute(node, name);
  if (!a) return fallback;
  return Text_To_Integer_Strict(a.value()) & 0xFF;
}

// Reals become text through Real_To_Str_Text instead of pugixml's own number output, which keeps
// one format for them throughout the scene file.
void scene_add_real(pugi::xml_node parent, const char* name, double value) {
  parent.append_child(name).text().set(Real_To_Str_Text(value).c_str());
}

void scene_add_integer(pugi::xml_node parent, const char* name, std::int64_t value) {
  parent.append_child(name).text().set(std::to_string(value).c_str());
}

void scene_write_flag(pugi::xml_node node, const char* name, bool flag) {
  node.append_attribute(name).set_value(BoolToYN(flag).c_str());
}

// An absent attribute reads as false. A caller that needs another default has to look the
// attribute up itself.
bool scene_read_flag(pugi::xml_node node, const char* name) {
  const pugi::xml_attribute a = Scene_Attribute(node, name);
  return a && YNToBool(a.value());
}

// The index in this table is the position code used by XMLWritePosition and XMLReadLegendPosition,
// row by row from the top. Reordering the names would give saved scenes other codes.
constexpr const char* scene_position_names[] = {"lpUpLeft",  "lpUpCenter", "lpUpRight",  "lpMidLeft", "lpMidCenter",
                                                "lpMidRight", "lpLowLeft",  "lpLowCenter", "lpLowRight"};

}  // namespace

// Element, attribute and style names are all compared with the same last argument, so one matching
// rule holds for them; SceneSectionFromTag alone compares exactly.
bool Scene_Name_Is(pugi::xml_node node, const char* name) { return Texts_Equal(node.name(), name, false); }

// Stands in for pugixml's own attribute lookup, which matches names exactly. The first match wins,
// and without one an empty handle comes back that tests as false.
pugi::xml_attribute Scene_Attribute(pugi::xml_node node, const char* name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (Texts_Equal(a.name(), name, false)) return a;
  return {};
}

void XMLWriteColor(pugi::xml_node parent, TColor colour, const std::string& name) {
  pugi::xml_node element = parent.append_child(name.c_str());
  // Negative colours are not channel values and are written as black. Red sits in the low byte:
  // 0x00FFFF gives Red 255, Green 255, Blue 0.
  const TColor c = colour < 0 ? 0 : colour;
  element.append_attribute("Red").set_value(c & 0xFF);
  element.append_attribute("Green").set_value((c >> 8) & 0xFF);
  element.append_attribute("Blue").set_value((c >> 16) & 0xFF);
}

// A missing channel counts as 0, so an element without attributes reads as black.
TColor XMLReadColor(pugi::xml_node element) {
  const std::int32_t red = scene_low_byte_attribute(element, "Red", 0);
  const std::int32_t green = scene_low_byte_attribute(element, "Green", 0);
  const std::int32_t blue = scene_low_byte_attribute(element, "Blue", 0);
  return red | (green << 8) | (blue << 16);
}

void XMLWriteFloat(pugi::xml_node parent, const std::string& name, double value) {
  scene_add_real(parent, name.c_str(), value);
}

double XMLReadFloat(pugi::xml_node element) { return Text_To_Real_Strict(element.child_value()); }

double XMLReadFloatInRange(pugi::xml_node element, double low, double high) {
  return ClampReal(XMLReadFloat(element), low, high);
}

void XMLWriteInteger(pugi::xml_node parent, const std::string& name, std::int64_t value) {
  scene_add_integer(parent, name.c_str(), value);
}

// The text is trimmed before the strict conversion, which XMLReadFloat does not do.
std::int32_t XMLReadInteger(pugi::xml_node element) { return Text_To_Integer_Strict(Trim_Text(element.child_value())); }

std::string BoolToYN(bool flag) { return flag ? "y" : "n"; }

// Only the first character counts: "y" and "Yes" are true, while "true", "1" and a text with a
// leading blank are false.
bool YNToBool(const std::string& text) { return !text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == 'Y'; }

bool XMLReadEnabled(pugi::xml_node element) { return scene_read_flag(element, "Enabled"); }

// An absent attribute and an empty one give the same result; use Scene_Attribute where the
// difference matters.
std::string XMLReadAttributeText(pugi::xml_node element, const std::string& name) {
  const pugi::xml_attribute a = Scene_Attribute(element, name.c_str());
  return a ? a.value() : "";
}

void XMLWritePenStyle(pugi::xml_node parent, std::int32_t style) { scene_add_integer(parent, "PEN_STYLE", style); }

void XMLWriteText(pugi::xml_node parent, const std::string& name, const std::string& text) {
  parent.append_child(name.c_str()).text().set(text.c_str());
}

void XMLWriteEnabledChild(pugi::xml_node parent, const std::string& name, bool enabled) {
  scene_write_flag(parent.append_child(name.c_str()), "Enabled", enabled);
}

// --- Points -------------------------------------------------------------------

void XMLWriteSceneVertex(pugi::xml_node parent, const TVector3& v) { XMLWriteVertex3D(parent, v.x, v.z, v.y); }

// Passes y last because the file's Z is the vertical: the scene point (1, 2, 3) is written as X 1,
// Y 3, Z 2.
void XMLWriteSceneFVertex(pugi::xml_node parent, const TFVector3& v) { XMLWriteVertex3D(parent, v.x, v.z, v.y); }

// Takes its arguments in the file's axis order and exchanges nothing. Scene points must come
// through the two functions above, or height and northing trade places.
void XMLWriteVertex3D(pugi::xml_node parent, double x, double y, double z) {
  pugi::xml_node vertex = parent.append_child("VERTEX_3D");
  scene_add_real(vertex, "X", x);
  scene_add_real(vertex, "Y", y);
  scene_add_real(vertex, "Z", z);
}

bool XMLReadVertex3D(pugi::xml_node element, TVector3& v) {
  // Fewer than three child elements leave v untouched. Beyond that only the number is tested, and
  // a coordinate whose element is not found keeps the value v came with.
  if (!Scene_Name_Is(element, "VERTEX_3D") || scene_element_count(element) < 3) return false;
  for (pugi::xml_node child : element.children()) {
    // Undoes the exchange made on writing: the file's Y goes to z and its Z to y.
    if (Scene_Name_Is(child, "X")) v.x = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "Y")) v.z = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "Z")) v.y = XMLReadFloat(child);
  }
  return true;
}

bool XMLReadFVertex3D(pugi::xml_node element, TFVector3& v) {
  // Starts from the current values so that a coordinate missing from the element survives the trip
  // through double precision.
  TVector3 d{v.x, v.y, v.z};
  if (!XMLReadVertex3D(element, d)) return false;
  v = VectorToFVector3(d);
  return true;
}

void XMLWriteRectangle3D(pugi::xml_node parent, const std::array<TVector3, 4>& corners) {
  pugi::xml_node rectangle = parent.append_child("RECTANGLE_3D");
  for (const TVector3& corner : corners) XMLWriteSceneVertex(rectangle, corner);
}

bool XMLReadRectangle3D(pugi::xml_node element, std::array<TVector3, 4>& corners) {
  // The four corners must be the first four child elements. Further ones are ignored.
  if (scene_element_count(element) < 4) return false;
  pugi::xml_node child = element.first_child();
  for (TVector3& corner : corners) {
    while (child && child.type() != pugi::node_element) child = child.next_sibling();
    // An element that is no valid vertex ends the reading; the corners before it have already been
    // overwritten by then.
    if (!XMLReadVertex3D(child, corner)) return false;
    child = child.next_sibling();
  }
  return true;
}

void XMLWriteCorners(pugi::xml_node parent, const TFVector3& first, const TFVector3& second) {
  pugi::xml_node corners = parent.append_child("CORNERS");
  XMLWriteSceneFVertex(corners, first);
  XMLWriteSceneFVertex(corners, second);
}

// --- Fonts and screen positions -----------------------------------------------

void XMLWriteFont(pugi::xml_node parent, const std::string& name, std::int32_t size, std::int32_t style_bits,
                  TColor colour) {
  pugi::xml_node font = parent.append_child("FONT");
  XMLWriteText(font, "NAME", name);
  scene_add_integer(font, "SIZE", size);
  XMLWriteColor(font, colour, "COLOR");
  pugi::xml_node style = parent.append_child("FONT_STYLE");
  // The style bits are 1, 4, 8 and 16, with 2 unused: a value of 13 = 1 + 4 + 8 writes bold,
  // italic and underline as "y" and strike-out as "n".
  scene_write_flag(style, "fsBold", (style_bits & 1) != 0);
  scene_write_flag(style, "fsItalic", (style_bits & 4) != 0);
  scene_write_flag(style, "fsUnderline", (style_bits & 8) != 0);
  scene_write_flag(style, "fsStrikeOut", (style_bits & 16) != 0);
}

void XMLReadFont(pugi::xml_node element, std::string& name, std::int32_t& size, std::int32_t& style_bits,
                 TColor& colour) {
  // Parts that are absent keep the caller's values, but a FONT_STYLE replaces all style bits at
  // once.
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "NAME")) name = child.child_value();
    else if (Scene_Name_Is(child, "SIZE")) size = XMLReadInteger(child);
    else if (Scene_Name_Is(child, "FONT_STYLE")) style_bits = XMLReadFontStyle(child);
    else if (Scene_Name_Is(child, "COLOR")) colour = XMLReadColor(child);
  }
}

std::int32_t XMLReadFontStyle(pugi::xml_node element) {
  // Built from zero, so a style whose attribute is missing is off, whatever the caller had before.
  std::int32_t bits = 0;
  if (scene_read_flag(element, "fsBold")) bits |= 1;
  if (scene_read_flag(element, "fsItalic")) bits |= 4;
  if (scene_read_flag(element, "fsUnderline")) bits |= 8;
  if (scene_read_flag(element, "fsStrikeOut")) bits |= 16;
  return bits;
}

// Translates the file's bits one by one instead of casting, so the two sets of values need not
// agree. Bits other than these four are dropped.
TFontStyles StyleBitsToFontStyles(std::int32_t bits) {
  TFontStyles styles = 0;
  if (bits & 1) styles |= fsBold;
  if (bits & 4) styles |= fsItalic;
  if (bits & 8) styles |= fsUnderline;
  if (bits & 16) styles |= fsStrikeOut;
  return styles;
}

// The inverse of StyleBitsToFontStyles; a new style has to be added to both, and to the reading
// and writing of FONT_STYLE.
std::int32_t FontStylesToStyleBits(TFontStyles styles) {
  std::int32_t bits = 0;
  if (styles & fsBold) bits |= 1;
  if (styles & fsItalic) bits |= 4;
  if (styles & fsUnderline) bits |= 8;
  if (styles & fsStrikeOut) bits |= 16;
  return bits;
}

void XMLWritePosition(pugi::xml_node element, std::int32_t code) {
  // Any code outside 0..7, negative ones included, is written as the last name, lpLowRight.
  const std::int32_t index = code >= 0 && code <= 7 ? code : 8;
  element.append_attribute("POSITION").set_value(scene_position_names[index]);
}

std::int32_t XMLReadLegendPosition(pugi::xml_attribute node) {
  // A missing attribute and an unknown name differ: the first gives 0, the upper left, the second
  // falls through to 8, the lower right. That is why the loop can stop before the last name.
  if (!node) return 0;
  for (std::int32_t i = 0; i < 8; ++i)
    if (Texts_Equal(node.value(), scene_position_names[i], false)) return i;
  return 8;
}

void XMLWritePixels(pugi::xml_node parent, const TRect& rectangle) {
  pugi::xml_node pixels = parent.append_child("PIXELS");
  pixels.append_attribute("LEFT").set_value(rectangle.Left);
  pixels.append_attribute("TOP").set_value(rectangle.Top);
  pixels.append_attribute("RIGHT").set_value(rectangle.Right);
  pixels.append_attribute("BOTTOM").set_value(rectangle.Bottom);
}

void XMLReadPixels(pugi::xml_node element, TRect& rectangle) {
  // The reset comes before the count test, so an element with fewer than four attributes gives -1
  // on all sides rather than the caller's old rectangle.
  rectangle = {-1, -1, -1, -1};
  if (scene_attribute_count(element) < 4) return;
  const auto read = [&](const char* name, std::int32_t& value) {
    // A side whose name is not among the attributes keeps the -1 set above.
    if (const pugi::xml_attribute a = Scene_Attribute(element, name)) value = Text_To_Integer_Strict(a.value());
  };
  read("LEFT", rectangle.Left);
  read("TOP", rectangle.Top);
  read("RIGHT", rectangle.Right);
  read("BOTTOM", rectangle.Bottom);
}

// --- Drawing styles -----------------------------------------------------------

namespace {

void scene_write_sizes(pugi::xml_node element, float line_width, float point_size) {
  scene_add_real(element, "POINT_SIZE", point_size);
  scene_add_real(element, "LINE_WIDTH", line_width);
}

// Takes the point size first, whereas scene_write_sizes takes the line width first. Both are
// floats, so the compiler would accept them exchanged.
void scene_read_sizes(pugi::xml_node element, float& point_size, float& line_width) {
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "POINT_SIZE")) point_size = static_cast<float>(XMLReadFloat(child));
    else if (Scene_Name_Is(child, "LINE_WIDTH")) line_width = static_cast<float>(XMLReadFloat(child));
  }
}

}  // namespace

void XMLWriteFillType(pugi::xml_node parent, TFillType fill_type, float line_width, float point_size) {
  pugi::xml_node element = parent.append_child("FILL_TYPE");
  element.append_attribute("Fill_Type").set_value(Fill_Type_Name(fill_type));
  scene_write_sizes(element, line_width, point_size);
}

TFillType XMLReadFillType(pugi::xml_node element, float& point_size, float& line_width) {
  const std::string name = XMLReadAttributeText(element, "Fill_Type");
  // The sizes are read whatever the fill type turns out to be; those that are absent keep the
  // caller's values.
  scene_read_sizes(element, point_size, line_width);
  if (Texts_Equal(name.c_str(), "ftWire", false)) return ftWire;
  if (Texts_Equal(name.c_str(), "ftPoints", false)) return ftPoints;
  // Only wire and points are told apart on reading; "ftHidden" reads solid.
  return ftSolid;
}

void XMLWriteFillTypeCode(pugi::xml_node parent, std::int32_t code, float line_width, float point_size) {
  // Codes other than 1, 2 and 3, with 0 and negative ones among them, mean solid.
  const TFillType type = code == 1 ? ftWire : code == 2 ? ftPoints : code == 3 ? ftHidden : ftSolid;
  XMLWriteFillType(parent, type, line_width, point_size);
}

void XMLWriteDrawType(pugi::xml_node parent, TDrawStyle style, float line_width) {
  pugi::xml_node element = parent.append_child("DRAW_TYPE");
  element.append_attribute("Draw_Type").set_value(Draw_Style_Name(style));
  scene_add_real(element, "LINE_WIDTH", line_width);
}

TDrawStyle XMLReadDrawType(pugi::xml_node element, float& line_width) {
  // Only the very first child node is looked at, which is where XMLWriteDrawType puts LINE_WIDTH.
  // Something written ahead of it would leave line_width unchanged.
  const pugi::xml_node first = element.first_child();
  if (first && Scene_Name_Is(first, "LINE_WIDTH")) line_width = static_cast<float>(XMLReadFloat(first));
  const std::string name = XMLReadAttributeText(element, "Draw_Type");
  if (Texts_Equal(name.c_str(), "dsWireFrame", false)) return dsWireFrame;
  if (Texts_Equal(name.c_str(), "dsHidden", false)) return dsHidden;
  return dsSolid;
}

void XMLWriteModelType(pugi::xml_node parent, TModelType model_type, float line_width, float point_size) {
  pugi::xml_node element = parent.append_child("MODEL_TYPE");
  element.append_attribute("Model_Type").set_value(Model_Type_Name(model_type));
  scene_write_sizes(element, line_width, point_size);
}

TModelType XMLReadModelType(pugi::xml_node element, float& point_size, float& line_width) {
  scene_read_sizes(element, point_size, line_width);
  const std::string name = XMLReadAttributeText(element, "Model_Type");
  // Compares with the names that XMLWriteModelType writes, so both sides follow Model_Type_Name.
  // mtVoxels is left out of the list because it is the result for a missing or unknown name.
  for (TModelType t : {mtWireFrame, mtXYZPlanes, mtPoints, mtNone})
    if (Texts_Equal(name.c_str(), Model_Type_Name(t), false)) return t;
  return mtVoxels;
}

void XMLWriteCapScheme(pugi::xml_node parent, TCapStyle style, double value) {
  pugi::xml_node element = parent.append_child("CAP_SCHEME");
  element.append_attribute("Style").set_value(Cap_Style_Name(style));
  // The value is the element's own text, not a child element, and XMLReadCapScheme reads it from
  // there.
  element.text().set(Real_To_Str_Text(value).c_str());
}

TCapStyle XMLReadCapScheme(pugi::xml_node element, double& value) {
  // The value is replaced for each style, csNone included, so the caller's number never survives
  // the call.
  value = XMLReadFloat(element);
  const std::string name = XMLReadAttributeText(element, "Style");
  if (Texts_Equal(name.c_str(), "csContoured", false)) return csContoured;
  if (Texts_Equal(name.c_str(), "csNone", false)) return csNone;
  return csSolid;
}

void XMLWriteSliceOrientation(pugi::xml_node parent, TSliceType slice_type, std::int32_t index) {
  pugi::xml_node element = parent.append_child("ORIENTATION");
  element.append_attribute("SliceOrientation").set_value(Slice_Type_Name(slice_type));
  scene_add_integer(element, "SLICE_INDEX", index);
}

TSliceType XMLReadSliceOrientation(pugi::xml_node element, std::int32_t& index) {
  // The index stays as passed when there is no SLICE_INDEX; if there are several, the last one
  // counts.
  for (pugi::xml_node child : element.children())
    if (Scene_Name_Is(child, "SLICE_INDEX")) index = XMLReadInteger(child);
  const std::string name = XMLReadAttributeText(element, "SliceOrientation");
  for (TSliceType t : {stNorth, stEast, stOblique})
    if (Texts_Equal(name.c_str(), Slice_Type_Name(t), false)) return t;
  // Horizontal is the result for its own name as well as for a missing or unknown one.
  return stHorz;
}

// --- Filters and masks --------------------------------------------------------

void XMLWriteFilter(pugi::xml_node parent, bool enabled, double maximum, double minimum) {
  pugi::xml_node element = parent.append_child("FILTER");
  scene_write_flag(element, "Enabled", enabled);
  // The file lists the minimum first although the parameters come maximum first; a call with the
  // two exchanged would compile.
  scene_add_real(element, "MINIMUM_VALUE", minimum);
  scene_add_real(element, "MAXIMUM_VALUE", maximum);
}

// The argument order is the reverse of XMLWriteMinMaxInterval, which takes interval, maximum,
// minimum. Values without an element are left alone.
void XMLReadMinMaxInterval(pugi::xml_node element, double& vmin, double& vmax, double& interval) {
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "MINIMUM_VALUE")) vmin = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "MAXIMUM_VALUE")) vmax = XMLReadFloat(child);
    else if (Scene_Name_Is(child, "INTERVAL")) interval = XMLReadFloat(child);
  }
}

void XMLWriteMinMaxInterval(pugi::xml_node parent, double interval, double vmax, double vmin) {
  pugi::xml_node element = parent.append_child("MIN_MAX_INTERVAL");
  scene_add_real(element, "MINIMUM_VALUE", vmin);
  scene_add_real(element, "MAXIMUM_VALUE", vmax);
  // An interval of zero or less is left out of the file. XMLReadMinMaxInterval then does not touch
  // its argument, so the caller has to preset it to recognise this case.
  if (interval > 0) scene_add_real(element, "INTERVAL", interval);
}

bool XMLReadFilter(pugi::xml_node element, double& minimum, double& maximum) {
  // False has two meanings here: an element without children, where the limits stay as they were,
  // or a filter that is switched off.
  if (scene_element_count(element) == 0) return false;
  double unused_interval = 0;
  // The limits are read before the flag is looked at, so a disabled filter still hands back its
  // range.
  XMLReadMinMaxInterval(element, minimum, maximum, unused_interval);
  return XMLReadEnabled(element);
}

void XMLWriteColorFilter(pugi::xml_node parent, bool enabled, TColor colour, bool inclusive, std::int32_t range) {
  pugi::xml_node element = parent.append_child("COLOR_FILTER");
  scene_write_flag(element, "Enabled", enabled);
  scene_write_flag(element, "Inclusive", inclusive);
  element.append_attribute("Range").set_value(range);
  XMLWriteColor(element, colour, "COLOR");
}

bool XMLReadColorFilter(pugi::xml_node element, bool& inclusive, TColor& colour, std::int32_t& range) {
  // The defaults differ: a missing Inclusive gives false and a missing COLOR gives black, but a
  // missing Range keeps the caller's value.
  inclusive = scene_read_flag(element, "Inclusive");
  if (const pugi::xml_attribute a = Scene_Attribute(element, "Range")) range = Text_To_Integer_Strict(a.value());
  colour = 0;
  for (pugi::xml_node child : element.children())
    if (Scene_Name_Is(child, "COLOR")) colour = XMLReadColor(child);
  return XMLReadEnabled(element);
}

void XMLWriteMaskColor(pugi::xml_node parent, TColor colour) {
  pugi::xml_node element = parent.append_child("MASK_COLOR");
  // A negative colour means no mask. It is stored as Enabled "n" with white channels;
  // XMLWriteColor is not used because it would turn it into black.
  scene_write_flag(element, "Enabled", colour >= 0);
  const TColor c = colour < 0 ? 0xFFFFFF : colour;
  element.append_attribute("Red").set_value(c & 0xFF);
  element.append_attribute("Green").set_value((c >> 8) & 0xFF);
  element.append_attribute("Blue").set_value((c >> 16) & 0xFF);
}

TColor XMLReadMaskColor(pugi::xml_node element) {
  // Returns the same -1 that XMLWriteMaskColor takes for no mask, so that state survives saving
  // and loading. Callers must test for it before using the channels.
  if (!XMLReadEnabled(element)) return -1;
  // Missing channels count as 255 here, so an enabled mask without channels is white, where
  // XMLReadColor would give black.
  const std::int32_t red = scene_low_byte_attribute(element, "Red", 255);
  const std::int32_t green = scene_low_byte_attribute(element, "Green", 255);
  const std::int32_t blue = scene_low_byte_attribute(element, "Blue", 255);
  return red | (green << 8) | (blue << 16);
}

void XMLWriteCutout(pugi::xml_node element, const TCutout& cutout) {
  element.append_attribute("QUADRANT").set_value(cutout.Quadrant);
  element.append_attribute("LEVEL").set_value(cutout.Level);
  element.append_attribute("XMIN").set_value(cutout.xmin);
  element.append_attribute("XMAX").set_value(cutout.xmax);
  element.append_attribute("YMIN").set_value(cutout.ymin);
  element.append_attribute("YMAX").set_value(cutout.ymax);
  element.append_attribute("ZMIN").set_value(cutout.zmin);
  element.append_attribute("ZMAX").set_value(cutout.zmax);
}

void XMLReadCutout(pugi::xml_node element, TCutout& cutout) {
  // Works on a copy, so a cutout that fails the check below leaves the caller's one unchanged.
  // Quadrant and Level keep their old values when absent.
  TCutout read = cutout;
  // The limits start inverted so that a missing one fails the check: with XMAX 50 and no XMIN, 50
  // < 999999 raises the error.
  read.xmin = read.ymin = read.zmin = 999999;
  read.xmax = read.ymax = read.zmax = -999999;
  const auto integer = [&](const char* name, std::int32_t& value) {
    if (const pugi::xml_attribute a = Scene_Attribute(element, name)) value = Text_To_Integer_Strict(a.value());
  };
  // Read through 32-bit variables because the helper needs such a reference; the casts then keep
  // the low byte, so 260 would be stored as 4.
  std::int32_t quadrant = read.Quadrant, level = read.Level;
  integer("QUADRANT", quadrant);
  integer("LEVEL", level);
  read.Quadrant = static_cast<std::uint8_t>(quadrant);
  read.Level = static_cast<std::uint8_t>(level);
  integer("XMIN", read.xmin);
  integer("XMAX", read.xmax);
  integer("YMIN", read.ymin);
  integer("YMAX", read.ymax);
  integer("ZMIN", read.zmin);
  integer("ZMAX", read.zmax);
  // Equal limits pass, so a range may consist of a single value.
  if (read.xmax < read.xmin || read.ymax < read.ymin || read.zmax < read.zmin)
    throw EOvError("Invalid cutout parameters");
  cutout = read;
}

// --- Shapes and texts ---------------------------------------------------------

void XMLWriteCone(pugi::xml_node parent, TColor colour, const TVector3& base, const TVector3& top) {
  pugi::xml_node element = parent.append_child("CONE");
  XMLWriteColor(element, colour, "COLOR");
  // The two ends are told apart by their enclosing BASE and TOP elements, not by order as in a
  // cylinder.
  XMLWriteSceneVertex(element.append_child("BASE"), base);
  XMLWriteSceneVertex(element.append_child("TOP"), top);
}

void XMLWriteCylinder(pugi::xml_node parent, TColor colour, const TVector3& top, double radius, const TVector3& base) {
  pugi::xml_node element = parent.append_child("CYLINDER");
  XMLWriteColor(element, colour, "COLOR");
  // The top must be written before the base: both are plain VERTEX_3D elements, and
  // XMLReadCylinder assigns them by their order.
  XMLWriteSceneVertex(element, top);
  XMLWriteSceneVertex(element, base);
  scene_add_real(element, "RADIUS", radius);
}

bool XMLReadCylinder(pugi::xml_node element, TSectionRec& section) {
  int vertices = 0;
  bool radius = false;
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "COLOR")) {
      section.Color = ColorToRGBAFloat(XMLReadColor(child));
    } else if (Scene_Name_Is(child, "VERTEX_3D")) {
      if (vertices == 0 && XMLReadVertex3D(child, section.Top)) ++vertices;
      else if (vertices == 1 && XMLReadVertex3D(child, section.Base)) ++vertices;
      else ++vertices;
    } else if (Scene_Name_Is(child, "RADIUS")) {
      section.Radius = XMLReadFloat(child);
      radius = true;
    }
  }
  // The radius and exactly two vertices are required; a third one raises the count to 3 and gives
  // false. A missing colour is accepted, and the section keeps its own. On false the section may
  // already be partly changed.
  return radius && vertices == 2;
}

void XMLWriteDisk(pugi::xml_node parent, const TVector3& centre, TColor colour, double thickness, double radius,
                  double plunge, double azimuth) {
  pugi::xml_node element = parent.append_child("DISK");
  XMLWriteSceneVertex(element, centre);
  // The file order differs from the parameter order, where thickness, radius, plunge and azimuth
  // follow one another as doubles. Check calls by position, since the compiler cannot notice an
  // exchange.
  scene_add_real(element, "AZIMUTH", azimuth);
  scene_add_real(element, "PLUNGE", plunge);
  XMLWriteColor(element, colour, "COLOR");
  scene_add_real(element, "RADIUS", radius);
  scene_add_real(element, "THICKNESS", thickness);
}

void XMLWriteSphere(pugi::xml_node parent, TColor colour, const TVector3& centre, bool two_radii,
                    double vertical_radius, double horizontal_radius) {
  pugi::xml_node element = parent.append_child("SPHERE");
  XMLWriteColor(element, colour, "COLOR");
  XMLWriteSceneVertex(element, centre);
  // Both radii use the same element name, so the horizontal one has to come first.
  scene_add_real(element, "RADIUS", horizontal_radius);
  if (two_radii) scene_add_real(element, "RADIUS", vertical_radius);
}

bool XMLReadSphere(pugi::xml_node element, TSPhereRec& sphere) {
  bool vertex = false;
  int radii = 0;
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "COLOR")) {
      sphere.Color = ColorToRGBAFloat(XMLReadColor(child));
    } else if (Scene_Name_Is(child, "VERTEX_3D")) {
      // The call stands to the left of || so that it runs for each vertex, and an earlier success
      // is not lost when a later vertex is malformed.
      vertex = XMLReadVertex3D(child, sphere.XYZ) || vertex;
    } else if (Scene_Name_Is(child, "RADIUS")) {
      const double r = XMLReadFloat(child);
      // The first radius fills both fields, so a file with a single one gives equal radii. Radii 4
      // and 2 give horizontal 4, vertical 2; a third is ignored.
      if (radii == 0) sphere.HorzRadius = sphere.VertRadius = r;
      else if (radii == 1) sphere.VertRadius = r;
      ++radii;
    }
  }
  return vertex && radii > 0;
}

void XMLWriteTextItem(pugi::xml_node parent, const TTextRec& text) {
  pugi::xml_node element = parent.append_child("TEXT_ITEM");
  XMLWriteSceneVertex(element, text.Position);
  scene_add_real(element, "SCALER", text.Scaler);
  scene_add_real(element, "AZIMUTH", text.Azimuth);
  // The field Angle is stored as PLUNGE, and XMLReadTextItem maps it back.
  scene_add_real(element, "PLUNGE", text.Angle);
  XMLWriteColor(element, RGBAFloatToColor(text.Color), "COLOR");
  XMLWriteText(element, "CAPTION", text.Text);
}

void XMLReadTextItem(pugi::xml_node element, TTextRec& text, std::string& caption) {
  bool vertex = false, azimuth = false, plunge = false;
  std::string read_caption;
  for (pugi::xml_node child : element.children()) {
    if (Scene_Name_Is(child, "VERTEX_3D")) vertex = XMLReadVertex3D(child, text.Position) || vertex;
    else if (Scene_Name_Is(child, "SCALER")) text.Scaler = static_cast<float>(XMLReadFloat(child));
    else if (Scene_Name_Is(child, "AZIMUTH")) text.Azimuth = static_cast<float>(XMLReadFloat(child)), azimuth = true;
    else if (Scene_Name_Is(child, "PLUNGE")) text.Angle = static_cast<float>(XMLReadFloat(child)), plunge = true;
    else if (Scene_Name_Is(child, "COLOR")) text.Color = ColorToRGBAFloat(XMLReadColor(child));
    else if (Scene_Name_Is(child, "CAPTION")) read_caption = child.child_value();
  }
  // An empty caption is the sign that the item is incomplete: vertex, azimuth, plunge and a text
  // are all required, scaler and colour are not. The fields of text found up to then stay changed,
  // and text.Text is not set here.
  caption = (vertex && azimuth && plunge && !read_caption.empty()) ? read_caption : "";
}

void XMLWriteTextData(pugi::xml_node parent, const std::string& caption, const TTextRec& text,
                      const TTextRec* second) {
  pugi::xml_node element = parent.append_child("TEXT_DATA");
  XMLWriteSceneVertex(element, text.Position);
  // A null second gives one vertex and one colour. Otherwise both vertices come first and then
  // both colours, in the same order, so that the pairs can be matched.
  if (second) XMLWriteSceneVertex(element, second->Position);
  XMLWriteColor(element, RGBAFloatToColor(text.Color), "COLOR");
  if (second) XMLWriteColor(element, RGBAFloatToColor(second->Color), "COLOR");
  XMLWriteText(element, "CAPTION", caption);
}

// --- Models -------------------------------------------------------------------

pugi::xml_node XMLWriteModel(pugi::xml_node parent, std::int32_t x_nodes, std::int32_t y_nodes,
                             const std::string* data_source, double z_spacing, std::int32_t z_nodes, double z,
                             double y_spacing, double y, double x_spacing, double x) {
  pugi::xml_node model = parent.append_child("MODEL");
  // The pointer decides, not the content: a null one means no DATA element, while an empty string
  // still gives Embedded "y" with an empty DATA. It is used only during the call.
  scene_write_flag(model, "Embedded", data_source != nullptr);
  scene_add_real(model, "X", x);
  scene_add_integer(model, "X_NODES", x_nodes);
  scene_add_real(model, "X_SPACING", x_spacing);
  scene_add_real(model, "Y", y);
  scene_add_integer(model, "Y_NODES", y_nodes);
  scene_add_real(model, "Y_SPACING", y_spacing);
  scene_add_real(model, "Z", z);
  scene_add_integer(model, "Z_NODES", z_nodes);
  scene_add_real(model, "Z_SPACING", z_spacing);
  if (data_source) XMLWriteText(model, "DATA", *data_source);
  // The new element is returned so that the caller can append further children to it.
  return model;
}

void XMLWriteModelStep(pugi::xml_node parent, const std::string& name, std::int32_t steps) {
  pugi::xml_node element = parent.append_child("MODEL_STEP");
  element.append_attribute("MNAME").set_value(name.c_str());
  element.append_attribute("STEPS").set_value(steps);
}

bool XMLReadModelStep(pugi::xml_node element, std::string& name, std::int32_t& steps) {
  const pugi::xml_attribute a = Scene_Attribute(element, "STEPS");
  // A missing STEPS is accepted as 0.
  steps = a ? Text_To_Integer_Strict(a.value()) : 0;
  // Leaves before the name is assigned, so on a negative count steps has changed but name has not.
  if (steps < 0) return false;
  name = XMLReadAttributeText(element, "MNAME");
  return !name.empty();
}

std::int32_t SceneSectionFromTag(const std::string& tag) {
  static const char* const sections[] = {"COORDINATES", "REFERENCE", "TABLES", "LEGENDS",
                                         "BOOKMARKS",   "GROUP",     "VERT_EXAG"};
  // The result is the place in the list plus one, which keeps 0 free for an unknown tag: "TABLES"
  // gives 3. The comparison is exact, case included, and new sections belong at the end so the
  // others keep their numbers.
  for (std::int32_t i = 0; i < 7; ++i)
    if (tag == sections[i]) return i + 1;
  return 0;
}

// Returns an empty string on success and the description of the fault otherwise, in which case
// values is empty. For a count of 0 an empty result is valid.
std::string Decode_Embedded_Lattice(std::string_view text, std::size_t count, std::vector<double>& values) {
  values.clear();
  const std::size_t needed = count * sizeof(double);
  // Four Base64 characters carry three bytes at most.
  const std::size_t most = text.size() / 4 * 3 + 3;
  // Refuses an impossible count before any memory is reserved for it. 16 characters allow 16 / 4 *
  // 3 + 3 = 15 bytes, hence one double, so a count of 2 stops here. Dividing instead of
  // multiplying keeps a huge count from overflowing past the test; needed is used only afterwards.
  if (count > most / sizeof(double))
    return "its text holds at most " + std::to_string(most / sizeof(double)) + " of the " + std::to_string(count) +
           " node values of its lattice";
  values.assign(count, 0.0);
  std::size_t damaged = 0;
  // The bytes go straight into the doubles with no change of byte order, so the text must hold
  // them as this machine stores them. The buffer already has its full size, which the limit needed
  // matches.
  const std::size_t decoded = Base64_Decode(text, reinterpret_cast<std::uint8_t*>(values.data()), needed, &damaged);
  std::string fault;
  // Too little data is reported ahead of damage, counted in whole doubles: 20 decoded bytes are 2
  // values.
  if (decoded < needed)
    fault = "its text holds " + std::to_string(decoded / sizeof(double)) + " of the " + std::to_string(count) +
            " node values of its lattice";
  else if (damaged > 0)
    fault = "its text holds " + std::to_string(damaged) + " signs of damage (characters that are no Base64)";
  // Partly decoded numbers are dropped, so a caller never gets a lattice together with a fault.
  if (!fault.empty()) values.clear();
  return fault;
}
