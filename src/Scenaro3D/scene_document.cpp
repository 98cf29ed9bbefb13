/*
 * Converts between scene files and the scene tree. Loading goes from bytes to UTF-8 to an XML
 * document, which Read_Scene_Document then walks section by section, filling the tree, the scene's
 * tables and the document state. Groups are read by recursion between Read_Scene_Group and
 * doc_add_object, with the nesting depth carried in the state. Saving runs the other way: the tree
 * and state become a document, the document becomes text, and the text replaces the file after a
 * backup attempt. Content errors are thrown as exceptions, while unknown tags inside groups only
 * add a warning.
 */
#include "Scenaro3D/scene_document.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/scene_tree_writer.h"
#include "Scenaro3D/strat_unit.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_images.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/scene_solids.h"
#include "Scenaro3D/scene_texts.h"
#include "Scenaro3D/scene_xml_values.h"
#include "Scenaro3D/solid_model.h"
#include "platform/errors/ov_error.h"
#include "core/legacy_code_page.h"
#include "core/program_environment.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"

namespace fs = std::filesystem;

namespace {

void doc_read_coordinates(pugi::xml_node element, TSceneCoordinates& c) {
  // Starts from defaults so that nothing of an earlier coordinate system lingers when this section
  // leaves values out.
  c = TSceneCoordinates{};
  pugi::xml_node first = element.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
  c.XY_Units = Units_From_Enum_Name(XMLReadAttributeText(element, "XY_Units"));
  c.Z_Units = Units_From_Enum_Name(XMLReadAttributeText(element, "Z_Units"));
  const bool xy_ok = c.XY_Units == Units_Undefined || c.XY_Units == XY_DD || c.XY_Units == XY_LCS_Feet ||
                     c.XY_Units == XY_LCS_Meters || c.XY_Units == XY_SPC_Feet || c.XY_Units == XY_SPC_Meters ||
                     c.XY_Units == XY_UTM_Feet || c.XY_Units == XY_UTM_Meters;
  // A range test on the enum: it relies on the linear units standing together between
  // Linear_Centimeters and Linear_Yards.
  const bool z_ok = c.Z_Units >= Linear_Centimeters && c.Z_Units <= Linear_Yards;
  // One bad unit discards both, and the zone, datum and reference point stay at zero.
  if (!xy_ok || !z_ok) {
    c.XY_Units = c.Z_Units = Units_Undefined;
    return;
  }
  // Without the child that names the kind of XY coordinates (written so when
  // they are unknown) the elevation units alone still hold what the user
  // chose; the XY kind cannot be set up without its zone or reference point.
  if (!first) {
    c.XY_Units = Units_Undefined;
    return;
  }
  const auto real = [&](const char* name) {
    const std::string text = XMLReadAttributeText(first, name);
    // Empty text counts as 0, but text that is not a number raises the strict converter's error.
    return text.empty() ? 0.0 : Text_To_Real_Strict(text);
  };
  // Whole numbers pass through a double, and the cast drops any fraction: 17.9 would become 17.
  const auto integer = [&](const char* name) { return static_cast<std::int32_t>(real(name)); };
  if (Scene_Name_Is(first, "UTM")) {
    c.Datum = integer("Datum");
    c.Zone = integer("Zone");
  } else if (Scene_Name_Is(first, "STATE_PLANE")) {
    c.Zone = integer("Zone");
  } else if (Scene_Name_Is(first, "LOCAL")) {
    c.Longitude = real("Longitude");
    c.Latitude = real("Latitude");
  }
}

// Maps a legend type to the scene's own table, returned by reference so that callers change it in
// place. The default branch serves ltAquifer and also any type without a case of its own.
TPatternTableList& doc_table(TS3DScene& scene, TLegendType type) {
  switch (type) {
    case ltLithology:
      return scene.LithologyTable;
    case ltStratigraphy:
      return scene.StratigraphyTable;
    case ltWellConstruction:
      return scene.WellConstTable;
    case ltHydroStratigraphy:
      return scene.HydroStratTable;
    default:
      return scene.AquiferTable;
  }
}

void doc_read_tables(pugi::xml_node element, TS3DScene& scene) {
  // All five tables are emptied first, so a type with no TABLE element in the section ends up
  // empty instead of keeping the previous entries.
  for (TLegendType t : {ltLithology, ltStratigraphy, ltWellConstruction, ltAquifer, ltHydroStratigraphy})
    doc_table(scene, t).Clear();
  for (pugi::xml_node table : element.children()) {
    if (!Scene_Name_Is(table, "TABLE")) continue;
    TPatternTableList& list = doc_table(scene, PatternTableTypeFromName(XMLReadAttributeText(table, "Type")));
    list.Caption = XMLReadAttributeText(table, "NAME");
    for (pugi::xml_node entry : table.children()) {
      if (!Scene_Name_Is(entry, "LEGEND_ENTRY")) continue;
      std::string name;
      bool shown = false;
      double g_value = 0;
      TColor colour = 0;
      // An entry the reader turns down is skipped without a warning, and the rest of the table is
      // still read.
      if (XMLReadPatternItem(entry, name, shown, g_value, colour)) list.AddPattern(name, colour, shown, g_value);
    }
  }
}

// A screen label or logo. Their home is the legend root, yet the viewer
// writes one that sits in the data tree into its group, so both places read
// them back.
std::unique_ptr<T3DBase> doc_screen_object(T3DKey key, TSceneTreeItem* item) {
  // Any key other than tdLabel gives a logo, so callers must first make sure that the key is one
  // of the two.
  if (key == tdLabel) return std::make_unique<T3DLabel>(tdLabel, "Label", item);
  return std::make_unique<T3DLogo>(tdLogo, "Logo", item);
}

const char* doc_screen_caption(T3DKey key) { return key == tdLabel ? "Label" : "Logo"; }

// Creates the tree item first because the object's constructor takes it, then attaches the object
// and lets it read its element. Each way of failing before the children are read removes the item
// again, so the tree keeps no item without a readable object. A group then reads its children
// below the new item.
void doc_add_object(pugi::xml_node element, T3DKey key, TSceneTreeItem& parent, TSceneDocumentState& state) {
  const bool screen = key == tdLabel || key == tdLogo;
  TSceneTreeItem* item = parent.AddChild(screen ? doc_screen_caption(key) : element.name());
  if (key != tdInfo) SetTreeItemCheckBox(*item, true);
  std::unique_ptr<T3DBase> object = screen ? doc_screen_object(key, item) : Scene_Create_Object(key, item);
  if (!object) {
    parent.DeleteChild(item);
    // Not fatal: the element is left out with its whole content, and reading goes on with the next
    // sibling.
    state.Warnings.push_back(std::string("<") + element.name() + "> is not a valid Scenaro3D XML tag.");
    return;
  }
  // Ownership moves to the item on the next line, so the plain pointer has to be taken before
  // that.
  T3DBase* raw = object.get();
  item->SetData(std::move(object));
  bool ok = false;
  try {
    ok = raw->XMLRead(element);
  } catch (...) {
    // The half-read item is taken out before the error travels on to the caller.
    parent.DeleteChild(item);
    throw;
  }
  if (!ok) {
    // A false result drops the element silently, unlike the unknown tag above.
    parent.DeleteChild(item);
    return;
  }
  if (key == tdGroup) {
    // The depth counts groups already open, so the check passes at 255 and raises at 256, that is,
    // at the 257th nested group. The root GROUP section is not counted, as it is read without
    // passing through here.
    if (state.Group_Depth >= Scene_Group_Depth_Limit) Scene_Group_Depth_Exceeded();
    ++state.Group_Depth;
    Read_Scene_Group(element, *item, state);
    --state.Group_Depth;
  }
  // The dynamic cast also matches classes derived from T3DBitmap and gives null for the others.
  // The static casts below rest on the key instead, so these keys must keep creating exactly these
  // classes in Scene_Create_Object.
  if (auto* image = dynamic_cast<T3DBitmap*>(raw)) image->LoadBitmapData();
  if (key == tdPolygon) static_cast<T3DPolygon*>(raw)->CalculateNormals();
  if (key == tdTriangle) static_cast<T3DTriangle*>(raw)->CreateNormal();
  if (key == tdTriangleList) static_cast<T3DTriangleList*>(raw)->CreateNormals();
}

// Looks for a top item with exactly this text before making one, so reading a second document into
// the same scene reuses the item instead of adding a twin.
TSceneTreeItem* doc_top_item(TS3DScene& scene, const char* text) {
  TSceneTreeItem& root = scene.Root();
  for (std::int32_t i = 0; i < root.Count(); ++i)
    if (root.Child(i)->Text == text) return root.Child(i);
  TSceneTreeItem* item = root.AddChild(text);
  SetTreeItemCheckBox(*item, true);
  return item;
}

}  // namespace

