// A vendor well written into the project: its Location row with the name
// built from the chosen fields, merged values, symbol and comment, its
// stratigraphy cleaned into a column, its survey and well construction in
// the project's depth unit, and what a duplicate borehole does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/vendor/ihs_save.h"
#include "import_export_vendor/vendor_fixture.h"

namespace ov_test {
namespace {

// Fixture for wells written through TSaveIhsData into a project database. Its tests follow one
// path: Location and Top build parsed records in memory, SaveRecord hands them to the well,
// WriteToDb puts them in the database, and Rows or Strat reads the result back as text with the
// cells joined by "|". A test that wants an existing borehole skipped or updated sets the option
// on dup before it makes the well.
class VendorSave : public VendorProjectTest {
 protected:
  TdlgOverwriteOpt dup;

  void SetUp() override {
    VendorProjectTest::SetUp();
    // A skip raised in the base SetUp returns from that function only, so this one has to leave by
    // itself.
    if (IsSkipped()) return;
    dup.SupressDlg = true;
  }

  // A Location record of the fields (display name, column or "" for a
  // comment, value).
  struct Value {
    const char* name;
    const char* column;
    const char* text;
  };
  static std::unique_ptr<TCustomIhsRecord> Location(const std::vector<Value>& values) {
    auto record = std::make_unique<TCustomIhsRecord>("General Information", "A", "Location");
    for (const Value& v : values) {
      // Only these four columns become number fields. Any other column takes its value as text,
      // which is how "red" for Color gets past SetAsString and fails only in WriteToDb.
      const bool number = std::string(v.column) == "dd_lat" || std::string(v.column) == "dd_lon" ||
                          std::string(v.column) == "Elevation" || std::string(v.column) == "TotalDepth";
      record->AddField(v.name, 10, number ? IhsFtNum : IhsFtString, *v.column ? IhsFmField : IhsFmComment, v.column)
          .SetAsString(v.text);
    }
    return record;
  }
  // One record carries a unit and a single depth. With "Depth1" that depth is the unit's top; with
  // "Depth2" it is its base, sent as a second record under the same unit name.
  static std::unique_ptr<TCustomIhsRecord> Top(const char* unit, const char* top, const char* column = "Depth1") {
    auto record = std::make_unique<TCustomIhsRecord>("Formation Tops", "ET", "Stratigraphy");
    record->AddField("Formation Code", 8, IhsFtString, IhsFmField, "StratType").SetAsString(unit);
    record->AddField("Formation Depth", 5, IhsFtNum, IhsFmField, column).SetAsString(top);
    return record;
  }
  // As the import controller adds them: to the dictionary, then the database.
  void Add_Vendor_Columns() {
    dmDict->AddAField("Location", "API", "API Number", "API well number", "String", true, 80, false);
    dmDict->AddAField("Location", "WellStatus", "Well Status", "Drilling status of the well", "String", true, 80, false);
    dmDict->CheckDb(dmLoad->Connection(), nullptr);
  }
  // Rows come back by top depth, not in the order they were saved, and a unit without a base ends
  // in an empty cell, as in "Council Grove|400|".
  std::vector<std::string> Strat(const std::string& name) {
    return Rows("SELECT t.[Name], s.[Depth1], s.[Depth2] FROM ([Stratigraphy] s INNER JOIN [Location] L ON "
                "s.[BhId] = L.[BhId]) INNER JOIN [StratType] t ON s.[StratTypeId] = t.[StratTypeId] WHERE "
                "L.[Name] = :n ORDER BY s.[Depth1]",
                {{"n", TDbValue::Text(name)}});
  }
};

TEST_P(VendorSave, a_well_gets_its_name_values_symbol_and_comment) {
  Add_Vendor_Columns();
  // The factor scales depths and elevations, 1000 * 0.3048 = 304.8 and 5000 * 0.3048 = 1524, but
  // leaves the coordinates as they were read.
  TSaveIhsData well("42-001-00001", owoCreateNew, 0.3048, dup);
  well.SetWellNameDelimiter('-');
  well.SetSetSymbol(true);
  // Name parts are given by the display name of a field, not by its column: "SMITH" and "2" joined
  // by the delimiter give SMITH-2.
  well.AddToWellName("Lease Name");
  well.AddToWellName("Well Number");
  well.SaveRecord(*Location({{"Lease Name", "", "SMITH"},
                             {"Well Number", "", "2"},
                             {"Operator Name", "WellStatus", "ACME"},
                             {"Second Operator", "WellStatus", "OIL CO"},
                             {"Well Status", "SymbolTypeId", "Gas"},
                             {"State Code", "", "42"},
                             {"Latitude", "dd_lat", "35.5"},
                             {"Longitude", "dd_lon", "-101.25"},
                             {"Elevation", "Elevation", "1000"},
                             {"Total Depth", "TotalDepth", "5000"}}));
  well.WriteToDb(false);
  // The two operator lines share one column; the status gave symbol and
  // colour; feet became metres, the collar taking the ground elevation.
  EXPECT_EQ(Rows("SELECT [Name], [WellStatus], [SymbolTypeId], [Color], [Easting], [Northing], [Elevation], "
                 "[CollarElevation], [TotalDepth] FROM [Location] WHERE [Name] = 'SMITH-2'"),
            (std::vector<std::string>{"SMITH-2|ACME OIL CO|21|192|-101.25|35.5|304.8|304.8|1524"}));
  const std::vector<std::string> comment = Rows("SELECT [Comments] FROM [Location] WHERE [Name] = 'SMITH-2'");
  // This has to stop the test when no row came back, because comment[0] is read next.
  ASSERT_EQ(comment.size(), 1u);
  // Fields mapped to a column stay out of the comment, except the well status, which sets the
  // symbol and still gets a line with its meaning and the raw text. The state code 42 is written
  // as a name under the shorter label "State". Lines are parted by CR LF, with none after the
  // last.
  EXPECT_EQ(comment[0],
            "Lease Name .................. SMITH\r\nWell Number ................. 2\r\n"
            "Well Status ................. Producing gas well (Gas)\r\nState ....................... Texas");
}

TEST_P(VendorSave, the_drivers_name_serves_when_the_name_fields_are_empty_and_names_keep_80_characters) {
  {
    TSaveIhsData well("UWI-7", owoCreateNew, 1, dup);
    well.AddToWellName("Lease Name");
    // The record has no Lease Name field, so the chosen name stays empty and the constructor's
    // UWI-7 is used.
    well.SaveRecord(*Location({{"Latitude", "dd_lat", "1"}, {"Longitude", "dd_lon", "2"}}));
    well.WriteToDb(false);
  }
  {
    TSaveIhsData well(std::string(81, 'W'), owoCreateNew, 1, dup);
    well.SaveRecord(*Location({{"Latitude", "dd_lat", "1"}, {"Longitude", "dd_lon", "2"}}));
    // The unit name is also one character too long, so the check on Strat below shows both names
    // cut from 81 to 80.
    auto strat = Top(std::string(81, 'U').c_str(), "10");
    well.SaveRecord(*strat);
    well.WriteToDb(false);
  }
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Location] WHERE [Name] = 'UWI-7'"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Strat(std::string(80, 'W')), (std::vector<std::string>{std::string(80, 'U') + "|10|"}));
  // A name of blanks is refused by the constructor, before any record is saved.
  EXPECT_THROW(TSaveIhsData("  ", owoCreateNew, 1, dup), EIhsError);
}

TEST_P(VendorSave, clean_stratigraphy_makes_a_column_of_tops_and_a_top_at_zero_is_not_written) {
  TSaveIhsData well("TOPS", owoCreateNew, 1, dup);
  well.SaveRecord(*Location({{"Latitude", "dd_lat", "1"}, {"Longitude", "dd_lon", "2"}}));
  // The tops arrive out of depth order. Cleaning sorts them and ends each unit at the next top:
  // Admire runs 100 to 250 and Chase 250 to 400, while Council Grove has nothing below it and
  // stays open.
  for (const auto& [unit, depth] : std::vector<std::pair<const char*, const char*>>{
           {"Chase", "250"}, {"Council Grove", "400"}, {"Admire", "100"}, {"Surface", "0"}})
    well.SaveRecord(*Top(unit, depth));
  well.WriteToDb(true);
  EXPECT_EQ(Strat("TOPS"), (std::vector<std::string>{"Admire|100|250", "Chase|250|400", "Council Grove|400|"}));
}

TEST_P(VendorSave, a_base_below_the_next_top_ends_at_that_top) {
  TSaveIhsData well("TOPS", owoCreateNew, 1, dup);
  well.SaveRecord(*Location({{"Latitude", "dd_lat", "1"}, {"Longitude", "dd_lon", "2"}}));
  well.SaveRecord(*Top("A", "100"));
  well.SaveRecord(*Top("B", "150"));
  // A's base of 180 lies below B's top of 150, so A is cut back to 150. B has no unit beneath it
  // and keeps its base of 300.
  well.SaveRecord(*Top("A", "180", "Depth2"));
  well.SaveRecord(*Top("B", "300", "Depth2"));
  well.WriteToDb(true);
  EXPECT_EQ(Strat("TOPS"), (std::vector<std::string>{"A|100|150", "B|150|300"}));
}

TEST_P(VendorSave, a_skipped_borehole_keeps_its_row_comment_and_survey) {
  // The marker text makes an overwritten comment visible. The Operator field below would otherwise
  // supply a new one.
  db.Execute("UPDATE [Location] SET [Comments] = 'kept' WHERE [Name] = 'C-3'");
  dup.SetOverwriteOption(owoSkip);
  TSaveIhsData well("C-3", owoSkip, 1, dup);
  // The position differs from the stored 0|0, so a row that was written after all would read 2|1.
  well.SaveRecord(*Location({{"Latitude", "dd_lat", "1"}, {"Longitude", "dd_lon", "2"}, {"Operator", "", "X"}}));
  well.WriteToDb(false);
  EXPECT_EQ(Rows("SELECT [Easting], [Northing], [Comments] FROM [Location] WHERE [Name] = 'C-3'"),
            (std::vector<std::string>{"0|0|kept"}));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Orientation] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.C3)}}),
            (std::vector<std::string>{"1"}));
}

