#include "Scenaro3D/scene_document.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/scene_primitives.h"
#include "Scenaro3D/scene_images.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/scene_solids.h"
#include "Scenaro3D/scene_texts.h"
#include "Scenaro3D/scene_xml_values.h"
#include "Scenaro3D/solid_model.h"
#include "core/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/safe_save.h"

namespace fs = std::filesystem;

namespace {

// An element whose scene object this build cannot show yet: kept as read
// so that saving the scene does not lose it.
class T3DKeptElement : public T3DBase {
 public:
  T3DKeptElement(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent) : T3DBase(AKey, AnID, AParent) {}
  pugi::xml_document Element;
  void Draw(TDrawBase&, bool, TScenePass) override {}
  bool XMLRead(pugi::xml_node PXNode) override {
    T3DBase::XMLRead(PXNode);
    Element.reset();
    Element.append_copy(PXNode);
    for (pugi::xml_node child : PXNode.children())
      if (Scene_Name_Is(child, "NAME")) ID = child.child_value();
    if (FParent) FParent->Text = ID;
    return true;
  }
  void XMLWrite(pugi::xml_node PXNode) const override {
    pugi::xml_node copy = PXNode.append_copy(Element.first_child());
    pugi::xml_attribute enabled = Scene_Attribute(copy, "Enabled");
    if (enabled) enabled.set_value(BoolToYN(Checked()).c_str());
  }
};

bool doc_kept_kind(T3DKey key) {
  switch (key) {
    case tdStratUnit:
    case tdMorphModel:
      return true;
    default:
      return false;
  }
}

void doc_read_coordinates(pugi::xml_node element, TSceneCoordinates& c) {
  c = TSceneCoordinates{};
  pugi::xml_node first = element.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
  if (!first) return;
  c.XY_Units = Units_From_Enum_Name(XMLReadAttributeText(element, "XY_Units"));
  c.Z_Units = Units_From_Enum_Name(XMLReadAttributeText(element, "Z_Units"));
  const bool xy_ok = c.XY_Units == Units_Undefined || c.XY_Units == XY_DD || c.XY_Units == XY_LCS_Feet ||
                     c.XY_Units == XY_LCS_Meters || c.XY_Units == XY_SPC_Feet || c.XY_Units == XY_SPC_Meters ||
                     c.XY_Units == XY_UTM_Feet || c.XY_Units == XY_UTM_Meters;
  const bool z_ok = c.Z_Units >= Linear_Centimeters && c.Z_Units <= Linear_Yards;
  if (!xy_ok || !z_ok) {
    c.XY_Units = c.Z_Units = Units_Undefined;
    return;
  }
  const auto real = [&](const char* name) {
    const std::string text = XMLReadAttributeText(first, name);
    return text.empty() ? 0.0 : Text_To_Real_Strict(text);
  };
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

std::string doc_short_real(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(6);
  out << value;
  return out.str();
}

void doc_write_coordinates(pugi::xml_node root, const TSceneCoordinates& c) {
  switch (c.XY_Units) {
    case Units_Undefined:
    case XY_DDM:
    case XY_DDM_String:
      return;
    default:
      break;
  }
  if (Units_To_Name(c.XY_Units).empty()) return;
  pugi::xml_node element = root.append_child("COORDINATES");
  element.append_attribute("XY_Units").set_value(Units_To_Name(c.XY_Units).c_str());
  element.append_attribute("Z_Units").set_value(Units_To_Name(c.Z_Units).c_str());
  switch (c.XY_Units) {
    case XY_DD:
      element.append_child("DEGREES");
      break;
    case XY_LCS_Feet:
    case XY_LCS_Meters: {
      pugi::xml_node local = element.append_child("LOCAL");
      local.append_attribute("Longitude").set_value(doc_short_real(c.Longitude).c_str());
      local.append_attribute("Latitude").set_value(doc_short_real(c.Latitude).c_str());
      break;
    }
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      element.append_child("STATE_PLANE").append_attribute("Zone").set_value(c.Zone);
      break;
    case XY_UTM_Feet:
    case XY_UTM_Meters: {
      pugi::xml_node utm = element.append_child("UTM");
      utm.append_attribute("Datum").set_value(c.Datum);
      utm.append_attribute("Zone").set_value(c.Zone);
      break;
    }
    default:
      break;
  }
}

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
      if (XMLReadPatternItem(entry, name, shown, g_value, colour)) list.AddPattern(name, colour, shown, g_value);
    }
  }
}

