#include "model_building/strat_tables/strat_tables.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/db/db_query.h"
#include "core/dialog_types.h"
#include "core/loop_progress.h"
#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/grid/grd.h"
#include "platform/errors/ov_error.h"

namespace {

struct TUnit {
  std::int32_t id = 0;
  std::string name;
  bool has_top = false, has_base = false;
  double top = 0, base = 0;
};

std::vector<TUnit> strat_units() {
  std::vector<TUnit> units;
  const std::unique_ptr<TDbQuery> q = dm->GetStratUnits(true, "GValue");
  for (q->First(); !q->Eof(); q->Next())
    units.push_back({static_cast<std::int32_t>(q->FieldByName("StratTypeId").AsInteger()),
                     q->FieldByName("Name").AsString()});
  return units;
}

// The answer to whether a depth is replaced: the window's, or else No.
int replace_depth(const TGrids_To_Logs_Options& o, const std::string& question) {
  if (o.Replace_Depth) return o.Replace_Depth(question);
  Report_Run_Request(Yes_No_Request("", question));
  return mrNo;
}

}  // namespace

bool grids_to_logs(TSuperGrid& sheet, const TGrids_To_Logs_Options& o) {
  std::vector<TUnit> units = strat_units();
  // Depths of the database in the project's output units, and back.
  double factor = 1;
  const TOV_Units db_units = dm->ZUnits(), out_units = dm->OutZUnits();
  if (db_units != out_units) {
    if (db_units == Linear_Feet)
      factor = 0.3048;
    else if (db_units == Linear_Meters)
      factor = 3.2808399;
    else {
      Zardoz_Error("Invalid units (" + Units_To_Name(db_units) + ")");
      return false;
    }
  }
  // The stratigraphy of every borehole, by borehole.
  struct TLayer {
    std::int32_t type;
    std::optional<double> depth1, depth2;
  };
  std::map<std::int32_t, std::vector<TLayer>> layers;
  {
    const std::unique_ptr<TClientDataSet> strata = dm->StratData();
    for (strata->First(); !strata->Eof(); strata->Next()) {
      TLayer layer{static_cast<std::int32_t>(strata->FieldByName("StratTypeId").AsInteger()), {}, {}};
      if (!strata->FieldByName("Depth1").IsNull()) layer.depth1 = strata->FieldByName("Depth1").AsFloat();
      if (!strata->FieldByName("Depth2").IsNull()) layer.depth2 = strata->FieldByName("Depth2").AsFloat();
      layers[static_cast<std::int32_t>(strata->FieldByName("BhId").AsInteger())].push_back(layer);
    }
  }
  const std::string folder = Current_Project_Folder();
  // Each grid is read once for all boreholes.
  std::map<std::string, std::unique_ptr<TGrd>> grids;
  std::vector<int> written;
  bool prompt = o.prompt;
  const std::unique_ptr<TClientDataSet> boreholes = dm->BoreHoleData(true, "", "");
  const double borehole_count = static_cast<double>(boreholes->RecordCount());
  double done = 0;
  bool unknown_unit = false;
  for (boreholes->First(); !boreholes->Eof() && !unknown_unit; boreholes->Next()) {
    Zardoz_Check_Cancel();
    Zardoz_Progress(done++, borehole_count);
    const std::int32_t bhid = static_cast<std::int32_t>(boreholes->FieldByName("BhId").AsInteger());
    const std::string name = boreholes->FieldByName("Name").AsString();
    const double px = boreholes->FieldByName("ProjectX").AsFloat(), py = boreholes->FieldByName("ProjectY").AsFloat(),
                 pz = boreholes->FieldByName("ProjectZ").AsFloat();
    for (TUnit& u : units) u.has_top = u.has_base = false;
    for (const TLayer& layer : layers[bhid])
      for (TUnit& u : units)
        if (u.id == layer.type) {
          if (layer.depth1) {
            u.has_top = true;
            u.top = *layer.depth1 * factor;
          }
          if (layer.depth2) {
            u.has_base = true;
            u.base = *layer.depth2 * factor;
          }
        }
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
      if (!sheet.RowEnabled(row)) continue;
      const std::string unit_name = sheet.Cells(o.unit_name_column, row);
      if (unit_name.empty()) continue;
      TUnit* unit = nullptr;
      for (TUnit& u : units)
        if (u.name == unit_name) unit = &u;  // the last of equal names
      if (!unit) {
        Zardoz_Error("Unable to locate \"" + unit_name + "\" within stratigraphy table.");
        unknown_unit = true;
        break;
      }
      for (const bool top : {true, false}) {
        const std::string cell = sheet.Cells(top ? o.superface_column : o.subface_column, row);
        if (cell.empty()) continue;
        const std::string path = (std::filesystem::path(folder) / cell).string();
        if (!std::filesystem::exists(path)) {
          Zardoz_Error(path + " does not exist.");
          continue;
        }
        std::unique_ptr<TGrd>& grid = grids[path];
        if (!grid) {
          grid = std::make_unique<TGrd>();
          std::string file = path;
          if (!grid->Load(file, "")) return false;
        }
        const std::int32_t gx = grid->X_Local(px), gy = grid->Y_Local(py);
        if (gx < 0 || gy < 0 || gx >= grid->X_Nodes || gy >= grid->Y_Nodes) continue;
        const double node = grid->data[gx][gy];
        if (node < -9.99999E26) continue;
        const double depth = pz - node;
        Zardoz_Show_Line("Formation = " + unit_name + " Borehole = " + name + (top ? " Superface = " : " Subface = ") +
                         Real_To_Text_Plain(3, depth));
        bool& has = top ? unit->has_top : unit->has_base;
        double& old = top ? unit->top : unit->base;
        if (!has) {
          has = true;
          old = depth;
        } else if (o.overwrite) {
          bool replace = true;
          if (prompt) {
            const int answer = replace_depth(
                o, "Log: " + name + "\rUnit = " + unit_name + (top ? " (TOP)" : " (BASE)") +
                       "\rOld Depth = " + Real_To_Text_Plain(2, old) + (top ? "\rNew Top = " : "\rNew Base = ") +
                       Real_To_Text_Plain(2, depth) + "\rReplace old depth with new depth?");
            replace = answer == mrYes || answer == mrYesToAll;
            // Yes to All stands for every later question of the run.
            if (answer == mrYesToAll) prompt = false;
          }
          if (replace) old = depth;
        }
      }
    }
    if (unknown_unit) break;
    for (const TUnit& u : units) {
      dm->ADOConnection1.Execute("DELETE FROM [Stratigraphy] WHERE [BhId] = :BhId and [StratTypeId] = :StratTypeId",
                                 {{"BhId", TDbValue::Integer(bhid)}, {"StratTypeId", TDbValue::Integer(u.id)}});
      dm->ADOConnection1.Execute(
          "INSERT INTO [Stratigraphy]( [StratTypeId], [BhId], [Depth1], [Depth2] ) VALUES( :StratTypeId, :BhId, "
          ":Depth1, :Depth2 )",
          {{"StratTypeId", TDbValue::Integer(u.id)},
           {"BhId", TDbValue::Integer(bhid)},
           {"Depth1", u.has_top ? TDbValue::Real(u.top / factor) : TDbValue::Null()},
           {"Depth2", u.has_base ? TDbValue::Real(u.base / factor) : TDbValue::Null()}});
    }
    written.push_back(bhid);
  }
  // The unit list is the same for every borehole, so the first one meets an
  // unknown name before anything is written: the run did nothing and fails.
  if (unknown_unit) return false;
  if (!written.empty()) dm->CalcXYZValues("Stratigraphy", written);
  return true;
}

