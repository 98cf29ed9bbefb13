/*
 * Imports one file of down-hole data (points, intervals, time intervals, texts or stratigraphy)
 * into its project table. LoadTypes and BuildMap first turn the setting's column names into a map
 * from writer entries to file columns. ImportAssay then builds the writer on that map and passes
 * it, wrapped in TAssayFileTarget, to Run_Import, which reads, checks and writes. Types the map
 * names but the project lacks are marked with id -1 and created only when the rows are written.
 * Afterwards the touched boreholes are sorted into those already positioned and those to be
 * recomputed.
 */
#include "import_export/dispatch/assay_import.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/exchange/blocks/straight_hole_positions.h"
#include "import_export/exchange/blocks/wide_writers.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/import_layer/type_styles.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

// What differs between the kinds of data: the tables and id column used in SQL, the tagged block's
// name and the start of the type entries in the map.
struct TAssayTarget {
  const char* Table;
  const char* TypeTable;
  const char* TypeId;
  const char* Title;  // the block a tagged text file holds the table in
  int Offset;         // fixed map entries before the types
};

const TAssayTarget& target_of(TAssayImportType type) {
  // Indexed by the enum's value, so the rows must stay in the order of TAssayImportType. Offset
  // counts the fixed entries: an interval has name, Depth1 and Depth2 (3), a time interval a date
  // as well (4).
  static const TAssayTarget targets[] = {
      {"Point", "PointType", "PointTypeId", "P-Data", 2},
      {"Interval", "IntervalType", "IntervalTypeId", "I-Data", 3},
      {"TmInterval", "TmIntervalType", "TmIntervalTypeId", "T-Data", 4},
      {"IText", "ITextType", "ITextTypeId", "I-Text", 3},
      {"PText", "PTextType", "PTextTypeId", "P-Text", 2},
      {"Stratigraphy", "StratType", "StratTypeId", "Stratigraphy", 1},
  };
  return targets[static_cast<int>(type)];
}

TAssayImportForm assay_form = nullptr;

// The check runs when the slot is queried, so a form set later is found.
[[maybe_unused]] const bool assay_form_slot =
    Register_Window_Slot("Assay_Import_Form", [] { return assay_form != nullptr; });

// Hands out the loader module's own query, not a copy, so dmLoad must exist. Stratigraphy is the
// default case.
TDbQuery& type_dataset(TAssayImportType type) {
  switch (type) {
    case aitPoint: return dmLoad->qPointType;
    case aitInterval: return dmLoad->qIntervalType;
    case aitTime: return dmLoad->qTmIntervalType;
    case aitIText: return dmLoad->qITextType;
    case aitPText: return dmLoad->qPTextType;
    default: return dmLoad->qStratType;
  }
}

// Columns per type in the map: a top and a base per stratigraphic unit.
int columns_per_type(TAssayImportType type) { return type == aitStratTops ? 2 : 1; }

// Whether the text file holds its table in a tagged block: its first line
// that is not blank is a tag.
bool tagged_file(const std::string& file) {
  try {
    // Leading blank lines are skipped and the first other line decides, so a delimited file
    // starting with "Bore,Depth" is untagged.
    for (const std::string& line : Read_Text_File_Lines(file)) {
      const std::string_view trimmed = Trim_View(line);
      if (!trimmed.empty()) return trimmed.front() == '<';
    }
  } catch (const EOvError&) {
    // The layer's own check of the file says what is wrong with it.
  }
  // Reached for a file with only blank lines and for one that could not be read.
  return false;
}

// The one table of an assay file, written by a wide writer; in a tagged
// text file, the block of the table's kind.
class TAssayFileTarget : public TImportTarget {
 public:
  // Keeps references to the writer and the schema, which must therefore outlive this object.
  TAssayFileTarget(TOVFkPrimitiveW& writer, TSchemaFields& schema, TAssayImportType type, bool tagged)
      : m_writer(writer), m_schema(schema), m_type(type), m_tagged(tagged) {}

  // Accepts a single group. In a tagged file it must bear the kind's block name, such as "I-Data";
  // otherwise the first group offered is taken. Later groups are refused.
  bool Prepare_Group(const TRawFile&, const TRawGroup& group, TRowRules& rules) override {
    if (m_taken || (m_tagged && !Texts_Equal(group.Name, target_of(m_type).Title, false))) return false;
    m_taken = true;
    rules = m_writer.Fields(group, m_schema);
    return true;
  }
  bool Check_Row(const TRawGroup&, const std::vector<TFieldValue>& values, std::string& reason) override {
    return m_writer.Check(values, reason);
  }
  void Write_Group(TImportRows& rows) override {
    // Types come first because the rows refer to them by id, and a new type has no valid id until
    // it is inserted.
    Add_New_Types();
    m_writer.Write(rows);
  }

