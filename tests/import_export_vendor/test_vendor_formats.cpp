// What each vendor format makes of its values once a record is read: sizes
// and fractions, meridian codes, land-grid and footage calls, Kansas column
// names, Tobin codes and the survey of a directional well; and the checks
// and mappings of the field-map wizard.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "import_export/vendor/gds.h"
#include "import_export/vendor/ihs_297.h"
#include "import_export/vendor/kgs.h"
#include "import_export/vendor/vendor_import_ctrl.h"
#include "import_export/vendor/wcs.h"
#include "import_export_vendor/vendor_files.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

// Yields NaN for a missing field as well as for one that is not numeric, since dynamic_cast of a
// null pointer gives null. NaN equals nothing, so a lost field fails the comparison instead of
// crashing the test.
double number(const TIhsField* field) {
  const auto* n = dynamic_cast<const TIhsNumField*>(field);
  return n ? n->Value() : NAN;
}

TEST(VendorFormats, mixed_fractions_and_meridian_codes) {
  // A blank separates the whole part from the fraction: "8 5/8" is 8 + 0.625. A fraction that
  // cannot be read or has a zero denominator is dropped and the whole part kept, so "9 x/8" gives
  // 9 and "3 1/0" gives 3.
  const std::pair<const char*, double> sizes[] = {{"8 5/8", 8.625}, {"5/8", 0.625}, {"7", 7},   {"4 1/2 in", 4.5},
                                                  {"", 0},          {"abc", 0},     {"9 x/8", 9}, {"3 1/0", 3}};
  for (const auto& [text, value] : sizes) EXPECT_DOUBLE_EQ(Read_Mixed_Fraction(text), value) << text;
  // Numeric codes lose their leading zero. Letters depend on the state: C is 11 in Oklahoma but
  // names nothing in Kansas, which comes back as the text "-1".
  EXPECT_EQ(Meridian_Code_From_Text("06", "KS"), "6");
  EXPECT_EQ(Meridian_Code_From_Text("C", "OK"), "11");
  EXPECT_EQ(Meridian_Code_From_Text("I", "OK"), "17");
  EXPECT_EQ(Meridian_Code_From_Text("U", "UT"), "26");
  EXPECT_EQ(Meridian_Code_From_Text("C", "KS"), "-1");
}

TEST(VendorFormats, ihs_casing_size_becomes_its_diameter_and_land_grid_calls_their_signs) {
  TIhsFixedTokenizer tokenizer;
  TIhsCasingDataRecord casing;
  // GetRecordType must come before ReadValues: it is the call that hands the line to the
  // tokenizer, and ReadValues takes only the record to fill.
  tokenizer.GetRecordType(Fixed({{1, "L"}, {2, "01"}, {4, "5/8"}, {13, " 1200"}}));
  tokenizer.ReadValues(casing);
  casing.PostProcessData();
  EXPECT_EQ(casing.Field(1).FieldMap, IhsFmIgnore);
  // The size in the file is doubled to give the diameter: 5/8 is 0.625, and 2 x 0.625 = 1.25.
  EXPECT_DOUBLE_EQ(number(casing.FieldByName("Outer Diameter")), 1.25);
  EXPECT_EQ(casing.Field(7).AsString(), "Casing");

  TIhsBCLocationRecord bc;
  tokenizer.GetRecordType(Fixed({{1, "BC"}, {3, "S"}, {4, "   12"}, {9, "W"}, {10, "    5"}}));
  tokenizer.ReadValues(bc);
  bc.PostProcessData();
  // The direction letter is folded into the sign: south and west are negative, so 12 S is -12 and
  // 5 W is -5.
  EXPECT_DOUBLE_EQ(number(bc.FieldByName("Township Number")), -12);
  EXPECT_DOUBLE_EQ(number(bc.FieldByName("Range Number")), -5);

  TIhsFootageLocRecord bf;
  tokenizer.GetRecordType(Fixed({{1, "BF"}, {3, " 1980"}, {8, "FNL"}, {12, "  660"}, {17, "fwl"}}));
  tokenizer.ReadValues(bf);
  bf.PostProcessData();
  // The flags tell whether a footage is measured from the south or the west line. FNL therefore
  // gives false and FWL true, and lower case reads the same.
  EXPECT_EQ(bf.Field(1).AsString(), "false");
  EXPECT_EQ(bf.Field(3).AsString(), "true");
  EXPECT_EQ(bf.FieldByName("Offset Based")->AsString(), "true");
}

