/*
 * Reads a text file into lines and hands out their contents as typed values, either token by token
 * or by column range. Loading fills the line list and puts the position before the first line, so
 * MoveNext must succeed before anything can be read. In delimited mode MoveNext also splits the
 * line into tokens, and the token reads then consume them from left to right through a shared
 * index. Column reads take their characters from the current line and leave that index alone. A
 * value that cannot be read goes to Parse_Error, which either throws or returns, in which case the
 * reader gives a default value. Reals pass through a chain of notations, from dates and angles to
 * bearings and plain numbers.
 */
#include "core/token_reader.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/date_time.h"
#include "core/legacy_code_page.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

// Two-digit years within this many years of the current one.
constexpr int two_digit_year_window = 50;

// The code point at byte i and its length in bytes; a byte that does not
// start a valid sequence counts as one character.
char32_t code_point_at(const std::string& s, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // An unknown lead byte or a sequence running past the end is taken as a single byte. The length
  // is therefore at least 1, which the loops that advance by it rely on to finish.
  if (n == 0 || i + n > s.size()) {
    length = 1;
    return lead;
  }
  // The mask keeps the payload bits of the lead byte. For C3 98, n is 2 and the mask 1F, leaving
  // 3; the next byte adds 18 hex, so (3 << 6) | 18 hex gives D8, the letter "Ø".
  char32_t code = n == 1 ? lead : (lead & (0x7F >> n));
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      length = 1;
      return lead;
    }
    code = (code << 6) | (c & 0x3F);
  }
  length = n;
  return code;
}

char32_t upper_code_point(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // In this range small letters lie 32 above their capitals, so E9 becomes C9. F7 is the division
  // sign and has no capital. The capital of FF lies outside the range and is handled on its own.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  return c;
}

// Upper case of the Latin letters the program's files use.
std::string upper_text_token_reader(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0, length = 0; i < text.size(); i += length)
    Append_Utf8(out, upper_code_point(code_point_at(text, i, length)));
  return out;
}

// Characters start..stop (1-based, inclusive).
std::string character_range(const std::string& text, int start, int stop) {
  std::string out;
  int position = 1;
  // Positions count characters, not bytes, so accented letters do not shift later columns. A line
  // shorter than `stop` gives what it has, and one shorter than `start` gives an empty text.
  for (std::size_t i = 0, length = 0; i < text.size() && position <= stop; i += length, ++position) {
    code_point_at(text, i, length);
    if (position >= start) out.append(text, i, length);
  }
  return out;
}

// Card images: 80-character cards starting at characters 1, 81, 161, ...
// while the start lies before the last character.
std::vector<std::string> cut_into_cards(const std::string& text) {
  std::vector<std::size_t> offsets;  // byte offset of every character
  for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
    offsets.push_back(i);
    code_point_at(text, i, length);
  }
  // The extra entry for the end of the text lets the last card be cut like the others.
  offsets.push_back(text.size());
  const std::size_t characters = offsets.size() - 1;
  std::vector<std::string> cards;
  for (std::size_t start = 1; start < characters; start += 80) {
    const std::size_t from = offsets[start - 1];
    // The last card may be short: with 100 characters the second card runs from offset index 80 to
    // min(160, 100) = 100.
    const std::size_t to = offsets[std::min(start - 1 + 80, characters)];
    cards.push_back(Trim_Text(std::string_view(text).substr(from, to - from)));
  }
  return cards;
}

