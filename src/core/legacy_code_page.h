#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_lines.h"

// Texts of older files and record formats are single-byte characters of the
// legacy code page (Windows-1252); the program works in UTF-8. These convert
// between the two, and decode the bytes of a text file whatever it holds.

// Every byte becomes one character.
// Appends one code point as UTF-8.
void Append_Utf8(std::string& out, char32_t c);

std::string Legacy_To_Utf8(std::string_view bytes);
// One byte per character; characters the code page lacks become "?", and
// bytes that are not UTF-8 are taken as they are.
std::string Utf8_To_Legacy(std::string_view text);
// The same, but every character that the code page lacks (the five bytes
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D that it leaves unassigned included) is
// written as `replace` spells it.
std::string Utf8_To_Legacy(std::string_view text, std::string (*replace)(char32_t code));
bool Is_Valid_Utf8(std::string_view bytes);
// UTF-16 bytes (without byte-order mark) to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16_To_Utf8(std::string_view bytes, bool big_endian);
// A byte-order mark selects UTF-8, UTF-16LE or UTF-16BE; without one the
// bytes are UTF-8 when they are valid UTF-8, else the legacy code page.
std::string Decode_Text_Bytes(std::string_view bytes);
// The same text without a copy where none is needed: a view into the bytes
// when they are UTF-8 already (after a UTF-8 mark, if any), otherwise a view
// of `decoded`, which receives the converted text. A large file is then read
// once, not held a second time.
std::string_view Text_Bytes_As_Utf8(std::string_view bytes, std::string& decoded);
