#include "import_export/las/las_bulk_importer.h"

#include <algorithm>
#include <filesystem>

#include "core/format_text.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/las/las_reader.h"
#include "import_export/readers/read_refusal.h"
#include "import_export/readers/refusal_report.h"
#include "platform/db/db_command.h"
#include "platform/db/db_connection.h"
#include "platform/db/db_query.h"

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

TLasBulkResult Import_Las_Files(TDbConnection& connection, const TLasBulkOptions& options,
                                const std::vector<TLasCurveEntry>& Curves) {
  TLasBulkResult result;
  Zardoz_Show_Line("Initializing...");
  const std::string field = Las_Link_Field(options.NameMap);
  TDbQuery find(connection);
  find.SetSQL("SELECT [BhId], [NeedXYZCalc] FROM [Location] WHERE [" + field + "] = :Var1");
  TDbCommand flag(connection, "UPDATE [Location] SET [NeedXYZCalc] = :Flag WHERE [BhId] = :BhId");
  TDbCommand add_well(connection,
                      "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [API], "
                      "[UWI], [Enabled]) VALUES (:Name, 0, 0, 0, 0, :API, :UWI, :V2)");
  TDbCommand insert_point(connection,
                          "INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) VALUES (:BhId, "
                          ":PointTypeId, :Depth, :Value)");
  TDbCommand delete_points(connection, "DELETE FROM [Point] WHERE [BhId] = :BhId AND [PointTypeId] = :PtId");
  TDbCommand insert_station(connection,
                            "INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (:BhId, "
                            ":Depth, :Azimuth, :Inclination)");

  // The survey curves count only when both are in the list; an entry equal
  // to both is the azimuth.
  int azimuth_entry = -1, inclination_entry = -1;
  if (options.ImportOrientation) {
    for (size_t i = 0; i < Curves.size(); ++i) {
      if (azimuth_entry < 0 && Texts_Equal(Curves[i].Name, options.Bearing, false)) {
        azimuth_entry = static_cast<int>(i);
      } else if (inclination_entry < 0 && Texts_Equal(Curves[i].Name, options.Inclination, false)) {
        inclination_entry = static_cast<int>(i);
      }
    }
    if (azimuth_entry < 0 || inclination_entry < 0) azimuth_entry = inclination_entry = -1;
  }

  // (name, point-type id) of every entry, types added when asked.
  std::vector<std::pair<std::string, int>> pairs;
  {
    std::vector<std::pair<std::string, int>> types;
    TDbQuery q(connection);
    q.SetSQL("SELECT [PointTypeId], [Name], [Units], [Description] FROM [PointType]");
    q.Open();
    for (; !q.Eof(); q.Next()) types.emplace_back(q.Fields(1).AsString(), static_cast<int>(q.Fields(0).AsInteger()));
    TDbCommand add_type(connection,
                        "INSERT INTO [PointType] ([Name], [Units], [Description]) VALUES (:Name, :Units, :Description)");
    for (size_t i = 0; i < Curves.size(); ++i) {
      const TLasCurveEntry& entry = Curves[i];
      int id = 0;
      if (static_cast<int>(i) != azimuth_entry && static_cast<int>(i) != inclination_entry) {
        for (const auto& [name, type] : types)
          if (id == 0 && Texts_Equal(name, entry.Name, false)) id = type;
        if (id == 0 && options.AddCurves && !Blank(entry.Name)) {
          add_type.ParamByName("Name").Value = TDbValue::Text(entry.Name);
          add_type.ParamByName("Units").Value =
              entry.HasDescription ? TDbValue::Text(entry.Units) : TDbValue::Null();
          add_type.ParamByName("Description").Value =
              entry.HasDescription ? TDbValue::Text(entry.Description) : TDbValue::Null();
          add_type.Execute();
          TDbQuery added(connection);
          added.SetSQL("SELECT MAX([PointTypeId]) FROM [PointType] WHERE [Name] = :Name");
          added.ParamByName("Name").Value = TDbValue::Text(entry.Name);
          added.Open();
          if (!added.Eof()) id = static_cast<int>(added.Fields(0).AsInteger());
          types.emplace_back(entry.Name, id);
        }
      }
      pairs.emplace_back(entry.Name, id);
    }
  }

  TLASReader las;
  const std::vector<std::string> files = Las_Files_In_Folder(options.Folder);
  for (const std::string& file : files) {
    if (Zardoz_Cancelled) break;
    las.Set_Filename(file);
    ++result.Files;
    Zardoz_Show_Line(Format_Text("Working on file %d: %s", result.Files, File_Part(file)));
    const std::string api = Las_Api_Number(las), uwi = Las_Uwi(las);
    const std::string link = Link_Value(las, options.NameMap);
    auto problem = [&](const std::string& what) {
      result.Problems.push_back(field + ": \"" + las.WellName + "\" [" + File_Part(file) + "] " + what);
    };
    auto lookup = [&]() {
      if (find.Active()) find.Close();
      find.ParamByName("Var1").Value = TDbValue::Text(link);
      find.Open();
      return find.Eof() ? 0 : static_cast<int>(find.FieldByName("BhId").AsInteger());
    };
    // The columns of this file.
    int azimuth_col = -1, inclination_col = -1;
    for (size_t i = 1; i < las.DataCols.size(); ++i) {
      TLASColVar& c = *las.DataCols[i];
      if (azimuth_entry >= 0 && Texts_Equal(c.Name, Curves[azimuth_entry].Name, false)) {
        azimuth_col = static_cast<int>(i);
      } else if (inclination_entry >= 0 && Texts_Equal(c.Name, Curves[inclination_entry].Name, false)) {
        inclination_col = static_cast<int>(i);
      }
      c.Include = false;
      for (const auto& [name, id] : pairs) {
        if (Texts_Equal(c.Name, name, false)) {
          c.Include = true;
          c.Id = id;
          break;
        }
      }
    }
    const bool survey = options.ImportOrientation && azimuth_col > 0 && inclination_col > 0;
    if (!survey) {
      if (azimuth_col > 0) las.DataCols[azimuth_col]->Include = false;
      if (inclination_col > 0) las.DataCols[inclination_col]->Include = false;
    }
    // The file is read whole before its borehole is looked up or added: a
    // file that cannot be read adds and writes nothing.
    std::vector<double> data;
    int rows = 0;
    try {
      rows = las.ExtractData(data);
    } catch (const EFileRefused& refusal) {
      Log_Refused_Import("LAS Bulk Curve Importer", refusal);
      const std::string first = refusal.Refusals().empty() ? std::string() : refusal.Refusals().front().Text();
      problem(("could not be read (" + std::to_string(refusal.Total()) + " problem" +
               (refusal.Total() == 1 ? "" : "s") + ", the first: " + first + ")."));
      continue;
    }
    // A file without a link value has no borehole, and none is added for
    // it: a borehole added without the value could never be found again.
    int bh = link.empty() ? 0 : lookup();
    if (bh == 0 && !link.empty() && options.AddWells) {
      add_well.ParamByName("Name").Value = TDbValue::Text(las.WellName);
      add_well.ParamByName("API").Value = TDbValue::Text(api);
      add_well.ParamByName("UWI").Value = TDbValue::Text(uwi);
      add_well.ParamByName("V2").Value = TDbValue::Boolean(true);
      add_well.Execute();
      bh = lookup();
    }
    if (bh == 0) {
      problem("borehole not found.");
      continue;
    }

    if (las.InclColCount() < 2) {
      problem("no requested curve(s) found.");
      continue;
    }
    std::vector<int> chosen;
    for (size_t i = 0; i < las.DataCols.size(); ++i)
      if (las.DataCols[i]->Include) chosen.push_back(static_cast<int>(i));
    const size_t n = chosen.size();

    connection.BeginTrans();
    try {
      flag.ParamByName("Flag").Value = TDbValue::Boolean(true);
      flag.ParamByName("BhId").Value = TDbValue::Integer(bh);
      flag.Execute();
      for (size_t k = 1; k < n; ++k) {
        const int id = las.DataCols[chosen[k]]->Id;
        if (id == 0) continue;
        delete_points.ParamByName("BhId").Value = TDbValue::Integer(bh);
        delete_points.ParamByName("PtId").Value = TDbValue::Integer(id);
        delete_points.Execute();
      }
      insert_point.ParamByName("BhId").Value = TDbValue::Integer(bh);
      insert_station.ParamByName("BhId").Value = TDbValue::Integer(bh);
      TDbValue& point_type = insert_point.ParamByName("PointTypeId").Value;
      TDbValue& point_depth = insert_point.ParamByName("Depth").Value;
      TDbValue& point_value = insert_point.ParamByName("Value").Value;
      int last_step = 0;
      bool cancelled = false;
      for (int r = 0; r < rows && !cancelled; ++r) {
        const double* row = &data[static_cast<size_t>(r) * n];
        double azimuth = las.NullVal, inclination = las.NullVal;
        for (size_t k = 1; k < n; ++k) {
          const int col = chosen[k];
          if (col == azimuth_col) {
            azimuth = row[k];
          } else if (col == inclination_col) {
            inclination = row[k];
          } else if (row[k] != las.NullVal && las.DataCols[col]->Id != 0) {
            point_type = TDbValue::Integer(las.DataCols[col]->Id);
            point_depth = TDbValue::Real(row[0]);
            point_value = TDbValue::Real(row[k]);
            insert_point.Execute();
            ++result.Points;
          }
        }
        if (survey && azimuth != las.NullVal && inclination != las.NullVal) {
          insert_station.ParamByName("Depth").Value = TDbValue::Real(row[0]);
          insert_station.ParamByName("Azimuth").Value = TDbValue::Real(azimuth);
          insert_station.ParamByName("Inclination").Value =
              TDbValue::Real(Tdm::NewInclination(inclination, options.NewInclin, options.CurrInclin));
          insert_station.Execute();
          ++result.Stations;
        }
        const int step = static_cast<int>(static_cast<long long>(r + 1) * 100 / rows) / 5;
        if (step != last_step) {
          last_step = step;
          if (Zardoz_Cancelled) {
            result.Problems.push_back("LAS Import canceled by user.");
            cancelled = true;
          } else {
            Zardoz_Progress(r + 1, rows);
          }
        }
      }
      connection.CommitTrans();
    } catch (...) {
      connection.RollbackTrans();
      throw;
    }
    ++result.Imported;
    if (Zardoz_Cancelled) break;
  }
  return result;
}
