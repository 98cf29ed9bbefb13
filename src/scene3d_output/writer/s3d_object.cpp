/*
 * Builds a 3D scene as an XML tree in memory, on which the other writers of the class rest. The
 * constructor lays out the fixed sections under the root and keeps handles to them; later calls
 * append below those handles, so call order becomes document order. Points written through
 * vertex() also widen the running extents, while the update functions widen them without writing
 * anything. The small save_ helpers each add one attribute or child to the element they are given.
 * Other scenes can be merged in by copying their elements, and the tree goes to disk only when
 * Save_To_File is called.
 */
#include "scene3d_output/writer/s3d_object.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "Scenaro3D/pattern_table.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_xml_values.h"
#include "commands/command_services.h"
#include "coords/units.h"
#include "core/composite_options.h"
#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "core/db/db_query.h"

namespace {

// The rows of one type table of the open project, in the order the scene
// tables use; no project, no rows.
void s3d_fill_table(TPatternTableList& list, TLegendType kind) {
  // The project object may be missing or closed. The list then stays empty, and save_table goes on
  // to write it all the same.
  if (!dm || !dm->Connected()) return;
  // These three kinds are sorted by their G value, the others alphabetically by name.
  const bool by_value = kind == ltStratigraphy || kind == ltAquifer || kind == ltHydroStratigraphy;
  const std::string order = by_value ? "GValue" : "Name";
  std::unique_ptr<TDbQuery> rows;
  switch (kind) {
    case ltLithology: rows = dm->GetLithUnits(true, order); break;
    case ltStratigraphy: rows = dm->GetStratUnits(true, order); break;
    case ltWellConstruction: rows = dm->GetWellConstUnits(true, order); break;
    case ltAquifer: rows = dm->GetAquiferUnits(true, order); break;
    case ltHydroStratigraphy: rows = dm->GetHydroStratUnits(true, order); break;
    default: return;
  }
  // A query that yields no object is treated like a table without rows.
  if (!rows) return;
  for (rows->First(); !rows->Eof(); rows->Next())
    list.AddPattern(rows->FieldByName("Name").AsString(),
                    static_cast<TColor>(rows->FieldByName("Background").AsInteger()),
                    rows->FieldByName("ShowInLegend").AsBoolean(), rows->FieldByName("GValue").AsFloat());
}

// A null result means that the kind has no table; save_table relies on it to refuse such a kind. A
// kind added here also needs its query in s3d_fill_table, or its table comes out empty.
const char* s3d_table_caption(TLegendType kind) {
  switch (kind) {
    case ltLithology: return "Lithology";
    case ltStratigraphy: return "Stratigraphy";
    case ltWellConstruction: return "Well-Construction";
    case ltAquifer: return "Aquifers";
    case ltHydroStratigraphy: return "Hydro-Stratigraphy";
    default: return nullptr;
  }
}

// The enumerator itself is the index, so the names must stay in the order of TLegendType. The
// bound check turns a value beyond the last name into "unknown" instead of reading past the array.
const char* s3d_legend_type_name(TLegendType kind) {
  static const char* names[] = {"ltLithology", "ltStratigraphy", "ltWellConstruction",
                                "ltAquifer",   "ltBitmap",       "ltHydroStratigraphy"};
  return kind <= ltHydroStratigraphy ? names[kind] : "unknown";
}

}  // namespace

// Only the elevation decides; X and Y are not looked at.
bool S3D_Null_Point(const xyz_type& point) { return Is_No_Data(point.Z); }

