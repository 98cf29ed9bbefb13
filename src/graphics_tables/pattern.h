#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "graphics_tables/pattern_graphics.h"

namespace pugi {
class xml_node;
}

// One fill pattern: a list of elements drawn in order, later ones over
// earlier ones. A pattern normally owns its elements; a pattern made without
// ownership serves the designer as its selection list (the elements stay
// owned by their Owner pattern).
class TPattern {
 public:
  explicit TPattern(TOvCanvas* ACanvas = nullptr, bool OwnsList = true);
  ~TPattern();
  // A deep copy: the same elements (owned by the copy), colours and size;
  // for undo snapshots and for working copies in editors.
  TPattern(const TPattern& other);
  TPattern& operator=(const TPattern& other);

  TOvCanvas* Canvas = nullptr;
  std::int32_t SearchRadius = 0;
  TColor Foreground = 8388608;  // navy
  TColor Background = clWhite;
  TPoint Size{0, 0};
  // Pen-width multiplier; 0 until a drawing sets it.
  std::int32_t LineFactor = 0;

  bool OwnsObjects() const { return m_owns; }
  std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
  bool Empty() const { return m_items.empty(); }
  TBaseGraphic* GetGraphic(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)).get(); }
  // Replaces the element at index (an owning pattern frees the old one).
  void SetGraphic(std::int32_t index, TBaseGraphic* graphic);
  // Appends; an owning pattern takes ownership. Returns the index.
  std::int32_t Add(TBaseGraphic* graphic);
  std::int32_t Add(std::unique_ptr<TBaseGraphic> graphic) { return Add(graphic.release()); }
  void Insert(std::int32_t index, TBaseGraphic* graphic);
  // Removes the element at index; an owning pattern frees it.
  void Delete(std::int32_t index);
  // Removes the element without freeing it and hands it to the caller
  // (null when it is not in the list).
  std::unique_ptr<TBaseGraphic> Extract(TBaseGraphic* graphic);
  // Removes the element; an owning pattern frees it. False when absent.
  bool Remove(TBaseGraphic* graphic);
  std::int32_t IndexOf(const TBaseGraphic* graphic) const;
  // Moves an element within the list.
  void MoveItem(std::int32_t from, std::int32_t to);
  // Removes every element (freeing them when owning); Size restarts at (0, 0).
  void Clear();

  // Every element in order on Canvas.
  void Draw(const TRect& r, bool Designer);
  // Design units to device pixels: (r.Left + Round(r.Right x x / dx),
  // r.Bottom - Round((r.Bottom - r.Top) x y / dy)), dx and dy being 1500 in
  // the designer and the pattern's Size otherwise.
  TPoints ScaleVertices(const TRect& r, const TPoints& Vertices, bool Designer) const;
  // The largest Right and largest Top of the element bounds, stored in Size.
  TPoint GetSize();

  // The first element in list order whose Hit is not negative, else null.
  TBaseGraphic* FindGraphic(std::int32_t x, std::int32_t y) const;
  bool Inside(std::int32_t x, std::int32_t y) const;
  // Adds the elements that meet r (topmost first) to the selection list
  // Select and marks them; a point query stops at the first. Unless Append,
  // the selection is cleared first. Returns the selection's count.
  std::int32_t FindSelection(TRect r, TPattern& Select, bool Append) const;

  // On a selection list:
  void ClearSelected();
  std::int32_t DeleteSelected();
  void ChangeZOrder(bool SendToBack);
  void MoveItems(std::int32_t dx, std::int32_t dy);

  // The pattern's XML form: the elements are read from the children of
  // snode (appended when snode is named "CLIPBOARD", else replacing the
  // list); Save empties snode and writes every element into it. Raise
  // EOvError "Unable to load pattern - ..." / "failed to save pattern".
  void Load(const pugi::xml_node& snode);
  void Save(pugi::xml_node& snode) const;

 private:
  // An owning pattern frees the elements it lets go of; a selection list
  // never does (its elements belong to their Owner).
  struct TElementRelease {
    bool owns = true;
    void operator()(TBaseGraphic* graphic) const {
      if (owns) delete graphic;
    }
  };
  using TElement = std::unique_ptr<TBaseGraphic, TElementRelease>;
  TElement element(TBaseGraphic* graphic) const { return TElement(graphic, TElementRelease{m_owns}); }

  std::vector<TElement> m_items;
  bool m_owns = true;
};

// Copies a pattern element by element through its XML form (a document
// "COPY" with one "PATTERN" node): the target is cleared and loaded from it,
// keeping its own canvas, colours and line factor. Editors work on such a
// copy and copy it back on OK.
void Copy_Pattern(const TPattern& source, TPattern& target);

// The designer's clipboard: an XML document with the root CLIPBOARD holding
// every element of the list (a selection), as text.
std::string Pattern_Clipboard_Text(const TPattern& elements);
// Appends the elements of a clipboard text to target, each moved by offset
// in x and y, and makes exactly them the selection. False, with nothing
// added, when the text's root is not named CLIPBOARD (ignoring case) or it is
// no XML; an element that cannot be read raises EOvError and adds nothing.
bool Paste_Pattern_Clipboard(TPattern& target, const std::string& text, TPattern& Select, std::int32_t offset);
