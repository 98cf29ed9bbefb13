/*
 * Parses the header of a LAS file first and its data section in later passes. Set_Filename resets
 * the reader, reads the sections up to the first data section into WellIdent, DataCols, Comments
 * and the settings for version, null value, wrapping and delimiter, and closes the file.
 * GetMinMaxVals, Read_Raw_Rows and ExtractData each open it again and split the rows by those
 * settings, so the header must have been read before. All of them share the current line in
 * WorkStr and its number in fLine. Faulty rows are gathered and refuse the file at the end of the
 * pass, while depths that depart from the header only give warnings.
 */
#include "import_export/las/las_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/legacy_code_page.h"
#include "core/text_utilities.h"
#include "platform/text_lines.h"

namespace {

// A number as LAS files write them: "." decimals whatever the locale, an
// optional sign and exponent; anything else in the field is not a number.
bool Parse_Las_Number(std::string_view text, double& value) {
  // On each failure `value` is left as it was, which callers use to keep a default.
  if (text.empty()) return false;
  std::string_view digits = text;
  bool negative = false;
  // The sign is taken off by hand because std::from_chars does not accept a leading "+".
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  // std::from_chars would also read "inf", "nan" and a second minus sign; asking for a digit or a
  // period first turns "-inf" and "--5" away.
  if (digits.empty() || !((digits[0] >= '0' && digits[0] <= '9') || digits[0] == '.')) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // The number must fill the whole field: "12.5m" stops at the "m" and fails, and "1E999" fails as
  // out of range.
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  value = negative ? -v : v;
  return true;
}

bool Parse_Las_Number(const std::string& text, double& value) { return Parse_Las_Number(std::string_view(text), value); }

// Only the first letter counts, so "M" and "metres" are one class and "F" and "FT" another; an
// empty unit or another letter is unknown.
TUnits Unit_Class(const std::string& unit) {
  if (unit.empty()) return tuUnknown;
  if (unit[0] == 'M' || unit[0] == 'm') return tuMeters;
  if (unit[0] == 'F' || unit[0] == 'f') return tuFeet;
  return tuUnknown;
}

// A LAS 3.0 curve whose format ("{S}", "{A20}", a date pattern ...) is
// none of the number formats F, E and I holds texts.
bool Las3_Text_Format(const std::string& desc) {
  // Only the part before the association is searched, from its last "{". "Remark {S} | Log" gives
  // true and "Gamma {F}" false; without braces, or with empty ones, the curve counts as numeric.
  const std::string head = desc.substr(0, desc.find('|'));
  const size_t open = head.rfind('{');
  const size_t close = open == std::string::npos ? std::string::npos : head.find('}', open);
  if (close == std::string::npos || close == open + 1) return false;
  const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(head[open + 1])));
  return kind != 'F' && kind != 'E' && kind != 'I';
}

// LAS 3.0 descriptions may end in a format "{F}" and an association "| name".
void Strip_Las3_Description(std::string& desc) {
  // The association goes first, since the format is recognised only at the very end: "Depth {F} |
  // Index" becomes "Depth {F}" and then "Depth".
  const size_t bar = desc.find('|');
  if (bar != std::string::npos) desc = Trim_Text(std::string_view(desc).substr(0, bar));
  if (!desc.empty() && desc.back() == '}') {
    const size_t open = desc.rfind('{');
    if (open != std::string::npos) desc = Trim_Text(std::string_view(desc).substr(0, open));
  }
}

// Versions are parsed into doubles, so they are compared with this tolerance and not for equality.
constexpr double Version_Epsilon = 1E-7;

}  // namespace

// --- Header items ---------------------------------------------------------------------------

TLASVar::TLASVar(const std::string& line) : TLASVar(line, false) {}

// The standard ends a mnemonic at its first period, but curve mnemonics are
// column titles and point types, and files write them with periods ("Cond.",
// "I. Res.", ".ILM"): there the period before the units is the second of a
// doubled one when the line has one ahead of its description, and a period
// that opens the line belongs to the mnemonic. Well and parameter items keep
// the standard's first period, since their values may hold any text.
TLASVar::TLASVar(const std::string& line, bool dotted_mnemonic) {
  const std::string text = Trim_Text(line);
  size_t dot = text.find('.', dotted_mnemonic && !text.empty() && text[0] == '.' ? 1 : 0);
  std::string rest;
  if (dotted_mnemonic) {
    const size_t colon = text.find(':');
    // A period after the colon is part of the description. Without a colon, `colon` is npos, the
    // largest size_t, and the test is false.
    if (dot != std::string::npos && dot > colon) dot = std::string::npos;
    const size_t doubled = dot == std::string::npos ? dot : text.find("..", dot);
    // The second period of the pair becomes the separator: "Cond..mS/m : x" has its pair at 4, is
    // cut at 5, and gives the name "Cond." and the units "mS/m".
    if (doubled != std::string::npos && doubled < colon) dot = doubled + 1;
    if (dot == std::string::npos) {
      // No period for units: the mnemonic is the first word.
      const size_t end = std::min(text.find_first_of(" :"), text.size());
      // "GR : Gamma" gives the name "GR" and leaves " : Gamma", from which the colon search below
      // takes an empty value and the description "Gamma".
      Name = text.substr(0, end);
      rest = text.substr(end);
    }
  } else if (dot == std::string::npos) {
    // A well or parameter line without a period is all name, with no units, value or description.
    Name = text;
    return;
  }
  if (dot != std::string::npos) {
    Name = Trim_Text(std::string_view(text).substr(0, dot));
    rest = text.substr(dot + 1);
  }
  if (dot == std::string::npos) {
    rest = Trim_Text(rest);
  } else if (rest.size() >= 2 && rest[0] == ' ') {
    // A blank straight after the period means that there are no units: "NULL. -999.25 : Null" must
    // give -999.25 as the value, not as the units.
    rest = Trim_Text(rest);
  } else {
    const size_t first = rest.find_first_not_of(' ');
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    const size_t blank = rest.find(' ');
    if (blank == std::string::npos) {
      Units = rest;
      rest.clear();
    } else {
      // Units run up to the first blank: "STRT.M 100.0 : Start" gives the units "M" and leaves
      // "100.0 : Start" to be split at the colon.
      Units = rest.substr(0, blank);
      rest.erase(0, blank + 1);
    }
  }
  // A date may hold a time of day, whose colons belong to the value.
  const size_t colon = Texts_Equal(Name, "DATE", false) ? rest.rfind(':') : rest.find(':');
  if (colon == std::string::npos) {
    Value = Trim_Text(rest);
    return;
  }
  Value = Trim_Text(std::string_view(rest).substr(0, colon));
  Desc = Trim_Text(std::string_view(rest).substr(colon + 1));
}

