/*
 * Keeps an ordered list of drawing elements and gives it its editing, drawing, selection and XML
 * operations. List order is drawing order, so searching for the topmost element runs backwards and
 * changing the depth means moving an element within the list. Elements point back to their pattern
 * through Owner, which they use for the canvas, the colours and the running Size; code that moves
 * an element to another pattern has to set Owner as well. A selection list borrows elements from
 * such patterns and reaches the real list through Owner. Copying between patterns and the
 * clipboard both go through Save and Load.
 */
#include "graphics_tables/pattern.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/errors/ov_error.h"
#include "core/text_utilities.h"

TPattern::TPattern(TOvCanvas* ACanvas, bool OwnsList) : Canvas(ACanvas), m_owns(OwnsList) {}

TPattern::~TPattern() { Clear(); }

// The copy owns its clones even when other is a selection list. Owner is set on each clone so that
// later drawing and size updates go to this pattern and not to the source.
TPattern::TPattern(const TPattern& other)
    : Canvas(other.Canvas),
      SearchRadius(other.SearchRadius),
      Foreground(other.Foreground),
      Background(other.Background),
      Size(other.Size),
      LineFactor(other.LineFactor),
      m_owns(true) {
  m_items.reserve(other.m_items.size());
  for (const TElement& item : other.m_items) {
    std::unique_ptr<TBaseGraphic> copy = item->Clone();
    copy->Owner = this;
    m_items.push_back(element(copy.release()));
  }
}

TPattern& TPattern::operator=(const TPattern& other) {
  if (this == &other) return *this;
  // The clones are made before anything here is touched, so a failure while cloning leaves this
  // pattern as it was.
  TPattern copy(other);
  Clear();
  Canvas = copy.Canvas;
  SearchRadius = copy.SearchRadius;
  Foreground = copy.Foreground;
  Background = copy.Background;
  LineFactor = copy.LineFactor;
  m_owns = true;
  m_items.swap(copy.m_items);
  // The swapped-in elements still point to the local copy, which ends with this function.
  for (const TElement& item : m_items) item->Owner = this;
  Size = copy.Size;
  return *this;
}

void TPattern::SetGraphic(std::int32_t index, TBaseGraphic* graphic) {
  TElement& slot = m_items.at(static_cast<std::size_t>(index));
  // Storing the element already in the slot has to do nothing: replacing the handle would free the
  // very element being stored.
  if (slot.get() != graphic) slot = element(graphic);
}

// Owner is not set here; it comes from the element's constructor or from the caller.
std::int32_t TPattern::Add(TBaseGraphic* graphic) {
  m_items.push_back(element(graphic));
  return Count() - 1;
}

void TPattern::Insert(std::int32_t index, TBaseGraphic* graphic) {
  // Positions outside the list are moved to its nearest end: -3 inserts at the front, Count() + 5
  // appends.
  m_items.insert(m_items.begin() + std::clamp<std::int32_t>(index, 0, Count()), element(graphic));
}

void TPattern::Delete(std::int32_t index) {
  // Freed (when owned) once it is out of the list, as the list's at()
  // refuses an index outside it.
  const TElement removed = std::move(m_items.at(static_cast<std::size_t>(index)));
  m_items.erase(m_items.begin() + index);
}

std::unique_ptr<TBaseGraphic> TPattern::Extract(TBaseGraphic* graphic) {
  const std::int32_t index = IndexOf(graphic);
  if (index < 0) return nullptr;
  // The handle must let go before the erase, which would otherwise free the element in an owning
  // pattern.
  m_items[static_cast<std::size_t>(index)].release();
  m_items.erase(m_items.begin() + index);
  return std::unique_ptr<TBaseGraphic>(graphic);
}

bool TPattern::Remove(TBaseGraphic* graphic) {
  const std::int32_t index = IndexOf(graphic);
  if (index < 0) return false;
  Delete(index);
  return true;
}

