#pragma once

#include <memory>
#include <string>

class TPattern;

// A pattern file in memory: an XML document with the root PATTERNS
// (VERSION "1.0") and one PATTERN element (attribute PINDEX) per pattern,
// written tab-indented, one element a line. The XML library stays inside.
class TPatternXML {
 public:
  // Loads the file when it exists (raising EOvError when it is no XML);
  // otherwise a new document with VERSION "1.0".
  static std::unique_ptr<TPatternXML> CreateFromFile(const std::string& pattern_file_name);
  // A new empty document with VERSION "1.0".
  TPatternXML();
  ~TPatternXML();
  TPatternXML(const TPatternXML&) = delete;
  TPatternXML& operator=(const TPatternXML&) = delete;

  // The number of element children of the root.
  int Root_Child_Count() const;
  // A new owning pattern read from the first PATTERN whose PINDEX is the
  // number; empty when there is none. A failure raises EOvError
  // "pattern %d : <reason>".
  std::unique_ptr<TPattern> Load(int pattern_number) const;
  // Appends a PATTERN with PINDEX and the pattern's elements.
  void Save(int pattern_number, const TPattern& Pattern);
  // The document's text, as written to a file.
  std::string Text() const;
  // Writes the document through a safe save.
  void SaveToFile(const std::string& file_name) const;

 private:
  struct TImplementation;
  std::unique_ptr<TImplementation> m;
};