// Curves are parsed with the dotted-mnemonic rules. Read_Curve_Section replaces this field name
// with "Depth" for the first curve.
TLASColVar::TLASColVar(const std::string& line) : TLASVar(line, true) { FieldName = " none"; }

// --- Reading lines --------------------------------------------------------------------------

// The file read in large blocks; lines end at LF, CR LF or CR. A UTF-8
// byte-order mark is passed over; UTF-16 (by its mark, or without one by the
// zero bytes beside the first character, which in a LAS file is plain ASCII)
// is read as UTF-8, so that the reader sees one encoding whatever was saved.
class TLASReader::TLineSource {
 public:
  explicit TLineSource(const std::string& file_name) : fFile(nullptr) {
    // A folder opens as a file here, and then reads as an error of no
    // meaning to the user.
    std::error_code folder;
    // The overload with an error code does not throw; a path that does not exist gives false here,
    // and fopen below then reports the reason.
    if (std::filesystem::is_directory(file_name, folder))
      throw EOsError("Cannot open file \"" + file_name + "\". It is a folder, not a file.");
    fFile = std::fopen(file_name.c_str(), "rb");
    if (!fFile) {
      throw EOsError("Cannot open file \"" + file_name + "\". " + std::strerror(errno));
    }
    fBuffer.resize(1 << 20);
    unsigned char head[4] = {};
    const size_t got = std::fread(head, 1, sizeof head, fFile);
    // `skip` is the length of the byte-order mark. The cases without a mark leave it 0, because
    // there the bytes looked at are already text.
    size_t skip = 0;
    if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
      skip = 3;
    } else if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
      fUtf16 = fLittle = true, skip = 2;
    } else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
      fUtf16 = true, skip = 2;
    } else if (got >= 2 && head[0] != 0 && head[1] == 0) {
      fUtf16 = fLittle = true;
    } else if (got >= 2 && head[0] == 0 && head[1] != 0) {
      fUtf16 = true;
    }
    // The bytes read for the test are given back, except the mark itself, so that Fill starts with
    // the first character.
    std::fseek(fFile, static_cast<long>(skip), SEEK_SET);
  }
  ~TLineSource() { std::fclose(fFile); }
  TLineSource(const TLineSource&) = delete;
  TLineSource& operator=(const TLineSource&) = delete;

  // Tabs separate the values of a LAS 3.0 file that declares them its
  // delimiter; elsewhere a tab is a blank.
  bool Keep_Tabs = false;

  bool At_End() {
    // Filling first makes the answer true only when the file has no more text, not when merely the
    // current block is used up.
    Fill();
    return fPos >= fSize;
  }
  // The next line without its end.
  void Read(std::string& line) {
    line.clear();
    // A line may run over several blocks: each turn appends one piece, and the loop goes on until
    // a line end or the end of the file.
    while (Fill(), fPos < fSize) {
      const char* start = fBuffer.data() + fPos;
      const size_t left = fSize - fPos;
      size_t k = 0;
      while (k < left && start[k] != '\n' && start[k] != '\r') ++k;
      const size_t old = line.size();
      line.append(start, k);
      if (!Keep_Tabs)
        for (size_t i = old; i < line.size(); ++i)
          if (line[i] == '\t') line[i] = ' ';
      fPos += k;
      if (k < left) {
        const char end = start[k];
        ++fPos;
        if (end == '\r') {
          // When CR is the last byte of a block, its LF is the first of the next. Without this
          // Fill, the LF would count as an empty line of its own and put the line numbers out.
          Fill();
          if (fPos < fSize && fBuffer[fPos] == '\n') ++fPos;
        }
        return;
      }
    }
  }

 private:
  std::FILE* fFile;
  std::vector<char> fBuffer;
  size_t fPos = 0, fSize = 0;
  bool fUtf16 = false, fLittle = false;
  std::string fRaw;  // UTF-16 bytes read but not yet converted

  void Fill() {
    // Does nothing while unread text is left, so it can be called before each access. After it,
    // fPos equal to fSize means the end of the file.
    if (fPos < fSize) return;
    fPos = 0;
    if (!fUtf16) {
      fSize = std::fread(fBuffer.data(), 1, fBuffer.size(), fFile);
      if (fSize == 0 && std::ferror(fFile)) throw EOsError("Read error");
      return;
    }
    fSize = 0;
    // A block may convert to no text when all its bytes are held back; reading goes on then,
    // because an fSize of 0 would be taken for the end of the file.
    while (fSize == 0) {
      const size_t kept = fRaw.size();
      fRaw.resize(kept + (1 << 19));
      const size_t got = std::fread(fRaw.data() + kept, 1, fRaw.size() - kept, fFile);
      fRaw.resize(kept + got);
      if (got == 0 && std::ferror(fFile)) throw EOsError("Read error");
      const bool end = got == 0;
      if (fRaw.empty()) return;
      // A code unit or a surrogate pair cut by the block waits for its rest.
      size_t whole = end ? fRaw.size() : fRaw.size() & ~static_cast<size_t>(1);
      if (!end && whole >= 2) {
        // The high byte of the last code unit is its second byte in little-endian text and its
        // first in big-endian text. D8 to DB mark the first half of a surrogate pair, which stays
        // in fRaw until its other half has been read.
        const unsigned char hi = static_cast<unsigned char>(fRaw[whole - (fLittle ? 1 : 2)]);
        if (hi >= 0xD8 && hi <= 0xDB) whole -= 2;
      }
      const std::string text = Utf16_To_Utf8(std::string_view(fRaw).substr(0, whole), !fLittle);
      fRaw.erase(0, whole);
      if (fBuffer.size() < text.size()) fBuffer.resize(text.size());
      std::copy(text.begin(), text.end(), fBuffer.begin());
      fSize = text.size();
      if (end) return;
    }
  }
};

