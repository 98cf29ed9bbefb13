#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Scenaro3D/pattern_table.h"
#include "Scenaro3D/scene_types.h"
#include "coords/units.h"

class T3DBase;
class TDrawBase;
class TGConvert;
class TS3DScene;

// One item of the scene tree. The tree gives a scene its structure, its
// order and the user's on/off switches; every scene object is the data of
// one item. An item owns its children and its object: deleting an item
// frees its children first (slices and cutouts before their model), then
// its object. The viewer shows the tree in a tree control of its own and
// keeps it in step with these items.
class TSceneTreeItem {
 public:
  explicit TSceneTreeItem(TS3DScene* scene, TSceneTreeItem* parent = nullptr, std::string text = {});
  ~TSceneTreeItem();
  TSceneTreeItem(const TSceneTreeItem&) = delete;
  TSceneTreeItem& operator=(const TSceneTreeItem&) = delete;

  std::string Text;
  bool Checked = false;
  bool ShowCheckBox = false;
  bool CheckBoxEnabled = false;
  bool Selected = false;
  std::int32_t ImageIndex = -1;
  std::int32_t StateIndex = -1;

  TS3DScene* Scene() const { return m_scene; }
  TSceneTreeItem* Parent() const { return m_parent; }
  // 0 for the tree's top items.
  std::int32_t Level() const;
  std::int32_t Count() const { return static_cast<std::int32_t>(m_children.size()); }
  TSceneTreeItem* Child(std::int32_t index) const { return m_children[static_cast<std::size_t>(index)].get(); }
  TSceneTreeItem* AddChild(const std::string& text);
  // Deletes the child (its subtree and objects); false when it is no child.
  bool DeleteChild(TSceneTreeItem* child);
  // Moves the child with its subtree and object under `new_parent` at
  // `index` (appended when out of range); the item itself stays the same
  // object, so everything that points at it stays valid. False when it is no
  // child or `new_parent` lies inside the child.
  bool MoveChild(TSceneTreeItem* child, TSceneTreeItem* new_parent, std::int32_t index = -1);
  // The child's position; -1 when it is no child.
  std::int32_t IndexOf(const TSceneTreeItem* child) const;

  T3DBase* Data() const { return m_data.get(); }
  void SetData(std::unique_ptr<T3DBase> object);

 private:
  TS3DScene* m_scene;
  TSceneTreeItem* m_parent;
  std::vector<std::unique_ptr<TSceneTreeItem>> m_children;
  std::unique_ptr<T3DBase> m_data;
};

// The tree item's check box shown, enabled and set.
void SetTreeItemCheckBox(TSceneTreeItem& item, bool on);

// Drawing limits of the OpenGL implementation, read once when the viewer
// starts: the widths and sizes objects may use.
struct TSceneGLLimits {
  float SmallestLineWidth = 1, LargestLineWidth = 1;
  float SmallestPointSize = 1, LargestPointSize = 1;
};
TSceneGLLimits& Scene_GL_Limits();

// A data file named in a scene that is neither where the scene says nor in
// the scene folder: the name as the scene gives it, the file-dialog filter
// of its kind and the folder it was expected in.
struct TMovedDataFile {
  std::string file_name;
  std::string filter;
  std::string folder;
};
// Answers where a moved file is now: true with chosen set to the file, false
// to load the scene without it.
using TMovedFileLocator = std::function<bool(const TMovedDataFile& moved, std::string& chosen)>;

// What the scene objects read of the viewer that holds them: the scene
// folder, the pattern tables, the XY coordinate kind, the printing flag and
// the text scale, and the tree itself. The viewer frame owns one.
class TS3DScene {
 public:
  TS3DScene();
  ~TS3DScene();
  TS3DScene(const TS3DScene&) = delete;
  TS3DScene& operator=(const TS3DScene&) = delete;

  // Folder of the open scene file; bare data-file names are taken from it.
  std::string CurrDir;
  // The viewer asks the user about a moved data file; without a locator (a
  // script, a scene read for an export) the file stays missing.
  TMovedFileLocator LocateMovedFile;
  TPatternTableList LithologyTable{true, "Lithology"};
  TPatternTableList StratigraphyTable{true, "Stratigraphy"};
  TPatternTableList WellConstTable{true, "Well Construction"};
  TPatternTableList AquiferTable{true, "Aquifers"};
  TPatternTableList HydroStratTable{true, "Hydro-Stratigraphy"};
  // The XY coordinate kind of the scene's coordinate system.
  TOV_Units XY_Units = Units_Undefined;
  bool Printing = false;
  float TextScaler = 1;
  // The viewer's vertical exaggeration and the world's lowest elevation:
  // solids undo the exaggeration on screen so that they stay round.
  double VertExag = 1;
  double WorldDown = 0;
  // The viewer's zoom, the height of its scene in world units and of its
  // panel in pixels: bitmap texts sit just below their anchor.
  double Zoom = 1;
  // World units to the viewer's unit box along x (billboard widths).
  double WorldScale = 1;
  double SceneHeight = 1;
  std::int32_t PanelHeight = 1;
  std::int32_t PanelWidth = 1;
  // The panel's near-plane distance, where screen-space objects are drawn.
  double NearPlane = 0;
  TColor Background = 0xFFFFFF;

