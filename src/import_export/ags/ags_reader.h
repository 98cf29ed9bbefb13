#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "import_export/exchange/import_readers.h"
#include "import_export/exchange/input_block.h"

class TdmAGS;

// Readers of AGS 3 and AGS 4 files. An AGS file is a text of groups, each a
// table: a group line names it, a heading line names its columns, a units
// line (and in AGS 4 a types line) describes them, and data lines hold the
// rows; fields are comma-separated and quoted.
//
//   AGS 3:  "**HOLE"                      AGS 4:  "GROUP","LOCA"
//           "*HOLE_ID","*HOLE_NATE"               "HEADING","LOCA_ID","LOCA_NATE"
//           "<UNITS>","m"                         "UNIT","","m"
//           "BH1","523145.00"                     "TYPE","ID","2DP"
//           "<CONT>","more text"                  "DATA","BH1","523145.00"
//
// The reader holds the whole file as lines and reads any one group on
// demand into its block; the groups of the file's own dictionary (ABBR,
// DICT, UNIT, TYPE, CODE) are merged into the AGS dictionary when the groups
// are listed. Problems with single lines go to the import error reporter
// with the line number and the group, and reading goes on.

// The block of one group: the input block with each column's unit and
// (AGS 4) data type beside its title.
class TInputBlockAgs : public TInputBlock {
 public:
  void Clear() override;
  // A new row of these cells, read from that line of the file (from 1);
  // while the block has no titles its column count grows to the widest row.
  void AddRow(std::vector<std::string> cells, int line = 0);
  std::vector<std::string> ColUnits;
  std::vector<std::string> ColTypes;
  // The file line of each row, so that what is wrong with a row can say
  // where it stands: " (group GEOL, line 28)"; empty for a line of 0.
  std::vector<int> RowLines;
  std::string Where(int row) const;
};

class TAGSReader : public TCustomASCIIReader {
 public:
  // The heading that names the borehole of every row.
  std::string BhRefName;
  // One description per entry of AvailableBlocks, in the same order.
  std::vector<std::string> AvailableDescription;
  // The dictionary the reader merges into and describes groups from; none
  // is allowed (groups are then described by their names).
  TdmAGS* Dictionary = nullptr;
  virtual int Version() const = 0;

  TInputBlockAgs& AgsBlock() { return static_cast<TInputBlockAgs&>(Block()); }

  void FirstBlock() override;
  bool FindBlock(const std::string& BlockName) override;
  bool NextBlock() override;
  void GetAvailableBlocks() override;

  // A date of the file: "dd/mm/yyyy" and "mm/dd/yyyy" by position, a format
  // that begins "yyyy-mm-dd" as ISO 8601, any other (the empty text
  // included) in the user's date format. Raises EConvertError when the
  // value does not convert.
  static double FixDateTime(const std::string& fmt, const std::string& val);

  // The description the file's own ABBR group (AGS 3: CODE, for CNMT_TYPE)
  // gives that code of that heading, or empty. The file's abbreviations
  // name its codes even where the shipped dictionary, whose entries the
  // merge keeps, gives the same code another meaning. Filled by
  // GetAvailableBlocks.
  std::string FileAbbrDesc(const std::string& heading, const std::string& code) const;

  // The lines of the file, read once by CreateAgsReader when it told the
  // version from them, so that the file is not read a second time.
  void Use_Lines(std::vector<std::string> lines);

  // The file line (from 1) of the last line read.
  int Line_Number() const { return fLineIndex + 1; }

  // The fields of one line: split at commas outside double quotes, each
  // trimmed and unquoted, "" inside quotes standing for one quote.
  // `unclosed` is set when a quoted field runs to the end of the line;
  // `stray`, when given, when text follows a field's closing quote (a quote
  // inside the field that was not doubled).
  static std::vector<std::string> Split_Line(const std::string& line, bool& unclosed, bool* stray = nullptr);

  // What keeps the file from being read whole by the rules of its version,
  // each with its group and line: a quote left open or not doubled, a
  // group of one name twice, a heading twice in a group, a unit or type
  // line of another width than the headings, a data row of another width;
  // in AGS 4 also a group without its HEADING, UNIT or TYPE line and a line
  // whose descriptor is none of GROUP, HEADING, UNIT, TYPE and DATA. An
  // import refuses such a file whole. Found once per file.
  const std::vector<std::string>& Structure_Faults();

 protected:
  std::unique_ptr<TInputBlock> Make_Block() override;
  virtual bool Is_Group_Line(const std::string& line) const = 0;
  virtual std::string Group_Name(const std::string& line) const = 0;
  // Reads the lines of the current group into the block.
  virtual void ReadBlockLines() = 0;
  virtual void AddBlockLine(std::vector<std::string>& fields) = 0;
  // The lines of a group up to the next group line, each split and handed
  // to AddBlockLine; `join_comma_ended` holds a comma-ended line for the
  // next (AGS 3).
  void read_group_lines(bool join_comma_ended);
  // The display name of the expected entry of that group, or empty.
  std::string expected_title(const std::string& group) const;
  // A problem with the current line, reported with its line and group.
  void report_line(int severity, const std::string& caption, const std::string& text);
  void check_unit_count(const char* when);

 private:
  void merge_dictionary_group(const std::string& group);
  void merge_dict_rows();
  std::set<std::string> fReported;
  bool fScanned = false;
  std::vector<std::string> fStructureFaults;
  struct TFileAbbr {
    std::string Heading, Code, Desc;
  };
  std::vector<TFileAbbr> fFileAbbrs;
};

class TAGS3Reader : public TAGSReader {
 public:
  TAGS3Reader();
  int Version() const override { return 3; }

 protected:
  bool Is_Group_Line(const std::string& line) const override;
  std::string Group_Name(const std::string& line) const override;
  void ReadBlockLines() override;
  void AddBlockLine(std::vector<std::string>& fields) override;
};

class TAGS4Reader : public TAGSReader {
 public:
  TAGS4Reader();
  int Version() const override { return 4; }

 protected:
  bool Is_Group_Line(const std::string& line) const override;
  std::string Group_Name(const std::string& line) const override;
  void ReadBlockLines() override;
  void AddBlockLine(std::vector<std::string>& fields) override;
};

// The reader of the file's version, with its file name set and the
// dictionary switched to that version; none for a file that does not
// exist. Raises "The file is not an AGS file." for any other text.
std::unique_ptr<TAGSReader> CreateAgsReader(const std::string& file_name, TdmAGS* dictionary);