void Scene_Group_Depth_Exceeded() {
  throw EOvError("The scene nests groups more than " + std::to_string(Scene_Group_Depth_Limit) +
                 " levels deep: the file is damaged.");
}

// Braced values are evaluated from left to right, so a new tree gets "Data" before "Legends".
TSceneRoots Scene_Roots(TS3DScene& scene) { return {doc_top_item(scene, "Data"), doc_top_item(scene, "Legends")}; }

// The objects start with an empty name. A null result is a normal answer, which doc_add_object
// turns into a warning; a new kind of object needs a case here before groups can hold it.
std::unique_ptr<T3DBase> Scene_Create_Object(T3DKey key, TSceneTreeItem* item) {
  const std::string name;
  switch (key) {
    case tdGroup: return std::make_unique<T3DGroup>(key, name, item);
    case tdInfo: return std::make_unique<T3DInfo>(key, name, item);
    case tdLine: return std::make_unique<T3DLine>(key, name, item);
    case tdPolyline: return std::make_unique<T3DPolyline>(key, name, item);
    case tdLines: return std::make_unique<T3DLines>(key, name, item);
    case tdPolygon: return std::make_unique<T3DPolygon>(key, name, item);
    case tdTriangle: return std::make_unique<T3DTriangle>(key, name, item);
    case tdTriangleList: return std::make_unique<T3DTriangleList>(key, name, item);
    case tdHtCube: return std::make_unique<T3DHeightCube>(key, name, item);
    case tdCubes: return std::make_unique<T3DCubes>(key, name, item);
    case tdRadiusBoring: return std::make_unique<T3DRadiusBoring>(key, name, item);
    case tdArrow: return std::make_unique<T3DArrow>(key, name, item);
    case tdCones: return std::make_unique<T3DCones>(key, name, item);
    case tdSpheres: return std::make_unique<T3DSpheres>(key, name, item);
    case tdOblates: return std::make_unique<T3DOblates>(key, name, item);
    case tdDisks: return std::make_unique<T3DDisks>(key, name, item);
    case tdVTank: return std::make_unique<T3DVTank>(key, name, item);
    case tdHTank: return std::make_unique<T3DHTank>(key, name, item);
    case tdBitmap: return std::make_unique<T3DBitmap>(key, name, item);
    case tdClipBmp: return std::make_unique<T3DBitmapClipped>(key, name, item);
    case tdBillboard: return std::make_unique<T3DBillboard>(key, name, item);
    case tdText: return std::make_unique<T3DText>(key, name, item);
    case tdBmpText: return std::make_unique<TBmpText>(key, name, item);
    case tdElevGrid: return std::make_unique<T3DElevGrid>(key, name, item);
    case tdDrapeGrid: return std::make_unique<T3DDrapeGrid>(key, name, item);
    case tdFlatGrid: return std::make_unique<T3DFlatGrid>(key, name, item);
    case tdVertGrid: return std::make_unique<T3DVerticalGrid>(key, name, item);
    case tdVertColorGrid: return std::make_unique<T3DVerticalColorGrid>(key, name, item);
    case td3DModel: return std::make_unique<T3DSolidModel>(key, name, item);
    case td3DColor: return std::make_unique<T3DColorModel>(key, name, item);
    case tdIsoSurface: return std::make_unique<T3DIsoSurface>(key, name, item);
    case tdStratUnit: return std::make_unique<T3DStratUnit>(key, name, item);
    case tdMorphModel: return std::make_unique<T3DMorphModel>(key, name, item);
    default: return nullptr;
  }
}

