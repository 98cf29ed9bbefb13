/*
 * Reads a KML file, a KMZ package or the clipboard and turns its elements into the reader's own
 * records. Process_File gets the text and parses it, Walk goes through the elements in document
 * order and hands placemarks, styles and schemas to their methods, and Linked_Document brings in
 * further documents of a package. Results are left in shared members such as Placemark, Point,
 * LineString, Polygon and Particles, which the next element overwrites, so a derived class must
 * use them while its Process_ method runs. The style and schema tables grow during a walk and are
 * emptied after it.
 */
#include "kml/kml_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "coords/units.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "platform/errors/ov_error.h"
#include "platform/zip_archive.h"

namespace {

namespace fs = std::filesystem;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends. The searched text must not be empty, since an empty string
// is found everywhere.
void kml_replace_all(std::string& text, const std::string& what, const std::string& by) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
}

// The extension is compared without regard to case. The size test keeps substr from being asked
// for a start before the name begins.
bool kml_is_kml_entry(const platform::TZipEntry& entry) {
  const std::string& name = entry.Name;
  return !entry.Directory && name.size() >= 4 && Upper_Case(name.substr(name.size() - 4)) == ".KML";
}

// The entry a link names, relative to the folder of the linking entry, as a
// package names its entries ("folder/file.kml"): "." and ".." resolved, "%XX"
// escapes decoded, a fragment or query dropped. Empty for a link with a
// scheme ("http:", "file:") or one that climbs out of the package.
std::string kml_linked_entry_name(const std::string& from_entry, std::string link) {
  link = Trim_Text(link);
  // Cut off before the escapes are decoded, so that a "%23" in a file name becomes a "#" of the
  // name and does not start a fragment.
  link = link.substr(0, link.find_first_of("#?"));
  const std::size_t colon = link.find(':');
  if (link.empty() || (colon != std::string::npos && colon < link.find('/'))) return {};
  std::string decoded;
  for (std::size_t k = 0; k < link.size(); ++k) {
    // Both digits must exist and be hexadecimal. Otherwise the percent sign is kept as an ordinary
    // character, and stoi is not given text it would throw on.
    if (link[k] == '%' && k + 2 < link.size() && std::isxdigit(static_cast<unsigned char>(link[k + 1])) &&
        std::isxdigit(static_cast<unsigned char>(link[k + 2]))) {
      decoded += static_cast<char>(std::stoi(link.substr(k + 1, 2), nullptr, 16));
      k += 2;
    } else {
      decoded += link[k] == '\\' ? '/' : link[k];
    }
  }
  std::vector<std::string> parts;
  // A relative link starts from the folder of the entry that contains it. One with a leading slash
  // starts from the root of the package, so the list of folders stays empty.
  if (!decoded.empty() && decoded.front() != '/') {
    const std::size_t slash = from_entry.find_last_of('/');
    std::istringstream folders(slash == std::string::npos ? std::string() : from_entry.substr(0, slash));
    for (std::string part; std::getline(folders, part, '/');)
      if (!part.empty()) parts.push_back(part);
  }
  std::istringstream pieces(decoded);
  for (std::string part; std::getline(pieces, part, '/');) {
    if (part.empty() || part == ".") continue;
    // From "docs/a.kml", the link "../maps/b.kml" starts with docs, drops it and gives
    // "maps/b.kml". A second ".." would find no folder left and make the result empty.
    if (part == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  std::string name;
  for (const std::string& part : parts) name += (name.empty() ? "" : "/") + part;
  return name;
}

}  // namespace

// One converter serves the whole reading; Convert_Tuple sets its input and output systems anew for
// each point it converts.
kml_reader_object::kml_reader_object() : m_converter(std::make_unique<TCoordinateConverter>()) {}

kml_reader_object::~kml_reader_object() = default;

// Returns the last text or CDATA child, not all of them joined. The parser's default options drop
// text made of white space alone, so line breaks around a CDATA section do not replace its
// content. CDATA is not parsed as markup, which is why the HTML tags in it are still there to be
// taken out.
std::string kml_reader_object::Element_Text(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata) {
      text = child.value();
    } else if (child.type() == pugi::node_cdata) {
      text = child.value();
      kml_replace_all(text, "<B>", "");
      kml_replace_all(text, "</B>", "");
      kml_replace_all(text, "<BR>", " ");
    }
  }
  return text;
}

