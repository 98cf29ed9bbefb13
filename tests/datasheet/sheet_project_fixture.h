#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_services.h"
#include "commands/command_table.h"
#include "commands/menu_variables.h"
#include "database/dict_data.h"
#include "database/dict_fixture.h"
#include "database/global_obj.h"
#include "database/outfo.h"
#include "database/project_db_fixture.h"
#include "datasheet_tools/engine/datasheet_commands.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "datasheet/super_grid.h"
#include "modeling/modeling_services.h"

namespace ov_test {

// The project's polygon tables as the point streams read them.
class TPolygonTables : public IModeling_Services {
 public:
  std::map<std::string, std::vector<xy_type>> polygons;

  std::vector<xy_type> Read_Polygon_Table(const std::string& name) override {
    const auto found = polygons.find(name);
    if (found == polygons.end()) throw EOvError("There is no polygon table " + name + ".");
    return found->second;
  }
  TModeling_Project_Units Project_Units() override { throw EOvError("not used here"); }
  TModeling_Project_Dimensions Project_Dimensions() override { throw EOvError("not used here"); }
  bool Fault_Table_Exists(const std::string&) override { throw EOvError("not used here"); }
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override { throw EOvError("not used here"); }
  bool Confirm_No_Points_In_Window() override { throw EOvError("not used here"); }
  bool Show_Declustering_Report(const TDeclustering_Report&) override { throw EOvError("not used here"); }
};

// The sample project open on one provider (local metres), with its data
// dictionary, the current-project object, the shipped menu and variable
// table, the datasheet commands registered and a datasheet to work on.
class SheetProjectTest : public ProjectDbTest {
 protected:
  TSampleProject sample;
  TPolygonTables polygon_tables;
  std::unique_ptr<TSuperGrid> owned_sheet;

  void SetUp() override {
    ProjectDbTest::SetUp();
    if (IsSkipped()) return;
    const std::filesystem::path master = environment->root() / "master";
    Copy_Dictionary(Shipped_Dictionary(), master);
    Copy_Dictionary(Shipped_Dictionary(), project / "System");
    dmDict = TdmDict::CreateMstr();
    dmDict->Config_Folder = master.string();
    dmDict->OpenDictionary((project / "System").string());
    GlobalObj = std::make_unique<TGlobalObj>();
    Set_Project_Folder_Source(&read_dm_project_folder);
    sample = Open_Sample();
    Register_Menu_Variable_Table();
    Define_Command_Attributes();
    Register_Datasheet_Commands();
    Set_Modeling_Services(&polygon_tables);
    owned_sheet = std::make_unique<TSuperGrid>(Generic_Personality);
  }
  void TearDown() override {
    Set_Modeling_Services(nullptr);
    owned_sheet.reset();
    Command_Services() = TCommandServices();
    Datasheet_Engine_Services() = TDatasheet_Engine_Services();
    GlobalObj.reset();
    dmDict.reset();
    ProjectDbTest::TearDown();
  }

  TSuperGrid& sheet() { return *owned_sheet; }

  // Empties the sheet to its data columns 2 .. columns + 1 and the rows,
  // written as "a|b|c" (column 2 first); not modified afterwards.
  void fill(const std::vector<std::string>& rows, std::int32_t columns = 8) {
    TSuperGrid& s = sheet();
    s.Clear(columns + 1, s.FixedRows() + static_cast<std::int32_t>(rows.size()) + 1);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      std::string rest = rows[k];
      for (std::int32_t col = 2;; ++col) {
        const auto bar = rest.find('|');
        s.Set_Cells(col, s.Grid_Row_Of(static_cast<std::int32_t>(k) + 1), rest.substr(0, bar));
        if (bar == std::string::npos) break;
        rest = rest.substr(bar + 1);
      }
    }
    s.Set_Modified(false);
  }
  // The Use cells of the data rows, joined: "1101".
  std::string switches() {
    std::string text;
    for (std::int32_t row = sheet().First_Data_Row(); row < sheet().RowCount(); ++row)
      if (!sheet().Row_Is_Blank(row)) text += sheet().Cells(TSuperGrid::Use_Column, row);
    return text;
  }
  // The whole Location and Stratigraphy tables as text, to compare states.
  std::vector<std::string> borehole_tables() {
    std::vector<std::string> rows = Rows(
        "SELECT [BhId], [Name], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], "
        "[Color], [Enabled] FROM [Location] ORDER BY [BhId]");
    for (const std::string& row :
         Rows("SELECT [StratId], [BhId], [StratTypeId], [Depth1], [Depth2] FROM [Stratigraphy] ORDER BY [StratId]"))
      rows.push_back(row);
    return rows;
  }
  double Location_Value(const std::string& name, const std::string& field) {
    return Scalar("SELECT [" + field + "] FROM [Location] WHERE [Name] = :n", {{"n", TDbValue::Text(name)}})
        .AsFloat();
  }
};

}  // namespace ov_test