std::int32_t TPattern::IndexOf(const TBaseGraphic* graphic) const {
  const auto found =
      std::find_if(m_items.begin(), m_items.end(), [graphic](const TElement& item) { return item.get() == graphic; });
  return found == m_items.end() ? -1 : static_cast<std::int32_t>(found - m_items.begin());
}

// The target position counts after the removal: in A B C D, moving 0 to 2 first leaves B C D and
// then gives B C A D.
void TPattern::MoveItem(std::int32_t from, std::int32_t to) {
  TElement item = std::move(m_items.at(static_cast<std::size_t>(from)));
  m_items.erase(m_items.begin() + from);
  m_items.insert(m_items.begin() + std::clamp<std::int32_t>(to, 0, Count()), std::move(item));
}

void TPattern::Clear() {
  m_items.clear();
  Size = {0, 0};
}

void TPattern::Draw(const TRect& r, bool Designer) {
  for (const TElement& item : m_items) item->Draw(r, Designer);
}

// Y is turned over, as design units run upward and pixels downward. In the designer, with Top 20
// and Bottom 70, a vertex at Y 750 lands on 70 - 50 x 750 / 1500 = 45.
TPoints TPattern::ScaleVertices(const TRect& r, const TPoints& Vertices, bool Designer) const {
  // A pattern without extent is drawn as if it were one unit wide.
  const double dx = Designer ? 1500 : std::max(1, Size.X);
  const double dy = Designer ? 1500 : std::max(1, Size.Y);
  // The product is taken before the division: it is exact, so a vertex that
  // lands on half a pixel rounds to the even pixel every time, where x / dx
  // first would carry its rounding error into the tie.
  const double width = r.Right, height = static_cast<double>(r.Bottom) - r.Top;
  TPoints scaled;
  scaled.reserve(Vertices.size());
  for (const TPoint& p : Vertices)
    scaled.push_back({r.Left + static_cast<std::int32_t>(std::nearbyint(width * p.X / dx)),
                      r.Bottom - static_cast<std::int32_t>(std::nearbyint(height * p.Y / dy))});
  return scaled;
}

// Measures afresh, so Size can shrink here, whereas the elements' own updates only raise it. An
// empty list gives (0, 0).
TPoint TPattern::GetSize() {
  TPoint size{0, 0};
  for (const TElement& item : m_items) {
    const TRect bounds = item->GetBoundsRect();
    size.X = std::max(size.X, bounds.Right);
    size.Y = std::max(size.Y, bounds.Top);
  }
  Size = size;
  return size;
}

// Hit also records the handle under the point in the element, so this search changes the SelectVtx
// of the elements it tests.
TBaseGraphic* TPattern::FindGraphic(std::int32_t x, std::int32_t y) const {
  for (const TElement& item : m_items)
    if (item->Hit(x, y) >= 0) return item.get();
  return nullptr;
}

bool TPattern::Inside(std::int32_t x, std::int32_t y) const { return FindGraphic(x, y) != nullptr; }

std::int32_t TPattern::FindSelection(TRect r, TPattern& Select, bool Append) const {
  if (!Append) Select.ClearSelected();
  const bool point_query = r.Left == r.Right && r.Top == r.Bottom;
  if (!point_query) {
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    // Top is the larger value in design units. A rectangle dragged in any direction is put in this
    // order because InsideRect expects it.
    if (r.Top < r.Bottom) std::swap(r.Top, r.Bottom);
  }
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    TBaseGraphic* item = it->get();
    if (!item->InsideRect(r)) continue;
    // With Append an element may already be listed; adding it again would make later moves apply
    // to it twice.
    if (Select.IndexOf(item) < 0) Select.Add(item);
    item->SetSelected(true);
    if (point_query) break;
  }
  return Select.Count();
}

void TPattern::ClearSelected() {
  for (const TElement& item : m_items) item->SetSelected(false);
  // An owning pattern only loses the marks: its elements are its drawing.
  if (!m_owns) m_items.clear();
}

