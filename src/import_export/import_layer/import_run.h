#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/import_report.h"
#include "import_export/import_layer/import_rows.h"
#include "import_export/import_layer/row_validation.h"

class TDbConnection;
class TdmLoad;

// The import layer: how every borehole import brings a file into the project
// database, so that data enter right or not at all.
//
//   1. Read.     The format's reader (import_formats.h) turns the whole file
//                into groups of raw rows, or raises EImportFault when the
//                file cannot be read whole (missing, a folder, empty, cut
//                short, a quote or a block left open, a row with too few or
//                too many fields). Such a file imports nothing.
//   2. Choose.   The import's target says, group by group, what the group
//                becomes and which fields its rows are read into
//                (TImportTarget::Prepare_Group with a TRowRules: for each
//                field its caption, its kind from the database schema
//                (TSchemaFields), whether it may be blank, and its cell). A
//                mapping the user did not tick is a field with no cell, or a
//                group the target leaves out: it is never written.
//   3. Validate. Every cell is read by its field's kind in the file's
//                notation (TImportNotation). A cell that does not read makes
//                its row a bad row, named with file, line, column and value;
//                so does a row the target refuses (TImportTarget::Check_Row).
//                By default one bad row refuses the whole file; with
//                Skip_Bad_Rows (or the window's answer to Ask_Skip_Bad_Rows)
//                the bad rows are left out and reported with their count.
//                A file with no good row imports nothing.
//   4. Write.    Only now, in one transaction on the loader's connection,
//                the target writes the good rows (TImportTarget::Write_Group,
//                walking TImportRows); the type tables and the schema change
//                inside that transaction too, so that a failure leaves the
//                project as it was. A borehole's group that the project
//                holds rows of already is skipped, added to or replaced as
//                TImportWrite::Existing says. Any failure (a refused
//                statement, a full disk, a cancel) undoes the whole file and
//                says why.
//   5. Tell.     The outcome goes through one channel (TImportReport): on
//                screen in the window, on stderr with the script's line in a
//                script (an error failing the script), and always in
//                ImportError.log.
//
// Progress and the cancel flag are served for every row of every phase and
// for every file of a run of several (TImportOptions::File_Index).
//
// To move an import onto the layer: give its format a row in
// Import_Formats() (or use one there), write a TImportTarget whose
// Prepare_Group builds the rules of each group from the schema and whose
// Write_Group writes the rows through TdmLoad, read the options of the
// command into a TImportOptions at the command layer, and call Run_Import.

// What an import does with the rows the project already holds of a group
// (a borehole's lithology, a borehole's values of one track): keep them and
// leave the file's out, add the file's beside them, or put the file's in
// their place. In a script: the setting BM_EXCHANGE EXISTING_DATA (0, 1, 2;
// default 0, Skip).
enum class TExistingData { Skip = 0, Create = 1, Replace = 2 };

// A group of rows of one borehole that the project has already.
struct TExistingGroup {
  std::string Borehole;  // its name in the project
  std::string Group;     // "Lithology", "I-Data Gold"
};

struct TImportOptions {
  TReadOptions Read;
  TImportNotation Notation;
  // Leave the bad rows out and import the rest; otherwise one bad row
  // refuses the file.
  bool Skip_Bad_Rows = false;
  // The window's question whether to leave the bad rows out, given their
  // count and the first of them; unset (a script): Skip_Bad_Rows holds.
  std::function<bool(std::size_t count, const std::vector<std::string>& first)> Ask_Skip_Bad_Rows;
  // The setting that skips bad rows in a script, named when a file is
  // refused for them ("BM_EXCHANGE SKIP_BAD_ROWS").
  std::string Skip_Setting;
  TExistingData Existing_Data = TExistingData::Skip;
  // The window's question for a group the project holds rows of; setting
  // `for_all` makes the answer hold for the rest of the file. Unset (a
  // script): Existing_Data holds.
  std::function<TExistingData(const TExistingGroup& group, bool& for_all)> Ask_Existing_Data;
  // In a script, the settings that would have the kept data replaced,
  // named when a re-import leaves groups as they were.
  std::string Existing_Hint;
  // The file's place in a run of several files, for the gauge: file
  // File_Index (from 0) of File_Count.
  int File_Index = 0, File_Count = 1;
};

// What writers share during one file's transaction.
class TImportWrite {
 public:
  TImportWrite(const TImportOptions& options, TImportReport& report) : m_options(options), m_report(report) {}

  // What to do with the rows the project holds of this group: the window's
  // answer, asked once per group (or once for all), or the options' setting.
  TExistingData Existing(const TExistingGroup& group);
  TImportReport& Report() { return m_report; }
  const TImportOptions& Options() const { return m_options; }
  // Rows written into the project, as the outcome counts them.
  void Count_Written(std::size_t rows = 1) { m_written += rows; }
  std::size_t Written() const { return m_written; }
  // The groups Existing() kept as the project holds them, in file order, as
  // "borehole: group", with what writers kept themselves (Keep), so that a
  // re-import that changed nothing says so.
  const std::vector<std::string>& Kept() const { return m_kept; }
  void Keep(std::string what) { m_kept.push_back(std::move(what)); }

 private:
  const TImportOptions& m_options;
  TImportReport& m_report;
  std::map<std::string, TExistingData> m_answers;
  bool m_for_all = false;
  TExistingData m_all = TExistingData::Skip;
  std::size_t m_written = 0;
  std::vector<std::string> m_kept;
};

// Whether the borehole holds rows of the table (of one type, when a type
// column is given): the test before a writer asks Existing() about a group.
bool Holds_Rows(TDbConnection& connection, const std::string& table, int bh, const std::string& type_column = {},
                int type = -1);

