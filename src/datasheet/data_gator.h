#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/command_type.h"
#include "coords/units.h"
#include "core/statistics_report.h"

class TSuperGrid;
class TDataGator;

// The grid rows [First, Last) of a block read ahead, and whether each row's
// cells read.
struct TGatorAhead {
  std::int32_t First = 0, Last = 0;
  std::vector<std::uint8_t> Read;
  // The place of `row` in the block; -1 when it was not read ahead.
  std::int64_t Place(std::int32_t row) const { return row >= First && row < Last ? row - First : -1; }
};

// The datasheet tool base: a tool declares the datasheet columns it reads as
// variables, then the row driver visits every switched-on, non-blank data
// row, reads all variables from it and hands the row to Process_Row when they
// all read. Columns are grid columns of the datasheet (column 1 is the row
// switch, data begin at column 2); column -1 stands for a constant.

class TGatorVariable {
 public:
  virtual ~TGatorVariable() = default;
  std::int32_t Column = -1;
  // A cell that does not read skips the row when set; otherwise it reads 0.
  bool Value_Required = false;
  // Whether the current row's cell read.
  bool Found = false;

  // Reads the cell of the row; false when the row is to be skipped.
  bool Read(TDataGator& tool, std::int32_t row);
  // The columns the variable reads, for the report of skipped rows.
  virtual std::vector<std::int32_t> Columns() const { return {Column}; }
  // Why the last cell that did not read was refused, when its text read
  // but could not be used (a coordinate that cannot be converted); empty
  // when the text itself did not read.
  virtual std::string Refusal() const { return {}; }
  // Reads the cells of the grid rows [first, last) on up to `threads`
  // threads, for the reads of those rows that follow; the row driver calls
  // it block by block. Only what a cell's text alone decides is read ahead:
  // the rest (units, coordinate conversion) stays with the read of the row.
  virtual void Read_Ahead(const TDataGator&, std::int32_t, std::int32_t, std::int32_t) {}

 protected:
  virtual bool Read_Cell(TDataGator& tool, std::int32_t row) = 0;
  virtual void Set_Constant() = 0;
  virtual void Set_Unread() = 0;
};

// A number, converted from its column's unit to Output_Unit when both are set
// and of one kind.
class TGatorReal : public TGatorVariable {
 public:
  double Value = 0;
  double Constant = 0;
  TOV_Units Output_Unit = Units_Undefined;
  void Read_Ahead(const TDataGator& tool, std::int32_t first, std::int32_t last, std::int32_t threads) override;

 protected:
  bool Read_Cell(TDataGator& tool, std::int32_t row) override;
  void Set_Constant() override { Value = Constant; }
  void Set_Unread() override { Value = 0; }

 private:
  // The numbers of the rows read ahead.
  TGatorAhead m_ahead;
  std::vector<double> m_ahead_value;
};

// X in Column and Y in Y_Column, converted from the X column's coordinate
// kind to Output_Unit. Hemisphere letters and bearings read as signed numbers.
class TGatorXY : public TGatorVariable {
 public:
  double X = 0, Y = 0;
  std::int32_t Y_Column = -1;
  TOV_Units Output_Unit = Units_Undefined;
  std::vector<std::int32_t> Columns() const override { return {Column, Y_Column}; }
  std::string Refusal() const override { return m_refusal; }
  void Read_Ahead(const TDataGator& tool, std::int32_t first, std::int32_t last, std::int32_t threads) override;

 protected:
  bool Read_Cell(TDataGator& tool, std::int32_t row) override;
  void Set_Constant() override { X = Y = 0; }
  void Set_Unread() override { X = Y = 0; }

 private:
  std::string m_refusal;
  // The pairs of the rows read ahead, before any conversion.
  TGatorAhead m_ahead;
  std::vector<double> m_ahead_x, m_ahead_y;
};

// A switch: a cell whose text begins with 1, T or Y (either case) reads
// true, any other text false; an empty cell does not read.
class TGatorBoolean : public TGatorVariable {
 public:
  bool Value = false;
  bool Constant = false;

 protected:
  bool Read_Cell(TDataGator& tool, std::int32_t row) override;
  void Set_Constant() override { Value = Constant; }
  void Set_Unread() override { Value = false; }
};

