#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coords/coordinate_converter.h"
#include "core/format_settings.h"
#include "core/records.h"
#include "datasheet/cell_column.h"
#include "datasheet/column_types.h"

class TxyList;

// The kind of sheet; it decides the units row, the initial size and the
// colour of even rows.
enum TPersonality : std::uint8_t {
  Dispatcher_Personality,
  Generic_Personality,
  Nested_Personality,
  Table_Personality,
  Text_Block_Personality,
};

enum TGridMode : std::uint8_t { rgmSingle, rgmSelection };

enum TCellType : std::uint8_t {
  Not_A_Cell,
  Row_Title_Cell,
  Status_Title_Cell,
  Title_Cell,
  Dead_Cell_1,
  Dead_Cell_2,
  Units_Cell,
  Row_Number_Cell,
  Data_Cell,
  Status_Cell,
};

struct TSortCol {
  std::int32_t ColIndex = 0;
  bool IsAscending = true;
  bool IsNumeric = false;
};

// A block of grid cells, corners included.
struct TGridRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

// What a window showing the sheet is told, and what only a window can
// measure. A sheet without a view works the same, with no text widths.
class ISheetView {
 public:
  virtual ~ISheetView() = default;
  // Large changes (loading, deleting columns) run between these two calls so
  // that the window redraws once.
  virtual void Begin_Update() = 0;
  virtual void End_Update() = 0;
  virtual void Repaint() = 0;
  // Pixels of the text in the sheet's font.
  virtual int Text_Width(std::string_view text) = 0;
};

// The datasheet: a table of text cells. Grid column 0 shows the data-row
// number and holds no data; column 1, titled "Use", is the row switch (a row
// whose cell there holds exactly "0" is off); columns 2 and on hold data.
// Row 0 holds the column titles, row 1 the unit names when the sheet has a
// units row; the data rows follow. At most 201 grid columns; rows are
// unlimited.
//
// Cells live column by column in compact storage (datasheet/cell_column.h),
// so a sheet of a million rows and tens of columns stays small and rows move
// by moving 8-byte words.
class TSuperGrid {
 public:
  static constexpr std::int32_t Max_Columns = 201;
  static constexpr std::int32_t Use_Column = 1;
  static constexpr std::int32_t Default_Column_Width = 40;
  static constexpr std::int32_t Use_Column_Width = 22;

  explicit TSuperGrid(TPersonality personality, bool with_status_bar = false);
  ~TSuperGrid();
  TSuperGrid(const TSuperGrid&) = delete;
  TSuperGrid& operator=(const TSuperGrid&) = delete;

  // --- The grid itself ---------------------------------------------------
  std::int32_t ColCount() const { return static_cast<std::int32_t>(m_columns.size()); }
  std::int32_t RowCount() const { return m_row_count; }
  // Up to 201 columns; new columns are empty TEXT columns.
  void Set_ColCount(std::int32_t count);
  void Set_RowCount(std::int32_t count);
  std::int32_t FixedCols() const { return 1; }
  std::int32_t FixedRows() const { return Units_Row == 1 ? 2 : 1; }
  std::int32_t First_Data_Row() const { return FixedRows(); }
  std::int32_t Data_Row_Count() const { return m_row_count - FixedRows(); }
  // Grid row of a data-row number (1 is the first data row) and back.
  std::int32_t Grid_Row_Of(std::int32_t data_row) const { return data_row + FixedRows() - 1; }
  std::int32_t Data_Row_Of(std::int32_t grid_row) const { return grid_row - FixedRows() + 1; }

  // Cell text; empty outside the grid. The view is valid until the next
  // change of that column.
  std::string_view Cell(std::int32_t col, std::int32_t row) const;
  std::string Cells(std::int32_t col, std::int32_t row) const { return std::string(Cell(col, row)); }
  // Writes a cell inside the grid as it is (no growth, Modified untouched).
  void Set_Cells(std::int32_t col, std::int32_t row, std::string_view text);
  bool Cell_Is_Empty(std::int32_t col, std::int32_t row) const;
  // Room for the first `rows` grid rows of a column and `pool_bytes` of its
  // texts longer than seven bytes (each stored with 4 bytes of length), for a
  // column about to be filled row by row.
  void Reserve_Column(std::int32_t col, std::int32_t rows, std::size_t pool_bytes);

