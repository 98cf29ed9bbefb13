#include <gtest/gtest.h>

#include <cmath>

#include "commands/command_run.h"
#include "coords/coordinate_converter.h"
#include "platform/errors/ov_error.h"
#include "core/html_message.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/collar_conversions.h"
#include "database/project_questions.h"
#include "database_tools/commands/database_commands.h"
#include "database/project_db_fixture.h"

namespace {

using ov_test::ProjectDbTest;

class TAnsweringHtmlFace : public IHtmlMessageFace {
 public:
  int answer = mrYes;
  std::vector<std::string> shown;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return answer;
  }
};

// The window asks the conversions' confirmation in the HTML box.
bool ask_in_html_box(const std::string& html) { return Html_Confirm(html); }

bool origin_prompt_answer = false;
int origin_prompts = 0;
bool answer_origin_prompt() {
  ++origin_prompts;
  return origin_prompt_answer;
}

// Reference positions computed with PROJ (cs2cs) on the WGS84 and GRS80
// ellipsoids, as the coordinate tests keep them:
//   (-105, 40)     UTM 13: 500000.0000 4427757.2187; State Plane 502: 957101.0628 545448.3348
//   (-107.99, 40)  UTM 13: 244754.1536 4432040.3427
//   (-105.1, 39.1) UTM 13: 491353.0257 4327878.5451; State Plane 502: 949001.2336 445485.9117
class CollarConversions : public ProjectDbTest {
 protected:
  ov_test::TSampleProject p;
  TAnsweringHtmlFace html;

  void SetUp() override {
    ProjectDbTest::SetUp();
    if (IsSkipped()) return;
    p = Open_Sample();
    Set_Html_Message_Face(&html);
    Set_Project_Html_Question(&ask_in_html_box);
    dm->SetUTMDatum(22);
    dm->SetUTMZone(13);
    dm->SetSPCZone(502);
  }
  void TearDown() override {
    Set_Project_Html_Question(nullptr);
    Set_Html_Message_Face(nullptr);
    Set_LCS_Origin_Prompt(nullptr);
    ProjectDbTest::TearDown();
  }