std::string read_file_bytes(const std::string& file_name) {
  // Binary mode keeps the line ends as stored, and the card test in LoadFromFile depends on seeing
  // CR LF.
  std::ifstream file(file_name, std::ios::binary);
  if (!file) throw EOsError("Cannot open file \"" + file_name + "\". " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

int current_year() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

bool read_whole_integer(const std::string& text, int& value) {
  const std::string trimmed = Trim_Text(text);
  return !trimmed.empty() && Try_Val_Integer(trimmed, value);
}

std::string not_an_integer(const std::string& text) { return "'" + text + "' is not a valid integer value"; }

// Degrees, minutes and seconds between the three marks; negative degrees
// make the whole angle negative.
bool read_dms(const std::string& text, const std::string& degree_mark, const std::string& minute_mark,
              const std::string& second_mark, double& value, std::string& failure) {
  const std::size_t d = text.find(degree_mark);
  // Each mark is searched for after the one before it, so they must come in order. A missing mark
  // passes npos down the chain, which is why testing `s` alone is enough.
  const std::size_t m = d == std::string::npos ? d : text.find(minute_mark, d + degree_mark.size());
  const std::size_t s = m == std::string::npos ? m : text.find(second_mark, m + minute_mark.size());
  if (s == std::string::npos) {
    failure = "'" + text + "' is not a valid angle";
    return false;
  }
  const std::string parts[3] = {text.substr(0, d), text.substr(d + degree_mark.size(), m - d - degree_mark.size()),
                                text.substr(m + minute_mark.size(), s - m - minute_mark.size())};
  int numbers[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k)
    if (!read_whole_integer(parts[k], numbers[k])) {
      failure = not_an_integer(parts[k]);
      return false;
    }
  // The parts are added as magnitudes and the sign is applied last, so that minutes and seconds
  // increase a negative angle's size: -10, 30 and 0 give -10.5, not -9.5.
  const double magnitude = std::abs(numbers[0]) + numbers[1] / 60.0 + numbers[2] / 3600.0;
  value = numbers[0] < 0 ? -magnitude : magnitude;
  return true;
}

bool read_slash_date(const std::string& text, double& value, std::string& failure) {
  std::string rest = text;
  const std::string month_text = Cut_Field(rest, '/');
  const std::string day_text = Cut_Field(rest, '/');
  const std::string year_text = Trim_Text(rest);
  int month = 0, day = 0, year = 0;
  for (auto [part, number] : {std::pair{&month_text, &month}, {&day_text, &day}, {&year_text, &year}})
    if (!read_whole_integer(*part, *number)) {
      failure = not_an_integer(*part);
      return false;
    }
  // A year written with more than two digits is taken as written.
  if (year_text.size() <= 2) {
    // Two-digit years fall in the hundred years that start at the pivot. With a current year of
    // 2020 the pivot is 1970: 70 becomes 1970 and stays, while 69 becomes 1969, lies below the
    // pivot and moves to 2069.
    const int pivot = current_year() - two_digit_year_window;
    year += (pivot / 100) * 100;
    if (two_digit_year_window != 0 && year < pivot) year += 100;
  }
  if (!Try_Encode_Date(year, month, day, value)) {
    failure = "'" + text + "' is not a valid date";
    return false;
  }
  return true;
}

bool read_star_date(const std::string& text, double& value, std::string& failure) {
  // Drops the first character and reads the rest as four digits of year, two of month and two of
  // day. Only the year is required.
  const std::string digits = text.substr(1);
  int year = 0, month = 0, day = 0;
  if (!read_whole_integer(digits.substr(0, 4), year)) {
    failure = not_an_integer(digits.substr(0, 4));
    return false;
  }
  // A month that is absent, unreadable or 0 becomes 6, and such a day becomes 15, so "*1998" is
  // read as the middle of June 1998. The size tests come first because substr throws when its
  // start lies beyond the text. A month such as 13 is kept and left to Try_Encode_Date.
  if (digits.size() < 6 || !read_whole_integer(digits.substr(4, 2), month) || month == 0) month = 6;
  if (digits.size() < 8 || !read_whole_integer(digits.substr(6, 2), day) || day == 0) day = 15;
  if (!Try_Encode_Date(year, month, day, value)) {
    failure = "'" + text + "' is not a valid date";
    return false;
  }
  return true;
}

bool read_nsew(const std::string& text, double& value, std::string& failure) {
  int status = 0;
  Text_To_Real_NSEW(text, value, status);
  if (status == 0) return true;
  failure = "'" + text + "' is not a valid floating point value";
  return false;
}

// The rules of a real text, the first that matches deciding.
bool read_real(std::string text, double& value, std::string& failure) {
  // Upper-casing first lets the tests below look for capitals only; it also means that failure
  // messages quote the text in upper case.
  text = upper_text_token_reader(text);
  if (!text.empty() && text[0] == '.') text.insert(0, "0");
  auto holds = [&text](const char* part) { return text.find(part) != std::string::npos; };

  // The order of these tests decides the meaning. A slash makes the text a date before anything
  // else is tried, so a fraction such as "3/4" is not read as a number here.
  if (holds("/")) return read_slash_date(text, value, failure);
  if (holds("*")) return read_star_date(text, value, failure);
  // The degree sign: capital and small o with stroke.
  if (holds("\xC3\x98")) return read_dms(text, "\xC3\x98", "'", "\"", value, failure);
  if (holds("\xC3\xB8")) return read_dms(text, "\xC3\xB8", "'", "\"", value, failure);
  const bool bearing_letters = (holds("N") || holds("S")) && (holds("E") || holds("W"));
  // A bearing needs a north or south letter, an east or west letter, and a first character that is
  // not a digit. The letters also guarantee that the text is not empty when its first character is
  // read.
  if (bearing_letters && !(text[0] >= '0' && text[0] <= '9')) {
    const char first = text.front(), last = text.back();
    const std::string middle = text.size() > 2 ? text.substr(1, text.size() - 2) : std::string();
    double bearing = 0;
    if (!read_nsew(middle, bearing, failure)) return false;
    // Turns the quadrant angle into an azimuth clockwise from north: "N30W" gives 360 - 30 = 330,
    // "S30E" gives 150 and "S30W" gives 210. North-east angles need no change.
    if (first == 'N' && last == 'W')
      bearing = 360 - bearing;
    else if (first == 'S' && last == 'E')
      bearing = 180 - bearing;
    else if (first == 'S' && last == 'W')
      bearing = 180 + bearing;
    value = bearing;
    return true;
  }
  if (!bearing_letters) {
    if (holds("D") && holds("M") && holds("S")) return read_dms(text, "D", "M", "S", value, failure);
    // A lone minus counts as a successful read with a fixed value, so no parse error is raised for
    // it.
    if (text == "-") {
      value = -1E26;
      return true;
    }
  }
  if (!text.empty() && (text.front() == '.' || text.front() == ',')) text.insert(0, "0");
  // Gives a closing separator a digit to follow it: "5." becomes "5.0" before the number is read.
  if (!text.empty() && (text.back() == '.' || text.back() == ',')) text += "0";
  return read_nsew(text, value, failure);
}

}  // namespace

// ---- Loading ----

bool TAskii::Begin_Load(const std::string& FileName, char Delimiter) {
  // Returns true when there is nothing to load, so the callers stop on true.
  fIndex = -1;
  fFilename = FileName;
  if (FileName.empty()) {
    Zardoz_Error_Number(1025);
    return true;
  }
  Delim = Delimiter;
  // Puts an empty list in place of the old lines before the file is read; if reading throws, no
  // lines of the previous file remain.
  fList.emplace();
  vals.clear();
  valIndex = -1;
  return false;
}

void TAskii::LoadFromFile(const std::string& FileName, char Delimiter) {
  if (Begin_Load(FileName, Delimiter)) return;
  *fList = Split_Text_Lines(Decode_Text_Bytes(read_file_bytes(FileName)));
}

void TAskii::LoadFromFile(const std::string& FileName, bool TestCDFormat, char Delimiter) {
  if (!TestCDFormat) {
    LoadFromFile(FileName, Delimiter);
    return;
  }
  // One CR LF anywhere makes the text ordinary lines. Without any, it is treated as card images of
  // 80 characters.
  if (Begin_Load(FileName, Delimiter)) return;
  const std::string text = Decode_Text_Bytes(read_file_bytes(FileName));
  *fList = text.find("\r\n") != std::string::npos ? Split_Text_Lines(text) : cut_into_cards(text);
}

// ---- Lines and tokens ----

bool TAskii::MoveNext() {
  // The count is signed so that an empty or absent list gives -1 in the next test, which then
  // stops at once. At the end the index stays on the last line, and Get_Current still returns it.
  const std::int32_t count = fList ? static_cast<std::int32_t>(fList->size()) : 0;
  if (fIndex >= count - 1) return false;
  ++fIndex;
  if (fMode == pmDelim) Split_Line(Trim_Text((*fList)[static_cast<std::size_t>(fIndex)]));
  return true;
}

std::string TAskii::Get_Current() const {
  if (!fList || fIndex < 0 || fIndex >= static_cast<std::int32_t>(fList->size())) return {};
  // Returns the line untrimmed, so column numbers count from its true first character, although
  // the tokens are split from a trimmed copy.
  return (*fList)[static_cast<std::size_t>(fIndex)];
}

void TAskii::Split_Line(const std::string& raw_line) {
  vals.clear();
  valIndex = -1;
  const bool blank_delimiter = Delim == ' ';
  // Control characters are filtered out, except the delimiter itself, which may be one, and the
  // tab when blanks delimit.
  std::string line;
  line.reserve(raw_line.size());
  for (char c : raw_line)
    if (static_cast<unsigned char>(c) >= 32 || c == Delim || (blank_delimiter && c == '\t')) line += c;
  // A line starting with ":" yields no tokens, so token reads on it find empty text.
  if (!line.empty() && line[0] == ':') return;

  auto is_separator = [&](char c) { return c == Delim || (blank_delimiter && c == '\t'); };
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    std::string token;
    // Quotes have this meaning only at the start of a token. Inside them delimiters and "{" are
    // plain text, and a doubled quote stands for one. A quote that is never closed runs to the end
    // of the line.
    if (line[i] == '"') {
      ++i;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            token += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        token += line[i++];
      }
    } else {
      while (i < n && !is_separator(line[i]) && !(RemoveComments && line[i] == '{')) token += line[i++];
    }
    vals.push_back(Trim_Text(token));

    // A run of blanks and tabs separates once, whereas any other delimiter counts each time:
    // "a,,b" gives "a", an empty token and "b".
    if (blank_delimiter) {
      while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    } else if (i < n && line[i] == Delim) {
      ++i;
      // A delimiter at the very end opens one more empty field, so "a,b," has three tokens.
      if (i == n) vals.emplace_back();
    }
    // Must leave the loop here: the scan above stops at "{" without moving, so another round would
    // add empty tokens forever.
    if (RemoveComments && i < n && line[i] == '{') break;
  }
}

