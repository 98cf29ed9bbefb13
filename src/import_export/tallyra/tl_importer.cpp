#include "import_export/tallyra/tl_importer.h"

#include <cmath>
#include <filesystem>
#include <set>

#include "core/date_time.h"
#include "core/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/location_fields.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "database/dm.h"
#include "database/type_table_transfer.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_command.h"
#include "platform/db/db_connection.h"
#include "platform/text_lines.h"

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

std::vector<std::string> Split(const std::string& text, char delimiter) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(delimiter, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

std::string Part(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : std::string(); }

// A keyword line: upper-case letters and hyphens, a colon, then a tab and
// the title (or nothing). Free-text lines begin with the colon itself.
bool Keyword_Line(const std::string& line, std::string& keyword, std::string& title) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char c = line[i];
    if (!((c >= 'A' && c <= 'Z') || c == '-')) return false;
  }
  keyword = line.substr(0, colon);
  title = Trim_Text(line.substr(colon + 1));
  return true;
}

// The names of a multi-histogram or multi-curve header: each in double quotes.
std::vector<std::string> Quoted_Names(const std::string& line) {
  std::vector<std::string> names;
  size_t at = 0;
  while ((at = line.find('"', at)) != std::string::npos) {
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) break;
    names.push_back(line.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

bool Multi_Keyword(const std::string& keyword) { return keyword == "MULTIHISTOGRAM" || keyword == "MULTICURVE"; }

bool Section_Keyword(const std::string& keyword) {
  static const std::set<std::string> keywords{"ORIENTATION", "LITH",    "HISTOGRAM",     "MULTIHISTOGRAM",
                                              "CURVE",       "MULTICURVE", "TEXT-COLUMN", "VERTICAL-TEXT",
                                              "TADPOLE",     "SYMBOL-COLUMN", "FILLBAR",   "BITMAP",
                                              "WELL-COLUMN"};
  return keywords.count(keyword) > 0;
}

// Text records of a section: a record runs to the terminator at a line's
// end and may take several lines. A section whose lines carry no
// terminator at all has one record per line.
std::vector<std::string> Text_Records(const std::vector<std::string>& lines, char terminator) {
  bool terminated = false;
  for (const std::string& line : lines) terminated = terminated || line.find(terminator) != std::string::npos;
  std::vector<std::string> records;
  if (!terminated) {
    for (const std::string& line : lines)
      if (!Trim_Text(line).empty()) records.push_back(line);
    return records;
  }
  std::string record;
  bool open = false;
  for (std::string line : lines) {
    const size_t end = line.rfind(terminator);
    const bool closes = end != std::string::npos && Trim_Text(line.substr(end + 1)).empty();
    if (closes) line.erase(end);
    if (open) record += "\r\n";
    record += line;
    open = true;
    if (closes) {
      records.push_back(record);
      record.clear();
      open = false;
    }
  }
  if (open && !Trim_Text(record).empty()) records.push_back(record);
  return records;
}

// Stored depths are positive: files commonly give them as negative
// elevations below the collar.
double Depth_Of(double value, double factor) { return std::fabs(value) * factor; }

}  // namespace

bool Tl_Read_Real(const std::string& text, double& value) {
  std::string t = Trim_Text(text);
  if (t.empty()) return false;
  const std::string& separator = Local_Format_Settings().DecimalSeparator;
  if (separator != "." && !separator.empty()) {
    const size_t at = t.find(separator);
    if (at != std::string::npos && t.find('.') == std::string::npos) t.replace(at, separator.size(), ".");
  }
  return Try_Val_Double(t, value);
}

TTlDatFile Read_Tl_Dat_File(const std::string& file_name, char terminator) {
  TTlDatFile file;
  const std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  size_t i = 0;
  while (i < lines.size()) {
    const std::string& line = lines[i++];
    if (!line.empty() && line[0] == ':') {
      file.FreeText.push_back(Trim_Text(line.substr(1)));
      continue;
    }
    std::string keyword, title;
    if (!Keyword_Line(line, keyword, title)) continue;
    if (keyword == "END-LOG") break;
    if (keyword == "SETUP") {
      const std::vector<std::string> fields = Split(line, '\t');
      double v = 0;
      file.HasSetup = true;
      if (Tl_Read_Real(Part(fields, 2), v)) file.TotalDepth = v;
      if (Tl_Read_Real(Part(fields, 3), v)) file.Easting = v;
      if (Tl_Read_Real(Part(fields, 4), v)) file.Northing = v;
      if (Tl_Read_Real(Part(fields, 5), v)) file.Elevation = v;
    } else if (keyword == "EDIT-TEXT") {
      // The value runs to the next empty line.
      std::string value;
      while (i < lines.size() && !Trim_Text(lines[i]).empty()) {
        std::string k, t;
        if (Keyword_Line(lines[i], k, t) && (Section_Keyword(k) || k == "END-LOG")) break;
        value += (value.empty() ? "" : "\r\n") + lines[i++];
      }
      file.EditTexts.emplace_back(title, Trim_Text(value));
    } else if (keyword == "NOTE-TEXT") {
      std::vector<std::string> note;
      while (i < lines.size()) {
        std::string k, t;
        if (Keyword_Line(lines[i], k, t) && (Section_Keyword(k) || k == "END-LOG" || k == "EDIT-TEXT")) break;
        note.push_back(lines[i++]);
        if (note.back().find(terminator) != std::string::npos) break;
      }
      while (!note.empty() && Trim_Text(note.back()).empty()) note.pop_back();
      const std::vector<std::string> records = Text_Records(note, terminator);
      for (const std::string& r : records) file.Note += (file.Note.empty() ? "" : "\r\n") + r;
    } else if (Section_Keyword(keyword)) {
      TTlDatSection section;
      section.Keyword = keyword;
      section.Title = title;
      if (Multi_Keyword(keyword) && i < lines.size()) section.Names = Quoted_Names(lines[i++]);
      while (i < lines.size()) {
        std::string k, t;
        if (Keyword_Line(lines[i], k, t) && (k == "END-DATA" || k == "END-LOG" || Section_Keyword(k))) break;
        section.Lines.push_back(lines[i++]);
      }
      if (i < lines.size() && lines[i].rfind("END-DATA:", 0) == 0) ++i;
      file.Sections.push_back(std::move(section));
    }
  }
  return file;
}

// --- Edit-Text fields ------------------------------------------------------------------

void TETFields::SetShortDesc(const std::string& caption) {
  fShortDesc = caption;
  FieldName.clear();
  if (ILocationFieldSource* source = Location_Field_Source())
    for (const TDictFieldRow& row : source->Location_Field_Rows())
      if (Texts_Equal(row.ShortDescription, caption, false)) {
        FieldName = row.FieldName;
        return;
      }
}

// --- The importer -----------------------------------------------------------------------

TTLImporter::TTLImporter() {
  Pattern.Number = 1;
  Pattern.Size = 3;
  Pattern.Background = static_cast<TColor>(0x00FFFF);
  Pattern.Foreground = static_cast<TColor>(0xFF0000);
  Pattern.Thickness = 1;
}

TTLImporter::~TTLImporter() = default;

void TTLImporter::Message(const std::string& text) {
  if (DisplayMessage) DisplayMessage(text);
}

bool TTLImporter::BuildImportTemplate(const std::string& file_name) {
  FieldList.clear();
  Items = 0;
  std::vector<std::string> lines;
  try {
    lines = Read_Text_File_Lines(file_name);
  } catch (const std::exception&) {
    return false;
  }
  auto add = [this](const std::string& name, TEntType type, TMHistType hist = mhtInterval, TMCrvType curve = mctPoint) {
    for (const auto& [n, e] : FieldList)
      if (e.EntType == type && Texts_Equal(n, name, false)) return;
    TEntity entity;
    entity.EntType = type;
    entity.MHistType = hist;
    entity.MCrvType = curve;
    entity.Track = static_cast<int>(FieldList.size());
    FieldList.emplace_back(name, entity);
  };
  // An entity list names one entity a line as a data file's keyword line
  // does (a tab between keyword and name; the colon may be left out).
  const bool entity_list = Upper(fs::path(file_name).extension().string()) == ".ENM";
  // The text column after a symbol or pattern column holds that column's
  // descriptions, which the import attaches to its rows: no entity of its own.
  std::set<std::string> descriptions;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (entity_list && line.find(':') == std::string::npos && line.find('\t') != std::string::npos)
      line.insert(line.find('\t'), ":");
    std::string keyword, title;
    if (line.empty() || line[0] == ':' || !Keyword_Line(line, keyword, title)) continue;
    if (keyword == "LITH") add(title, etLith);
    else if (keyword == "HISTOGRAM") add(title, etGeoChem);
    else if (keyword == "VERTICAL-TEXT") add(title, etGeoChem, mhtText);
    else if (keyword == "CURVE") add(title, etGeoPhys);
    else if (keyword == "TEXT-COLUMN") {
      if (!descriptions.count(Upper(title))) add(title, etGeoPhys, mhtInterval, mctText);
    } else if (keyword == "SYMBOL-COLUMN" || keyword == "FILLBAR") {
      add(title, keyword == "FILLBAR" ? etFillBar : etSymbol);
      descriptions.insert(Upper(title + " Description"));
    }
    else if (keyword == "BITMAP") add(title, etBitmap);
    else if (keyword == "TADPOLE") add(title, etTadpole);
    else if (keyword == "WELL-COLUMN") add(title, etWellCon);
    else if (keyword == "EDIT-TEXT") add(title, etEdText);
    else if (keyword == "ORIENTATION") add(title, etSurvey);
    else if (keyword == "NOTE-TEXT") add(title, etText);
    else if (Multi_Keyword(keyword) && i + 1 < lines.size())
      for (const std::string& name : Quoted_Names(lines[++i]))
        add(name, keyword == "MULTIHISTOGRAM" ? etGeoChem : etGeoPhys);
  }
  if (FieldList.empty()) throw EOvError("There are no entities in the selected file.");
  return true;
}

