/*
 * Checks how delimited text files become points, with position alone or with a value as fourth
 * column. Each test writes a small file into the project folder, names the columns by number from
 * 1, chooses a format code and compares the particles. Lines that yield no complete point, such as
 * titles, are passed over, whereas a missing file raises an exception. Spatial filter, value
 * rules, duplicate removal and decimation then thin out the points, and the minimum count is
 * applied to what remains.
 */
#include <gtest/gtest.h>

#include "platform/errors/ov_error.h"
#include "extraction/extraction_fixture.h"
#include "modeling/extraction/text_point_files.h"
#include "modeling/points/particles.h"

namespace ov_test {
namespace {

class TextPointFileTest : public ExtractionTest {
 protected:
  TParticles particles;
  // Writes the text under the project folder and returns the full path; a second call with the
  // same name is expected to replace the content.
  std::string file(const std::string& name, const std::string& text) {
    const std::string file_name = path(name);
    write_file(file_name, text);
    return file_name;
  }
};

TEST_F(TextPointFileTest, BlankDelimitedXyzCollapsesBlanksAndSkipsHeadersAndEmptyLines) {
  const std::string name = file("points.txt",
                                "X Y Z\n"
                                "   10    20  30   \n"
                                "105.5W 1,250.5 7\n"
                                "40 50\n"
                                "\n");
  ASSERT_TRUE(Extract_ASCII_XYZ_Particles(1, 2, 3, -1, -1, name, 2, 1, false, particles));
  ASSERT_EQ(particles.Population, 2);
  const TParticle a = particles.Get_Particle(0), b = particles.Get_Particle(1);
  EXPECT_EQ(a.ID, 0);
  EXPECT_DOUBLE_EQ(a.X3, 10);
  EXPECT_DOUBLE_EQ(a.Y3, 20);
  EXPECT_DOUBLE_EQ(a.Z3, 30);
  // -1E27 is the null value, left in place because no direction was read.
  EXPECT_DOUBLE_EQ(a.Azi1, -1E27);
  EXPECT_DOUBLE_EQ(b.X3, -105.5);
  EXPECT_DOUBLE_EQ(b.Y3, 1250.5);
  EXPECT_EQ(lines_shown().front(), "Extracting data from " + name + " into memory stream ...");
}

TEST_F(TextPointFileTest, TabDelimitedXyzReadsALastLineWithoutLineBreak) {
  const std::string name = file("points.tab", "1\t2\t3\t45\t10\r\n4\t5\t6\t90\n7\t8\t9\t135\t20");
  ASSERT_TRUE(Extract_ASCII_XYZ_Particles(1, 2, 3, 4, 5, name, 3, 1, false, particles));
  ASSERT_EQ(particles.Population, 3);
  EXPECT_DOUBLE_EQ(particles.Azi1.Dat[0], 45);
  EXPECT_DOUBLE_EQ(particles.Dip1.Dat[0], 10);
  // The line does hold the direction 90, but without a dip the pair is incomplete and the
  // direction stays null as well.
  EXPECT_DOUBLE_EQ(particles.Azi1.Dat[1], -1E27);  // no dip field
  EXPECT_DOUBLE_EQ(particles.X3.Dat[2], 7);
  EXPECT_DOUBLE_EQ(particles.Dip1.Dat[2], 20);
}

// Files from older systems end lines with CR alone; editors may put a UTF-8
// byte-order mark before the first point. Neither may cost a point.
TEST_F(TextPointFileTest, XyzReadsEveryLineEndAndAByteOrderMark) {
  // The byte-order mark is a literal of its own because a hex escape swallows the hex digits that
  // follow; joined up, the 1 of the first point would become part of the last byte.
  const struct {
    const char* text;
    std::int32_t format;
  } cases[] = {
      {"1 2 3\r4 5 6\r7 8 9\r", 2},
      {"1 2 3\r\n4 5 6\n7 8 9", 2},
      {"\xEF\xBB\xBF" "1 2 3\n4 5 6\n7 8 9\n", 2},
      {"1\t2\t3\r4\t5\t6\r7\t8\t9\r", 3},
      {"\xEF\xBB\xBF" "1\t2\t3\r\n4\t5\t6\r\n\r\n7\t8\t9\r\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TParticles points;
    const std::string name = file("ends.txt", c.text);
    ASSERT_TRUE(Extract_ASCII_XYZ_Particles(1, 2, 3, -1, -1, name, c.format, 1, false, points));
    ASSERT_EQ(points.Population, 3);
    for (int k = 0; k < 3; ++k) {
      // The files hold the numbers 1 to 9 in reading order, so point k starts at 3k + 1. A lost or
      // merged line would shift the later points.
      EXPECT_DOUBLE_EQ(points.X3.Dat[k], 3 * k + 1);
      EXPECT_DOUBLE_EQ(points.Y3.Dat[k], 3 * k + 2);
      EXPECT_DOUBLE_EQ(points.Z3.Dat[k], 3 * k + 3);
    }
  }
}

TEST_F(TextPointFileTest, XyzWithoutZColumnGivesFlatPointsAndOtherCodesMeanTab) {
  const std::string name = file("flat.txt", "3\t4\n5\t6\n");
  // Format 0 is none of the codes with a delimiter of their own here, so the fields split at tabs.
  ASSERT_TRUE(Extract_ASCII_XYZ_Particles(1, 2, -1, -1, -1, name, 0, 2, false, particles));
  EXPECT_DOUBLE_EQ(particles.Z3.Dat[1], 0);
  EXPECT_DOUBLE_EQ(particles.Y3.Dat[1], 6);
}

TEST_F(TextPointFileTest, XyzSpatialFilterAndMinimumCount) {
  activate_spatial_filter();
  SetVarBool("SPATIAL_FILTER", "X_FILTER", true);
  SetVarFloat("SPATIAL_FILTER", "X_MIN", 0);
  SetVarFloat("SPATIAL_FILTER", "X_MAX", 5);
  const std::string name = file("xyz.txt", "1 1 1\n10 1 1\n5 2 2\n");
  ASSERT_TRUE(Extract_ASCII_XYZ_Particles(1, 2, 3, -1, -1, name, 2, 2, false, particles));
  // x = 1 and x = 5 stay, the upper bound included, and x = 10 goes. The minimum is compared with
  // these 2 points, not with the 3 lines: asking for 2 succeeds, asking for 3 fails.
  EXPECT_EQ(particles.Population, 2);
  EXPECT_DOUBLE_EQ(particles.X3.Dat[1], 5);
  EXPECT_FALSE(Extract_ASCII_XYZ_Particles(1, 2, 3, -1, -1, name, 2, 3, false, particles));
  EXPECT_NE(boxes_text().find("This program requires at least 3 data points."), std::string::npos);
}

// The program's null value is no position and no elevation: a file written
// with its nulls kept gives only its real points.
TEST_F(TextPointFileTest, XyzSkipsPointsHoldingTheNullValue) {
  // The null stands once each in the z, x and y field, and any one of them drops the line.
  // -9.99999E26 is slightly greater than -1E27, so the check can't be plain equality. An ordinary
  // negative such as -12 must survive.
  const std::string name = file("nulls.txt", "1 2 3\n4 5 -1E27\n-1.0E+27 5 6\n7 -9.99999E26 9\n10 11 -12\n");
  ASSERT_TRUE(Extract_ASCII_XYZ_Particles(1, 2, 3, -1, -1, name, 2, 1, false, particles));
  ASSERT_EQ(particles.Population, 2);
  EXPECT_DOUBLE_EQ(particles.Z3.Dat[0], 3);
  EXPECT_DOUBLE_EQ(particles.Z3.Dat[1], -12);
}

TEST_F(TextPointFileTest, MissingFileRaises) {
  EXPECT_THROW(Extract_ASCII_XYZ_Particles(1, 2, 3, -1, -1, path("none.txt"), 2, 1, false, particles), EOsError);
  EXPECT_THROW(Extract_ASCII_XYZG_Particles(1, 2, 3, 4, path("none.txt"), 2, TXYZG_Rules{}, 1, false, particles),
               EOsError);
}

TEST_F(TextPointFileTest, XyzgSplitsAtCommasAndBlanksPerFormat) {
  struct TCase {
    int format;
    const char* text;
  };
  // Format 0 splits at commas followed by blanks, 1 at commas, 2 at runs of blanks including
  // leading ones, 3 at tabs. Titles give no point in either format that has them, and a last line
  // without a line break still counts.
  const TCase cases[] = {{0, "x, y, z, g\r\n1, 2, 3, 4\r\n"},
                         {1, "1,2,3,4"},
                         {2, "  1   2 3    4  \n"},
                         {3, "x\ty\tz\tg\n1\t2\t3\t4\n"}};
  for (const TCase& c : cases) {
    const std::string name = file("xyzg.txt", c.text);
    ASSERT_TRUE(Extract_ASCII_XYZG_Particles(1, 2, 3, 4, name, c.format, TXYZG_Rules{}, 1, false, particles))
        << c.format;
    ASSERT_EQ(particles.Population, 1) << c.format;
    const TParticle p = particles.Get_Particle(0);
    // These points carry no running number, unlike those of the plain xyz reader, which start at
    // 0.
    EXPECT_EQ(p.ID, -1);
    EXPECT_DOUBLE_EQ(p.X3, 1);
    EXPECT_DOUBLE_EQ(p.Y3, 2);
    EXPECT_DOUBLE_EQ(p.Z3, 3);
    EXPECT_DOUBLE_EQ(p.G, 4) << c.format;
  }
}

TEST_F(TextPointFileTest, XyzgDecimatesLinesCountingHeaders) {
  std::string text = "X Y Z G\n";  // line 1, parsed, yields nothing
  // x repeats the line number, so the points kept show which lines were read.
  for (int i = 2; i <= 25; ++i) text += std::to_string(i) + " 0 0 " + std::to_string(i * 10) + "\n";
  ASSERT_TRUE(Extract_ASCII_XYZG_Particles(1, 2, 3, 4, file("d.txt", text), 2, false, false, false, 0, false, 0, false,
                                           0, 0, false, 0, 0, 10, false, 1, false, particles));
  ASSERT_EQ(particles.Population, 2);
  EXPECT_DOUBLE_EQ(particles.X3.Dat[0], 11);
  EXPECT_DOUBLE_EQ(particles.X3.Dat[1], 21);
}

// An interval that was never set reads as 0: every line is parsed, not the
// first (here the titles) alone.
TEST_F(TextPointFileTest, XyzgDecimationBelowOneParsesEveryLine) {
  const std::string name = file("all.txt", "X,Y,Z,G\n1,0,0,5\n2,0,0,6\n3,0,0,7\n");
  for (const int interval : {0, -1}) {
    SCOPED_TRACE(interval);
    ASSERT_TRUE(Extract_ASCII_XYZG_Particles(1, 2, 3, 4, name, 0, false, false, false, 0, false, 0, false, 0, 0, false,
                                             0, 0, interval, false, 1, false, particles));
    // Interval 0 must neither divide by zero nor stop after the titles; both values act like an
    // interval of 1.
    ASSERT_EQ(particles.Population, 3);
    EXPECT_DOUBLE_EQ(particles.G.Dat[2], 7);
  }
}

TEST_F(TextPointFileTest, XyzgFiltersDuplicatesAndReports) {
  activate_spatial_filter();
  // Four lines, one for each outcome: 5 is kept, its near twin goes as a duplicate, -3 lies below
  // 0 and becomes 0.5, and 500 exceeds 100 and is discarded. Two points remain.
  TXYZG_Rules rules;
  rules.remove_duplicates = true;
  rules.show_report = true;
  rules.filter_g = true;
  rules.discard_highs = true;
  rules.discard_highs_cutoff = 100;
  rules.replace_lows = true;
  rules.replace_lows_cutoff = 0;
  rules.replace_lows_replacement = 0.5;
  const std::string name = file("r.txt",
                                "1 1 1 5\n"
                                "1 1 1.00005 6\n"  // duplicate of the first
                                "2 2 2 -3\n"       // replaced by 0.5
                                "3 3 3 500\n");    // discarded
  ASSERT_TRUE(Extract_ASCII_XYZG_Particles(1, 2, 3, 4, name, 2, rules, 1, false, particles));
  ASSERT_EQ(particles.Population, 2);
  EXPECT_DOUBLE_EQ(particles.G.Dat[1], 0.5);
  EXPECT_EQ(lines_shown().back(), "2 points loaded into memory.");
  const std::string report = read_file(report_file());
  EXPECT_NE(report.find("Spatial (XYZ) Filtering ........... True"), std::string::npos);
  EXPECT_NE(report.find("         Duplicates ......... 1\r\n"), std::string::npos);
  EXPECT_NE(report.find("         G-Filters .......... 1\r\n"), std::string::npos);
  EXPECT_NE(report.find("      Replaced Points ....... 1\r\n"), std::string::npos);
  // The minimum is taken after the rules have run: 0.5, not the -3 in the file.
  EXPECT_NE(report.find("      G-Min ........ 0.5\r\n"), std::string::npos);
  EXPECT_EQ(report.find("XYZ Filters ........"), std::string::npos);  // no spatial removal text here
  // The report lists the coordinates of the later point, the one that was removed.
  EXPECT_NE(report.find("   Duplicate Point Removed: X = 1.0  Y = 1.0  Z = 1.00005\r\n"), std::string::npos);
}

}  // namespace
}  // namespace ov_test