bool kml_reader_object::Kml_Bool(const std::string& text) { return Trim_Text(text) == "1"; }

// Returns 1 for text that is neither of the two named modes, which includes an empty element.
std::int32_t kml_reader_object::Kml_Altitude_Mode(const std::string& text) {
  const std::string mode = Trim_Text(text);
  if (mode == "relativeToGround") return 2;
  if (mode == "absolute") return 3;
  return 1;
}

// Returns -1.7E308 for text that is not entirely a number, so "12abc" and an empty string both
// give that value rather than 12 or 0. Callers that want another value for an empty field must
// test for it first. The decimal sign is a point whatever the locale, as from_chars ignores it.
double kml_reader_object::Kml_Number(const std::string& text) {
  const std::string t = Trim_Text(text);
  double value = 0;
  const char* begin = t.data();
  // from_chars does not accept a leading plus sign.
  if (!t.empty() && t.front() == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return -1.7E308;
  return value;
}

// Takes "longitude,latitude,altitude" in degrees and metres and returns it in the units of Unitz.
// Missing or blank parts are 0, so "10,20" gives 10, 20, 0, and parts beyond the third are
// ignored. Throws EOvError when the coordinates cannot be converted.
xyz_type kml_reader_object::Convert_Tuple(const std::string& tuple) {
  double part[3] = {0, 0, 0};
  std::size_t start = 0;
  // The start may equal the length: after the comma of "10," it is 3, where substr still returns
  // an empty string instead of throwing.
  for (int k = 0; k < 3 && start <= tuple.size(); ++k) {
    const std::size_t comma = tuple.find(',', start);
    const std::string fragment = tuple.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!Trim_Text(fragment).empty()) part[k] = Kml_Number(fragment);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  xyz_type p{part[0], part[1], part[2]};
  // KML coordinates are degrees, so the converter is left out when degrees are wanted or no system
  // was set.
  if (Unitz.XY_Units != Units_Undefined && Unitz.XY_Units != XY_DD) {
    // The input description starts from a default one, so nothing set for an earlier conversion
    // can affect this one.
    m_converter->InDat = TUnitz{};
    m_converter->InDat.XY_Units = XY_DD;
    m_converter->OutDat = Unitz;
    m_converter->X = p.X;
    m_converter->Y = p.Y;
    // A point that cannot be converted (a UTM datum without its ellipsoid)
    // must not arrive as degrees in columns of metres or feet.
    if (!m_converter->Process()) {
      const std::string system = Unit_Table[static_cast<std::size_t>(Unitz.XY_Units)].Name;
      // This ends the whole reading, not just the point: the exception also leaves Process_File,
      // whose try block covers the opening of a package and no more.
      throw EOvError("The KML point " + tuple + " cannot be converted to " + system + ".");
    }
    p.X = m_converter->X;
    p.Y = m_converter->Y;
  }
  if (Unitz.Z_Units != Units_Undefined && Unitz.Z_Units != Linear_Meters)
    Convert_Units(Linear_Meters, Unitz.Z_Units, p.Z, part[2]);
  return p;
}

// Replaces the content of Particles with the points of one coordinates element. Tuples are
// separated by white space of any kind, so lines and blanks count alike, and an empty element
// leaves Particles empty.
void kml_reader_object::Read_Coordinate_List(const pugi::xml_node& node) {
  Particles.clear();
  std::istringstream fragments(Element_Text(node));
  std::string tuple;
  while (fragments >> tuple) {
    tuple = Trim_Text(tuple);
    if (!tuple.empty()) Particles.push_back(Convert_Tuple(tuple));
  }
}

// Adds one row to schema_table for each SimpleField, repeating the schema's name and id in it, so
// a row can be used without its neighbours. The display name falls back to the field name when the
// element is absent or empty, which means it is blank only if the field has no name.
void kml_reader_object::process_schema(const pugi::xml_node& node) {
  const std::string name = node.attribute("name").value(), id = node.attribute("id").value();
  for (pugi::xml_node field = node.child("SimpleField"); field; field = field.next_sibling("SimpleField")) {
    TKmlSchemaField entry;
    entry.Schema_Name = name;
    entry.Schema_Id = id;
    entry.Type = field.attribute("type").value();
    entry.Name = field.attribute("name").value();
    const pugi::xml_node display = field.child("displayName");
    entry.Display_Name = display ? Element_Text(display) : entry.Name;
    if (entry.Display_Name.empty()) entry.Display_Name = entry.Name;
    schema_table.push_back(entry);
  }
}

// The URL is stored before the fields are gone through, so it is already known when
// process_simple_data runs.
void kml_reader_object::process_schema_data(const pugi::xml_node& node) {
  schema_data_url = node.attribute("schemaUrl").value();
  for (pugi::xml_node data = node.child("SimpleData"); data; data = data.next_sibling("SimpleData"))
    process_simple_data(data);
}

// Holds one field at a time: name and text are replaced by the next SimpleData element.
void kml_reader_object::process_simple_data(const pugi::xml_node& node) {
  simple_data_name = node.attribute("name").value();
  simple_data_text = Element_Text(node);
}

// Fills the view of the current placemark. process_placemark has reset it before, so values the
// element does not mention keep their defaults.
void kml_reader_object::Read_View(const pugi::xml_node& node) {
  LookAt_Type& view = Placemark.LookAt;
  view.Defined = true;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const std::string name = Upper_Case(child.name());
    const std::string text = Element_Text(child);
    if (name == "LONGITUDE") view.Longitude = Kml_Number(text);
    else if (name == "LATITUDE") view.Latitude = Kml_Number(text);
    else if (name == "ALTITUDE") view.Altitude = Kml_Number(text);
    else if (name == "RANGE") view.Range = Kml_Number(text);
    else if (name == "TILT") view.Tilt = Kml_Number(text);
    else if (name == "HEADING") view.Heading = Kml_Number(text);
    else if (name == "ALTITUDEMODE") view.AltitudeMode = Kml_Altitude_Mode(text);
    else if (name == "GX:ALTITUDEMODE") view.gx_AltitudeMode = Kml_Altitude_Mode(text);
  }
}