void doc_add_object(pugi::xml_node element, T3DKey key, TSceneTreeItem& parent, TSceneDocumentState& state) {
  TSceneTreeItem* item = parent.AddChild(element.name());
  if (key != tdInfo) SetTreeItemCheckBox(*item, true);
  std::unique_ptr<T3DBase> object = Scene_Create_Object(key, item);
  if (!object && doc_kept_kind(key)) {
    object = std::make_unique<T3DKeptElement>(key, element.name(), item);
    state.Warnings.push_back(std::string("<") + element.name() +
                             "> is kept in the scene but cannot be shown in this build yet.");
  }
  if (!object) {
    parent.DeleteChild(item);
    state.Warnings.push_back(std::string("<") + element.name() + "> is not a valid Scenaro3D XML tag.");
    return;
  }
  T3DBase* raw = object.get();
  item->SetData(std::move(object));
  bool ok = false;
  try {
    ok = raw->XMLRead(element);
  } catch (...) {
    parent.DeleteChild(item);
    throw;
  }
  if (!ok) {
    parent.DeleteChild(item);
    return;
  }
  if (key == tdGroup) Read_Scene_Group(element, *item, state);
  if (auto* image = dynamic_cast<T3DBitmap*>(raw)) image->LoadBitmapData();
  if (key == tdPolygon) static_cast<T3DPolygon*>(raw)->CalculateNormals();
  if (key == tdTriangle) static_cast<T3DTriangle*>(raw)->CreateNormal();
  if (key == tdTriangleList) static_cast<T3DTriangleList*>(raw)->CreateNormals();
}

TSceneTreeItem* doc_top_item(TS3DScene& scene, const char* text) {
  TSceneTreeItem& root = scene.Root();
  for (std::int32_t i = 0; i < root.Count(); ++i)
    if (root.Child(i)->Text == text) return root.Child(i);
  TSceneTreeItem* item = root.AddChild(text);
  SetTreeItemCheckBox(*item, true);
  return item;
}

}  // namespace

TSceneRoots Scene_Roots(TS3DScene& scene) { return {doc_top_item(scene, "Data"), doc_top_item(scene, "Legends")}; }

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
    default: return nullptr;
  }
}

void Read_Scene_Group(pugi::xml_node group, TSceneTreeItem& parent, TSceneDocumentState& state) {
  for (pugi::xml_node element : group.children()) {
    if (element.type() != pugi::node_element) continue;
    doc_add_object(element, SceneTagToObjectType(element.name()), parent, state);
  }
}