  // The invisible root; its children are the tree's top items (level 0).
  TSceneTreeItem& Root() { return m_root; }

 private:
  TSceneTreeItem m_root;
};

// The scene object base: every visible thing of a scene derives from it.
class T3DBase {
 public:
  double FTransparency = 1;
  double FOffset = 0;
  bool FVisible = true;
  TSceneTreeItem* FParent = nullptr;
  bool MissingFile = false;
  bool OffsetZero = true;
  TS3DScene* ParentFrame = nullptr;
  T3DKey Key = tdNone;
  bool Changed = false;
  std::string ID;

  // Stores the kind and name, binds the object to its tree item (whose
  // image becomes the kind's icon) and the item's scene, opacity 1.
  T3DBase(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);
  virtual ~T3DBase();
  T3DBase(const T3DBase&) = delete;
  T3DBase& operator=(const T3DBase&) = delete;

  // True when the object is not drawn in that pass: the opaque pass skips
  // translucent objects, the translucent pass opaque ones.
  virtual bool SkipInPass(TScenePass pass) const;
  // Opacity held within 0..1.
  virtual void SetTransparency(double value);
  virtual void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) = 0;
  // The old tagged-text record; nothing here.
  virtual void Write(std::ostream& F, std::int32_t level, bool checked) const;
  // Sets the tree item's check state from "Enabled"; false here.
  virtual bool XMLRead(pugi::xml_node PXNode);
  // Appends the object's own element; nothing here.
  virtual void XMLWrite(pugi::xml_node PXNode) const;
  // Converts the offset as a height.
  virtual void AdjustCoordinates(TGConvert& Converter);

  double Transparency() const { return FTransparency; }
  double Offset() const { return FOffset; }
  void SetOffset(double value);
  // The object's item and every ancestor below the top level are checked.
  bool Enabled() const;
  // The item's check state (true for an object without an item).
  bool Checked() const { return !FParent || FParent->Checked; }

  // Makes sure a data file named in a scene exists: a bare name is taken
  // from the scene folder (old names with "\" are read with it as a
  // separator, and the name's case is matched loosely); a file found in
  // neither place is handed to the scene's LocateMovedFile. True when
  // FileName names an existing file.
  bool LocateDataFile(std::string& FileName, const std::string& pattern) const;

  // The file name without its folder; without folder and extension.
  static std::string File_Name_Only(const std::string& path);
  static std::string File_Base_Name(const std::string& path);
  // Old tagged-text helpers.
  static std::string IndentTabs(std::int32_t level);
  static std::string OnOffTag(bool on);
  // One line of an old tagged-text record.
  static void Write_Text_Line(std::ostream& F, const std::string& line);
  static std::string FileFilterForKind(const std::string& pattern);
  // NAME (the object's name and its item's text) and OFFSET; false for any
  // other child.
  bool XMLReadNameOrOffset(pugi::xml_node child);

 protected:
  // Appends the object's element with its "Enabled" attribute (the item's
  // check state), then NAME and OFFSET.
  pugi::xml_node XMLWriteHead(pugi::xml_node PXNode, const char* tag) const;
};

// The vertical offset of an object while it draws: the screen's model-view
// matrix is shifted along the elevation axis and restored afterwards; an
// export never sees the shift.
class TOffsetScope {
 public:
  TOffsetScope(const T3DBase& object, TDrawBase& target);
  ~TOffsetScope();
  TOffsetScope(const TOffsetScope&) = delete;
  TOffsetScope& operator=(const TOffsetScope&) = delete;

 private:
  TDrawBase& m_target;
  bool m_shifted;
};

// The kind code of an element tag, compared exactly; 0 for an unknown tag.
T3DKey SceneTagToObjectType(const std::string& tag);
// The tree icon of a kind.
std::int32_t Scene_Kind_Icon(T3DKey key);
