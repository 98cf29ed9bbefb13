// Lookup tables in tab-delimited text files: one row per line, no header and
// no order column; a typed column (symbol, line type, fill pattern) is one
// field of "/"-joined parts that fills the column and those completing it.

#include <algorithm>
#include <filesystem>

#include "core/composite_options.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/misc_table_kinds.h"
#include "database/misc_table_loaders.h"
#include "core/db/db_error.h"

namespace {

using namespace lookup;

// --- memo cells: the memo's lines as items separated by blanks; an item
// that holds blanks, control characters or double quotes, or is empty, is
// enclosed in double quotes with its own double quotes doubled.

std::vector<std::string> memo_lines(const std::string& memo) {
  // CR, LF and CR LF each end a line. Text after the last break counts only when it is not empty,
  // so "a", CR LF, "b", CR LF gives two lines, while an empty line in the middle is kept.
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < memo.size(); ++i) {
    const char c = memo[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // Steps over the LF of a pair, which would otherwise add an empty line.
      if (c == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string memo_items(const std::string& memo) {
  std::string text;
  for (const std::string& line : memo_lines(memo)) {
    bool quote = line.empty();
    // The cast keeps bytes above 127 from turning negative where char is signed and passing for
    // control characters.
    for (char c : line)
      if (static_cast<unsigned char>(c) <= ' ' || c == '"') quote = true;
    std::string item = line;
    if (quote) {
      item = "\"";
      for (char c : line) item += c == '"' ? std::string("\"\"") : std::string(1, c);
      item += "\"";
    }
    // An empty memo line is a pair of quotes by now, so text is empty only before the first item.
    text += (text.empty() ? "" : " ") + item;
  }
  return text;
}

// The memo of the items, one per line, each line ended by CR LF.
std::string memo_of_items(const std::string& text) {
  // Reverses memo_items: the cell a "b c" "" becomes three lines, the last one empty. A quoted
  // item without its closing quote runs to the end of the text.
  std::string memo;
  size_t i = 0;
  auto blank = [&text](size_t at) { return static_cast<unsigned char>(text[at]) <= ' '; };
  while (true) {
    while (i < text.size() && blank(i)) ++i;
    if (i >= text.size()) break;
    std::string item;
    if (text[i] == '"') {
      for (++i; i < text.size(); ++i) {
        if (text[i] != '"') {
          item += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          // Two quotes in a row stand for one inside the item; a single one ends it.
          item += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      while (i < text.size() && !blank(i)) item += text[i++];
    }
    memo += item + "\r\n";
  }
  return memo;
}

// A field's value as a file cell: numbers in the user's number format.
std::string cell_text(const TField& field) {
  const TDbValue value = field.Value();
  if (value.IsNull()) return {};
  switch (field.DataType()) {
    case TFieldType::ftFloat:
      return Format_Text_Settings(Local_Format_Settings(), "%g", value.AsFloat());
    case TFieldType::ftWideMemo:
    case TFieldType::ftMemo:
      // A memo's own line breaks must not reach the file, where each line is a row.
      return memo_items(value.AsString());
    default:
      return value.AsString();
  }
}

bool is_order(const TField& field) { return Texts_Equal(field.FieldName(), "SortOrder", false); }

}  // namespace

// ---------------------------------------------------------------- reading

void TDataLoader::LoadFromTab(const std::string& FileName, char /*Delimiter*/) {
  // The dataset and the file are checked, and the file is read whole, before the first row is
  // deleted, so a missing file leaves the table as it was.
  TClientDataSet* dataset = fTable.Dataset();
  if (!dataset) throw EDbError("The Dataset has not been created.");
  std::error_code error;
  if (!std::filesystem::is_regular_file(FileName, error)) throw EOvError("The file does not exist\r" + FileName);
  const std::vector<std::string> lines = Read_Text_File_Lines(FileName);
  Ensure_Open();
  dataset->DisableControls();
  try {
    // Rows are deleted one by one through the dataset, so a table that writes its deletes through
    // loses the stored rows too.
    while (!dataset->IsEmpty()) {
      dataset->First();
      dataset->Delete();
    }
    int errors = 0;
    // One line containing the word, in either case, switches the whole file to the point format.
    const bool polyline = std::any_of(lines.begin(), lines.end(),
                                      [](const std::string& line) { return Contains_Ignoring_Case(line, "POLYLINE"); });
    if (!polyline)
      Read_Lines(lines, errors);
    else if (dynamic_cast<TXYPair*>(&fTable))
      Read_Polylines(lines, errors);
    else
      Zardoz_Error("\"Polyline:\" style files can only be imported into XY Pair Tables.");
    if (errors > 0) Report_Run_Note(Format_Text("\r\nThere were %d parsing errors.             ", errors));
  } catch (...) {
    // Controls were disabled above and must be enabled on this path as well before the error goes
    // on.
    dataset->EnableControls();
    throw;
  }
  dataset->EnableControls();
  dataset->First();
}

void TDataLoader::Read_Lines(const std::vector<std::string>& lines, int& errors) {
  TClientDataSet& dataset = *fTable.Dataset();
  const int first = First_Data_Column();
  int running = 0;
  for (const std::string& line : lines) {
    if (Trim_Text(line).empty() || Contains_Ignoring_Case(line, "POLY")) continue;
    // A single tab anywhere in the line makes the tab its delimiter, so cells of such a line can
    // hold blanks.
    const char delimiter = line.find('\t') != std::string::npos ? '\t' : ' ';
    std::string rest = line;
    dataset.Append();
    // A table that takes no further row (a profile keeps one) ends the reading.
    if (dataset.State() != TDataSetState::dsInsert) break;
    // Cells are matched to fields by position alone, so the order of the fields in the dataset is
    // the order of cells in the file.
    for (int i = first; i < dataset.FieldCount(); ++i) {
      TField& field = dataset.Fields(i);
      if (is_order(field)) {
        // Files carry no order column: the rows are numbered as read.
        field.SetAsFloat(running);
        continue;
      }
      const std::string text = Cut_Field(rest, delimiter);
      const TMiscColumn* column = fTable.FindColumn(field.FieldName());
      const TColumnType kind = column ? column->ColumnType : ctString;
      if (kind == ctSymbol) {
        const TSizeColor symbol = Parse_Size_Color(text);
        field.SetAsInteger(symbol.size);
        dataset.FieldByName("Color").SetAsInteger(symbol.color);
        // One cell has filled two fields. The extra step passes Color, which must directly follow
        // the symbol field, or the next cell would be read into it; the line and pattern branches
        // skip two and four fields in the same way.
        i += 1;
      } else if (kind == ctLine) {
        const LType line = Parse_Line_Type(text);
        field.SetAsInteger(line.style);
        dataset.FieldByName("LineWidth").SetAsInteger(line.width);
        dataset.FieldByName("LineColor").SetAsInteger(line.color);
        i += 2;
      } else if (kind == ctPattern) {
        const pattern_rec fill = Parse_Fill_Pattern(text);
        field.SetAsInteger(fill.Number);
        dataset.FieldByName("PatternSize").SetAsFloat(fill.Size);
        dataset.FieldByName("Background").SetAsInteger(fill.Background);
        dataset.FieldByName("Foreground").SetAsInteger(fill.Foreground);
        dataset.FieldByName("PatternThick").SetAsInteger(fill.Thickness);
        i += 4;
      } else if (field.DataType() == TFieldType::ftFloat) {
        // The default doubles as the failure mark. A number that cannot be read is shown and
        // counted, and the row is kept with 0 in that field.
        double value = Text_To_Real_Def(text, Failed_Conversion_Value);
        if (value == Failed_Conversion_Value) {
          Zardoz_Show_Line(Format_Text("Problem parsing \"%s\" into the field %s.", text, field.FieldName()));
          ++errors;
          value = 0;
        }
        field.SetAsFloat(value);
      } else if (field.DataType() == TFieldType::ftInteger) {
        // Unlike a real number, an unreadable integer becomes 0 without being counted as an error.
        field.SetAsInteger(Text_To_Integer_Def(text, 0));
      } else if (field.DataType() == TFieldType::ftWideMemo || field.DataType() == TFieldType::ftMemo) {
        field.SetAsString(memo_of_items(text));
      } else {
        field.SetAsString(text);
      }
    }
    // Counted before the post, so a dropped row leaves a gap in SortOrder (0, 2, 3), which still
    // ascends.
    ++running;
    try {
      dataset.Post();
    } catch (const EZardozAbort&) {
      // A line without any data: the table's rules dropped it; read on.
    }
  }
}

// Each point after the first of a polyline makes a row holding the segment from the point before
// it: (0,0), (1,0), (1,1) give the rows 0,0,1,0 and 1,0,1,1. A polyline of one point gives none.
void TDataLoader::Read_Polylines(const std::vector<std::string>& lines, int& errors) {
  TClientDataSet& dataset = *fTable.Dataset();
  // Points before the first marker line start a polyline of their own, as
  // the points after a marker do.
  bool have_previous = false;
  double previous_x = 0, previous_y = 0;
  int running = 0;
  for (const std::string& raw : lines) {
    const std::string line = Upper_Case(Trim_Text(raw));
    // Empty lines and lines beginning with a colon carry no point.
    if (line.empty() || line.front() == ':') continue;
    if (line.find("POLYLINE") != std::string::npos) {
      // Forgetting the last point keeps a segment from joining two polylines.
      have_previous = false;
      continue;
    }
    std::string rest = line;
    const double x = Text_To_Real_Def(Cut_Field(rest, '\t'), Failed_Conversion_Value);
    const double y = Text_To_Real_Def(Cut_Field(rest, '\t'), Failed_Conversion_Value);
    if (x == Failed_Conversion_Value || y == Failed_Conversion_Value) {
      // The previous point is kept, so the next readable point is joined to the last readable one.
      ++errors;
      continue;
    }
    if (have_previous) {
      dataset.Append();
      // Raised before use, so segments are numbered from 1 through the whole file and not per
      // polyline.
      dataset.FieldByName("SortOrder").SetAsFloat(++running);
      dataset.FieldByName("X1").SetAsFloat(previous_x);
      dataset.FieldByName("Y1").SetAsFloat(previous_y);
      dataset.FieldByName("X2").SetAsFloat(x);
      dataset.FieldByName("Y2").SetAsFloat(y);
      dataset.Post();
    }
    previous_x = x;
    previous_y = y;
    have_previous = true;
  }
}

// ---------------------------------------------------------------- writing

std::string TDataLoader::Row_Text(char delimiter) {
  // Mirrors the walk in Read_Lines: the same first column, the same skipped order field and the
  // same steps past the fields a typed column takes in. A change to one needs the same change in
  // the other.
  TClientDataSet& dataset = *fTable.Dataset();
  const std::string d(1, delimiter);
  std::string line;
  for (int i = First_Data_Column(); i < dataset.FieldCount(); ++i) {
    const TField& field = dataset.Fields(i);
    if (is_order(field)) continue;
    const TMiscColumn* column = fTable.FindColumn(field.FieldName());
    const TColumnType kind = column ? column->ColumnType : ctString;
    if (kind == ctSymbol) {
      // The parts are joined in the order symbol, then Color, so 5 and 255 are written as 5/255.
      line += d + cell_text(field) + "/" + cell_text(dataset.FieldByName("Color"));
      i += 1;
    } else if (kind == ctLine) {
      line += d + cell_text(field) + "/" + cell_text(dataset.FieldByName("LineWidth")) + "/" +
              cell_text(dataset.FieldByName("LineColor"));
      i += 2;
    } else if (kind == ctPattern) {
      line += d + cell_text(field) + "/" + cell_text(dataset.FieldByName("PatternSize")) + "/" +
              cell_text(dataset.FieldByName("Background")) + "/" + cell_text(dataset.FieldByName("Foreground")) + "/" +
              cell_text(dataset.FieldByName("PatternThick"));
      i += 4;
    } else {
      line += d + cell_text(field);
    }
  }
  // Every cell was added with a delimiter before it, so the first character goes; a row without
  // cells has nothing to cut.
  return line.empty() ? line : line.substr(1);
}

void TDataLoader::SaveAsTab(const std::string& FileName, char Delimiter) {
  try {
    // The whole text is built in memory first, so an error while reading the rows comes before the
    // file is written. A closed or absent dataset gives an empty file.
    std::string text;
    TClientDataSet* dataset = fTable.Dataset();
    if (dataset && dataset->Active()) {
      dataset->DisableControls();
      try {
        for (dataset->First(); !dataset->Eof(); dataset->Next()) text += Row_Text(Delimiter) + "\r\n";
      } catch (...) {
        dataset->EnableControls();
        throw;
      }
      dataset->EnableControls();
      // The loop leaves the dataset at its end; the cursor goes to the first row, not back to
      // where it was.
      dataset->First();
    }
    Save_File_Safely(FileName, text);
  } catch (const std::exception& error) {
    // Taking the error code keeps current_path from throwing for a missing folder while the
    // message is built.
    std::error_code ignored;
    Zardoz_Error("Could not save \"" + FileName + "\" as a tab file.\r" + error.what() +
                 "\rCurrent folder is: " + std::filesystem::current_path(ignored).string());
  }
}
