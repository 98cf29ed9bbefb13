/*
 * Imports log-plotting text files into the open project, one borehole for each file, named after
 * the file without its extension. BuildImportTemplate fills FieldList from a sample file,
 * SetInclude marks the entities to take, and ProcessFiles then runs Import_File on each input.
 * Import_File settles what a name already in the project means and hands the parsed file to a
 * TFileImport, which first states the fields it wants of a group and later stores the rows. The
 * collar has to be written before the sections, because they are stored under the borehole id it
 * yields. The selection in FieldList, the keyword patterns and the answers about replacing
 * patterns are shared by all files of a run.
 */
#include "import_export/tallyra/tl_importer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/location_fields.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/type_table_transfer.h"
#include "import_export/exchange/error_obj.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_command.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace fs = std::filesystem;

namespace {

// A keyword line of a template: letters and hyphens (any case), a colon,
// then a tab and the title (or nothing). Free-text lines begin with the
// colon itself. The keyword comes back in capitals; vertical-text columns
// by their name VERT-TEXT, which files of this program's earlier builds
// spelt out. The data files themselves are read by the import layer.
bool Keyword_Line(const std::string& line, std::string& keyword, std::string& title) {
  // The outputs are set after the last test, so a false result leaves them as they were. The part
  // before the colon is trimmed first, but a blank or digit inside it fails: "Lith:" followed by a
  // tab and "Rock" gives LITH and "Rock", while "Hole 7: dry" is not a keyword line.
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

// The names of a multi-histogram or multi-curve header: each in double quotes.
std::vector<std::string> Quoted_Names(const std::string& line) {
  // Works through the quotes in pairs and resumes after the closing one, so the text between two
  // names is not mistaken for a name. An opening quote without a partner ends the scan and keeps
  // the names found so far. An empty pair of quotes gives an empty name.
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

}  // namespace

// --- Edit-Text fields ------------------------------------------------------------------

void TETFields::SetShortDesc(const std::string& caption) {
  fShortDesc = caption;
  // Cleared before the search, so that a caption the dictionary does not know leaves no field from
  // an earlier call behind. Write_Borehole then passes over the entry, since Safe_Identifier
  // refuses an empty name.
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
  // A pattern column brings depths but no pattern of its own, so Write_Patterns stores this one
  // with each row it writes.
  Pattern.Number = 1;
  Pattern.Size = 3;
  Pattern.Background = static_cast<TColor>(0x00FFFF);
  Pattern.Foreground = static_cast<TColor>(0xFF0000);
  Pattern.Thickness = 1;
}

TTLImporter::~TTLImporter() = default;

// The callback is optional: without one the text is dropped, and callers need no test of their
// own.
void TTLImporter::Message(const std::string& text) {
  if (DisplayMessage) DisplayMessage(text);
}

// Returns false for a file that cannot be read, but throws for one that is readable and names no
// entity. FieldList is emptied first in both cases, so earlier selections are lost and entity
// pointers handed out by SetInclude must not be used after this call.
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
    // A name is held once per kind, compared without regard to case, and the first mention decides
    // its subtype. HISTOGRAM "Au" followed by VERT-TEXT "au" leaves one etGeoChem entry of type
    // mhtInterval, because both keywords map to etGeoChem. Track is the size of the list before
    // the entry is added, so the first gets 0.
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
    // Brings a list line into the form Keyword_Line expects: "LITH", a tab and "Rock" becomes
    // "LITH:", a tab and "Rock". A line with neither colon nor tab stays as it is and is dropped
    // by the test below.
    if (entity_list && line.find(':') == std::string::npos && line.find('\t') != std::string::npos)
      line.insert(line.find('\t'), ":");
    std::string keyword, title;
    if (line.empty() || line[0] == ':' || !Keyword_Line(line, keyword, title)) continue;
    if (keyword == "LITH") add(title, etLith);
    else if (keyword == "HISTOGRAM") add(title, etGeoChem);
    else if (keyword == "VERT-TEXT") add(title, etGeoChem, mhtText);
    else if (keyword == "CURVE") add(title, etGeoPhys);
    else if (keyword == "TEXT-COLUMN") {
      // The set holds just the columns met so far, so a text column is recognised as a description
      // when its symbol or pattern column stands above it in the file.
      if (!descriptions.count(Upper_Case(title))) add(title, etGeoPhys, mhtInterval, mctText);
    } else if (keyword == "SYMBOL-COLUMN" || keyword == "FILLBAR") {
      add(title, keyword == "FILLBAR" ? etFillBar : etSymbol);
      // The title with " Description" added, in capitals, is the link between the two columns. The
      // constructor of TFileImport and Description_At build the same key, so a change to its form
      // has to be made in all three places.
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

// Looks the entity up by kind and name and returns a pointer into FieldList, or nullptr when the
// template did not name it. The text and multi-column kinds are mapped first, because
// BuildImportTemplate files such entities under etGeoChem and etGeoPhys, and a search by the
// original kind would find nothing.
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

// Sets the subtype as well, whether the entity is switched on or off. Time data has to be chosen
// this way: the template reader assigns mhtInterval or mhtText, not mhtTime.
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

// Gives nullptr both for an unknown name and for one not switched on. Kinds are not mapped here as
// in SetInclude, so callers pass etGeoChem or etGeoPhys themselves. Prepare_Group relies on this
// test to turn groups and columns away, and the writing methods then use the result without
// checking it.
const TEntity* TTLImporter::Included(TEntType type, const std::string& name) const {
  for (const auto& [n, entity] : FieldList)
    if (entity.Include && entity.EntType == type && Texts_Equal(n, name, false)) return &entity;
  return nullptr;
}

// Leaves the pattern untouched when the keyword is unknown, so the caller's default stays in
// force. If the keyword file lists a name twice, the first line wins.
bool TTLImporter::Keyword_Pattern(const std::string& keyword, pattern_rec& pattern) const {
  for (const auto& [name, stored] : fKeywords)
    if (Texts_Equal(name, keyword, false)) {
      pattern = stored;
      return true;
    }
  return false;
}

// Makes sure that each type named in a group exists before its rows are written. A missing type is
// added, a present one without a keyword pattern stays as it is, and a present one with such a
// pattern is replaced or kept by the user's choice. Repeated keywords are handled once, whatever
// their case, so nobody is asked twice about the same name in one group.
void TTLImporter::Complete_Type_Table(TdmLoad& loader, const std::vector<std::string>& keywords, TDbQuery& types) {
  std::vector<std::string> done;
  for (const std::string& keyword : keywords) {
    if (std::any_of(done.begin(), done.end(), [&](const std::string& d) { return Texts_Equal(d, keyword, false); }))
      continue;
    done.push_back(keyword);
    bh_geo_unit_type geo;
    geo.name = keyword;
    // Fills in the pattern when the keyword file has one; otherwise geo keeps its default, which
    // is what a newly added type then receives.
    const bool keyed = Keyword_Pattern(keyword, geo.pattern);
    if (!types.Active()) types.Open();
    bool exists = false;
    for (types.First(); !types.Eof() && !exists; types.Next())
      if (Texts_Equal(types.FieldByName("Name").AsString(), keyword, false)) {
        // Leaving by break keeps the query on the matching record, which Read_Pattern_Fields reads
        // below. If the loop ended through its condition instead, Next would run first and the
        // pattern shown to the user would be that of the following type.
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
        // The answer is kept in members, so it outlasts this keyword. If the user answers "Sand"
        // with replace for all, fReplaceChoice becomes true and AskToReplace false; "Clay" then
        // skips the question and is replaced too, as are types in later groups and files.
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

// Counts up from the part before a trailing number, so that repeated imports do not pile up
// suffixes. "DH_7" has the stem "DH" and tries "DH_1", "DH_2" and so on until the project has no
// such borehole; "DH-7" has no underscore and begins with "DH-7_1". A name ending in a bare
// underscore counts as numbered, because the test over no characters is true.
std::string TTLImporter::New_Borehole_Name(TdmLoad& loader, const std::string& name) {
  // GetBhId hands these two back along with the id; here just the sign of the id matters.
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
  // Reached after 99999 names were found taken. The exception fails this file, and ProcessFiles
  // counts it and can go on with the next.
  throw EOvError("Could not form a new name for the borehole " + name + ".");
}

namespace {

// The columns of the Location table, lower-cased.
std::set<std::string> Location_Columns(TDbConnection& connection) {
  std::set<std::string> columns;
  TDbQuery query(connection);
  // A negative id stands for no borehole throughout this code, so the query is meant to bring the
  // columns and no rows.
  query.SetSQL("SELECT * FROM [Location] WHERE [BhId] = -1");
  query.Open();
  for (int i = 0; i < query.FieldCount(); ++i) {
    std::string name = query.Fields(i).FieldName();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold when the name has characters outside ASCII.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    columns.insert(name);
  }
  return columns;
}

}  // namespace

// Keeps the collar as the file gave it, in the fields that belong to the input system, beside the
// converted one in the main coordinates. With XY_UTM_Meters this sets utm_x, utm_y, utm_zone,
// utm_datum and utm_unit = 1. An input system without a case here stores nothing.
void TTLImporter::Store_Input_Coordinates(TDbConnection& connection, std::int32_t bh, double x, double y) {
  std::vector<std::pair<const char*, TDbValue>> values;
  const TOV_Units units = InDat.XY_Units;
  const bool feet = units == XY_LCS_Feet || units == XY_SPC_Feet || units == XY_UTM_Feet;
  // The unit fields hold 0 for feet and 1 for metres. Longitude and latitude have no unit field,
  // so that case ignores the value.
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
  TProjectTableWriter location(connection, "Location");
  // The field names above are written in lower case to match the set from Location_Columns, whose
  // lookup distinguishes case. A name added with a capital letter would be dropped without any
  // message.
  for (const auto& [field, value] : values)
    if (columns.count(field)) location.Set(field, value);
  location.Update("BhId", TDbValue::Integer(bh));
}

// Returns the number of boreholes added. A replaced borehole counts as added, while skipped and
// updated ones do not; files that failed are counted in FailedFiles. A failing file does not end
// the run by itself, but a missing keyword file throws before any data file is opened.
int TTLImporter::ProcessFiles(const std::string& /*output_path*/, const std::vector<std::string>& input_files) {
  Tdm& project = Project ? *Project : *dm;
  FailedFiles = 0;
  fEditTextErrors.clear();
  // Keywords of lithology names with their patterns: a file whose first
  // line is not "<KEY99>" is none, and the import goes on without them; a
  // keyword file that is named but missing stops it before any data file.
  fKeywords.clear();
  if (!Trim_Text(KeywordFile).empty()) {
    // With an error code the test does not throw: a path that cannot be examined gives false and
    // so ends in the same message as a missing file.
    std::error_code missing;
    if (!fs::is_regular_file(KeywordFile, missing)) throw EOvError("File \"" + KeywordFile + "\" does not exist.");
    const std::vector<std::string> lines = Read_Text_File_Lines(KeywordFile);
    if (lines.empty() || lines.front() != "<KEY99>") {
      Report_Run_Warning(KeywordFile + "  is not a valid Keyword file.\r\n" +
                         "Manually edit the Stratigraphy and Lithology tables after import.");
    } else {
      // Starts at 1 because the first line is the marker. Lines without a tab, or with nothing but
      // blanks before it, carry no keyword and are passed over.
      for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find('\t') != std::string::npos && !Trim_Text(lines[i].substr(0, lines[i].find('\t'))).empty()) {
          const geo_unit_type unit = ParseTallyraKeyLine(lines[i]);
          fKeywords.emplace_back(unit.Name, unit.Pattern);
        }
    }
  }
  // Every outcome goes to the project's import log too, unless a caller
  // keeps one already.
  const bool own_log = !ErrorObj;
  // Remembers who made the log: one supplied by the caller is used and left in place, one made
  // here is dropped at the end.
  if (own_log) {
    ErrorObj = std::make_unique<TErrorObj>((fs::path(Current_Project_Folder()) / "ImportError.log").string());
    ErrorObj->SetMode(elmFile);
    ErrorObj->SetSuppressDlg(true);
  }
  // Drops the log on every way out from here on, exceptions included. It is declared before the
  // loader, so the loader is destroyed first and can still reach the log while it shuts down.
  struct TLogScope {
    bool Owned;
    ~TLogScope() {
      if (Owned) ErrorObj.reset();
    }
  } log_scope{own_log};

  TdmLoad loader(project);
  int added = 0;
  Cancelled = false;
  const int count = static_cast<int>(input_files.size());
  for (int f = 0; f < count; ++f) {
    // Each file is its own transaction, so a cancel keeps the files done
    // and none of the file it stopped in.
    if (Zardoz_Cancelled) Cancelled = true;
    Zardoz_Progress(static_cast<double>(f), static_cast<double>(count));
    // The index equals the number of files already dealt with, since counting starts at 0: a
    // cancel noticed at index 2 of 5 reports "2 of 5". What those files stored remains.
    if (Cancelled) {
      Message("  The import was cancelled: " + std::to_string(f) + " of " + std::to_string(count) +
              " files were read.");
      break;
    }
    const std::string& file = input_files[static_cast<size_t>(f)];
    try {
      if (Import_File(loader, file, f, count)) ++added;
    } catch (const EZardozAbort&) {
      // A cancel is not a failed file: FailedFiles is left alone and AskContinue is not called.
      // For index 1 of 5 files the message names 5 - 1 - 1 = 3 files after this one.
      Cancelled = true;
      Message("  The import was cancelled in " + file + ": nothing of that file and of the " +
              std::to_string(count - f - 1) + " after it was imported.");
      break;
    } catch (const std::exception& e) {
      // The layer has told the user why; the run asks whether to go on.
      ++FailedFiles;
      const std::string error = file + ": " + e.what();
      Message("  " + error);
      // The question makes sense only while files remain, so it is not asked after the last one.
      // Without a callback the run carries on with the next file.
      if (f + 1 < count && AskContinue && !AskContinue("Error: " + error)) break;
    }
  }
  if (!Cancelled) Zardoz_Progress(static_cast<double>(count), static_cast<double>(count));
  // Refused values are gathered over all files and told in one warning, so a field of the wrong
  // type does not interrupt the run once per borehole.
  if (!fEditTextErrors.empty()) {
    std::string text = "Some Edit-Text data cannot be converted:\r\n\r\n";
    for (const std::string& line : fEditTextErrors) text += line + "\r\n";
    Report_Run_Warning(text);
  }
  return added;
}

// --- One file ---------------------------------------------------------------------------

namespace {

// Accepts ASCII letters, digits and underscores. Refusing the empty name also covers an Edit-Text
// target for which SetShortDesc found no field.
bool Safe_Identifier(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Stored depths are positive: files commonly give them as negative
// elevations below the collar.
double Depth_Of(double value, double factor) { return std::fabs(value) * factor; }

// The product writes numbers in the user's regional notation.
const std::string& Decimal_Separator() {
  // The function returns a reference, so the fallback has to be a static object; a local string
  // would be gone when the caller used it. Import_File passes the same separator to the import
  // layer, so numbers read there and texts tested later by Read_Number follow one notation.
  static const std::string point = ".";
  const std::string& separator = Local_Format_Settings().DecimalSeparator;
  return separator.empty() ? point : separator;
}

bool Read_Number(std::string_view text, double& value) {
  return Parse_Real(Trim_View(text), Decimal_Separator(), value);
}

// An Edit-Text value as the Location field's type takes it; `refused` when
// it cannot.
TDbValue Location_Value(const std::string& type, const std::string& text, bool& refused) {
  // The type name is compared in capitals. Numeric types refuse a text that does not parse, such
  // as "n/a" for FLOAT. Boolean types refuse nothing: whatever Text_Is_True does not accept
  // becomes false. Types not listed take the text as it stands, blanks included.
  const std::string t = Upper_Case(type);
  refused = false;
  double real = 0;
  if (t == "FLOAT" || t == "DOUBLE" || t == "CURRENCY" || t == "REAL") {
    refused = !Read_Number(text, real);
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

// The cell is the position in the file's record, while the writing methods index rows by the
// position of the rule in its list. The two can differ: in SETUP the total depth is rule 0 but
// comes from cell 1.
TFieldRule Field(const char* caption, TValueKind kind, bool required, int cell) {
  TFieldRule rule;
  rule.Caption = caption;
  rule.Kind = kind;
  rule.Required = required;
  rule.Cell = cell;
  return rule;
}
// Stands for a required number in general: azimuth, inclination, dip and outer diameter use it
// too, so a record lacking one of them breaks the rules of its group.
TFieldRule Depth_Field(const char* caption, int cell) { return Field(caption, TValueKind::Real, true, cell); }
// The base of a section's record, the field after its top. The product's
// depths count by their size (stored as absolute values), so that a base
// whose size is less than its top's is above it.
TFieldRule Base_Field(TFieldRule base) { return Interval_Base(std::move(base), 1, true); }

// The kinds of group a data file holds, in the order they are written:
// the texts that go into the borehole's comments, the collar, the
// descriptions of symbol and pattern columns, then the data sections.
enum TGroupKind { gkComment, gkSetup, gkDescription, gkSection };

}  // namespace

// Stores the groups of one file and serves for that file alone. Comment texts are held back until
// the collar line has created the borehole, and the sections then use its id. It keeps references
// to the importer, the loader and the raw file, which must outlive it.
class TTLImporter::TFileImport : public TImportTarget {
 public:
  TFileImport(TTLImporter& importer, TdmLoad& loader, const TRawFile& raw, std::string bh_name, std::int32_t existing,
              bool update)
      : m_importer(importer),
        m_loader(loader),
        m_raw(raw),
        m_name(std::move(bh_name)),
        m_existing(existing),
        m_update(update),
        m_bh(update ? existing : -1) {
    // Which text columns describe a symbol or pattern column that is taken.
    for (const TRawGroup& group : raw.Groups)
      if ((group.Kind == "SYMBOL-COLUMN" && importer.Included(etSymbol, group.Name)) ||
          (group.Kind == "FILLBAR" && importer.Included(etFillBar, group.Name)))
        m_described.insert(Upper_Case(group.Name + " Description"));
  }

  // True once a new borehole row exists, including one that takes the place of a deleted borehole.
  // An update has a valid id from the start, so the flag has to be tested as well.
  bool Added() const { return !m_update && m_bh >= 0; }

  // Returns false for a group that is not to be read; otherwise the rules say which cells are
  // wanted, of what type, and whether they must be present. The order of the rules is a contract
  // with the Write_ methods, which address the fields by number. An update turns the text groups
  // and SETUP away, so the existing collar and comments stay.
  bool Prepare_Group(const TRawFile&, const TRawGroup& group, TRowRules& rules) override {
    const std::string& k = group.Kind;
    const TTLImporter& in = m_importer;
    if (k == "FREE-TEXT" || k == "NOTE-TEXT") {
      if (m_update) return false;
      rules = {Field("Text", TValueKind::Text, false, 0)};
      return true;
    }
    if (k == "EDIT-TEXT") {
      if (m_update) return false;
      rules = {Field("Title", TValueKind::Text, false, 0), Field("Value", TValueKind::Text, false, 1)};
      return true;
    }
    if (k == "SETUP") {
      // An update keeps the borehole's collar.
      if (m_update) return false;
      rules = {Field("Total depth", TValueKind::Real, false, 1), Field("Easting", TValueKind::Real, false, 2),
               Field("Northing", TValueKind::Real, false, 3), Field("Elevation", TValueKind::Real, false, 4)};
      return true;
    }
    if (k == "ORIENTATION") {
      rules = {Depth_Field("Depth", 0), Depth_Field("Azimuth", 1), Depth_Field("Inclination", 2)};
      return true;
    }
    if (k == "LITH") {
      // The Lith flag of the entity decides both the target table and the strictness. A record
      // with an empty base is accepted for stratigraphy and stored with a null depth, but breaks
      // the rule for lithology.
      const TEntity* entity = in.Included(etLith, group.Name);
      if (!entity) return false;
      // A lithology interval needs both depths; a stratigraphic unit may
      // leave either open. Every record needs its type.
      rules = {Field("Top", TValueKind::Real, entity->Lith, 0), Base_Field(Field("Base", TValueKind::Real, entity->Lith, 1)),
               Field("Keyword", TValueKind::Text, true, 2), Field("Description", TValueKind::Text, false, 3)};
      return true;
    }
    if (k == "HISTOGRAM" || k == "VERT-TEXT") {
      const TEntity* entity = in.Included(etGeoChem, group.Name);
      // A single column of time data has no dates: nothing of it is read.
      if (!entity || entity->MHistType == mhtTime) return false;
      // VERT-TEXT is text whatever the entity says, because an earlier HISTOGRAM of the same name
      // may have given the shared entry the type mhtInterval.
      const bool text = k == "VERT-TEXT" || entity->MHistType == mhtText;
      rules = {Depth_Field("Top", 0), Base_Field(Depth_Field("Base", 1)),
               Field(group.Name.c_str(), text ? TValueKind::Text : TValueKind::Real, false, 2)};
      return true;
    }
    if (k == "MULTIHISTOGRAM" || k == "MULTICURVE") {
      const bool histogram = k == "MULTIHISTOGRAM";
      // Titles includes the depth columns, so the values begin after two of them in a
      // multi-histogram and after one in a multi-curve.
      const std::size_t first = histogram ? 2 : 1;
      rules = histogram ? TRowRules{Depth_Field("Top", 0), Base_Field(Depth_Field("Base", 1))} : TRowRules{Depth_Field("Depth", 0)};
      bool any = false;
      // Just the chosen columns get a rule, while the cell keeps the position in the file. With
      // the titles Top, Base, Au and Cu and Cu alone chosen, the rules are Top, Base and Cu; Cu
      // reads cell 3 but is rows[2] when written. The caption carries the name over to the writing
      // method.
      for (std::size_t n = first; n < group.Titles.size(); ++n) {
        const std::string& name = group.Titles[n];
        const int cell = static_cast<int>(n);
        // Tested before the selection, so the date column need not be an entity of its own. It
        // does not set the flag that keeps the group: a group in which no value column is chosen
        // is left out even if it has dates.
        if (histogram && !in.DateFieldName.empty() && Texts_Equal(name, in.DateFieldName, false)) {
          // The date column gives the time values their dates.
          rules.push_back(Field(name.c_str(), TValueKind::DateTime, false, cell));
          continue;
        }
        const TEntity* entity = in.Included(histogram ? etGeoChem : etGeoPhys, name);
        if (!entity) continue;
        any = true;
        // A value of a multi-curve that is no number is kept as point text.
        const bool text = histogram ? entity->MHistType == mhtText : true;
        rules.push_back(Field(name.c_str(), text ? TValueKind::Text : TValueKind::Real, false, cell));
      }
      return any;
    }
    if (k == "CURVE") {
      const TEntity* entity = in.Included(etGeoPhys, group.Name);
      if (!entity) return false;
      rules = {Depth_Field("Depth", 0),
               Field(group.Name.c_str(), entity->MCrvType == mctText ? TValueKind::Text : TValueKind::Real, false, 1)};
      return true;
    }
    if (k == "TEXT-COLUMN") {
      // A text column is read for either of two reasons: the user chose it, or it describes a
      // symbol or pattern column that is taken. If both hold, Write_Text_Column treats it as a
      // description.
      if (!in.Included(etGeoPhys, group.Name) && !m_described.count(Upper_Case(group.Name))) return false;
      rules = {Depth_Field("Depth", 0), Field(group.Name.c_str(), TValueKind::Text, false, 1)};
      return true;
    }
    if (k == "TADPOLE") {
      const bool fracture = Texts_Equal(group.Name, in.FractureName, false);
      const bool vector = Texts_Equal(group.Name, in.VectorName, false);
      // An unnamed group would equal a FractureName or VectorName that is not set, hence the test
      // for an empty name. Other tadpole titles are left out even when chosen, since nothing tells
      // which table they belong to.
      if ((!fracture && !vector) || group.Name.empty() || !in.Included(etTadpole, group.Name)) return false;
      rules = {Depth_Field("Depth", 0), Depth_Field("Azimuth", 1), Depth_Field("Dip", 2),
               Field("Colour", TValueKind::Integer, false, 3), Field("Value", TValueKind::Real, false, 4)};
      return true;
    }
    if (k == "SYMBOL-COLUMN") {
      if (!in.Included(etSymbol, group.Name)) return false;
      rules = {Depth_Field("Depth", 0), Field("Symbol", TValueKind::Text, true, 1)};
      return true;
    }
    if (k == "FILLBAR") {
      if (!in.Included(etFillBar, group.Name)) return false;
      rules = {Depth_Field("Top", 0), Base_Field(Depth_Field("Base", 1))};
      return true;
    }
    if (k == "BITMAP") {
      if (!in.Included(etBitmap, group.Name)) return false;
      rules = {Depth_Field("Top", 0), Base_Field(Depth_Field("Base", 1)), Field("File", TValueKind::Text, true, 2),
               Field("Header", TValueKind::Integer, false, 3), Field("Footer", TValueKind::Integer, false, 4)};
      return true;
    }
    if (k == "WELL-COLUMN") {
      if (!in.Included(etWellCon, group.Name)) return false;
      rules = {Depth_Field("Top", 0),
               Base_Field(Depth_Field("Base", 1)),
               Depth_Field("Outer diameter", 2),
               Field("Inner diameter", TValueKind::Real, false, 3),
               Field("Keyword", TValueKind::Text, true, 4),
               Field("Offset", TValueKind::Real, false, 5),
               Field("Caption", TValueKind::Text, false, 6)};
      return true;
    }
    return false;
  }

  // The lower number goes first, so a LITH section that stands above SETUP in the file still finds
  // its borehole. Descriptions precede the sections because symbols and patterns look up their
  // captions while they are being stored.
  int Group_Order(const TRawGroup& group) const override {
    if (group.Kind == "FREE-TEXT" || group.Kind == "NOTE-TEXT" || group.Kind == "EDIT-TEXT") return gkComment;
    if (group.Kind == "SETUP") return gkSetup;
    if (group.Kind == "TEXT-COLUMN" && m_described.count(Upper_Case(group.Name))) return gkDescription;
    return gkSection;
  }

  void Write_Group(TImportRows& rows) override {
    // Kept for Take, which asks about existing rows but is not handed the row source.
    m_write = &rows.Write();
    const std::string& k = rows.Group().Kind;
    if (k == "FREE-TEXT" || k == "NOTE-TEXT" || k == "EDIT-TEXT") return Keep_Comments(rows);
    if (k == "SETUP") return Write_Borehole(rows);
    // Reached when SETUP was there but gave no record, so that Write_Borehole returned without
    // adding anything. Throwing here keeps sections from being stored under the id -1.
    if (m_bh < 0) throw EOvError("the borehole " + m_name + " was not added, so its sections cannot be stored");
    if (k == "ORIENTATION") return Write_Survey(rows);
    if (k == "LITH") return Write_Lithology(rows);
    if (k == "HISTOGRAM" || k == "MULTIHISTOGRAM") return Write_Histogram(rows);
    if (k == "VERT-TEXT") return Write_Vertical_Text(rows);
    if (k == "CURVE" || k == "MULTICURVE") return Write_Curve(rows);
    if (k == "TEXT-COLUMN") return Write_Text_Column(rows);
    if (k == "TADPOLE") return Write_Tadpole(rows);
    if (k == "SYMBOL-COLUMN") return Write_Symbols(rows);
    if (k == "FILLBAR") return Write_Patterns(rows);
    if (k == "BITMAP") return Write_Bitmaps(rows);
    if (k == "WELL-COLUMN") return Write_Well_Construction(rows);
  }

 private:
  // --- The borehole --------------------------------------------------------------------

  void Keep_Comments(TImportRows& rows) {
    // Nothing goes to the database yet, as the borehole does not exist. Notes are joined into one
    // text, while Edit-Text pairs stay apart because Write_Borehole may send them either to the
    // comment or to fields of Location.
    const std::string& k = rows.Group().Kind;
    while (rows.Next()) {
      if (k == "EDIT-TEXT")
        m_edit_texts.emplace_back(std::string(rows[0].Text), std::string(rows[1].Text));
      else if (k == "NOTE-TEXT")
        m_note += (m_note.empty() ? "" : "\r\n") + std::string(rows[0].Text);
      else
        m_free_text.emplace_back(rows[0].Text);
    }
  }

  // The collar, converted into the project's system when both values are
  // given, depths and elevations multiplied; the comments; the Edit-Text
  // values into their Location fields.
  void Write_Borehole(TImportRows& rows) {
    // A file describes one borehole, so just the first SETUP record is used. Without one the id
    // stays -1 and Write_Group refuses the sections.
    if (!rows.Next()) return;
    auto number = [&](std::size_t field) { return rows[field].Null ? 0.0 : rows[field].Number; };
    const double file_easting = number(1), file_northing = number(2);
    double easting = file_easting, northing = file_northing;
    // A missing coordinate reads as 0, and a zero in either counts as not located. Easting 0 with
    // northing 5000 is therefore stored unconverted, and no input coordinates are kept for it.
    const bool located = file_easting != 0 && file_northing != 0;
    const TTLImporter& in = m_importer;
    if (located && in.InDat.XY_Units != Units_Undefined && in.OutDat.XY_Units != Units_Undefined &&
        !Coordinate_Converter.TestXYEquality(in.InDat, in.OutDat)) {
      // The converter is a shared object that takes its input and returns its result in the same X
      // and Y, so both systems and both values are set anew before every call. The file's own
      // values stay in separate variables for Store_Input_Coordinates.
      Coordinate_Converter.InDat = in.InDat;
      Coordinate_Converter.OutDat = in.OutDat;
      Coordinate_Converter.X = easting;
      Coordinate_Converter.Y = northing;
      if (!Coordinate_Converter.Process()) throw EOvError("The collar of " + m_name + " could not be converted.");
      easting = Coordinate_Converter.X;
      northing = Coordinate_Converter.Y;
    }
    const double total_depth = Depth_Of(number(0), in.ZConvFact);
    const double ground = std::fabs(number(3)) * in.ZConvFact;
    // The old borehole goes after the collar has been read and converted, so a failed conversion
    // is met first. The test of Duplicates matters because an existing id is also known when a new
    // name was formed, and that borehole has to stay.
    if (m_existing >= 0 && in.Duplicates == dReplace) m_loader.DeleteBh(m_existing);
    m_bh = m_loader.InsertLocation(m_name, true, easting, northing, ground, ground, total_depth, in.sym_index,
                                   static_cast<std::int32_t>(in.sym_color));
    if (m_bh < 0) throw EOvError("The borehole " + m_name + " could not be added.");
    rows.Write().Count_Written();
    TDbConnection& connection = m_loader.Connection();

    // The comment is built in a fixed order: notes, then Edit-Text as "label: value" if wanted,
    // then free text, with a line break between parts. A result of nothing but blanks is not
    // stored.
    std::string comments = m_note;
    auto add_comment = [&](const std::string& line) { comments += (comments.empty() ? "" : "\r\n") + line; };
    if (in.EditText2Comment)
      for (const auto& [label, value] : m_edit_texts) add_comment(label + ": " + value);
    for (const std::string& line : m_free_text) add_comment(line);
    comments = Trim_Text(comments);
    if (!comments.empty()) m_loader.UpdateBhComment(m_bh, comments);
    if (located) m_importer.Store_Input_Coordinates(connection, m_bh, file_easting, file_northing);

    // A value a field refuses is told at the end of the run.
    if (in.ETFieldList.empty() || in.EditText2Comment) return;
    std::vector<TDictFieldRow> fields;
    if (ILocationFieldSource* source = Location_Field_Source()) fields = source->Location_Field_Rows();
    // One label can fill several fields, as each matching target is updated in turn. When the file
    // repeats a label, the later value overwrites the earlier one.
    for (const auto& [label, value] : m_edit_texts)
      for (const auto& [et_name, target] : in.ETFieldList) {
        if (!Texts_Equal(et_name, label, false) || !Safe_Identifier(target.FieldName)) continue;
        // A field the dictionary does not list is treated as text, so its value goes in as it
        // stands and is not checked here.
        std::string type = "String";
        for (const TDictFieldRow& row : fields)
          if (Texts_Equal(row.FieldName, target.FieldName, false)) type = row.ColumnType;
        bool refused = false;
        const TDbValue stored = Location_Value(type, value, refused);
        if (refused) {
          m_importer.fEditTextErrors.push_back("Error in " + m_name + ": Field [" + target.FieldName +
                                               "] cannot accept the value [" + value + "] \r" + "'" + value +
                                               "' is not a valid " + type + " value");
          // The field keeps what it had; the other values of this borehole are still stored.
          continue;
        }
        TProjectTableWriter location(connection, "Location");
        location.Set(target.FieldName, stored).Update("BhId", TDbValue::Integer(m_bh));
      }
  }

  // Whether the rows of a table (of one type) go in: always into a new
  // borehole; into one being updated as the user says for rows it holds
  // already (skipped, added beside them, or put in their place), asked once
  // per table and type.
  bool Take(const std::string& table, const std::string& caption, const std::string& type_column = {},
            std::int32_t type_id = -1) {
    if (!m_update) return true;
    const std::string key = table + "|" + std::to_string(type_id);
    // Remembering the answer is more than a saving. On a second call the count would include rows
    // this file has just added, so the user would be asked about them, and Replace would delete
    // them.
    if (const auto found = m_taken.find(key); found != m_taken.end()) return found->second;
    TDbConnection& connection = m_loader.Connection();
    // The same condition serves the count and the deletion, so what is removed is what the user
    // was asked about: the rows of this borehole and, where a type is given, of that type alone.
    const std::string where = "[BhId] = :BhId" + (type_column.empty() ? std::string() : " AND [" + type_column + "] = :T");
    TDbParams params{{"BhId", TDbValue::Integer(m_bh)}};
    if (!type_column.empty()) params.push_back({"T", TDbValue::Integer(type_id)});
    TDbQuery held(connection);
    held.SetSQL("SELECT COUNT(*) FROM [" + table + "] WHERE " + where);
    for (const auto& [name, value] : params) held.ParamByName(name).Value = value;
    held.Open();
    // Without rows of this kind in the borehole there is nothing to decide, and the data goes in
    // without a question.
    bool take = true;
    if (!held.Eof() && held.Fields(0).AsInteger() > 0) {
      const TExistingData existing = m_write->Existing({m_name, caption});
      take = existing != TExistingData::Skip;
      if (existing == TExistingData::Replace) connection.Execute("DELETE FROM [" + table + "] WHERE " + where, params);
    }
    m_taken[key] = take;
    return take;
  }

  // --- The record kinds ------------------------------------------------------------------

  double Depth(const TFieldValue& value) const { return Depth_Of(value.Number, m_importer.ZConvFact); }

  // The inclination passes through NewInclination, which is given ConvertSurvey and CurrentSurvey;
  // the azimuth is stored as read. If the user skips the table, the rows are not read at all.
  void Write_Survey(TImportRows& rows) {
    if (!Take("Orientation", "Survey")) return;
    m_importer.Message("  Inserting Survey...");
    while (rows.Next()) {
      m_loader.InsertOrientationData(
          m_bh, Depth(rows[0]), rows[1].Number,
          TdmLoad::NewInclination(rows[2].Number, m_importer.ConvertSurvey, m_importer.CurrentSurvey));
      rows.Write().Count_Written();
    }
  }

  void Write_Lithology(TImportRows& rows) {
    const bool lith = m_importer.Included(etLith, rows.Group().Name)->Lith;
    if (!Take(lith ? "Lithology" : "Stratigraphy", lith ? "Lithology" : "Stratigraphy")) return;
    struct TRecord {
      TFieldValue Top, Base;
      std::string Keyword, Description;
    };
    // The rows are collected first because Complete_Type_Table needs all the keywords, and its
    // questions about patterns should be settled before the first record is stored.
    std::vector<TRecord> records;
    std::vector<std::string> keywords;
    while (rows.Next()) {
      records.push_back({rows[0], rows[1], std::string(rows[2].Text), std::string(rows[3].Text)});
      keywords.push_back(records.back().Keyword);
    }
    TDbQuery& types = lith ? m_loader.qLithType : m_loader.qStratType;
    m_importer.Complete_Type_Table(m_loader, keywords, types);
    m_importer.Message(lith ? "  Inserting Lithology..." : "  Inserting Stratigraphy...");
    for (const TRecord& record : records) {
      bh_geo_unit_type geo;
      geo.name = record.Keyword;
      // This call is for the id. The record carries the name and a default pattern, so the last
      // argument has to stay false; with true the default would take the place of the pattern
      // settled above.
      const int id = m_loader.InsertGeoType(geo, types, false);
      auto depth = [&](const TFieldValue& value) {
        // An open top or base of a stratigraphic unit stays null; a 0 would read as a depth at the
        // collar.
        return value.Null ? TDbValue::Null() : TDbValue::Real(Depth(value));
      };
      TDbCommand& c = m_loader.Command(lith ? TdmLoad::ckInsertLith : TdmLoad::ckInsertStrat);
      c.ParamByName("BhId").Value = TDbValue::Integer(m_bh);
      c.ParamByName("Depth1").Value = depth(record.Top);
      c.ParamByName("Depth2").Value = depth(record.Base);
      c.ParamByName(lith ? "LithTypeId" : "StratTypeId").Value = TDbValue::Integer(id);
      c.ParamByName("Comment").Value =
          record.Description.empty() ? TDbValue::Null() : TDbValue::Text(record.Description);
      c.Execute();
      rows.Write().Count_Written();
    }
  }

  void Write_Interval_Text(TImportRows& rows, const std::string& type, double d1, double d2, std::string_view value) {
    // The id comes first because Take decides per type: "Interval text Au" can be skipped while
    // another text column goes in. Calling Take for each value is cheap, as it answers from
    // m_taken after the first time.
    const int id = m_loader.InsertNameType(type, m_loader.qITextType);
    if (!Take("IText", "Interval text " + type, "ITextTypeId", id)) return;
    TDbCommand& c = m_loader.Command(TdmLoad::ckInsertIText);
    c.ParamByName("BhId").Value = TDbValue::Integer(m_bh);
    c.ParamByName("Depth1").Value = TDbValue::Real(d1);
    c.ParamByName("Depth2").Value = TDbValue::Real(d2);
    c.ParamByName("ITextTypeId").Value = TDbValue::Integer(id);
    c.ParamByName("Value").Value = TDbValue::Text(std::string(value));
    c.Execute();
    rows.Write().Count_Written();
  }

  void Write_Point_Text(TImportRows& rows, const std::string& type, double depth, std::string_view value) {
    const int id = m_loader.InsertNameType(type, m_loader.qPTextType);
    if (!Take("PText", "Point text " + type, "PTextTypeId", id)) return;
    TDbCommand& c = m_loader.Command(TdmLoad::ckInsertPText);
    c.ParamByName("BhId").Value = TDbValue::Integer(m_bh);
    c.ParamByName("Depth").Value = TDbValue::Real(depth);
    c.ParamByName("PTextTypeId").Value = TDbValue::Integer(id);
    c.ParamByName("Value").Value = TDbValue::Text(std::string(value));
    c.Execute();
    rows.Write().Count_Written();
  }

  // Interval data, interval texts and time data of a histogram column, or
  // of each chosen column of a multi-histogram; a blank value stores
  // nothing. A time value needs its interval's date; one whose interval has
  // none is kept as interval text.
  void Write_Histogram(TImportRows& rows) {
    const TRawGroup& group = rows.Group();
    const bool multi = group.Kind == "MULTIHISTOGRAM";
    // The fields after top and base: (rule index, name), and the date's.
    std::vector<std::pair<std::size_t, std::string>> columns;
    // 0 means that the group has no date column. It cannot be mistaken for a real position, since
    // rule 0 is the top depth.
    std::size_t date = 0;
    const TRowRules& rules = rows.Rules();
    for (std::size_t r = 2; r < rules.size(); ++r) {
      // In a multi-histogram the caption of a rule is the column's name, and it is the key for
      // finding the entity again. The single histogram uses the title of the group.
      if (rules[r].Kind == TValueKind::DateTime) date = r;
      else columns.emplace_back(r, multi ? rules[r].Caption : group.Name);
    }
    bool announced = false;
    while (rows.Next()) {
      const double d1 = Depth(rows[0]), d2 = Depth(rows[1]);
      for (const auto& [r, name] : columns) {
        const TFieldValue& value = rows[r];
        if (value.Null) continue;
        if (!announced) {
          m_importer.Message("  Inserting Interval Data...");
          announced = true;
        }
        const TEntity& entity = *m_importer.Included(etGeoChem, name);
        if (entity.MHistType == mhtText) {
          Write_Interval_Text(rows, name, d1, d2, value.Text);
        } else if (entity.MHistType == mhtTime) {
          // Both reasons for a missing date end the same way: a value of 0.4 for 10 to 20 with a
          // blank date becomes the interval text "0.4" under the same name. The value is kept, but
          // it does not appear among the time data.
          if (date == 0 || rows[date].Null) {
            Write_Interval_Text(rows, name, d1, d2, value.Text);
            continue;
          }
          const int id = m_loader.InsertNameType(name, m_loader.qTmIntervalType);
          // Passes over this column alone; the other columns of the same row are still stored,
          // since each has its own type and its own answer.
          if (!Take("TmInterval", "Time data " + name, "TmIntervalTypeId", id)) continue;
          TDbCommand& c = m_loader.Command(TdmLoad::ckInsertTmInterval);
          c.ParamByName("BhId").Value = TDbValue::Integer(m_bh);
          c.ParamByName("Depth1").Value = TDbValue::Real(d1);
          c.ParamByName("Depth2").Value = TDbValue::Real(d2);
          c.ParamByName("SampleDate").Value = TDbValue::DateTime(rows[date].Number);
          c.ParamByName("TmIntervalTypeId").Value = TDbValue::Integer(id);
          c.ParamByName("Value").Value = TDbValue::Real(value.Number);
          c.Execute();
          rows.Write().Count_Written();
        } else {
          const int id = m_loader.InsertNameType(name, m_loader.qIntervalType);
          if (!Take("Interval", "Interval data " + name, "IntervalTypeId", id)) continue;
          m_loader.InsertInterval(m_bh, id, d1, d2, value.Number);
          rows.Write().Count_Written();
        }
      }
    }
  }

  void Write_Vertical_Text(TImportRows& rows) {
    m_importer.Message("  Inserting Interval Text Data...");
    // A blank text leaves no row, as in Write_Histogram.
    while (rows.Next())
      if (!rows[2].Null) Write_Interval_Text(rows, rows.Group().Name, Depth(rows[0]), Depth(rows[1]), rows[2].Text);
  }

  // Point data of a curve, or of each chosen column of a multi-curve; in a
  // multi-curve, and for a column the user made a text column, a value
  // that is no number is kept as point text.
  void Write_Curve(TImportRows& rows) {
    const TRawGroup& group = rows.Group();
    const bool multi = group.Kind == "MULTICURVE";
    const TRowRules& rules = rows.Rules();
    bool announced = false;
    while (rows.Next()) {
      const double depth = Depth(rows[0]);
      for (std::size_t r = 1; r < rules.size(); ++r) {
        const TFieldValue& value = rows[r];
        if (value.Null) continue;
        const std::string name = multi ? rules[r].Caption : group.Name;
        if (!announced) {
          m_importer.Message("  Inserting Point Data...");
          announced = true;
        }
        const TEntity& entity = *m_importer.Included(etGeoPhys, name);
        double number = value.Number;
        // For a text rule the value has not been parsed yet, so Read_Number both tests it and
        // fills the number stored below. In a multi-curve "12" becomes point data and "n/a" point
        // text of the same name. A column of type mctText goes to point text entirely, numbers
        // included.
        if (entity.MCrvType == mctText || (rules[r].Kind == TValueKind::Text && !Read_Number(value.Text, number))) {
          Write_Point_Text(rows, name, depth, value.Text);
          continue;
        }
        const int id = m_loader.InsertNameType(name, m_loader.qPointType);
        if (!Take("Point", "Point data " + name, "PointTypeId", id)) continue;
        m_loader.InsertPoint(m_bh, id, bh_elog_type{depth, number});
        rows.Write().Count_Written();
      }
    }
  }

  // A text column the user chose becomes point text (a record keeps its
  // tabs and line breaks); one that describes a symbol or pattern column
  // gives that column's rows their captions.
  void Write_Text_Column(TImportRows& rows) {
    const TRawGroup& group = rows.Group();
    const std::string key = Upper_Case(group.Name);
    const bool described = m_described.count(key) > 0;
    if (!described) m_importer.Message("  Inserting Point Data...");
    while (rows.Next()) {
      if (described) {
        // The depth is kept as it stands in the file, with its sign and without ZConvFact, because
        // Description_At is called with depths in that same form.
        m_descriptions[key].emplace_back(rows[0].Number, std::string(rows[1].Text));
      } else if (!rows[1].Null) {
        Write_Point_Text(rows, group.Name, Depth(rows[0]), rows[1].Text);
      }
    }
  }

  // The caption of a symbol or pattern at a depth: its description column's
  // text at that depth.
  std::string Description_At(const std::string& title, double depth) const {
    const auto found = m_descriptions.find(Upper_Case(title + " Description"));
    if (found == m_descriptions.end()) return {};
    // The tolerance is in the units of the file: a description at 12.50 serves a symbol at 12.504
    // but not one at 12.51. If several lie within it, the first in the file is taken.
    for (const auto& [d, text] : found->second)
      if (std::fabs(d - depth) < 0.005) return text;
    return {};
  }

  // Fractures or vectors: dips point down; no colour is none (-1); a
  // missing value is stored as none.
  void Write_Tadpole(TImportRows& rows) {
    const std::string& title = rows.Group().Name;
    const bool fracture = Texts_Equal(title, m_importer.FractureName, false);
    const bool vector = Texts_Equal(title, m_importer.VectorName, false);
    // The rows can have two destinations: when FractureName and VectorName are the same title, the
    // loop below stores them in both tables. They are kept in memory because the source has been
    // read to its end by then.
    std::vector<std::vector<TFieldValue>> records;
    while (rows.Next()) records.push_back(rows.Values());
    for (const bool to_fractures : {true, false}) {
      if (to_fractures ? !fracture : !vector) continue;
      if (!Take(to_fractures ? "Fracture" : "Vector", to_fractures ? "Fractures" : "Vectors")) continue;
      m_importer.Message(to_fractures ? "  Inserting Fractures..." : "  Inserting Vectors...");
      for (const std::vector<TFieldValue>& f : records) {
        const TDbValue measured = f[4].Null ? TDbValue::Null() : TDbValue::Real(f[4].Number);
        TDbCommand& c = m_loader.Command(to_fractures ? TdmLoad::ckInsertFracture : TdmLoad::ckInsertVector);
        c.ParamByName("BhId").Value = TDbValue::Integer(m_bh);
        c.ParamByName("Depth").Value = TDbValue::Real(Depth(f[0]));
        c.ParamByName("Azimuth").Value = TDbValue::Real(f[1].Number);
        // The sign is forced, so a dip of 30 and one of -30 are both stored as -30.
        c.ParamByName("Inclination").Value = TDbValue::Real(-std::fabs(f[2].Number));
        c.ParamByName("Color").Value = TDbValue::Integer(f[3].Null ? -1 : static_cast<std::int32_t>(f[3].Number));
        if (to_fractures) {
          // The record has one value in its fifth column, so a fracture gets the same number as
          // radius and as aperture.
          c.ParamByName("Radius").Value = measured;
          c.ParamByName("Aperture").Value = measured;
        } else {
          c.ParamByName("Value").Value = measured;
        }
        c.Execute();
        rows.Write().Count_Written();
      }
    }
  }

  // The symbol is "number\colour" or "number/colour".
  void Write_Symbols(TImportRows& rows) {
    if (!Take("Symbol", "Symbols")) return;
    m_importer.Message("  Inserting Symbols...");
    while (rows.Next()) {
      std::string code = Trim_Text(rows[1].Text);
      // Brings both spellings to one form and adds a colour if there is none: "12\3" becomes
      // "12/3", and "12" becomes "12/0".
      std::replace(code.begin(), code.end(), '\\', '/');
      if (code.find('/') == std::string::npos) code += "/0";
      bh_sym_type symbol;
      symbol.d = Depth(rows[0]);
      Parse_Symbol_Text(code, symbol.number, symbol.color);
      // Uses the depth as read, not the scaled one stored for the symbol, because the descriptions
      // are held that way.
      symbol.caption = Description_At(rows.Group().Name, rows[0].Number);
      m_loader.InsertSymbol(m_bh, symbol);
      rows.Write().Count_Written();
    }
  }

  void Write_Patterns(TImportRows& rows) {
    if (!Take("Pattern", "Patterns")) return;
    m_importer.Message("  Inserting Patterns...");
    while (rows.Next()) {
      bh_pat_type pattern;
      const double d1 = Depth(rows[0]), d2 = Depth(rows[1]);
      pattern.d1 = d1;
      pattern.d2 = d2;
      pattern.pattern = m_importer.Pattern;
      pattern.caption = Description_At(rows.Group().Name, rows[0].Number);
      // Without a description at its top depth the row takes the title of the column, so it is not
      // stored with an empty caption.
      if (pattern.caption.empty()) pattern.caption = rows.Group().Name;
      m_loader.InsertPattern(m_bh, pattern);
      rows.Write().Count_Written();
    }
  }

  // The picture is brought into the project folder (a copy there is
  // replaced) and stored by its bare name; one that cannot be is told and
  // passed over.
  void Write_Bitmaps(TImportRows& rows) {
    if (!Take("Bitmap", "Pictures")) return;
    m_importer.Message("  Inserting Bitmap Data...");
    const std::string project_folder = Current_Project_Folder();
    const fs::path folder = fs::path(m_raw.File).parent_path();
    while (rows.Next()) {
      bh_bitmap_type bitmap;
      const double d1 = Depth(rows[0]), d2 = Depth(rows[1]);
      bitmap.d1 = d1;
      bitmap.d2 = d2;
      bitmap.header_base = rows[3].Null ? 0 : static_cast<int>(rows[3].Number);
      // A missing footer is -1, whereas a missing header is 0, so a footer position of 0 given in
      // the file can be told from none.
      bitmap.footer_top = rows[4].Null ? -1 : static_cast<int>(rows[4].Number);
      const std::string given = Trim_Text(rows[2].Text);
      fs::path source = fs::path(given);
      // A bare file name is looked for beside the data file, not in the current folder. A name
      // with a slash or backslash is used as given.
      if (given.find_first_of("/\\") == std::string::npos) source = folder / given;
      bitmap.file_name = fs::path(given).filename().string();
      const fs::path target = fs::path(project_folder) / bitmap.file_name;
      std::error_code missing;
      // A source that is not there is no error at this point: a picture of that name already in
      // the project folder can still pass the check below.
      if (fs::is_regular_file(source, missing)) Copy_File_Checked(source.string(), target.string());
      std::string problem;
      bitmap.ok = TdmLoad::CheckBitmap(project_folder, problem, bitmap);
      if (!bitmap.ok) {
        rows.Write().Report().Warning("Tallyra Import",
                                      rows.Place() + ": " + Trim_Text(problem) + " for " + bitmap.file_name);
        // Just this picture is left out and not counted as written; the following ones are still
        // tried.
        continue;
      }
      m_loader.InsertBitmap(m_bh, bitmap);
      rows.Write().Count_Written();
    }
  }

  void Write_Well_Construction(TImportRows& rows) {
    if (!Take("WellConstruction", "Well construction")) return;
    struct TWell {
      double Top, Base, Outer, Inner, Offset;
      std::string Keyword, Caption;
    };
    // Collected first for the same reason as in Write_Lithology: the types have to be complete
    // before a row refers to them. The depths are kept as read here and scaled when the rows are
    // stored.
    std::vector<TWell> wells;
    std::vector<std::string> keywords;
    while (rows.Next()) {
      wells.push_back({rows[0].Number, rows[1].Number, rows[2].Number, rows[3].Null ? 0 : rows[3].Number,
                       rows[5].Null ? 0 : rows[5].Number, std::string(rows[4].Text), std::string(rows[6].Text)});
      keywords.push_back(wells.back().Keyword);
    }
    m_importer.Complete_Type_Table(m_loader, keywords, m_loader.qWellConstType);
    m_importer.Message("  Inserting Well Construction...");
    for (const TWell& well : wells) {
      bh_geo_unit_type geo;
      geo.name = well.Keyword;
      const int id = m_loader.InsertGeoType(geo, m_loader.qWellConstType, false);
      // Depths alone are made positive and multiplied by ZConvFact; diameters and offset go in as
      // the file has them.
      const double d1 = Depth_Of(well.Top, m_importer.ZConvFact), d2 = Depth_Of(well.Base, m_importer.ZConvFact);
      TDbCommand& c = m_loader.Command(TdmLoad::ckInsertWellConst);
      c.ParamByName("BhId").Value = TDbValue::Integer(m_bh);
      c.ParamByName("Depth1").Value = TDbValue::Real(d1);
      c.ParamByName("Depth2").Value = TDbValue::Real(d2);
      // The file gives the outer diameter before the inner one, the table holds them the other way
      // round. An inner diameter that is missing has become 0.
      c.ParamByName("Diameter1").Value = TDbValue::Real(well.Inner);
      c.ParamByName("Diameter2").Value = TDbValue::Real(well.Outer);
      c.ParamByName("Offset").Value = TDbValue::Real(well.Offset);
      c.ParamByName("WellConstTypeId").Value = TDbValue::Integer(id);
      c.ParamByName("Comment").Value = well.Caption.empty() ? TDbValue::Null() : TDbValue::Text(well.Caption);
      c.Execute();
      rows.Write().Count_Written();
    }
  }

  TTLImporter& m_importer;
  TdmLoad& m_loader;
  const TRawFile& m_raw;
  std::string m_name;
  // The borehole that already has the file's name, or a negative value. It is set for a
  // replacement, an update and a renamed import alike, so it does not by itself say what to do
  // with that borehole.
  std::int32_t m_existing;
  bool m_update;
  // The borehole the rows go to: the existing one from the start in an update, otherwise -1 until
  // Write_Borehole has inserted it.
  std::int32_t m_bh;
  TImportWrite* m_write = nullptr;
  std::set<std::string> m_described;
  // Descriptions by column title in capitals, as pairs of depth and text in file order. Filled by
  // Write_Text_Column before the symbols and patterns are written.
  std::map<std::string, std::vector<std::pair<double, std::string>>> m_descriptions;
  // The answers of Take for this file, by table and type, such as "IText|12"; tables without types
  // use -1.
  std::map<std::string, bool> m_taken;
  std::string m_note;
  std::vector<std::string> m_free_text;
  std::vector<std::pair<std::string, std::string>> m_edit_texts;
};

// Returns true when a borehole was added and false when the file was skipped or updated an
// existing one. Failures leave as EOvError and a cancel as EZardozAbort, which ProcessFiles tells
// apart.
bool TTLImporter::Import_File(TdmLoad& loader, const std::string& file_name, int index, int count) {
  Message("Reading " + file_name + " ...");
  TImportReport report(file_name);
  TImportOptions options;
  options.Read.Terminator = Terminator;
  options.Notation.Decimal_Separator = Decimal_Separator();
  options.Skip_Bad_Rows = SkipBadRows;
  options.Ask_Skip_Bad_Rows = AskSkipBadRows;
  options.Skip_Setting = "BM_EXCHANGE SKIP_BAD_ROWS";
  options.Existing_Data = ExistingData;
  options.Ask_Existing_Data = AskExistingData;
  options.Existing_Hint = "BM_EXCHANGE EXISTING_DATA 1 adds the file's rows beside them, 2 replaces them.";
  options.File_Index = index;
  options.File_Count = count;

  const TImportFormat& format = Import_Format(Tallyra_Data_Format);
  TRawFile raw;
  try {
    Check_Import_File(format, file_name);
    raw = format.Read(file_name, options.Read);
  } catch (const EImportFault& fault) {
    report.Nothing_Imported(fault.what());
    // Passed on as the general error type after the report has been given the reason, so that
    // ProcessFiles handles a file that cannot be read like any other failed one.
    throw EOvError(fault.what());
  }

  // The name of the borehole comes from the file alone: "DH-12.dat" gives "DH-12". Nothing inside
  // the file can change it.
  const std::string name = fs::path(file_name).stem().string();
  double td = 0, elevation = 0;
  const std::int32_t existing = loader.GetBhId(name, td, elevation);
  std::string bh_name = name;
  bool update = false;
  if (existing >= 0) {
    switch (Duplicates) {
      case dSkip:
        Message("  Skipping " + name + " ...");
        report.Note("Tallyra Import", "The borehole " + name + " is in the project already: " +
                                          Import_File_Name(file_name) + " was skipped.");
        return false;
      case dReplace:
        Message("  Replacing " + name + " ...");
        // Nothing is deleted yet; Write_Borehole removes the old borehole just before it inserts
        // the new one.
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
  const bool has_setup = std::any_of(raw.Groups.begin(), raw.Groups.end(),
                                     [](const TRawGroup& group) { return group.Kind == "SETUP"; });
  // Checked before anything is written, so with dReplace a file lacking its collar line fails
  // while the old borehole is still there. An update needs no SETUP because it keeps the stored
  // collar.
  if (!update && !has_setup) {
    const std::string reason = Import_File_Name(file_name) + " has no SETUP line, which a new borehole takes its collar from.";
    report.Nothing_Imported(reason);
    throw EOvError(reason);
  }

  TFileImport target(*this, loader, raw, bh_name, existing, update);
  const TImportOutcome outcome = Import_Raw_File(raw, target, options, loader, report);
  // Turned into an exception to reach the handler in ProcessFiles that ends the whole run.
  // Returning false would look like a skipped file, and the next one would start.
  if (outcome.Cancelled) throw EZardozAbort();
  if (!outcome.Imported) throw EOvError(outcome.Reason);
  if (target.Added()) Message("  Borehole Added: " + bh_name);
  return target.Added();
}