// The file name is only remembered here; no file is opened or created.
s3d_object::s3d_object(const std::string& file_name, bool store_coordinates)
    : XPDoc(std::make_unique<pugi::xml_document>()), outfile_name(file_name) {
  pugi::xml_node root = XPDoc->append_child("S3D");
  if (store_coordinates) {
    // Without a project both units are undefined, and the switch below then falls to its default.
    // The cases that use dm unchecked are therefore reached only when xy came from a real project.
    const TOV_Units xy = dm ? dm->OutXYUnits() : Units_Undefined;
    const TOV_Units z = dm ? dm->OutZUnits() : Units_Undefined;
    pugi::xml_node coordinates = root.append_child("COORDINATES");
    coordinates.append_attribute("XY_Units").set_value(Units_To_Name(xy).c_str());
    coordinates.append_attribute("Z_Units").set_value(Units_To_Name(z).c_str());
    switch (xy) {
      case XY_DD:
        coordinates.append_child("DEGREES");
        break;
      case XY_LCS_Feet:
      case XY_LCS_Meters: {
        pugi::xml_node local = coordinates.append_child("LOCAL");
        local.append_attribute("Longitude").set_value(dm->LCSOrigin().x);
        local.append_attribute("Latitude").set_value(dm->LCSOrigin().y);
        break;
      }
      case XY_SPC_Feet:
      case XY_SPC_Meters:
        coordinates.append_child("STATE_PLANE").append_attribute("Zone").set_value(dm->SPCZone());
        break;
      case XY_UTM_Feet:
      case XY_UTM_Meters: {
        pugi::xml_node utm = coordinates.append_child("UTM");
        utm.append_attribute("Datum").set_value(dm->UTMDatum());
        utm.append_attribute("Zone").set_value(dm->UTMZone());
        break;
      }
      default:
        break;
    }
  }
  // These are unowned handles into the tree of XPDoc and are valid only as long as that document
  // lives. Their order here is the order of the sections in the file.
  RefNode = root.append_child("REFERENCE");
  TableNode = root.append_child("TABLES");
  LgndNode = root.append_child("LEGENDS");
  DataNode = root.append_child("GROUP");
  // save_table appends to TableNode, so this cannot move above the line that creates it.
  for (TLegendType kind : {ltLithology, ltStratigraphy, ltWellConstruction, ltAquifer}) save_table(kind);
  Init_Min_Max(s3d_x_min, s3d_x_max);
  Init_Min_Max(s3d_y_min, s3d_y_max);
  Init_Min_Max(s3d_z_min, s3d_z_max);
}

s3d_object::~s3d_object() = default;

std::string s3d_object::Document_Text() const {
  // The declaration is written by the text helper itself.
  return Scene_Document_Text(*XPDoc);
}

// Writes to the name passed in; outfile_name is not consulted.
void s3d_object::Save_To_File(const std::string& file_name) { Save_Scene_File(file_name, *XPDoc); }

namespace {

// Recursive search that stops at the first drawable element. Text, comments and INFO notes are
// passed over, and a GROUP counts only if something inside it draws. A group holding a note and an
// empty group gives false; one element of another kind at any depth gives true. A null node has no
// children and gives false.
bool draws_something(const pugi::xml_node group) {
  for (const pugi::xml_node element : group.children()) {
    if (element.type() != pugi::node_element || std::strcmp(element.name(), "INFO") == 0) continue;
    if (std::strcmp(element.name(), "GROUP") != 0 || draws_something(element)) return true;
  }
  return false;
}

}  // namespace

// Legends lie outside the top group, so a scene that holds nothing but legends counts as drawing
// nothing.
bool s3d_object::Draws_Nothing() const {
  // DataNode may point into the tree; the scene's own top group holds all.
  return !XPDoc || !draws_something(XPDoc->document_element().child("GROUP"));
}

// Copies whole subtrees, so the other scene stays unchanged and may be destroyed afterwards. They
// land under the current DataNode, which may be a redirected group. Tables and extents are not
// merged.
bool s3d_object::Append(const s3d_object& other, bool include_legends) {
  if (include_legends)
    for (pugi::xml_node legend : other.LgndNode.children()) LgndNode.append_copy(legend);
  for (pugi::xml_node element : other.DataNode.children()) DataNode.append_copy(element);
  return true;
}

bool s3d_object::Append(const std::string& scene_file, bool include_legends) {
  pugi::xml_document loaded;
  // A failure here raises before anything has been appended, so this scene is left as it was.
  Load_Scene_File(scene_file, loaded);
  const pugi::xml_node root = loaded.document_element();
  // Becomes true once a wanted section is found, even an empty one. A file with LEGENDS but no
  // GROUP gives true if legends were asked for and false if not.
  bool result = false;
  if (include_legends) {
    if (const pugi::xml_node legends = root.child("LEGENDS")) {
      for (pugi::xml_node legend : legends.children()) LgndNode.append_copy(legend);
      result = true;
    }
  }
  const pugi::xml_node data = root.child("GROUP");
  if (!data) return result;
  // The copies belong to this document and outlive the local one they came from.
  for (pugi::xml_node element : data.children()) DataNode.append_copy(element);
  return true;
}

pugi::xml_node s3d_object::group(pugi::xml_node parent, const std::string& name) {
  pugi::xml_node element = parent.append_child("GROUP");
  element.append_attribute("Name").set_value(name.c_str());
  element.append_attribute("Enabled").set_value("y");
  return element;
}

// DataNode is read at the time of the call, so a redirected DataNode receives the group.
pugi::xml_node s3d_object::group(const std::string& name) { return group(DataNode, name); }

