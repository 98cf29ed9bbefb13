// The event scanner of worksheet parts against the tree parser that reads
// the other parts of a workbook: the same documents are refused for the
// same reason, and the same texts are read from the ones taken.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "import_export/exchange/xml_event_scanner.h"

namespace {

// Each element as "depth name [attributes] = its first text", in document order.
class TListing final : public TXmlEvents {
 public:
  std::vector<std::string> Lines;
  // The depth is the number of elements still open, so a root element gets 0. The index of the new
  // line is remembered because the text of an element can arrive after its children have added
  // lines of their own.
  void Start(std::string_view name, std::span<const TXmlAttribute> attributes) override {
    std::string line = std::to_string(m_open.size()) + " " + std::string(name);
    for (const TXmlAttribute& a : attributes) line += " " + std::string(a.Name) + "='" + std::string(a.Value) + "'";
    m_open.push_back(Lines.size());
    m_texted.push_back(false);
    Lines.push_back(line + " =");
  }
  void End() override {
    m_open.pop_back();
    m_texted.pop_back();
  }
  // Only the first text of an element is kept, as the tree's text() gives it: "first", a comment,
  // then "second" lists as "first". The flag is held per open element, so the text of a child does
  // not use up that of its parent. An element must be open here, so text outside the root may not
  // be reported as an event.
  void Text(std::string_view text) override {
    if (m_texted.back()) return;
    m_texted.back() = true;
    Lines[m_open.back()] += " " + std::string(text);
  }

 private:
  std::vector<std::size_t> m_open;
  std::vector<bool> m_texted;
};

// Writes the tree in the line format of TListing, a parent before its children. Comments and other
// nodes that are not elements are skipped and do not change the depth.
void list_tree(pugi::xml_node node, std::size_t depth, std::vector<std::string>& lines) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string line = std::to_string(depth) + " " + child.name();
    for (pugi::xml_attribute a : child.attributes()) line += " " + std::string(a.name()) + "='" + a.value() + "'";
    line += " =";
    // Without any text the line ends at the equals sign, with no blank after it, just as TListing
    // leaves it. The text is read as a C string, so a NUL character made by &#0; ends it:
    // "cut&#0;here" lists as "cut".
    if (pugi::xml_text text = child.text()) line += " " + std::string(text.get());
    lines.push_back(line);
    list_tree(child, depth + 1, lines);
  }
}

struct TOutcome {
  std::string Fault;
  std::vector<std::string> Lines;
};

TOutcome scanned(const std::string& document) {
  // The scan works inside the buffer it is given, so it gets a copy and the document stays
  // unchanged for the other parser and for the failure message.
  std::string buffer = document;
  TListing listing;
  TOutcome outcome;
  outcome.Fault = Scan_Xml_In_Place(buffer, listing);
  // Events for the elements before the damage have already been received when a fault is found.
  // They are dropped, since the tree side lists nothing for a refused document.
  if (outcome.Fault.empty()) outcome.Lines = listing.Lines;
  return outcome;
}

// The tree parser as the workbook reader calls it for the other parts: on a
// buffer of its own, parsed in place.
TOutcome parsed(const std::string& document) {
  pugi::xml_document tree;
  std::string buffer = document;
  // The tree keeps pointing into the buffer after an in-place parse, so the buffer must live until
  // the listing is made. The default flags drop text that is only white space and turn line breaks
  // in attributes into blanks, and the scanner has to follow both.
  const pugi::xml_parse_result result =
      tree.load_buffer_inplace(buffer.data(), buffer.size(), pugi::parse_default | pugi::parse_embed_pcdata);
  TOutcome outcome;
  if (!result) {
    outcome.Fault = result.description();
  } else {
    list_tree(tree, 0, outcome.Lines);
  }
  return outcome;
}

void expect_same(const std::string& document) {
  // The tree parser is the reference: neither the fault text nor the lines are written down here,
  // so a document is added to the list without stating its result.
  const TOutcome expected = parsed(document), got = scanned(document);
  EXPECT_EQ(got.Fault, expected.Fault) << "document: " << document;
  EXPECT_EQ(got.Lines, expected.Lines) << "document: " << document;
}