TLASReader::TLASReader() = default;
TLASReader::~TLASReader() = default;

// Besides what the header gives, this puts the caller's filter, conversion and decimation switches
// back to neutral. They must therefore be set after Set_Filename has read a new file, not before.
void TLASReader::Reset() {
  WorkStr.clear();
  fWrapped = false;
  fDelimiter = ' ';
  fLASfile.reset();
  fLine = 0;
  fLASFilename.clear();
  WellName.clear();
  Version = 0;
  Start = Stop = Step = 0;
  NullVal = -999.25;
  FilterDepths = false;
  ConvertDepths = false;
  DepthConversion = 1.0;
  ConvertNullVals = false;
  NullConversion = 0;
  DecimateInterval = 1;
  ErrorCode = 0;
  DepthUnit = tuUnknown;
  Comments.clear();
  WellIdent.clear();
  DataCols.clear();
}

void TLASReader::Set_Error(int code) {
  // The first fatal code stays, so that the message names the error that stopped the reading; a
  // lesser code is replaced by whatever comes later.
  if (!Fatal()) ErrorCode = code;
}

bool TLASReader::Version3() const { return Version > 3.0 - Version_Epsilon; }

// Codes above 100 are fatal and end in an ELASException from Set_Filename; the lower ones stay in
// ErrorCode and the header is still used.
std::string TLASReader::Error_Text(int code) {
  switch (code) {
    case 1: return "Version Invalid or Version newer than 2.0";
    case 3: return "Invalid Step Value";
    case 4: return "Invalid NULL Value";
    case 5: return "Mismatched Units";
    case 6: return "Could not assign a name to the Well";
    case 101: return "Missing or Invalid Start";
    case 102: return "Missing or Invalid Stop";
    case 103: return "Missing ~Version Section";
    case 104: return "Missing ~Curve Section";
    case 105: return "Delimiter (DLM) other than SPACE, COMMA or TAB";
    case 106: return "Curve without a Mnemonic";
    default: return "Unknown";
  }
}

// This is also the number of values that ExtractData appends for each row it keeps.
int TLASReader::InclColCount() const {
  int n = 0;
  for (const auto& c : DataCols)
    if (c->Include) ++n;
  return n;
}

void TLASReader::ReadLine() {
  fLASfile->Read(WorkStr);
  ++fLine;
  if (fLASfile->Keep_Tabs) {
    // A tab at either end separates an empty value: only blanks go.
    const size_t first = WorkStr.find_first_not_of(' ');
    if (first == std::string::npos) {
      WorkStr.clear();
      return;
    }
    WorkStr.erase(WorkStr.find_last_not_of(' ') + 1);
    WorkStr.erase(0, first);
    return;
  }
  const std::string_view kept = Trim_View(WorkStr);
  // `kept` is a view into WorkStr itself, so the text is copied before WorkStr is overwritten.
  if (kept.size() < WorkStr.size()) WorkStr = std::string(kept);
}

// Passes over blank lines and "#" lines. Callers rely on the result: an empty WorkStr afterwards
// means that the file has ended, and so it ends their loops.
void TLASReader::ReadNextLine() {
  do {
    ReadLine();
  } while ((WorkStr.empty() || WorkStr[0] == '#') && !fLASfile->At_End());
  // The loop also stops at a comment that is the file's last line; it is cleared so that it is not
  // taken for an item or a data row.
  if (!WorkStr.empty() && WorkStr[0] == '#') WorkStr.clear();
}

bool TLASReader::At_End() const { return fLASfile->At_End(); }

// Header texts are UTF-8 when they are valid UTF-8, else the legacy code page.
std::string TLASReader::Header_Line() const {
  // Decided line by line, so one line in the legacy code page does not change how the others are
  // read.
  std::string line = Is_Valid_Utf8(WorkStr) ? WorkStr : Legacy_To_Utf8(WorkStr);
  std::replace(line.begin(), line.end(), '\t', ' ');
  return Trim_Text(line);
}

