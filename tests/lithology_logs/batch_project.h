#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/ranges.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "core/db/db_query.h"
#include "modeling_building/diagram_sample_project.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace ov_test {

// The flat diagram sample (four S boreholes, ground 100, Gravel 0-20 and
// Silt 20-40, temperatures at 5, 15, 25, 35 equal to the depth; B-1 with
// temperatures 10 and 12 at 1 and 2) copied into a project folder of its
// own, where the built program runs a script on it in batch mode.
class LogsBatchTest : public DiagramProjectTest {
 protected:
  std::filesystem::path site;
  int exit_code = -1;
  std::string errors;

  // Rows the test adds before the database is copied.
  virtual void add_rows() {}

  void SetUp() override {
    DiagramProjectTest::SetUp();
    if (IsSkipped()) return;
    add_rows();
    site = environment->root() / "Logs";
    std::filesystem::create_directories(site);
    const std::string source = ConnectionString().substr(ConnectionString().find("Data Source=") + 12);
    std::filesystem::copy_file(source, site / "Logs.sqlite");
  }

  // Writes the script into the project folder and runs it there. Each run
  // starts from a fresh settings file holding only `stored` (section to its
  // "NAME=value" lines), as an earlier session might have left them: values
  // a DEFINE line would refuse, such as tracks the project no longer has.
  void run(const std::string& script, const std::map<std::string, std::string>& stored = {}) {
    std::filesystem::create_directories(site / "System");
    {
      std::ofstream ini(site / "System" / "Menus.Ini", std::ios::binary);
      for (const auto& [section, keys] : stored) ini << "[" << section << "]\r\n" << keys;
    }
    {
      std::ofstream out(site / "run.ocl", std::ios::binary);
      out << script;
    }
    const batch_result result = Run_Program_Script(site / "run.ocl", 300000);
    ASSERT_TRUE(result.finished);
    exit_code = result.exit_code;
    errors = result.errors;
  }

  // Numbers the program left in the project: each row of the query on the
  // project copy, every column read as a number.
  std::vector<std::vector<double>> numbers(const std::string& sql) {
    const std::string source = ConnectionString();
    return numbers_of(source.substr(0, source.find("Data Source=") + 12) + (site / "Logs.sqlite").string(), sql);
  }

  // The same of any database: each row of the query, every column a number.
  static std::vector<std::vector<double>> numbers_of(const std::string& connection_string, const std::string& sql) {
    TDbConnection copy;
    copy.Open(connection_string);
    TDbQuery q(copy);
    q.SetSQL(sql);
    q.Open();
    std::vector<std::vector<double>> rows;
    for (; !q.Eof(); q.Next()) {
      std::vector<double> row;
      for (int i = 0; i < q.FieldCount(); ++i) row.push_back(q.Fields(i).AsFloat());
      rows.push_back(row);
    }
    return rows;
  }

  int add_type(const std::string& table, const std::string& name) {
    db.Execute("INSERT INTO [" + table + "] ([Name], [SortOrder], [Page], [Visible]) VALUES (:n, 5, 1, 1)",
               {{"n", TDbValue::Text(name)}});
    return static_cast<int>(Scalar("SELECT Max([" + table + "Id]) FROM [" + table + "]").AsInteger());
  }
  void add_point(int type, int bhid, double depth, double value) {
    db.Execute("INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value], [X], [Y], [Z]) "
               "VALUES (:t, :b, :d, :v, 0, 0, 0)",
               {{"t", TDbValue::Integer(type)},
                {"b", TDbValue::Integer(bhid)},
                {"d", TDbValue::Real(depth)},
                {"v", TDbValue::Real(value)}});
  }
  void add_interval(int type, int bhid, double d1, double d2, double value) {
    db.Execute("INSERT INTO [Interval] ([IntervalTypeId], [BhId], [Depth1], [Depth2], [Value]) "
               "VALUES (:t, :b, :d1, :d2, :v)",
               {{"t", TDbValue::Integer(type)},
                {"b", TDbValue::Integer(bhid)},
                {"d1", TDbValue::Real(d1)},
                {"d2", TDbValue::Real(d2)},
                {"v", TDbValue::Real(value)}});
  }

  // A block model on the lattice of Logs_Project_Lines (9 x 7 columns of 50,
  // eight levels of 10 centred on 45 .. 115) written into the project
  // folder, value(i, j, k) in each voxel.
  void write_project_model(const std::string& name, const std::function<float(int, int, int)>& value) {
    TSolid solid;
    solid.X_Nodes = 9;
    solid.Y_Nodes = 7;
    solid.Z_Nodes = 8;
    solid.x_spacing = solid.y_spacing = 50;
    solid.z_spacing = 10;
    solid.x_max = 400;
    solid.y_max = 300;
    solid.z_min = 45;
    solid.z_max = 115;
    solid.Initialize(0);
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 7; ++j)
        for (int k = 0; k < 8; ++k) solid.Save_Node(i, j, k, value(i, j, k));
    ASSERT_TRUE(solid.save_model((site / name).string()));
  }

  // The nodes of a grid file the program wrote into the project folder.
  std::unique_ptr<TGrd> grid(const std::string& name) {
    auto g = std::make_unique<TGrd>();
    std::string file = (site / name).string();
    EXPECT_TRUE(g->Load(file, "")) << file;
    return g;
  }
};

// The project lattice of the scripts: X 0-400 and Y 0-300 by 50; levels
// centred on 45 .. 115 by 10, so that block faces lie on whole tens and the
// contacts of the sample (100, 80, 60) fall on faces.
inline const char* const Logs_Project_Lines =
    "DIMENSIONS: 0 400 50 0 300 50 45 115 10\n"
    "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\n"
    "DEFINE: BM_MAP INCLUDE_BOREHOLES No\n"
    "DEFINE: MAP_BORDER PLOT_BORDER No\n";

}  // namespace ov_test