TEST_P(VendorSave, an_update_rewrites_the_survey_with_drift_angles_as_inclinations) {
  dup.SetOverwriteOption(owoUpdate);
  // With a factor of 0.5 the station at 100 is stored at depth 50, while the position stays
  // unscaled: longitude 2 is the easting and latitude 1 the northing.
  TSaveIhsData well("C-3", owoUpdate, 0.5, dup);
  well.SaveRecord(*Location({{"Latitude", "dd_lat", "1"}, {"Longitude", "dd_lon", "2"}}));
  for (const auto& [depth, drift] : std::vector<std::pair<const char*, const char*>>{{"0", "0"}, {"100", "3"}}) {
    // Each station is a record of its own, and it is destroyed at the end of its pass, before
    // WriteToDb runs.
    TCustomIhsRecord survey("Directional Survey", "U2", "Orientation");
    survey.AddField("Measured Depth", 5, IhsFtNum, IhsFmField, "Depth").SetAsString(depth);
    survey.AddField("Drift Angle", 6, IhsFtNum, IhsFmField, "Inclination").SetAsString(drift);
    // A blank number reads back as empty text from the field, yet the row expected below holds
    // azimuth 0.
    survey.AddField("Drift Direction-Azimuth", 6, IhsFtNum, IhsFmField, "Azimuth").SetAsString("");
    well.SaveRecord(survey);
  }
  well.WriteToDb(false);
  // Drift is measured from the vertical and the stored inclination from the horizontal, negative
  // downwards: drift 0 becomes -90 and drift 3 becomes 3 - 90 = -87. Exactly these two rows may
  // remain, so the survey the borehole had before must be gone.
  EXPECT_EQ(Rows("SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation] WHERE [BhId] = :b ORDER BY [Depth]",
                 {{"b", TDbValue::Integer(sample.C3)}}),
            (std::vector<std::string>{"0|0|-90", "50|0|-87"}));
  EXPECT_TRUE(dmLoad->Orientation_Imported);
  EXPECT_EQ(Rows("SELECT [Easting], [Northing] FROM [Location] WHERE [Name] = 'C-3'"),
            (std::vector<std::string>{"2|1"}));
}