std::string TAskii::Next_Token() {
  // Once the tokens run out the index stays put and the result is empty, which the typed reads
  // treat as a missing value, just like an empty field.
  if (valIndex < static_cast<std::int32_t>(vals.size()) - 1) return vals[static_cast<std::size_t>(++valIndex)];
  return {};
}

std::string TAskii::Command() { return upper_text_token_reader(Next_Token()); }

std::string TAskii::ToEOL() const {
  std::string rest;
  // Starts after the last token taken and consumes nothing. The tokens are joined again with the
  // delimiter, so quotes and runs of blanks from the line are not restored.
  const std::size_t first = static_cast<std::size_t>(valIndex + 1);
  for (std::size_t k = first; k < vals.size(); ++k) {
    if (k > first) rest += Delim;
    rest += vals[k];
  }
  return rest;
}

std::string TAskii::Field_Text(int Start, int Stop) {
  // Start and Stop both 0 mean the next token; the overloads without columns rely on this.
  if (Start == 0 && Stop == 0) return Next_Token();
  std::string columns = character_range(Get_Current(), Start, Stop);
  std::size_t begin = 0, end = columns.size();
  while (begin < end && columns[begin] == ' ') ++begin;
  while (end > begin && columns[end - 1] == ' ') --end;
  return columns.substr(begin, end - begin);
}