// A public-land-survey lease: the meridian, range, township, section and
// legal-description (quarter) columns. Each text is read upper-cased without
// blanks; the range and township take their letters (R10W, T2S: west and
// south negative). A row whose five cells are all empty does not read.
class TGatorLease : public TGatorVariable {
 public:
  std::int32_t Range_Column = -1, Township_Column = -1, Section_Column = -1, Legal_Column = -1;
  std::int32_t Meridian = 0, Section = 0;
  double Range = 0, Township = 0;
  std::string Legal;
  std::vector<std::int32_t> Columns() const override {
    return {Column, Range_Column, Township_Column, Section_Column, Legal_Column};
  }

 protected:
  bool Read_Cell(TDataGator& tool, std::int32_t row) override;
  void Set_Constant() override {}
  void Set_Unread() override {
    Meridian = Section = 0;
    Range = Township = 0;
    Legal.clear();
  }
};

class TGatorInteger : public TGatorVariable {
 public:
  std::int32_t Value = 0;
  std::int32_t Constant = 0;
  std::string Refusal() const override;

 protected:
  bool Read_Cell(TDataGator& tool, std::int32_t row) override;
  void Set_Constant() override { Value = Constant; }
  void Set_Unread() override { Value = 0; }
};

// The cell's text; a cell holding nothing but blanks does not read.
class TGatorString : public TGatorVariable {
 public:
  std::string Value;

 protected:
  bool Read_Cell(TDataGator& tool, std::int32_t row) override;
  void Set_Constant() override { Value.clear(); }
  void Set_Unread() override { Value.clear(); }
};

// The cell names a file in the project folder; it reads only when that file
// exists, and Value is then the file's full name.
class TGatorFile : public TGatorVariable {
 public:
  std::string Value;
  std::string Refusal() const override;

 protected:
  bool Read_Cell(TDataGator& tool, std::int32_t row) override;
  void Set_Constant() override { Value.clear(); }
  void Set_Unread() override { Value.clear(); }

 private:
  std::string m_folder;
};

// The balloon of a Google Earth placemark, built for every row into the
// tool's GatorHotlink: the cells of a run of columns (with their titles and
// units), a picture named by a cell and a link with its caption. A picture
// found on disk goes into the tool's attachment files, and the balloon
// names it as it is packed. Never skips a row.
struct TGatorHotlinkOptions {
  bool Include = false;
  bool Include_Description = false;
  std::int32_t Description_Start = 0, Description_End = 0;
  bool Include_Titles = false;
  bool Include_Images = false;
  std::int32_t Image_Column = 0;
  bool Include_Links = false;
  std::int32_t Link_Column = 0, Link_Caption_Column = 0;
};

class TGatorHotlink : public TGatorVariable {
 public:
  TGatorHotlinkOptions Options;
  std::vector<std::int32_t> Columns() const override { return {}; }

 protected:
  bool Read_Cell(TDataGator& tool, std::int32_t row) override;
  void Set_Constant() override {}
  void Set_Unread() override {}
};

class TDataGator {
 public:
  // A new datasheet is cleared to 100 columns by 100 rows for the tool's output.
  TDataGator(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet);
  virtual ~TDataGator();
  TDataGator(const TDataGator&) = delete;
  TDataGator& operator=(const TDataGator&) = delete;

  // Renews a new datasheet and shows the collected errors as "Error Summary ...".
  virtual void Finalize();
  // For a tool that fills a new datasheet only once its input was read
  // whole (constructed with new_datasheet false): clears the sheet as the
  // constructor would and makes it the tool's new datasheet.
  void Start_New_Datasheet();
  // Stops the tool: clears the cancel flag, closes the progress window and
  // shows the collected errors.
  virtual void Abort();
  // The row driver: false when the user cancelled (the tool is aborted then)
  // or a declaration was refused (no row is read then).
  // Rows skipped because a needed cell holds text that does not read (a
  // typing error such as "2O8.08") are counted and reported in one warning
  // with the first few row numbers; empty cells skip their rows silently.
  // A run that gives the tool no row at all (an empty sheet, every row
  // blank, switched off or skipped) is an error naming which of these it
  // was (so the command keeps none of its files), unless Rows_Required was
  // switched off by a tool for which no rows is a result of its own.
  virtual bool Process();
  virtual void Process_Row() {}
  bool Rows_Required = true;