 private:
  // The types the map named that the project lacks, added now that the
  // data are found good, inside their transaction.
  void Add_New_Types() {
    // The ids are written into the writer's own list, so its Write call finds the new types with
    // their real ids.
    TIdValueList& types = *m_writer.Types();
    TDbQuery& dataset = type_dataset(m_type);
    for (std::size_t i = 0; i < types.size(); ++i) {
      // Ids of zero or more came from the project; BuildMap gives -1 to names it did not find.
      if (types[i].Id >= 0) continue;
      if (m_type == aitStratTops) {
        bh_geo_unit_type geo;
        geo.name = types[i].Value;
        // A stratigraphic unit also needs a drawing pattern, picked for each new unit; the other
        // kinds are inserted by name alone.
        geo.pattern = m_styles.Next(dataset);
        geo.g = -1;
        types[i].Id = dmLoad->InsertGeoType(geo, dataset, false);
      } else {
        types[i].Id = dmLoad->InsertNameType(types[i].Value, dataset);
      }
    }
  }

  TOVFkPrimitiveW& m_writer;
  TSchemaFields& m_schema;
  TAssayImportType m_type;
  bool m_tagged;
  bool m_taken = false;
  TNewTypeStyles m_styles;
};

}  // namespace

std::string Assay_Target_Table(TAssayImportType type) { return target_of(type).Table; }

TBatchAssayImport::TBatchAssayImport(TAssayImportType WriterType, TImportReaderType ReaderType,
                                     TAssayImportSettings settings, bool on_screen)
    : fWriterType(WriterType), fReaderType(ReaderType), fSettings(std::move(settings)) {
  // The log is placed in the folder of the project that is current when the import is constructed.
  ErrorObj = std::make_unique<TErrorObj>((std::filesystem::path(Current_Project_Folder()) / "ImportError.log").string());
  ErrorObj->ShowDisableMsgCbx = true;
  ErrorObj->SetSuppressDlg(!on_screen);
  ErrorObj->SetMode(elmFile);
}

TBatchAssayImport::~TBatchAssayImport() { ErrorObj.reset(); }

bool TBatchAssayImport::LoadTypes() {
  const TAssayTarget& target = target_of(fWriterType);
  // Set here because BuildMap needs it to size the map, so LoadTypes has to run first.
  mapIndxOffset = target.Offset;
  TypeNames.clear();
  TDbQuery query(dmLoad->Connection());
  // The order matters: a type's position in TypeNames fixes its place in the map. Stratigraphic
  // units follow GValue, other types their id. Table and column names come from the fixed list
  // above.
  query.SetSQL(std::string("SELECT [Name], [") + target.TypeId + "] FROM [" + target.TypeTable + "] ORDER BY [" +
               (fWriterType == aitStratTops ? "GValue" : target.TypeId) + "]");
  for (query.Open(); !query.Eof(); query.Next())
    TypeNames.AddIdValueItem(query.Fields(0).AsString(), static_cast<std::int32_t>(query.Fields(1).AsInteger()));
  return true;
}

