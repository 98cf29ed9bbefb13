#include "core/dxf_reader.h"

#include <algorithm>
#include <cctype>

#include "core/dxf_text.h"
#include "core/legacy_code_page.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"

std::string TDxfGroup::Trimmed() const { return Trim_Text(Value); }

std::string TDxfGroup::Text() const { return Dxf_Text_Value(Value); }

std::string TDxfGroup::Name() const { return Trim_Text(Text()); }

bool TDxfGroup::Real(double& value) const { return Dxf_Whole_Real(Trimmed(), value); }

bool TDxfGroup::Integer(std::int32_t& value) const { return Dxf_Whole_Integer(Trimmed(), value); }

bool TDxfEntity::Is(const char* kind) const { return Upper_Case(Name) == kind; }

TDxfEntityReader::TDxfEntityReader(const std::string& file_name, TDxfScope scope)
    : TDxfEntityReader(Dxf_Read_Lines(file_name), scope) {}

TDxfEntityReader::TDxfEntityReader(std::vector<std::string> lines, TDxfScope scope)
    : m_lines(std::move(lines)), m_scope(scope), m_section_found(scope == TDxfScope::Whole_File) {
  // Files from 2007 on are UTF-8; older ones carry code-page bytes (the
  // program's own exports among them). The whole file decides, so that a
  // code-page file is never read partly as UTF-8.
  const bool utf8 = std::all_of(m_lines.begin(), m_lines.end(), [](const std::string& line) {
    return Is_Valid_Utf8(line);
  });
  if (!utf8)
    for (std::string& line : m_lines) line = Legacy_To_Utf8(line);
}

TDxfEntityReader::~TDxfEntityReader() = default;

bool TDxfEntityReader::read_pair(TPair& pair) {
  if (m_next >= m_lines.size()) return false;
  // A last code line without its value: the file ends there (whether that
  // is inside the entities is the caller's to judge).
  if (m_next + 1 >= m_lines.size()) {
    m_next = m_lines.size();
    return false;
  }
  if (!Dxf_Whole_Integer(Trim_Text(m_lines[m_next]), pair.code)) {
    m_stop = TDxfStop::Bad_Group_Code;
    m_stop_line = m_next + 1;
    return false;
  }
  pair.value = m_lines[m_next + 1];
  pair.line = m_next + 2;
  m_next += 2;
  return true;
}

bool TDxfEntityReader::entity_start(const TPair& pair, TDxfEntity& entity) {
  const std::string name = Upper_Case(Trim_Text(pair.value));
  if (name == "EOF") {
    m_done = true;
    return false;
  }
  if (m_scope == TDxfScope::Entities_Section) {
    if (name == "ENDSEC") {
      m_in_section = false;
      m_open_section.clear();
      return false;
    }
    if (!m_in_section) {
      // Only the name group right after "0 SECTION" opens a section: a
      // layer or block that happens to be named ENTITIES does not.
      m_after_section_start = name == "SECTION";
      return false;
    }
  }
  entity.Name = Trim_Text(pair.value);
  entity.Line = pair.line;
  return true;
}

bool TDxfEntityReader::Next(TDxfEntity& entity) {
  entity = TDxfEntity{};
  if (m_done || m_stop != TDxfStop::None) return false;
  bool building = false;
  TPair pair;
  for (;;) {
    if (m_pending) {
      pair = *m_pending;
      m_pending.reset();
    } else if (!read_pair(pair)) {
      m_done = true;
      if (m_stop != TDxfStop::None) return false;
      if (!m_open_section.empty()) {
        m_stop = TDxfStop::Cut_Short;
        m_stop_line = m_lines.size();
        return false;
      }
      // A file of bare entities may end without EOF after its last one.
      return building;
    }
    // Comments may stand anywhere, even between a section's start and its
    // name; they belong to no entity.
    if (pair.code == 999) continue;
    if (pair.code == 0) {
      if (building) {
        m_pending = std::make_unique<TPair>(pair);
        return true;
      }
      if (entity_start(pair, entity)) building = true;
      if (m_done) return false;
      continue;
    }
    if (building) {
      entity.Groups.push_back({pair.code, std::move(pair.value), pair.line});
    } else if (m_scope == TDxfScope::Entities_Section && !m_in_section) {
      if (m_after_section_start && pair.code == 2) {
        m_open_section = Upper_Case(Trim_Text(pair.value));
        if (m_open_section.empty()) m_open_section = "unnamed";
        if (m_open_section == "ENTITIES") {
          m_in_section = true;
          m_section_found = true;
        }
      }
      m_after_section_start = false;
    }
  }
}

std::string TDxfEntityReader::Stop_Text() const {
  switch (m_stop) {
    case TDxfStop::Bad_Group_Code: return "Invalid or missing DXF Group Code on line " + std::to_string(m_stop_line);
    case TDxfStop::Cut_Short:
      return "The file ends on line " + std::to_string(m_stop_line) + " inside its " + m_open_section +
             " section, without ENDSEC or EOF: it is cut short.";
    default: return {};
  }
}