// V, W, P, C, O or A for the sections read, another letter for one that is
// skipped, 0 for a line that begins no section. Versions 1.2 and 2.0 go by
// the letter after "~"; LAS 3.0 names its sections in full and has more
// data sets than the log, so there the name decides.
char TLASReader::Section_Kind(const std::string& line) const {
  if (line.size() < 2 || line[0] != '~') return 0;
  // Version is 0 until the VERS item has been read, so the version section of a LAS 3.0 file is
  // itself recognised by its letter.
  if (!Version3()) return static_cast<char>(std::toupper(static_cast<unsigned char>(line[1])));
  // The name ends at a blank or a bar: "~Log_Data | Log_Definition" is cut to "LOG_DATA" and gives
  // 'A'.
  size_t end = 1;
  while (end < line.size() && line[end] != ' ' && line[end] != '|') ++end;
  std::string word = Upper_Case(line.substr(1, end - 1));
  // The runs of a log are numbered: "~Log_Definition[2]".
  if (!word.empty() && word.back() == ']' && word.rfind('[') != std::string::npos) word.erase(word.rfind('['));
  if (word == "V" || word == "VERSION") return 'V';
  if (word == "W" || word == "WELL") return 'W';
  if (word == "P" || word == "PARAMETER" || word == "LOG_PARAMETER") return 'P';
  if (word == "C" || word == "CURVE" || word == "LOG_DEFINITION") return 'C';
  if (word == "O" || word == "OTHER") return 'O';
  if (word == "A" || word == "ASCII" || word == "LOG_DATA") return 'A';
  return 'X';
}

void TLASReader::Set_Filename(const std::string& file_name) {
  // Naming the same file again changes nothing, so the parsed header and the caller's choices in
  // its items are kept.
  if (file_name == fLASFilename) return;
  Reset();
  fLASFilename = file_name;
  int error_line = 0;
  try {
    fLASfile = std::make_unique<TLineSource>(file_name);
    ReadNextLine();
    while (!Fatal()) {
      if (WorkStr.empty() && At_End()) break;
      const char kind = Section_Kind(WorkStr);
      if (kind == 'A') break;
      // Remembered so that the line number is taken only when this very section raised the fatal
      // error.
      const int before = ErrorCode;
      switch (kind) {
        case 'V': Read_Version_Section(); break;
        case 'W': Read_Well_Section(); break;
        case 'P': Read_Param_Section(); break;
        case 'C': Read_Curve_Section(); break;
        case 'O': Read_Other_Section(); break;
        default:
          if (At_End()) {
            // Clearing the line at the end of the file lets the check at the top of the loop end
            // it; otherwise the same line would be looked at again without end.
            WorkStr.clear();
          } else {
            // A section that is not read is passed over line by line: its lines begin no section
            // and come back to this branch until the next title.
            ReadNextLine();
          }
          continue;
      }
      if (Fatal() && before < 100) error_line = fErrorLine;
    }
  } catch (...) {
    fLASfile.reset();
    throw;
  }
  fLASfile.reset();
  if (ErrorCode == 0) {
    // Version is still 0 when no VERS item gave a number.
    if (std::fabs(Version) < Version_Epsilon) {
      ErrorCode = 103;
      error_line = fLine;
    } else if (DataCols.empty()) {
      ErrorCode = 104;
      error_line = fLine;
    }
  }
  if (ErrorCode > 100) {
    throw ELASException(
        Format_Text("Fatal Error: %s on line %d of import file.", Error_Text(ErrorCode), error_line));
  }
}

// Like the other section readers, it first steps past the title and then reads up to the next "~"
// line, which stays in WorkStr for Set_Filename to dispatch. An error ends the section sooner.
void TLASReader::Read_Version_Section() {
  ReadNextLine();
  while (!WorkStr.empty() && WorkStr[0] != '~' && ErrorCode == 0) {
    const TLASVar item(Header_Line());
    const std::string name = Upper_Case(item.Name);
    if (name == "VERS") {
      // Version 3.0 files are read as well; only newer ones are refused.
      if (!Parse_Las_Number(item.Value, Version) || Version > 3.0 + Version_Epsilon) Set_Error(1);
    } else if (name == "WRAP") {
      // Only the first letter counts, so "YES" and "y" wrap; an empty or other value means one
      // line for each row.
      fWrapped = !item.Value.empty() && (item.Value[0] == 'Y' || item.Value[0] == 'y');
    } else if (name == "DLM") {
      if (Texts_Equal(item.Value, "COMMA", false)) {
        fDelimiter = ',';
      } else if (Texts_Equal(item.Value, "TAB", false)) {
        fDelimiter = '\t';
      } else if (Texts_Equal(item.Value, "SPACE", false) || item.Value.empty()) {
        fDelimiter = ' ';
      } else {
        // Values split by a guess would land in the wrong curves.
        Set_Error(105);
        fErrorLine = fLine;
      }
    }
    ReadNextLine();
  }
}