  TSuperGrid& GatorGrid;
  TOvCommandType op_type;
  // The grid row being processed.
  std::int32_t GatorRow = 0;
  bool New_Datasheet = false;
  bool Show_Errors = true;
  bool Aborting = false;
  std::vector<std::string> Error_List;
  // The project folder followed by a separator.
  std::string Output_Path;
  // The balloon text of the current row (see TGatorHotlink).
  std::string GatorHotlink;
  // Files gathered to be packed with the tool's output, each once, in the
  // order added; emptied when the run ends (Finalize or Abort).
  std::vector<std::string> GatorFileList;
  // Adds an existing file to GatorFileList unless the same text is already
  // there; a missing file is reported and left out.
  void add_file(const std::string& file_name);
  // Threads that read the numbers of a block of rows ahead of the row
  // driver (1: every cell is read with its row).
  std::int32_t Threads = 1;

  // Declarations, read in this order by the row driver. Each one that needs
  // units on a column without them shows the units error, aborts the tool
  // and gives false; so does one that needs units or a value from a column
  // the sheet does not have (beyond its last titled or filled column, or
  // before its data columns), naming the option that chose the column.
  bool DefCol(TGatorReal& variable, std::int32_t column, TOV_Units output_unit, bool units_required,
              bool value_required);
  bool DefCol(TGatorXY& variable, std::int32_t x_column, TOV_Units output_unit, bool units_required,
              bool value_required, std::int32_t y_column);
  bool DefCol(TGatorInteger& variable, std::int32_t column, bool value_required);
  bool DefCol(TGatorBoolean& variable, std::int32_t column, bool value_required);
  // The lease's five columns: meridian, range, township, section, legal.
  bool DefCol(TGatorLease& variable, std::int32_t meridian_column, std::int32_t range_column,
              std::int32_t township_column, std::int32_t section_column, std::int32_t legal_column);
  bool DefCol(TGatorString& variable, std::int32_t column, bool value_required);
  bool DefCol(TGatorFile& variable, std::int32_t column, bool value_required);
  // Constants: column -1, always read.
  void DefConst(TGatorInteger& variable, std::int32_t value);
  void DefConst(TGatorReal& variable, double value);
  void DefConst(TGatorBoolean& variable, bool value);
  // The balloon variable; with the balloon switched off nothing is declared,
  // GatorHotlink stays empty and the call gives false.
  bool Define(TGatorHotlink& variable, const TGatorHotlinkOptions& options);

  // Records a problem of the current row's cell, shown with the others in
  // the error summary at the end: 'Bad <field> ("<contents>") within row #n.'
  // with n the data-row number of grid_row.
  void Field_Error(const std::string& field_name, const std::string& contents, std::int32_t grid_row);
  // The statistics of one column over the switched-on data rows (cells that
  // do not read as numbers are left out; no unit conversion), with the
  // optional minimum and maximum cut-offs.
  const TUniStats& Compute_Column_Stats(std::int32_t column, bool min_filter, double min_cutoff, bool max_filter,
                                        double max_cutoff);
  TUniStats Column_Stats;

  // The datasheet's data-row number of the current row (1 is the first data row).
  std::int32_t Data_Row() const;
  // The switched-on rows of the last Process whose cells the tool needs did
  // not all read (empty or unreadable): rows a tool never saw.
  std::int32_t Rows_Not_Read() const { return m_rows_not_read; }

 private:
  void Report_No_Rows(std::int32_t rows_in_use);
  std::vector<TGatorVariable*> m_variables;
  std::int32_t m_rows_not_read = 0;
  // For each variable (in m_variables' order), the rows of the last run
  // that it skipped.
  std::vector<std::int32_t> m_rows_skipped_by;
  std::int32_t m_unreadable_rows = 0;
  std::vector<std::string> m_unreadable_examples;
  // Rows whose cells read but were refused, with the first reason given.
  std::string m_refusal;
  std::int32_t m_refused_rows = 0;
  std::vector<std::string> m_refused_examples;
  void Note_Unreadable_Row(const TGatorVariable& variable, std::int32_t row);
  void Report_Unreadable_Rows();
  bool Units_Missing(std::int32_t column) const;
  std::string Units_Hint(std::initializer_list<std::int32_t> columns) const;
  std::string Column_Options_Text(std::int32_t column) const;
  std::string Units_Cause(std::int32_t column, bool xy) const;
  std::string Column_Description(std::int32_t column) const;
  bool Column_Empty_In_Every_Row(std::int32_t column) const;
  std::string Columns_Read_In_No_Row(std::int32_t rows_in_use) const;
  // The sheet's last column with a title or a filled data cell.
  std::int32_t Last_Sheet_Column() const;
  bool Column_Present(std::int32_t column);
  bool Declare(TGatorVariable& variable, std::int32_t column, bool value_required);
  void Show_Error_Summary();
};
