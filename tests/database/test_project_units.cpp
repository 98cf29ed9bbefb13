/*
 * Runs the data module against a real database and checks how project units travel between its
 * properties and the rows of ProjectInfo. Opening fills the properties from the rows and writes
 * missing ones, while a setter changes property and row together. The tests therefore compare both
 * sides, and reopen the database where a value has to survive a connection. Later tests use the
 * loaded units to convert collars, and follow the question raised when a project has boreholes but
 * undefined units, answered by a callback or by a script.
 */
#include <gtest/gtest.h>

#include "coords/coordinate_converter.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "database/dm_fixture.h"
#include "database/project_units_dialog.h"

namespace {

using ov_test::DmTest;

// Tests call Store before OpenDatabase, so the planted rows are what the opening finds.
class ProjectUnits : public DmTest {
 protected:
  // Writes the row directly instead of through a setter, so it can plant text a setter could not
  // produce, such as "not a number" or "north". It inserts and does not update, so it suits items
  // that have no row yet.
  void Store(const std::string& category, const std::string& item, const std::string& value) {
    db.Execute("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES (:c, :i, :v)",
               {{"c", TDbValue::Text(category)}, {"i", TDbValue::Text(item)}, {"v", TDbValue::Text(value)}});
  }
};

TEST_P(ProjectUnits, a_new_database_gets_undefined_units_and_the_program_defaults) {
  dm->OpenDatabase();
  EXPECT_EQ(dm->CoordType(), Units_Undefined);
  EXPECT_EQ(dm->ZUnits(), Units_Undefined);
  EXPECT_EQ(dm->OutXYUnits(), Units_Undefined);
  // Area, volume and mass start with usable units, whereas the coordinate, Z and output units
  // start undefined and have to be chosen.
  EXPECT_EQ(dm->Area(), Area_Square_Meters);
  EXPECT_EQ(dm->Volume(), Volume_Cubic_Meters);
  EXPECT_EQ(dm->Mass(), Mass_Kilograms);
  EXPECT_EQ(dm->SPCZone(), 502);
  EXPECT_EQ(dm->UTMDatum(), 22);
  EXPECT_EQ(dm->UTMZone(), 13);
  const std::pair<const char*, const char*> stored[] = {{"Coordinate Type", "Units_Undefined"},
                                                        {"Z Units", "Units_Undefined"},
                                                        {"LCS Lon", "0"},
                                                        {"LCS Lat", "0"},
                                                        {"SPC Zone", "502"},
                                                        {"UTM Datum", "22"},
                                                        {"UTM Zone", "13"}};
  // No setter has run, so these rows can come only from the opening itself.
  for (const auto& [item, value] : stored) EXPECT_EQ(Stored("DBUnits", item).AsString(), value) << item;
  EXPECT_EQ(Stored("Units", "Output Units").AsString(), "Units_Undefined");
  EXPECT_EQ(Stored("Units", "Area_Units").AsString(), "Area_Square_Meters");
  EXPECT_EQ(Stored("Units", "Volume_Units").AsString(), "Volume_Cubic_Meters");
  EXPECT_EQ(Stored("Units", "Mass_Units").AsString(), "Mass_Kilograms");
}

TEST_P(ProjectUnits, setters_take_their_kind_or_the_fallback_and_write_back) {
  dm->OpenDatabase();
  struct TCase {
    // Member pointers let one loop drive five setter and getter pairs.
    void (Tdm::*set)(TOV_Units);
    TOV_Units (Tdm::*get)() const;
    TOV_Units value;
    const char* category;
    const char* item;
    const char* stored;
    const char* message;  // empty: none
  };
  // The order matters. Each property gets its rejected value first and an accepted one after it,
  // and the accepted values are what the reopening below expects. The undefined coordinate type
  // follows XY_UTM_Meters because it must leave that value in place, without a message.
  const TCase cases[] = {
      {&Tdm::SetZUnits, &Tdm::ZUnits, Linear_Inches, "DBUnits", "Z Units", "Linear_Meters",
       "Invalid value for linear input units. Meters will be assumed."},
      {&Tdm::SetZUnits, &Tdm::ZUnits, Linear_Feet, "DBUnits", "Z Units", "Linear_Feet", ""},
      {&Tdm::SetCoordType, &Tdm::CoordType, XY_DD, "DBUnits", "Coordinate Type", "XY_LCS_Meters",
       "Invalid value for coordinate system units. Local coordinates [LCS] will be assumed."},
      {&Tdm::SetCoordType, &Tdm::CoordType, XY_UTM_Meters, "DBUnits", "Coordinate Type", "XY_UTM_Meters", ""},
      {&Tdm::SetCoordType, &Tdm::CoordType, Units_Undefined, "DBUnits", "Coordinate Type", "XY_UTM_Meters", ""},
      {&Tdm::SetOutXYUnits, &Tdm::OutXYUnits, Linear_Feet, "Units", "Output Units", "XY_LCS_Meters",
       "Invalid value for output coordinate units. Local coordinates [LCS] will be assumed."},
      {&Tdm::SetOutXYUnits, &Tdm::OutXYUnits, XY_UTM_Feet, "Units", "Output Units", "XY_UTM_Feet", ""},
      {&Tdm::SetArea, &Tdm::Area, Volume_Liters, "Units", "Area_Units", "Area_Square_Meters",
       "Invalid value for Area units. Square Meters will be assumed."},
      {&Tdm::SetArea, &Tdm::Area, Area_Acres, "Units", "Area_Units", "Area_Acres", ""},
      {&Tdm::SetVolume, &Tdm::Volume, Area_Acres, "Units", "Volume_Units", "Volume_Cubic_Meters",
       "Invalid value for Volume units. Cubic Meters will be assumed."},
      {&Tdm::SetVolume, &Tdm::Volume, Volume_Liters, "Units", "Volume_Units", "Volume_Liters", ""},
      {&Tdm::SetMass, &Tdm::Mass, Linear_Feet, "Units", "Mass_Units", "Mass_Kilograms",
       "Invalid value for Mass units. Kilograms will be assumed."},
      {&Tdm::SetMass, &Tdm::Mass, Mass_Tonnes, "Units", "Mass_Units", "Mass_Tonnes", ""},
  };
  for (const TCase& c : cases) {
    // Clearing for each case keeps an earlier message from being counted against a later value.
    messages.seen.clear();
    (dm.get()->*c.set)(c.value);
    // Property and row are held to the same name, so a fallback has to reach both. Linear_Inches
    // for Z units, for example, must read back as Linear_Meters and be stored as "Linear_Meters".
    EXPECT_EQ(Units_To_Name((dm.get()->*c.get)()), c.stored) << c.item;
    EXPECT_EQ(Stored(c.category, c.item).AsString(), c.stored) << c.item;
    // Comparing whole lists also catches a second message, or one given for an accepted value.
    EXPECT_EQ(message_texts(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.item;
  }
  dm->SetLCSOrigin({-105.25, 39.5});
  dm->SetSPCZone(3476);
  dm->SetUTMDatum(5);
  dm->SetUTMZone(-33);
  // Reals are stored as text with 15 significant digits and a four-digit exponent, so -105.25
  // becomes -1.0525 with ten more zeros and E+0002.
  EXPECT_EQ(Stored("DBUnits", "LCS Lon").AsString(), "-1.05250000000000E+0002");
  EXPECT_EQ(Stored("DBUnits", "UTM Zone").AsString(), "-33");

  dm->CloseDatabase();
  dm->OpenDatabase();
  EXPECT_EQ(dm->ZUnits(), Linear_Feet);
  EXPECT_EQ(dm->CoordType(), XY_UTM_Meters);
  EXPECT_EQ(dm->OutXYUnits(), XY_UTM_Feet);
  // No setter was called for the output Z units. They go with the output coordinate units: the
  // collar test below gets elevations in feet from XY_UTM_Feet although its Z units are metres.
  EXPECT_EQ(dm->OutZUnits(), Linear_Feet);
  EXPECT_EQ(dm->Area(), Area_Acres);
  EXPECT_EQ(dm->Volume(), Volume_Liters);
  EXPECT_EQ(dm->Mass(), Mass_Tonnes);
  EXPECT_EQ(dm->LCSOrigin(), (xy_type{-105.25, 39.5}));
  EXPECT_EQ(dm->SPCZone(), 3476);
  EXPECT_EQ(dm->UTMDatum(), 5);
  EXPECT_EQ(dm->UTMZone(), -33);

  TUnitz units;
  dm->SetUnitzFromDB(units);
  EXPECT_EQ(units.XY_Units, XY_UTM_Meters);
  EXPECT_EQ(units.Z_Units, Linear_Feet);
  EXPECT_EQ(units.LCS_Lon, -105.25);
  EXPECT_EQ(units.LCS_Lat, 39.5);
  EXPECT_EQ(units.SPC_Zone, 3476);
  EXPECT_EQ(units.UTM_Zone, -33);
  // The datum is stored as an index, and filling the structure also supplies a name for it.
  EXPECT_EQ(units.Datum.Index, 5);
  EXPECT_FALSE(units.Datum.Name.empty());
}

// Values read at connection time: out-of-kind units become undefined without a
// message, undefined Z units follow the coordinate type, missing output units
// follow it too, and a missing datum row is written.
TEST_P(ProjectUnits, loading_follows_the_coordinate_type_where_units_are_missing) {
  Store("DBUnits", "Coordinate Type", "XY_SPC_Feet");
  Store("DBUnits", "Z Units", "Units_Undefined");
  // An unreadable longitude is quietly taken as 0, unlike an unreadable zone, which stops the
  // opening. The latitude has no row and is 0 as well.
  Store("DBUnits", "LCS Lon", "not a number");
  Store("DBUnits", "SPC Zone", "502");
  dm->OpenDatabase();
  EXPECT_EQ(dm->CoordType(), XY_SPC_Feet);
  EXPECT_EQ(dm->ZUnits(), Linear_Feet);
  EXPECT_EQ(dm->LCSOrigin(), (xy_type{0, 0}));
  EXPECT_TRUE(messages.seen.empty());
  EXPECT_EQ(Stored("DBUnits", "UTM Datum").AsString(), "22");
  EXPECT_EQ(Stored("DBUnits", "UTM Zone").AsString(), "13");
  // No Units rows: Output Units is stored as the coordinate type, while the
  // property stays undefined until the next connection.
  EXPECT_EQ(Stored("Units", "Output Units").AsString(), "XY_SPC_Feet");
  EXPECT_EQ(dm->OutXYUnits(), Units_Undefined);
  dm->OpenDatabase();
  EXPECT_EQ(dm->OutXYUnits(), XY_SPC_Feet);
}

TEST_P(ProjectUnits, a_zone_that_is_no_integer_stops_the_connection) {
  Store("DBUnits", "Coordinate Type", "XY_UTM_Meters");
  Store("DBUnits", "UTM Zone", "north");
  // The exception leaves OpenDatabase itself, and the module must not stay half open afterwards.
  EXPECT_THROW(dm->OpenDatabase(), EConvertError);
  EXPECT_FALSE(dm->Connected());
}

TEST_P(ProjectUnits, collars_convert_into_the_output_units) {
  dm->OpenDatabase();
  dm->SetCoordType(XY_UTM_Meters);
  dm->SetZUnits(Linear_Meters);
  dm->SetOutXYUnits(XY_UTM_Feet);
  struct TCase {
    TOV_Units out;
    double factor;
  };
  // XY values are scaled only between units of the same system. UTM metres to UTM feet multiplies
  // by Feet_Per_Meter, but XY_SPC_Feet keeps factor 1 although it is in feet, because reaching it
  // would take a projection and not a scale.
  for (const TCase& c :
       {TCase{XY_UTM_Feet, Feet_Per_Meter}, TCase{XY_UTM_Meters, 1}, TCase{XY_SPC_Feet, 1}, TCase{XY_DD, 1}}) {
    // The call overwrites its arguments, so each case starts from fresh values.
    double x = 500000, y = 4000000;
    dm->Collar_XY_To_Output(c.out, x, y);
    EXPECT_DOUBLE_EQ(x, 500000 * c.factor) << Units_To_Name(c.out);
    EXPECT_DOUBLE_EQ(y, 4000000 * c.factor) << Units_To_Name(c.out);
  }
  double elevation = 100, collar = 101, depth = 50;
  dm->Collar_Z_To_Output(elevation, collar, depth);
  EXPECT_DOUBLE_EQ(elevation, 100 * Feet_Per_Meter);
  EXPECT_DOUBLE_EQ(collar, 101 * Feet_Per_Meter);
  EXPECT_DOUBLE_EQ(depth, 50 * Feet_Per_Meter);
  // Input and output are now both metres, so the second call must leave depth at the feet value
  // the first call wrote.
  dm->SetOutXYUnits(XY_UTM_Meters);
  dm->Collar_Z_To_Output(elevation, collar, depth);
  EXPECT_DOUBLE_EQ(depth, 50 * Feet_Per_Meter);  // same units: unchanged

  // The converter takes the project's system and the collar of a Location row.
  db.Execute("INSERT INTO [Location] ([Name], [Easting], [Northing]) VALUES ('A', 512345.5, 4412345.25)");
  // The parameter has to be set before the query opens, and the query must be open on the collar's
  // row when SetCCInDatFromDB reads it.
  dm->qLocCollar.ParamByName("BhId").Value = Scalar("SELECT [BhId] FROM [Location]");
  dm->qLocCollar.Open();
  dm->SetCCInDatFromDB(dm->qLocCollar);
  dm->SetCCOutDatFromDB();
  EXPECT_EQ(Coordinate_Converter.InDat.XY_Units, XY_UTM_Meters);
  // Zone 13 was not set here; it is the default that the opening stored.
  EXPECT_EQ(Coordinate_Converter.OutDat.UTM_Zone, 13);
  EXPECT_EQ(Coordinate_Converter.X, 512345.5);
  EXPECT_EQ(Coordinate_Converter.Y, 4412345.25);
}

TEST_P(ProjectUnits, a_project_with_boreholes_but_no_units_asks_for_them) {
  // The borehole must exist before the opening, since boreholes without units are what raise the
  // question.
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('A')");
  int asked = 0;
  // The callback stays installed for the later openings, so the counter also shows when it is not
  // consulted.
  dm->OnAskProjectUnits = [&](Tdm& module) {
    ++asked;
    module.SetCoordType(XY_LCS_Feet);
    module.SetZUnits(Linear_Feet);
    return true;
  };
  dm->OpenDatabase();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dm->ZUnits(), Linear_Feet);
  dm->OpenDatabase();
  EXPECT_EQ(asked, 1);  // defined now

  // A script run asks nobody, whatever question is installed: without the
  // script's answer the opening ends quietly, the database connected, and a
  // borehole to be written stops with the reason.
  const auto undefine = [&] {
    // Goes around the setter because SetCoordType(Units_Undefined) keeps the former value.
    db.Execute("UPDATE [ProjectInfo] SET [Value] = 'Units_Undefined' WHERE [Item] = 'Coordinate Type'");
    db.Execute("UPDATE [ProjectInfo] SET [Value] = 'Units_Undefined' WHERE [Item] = 'Z Units'");
  };
  undefine();
  // Batch mode outlasts the opening, so it is switched off again at the end of the test.
  Zardoz_Set_Batch_Mode(true);
  dm->OpenDatabase();
  EXPECT_TRUE(dm->Connected());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dm->CoordType(), Units_Undefined);
  EXPECT_THROW(dm->qLocNamesBeforeInsert(dm->qLocNames), EZardozAbort);
  // Searches the whole log of the run, so each check needs a text that no earlier step has
  // written.
  const auto logged = [&](const std::string& text) {
    return ov_test::read_file(environment->root() / "run.log").find(text) != std::string::npos;
  };
  EXPECT_TRUE(logged("ERROR: The project units are undefined, and a script cannot ask for them."));

  // The script's answer is taken as the user's would be.
  Set_Script_Project_Units([](TProjectUnitsRequest& units, std::string&) {
    units.Coord_Type = XY_SPC_Feet;
    units.Z_Units = Linear_Meters;
    units.Out_XY_Units = XY_SPC_Meters;
    units.SPC_Zone = 4203;
    return TScriptUnitsAnswer::Given;
  });
  // The units are still undefined from the quiet opening above, so this one asks again and gets
  // the script's answer instead of the callback's.
  dm->OpenDatabase();
  Set_Script_Project_Units(nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dm->CoordType(), XY_SPC_Feet);
  EXPECT_EQ(dm->ZUnits(), Linear_Meters);
  EXPECT_EQ(dm->OutXYUnits(), XY_SPC_Meters);
  EXPECT_EQ(Stored("DBUnits", "SPC Zone").AsString(), "4203");

  // An answer the script gives wrongly stops the opening's question too.
  undefine();
  // The second argument carries the reason out, and it appears in the log after "ERROR: ".
  Set_Script_Project_Units([](TProjectUnitsRequest&, std::string& reason) {
    reason = "wrong units";
    return TScriptUnitsAnswer::Refused;
  });
  dm->OpenDatabase();
  Set_Script_Project_Units(nullptr);
  Zardoz_Set_Batch_Mode(false);
  EXPECT_TRUE(logged("ERROR: wrong units"));
  EXPECT_EQ(dm->CoordType(), Units_Undefined);
}

OV_DB_PROVIDERS(ProjectUnits);

}  // namespace