bool strat_to_datagrid(TSuperGrid& sheet) {
  if (!dm->CheckXYZValues(true)) return false;
  const std::vector<TUnit> units = strat_units();
  const std::unique_ptr<TClientDataSet> boreholes = dm->BoreHoleData(true, "", "");
  const std::unique_ptr<TClientDataSet> strata = dm->StratData();
  const std::int32_t unit_count = static_cast<std::int32_t>(units.size());
  sheet.Clear(2 * unit_count + 6, boreholes->RecordCount() + sheet.FixedRows() + 10);
  TUnitz sheet_units;
  dm->SetUnitzFromDB(sheet_units);
  sheet.UpdateUnits(sheet_units);
  sheet.Set_ColCount(2 * unit_count + 7);
  const TOV_Units xy = dm->OutXYUnits(), z = dm->OutZUnits();
  sheet.Define_Column(2, "Borehole", ctText, Units_Undefined, 60);
  sheet.Define_Column(3, "Easting", ctXY, xy, 60);
  sheet.Define_Column(4, "Northing", ctXY, xy, 70);
  sheet.Define_Column(5, "Elevation", ctZValue, z, 60);
  sheet.Define_Column(6, "Symbol", ctSymbol, Units_Undefined, 40);
  for (std::int32_t k = 0; k < unit_count; ++k) {
    sheet.Define_Column(7 + 2 * k, "Top:" + units[k].name, ctZValue, z, 70);
    sheet.Define_Column(8 + 2 * k, "Base:" + units[k].name, ctZValue, z, 70);
  }
  std::int32_t row = sheet.First_Data_Row();
  for (boreholes->First(); !boreholes->Eof(); boreholes->Next()) {
    Zardoz_Check_Cancel();
    const std::int32_t bhid = static_cast<std::int32_t>(boreholes->FieldByName("BhId").AsInteger());
    const std::string name = boreholes->FieldByName("Name").AsString();
    const double collar = boreholes->FieldByName("ProjectZ").AsFloat();
    sheet.Set_Cells(1, row, "1");
    sheet.Set_Cells(2, row, name);
    sheet.Add(3, row, boreholes->FieldByName("ProjectX").AsFloat(), 6);
    sheet.Add(4, row, boreholes->FieldByName("ProjectY").AsFloat(), 6);
    sheet.Add(5, row, collar, 6);
    sheet.Set_Cells(6, row,
                    std::to_string(boreholes->FieldByName("SymbolTypeId").AsInteger()) + "/" +
                        std::to_string(boreholes->FieldByName("Color").AsInteger()));
    // The layers come in unit order: the unit pointer only moves on.
    std::int32_t k = 0;
    for (strata->First(); !strata->Eof(); strata->Next()) {
      if (strata->FieldByName("BhId").AsInteger() != bhid) continue;
      const std::int32_t type = static_cast<std::int32_t>(strata->FieldByName("StratTypeId").AsInteger());
      while (k < unit_count && units[k].id != type) ++k;
      if (k == unit_count)
        throw EOvError("Invalid Stratigraphy Type referenced: StratTypeId = " + std::to_string(type) +
                       " or a Stratigraphy layer is out of order.");
      for (const bool top : {true, false}) {
        if (strata->FieldByName(top ? "Depth1" : "Depth2").IsNull()) continue;
        const TField& zf = strata->FieldByName(top ? "z1" : "z2");
        if (zf.IsNull()) throw EOvError("XYZ values were not calculated for " + name);
        sheet.Add(top ? 7 + 2 * k : 8 + 2 * k, row, collar + dm->Compute_Z(zf.AsFloat()), 2);
      }
    }
    ++row;
  }
  sheet.Set_Modified(true);
  return true;
}

