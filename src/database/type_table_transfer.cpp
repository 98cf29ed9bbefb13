/*
 * Imports and exports the rows of a geologic type table as tab files, keyword files or another
 * project's database. A text line passes through a parser into a geo_unit_type, and MergeUnit then
 * finds the row of that name and edits it, or appends one. ImportFromProject runs its own merge
 * loop, because it copies columns field by field instead of going through geo_unit_type.
 * Everything works on the one dataset handed to the constructor and moves its current row. Ask and
 * Keep carry a "for all" answer from one row to the next within a single import.
 */
#include "database/type_table_transfer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/color_text.h"
#include "core/format_text.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/db_base_data.h"
#include "database/dm.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace {

// Gives one part more than there are separators, so the result is never empty: "" yields one empty
// part and "a//b" yields "a", "" and "b". Callers may therefore read the first part without a size
// check.
std::vector<std::string> Split_type_table_transfer(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// The general number format: up to 15 significant digits, no trailing
// zeros, "." whatever the locale.
std::string General(double value) {
  // Fifteen significant digits with sign, point and exponent stay far below 64 characters, so the
  // error code of to_chars is not looked at. For example 2.50 becomes "2.5" and 1e20 becomes
  // "1e+20".
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  return std::string(buffer, end);
}

// A null field is written as 0, so an exported line keeps all its parts in their places.
std::string Integer_Text(const TDbField& field) { return std::to_string(field.IsNull() ? 0 : field.AsInteger()); }
std::string Real_Text(const TDbField& field) { return General(field.IsNull() ? 0.0 : field.AsFloat()); }

// The last line ends with a line break too; no lines give an empty text.
std::string Lines_Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The default is put back after a failed read, whatever String_To_Color left in the variable.
int Colour_Part(const std::string& text, int default_colour) {
  int colour = default_colour;
  if (!String_To_Color(text, colour, default_colour)) colour = default_colour;
  return colour;
}

// The pattern of another project's row, whose older table may lack some of
// the pattern columns.
void Read_Imported_Pattern(TDbQuery& rows, pattern_rec& pattern) {
  // A column that is absent and one that is null both give the fallback. Integers and colours pass
  // through a double, which holds every 32-bit value exactly.
  auto value = [&rows](const char* name, double fallback) {
    TDbField* field = rows.FindField(name);
    return field && !field->IsNull() ? field->AsFloat() : fallback;
  };
  // The fallbacks are the ones Parse_Pattern_Text starts from, so the chooser shows the same
  // pattern for a missing column as for a missing text part.
  pattern.Number = static_cast<std::int32_t>(value("PatternTypeId", 0));
  pattern.Size = value("PatternSize", 3.0);
  pattern.Thickness = static_cast<std::int32_t>(value("PatternThick", 1));
  pattern.Background = static_cast<TColor>(value("Background", Color_White));
  pattern.Foreground = static_cast<TColor>(value("Foreground", 0));
}

}  // namespace

void Init_Geo_Unit(geo_unit_type& unit) { unit = geo_unit_type(); }

// Sets all the defaults first and lets each part that is not empty replace its own, so the pattern
// passed in never keeps an old value.
void Parse_Pattern_Text(const std::string& text, pattern_rec& pattern) {
  pattern.Number = 0;
  pattern.Size = 3.0;
  pattern.Background = Color_White;
  pattern.Foreground = 0;
  pattern.Thickness = 1;
  if (text.empty()) return;
  // One slash anywhere makes the slash the separator: "12/3" gives number 12 and size 3, and "12",
  // tab, "3" gives the same.
  const std::vector<std::string> parts = Split_type_table_transfer(text, text.find('/') != std::string::npos ? '/' : '\t');
  auto part = [&](size_t i) { return i < parts.size() ? Trim_Text(parts[i]) : std::string(); };
  // A negative number is raised to 0, which stands for no pattern.
  if (!part(0).empty()) pattern.Number = std::max(0, Text_To_Integer_Def(part(0), 0));
  // The size is set again after a failed read, so it does not depend on what Try_Val_Double leaves
  // behind.
  if (!part(1).empty() && !Try_Val_Double(part(1), pattern.Size)) pattern.Size = 3.0;
  if (!part(2).empty()) pattern.Background = Colour_Part(part(2), Color_White);
  if (!part(3).empty()) pattern.Foreground = Colour_Part(part(3), 0);
  if (!part(4).empty()) pattern.Thickness = Text_To_Integer_Def(part(4), 1);
}

