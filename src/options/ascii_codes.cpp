/*
 * Turns a character code from 0 to 255 into display text and a description, and supplies a short
 * list of codes for common delimiters. Both lookups read one constant table whose row position is
 * the code, so the rows must stay in numeric order. The description lookup goes through the entry
 * lookup and so shares its range check, while the delimiter list is separate and holds only codes,
 * which a caller can pass to either lookup. Nothing here changes after it is initialised, and the
 * functions can be called in any order.
 */
#include "options/ascii_codes.h"

namespace {

// Codes 0-255 of the Windows-1252 code page: the text a list shows for the
// character (UTF-8) and its description.
const TAsciiCode ascii_codes[256] = {
    {"<NUL>", "Null Character"},  // 0
    {"<SOH>", "Start Of Heading"},  // 1
    {"<STX>", "Start Of Text"},  // 2
    {"<ETX>", "End of Text"},  // 3
    {"<EOT>", "End of Transmission"},  // 4
    {"<ENQ>", "Enquiry"},  // 5
    {"<ACK>", "Acknowledgment"},  // 6
    {"<BEL>", "Bell"},  // 7
    {"<BS>", "Backspace"},  // 8
    {"<HT>", "Horizontal Tab"},  // 9
    {"<LF>", "Line feed"},  // 10
    {"<VT>", "Vertical Tab"},  // 11
    {"<FF>", "Form feed"},  // 12
    {"<CR>", "Carriage return"},  // 13
    {"<SO>", "Shift Out / X-On"},  // 14
    {"<SI>", "Shift In / X-Off"},  // 15
    {"<DLE>", "Data Link Escape"},  // 16
    {"<DC1>", "Device Control 1 (oft. XON)"},  // 17
    {"<DC2>", "Device Control 2"},  // 18
    {"<DC3>", "Device Control 3 (oft. XOFF)"},  // 19
    {"<DC4>", "Device Control 4"},  // 20
    {"<NAK>", "Negative Acknowledgement"},  // 21
    {"<SYN>", "Synchronous Idle"},  // 22
    {"<ETB>", "End of Transmit Block"},  // 23
    {"<CAN>", "Cancel"},  // 24
    {"<EM>", "End of Medium"},  // 25
    {"<SUB>", "Substitute"},  // 26
    {"<ESC>", "Escape"},  // 27
    {"<FS>", "File Separator"},  // 28
    {"<GS>", "Group Separator"},  // 29
    {"<RS>", "Record Separator"},  // 30
    {"<US>", "Unit Separator"},  // 31
    {"<SP>", "Space"},  // 32
    {"!", "Exclamation Mark"},  // 33
    {"\"", "Double Quotes / Speech Marks"},  // 34
    {"#", "Pound / Number"},  // 35
    {"$", "Dollar"},  // 36
    {"%", "Percent / Procenttecken"},  // 37
    {"&", "Ampersand"},  // 38
    {"'", "Single Quote"},  // 39
    {"(", "Open (Left) Parenthesis / Open Bracket"},  // 40
    {")", "Close (Right) Parenthesis / Close Bracket"},  // 41
    {"*", "Asterisk"},  // 42
    {"+", "Plus"},  // 43
    {",", "Comma"},  // 44
    {"-", "Hyphen"},  // 45
    {".", "Period / Decimal / Dot / Full Stop"},  // 46
    {"/", "Slash / Right-Slash / Forward-Slash / Divide"},  // 47
    {"0", "Zero"},  // 48
    {"1", "One"},  // 49
    {"2", "Two"},  // 50
    {"3", "Three"},  // 51
    {"4", "Four"},  // 52
    {"5", "Five"},  // 53
    {"6", "Six"},  // 54
    {"7", "Seven"},  // 55
    {"8", "Eight"},  // 56
    {"9", "Nine"},  // 57
    {":", "Colon"},  // 58
    {";", "Semicolon"},  // 59
    {"<", "Less Than / Open Angled Bracket"},  // 60
    {"=", "Equals"},  // 61
    {">", "Greater Than / Close Angled Bracket"},  // 62
    {"?", "Question Mark"},  // 63
    {"@", "At Symbol"},  // 64
    {"A", "Uppercase A"},  // 65
    {"B", "Uppercase B"},  // 66
    {"C", "Uppercase C"},  // 67
    {"D", "Uppercase D"},  // 68
    {"E", "Uppercase E"},  // 69
    {"F", "Uppercase F"},  // 70
    {"G", "Uppercase G"},  // 71
    {"H", "Uppercase H"},  // 72
    {"I", "Uppercase I"},  // 73
    {"J", "Uppercase J"},  // 74
    {"K", "Uppercase K"},  // 75
    {"L", "Uppercase L"},  // 76
    {"M", "Uppercase M"},  // 77
    {"N", "Uppercase N"},  // 78
    {"O", "Uppercase O"},  // 79
    {"P", "Uppercase P"},  // 80
    {"Q", "Uppercase Q"},  // 81
    {"R", "Uppercase R"},  // 82
    {"S", "Uppercase S"},  // 83
    {"T", "Uppercase T"},  // 84
    {"U", "Uppercase U"},  // 85
    {"V", "Uppercase V"},  // 86
    {"W", "Uppercase W"},  // 87
    {"X", "Uppercase X"},  // 88
    {"Y", "Uppercase Y"},  // 89
    {"Z", "Uppercase Z"},  // 90
    {"[", "Left (Opening) Bracket"},  // 91
    {"\\", "Backslash / Left-Slash"},  // 92
    {"]", "Right (Closing) Bracket"},  // 93
    {"^", "Caret / Circumflex"},  // 94
    {"_", "Underscore"},  // 95
    {"`", "Grave Accent / Apostrophe"},  // 96
    {"a", "Lowercase a"},  // 97
    {"b", "Lowercase b"},  // 98
    {"c", "Lowercase c"},  // 99
    {"d", "Lowercase d"},  // 100
    {"e", "Lowercase e"},  // 101
    {"f", "Lowercase f"},  // 102
    {"g", "Lowercase g"},  // 103
    {"h", "Lowercase h"},  // 104
    {"i", "Lowercase i"},  // 105
    {"j", "Lowercase j"},  // 106
    {"k", "Lowercase k"},  // 107
    {"l", "Lowercase l"},  // 108
    {"m", "Lowercase m"},  // 109
    {"n", "Lowercase n"},  // 110
    {"o", "Lowercase o"},  // 111
    {"p", "Lowercase p"},  // 112
    {"q", "Lowercase q"},  // 113
    {"r", "Lowercase r"},  // 114
    {"s", "Lowercase s"},  // 115
    {"t", "Lowercase t"},  // 116
    {"u", "Lowercase u"},  // 117
    {"v", "Lowercase v"},  // 118
    {"w", "Lowercase w"},  // 119
    {"x", "Lowercase x"},  // 120
    {"y", "Lowercase y"},  // 121
    {"z", "Lowercase z"},  // 122
    {"{", "Opening (Left) Brace"},  // 123
    {"|", "Vertical Bar"},  // 124
    {"}", "Closing (Right) Brace"},  // 125
    {"~", "Tilde / Equivalency Sign"},  // 126
    {"<DEL>", "Delete"},  // 127
    {"\xe2\x82\xac", "Euro sign"},  // 128
    {"", "undefined"},  // 129
    {"\xe2\x80\x9a", "Single Low-9 Quotation Mark"},  // 130
    {"\xc6\x92", "Latin Small Letter f With Hook"},  // 131
    {"\xe2\x80\x9e", "Double Low-9 Quotation Mark"},  // 132
    {"\xe2\x80\xa6", "Horizontal Ellipsis"},  // 133
    {"\xe2\x80\xa0", "Dagger"},  // 134
    {"\xe2\x80\xa1", "Double Dagger"},  // 135
    {"\xcb\x86", "Modifier Letter Circumflex Accent"},  // 136
    {"\xe2\x80\xb0", "Per Mille Sign"},  // 137
    {"\xc5\xa0", "Latin Capital Letter S With Caron"},  // 138
    {"\xe2\x80\xb9", "Single Left-Pointing Angle Quotation Mark"},  // 139
    {"\xc5\x92", "Latin Capital Ligature Oe"},  // 140
    {"", "undefined"},  // 141
    {"\xc5\xbd", "Latin Capital Letter Z With Caron"},  // 142
    {"", "undefined"},  // 143
    {"", "undefined"},  // 144
    {"\xe2\x80\x98", "Left Single Quotation Mark"},  // 145
    {"\xe2\x80\x99", "Right Single Quotation Mark"},  // 146
    {"\xe2\x80\x9c", "Left Double Quotation Mark"},  // 147
    {"\xe2\x80\x9d", "Right Double Quotation Mark"},  // 148
    {"\xe2\x80\xa2", "Bullet"},  // 149
    {"\xe2\x80\x93", "En Dash"},  // 150
    {"\xe2\x80\x94", "Em Dash"},  // 151
    {"\xcb\x9c", "Small Tilde"},  // 152
    {"\xe2\x84\xa2", "Trade Mark Sign"},  // 153
    {"\xc5\xa1", "Latin Small Letter s With Caron"},  // 154
    {"\xe2\x80\xba", "Single Right-Pointing Angle Quotation Mark"},  // 155
    {"\xc5\x93", "Latin Small Ligature Oe"},  // 156
    {"", "undefined"},  // 157
    {"\xc5\xbe", "Latin Small Letter z With Caron"},  // 158
    {"\xc5\xb8", "Latin Capital Letter Y With Diaeresis"},  // 159
    {"\xc2\xa0", "Non-Breaking Space"},  // 160
    {"\xc2\xa1", "Inverted Exclamation Mark"},  // 161
    {"\xc2\xa2", "Cent Sign"},  // 162
    {"\xc2\xa3", "Pound Sign"},  // 163
    {"\xc2\xa4", "Currency Sign"},  // 164
    {"\xc2\xa5", "Yen Sign"},  // 165
    {"\xc2\xa6", "Pipe / Broken Vertical Bar"},  // 166
    {"\xc2\xa7", "Section Sign"},  // 167
    {"\xc2\xa8", "Diaeresis"},  // 168
    {"\xc2\xa9", "Copyright Sign"},  // 169
    {"\xc2\xaa", "Feminine Ordinal Indicator"},  // 170
    {"\xc2\xab", "Left-Pointing Double Angle Quotation Mark"},  // 171
    {"\xc2\xac", "Not Sign"},  // 172
    {"\xc2\xad", "Soft Hyphen"},  // 173
    {"\xc2\xae", "Registered Sign"},  // 174
    {"\xc2\xaf", "Macron"},  // 175
    {"\xc2\xb0", "Degree Sign"},  // 176
    {"\xc2\xb1", "Plus-or-Minus Sign"},  // 177
    {"\xc2\xb2", "Superscript Two"},  // 178
    {"\xc2\xb3", "Superscript Three"},  // 179
    {"\xc2\xb4", "Acute Accent"},  // 180
    {"\xc2\xb5", "Micro Sign"},  // 181
    {"\xc2\xb6", "Pilcrow Sign"},  // 182
    {"\xc2\xb7", "Middle Dot"},  // 183
    {"\xc2\xb8", "Cedilla"},  // 184
    {"\xc2\xb9", "Superscript One"},  // 185
    {"\xc2\xba", "Masculine Ordinal Indicator"},  // 186
    {"\xc2\xbb", "Right-Pointing Double Angle Quotation Mark"},  // 187
    {"\xc2\xbc", "Vulgar Fraction One Quarter"},  // 188
    {"\xc2\xbd", "Vulgar Fraction One Half"},  // 189
    {"\xc2\xbe", "Vulgar Fraction Three Quarters"},  // 190
    {"\xc2\xbf", "Inverted Question Mark"},  // 191
    {"\xc3\x80", "Latin Capital Letter A With Grave"},  // 192
    {"\xc3\x81", "Latin Capital Letter A With Acute"},  // 193
    {"\xc3\x82", "Latin Capital Letter A With Circumflex"},  // 194
    {"\xc3\x83", "Latin Capital Letter A With Tilde"},  // 195
    {"\xc3\x84", "Latin Capital Letter A With Diaeresis"},  // 196
    {"\xc3\x85", "Latin Capital Letter A With Ring Above"},  // 197
    {"\xc3\x86", "Latin Capital Letter Ae"},  // 198
    {"\xc3\x87", "Latin Capital Letter C With Cedilla"},  // 199
    {"\xc3\x88", "Latin Capital Letter E With Grave"},  // 200
    {"\xc3\x89", "Latin Capital Letter E With Acute"},  // 201
    {"\xc3\x8a", "Latin Capital Letter E With Circumflex"},  // 202
    {"\xc3\x8b", "Latin Capital Letter E With Diaeresis"},  // 203
    {"\xc3\x8c", "Latin Capital Letter I With Grave"},  // 204
    {"\xc3\x8d", "Latin Capital Letter I With Acute"},  // 205
    {"\xc3\x8e", "Latin Capital Letter I With Circumflex"},  // 206
    {"\xc3\x8f", "Latin Capital Letter I With Diaeresis"},  // 207
    {"\xc3\x90", "Latin Capital Letter Eth"},  // 208
    {"\xc3\x91", "Latin Capital Letter N With Tilde"},  // 209
    {"\xc3\x92", "Latin Capital Letter O With Grave"},  // 210
    {"\xc3\x93", "Latin Capital Letter O With Acute"},  // 211
    {"\xc3\x94", "Latin Capital Letter O With Circumflex"},  // 212
    {"\xc3\x95", "Latin Capital Letter O With Tilde"},  // 213
    {"\xc3\x96", "Latin Capital Letter O With Diaeresis"},  // 214
    {"\xc3\x97", "Multiplication Sign"},  // 215
    {"\xc3\x98", "Latin Capital Letter O With Stroke"},  // 216
    {"\xc3\x99", "Latin Capital Letter U With Grave"},  // 217
    {"\xc3\x9a", "Latin Capital Letter U With Acute"},  // 218
    {"\xc3\x9b", "Latin Capital Letter U With Circumflex"},  // 219
    {"\xc3\x9c", "Latin Capital Letter U With Diaeresis"},  // 220
    {"\xc3\x9d", "Latin Capital Letter Y With Acute"},  // 221
    {"\xc3\x9e", "Latin Capital Letter Thorn"},  // 222
    {"\xc3\x9f", "Latin Small Letter Sharp S"},  // 223
    {"\xc3\xa0", "Latin Small Letter a With Grave"},  // 224
    {"\xc3\xa1", "Latin Small Letter a With Acute"},  // 225
    {"\xc3\xa2", "Latin Small Letter a With Circumflex"},  // 226
    {"\xc3\xa3", "Latin Small Letter a With Tilde"},  // 227
    {"\xc3\xa4", "Latin Small Letter a With Diaeresis"},  // 228
    {"\xc3\xa5", "Latin Small Letter a With Ring Above"},  // 229
    {"\xc3\xa6", "Latin Small Letter Ae"},  // 230
    {"\xc3\xa7", "Latin Small Letter c With Cedilla"},  // 231
    {"\xc3\xa8", "Latin Small Letter e With Grave"},  // 232
    {"\xc3\xa9", "Latin Small Letter e With Acute"},  // 233
    {"\xc3\xaa", "Latin Small Letter e With Circumflex"},  // 234
    {"\xc3\xab", "Latin Small Letter e With Diaeresis"},  // 235
    {"\xc3\xac", "Latin Small Letter i With Grave"},  // 236
    {"\xc3\xad", "Latin Small Letter i With Acute"},  // 237
    {"\xc3\xae", "Latin Small Letter i With Circumflex"},  // 238
    {"\xc3\xaf", "Latin Small Letter i With Diaeresis"},  // 239
    {"\xc3\xb0", "Latin Small Letter Eth"},  // 240
    {"\xc3\xb1", "Latin Small Letter n With Tilde"},  // 241
    {"\xc3\xb2", "Latin Small Letter o With Grave"},  // 242
    {"\xc3\xb3", "Latin Small Letter o With Acute"},  // 243
    {"\xc3\xb4", "Latin Small Letter o With Circumflex"},  // 244
    {"\xc3\xb5", "Latin Small Letter o With Tilde"},  // 245
    {"\xc3\xb6", "Latin Small Letter o With Diaeresis"},  // 246
    {"\xc3\xb7", "Division Sign"},  // 247
    {"\xc3\xb8", "Latin Small Letter o With Stroke"},  // 248
    {"\xc3\xb9", "Latin Small Letter u With Grave"},  // 249
    {"\xc3\xba", "Latin Small Letter u With Acute"},  // 250
    {"\xc3\xbb", "Latin Small Letter u With Circumflex"},  // 251
    {"\xc3\xbc", "Latin Small Letter u With Diaeresis"},  // 252
    {"\xc3\xbd", "Latin Small Letter y With Acute"},  // 253
    {"\xc3\xbe", "Latin Small Letter Thorn"},  // 254
    {"\xc3\xbf", "Latin Small Letter y With Diaeresis"},  // 255
};

}  // namespace

