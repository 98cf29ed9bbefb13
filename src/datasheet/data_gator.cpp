#include "datasheet/data_gator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/format_text.h"
#include "core/markup_text.h"
#include "core/option_read_record.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/sheet_coordinates.h"
#include "datasheet/super_grid.h"
#include "platform/portion_threads.h"
#include "platform/zip_archive.h"

namespace {

bool Read_Number(const TSuperGrid& sheet, std::int32_t col, std::int32_t row, double& value) {
  // The mixed reader, as the pairs and the column statistics read: "12.5S"
  // is -12.5, a quadrant bearing its azimuth, "12 1/2" is 12.5.
  const std::string text = Trim_Text(sheet.Cell(col, row));
  return !text.empty() && Text_To_Real_Mixed(text, value, sheet.NumericFormat);
}

// The two numbers of an XY pair as the cells write them, before any
// conversion; false when either cell is empty or does not read.
bool Read_Pair(const TSuperGrid& sheet, std::int32_t x_col, std::int32_t y_col, std::int32_t row, double& x,
               double& y) {
  const std::string x_text = Trim_Text(sheet.Cell(x_col, row));
  const std::string y_text = Trim_Text(sheet.Cell(y_col, row));
  return !x_text.empty() && !y_text.empty() && Text_To_Real_Mixed(x_text, x, sheet.NumericFormat) &&
         Text_To_Real_Mixed(y_text, y, sheet.NumericFormat);
}

// Reads the rows [first, last) ahead in runs on up to `threads` threads:
// read(row, place) puts the row's values at its place in the block and says
// whether they read.
template <typename Read>
void Read_Rows_Ahead(TGatorAhead& ahead, std::int32_t first, std::int32_t last, std::int32_t threads, Read&& read) {
  ahead.First = ahead.Last = first;
  ahead.Read.resize(static_cast<std::size_t>(last - first));
  constexpr std::int32_t run = 2048;
  const auto runs = static_cast<std::size_t>((last - first + run - 1) / run);
  platform::Run_Portions_On_Threads(threads, runs, [&](std::size_t k) {
    const std::int32_t from = first + static_cast<std::int32_t>(k) * run;
    for (std::int32_t row = from; row < std::min(last, from + run); ++row) {
      const auto place = static_cast<std::size_t>(row - first);
      ahead.Read[place] = read(row, place);
    }
  });
  ahead.Last = last;
}

}  // namespace

// --- Variables -------------------------------------------------------------------------------

bool TGatorVariable::Read(TDataGator& tool, std::int32_t row) {
  if (Column == -1) {
    Set_Constant();
    Found = true;
    return true;
  }
  Found = Read_Cell(tool, row);
  if (Found) return true;
  Set_Unread();
  return !Value_Required;
}

void TGatorReal::Read_Ahead(const TDataGator& tool, std::int32_t first, std::int32_t last, std::int32_t threads) {
  const TSuperGrid& sheet = tool.GatorGrid;
  m_ahead_value.resize(static_cast<std::size_t>(last - first));
  Read_Rows_Ahead(m_ahead, first, last, threads, [&](std::int32_t row, std::size_t place) {
    return Read_Number(sheet, Column, row, m_ahead_value[place]);
  });
}

bool TGatorReal::Read_Cell(TDataGator& tool, std::int32_t row) {
  const TSuperGrid& sheet = tool.GatorGrid;
  double value = 0;
  if (const std::int64_t place = m_ahead.Place(row); place >= 0) {
    if (!m_ahead.Read[static_cast<std::size_t>(place)]) return false;
    value = m_ahead_value[static_cast<std::size_t>(place)];
  } else if (!Read_Number(sheet, Column, row, value)) {
    return false;
  }
  const TOV_Units input = sheet.ColUnit(Column);
  if (input != Units_Undefined && Output_Unit != Units_Undefined && input != Output_Unit &&
      Unit_Kind(input) == Unit_Kind(Output_Unit) && Unit_Kind(input) != TUnit_Kind::XY)
    value = Convert_Unit_Value(input, Output_Unit, value);
  Value = value;
  return true;
}

