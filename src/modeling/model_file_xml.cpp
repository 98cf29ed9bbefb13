#include "modeling/model_file_xml.h"

#include <cctype>
#include <limits>

#include "platform/errors/ov_error.h"
#include "core/text_utilities.h"
#include "modeling/base64.h"

void Add_Xml_Text(pugi::xml_node parent, const char* name, const std::string& text) {
  parent.append_child(name).text().set(text.c_str());
}

pugi::xml_node Xml_Child_Named(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child : parent.children())
    if (child.type() == pugi::node_element && Texts_Equal(child.name(), name, false)) return child;
  return {};
}

pugi::xml_attribute Xml_Attribute_Named(pugi::xml_node element, std::string_view name) {
  for (pugi::xml_attribute attribute : element.attributes())
    if (Texts_Equal(attribute.name(), name, false)) return attribute;
  return {};
}

std::size_t Checked_Lattice_Bytes(std::initializer_list<std::int32_t> counts, std::size_t value_size,
                                  std::size_t file_size, bool with_values) {
  std::string shown;
  std::size_t nodes = 1;
  bool overflow = false;
  for (const std::int32_t count : counts) {
    shown += (shown.empty() ? "" : " x ") + std::to_string(count);
    if (count < 0) throw EOvError("The file's node counts (" + std::to_string(count) + ") cannot be negative.");
    const auto n = static_cast<std::size_t>(count);
    if (n != 0 && nodes > std::numeric_limits<std::size_t>::max() / n) overflow = true;
    nodes = overflow ? nodes : nodes * n;
  }
  constexpr std::size_t Max_Nodes_Without_Values = std::size_t{1} << 27;
  const bool too_many = overflow || nodes > std::numeric_limits<std::size_t>::max() / value_size ||
                        (with_values ? nodes * value_size > file_size / 4 * 3 + 3 : nodes > Max_Nodes_Without_Values);
  if (too_many)
    throw EOvError("The file's dimensions (" + shown + " nodes) need more values than the file holds; it is damaged.");
  return nodes * value_size;
}

void Decode_Exact_Payload(std::string_view text, std::uint8_t* out, std::size_t size, const std::string& what,
                          std::int32_t threads) {
  std::size_t damaged = 0;
  const std::size_t decoded = Base64_Decode(text, out, size, &damaged, threads);
  if (damaged != 0) throw EOvError("The " + what + " is damaged (it is not valid Base64).");
  if (decoded != size)
    throw EOvError("The " + what + " holds " + std::to_string(decoded) + " bytes where the dimensions need " +
                   std::to_string(size) + ".");
}