// ---- Errors ----

void TAskii::Parse_Error(const std::string& Msg, const std::string& FieldName) {
  std::string text = Msg.empty() ? std::string("Error parsing value") : Msg;
  if (!FieldName.empty()) text = text + " - Bad " + FieldName + " field.";
  text += "\r\n File = " + std::filesystem::path(fFilename).filename().string() +
          " Line Number = " + std::to_string(fIndex) + "\r\n Line Contents = -->" + Get_Current() +
          "<--\r\n\r\nDo you want to abort?";
  // With no handler set, the question is only reported and reading goes on. The same happens when
  // the handler answers false, so code that calls this must have a default value ready.
  if (!Abort_At_Bad_Value) {
    Report_Run_Request(Yes_No_Request("", text));
    return;
  }
  // The exception carries just the short message; the file, line and contents are in the text
  // given to the handler.
  if (Abort_At_Bad_Value(text)) throw EParserError(Msg);
}

// ---- Typed reads ----

std::string TAskii::Read_S(const std::string& text) { return text; }

char32_t TAskii::Read_C(const std::string& text, const std::string& FieldName) {
  if (text.empty()) {
    Parse_Error("Missing character.", FieldName);
    return U' ';
  }
  std::size_t length = 0;
  return code_point_at(text, 0, length);
}