// Clears what the previous placemark left and then handles the children in document order. A
// geometry is processed the moment it is met, so its method sees the name, description and
// extended data that stand before it in the placemark, but not those that follow. The style is
// looked up last, so Style_Defined is still false while the geometry methods run.
void kml_reader_object::process_placemark(const pugi::xml_node& node) {
  Placemark.Name.clear();
  Placemark.Description.clear();
  Placemark.LookAt = LookAt_Type{};
  Placemark.StyleUrl.clear();
  Placemark.Style_Defined = false;
  Placemark.Style = Style_Type{};
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const std::string name = child.name();
    if (name == "name") Placemark.Name = Element_Text(child);
    else if (name == "description") Placemark.Description = Element_Text(child);
    else if (name == "ExtendedData") {
      for (pugi::xml_node data = child.child("SchemaData"); data; data = data.next_sibling("SchemaData"))
        process_schema_data(data);
    } else if (name == "LineString") Process_LineString(child);
    else if (name == "MultiGeometry") Process_MultiGeometry(child);
    else if (name == "LookAt") Read_View(child);
    else if (name == "Point") Process_Point(child);
    else if (name == "Polygon") Process_Polygon(child);
    else if (name == "styleUrl") Placemark.StyleUrl = Element_Text(child);
  }
  if (Placemark.StyleUrl.empty()) return;
  // Finds styles that were read earlier in the walk, and the first with a matching id wins. A
  // styleUrl of "#road" matches the id "road"; one that names another document before the "#"
  // matches nothing, and Style_Defined stays false.
  for (const Style_Type& style : style_table)
    if ("#" + style.Id == Placemark.StyleUrl) {
      Placemark.Style_Defined = true;
      Placemark.Style = style;
      break;
    }
}