// For "345 Sand" the code is 345: the pattern becomes 34 and the foreground 0.45 * 16777215, cut
// to 7549746. MergeUnit calls this for new rows only, so a replaced row does not get a derived
// pattern.
void Pattern_From_Name_Code(geo_unit_type& unit) {
  if (unit.Pattern.Number != 0 || unit.Pattern.Foreground != 0) return;
  const std::string code = unit.Name.substr(0, 3);
  int a = 0;
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), a);
  // The whole piece must be digits that were read: "12 Clay" gives the piece "12 " and is left
  // alone, while a complete name of "12" passes with pattern 1.
  if (error != std::errc() || end != code.data() + code.size() || code.empty()) return;
  unit.Pattern.Number = a / 10;
  unit.Pattern.Foreground = static_cast<int>(std::trunc((a % 100) / 100.0 * 16777215));
}

// Fields missing at the end of the line read as empty. "Sand", "5/2", "", "2.1" gives pattern 5 of
// size 2, 100 percent, density 2.1 and no G-value.
geo_unit_type ParseTabLine(const std::string& line) {
  geo_unit_type unit;
  const std::vector<std::string> fields = Split_type_table_transfer(line, '\t');
  auto field = [&](size_t i) { return i < fields.size() ? Trim_Text(fields[i]) : std::string(); };
  unit.Name = field(0);
  Parse_Pattern_Text(field(1), unit.Pattern);
  unit.Percent = Text_To_Integer_Def(field(2), 100);
  if (!field(3).empty() && !Try_Val_Double(field(3), unit.Rock_Density)) unit.Rock_Density = 1.0;
  // An empty field keeps -1, which MergeUnit takes as not given; text that does not read as a
  // number gives 1 instead.
  if (!field(4).empty() && !Try_Val_Double(field(4), unit.G)) unit.G = 1.0;
  return unit;
}

// G stays at -1 here, so MergeUnit keeps the stored G-value of a known type and numbers a new one.
// A line without a tab gives just a name, with the default pattern.
geo_unit_type ParseTallyraKeyLine(const std::string& line) {
  geo_unit_type unit;
  const std::vector<std::string> fields = Split_type_table_transfer(line, '\t');
  unit.Name = Trim_Text(fields[0]);
  const std::vector<std::string> parts = fields.size() > 1 ? Split_type_table_transfer(fields[1], '/') : std::vector<std::string>();
  auto part = [&](size_t i) { return i < parts.size() ? Trim_Text(parts[i]) : std::string(); };
  // The fifth part is the fill percentage here, read where the pattern text
  // has its thickness.
  Parse_Pattern_Text(part(0) + "/" + part(1) + "/" + part(2) + "/" + part(3) + "/" + part(4), unit.Pattern);
  unit.Percent = part(4).empty() ? 1 : Text_To_Integer_Def(part(4), 1);
  // Replaces the percentage that the pattern text left in Thickness: "12/3/0/0/50/Y/2" ends with
  // Percent 50 and Thickness 2.
  unit.Pattern.Thickness = Text_To_Integer_Def(part(6), 1);
  return unit;
}

// Has no fallbacks, being meant for the table's own dataset; Read_Imported_Pattern is the one that
// copes with missing columns.
void Read_Pattern_Fields(TDbQuery& DataSet, pattern_rec& pattern) {
  pattern.Number = static_cast<std::int32_t>(DataSet.FieldByName("PatternTypeId").AsInteger());
  pattern.Size = DataSet.FieldByName("PatternSize").AsFloat();
  pattern.Thickness = static_cast<std::int32_t>(DataSet.FieldByName("PatternThick").AsInteger());
  pattern.Background = static_cast<TColor>(DataSet.FieldByName("Background").AsInteger());
  pattern.Foreground = static_cast<TColor>(DataSet.FieldByName("Foreground").AsInteger());
}

// --- The transfer -----------------------------------------------------------------------------------

TTypeTableTransfer::TTypeTableTransfer(TDbQuery& DataSet, TChoosePattern Choose)
    : fDataSet(DataSet), fChoose(std::move(Choose)) {
  // The scan starts from 0, so in an empty table the first new type gets G-value 1; with 3, 7 and
  // 5 stored it gets 8. The dataset is held by reference and must outlive this object.
  if (!fDataSet.Active()) fDataSet.Open();
  for (fDataSet.First(); !fDataSet.Eof(); fDataSet.Next())
    MaxGValue = std::max(MaxGValue, fDataSet.FieldByName("GValue").AsFloat());
}