void TGatorXY::Read_Ahead(const TDataGator& tool, std::int32_t first, std::int32_t last, std::int32_t threads) {
  const TSuperGrid& sheet = tool.GatorGrid;
  m_ahead_x.resize(static_cast<std::size_t>(last - first));
  m_ahead_y.resize(static_cast<std::size_t>(last - first));
  Read_Rows_Ahead(m_ahead, first, last, threads, [&](std::int32_t row, std::size_t place) {
    return Read_Pair(sheet, Column, Y_Column, row, m_ahead_x[place], m_ahead_y[place]);
  });
}

bool TGatorXY::Read_Cell(TDataGator& tool, std::int32_t row) {
  const TSuperGrid& sheet = tool.GatorGrid;
  m_refusal.clear();
  double x = 0, y = 0;
  if (const std::int64_t place = m_ahead.Place(row); place >= 0) {
    if (!m_ahead.Read[static_cast<std::size_t>(place)]) return false;
    x = m_ahead_x[static_cast<std::size_t>(place)];
    y = m_ahead_y[static_cast<std::size_t>(place)];
  } else if (!Read_Pair(sheet, Column, Y_Column, row, x, y)) {
    return false;
  }
  if (!Convert_Sheet_XY(sheet, sheet.ColUnit(Column), Output_Unit, x, y)) {
    m_refusal = "the coordinates cannot be converted from " + Units_To_Name(sheet.ColUnit(Column)) + " to " +
                Units_To_Name(Output_Unit) +
                " (check the coordinate system of the datasheet's columns and of the project)";
    return false;
  }
  X = x;
  Y = y;
  return true;
}

bool TGatorInteger::Read_Cell(TDataGator& tool, std::int32_t row) {
  const std::string text = Trim_Text(tool.GatorGrid.Cell(Column, row));
  int value = 0, status = -1;
  if (!text.empty()) Text_To_Integer_Status(text, value, status);
  if (status != 0) return false;
  Value = value;
  return true;
}

std::string TGatorInteger::Refusal() const {
  return "a cell that must hold a whole number (a code, a count or an index) holds another number or text";
}

bool TGatorBoolean::Read_Cell(TDataGator& tool, std::int32_t row) {
  const std::string text = Trim_Text(tool.GatorGrid.Cell(Column, row));
  if (text.empty()) return false;
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
  Value = first == '1' || first == 'T' || first == 'Y';
  return true;
}