  std::int32_t ColWidths(std::int32_t col) const;
  void Set_ColWidths(std::int32_t col, std::int32_t width);
  std::int32_t ColType(std::int32_t col) const;
  void Set_ColType(std::int32_t col, std::int32_t type);
  TOV_Units ColUnit(std::int32_t col) const;
  void Set_ColUnit(std::int32_t col, TOV_Units unit);

  // The cursor cell and the selected block.
  std::int32_t Col = 1;
  std::int32_t Row = 1;
  TGridRect Selection;
  // Moves the cursor and makes it the selection.
  void Move_Cursor(std::int32_t col, std::int32_t row);

  // --- The sheet's state ---------------------------------------------------
  bool Modified() const { return m_modified; }
  void Set_Modified(bool modified) { m_modified = modified; }
  TGridMode Grid_Mode = rgmSelection;
  std::string Original_Value;
  std::string File_Name;
  std::string Notes;
  TUnitz Unitz;
  TPersonality Personality;
  std::int32_t Units_Row = 1;
  TColor Even_Color = 0;
  TColor Odd_Color = clWhite;
  TColor Gradient_Start_Color = clWhite;
  TColor Gradient_End_Color = 0xD3D3D3;
  bool Auto_Column_Add = true;
  bool Auto_Row_Add = true;
  // The decimal and thousands separators of the sheet's numbers.
  TFormatSettings NumericFormat;
  // The caption of the page that shows the sheet, for the save question;
  // empty when the sheet is on no page.
  std::string Place_Caption;

  void Set_View(ISheetView* view) { m_view = view; }
  ISheetView* View() const { return m_view; }

  // --- Status bar: "Column: n", "Row: n", "Rows: n" and the file ---------------
  bool Has_Status_Bar() const { return m_has_status_bar; }
  const std::array<std::string, 4>& Status_Panels() const { return m_status; }
  void Update_Status(bool update_col, bool update_row, bool update_total_rows, bool update_file);
  // Sets one panel's text (0 to 3) of a sheet with a status bar.
  void Set_Status_Panel(std::int32_t panel, const std::string& text);

  // --- Construction and layout --------------------------------------------------
  // Empties the sheet: initial_columns data and Use columns (at most 200) plus
  // the row-number column, initial_rows grid rows, a fresh untitled file, the
  // default projection, every Use cell "1"; not modified.
  void Clear(std::int32_t initial_columns, std::int32_t initial_rows);
  // Column 201 and beyond are ignored.
  void Define_Column(std::int32_t col, const std::string& title, std::int32_t data_type, TOV_Units unit,
                     std::int32_t width);
  void Define_Column(std::int32_t col, const std::string& title, std::int32_t data_type, TOV_Units unit) {
    Define_Column(col, title, data_type, unit, 60);
  }
  void Define_Column(std::int32_t col, const std::string& title) {
    Define_Column(col, title, ctText, Units_Undefined, 60);
  }
  void Initialize_Column_Titles();
  // Becomes an untitled sheet holding the cells, columns, units row,
  // projection and number format of `fresh`, which is left empty: an import
  // fills a sheet of its own and hands it over only once the file read
  // whole, so that a refused file never leaves half its rows behind.
  void Take_Contents(TSuperGrid& fresh);
  // A cursor row of 0 or less means the first data row, beyond the end the last row.
  void Renew(bool renew_units, bool repaint_all, std::int32_t cursor_col, std::int32_t cursor_row, bool set_modified);
  // Fits the column widths to their texts (only a view can measure them).
  void Optimize();
  void UpdateUnits(const TUnitz& new_units);

  // --- Cell access ---------------------------------------------------------------
  // Writes the cell and marks the sheet modified. A column beyond the last is
  // ignored; a row beyond the last first grows the sheet by 100 rows at a time.
  void Add(std::int32_t col, std::int32_t row, std::string_view value);
  void Add(std::int32_t col, std::int32_t row, std::int64_t value);
  void Add(std::int32_t col, std::int32_t row, int value) { Add(col, row, static_cast<std::int64_t>(value)); }
  // With the sheet's decimal separator, decimals trimmed down to one, and no
  // thousands separators: a cell holds a number as every reader of the sheet
  // and of its text, CSV and spreadsheet exports takes it ("1234.5", which a
  // comma-separated file or a float parser would split or refuse as
  // "1,234.5").
  void Add(std::int32_t col, std::int32_t row, double value, int decimals);
  std::string Column_Name(std::int32_t col) const { return Cells(col, 0); }
  // ColCount - FixedRows - 1: the last data column callers process.
  std::int32_t Total_Columns() const { return ColCount() - FixedRows() - 1; }
  void Get_Used_Cols_Rows(std::int32_t& cols, std::int32_t& rows) const;
  void Col_Row_Count(std::int32_t& used_columns, std::int32_t& used_rows) const;
  static std::int32_t Get_ColType(TOV_Units unit) { return Column_Type_Of_Unit(unit); }
  static std::int32_t Get_ColType(const std::string& type_name) { return Column_Type_Of_Name(type_name); }
  TCellType Cell_Type(std::int32_t col, std::int32_t row) const;
  // Whether no cell of the row from column 2 on holds text.
  bool Row_Is_Blank(std::int32_t row) const;

