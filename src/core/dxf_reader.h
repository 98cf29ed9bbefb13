#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The one reader of ASCII DXF files. A file is a sequence of groups, each a
// group-code line and a value line; a group of code 0 starts an entity (or
// marks a section). The reader hands over whole entities, each with its
// groups up to the next group 0, so every importer (2D plots, 3D scenes,
// lineations) works on the same pairing, line ends, section structure and
// damage checks, and decides only what an entity becomes.

// One group: its code, the value line (in UTF-8: a file whose bytes are
// not UTF-8 is read in the legacy code page, as DXF files before 2007 are
// written), and the number (from 1) of the value's line.
struct TDxfGroup {
  std::int32_t Code = 0;
  std::string Value;
  std::size_t Line = 0;

  // The value without blanks and tabs at either end.
  std::string Trimmed() const;
  // The value as text (names, labels): its escapes decoded (Dxf_Text_Value),
  // blanks at the ends kept.
  std::string Text() const;
  // The text without blanks and tabs at either end (layer names).
  std::string Name() const;
  // The value as a finite number with "." decimals (blanks around it
  // allowed); false for anything else, "nan" and "inf" included.
  bool Real(double& value) const;
  // The value as a whole number (blanks around it allowed).
  bool Integer(std::int32_t& value) const;
};

// One entity: its name as written (without surrounding blanks), the line of
// the name, and its groups in file order.
struct TDxfEntity {
  std::string Name;
  std::size_t Line = 0;
  std::vector<TDxfGroup> Groups;

  // Whether the entity is of that kind, letter case ignored.
  bool Is(const char* kind) const;
};

// Where entities are taken from: the ENTITIES section (a SECTION whose name
// group is ENTITIES), or every group 0 of the file, for readers that also
// take files of bare entities without sections.
enum class TDxfScope { Entities_Section, Whole_File };

// Why the reading stopped before the file's end.
enum class TDxfStop {
  None,
  // A group-code line that is no whole number (a binary DXF fails here).
  Bad_Group_Code,
  // The file ends inside a section: no ENDSEC, no EOF.
  Cut_Short,
};

class TDxfEntityReader {
 public:
  // Reads the file's lines (CR LF, LF or CR); raises EOvError "Cannot open
  // file" when it cannot be read. Lines that are not all UTF-8 are taken
  // as the legacy code page's bytes.
  explicit TDxfEntityReader(const std::string& file_name, TDxfScope scope = TDxfScope::Entities_Section);
  TDxfEntityReader(std::vector<std::string> lines, TDxfScope scope);
  ~TDxfEntityReader();
  TDxfEntityReader(const TDxfEntityReader&) = delete;
  TDxfEntityReader& operator=(const TDxfEntityReader&) = delete;

  // The next entity; false at the end of the section or file ("ENDSEC",
  // "EOF", the last line) and when the reading stopped (Stop()). The
  // entity being read when the reading stopped is not handed over.
  bool Next(TDxfEntity& entity);

  TDxfStop Stop() const { return m_stop; }
  // The line (from 1) of the bad group code, or the file's last line when
  // it was cut short.
  std::size_t Stop_Line() const { return m_stop_line; }
  // The message of the stop, or empty: "Invalid or missing DXF Group Code
  // on line %d", or that the file ends inside a section.
  std::string Stop_Text() const;
  // Whether an ENTITIES section was found (always true for Whole_File).
  bool Entities_Section_Found() const { return m_section_found; }
  // For progress: lines read so far and the file's lines.
  std::size_t Lines_Read() const { return m_next; }
  std::size_t Line_Count() const { return m_lines.size(); }

 private:
  struct TPair {
    std::int32_t code = 0;
    std::string value;
    std::size_t line = 0;
  };
  bool read_pair(TPair& pair);
  bool entity_start(const TPair& pair, TDxfEntity& entity);

  std::vector<std::string> m_lines;
  TDxfScope m_scope;
  std::size_t m_next = 0;
  bool m_in_section = false;
  bool m_section_found = false;
  bool m_done = false;
  bool m_after_section_start = false;
  // The section being read, upper-cased; empty between sections.
  std::string m_open_section;
  // The group 0 that ended the last entity handed over: the next one's start.
  std::unique_ptr<TPair> m_pending;
  TDxfStop m_stop = TDxfStop::None;
  std::size_t m_stop_line = 0;
};
