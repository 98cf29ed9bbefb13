#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Saved views of a scene and the viewer's list of recently used scene files.

// A camera position under a name: the view's rotation matrix (16 doubles,
// in the order the view keeps them, written as four ROWs of four COLs), its
// zoom and its translations on the screen and in the world.
class TBookmark {
 public:
  std::string Name;
  std::array<double, 16> Rotation{};
  double Zoom = 1;
  std::array<double, 3> LocalTrans{};
  std::array<double, 3> WorldTrans{};

  // An empty bookmark: no name, zoom 1, zero translations and matrix.
  TBookmark() = default;
  TBookmark(std::string aName, double aZoom, const std::array<double, 3>& aLocalTrans,
            const std::array<double, 3>& aWorldTrans, const std::array<double, 16>& aRotation);

  // Appends a BOOKMARK element: attribute ZOOM; NAME, WORLD_TRANS and
  // LOCAL_TRANS (three COLs each) and ROTATION (four ROWs of four COLs).
  void XMLWrite(pugi::xml_node xElem) const;
  // Fills what the element holds; anything absent stays as it was. A bad
  // number raises the scene reader's " is not a valid number".
  void XMLRead(pugi::xml_node xElem);
  bool operator==(const TBookmark& other) const;
};

// The bookmarks of a scene in the order the user made them.
class TBookmarks {
 public:
  std::vector<std::unique_ptr<TBookmark>> Items;
  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  TBookmark* Add(std::unique_ptr<TBookmark> bookmark);
  // The position of that bookmark object, -1 when it is not in the list.
  std::int32_t GetIndex(const TBookmark* pbm) const;
  void Clear() { Items.clear(); }
};

// Recently used files, most recent first, kept in a text file of one full
// file name per line.
class THistoryList {
 public:
  THistoryList(std::int32_t MaxCount, std::function<void(std::int32_t)> OnClickEvent, std::string AHistFile);
  explicit THistoryList(std::string AHistFile);

  std::vector<std::string> Entries;
  std::int32_t MaxCount = 8;
  // What a menu entry built from the list calls, with the entry's position.
  std::function<void(std::int32_t)> FOnClick;
  std::string FHistFile;

  // Reloads from the file: a missing file changes nothing; entries whose
  // file is gone and later repeats (ignoring case) are dropped.
  virtual void Load();
  // Writes the list, only when it is not empty (atomically).
  virtual void Save();
  // Puts the name on top (an entry equal ignoring case moves up unchanged),
  // keeps at most MaxCount and saves.
  void AddFile(const std::string& AFilename);
  virtual ~THistoryList() = default;

  // The captions of a menu built from the list: "&1. name.Du3Z", ... (file
  // name without folder); the item's tag is its 0-based position.
  std::vector<std::string> MenuCaptions() const;
};
