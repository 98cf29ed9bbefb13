#pragma once

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_bookmarks.h"
#include "Scenaro3D/scene_world.h"
#include "coords/units.h"

// The scene file (root "S3D"): reading a document into a scene tree and
// writing a scene tree back, with the root sections VERT_EXAG, COORDINATES,
// REFERENCE, TABLES, BOOKMARKS, LEGENDS and GROUP.
//
// Root children are matched exactly; everything below them ignoring case.
// A bad number, a bad cutout or grid header ends the reading with its
// EOvError; a file that is not well-formed XML (truncated, corrupt) raises
// EOvError naming the file and the place. Saving is atomic and keeps the
// previous file as "<name>.old".

// The scene's coordinate system as the COORDINATES section stores it.
struct TSceneCoordinates {
  TOV_Units XY_Units = Units_Undefined;
  TOV_Units Z_Units = Units_Undefined;
  std::int32_t Datum = 0, Zone = 0;
  double Longitude = 0, Latitude = 0;
};

// What a scene holds besides its tree items: the root sections of the
// viewer's own state. The viewer hands its reference items and saved views
// over before a save and takes them back after a read.
struct TSceneDocumentState {
  bool HasVertExag = false;
  double VertExag = 1;
  TSceneCoordinates Coordinates;
  // True once a REFERENCE section was read.
  bool HasReference = false;
  TSceneReferenceSettings Reference;
  std::vector<TBookmark> Bookmarks;
  // Warnings of the reading ("<TAG> is not a valid Scenaro3D XML tag.").
  std::vector<std::string> Warnings;
  // Groups open around the element being read.
  std::int32_t Group_Depth = 0;
};

// How deep groups may nest in a scene file. Drawing, saving and freeing a
// scene walk its tree recursively; a damaged file nesting its groups
// without end would exhaust the stack there, long after it was read.
inline constexpr std::int32_t Scene_Group_Depth_Limit = 256;
// Raises EOvError naming the limit: the scene file is damaged.
[[noreturn]] void Scene_Group_Depth_Exceeded();

// The top items a scene tree gets for its sections.
struct TSceneRoots {
  TSceneTreeItem* Data = nullptr;
  TSceneTreeItem* Legends = nullptr;
};
// Makes (or finds) the "Data" and "Legends" top items of the scene's tree.
TSceneRoots Scene_Roots(TS3DScene& scene);

// A new scene object of the kind under the item; none for a kind that no
// group may hold.
std::unique_ptr<T3DBase> Scene_Create_Object(T3DKey key, TSceneTreeItem* item);

// Reads the children of a GROUP element as items under `parent`.
void Read_Scene_Group(pugi::xml_node group, TSceneTreeItem& parent, TSceneDocumentState& state);

// Reads a whole document into the scene (tables, legends, data). With
// `append` the REFERENCE section is skipped and the answer of `ask_tables`
// decides whether the TABLES section replaces the scene's tables.
void Read_Scene_Document(const pugi::xml_document& document, TS3DScene& scene, TSceneDocumentState& state,
                         bool append = false, const std::function<bool()>& ask_tables = {});
// Writes the scene as the viewer stores it.
void Write_Scene_Document(TS3DScene& scene, const TSceneDocumentState& state, pugi::xml_document& document);

// The document's text: declaration, UTF-8, one tab per level, CR LF.
std::string Scene_Document_Text(const pugi::xml_document& document);
// Parses scene text; raises EOvError "<file> is not a readable scene file:
// <reason> at byte <n>" for text that is not well-formed.
void Parse_Scene_Text(const std::string& text, const std::string& file_name, pugi::xml_document& document);
void Load_Scene_File(const std::string& file_name, pugi::xml_document& document);
// Atomic; the previous file is kept as "<file>.old".
void Save_Scene_File(const std::string& file_name, const pugi::xml_document& document);