TEST(VendorFormats, gds_legal_descriptions_and_coordinates_without_a_point) {
  TIhsCommaTokenizer tokenizer;
  TGdsHeaderCsvTrRecord record;
  tokenizer.Set_Line("0,1,ACME,W 1,1,KB,1,2020,OIL,N,3550000,97.25,12,S,5,E,10,06,KS,ELLIS,,1980 FNL 660 FEL,F,G,W");
  tokenizer.ReadValues(record);
  record.PostProcessData();
  // Without a point the last five digits are decimals: 3550000 / 100000 = 35.5. The longitude has
  // its point but no sign and is taken as west, hence -97.25.
  EXPECT_DOUBLE_EQ(number(record.FieldByName("Latitude")), 35.5);
  EXPECT_DOUBLE_EQ(number(record.FieldByName("Longitude")), -97.25);
  EXPECT_DOUBLE_EQ(number(record.FieldByName("Township")), -12);
  EXPECT_DOUBLE_EQ(number(record.FieldByName("Range")), 5);
  EXPECT_EQ(record.FieldByName("Meridian")->AsString(), "6");
  EXPECT_EQ(record.FieldByName("PLSS Offset")->AsString(), "true");
  // Looks a field up by its database column, not its display name. FindDataField gives -1 for an
  // unknown column, so use this only for columns the record has.
  const auto column = [&record](const char* name) { return record.Field(record.FindDataField(name)).AsString(); };
  // The single text "1980 FNL 660 FEL" is split in two: the north-south call fills the y offset
  // and the east-west call the x offset. Both flags are false because the lines are the north and
  // the east one.
  EXPECT_EQ(column("pls_y_offset"), "1980");
  EXPECT_EQ(column("pls_fsl"), "false");
  EXPECT_EQ(column("pls_x_offset"), "660");
  EXPECT_EQ(column("pls_fwl"), "false");
}

TEST(VendorFormats, kansas_column_names_and_footages) {
  EXPECT_EQ(Kgs_Column_Names("\"LEASE NAME\",\"WELL\""), (std::vector<std::string>{"LEASE NAME", "WELL"}));
  // Without quotes a blank separates names just as a comma does, so LEASE NAME becomes two
  // columns.
  EXPECT_EQ(Kgs_Column_Names("LEASE NAME,WELL"), (std::vector<std::string>{"LEASE", "NAME", "WELL"}));

  TKgsHeaderRecord header;
  // Fields stand in the order of the names given, so the indexes used below are positions in this
  // list, counted from 0.
  header.AddFields({"KID", "WELL_STATUS", "STATUS", "TOWNSHIP", "TWN_DIR", "RANGE", "RANGE_DIR", "FEET_NORTH",
                    "FEET_EAST", "ODD"});
  // WELL_STATUS is taken for the well number: the WELL rule comes first.
  EXPECT_EQ(header.Field(1).DisplayName, "Well Number");
  EXPECT_EQ(header.Field(2).DataFieldName, "WellStatus");
  // A column that no rule knows stays in the record under its own name, which keeps the later
  // values in step with their columns.
  EXPECT_EQ(header.Field(9).DisplayName, "ODD");
  TIhsCommaTokenizer tokenizer;
  tokenizer.Set_Line("1001,1,OIL,12,S,5,W,-330,990,x");
  tokenizer.ReadValues(header);
  header.PostProcessData();
  EXPECT_DOUBLE_EQ(number(&header.Field(3)), -12);
  EXPECT_DOUBLE_EQ(number(&header.Field(5)), -5);
  // The sign of a footage picks its line and is then removed: -330 north becomes 330 with pls_fsl
  // false, while 990 east stays 990 with pls_fwl true.
  EXPECT_DOUBLE_EQ(number(&header.Field(7)), 330);
  EXPECT_EQ(header.Field(header.FindDataField("pls_fsl")).AsString(), "false");
  EXPECT_EQ(header.Field(header.FindDataField("pls_fwl")).AsString(), "true");
  EXPECT_EQ(header.FieldByName("Offset Based")->AsString(), "true");
  // No column supplies a meridian; the record fills in 6 by itself.
  EXPECT_EQ(header.FieldByName("Meridian")->AsString(), "6");

  TKgsHeaderRecord no_east;
  no_east.AddFields({"KID", "FEET_NORTH", "FEET_EAST"});
  // FEET_EAST is blank here. One footage alone does not make the well offset-based, and the record
  // then has no pls_fsl field at all.
  tokenizer.Set_Line("1002,-330,");
  tokenizer.ReadValues(no_east);
  no_east.PostProcessData();
  EXPECT_EQ(no_east.FieldByName("Offset Based")->AsString(), "false");
  EXPECT_EQ(no_east.FindDataField("pls_fsl"), -1);
}