void TTypeTableTransfer::MergeUnit(const geo_unit_type& imported, bool& Ask, bool& Keep) {
  if (!fDataSet.Active()) fDataSet.Open();
  geo_unit_type unit = imported;
  bool found = false;
  // Leaving the loop at the match keeps the dataset on that row, which the chooser's stored
  // pattern and the later Edit both rely on.
  for (fDataSet.First(); !fDataSet.Eof(); fDataSet.Next())
    if (Texts_Equal(fDataSet.FieldByName("Name").AsString(), unit.Name, false)) {
      found = true;
      break;
    }
  if (found) {
    if (Ask) {
      if (!fChoose) {
        // Without the dialog nothing stored is overwritten.
        Zardoz_Show_Line("The pattern choice dialog is not available yet: the stored types are kept.");
        Keep = true;
        Ask = false;
      } else {
        pattern_rec stored;
        Read_Pattern_Fields(fDataSet, stored);
        const TPatternChoice choice = fChoose("Choose Which Value to Use for: " + unit.Name, stored, unit.Pattern);
        Keep = choice.Keep;
        // With For_All set, Ask turns false and Keep decides for the remaining known names without
        // another question.
        Ask = !choice.For_All;
      }
    }
    // Returns before Edit, so a kept row leaves the dataset in browse state.
    if (Keep) return;
    // A G-value of -1, compared with a small tolerance, means that the file gave none, and the
    // stored one is written back unchanged.
    if (std::fabs(unit.G + 1) <= 1e-7) unit.G = fDataSet.FieldByName("GValue").AsFloat();
    fDataSet.Edit();
  } else {
    fDataSet.Append();
    if (std::fabs(unit.G + 1) <= 1e-7) {
      // Raised before use, so successive new types get successive values: after 7 come 8 and 9.
      MaxGValue += 1;
      unit.G = MaxGValue;
    }
    Pattern_From_Name_Code(unit);
  }
  // The name is cut to 80 bytes here, since Write_Geo_Type_Fields stores it as it gets it.
  Write_Geo_Type_Fields(fDataSet, unit.Name.substr(0, 80), unit.Pattern, unit.Percent, unit.Rock_Density, unit.G);
  fDataSet.Post();
}

std::vector<std::pair<std::string, TDbValue>> Geo_Type_Fields(const std::string& name, const pattern_rec& pattern,
                                                              int percent, double rock_density, double g) {
  // Write_Geo_Type_Fields stores exactly this list, so a column added here must exist in every
  // table written through it.
  return {{"Name", TDbValue::Text(name)},
          {"FillPercent", TDbValue::Integer(percent)},
          {"Density", TDbValue::Real(rock_density)},
          {"GValue", TDbValue::Real(g)},
          {"PatternTypeId", TDbValue::Integer(pattern.Number)},
          {"PatternSize", TDbValue::Real(pattern.Size)},
          {"PatternThick", TDbValue::Integer(pattern.Thickness)},
          {"Background", TDbValue::Integer(pattern.Background)},
          {"Foreground", TDbValue::Integer(pattern.Foreground)},
          {"ShowInLegend", TDbValue::Boolean(true)}};
}

void Write_Geo_Type_Fields(TDbQuery& DataSet, const std::string& name, const pattern_rec& pattern, int percent,
                           double rock_density, double g) {
  // Does not post; the caller does that once the row is complete.
  for (const auto& [field, value] : Geo_Type_Fields(name, pattern, percent, rock_density, g))
    DataSet.FieldByName(field).SetValue(value);
}

void TTypeTableTransfer::ImportTabFile(const std::string& FileName) {
  // The flags live for one file, so each import asks afresh.
  bool ask = true, keep = true;
  for (const std::string& line : Read_Text_File_Lines(FileName))
    if (!line.empty()) MergeUnit(ParseTabLine(line), ask, keep);
}

bool TTypeTableTransfer::ImportTallyraKeys(const std::string& FileName) {
  const std::vector<std::string> lines = Read_Text_File_Lines(FileName);
  // Tests only the beginning of the first line, so text after the tag is accepted.
  if (lines.empty() || lines.front().rfind("<KEY99>", 0) != 0) {
    Zardoz_Error(FileName + " is not a valid Tallyra Key Word file.");
    return false;
  }
  bool ask = true, keep = true;
  for (size_t i = 1; i < lines.size(); ++i)
    if (!lines[i].empty()) MergeUnit(ParseTallyraKeyLine(lines[i]), ask, keep);
  return true;
}

// The order of the fields mirrors ParseTabLine and must change together with it. A row reads like
// Clay, 12/3/16777215/0/1, 100, 2.5, 7, with a tab after each field, the last one included.
void TTypeTableTransfer::ExportTabFile(const std::string& FileName) {
  const std::string file = Trim_Text(FileName);
  if (file.empty()) return;
  std::vector<std::string> lines;
  for (fDataSet.First(); !fDataSet.Eof(); fDataSet.Next())
    lines.push_back(fDataSet.FieldByName("Name").AsString() + "\t" + Integer_Text(fDataSet.FieldByName("PatternTypeId")) +
                    "/" + Real_Text(fDataSet.FieldByName("PatternSize")) + "/" +
                    Integer_Text(fDataSet.FieldByName("Background")) + "/" +
                    Integer_Text(fDataSet.FieldByName("Foreground")) + "/" +
                    Integer_Text(fDataSet.FieldByName("PatternThick")) + "\t" +
                    Integer_Text(fDataSet.FieldByName("FillPercent")) + "\t" +
                    Real_Text(fDataSet.FieldByName("Density")) + "\t" + Real_Text(fDataSet.FieldByName("GValue")) +
                    "\t");
  Save_File_Safely(file, Lines_Text(lines));
}

