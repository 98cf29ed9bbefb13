/*
 * Implements the scene tree, the base class of the objects hung on it and the table that links
 * element tags, kind codes and icons. Tree items own their children and objects, while objects
 * point back to their item and scene without owning them. Loading turns a tag into a kind, and the
 * base class then reads the shared attributes and finds data files. While drawing, the
 * transparency decides the pass and TOffsetScope applies the height offset.
 */
#include "Scenaro3D/scene_base.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/text_utilities.h"
#include "plot2d/gconvert.h"

namespace fs = std::filesystem;

namespace {

struct TSceneKindRow {
  const char* tag;
  std::int32_t icon;
};

// Tags and tree icons by kind code (a kind without a tag of its own has "").
constexpr TSceneKindRow scene_kinds[] = {
    {"", -1},           {"GROUP", 7},         {"/GROUP", -1},       {"BITMAP", 8},          {"IMAGE_DRAPE", 18},
    {"TRANSP_IMAGE_DRAPE", 18}, {"ELEVGRID", 6}, {"FLATGRID", 5},   {"DRAPED_VALUE_GRID", -1}, {"VERTGRID", 26},
    {"LINE", 11},       {"POLYLINE", 12},     {"TRIANGLE", 13},     {"TRI_LIST", 14},       {"HT_CUBE", 15},
    {"BORING", 9},      {"RBORING", 10},      {"MODEL3D", 16},      {"/MODEL3D", -1},       {"SLICE", -1},
    {"ISOSURFACE", 24}, {"/ISOSURFACE", -1},  {"DISKS", 25},        {"POLYGON", 17},        {"TEXT", 19},
    {"BMPTEXT", 28},    {"VTANK", 20},        {"HTANK", 20},        {"LINES", 11},          {"INFO", 27},
    {"LEGENDITEM", -2}, {"LEGEND", 29},       {"LABEL", 42},        {"LOGO", 43},           {"CONES", 30},
    {"SPHERES", 31},    {"OBLATES", 32},      {"STRATUNIT", 33},    {"MORPH_MODEL", 34},    {"", 37},
    {"", 38},           {"BILLBOARD", -1},    {"CLIP_BITMAP", 8},   {"ARROW", 35},          {"PATLEGEND", 29},
    {"COLOR3D", 39},    {"COLORFENCE", 40},   {"", -1},             {"CUBES", -1},
};
// The table is indexed by kind code, so a new kind needs its row at the same position; this check
// catches a wrong count but not a wrong order.
static_assert(sizeof(scene_kinds) / sizeof(scene_kinds[0]) == tdCubes + 1);

// The file in the folder whose name equals `name` ignoring case; empty when
// there is none.
std::string scene_find_ignoring_case(const fs::path& folder, const std::string& name) {
  // With an error code, a folder that is missing or cannot be opened counts as having no match
  // instead of throwing.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return {};
  const std::string wanted = Lower_Case(name);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (Lower_Case(entry.path().filename().string()) == wanted) return entry.path().string();
  return {};
}

}  // namespace

// --- Tree -----------------------------------------------------------------------

TSceneTreeItem::TSceneTreeItem(TS3DScene* scene, TSceneTreeItem* parent, std::string text)
    : Text(std::move(text)), m_scene(scene), m_parent(parent) {}

// Left to the language, members would go in reverse order of declaration, m_data before
// m_children, so both steps are spelled out.
TSceneTreeItem::~TSceneTreeItem() {
  // Children first: slices, cutouts and extra iso-surfaces refer to the
  // object of this item.
  while (!m_children.empty()) m_children.pop_back();
  m_data.reset();
}

// The invisible root has no parent and would count as -1; it is raised to 0, the same level as its
// direct children.
std::int32_t TSceneTreeItem::Level() const {
  std::int32_t level = -1;
  for (const TSceneTreeItem* item = m_parent; item; item = item->m_parent) ++level;
  return std::max(level, 0);
}

TSceneTreeItem* TSceneTreeItem::AddChild(const std::string& text) {
  m_children.push_back(std::make_unique<TSceneTreeItem>(m_scene, this, text));
  return m_children.back().get();
}

bool TSceneTreeItem::DeleteChild(TSceneTreeItem* child) {
  const auto it = std::find_if(m_children.begin(), m_children.end(),
                               [child](const std::unique_ptr<TSceneTreeItem>& c) { return c.get() == child; });
  if (it == m_children.end()) return false;
  // Taken out of the list before it is destroyed, so the list holds no dying item while the
  // subtree's destructors run.
  std::unique_ptr<TSceneTreeItem> doomed = std::move(*it);
  m_children.erase(it);
  return true;
}