// The good rows of one group as a writer walks them, in file order, each
// with its fields read as the group's rules say. Next() reports progress and
// raises EZardozAbort when the cancel flag is set.
class TImportRows {
 public:
  TImportRows(const TRawFile& file, const TRawGroup& group, const TRowRules& rules, const std::vector<bool>& good,
              const TImportOptions& options, TImportWrite& write);

  // The next good row; false after the last.
  bool Next();
  const TFieldValue& operator[](std::size_t field) const { return m_values[field]; }
  const std::vector<TFieldValue>& Values() const { return m_values; }
  const TRawRow& Row() const { return m_group.Rows[m_at]; }
  // "blocks.txt, line 12", for messages about the current row, or about
  // the row given to Failed_At.
  std::string Place() const;
  // A writer that hands the database its rows a group at a time names the
  // row the database refused: by then the walk may be some rows further.
  void Failed_At(int line) { m_failed_line = line; }
  // The good rows of the group.
  std::size_t Count() const { return m_count; }
  TImportWrite& Write() { return m_write; }
  const TRawGroup& Group() const { return m_group; }
  // The rules the group's fields are read by, as the target prepared them.
  const TRowRules& Rules() const { return m_rules; }

 private:
  const TRawFile& m_file;
  const TRawGroup& m_group;
  const TRowRules& m_rules;
  const std::vector<bool>& m_good;
  const TImportOptions& m_options;
  TImportWrite& m_write;
  std::vector<TFieldValue> m_values;
  std::size_t m_at = static_cast<std::size_t>(-1);
  std::size_t m_count = 0, m_done = 0;
  int m_failed_line = 0;
};

// What an import supplies: what each group becomes, and its writing.
class TImportTarget {
 public:
  virtual ~TImportTarget() = default;
  // Fills the rules of the fields the group's rows are read by; false
  // leaves the group out (not a group this import takes, or one the user
  // did not tick). The file is read whole when this is asked.
  virtual bool Prepare_Group(const TRawFile& file, const TRawGroup& group, TRowRules& rules) = 0;
  // Where a taken group comes among the others (lowest first; equal ones
  // in file order): the order they are checked and written in.
  virtual int Group_Order(const TRawGroup&) const { return 0; }
  // A row whose cells all read but that the target cannot take (its
  // borehole is neither in the project nor in the file): false with the
  // reason makes it a bad row. Asked in group order, so that a group can
  // take note of what its good rows bring for the groups after it.
  virtual bool Check_Row(const TRawGroup&, const std::vector<TFieldValue>&, std::string&) { return true; }
  // As Check_Row, given the raw row as well, for a target whose own reader
  // knows more of a row than its cells tell (a record the reader found
  // wrong in itself); by default Check_Row decides.
  virtual bool Check_Raw_Row(const TRawGroup& group, const TRawRow&, const std::vector<TFieldValue>& values,
                             std::string& reason) {
    return Check_Row(group, values, reason);
  }
  // Writes the group's good rows, inside the file's one transaction. An
  // exception undoes the whole file.
  virtual void Write_Group(TImportRows& rows) = 0;
  // After the last group, still inside the file's one transaction: what the
  // written rows change elsewhere in the project (the value ranges of the
  // types they use), so that it is undone with them and costs no commit of
  // its own.
  virtual void Before_Commit() {}
  // After the transaction was committed: what the import does outside the
  // database (project settings, pick lists on another connection), which
  // must not happen for a file that was undone.
  virtual void After_Commit() {}
};

struct TImportOutcome {
  // The file's rows are in the project (its transaction was committed).
  bool Imported = false;
  bool Cancelled = false;
  std::size_t Rows_Read = 0, Rows_Written = 0, Rows_Skipped = 0;
  // Why nothing was imported (as the report told it).
  std::string Reason;
};

// Runs the five steps above for one file: `format` reads it, `target`
// writes it through the loader module's connection. The outcome has been
// reported through `report` when this returns; nothing raises but the
// errors of the program itself.
TImportOutcome Run_Import(const TImportFormat& format, const std::string& file, TImportTarget& target,
                          const TImportOptions& options, TdmLoad& loader, TImportReport& report);
// The same with the file read by `read` in place of the format's reader (a
// workbook its caller has open already), after the same check of the file.
TImportOutcome Run_Import(const TImportFormat& format, const std::string& file, const std::function<TRawFile()>& read,
                          TImportTarget& target, const TImportOptions& options, TdmLoad& loader,
                          TImportReport& report);
// Steps 2 to 5 for a file already read (by a reader of its own, or made
// in memory); raw.File names it in the messages.
TImportOutcome Import_Raw_File(const TRawFile& raw, TImportTarget& target, const TImportOptions& options,
                               TdmLoad& loader, TImportReport& report);
// The same on a connection of the caller's (the project module's own, or a
// test's), which takes the file's one transaction.
TImportOutcome Import_Raw_File(const TRawFile& raw, TImportTarget& target, const TImportOptions& options,
                               TDbConnection& connection, TImportReport& report);
// The same for a target that keeps its rows outside the project database (a
// datasheet, datasheet_target.h): its Write_Group fills a store of its own,
// which its Before_Commit puts in place; a failure before then leaves
// nothing of the file anywhere.
TImportOutcome Import_Raw_File(const TRawFile& raw, TImportTarget& target, const TImportOptions& options,
                               TImportReport& report);
// Step 1 alone: the layer's check of the file, then `read`; false with the
// refusal reported and in `outcome` when the file cannot be read whole.
bool Read_Import_File(const TImportFormat& format, const std::string& file, const std::function<TRawFile()>& read,
                      TImportReport& report, TRawFile& raw, TImportOutcome& outcome);