// Each call adds another note rather than replacing the last. Notes do not make a scene count as
// drawing something.
void s3d_object::info(pugi::xml_node element, const std::string& text) {
  element.append_child("INFO").text().set(text.c_str());
}

// XML forbids "--" inside a comment, so each such pair becomes "__". Pairs are taken from the left
// without overlap: "a--b" gives "a__b" and "---" gives "__-".
std::string s3d_object::good_comment(const std::string& text) {
  std::string result = text;
  // Written as i + 1 < size because size() - 1 would wrap round for an empty text.
  for (std::size_t i = 0; i + 1 < result.size(); ++i) {
    if (result[i] == '-' && result[i + 1] == '-') {
      result[i] = result[i + 1] = '_';
      ++i;
    }
  }
  return result;
}

void s3d_object::update(const xyz_type& point) {
  Update_Min_Max(s3d_x_min, s3d_x_max, point.X);
  Update_Min_Max(s3d_y_min, s3d_y_max, point.Y);
  Update_Min_Max(s3d_z_min, s3d_z_max, point.Z);
}

void s3d_object::update_xyz(const xyz_type& point) { update(point); }

// Writing and widening go together here. Code that writes a vertex by other means must call
// update() itself, or the extents will miss the point.
void s3d_object::vertex(pugi::xml_node element, const xyz_type& point) {
  XMLWriteVertex3D(element, point.X, point.Y, point.Z);
  update(point);
}

bool s3d_object::update_from_grid(const std::string& grid_file, bool flat) {
  TGrd grid;
  std::string name = grid_file;
  // A grid that does not load returns before any extent is touched.
  if (!grid.Load(name, "")) return false;
  Update_Min_Max(s3d_x_min, s3d_x_max, grid.X_Min);
  Update_Min_Max(s3d_x_min, s3d_x_max, grid.X_Max);
  Update_Min_Max(s3d_y_min, s3d_y_max, grid.Y_Min);
  Update_Min_Max(s3d_y_min, s3d_y_max, grid.Y_Max);
  // A flat sheet does not take its height from the nodes, so their range must not widen Z. An
  // inverted range, with z_min above z_max, is skipped as well.
  if (!flat && grid.z_min <= grid.z_max) {
    Update_Min_Max(s3d_z_min, s3d_z_max, grid.z_min);
    Update_Min_Max(s3d_z_min, s3d_z_max, grid.z_max);
  }
  return true;
}

void s3d_object::update_from_solid(const std::string& model_file) {
  TSolid model;
  std::string name = model_file;
  // A model that does not load leaves the extents unchanged, and the caller is not told.
  if (model.Load_Model(name, false)) update_from_solid(model);
}

// Pads the model by one full spacing on each side of each axis. With x from 100 to 200 and a
// spacing of 10, the extents must cover 90 to 210.
void s3d_object::update_from_solid(const TSolid& model) {
  Update_Min_Max(s3d_x_min, s3d_x_max, model.x_min - model.x_spacing);
  Update_Min_Max(s3d_x_min, s3d_x_max, model.x_max + model.x_spacing);
  Update_Min_Max(s3d_y_min, s3d_y_max, model.y_min - model.y_spacing);
  Update_Min_Max(s3d_y_min, s3d_y_max, model.y_max + model.y_spacing);
  Update_Min_Max(s3d_z_min, s3d_z_max, model.z_min - model.z_spacing);
  Update_Min_Max(s3d_z_min, s3d_z_max, model.z_max + model.z_spacing);
}

void s3d_object::save_table(TLegendType kind) {
  const char* caption = s3d_table_caption(kind);
  // Raised before TableNode is touched, so a refused kind leaves no partial table behind.
  if (!caption) throw EOvError(std::string("Unknown table type (") + s3d_legend_type_name(kind) + ")");
  TPatternTableList list(true, caption);
  s3d_fill_table(list, kind);
  list.XMLWrite(TableNode, kind);
}

// --- Node writers ---------------------------------------------------------------

void s3d_object::save_enabled(pugi::xml_node element, bool enabled) {
  element.append_attribute("Enabled").set_value(enabled ? "y" : "n");
}

// Writes a child element, not an attribute, and always appends: using the same tag twice gives two
// children. pugixml escapes the text when the document is written.
void s3d_object::save_string(pugi::xml_node element, const std::string& tag, const std::string& text) {
  element.append_child(tag.c_str()).text().set(text.c_str());
}