bool TAskii::Read_B(const std::string& text, const std::string& FieldName) {
  if (text.empty()) {
    Parse_Error("Missing boolean (Y/N) field", FieldName);
    return false;
  }
  // The first character alone decides, so "Yes" and "10" are both true.
  switch (text[0]) {
    case '0':
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      return false;
    case '1':
    case 'T':
    case 't':
    case 'Y':
    case 'y':
      return true;
    default:
      Parse_Error("Reading boolean (Y/N) field", FieldName);
      return false;
  }
}

std::int32_t TAskii::Read_I(const std::string& text, const std::string& FieldName) {
  if (text.empty()) Parse_Error("Missing Integer.", FieldName);
  int value = 0, status = 0;
  // Local thousands separators are dropped during this reading, so a grouped number is accepted.
  Text_To_Integer_Status(text, value, status);
  if (status != 0) {
    Parse_Error("Attempting to read Integer.", FieldName);
    return 0;
  }
  return value;
}

double TAskii::Read_R(const std::string& text, const std::string& FieldName) {
  if (text.empty()) {
    Parse_Error("Missing Double number.", FieldName);
    return 0;
  }
  double value = 0;
  std::string failure;
  if (!read_real(text, value, failure)) {
    // `failure` adds the detail from the notation that was tried, for example "'ABC' is not a
    // valid floating point value".
    Parse_Error("Attempting to read Double number. " + failure, FieldName);
    return 0;
  }
  return value;
}

// The field name goes unused because reading a text cannot fail.
std::string TAskii::S(const std::string&) { return Read_S(Field_Text(0, 0)); }
std::string TAskii::S(int Start, int Stop, const std::string&) { return Read_S(Field_Text(Start, Stop)); }
char32_t TAskii::C(const std::string& FieldName) { return Read_C(Field_Text(0, 0), FieldName); }
char32_t TAskii::C(int Start, int Stop, const std::string& FieldName) {
  return Read_C(Field_Text(Start, Stop), FieldName);
}
bool TAskii::B(const std::string& FieldName) { return Read_B(Field_Text(0, 0), FieldName); }
bool TAskii::B(int Start, int Stop, const std::string& FieldName) { return Read_B(Field_Text(Start, Stop), FieldName); }
std::int32_t TAskii::I(const std::string& FieldName) { return Read_I(Field_Text(0, 0), FieldName); }
std::int32_t TAskii::I(int Start, int Stop, const std::string& FieldName) {
  return Read_I(Field_Text(Start, Stop), FieldName);
}
double TAskii::R(const std::string& FieldName) { return Read_R(Field_Text(0, 0), FieldName); }
// Columns are 1-based and inclusive, so 11 and 20 cover ten characters. The token position does
// not move unless both are 0.
double TAskii::R(int Start, int Stop, const std::string& FieldName) {
  return Read_R(Field_Text(Start, Stop), FieldName);
}