TEST(VendorFormats, tobin_directional_wells_point_from_the_surface_to_the_bottom_hole) {
  struct Case {
    double dE, dN, depth;
    double azimuth, inclination;
  };
  // Azimuth runs clockwise from north and inclination from the vertical. For 300 east and 400
  // north the offset is 500, and asin(500 / 1000) = 30 degrees. With no offset the direction is
  // undefined, and the expected azimuth is 90.
  const Case cases[] = {{300, 400, 1000, 36.8699, 30}, {0, 400, 1000, 0, std::asin(0.4) * 180 / M_PI},
                        {0, -400, 1000, 180, std::asin(0.4) * 180 / M_PI}, {-400, 0, 1000, 270, std::asin(0.4) * 180 / M_PI},
                        {0, 0, 1000, 90, 0}};
  for (const Case& c : cases) {
    TWcsHeader3Record record;
    record.FieldByName("Easting")->SetAsString("1000");
    record.FieldByName("Northing")->SetAsString("2000");
    record.FieldByName("3_Easting")->SetAsString(std::to_string(1000 + c.dE));
    record.FieldByName("3_Northing")->SetAsString(std::to_string(2000 + c.dN));
    record.FieldByName("Total Depth")->SetAsString(std::to_string(c.depth));
    record.PostProcessData();
    // The looser tolerance allows for 36.8699 being rounded; the inclinations are expected at full
    // precision.
    EXPECT_NEAR(number(&record.OrientationRec->Field(1)), c.azimuth, 1e-3) << c.dE << "," << c.dN;
    EXPECT_NEAR(number(&record.OrientationRec->Field(2)), c.inclination, 1e-9) << c.dE << "," << c.dN;
  }
  // An offset of 600 over a depth of 500 would need asin(1.2), which does not exist, so the record
  // throws.
  TWcsHeader3Record too_far;
  too_far.FieldByName("3_Easting")->SetAsString("600");
  too_far.FieldByName("Total Depth")->SetAsString("500");
  EXPECT_THROW(too_far.PostProcessData(), EIhsError);

  // Known codes turn into their text. An unknown one depends on the field: Meta Data keeps the Q,
  // while Elevation Ref becomes "n/a".
  TWcsHeader2Record codes;
  codes.FieldByName("Side Track")->SetAsString("07");
  codes.FieldByName("Meta Data")->SetAsString("Q");
  codes.FieldByName("Data Source")->SetAsString("7");
  codes.FieldByName("Elevation Ref")->SetAsString("K");
  codes.PostProcessData();
  EXPECT_EQ(codes.FieldByName("Side Track")->AsString(), "Sidetrack 07");
  EXPECT_EQ(codes.FieldByName("Meta Data")->AsString(), "Q");
  EXPECT_EQ(codes.FieldByName("Data Source")->AsString(), "HPDI");
  EXPECT_EQ(codes.FieldByName("Elevation Ref")->AsString(), "n/a");
  EXPECT_TRUE(Make_Wcs_Record("1") == nullptr);
}

// Gives each test four rows and a file that exists, since OkCheck looks for it on disk. API Number
// and UWI both start out on the API Number field, so the unique rule has a clash to settle.
class FieldMapWizard : public ::testing::Test {
 protected:
  ScopedEnvironment environment;
  TfrmLocFieldMap wizard;
  void SetUp() override {
    const std::filesystem::path file = environment.root() / "wells.97";
    write_file(file, "x");
    wizard.FileName = file.string();
    wizard.ComboItems = {" ", "< new field >", "API Number", "Easting", "Comments"};
    // The std::string makes this a comparison of text; two bare char pointers would compare
    // addresses.
    for (const char* name : {"API Number", "UWI", "Easting", "X Coordinate"})
      wizard.Rows.push_back({true, name, name == std::string("UWI") ? "API Number" : "Comments", "General Information"});
    wizard.Rows[0].DataField = "API Number";
    // As the vendor controller sets it.
    wizard.SetUniqueMapping(false);
  }
};