std::int32_t TPattern::DeleteSelected() {
  std::int32_t deleted = 0;
  std::vector<TElement> items;
  // The list is emptied before the owners free anything, so it holds no pointer to a freed element
  // afterwards.
  items.swap(m_items);
  for (TElement& item : items) {
    // An element its Owner removed is freed there, not here.
    if (item->Owner && item->Owner != this && item->Owner->Remove(item.get())) {
      item.release();
      ++deleted;
    } else if (m_owns) {
      item.reset();
      ++deleted;
    }
  }
  return deleted;
}

// Elements are moved one after another, so the last one in this list ends outermost. The owners'
// lists must be other than this one, since MoveItem reorders the list it works on during the loop.
void TPattern::ChangeZOrder(bool SendToBack) {
  for (const TElement& element : m_items) {
    TBaseGraphic* item = element.get();
    if (!item->Owner) continue;
    const std::int32_t index = item->Owner->IndexOf(item);
    if (index < 0) continue;
    item->Owner->MoveItem(index, SendToBack ? 0 : item->Owner->Count() - 1);
  }
}

void TPattern::MoveItems(std::int32_t dx, std::int32_t dy) {
  for (const TElement& item : m_items) item->Move(dx, dy);
}

void TPattern::Load(const pugi::xml_node& snode) {
  if (!Texts_Equal(snode.name(), "CLIPBOARD", false)) Clear();
  // Elements are created with this pattern as Owner, so reading their vertices raises Size again
  // from zero.
  Size = {0, 0};
  try {
    for (const pugi::xml_node child : snode.children()) {
      if (child.type() != pugi::node_element) continue;
      std::unique_ptr<TBaseGraphic> element = Create_Pattern_Element(child.name(), this);
      if (!element) throw EOvError(std::string("invalid name [") + child.name() + "]");
      // An element with fewer than two vertices fails here. Elements read before the failure stay
      // in the list.
      if (!element->Load(child)) throw EOvError(std::string("error loading ") + snode.name());
      Add(std::move(element));
    }
  } catch (const EOvError& error) {
    throw EOvError(std::string("Unable to load pattern - ") + error.what());
  }
}

void TPattern::Save(pugi::xml_node& snode) const {
  while (snode.first_child()) snode.remove_child(snode.first_child());
  for (const TElement& item : m_items)
    if (!item->Save(snode)) throw EOvError("failed to save pattern");
}

// The source is written out before the target is cleared, so both may be the same pattern. If
// loading fails, the target keeps only the elements read until then.
void Copy_Pattern(const TPattern& source, TPattern& target) {
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("COPY").append_child("PATTERN");
  source.Save(node);
  target.Clear();
  target.Load(node);
}

std::string Pattern_Clipboard_Text(const TPattern& elements) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("CLIPBOARD");
  elements.Save(root);
  std::ostringstream stream;
  document.save(stream, "\t", pugi::format_indent, pugi::encoding_utf8);
  return stream.str();
}

bool Paste_Pattern_Clipboard(TPattern& target, const std::string& text, TPattern& Select, std::int32_t offset) {
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return false;
  const pugi::xml_node root = document.document_element();
  if (!root || !Texts_Equal(root.name(), "CLIPBOARD", false)) return false;
  // Read into a scratch list first, so that a broken element adds nothing.
  TPattern pasted(nullptr, true);
  pasted.Load(root);
  Select.ClearSelected();
  target.ClearSelected();
  while (!pasted.Empty()) {
    // Taking the first element until none is left keeps the drawing order of the text.
    std::unique_ptr<TBaseGraphic> element = pasted.Extract(pasted.GetGraphic(0));
    // Owner is set before Move so that the shifted vertices count towards the target's Size.
    element->Owner = &target;
    element->Move(offset, offset);
    element->SetSelected(true);
    TBaseGraphic* added = element.release();
    target.Add(added);
    Select.Add(added);
  }
  target.GetSize();
  return true;
}