// Looks the code up by direct indexing, with no search, and gives back a reference instead of a
// new entry. The argument is a Windows-1252 code, not a Unicode code point: the euro sign is found
// at 128, while its code point 0x20AC (8364) is out of range here. From 160 to 255 the two
// numberings agree, so 233 gives the bytes C3 A9, the UTF-8 form of U+00E9. The first text is for
// showing, not for use as the character: code 9 gives the four letters and brackets of <HT>, not a
// tab.
const TAsciiCode& Ascii_Code(int code) {
  // The fallback must be static because the function returns a reference to it; an ordinary local
  // would be destroyed on return and leave the caller with a dangling reference. It is built once,
  // on the first call, and every out-of-range code shares it. Both its texts are empty, which sets
  // it apart from the five unassigned codes 129, 141, 143, 144 and 157: those have an empty
  // display text too, but their description reads "undefined". An empty description therefore
  // means that the code was out of range.
  static const TAsciiCode none{"", ""};
  // Both bounds are tested before the table is indexed, so -1 and 256 give the fallback, and 0 and
  // 255 are the first and last codes that reach the table. The parameter is a signed int, so the
  // lower test matters: where plain char is signed, the byte 0xA6 passed straight from a char
  // arrives as -90 and yields the empty entry, while the same byte converted through unsigned char
  // arrives as 166 and finds the broken bar. Both branches are const objects of the same type, so
  // the result refers to the stored entry and not to a temporary.
  return code >= 0 && code < 256 ? ascii_codes[code] : none;
}