// Fills WellIdent and, from its items, the depth range, null value, depth unit and well name. In a
// version 1.2 file the items with a branch of their own (STRT, STOP, STEP, NULL and the
// coordinates) keep their value before the colon; the other items have value and description
// exchanged.
void TLASReader::Read_Well_Section() {
  TUnits start_class = tuUnknown, stop_class = tuUnknown, step_class = tuUnknown;
  auto classify = [this](const std::string& unit) {
    const TUnits found = Unit_Class(unit);
    // The first of STRT, STOP and STEP with a recognised unit sets DepthUnit; each one's own class
    // is returned for the comparison after the loop.
    if (!unit.empty() && DepthUnit == tuUnknown) DepthUnit = found;
    return found;
  };
  ReadNextLine();
  while (!WorkStr.empty() && WorkStr[0] != '~' && !Fatal()) {
    auto item = std::make_unique<TLASVar>(Header_Line());
    item->Section = "Well";
    if (Version3()) Strip_Las3_Description(item->Desc);
    const std::string name = Upper_Case(item->Name);
    if (name == "STRT") {
      start_class = classify(item->Units);
      if (item->Desc.empty()) item->Desc = "Starting Depth";
      if (!Parse_Las_Number(item->Value, Start)) {
        Set_Error(101);
        fErrorLine = fLine;
      }
    } else if (name == "STOP") {
      stop_class = classify(item->Units);
      if (item->Desc.empty()) item->Desc = "Ending Depth";
      if (!Parse_Las_Number(item->Value, Stop)) {
        Set_Error(102);
        fErrorLine = fLine;
      }
      item->FieldName = "TotalDepth";
      item->Include = true;
    } else if (name == "STEP") {
      step_class = classify(item->Units);
      if (item->Desc.empty()) item->Desc = "Depth Step";
      // Not fatal: an unreadable STEP leaves Step as it was, 0 after Reset, and Check_Depth_Steps
      // compares no steps when it is 0.
      if (!Parse_Las_Number(item->Value, Step)) Set_Error(3);
    } else if (name == "NULL") {
      if (item->Desc.empty()) item->Desc = "Null Value";
      if (!Parse_Las_Number(item->Value, NullVal)) {
        // Set again because an earlier NULL item may have changed it.
        NullVal = -999.25;
        Set_Error(4);
      }
    } else if (name == "LAT" || name == "LATI" || name == "LON" || name == "LONG") {
      double v = 0;
      if (Parse_Las_Number(item->Value, v)) {
        // The second letter tells LAT and LATI from LON and LONG. Only a plain number gets a
        // field; a position written in degrees and minutes stays an ordinary item.
        item->FieldName = name[1] == 'A' ? "dd_lat" : "dd_lon";
        item->Include = true;
      }
    } else if (std::fabs(Version - 1.2) < Version_Epsilon) {
      // Version 1.2 writes the description before the colon and the value after it.
      std::swap(item->Value, item->Desc);
    }
    WellIdent.push_back(std::move(item));
    ReadNextLine();
  }
  if (Fatal()) return;
  // The log's deeper end is the hole's total depth: a log written upwards
  // (STRT below STOP, a negative STEP) ends at the top.
  if (Start > Stop) {
    TLASVar *start = nullptr, *stop = nullptr;
    for (const auto& item : WellIdent) {
      if (!start && Texts_Equal(item->Name, "STRT", false)) start = item.get();
      if (!stop && Texts_Equal(item->Name, "STOP", false)) stop = item.get();
    }
    if (start && stop && stop->FieldName == "TotalDepth") {
      // With STRT 500 and STOP 100, the STRT item takes over "TotalDepth" and its Include mark,
      // and STOP takes what STRT had.
      std::swap(start->FieldName, stop->FieldName);
      std::swap(start->Include, stop->Include);
    }
  }
  // Classes are compared, not spellings, so "M" and "METRES" agree; a STEP without units beside a
  // STRT in metres counts as a mismatch.
  if (start_class != stop_class || stop_class != step_class) Set_Error(5);
  // WELL comes before UWI and UWI before API. An item that is there but empty leaves WellName
  // empty, so the next key is tried.
  for (const char* key : {"WELL", "UWI", "API"}) {
    if (!WellName.empty()) break;
    for (const auto& item : WellIdent) {
      if (item->Section == "Well" && Upper_Case(item->Name) == key) {
        WellName = item->Value;
        break;
      }
    }
  }
  if (WellName.empty()) {
    Set_Error(6);
    // The name is seeded from the clock, so reading the same file again generally gives the well
    // another name.
    std::mt19937 random(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    WellName = "W" + std::to_string(std::uniform_int_distribution<int>(0, 2147483646)(random));
  }
}

// Parameters go into the same list as the well items, in file order; only Section tells the two
// apart, which is why the search for the well name tests it.
void TLASReader::Read_Param_Section() {
  ReadNextLine();
  while (!WorkStr.empty() && WorkStr[0] != '~' && !Fatal()) {
    auto item = std::make_unique<TLASVar>(Header_Line());
    item->Section = "Params";
    if (Version3()) Strip_Las3_Description(item->Desc);
    WellIdent.push_back(std::move(item));
    ReadNextLine();
  }
}

void TLASReader::Read_Curve_Section() {
  ReadNextLine();
  while (!WorkStr.empty() && WorkStr[0] != '~' && !Fatal()) {
    auto curve = std::make_unique<TLASColVar>(Header_Line());
    curve->Section = "Curves";
    if (Version3()) {
      // The format must be looked at before the next line strips it from the description.
      curve->Text = Las3_Text_Format(curve->Desc);
      Strip_Las3_Description(curve->Desc);
    }
    if (curve->Name.empty() && !Fatal()) {
      Set_Error(106);
      fErrorLine = fLine;
    }
    // The first curve is the depth: it is included from the start, and its units, when recognised,
    // take precedence over those of STRT, STOP and STEP.
    if (DataCols.empty()) {
      curve->Include = true;
      curve->FieldName = "Depth";
      const TUnits found = Unit_Class(curve->Units);
      if (found != tuUnknown) DepthUnit = found;
    }
    DataCols.push_back(std::move(curve));
    ReadNextLine();
  }
}

void TLASReader::Read_Other_Section() {
  ReadNextLine();
  while (!WorkStr.empty() && WorkStr[0] != '~' && !Fatal()) {
    Comments.push_back(Header_Line());
    ReadNextLine();
  }
}

// --- The data section -----------------------------------------------------------------------

bool TLASReader::Open_Data_Section() {
  fLine = 0;
  fLASfile = std::make_unique<TLineSource>(fLASFilename);
  for (;;) {
    if (At_End()) return false;
    ReadNextLine();
    if (Section_Kind(WorkStr) == 'A') {
      // Switched on only now, because the header lines before it need their tabs read as blanks.
      fLASfile->Keep_Tabs = fDelimiter == '\t';
      return true;
    }
  }
}

void TLASReader::Skip_Section() {
  do {
    ReadNextLine();
  } while (!WorkStr.empty() && WorkStr[0] != '~');
}

// Called with the section title that ended a run of rows in WorkStr. True means that another data
// block has been reached and its rows follow; false means the end of the file or a refusal just
// added, and the caller stops reading in both cases.
bool TLASReader::Next_Data_Block(TRefusalList& refusals) {
  fLASfile->Keep_Tabs = false;
  const auto mnemonics = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
  };
  std::vector<std::string> first;
  for (const auto& curve : DataCols) first.push_back(curve->Name);
  while (!WorkStr.empty()) {
    // The title's line is kept for a refusal, because the loops below move fLine on.
    const long long line = fLine;
    switch (Section_Kind(WorkStr)) {
      case 'A':
        fLASfile->Keep_Tabs = fDelimiter == '\t';
        return true;
      case 'C': {
        std::vector<std::string> names;
        for (ReadNextLine(); !WorkStr.empty() && WorkStr[0] != '~'; ReadNextLine())
          names.push_back(TLASColVar(Header_Line()).Name);
        bool same = names.size() == first.size();
        // The curves must match name by name in the same order, since the rows of all blocks are
        // split by the first block's DataCols.
        for (size_t i = 0; same && i < names.size(); ++i) same = Texts_Equal(names[i], first[i], false);
        if (!same) {
          refusals.Add(line, 0, {}, {},
                       "begins another curve section, of " + mnemonics(names) + ", where the first names " +
                           mnemonics(first) + ": a file's data blocks must hold the same curves");
          return false;
        }
        break;
      }
      case 'W': {
        std::string well;
        for (ReadNextLine(); !WorkStr.empty() && WorkStr[0] != '~'; ReadNextLine()) {
          const TLASVar item(Header_Line());
          // A version 1.2 file has the well's name after the colon, where the parser puts the
          // description.
          if (well.empty() && Texts_Equal(item.Name, "WELL", false))
            well = std::fabs(Version - 1.2) < Version_Epsilon ? item.Desc : item.Value;
        }
        if (!well.empty() && !Texts_Equal(well, WellName, false)) {
          refusals.Add(line, 0, {}, {},
                       "begins another well section, of the well " + well + ", where the first names " + WellName +
                           ": a file's data blocks must log one well");
          return false;
        }
        break;
      }
      default:
        // Version, parameter and other-information sections repeated with
        // a block, and the other data sets of a LAS 3.0 file, say nothing
        // of the log's rows.
        Skip_Section();
    }
  }
  return false;
}

