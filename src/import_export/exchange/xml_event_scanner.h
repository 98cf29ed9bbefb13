#pragma once

#include <span>
#include <string>
#include <string_view>

// An XML document read from start to end as a stream of events, without
// building a tree: a worksheet of a hundred thousand rows is a million
// elements, and a tree of them costs more than the cells they hold.
//
// The scanner accepts and refuses documents exactly as the tree parser of
// the other workbook parts (pugixml with its default options) does, and
// names a refusal with that parser's words, so that a sheet is refused
// whole, for the same reason, whichever way it is read. Its text is what
// that parser gives: entities and character references resolved, line ends
// made "\n", white space in attribute values made blanks, runs of white
// space alone between tags dropped, CDATA sections as text, comments,
// processing instructions and the document type passed over.

struct TXmlAttribute {
  std::string_view Name;
  std::string_view Value;
};

class TXmlEvents {
 public:
  virtual ~TXmlEvents() = default;
  // An element opens; a self-closed one is followed by its End at once.
  virtual void Start(std::string_view name, std::span<const TXmlAttribute> attributes) = 0;
  virtual void End() = 0;
  // A run of text or a CDATA section directly inside the open element (not
  // reported outside the document element).
  virtual void Text(std::string_view text) = 0;
};

// Scans the document in the buffer, which it rewrites in place (resolved
// entities are shorter than their references; a document in UTF-16, UTF-32
// or Latin-1 is first re-encoded as UTF-8): the names and texts handed to
// the events point into it and stay valid while the buffer is not changed.
// Returns an empty text when the document is well formed, else the reason
// it is not ("Start-end tags mismatch"); the events seen before a fault
// are not taken back.
std::string Scan_Xml_In_Place(std::string& buffer, TXmlEvents& events);