// Returns a string of its own, so the caller may keep or change it without touching the table. No
// range check is needed here because the entry lookup accepts any int: 44 gives "Comma", 129 gives
// "undefined" and 300 gives an empty string. A caller that prints the result should allow for that
// last case.
std::string Ascii_Code_Description(int code) { return Ascii_Code(code).Description; }

// Gives the codes as numbers only, in ascending order; their texts come from the entry lookup, for
// example 32 gives <SP> and "Space". Every code in the list lies within 0 to 255, so none of them
// falls through to the empty entry. A code added here should stay within that range, or it would
// show up with no text and no description.
const std::vector<int>& Common_Delimiter_Codes() {
  // In table terms these are horizontal tab, space, comma, slash, semicolon, backslash, vertical
  // bar and broken vertical bar. The last one, 166, lies above the 7-bit ASCII range: it is a
  // single byte in Windows-1252 but the two bytes C2 A6 in UTF-8, so comparing single bytes
  // against 166 finds it only in text held in the single-byte encoding. The vector is filled on
  // the first call and reused afterwards.
  static const std::vector<int> codes = {9, 32, 44, 47, 59, 92, 124, 166};
  // The reference stays valid after the call because the vector is static, and repeated calls
  // return the same object without allocating again. It is const, so a caller that needs to add,
  // remove or reorder codes must work on its own copy.
  return codes;
}