TEST(xml_event_scanner, reads_and_refuses_what_the_tree_parser_does) {
  const std::vector<std::string> documents = {
      // Taken.
      "<a>x</a>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<a b='1' c=\"two\">t</a>",
      "\xEF\xBB\xBF<a/>",
      "<a>&amp;&lt;&gt;&quot;&apos;&#x41;&#X42;&#67;&#x;&#;&am;&unknown;&#12a;& x</a>",
      "<a v=\"&amp;q&quot;\" w='tab\there\r\nline\rend' x=\"it's\"/>",
      "<a>one\r\ntwo\rthree\n</a>",
      "<a><![CDATA[<raw> & ]]]>tail</a>",
      "<a>first<!-- between -->second</a>",
      "<a><!-- first --><?pi stuff?>after</a>",
      "<a><b/>after an element</a>",
      "<a>   </a>",
      "<a>  leading and trailing  </a>",
      "<a>cut&#0;here</a>",
      "<a>&#x1F600;&#233;&#x7FF;&#x800;</a>",
      "<!DOCTYPE a [<!ENTITY x \"y\"><!-- c --><?p q?><![IGNORE[ <!x> ]]>]>\n<a/>",
      "<x:worksheet xmlns:x=\"u\"><x:c r=\"A1\"><x:v>1</x:v></x:c></x:worksheet>",
      "<a/><b>second root</b>",
      "text before<a>x</a>text after",
      "<a b = '1' />",
      "<a></a >",
      "<a/",
      "<a/>\n",
      // Refused.
      "",
      "   ",
      "just text",
      "<a>",
      "<a><b></a>",
      "<a></b>",
      "</a>",
      "<a></ab>",
      "<ab></a>",
      "<a",
      "<a b>",
      "<a b=1/>",
      "<a b='1'c='2'/>",
      "<a b='1/>",
      "<a/ >",
      "<1a/>",
      "< a/>",
      "<a><!- x --></a>",
      "<a><!-- open",
      "<a><![CDAT[x]]></a>",
      "<a><![CDATA[x]></a>",
      "<a><!x></a>",
      "<?xml",
      "<?1?><a/>",
      "<a/><?pi",
      "<a>x</a><",
      "<a><!DOCTYPE a></a>",
      "<!DOCTYPE a [<!ENTITY",
      "<a></a x>",
      "<a>text",
      "<a b='x",
      "<a>x</a",
      "<a>x</",
      "<a><!-",
      "<a><![",
      "<a><?",
  };
  for (const std::string& document : documents) expect_same(document);
}

// A sheet cut short anywhere is refused as the tree parser refuses it.
TEST(xml_event_scanner, a_document_cut_at_any_byte_is_refused_as_the_tree_parser_refuses_it) {
  const std::string sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"http://schemas.openxmlformats.org/"
      "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>B&amp;1</t></is></c>"
      "<c r=\"B1\" s=\"1\"><f>1+1</f><v>2</v></c><c r=\"C1\"/></row><!-- c --><row r=\"2\"><c><v><![CDATA[3]]>"
      "</v></c></row></sheetData></worksheet>";
  // Runs from the empty document up to and including the whole sheet, so the last round compares
  // the complete document as well.
  for (std::size_t size = 0; size <= sheet.size(); ++size) expect_same(sheet.substr(0, size));
}

TEST(xml_event_scanner, documents_in_other_encodings_read_as_their_utf8_text) {
  // The characters take two, three and four bytes in UTF-8, and the last one needs a surrogate
  // pair in UTF-16.
  const std::string text = "<a b=\"\xC3\xA9\">caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80</a>";
  auto utf16 = [&](bool big, bool mark) {
    std::u32string codes;
    for (std::size_t i = 0; i < text.size();) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
      // 0x07 for four. For C3 A9 this gives 3, and the next line makes 3 << 6 | 0x29 = 0xE9. The
      // loop relies on well-formed text, as it does not check that the following bytes exist.
      char32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
      for (int k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      codes += code;
      i += static_cast<std::size_t>(length);
    }
    std::string bytes;
    // Adds one 16-bit unit in the chosen byte order: 0x20AC becomes 20 AC when big and AC 20 when
    // little.
    auto unit = [&](unsigned u) {
      bytes += static_cast<char>(big ? u >> 8 : u & 0xFF);
      bytes += static_cast<char>(big ? u & 0xFF : u >> 8);
    };
    if (mark) unit(0xFEFF);
    for (char32_t code : codes) {
      if (code < 0x10000) {
        unit(code);
      } else {
        // A code above 0xFFFF is split into two units of ten bits each. For 0x1F600 the rest is
        // 0xF600, which gives 0xD83D and 0xDE00.
        unit(0xD800 + ((code - 0x10000) >> 10));
        unit(0xDC00 + ((code - 0x10000) & 0x3FF));
      }
    }
    return bytes;
  };
  // Without a mark the byte order has to be told from the first characters, where the "<" is 3C 00
  // or 00 3C. The Latin-1 documents are known only by their declaration.
  const std::vector<std::string> documents = {
      utf16(false, true), utf16(true, true), utf16(false, false), utf16(true, false),
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xE9\">caf\xE9</a>",
      "<?xml version='1.0' encoding='latin1'?><a>\xFF</a>",
  };
  for (const std::string& document : documents) {
    expect_same(document);
    // Two equal refusals would satisfy expect_same too, so it is also required that the document
    // is taken.
    EXPECT_TRUE(scanned(document).Fault.empty());
  }
  // One result is written out in full, because equality alone would not show that the text is the
  // right one.
  EXPECT_EQ(scanned(utf16(false, true)).Lines,
            (std::vector<std::string>{"0 a b='\xC3\xA9' = caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"}));
}

}  // namespace