void lith_to_idata(const std::string& table_file, std::int32_t track) {
  struct TRecompute {
    std::vector<int> bhids;
    std::int32_t track;
    ~TRecompute() {
      try {
        if (!bhids.empty()) dm->CalcXYZValues(dttIData, bhids, {track});
      } catch (...) {
      }
    }
  } recompute{{}, track};
  std::vector<std::string> lines;
  try {
    lines = Read_Text_File_Lines(table_file);
  } catch (const std::exception& error) {
    throw EOvError("Unable to read the lithology table " + table_file + ": " + error.what());
  }
  // Upper-cased name -> value. A value that is not a number would put text
  // into a numeric track: the table is refused before any track changes.
  std::map<std::string, double> values;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    double value = 0;
    std::string number;
    Get_Trimmed_Text(line.substr(tab + 1), number);
    if (!Try_Val_Real(number, value))
      throw EOvError("Line " + std::to_string(n + 1) + " of the lithology table " + table_file +
                     " gives \"" + line.substr(0, tab) + "\" the value \"" + line.substr(tab + 1) +
                     "\", which is not a number; no track was changed.");
    values[Upper_Case(line.substr(0, tab))] = value;
  }
  struct TBorehole {
    std::int32_t id;
    std::string name;
  };
  std::vector<TBorehole> boreholes;
  {
    TDbQuery q(dm->ADOConnection1);
    q.SetSQL("SELECT [BhId], [Name] FROM [Location] ORDER BY [Name]");
    q.Open();
    for (; !q.Eof(); q.Next())
      boreholes.push_back({static_cast<std::int32_t>(q.FieldByName("BhId").AsInteger()), q.FieldByName("Name").AsString()});
  }
  TDbQuery lith(dm->ADOConnection1);
  lith.SetSQL(dm->ProviderSupp().AdjustQueryString(
      "SELECT [Depth1], [Depth2], [Name] FROM [Lithology] L INNER JOIN [LithType] LT on L.[LithTypeId]=LT.[LithTypeId] "
      "WHERE [BhId] = :BhId ORDER BY 3"));
  for (std::size_t n = 0; n < boreholes.size(); ++n) {
    Zardoz_Check_Cancel();
    const TBorehole& b = boreholes[n];
    Zardoz_Show_Line("Copying lithology from borehole " + b.name + "...");
    Zardoz_Progress(static_cast<double>(n + 1), static_cast<double>(boreholes.size()));
    dm->ADOConnection1.Execute("DELETE FROM [Interval] WHERE [BhId] = :BhId and [IntervalTypeId] = :Track",
                               {{"BhId", TDbValue::Integer(b.id)}, {"Track", TDbValue::Integer(track)}});
    recompute.bhids.push_back(b.id);
    lith.Close();
    lith.ParamByName("BhId").Value = TDbValue::Integer(b.id);
    lith.Open();
    for (; !lith.Eof(); lith.Next()) {
      const auto found = values.find(Upper_Case(lith.FieldByName("Name").AsString()));
      if (found == values.end()) continue;
      dm->ADOConnection1.Execute(
          "INSERT INTO [Interval]( [IntervalTypeId], [BhId], [Depth1], [Depth2], [Value] ) VALUES( :Track, :BhId, "
          ":Depth1, :Depth2, :Value )",
          {{"Track", TDbValue::Integer(track)},
           {"BhId", TDbValue::Integer(b.id)},
           {"Depth1", TDbValue::Real(lith.FieldByName("Depth1").AsFloat())},
           {"Depth2", TDbValue::Real(lith.FieldByName("Depth2").AsFloat())},
           {"Value", TDbValue::Real(found->second)}});
    }
  }
}