TEST_F(FieldMapWizard, the_name_defaults_to_the_last_api_number_row_and_the_checks_run_in_order) {
  wizard.SetNameFieldsText();
  // NameFields holds row numbers counted from 1, so 2 is Rows[1], the UWI row.
  EXPECT_EQ(wizard.NameFields, (std::vector<int>{2}));
  EXPECT_EQ(wizard.NameFieldsText(), "UWI");
  EXPECT_TRUE(wizard.OkCheck().Message.empty());
  wizard.IhsDefaultsShown = true;
  // Each case breaks one rule only, so its message shows which check fired; the last breaks none.
  const std::tuple<double, double, double, double, const char*> cases[] = {
      {2, 2, 1, 1, "Outer Radius must be greater then the Inner Radius."},
      {0, 3, 1, 1, "Inner Radius must be greater than zero."},
      {1, 2, 0, 1, "Tubing Thickness must be greater than zero."},
      {1, 2, 1, -1, "Casing Thickness must be greater than zero."},
      {1, 2, 1, 1, ""}};
  for (const auto& [inner, outer, tubing, casing, message] : cases) {
    wizard.InnerRadius = inner, wizard.OuterRadius = outer, wizard.TubingThickness = tubing,
    wizard.CasingThickness = casing;
    EXPECT_EQ(wizard.OkCheck().Message, message);
  }
  // Hidden defaults are not checked.
  wizard.IhsDefaultsShown = false;
  wizard.InnerRadius = 2, wizard.OuterRadius = 2;
  EXPECT_TRUE(wizard.OkCheck().Message.empty());
  wizard.FileName = (environment.root() / "gone.97").string();
  EXPECT_EQ(wizard.OkCheck().Message, "The file does not exist, you must select a file to process.");
  wizard.FileName = "  ";
  EXPECT_EQ(wizard.OkCheck().Control, "File");
}

TEST_F(FieldMapWizard, mappings_names_and_the_unique_rule) {
  // ChooseItem counts rows from 1 as well: 3 is Rows[2] and 4 is Rows[3].
  EXPECT_TRUE(wizard.ChooseItem(3, "Easting"));
  EXPECT_TRUE(wizard.ChooseItem(4, "Easting"));
  // Without unique mapping both rows keep Easting; turning it on sends the later one to Comments.
  EXPECT_EQ(wizard.Rows[2].DataField, "Easting");
  wizard.SetUniqueMapping(true);
  EXPECT_EQ(wizard.Rows[3].DataField, "Comments");
  // UWI shared API Number with the first row, so it gives way too: when the rule is switched on,
  // the earlier row wins.
  EXPECT_EQ(wizard.Rows[1].DataField, "Comments");
  // Once the rule is on, the latest choice wins instead, and the row that held Easting goes to
  // Comments.
  EXPECT_TRUE(wizard.ChooseItem(4, "Easting"));
  EXPECT_EQ(wizard.Rows[2].DataField, "Comments");
  EXPECT_EQ(wizard.Rows[3].DataField, "Easting");
  // The blank item clears the mapping and also unticks the row.
  EXPECT_TRUE(wizard.ChooseItem(1, " "));
  EXPECT_EQ(wizard.Rows[0].DataField, "");
  EXPECT_FALSE(wizard.Rows[0].Selected);

  // Names match whatever their case and keep the order given, not the order of the rows. An empty
  // delimiter falls back to a blank.
  wizard.SetNameFields({"x coordinate", "UWI"}, "");
  EXPECT_EQ(wizard.NameFields, (std::vector<int>{4, 2}));
  EXPECT_EQ(wizard.NameDelimiter(), ' ');
  EXPECT_EQ(wizard.NameFieldsText(), "X Coordinate UWI");
  // Only the first character of the delimiter text counts. An empty list of names falls back to
  // the API Number row.
  wizard.SetNameFields({}, "-+");
  EXPECT_EQ(wizard.NameDelimiter(), '-');
  // No row goes to API Number any more (the unique rule moved the second
  // one to Comments), so nothing names the boreholes.
  EXPECT_TRUE(wizard.NameFieldsText().empty());
  EXPECT_EQ(wizard.OkCheck().Message, "You must select a field or fields to use for the borehole name.");
}

}  // namespace
}  // namespace ov_test