  // --- Row switch ----------------------------------------------------------------
  bool RowEnabled(std::int32_t row) const;
  void Set_Row(std::int32_t row, bool enabled);
  void ToggleRowEnabled(std::int32_t row, bool state);

  // --- Rows and columns ----------------------------------------------------------
  void Add_Row();
  void Increase_Rows();
  // Ask through the row and column dialogs; a cancelled dialog changes nothing.
  void Insert_Rows();
  void Delete_Rows();
  void Insert_Column(std::int32_t col, bool silent);
  void Delete_Column();
  // The same without asking: rows and columns are grid indices.
  void Insert_Rows_At(std::int32_t row, std::int32_t count);
  void Delete_Row_Range(std::int32_t first, std::int32_t last);
  // False (and the warning) for a range that holds the Use column.
  bool Delete_Columns(std::int32_t first, std::int32_t last);
  // The growth run whenever a cell is about to be selected.
  void Check_Cols(std::int32_t col);
  void Check_Rows(std::int32_t row);
  void Go_Home();
  void Go_First_Row();
  void Go_Last_Row();
  void Go_Row();
  void Select_All();
  void Select_Column(std::int32_t col);
  void Select_Row(std::int32_t row);

  // --- Sorting ---------------------------------------------------------------------
  void Sort_Rows(std::int32_t sort_column, bool ascending_sort, bool numeric_sort);
  void Sort_Rows(const std::vector<TSortCol>& keys, std::int32_t cursor_col);

  // --- File (datasheet/super_grid_file.cpp) ------------------------------------------
  // False when the file is missing; raises EOvError for a document in
  // neither the current nor the older format.
  bool XML_Load(const std::string& file_name);
  void XML_Save(const std::string& file_name, bool template_mode);
  // Puts the data file at the top of the recent-datasheets list (File >
  // Recent): every file the user opens or saves.
  static void Add_To_History(const std::string& file_name);
  // The document XML_Save writes, as bytes.
  std::string XML_Text(bool template_mode) const;
  bool File_New();
  bool File_New_From_File();
  bool File_New_From_Template();
  bool File_Open();
  bool File_Recent();
  void File_Save();
  void File_Save_As();
  void File_Save_Template();
  bool Can_Continue();
  void Reset_File_Name();
  bool Load_XY_List(TxyList& xy_list, const std::string& file_name, std::int32_t vertex_number_column,
                    std::int32_t x_column, std::int32_t y_column);
  // The project folder followed by "/Untitled.ovDat".
  static std::string Untitled_File_Name();

 private:
  struct TColumn {
    TCellColumn cells;
    std::int32_t width = Default_Column_Width;
    std::int32_t type = ctText;
    TOV_Units unit = Units_Undefined;
  };
  void Resize_Column(TColumn& column) const { column.cells.Resize(m_row_count); }
  // Moves columns [from, ColCount) one to the right, dropping the last one at
  // 200 columns, and leaves an empty TEXT column at `from`.
  void Shift_Columns_Right(std::int32_t from);
  void Renumber_Moved_Title(std::int32_t col, std::int32_t old_index);
  std::int32_t Last_Nonblank_Row() const;
  // The last data row holding text in the column; -1 when there is none.
  std::int32_t Last_Nonblank_Row_Of(std::int32_t col) const;
  void Load_Rows(std::string_view text, bool older_format);
  // The data rows as the file writes them, appended to `out`.
  void Append_Row_Text(std::string& out) const;
  void Show_Busy_Update(bool begin);

  std::vector<TColumn> m_columns;
  std::int32_t m_row_count = 0;
  bool m_modified = false;
  bool m_has_status_bar = false;
  std::array<std::string, 4> m_status;
  ISheetView* m_view = nullptr;
};