void Read_Scene_Group(pugi::xml_node group, TSceneTreeItem& parent, TSceneDocumentState& state) {
  for (pugi::xml_node element : group.children()) {
    // Skips comments and text, which would otherwise be reported as invalid tags.
    if (element.type() != pugi::node_element) continue;
    doc_add_object(element, SceneTagToObjectType(element.name()), parent, state);
  }
}

// Sections are handled in the order the file holds them, and each takes effect at once. An
// exception therefore leaves the sections before it applied to the scene and the state.
void Read_Scene_Document(const pugi::xml_document& document, TS3DScene& scene, TSceneDocumentState& state,
                         bool append, const std::function<bool()>& ask_tables) {
  const pugi::xml_node root = document.document_element();
  // Both top items are made before any section is read, so they exist even after an empty
  // document.
  const TSceneRoots roots = Scene_Roots(scene);
  bool any = false;
  for (pugi::xml_node section : root.children()) {
    if (section.type() != pugi::node_element) continue;
    any = true;
    switch (SceneSectionFromTag(section.name())) {
      case 7:
        state.HasVertExag = true;
        state.VertExag = XMLReadFloat(section);
        break;
      case 1:
        doc_read_coordinates(section, state.Coordinates);
        // Only the XY units are copied to the scene; the rest of the coordinate system stays in
        // the state. This happens with append too.
        scene.XY_Units = state.Coordinates.XY_Units;
        break;
      case 2:
        if (!append) {
          // Back to defaults first, so settings absent from the section do not survive from the
          // previous scene.
          state.Reference = TSceneReferenceSettings{};
          Scene_Reference_From_XML(section, state.Reference);
          state.HasReference = true;
        }
        break;
      case 3:
        // Without append the question is not asked and the tables are replaced. With append an
        // empty ask_tables counts as a no, and the tables stay as they are.
        if (!append || (ask_tables && ask_tables())) doc_read_tables(section, scene);
        break;
      case 5:
        // With append the new bookmarks go behind the existing ones.
        if (!append) state.Bookmarks.clear();
        for (pugi::xml_node mark : section.children()) {
          if (!Scene_Name_Is(mark, "BOOKMARK")) continue;
          // A fresh object for each element: XMLRead leaves absent values alone, so a reused one
          // would pass its zoom or matrix on to the next bookmark.
          TBookmark bookmark;
          bookmark.XMLRead(mark);
          state.Bookmarks.push_back(bookmark);
        }
        break;
      case 4:
        for (pugi::xml_node legend : section.children()) {
          if (legend.type() != pugi::node_element) continue;
          const bool label = Scene_Name_Is(legend, "LABEL"), logo = Scene_Name_Is(legend, "LOGO");
          const bool colour_legend = Scene_Name_Is(legend, "LEGEND");
          const bool pattern_legend = Scene_Name_Is(legend, "PATLEGEND");
          // Other elements are passed over here without the warning they would get in a group.
          if (!label && !logo && !colour_legend && !pattern_legend) continue;
          // Has a meaning only for a label or logo; for the two legend kinds it holds tdLogo and
          // is not used.
          const T3DKey screen = label ? tdLabel : tdLogo;
          TSceneTreeItem* item = roots.Legends->AddChild(label || logo ? doc_screen_caption(screen) : legend.name());
          SetTreeItemCheckBox(*item, true);
          std::unique_ptr<T3DBase> object;
          if (label || logo) {
            object = doc_screen_object(screen, item);
          } else if (colour_legend) {
            object = std::make_unique<T3DColorLegend>(tdLegend, "", item);
          } else {
            object = std::make_unique<T3DPatLegend>(tdPatLegend, "", item);
          }
          T3DBase* raw = object.get();
          // Same order as in doc_add_object: item, object, attach, read, and removal of the item
          // if the reading fails or throws.
          item->SetData(std::move(object));
          bool ok = false;
          try {
            ok = raw->XMLRead(legend);
          } catch (...) {
            roots.Legends->DeleteChild(item);
            throw;
          }
          if (!ok) roots.Legends->DeleteChild(item);
        }
        break;
      case 6:
        Read_Scene_Group(section, *roots.Data, state);
        break;
      default:
        // What was read so far stays; the whole document is kept for a look
        // at what made it unreadable.
        if (DNA && !DNA->Orvane_PrgData_Folder.empty()) {
          try {
            Save_Scene_File((fs::path(DNA->Orvane_PrgData_Folder) / "Invalid.Du3Z").string(), document);
          } catch (const std::exception&) {
            // The message below still tells what went wrong with the scene.
          }
        }
        throw EOvError("Invalid Du3Z format.\rFile saved as Invalid.Du3Z.");
    }
  }
  // An unknown section also sets the flag but ends in the exception above, so this warning is for
  // a root without any child element.
  if (!any) state.Warnings.push_back("The data file is empty.");
}

