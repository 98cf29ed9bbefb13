#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import_export/readers/read_refusal.h"
#include "import_export/vendor/ihs_records.h"

// The readers of the vendor well-data files. A reader yields the file well
// by well, each a list of records whose fields carry their line, column and
// raw text, and it writes nothing: the import reads the whole file once to
// find what it cannot read (then nothing is stored), and once more to store
// it. Everything a reader cannot read whole goes to its refusal list: a
// value its field cannot take, a quote left open, a well cut short, a
// header that does not match what the file holds, tops that no well takes.

// One well as its file gives it.
struct TVendorWell {
  std::string Name;    // the name the import gives it before the name fields apply
  long long Line = 0;  // where the well begins
  std::vector<std::unique_ptr<TCustomIhsRecord>> Records;
  // A well the file gives whole but whose values contradict each other (a
  // directional well whose offset exceeds its depth): it is not stored, and
  // the import reports it by its line as a well it could not write.
  std::string Problem;
};

struct TVendorReadSetup {
  std::string File;
  // The Kansas Geological Survey's tops list; empty when there is none.
  std::string TopsFile;
  // The user's field mapping of a record (the controller's SetLocRecVars).
  std::function<void(TCustomIhsRecord&)> Map;
  // A value read but taken as the format's convention allows, told to the
  // user (caption, message).
  std::function<void(const std::string&, const std::string&)> Warn;
};

class TVendorReader {
 public:
  // Reads the lines of the file (and of the tops list); a file that is
  // missing, empty or a folder is refused at once (EFileRefused).
  explicit TVendorReader(TVendorReadSetup setup);
  virtual ~TVendorReader() = default;
  TVendorReader(const TVendorReader&) = delete;
  TVendorReader& operator=(const TVendorReader&) = delete;

  // The next well; false after the last. Problems go to Refusals, and a
  // reader that can no longer tell where the next well begins ends there.
  virtual bool Next_Well(TVendorWell& well) = 0;
  // Problems only the end shows: called once Next_Well gave false.
  virtual void Finish() {}
  // What the file says of itself, for the progress window (IHS: its header).
  virtual std::vector<std::string> Description() const { return {}; }
  // Share of the file read, 0 to 1, for the progress gauge.
  double Done() const;
  std::size_t Line_Count() const { return fLines.size(); }

  TRefusalList Refusals;

 protected:
  TVendorReadSetup fSetup;
  std::vector<std::string> fLines;
  std::size_t fNext = 0;  // index of the next line to read

  long long Line_Number(std::size_t index) const { return static_cast<long long>(index) + 1; }
  bool Blank(std::size_t index) const;
  void Map(TCustomIhsRecord& record) const;
  // Post-processing of a record, a failure refused at its line.
  void Post_Process(TCustomIhsRecord& record, long long line);
  // The comma tokenizer reached the line's end only if the record took every value.
  void Check_No_More_Values(const TIhsTokenizer& tokenizer, const std::string& record);
  // The record took a value from every field: a line that ends before its
  // record's fields is cut short (or lost its values), never read as blanks.
  void Check_No_Missing_Values(const TIhsCommaTokenizer& tokenizer, std::size_t fields, const std::string& record);
  // A format without an end marker shows a file cut short only by its last
  // line, which has no line end then: the writers of these files end every line.
  void Check_Last_Line_End();
};

// The reader of a load type of the vendor imports (TVendorLoadType).
std::unique_ptr<TVendorReader> Make_Vendor_Reader(int load_type, TVendorReadSetup setup);
