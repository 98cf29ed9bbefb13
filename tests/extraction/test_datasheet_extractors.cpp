/*
 * Fills a datasheet row by row, extracts XYZ or XYZG particles from its columns and checks the
 * points, the message boxes and the report file. The columns are given by number, and -1 means
 * that there is none. Units come from the column definitions, so a test that changes a definition
 * changes how the same cell text is read. The value rules for G are also tested on their own,
 * without a sheet. One particle set is often used for several extractions, each of which has to
 * replace what the last one left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "core/program_environment.h"
#include "core/text_utilities.h"
#include "extraction/extraction_fixture.h"
#include "modeling/extraction/datasheet_extractors.h"

namespace ov_test {
namespace {

class DatasheetExtractorTest : public ExtractionTest {
 protected:
  // The lists passed to row fill the columns from 2 on: {"100", "200", "10", "45", "30"} is X, Y,
  // Z, azimuth and dip. Z is in feet while X and Y are in metres, so a Z that was not converted
  // shows up at once.
  void SetUp() override {
    ExtractionTest::SetUp();
    sheet.Define_Column(2, "X", ctXY, XY_UTM_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_UTM_Meters);
    sheet.Define_Column(4, "Z", ctZValue, Linear_Feet);
    sheet.Define_Column(5, "Azimuth");
    sheet.Define_Column(6, "Dip");
    sheet.Define_Column(7, "G");
  }
  TParticles particles;
};

TEST_F(DatasheetExtractorTest, XyzReadsEnabledRowsWithConvertedZAndRowIds) {
  row(1, {"100", "200", "10", "45", "30"});
  row(2, {"110", "", "10"});  // Y missing: skipped
  row(3, {"120", "220", "", "90", "20"});  // Z missing: required, skipped
  row(4, {"130", "230", "20", "", "60"});  // azimuth missing: no orientation
  row(5, {"140", "240", "5"});
  // Set_Row counts grid rows, so the data row number has to go through Grid_Row_Of first. Row 5 is
  // complete and would be kept if it were enabled.
  sheet.Set_Row(sheet.Grid_Row_Of(5), false);
  // After the five columns come the switch that reads azimuths as strikes, off here, and the least
  // number of points the run needs.
  ASSERT_TRUE(Extract_XYZ_Particles(2, 3, 4, 5, 6, false, 1, false, particles));
  ASSERT_EQ(particles.Population, 2);
  const TParticle first = particles.Get_Particle(0), second = particles.Get_Particle(1);
  EXPECT_EQ(first.ID, 1);
  EXPECT_DOUBLE_EQ(first.X3, 100);
  EXPECT_DOUBLE_EQ(first.Y3, 200);
  // 10 feet times 0.3048; row 4 likewise turns 20 feet into 6.096.
  EXPECT_NEAR(first.Z3, 3.048, 1E-9);
  EXPECT_DOUBLE_EQ(first.Azi1, 45);
  EXPECT_DOUBLE_EQ(first.Dip1, 30);
  // The ID is the datasheet row, not the position in the set, so points can be traced back
  // although rows 2 and 3 were skipped.
  EXPECT_EQ(second.ID, 4);
  EXPECT_NEAR(second.Z3, 6.096, 1E-9);
  EXPECT_DOUBLE_EQ(second.Azi1, -1E27);
  // Row 4 does have a dip of 60, but a dip without an azimuth is no orientation, so both are set
  // to the missing value.
  EXPECT_DOUBLE_EQ(second.Dip1, -1E27);
  EXPECT_EQ(lines_shown().front(), "Extracting data from datasheet into memory stream ...");
}

TEST_F(DatasheetExtractorTest, UtmColumnsConvertOnTheirDatumsEllipsoidOrAreRefused) {
  // Output in local metres: the UTM positions are projected on the sheet's
  // datum, which the sheet knows by its index.
  DNA->Datums_File_Path = (data_folder().parent_path().parent_path() / "tables" / "Datums.xml").string();
  fake_project.units.Out_XY_Units = XY_LCS_Meters;
  // A sheet read from a file, or cleared, has the ellipsoid of its datum.
  TSuperGrid survey{Generic_Personality};
  ASSERT_TRUE(survey.XML_Load((data_folder().parent_path().parent_path() / "samples" / "Survey.ovDat").string()));
  EXPECT_EQ(survey.Unitz.Datum.Index, Default_Datum);
  EXPECT_GT(survey.Unitz.Datum.a, 6E6);
  survey.Clear(5, 5);
  EXPECT_GT(survey.Unitz.Datum.a, 6E6);
  for (const int datum : {Default_Datum, 9999}) {
    SCOPED_TRACE(datum);
    // Each pass starts from a cleared sheet, so columns, datum and rows are all set again.
    sheet.Clear(20, 20);
    sheet.Define_Column(2, "X", ctXY, XY_UTM_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_UTM_Meters);
    sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
    sheet.Unitz.Datum = Datum_Of_Index(datum);
    row(1, {"500548.12", "4000345.83", "212.87"});
    row(2, {"500844.85", "4000288.60", "221.11"});
    const bool extracted = Extract_XYZ_Particles(2, 3, 4, -1, -1, false, 1, false, particles);
    if (datum != Default_Datum) {
      // A datum the catalogue does not list gives no ellipsoid: no position,
      // rather than points at no place.
      EXPECT_FALSE(extracted && particles.Population > 0);
      continue;
    }
    ASSERT_TRUE(extracted);
    ASSERT_EQ(particles.Population, 2);
    // The expected position is worked out by a converter with the sheet's own units and datum
    // instead of being typed in, so the two can be compared without a wide tolerance.
    TCoordinateConverter reference;
    reference.InDat = sheet.Unitz;
    reference.InDat.XY_Units = XY_UTM_Meters;
    reference.OutDat = sheet.Unitz;
    reference.OutDat.XY_Units = XY_LCS_Meters;
    reference.X = 500548.12;
    reference.Y = 4000345.83;
    ASSERT_TRUE(reference.Process());
    // Two equal infinities would pass the comparisons below, so finite values are required first.
    ASSERT_TRUE(std::isfinite(reference.X) && std::isfinite(reference.Y));
    EXPECT_DOUBLE_EQ(particles.X3.Dat[0], reference.X);
    EXPECT_DOUBLE_EQ(particles.Y3.Dat[0], reference.Y);
    // Zone 13 lies far west of the origin at 0, 0.
    EXPECT_LT(particles.X3.Dat[0], -1E6);
  }
}

TEST_F(DatasheetExtractorTest, StrikesBecomeDipDirections) {
  row(1, {"1", "1", "0", "45", "10"});
  row(2, {"2", "2", "0", "120", "20"});
  row(3, {"3", "3", "0", "90", "30"});
  ASSERT_TRUE(Extract_XYZ_Particles(2, 3, 4, 5, 6, true, 1, false, particles));
  ASSERT_EQ(particles.Population, 3);
  // The dip direction is the strike minus 90, brought into 0 to 360: 45 - 90 = -45 becomes 315,
  // 120 gives 30 and 90 gives 0. The dip itself is not changed.
  EXPECT_DOUBLE_EQ(particles.Azi1.Dat[0], 315);
  EXPECT_DOUBLE_EQ(particles.Azi1.Dat[1], 30);
  EXPECT_DOUBLE_EQ(particles.Azi1.Dat[2], 0);
  EXPECT_DOUBLE_EQ(particles.Dip1.Dat[1], 20);
}

TEST_F(DatasheetExtractorTest, AzimuthWithoutDipColumnGivesNoOrientation) {
  row(1, {"1", "1", "0", "45", "10"});
  ASSERT_TRUE(Extract_XYZ_Particles(2, 3, 4, 5, -1, false, 1, false, particles));
  // The azimuth cell holds 45, yet it is dropped because no dip can go with it.
  EXPECT_DOUBLE_EQ(particles.Azi1.Dat[0], -1E27);
  EXPECT_DOUBLE_EQ(particles.Dip1.Dat[0], -1E27);
}

TEST_F(DatasheetExtractorTest, WithoutZColumnPointsLieAtZeroAndMeetTheZWindow) {
  row(1, {"1", "2"});
  row(2, {"3", "4"});
  ASSERT_TRUE(Extract_XYZ_Particles(2, 3, -1, -1, -1, false, 2, false, particles));
  EXPECT_DOUBLE_EQ(particles.Z3.Dat[0], 0);
  EXPECT_DOUBLE_EQ(particles.Y3.Dat[1], 4);

  // The window of 5 to 10 shuts out both points, since they lie at 0. That leaves fewer than the
  // one point asked for, so the run fails, and the set no longer holds the two points of the first
  // call.
  activate_spatial_filter();
  SetVarBool("SPATIAL_FILTER", "Z_FILTER", true);
  SetVarFloat("SPATIAL_FILTER", "Z_MIN", 5);
  SetVarFloat("SPATIAL_FILTER", "Z_MAX", 10);
  EXPECT_FALSE(Extract_XYZ_Particles(2, 3, -1, -1, -1, false, 1, false, particles));
  EXPECT_EQ(particles.Population, 0);
  EXPECT_NE(boxes_text().find("This program requires at least 1 data points."), std::string::npos);
}

TEST_F(DatasheetExtractorTest, XyColumnsWithoutUnitsStopTheRun) {
  // Replaces the definitions made in SetUp. The message quotes these titles and column numbers.
  sheet.Define_Column(2, "East", ctText, Units_Undefined);
  sheet.Define_Column(3, "North", ctText, Units_Undefined);
  row(1, {"1", "2", "3"});
  EXPECT_FALSE(Extract_XYZ_Particles(2, 3, 4, -1, -1, false, 1, false, particles));
  EXPECT_NE(boxes_text().find("Units Must Be Specified For XY Columns: East (2) and North (3)"), std::string::npos);
  // With no minimum the empty set passes the finishing step.
  EXPECT_TRUE(Extract_XYZ_Particles(2, 3, 4, -1, -1, false, 0, false, particles));
  EXPECT_EQ(particles.Population, 0);
}

// --- XYZG ---

TEST(XyzgValueRules, TableOfCases) {
  struct TCase {
    const char* name;
    TXYZG_Rules rules;
    double g;
    bool kept;
    // Compared only when the value is kept; for a discarded one the 0 in the table is a filler.
    double result;
    int replaced, removed;
  };
  // Switches the G filter on before applying a case's own settings. The first case builds its
  // rules by hand because it needs the filter off.
  auto rules = [](auto set) {
    TXYZG_Rules r;
    r.filter_g = true;
    set(r);
    return r;
  };
  const TCase cases[] = {
      {"filter off keeps everything", [] { TXYZG_Rules r; r.discard_lows = true; r.discard_lows_cutoff = 5; return r; }(),
       1, true, 1, 0, 0},
      {"low discarded", rules([](TXYZG_Rules& r) { r.discard_lows = true; r.discard_lows_cutoff = 5; }), 4.9, false, 0,
       0, 1},
      {"cutoff itself kept", rules([](TXYZG_Rules& r) { r.discard_lows = true; r.discard_lows_cutoff = 5; }), 5, true,
       5, 0, 0},
      {"high discarded", rules([](TXYZG_Rules& r) { r.discard_highs = true; r.discard_highs_cutoff = 9; }), 9.5,
       false, 0, 0, 1},
      {"low replaced", rules([](TXYZG_Rules& r) {
         r.replace_lows = true;
         r.replace_lows_cutoff = 0;
         r.replace_lows_replacement = 0.01;
       }),
       -2, true, 0.01, 1, 0},
      {"high replaced", rules([](TXYZG_Rules& r) {
         r.replace_highs = true;
         r.replace_highs_cutoff = 50;
         r.replace_highs_replacement = 50;
       }),
       70, true, 50, 1, 0},
      {"low replacement replaced again", rules([](TXYZG_Rules& r) {
         // Lows are handled first: -5 becomes 100, which is above the high cutoff of 50 and
         // becomes 50. Both steps are counted, hence two replacements for one value.
         r.replace_lows = true;
         r.replace_lows_cutoff = 0;
         r.replace_lows_replacement = 100;
         r.replace_highs = true;
         r.replace_highs_cutoff = 50;
         r.replace_highs_replacement = 50;
       }),
       -5, true, 50, 2, 0},
      {"discard comes before replace", rules([](TXYZG_Rules& r) {
         // -1 is below both cutoffs. If replacing came first it would turn into 10 and be kept.
         r.discard_lows = true;
         r.discard_lows_cutoff = 0;
         r.replace_lows = true;
         r.replace_lows_cutoff = 10;
         r.replace_lows_replacement = 10;
       }),
       -1, false, 0, 0, 1},
  };
  for (const TCase& c : cases) {
    // Apply_Value_Rules changes the value in place and adds to the counters in the rules, so both
    // are copied from the constant table.
    TXYZG_Rules r = c.rules;
    double g = c.g;
    EXPECT_EQ(r.Apply_Value_Rules(g), c.kept) << c.name;
    if (c.kept) {
      EXPECT_DOUBLE_EQ(g, c.result) << c.name;
    }
    EXPECT_EQ(r.replaced_points, c.replaced) << c.name;
    EXPECT_EQ(r.g_removals, c.removed) << c.name;
  }
}

TEST_F(DatasheetExtractorTest, XyzgDecimationCountsOnlyAcceptedRows) {
  // Rows 2 and 5 are discarded by the value rule and do not advance the count.
  const double g[] = {1, -1, 2, 3, -1, 4, 5, 6, 7};
  // The two empty strings fill the azimuth and dip columns, which puts G in column 7.
  for (int i = 0; i < 9; ++i) row(i + 1, {std::to_string(i), "0", "0", "", "", std::to_string(g[i])});
  // The settings one by one: G filtered, lows below 0 discarded, every third row kept.
  ASSERT_TRUE(Extract_XYZG_Particles(2, 3, 4, 7, false, true, true, 0, false, 0, false, 0, 0, false, 0, 0, 3, false, 1,
                                     false, particles));
  // The accepted rows are 1, 3, 4, 6, 7, 8 and 9. Keeping the first and then every third after it
  // leaves the 1st, 4th and 7th of them, which are rows 1, 6 and 9.
  ASSERT_EQ(particles.Population, 3);
  EXPECT_EQ(particles.ID.Dat[0], 1);
  EXPECT_EQ(particles.ID.Dat[1], 6);
  EXPECT_EQ(particles.ID.Dat[2], 9);
  EXPECT_DOUBLE_EQ(particles.G.Dat[1], 4);
}

// An interval that was never set reads as 0: every accepted row is kept,
// not the first alone.
TEST_F(DatasheetExtractorTest, XyzgDecimationBelowOneKeepsEveryAcceptedRow) {
  for (int i = 0; i < 4; ++i) row(i + 1, {std::to_string(i), "0", "0", "", "", "1"});
  for (const int interval : {0, -3}) {
    SCOPED_TRACE(interval);
    TXYZG_Rules rules;
    rules.decimation_interval = interval;
    ASSERT_TRUE(Extract_XYZG_Particles(2, 3, 4, 7, rules, 1, false, particles));
    // Still 4 and not 8 on the second pass, as each extraction starts the set anew.
    ASSERT_EQ(particles.Population, 4);
    EXPECT_EQ(particles.ID.Dat[3], 4);
  }
}

TEST_F(DatasheetExtractorTest, XyzgGConvertsOnlyWithALengthUnit) {
  row(1, {"1", "2", "10", "", "", "10"});
  ASSERT_TRUE(Extract_XYZG_Particles(2, 3, 4, 7, TXYZG_Rules{}, 1, false, particles));
  EXPECT_DOUBLE_EQ(particles.G.Dat[0], 10);
  EXPECT_NEAR(particles.Z3.Dat[0], 3.048, 1E-9);
  // The cell still says 10; only the column's unit is new, and the second run reads the same row
  // as feet.
  sheet.Define_Column(7, "G", ctZValue, Linear_Feet);
  ASSERT_TRUE(Extract_XYZG_Particles(2, 3, 4, 7, TXYZG_Rules{}, 1, false, particles));
  EXPECT_NEAR(particles.G.Dat[0], 3.048, 1E-9);
}

TEST_F(DatasheetExtractorTest, XyzgZWithoutUnitsFails) {
  sheet.Define_Column(4, "Elevation", ctText, Units_Undefined);
  row(1, {"1", "2", "10", "", "", "10"});
  // Unlike a sheet without any Z column, which puts points at 0, a Z column without units stops
  // the run.
  EXPECT_FALSE(Extract_XYZG_Particles(2, 3, 4, 7, TXYZG_Rules{}, 1, false, particles));
  EXPECT_NE(boxes_text().find("Units Must Be Specified For Column: Elevation (4)"), std::string::npos);
}

TEST_F(DatasheetExtractorTest, XyzgDuplicatesGoOnlyWhileTheSpatialFilterIsActive) {
  TXYZG_Rules rules;
  rules.remove_duplicates = true;
  row(1, {"5", "5", "0", "", "", "1"});
  // Differs from row 1 by 0.00001 in X, which is close enough to count as the same place.
  row(2, {"5.00001", "5", "0", "", "", "2"});
  row(3, {"6", "5", "0", "", "", "3"});
  ASSERT_TRUE(Extract_XYZG_Particles(2, 3, 4, 7, rules, 1, false, particles));
  EXPECT_EQ(particles.Population, 3);

  activate_spatial_filter();
  rules.show_report = true;
  ASSERT_TRUE(Extract_XYZG_Particles(2, 3, 4, 7, rules, 1, false, particles));
  ASSERT_EQ(particles.Population, 2);
  // Row 3 now follows row 1, so of the two duplicates the first one read stays and the later one
  // goes.
  EXPECT_DOUBLE_EQ(particles.G.Dat[1], 3);
  const std::string report = read_file(report_file());
  // Searching backwards from position 0 can match only at the start, so this tests what the report
  // begins with.
  EXPECT_EQ(report.rfind("Data Extraction Summary\r\n", 0), 0u);
  EXPECT_NE(report.find("         Duplicates ......... 1\r\n"), std::string::npos);
  EXPECT_NE(report.find("         G-Filters .......... 0\r\n"), std::string::npos);
  EXPECT_NE(report.find("      Replaced Points ....... 0\r\n"), std::string::npos);
  EXPECT_NE(report.find("      Decimation Interval ............... 1\r\n"), std::string::npos);
  EXPECT_NE(report.find("      G-Max ........ 3.0\r\n"), std::string::npos);
  EXPECT_NE(report.find("   Duplicate Point Removed: X = 5.00001  Y = 5.0  Z = 0.0\r\n"), std::string::npos);
  ASSERT_EQ(shown_text_files.size(), 1u);
  EXPECT_EQ(shown_text_files[0], report_file());
}

TEST_F(DatasheetExtractorTest, XyzgWritesNoReportForASinglePoint) {
  TXYZG_Rules rules;
  rules.show_report = true;
  row(1, {"5", "5", "0", "", "", "1"});
  ASSERT_TRUE(Extract_XYZG_Particles(2, 3, 4, 7, rules, 1, false, particles));
  // The extraction itself still succeeds; only the report is left out.
  EXPECT_EQ(particles.Population, 1);
  EXPECT_FALSE(std::filesystem::exists(report_file()));
  EXPECT_TRUE(shown_text_files.empty());
}

TEST_F(DatasheetExtractorTest, NumbersReadAheadOnThreadsGiveThePointsAndWarningOfOneThread) {
  // More rows than one block read ahead, with cells that read in each way
  // the columns allow, cells that do not, empty cells and rows switched off.
  const std::int32_t rows = 40000;
  for (std::int32_t r = 1; r <= rows; ++r) {
    std::string x = std::to_string(1000 + r % 977) + "." + std::to_string(r % 10);
    std::string y = std::to_string(5000 + r % 991);
    std::string z = std::to_string(r % 53) + ".25";
    // The remainders pick which cell is altered. 13 and 17 share no factor, so every kind of cell
    // turns up both in rows that are on and in rows that are off.
    switch (r % 17) {
      case 1: x += "W"; break;
      case 2: y = "12 1/2"; break;
      case 3: x = "N45E"; break;
      case 4: y.clear(); break;
      case 5: x = "2O8.08"; break;
      case 6: z = "12 1/2"; break;
      case 7: z.clear(); break;
      case 8: z = "1.5E3"; break;
      default: break;
    }
    row(r, {x, y, z});
    // Every 13th row is switched off, 3076 of the 40000.
    if (r % 13 == 0) sheet.Set_Row(sheet.Grid_Row_Of(r), false);
  }
  auto extract = [&](std::int32_t threads, TParticles& points, std::string& boxes) {
    // The boxes are emptied so that the text copied below belongs to this run alone.
    face.boxes.clear();
    points.Initialize(XYZ_Particles);
    // A failed ASSERT leaves only this lambda, not the test. The population checks after the two
    // runs would then fail on the empty set.
    ASSERT_TRUE(Extract_XYZ_Particles(2, 3, 4, -1, -1, false, 1, false, points, threads));
    boxes = boxes_text();
  };
  TParticles one, four;
  std::string one_boxes, four_boxes;
  extract(1, one, one_boxes);
  extract(4, four, four_boxes);
  ASSERT_GT(one.Population, 25000);
  ASSERT_EQ(one.Population, four.Population);
  EXPECT_NE(one_boxes.find("datasheet rows were skipped"), std::string::npos);
  EXPECT_EQ(one_boxes, four_boxes);
  // Differing points are counted and checked once, so a mismatch does not print thousands of
  // failures. The comparison is exact, because the number of threads must not change any digit.
  std::int32_t differences = 0;
  for (std::int32_t k = 0; k < one.Population; ++k) {
    const TParticle a = one.Get_Particle(k), b = four.Get_Particle(k);
    differences += a.ID != b.ID || a.X3 != b.X3 || a.Y3 != b.Y3 || a.Z3 != b.Z3;
  }
  EXPECT_EQ(differences, 0);
  // The ways of reading are all in the set.
  EXPECT_EQ(one.Get_Particle(0).ID, 1);
  // Row 1 has X "1001.1W", and the W makes it negative.
  EXPECT_LT(one.Get_Particle(0).X3, 0);
}

TEST_F(DatasheetExtractorTest, WithoutAMainDatasheetTheExtractionIsNotAvailable) {
  // The extraction takes its sheet from the command services and not as an argument. Without one
  // it throws instead of returning false, which is how it reports problems with the data.
  Command_Services().Utilities_Datasheet = nullptr;
  EXPECT_THROW(Extract_XYZ_Particles(2, 3, 4, -1, -1, false, 1, false, particles), EOvError);
}

}  // namespace
}  // namespace ov_test