// Returns a view into WorkStr, good only until the next line is read. `pos` moves on to where the
// next value is looked for, and `start` is the index of this value's first character, from which
// messages get their column.
std::string_view TLASReader::Next_Field(std::size_t& pos, std::size_t& start) const {
  while (pos < WorkStr.size() && WorkStr[pos] == ' ') ++pos;
  start = pos;
  if (fDelimiter == ' ') {
    while (pos < WorkStr.size() && WorkStr[pos] != ' ') ++pos;
    return std::string_view(WorkStr).substr(start, pos - start);
  }
  size_t end = pos;
  bool quoted = false;
  if (end < WorkStr.size() && WorkStr[end] == '"') {
    // The delimiter is searched for only behind the closing quote. With commas, `"a, b" , 5` gives
    // `a, b` with `start` 1 and `pos` 8; a quote that is never closed takes the rest of the line.
    end = WorkStr.find('"', end + 1);
    quoted = end != std::string::npos;
    end = end == std::string::npos ? WorkStr.size() : end + 1;
  }
  end = std::min(WorkStr.find(fDelimiter, end), WorkStr.size());
  size_t last = end;
  while (last > pos && WorkStr[last - 1] == ' ') --last;
  std::string_view field = std::string_view(WorkStr).substr(pos, last - pos);
  // A quoted text may hold the delimiter; its value is what the quotes hold.
  if (quoted && field.size() >= 2 && field.back() == '"') {
    field = field.substr(1, field.size() - 2);
    ++start;
  }
  pos = end < WorkStr.size() ? end + 1 : end;
  return field;
}

