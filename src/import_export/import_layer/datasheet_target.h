#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coords/units.h"
#include "import_export/import_layer/import_run.h"

class TDataGator;
class TSuperGrid;

// The datasheet as the target of an import, as a table of the project is:
// the same reading of the whole file first, the same check of every cell by
// its column's kind, the same refusal with file, line and column, and the
// same one outcome on screen, on a script's stderr and in ImportError.log.
//
// The file's rows go into a fresh sheet, never among the rows the sheet
// held: only when every row read (or the bad ones were left out on the
// user's word) does the fresh sheet take the place of the user's one, as an
// untitled sheet, so that a refused or cancelled file leaves the sheet as it
// was and a later Save cannot overwrite the file an earlier sheet came from.
//
// To put a reader into the datasheet on the layer: read the file into a
// TRawFile (a row of Import_Formats(), or a reader of its own that raises
// EImportFault for a file it cannot read whole), say for each group which
// columns of the sheet its cells fill (Sheet_Columns), and call
// Import_Into_Sheet.

// One column of the sheet an import fills.
struct TSheetColumn {
  // Row 0 of the sheet.
  std::string Title;
  // The column's kind (datasheet/column_types.h) and unit; the units row
  // shows the unit. A column given a unit and no kind takes the unit's kind.
  std::int32_t Type = 0;
  TOV_Units Unit = Units_Undefined;
  // How the file's cell is read: which cell (Cell), as what (Kind), whether
  // it may be blank (Required); Caption defaults to the title. A Real or
  // Integer cell that reads is written with the sheet's decimal separator;
  // every other cell as the file writes it.
  TFieldRule Field;
};

// The kind a cell of a sheet column of that type is read by: numbers for
// the measured kinds (coordinates, elevations, areas, volumes, masses,
// densities, transmissivities), dates for DATE, true or false for BOOLEAN,
// text for the rest.
TValueKind Sheet_Column_Kind(std::int32_t column_type);

class TDatasheetTarget : public TImportTarget {
 public:
  // `sheet` is the user's datasheet: it is not touched until the file's
  // rows are all in the fresh sheet.
  explicit TDatasheetTarget(TSuperGrid& sheet);
  ~TDatasheetTarget() override;

  // The columns the group's cells fill, in sheet order from column 2; false
  // (or no column) leaves the group out. Every group taken must give the
  // same number of columns: their rows follow each other in the one sheet.
  virtual bool Sheet_Columns(const TRawFile& file, const TRawGroup& group, std::vector<TSheetColumn>& columns) = 0;

  // The groups taken and those left out, by name, in file order, for the
  // note that says which worksheets were read.
  const std::vector<std::string>& Taken_Groups() const { return m_taken; }
  const std::vector<std::string>& Left_Groups() const { return m_left; }
  // The data rows the sheet holds after the import.
  std::int32_t Rows_Written() const { return m_rows; }

  bool Prepare_Group(const TRawFile& file, const TRawGroup& group, TRowRules& rules) final;
  void Write_Group(TImportRows& rows) final;
  void Before_Commit() override;

 private:
  TSuperGrid& m_sheet;
  std::unique_ptr<TSuperGrid> m_fresh;
  // The columns of the first group taken: they define the sheet.
  std::vector<TSheetColumn> m_columns;
  std::string m_first_group;
  std::vector<std::string> m_taken, m_left;
  std::int32_t m_rows = 0;
};

// The import log of a run that has none of its own, on ImportError.log in
// the project folder, while it lives: for a caller that reports more about
// the file (the worksheets it read) beside the import's own outcome.
class TSheetImportLog {
 public:
  TSheetImportLog();
  ~TSheetImportLog();
  TSheetImportLog(const TSheetImportLog&) = delete;
  TSheetImportLog& operator=(const TSheetImportLog&) = delete;

 private:
  bool m_own = false;
};

// Reads `file` with the format's reader (or `read`, when given), after the
// layer's check of the file (named, there, not a folder, not empty, of the
// format), and imports it into the target's sheet as Import_Into_Sheet does
// with a file read already.
TImportOutcome Import_Into_Sheet(const TImportFormat& format, const std::string& file, TDatasheetTarget& target,
                                 const TImportOptions& options, TImportReport& report,
                                 const std::function<TRawFile()>& read = {});
// Steps 2 to 5 of the layer for a file read already. The outcome is in the
// report, and in ImportError.log in the project folder when the run has no
// import log of its own.
TImportOutcome Import_Into_Sheet(const TRawFile& raw, TDatasheetTarget& target, const TImportOptions& options,
                                 TImportReport& report);

// An import whose sheet holds cells it computes from the file's values
// (positions in other units, colours, symbols, labels): `fill` reads the
// file with its format's reader (raising EImportFault for a file it cannot
// read whole) and writes the sheet into a sheet of its own from its first
// data row, each column defined with its title, kind and unit; it returns
// how many rows it wrote. Those rows go onto the layer as the file's rows:
// each column keeps its title, kind and unit and every cell the text the
// import made, and the user's sheet is replaced only when the whole file
// was read, as Import_Into_Sheet does.
TImportOutcome Import_Computed_Into_Sheet(const TImportFormat& format, const std::string& file, TSuperGrid& sheet,
                                          const std::function<std::int32_t(TSuperGrid& computed)>& fill);
// The same for a datasheet tool: its sheet is the target and, when the file
// read whole, the tool ends as on a new sheet (Finalize); false when the
// file was refused or the run cancelled (reported already).
bool Import_Into_Tool_Sheet(TDataGator& tool, const TImportFormat& format, const std::string& file,
                            const std::function<std::int32_t(TSuperGrid& computed)>& fill);

// A table into the datasheet: each group's columns are its titles (without
// titles, the sheet's column numbers), as wide as its widest row. Without a
// units row every column is text; with one (Take_Units_Rows), each column
// is read by the kind of the unit or kind its units row names.
class TTableSheetTarget : public TDatasheetTarget {
 public:
  using TDatasheetTarget::TDatasheetTarget;
  // Takes the first row of every group as its units row: unit identifiers
  // (XY_UTM_METERS) or kind names (DATE), blank for text. Raises
  // EImportFault, naming the place, for a group without rows and for a name
  // that is neither a unit nor a kind: a units row that is not there (the
  // first data row read as units) must not pass as one.
  void Take_Units_Rows(TRawFile& raw);
  bool Sheet_Columns(const TRawFile& file, const TRawGroup& group, std::vector<TSheetColumn>& columns) override;

 private:
  // Per group, by its place in the file: the units of its columns.
  std::vector<std::vector<std::pair<std::int32_t, TOV_Units>>> m_units;
};