  void Set_Collar(int id, double easting, double northing) {
    db.Execute("UPDATE [Location] SET [Easting] = :e, [Northing] = :n WHERE [BhId] = :id",
               {{"e", TDbValue::Real(easting)}, {"n", TDbValue::Real(northing)}, {"id", TDbValue::Integer(id)}});
  }
  void Set_Field(int id, const std::string& field, const TDbValue& value) {
    db.Execute("UPDATE [Location] SET [" + field + "] = :v WHERE [BhId] = :id",
               {{"v", value}, {"id", TDbValue::Integer(id)}});
  }
  double Value(int id, const std::string& field) {
    TDbQuery query(db);
    query.SetSQL("SELECT [" + field + "] FROM [Location] WHERE [BhId] = :id");
    query.ParamByName("id").Value = TDbValue::Integer(id);
    query.Open();
    return query.Fields(0).IsNull() ? std::nan("") : query.Fields(0).AsFloat();
  }
  std::string Last_Box() const {
    if (face.boxes.empty() || face.boxes.back().lines.empty()) return {};
    return face.boxes.back().lines.front();  // the message; a rule line follows
  }
  bool Shown(const std::string& text) const {
    for (const auto& line : face.lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_P(CollarConversions, collars_become_each_other_system_for_the_enabled_boreholes) {
  struct TCase {
    const char* name;
    TOV_Units project;
    double easting, northing;
    std::int32_t system;
    const char *x_field, *y_field;
    double x, y, tolerance;
  };
  const TCase cases[] = {
      {"UTM collar to lon/lat", XY_UTM_Meters, 500000.0, 4427757.2187, ccsLonLat, "dd_lon", "dd_lat", -105, 40, 1e-7},
      {"State Plane collar to lon/lat", XY_SPC_Meters, 949001.2336, 445485.9117, ccsLonLat, "dd_lon", "dd_lat", -105.1,
       39.1, 1e-7},
      {"State Plane collar to UTM", XY_SPC_Meters, 949001.2336, 445485.9117, ccsUTM, "utm_x", "utm_y", 491353.03,
       4327878.55, 0.011},
      {"UTM collar to State Plane", XY_UTM_Meters, 500000.0, 4427757.2187, ccsStatePlane, "spc_x", "spc_y", 957101.06,
       545448.33, 0.011},
  };
  const TCollar_Target_Zones zones{502, 22, 13};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    dm->SetCoordType(c.project);
    Set_Collar(p.B1, c.easting, c.northing);
    Set_Collar(p.A2, c.easting, c.northing);
    Set_Field(p.A2, c.x_field, TDbValue::Null());
    Convert_Collars_To_Coord_Fields(c.system, false, false, zones);
    EXPECT_NEAR(Value(p.B1, c.x_field), c.x, c.tolerance);
    EXPECT_NEAR(Value(p.B1, c.y_field), c.y, c.tolerance);
    EXPECT_TRUE(std::isnan(Value(p.A2, c.x_field))) << "a disabled borehole is left alone";
    EXPECT_EQ(Last_Box(), "2 Boreholes converted");
  }
  // The projected systems record the zone, datum and the unit written.
  EXPECT_EQ(Value(p.B1, "spc_zone"), 502);
  EXPECT_EQ(Value(p.B1, "spc_unit"), 1);
  EXPECT_EQ(Value(p.B1, "utm_zone"), 13);
  EXPECT_EQ(Value(p.B1, "utm_datum"), 22);
  EXPECT_EQ(Value(p.B1, "utm_unit"), 1);
  // The confirmation names the system and the scope.
  EXPECT_NE(html.shown.back().find("WARNING: This will replace the current State Plane values <b>for all Enabled "
                                   "boreholes</b>"),
            std::string::npos);
}

TEST_P(CollarConversions, all_boreholes_and_only_unset_rows_choose_the_rows) {
  dm->SetCoordType(XY_UTM_Meters);
  for (int id : {p.B1, p.A2, p.C3}) Set_Collar(id, 500000.0, 4427757.2187);
  Set_Field(p.C3, "dd_lon", TDbValue::Real(-1.0));
  Set_Field(p.C3, "dd_lat", TDbValue::Real(2.0));
  Convert_Collars_To_Coord_Fields(ccsLonLat, true, true, {});
  EXPECT_EQ(Last_Box(), "2 Boreholes converted");
  EXPECT_NEAR(Value(p.A2, "dd_lon"), -105, 1e-7);  // disabled, but all were asked for
  EXPECT_EQ(Value(p.C3, "dd_lon"), -1.0);          // already set: kept
  EXPECT_NE(html.shown.back().find("for all boreholes</b> where no values have been set"), std::string::npos);

  // Declining the confirmation changes nothing and shows no count.
  html.answer = mrNo;
  const size_t boxes = face.boxes.size();
  Convert_Collars_To_Coord_Fields(ccsLonLat, true, false, {});
  EXPECT_EQ(Value(p.C3, "dd_lon"), -1.0);
  EXPECT_EQ(face.boxes.size(), boxes);

  // Without the window nobody can confirm: the HTML box is not shown and the
  // default No stands in both directions.
  Set_Project_Html_Question(nullptr);
  html.answer = mrYes;
  const size_t shown = html.shown.size();
  Convert_Collars_To_Coord_Fields(ccsLonLat, true, false, {});
  EXPECT_EQ(Value(p.C3, "dd_lon"), -1.0);
  Set_Field(p.C3, "Easting", TDbValue::Real(1.0));
  Convert_Coord_Fields_To_Collars(ccsLonLat, true, false);
  EXPECT_EQ(Value(p.C3, "Easting"), 1.0);
  EXPECT_EQ(html.shown.size(), shown);
  Set_Project_Html_Question(&ask_in_html_box);

  // A borehole without a collar position gets no made-up one.
  html.answer = mrYes;
  Set_Field(p.A2, "Easting", TDbValue::Null());
  Set_Field(p.A2, "dd_lon", TDbValue::Null());
  Set_Field(p.A2, "dd_lat", TDbValue::Null());
  Convert_Collars_To_Coord_Fields(ccsLonLat, true, false, {});
  EXPECT_TRUE(std::isnan(Value(p.A2, "dd_lon")));
  EXPECT_TRUE(std::isnan(Value(p.A2, "dd_lat")));
  EXPECT_EQ(Last_Box(), "2 Boreholes converted");
}

TEST_P(CollarConversions, other_systems_become_collars_rounded_to_two_decimals) {
  dm->SetCoordType(XY_UTM_Meters);
  Set_Field(p.B1, "dd_lon", TDbValue::Real(-107.99));
  Set_Field(p.B1, "dd_lat", TDbValue::Real(40.0));
  Set_Field(p.C3, "dd_lon", TDbValue::Real(0.0));  // missing: reported, the batch goes on
  Convert_Coord_Fields_To_Collars(ccsLonLat, false, false);
  EXPECT_EQ(Value(p.B1, "Easting"), 244754.15);
  EXPECT_EQ(Value(p.B1, "Northing"), 4432040.34);
  EXPECT_TRUE(Shown("Missing Longitude/Latitude values for 'C-3'"));
  EXPECT_EQ(Last_Box(), "1 Boreholes converted");

  // From State Plane, each row with its own zone and unit; a row without a
  // zone is named.
  dm->SetCoordType(XY_UTM_Meters);
  Set_Field(p.B1, "spc_zone", TDbValue::Integer(502));
  Set_Field(p.B1, "spc_unit", TDbValue::Integer(1));
  Set_Field(p.B1, "spc_x", TDbValue::Real(949001.2336));
  Set_Field(p.B1, "spc_y", TDbValue::Real(445485.9117));
  Set_Field(p.C3, "spc_zone", TDbValue::Null());
  Convert_Coord_Fields_To_Collars(ccsStatePlane, false, false);
  EXPECT_NEAR(Value(p.B1, "Easting"), 491353.03, 0.011);
  EXPECT_NEAR(Value(p.B1, "Northing"), 4327878.55, 0.011);
  EXPECT_TRUE(Shown("Missing State Plane Zone for 'C-3'"));

  // With only unset collars asked for, a placed collar is kept.
  Set_Field(p.B1, "utm_zone", TDbValue::Integer(13));
  Set_Field(p.B1, "utm_datum", TDbValue::Integer(22));
  Set_Field(p.B1, "utm_unit", TDbValue::Integer(1));
  Set_Field(p.B1, "utm_x", TDbValue::Real(1.0));
  Set_Field(p.B1, "utm_y", TDbValue::Real(1.0));
  Convert_Coord_Fields_To_Collars(ccsUTM, false, true);
  EXPECT_NEAR(Value(p.B1, "Easting"), 491353.03, 0.011);
}

// UTM zone 0 asks for each collar's own zone: the zone used is stored with
// the position (negative in the south), so the position reads back; a stored
// zone 0 names no zone and is reported instead of moving the collar.
TEST_P(CollarConversions, utm_zone_from_each_collar_is_stored_and_reads_back) {
  dm->SetCoordType(XY_UTM_Meters);
  // (-105, 40) in zone 13 and (-108.1, 39) in zone 12, both seen from zone 13.
  Set_Collar(p.B1, 500000.0, 4427757.2187);
  Set_Collar(p.C3, 231538.0582, 4321349.5644);
  Convert_Collars_To_Coord_Fields(ccsUTM, false, false, TCollar_Target_Zones{0, 22, 0});
  EXPECT_EQ(Value(p.B1, "utm_zone"), 13);
  EXPECT_NEAR(Value(p.B1, "utm_x"), 500000.0, 0.011);
  EXPECT_EQ(Value(p.C3, "utm_zone"), 12);
  // PROJ: (-108.1, 39) in WGS 84 / UTM zone 12N.
  EXPECT_NEAR(Value(p.C3, "utm_x"), 751138.61, 0.011);
  EXPECT_NEAR(Value(p.C3, "utm_y"), 4320778.21, 0.011);
  EXPECT_EQ(Coordinate_Converter.OutDat.UTM_Zone, 0);

  Set_Collar(p.B1, 0, 0);
  Set_Collar(p.C3, 0, 0);
  Convert_Coord_Fields_To_Collars(ccsUTM, false, false);
  EXPECT_NEAR(Value(p.B1, "Easting"), 500000.0, 0.011);
  EXPECT_NEAR(Value(p.B1, "Northing"), 4427757.22, 0.011);
  EXPECT_NEAR(Value(p.C3, "Easting"), 231538.06, 0.011);
  EXPECT_NEAR(Value(p.C3, "Northing"), 4321349.56, 0.011);

  // A southern collar stores a negative zone.
  Set_Collar(p.B1, 259583.2217, 6245888.0454);  // (18.4, -33.9) in zone -34
  dm->SetUTMZone(-34);
  Convert_Collars_To_Coord_Fields(ccsUTM, false, false, TCollar_Target_Zones{0, 22, 0});
  EXPECT_EQ(Value(p.B1, "utm_zone"), -34);
  EXPECT_NEAR(Value(p.B1, "utm_y"), 6245888.05, 0.011);

  Set_Field(p.B1, "utm_zone", TDbValue::Integer(0));
  Convert_Coord_Fields_To_Collars(ccsUTM, false, false);
  EXPECT_TRUE(Shown("Missing UTM Zone for 'B-1'"));
  EXPECT_DOUBLE_EQ(Value(p.B1, "Easting"), 259583.2217);
}

TEST_P(CollarConversions, land_grid_rows_name_their_first_missing_part) {
  Set_Field(p.B1, "pls_meridian", TDbValue::Integer(6));
  Set_Field(p.B1, "pls_range", TDbValue::Integer(0));
  Set_Field(p.C3, "pls_meridian", TDbValue::Integer(0));
  Set_Field(p.C3, "pls_range", TDbValue::Integer(0));
  Convert_Coord_Fields_To_Collars(ccsLandGrid, false, false);
  EXPECT_TRUE(Shown("Missing PLSS Range for 'B-1'"));
  EXPECT_TRUE(Shown("Missing PLSS Meridian for 'C-3'"));
  EXPECT_EQ(Last_Box(), "0 Boreholes converted");
}

TEST_P(CollarConversions, unknown_systems_and_a_cancelled_local_origin_change_nothing) {
  EXPECT_THROW(Convert_Collars_To_Coord_Fields(5, false, false, {}), EOvError);
  EXPECT_THROW(Convert_Coord_Fields_To_Collars(5, false, false), EOvError);
  try {
    Convert_Coord_Fields_To_Collars(-1, false, false);
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Unknown Coordinate System");
  }
  // Without the origin dialog the local conversion needs the project's own
  // origin; a project that has none is told which setting is missing.
  dm->SetLCSOrigin({0, 0});
  try {
    Convert_Collars_To_Coord_Fields(ccsLocal, false, false, {});
    ADD_FAILURE() << "a local conversion without an origin went on";
  } catch (const EOvError& error) {
    EXPECT_NE(std::string(error.what()).find("LCS Lon"), std::string::npos) << error.what();
  }

  Set_LCS_Origin_Prompt(&answer_origin_prompt);
  origin_prompt_answer = false;
  origin_prompts = 0;
  const size_t boxes = face.boxes.size();
  Convert_Collars_To_Coord_Fields(ccsLocal, true, false, {});
  EXPECT_EQ(origin_prompts, 1);
  EXPECT_EQ(face.boxes.size(), boxes);
  EXPECT_TRUE(html.shown.empty());
  EXPECT_TRUE(std::isnan(Value(p.B1, "lcs_x")) || Value(p.B1, "lcs_x") == 0);
}

// A script has nobody to confirm the origin: the collars become local
// coordinates about the origin the project stores, also where the window
// would have asked.
TEST_P(CollarConversions, a_script_converts_about_the_stored_local_origin) {
  dm->SetCoordType(XY_UTM_Meters);
  Set_Collar(p.B1, 500000.0, 4427757.2187);  // (-105, 40)
  dm->SetLCSOrigin({-105.0, 40.0});
  Set_LCS_Origin_Prompt(&answer_origin_prompt);
  origin_prompts = 0;
  Zardoz_Set_Batch_Mode(true);
  struct TEnd {
    ~TEnd() { Zardoz_Set_Batch_Mode(false); }
  } end;
  Convert_Collars_To_Coord_Fields(ccsLocal, false, false, {});
  EXPECT_EQ(origin_prompts, 0);
  // The collar lies on the origin itself.
  EXPECT_NEAR(Value(p.B1, "lcs_x"), 0, 0.011);
  EXPECT_NEAR(Value(p.B1, "lcs_y"), 0, 0.011);

  // 853.6 m east and 1112.2 m north of the origin in UTM metres: a little
  // under a kilometre east and over one north in the local system.
  Set_Collar(p.B1, 500853.6, 4428869.4);
  Convert_Collars_To_Coord_Fields(ccsLocal, false, false, {});
  EXPECT_NEAR(Value(p.B1, "lcs_x"), 853, 3);
  EXPECT_NEAR(Value(p.B1, "lcs_y"), 1113, 3);
}

// The command cases read their options from the settings store.
TEST_P(CollarConversions, the_commands_run_with_their_options) {
  Register_Database_Commands();
  dm->SetCoordType(XY_UTM_Meters);
  Set_Collar(p.B1, 500000.0, 4427757.2187);
  SetVarInt("BM_COORDS", "BM_COORD_SYS", ccsLonLat);
  SetVarBool("BM_COORDS", "DOALL", false);
  SetVarBool("BM_COORDS", "NOTNULL", false);
  TCommandContext context;
  context.Command = bore_bulk_coord_en_to_command;
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_NEAR(Value(p.B1, "dd_lat"), 40, 1e-7);

  Set_Field(p.B1, "dd_lon", TDbValue::Real(-107.99));
  context.Command = bore_bulk_coord_to_en_command;
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(Value(p.B1, "Easting"), 244754.15);

  // Collars to UTM go into the zone the command's options name.
  SetVarInt("BM_COORDS", "BM_COORD_SYS", ccsUTM);
  SetVarInt("BM_COORDS", "UTM_DATUM", 22);
  SetVarInt("BM_COORDS", "UTM_ZONE", 12);
  context.Command = bore_bulk_coord_en_to_command;
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(Value(p.B1, "utm_zone"), 12);
  EXPECT_GT(Value(p.B1, "utm_x"), 500000);  // east of zone 12's meridian
}

OV_DB_PROVIDERS(CollarConversions);

}  // namespace