void Read_Scene_Document(const pugi::xml_document& document, TS3DScene& scene, TSceneDocumentState& state,
                         bool append, const std::function<bool()>& ask_tables) {
  const pugi::xml_node root = document.document_element();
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
        scene.XY_Units = state.Coordinates.XY_Units;
        break;
      case 2:
        if (!append) {
          state.Reference.reset();
          state.Reference.append_copy(section);
        }
        break;
      case 3:
        if (!append || (ask_tables && ask_tables())) doc_read_tables(section, scene);
        break;
      case 5:
        state.Bookmarks.reset();
        state.Bookmarks.append_copy(section);
        break;
      case 4:
        for (pugi::xml_node legend : section.children()) {
          if (legend.type() != pugi::node_element) continue;
          const bool label = Scene_Name_Is(legend, "LABEL"), logo = Scene_Name_Is(legend, "LOGO");
          const bool colour_legend = Scene_Name_Is(legend, "LEGEND") || Scene_Name_Is(legend, "PATLEGEND");
          if (!label && !logo && !colour_legend) continue;
          TSceneTreeItem* item = roots.Legends->AddChild(label ? "Label" : logo ? "Logo" : legend.name());
          SetTreeItemCheckBox(*item, true);
          std::unique_ptr<T3DBase> object;
          if (label) {
            object = std::make_unique<T3DLabel>(tdLabel, "Label", item);
          } else if (logo) {
            object = std::make_unique<T3DLogo>(tdLogo, "Logo", item);
          } else {
            object = std::make_unique<T3DKeptElement>(SceneTagToObjectType(legend.name()), legend.name(), item);
            state.Warnings.push_back(std::string("<") + legend.name() +
                                     "> is kept in the scene but cannot be shown in this build yet.");
          }
          T3DBase* raw = object.get();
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
  if (!any) state.Warnings.push_back("The data file is empty.");
}

void Write_Scene_Document(TS3DScene& scene, const TSceneDocumentState& state, pugi::xml_document& document) {
  document.reset();
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("UTF-8");
  pugi::xml_node root = document.append_child("S3D");
  XMLWriteFloat(root, "VERT_EXAG", state.VertExag);
  doc_write_coordinates(root, state.Coordinates);
  if (state.Reference.first_child())
    root.append_copy(state.Reference.first_child());
  else
    root.append_child("REFERENCE");
  pugi::xml_node tables = root.append_child("TABLES");
  for (TLegendType t : {ltHydroStratigraphy, ltLithology, ltStratigraphy, ltWellConstruction, ltAquifer})
    doc_table(scene, t).XMLWrite(tables, t);
  if (state.Bookmarks.first_child())
    root.append_copy(state.Bookmarks.first_child());
  else
    root.append_child("BOOKMARKS");
  pugi::xml_node legends = root.append_child("LEGENDS");
  const TSceneRoots roots = Scene_Roots(scene);
  for (std::int32_t i = 0; i < roots.Legends->Count(); ++i)
    if (const T3DBase* object = roots.Legends->Child(i)->Data()) object->XMLWrite(legends);
  pugi::xml_node group = root.append_child("GROUP");
  for (std::int32_t i = 0; i < roots.Data->Count(); ++i)
    if (const T3DBase* object = roots.Data->Child(i)->Data()) object->XMLWrite(group);
}

namespace {

// Collects the document's text with CR LF line ends as the library writes it.
class TSceneTextWriter : public pugi::xml_writer {
 public:
  std::string text;
  void write(const void* data, size_t size) override {
    const char* bytes = static_cast<const char*>(data);
    const char* end = bytes + size;
    while (bytes < end) {
      const char* line_end = static_cast<const char*>(std::memchr(bytes, '\n', static_cast<size_t>(end - bytes)));
      if (!line_end) {
        text.append(bytes, end);
        return;
      }
      text.append(bytes, line_end);
      text += "\r\n";
      bytes = line_end + 1;
    }
  }
};

}  // namespace

std::string Scene_Document_Text(const pugi::xml_document& document) {
  TSceneTextWriter writer;
  writer.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(writer.text);
}

void Parse_Scene_Text(const std::string& text, const std::string& file_name, pugi::xml_document& document) {
  const pugi::xml_parse_result result =
      document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration);
  if (!result)
    throw EOvError(file_name + " is not a readable scene file: " + result.description() + " at byte " +
                   std::to_string(result.offset) + ".");
  if (!document.document_element())
    throw EOvError(file_name + " is not a readable scene file: it holds no scene.");
}

void Load_Scene_File(const std::string& file_name, pugi::xml_document& document) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOvError("Cannot open the scene file " + file_name + ".");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  Parse_Scene_Text(bytes.str(), file_name, document);
}

void Save_Scene_File(const std::string& file_name, const pugi::xml_document& document) {
  const std::string text = Scene_Document_Text(document);
  std::error_code error;
  if (fs::exists(file_name, error)) {
    const std::string backup = file_name + ".old";
    fs::remove(backup, error);
    fs::copy_file(file_name, backup, fs::copy_options::overwrite_existing, error);
  }
  Save_File_Safely(file_name, text);
}