// Each map entry holds a zero-based file column, or -1 for none. For intervals with the single
// type Au, "Bore,Depth1,Depth2,Au" gives 0, 1, 2, 3. A false return puts the cause in reason.
bool TBatchAssayImport::BuildMap(std::string& reason) {
  const std::string text = Trim_Text(fSettings.AssayFieldsMap);
  if (text.empty()) {
    reason = "No column map (BM_EXCHANGE ASSAY_FIELDS_MAP) is set";
    return false;
  }
  // Commas alone separate the names: blanks belong to them.
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Empty names are kept so that positions still equal column numbers: in "Bore,,Depth" the
    // depth is column 2 and column 1 is not imported.
    names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  const int per_type = columns_per_type(fWriterType);
  map.assign(static_cast<std::size_t>(mapIndxOffset) + TypeNames.size() * static_cast<std::size_t>(per_type), -1);
  auto set_entry = [this](std::size_t entry, int column) {
    if (entry < map.size()) map[entry] = column;
  };
  for (std::size_t j = 0; j < names.size(); ++j) {
    const std::string name = Trim_Text(names[j]);
    const int column = static_cast<int>(j);
    if (name.empty()) continue;
    if (Texts_Equal(name, "Name", false) || Texts_Equal(name, "Bore", false)) {
      set_entry(0, column);
    } else if (Texts_Equal(name, "Depth", false) || Texts_Equal(name, "Depth1", false)) {
      set_entry(1, column);
    } else if (Texts_Equal(name, "Depth2", false)) {
      set_entry(2, column);
    } else if (Texts_Equal(name, "Date", false)) {
      set_entry(3, column);
    } else {
      // A stratigraphic unit's columns are "Top:" and "Base:" and its name;
      // a unit named alone is read as its top, its base the writer's to find.
      std::string type = name;
      int part = 0;
      if (fWriterType == aitStratTops) {
        // The length test requires a name after the prefix, so "Top:" alone is taken as a unit's
        // name.
        if (type.size() > 4 && Texts_Equal(type.substr(0, 4), "Top:", false)) {
          type = Trim_Text(type.substr(4));
        } else if (type.size() > 5 && Texts_Equal(type.substr(0, 5), "Base:", false)) {
          type = Trim_Text(type.substr(5));
          part = 1;
        }
      }
      int k = -1;
      if (!TypeNames.Find(type, k)) {
        // An unknown name becomes a new type with id -1, and the map grows by its one or two
        // entries. Nothing is stored in the project at this point.
        k = TypeNames.AddIdValueItem(type, -1);
        map.resize(map.size() + static_cast<std::size_t>(per_type), -1);
      }
      // For stratigraphy the offset is 1 with two entries a unit, so the third unit (k = 2) has
      // its top at 1 + 2 * 2 = 5 and its base at 6.
      set_entry(static_cast<std::size_t>(mapIndxOffset + k * per_type + part), column);
    }
  }
  static const char* const fixed[] = {"", "Depth (or Depth1)", "Depth2", "Date"};
  // Starts at 1 because the borehole name may be missing: ImportAssay then uses the borehole from
  // the settings. Stratigraphy, with an offset of 1, has no other fixed entry to check.
  for (int entry = 1; entry < mapIndxOffset; ++entry) {
    if (map[static_cast<std::size_t>(entry)] != -1) continue;
    reason = std::string("The column map (BM_EXCHANGE ASSAY_FIELDS_MAP) names no ") + fixed[entry] + " column";
    return false;
  }
  return true;
}

