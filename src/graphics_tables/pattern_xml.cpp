/*
 * Keeps a set of numbered patterns as one XML document that is read from a file or started empty,
 * then written back as text. Load finds a pattern through an index built the first time it is
 * needed. Save appends to the document and marks that index stale, so the next Load builds it
 * again.
 */
#include "graphics_tables/pattern_xml.h"

#include <pugixml.hpp>

#include <filesystem>
#include <sstream>
#include <unordered_map>

#include "platform/errors/ov_error.h"
#include "core/safe_save.h"
#include "core/text_utilities.h"
#include "graphics_tables/pattern.h"

struct TPatternXML::TImplementation {
  pugi::xml_document document;
  // First PATTERN child of each PINDEX text, built on the first Load.
  mutable std::unordered_map<std::string, pugi::xml_node> index;
  mutable bool indexed = false;

  pugi::xml_node root() const { return document.document_element(); }
  void make_new() {
    document.reset();
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    document.append_child("PATTERNS").append_attribute("VERSION") = "1.0";
    indexed = false;
  }
};

TPatternXML::TPatternXML() : m(std::make_unique<TImplementation>()) { m->make_new(); }

TPatternXML::~TPatternXML() = default;

std::unique_ptr<TPatternXML> TPatternXML::CreateFromFile(const std::string& pattern_file_name) {
  auto xml = std::make_unique<TPatternXML>();
  std::error_code error;
  // A path that cannot be examined counts as absent too, because the error code overload returns
  // false instead of throwing.
  if (!std::filesystem::exists(pattern_file_name, error)) return xml;
  const pugi::xml_parse_result result = xml->m->document.load_file(pattern_file_name.c_str());
  if (!result || !xml->m->root())
    throw EOvError("Unable to read pattern file [" + pattern_file_name + "]: " + result.description());
  return xml;
}

int TPatternXML::Root_Child_Count() const {
  int count = 0;
  for (const pugi::xml_node child : m->root().children())
    if (child.type() == pugi::node_element) ++count;
  return count;
}

std::unique_ptr<TPattern> TPatternXML::Load(int pattern_number) const {
  if (!m->indexed) {
    m->index.clear();
    for (const pugi::xml_node child : m->root().children()) {
      // Other elements under the root are skipped here, though Root_Child_Count does count them.
      if (child.type() != pugi::node_element || !Texts_Equal(child.name(), "PATTERN", false)) continue;
      pugi::xml_attribute number;
      for (const pugi::xml_attribute attribute : child.attributes())
        if (Texts_Equal(attribute.name(), "PINDEX", false)) number = attribute;
      // emplace leaves an existing key alone, so of two elements with the same number the earlier
      // one in the document wins.
      if (number) m->index.emplace(number.value(), child);
    }
    m->indexed = true;
  }
  auto pattern = std::make_unique<TPattern>();
  // The key is compared as text: 7 looks for "7" and does not find an element whose number is
  // written "07".
  const auto found = m->index.find(std::to_string(pattern_number));
  if (found != m->index.end()) {
    try {
      pattern->Load(found->second);
    } catch (const EOvError& error) {
      throw EOvError("pattern " + std::to_string(pattern_number) + " : " + error.what());
    }
  }
  return pattern;
}

void TPatternXML::Save(int pattern_number, const TPattern& Pattern) {
  pugi::xml_node node = m->root().append_child("PATTERN");
  node.append_attribute("PINDEX").set_value(pattern_number);
  Pattern.Save(node);
  // Without this, a Load after a Save would search the old index and miss the new element.
  m->indexed = false;
}

std::string TPatternXML::Text() const {
  std::ostringstream stream;
  m->document.save(stream, "\t", pugi::format_indent, pugi::encoding_utf8);
  return stream.str();
}

void TPatternXML::SaveToFile(const std::string& file_name) const { Save_File_Safely(file_name, Text()); }