void Write_Scene_Document(TS3DScene& scene, const TSceneDocumentState& state, pugi::xml_document& document) {
  TXMLWrite writer(state.VertExag);
  writer.ProcessTree(&scene, state.Coordinates, state.Reference, state.Bookmarks);
  // The reset copies the writer's tree, so the result outlives the local writer.
  document.reset(writer.Document());
}

namespace {

// Collects the document's text with CR LF line ends as the library writes it.
class TSceneTextWriter : public pugi::xml_writer {
 public:
  std::string text;
  // The library delivers the text in pieces that may end anywhere, even between a CR and its LF.
  // The test for a CR therefore looks at the end of the collected text, not at the current piece.
  // "a\nb" becomes "a\r\nb", while "a\r\n" stays as it is.
  void write(const void* data, size_t size) override {
    const char* bytes = static_cast<const char*>(data);
    const char* end = bytes + size;
    while (bytes < end) {
      const char* line_end = static_cast<const char*>(std::memchr(bytes, '\n', static_cast<size_t>(end - bytes)));
      // The rest of the piece has no line end; the next call continues the same line.
      if (!line_end) {
        text.append(bytes, end);
        return;
      }
      text.append(bytes, line_end);
      // A line that ends in CR LF already (the Base64 lines of embedded
      // grids and models) keeps its one CR.
      text += !text.empty() && text.back() == '\r' ? "\n" : "\r\n";
      bytes = line_end + 1;
    }
  }
};

}  // namespace

