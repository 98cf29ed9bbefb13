#include "modeling/model_file_xml.h"

#include <cctype>

void Add_Xml_Text(pugi::xml_node parent, const char* name, const std::string& text) {
  parent.append_child(name).text().set(text.c_str());
}

bool Same_Xml_Name(const char* a, std::string_view b) {
  std::size_t i = 0;
  for (; a[i] != 0 && i < b.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return a[i] == 0 && i == b.size();
}

pugi::xml_node Xml_Child_Named(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child : parent.children())
    if (child.type() == pugi::node_element && Same_Xml_Name(child.name(), name)) return child;
  return {};
}

pugi::xml_attribute Xml_Attribute_Named(pugi::xml_node element, std::string_view name) {
  for (pugi::xml_attribute attribute : element.attributes())
    if (Same_Xml_Name(attribute.name(), name)) return attribute;
  return {};
}