TEntity* TTLImporter::SetInclude(TEntType type, const std::string& name, bool include) {
  // Text kinds are listed under their data kinds.
  if (type == etVertText || type == etMHist) type = etGeoChem;
  if (type == etMCrv) type = etGeoPhys;
  for (auto& [n, entity] : FieldList)
    if (entity.EntType == type && Texts_Equal(n, name, false)) {
      entity.Include = include;
      if (include) ++Items;
      return &entity;
    }
  return nullptr;
}

TEntity* TTLImporter::SetInclude(TEntType type, const std::string& name, bool include, TMHistType hist_type) {
  TEntity* entity = SetInclude(type, name, include);
  if (entity) entity->MHistType = hist_type;
  return entity;
}

TEntity* TTLImporter::SetInclude(TEntType type, const std::string& name, bool include, TMCrvType curve_type) {
  TEntity* entity = SetInclude(type, name, include);
  if (entity) entity->MCrvType = curve_type;
  return entity;
}

const TEntity* TTLImporter::Included(TEntType type, const std::string& name) const {
  for (const auto& [n, entity] : FieldList)
    if (entity.Include && entity.EntType == type && Texts_Equal(n, name, false)) return &entity;
  return nullptr;
}

int TTLImporter::ProcessFiles(const std::string& /*output_path*/, const std::vector<std::string>& input_files) {
  Tdm& project = Project ? *Project : *dm;
  // Keywords of lithology names with their patterns.
  fKeywords.clear();
  if (!KeywordFile.empty() && fs::exists(KeywordFile)) {
    const std::vector<std::string> lines = Read_Text_File_Lines(KeywordFile);
    for (size_t i = 1; i < lines.size(); ++i)
      if (!Trim_Text(lines[i]).empty()) {
        const geo_unit_type unit = ParseTallyraKeyLine(lines[i]);
        fKeywords.emplace_back(unit.Name, unit.Pattern);
      }
  }
  TdmLoad loader(project);
  int added = 0;
  for (size_t f = 0; f < input_files.size(); ++f) {
    try {
      if (Import_File(loader, input_files[f])) ++added;
    } catch (const std::exception& e) {
      const std::string error = input_files[f] + ": " + e.what();
      Message("  " + error);
      if (f + 1 < input_files.size()) {
        if (AskContinue && !AskContinue(error)) break;
      } else if (AskContinue) {
        // The last file only shows its error.
      }
    }
  }
  return added;
}

