/*
 * Builds a small project whose geology is known exactly and sets up the program around it for
 * diagram tests. SetUp first lets the base fixture open the database, then fixes the project
 * dimensions, registers and reads the options, fills the tables and installs the services that
 * plots use. The ids of the inserted rows are kept in the sample record, so tests can address
 * boreholes and units directly. TearDown takes back the surface maker and the message face before
 * the base fixture closes down.
 */
#include "modeling_building/diagram_sample_project.h"

#include "commands/menu_variables.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/outfo.h"
#include "database/plot_project_sources.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "plot2d/g_object.h"
#include "plot2d/render/plot_rendering.h"

namespace ov_test {
namespace {

// Finds the key of a row just inserted by taking the largest one, which holds as long as keys grow
// and nothing else inserts in between.
std::int64_t Last_Id_diagram_sample_project(TDbConnection& db, const std::string& table, const std::string& key) {
  TDbQuery query(db);
  query.SetSQL("SELECT Max([" + key + "]) FROM [" + table + "]");
  query.Open();
  return query.Fields(0).AsInteger();
}

}  // namespace

// All rows go in under one transaction, committed at the end. The temperature point type must
// already exist in p, since the points refer to it.
TDiagramSample Build_Diagram_Sample(TDbConnection& db, const TSampleProject& p, bool tilted) {
  TDiagramSample s;
  db.BeginTrans();
  auto add_borehole = [&](const char* name, double east, double north) {
    // Ground depends on easting alone, so a tilted sample slopes from west to east and boreholes
    // with the same easting share a collar height.
    const double ground = Sample_Ground(tilted, east);
    db.Execute(
        "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
        "[CollarElevation], [TotalDepth], [Orientation]) VALUES (:n, :e, :x, :east, :north, :elev, :collar, 50, 1)",
        {{"n", TDbValue::Text(name)},
         {"e", TDbValue::Boolean(true)},
         {"x", TDbValue::Boolean(false)},
         {"east", TDbValue::Real(east)},
         {"north", TDbValue::Real(north)},
         {"elev", TDbValue::Real(ground)},
         {"collar", TDbValue::Real(ground)}});
    return static_cast<int>(Last_Id_diagram_sample_project(db, "Location", "BhId"));
  };
  // The boreholes form a 300 by 200 rectangle, and with nodes every 50 from 0 each one stands
  // exactly on a grid node.
  s.S1 = add_borehole("S-1", 50, 50);
  s.S2 = add_borehole("S-2", 350, 50);
  s.S3 = add_borehole("S-3", 50, 250);
  s.S4 = add_borehole("S-4", 350, 250);

  auto add_type = [&](const std::string& table, const std::string& name, double g) {
    db.Execute("INSERT INTO [" + table + "] ([Name], [GValue], [ShowInLegend]) VALUES (:n, :g, :l)",
               {{"n", TDbValue::Text(name)}, {"g", TDbValue::Real(g)}, {"l", TDbValue::Boolean(true)}});
    // The key column is the table name with Id appended, such as StratTypeId for StratType.
    return static_cast<int>(Last_Id_diagram_sample_project(db, table, table + "Id"));
  };
  s.Sand = add_type("StratType", "Sand", 1);
  s.Clay = add_type("StratType", "Clay", 2);
  s.Rock = add_type("StratType", "Rock", 3);
  s.Gravel = add_type("LithType", "Gravel", 1);
  s.Silt = add_type("LithType", "Silt", 2);

  for (const int bhid : {s.S1, s.S2, s.S3, s.S4}) {
    auto layer = [&](const std::string& table, int type, double d1, double d2) {
      db.Execute("INSERT INTO [" + table + "] ([BhId], [" + (table == "Lithology" ? "LithTypeId" : "StratTypeId") +
                     "], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
                 {{"b", TDbValue::Integer(bhid)},
                  {"t", TDbValue::Integer(type)},
                  {"d1", TDbValue::Real(d1)},
                  {"d2", TDbValue::Real(d2)}});
    };
    // Each base is the next top, so the units leave no gaps down to 40; the boreholes go on to 50,
    // leaving the last 10 without a unit.
    layer("Stratigraphy", s.Sand, 0, 10);
    layer("Stratigraphy", s.Clay, 10, 25);
    layer("Stratigraphy", s.Rock, 25, 40);
    layer("Lithology", s.Gravel, 0, 20);
    layer("Lithology", s.Silt, 20, 40);
    // The value equals the depth, so an expected value at any sampled depth can be told without a
    // table.
    for (const double depth : {5.0, 15.0, 25.0, 35.0})
      db.Execute(
          "INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value], [X], [Y], [Z]) VALUES (:t, :b, :d, :v, 0, "
          "0, :z)",
          {{"t", TDbValue::Integer(p.Temperature)},
           {"b", TDbValue::Integer(bhid)},
           {"d", TDbValue::Real(depth)},
           {"v", TDbValue::Real(depth)},
           {"z", TDbValue::Real(-depth)}});
  }
  db.CommitTrans();
  return s;
}

void DiagramProjectTest::SetUp() {
  ExtractionDbTest::SetUp();
  if (IsSkipped()) return;
  // Each axis reads minimum, maximum, spacing, nodes: 400 / 50 + 1 = 9, 300 / 50 + 1 = 7 and (120
  // - 40) / 10 + 1 = 9. The Outfo fields below repeat these numbers and must be changed with them.
  fake_project.dimensions = {0, 400, 50, 9, 0, 300, 50, 7, 40, 120, 10, 9};
  Outfo->X_Min = 0, Outfo->X_Max = 400, Outfo->x_spacing = 50, Outfo->x_nodes = 9;
  Outfo->Y_Min = 0, Outfo->Y_Max = 300, Outfo->y_spacing = 50, Outfo->y_nodes = 7;
  Outfo->Z_Min = 40, Outfo->Z_Max = 120, Outfo->z_spacing = 10, Outfo->z_nodes = 9;
  // The shipped menu table gives every option its real default.
  Register_Menu_Variable_Table();
  // Set after the table is registered, which supplies the defaults, and before the options are
  // read.
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", true);
  gridding = Read_Gridding_Options();
  block_modeling = Read_Block_Modeling_Options();
  s = Build_Diagram_Sample(db, p, tilted);
  Install_Diagram_Surface_Maker();
  Install_Plot_Project_Services();
  // Comes last, so messages during the set-up above still go to the face installed before.
  Set_Zardoz_Face(&locked_face);
}

// The locked face is replaced by the ordinary one first, so the base tear-down runs with that in
// place.
void DiagramProjectTest::TearDown() {
  Set_Diagram_Surface_Maker(nullptr);
  Set_Zardoz_Face(&face);
  ExtractionDbTest::TearDown();
}

std::string DiagramProjectTest::unit_grid(const std::string& unit, const std::string& suffix) const {
  return Project_Grid_File_Name(unit, suffix);
}

}  // namespace ov_test