bool TSceneTreeItem::MoveChild(TSceneTreeItem* child, TSceneTreeItem* new_parent, std::int32_t index) {
  if (!new_parent) return false;
  // The walk starts at new_parent itself, so an item can go neither under itself nor under a
  // descendant, which would cut a loop off from the tree.
  for (const TSceneTreeItem* up = new_parent; up; up = up->m_parent)
    if (up == child) return false;
  const auto it = std::find_if(m_children.begin(), m_children.end(),
                               [child](const std::unique_ptr<TSceneTreeItem>& c) { return c.get() == child; });
  if (it == m_children.end()) return false;
  std::unique_ptr<TSceneTreeItem> moving = std::move(*it);
  m_children.erase(it);
  moving->m_parent = new_parent;
  auto& target = new_parent->m_children;
  // The index counts positions after the child was removed. Within one parent holding A, B, C,
  // moving A to index 1 gives B, A, C.
  if (index < 0 || index >= static_cast<std::int32_t>(target.size()))
    target.push_back(std::move(moving));
  else
    target.insert(target.begin() + index, std::move(moving));
  return true;
}

std::int32_t TSceneTreeItem::IndexOf(const TSceneTreeItem* child) const {
  for (std::size_t i = 0; i < m_children.size(); ++i)
    if (m_children[i].get() == child) return static_cast<std::int32_t>(i);
  return -1;
}

// Takes ownership; an object already held is destroyed.
void TSceneTreeItem::SetData(std::unique_ptr<T3DBase> object) { m_data = std::move(object); }

void SetTreeItemCheckBox(TSceneTreeItem& item, bool on) {
  item.ShowCheckBox = on;
  item.CheckBoxEnabled = on;
  item.Checked = on;
}

TSceneGLLimits& Scene_GL_Limits() {
  static TSceneGLLimits limits;
  return limits;
}

// The root stores this scene's address and AddChild passes it on to every new item, one reason a
// scene cannot be copied.
TS3DScene::TS3DScene() : m_root(this) {}
TS3DScene::~TS3DScene() = default;

// --- Scene object base ----------------------------------------------------------

T3DBase::T3DBase(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : FParent(AParent), ParentFrame(AParent ? AParent->Scene() : nullptr), Key(AKey), ID(AnID) {
  // Only the icons are set here; the item owns the object once SetData is called.
  if (FParent) {
    FParent->ImageIndex = Scene_Kind_Icon(AKey);
    FParent->StateIndex = Scene_Kind_Icon(AKey);
  }
}

T3DBase::~T3DBase() = default;

// FTransparency is really opacity: 1 is drawn in the opaque pass, 0.4 only in the other one, so no
// object is drawn in both.
bool T3DBase::SkipInPass(TScenePass pass) const {
  return pass == dmOpaque ? FTransparency < 1 : FTransparency >= 1;
}

void T3DBase::SetTransparency(double value) {
  if (value == FTransparency) return;
  FTransparency = value < 0 ? 0 : value > 1 ? 1 : value;
}

void T3DBase::Write(std::ostream&, std::int32_t, bool) const {}

bool T3DBase::XMLRead(pugi::xml_node PXNode) {
  if (FParent) {
    for (pugi::xml_attribute a = PXNode.first_attribute(); a; a = a.next_attribute()) {
      if (Lower_Case(a.name()) == "enabled") {
        // An empty value reads as a zero character and unchecks the item, as does anything not
        // starting with y or Y. Without the attribute the check state stays as it was.
        const char c = a.value()[0];
        FParent->Checked = c == 'y' || c == 'Y';
      }
    }
  }
  return false;
}

void T3DBase::XMLWrite(pugi::xml_node) const {}

void T3DBase::AdjustCoordinates(TGConvert& Converter) {
  double offset = FOffset;
  Converter.ConvertHeight(offset);
  // Goes through SetOffset so that OffsetZero follows the converted value.
  SetOffset(offset);
}

void T3DBase::SetOffset(double value) {
  if (value == FOffset) return;
  FOffset = value;
  // TOffsetScope tests this flag and not the offset itself, so writing FOffset directly would
  // leave drawing out of step.
  OffsetZero = std::fabs(value) <= 1E-7;
}

bool T3DBase::Enabled() const {
  // The tree's top items (the fixed roots) are not tested.
  for (const TSceneTreeItem* item = FParent; item && item->Parent() && item->Level() > 0; item = item->Parent())
    if (!item->Checked) return false;
  return true;
}

// Tries the path itself, then a name differing only in case in the same folder, then the scene's
// locator. FileName changes only on success, so a failed search keeps the name the scene gave.
bool T3DBase::LocateDataFile(std::string& FileName, const std::string& pattern) const {
  if (FileName.empty()) return false;
  std::string name = FileName;
  std::replace(name.begin(), name.end(), '\\', '/');
  // Where the platform has no drive letters, "C:/data/a.grd" is not an absolute path; this test
  // keeps the scene folder from being put in front of it.
  const bool drive_letter = name.size() > 1 && name[1] == ':';
  fs::path path(name);
  if (!path.is_absolute() && !drive_letter && ParentFrame && !ParentFrame->CurrDir.empty())
    path = fs::path(ParentFrame->CurrDir) / path;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    FileName = path.string();
    return true;
  }
  const std::string loose = scene_find_ignoring_case(path.parent_path(), path.filename().string());
  if (!loose.empty()) {
    FileName = loose;
    return true;
  }
  if (!ParentFrame || !ParentFrame->LocateMovedFile) return false;
  const TMovedDataFile moved{FileName, FileFilterForKind(pattern), path.parent_path().string()};
  // The locator starts with the bare file name as its suggestion.
  std::string chosen = path.filename().string();
  if (!ParentFrame->LocateMovedFile(moved, chosen)) return false;
  FileName = chosen;
  return true;
}

