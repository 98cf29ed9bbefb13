#include "import_export/las/las_bulk_importer.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/format_text.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/las/las_reader.h"
#include "import_export/import_layer/import_run.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/las/las_import_format.h"
#include "import_export/readers/refusal_report.h"
#include "core/db/db_command.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// The value of the last header item of that mnemonic; empty when none.
std::string Last_Item_Value(const TLASReader& las, const char* name) {
  std::string value;
  for (const auto& item : las.WellIdent)
    if (Texts_Equal(item->Name, name, false)) value = item->Value;
  return value;
}

std::string Link_Value(const TLASReader& las, int NameMap) {
  switch (NameMap) {
    case 1: return Las_Api_Number(las);
    case 2: return Las_Uwi(las);
    default: return las.WellName;
  }
}

std::string Curve_Names(const TLASReader& las) {
  std::string names;
  for (size_t i = 1; i < las.DataCols.size(); ++i) names += (i > 1 ? ", " : "") + las.DataCols[i]->Name;
  return names;
}

std::string File_Part(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::string Las_Link_Field(int NameMap) {
  switch (NameMap) {
    case 1: return "API";
    case 2: return "UWI";
    default: return "Name";
  }
}

std::vector<std::string> Las_Files_In_Folder(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    if (Texts_Equal(entry.path().extension().string(), ".las", false)) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Las_Api_Number(const TLASReader& las) {
  const std::string apin = Last_Item_Value(las, "APIN");
  return apin.empty() ? Last_Item_Value(las, "API") : apin;
}

std::string Las_Uwi(const TLASReader& las) { return Last_Item_Value(las, "UWI"); }

std::vector<TLasScanRow> Scan_Las_Files(TDbConnection& connection, const std::string& folder, int NameMap,
                                        bool ListCurves, std::vector<TLasCurveEntry>& Curves) {
  Zardoz_Show_Line("Initializing...");
  const std::string field = Las_Link_Field(NameMap);
  TDbQuery find(connection);
  find.SetSQL("SELECT [BhId], [Name], [API], [UWI] FROM [Location] WHERE [" + field + "] = :Var1");
  std::vector<TLasCurveEntry> list = Curves;
  std::vector<TLasScanRow> rows;
  struct TSortBack {
    std::vector<TLasCurveEntry>& from;
    std::vector<TLasCurveEntry>& to;
    ~TSortBack() {
      std::sort(from.begin(), from.end(),
                [](const TLasCurveEntry& a, const TLasCurveEntry& b) { return a.Name < b.Name; });
      to = from;
    }
  } sort_back{list, Curves};
  TLASReader las;
  for (const std::string& file : Las_Files_In_Folder(folder)) {
    Zardoz_Show_Line("Working on file: " + File_Part(file));
    las.Set_Filename(file);
    TLasScanRow row;
    row.FileName = File_Part(file);
    row.WellName = las.WellName;
    row.Api = Las_Api_Number(las);
    row.Uwi = Las_Uwi(las);
    row.Curves = Curve_Names(las);
    if (ListCurves) {
      for (size_t i = 1; i < las.DataCols.size(); ++i) {
        const TLASColVar& c = *las.DataCols[i];
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [&c](const TLasCurveEntry& e) { return Texts_Equal(e.Name, c.Name, false); });
        if (!listed) list.push_back({c.Name, true, c.Units, c.Desc});
      }
    }
    const std::string link = Link_Value(las, NameMap);
    if (!link.empty()) {
      if (find.Active()) find.Close();
      find.ParamByName("Var1").Value = TDbValue::Text(link);
      find.Open();
      if (!find.Eof()) {
        row.BoreholeName = find.FieldByName("Name").AsString();
        row.BoreholeApi = find.FieldByName("API").AsString();
        row.BoreholeUwi = find.FieldByName("UWI").AsString();
        row.BoreholeId = static_cast<int>(find.FieldByName("BhId").AsInteger());
      }
    }
    rows.push_back(row);
  }
  return rows;
}

namespace {

// The list's entries of the survey: both or neither (-1). An entry named
// as both is the azimuth.
struct TSurveyEntries {
  int Azimuth = -1, Inclination = -1;
};

TSurveyEntries Survey_Entries(const TLasBulkOptions& options, const std::vector<TLasCurveEntry>& curves) {
  TSurveyEntries survey;
  if (!options.ImportOrientation) return survey;
  for (size_t i = 0; i < curves.size(); ++i) {
    if (survey.Azimuth < 0 && Texts_Equal(curves[i].Name, options.Bearing, false)) {
      survey.Azimuth = static_cast<int>(i);
    } else if (survey.Inclination < 0 && Texts_Equal(curves[i].Name, options.Inclination, false)) {
      survey.Inclination = static_cast<int>(i);
    }
  }
  if (survey.Azimuth < 0 || survey.Inclination < 0) survey = {};
  return survey;
}

// The point types of the list's curves, matched by name ignoring case. A
// missing one is added, when the run may add curves, in the transaction of
// the first file that brings the curve, so that a file undone takes its new
// types with it (Forget_Added).
class TLasPointTypes {
 public:
  TLasPointTypes(TDbConnection& connection, bool add) : fConnection(connection), fAdd(add), fAddType(connection, "PointType") {
    TDbQuery q(connection);
    q.SetSQL("SELECT [PointTypeId], [Name] FROM [PointType]");
    q.Open();
    for (; !q.Eof(); q.Next()) fTypes.push_back({q.Fields(1).AsString(), static_cast<int>(q.Fields(0).AsInteger()), false});
  }

  // The type of the entry; 0 when the project has none and none may be added.
  int Id(const TLasCurveEntry& entry) {
    for (const TType& type : fTypes)
      if (Texts_Equal(type.Name, entry.Name, false)) return type.Id;
    if (!fAdd || Blank(entry.Name)) return 0;
    fAddType.Set("Name", TDbValue::Text(entry.Name))
        .Set("Units", entry.HasDescription ? TDbValue::Text(entry.Units) : TDbValue::Null())
        .Set("Description", entry.HasDescription ? TDbValue::Text(entry.Description) : TDbValue::Null())
        .Insert();
    TDbQuery added(fConnection);
    added.SetSQL("SELECT MAX([PointTypeId]) FROM [PointType] WHERE [Name] = :Name");
    added.ParamByName("Name").Value = TDbValue::Text(entry.Name);
    added.Open();
    const int id = added.Eof() ? 0 : static_cast<int>(added.Fields(0).AsInteger());
    if (id != 0) fTypes.push_back({entry.Name, id, true});
    return id;
  }
  void Keep_Added() {
    for (TType& type : fTypes) type.Added = false;
  }
  void Forget_Added() {
    fTypes.erase(std::remove_if(fTypes.begin(), fTypes.end(), [](const TType& t) { return t.Added; }), fTypes.end());
  }

 private:
  struct TType {
    std::string Name;
    int Id;
    bool Added;
  };
  TDbConnection& fConnection;
  bool fAdd;
  TProjectTableWriter fAddType;
  std::vector<TType> fTypes;
};

// The borehole a file links to: its id, or 0.
int Find_Borehole(TDbConnection& connection, const std::string& field, const std::string& link) {
  if (link.empty()) return 0;
  TDbQuery find(connection);
  find.SetSQL("SELECT [BhId] FROM [Location] WHERE [" + field + "] = :Var1");
  find.ParamByName("Var1").Value = TDbValue::Text(link);
  find.Open();
  return find.Eof() ? 0 : static_cast<int>(find.Fields(0).AsInteger());
}

// The writers of the run's rows, kept from file to file so that each
// statement is prepared once for the whole run.
struct TLasRowWriters {
  explicit TLasRowWriters(TDbConnection& connection)
      : Location(connection, "Location"), Point(connection, "Point"), Orientation(connection, "Orientation") {}
  TProjectTableWriter Location, Point, Orientation;
};

// A borehole for the file, at the origin until the user places it, with the
// file's well name, API number and UWI; its id.
int Add_Las_Borehole(TDbConnection& connection, TProjectTableWriter& add_well, const TLASReader& las,
                     const TLasBulkOptions& options) {
  add_well.Clear();
  add_well.Set("Name", TDbValue::Text(las.WellName));
  for (const char* zero : {"Easting", "Northing", "Elevation", "TotalDepth"}) add_well.Set(zero, TDbValue::Integer(0));
  add_well.Set("API", TDbValue::Text(Las_Api_Number(las))).Set("UWI", TDbValue::Text(Las_Uwi(las)));
  add_well.Set("Enabled", TDbValue::Boolean(true)).Insert();
  const int id = Find_Borehole(connection, Las_Link_Field(options.NameMap), Link_Value(las, options.NameMap));
  if (id == 0) throw EOvError("the borehole " + las.WellName + " was not added");
  return id;
}

// What of one file is imported: the curves of the list it has, and the
// two survey curves when it has both.
struct TLasFileCurves {
  struct TCurve {
    int Column;  // in the file, from 0 (the depth)
    int Entry;   // in the list
  };
  std::vector<TCurve> Points;
  int Azimuth = -1, Inclination = -1;  // columns
  bool Empty() const { return Points.empty() && Azimuth < 0; }
};

TLasFileCurves File_Curves(const TLASReader& las, const std::vector<TLasCurveEntry>& curves, TSurveyEntries survey) {
  TLasFileCurves chosen;
  for (size_t i = 1; i < las.DataCols.size(); ++i) {
    const TLASColVar& c = *las.DataCols[i];
    // A curve of texts holds no value a point can take.
    if (c.Text) continue;
    const int column = static_cast<int>(i);
    if (survey.Azimuth >= 0 && chosen.Azimuth < 0 && Texts_Equal(c.Name, curves[survey.Azimuth].Name, false)) {
      chosen.Azimuth = column;
      continue;
    }
    if (survey.Inclination >= 0 && chosen.Inclination < 0 &&
        Texts_Equal(c.Name, curves[survey.Inclination].Name, false)) {
      chosen.Inclination = column;
      continue;
    }
    for (size_t e = 0; e < curves.size(); ++e) {
      if (static_cast<int>(e) == survey.Azimuth || static_cast<int>(e) == survey.Inclination) continue;
      if (Texts_Equal(c.Name, curves[e].Name, false)) {
        chosen.Points.push_back({column, static_cast<int>(e)});
        break;
      }
    }
  }
  // A survey needs both of its curves; with one only, neither is written.
  if (chosen.Azimuth < 0 || chosen.Inclination < 0) chosen.Azimuth = chosen.Inclination = -1;
  return chosen;
}

// One file's rows into the project, as the import layer's target: the
// depth and each chosen curve read as numbers, then, in the file's one
// transaction, its borehole added when the run may add boreholes and it is
// missing, its points of each curve (the borehole's rows of that type
// kept, added to or replaced as the run says) and its survey.
class TLasFileTarget : public TImportTarget {
 public:
  TLasFileTarget(TDbConnection& connection, const TLasBulkOptions& options, const std::vector<TLasCurveEntry>& curves,
                 const TLASReader& las, const TLasFileCurves& chosen, TLasPointTypes& types, TLasRowWriters& writers,
                 int borehole, const TImportOptions& run)
      : fConnection(connection), fOptions(options), fCurves(curves), fLas(las), fChosen(chosen), fTypes(types),
        fWriters(writers), fBorehole(borehole), fRun(run) {}

  bool Prepare_Group(const TRawFile&, const TRawGroup& group, TRowRules& rules) override {
    const auto field = [&group](int column, bool required) {
      TFieldRule rule;
      rule.Caption = group.Titles[static_cast<size_t>(column)];
      rule.Kind = TValueKind::Real;
      rule.Required = required;
      rule.Cell = column;
      return rule;
    };
    rules.push_back(field(0, true));
    for (const TLasFileCurves::TCurve& curve : fChosen.Points) rules.push_back(field(curve.Column, false));
    if (fChosen.Azimuth > 0) {
      rules.push_back(field(fChosen.Azimuth, false));
      rules.push_back(field(fChosen.Inclination, false));
    }
    return true;
  }

  // The null value may be written otherwise than the NULL item writes it.
  bool Check_Row(const TRawGroup&, const std::vector<TFieldValue>& values, std::string& reason) override {
    if (!Is_Null(values[0])) return true;
    reason = "the depth is the file's null value";
    return false;
  }

  void Write_Group(TImportRows& rows) override {
    Zardoz_Show_Line("  Writing " + File_Part(fLas.Filename()) + " ...");
    const bool added = fBorehole == 0;
    Add_Borehole();
    double deepest = 0;
    TProjectTableWriter& location = fWriters.Location;
    location.Clear();
    location.Set("NeedXYZCalc", TDbValue::Boolean(true)).Update("BhId", TDbValue::Integer(fBorehole));
    const std::vector<int> ids = Point_Types(rows.Write());
    TProjectTableWriter& insert_point = fWriters.Point;
    insert_point.Clear();
    insert_point.Set("BhId", TDbValue::Integer(fBorehole));
    TDbValue& point_type = insert_point.Field("PointTypeId");
    TDbValue& point_depth = insert_point.Field("Depth");
    TDbValue& point_value = insert_point.Field("Value");
    const bool survey = fChosen.Azimuth > 0 && Survey_Wanted(rows.Write());
    TProjectTableWriter& insert_station = fWriters.Orientation;
    insert_station.Clear();
    insert_station.Set("BhId", TDbValue::Integer(fBorehole));
    const size_t curves = fChosen.Points.size();
    const std::size_t count = std::max<std::size_t>(rows.Count(), 1);
    std::size_t done = 0;
    int last_step = 0;
    while (rows.Next()) {
      // The gauge moves, and a cancel undoes the file, every 5 % of its rows.
      const int step = static_cast<int>(++done * 100 / count) / 5;
      if (step != last_step) {
        last_step = step;
        if (Zardoz_Cancelled) throw EZardozAbort();
        Zardoz_Progress(fRun.File_Index + 0.5 + 0.5 * static_cast<double>(done) / static_cast<double>(count),
                        std::max(fRun.File_Count, 1));
      }
      const double depth = rows[0].Number;
      for (size_t k = 0; k < curves; ++k) {
        const TFieldValue& value = rows[1 + k];
        if (ids[k] == 0 || Is_Null(value)) continue;
        point_type = TDbValue::Integer(ids[k]);
        point_depth = TDbValue::Real(depth);
        point_value = TDbValue::Real(value.Number);
        insert_point.Insert();
        deepest = std::max(deepest, depth);
        ++fPoints;
        rows.Write().Count_Written();
      }
      if (survey) {
        const TFieldValue& azimuth = rows[1 + curves];
        const TFieldValue& inclination = rows[2 + curves];
        if (Is_Null(azimuth) || Is_Null(inclination)) continue;
        insert_station.Set("Depth", TDbValue::Real(depth)).Set("Azimuth", TDbValue::Real(azimuth.Number));
        insert_station.Set("Inclination",
                           TDbValue::Real(Tdm::NewInclination(inclination.Number, fOptions.NewInclin, fOptions.CurrInclin)));
        insert_station.Insert();
        deepest = std::max(deepest, depth);
        ++fStations;
        rows.Write().Count_Written();
      }
    }
    // A borehole the file adds is as deep as its log: a total depth of 0
    // above its data would end it at the collar.
    if (added && deepest > 0) {
      location.Clear();
      location.Set("TotalDepth", TDbValue::Real(deepest)).Update("BhId", TDbValue::Integer(fBorehole));
    }
  }

  int Borehole() const { return fBorehole; }
  long long Points() const { return fPoints; }
  long long Stations() const { return fStations; }

 private:
  TDbConnection& fConnection;
  const TLasBulkOptions& fOptions;
  const std::vector<TLasCurveEntry>& fCurves;
  const TLASReader& fLas;
  const TLasFileCurves& fChosen;
  TLasPointTypes& fTypes;
  TLasRowWriters& fWriters;
  int fBorehole;
  const TImportOptions& fRun;
  long long fPoints = 0, fStations = 0;

  bool Is_Null(const TFieldValue& value) const { return value.Null || value.Number == fLas.NullVal; }

  // A borehole added for the file goes with the file when it is undone.
  void Add_Borehole() {
    if (fBorehole == 0) fBorehole = Add_Las_Borehole(fConnection, fWriters.Location, fLas, fOptions);
  }

  std::string Borehole_Name() {
    TDbQuery q(fConnection);
    q.SetSQL("SELECT [Name] FROM [Location] WHERE [BhId] = :BhId");
    q.ParamByName("BhId").Value = TDbValue::Integer(fBorehole);
    q.Open();
    return q.Eof() ? fLas.WellName : q.Fields(0).AsString();
  }

  // The type of each chosen curve, 0 for one not written: no type and none
  // added, or rows of the borehole the run keeps. Rows replaced are deleted.
  std::vector<int> Point_Types(TImportWrite& write) {
    std::vector<int> ids;
    const std::string name = Borehole_Name();
    TDbCommand remove(fConnection, "DELETE FROM [Point] WHERE [BhId] = :BhId AND [PointTypeId] = :PtId");
    for (const TLasFileCurves::TCurve& curve : fChosen.Points) {
      int id = fTypes.Id(fCurves[static_cast<size_t>(curve.Entry)]);
      if (id != 0 && Holds_Rows(fConnection, "Point", fBorehole, "PointTypeId", id)) {
        const TExistingData answer = write.Existing({name, "P-Data " + fCurves[static_cast<size_t>(curve.Entry)].Name});
        if (answer == TExistingData::Skip) {
          id = 0;
        } else if (answer == TExistingData::Replace) {
          remove.ParamByName("BhId").Value = TDbValue::Integer(fBorehole);
          remove.ParamByName("PtId").Value = TDbValue::Integer(id);
          remove.Execute();
        }
      }
      ids.push_back(id);
    }
    return ids;
  }

  // The survey the borehole has already is kept, added to or replaced as
  // the run says.
  bool Survey_Wanted(TImportWrite& write) {
    if (!Holds_Rows(fConnection, "Orientation", fBorehole)) return true;
    const TExistingData answer = write.Existing({Borehole_Name(), "Orientation"});
    if (answer == TExistingData::Skip) return false;
    if (answer == TExistingData::Replace) {
      TDbCommand remove(fConnection, "DELETE FROM [Orientation] WHERE [BhId] = :BhId");
      remove.ParamByName("BhId").Value = TDbValue::Integer(fBorehole);
      remove.Execute();
    }
    return true;
  }
};

// The refusal of a file that cannot be read whole, as the list of files
// left out says it: how many problems, and the first.
std::string Refusal_Summary(const EImportFault& refusal) {
  if (refusal.Refusals().empty()) return "could not be read (" + std::string(refusal.what()) + ")";
  const std::string first = refusal.Refusals().front().Text();
  return "could not be read (" + std::to_string(refusal.Total()) + " problem" + (refusal.Total() == 1 ? "" : "s") +
         ", the first: " + first + ").";
}

}  // namespace

TLasBulkResult Import_Las_Files(TDbConnection& connection, const TLasBulkOptions& options,
                                const std::vector<TLasCurveEntry>& Curves) {
  TLasBulkResult result;
  Zardoz_Show_Line("Initializing...");
  const std::string field = Las_Link_Field(options.NameMap);
  const TSurveyEntries survey = Survey_Entries(options, Curves);
  TLasPointTypes types(connection, options.AddCurves);
  TLasRowWriters writers(connection);
  const TImportFormat& format = Las_Import_Format();

  const std::vector<std::string> files = Las_Files_In_Folder(options.Folder);
  TImportOptions run;
  run.Skip_Bad_Rows = options.Skip_Bad_Rows;
  run.Existing_Data = options.Existing_Data;
  run.File_Count = static_cast<int>(files.size());
  for (const std::string& file : files) {
    if (Zardoz_Cancelled) {
      result.Problems.push_back("LAS Import canceled by user.");
      break;
    }
    run.File_Index = result.Files++;
    Zardoz_Show_Line(Format_Text("Working on file %d: %s", result.Files, File_Part(file)));
    TLASReader las;
    std::string well = File_Part(file);
    auto problem = [&](const std::string& what) {
      result.Problems.push_back(field + ": \"" + well + "\" [" + File_Part(file) + "] " + what);
    };
    // The file is read whole before its borehole is added or anything of
    // it written: a file that cannot be read adds and writes nothing.
    TRawFile raw;
    try {
      Check_Import_File(file, &format);
      raw = Read_Las_Rows(las, file);
    } catch (const EImportFault& refusal) {
      if (!las.WellName.empty()) well = las.WellName;
      Log_Refused_Import("LAS Bulk Curve Importer", refusal);
      problem(Refusal_Summary(refusal));
      continue;
    }
    well = las.WellName;
    const std::string link = Link_Value(las, options.NameMap);
    // A file without a link value has no borehole, and none is added for
    // it: a borehole added without the value could never be found again.
    const int borehole = Find_Borehole(connection, field, link);
    if (borehole == 0 && (link.empty() || !options.AddWells)) {
      problem("borehole not found.");
      continue;
    }
    const TLasFileCurves chosen = File_Curves(las, Curves, survey);
    if (chosen.Empty()) {
      // The borehole of a file read whole is added all the same, as the
      // user asked, so that its curves can follow once they are listed.
      if (borehole == 0) {
        connection.BeginTrans();
        try {
          Add_Las_Borehole(connection, writers.Location, las, options);
          connection.CommitTrans();
        } catch (...) {
          connection.RollbackTrans();
          throw;
        }
      }
      problem("no requested curve(s) found.");
      continue;
    }

    TImportReport report(file);
    // A header that the rows do not follow is told in the log: a box for
    // each file would stop a run over a folder at every one.
    for (const std::string& warning : las.Warnings) report.Note("LAS Import", File_Part(file) + ": " + warning + ".");
    run.Notation = Las_Notation(las);
    TLasFileTarget target(connection, options, Curves, las, chosen, types, writers, borehole, run);
    const TImportOutcome outcome = Import_Raw_File(raw, target, run, connection, report);
    if (!outcome.Imported) {
      types.Forget_Added();
      if (outcome.Cancelled) {
        result.Problems.push_back("LAS Import canceled by user.");
        break;
      }
      problem("was not imported: " + outcome.Reason);
      continue;
    }
    types.Keep_Added();
    ++result.Imported;
    result.Points += target.Points();
    result.Stations += target.Stations();
  }
  return result;
}
