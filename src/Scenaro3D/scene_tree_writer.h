#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "Scenaro3D/scene_bookmarks.h"
#include "Scenaro3D/scene_world.h"

class TS3DScene;
struct TSceneCoordinates;

// Writes the viewer's scene tree as a scene file. The root S3D gets its
// sections in a fixed order: VERT_EXAG, COORDINATES (left out for a scene
// without a usable coordinate system), REFERENCE, TABLES, BOOKMARKS,
// LEGENDS and GROUP; every legend and data object writes its own element.
// A writer lives for one save: create, ProcessTree, SaveToFile.
class TXMLWrite {
 public:
  explicit TXMLWrite(double Vert_Exag);
  TXMLWrite(const TXMLWrite&) = delete;
  TXMLWrite& operator=(const TXMLWrite&) = delete;

  pugi::xml_node CoordNode, RefNode, TableNode, BmNode, LgndNode, DataNode;

  // Fills the document from the tree of `ATree` (its "Legends" and "Data"
  // items), the coordinate system, the reference items and the saved
  // views. Raises EOvError "Error - No data tree passed to XMLWriter"
  // without a tree.
  void ProcessTree(TS3DScene* ATree, const TSceneCoordinates& Coords, const TSceneReferenceSettings& Reference,
                   const std::vector<TBookmark>& Bookmarks);
  // Atomic save; a failure raises to the caller.
  bool SaveToFile(const std::string& FileName) const;
  const pugi::xml_document& Document() const { return m_document; }
  pugi::xml_document& Document() { return m_document; }

 private:
  pugi::xml_document m_document;
};

// The COORDINATES element filled from the coordinate system, or removed
// when it has no usable XY kind (undefined, degrees-minutes forms, land
// grid).
void XMLWriteCoordinates(pugi::xml_node element, const TSceneCoordinates& Coords);
