#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "import_export/import_layer/import_rows.h"

// Well-log files in the Log ASCII Standard (LAS), versions 1.2, 2.0 and 3.0:
// the header is parsed into its items, curves and comment lines when a file
// name is set; the data section is read anew on request, for the curves'
// ranges or for the rows of the chosen curves. The reader knows nothing of
// the project database or the datasheet. Files are read as UTF-8 (after a
// mark, if any) or UTF-16 (by its mark or its zero bytes); a header text
// that is not UTF-8 is the legacy code page. A file may hold several data
// blocks of the same curves and well, each a curve section and a data
// section (a log written in runs): their rows are read one after the other.

// A fatal error in a file's header.
class ELASException : public EOvError {
 public:
  using EOvError::EOvError;
};

// The depth unit of a file.
enum TUnits { tuFeet, tuMeters, tuUnknown };

// One header line: "MNEM.UNIT VALUE : DESCRIPTION".
class TLASVar {
 public:
  explicit TLASVar(const std::string& line);
  virtual ~TLASVar() = default;

 protected:
  // With dotted_mnemonic (curve lines) the mnemonic may hold periods.
  TLASVar(const std::string& line, bool dotted_mnemonic);

 public:

  std::string Name;   // mnemonic
  std::string Units;  // may be empty
  std::string Value;  // for a curve: its API code
  std::string Desc;
  // Where an importer puts the item; "Comments" until one chooses.
  std::string FieldName = "Comments";
  bool Include = false;
  std::string Section;  // "Well", "Params" or "Curves"
};

// One curve line, with its range once the data section was scanned.
class TLASColVar : public TLASVar {
 public:
  explicit TLASColVar(const std::string& line);

  int Id = 0;  // point-type id given by the bulk importer
  double Min = -1E300;
  double Max = 1E300;
  // A curve of texts (a LAS 3.0 string format such as {S}): its values are
  // no numbers, and they read as the file's null value.
  bool Text = false;
};

class TLASReader {
 public:
  TLASReader();
  ~TLASReader();
  TLASReader(const TLASReader&) = delete;
  TLASReader& operator=(const TLASReader&) = delete;

  // Resets and parses the header of the file; the same name again parses
  // nothing. Raises ELASException for a fatal header error (what was parsed
  // until then stays) and EOsError when the file cannot be read.
  void Set_Filename(const std::string& file_name);
  const std::string& Filename() const { return fLASFilename; }
  bool Wrapped() const { return fWrapped; }
  // Curves whose Include is set, the depth among them.
  int InclColCount() const;

  // Every curve's Min and Max from the data section, all curves, raw
  // values; with IgnoreNulls the file's null value counts for none. False
  // when the file has no data section. A data section that cannot be read
  // whole is refused as ExtractData refuses it.
  bool GetMinMaxVals(bool IgnoreNulls);
  // The kept rows of the chosen curves, in curve order, one double per
  // value, into Data (emptied first); returns the rows. With only the depth
  // chosen, 0 and nothing. The whole data section is read first: a row with
  // fewer or more values than the file has curves, a value that is no
  // number, a depth that is missing or the null value, and a wrapped depth
  // step cut short by the end of the file refuse the file (EImportFault,
  // every problem with its line, column and curve), and Data stays empty.
  int ExtractData(std::vector<double>& Data);
  // Every depth step of the data section as a row of raw cells for the
  // import layer (import_rows.h): one cell per curve as the file writes it,
  // on the line the step begins, in a group titled by the curve mnemonics.
  // No value is read as a number here, but the depths are, as far as they
  // read, for the header checks that go to Warnings. A step that ends
  // before the last curve or holds more values, and a wrapped step cut
  // short, refuse the file (EImportFault). False when the file has no data
  // section.
  bool Read_Raw_Rows(TRawGroup& group);
  // What the last ExtractData or Read_Raw_Rows found that does not stop the import but that
  // the user should know: a header STRT, STOP or STEP that the rows' depths
  // do not follow.
  std::vector<std::string> Warnings;

  // The text of an error code.
  static std::string Error_Text(int code);

  std::string WellName;
  double Version = 0;
  double Start = 0, Stop = 0, Step = 0;
  double NullVal = -999.25;
  bool FilterDepths = false;
  double FilterMin = 0, FilterMax = 0;
  bool ConvertDepths = false;
  double DepthConversion = 1.0;
  bool ConvertNullVals = false;
  double NullConversion = 0;
  int DecimateInterval = 1;
  int ErrorCode = 0;
  TUnits DepthUnit = tuUnknown;
  // Lines of the other-information section.
  std::vector<std::string> Comments;
  // Well and parameter items in file order.
  std::vector<std::unique_ptr<TLASVar>> WellIdent;
  // Curves in file order; the first is the depth.
  std::vector<std::unique_ptr<TLASColVar>> DataCols;

 private:
  class TLineSource;

  std::string WorkStr;
  bool fWrapped = false;
  // What separates the data values: blanks, or in LAS 3.0 the DLM item's
  // comma or tab.
  char fDelimiter = ' ';
  int fLine = 0;
  int fErrorLine = 0;
  long long fRowLine = 0;  // where the row read last begins
  std::string fLASFilename;
  std::unique_ptr<TLineSource> fLASfile;

  void Reset();
  void Set_Error(int code);
  bool Fatal() const { return ErrorCode >= 100; }
  bool Version3() const;
  void ReadLine();
  void ReadNextLine();
  bool At_End() const;
  char Section_Kind(const std::string& line) const;
  void Read_Version_Section();
  void Read_Well_Section();
  void Read_Param_Section();
  void Read_Curve_Section();
  void Read_Other_Section();
  std::string Header_Line() const;
  // At a section line after a data section: reads on to the next data
  // section of the file's curves (true) or the end of the file (false).
  // Another curve section must name the first one's curves, and another
  // well section its well, or the rows would join a log they do not
  // belong to: such a section goes to refusals, and the file ends there.
  bool Next_Data_Block(TRefusalList& refusals);
  void Skip_Section();
  bool Open_Data_Section();
  // One value per curve into row; false when the row cannot be read whole
  // (its problems go to refusals) or at an end of the file that cuts a
  // wrapped depth step short.
  bool ReadRow(std::vector<double>& row, bool raw, TRefusalList& refusals);
  // The values of the depth step that begins on the current line as texts,
  // one per curve, each with its line and character column; false when the
  // step cannot be read whole (its problem goes to refusals): it ends before
  // the last curve (cells then holds fewer), or holds more values.
  bool Split_Row(TRawRow& cells, std::vector<long long>& lines, std::vector<std::size_t>& columns,
                 TRefusalList& refusals);
  TRawRow fCells;
  std::vector<long long> fCellLines;
  std::vector<std::size_t> fColumns;
  // The next value's text of the current line from pos, which moves past it.
  std::string_view Next_Field(std::size_t& pos, std::size_t& start) const;
  // Reads every row of the data section, handing each readable one on;
  // refuses the file when a row could not be read.
  void Read_Data_Rows(bool raw, const std::function<void(std::vector<double>&)>& row_read);
  void Check_Depth_Steps(const std::vector<double>& depths, const std::vector<long long>& lines);
};