// Splits one row into as many cells as there are curves, with the line and column of each. In a
// wrapped file it reads further lines itself until the depth step is complete, so WorkStr and
// fLine may have moved on when it returns.
bool TLASReader::Split_Row(TRawRow& cells, std::vector<long long>& lines, std::vector<std::size_t>& columns,
                           TRefusalList& refusals) {
  const size_t n = DataCols.size();
  cells = TRawRow(static_cast<int>(fLine));
  lines.clear();
  columns.clear();
  const long long first_line = fLine;
  // The line on which the row begins, for the depth warnings: after a wrapped row fLine is already
  // at its last line.
  fRowLine = first_line;
  size_t pos = 0;
  bool open = false;
  for (size_t i = 0; i < n; ++i) {
    while (pos < WorkStr.size() && WorkStr[pos] == ' ') ++pos;
    // With a delimiter, one that ends the line opens an empty value.
    if (pos >= WorkStr.size() && !open) {
      if (!fWrapped) {
        refusals.Add(fLine, static_cast<long long>(WorkStr.size()) + 1, DataCols[i]->Name, {},
                     "is missing: the row ends after " + std::to_string(i) + " of the " + std::to_string(n) +
                         " curves' values");
        return false;
      }
      ReadNextLine();
      // The file or the section ended in the middle of a depth step. WorkStr keeps what was met,
      // so that the caller can tell this from a fault within one line.
      if (WorkStr.empty() || WorkStr[0] == '~') {
        refusals.Add(first_line, 0, {}, {},
                     "begins a depth step that the file cuts short: it ends after " + std::to_string(i) + " of the " +
                         std::to_string(n) + " curves' values");
        return false;
      }
      pos = 0;
    }
    size_t start = 0;
    {
      const std::string_view field = Next_Field(pos, start);
      cells.Add_At(field, static_cast<int>(start) + 1);
    }
    // True when a delimiter was just stepped over, so that a value must follow. With three curves,
    // "1,2," has `pos` 4 at the end of the line and a comma before it: the third value is empty,
    // not missing.
    open = fDelimiter != ' ' && pos > start && pos <= WorkStr.size() && WorkStr[pos - 1] == fDelimiter;
    lines.push_back(fLine);
    columns.push_back(start + 1);
  }
  while (pos < WorkStr.size() && WorkStr[pos] == ' ') ++pos;
  // In a wrapped file too, the next depth step has to begin on a new line; values left on this one
  // are refused.
  if (pos < WorkStr.size()) {
    refusals.Add(fLine, static_cast<long long>(pos) + 1, {}, Trim_Text(std::string_view(WorkStr).substr(pos)),
                 "is more than the " + std::to_string(n) + " curves the header names");
    return false;
  }
  return true;
}

// Splits a row and turns its cells into numbers, one for each curve. False means that a refusal
// was added and the row must not be used, even though `row` may be filled.
bool TLASReader::ReadRow(std::vector<double>& row, bool raw, TRefusalList& refusals) {
  const size_t n = DataCols.size();
  row.resize(n);
  const bool split = Split_Row(fCells, fCellLines, fColumns, refusals);
  // A row with values beyond the curves still has its curves' read, so
  // that the user learns of every problem of the row at once.
  if (!split && fCells.Size() < n) return false;
  bool whole = split;
  for (size_t i = 0; i < n; ++i) {
    const TLASColVar& curve = *DataCols[i];
    const std::string_view field = fCells.Text(i);
    const long long line = fCellLines[i], column = static_cast<long long>(fColumns[i]);
    double v = NullVal;
    if (!Parse_Las_Number(field, v) || !std::isfinite(v)) {
      v = NullVal;
      // A text curve's values are no numbers; any other curve's must be.
      if (!curve.Text) {
        refusals.Add(line, column, curve.Name, std::string(field), "is not a number");
        whole = false;
      }
    }
    // A difference below 1E-300 amounts to equality for ordinary values. The depth is tested
    // before nulls are converted, as afterwards it could no longer be recognised as null.
    if (i == 0 && whole && std::fabs(v - NullVal) < 1E-300) {
      refusals.Add(line, column, curve.Name, std::string(field),
                   "is the file's null value: the row has no depth");
      whole = false;
    }
    // GetMinMaxVals asks for raw rows so that nulls keep the value it compares them with.
    if (!raw && ConvertNullVals && std::fabs(v - NullVal) < 1E-300) v = NullConversion;
    row[i] = v;
  }
  return whole;
}

// Hands each row to `row_read` until the first refusal. After that the rows are still checked, so
// that the message covers the later problems too, but none is passed on.
void TLASReader::Read_Data_Rows(bool raw, const std::function<void(std::vector<double>&)>& row_read) {
  TRefusalList refusals(fLASFilename);
  std::vector<double> row;
  for (;;) {
    ReadNextLine();
    if (WorkStr.empty()) break;
    if (WorkStr[0] == '~') {
      if (!Next_Data_Block(refusals)) break;
      continue;
    }
    if (ReadRow(row, raw, refusals)) {
      if (refusals.Empty()) row_read(row);
    } else if (fWrapped && (WorkStr.empty() || WorkStr[0] == '~')) {
      // The cut-short step has already read the end of the file or the next title, and its refusal
      // is noted; another ReadNextLine would lose that title.
      break;
    }
  }
  refusals.Refuse_If_Any();
}

// Gives the rows as text cells without judging whether they are numbers, and joins the rows of
// repeated data blocks into one group. False means that there is no data section.
bool TLASReader::Read_Raw_Rows(TRawGroup& group) {
  Warnings.clear();
  group = TRawGroup();
  group.Name = "Curves";
  for (const auto& curve : DataCols) group.Titles.push_back(curve->Name);
  // Closes the file however the method is left, by an exception too. It refers to the member, so
  // it closes the file that Open_Data_Section opens after this point.
  struct TClose {
    std::unique_ptr<TLineSource>& file;
    ~TClose() { file.reset(); }
  } close{fLASfile};
  if (!Open_Data_Section()) return false;
  group.Line = group.Titles_Line = fLine;
  TRefusalList refusals(fLASFilename);
  std::vector<double> depths;
  std::vector<long long> lines;
  for (;;) {
    ReadNextLine();
    if (WorkStr.empty()) break;
    if (WorkStr[0] == '~') {
      if (!Next_Data_Block(refusals)) break;
      continue;
    }
    if (Split_Row(fCells, fCellLines, fColumns, refusals)) {
      double depth = 0;
      // Only rows with a readable, non-null depth take part in the depth check; the others still
      // go into the group for the validation to judge.
      if (Parse_Las_Number(fCells.Text(0), depth) && std::fabs(depth - NullVal) >= 1E-300) {
        depths.push_back(depth);
        lines.push_back(fRowLine);
      }
      if (refusals.Empty()) group.Rows.push_back(fCells);
    } else if (fWrapped && (WorkStr.empty() || WorkStr[0] == '~')) {
      break;
    }
  }
  // Refusals come before the depth check, so warnings are made only for data that was read whole.
  refusals.Refuse_If_Any();
  Check_Depth_Steps(depths, lines);
  return true;
}