std::string Scene_Document_Text(const pugi::xml_document& document) {
  TSceneTextWriter writer;
  // Set before the save, since the writer appends to it. The format flag keeps the library from
  // adding a declaration of its own, which would make two.
  writer.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  // The explicit move is needed because a member of a local is not moved by a plain return.
  return std::move(writer.text);
}

void Parse_Scene_Text(const std::string& text, const std::string& file_name, pugi::xml_document& document) {
  // Older scene files were written in the Windows-1252 code page (and say
  // so in their declaration, or not at all), which the XML reader does not
  // know: their bytes are decoded as every text file of the program is (a
  // byte-order mark, else UTF-8 when valid, else the legacy code page) and
  // handed over as UTF-8, so that accented names read as they were written.
  std::string decoded;
  // The view may point into `decoded`, so that string has to live until load_buffer has taken its
  // own copy.
  const std::string_view utf8 = Text_Bytes_As_Utf8(text, decoded);
  // The encoding is given outright, so a declaration that still names the old code page does not
  // influence how the converted bytes are read.
  const pugi::xml_parse_result result = document.load_buffer(
      utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (!result)
    throw EOvError(file_name + " is not a readable scene file: " + result.description() + " at byte " +
                   std::to_string(result.offset) + ".");
  if (!document.document_element())
    throw EOvError(file_name + " is not a readable scene file: it holds no scene.");
}

void Load_Scene_File(const std::string& file_name, pugi::xml_document& document) {
  // Binary mode hands the bytes over unchanged, which the decoding in Parse_Scene_Text depends on.
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOvError("Cannot open the scene file " + file_name + ".");
  std::ostringstream bytes;
  // An empty file leaves the string empty, and the parser then raises the error for it.
  bytes << in.rdbuf();
  Parse_Scene_Text(bytes.str(), file_name, document);
}

void Save_Scene_File(const std::string& file_name, const pugi::xml_document& document) {
  // The text is complete before the disk is touched, so a failure while building it leaves both
  // the file and its backup alone.
  const std::string text = Scene_Document_Text(document);
  std::error_code error;
  // With the error argument exists does not throw; a path that cannot be examined counts as absent
  // and gets no backup.
  if (fs::exists(file_name, error)) {
    // The backup is kept where it can be made; a cut copy of it on a full
    // disk would be worse than the whole older backup it replaced.
    try {
      // Must come before the save, while the file still holds the previous scene. Only an EOsError
      // is ignored here; any other exception ends the save with the file unchanged.
      Copy_File_Safely(file_name, file_name + ".old");
    } catch (const EOsError&) {
    }
  }
  Save_File_Safely(file_name, text);
}