// The percentage stands before "Y" and the thickness after it, where ParseTallyraKeyLine looks for
// them. Names go out in upper case, which still match on import because the merge ignores case.
// Density has no place in this format.
void TTypeTableTransfer::ExportTallyraKeys(const std::string& FileName) {
  const std::string file = Trim_Text(FileName);
  if (file.empty()) return;
  std::vector<std::string> lines = {"<KEY99>"};
  for (fDataSet.First(); !fDataSet.Eof(); fDataSet.Next())
    lines.push_back(Upper_Case(fDataSet.FieldByName("Name").AsString()) + "\t" +
                    Integer_Text(fDataSet.FieldByName("PatternTypeId")) + "/" +
                    Real_Text(fDataSet.FieldByName("PatternSize")) + "/" +
                    Integer_Text(fDataSet.FieldByName("Background")) + "/" +
                    Integer_Text(fDataSet.FieldByName("Foreground")) + "/" +
                    Integer_Text(fDataSet.FieldByName("FillPercent")) + "/Y/" +
                    Integer_Text(fDataSet.FieldByName("PatternThick")) + "/" +
                    Real_Text(fDataSet.FieldByName("GValue")));
  Save_File_Safely(file, Lines_Text(lines));
}

void TTypeTableTransfer::ImportFromProject(const std::string& Folder, const std::string& TableName) {
  // Remembered so that a dataset opened only for this import is closed again at the end.
  const bool was_open = fDataSet.Active();
  try {
    TDBData other(Folder);
    TDbConnection connection;
    Open_Database_Connection(connection, other.ConnectionString(), false);
    const std::string table = connection.StoredTableName(TableName);
    if (table.empty()) return;
    // Declared after the connection, so it is destroyed before the connection it uses.
    TDbQuery rows(connection);
    rows.SetSQL("SELECT * FROM [" + table + "] ORDER BY 1");
    rows.Open();
    if (!fDataSet.Active()) fDataSet.Open();
    bool ask = true, keep = true;
    for (; !rows.Eof(); rows.Next()) {
      const std::string name = rows.FieldByName("Name").AsString();
      bool found = false;
      for (fDataSet.First(); !fDataSet.Eof(); fDataSet.Next())
        if (Texts_Equal(fDataSet.FieldByName("Name").AsString(), name, false)) {
          found = true;
          break;
        }
      if (found) {
        if (ask) {
          pattern_rec stored, imported;
          Read_Pattern_Fields(fDataSet, stored);
          Read_Imported_Pattern(rows, imported);
          if (!fChoose) {
            Zardoz_Show_Line("The pattern choice dialog is not available yet: the stored types are kept.");
            keep = true;
            ask = false;
          } else {
            const TPatternChoice choice = fChoose("Choose Which Value to Use for: " + name, stored, imported);
            keep = choice.Keep;
            ask = !choice.For_All;
          }
        }
        // Skips the row before Edit, so nothing is left pending for the next search.
        if (keep) continue;
        fDataSet.Edit();
      } else {
        fDataSet.Append();
        // A new type shows in the legend unless the other project says otherwise.
        if (TDbField* legend = fDataSet.FindField("ShowInLegend")) legend->SetAsBoolean(true);
      }
      // Starts at 1 because column 0 is the key, which belongs to this table and must not take the
      // other project's number. A column the other table lacks is left alone: a replaced row keeps
      // its old value there.
      for (int i = 1; i < fDataSet.FieldCount(); ++i) {
        TDbField& field = fDataSet.Fields(i);
        TDbField* source = rows.FindField(field.FieldName());
        if (!source && Texts_Equal(field.FieldName(), "GValue", false)) source = rows.FindField("G-Value");
        if (source) field.SetValue(source->Value());
      }
      fDataSet.Post();
    }
  } catch (const std::exception& error) {
    // Drops a half-filled row left in edit or insert state by the error, before the message is
    // shown.
    if (fDataSet.State() != TDataSetState::dsBrowse && fDataSet.Active()) fDataSet.Cancel();
    Zardoz_Error(error.what());
  }
  if (!was_open && fDataSet.Active()) fDataSet.Close();
}