// Starts from a fresh Point, so a point without coordinates keeps the default position and not
// that of the previous one.
void kml_reader_object::Process_Point(const pugi::xml_node& node) {
  Point = Point_Type{};
  Point.Id = node.attribute("id").value();
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const std::string name = child.name();
    if (name == "extrude") Point.Extrude = Kml_Bool(Element_Text(child));
    else if (name == "altitudeMode") Point.AltitudeMode = Kml_Altitude_Mode(Element_Text(child));
    else if (name == "coordinates") {
      // A point has one position, so what follows the first tuple is ignored. Blank coordinates
      // leave the tuple at its default.
      std::istringstream fragments(Element_Text(child));
      std::string tuple;
      if (fragments >> tuple) Point.Tuple = Convert_Tuple(tuple);
    }
  }
}

// The vertices go into Particles, not into LineString, which holds the settings. Element names are
// compared without regard to case.
void kml_reader_object::Process_LineString(const pugi::xml_node& node) {
  LineString = LineString_type{};
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const std::string name = Upper_Case(child.name());
    if (name == "EXTRUDE") LineString.Extrude = Kml_Bool(Element_Text(child));
    else if (name == "TESSELLATE") LineString.Tessellate = Kml_Bool(Element_Text(child));
    else if (name == "ALTITUDEMODE") LineString.AltitudeMode = Kml_Altitude_Mode(Element_Text(child));
    else if (name == "COORDINATES") Read_Coordinate_List(child);
  }
}

// Reads the settings into Polygon and the outer ring into Particles. Inner boundaries are passed
// over, so holes do not appear in the result.
void kml_reader_object::Process_Polygon(const pugi::xml_node& node) {
  Polygon = Polygon_Type{};
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const std::string name = Upper_Case(child.name());
    if (name == "EXTRUDE") Polygon.Extrude = Kml_Bool(Element_Text(child));
    else if (name == "TESSELLATE") Polygon.Tessellate = Kml_Bool(Element_Text(child));
    else if (name == "ALTITUDEMODE") Polygon.AltitudeMode = Kml_Altitude_Mode(Element_Text(child));
    else if (name == "OUTERBOUNDARYIS") {
      for (pugi::xml_node ring = child.first_child(); ring; ring = ring.next_sibling()) {
        if (Upper_Case(ring.name()) != "LINEARRING") continue;
        for (pugi::xml_node part = ring.first_child(); part; part = part.next_sibling())
          if (Upper_Case(part.name()) == "COORDINATES") Read_Coordinate_List(part);
      }
    }
  }
}

// Passes the lines and polygons of the group to the same methods that handle single ones. During
// these calls MultiGeometry_Mode is true, and the counter and node count tell an override which
// part of how many it has.
void kml_reader_object::Process_MultiGeometry(const pugi::xml_node& node) {
  MultiGeometry_Mode = true;
  MultiGeometry_Counter = 1;
  // Counts all children, whatever their kind, to agree with the counter below.
  MultiGeometry_Nodes = static_cast<std::int32_t>(std::distance(node.children().begin(), node.children().end()));
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const std::string name = child.name();
    if (name == "LineString") Process_LineString(child);
    else if (name == "Polygon") Process_Polygon(child);
    // Moves on for children that are not processed as well, so the number is the child's place in
    // the group. In a group of three it is 1, 2 and 3 during the calls and 4 after the loop.
    ++MultiGeometry_Counter;
  }
  MultiGeometry_Mode = false;
}