bool TBatchAssayImport::ImportAssay() {
  // Checked before anything else, since LoadTypes already uses the loader's connection.
  if (!dm || !dmLoad) throw EOvError("The assay import needs an open project and its loader module.");
  TImportReport report(fSettings.FileName);
  std::string reason;
  LoadTypes();
  if (!BuildMap(reason)) {
    report.Nothing_Imported(reason + ".");
    return false;
  }
  std::unique_ptr<TOVFkPrimitiveW> writer;
  // Built only now because the writers take the finished map and type list. The text kinds have no
  // setting for negative values.
  switch (fWriterType) {
    case aitPoint: writer = std::make_unique<TOVPointW>(map, TypeNames, fSettings.Negative); break;
    case aitInterval: writer = std::make_unique<TOVIntervalW>(map, TypeNames, fSettings.Negative); break;
    case aitTime: {
      // Held under its own type first, as DefaultDate belongs to this writer and not to the base;
      // areElev is handled the same way below.
      auto time = std::make_unique<TOVTmIntervalW>(map, TypeNames, fSettings.Negative);
      time->DefaultDate = fSettings.DefaultDate;
      writer = std::move(time);
      break;
    }
    case aitIText: writer = std::make_unique<TOVITextW>(map, TypeNames); break;
    case aitPText: writer = std::make_unique<TOVPTextW>(map, TypeNames); break;
    case aitStratTops: {
      auto tops = std::make_unique<TOVStratigraphyW>(map, TypeNames, fSettings.Negative);
      tops->areElev = fSettings.StratAreElevations;
      writer = std::move(tops);
      break;
    }
  }
  TBlockImportRun run;
  // The run record is shared with the writer and is read again after the import for the boreholes
  // created.
  writer->Run = &run;
  if (map[0] == -1) {
    // The whole file belongs to one borehole, named apart.
    double depth = 0, elevation = 0;
    const std::int32_t id = dmLoad->GetBhId(fSettings.Borehole, depth, elevation);
    // Stops before the file is opened for import, because rows without a borehole column would
    // have no owner.
    if (id < 0) {
      report.Nothing_Imported("The borehole \"" + fSettings.Borehole +
                              "\" (GENERAL BOREHOLE_NAME), which the table's rows belong to, is not in the project.");
      return false;
    }
    writer->SetBhId(id);
  }
  // Always assigned, so a multiplier left in the settings has no effect while its switch is off.
  writer->DepthMultiplier = fSettings.useDepthMultiplier ? fSettings.DepthMultiplier : 1.0;

  const bool excel = fReaderType == irtExcel;
  // Only text files are examined for a tag; a workbook is never read as text lines.
  const bool tagged = !excel && tagged_file(fSettings.FileName);
  const TImportFormat& format =
      Import_Format(excel ? Workbook_Table_Format : tagged ? Block_Text_Format : Delimited_Table_Format);
  TImportOptions options;
  // A workbook is read as having titles whatever the setting says.
  options.Read.Column_Titles = excel || fSettings.hasColumnTitles;
  options.Read.Delimiter = fSettings.ReaderDelim;
  options.Read.Sheet = fSettings.WorksheetName;
  options.Skip_Bad_Rows = fSettings.SkipBadRows;
  options.Skip_Setting = "BM_EXCHANGE SKIP_BAD_ROWS";
  options.Ask_Skip_Bad_Rows = fSettings.AskSkipBadRows;
  // Appending overrides the setting for existing data, and the question about it is then not
  // passed on either.
  options.Existing_Data = fSettings.Append ? TExistingData::Create : fSettings.ExistingData;
  if (!fSettings.Append) options.Ask_Existing_Data = fSettings.AskExistingData;
  options.Existing_Hint = "BM_EXCHANGE EXISTING_DATA 1 adds the file's rows beside them, 2 replaces them.";
  TSchemaFields schema(dmLoad->Connection());
  TAssayFileTarget target(*writer, schema, fWriterType, tagged);
  Zardoz_Show_Line("Saving " + std::string(target_of(fWriterType).Title) + " data...");
  const TImportOutcome outcome = Run_Import(format, fSettings.FileName, target, options, *dmLoad, report);
  // Nothing was imported, so no borehole needs marking or recomputing.
  if (!outcome.Imported) return false;
  // The boreholes whose every sample got its position as it was written
  // are left as the recomputation would leave them, when nothing else of
  // theirs waits for it: created by this file, or positioned before it.
  // The others are recomputed after the import.
  const std::vector<std::int32_t>& updated = writer->BhIdsUpdated;
  std::set<std::int32_t> positioned;
  // First group: holes this file created and whose rows were all positioned while being written.
  for (const std::int32_t id : updated)
    if (writer->Rows_Positioned(id) && run.Created_Ids.count(id)) positioned.insert(id);
  std::vector<int> stale;
  {
    // The query lives in its own block, so it is gone before the statements below change borehole
    // flags.
    TDbQuery flags(dmLoad->Connection());
    flags.SetCursorType(TDbCursorType::ForwardOnly);
    // Collects holes that were waiting for no recomputation. An older hole counts as positioned
    // only if it is among them and its new rows were positioned; one already waiting stays stale
    // even when this file's rows are complete.
    flags.SetSQL("SELECT [BhId] FROM [Location] WHERE [NeedXYZCalc] = :Need");
    flags.ParamByName("Need").Value = TDbValue::Boolean(false);
    std::set<std::int32_t> current;
    for (flags.Open(); !flags.Eof(); flags.Next()) current.insert(static_cast<std::int32_t>(flags.Fields(0).AsInteger()));
    for (const std::int32_t id : updated) {
      if (writer->Rows_Positioned(id) && current.count(id)) positioned.insert(id);
      if (!positioned.count(id)) stale.push_back(id);
    }
  }
  // Stale holes then go out in slices, the last cut to what remains: 2500 holes make slices of
  // 1000, 1000 and 500.
  TStraightHolePositions::Mark_Positioned(dmLoad->Connection(), positioned);
  // A thousand boreholes a statement: one statement a borehole committed on
  // its own and waited for the disk each time (minutes for 10,000 holes).
  for (std::size_t from = 0; from < stale.size(); from += 1000)
    dm->SetNeedXYZCalc(std::vector<int>(stale.begin() + static_cast<std::ptrdiff_t>(from),
                                        stale.begin() + static_cast<std::ptrdiff_t>(std::min(stale.size(), from + 1000))),
                       true);
  if (fWriterType == aitStratTops && fSettings.calcStratBases) {
    std::vector<std::string> lines;
    // Runs after the rows are stored, as it works on the project's stratigraphy; the lines it
    // returns are joined into one note.
    dm->FillStratigraphy(true, lines, false, false);
    if (!lines.empty()) {
      std::string text;
      for (const std::string& line : lines) text += line + "\n";
      Report_Run_Note(text);
    }
  }
  return true;
}

bool Import_Assay(TAssayImportType type, TImportReaderType reader, const TAssayImportSettings& settings,
                  bool on_screen) {
  // The import object lives for this one call, so its map, types and log belong to a single file.
  TBatchAssayImport import(type, reader, settings, on_screen);
  return import.ImportAssay();
}

void Set_Assay_Import_Form(TAssayImportForm form) { assay_form = form; }
TAssayImportForm Assay_Import_Form() { return assay_form; }
