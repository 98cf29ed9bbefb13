/*
 * Turns saved camera views into XML and back, and keeps the list of recently used files on disk. A
 * view is written through write_cols and read through read_cols, which share one layout: numbers
 * are identified by their order, not by name. The bookmark list owns its objects and finds them by
 * address. The file list loads itself on construction, and AddFile saves it after each change, so
 * Entries and the text file move together.
 */
#include "Scenaro3D/scene_bookmarks.h"

#include <filesystem>
#include <fstream>

#include "Scenaro3D/scene_xml_values.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"

namespace fs = std::filesystem;

namespace scene_bookmarks_detail {

void write_cols(pugi::xml_node parent, const double* values, int count) {
  for (int i = 0; i < count; ++i) XMLWriteFloat(parent, "COL", values[i]);
}

// Fills at most `count` values from the element's first children in order.
void read_cols(pugi::xml_node parent, double* values, int count) {
  // Counts elements only, so comments or text between the COLs do not shift the numbers. Surplus
  // elements are ignored, which keeps the writes inside the caller's array; missing ones leave its
  // old values in place.
  int i = 0;
  for (pugi::xml_node col : parent.children()) {
    if (col.type() != pugi::node_element) continue;
    if (i >= count) break;
    values[i++] = XMLReadFloat(col);
  }
}

}  // namespace scene_bookmarks_detail

TBookmark::TBookmark(std::string aName, double aZoom, const std::array<double, 3>& aLocalTrans,
                     const std::array<double, 3>& aWorldTrans, const std::array<double, 16>& aRotation)
    : Name(std::move(aName)), Rotation(aRotation), Zoom(aZoom), LocalTrans(aLocalTrans), WorldTrans(aWorldTrans) {}

void TBookmark::XMLWrite(pugi::xml_node xElem) const {
  using namespace scene_bookmarks_detail;
  pugi::xml_node element = xElem.append_child("BOOKMARK");
  element.append_attribute("ZOOM").set_value(Real_To_Str_Text(Zoom).c_str());
  XMLWriteText(element, "NAME", Name);
  write_cols(element.append_child("WORLD_TRANS"), WorldTrans.data(), 3);
  write_cols(element.append_child("LOCAL_TRANS"), LocalTrans.data(), 3);
  pugi::xml_node rotation = element.append_child("ROTATION");
  // Row r starts at element 4 * r of the flat array, so r = 2 writes elements 8 to 11. XMLRead
  // uses the same offset, and the two must change together.
  for (int r = 0; r < 4; ++r) write_cols(rotation.append_child("ROW"), Rotation.data() + 4 * r, 4);
}

void TBookmark::XMLRead(pugi::xml_node xElem) {
  using namespace scene_bookmarks_detail;
  // The attribute is read before the children, so a ZOOM child element, where there is one,
  // overrides it.
  if (const pugi::xml_attribute zoom = Scene_Attribute(xElem, "ZOOM")) Zoom = Text_To_Real_Strict(zoom.value());
  for (pugi::xml_node child : xElem.children()) {
    if (Scene_Name_Is(child, "NAME")) {
      Name = child.child_value();
    } else if (Scene_Name_Is(child, "ZOOM")) {
      Zoom = XMLReadFloat(child);
    } else if (Scene_Name_Is(child, "WORLD_TRANS")) {
      read_cols(child, WorldTrans.data(), 3);
    } else if (Scene_Name_Is(child, "LOCAL_TRANS")) {
      read_cols(child, LocalTrans.data(), 3);
    } else if (Scene_Name_Is(child, "ROTATION")) {
      int r = 0;
      for (pugi::xml_node row : child.children()) {
        if (row.type() != pugi::node_element) continue;
        // A fifth ROW would be stored past the 16 doubles of Rotation, so reading stops at four.
        if (r >= 4) break;
        read_cols(row, Rotation.data() + 4 * r, 4);
        ++r;
      }
    }
  }
}

// Doubles are compared exactly, without a tolerance: views that differ in the last bit are
// different.
bool TBookmark::operator==(const TBookmark& other) const {
  return Name == other.Name && Rotation == other.Rotation && Zoom == other.Zoom && LocalTrans == other.LocalTrans &&
         WorldTrans == other.WorldTrans;
}

TBookmark* TBookmarks::Add(std::unique_ptr<TBookmark> bookmark) {
  Items.push_back(std::move(bookmark));
  // The list owns the object; the returned pointer stays good when Items grows, because only the
  // unique_ptrs move, and ends with the object's removal.
  return Items.back().get();
}

std::int32_t TBookmarks::GetIndex(const TBookmark* pbm) const {
  // Compares addresses, not contents: an equal copy of a listed bookmark gives -1.
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i].get() == pbm) return static_cast<std::int32_t>(i);
  return -1;
}

// --- Recent files -------------------------------------------------------------------

THistoryList::THistoryList(std::int32_t AMaxCount, std::function<void(std::int32_t)> OnClickEvent,
                           std::string AHistFile)
    : MaxCount(AMaxCount), FOnClick(std::move(OnClickEvent)), FHistFile(std::move(AHistFile)) {
  // FHistFile is already set here, as Load needs it. A virtual call from a constructor runs this
  // class's Load, not an override.
  Load();
}

THistoryList::THistoryList(std::string AHistFile) : FHistFile(std::move(AHistFile)) { Load(); }

void THistoryList::Load() {
  std::error_code ec;
  if (FHistFile.empty() || !fs::exists(FHistFile, ec)) return;
  std::ifstream in(FHistFile, std::ios::binary);
  if (!in) return;
  Entries.clear();
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    Entries.push_back(line);
  }
  // Runs from the end so that an erase moves only entries already examined. Each entry is compared
  // with those before it, so the first, most recent spelling survives: "A", "b", "a" becomes "A",
  // "b" when the files exist.
  for (std::size_t i = Entries.size(); i-- > 0;) {
    bool drop = Entries[i].empty() || !fs::exists(fs::path(Entries[i]), ec);
    for (std::size_t j = 0; j < i && !drop; ++j)
      drop = Texts_Equal(Entries[j], Entries[i], false);
    if (drop) Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void THistoryList::Save() {
  if (Entries.empty() || FHistFile.empty()) return;
  std::string text;
  for (const std::string& name : Entries) text += name + "\r\n";
  Save_File_Safely(FHistFile, text);
}

void THistoryList::AddFile(const std::string& AFilename) {
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    if (!Texts_Equal(Entries[i], AFilename, false)) continue;
    // Copied before the erase destroys the element; the listed spelling is kept, not the one
    // passed in.
    const std::string kept = Entries[i];
    Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(i));
    Entries.insert(Entries.begin(), kept);
    Save();
    return;
  }
  Entries.insert(Entries.begin(), AFilename);
  while (static_cast<std::int32_t>(Entries.size()) > MaxCount) Entries.pop_back();
  Save();
}

std::vector<std::string> THistoryList::MenuCaptions() const {
  std::vector<std::string> captions;
  // Numbers start at 1 while positions start at 0, so the entry at position 9 is captioned "&10.
  // ".
  for (std::size_t i = 0; i < Entries.size(); ++i)
    captions.push_back("&" + std::to_string(i + 1) + ". " + fs::path(Entries[i]).filename().string());
  return captions;
}
