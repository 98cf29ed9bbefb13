#pragma once

#include <string>

// Reals kept as text in the project information and in the project
// dimensions file: 23 characters, a blank for a value of zero or more or "-"
// for a negative one, one digit, ".", 14 digits, "E", the exponent's sign and
// four exponent digits (" 1.50000000000000E+0000"). Always "." whatever the
// locale.
std::string Real_To_Info_Text(double value);
// Any real in plain notation with "." (blanks around it allowed); false when
// the text is none.
bool Info_Text_To_Real(const std::string& text, double& value);
