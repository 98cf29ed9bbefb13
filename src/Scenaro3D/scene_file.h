#pragma once

#include <string>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_world.h"

// Loads the data of the grids, models and stratigraphic units under the
// item as the viewer does after reading a scene: each reads its file (or its
// embedded nodes), its colour table and its node colours. An item whose
// data does not load is left out of the tree, and why goes into warnings.
void Load_Scene_Item_Data(TSceneTreeItem& parent, std::vector<std::string>& warnings);

// A scene file read as the viewer reads it, without a viewer: the scene
// tree and its document state, the data of its objects loaded, and the box
// that encloses them, with the file's vertical exaggeration. For the
// commands that export or convert a scene file.
class TSceneFile {
 public:
  // Raises EOvError when the file cannot be read as a scene.
  explicit TSceneFile(const std::string& file_name);
  TSceneFile(const TSceneFile&) = delete;
  TSceneFile& operator=(const TSceneFile&) = delete;

  TS3DScene Scene;
  TSceneDocumentState State;
  TSceneTreeItem* Data = nullptr;
  TWorldDim World;
  // What the reading and the loading left out, and why.
  std::vector<std::string> Warnings;

  // Writes the scene as the viewer stores it (atomic; an earlier file is
  // kept as "<name>.old").
  void Save(const std::string& file_name);
  // The box of the objects again (after their coordinates changed).
  void Measure();
};
