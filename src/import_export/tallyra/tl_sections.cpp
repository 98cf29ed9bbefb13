#include "import_export/tallyra/tl_sections.h"

#include <cmath>

#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

// Names compare as the queries order them: without regard to letter case.
int Compare_Names(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    const int fx = (x >= 'A' && x <= 'Z') ? x + 32 : x, fy = (y >= 'A' && y <= 'Z') ? y + 32 : y;
    if (fx != fy) return fx < fy ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::string TTlTextFile::Text() const {
  std::string text;
  for (const std::string& line : fLines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// A depth of 0 times a negative factor is written 0.00, not -0.00.
std::string Tl_Fixed(double value) { return Format_Text_Settings(Local_Format_Settings(), "%.2f", value + 0.0); }

std::string Tl_General(double value) { return Format_Text_Settings(Local_Format_Settings(), "%g", value + 0.0); }

std::string Tl_Field_Text(TDbField& field) {
  const TDbValue value = field.Value();
  switch (value.Kind()) {
    case TDbValueKind::Null:
      return {};
    case TDbValueKind::Real:
      return Tl_General(value.AsFloat());
    case TDbValueKind::Boolean:
      return value.AsBoolean() ? "True" : "False";
    case TDbValueKind::DateTime: {
      const double moment = value.AsDateTime();
      std::string text = Date_To_Short_Text(moment, Local_Format_Settings());
      if (moment - std::floor(moment) != 0) text += " " + Time_To_Long_Text(moment, Local_Format_Settings());
      return text;
    }
    default:
      return value.AsString();
  }
}

// --- Sections ---------------------------------------------------------------------------

TTlSection::TTlSection(std::string head, std::string title, TDbQuery* dataset)
    : fHead(std::move(head)), fTitle(std::move(title)), fDataSet(dataset) {}

std::string TTlSection::Header() { return fHead + "\t" + fTitle; }

std::string TTlSection::Depth(int field) { return Tl_Fixed(fDataSet->Fields(field).AsFloat() * DepthFactor); }

std::string TTlSection::Text(int field) { return Tl_Field_Text(fDataSet->Fields(field)); }

std::string TTlCurveSection::Line() { return Depth(0) + "\t" + Text(1); }

std::string TTlHistSection::Line() { return Depth(0) + "\t" + Depth(1) + "\t" + Text(2); }

std::string TTlFillBarSection::Line() { return Depth(0) + "\t" + Depth(1) + "\t"; }

std::string TTlOrientationSection::Line() { return Depth(0) + "\t" + Text(1) + "\t" + Text(2); }

std::string TTlTadpoleSection::Line() {
  return Depth(0) + "\t" + Text(1) + "\t" + Text(2) + "\t" + Text(3) + "\t" + Text(4);
}

std::string TTlWellSection::Line() {
  std::string line = Depth(0) + "\t" + Depth(1);
  for (int f = 2; f <= 6; ++f) line += "\t" + Text(f);
  return line;
}

std::string TTlSymbolSection::Line() {
  return Depth(0) + "\t" + Text(1) + "\\" + Text(2) + "\t" + Tl_Fixed(SymbolSize) + "\t";
}

std::string TTlTextSection::Line() { return Depth(0) + "\t" + Text(1) + std::string(1, EndTextChar); }

std::string TTlBitmapSection::Line() {
  const std::string stored = Text(2);
  std::string name = stored;
  if (CopyBitmap) {
    Copy_File_Checked(SourcePath + "/" + stored, Path + stored);
  } else {
    name = SourcePath + "/" + stored;
  }
  return Depth(0) + "\t" + Depth(1) + "\t" + name + "\t" + std::to_string(fDataSet->Fields(3).AsInteger()) + "\t" +
         std::to_string(fDataSet->Fields(4).AsInteger());
}

std::string TTlLithSection::Line() {
  TDbField& top = fDataSet->Fields(0);
  TDbField& base = fDataSet->Fields(1);
  // An interval without either depth has no place in the log: no line.
  if (top.IsNull() && base.IsNull()) return {};
  const double t = top.AsFloat(), b = base.AsFloat();
  std::string line = (t == 0 ? std::string("0") : Tl_General(t * DepthFactor)) + "\t" +
                     (b == 0 ? TD : Tl_General(b * DepthFactor)) + "\t" + Text(2);
  if (!fDataSet->Fields(3).IsNull()) line += "\r\n" + Text(3);
  return line + std::string(1, EndTextChar);
}

TTlMultiHistSection::TTlMultiHistSection(const std::string& names, TDbQuery* dataset)
    : TTlSection("MULTIHISTOGRAM:", std::string(), dataset) {
  // "A","B","C": the names between the quotation marks.
  size_t at = 0;
  while ((at = names.find('"', at)) != std::string::npos) {
    const size_t end = names.find('"', at + 1);
    if (end == std::string::npos) break;
    FieldList.push_back(names.substr(at + 1, end - at - 1));
    at = end + 1;
  }
}

std::string TTlMultiHistSection::Header() {
  std::string header = fHead + "\r\n";
  for (size_t i = 0; i < FieldList.size(); ++i) header += (i ? " \"" : "\"") + FieldList[i] + "\"";
  return header;
}

std::string TTlMultiHistSection::Value_Text(int field) { return Text(field); }

std::string TTlMultiHistSection::Line() {
  TDbQuery& q = *fDataSet;
  const int keys = 2 + KeyColumns();
  const int value_field = keys, name_field = keys + 1;
  std::vector<TDbValue> key;
  for (int f = 0; f < keys; ++f) key.push_back(q.Fields(f).Value());
  std::string line = Depth(0) + "\t" + Depth(1);
  for (int f = 2; f < keys; ++f) line += "\t" + Text(f);
  auto same_key = [&] {
    for (int f = 0; f < keys; ++f)
      if (!(q.Fields(f).Value() == key[f])) return false;
    return true;
  };
  size_t i = 0;
  while (!q.Eof() && same_key() && i < FieldList.size()) {
    const int order = Compare_Names(FieldList[i], q.Fields(name_field).AsString());
    if (order == 0) {
      line += "\t" + Value_Text(value_field);
      q.Next();
      ++i;
    } else if (order < 0) {
      line += "\t";  // this name has no value in the interval
      ++i;
    } else {
      q.Next();  // a second row of one name in an interval
    }
  }
  if (!q.Eof()) q.Prior();
  return line;
}

std::string TTlTmMultiHistSection::Header() {
  std::string header = fHead + "\r\n\"Sample Date\"";
  for (const std::string& name : FieldList) header += " \"" + name + "\"";
  return header;
}

std::string TTlTmMultiHistSection::Value_Text(int field) { return Tl_Fixed(fDataSet->Fields(field).AsFloat()); }

// --- Algorithms -------------------------------------------------------------------------

namespace {

void End_Section(TTlTextFile& file) {
  file.WriteLine("END-DATA:");
  file.WriteLine("");
}

// Opens the dataset; false (and closed) when it has no row.
bool Open_With_Rows(TDbQuery& dataset) {
  if (!dataset.Active()) dataset.Open();
  if (dataset.IsEmpty()) {
    dataset.Close();
    return false;
  }
  dataset.First();
  return true;
}

void Write_Line(TTlTextFile& file, TTlSection& section) {
  const std::string line = section.Line();
  if (!line.empty()) file.WriteLine(line);
}

}  // namespace

void TTlWriteAlgor::WriteSect(TTlTextFile& file, TTlSection& section, TDbQuery& dataset) {
  if (!Open_With_Rows(dataset)) return;
  file.WriteLine(section.Header());
  for (; !dataset.Eof(); dataset.Next()) Write_Line(file, section);
  End_Section(file);
  dataset.Close();
}

void TTlWriteAlgorIP::WriteSect(TTlTextFile& file, TTlSection& section, TDbQuery& dataset) {
  if (!Open_With_Rows(dataset)) return;
  TDbField& name = dataset.FieldByName("Name");
  while (!dataset.Eof()) {
    const std::string group = name.AsString();
    section.SetTitle(group);
    file.WriteLine(section.Header());
    while (!dataset.Eof() && name.AsString() == group) {
      Write_Line(file, section);
      dataset.Next();
    }
    End_Section(file);
  }
  dataset.Close();
}

std::string TTlWriteAlgorDual::Header2(const std::string& title) const {
  return "TEXT-COLUMN:\t" + title + " Description";
}

std::string TTlWriteAlgorDual::Line2(TDbQuery& dataset, double depth_factor) const {
  TDbField& description = dataset.Fields(dataset.FieldCount() - 1);
  const std::string text = Tl_Field_Text(description);
  if (Trim_Text(text).empty()) return {};
  return Tl_Fixed(dataset.Fields(0).AsFloat() * depth_factor) + "\t" + text + std::string(1, EndTextChar);
}

void TTlWriteAlgorDual::WriteSect(TTlTextFile& file, TTlSection& section, TDbQuery& dataset) {
  if (!Open_With_Rows(dataset)) return;
  file.WriteLine(section.Header());
  std::vector<std::string> descriptions{Header2(section.Title())};
  for (; !dataset.Eof(); dataset.Next()) {
    Write_Line(file, section);
    std::string line = Line2(dataset, section.DepthFactor);
    if (!line.empty()) descriptions.push_back(std::move(line));
  }
  End_Section(file);
  descriptions.push_back("END-DATA:");
  descriptions.push_back("");
  if (descriptions.size() > 3)
    for (const std::string& line : descriptions) file.WriteLine(line);
  dataset.Close();
}