// Both separators count on every platform, since scenes may hold names with either.
std::string T3DBase::File_Name_Only(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string T3DBase::File_Base_Name(const std::string& path) {
  const std::string name = File_Name_Only(path);
  // Only the last extension goes: "wells.v2.dat" gives "wells.v2".
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A negative level would turn into a huge count when cast, so it is raised to 0 first.
std::string T3DBase::IndentTabs(std::int32_t level) { return std::string(static_cast<std::size_t>(std::max(level, 0)), '\t'); }

std::string T3DBase::OnOffTag(bool on) { return on ? " <ON> " : " <OFF> "; }

// Lines end in CR LF on every platform, provided the stream does not translate line ends itself.
void T3DBase::Write_Text_Line(std::ostream& F, const std::string& line) { F << line << "\r\n"; }

std::string T3DBase::FileFilterForKind(const std::string& pattern) {
  std::string upper = pattern;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find("OVMOD") != std::string::npos) return "Block Models (*.OvMod)|*.OvMod|Orvane 15 (*.mod)|*.mod";
  if (upper.find("OVGRD") != std::string::npos) return "Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd";
  // Other patterns serve as both label and filter: "*.bmp" gives "*.bmp|*.bmp".
  return pattern + "|" + pattern;
}

T3DKey SceneTagToObjectType(const std::string& tag) {
  // Some rows have an empty tag, so an empty name must be turned away before the search.
  if (tag.empty()) return tdNone;
  // A second name for the radius boring kind, whose own tag in the table is RBORING.
  if (tag == "CYLINDERS") return tdRadiusBoring;
  for (std::int32_t i = 1; i <= tdCubes; ++i)
    if (tag == scene_kinds[i].tag) return static_cast<T3DKey>(i);
  return tdNone;
}

std::int32_t Scene_Kind_Icon(T3DKey key) { return key <= tdCubes ? scene_kinds[key].icon : -1; }

// Returns the new element so that a derived class can append its own children after the shared
// ones.
pugi::xml_node T3DBase::XMLWriteHead(pugi::xml_node PXNode, const char* tag) const {
  pugi::xml_node element = PXNode.append_child(tag);
  element.append_attribute("Enabled").set_value(BoolToYN(Checked()).c_str());
  XMLWriteText(element, "NAME", ID);
  XMLWriteFloat(element, "OFFSET", FOffset);
  return element;
}

// True means the child was used up here, so a derived reader can skip its own tests for it.
bool T3DBase::XMLReadNameOrOffset(pugi::xml_node child) {
  if (Scene_Name_Is(child, "NAME")) {
    ID = child.child_value();
    if (FParent) FParent->Text = ID;
    return true;
  }
  if (Scene_Name_Is(child, "OFFSET")) {
    SetOffset(XMLReadFloat(child));
    return true;
  }
  return false;
}

// The decision is stored at construction, so the destructor pops exactly when a push was made,
// even if the object's offset changes while it draws.
TOffsetScope::TOffsetScope(const T3DBase& object, TDrawBase& target) : m_target(target), m_shifted(!object.OffsetZero) {
  if (!m_shifted) return;
  m_target.PushMatrix();
  m_target.Translated(0, object.FOffset, 0);
}

TOffsetScope::~TOffsetScope() {
  if (m_shifted) m_target.PopMatrix();
}
