#pragma once

#include <string>
#include <string_view>

// How text is written into XML or HTML. Every form writes & as "&amp;";
// the rest depends on where the text stands and on what reads it back.
struct TMarkupForm {
  // < and > as "&lt;" and "&gt;" (element text must; a quoted attribute
  // need not).
  bool Angle_Brackets = true;
  // " as "&quot;" (a double-quoted attribute must; element text need not).
  bool Quotes = true;
  enum class TControls {
    // Tab, line feed and carriage return kept, other characters below 32
    // as blanks: XML 1.0 allows no reference to them, and one would leave
    // the whole document unreadable.
    Blank,
    // Every character below 32 (tab and line breaks too) as a decimal
    // reference, for a reader that must get the value back to the byte.
    Reference,
    // Written as they are.
    Kept,
  };
  TControls Controls = TControls::Blank;
  // Every code point above 127 as a decimal reference, for pages that must
  // stay plain ASCII; a byte that starts no UTF-8 sequence stands for
  // itself (as a Windows-1252 byte would be read).
  bool Ascii_Only = false;
};

void Append_Markup_Text(std::string& out, std::string_view text, const TMarkupForm& form = {});
std::string Markup_Text(std::string_view text, const TMarkupForm& form);
