#pragma once

#include <string>
#include <vector>

// One quantity's units from the unit-conversion table file: each unit's
// factor is the amount of the quantity's common base that one unit equals,
// so a value v of unit i is v * factor(i) / factor(j) of unit j.
struct TUnitConversionSection {
  std::vector<double> Factors;
  std::vector<std::string> Names;
};

// The most units one section may hold.
inline constexpr int Max_Conversion_Units = 50;

// Reads the section of the file that begins at the line whose text up to
// and including its first ":" equals the key ("LENGTH:"). Each following
// line holds a positive factor written with "." decimals (exponents
// allowed), blanks and the unit's name; a negative number ends the section.
// A missing file, or a line where a factor is expected that holds no number
// or 0, raises EOvError; a section that does not end within 50 units raises
// "MaxConversions exceeded.". A key the file lacks gives no units.
TUnitConversionSection Read_Unit_Conversion_Section(const std::string& file_name, const std::string& key);

// The file in the program's tables folder.
std::string Unit_Conversion_File_Path();

// The three texts of a converted value: scientific notation with 15
// significant digits and a four-digit exponent ("2.54000000000000E-0002");
// grouped decimals with the same 15 significant digits (at most 18
// decimals), trailing zeros trimmed to one decimal, so that 0.3048 m reads
// 0.3048 and not 0.3; and the long-hand wording ("2.5 million").
std::string Scientific_Unit_Text(double value);
std::string Comma_Unit_Text(double value);
std::string Longhand_Text(double value);

// Removes the trailing "0"s after the decimal separator, keeping one digit.
std::string Trim_Trailing_Zeros(const std::string& text, const std::string& decimal_separator);

// A typed value: grouping characters dropped, a trailing "N" or "E" dropped,
// a trailing "S" or "W" dropped and the number made negative. False (value
// untouched) for text that does not read as a finite number: such text is
// refused, never converted as 0.
bool Read_Unit_Value(const std::string& text, double& value);
