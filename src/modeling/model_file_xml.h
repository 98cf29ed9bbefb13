#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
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
// The first child element of that name; an empty node when there is none.
pugi::xml_node Xml_Child_Named(pugi::xml_node parent, std::string_view name);
pugi::xml_attribute Xml_Attribute_Named(pugi::xml_node element, std::string_view name);

// The bytes the values of a lattice read from a file header need, at
// `value_size` bytes a node. The header is not trusted up to the allocator:
// EOvError when a node count is negative, when the product overflows, or
// when the file (`file_size` bytes) cannot hold that many values, since its
// Base64 payload carries 3 bytes in 4 characters. A file without values
// (`with_values` false) loads every node as 0 and may not ask for more than
// 2^27 nodes.
std::size_t Checked_Lattice_Bytes(std::initializer_list<std::int32_t> counts, std::size_t value_size,
                                  std::size_t file_size, bool with_values);

// Decodes a Base64 payload into `out`, which must receive exactly `size`
// bytes; EOvError naming `what` when the text is damaged or decodes to
// another length. A large payload is decoded on up to `threads` threads.
void Decode_Exact_Payload(std::string_view text, std::uint8_t* out, std::size_t size, const std::string& what,
                          std::int32_t threads = 1);