// Collects one style and appends it to style_table for the placemarks that come later. Style is a
// member that is reset first, so no setting carries over from the style before.
void kml_reader_object::Process_Style(const pugi::xml_node& node) {
  Style = Style_Type{};
  for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
    if (Upper_Case(attribute.name()) == "ID") Style.Id = attribute.value();
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const std::string kind = Upper_Case(child.name());
    // Goes one level down: the child gives the kind of style and its parts give the settings, so
    // the same name, such as COLOR, lands in a different record by kind.
    for (pugi::xml_node part = child.first_child(); part; part = part.next_sibling()) {
      const std::string name = Upper_Case(part.name());
      const std::string text = Element_Text(part);
      if (kind == "ICONSTYLE") {
        if (name == "COLOR") Style.IconStyle.Color = text;
        else if (name == "SCALE") Style.IconStyle.Scale = Kml_Number(text);
        else if (name == "HOTSPOT") Style.IconStyle.Hotspot = Kml_Bool(text);
        else if (name == "ICON") {
          Style.IconStyle.Icon.Defined = true;
          for (pugi::xml_node href = part.first_child(); href; href = href.next_sibling())
            if (Upper_Case(href.name()) == "HREF") Style.IconStyle.Icon.Href = Element_Text(href);
        }
      } else if (kind == "LABELSTYLE") {
        if (name == "COLOR") Style.LabelStyle.Color = text;
        else if (name == "SCALE") Style.LabelStyle.Scale = Kml_Number(text);
      } else if (kind == "LINESTYLE") {
        if (name == "COLOR") Style.LineStyle.Color = text;
        else if (name == "WIDTH") Style.LineStyle.Width = Kml_Number(text);
      } else if (kind == "POLYSTYLE") {
        if (name == "COLOR") Style.PolyStyle.Color = text;
      }
    }
    // Set outside the loop over the parts, so a style element with no settings still counts as
    // defined.
    if (kind == "ICONSTYLE") Style.IconStyle.Defined = true;
    else if (kind == "LABELSTYLE") Style.LabelStyle.Defined = true;
    else if (kind == "LINESTYLE") Style.LineStyle.Defined = true;
    else if (kind == "POLYSTYLE") Style.PolyStyle.Defined = true;
    else if (kind == "LISTSTYLE") Style.ListStyle_Defined = true;
    else if (kind == "BALLOONSTYLE") Style.BalloonStyle_Defined = true;
  }
  style_table.push_back(Style);
}

// Returns the root of the document a NetworkLink points to, or an empty node when there is nothing
// to read. On entry, entry is the document holding the link, from which relative links start. It
// is changed to the linked document's name only on success.
pugi::xml_node kml_reader_object::Linked_Document(const pugi::xml_node& link, std::string& entry) {
  // Links are followed inside a package alone. For a plain KML file or the clipboard there is no
  // package and the link is passed over.
  if (!m_package) return {};
  std::string href;
  for (pugi::xml_node part = link.first_child(); part; part = part.next_sibling()) {
    const std::string kind = Upper_Case(part.name());
    if (kind != "LINK" && kind != "URL") continue;
    for (pugi::xml_node child = part.first_child(); child; child = child.next_sibling())
      if (Upper_Case(child.name()) == "HREF") href = Element_Text(child);
  }
  const std::string wanted = kml_linked_entry_name(entry, href);
  if (wanted.empty()) return {};
  const auto& entries = m_package->Entries();
  std::size_t found = entries.size();
  // An exact match is tried over all entries first, so that of two names differing only in case
  // the one the link spells is taken. The number of entries stands for "not found" and also ends
  // the loops.
  for (std::size_t k = 0; k < entries.size() && found == entries.size(); ++k)
    if (kml_is_kml_entry(entries[k]) && entries[k].Name == wanted) found = k;
  // Packages made on Windows may spell a link and its entry differently.
  for (std::size_t k = 0; k < entries.size() && found == entries.size(); ++k)
    if (kml_is_kml_entry(entries[k]) && Upper_Case(entries[k].Name) == Upper_Case(wanted)) found = k;
  if (found == entries.size()) return {};
  const std::string& name = entries[found].Name;
  // Each document once: two documents that link to each other end there.
  if (std::find(m_entries_read.begin(), m_entries_read.end(), name) != m_entries_read.end()) return {};
  // Noted before the document is parsed, so one that cannot be read is not tried again for the
  // next link to it.
  m_entries_read.push_back(name);
  auto document = std::make_unique<pugi::xml_document>();
  // load_buffer parses a copy of the text, so this string may go when the method returns.
  const std::string text = m_package->Read(found);
  if (!document->load_buffer(text.data(), text.size(), pugi::parse_default) ||
      std::string(document->document_element().name()) != "kml")
    return {};
  // Assigned before the return so that Walk resolves the links of the new document from that
  // document's own folder.
  entry = name;
  // Nodes are handles into their document, and Walk still uses them after this method returns. The
  // member keeps the document alive until the walk is over; the pointers in it keep its address
  // the same when the vector grows.
  m_linked.push_back(std::move(document));
  return m_linked.back()->document_element();
}

