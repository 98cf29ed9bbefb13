#pragma once

#include <string>

// Readers of the comma-separated fields of the menu and variable table
// ("menus.txt"). A field cannot hold a comma: there is no quoting. Reading
// past the last field gives the empty text.

// Cuts the next field off the front of `line`: the text up to the first
// comma (all of it when there is none), trimmed of blanks and control
// characters; `line` keeps the trimmed remainder.
std::string Next_Comma_Field(std::string& line);

// The integer reader: the text lower-cased; empty gives 0; on, t, true, y,
// yes give 1; f, false, n, no, off give 0; an integer literal or a named
// constant ("kriging_method") gives its value; anything else shows
// "\"<text>\" is an unrecognized constant." and gives 0.
int Menu_Text_To_Int(const std::string& text);
// The named constants of the table; false when the lower-case name is none.
bool Menu_Named_Constant(const std::string& lower_case_name, int& value);

// The whole text as a number with "." decimals; 0 when it is not one.
double Menu_Text_To_Real(const std::string& text);
// True when the first character, upper-cased, is 1, O, T or Y.
bool Menu_Text_To_Flag(const std::string& text);
// A colour name or number; white when it is neither.
int Menu_Text_To_Color(const std::string& text);
// month/day/year, each an integer (a bad part reads 0); a year below 100
// falls in the hundred years from 50 years before now. A missing part, or a
// date of all zeros, gives today; an impossible date raises EConvertError.
double Menu_Text_To_Date(const std::string& text);

// A node caption: "_" becomes a blank, the leading blanks that gives are the
// nesting level and are removed; an empty caption reads "UNDEFINED".
std::string Menu_Caption(const std::string& field, int& level);