TEST_P(VendorSave, a_missing_position_or_a_text_in_a_number_column_fails_the_row_with_the_wells_name) {
  {
    TSaveIhsData well("NOWHERE", owoCreateNew, 1, dup);
    well.SaveRecord(*Location({{"Latitude", "dd_lat", "1"}}));
    try {
      well.WriteToDb(false);
      FAIL() << "a well without longitude cannot be placed";
    } catch (const EIhsError& error) {
      // The whole message is compared, since it must name both the well and the unmapped field.
      EXPECT_EQ(std::string(error.what()),
                "Could not save Location record (Well-NOWHERE).\r\nThe field Longitude is not mapped.");
    }
  }
  TSaveIhsData well("CODE", owoCreateNew, 1, dup);
  well.SaveRecord(*Location({{"Latitude", "dd_lat", "1"}, {"Longitude", "dd_lon", "2"}, {"Colour", "Color", "red"}}));
  EXPECT_THROW(well.WriteToDb(false), EIhsError);
  // Neither failed well may leave a Location row behind.
  EXPECT_TRUE(Rows("SELECT [Name] FROM [Location] WHERE [Name] IN ('NOWHERE', 'CODE')").empty());
}

// The numbers are API state codes, not FIPS codes: Texas is 42 here. Codes 0 and 52 lie just
// outside the range and give "n/a", and abbreviations match in upper case only.
TEST(VendorStates, codes_and_abbreviations) {
  EXPECT_EQ(State_Name_From_Code(42), "Texas");
  EXPECT_EQ(State_Name_From_Code(8), "District of Columbia");
  EXPECT_EQ(State_Name_From_Code(49), "Wyoming");
  EXPECT_EQ(State_Name_From_Code(51), "Hawaii");
  EXPECT_EQ(State_Name_From_Code(0), "n/a");
  EXPECT_EQ(State_Name_From_Code(52), "n/a");
  EXPECT_EQ(State_Name_From_Abbreviation("TX"), "Texas");
  EXPECT_EQ(State_Name_From_Abbreviation("tx"), "n/a");
  EXPECT_EQ(State_Name_From_Abbreviation("GU"), "Guam");
  // Blanks go before the cut. Cutting the 87 characters to 80 first would leave only 78 of the x.
  EXPECT_EQ(Trim_Name_80("  " + std::string(85, 'x')), std::string(80, 'x'));
}

// TEST_P cases run only for the parameters their suite is instantiated with; VendorStates is a
// plain TEST and needs none.
OV_DB_PROVIDERS(VendorSave);

}  // namespace
}  // namespace ov_test