// Returns true when all elements were visited and false when the user cancelled. The entry is the
// package name of the first document, empty when there is no package, and size is the length of
// its text, used for progress.
bool kml_reader_object::Walk(const pugi::xml_node& root, const std::string& entry, std::size_t size) {
  // Depth first in document order, with the levels still open kept here
  // rather than on the call stack: a document may nest its folders deeper
  // than the stack goes.
  struct TOpenLevel {
    // What to go on with once the inner level is finished, and the entry its links start from,
    // since the inner level may belong to another document.
    pugi::xml_node next;
    std::string entry;
  };
  std::vector<TOpenLevel> open;
  pugi::xml_node child = root.first_child();
  std::string current = entry;
  int shown_percent = -1;
  for (;;) {
    // Tested at each step, so a cancel takes effect after the element in hand. Rows or records
    // made until then are not taken back.
    if (Zardoz_Cancelled) return false;
    // The end of a level: return to the one outside it, or finish if there is none. Restoring the
    // entry here is what ends a linked document.
    if (!child) {
      if (open.empty()) return true;
      child = open.back().next;
      current = std::move(open.back().entry);
      open.pop_back();
      continue;
    }
    const pugi::xml_node node = child;
    // Advanced before the node is handled, so child already is the place to resume when a level is
    // opened below.
    child = child.next_sibling();
    if (node.type() != pugi::node_element) continue;
    const std::string name = node.name();
    // Stays empty for elements that are not to be entered. Placemarks, schemas and styles have
    // been dealt with in full by their methods, and a StyleMap is skipped with all it contains;
    // other elements, such as folders, are entered themselves.
    pugi::xml_node inner;
    std::string inner_entry = current;
    if (name == "Placemark") {
      process_placemark(node);
      // Documents the first one links to are read where the link stands, so
      // the place in the first document measures the whole reading.
      const std::ptrdiff_t at = node.offset_debug();
      // Offsets count from the start of their own document, so those of linked documents would not
      // fit this size. A linked document cannot have the first one's name, because that name is
      // entered in m_entries_read beforehand.
      if (current == entry && at >= 0 && size > 0) {
        // An offset of 512 in a text of 2048 gives 25. Progress is reported when this whole number
        // changes, not for each placemark.
        const int percent = static_cast<int>(static_cast<double>(at) * 100 / static_cast<double>(size));
        if (percent != shown_percent) {
          shown_percent = percent;
          Zardoz_Progress(static_cast<double>(at), static_cast<double>(size));
        }
      }
    } else if (name == "Schema") process_schema(node);
    else if (name == "Style") Process_Style(node);
    else if (name == "StyleMap") continue;
    else if (name == "NetworkLink") inner = Linked_Document(node, inner_entry);
    else inner = node;
    if (!inner || !inner.first_child()) continue;
    // Saves the next sibling and current entry before both are replaced by those of the inner
    // level. For a link the inner level is the other document, so its content is read before the
    // elements after the link.
    open.push_back({child, current});
    child = inner.first_child();
    current = std::move(inner_entry);
  }
}

