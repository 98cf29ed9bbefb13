#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// What the readers of instrument, catalogue and vendor text files check
// beyond the value of a field: that a file was not cut short, that a
// fixed-width record stands in its columns, and that a time is a time. A
// record cut or moved by a character still holds texts that read as
// numbers (a longitude of 11 for 110.5, a northing of 0), so the value
// alone cannot show the damage; where the values stand can.

// Whether the file's last byte ends a line (LF or CR), the NUL bytes of
// UTF-16, trailing blanks and a DOS end-of-file mark after it aside. The
// programs that write these files end every line: a last line without its
// end is where a copy or a transfer stopped.
bool File_Ends_With_Line_End(const std::string& file);
class TRefusalList;
// Refuses the last of the file's `line_count` lines when it has no line end.
void Check_Last_Line_End(TRefusalList& refusals, const std::string& file, std::size_t line_count);

// The number fields of a fixed-width file are aligned: the decimal point of
// a field stands at one column in every record, and a field without one
// ends at one column (numbers are right-aligned). The first record with a
// value in a field sets where it stands; a record whose value stands
// elsewhere was shifted, or cut inside the field.
class TColumnAnchors {
 public:
  // The column (1-based) a value anchors at: its decimal point, else its
  // last character; 0 for a blank field. `first` is the field's first
  // character in the line.
  static long long Anchor(std::string_view field_text, long long first);
  // False, with the column the file's first value of the field anchors at,
  // when this value anchors elsewhere. A blank field is aligned.
  bool Aligned(const std::string& field, std::string_view field_text, long long first, long long& expected);

 private:
  std::map<std::string, long long> m_anchors;
};
// The reason a reader gives for a value that is not in its columns.
std::string Shifted_Reason(long long anchor, long long expected);

// A time of day as instruments write it: "h:mm", "h:mm:ss" or "hh:mm:ss.s"
// (hours 0 to 23 in one or two digits, minutes and seconds in two, seconds
// below 60), or, with `compact`, also "hhmmss" and "hhmmss.s". The seconds
// since midnight; false for anything else.
bool Read_Time_Of_Day(std::string_view text, double& seconds, bool compact = false);

// A date and time as XML Schema writes it (GPX): "yyyy-mm-ddThh:mm:ss",
// optional decimals of the second, then "Z", "+hh:mm", "-hh:mm" or nothing.
// Every part must be a real date and time. False for anything else.
bool Read_Xml_Date_Time(std::string_view text);

struct TRawFile;
class TRawRow;
// A file of one table, for a reader that gives a row per record: one group
// named after the file, with these column titles.
TRawFile One_Group_File(const std::string& file, std::vector<std::string> titles);
// A cell of a row its reader filled, as text and, once the reader has read
// it as a number, as that number.
std::string Raw_Text(const TRawRow& row, std::size_t cell);
double Raw_Number(const TRawRow& row, std::size_t cell);
// The file read whole by the row of the format table of that name, after
// the layer's check of the file (named, there, no folder, not empty, its
// first bytes those of the format).
TRawFile Read_Through_Format(const char* format_name, const std::string& file);
// The first bytes of a text: no NUL byte.
bool Text_File_Head(std::string_view head);
// The byte-order mark of a text in UTF-16, either byte order.
bool Utf16_Text_Head(std::string_view head);
// A text, or one in UTF-16 (its byte-order mark first), as instruments'
// download programs write them on some systems.
bool Text_Or_Utf16_Head(std::string_view head);
