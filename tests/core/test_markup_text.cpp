#include <gtest/gtest.h>

#include <string>

#include "core/markup_text.h"
#include "core/text_utilities.h"

// One text through each form the program writes markup in: element text of
// XML documents, data packets that must give values back to the byte, the
// dictionary export, ASCII-only HTML pages and HTML attributes.
TEST(markup_text, each_form_escapes_what_its_place_needs) {
  using TControls = TMarkupForm::TControls;
  const std::string text = "a&<>\"\t\x01\xC3\xA9\xFF";
  struct Case {
    const char* name;
    TMarkupForm form;
    std::string expected;
  };
  const Case cases[] = {
      {"element text", {}, "a&amp;&lt;&gt;&quot;\t \xC3\xA9\xFF"},
      {"data packet", {.Controls = TControls::Reference}, "a&amp;&lt;&gt;&quot;&#9;&#1;\xC3\xA9\xFF"},
      {"dictionary", {.Quotes = false, .Controls = TControls::Kept}, "a&amp;&lt;&gt;\"\t\x01\xC3\xA9\xFF"},
      {"ASCII page", {.Controls = TControls::Kept, .Ascii_Only = true}, "a&amp;&lt;&gt;&quot;\t\x01&#233;&#255;"},
      {"attribute", {.Angle_Brackets = false, .Controls = TControls::Kept}, "a&amp;<>&quot;\t\x01\xC3\xA9\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Markup_Text(text, c.form), c.expected) << c.name;
  EXPECT_EQ(Markup_Text(text), cases[0].expected);
  // A four-byte sequence is one reference; one cut short is its bytes.
  EXPECT_EQ(Markup_Text("\xF0\x9F\x98\x80|\xE2\x82", {.Ascii_Only = true}), "&#128512;|&#226;&#130;");
}