bool TGatorLease::Read_Cell(TDataGator& tool, std::int32_t row) {
  const auto cleaned = [&](std::int32_t column) {
    std::string text;
    if (column < 0) return text;
    for (const char c : tool.GatorGrid.Cell(column, row))
      if (c != ' ' && c != '\t') text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string meridian = cleaned(Column), range = cleaned(Range_Column), township = cleaned(Township_Column),
                    section = cleaned(Section_Column), legal = cleaned(Legal_Column);
  if (meridian.empty() && range.empty() && township.empty() && section.empty() && legal.empty()) return false;
  const auto whole = [](const std::string& text) {
    int value = 0, status = -1;
    if (!text.empty()) Text_To_Integer_Status(text, value, status);
    return status == 0 ? value : 0;
  };
  Meridian = whole(meridian);
  Section = whole(section);
  Range = Range_Text_To_Real(range);
  Township = Township_Text_To_Real(township);
  Legal = legal;
  return true;
}

bool TGatorString::Read_Cell(TDataGator& tool, std::int32_t row) {
  const std::string text(tool.GatorGrid.Cell(Column, row));
  if (Trim_Text(text).empty()) return false;
  Value = text;
  return true;
}

bool TGatorFile::Read_Cell(TDataGator& tool, std::int32_t row) {
  const std::string text = Trim_Text(tool.GatorGrid.Cell(Column, row));
  if (text.empty()) return false;
  const std::string name = tool.Output_Path + text;
  std::error_code error;
  m_folder = tool.Output_Path;
  if (!std::filesystem::is_regular_file(name, error)) return false;
  Value = name;
  return true;
}

std::string TGatorFile::Refusal() const {
  return "a cell that must name a file names none in the project folder " + m_folder;
}

namespace {

// A cell's text as the value of an HTML attribute: a double quote in it
// would end the attribute and let the rest of the cell run on as markup.
std::string Attribute_Text(const std::string& text) {
  return Markup_Text(text, {.Angle_Brackets = false, .Controls = TMarkupForm::TControls::Kept});
}

bool Is_File(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool TGatorHotlink::Read_Cell(TDataGator& tool, std::int32_t row) {
  const TSuperGrid& sheet = tool.GatorGrid;
  const TGatorHotlinkOptions& o = Options;
  std::string& balloon = tool.GatorHotlink;
  balloon.clear();
  if (o.Include_Description)
    for (std::int32_t column = o.Description_Start; column <= o.Description_End; ++column) {
      if (o.Include_Titles) {
        balloon += sheet.Cell(column, 0);
        const std::string unit(sheet.Cell(column, 1));
        if (!unit.empty()) balloon += " (" + unit + ")";
        balloon += ": ";
      }
      balloon += sheet.Cell(column, row);
      balloon += "<br/>";
    }
  if (o.Include_Images) {
    const std::string name = Trim_Text(sheet.Cell(o.Image_Column, row));
    std::string file;
    if (!name.empty() && !Has_Folder_Part(name) && Is_File(tool.Output_Path + name))
      file = tool.Output_Path + name;
    else if (Is_File(name))
      file = name;
    // The picture is packed under its bare name beside the document, so the
    // balloon names it so: a path of this computer would not resolve there.
    if (!file.empty()) {
      const std::size_t cut = file.find_last_of("/\\");
      const std::string entry = platform::Linkable_Entry_Name(cut == std::string::npos ? file : file.substr(cut + 1));
      balloon += "<img src=\"" + Attribute_Text(entry) + "\"/><br/>";
      tool.add_file(file);
    }
  }
  if (o.Include_Links) {
    const std::string link = Trim_Text(sheet.Cell(o.Link_Column, row));
    if (!link.empty()) {
      const std::string caption = Trim_Text(sheet.Cell(o.Link_Caption_Column, row));
      balloon += "<a href=\"" + Attribute_Text(link) + "\">" + (caption.empty() ? link : caption) + "</a>";
    }
  }
  return true;
}

// --- The tool ------------------------------------------------------------------------------------

TDataGator::TDataGator(TOvCommandType op_type_, bool new_datasheet, TSuperGrid& datasheet)
    : GatorGrid(datasheet), op_type(op_type_), New_Datasheet(new_datasheet) {
  Output_Path = (std::filesystem::path(Current_Project_Folder()) / "").string();
  if (New_Datasheet) GatorGrid.Clear(100, 100);
}

TDataGator::~TDataGator() = default;

void TDataGator::Start_New_Datasheet() {
  New_Datasheet = true;
  GatorGrid.Clear(100, 100);
}

std::int32_t TDataGator::Data_Row() const { return GatorGrid.Data_Row_Of(GatorRow); }

void TDataGator::Field_Error(const std::string& field_name, const std::string& contents, std::int32_t grid_row) {
  Error_List.push_back("Bad " + field_name + " (\"" + contents + "\") within row #" +
                       std::to_string(GatorGrid.Data_Row_Of(grid_row)) + ".");
}

const TUniStats& TDataGator::Compute_Column_Stats(std::int32_t column, bool min_filter, double min_cutoff,
                                                  bool max_filter, double max_cutoff) {
  Column_Stats.Initialize();
  Column_Stats.Min_Filter = min_filter;
  Column_Stats.Min_Filter_Cutoff = min_cutoff;
  Column_Stats.Max_Filter = max_filter;
  Column_Stats.Max_filter_Cutoff = max_cutoff;
  for (std::int32_t row = GatorGrid.First_Data_Row(); row < GatorGrid.RowCount(); ++row) {
    if (!GatorGrid.RowEnabled(row)) continue;
    double value = 0;
    if (Text_To_Real_Mixed(Trim_Text(GatorGrid.Cell(column, row)), value, GatorGrid.NumericFormat))
      Column_Stats.Add(value);
  }
  Column_Stats.Process();
  return Column_Stats;
}

void TDataGator::Show_Error_Summary() {
  if (Error_List.empty() || !Show_Errors) return;
  std::string text = "Error Summary ...";
  for (const std::string& line : Error_List) text += "\r\n" + line;
  Zardoz_Error(text);
}

void TDataGator::add_file(const std::string& file_name) {
  if (!Is_File(file_name)) {
    Zardoz_Error("File (" + file_name + ") does not exist.");
    return;
  }
  if (std::find(GatorFileList.begin(), GatorFileList.end(), file_name) == GatorFileList.end())
    GatorFileList.push_back(file_name);
}

void TDataGator::Finalize() {
  if (New_Datasheet) {
    GatorGrid.Renew(true, true, TSuperGrid::Use_Column, 0, true);
    GatorGrid.Optimize();
  }
  GatorFileList.clear();
  Show_Error_Summary();
}

void TDataGator::Abort() {
  GatorFileList.clear();
  Aborting = true;
  Zardoz_Close();
  Show_Error_Summary();
}

void TDataGator::Note_Unreadable_Row(const TGatorVariable& variable, std::int32_t row) {
  std::string example;
  for (const std::int32_t column : variable.Columns()) {
    if (column < 0) continue;
    const std::string text = Trim_Text(GatorGrid.Cell(column, row));
    if (text.empty()) continue;
    if (!example.empty()) example += ", ";
    example += GatorGrid.Column_Name(column) + " '" + text + "'";
  }
  // An empty cell is the datasheet's way of saying "no value".
  if (example.empty()) return;
  const std::string entry = "row " + std::to_string(GatorGrid.Data_Row_Of(row)) + " (" + example + ")";
  const std::string refusal = variable.Refusal();
  if (!refusal.empty()) {
    // Rows refused for a reason of their own are reported with it; the
    // first reason stands for the rest of the run.
    if (m_refused_rows == 0) m_refusal = refusal;
    ++m_refused_rows;
    if (m_refused_examples.size() < 5) m_refused_examples.push_back(entry);
    return;
  }
  ++m_unreadable_rows;
  if (m_unreadable_examples.size() < 5) m_unreadable_examples.push_back(entry);
}

void TDataGator::Report_Unreadable_Rows() {
  const auto report = [](std::int32_t& rows, std::vector<std::string>& examples, const std::string& why) {
    if (rows == 0) return;
    std::string text = Format_Text("%d datasheet row%s skipped: ", rows, rows == 1 ? " was" : "s were") + why + ": ";
    for (std::size_t i = 0; i < examples.size(); ++i) text += (i ? ", " : "") + examples[i];
    const auto more = rows - static_cast<std::int32_t>(examples.size());
    if (more > 0) text += Format_Text(" and %d more", more);
    Report_Run_Warning(text + ".");
    rows = 0;
    examples.clear();
  };
  report(m_unreadable_rows, m_unreadable_examples, "a cell that the command needs could not be read");
  report(m_refused_rows, m_refused_examples, m_refusal);
  m_refusal.clear();
}

bool TDataGator::Process() {
  // A declaration was refused (and said why): no row is read.
  if (Aborting) return false;
  const std::int32_t rows = GatorGrid.RowCount();
  m_rows_not_read = 0;
  m_rows_skipped_by.assign(m_variables.size(), 0);
  std::int32_t rows_in_use = 0;
  std::int32_t rows_delivered = 0;
  // With threads, the numbers of a block of rows are read ahead on them;
  // the rows are then taken one by one, in order, as without.
  constexpr std::int32_t block_rows = 32768;
  std::int32_t ahead_until = GatorGrid.First_Data_Row();
  // Nothing read ahead by an earlier run (of a sheet since changed) is used.
  const auto forget_ahead = [this] {
    for (TGatorVariable* variable : m_variables) variable->Read_Ahead(*this, 0, 0, 1);
  };
  forget_ahead();
  for (std::int32_t row = GatorGrid.First_Data_Row(); row < rows; ++row) {
    if (Threads > 1 && row == ahead_until && rows - row >= 4096) {
      ahead_until = row + std::min(block_rows, rows - row);
      for (TGatorVariable* variable : m_variables)
        if (variable->Column != -1) variable->Read_Ahead(*this, row, ahead_until, Threads);
    }
    if (GatorGrid.RowEnabled(row) && !GatorGrid.Row_Is_Blank(row)) {
      ++rows_in_use;
      GatorRow = row;
      bool all_read = true;
      for (std::size_t i = 0; i < m_variables.size(); ++i)
        if (!m_variables[i]->Read(*this, row)) {
          all_read = false;
          ++m_rows_not_read;
          if (i < m_rows_skipped_by.size()) ++m_rows_skipped_by[i];
          Note_Unreadable_Row(*m_variables[i], row);
          break;
        }
      if (all_read) {
        ++rows_delivered;
        Process_Row();
      }
    }
    Zardoz_Progress(row, rows);
    if (Zardoz_Cancelled) {
      forget_ahead();
      Abort();
      return false;
    }
  }
  forget_ahead();
  Report_Unreadable_Rows();
  // Whatever the tool makes from no rows (an empty map, a report of zeros)
  // would be taken for a result; as an error of the command it is not kept.
  // The tool still ends its own way, with any reason of its own.
  if (rows_delivered == 0 && Rows_Required && !New_Datasheet) Report_No_Rows(rows_in_use);
  return true;
}

bool TDataGator::Column_Empty_In_Every_Row(std::int32_t column) const {
  const std::int32_t rows = GatorGrid.RowCount();
  for (std::int32_t row = GatorGrid.First_Data_Row(); row < rows; ++row)
    if (GatorGrid.RowEnabled(row) && !GatorGrid.Row_Is_Blank(row) && !Trim_Text(GatorGrid.Cell(column, row)).empty())
      return false;
  return true;
}

// The columns of each variable that skipped every row of the run: a script
// that names a column the sheet has only as a title, or a text column for a
// number, has every row skipped for it. A variable behind one that skipped
// the row first is not told of.
std::string TDataGator::Columns_Read_In_No_Row(std::int32_t rows_in_use) const {
  std::string said;
  for (std::size_t i = 0; i < m_variables.size() && i < m_rows_skipped_by.size(); ++i) {
    if (m_rows_skipped_by[i] < rows_in_use) continue;
    std::string columns;
    bool all_empty = true;
    std::size_t count = 0;
    for (const std::int32_t column : m_variables[i]->Columns()) {
      if (column < 2) continue;
      columns += (count++ == 0 ? "" : " and ") + Column_Description(column);
      all_empty = all_empty && Column_Empty_In_Every_Row(column);
    }
    if (count == 0) continue;
    said += (said.empty() ? ": " : "; ") + columns +
            (all_empty ? (count == 1 ? " is empty in every row" : " are empty in every row")
                       : " could not be read in any row");
  }
  return said;
}

void TDataGator::Report_No_Rows(std::int32_t rows_in_use) {
  std::string why;
  if (rows_in_use == 0) {
    why = "the datasheet has no data rows (every row is blank or switched off)";
  } else {
    why = Format_Text("every datasheet row was skipped (%d row%s), since a cell that the command needs is empty or "
                      "could not be read",
                      rows_in_use, rows_in_use == 1 ? "" : "s");
    why += Columns_Read_In_No_Row(rows_in_use);
  }
  // The datasheet layer sits below the command table, so the message does
  // not name the command; a script's message is led by its EXECUTE line.
  Zardoz_Error("The command has nothing to work on: " + why + ".");
}

// --- Declarations ------------------------------------------------------------------------------

// What the user sets, and where: Column Properties numbers the data
// columns from 1 ("Column #2 Parameters" for sheet column 3), so the hint
// names the columns as that dialog does.
std::string TDataGator::Units_Hint(std::initializer_list<std::int32_t> columns) const {
  std::string named;
  for (const std::int32_t column : columns) {
    if (!named.empty()) named += " and ";
    named += Format_Text("#%d", column - 1);
  }
  return std::string(columns.size() > 1 ? "\r\nChoose the units of columns " : "\r\nChoose the units of column ") + named + " in Column Properties (right-click the column's title).";
}

bool TDataGator::Units_Missing(std::int32_t column) const {
  return column >= 0 && GatorGrid.ColUnit(column) == Units_Undefined;
}

// " (SECTION NAME or SECTION NAME)": the options the command read as this
// column, as a script writes them; empty when none did (a tool that fixes
// its columns).
std::string TDataGator::Column_Options_Text(std::int32_t column) const {
  std::string named;
  for (const std::string& option : Column_Options_Of(column)) named += (named.empty() ? " (" : " or ") + option;
  return named.empty() ? named : named + ")";
}

// The units box names the column by its title and sheet number; a script's
// user set a number in an option, so the option that chose the column, and
// the column's number in Column Properties, lead the box.
std::string TDataGator::Units_Cause(std::int32_t column, bool xy) const {
  if (Column_Options_Text(column).empty()) return {};
  std::string cause = Column_Description(column);
  cause[0] = 'C';
  return cause + " has no units" + (xy ? ", and the X and Y columns are read in the units of the X column." : ".") +
         "\r\n";
}

// 'column 6 "Grade" (MAP Z_COLUMN), column #5 in Column Properties,': the
// sheet's number, which scripts use, its title, the options that chose it
// and the number the Column Properties dialog shows.
std::string TDataGator::Column_Description(std::int32_t column) const {
  const std::string title = Trim_Text(GatorGrid.Column_Name(column));
  return Format_Text("column %d", column) + (title.empty() ? std::string() : " \"" + title + "\"") +
         Column_Options_Text(column) + Format_Text(", column #%d in Column Properties,", column - 1);
}

std::int32_t TDataGator::Last_Sheet_Column() const {
  std::int32_t used_columns = 0, used_rows = 0;
  GatorGrid.Col_Row_Count(used_columns, used_rows);
  std::int32_t last = used_columns - 1;
  for (std::int32_t column = GatorGrid.ColCount() - 1; column > last; --column)
    if (!Trim_Text(GatorGrid.Column_Name(column)).empty()) last = column;
  return last;
}

// A column that an option names but the sheet does not have reads nothing
// on every row: the declaration says so, and which option names it, instead
// of skipping every row or asking for units of a column that is not there.
bool TDataGator::Column_Present(std::int32_t column) {
  if (column == -1) return true;
  const std::int32_t last = Last_Sheet_Column();
  if (column >= 2 && column <= last) return true;
  const std::string named = Column_Options_Text(column);
  if (column < 2)
    Zardoz_Error("No datasheet column is chosen" + named + ": the datasheet's data columns begin at column 2.");
  else
    Zardoz_Error(Format_Text("Column %d", column) + named + " does not exist: " +
                 (last < 2 ? std::string("the datasheet has no data columns.")
                           : Format_Text("the datasheet's data columns are 2 to %d.", last)));
  Abort();
  return false;
}

// A declaration refused for a missing column still joins the row driver, so
// that a tool that goes on regardless reads no row without it.
bool TDataGator::DefCol(TGatorReal& variable, std::int32_t column, TOV_Units output_unit, bool units_required,
                        bool value_required) {
  if ((units_required || value_required) && !Column_Present(column)) {
    variable.Column = column;
    variable.Value_Required = true;
    m_variables.push_back(&variable);
    return false;
  }
  if (units_required && Units_Missing(column)) {
    Zardoz_Error(Units_Cause(column, false) + "Units Must Be Specified For Column: " +
                 Format_Text("%s (%d)", GatorGrid.Column_Name(column), column) + Units_Hint({column}));
    Abort();
    return false;
  }
  variable.Column = column;
  variable.Output_Unit = output_unit;
  variable.Value_Required = value_required;
  m_variables.push_back(&variable);
  return true;
}

bool TDataGator::DefCol(TGatorXY& variable, std::int32_t x_column, TOV_Units output_unit, bool units_required,
                        bool value_required, std::int32_t y_column) {
  if ((units_required || value_required) && (!Column_Present(x_column) || !Column_Present(y_column))) {
    variable.Column = x_column;
    variable.Y_Column = y_column;
    variable.Value_Required = true;
    m_variables.push_back(&variable);
    return false;
  }
  if (units_required && Units_Missing(x_column)) {
    Zardoz_Error(Units_Cause(x_column, true) + "Units Must Be Specified For XY Columns: " +
                 Format_Text("%s (%d) and %s (%d)", GatorGrid.Column_Name(x_column), x_column,
                             GatorGrid.Column_Name(y_column), y_column) +
                 Units_Hint({x_column, y_column}));
    Abort();
    return false;
  }
  variable.Column = x_column;
  variable.Y_Column = y_column;
  variable.Output_Unit = output_unit;
  variable.Value_Required = value_required;
  m_variables.push_back(&variable);
  return true;
}

bool TDataGator::Declare(TGatorVariable& variable, std::int32_t column, bool value_required) {
  variable.Column = column;
  variable.Value_Required = value_required;
  m_variables.push_back(&variable);
  return !value_required || Column_Present(column);
}

bool TDataGator::DefCol(TGatorInteger& variable, std::int32_t column, bool value_required) {
  return Declare(variable, column, value_required);
}

bool TDataGator::DefCol(TGatorBoolean& variable, std::int32_t column, bool value_required) {
  return Declare(variable, column, value_required);
}

bool TDataGator::DefCol(TGatorLease& variable, std::int32_t meridian_column, std::int32_t range_column,
                        std::int32_t township_column, std::int32_t section_column, std::int32_t legal_column) {
  variable.Column = meridian_column;
  variable.Range_Column = range_column;
  variable.Township_Column = township_column;
  variable.Section_Column = section_column;
  variable.Legal_Column = legal_column;
  // Not read is not usable: the row is passed over.
  variable.Value_Required = true;
  m_variables.push_back(&variable);
  return true;
}

bool TDataGator::DefCol(TGatorString& variable, std::int32_t column, bool value_required) {
  return Declare(variable, column, value_required);
}

bool TDataGator::DefCol(TGatorFile& variable, std::int32_t column, bool value_required) {
  return Declare(variable, column, value_required);
}

void TDataGator::DefConst(TGatorInteger& variable, std::int32_t value) {
  variable.Column = -1;
  variable.Constant = value;
  m_variables.push_back(&variable);
}

void TDataGator::DefConst(TGatorReal& variable, double value) {
  variable.Column = -1;
  variable.Constant = value;
  m_variables.push_back(&variable);
}

void TDataGator::DefConst(TGatorBoolean& variable, bool value) {
  variable.Column = -1;
  variable.Constant = value;
  m_variables.push_back(&variable);
}

bool TDataGator::Define(TGatorHotlink& variable, const TGatorHotlinkOptions& options) {
  GatorHotlink.clear();
  if (!options.Include) return false;
  variable.Options = options;
  // Not a constant: the balloon is built anew from every row.
  variable.Column = 0;
  m_variables.push_back(&variable);
  return true;
}