bool TLASReader::GetMinMaxVals(bool IgnoreNulls) {
  struct TClose {
    std::unique_ptr<TLineSource>& file;
    ~TClose() { file.reset(); }
  } close{fLASfile};
  if (!Open_Data_Section()) return false;
  // The starting limits are reversed on purpose, so that the first value replaces both. A curve
  // with nothing but ignored nulls keeps Min 1E300 and Max -1E300.
  std::vector<double> minimum(DataCols.size(), 1E300), maximum(DataCols.size(), -1E300);
  Read_Data_Rows(true, [&](std::vector<double>& row) {
    for (size_t i = 0; i < DataCols.size(); ++i) {
      // A text curve's cells that are no numbers arrive as NullVal, so they are passed over here
      // as well.
      if (IgnoreNulls && row[i] == NullVal) continue;
      minimum[i] = std::min(minimum[i], row[i]);
      maximum[i] = std::max(maximum[i], row[i]);
    }
  });
  for (size_t i = 0; i < DataCols.size(); ++i) {
    DataCols[i]->Min = minimum[i];
    DataCols[i]->Max = maximum[i];
  }
  return true;
}

// The rows' own depths are what the import stores; a header that says
// otherwise is told, so that a log cut or spliced does not pass unseen.
void TLASReader::Check_Depth_Steps(const std::vector<double>& depths, const std::vector<long long>& lines) {
  if (depths.empty()) return;
  // The tolerance is 0.0001 plus a thousandth of the header's value: a STEP of 0.5 allows 0.0006,
  // and a STRT of 1000 allows about 1.
  const auto differs = [](double a, double b) { return std::fabs(a - b) > 1E-4 + 1E-3 * std::fabs(b); };
  if (differs(depths.front(), Start))
    Warnings.push_back(Format_Text("the first depth, %s on line %d, is not the header's STRT %s",
                                   Real_To_Full_Text(depths.front()), static_cast<int>(lines.front()),
                                   Real_To_Full_Text(Start)));
  if (differs(depths.back(), Stop))
    Warnings.push_back(Format_Text("the last depth, %s on line %d, is not the header's STOP %s",
                                   Real_To_Full_Text(depths.back()), static_cast<int>(lines.back()),
                                   Real_To_Full_Text(Stop)));
  // With a STEP of 0 there is no fixed spacing to compare with.
  if (Step == 0) return;
  size_t first = 0, count = 0;
  // For STEP 0.5 and depths 100, 100.5, 102 and 102.5, only k = 2 differs; the warning counts 1 of
  // 3 steps and names 102 after 100.5. Starting at 1 keeps `first - 1` a valid index.
  for (size_t k = 1; k < depths.size(); ++k)
    if (differs(depths[k] - depths[k - 1], Step) && count++ == 0) first = k;
  if (count > 0)
    Warnings.push_back(Format_Text("%d of the %d depth steps differ from the header's STEP %s, the first on line %d "
                                   "(%s after %s)",
                                   static_cast<int>(count), static_cast<int>(depths.size() - 1), Real_To_Full_Text(Step),
                                   static_cast<int>(lines[first]), Real_To_Full_Text(depths[first]),
                                   Real_To_Full_Text(depths[first - 1])));
}

// Fills Data row after row with the included curves in file order and returns the number of rows.
// With n included curves, curve j of row r is at Data[r * n + j].
int TLASReader::ExtractData(std::vector<double>& Data) {
  Data.clear();
  Warnings.clear();
  const int n = InclColCount();
  // One included curve alone gives no rows: there must be at least one beside it.
  if (n <= 1) return 0;
  fLine = 0;
  std::vector<size_t> chosen;
  for (size_t i = 0; i < DataCols.size(); ++i)
    if (DataCols[i]->Include) chosen.push_back(i);
  struct TClose {
    std::unique_ptr<TLineSource>& file;
    ~TClose() { file.reset(); }
  } close{fLASfile};
  if (!Open_Data_Section()) return 0;
  int count = 0;
  long long counter = -1;
  const int decimate = DecimateInterval < 1 ? 1 : DecimateInterval;
  std::vector<double> depths;
  std::vector<long long> lines;
  try {
    Read_Data_Rows(false, [&](std::vector<double>& row) {
      // Depths are noted for each row, before conversion, decimation and filter, because the
      // header's STRT, STOP and STEP describe the whole log in the file's own units.
      depths.push_back(row[0]);
      lines.push_back(fRowLine);
      ++counter;
      // `counter` is 0 for the first row, so that row is kept; an interval of 3 keeps rows 0, 3
      // and 6. Rows are counted before the depth filter.
      if (counter % decimate != 0) return;
      // Conversion comes before the filter, so FilterMin and FilterMax are compared with converted
      // depths.
      if (ConvertDepths) row[0] *= DepthConversion;
      if (FilterDepths && (row[0] > FilterMax || row[0] < FilterMin)) return;
      for (size_t i : chosen) Data.push_back(row[i]);
      ++count;
    });
  } catch (...) {
    // Rows appended before the failure are dropped, so the caller is not left with part of a log.
    Data.clear();
    throw;
  }
  Check_Depth_Steps(depths, lines);
  return count;
}
