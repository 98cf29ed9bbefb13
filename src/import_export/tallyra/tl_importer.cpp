#include "import_export/tallyra/tl_importer.h"

#include <algorithm>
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
#include "core/zardoz.h"
#include "import_export/readers/read_refusal.h"
#include "import_export/readers/refusal_report.h"
#include "database/dm.h"
#include "database/type_table_transfer.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_command.h"
#include "platform/db/db_connection.h"
#include "platform/db/db_error.h"
#include "platform/db/db_query.h"
#include "platform/text_lines.h"

namespace fs = std::filesystem;

namespace {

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

// A keyword line: letters and hyphens (any case), a colon, then a tab and
// the title (or nothing). Free-text lines begin with the colon itself. The
// keyword comes back in capitals; vertical-text columns by their name
// VERT-TEXT, which files of this program's earlier builds spelt out.
bool Keyword_Line(const std::string& line, std::string& keyword, std::string& title) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string head = Trim_Text(line.substr(0, colon));
  if (head.empty()) return false;
  for (const char c : head)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return false;
  keyword = Upper_Case(head);
  if (keyword == "VERTICAL-TEXT") keyword = "VERT-TEXT";
  title = Trim_Text(line.substr(colon + 1));
  return true;
}

// The end of a section: the line itself, untrimmed, is END-DATA: or END-LOG:.
bool End_Line(const std::string& line, bool& end_of_log) {
  const std::string upper = Upper_Case(line);
  end_of_log = upper == "END-LOG:";
  return end_of_log || upper == "END-DATA:";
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
                                              "CURVE",       "MULTICURVE", "TEXT-COLUMN", "VERT-TEXT",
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
  Check_Import_File(file_name);
  const std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  size_t i = 0;
  // The product ends every data file with its END-LOG line: a file without
  // it was cut short, and its last section may have lost records.
  bool logged_to_end = false;
  size_t last_section = 0;
  while (i < lines.size()) {
    const std::string& line = lines[i++];
    if (!line.empty() && line[0] == ':') {
      file.FreeText.push_back(Trim_Text(line.substr(1)));
      continue;
    }
    std::string keyword, title;
    if (!Keyword_Line(line, keyword, title)) continue;
    if (keyword == "END-LOG") {
      logged_to_end = true;
      break;
    }
    if (keyword == "SETUP") {
      const std::vector<std::string> fields = Split(line, '\t');
      double v = 0;
      file.HasSetup = true;
      if (Tl_Read_Real(Part(fields, 2), v)) file.TotalDepth = v;
      if (Tl_Read_Real(Part(fields, 3), v)) file.Easting = v;
      if (Tl_Read_Real(Part(fields, 4), v)) file.Northing = v;
      if (Tl_Read_Real(Part(fields, 5), v)) file.Elevation = v;
    } else if (keyword == "EDIT-TEXT") {
      // The value is the next line; a blank line or an end line gives none.
      bool end_of_log = false;
      if (i < lines.size() && !Trim_Text(lines[i]).empty() && !End_Line(lines[i], end_of_log))
        file.EditTexts.emplace_back(title, Trim_Text(lines[i++]));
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
      last_section = i;
      TTlDatSection section;
      section.Keyword = keyword;
      section.Title = title;
      if (Multi_Keyword(keyword) && i < lines.size()) section.Names = Quoted_Names(lines[i++]);
      // The section runs to its end line; a file that leaves one out ends
      // it at the next section's keyword line or at its own end.
      bool end_of_log = false, ended = false;
      while (i < lines.size()) {
        if (End_Line(lines[i], end_of_log)) {
          ended = true;
          ++i;
          break;
        }
        std::string k, t;
        if (Keyword_Line(lines[i], k, t) && (k == "END-LOG" || Section_Keyword(k))) break;
        if (!Trim_Text(lines[i]).empty()) section.Lines.push_back(lines[i]);
        ++i;
      }
      file.Sections.push_back(std::move(section));
      if (ended && end_of_log) {
        logged_to_end = true;
        break;
      }
    }
  }
  if (!logged_to_end) {
    TRefusalList refusal(file_name);
    refusal.Add(0, 0, {}, {},
                "the file ends without its END-LOG: line, so it was cut short" +
                    (last_section > 0 ? " (its last section begins on line " + std::to_string(last_section) + ")"
                                      : std::string()));
    refusal.Refuse();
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
  const bool entity_list = Upper_Case(fs::path(file_name).extension().string()) == ".ENM";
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
    else if (keyword == "VERT-TEXT") add(title, etGeoChem, mhtText);
    else if (keyword == "CURVE") add(title, etGeoPhys);
    else if (keyword == "TEXT-COLUMN") {
      if (!descriptions.count(Upper_Case(title))) add(title, etGeoPhys, mhtInterval, mctText);
    } else if (keyword == "SYMBOL-COLUMN" || keyword == "FILLBAR") {
      add(title, keyword == "FILLBAR" ? etFillBar : etSymbol);
      descriptions.insert(Upper_Case(title + " Description"));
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

bool TTLImporter::Keyword_Pattern(const std::string& keyword, pattern_rec& pattern) const {
  for (const auto& [name, stored] : fKeywords)
    if (Texts_Equal(name, keyword, false)) {
      pattern = stored;
      return true;
    }
  return false;
}

void TTLImporter::Complete_Type_Table(TdmLoad& loader, const std::vector<std::string>& keywords, TDbQuery& types) {
  std::vector<std::string> done;
  for (const std::string& keyword : keywords) {
    if (std::any_of(done.begin(), done.end(), [&](const std::string& d) { return Texts_Equal(d, keyword, false); }))
      continue;
    done.push_back(keyword);
    bh_geo_unit_type geo;
    geo.name = keyword;
    const bool keyed = Keyword_Pattern(keyword, geo.pattern);
    if (!types.Active()) types.Open();
    bool exists = false;
    for (types.First(); !types.Eof() && !exists; types.Next())
      if (Texts_Equal(types.FieldByName("Name").AsString(), keyword, false)) {
        exists = true;
        break;
      }
    if (!exists) {
      // A new type: the keyword file's pattern, or the plain default one.
      loader.InsertGeoType(geo, types, false);
      continue;
    }
    if (!keyed) continue;
    if (AskToReplace) {
      if (ChoosePattern) {
        pattern_rec stored;
        Read_Pattern_Fields(types, stored);
        const TPatternChoice choice = ChoosePattern("Choose Which Value to Use for: " + keyword, stored, geo.pattern);
        fReplaceChoice = !choice.Keep;
        AskToReplace = !choice.For_All;
      } else {
        // Nobody to ask (a script): what the project holds is kept.
        fReplaceChoice = false;
      }
    }
    if (fReplaceChoice) loader.InsertGeoType(geo, types, true);
  }
}

std::string TTLImporter::New_Borehole_Name(TdmLoad& loader, const std::string& name) {
  double td = 0, elevation = 0;
  const size_t underscore = name.rfind('_');
  const bool numbered = underscore != std::string::npos &&
                        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(underscore) + 1, name.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
  const std::string stem = numbered ? name.substr(0, underscore) : name;
  for (int counter = 1; counter < 100000; ++counter) {
    const std::string candidate = stem + "_" + std::to_string(counter);
    if (loader.GetBhId(candidate, td, elevation) < 0) return candidate;
  }
  throw EOvError("Could not form a new name for the borehole " + name + ".");
}

namespace {

// The columns of the Location table, lower-cased.
std::set<std::string> Location_Columns(TDbConnection& connection) {
  std::set<std::string> columns;
  TDbQuery query(connection);
  query.SetSQL("SELECT * FROM [Location] WHERE [BhId] = -1");
  query.Open();
  for (int i = 0; i < query.FieldCount(); ++i) {
    std::string name = query.Fields(i).FieldName();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    columns.insert(name);
  }
  return columns;
}

}  // namespace

void TTLImporter::Store_Input_Coordinates(TDbConnection& connection, std::int32_t bh, double x, double y) {
  std::vector<std::pair<const char*, TDbValue>> values;
  const TOV_Units units = InDat.XY_Units;
  const bool feet = units == XY_LCS_Feet || units == XY_SPC_Feet || units == XY_UTM_Feet;
  const TDbValue unit = TDbValue::Integer(feet ? 0 : 1);
  switch (units) {
    case XY_DD:
      values = {{"dd_lon", TDbValue::Real(x)}, {"dd_lat", TDbValue::Real(y)}};
      break;
    case XY_LCS_Feet:
    case XY_LCS_Meters:
      values = {{"lcs_x", TDbValue::Real(x)}, {"lcs_y", TDbValue::Real(y)}, {"lcs_unit", unit}};
      break;
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      values = {{"spc_x", TDbValue::Real(x)}, {"spc_y", TDbValue::Real(y)},
                {"spc_zone", TDbValue::Integer(InDat.SPC_Zone)}, {"spc_unit", unit}};
      break;
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      values = {{"utm_x", TDbValue::Real(x)},
                {"utm_y", TDbValue::Real(y)},
                {"utm_zone", TDbValue::Integer(InDat.UTM_Zone)},
                {"utm_datum", TDbValue::Integer(InDatumIndex)},
                {"utm_unit", unit}};
      break;
    default:
      return;
  }
  // Only the fields the project's Location table has.
  const std::set<std::string> columns = Location_Columns(connection);
  for (const auto& [field, value] : values) {
    if (!columns.count(field)) continue;
    TDbCommand command(connection, std::string("UPDATE [Location] SET [") + field + "] = :V WHERE [BhId] = :BhId");
    command.ParamByName("V").Value = value;
    command.ParamByName("BhId").Value = TDbValue::Integer(bh);
    command.Execute();
  }
}

int TTLImporter::ProcessFiles(const std::string& /*output_path*/, const std::vector<std::string>& input_files) {
  Tdm& project = Project ? *Project : *dm;
  FailedFiles = 0;
  fEditTextErrors.clear();
  // Keywords of lithology names with their patterns: a file whose first
  // line is not "<KEY99>" is none, and the import goes on without them; a
  // keyword file that is named but missing stops it before any data file.
  fKeywords.clear();
  if (!Trim_Text(KeywordFile).empty()) {
    std::error_code missing;
    if (!fs::is_regular_file(KeywordFile, missing)) throw EOvError("File \"" + KeywordFile + "\" does not exist.");
    const std::vector<std::string> lines = Read_Text_File_Lines(KeywordFile);
    if (lines.empty() || lines.front() != "<KEY99>") {
      Zardoz_Warning(KeywordFile + "  is not a valid Keyword file.\r\n" +
                     "Manually edit the Stratigraphy and Lithology tables after import.");
    } else {
      for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find('\t') != std::string::npos && !Trim_Text(lines[i].substr(0, lines[i].find('\t'))).empty()) {
          const geo_unit_type unit = ParseTallyraKeyLine(lines[i]);
          fKeywords.emplace_back(unit.Name, unit.Pattern);
        }
    }
  }
  TdmLoad loader(project);
  int added = 0;
  Cancelled = false;
  const double count = static_cast<double>(input_files.size());
  for (size_t f = 0; f < input_files.size(); ++f) {
    // The gauge and the cancel flag are served between files: each file is
    // its own transaction, so a cancel keeps the files done and none of the
    // file it stopped in.
    if (Zardoz_Cancelled) Cancelled = true;
    Zardoz_Progress(static_cast<double>(f), count);
    if (Cancelled) {
      Message("  The import was cancelled: " + std::to_string(f) + " of " + std::to_string(input_files.size()) +
              " files were read.");
      break;
    }
    try {
      if (Import_File(loader, input_files[f])) ++added;
    } catch (const EZardozAbort&) {
      Cancelled = true;
      Message("  The import was cancelled in " + input_files[f] + ": nothing of that file and of the " +
              std::to_string(input_files.size() - f - 1) + " after it was imported.");
      break;
    } catch (const std::exception& e) {
      ++FailedFiles;
      if (const auto* refusal = dynamic_cast<const EFileRefused*>(&e)) Log_Refused_Import("Tallyra Import", *refusal);
      const std::string error = input_files[f] + ": " + e.what();
      Message("  " + error);
      if (f + 1 < input_files.size()) {
        if (AskContinue && !AskContinue("Error: " + error)) break;
      } else {
        Zardoz_Warning(error);
      }
    }
  }
  if (!Cancelled) Zardoz_Progress(count, count);
  if (!fEditTextErrors.empty()) {
    std::string text = "Some Edit-Text data cannot be converted:\r\n\r\n";
    for (const std::string& line : fEditTextErrors) text += line + "\r\n";
    Zardoz_Warning(text);
  }
  return added;
}

// --- One file ---------------------------------------------------------------------------

namespace {

// The next tab-separated field of a record: the rest is trimmed first
// unless it begins with a tab, so that an empty field stays empty.
std::string Cut_Tab_Field(std::string& rest) {
  if (!rest.empty() && rest[0] != '\t') rest = Trim_Text(rest);
  const size_t tab = rest.find('\t');
  std::string field = rest.substr(0, tab);
  rest = tab == std::string::npos ? std::string() : rest.substr(tab + 1);
  return field;
}

// The records of a lithology section: a record runs from its line to the
// line that holds the terminator, the text before it; a second line joins
// the first with a tab, later ones with a blank. Without a terminator the
// record runs to the section's end.
std::vector<std::string> Lith_Records(const std::vector<std::string>& lines, char terminator) {
  std::vector<std::string> records;
  std::string record;
  int parts = 0;
  for (const std::string& line : lines) {
    const size_t end = line.find(terminator);
    const std::string text = line.substr(0, end);
    record += parts == 0 ? text : (parts == 1 ? "\t" : " ") + text;
    ++parts;
    if (end != std::string::npos) {
      records.push_back(record);
      record.clear();
      parts = 0;
    }
  }
  if (parts > 0) records.push_back(record);
  return records;
}

TDbValue Location_Value(const std::string& type, const std::string& text, bool& refused) {
  const std::string t = Upper_Case(type);
  refused = false;
  double real = 0;
  if (t == "FLOAT" || t == "DOUBLE" || t == "CURRENCY" || t == "REAL") {
    refused = !Tl_Read_Real(text, real);
    return refused ? TDbValue::Null() : TDbValue::Real(real);
  }
  if (t == "INTEGER" || t == "LONG" || t == "SMALLINT" || t == "BYTE") {
    int value = 0;
    refused = !Try_Val_Integer(Trim_Text(text), value);
    return refused ? TDbValue::Null() : TDbValue::Integer(value);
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

constexpr double No_Value = -1E300;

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
        bh_name = New_Borehole_Name(loader, name);
        Message("  Renaming to " + bh_name + " ...");
        break;
      case dUpdate:
        Message("  Updating " + name + " ...");
        update = true;
        break;
    }
  }
  // A new borehole needs the file's collar line.
  if (!update && !dat.HasSetup) {
    Message("  No SETUP line in " + name + ": nothing is stored.");
    return false;
  }

  // Collar: converted into the project's system when both values are given,
  // depths and elevations multiplied.
  double easting = dat.Easting, northing = dat.Northing;
  const bool located = dat.Easting != 0 && dat.Northing != 0;
  if (located && InDat.XY_Units != Units_Undefined && OutDat.XY_Units != Units_Undefined &&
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
  const double ground = std::fabs(dat.Elevation) * ZConvFact;

  TDbConnection& connection = loader.Connection();
  connection.BeginTrans();
  try {
    std::int32_t bh = existing;
    if (existing >= 0 && Duplicates == dReplace) loader.DeleteBh(existing);
    if (!update) {
      bh = loader.InsertLocation(bh_name, true, easting, northing, ground, ground, total_depth, sym_index,
                                 static_cast<std::int32_t>(sym_color));
      if (bh < 0) throw EOvError("The borehole " + bh_name + " could not be added.");

      // Comments: the note, the Edit-Text values when asked, the free text.
      std::string comments = dat.Note;
      auto add_comment = [&](const std::string& line) { comments += (comments.empty() ? "" : "\r\n") + line; };
      if (EditText2Comment)
        for (const auto& [label, value] : dat.EditTexts) add_comment(label + ": " + value);
      for (const std::string& line : dat.FreeText) add_comment(line);
      comments = Trim_Text(comments);
      if (!comments.empty()) loader.UpdateBhComment(bh, comments);
      if (located) Store_Input_Coordinates(connection, bh, dat.Easting, dat.Northing);

      // Edit-Text values into their Location fields; a value a field
      // refuses is told at the end of the run.
      if (!ETFieldList.empty() && !EditText2Comment) {
        std::vector<TDictFieldRow> rows;
        if (ILocationFieldSource* source = Location_Field_Source()) rows = source->Location_Field_Rows();
        for (const auto& [label, value] : dat.EditTexts)
          for (const auto& [et_name, target] : ETFieldList) {
            if (!Texts_Equal(et_name, label, false) || !Safe_Identifier(target.FieldName)) continue;
            std::string type = "String";
            for (const TDictFieldRow& row : rows)
              if (Texts_Equal(row.FieldName, target.FieldName, false)) type = row.ColumnType;
            bool refused = false;
            const TDbValue stored = Location_Value(type, value, refused);
            if (refused) {
              fEditTextErrors.push_back("Error in " + bh_name + ": Field [" + target.FieldName +
                                        "] cannot accept the value [" + value + "] \r" + "'" + value +
                                        "' is not a valid " + type + " value");
              continue;
            }
            TDbCommand command(connection,
                               "UPDATE [Location] SET [" + target.FieldName + "] = :V WHERE [BhId] = :BhId");
            command.ParamByName("V").Value = stored;
            command.ParamByName("BhId").Value = TDbValue::Integer(bh);
            command.Execute();
          }
      }
      Message("  Borehole Added: " + bh_name);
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

    // The texts of an interval, point or text type; an empty value stores nothing.
    auto write_itext = [&](const std::string& type, double d1, double d2, const std::string& value) {
      const int id = loader.InsertNameType(type, loader.qITextType);
      clear("IText", "ITextTypeId", id);
      TDbCommand& c = loader.Command(TdmLoad::ckInsertIText);
      c.ParamByName("BhId").Value = TDbValue::Integer(bh);
      c.ParamByName("Depth1").Value = TDbValue::Real(std::min(d1, d2));
      c.ParamByName("Depth2").Value = TDbValue::Real(std::max(d1, d2));
      c.ParamByName("ITextTypeId").Value = TDbValue::Integer(id);
      c.ParamByName("Value").Value = TDbValue::Text(value);
      c.Execute();
    };
    auto write_ptext = [&](const std::string& type, double d, const std::string& value) {
      const int id = loader.InsertNameType(type, loader.qPTextType);
      clear("PText", "PTextTypeId", id);
      TDbCommand& c = loader.Command(TdmLoad::ckInsertPText);
      c.ParamByName("BhId").Value = TDbValue::Integer(bh);
      c.ParamByName("Depth").Value = TDbValue::Real(d);
      c.ParamByName("PTextTypeId").Value = TDbValue::Integer(id);
      c.ParamByName("Value").Value = TDbValue::Text(value);
      c.Execute();
    };
    // One value of a histogram column by its target. A time value needs
    // the interval's date (multi-histograms only); a time value without a
    // readable date or number is kept as interval text.
    auto write_interval = [&](const TEntity& entity, const std::string& type, double top, double base,
                              const std::string& value, const std::string* date) {
      const double d1 = Depth_Of(top, ZConvFact), d2 = Depth_Of(base, ZConvFact);
      if (Trim_Text(value).empty()) return;
      if (entity.MHistType == mhtText) {
        write_itext(type, d1, d2, value);
        return;
      }
      double number = 0;
      const bool numeric = Tl_Read_Real(value, number);
      if (entity.MHistType == mhtTime) {
        double when = 0;
        if (!date || !numeric || !Try_Text_To_DateTime_Settings(Trim_Text(*date), Local_Format_Settings(), when)) {
          if (date) write_itext(type, d1, d2, value);
          return;
        }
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
      if (!numeric) return;
      const int id = loader.InsertNameType(type, loader.qIntervalType);
      clear("Interval", "IntervalTypeId", id);
      loader.InsertInterval(bh, id, std::min(d1, d2), std::max(d1, d2), number);
    };
    // One value of a curve column; in a multi-curve a value that is no
    // number is kept as point text.
    auto write_point = [&](const TEntity& entity, const std::string& type, double depth, const std::string& value,
                           bool multi) {
      const double d = Depth_Of(depth, ZConvFact);
      if (Trim_Text(value).empty()) return;
      double number = 0;
      if (entity.MCrvType == mctText || (multi && !Tl_Read_Real(value, number))) {
        write_ptext(type, d, value);
        return;
      }
      if (!Tl_Read_Real(value, number)) return;
      const int id = loader.InsertNameType(type, loader.qPointType);
      clear("Point", "PointTypeId", id);
      loader.InsertPoint(bh, id, bh_elog_type{d, number});
    };
    // A field of a multi-column line loses a last terminator.
    auto multi_field = [this](std::string field) {
      if (!field.empty() && field.back() == Terminator) field.pop_back();
      return field;
    };
    // A single column's value loses its first terminator.
    auto single_value = [this](std::string value) {
      const size_t at = value.find(Terminator);
      if (at != std::string::npos) value.erase(at, 1);
      return value;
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
            Message("  Inserting Survey...");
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
        struct TRecord {
          double Top, Base;
          std::string Keyword, Description;
        };
        std::vector<TRecord> records;
        std::vector<std::string> keywords;
        for (std::string rest : Lith_Records(s.Lines, Terminator)) {
          const std::string top_text = Cut_Tab_Field(rest), base_text = Cut_Tab_Field(rest);
          TRecord record{No_Value, No_Value, Trim_Text(Cut_Tab_Field(rest)), Trim_Text(rest)};
          const bool top = Tl_Read_Real(top_text, record.Top), base = Tl_Read_Real(base_text, record.Base);
          // A lithology interval needs both depths; a stratigraphic unit may
          // leave either open. Every record needs its type.
          if ((lith && !(top && base)) || record.Keyword.empty()) continue;
          keywords.push_back(record.Keyword);
          records.push_back(std::move(record));
        }
        if (records.empty()) continue;
        TDbQuery& types = lith ? loader.qLithType : loader.qStratType;
        Complete_Type_Table(loader, keywords, types);
        Message(lith ? "  Inserting Lithology..." : "  Inserting Stratigraphy...");
        clear(lith ? "Lithology" : "Stratigraphy");
        for (const TRecord& record : records) {
          bh_geo_unit_type geo;
          geo.name = record.Keyword;
          const int id = loader.InsertGeoType(geo, types, false);
          auto depth = [&](double value) {
            return value == No_Value ? TDbValue::Null() : TDbValue::Real(Depth_Of(value, ZConvFact));
          };
          TDbCommand& c = loader.Command(lith ? TdmLoad::ckInsertLith : TdmLoad::ckInsertStrat);
          const bool swap = record.Top != No_Value && record.Base != No_Value &&
                            Depth_Of(record.Top, 1) > Depth_Of(record.Base, 1);
          c.ParamByName("BhId").Value = TDbValue::Integer(bh);
          c.ParamByName("Depth1").Value = depth(swap ? record.Base : record.Top);
          c.ParamByName("Depth2").Value = depth(swap ? record.Top : record.Base);
          c.ParamByName(lith ? "LithTypeId" : "StratTypeId").Value = TDbValue::Integer(id);
          c.ParamByName("Comment").Value =
              record.Description.empty() ? TDbValue::Null() : TDbValue::Text(record.Description);
          if (lith) {
            // A lithology row the table refuses is passed over.
            try {
              c.Execute();
            } catch (const EDbConnectionLost&) {
              throw;
            } catch (const std::exception& refused) {
              Message("    * " + std::string(refused.what()));
            }
          } else {
            c.Execute();
          }
        }
      } else if (k == "HISTOGRAM" || k == "MULTIHISTOGRAM") {
        const bool multi = k == "MULTIHISTOGRAM";
        const std::vector<std::string> names = multi ? s.Names : std::vector<std::string>{s.Title};
        // The multi-histogram's date column gives the time values their dates.
        int date_column = -1;
        for (size_t n = 0; multi && n < names.size(); ++n)
          if (Texts_Equal(names[n], DateFieldName, false)) date_column = static_cast<int>(n);
        bool announced = false;
        for (const std::string& line : s.Lines) {
          const std::vector<std::string> f = Split(line, '\t');
          double top = 0, base = 0;
          if (!Tl_Read_Real(Part(f, 0), top) || !Tl_Read_Real(Part(f, 1), base)) continue;
          const std::string date = date_column >= 0 ? multi_field(Part(f, 2 + static_cast<size_t>(date_column))) : "";
          for (size_t n = 0; n < names.size(); ++n) {
            if (static_cast<int>(n) == date_column) continue;
            const TEntity* entity = Included(etGeoChem, names[n]);
            // A single histogram of time data has no dates: nothing of it is read.
            if (!entity || (!multi && entity->MHistType == mhtTime)) continue;
            if (!announced) {
              Message("  Inserting Interval Data...");
              announced = true;
            }
            const std::string value = multi ? multi_field(Part(f, 2 + n)) : single_value(Part(f, 2));
            // Without a date column a time value is kept as interval text.
            write_interval(*entity, names[n], top, base, value, multi ? &date : nullptr);
          }
        }
      } else if (k == "VERT-TEXT") {
        const TEntity* entity = Included(etGeoChem, s.Title);
        if (!entity || entity->MHistType == mhtTime) continue;
        Message("  Inserting Interval Text Data...");
        for (const std::string& record : Text_Records(s.Lines, Terminator)) {
          const std::vector<std::string> f = Split(record, '\t');
          double top = 0, base = 0;
          if (!Tl_Read_Real(Part(f, 0), top) || !Tl_Read_Real(Part(f, 1), base)) continue;
          TEntity text = *entity;
          text.MHistType = entity->MHistType == mhtInterval ? mhtInterval : mhtText;
          const size_t second_tab = record.find('\t', record.find('\t') + 1);
          write_interval(text, s.Title, top, base,
                         second_tab == std::string::npos ? std::string() : record.substr(second_tab + 1), nullptr);
        }
      } else if (k == "CURVE" || k == "MULTICURVE" || k == "TEXT-COLUMN") {
        const bool multi = k == "MULTICURVE";
        const std::vector<std::string> names = multi ? s.Names : std::vector<std::string>{s.Title};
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
            const std::string value = k == "TEXT-COLUMN" ? record.substr(tab + 1)
                                      : multi            ? multi_field(Part(f, 1 + n))
                                                         : single_value(Part(f, 1));
            write_point(*entity, names[n], depth, value, multi);
          }
        }
      } else if (k == "TADPOLE") {
        const bool fracture = !FractureName.empty() && Texts_Equal(s.Title, FractureName, false);
        const bool vector = !VectorName.empty() && Texts_Equal(s.Title, VectorName, false);
        if ((!fracture && !vector) || !Included(etTadpole, s.Title)) continue;
        for (const bool to_fractures : {true, false}) {
          if (to_fractures ? !fracture : !vector) continue;
          Message(to_fractures ? "  Inserting Fractures..." : "  Inserting Vectors...");
          clear(to_fractures ? "Fracture" : "Vector");
          for (const std::string& line : s.Lines) {
            const std::vector<std::string> f = Split(line, '\t');
            double depth = 0, azimuth = 0, dip = 0, value = 0;
            if (!Tl_Read_Real(Part(f, 0), depth) || !Tl_Read_Real(Part(f, 1), azimuth) ||
                !Tl_Read_Real(Part(f, 2), dip))
              continue;
            // Dips point down; a colour that is no number is none (-1); a
            // missing value is stored as none.
            const std::int32_t color = Text_To_Integer_Def(Trim_Text(Part(f, 3)), -1);
            const TDbValue measured = Tl_Read_Real(Part(f, 4), value) ? TDbValue::Real(value) : TDbValue::Null();
            TDbCommand& c = loader.Command(to_fractures ? TdmLoad::ckInsertFracture : TdmLoad::ckInsertVector);
            c.ParamByName("BhId").Value = TDbValue::Integer(bh);
            c.ParamByName("Depth").Value = TDbValue::Real(Depth_Of(depth, ZConvFact));
            c.ParamByName("Azimuth").Value = TDbValue::Real(azimuth);
            c.ParamByName("Inclination").Value = TDbValue::Real(-std::fabs(dip));
            c.ParamByName("Color").Value = TDbValue::Integer(color);
            if (to_fractures) {
              c.ParamByName("Radius").Value = measured;
              c.ParamByName("Aperture").Value = measured;
            } else {
              c.ParamByName("Value").Value = measured;
            }
            c.Execute();
          }
        }
      } else if (k == "SYMBOL-COLUMN") {
        if (!Included(etSymbol, s.Title)) continue;
        Message("  Inserting Symbols...");
        clear("Symbol");
        const auto notes = descriptions(s.Title);
        for (std::string line : s.Lines) {
          // The symbol is "number\colour" or "number/colour".
          std::replace(line.begin(), line.end(), '\\', '/');
          const std::vector<std::string> f = Split(line, '\t');
          double depth = 0;
          if (!Tl_Read_Real(Part(f, 0), depth)) continue;
          std::string code = Trim_Text(Part(f, 1));
          if (code.find('/') == std::string::npos) code += "/0";
          bh_sym_type symbol;
          symbol.d = Depth_Of(depth, ZConvFact);
          Parse_Symbol_Text(code, symbol.number, symbol.color);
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
          if (pattern.caption.empty()) pattern.caption = s.Title;
          loader.InsertPattern(bh, pattern);
        }
      } else if (k == "BITMAP") {
        if (!Included(etBitmap, s.Title)) continue;
        Message("  Inserting Bitmap Data...");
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
          bitmap.footer_top = Text_To_Integer_Def(Trim_Text(Part(f, 4)), -1);
          // The picture is brought into the project folder (a copy there is
          // replaced) and stored by its bare name.
          const std::string given = Trim_Text(Part(f, 2));
          fs::path source = fs::path(given);
          if (given.find_first_of("/\\") == std::string::npos) source = fs::path(folder) / given;
          bitmap.file_name = fs::path(given).filename().string();
          const fs::path target = fs::path(project_folder) / bitmap.file_name;
          std::error_code missing;
          if (fs::is_regular_file(source, missing)) Copy_File_Checked(source.string(), target.string());
          std::string problem;
          bitmap.ok = TdmLoad::CheckBitmap(project_folder, problem, bitmap);
          if (!bitmap.ok) {
            Message("    * " + Trim_Text(problem) + " for " + bitmap.file_name);
            continue;
          }
          loader.InsertBitmap(bh, bitmap);
        }
      } else if (k == "WELL-COLUMN") {
        if (!Included(etWellCon, s.Title)) continue;
        struct TWell {
          double Top, Base, Outer, Inner, Offset;
          std::string Keyword, Caption;
        };
        std::vector<TWell> wells;
        std::vector<std::string> keywords;
        for (const std::string& line : s.Lines) {
          const std::vector<std::string> f = Split(line, '\t');
          TWell well{0, 0, 0, 0, 0, Trim_Text(Part(f, 4)), Part(f, 6)};
          if (!Tl_Read_Real(Part(f, 0), well.Top) || !Tl_Read_Real(Part(f, 1), well.Base) ||
              !Tl_Read_Real(Part(f, 2), well.Outer) || well.Keyword.empty())
            continue;
          if (!Tl_Read_Real(Part(f, 3), well.Inner)) well.Inner = 0;
          if (!Tl_Read_Real(Part(f, 5), well.Offset)) well.Offset = 0;
          keywords.push_back(well.Keyword);
          wells.push_back(std::move(well));
        }
        if (wells.empty()) continue;
        Complete_Type_Table(loader, keywords, loader.qWellConstType);
        Message("  Inserting Well Construction...");
        clear("WellConstruction");
        for (const TWell& well : wells) {
          bh_geo_unit_type geo;
          geo.name = well.Keyword;
          const int id = loader.InsertGeoType(geo, loader.qWellConstType, false);
          const double d1 = Depth_Of(well.Top, ZConvFact), d2 = Depth_Of(well.Base, ZConvFact);
          TDbCommand& c = loader.Command(TdmLoad::ckInsertWellConst);
          c.ParamByName("BhId").Value = TDbValue::Integer(bh);
          c.ParamByName("Depth1").Value = TDbValue::Real(std::min(d1, d2));
          c.ParamByName("Depth2").Value = TDbValue::Real(std::max(d1, d2));
          c.ParamByName("Diameter1").Value = TDbValue::Real(well.Inner);
          c.ParamByName("Diameter2").Value = TDbValue::Real(well.Outer);
          c.ParamByName("Offset").Value = TDbValue::Real(well.Offset);
          c.ParamByName("WellConstTypeId").Value = TDbValue::Integer(id);
          c.ParamByName("Comment").Value = well.Caption.empty() ? TDbValue::Null() : TDbValue::Text(well.Caption);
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