// --- One file ---------------------------------------------------------------------------

namespace {

// The interval values of one data line by name, for the time data's dates.
struct TIntervalLine {
  double Top = 0, Base = 0;
  std::vector<std::pair<std::string, std::string>> Values;
};

TDbValue Location_Value(const std::string& type, const std::string& text) {
  const std::string t = Upper(type);
  double real = 0;
  if (t == "FLOAT" || t == "DOUBLE" || t == "CURRENCY")
    return Tl_Read_Real(text, real) ? TDbValue::Real(real) : TDbValue::Null();
  if (t == "INTEGER" || t == "LONG" || t == "SMALLINT" || t == "BYTE") {
    int value = 0;
    return Try_Val_Integer(Trim_Text(text), value) ? TDbValue::Integer(value) : TDbValue::Null();
  }
  if (t == "BOOLEAN" || t == "YESNO") return TDbValue::Boolean(Text_Is_True(Trim_Text(text)));
  return TDbValue::Text(text);
}

bool Safe_Identifier(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

bool TTLImporter::Import_File(TdmLoad& loader, const std::string& file_name) {
  Message("Reading " + file_name + " ...");
  const TTlDatFile dat = Read_Tl_Dat_File(file_name, Terminator);
  const std::string name = fs::path(file_name).stem().string();
  const std::string folder = fs::path(file_name).parent_path().string();

  double td = 0, elevation = 0;
  const std::int32_t existing = loader.GetBhId(name, td, elevation);
  std::string bh_name = name;
  bool update = false;
  if (existing >= 0) {
    switch (Duplicates) {
      case dSkip:
        Message("  Skipping " + name + " ...");
        return false;
      case dReplace:
        Message("  Replacing " + name + " ...");
        break;
      case dCreate:
        bh_name = loader.GetNewBhName(name);
        Message("  Renaming to " + bh_name + " ...");
        break;
      case dUpdate:
        Message("  Updating " + name + " ...");
        update = true;
        break;
    }
  }

  // Collar: converted into the project's system, depths and elevations
  // multiplied.
  double easting = dat.Easting, northing = dat.Northing;
  if (InDat.XY_Units != Units_Undefined && OutDat.XY_Units != Units_Undefined &&
      !Coordinate_Converter.TestXYEquality(InDat, OutDat)) {
    Coordinate_Converter.InDat = InDat;
    Coordinate_Converter.OutDat = OutDat;
    Coordinate_Converter.X = easting;
    Coordinate_Converter.Y = northing;
    if (!Coordinate_Converter.Process()) throw EOvError("The collar of " + name + " could not be converted.");
    easting = Coordinate_Converter.X;
    northing = Coordinate_Converter.Y;
  }
  const double total_depth = Depth_Of(dat.TotalDepth, ZConvFact);
  const double ground = dat.Elevation * ZConvFact;

  TDbConnection& connection = loader.Connection();
  connection.BeginTrans();
  try {
    std::int32_t bh = existing;
    if (existing >= 0 && Duplicates == dReplace) loader.DeleteBh(existing);
    if (update) {
      TDbCommand command(connection,
                         "UPDATE [Location] SET [Easting] = :E, [Northing] = :N, [Elevation] = :Z, [TotalDepth] = "
                         ":TD, [NeedXYZCalc] = :Need WHERE [BhId] = :BhId");
      command.ParamByName("E").Value = TDbValue::Real(easting);
      command.ParamByName("N").Value = TDbValue::Real(northing);
      command.ParamByName("Z").Value = TDbValue::Real(ground);
      command.ParamByName("TD").Value = TDbValue::Real(total_depth);
      command.ParamByName("Need").Value = TDbValue::Boolean(true);
      command.ParamByName("BhId").Value = TDbValue::Integer(bh);
      command.Execute();
    } else {
      bh = loader.InsertLocation(bh_name, true, easting, northing, ground, ground, total_depth, sym_index,
                                 static_cast<std::int32_t>(sym_color));
      if (bh < 0) throw EOvError("The borehole " + bh_name + " could not be added.");
      Message("  Borehole Added: " + bh_name);
    }

    // Comments: the note, the Edit-Text values when asked, the free text.
    std::string comments = dat.Note;
    auto add_comment = [&](const std::string& line) { comments += (comments.empty() ? "" : "\r\n") + line; };
    if (EditText2Comment)
      for (const auto& [label, value] : dat.EditTexts) add_comment(label + ": " + value);
    for (const std::string& line : dat.FreeText) add_comment(line);
    if (!comments.empty()) loader.UpdateBhComment(bh, comments);

    // Edit-Text values into their Location fields.
    if (!ETFieldList.empty()) {
      std::vector<TDictFieldRow> rows;
      if (ILocationFieldSource* source = Location_Field_Source()) rows = source->Location_Field_Rows();
      for (const auto& [label, value] : dat.EditTexts)
        for (const auto& [et_name, target] : ETFieldList) {
          if (!Texts_Equal(et_name, label, false) || !Safe_Identifier(target.FieldName)) continue;
          std::string type = "String";
          for (const TDictFieldRow& row : rows)
            if (Texts_Equal(row.FieldName, target.FieldName, false)) type = row.ColumnType;
          TDbCommand command(connection, "UPDATE [Location] SET [" + target.FieldName + "] = :V WHERE [BhId] = :BhId");
          command.ParamByName("V").Value = Location_Value(type, value);
          command.ParamByName("BhId").Value = TDbValue::Integer(bh);
          command.Execute();
        }
    }

    // What an update replaces: the tables (or tracks) the file brings.
    std::set<std::string> cleared;
    auto clear = [&](const std::string& table, const std::string& type_column = {}, std::int32_t type_id = -1) {
      if (!update) return;
      const std::string key = table + "|" + std::to_string(type_id);
      if (!cleared.insert(key).second) return;
      if (type_column.empty())
        loader.ClearTable(table, bh);
      else
        loader.ClearTable(table, bh, "[" + type_column + "] = " + std::to_string(type_id));
    };

    // Interval lines of every histogram section, for the time data's dates.
    std::vector<TIntervalLine> interval_lines;
    for (const TTlDatSection& s : dat.Sections) {
      if (s.Keyword != "HISTOGRAM" && s.Keyword != "MULTIHISTOGRAM") continue;
      for (const std::string& line : s.Lines) {
        const std::vector<std::string> f = Split(line, '\t');
        TIntervalLine l;
        if (!Tl_Read_Real(Part(f, 0), l.Top) || !Tl_Read_Real(Part(f, 1), l.Base)) continue;
        if (s.Keyword == "HISTOGRAM")
          l.Values.emplace_back(s.Title, Part(f, 2));
        else
          for (size_t n = 0; n < s.Names.size(); ++n) l.Values.emplace_back(s.Names[n], Part(f, 2 + n));
        interval_lines.push_back(std::move(l));
      }
    }
    auto date_of = [&](double top, double base, const std::vector<std::string>* same_line,
                       const std::vector<std::string>* names) -> std::string {
      if (same_line && names)
        for (size_t n = 0; n < names->size(); ++n)
          if (Texts_Equal((*names)[n], DateFieldName, false)) return Part(*same_line, 2 + n);
      for (const TIntervalLine& l : interval_lines)
        if (l.Top == top && l.Base == base)
          for (const auto& [n, v] : l.Values)
            if (Texts_Equal(n, DateFieldName, false)) return v;
      return {};
    };

    auto write_interval = [&](const TEntity& entity, const std::string& type, double top, double base,
                              const std::string& value, const std::string& date) {
      const double d1 = Depth_Of(top, ZConvFact), d2 = Depth_Of(base, ZConvFact);
      if (Trim_Text(value).empty()) return;
      if (entity.MHistType == mhtText) {
        const int id = loader.InsertNameType(type, loader.qITextType);
        clear("IText", "ITextTypeId", id);
        TDbCommand& c = loader.Command(TdmLoad::ckInsertIText);
        c.ParamByName("BhId").Value = TDbValue::Integer(bh);
        c.ParamByName("Depth1").Value = TDbValue::Real(std::min(d1, d2));
        c.ParamByName("Depth2").Value = TDbValue::Real(std::max(d1, d2));
        c.ParamByName("ITextTypeId").Value = TDbValue::Integer(id);
        c.ParamByName("Value").Value = TDbValue::Text(value);
        c.Execute();
        return;
      }
      double number = 0;
      if (!Tl_Read_Real(value, number)) return;
      if (entity.MHistType == mhtTime) {
        double when = 0;
        if (!Try_Text_To_DateTime_Settings(Trim_Text(date), Local_Format_Settings(), when)) return;
        const int id = loader.InsertNameType(type, loader.qTmIntervalType);
        clear("TmInterval", "TmIntervalTypeId", id);
        TDbCommand& c = loader.Command(TdmLoad::ckInsertTmInterval);
        c.ParamByName("BhId").Value = TDbValue::Integer(bh);
        c.ParamByName("Depth1").Value = TDbValue::Real(std::min(d1, d2));
        c.ParamByName("Depth2").Value = TDbValue::Real(std::max(d1, d2));
        c.ParamByName("SampleDate").Value = TDbValue::DateTime(when);
        c.ParamByName("TmIntervalTypeId").Value = TDbValue::Integer(id);
        c.ParamByName("Value").Value = TDbValue::Real(number);
        c.Execute();
        return;
      }
      const int id = loader.InsertNameType(type, loader.qIntervalType);
      clear("Interval", "IntervalTypeId", id);
      loader.InsertInterval(bh, id, std::min(d1, d2), std::max(d1, d2), number);
    };
    auto write_point = [&](const TEntity& entity, const std::string& type, double depth, const std::string& value) {
      const double d = Depth_Of(depth, ZConvFact);
      if (Trim_Text(value).empty()) return;
      if (entity.MCrvType == mctText) {
        const int id = loader.InsertNameType(type, loader.qPTextType);
        clear("PText", "PTextTypeId", id);
        TDbCommand& c = loader.Command(TdmLoad::ckInsertPText);
        c.ParamByName("BhId").Value = TDbValue::Integer(bh);
        c.ParamByName("Depth").Value = TDbValue::Real(d);
        c.ParamByName("PTextTypeId").Value = TDbValue::Integer(id);
        c.ParamByName("Value").Value = TDbValue::Text(value);
        c.Execute();
        return;
      }
      double number = 0;
      if (!Tl_Read_Real(value, number)) return;
      const int id = loader.InsertNameType(type, loader.qPointType);
      clear("Point", "PointTypeId", id);
      loader.InsertPoint(bh, id, bh_elog_type{d, number});
    };
    // The descriptions of a symbol or pattern column, by depth.
    auto descriptions = [&](const std::string& title) {
      std::vector<std::pair<double, std::string>> found;
      for (const TTlDatSection& s : dat.Sections)
        if (s.Keyword == "TEXT-COLUMN" && Texts_Equal(s.Title, title + " Description", false))
          for (const std::string& record : Text_Records(s.Lines, Terminator)) {
            const size_t tab = record.find('\t');
            double depth = 0;
            if (tab != std::string::npos && Tl_Read_Real(record.substr(0, tab), depth))
              found.emplace_back(depth, record.substr(tab + 1));
          }
      return found;
    };
    auto description_at = [](const std::vector<std::pair<double, std::string>>& list, double depth) {
      for (const auto& [d, text] : list)
        if (std::fabs(d - depth) < 0.005) return text;
      return std::string();
    };

    for (const TTlDatSection& s : dat.Sections) {
      const std::string& k = s.Keyword;
      if (k == "ORIENTATION") {
        bool first = true;
        for (const std::string& line : s.Lines) {
          const std::vector<std::string> f = Split(line, '\t');
          double depth = 0, azimuth = 0, inclination = 0;
          if (!Tl_Read_Real(Part(f, 0), depth) || !Tl_Read_Real(Part(f, 1), azimuth) ||
              !Tl_Read_Real(Part(f, 2), inclination))
            continue;
          if (first) {
            Message("  Inserting Orientation...");
            clear("Orientation");
            first = false;
          }
          loader.InsertOrientationData(bh, Depth_Of(depth, ZConvFact), azimuth,
                                       TdmLoad::NewInclination(inclination, ConvertSurvey, CurrentSurvey));
        }
      } else if (k == "LITH") {
        const TEntity* entity = Included(etLith, s.Title);
        if (!entity) continue;
        const bool lith = entity->Lith;
        Message(lith ? "  Inserting Lithology..." : "  Inserting Stratigraphy...");
        clear(lith ? "Lithology" : "Stratigraphy");
        for (const std::string& record : Text_Records(s.Lines, Terminator)) {
          const size_t line_end = record.find("\r\n");
          const std::vector<std::string> f = Split(record.substr(0, line_end), '\t');
          const std::string comment = line_end == std::string::npos ? std::string() : record.substr(line_end + 2);
          double top = 0, base = 0;
          if (!Tl_Read_Real(Part(f, 0), top)) continue;
          if (!Tl_Read_Real(Part(f, 1), base)) base = dat.TotalDepth;
          const std::string type = Trim_Text(Part(f, 2));
          bh_geo_unit_type geo;
          geo.name = type.empty() ? "Undefined" : type;
          for (const auto& [keyword, pattern] : fKeywords)
            if (Texts_Equal(keyword, geo.name, false)) geo.pattern = pattern;
          const int id = loader.InsertGeoType(geo, lith ? loader.qLithType : loader.qStratType, false);
          TDbCommand& c = loader.Command(lith ? TdmLoad::ckInsertLith : TdmLoad::ckInsertStrat);
          const double d1 = Depth_Of(top, ZConvFact), d2 = Depth_Of(base, ZConvFact);
          c.ParamByName("BhId").Value = TDbValue::Integer(bh);
          c.ParamByName("Depth1").Value = TDbValue::Real(std::min(d1, d2));
          c.ParamByName("Depth2").Value = TDbValue::Real(std::max(d1, d2));
          c.ParamByName(lith ? "LithTypeId" : "StratTypeId").Value = TDbValue::Integer(id);
          c.ParamByName("Comment").Value = comment.empty() ? TDbValue::Null() : TDbValue::Text(comment);
          c.Execute();
        }
      } else if (k == "HISTOGRAM" || k == "MULTIHISTOGRAM") {
        const std::vector<std::string> names = k == "HISTOGRAM" ? std::vector<std::string>{s.Title} : s.Names;
        bool announced = false;
        for (const std::string& line : s.Lines) {
          const std::vector<std::string> f = Split(line, '\t');
          double top = 0, base = 0;
          if (!Tl_Read_Real(Part(f, 0), top) || !Tl_Read_Real(Part(f, 1), base)) continue;
          for (size_t n = 0; n < names.size(); ++n) {
            const TEntity* entity = Included(etGeoChem, names[n]);
            if (!entity || Texts_Equal(names[n], DateFieldName, false)) continue;
            if (!announced) {
              Message("  Inserting Interval Data...");
              announced = true;
            }
            const std::string date =
                entity->MHistType == mhtTime ? date_of(top, base, k == "MULTIHISTOGRAM" ? &f : nullptr,
                                                       k == "MULTIHISTOGRAM" ? &s.Names : nullptr)
                                             : std::string();
            write_interval(*entity, names[n], top, base, Part(f, 2 + n), date);
          }
        }
      } else if (k == "VERTICAL-TEXT") {
        const TEntity* entity = Included(etGeoChem, s.Title);
        if (!entity) continue;
        Message("  Inserting Interval Text...");
        for (const std::string& record : Text_Records(s.Lines, Terminator)) {
          const std::vector<std::string> f = Split(record, '\t');
          double top = 0, base = 0;
          if (!Tl_Read_Real(Part(f, 0), top) || !Tl_Read_Real(Part(f, 1), base)) continue;
          TEntity text = *entity;
          text.MHistType = entity->MHistType == mhtInterval ? mhtInterval : mhtText;
          write_interval(text, s.Title, top, base, record.substr(record.find('\t', record.find('\t') + 1) + 1), "");
        }
      } else if (k == "CURVE" || k == "MULTICURVE" || k == "TEXT-COLUMN") {
        const std::vector<std::string> names = k == "MULTICURVE" ? s.Names : std::vector<std::string>{s.Title};
        bool announced = false;
        const std::vector<std::string> records =
            k == "TEXT-COLUMN" ? Text_Records(s.Lines, Terminator) : s.Lines;
        for (const std::string& record : records) {
          const size_t tab = record.find('\t');
          double depth = 0;
          if (tab == std::string::npos || !Tl_Read_Real(record.substr(0, tab), depth)) continue;
          const std::vector<std::string> f = Split(record, '\t');
          for (size_t n = 0; n < names.size(); ++n) {
            const TEntity* entity = Included(etGeoPhys, names[n]);
            if (!entity) continue;
            if (!announced) {
              Message("  Inserting Point Data...");
              announced = true;
            }
            // A text record keeps its tabs and line breaks.
            write_point(*entity, names[n], depth, k == "TEXT-COLUMN" ? record.substr(tab + 1) : Part(f, 1 + n));
          }
        }
      } else if (k == "TADPOLE") {
        const bool fracture = !FractureName.empty() && Texts_Equal(s.Title, FractureName, false);
        const bool vector = !VectorName.empty() && Texts_Equal(s.Title, VectorName, false);
        if ((!fracture && !vector) || !Included(etTadpole, s.Title)) continue;
        Message(fracture ? "  Inserting Fractures..." : "  Inserting Vectors...");
        clear(fracture ? "Fracture" : "Vector");
        for (const std::string& line : s.Lines) {
          const std::vector<std::string> f = Split(line, '\t');
          double depth = 0, azimuth = 0, inclination = 0, value = 0;
          if (!Tl_Read_Real(Part(f, 0), depth) || !Tl_Read_Real(Part(f, 1), azimuth) ||
              !Tl_Read_Real(Part(f, 2), inclination))
            continue;
          const std::int32_t color = Text_To_Integer_Def(Trim_Text(Part(f, 3)), 0);
          const bool has_value = Tl_Read_Real(Part(f, 4), value);
          TDbCommand& c = loader.Command(fracture ? TdmLoad::ckInsertFracture : TdmLoad::ckInsertVector);
          c.ParamByName("BhId").Value = TDbValue::Integer(bh);
          c.ParamByName("Depth").Value = TDbValue::Real(Depth_Of(depth, ZConvFact));
          c.ParamByName("Azimuth").Value = TDbValue::Real(azimuth);
          c.ParamByName("Inclination").Value = TDbValue::Real(inclination);
          c.ParamByName("Color").Value = TDbValue::Integer(color);
          if (fracture) {
            c.ParamByName("Radius").Value = TDbValue::Null();
            c.ParamByName("Aperture").Value = TDbValue::Null();
          } else {
            c.ParamByName("Value").Value = has_value ? TDbValue::Real(value) : TDbValue::Null();
          }
          c.Execute();
        }
      } else if (k == "SYMBOL-COLUMN") {
        if (!Included(etSymbol, s.Title)) continue;
        Message("  Inserting Symbols...");
        clear("Symbol");
        const auto notes = descriptions(s.Title);
        for (const std::string& line : s.Lines) {
          const std::vector<std::string> f = Split(line, '\t');
          double depth = 0;
          if (!Tl_Read_Real(Part(f, 0), depth)) continue;
          const std::vector<std::string> sc = Split(Part(f, 1), '\\');
          bh_sym_type symbol;
          symbol.d = Depth_Of(depth, ZConvFact);
          symbol.number = Text_To_Integer_Def(Trim_Text(Part(sc, 0)), 14);
          symbol.color = static_cast<TColor>(Text_To_Integer_Def(Trim_Text(Part(sc, 1)), 0));
          symbol.caption = description_at(notes, depth);
          loader.InsertSymbol(bh, symbol);
        }
      } else if (k == "FILLBAR") {
        if (!Included(etFillBar, s.Title)) continue;
        Message("  Inserting Patterns...");
        clear("Pattern");
        const auto notes = descriptions(s.Title);
        for (const std::string& line : s.Lines) {
          const std::vector<std::string> f = Split(line, '\t');
          double top = 0, base = 0;
          if (!Tl_Read_Real(Part(f, 0), top) || !Tl_Read_Real(Part(f, 1), base)) continue;
          bh_pat_type pattern;
          const double d1 = Depth_Of(top, ZConvFact), d2 = Depth_Of(base, ZConvFact);
          pattern.d1 = std::min(d1, d2);
          pattern.d2 = std::max(d1, d2);
          pattern.pattern = Pattern;
          pattern.caption = description_at(notes, top);
          loader.InsertPattern(bh, pattern);
        }
      } else if (k == "BITMAP") {
        if (!Included(etBitmap, s.Title)) continue;
        Message("  Inserting Bitmaps...");
        clear("Bitmap");
        const std::string project_folder = Current_Project_Folder();
        for (const std::string& line : s.Lines) {
          const std::vector<std::string> f = Split(line, '\t');
          double top = 0, base = 0;
          if (!Tl_Read_Real(Part(f, 0), top) || !Tl_Read_Real(Part(f, 1), base)) continue;
          bh_bitmap_type bitmap;
          const double d1 = Depth_Of(top, ZConvFact), d2 = Depth_Of(base, ZConvFact);
          bitmap.d1 = std::min(d1, d2);
          bitmap.d2 = std::max(d1, d2);
          bitmap.header_base = Text_To_Integer_Def(Trim_Text(Part(f, 3)), 0);
          bitmap.footer_top = Text_To_Integer_Def(Trim_Text(Part(f, 4)), 0);
          // A picture beside the data file is copied into the project folder.
          fs::path source(Trim_Text(Part(f, 2)));
          if (source.is_relative()) source = fs::path(folder) / source;
          bitmap.file_name = source.filename().string();
          const fs::path target = fs::path(project_folder) / bitmap.file_name;
          if (fs::exists(source) && !fs::exists(target)) Copy_File_Checked(source.string(), target.string());
          std::string problem;
          bitmap.ok = TdmLoad::CheckBitmap(project_folder, problem, bitmap);
          if (!bitmap.ok) {
            Message("  " + Trim_Text(problem));
            continue;
          }
          loader.InsertBitmap(bh, bitmap);
        }
      } else if (k == "WELL-COLUMN") {
        if (!Included(etWellCon, s.Title)) continue;
        Message("  Inserting Well Construction...");
        clear("WellConstruction");
        for (const std::string& line : s.Lines) {
          const std::vector<std::string> f = Split(line, '\t');
          double top = 0, base = 0, dia1 = 0, dia2 = 0, offset = 0;
          if (!Tl_Read_Real(Part(f, 0), top) || !Tl_Read_Real(Part(f, 1), base)) continue;
          Tl_Read_Real(Part(f, 2), dia2);
          Tl_Read_Real(Part(f, 3), dia1);
          Tl_Read_Real(Part(f, 5), offset);
          bh_geo_unit_type geo;
          geo.name = Trim_Text(Part(f, 4)).empty() ? "Undefined" : Trim_Text(Part(f, 4));
          const int id = loader.InsertGeoType(geo, loader.qWellConstType, false);
          const double d1 = Depth_Of(top, ZConvFact), d2 = Depth_Of(base, ZConvFact);
          TDbCommand& c = loader.Command(TdmLoad::ckInsertWellConst);
          c.ParamByName("BhId").Value = TDbValue::Integer(bh);
          c.ParamByName("Depth1").Value = TDbValue::Real(std::min(d1, d2));
          c.ParamByName("Depth2").Value = TDbValue::Real(std::max(d1, d2));
          c.ParamByName("Diameter1").Value = TDbValue::Real(dia1);
          c.ParamByName("Diameter2").Value = TDbValue::Real(dia2);
          c.ParamByName("Offset").Value = TDbValue::Real(offset);
          c.ParamByName("WellConstTypeId").Value = TDbValue::Integer(id);
          const std::string comment = Part(f, 6);
          c.ParamByName("Comment").Value = comment.empty() ? TDbValue::Null() : TDbValue::Text(comment);
          c.Execute();
        }
      }
    }
    connection.CommitTrans();
    return !update;
  } catch (...) {
    connection.RollbackTrans();
    throw;
  }
}
