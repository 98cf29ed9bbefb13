/*
 * Turns the lines of an AGS 3 or AGS 4 file into blocks of titles, units and rows, and feeds the
 * file's own abbreviations, units, types and headings to the dictionary. CreateAgsReader chooses
 * the dialect from the first quoted line and hands the lines over. GetAvailableBlocks then scans
 * the whole file, merging the administration groups and listing the data groups. A group is read
 * by FindBlock and NextBlock, which pass through read_group_lines to the dialect's AddBlockLine.
 * These methods share one cursor, fLineIndex, and one current block, so each read replaces the
 * last. Structure_Faults walks the lines by its own index and leaves the cursor alone.
 */
#include "import_export/ags/ags_reader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "import_export/ags/ags_dm.h"
#include "import_export/exchange/error_obj.h"
#include "platform/text_lines.h"

namespace {

bool ags_same(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// What each group of the file's own administration is, and what reading
// it does: the data groups are every other one.
enum class TSpecial { None, ReadPast, Abbr, Dict, Unit, Type, Code, Ignored };

// The two flags say in which version the name is an administration group; in the other it is an
// ordinary data group. CODE, for example, is merged from an AGS 3 file but offered for import from
// an AGS 4 one.
struct TSpecialGroup {
  const char* Name;
  const char* Title;
  TSpecial Action;
  bool Ags3, Ags4;
};

// ReadPast groups are still split line by line, so their malformed lines get reported, but nothing
// of them is merged. Ignored groups are neither read nor offered.
constexpr TSpecialGroup Special_Groups[] = {
    {"PROJ", "Project Information", TSpecial::ReadPast, true, true},
    {"TRAN", "Transmission Information", TSpecial::ReadPast, false, true},
    {"FILE", "Associated Files", TSpecial::ReadPast, true, true},
    {"ABBR", "Abbreviation Definitions", TSpecial::Abbr, true, true},
    {"DICT", "User Defined Groups and Headings", TSpecial::Dict, true, true},
    {"UNIT", "Definition of Units", TSpecial::Unit, true, true},
    {"TYPE", "Definition of Data Types", TSpecial::Type, false, true},
    {"CODE", "Chemical Testing Codes", TSpecial::Code, true, false},
    {"LBSG", "", TSpecial::Ignored, false, true},
    {"STND", "", TSpecial::Ignored, false, true},
};

// Null means a data group. Any version but 3 is judged by the AGS 4 flags.
const TSpecialGroup* special_group(const std::string& name, int version) {
  for (const TSpecialGroup& group : Special_Groups)
    if ((version == 3 ? group.Ags3 : group.Ags4) && ags_same(group.Name, name)) return &group;
  return nullptr;
}

// Reads `count` digits at `from`; `value` is the whole text and serves only the message. The
// length is tested before substr, so a text that is too short ends in EConvertError like any other
// bad date.
int to_int(const std::string& text, std::size_t from, std::size_t count, const std::string& value) {
  int number = 0;
  if (from + count > text.size() || !Try_Val_Integer(text.substr(from, count), number))
    throw EConvertError("'" + value + "' is not a valid date");
  return number;
}

double encode_date(int year, int month, int day, const std::string& value) {
  double date = 0;
  if (!Try_Encode_Date(year, month, day, date)) throw EConvertError("'" + value + "' is not a valid date");
  return date;
}

// "yyyy-mm-dd", optionally followed by "T" or a blank and "hh:mm" or
// "hh:mm:ss", and a zone the date-time keeps as written.
double iso_date_time(const std::string& value) {
  const std::string text = Trim_Text(value);
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') throw EConvertError("'" + value + "' is not a valid date");
  double date = encode_date(to_int(text, 0, 4, value), to_int(text, 5, 2, value), to_int(text, 8, 2, value), value);
  if (text.size() == 10) return date;
  // In "2021-03-04T10:30:15" the T is at index 10 and the colons are at 13 and 16. Sixteen
  // characters are the least that hold the hour and the minute.
  if ((text[10] != 'T' && text[10] != ' ') || text.size() < 16 || text[13] != ':')
    throw EConvertError("'" + value + "' is not a valid date");
  // Seconds count only when a second colon and two more characters are there. "2021-03-04T10:30Z"
  // therefore gives 10:30:00, and whatever follows the time is not looked at.
  const int seconds = text.size() >= 19 && text[16] == ':' ? to_int(text, 17, 2, value) : 0;
  double time = 0;
  if (!Try_Encode_Time(to_int(text, 11, 2, value), to_int(text, 14, 2, value), seconds, 0, time))
    throw EConvertError("'" + value + "' is not a valid time");
  return Combine_Date_Time(date, time);
}

}  // namespace

// ---------------------------------------------------------------- block

void TInputBlockAgs::Clear() {
  TInputBlock::Clear();
  ColUnits.clear();
  ColTypes.clear();
  // RowLines runs parallel to the block's rows, so it must be emptied together with them or Where
  // would name lines of an earlier group.
  RowLines.clear();
}

// Adds one row and remembers its file line for Where. ColCount follows the widest row only while
// there are no titles: rows of 3 and 5 cells make it 5, but once headings are read their number
// stands.
void TInputBlockAgs::AddRow(std::vector<std::string> cells, int line) {
  // Taken before the move, which leaves `cells` without its contents.
  const int count = static_cast<int>(cells.size());
  append_row() = std::move(cells);
  RowLines.push_back(line);
  SetLineWidth(count);
  if (ColTitles.empty() && count > ColCount) ColCount = count;
}

std::string TInputBlockAgs::Where(int row) const {
  const int line = row >= 0 && row < static_cast<int>(RowLines.size()) ? RowLines[static_cast<std::size_t>(row)] : 0;
  return " (group " + Name + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ")";
}

// ---------------------------------------------------------------- reader

std::unique_ptr<TInputBlock> TAGSReader::Make_Block() { return std::make_unique<TInputBlockAgs>(); }

// Cuts one line into fields, one per pass of the loop. The line `"A","say ""hi""",` gives A, say
// "hi" and an empty third field. A blank line gives no fields at all, which callers test before
// they touch fields[0]. `unclosed` and `stray` speak for the line as a whole, not for a certain
// field.
std::vector<std::string> TAGSReader::Split_Line(const std::string& line, bool& unclosed, bool* stray) {
  unclosed = false;
  if (stray) *stray = false;
  std::vector<std::string> fields;
  const std::size_t n = line.size();
  std::size_t i = 0;
  if (Trim_Text(line).empty()) return fields;
  for (;;) {
    while (i < n && is_blank(line[i])) ++i;
    std::string field;
    if (i < n && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        if (line[i] == '"') {
          // A doubled quote stands for one quote in the text and does not end the field, so both
          // characters are consumed here.
          if (i + 1 < n && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        field += line[i++];
      }
      if (!closed) unclosed = true;
      // Text between the closing quote and the next comma stays with the field.
      std::string rest;
      while (i < n && line[i] != ',') rest += line[i++];
      // For `"12" pipe",` the field closes after 12 and the rest is trimmed, which makes the field
      // 12pipe" and sets `stray`.
      rest = Trim_Text(rest);
      if (stray && !rest.empty()) *stray = true;
      field += rest;
    } else {
      while (i < n && line[i] != ',') field += line[i++];
      field = Trim_Text(field);
    }
    fields.push_back(std::move(field));
    if (i >= n) break;
    ++i;  // the comma
    if (i >= n) {
      fields.emplace_back();  // a comma at the end leaves an empty last field
      break;
    }
  }
  return fields;
}

// Entries read "title=group": "Lithology=GEOL" gives Lithology for GEOL. A group not listed has an
// empty title, and progress lines then show its code.
std::string TAGSReader::expected_title(const std::string& group) const {
  for (const std::string& entry : ExpectedBlocks) {
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos && ags_same(entry.substr(equals + 1), group)) return entry.substr(0, equals);
  }
  return {};
}

// The key is the caption and the line number, without the text, so a second problem with the same
// caption on the same line is not reported. With no ErrorObj the message goes to the log.
void TAGSReader::report_line(int severity, const std::string& caption, const std::string& text) {
  // A group is read again for every table that imports it: its problems are
  // reported the first time.
  if (!fReported.insert(caption + "\n" + std::to_string(Line_Number())).second) return;
  const std::string where = " (group " + Block().Name + ", line " + std::to_string(Line_Number()) + ")";
  if (ErrorObj)
    ErrorObj->ReportError(static_cast<TErrorSeverity>(severity), caption, text + where, -1);
  else
    Zardoz_Log_Line(caption + ": " + text + where);
}

// Fewer units than headings is accepted: with 5 headings and 3 units, two empty units are added so
// that every column has one. More units than headings is reported and the list is kept as read.
void TAGSReader::check_unit_count(const char* /*when*/) {
  TInputBlockAgs& block = AgsBlock();
  const int units = static_cast<int>(block.ColUnits.size());
  if (units > block.ColCount)
    report_line(esError, "Column Mismatch", std::to_string(block.ColCount) + " headings, " + std::to_string(units) + " units");
  else
    block.ColUnits.resize(static_cast<std::size_t>(block.ColCount));
}

void TAGSReader::FirstBlock() {
  if (!FileIsOpen) Open_File();
  fLineIndex = -1;
}

// Searches from the top whatever was read before, so of two groups with the same name the first is
// found.
bool TAGSReader::FindBlock(const std::string& BlockName) {
  if (!FileIsOpen) Open_File();
  fLineIndex = -1;
  std::string line;
  while (Read_Line(line)) {
    if (Is_Group_Line(line) && ags_same(Group_Name(line), BlockName)) {
      // Steps back onto the group line, because NextBlock must read that line again to get the
      // name.
      --fLineIndex;
      return true;
    }
  }
  return false;
}

// Expects the cursor just before a group line, where FindBlock and read_group_lines leave it; any
// other line there gives false. The title is set before ReadBlockLines because the progress
// message shows it.
bool TAGSReader::NextBlock() {
  if (!TCustomReader::NextBlock()) return false;
  std::string line;
  if (!Read_Line(line) || !Is_Group_Line(line)) return false;
  TInputBlockAgs& block = AgsBlock();
  block.Name = Group_Name(line);
  block.Title = expected_title(block.Name);
  ReadBlockLines();
  return true;
}

// Reads up to the next group line or the end of the file. Each complete line is split and passed
// to the dialect's AddBlockLine, which decides whether it is headings, units or data.
void TAGSReader::read_group_lines(bool join_comma_ended) {
  TInputBlockAgs& block = AgsBlock();
  Zardoz_Show_Line("Reading " + (block.Title.empty() ? block.Name : block.Title) + " data...");
  std::string line, held;
  auto add = [&](const std::string& text) {
    bool unclosed = false;
    std::vector<std::string> fields = Split_Line(text, unclosed);
    if (unclosed) {
      report_line(esError, "Malformed Line", "A quoted field is not closed: " + text);
    }
    if (!fields.empty()) AddBlockLine(fields);
  };
  while (Read_Line(line)) {
    if (Is_Group_Line(line)) {
      // The next group's line is given back, so that whoever reads on finds it.
      --fLineIndex;
      break;
    }
    // Lines that do not start with a quote are passed over. An empty line leaves here too, since
    // line[0] of an empty string is the null character, so back() below never meets one.
    if (line[0] != '"') continue;
    if (join_comma_ended && line.back() == ',') {
      // `"*HOLE_ID","*GEOL_TOP",` followed by `"*GEOL_BASE"` becomes one line of three titles. Any
      // number of comma-ended lines can pile up before the one that completes them.
      held += line;
      continue;
    }
    if (!held.empty()) {
      line = held + line;
      held.clear();
    }
    add(line);
  }
  // A comma-ended line at the end of the group has no line to join.
  if (!held.empty()) add(held);
  // Covers groups that had no unit line, so that ColUnits can be indexed by any column below
  // ColCount.
  if (static_cast<int>(block.ColUnits.size()) < block.ColCount) block.ColUnits.resize(static_cast<std::size_t>(block.ColCount));
}

// Rebuilds the lists from nothing and merges the administration groups in file order. It must run
// before FileAbbrDesc can answer, since fFileAbbrs is filled only through this scan.
void TAGSReader::GetAvailableBlocks() {
  AvailableBlocks.clear();
  AvailableDescription.clear();
  fFileAbbrs.clear();
  if (Dictionary) Dictionary->CloseAbbrHdng();
  if (!FileIsOpen) Open_File();
  fLineIndex = -1;
  std::string line;
  while (Read_Line(line)) {
    if (!Is_Group_Line(line)) continue;
    const std::string name = Group_Name(line);
    // An AGS 3 line `"**?ABBR"` also yields the name ABBR, but it is not the bare group line and
    // so is listed as data.
    const TSpecialGroup* special = special_group(name, Version());
    // In AGS 3 only the bare group line marks the administration groups.
    if (special && Version() == 3 && !ags_same(line, "\"**" + std::string(special->Name) + "\"")) special = nullptr;
    if (!special) {
      AvailableBlocks.push_back(name);
      continue;
    }
    // Nothing has to be skipped by hand: the group's remaining lines are no group lines, and the
    // loop passes over them.
    if (special->Action == TSpecial::Ignored) continue;
    TInputBlockAgs& block = AgsBlock();
    block.Clear();
    block.Name = name;
    block.Title = special->Title;
    ReadBlockLines();
    merge_dictionary_group(special->Name);
    block.Clear();
  }
  fLineIndex = -1;
  // Done after the scan, so that a group described by the file's own DICT is found even when DICT
  // stands behind it. The descriptions run parallel to AvailableBlocks, with the name filling in
  // where there is none.
  for (const std::string& name : AvailableBlocks) {
    const TAgsGroup* group = Dictionary && Dictionary->cnAGS.Connected() ? Dictionary->FindGroup(name) : nullptr;
    AvailableDescription.push_back(group && !group->Desc.empty() ? group->Desc : name);
  }
  Zardoz_Close();
}

// Takes over lines already in memory. Marking the file open keeps the methods here from calling
// Open_File on it.
void TAGSReader::Use_Lines(std::vector<std::string> lines) {
  ASCIIFile = std::move(lines);
  fLineIndex = -1;
  FileIsOpen = true;
}

namespace {

// The headings of a group as the scan of the file's structure follows it.
struct TScanGroup {
  std::string Name;
  int Line = 0;
  // Zero means the line has not been met yet, which works because file lines are counted from 1.
  int Heading_Line = 0, Unit_Line = 0, Type_Line = 0;
  // The number of headings; in AGS 4 it leaves out the descriptor, as do the row counts compared
  // with it.
  std::size_t Headings = 0;
};

// A heading given twice in one heading line: the first repeat, or empty.
std::string repeated_heading(const std::vector<std::string>& titles) {
  // Compares in upper case, so Geol_Top repeats GEOL_TOP. Empty titles are never taken as repeats.
  std::set<std::string> seen;
  for (const std::string& title : titles)
    if (!title.empty() && !seen.insert(Upper_Case(title)).second) return title;
  return {};
}

}  // namespace

// Checks the layout of the whole file once and keeps the result; later calls return the same list.
// One pass follows the current group and compares each line with what that group has shown so far.
// AGS 3 files get fewer checks: their data rows and missing heading or unit lines are not judged.
const std::vector<std::string>& TAGSReader::Structure_Faults() {
  if (fScanned) return fStructureFaults;
  fScanned = true;
  if (!FileIsOpen) Open_File();
  std::vector<std::string>& faults = fStructureFaults;
  const bool ags4 = Version() == 4;
  std::map<std::string, int> group_lines;
  std::optional<TScanGroup> group;
  // "group GEOL, line 28: ", or the line alone before the first group.
  auto at = [&](int line) {
    return (group ? "group " + group->Name + ", " : std::string()) + "line " + std::to_string(line) + ": ";
  };
  // AGS 4 wants each group's HEADING, UNIT and TYPE lines before its data.
  auto close_group = [&] {
    // Before the first group line there is nothing to close.
    if (!group || !ags4) return;
    const std::string where = at(group->Line) + "the group has no ";
    if (group->Heading_Line == 0) faults.push_back(where + "HEADING line");
    if (group->Unit_Line == 0) faults.push_back(where + "UNIT line");
    if (group->Type_Line == 0) faults.push_back(where + "TYPE line");
  };
  std::string held;
  int held_line = 0;
  for (std::size_t index = 0; index < ASCIIFile.size(); ++index) {
    const int line = static_cast<int>(index) + 1;
    std::string text = Trim_Text(ASCIIFile[index]);
    if (text.empty()) continue;
    if (text[0] != '"') {
      if (ags4) faults.push_back(at(line) + "the line is not a row of quoted fields");
      continue;
    }
    if (Is_Group_Line(text)) {
      // The old group must be judged before emplace replaces it with a fresh one whose line
      // numbers are all zero.
      close_group();
      group.emplace();
      group->Name = Group_Name(text);
      group->Line = line;
      // emplace keeps the entry already there, so a third appearance of a group also points to the
      // first line.
      const auto [first, added] = group_lines.emplace(Upper_Case(group->Name), line);
      if (!added)
        faults.push_back(at(line) + "the group is in the file a second time (first at line " +
                         std::to_string(first->second) + ")");
      held.clear();
      continue;
    }
    // AGS 3 joins a comma-ended line to the next, as its reading does.
    if (!ags4 && text.back() == ',') {
      if (held.empty()) held_line = line;
      held += text;
      continue;
    }
    int from = line;
    if (!held.empty()) {
      text = held + text;
      from = held_line;
      held.clear();
    }
    bool unclosed = false, stray = false;
    std::vector<std::string> fields = Split_Line(text, unclosed, &stray);
    if (unclosed) faults.push_back(at(from) + "a quote opened here is not closed");
    else if (stray) faults.push_back(at(from) + "a quote inside a field is not doubled");
    if (fields.empty()) continue;
    if (!group) {
      faults.push_back(at(from) + "the line comes before the first group");
      continue;
    }
    std::string descriptor = ags4 ? Upper_Case(fields[0]) : std::string();
    // With the descriptor gone, the fields line up with the headings in number and position.
    if (ags4) fields.erase(fields.begin());
    // AGS 3 has no descriptors, so the first line whose first field starts with a star is the
    // heading line. Later starred lines count as data, and only AGS 4 can reach the fault for a
    // second heading line.
    const bool heading_line = ags4 ? descriptor == "HEADING"
                                   : group->Heading_Line == 0 && !fields[0].empty() && fields[0][0] == '*';
    if (heading_line) {
      if (group->Heading_Line > 0) {
        faults.push_back(at(from) + "a second heading line (the first at line " + std::to_string(group->Heading_Line) +
                         ")");
        continue;
      }
      if (!ags4)
        for (std::string& title : fields) {
          if (!title.empty() && title[0] == '*') title.erase(0, 1);
          if (!title.empty() && title[0] == '?') title.erase(0, 1);
        }
      group->Heading_Line = from;
      // Later unit, type and data lines of this group are measured against this number.
      group->Headings = fields.size();
      if (const std::string twice = repeated_heading(fields); !twice.empty())
        faults.push_back(at(from) + "the heading " + twice + " is in the group twice");
      continue;
    }
    const bool units = ags4 ? descriptor == "UNIT" : Texts_Equal(fields[0], "<UNITS>", false);
    if (units || descriptor == "TYPE") {
      const char* what = units ? (ags4 ? "UNIT" : "<UNITS>") : "TYPE";
      int& seen = units ? group->Unit_Line : group->Type_Line;
      // AGS 4 wants exactly as many entries as headings. In AGS 3 fewer are accepted, and the
      // <UNITS> mark itself fills the first column, so the counts compare directly.
      if (group->Heading_Line == 0) {
        faults.push_back(at(from) + "the " + what + " line comes before the headings");
      } else if (ags4 ? fields.size() != group->Headings : fields.size() > group->Headings) {
        faults.push_back(at(from) + "the " + what + " line has " + std::to_string(fields.size()) +
                         " entries where the group has " + std::to_string(group->Headings) + " headings");
      }
      // Recorded even when the line was faulty, so that close_group does not also call it missing.
      seen = from;
      continue;
    }
    if (!ags4) continue;  // an AGS 3 data or <CONT> line
    if (descriptor != "DATA") {
      faults.push_back(at(from) + "the descriptor \"" + descriptor +
                       "\" is none of GROUP, HEADING, UNIT, TYPE and DATA");
      continue;
    }
    if (group->Heading_Line == 0) {
      faults.push_back(at(from) + "a DATA row comes before the headings");
    } else if (fields.size() != group->Headings) {
      faults.push_back(at(from) + "the row has " + std::to_string(fields.size()) + " fields where the group has " +
                       std::to_string(group->Headings) + " headings");
    }
  }
  // The last group has no group line after it to close it.
  close_group();
  return faults;
}

// The first definition in the file wins; an empty text means the file has none for this heading
// and code.
std::string TAGSReader::FileAbbrDesc(const std::string& heading, const std::string& code) const {
  for (const TFileAbbr& abbr : fFileAbbrs)
    if (ags_same(abbr.Heading, heading) && ags_same(abbr.Code, code)) return abbr.Desc;
  return {};
}

// Works in two steps: the file's abbreviations go into the reader's own list even without a
// dictionary, and then a connected dictionary gets the rows. `group` is the name from
// Special_Groups, so the exact comparisons hold however the file spells it. Except for DICT, cells
// are taken by position, not by title.
void TAGSReader::merge_dictionary_group(const std::string& group) {
  const TInputBlockAgs& block = AgsBlock();
  const int rows = block.LineCount();
  for (int r = 0; r < rows; ++r) {
    // The reader's own list takes an abbreviation only with a description, while the dictionary
    // below also takes one without. AGS 3 chemical codes are filed as abbreviations of the heading
    // CNMT_TYPE.
    if (group == "ABBR" && !block.Cell(r, 0).empty() && !block.Cell(r, 1).empty() && !block.Cell(r, 2).empty())
      fFileAbbrs.push_back({block.Cell(r, 0), block.Cell(r, 1), block.Cell(r, 2)});
    else if (group == "CODE" && !block.Cell(r, 0).empty() && !block.Cell(r, 1).empty())
      fFileAbbrs.push_back({"CNMT_TYPE", block.Cell(r, 0), block.Cell(r, 1)});
  }
  if (!Dictionary || !Dictionary->cnAGS.Connected()) return;
  if (group == "ABBR") {
    for (int r = 0; r < rows; ++r)
      if (!block.Cell(r, 0).empty() && !block.Cell(r, 1).empty())
        Dictionary->InsertAbbr(block.Cell(r, 0), block.Cell(r, 1), block.Cell(r, 2));
  } else if (group == "UNIT") {
    for (int r = 0; r < rows; ++r)
      if (!block.Cell(r, 0).empty()) Dictionary->InsertUnit(block.Cell(r, 0), block.Cell(r, 1));
  } else if (group == "TYPE") {
    for (int r = 0; r < rows; ++r)
      if (!block.Cell(r, 0).empty()) Dictionary->InsertType(block.Cell(r, 0), block.Cell(r, 1));
  } else if (group == "CODE") {
    for (int r = 0; r < rows; ++r)
      if (!block.Cell(r, 0).empty()) Dictionary->InsertAbbr("CNMT_TYPE", block.Cell(r, 0), block.Cell(r, 1));
  } else if (group == "DICT") {
    merge_dict_rows();
  }
}

// Adds the groups and headings the file defines for itself. Entries the dictionary already knows
// are left as they are, so a file can extend it here but not redefine it.
void TAGSReader::merge_dict_rows() {
  const TInputBlockAgs& block = AgsBlock();
  auto column = [&](const char* title) {
    for (std::size_t c = 0; c < block.ColTitles.size(); ++c)
      if (ags_same(Trim_Text(block.ColTitles[c]), title)) return static_cast<int>(c);
    return -1;
  };
  const int desc_column = column("DICT_DESC"), parent_column = column("DICT_PGRP");
  // Without descriptions the file's own groups and headings are known by
  // their codes only, and the tracks they become are named by them.
  if (desc_column < 0 && block.LineCount() > 0)
    report_line(esWarning, "Dictionary",
                "The DICT group has no heading DICT_DESC: the file's own groups and headings get no description");
  Dictionary->Groups();
  Dictionary->Units();
  Dictionary->Types();
  std::string current_name;
  // Minus one means no group is selected yet. The id is kept between rows, so a run of headings of
  // one group looks the group up once.
  std::int32_t current_id = -1;
  for (int r = 0; r < block.LineCount(); ++r) {
    const std::string& type = block.Cell(r, 0);
    const std::string& group = block.Cell(r, 1);
    const std::string& heading = block.Cell(r, 2);
    if (type == "GROUP") {
      const TAgsGroup* found = Dictionary->FindGroup(group);
      current_id = found ? found->Id
                         : Dictionary->InsertGroup(group, desc_column >= 0 ? Trim_Text(block.Cell(r, desc_column)) : "",
                                                   parent_column >= 0 ? Trim_Text(block.Cell(r, parent_column)) : "");
      current_name = group;
      // The field table must follow each change of group, before FindField and InsertField work on
      // its headings.
      Dictionary->SetFieldTable(current_id);
    } else if (type == "HEADING") {
      // A heading may belong to a group the dictionary already has, without a GROUP row of its
      // own. If the group is known nowhere, the exception ends the merge at this row.
      if (current_id < 0 || !ags_same(group, current_name)) {
        const TAgsGroup* found = Dictionary->FindGroup(group);
        if (!found) throw EOvError("DICT_GRP='" + group + "' must exist or be defined in DICT block. ");
        current_id = found->Id;
        current_name = group;
        Dictionary->SetFieldTable(current_id);
      }
      if (Trim_Text(heading).empty() || Dictionary->FindField(heading)) continue;
      // The name starts as the third cell, so a DICT group without titles still gets its headings
      // in; a DICT_HDNG column then sets it by title.
      std::string name = Trim_Text(heading), stat, desc, exmp;
      // Left unset when the file names a unit or type the dictionary does not know; the heading is
      // inserted all the same.
      std::optional<std::int32_t> unit, dtype;
      // Only the headings the group's HEADING line gave: a DICT group
      // without one has titles for none of its columns.
      for (std::size_t c = 2; c < block.ColTitles.size(); ++c) {
        const std::string title = Trim_Text(block.ColTitles[c]);
        const std::string cell = Trim_Text(block.Cell(r, static_cast<int>(c)));
        if (ags_same(title, "DICT_HDNG")) name = cell;
        else if (ags_same(title, "DICT_DESC")) desc = cell;
        else if (ags_same(title, "DICT_STAT")) stat = cell;
        else if (ags_same(title, "DICT_EXMP")) exmp = cell;
        else if (ags_same(title, "DICT_UNIT")) {
          if (const TAgsUnit* found = Dictionary->FindUnit(cell)) unit = found->Id;
        } else if (ags_same(title, "DICT_DTYP")) {
          if (const TAgsType* found = Dictionary->FindType(cell)) dtype = found->Id;
        }
      }
      Dictionary->InsertField(name, stat, desc, exmp, current_id, unit, dtype);
    } else {
      // The type is compared exactly, so "Heading" ends up here. The row is reported and the merge
      // goes on with the next.
      if (ErrorObj)
        ErrorObj->ReportError(esError, "Dictionary Type",
                              "DICT_TYPE must be 'GROUP' or 'HEADING'.  (group DICT, row " + std::to_string(r + 1) + ": '" +
                                  type + "')",
                              -1);
    }
  }
}

// The format decides which digits are which: "04/03/2021" is 4 March as dd/mm/yyyy and 3 April as
// mm/dd/yyyy. A text that cannot be converted raises EConvertError.
double TAGSReader::FixDateTime(const std::string& fmt, const std::string& val) {
  if (fmt == "dd/mm/yyyy")
    return encode_date(to_int(val, 6, 4, val), to_int(val, 3, 2, val), to_int(val, 0, 2, val), val);
  if (fmt == "mm/dd/yyyy")
    return encode_date(to_int(val, 6, 4, val), to_int(val, 0, 2, val), to_int(val, 3, 2, val), val);
  // Only the first ten characters of the format are compared, so formats that go on with a time
  // come here too.
  if (fmt.compare(0, 10, "yyyy-mm-dd") == 0) return iso_date_time(val);
  double value = 0;
  int status = 0;
  Text_To_DateTime_Status(Trim_Text(val), value, status);
  if (status != 0) throw EConvertError("'" + val + "' is not a valid date and time");
  return value;
}

// ---------------------------------------------------------------- AGS 3

TAGS3Reader::TAGS3Reader() {
  BhRefName = "HOLE_ID";
  ExpectedBlocks = {"Lith Type=CNMT", "Location=HOLE", "Lithology=GEOL", "Interval=SAMP", "Point=ICCT", "Aquifer=MONP"};
}

// Heading lines begin with a quote and a single star, so they do not match.
bool TAGS3Reader::Is_Group_Line(const std::string& line) const { return line.compare(0, 3, "\"**") == 0; }

// Gives GEOL for both `"**GEOL"` and `"**?GEOL"`. Call it only on a line Is_Group_Line accepted,
// since the name is cut from the fourth character on.
std::string TAGS3Reader::Group_Name(const std::string& line) const {
  const std::size_t end = line.find('"', 3);
  std::string name = line.substr(3, end == std::string::npos ? std::string::npos : end - 3);
  if (!name.empty() && name[0] == '?') name.erase(0, 1);
  return name;
}

void TAGS3Reader::ReadBlockLines() { read_group_lines(true); }

// The order of the tests matters: a starred first field means headings only while the block has no
// titles, and whatever is neither <UNITS> nor <CONT> becomes a row.
void TAGS3Reader::AddBlockLine(std::vector<std::string>& fields) {
  TInputBlockAgs& block = AgsBlock();
  if (block.ColTitles.empty() && !fields[0].empty() && fields[0][0] == '*') {
    for (std::string& title : fields) {
      if (!title.empty() && title[0] == '*') title.erase(0, 1);
      if (!title.empty() && title[0] == '?') title.erase(0, 1);
      // An empty title stops the reading of the group, since columns are found by their titles.
      if (title.empty()) throw EOvError("Column title was empty for block \"" + block.Title + "\".");
    }
    block.ColTitles = fields;
    block.ColCount = static_cast<int>(fields.size());
    block.SetLineWidth(block.ColCount);
  } else if (ags_same(fields[0], "<UNITS>")) {
    block.ColUnits = fields;
    // The <UNITS> mark stands in the first column's place. Blanking it, not erasing it, keeps each
    // unit under its heading.
    block.ColUnits[0].clear();
    check_unit_count("units");
  } else if (ags_same(fields[0], "<CONT>")) {
    // A continuation before the first row has nothing to continue.
    if (block.LineCount() == 0) return;
    // The continuation's text is appended to the same column of the last row, with nothing put
    // between: "Brown sandy" and " CLAY" become "Brown sandy CLAY". Empty fields add nothing, and
    // a row that is too short is widened first.
    std::vector<std::string>& row = block.Lines.back();
    for (std::size_t i = 1; i < fields.size(); ++i) {
      if (fields[i].empty()) continue;
      if (row.size() <= i) row.resize(i + 1);
      row[i] += fields[i];
    }
    block.SetLineWidth(static_cast<int>(row.size()));
  } else {
    block.AddRow(std::move(fields), Line_Number());
  }
}

// ---------------------------------------------------------------- AGS 4

TAGS4Reader::TAGS4Reader() {
  BhRefName = "LOCA_ID";
  ExpectedBlocks = {"Aquifer Type=Aquifer_Units",   "Lith Type=Lith_Units",    "Strat Type=Strat_Units",
                    "Well Const Type=WellConst_Units", "TmInterval Type=T-Data_Titles", "Interval Type=I-Data_Titles",
                    "IText Type=I-Text_Titles",     "Point Type=P-Data_Titles", "PText Type=P-Text_Titles",
                    "Location=LOCA",                "Comments=Comments",       "Orientation=Orientation",
                    "Lithology=GEOL",               "Stratigraphy=Stratigraphy", "TmInterval=T-Data",
                    "Interval=SAMP",                "IText=I-Text",            "Point=ICCT",
                    "PText=P-Text",                 "Fracture=Fractures",      "Vector=Vectors",
                    "RockColor=RockColor",          "Aquifer=MONP",            "Symbol=Symbols",
                    "Pattern=Patterns",             "Bitmap=Bitmaps",          "Well Construction=WellConstruction"};
}

bool TAGS4Reader::Is_Group_Line(const std::string& line) const { return line.compare(0, 7, "\"GROUP\"") == 0; }

// The first field is the word GROUP itself, the second the name; a line without a second field
// gives an empty name.
std::string TAGS4Reader::Group_Name(const std::string& line) const {
  bool unclosed = false;
  const std::vector<std::string> fields = Split_Line(line, unclosed);
  return fields.size() > 1 ? fields[1] : std::string();
}

// Lines are not joined here, so a comma at the end of a row leaves an empty last field.
void TAGS4Reader::ReadBlockLines() { read_group_lines(false); }

void TAGS4Reader::AddBlockLine(std::vector<std::string>& fields) {
  TInputBlockAgs& block = AgsBlock();
  // A copy, because erasing the first field moves the others down into its place.
  const std::string descriptor = fields[0];
  fields.erase(fields.begin());
  if (ags_same(descriptor, "HEADING")) {
    block.ColTitles = fields;
    block.ColCount = static_cast<int>(fields.size());
    block.SetLineWidth(block.ColCount);
  } else if (ags_same(descriptor, "UNIT")) {
    block.ColUnits = fields;
    check_unit_count("units");
  } else if (ags_same(descriptor, "TYPE")) {
    block.ColTypes = fields;
    // Shorter unit lines were already filled up by check_unit_count, so a difference here means no
    // unit line came before this one, as in "5 headings, 0 units", or it was too long.
    if (block.ColUnits.size() != block.ColTitles.size())
      report_line(esError, "Column Mismatch",
                  std::to_string(block.ColTitles.size()) + " headings, " + std::to_string(block.ColUnits.size()) + " units");
  } else {
    // A row of the wrong width is reported but still added, with the cells it has. Without
    // headings there is nothing to measure it against.
    if (!block.ColTitles.empty() && static_cast<int>(fields.size()) != block.ColCount) {
      const std::string counts =
          std::to_string(block.ColCount) + " headings, " + std::to_string(fields.size()) + " values";
      report_line(esError, "Column Mismatch", counts);
    }
    block.AddRow(std::move(fields), Line_Number());
  }
}

// ---------------------------------------------------------------- factory

std::unique_ptr<TAGSReader> CreateAgsReader(const std::string& file_name, TdmAGS* dictionary) {
  // The error_code form does not throw. A missing file gives a null reader, while a file that is
  // there but is not AGS raises EOvError.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error)) return nullptr;
  std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  std::size_t at = 0;
  while (at < lines.size() && !(lines[at].size() > 1 && lines[at][0] == '"')) ++at;
  // The first quoted line must have another line after it and at least the eight characters
  // compared below.
  if (at + 1 >= lines.size() || lines[at].size() < 8) throw EOvError("The file is not an AGS file.");
  // Both marks are eight characters long: `"**PROJ"` and `"GROUP",`. An AGS 3 file must therefore
  // open with its PROJ group, while an AGS 4 file may open with any group.
  const std::string head = lines[at].substr(0, 8);
  std::unique_ptr<TAGSReader> reader;
  if (head == "\"**PROJ\"")
    reader = std::make_unique<TAGS3Reader>();
  else if (head == "\"GROUP\",")
    reader = std::make_unique<TAGS4Reader>();
  else
    throw EOvError("The file is not an AGS file.");
  reader->Set_File_Name(file_name);
  // Hands over the lines read for the test, so the file is not read from disk a second time.
  reader->Use_Lines(std::move(lines));
  reader->Dictionary = dictionary;
  // The dictionary must be on the file's version before GetAvailableBlocks looks up groups and
  // merges into it.
  if (dictionary) dictionary->SetVersion(reader->Version());
  return reader;
}