// Runs the whole reading: get the text, check it, parse it, walk it, clear up. A false result
// means that the input could not be read or held no KML, with a message given, or that the user
// cancelled, which is only logged.
bool kml_reader_object::Process_File() {
  std::string text;
  std::string entry;
  // Cleared at the start as well as at the end, since an exception from the walk skips the
  // clearing at the end.
  m_package.reset();
  m_entries_read.clear();
  m_linked.clear();
  if (import_from_clipboard) {
    // Without a clipboard service the text stays empty and is reported below like an empty
    // clipboard.
    if (Kml_Services().Clipboard_Text) text = Kml_Services().Clipboard_Text();
    // Control characters other than tab and line ends cannot stand in XML.
    for (char& c : text) {
      const unsigned char u = static_cast<unsigned char>(c);
      // One byte replaces another, so offsets in parser messages still fit the text. Bytes above
      // 127 are left alone, which preserves UTF-8 characters.
      if ((u < 32 && c != '\t' && c != '\n' && c != '\r') || u == 127) c = '?';
    }
  } else {
    const std::string extension = Upper_Case(fs::path(input_file_name).extension().string());
    if (extension == ".KMZ") {
      // The package's first KML document is read; the documents it links to
      // are read from the package as the links come.
      try {
        m_package = std::make_unique<platform::TZipReader>(input_file_name);
        const auto& entries = m_package->Entries();
        const auto first = std::find_if(entries.begin(), entries.end(), kml_is_kml_entry);
        if (first == entries.end()) {
          Report_Run_Information("The package \"" + input_file_name + "\" holds no KML document.");
          return false;
        }
        entry = first->Name;
        text = m_package->Read(static_cast<std::size_t>(first - entries.begin()));
      } catch (const std::exception& failure) {
        Report_Run_Information(failure.what());
        return false;
      }
      // The first document counts as read, so a link back to it ends in Linked_Document instead of
      // starting the walk over.
      m_entries_read.push_back(entry);
    } else {
      // Binary mode leaves line ends as they are, and the encoding is left to the parser, which
      // detects it from the bytes.
      std::ifstream in(input_file_name, std::ios::binary);
      if (!in) {
        Report_Run_Information("Unable to open \"" + input_file_name + "\".");
        return false;
      }
      std::ostringstream all;
      all << in.rdbuf();
      text = all.str();
    }
  }
  // What was read, for the reasons below: the user looks there.
  const std::string source = import_from_clipboard ? std::string("The clipboard")
                             : entry.empty()        ? "The file \"" + input_file_name + "\""
                                                    : "The document " + entry + " of \"" + input_file_name + "\"";
  // Checked ahead of the parser, so that an empty input gets a message the user can act on rather
  // than a parsing error.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    Zardoz_Error(source + (import_from_clipboard ? " holds no KML: copy a placemark or a path in Google Earth first."
                                                 : " is empty: it holds no KML."));
    return false;
  }
  pugi::xml_document document;
  const pugi::xml_parse_result loaded = document.load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!loaded) {
    Zardoz_Error(source + " holds no KML that can be read: " + loaded.description() + " (offset " +
                 std::to_string(loaded.offset) + ").");
    return false;
  }
  const pugi::xml_node root = document.document_element();
  // Well-formed XML may still be something else, such as a web page; the message names the root
  // element found. The comparison is exact, so a root in capitals is refused.
  if (std::string(root.name()) != "kml") {
    Zardoz_Error(source + " holds no KML: its document is <" + root.name() + ">, not <kml>.");
    return false;
  }
  // The document is a local variable, so its nodes are valid during this call and not after the
  // method returns.
  const bool walked = Walk(root, entry, text.size());
  // Styles and schemas belong to one input; left in place, they could be matched by a placemark of
  // the next file that uses the same id. The linked documents can go now because no node of theirs
  // is in use any more.
  style_table.clear();
  schema_table.clear();
  m_linked.clear();
  m_package.reset();
  if (!walked) Zardoz_Log_Line("The KML reading was cancelled.");
  return walked;
}
