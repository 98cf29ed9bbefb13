#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

// What the grid and block-model files share of their XML: element and
// attribute names are matched ignoring case, as older files wrote them in
// either case.

// Collects the serialised document in memory, so that it is saved in one
// atomic write.
class TXmlStringWriter final : public pugi::xml_writer {
 public:
  std::string bytes;
  void write(const void* data, std::size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

void Add_Xml_Text(pugi::xml_node parent, const char* name, const std::string& text);
bool Same_Xml_Name(const char* a, std::string_view b);
// The first child element of that name; an empty node when there is none.
pugi::xml_node Xml_Child_Named(pugi::xml_node parent, std::string_view name);
pugi::xml_attribute Xml_Attribute_Named(pugi::xml_node element, std::string_view name);