void s3d_object::save_opacity(pugi::xml_node element, double opacity) {
  // One significant digit, as printf's "%.1g" gives it, whatever the locale.
  char buffer[32];
  // Precision 1 in general format turns 0.31 into "0.3" and 100 into an exponent form. Unlike
  // printf, to_chars ignores the locale, so the decimal separator stays a point.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, opacity, std::chars_format::general, 1);
  // to_chars adds no terminating zero, so the length has to come from result.ptr.
  std::string text(buffer, result.ptr);
  // "%g" writes at least two exponent digits ("1e+02").
  const std::size_t e = text.find('e');
  // A tail of three characters is the "e", its sign and a single digit; a zero goes in after the
  // sign, so "1e+2" becomes "1e+02". Longer exponents are left alone.
  if (e != std::string::npos && text.size() - e == 3) text = text.substr(0, e + 2) + "0" + text.substr(e + 2);
  save_string(element, "TRANSPARENCY", text);
}

void s3d_object::save_fill(pugi::xml_node element, TColor colour, double opacity) {
  pugi::xml_node fill = element.append_child("FILL");
  save_enabled(fill, true);
  XMLWriteColor(fill, colour, "COLOR");
  save_opacity(fill, opacity);
}

void s3d_object::save_font(pugi::xml_node element, const std::string& name, std::int32_t size, TColor colour) {
  pugi::xml_node font = element.append_child("FONT");
  save_string(font, "NAME", name);
  XMLWriteInteger(font, "SIZE", size);
  XMLWriteColor(font, colour, "COLOR");
}

void s3d_object::save_location(pugi::xml_node element, std::int32_t location) {
  // Locations other than 1 and 2 still get the attribute, with an empty value.
  element.append_child("LOCATION")
      .append_attribute("LocType")
      .set_value(location == 1 ? "Left" : location == 2 ? "Right" : "");
}

void s3d_object::save_mask_color(pugi::xml_node element, bool enabled, TColor colour) {
  pugi::xml_node mask = element.append_child("MASK_COLOR");
  save_enabled(mask, enabled);
  // The signed cast makes the top bit testable whatever the base type of TColor. Such a colour is
  // written as white, 255 in each channel, instead of being unpacked. An ordinary one such as
  // 0x800000 gives red 0, green 0, blue 128.
  const bool none = static_cast<std::int32_t>(colour) < 0;
  mask.append_attribute("Red").set_value(none ? 255 : static_cast<int>(colour & 0xFF));
  mask.append_attribute("Green").set_value(none ? 255 : static_cast<int>((colour >> 8) & 0xFF));
  mask.append_attribute("Blue").set_value(none ? 255 : static_cast<int>((colour >> 16) & 0xFF));
}

void s3d_object::save_pixels(pugi::xml_node element, const TRect& rectangle) {
  pugi::xml_node pixels = element.append_child("PIXELS");
  pixels.append_attribute("LEFT").set_value(rectangle.Left);
  pixels.append_attribute("TOP").set_value(rectangle.Top);
  pixels.append_attribute("RIGHT").set_value(rectangle.Right);
  pixels.append_attribute("BOTTOM").set_value(rectangle.Bottom);
}

// Not static like most node writers: it goes through vertex(), so both corners also widen the
// extents.
void s3d_object::save_corners(pugi::xml_node element, const xyz_type& p1, const xyz_type& p2) {
  pugi::xml_node corners = element.append_child("CORNERS");
  vertex(corners, p1);
  vertex(corners, p2);
}

void s3d_object::save_rectangle_3d(pugi::xml_node element, const xyz_type& p1, const xyz_type& p2,
                                   const xyz_type& p3, const xyz_type& p4) {
  pugi::xml_node rectangle = element.append_child("RECTANGLE_3D");
  // The corners are written in argument order, which sets the outline, and each widens the
  // extents. The list holds pointers so that no point is copied.
  for (const xyz_type* p : {&p1, &p2, &p3, &p4}) vertex(rectangle, *p);
}

void s3d_object::save_ogrid(pugi::xml_node element, bool enabled, const std::string& position, TColor line_colour,
                            TColor fill_colour) {
  pugi::xml_node grid = element.append_child("OGRID");
  save_enabled(grid, enabled);
  grid.append_attribute("Position").set_value(position.c_str());
  grid.append_attribute("Rows").set_value(10);
  grid.append_attribute("Columns").set_value(10);
  XMLWriteColor(grid, line_colour, "COLOR");
  // save_opacity keeps one significant digit, so 0.31 appears in the file as 0.3.
  save_fill(grid, fill_colour, 0.31);
}
