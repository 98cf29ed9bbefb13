/*
 * Tests the reading of unit factors from a text table, and the conversion of values to display
 * text and of typed text back to values. The table tests write a temporary file and read one
 * section by its key, with errors raised as EOvError. The text tests run through lists of cases
 * and compare exact strings, so a change in rounding, grouping or exponent width shows up here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "calculators/unit_conversion_table.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"

namespace {

class UnitTableTest : public ::testing::Test {
 protected:
  // Tests of one run share this path, so TearDown removes the table before the next test writes
  // its own.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("units_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".tab");
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // reader opens it. Each call replaces the former content.
  void write(const std::string& text) { std::ofstream(file) << text; }
  void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(UnitTableTest, a_section_runs_from_its_key_to_the_first_negative_number) {
  // LENGTHS: comes first to show that the key must match up to its colon. The blank line is
  // skipped, and the 5 after -1 must not be read.
  write("LENGTHS: not this one\n2 Wrong\n-1\nLENGTH: lengths\n1        Meters\n0.3048   Feet\n\n1.609344e3 Miles\n"
        "-1\n5 After the end\n");
  const TUnitConversionSection length = Read_Unit_Conversion_Section(file.string(), "LENGTH:");
  ASSERT_EQ(length.Factors, (std::vector<double>{1, 0.3048, 1609.344}));
  EXPECT_EQ(length.Names, (std::vector<std::string>{"Meters", "Feet", "Miles"}));
  // A key that is not in the file gives an empty section and no error, unlike an absent file,
  // which throws.
  EXPECT_TRUE(Read_Unit_Conversion_Section(file.string(), "MASS:").Factors.empty());
}

TEST_F(UnitTableTest, a_damaged_table_raises_its_error) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"LENGTH:\n1 Meters\n0 Nothing\n-1\n", "is not a valid unit factor"},
      {"LENGTH:\n1 Meters\nfeet 0.3048\n-1\n", "is not a valid unit factor"},
  };
  for (const auto& [text, error] : cases) {
    write(text);
    try {
      Read_Unit_Conversion_Section(file.string(), "LENGTH:");
      // Reached only if the damaged table was accepted.
      ADD_FAILURE() << text;
    } catch (const EOvError& failure) {
      EXPECT_NE(std::string(failure.what()).find(error), std::string::npos) << failure.what();
    }
  }
  std::string many = "LENGTH:\n";
  // Counting from 1 keeps every factor valid, so that only the number of entries can be the cause
  // of the error.
  for (int k = 1; k <= 51; ++k) many += std::to_string(k) + " Unit\n";
  write(many + "-1\n");
  // The inner handler compares the message and throws again, because EXPECT_THROW checks only the
  // type.
  EXPECT_THROW(
      {
        try {
          Read_Unit_Conversion_Section(file.string(), "LENGTH:");
        } catch (const EOvError& failure) {
          EXPECT_STREQ(failure.what(), "MaxConversions exceeded.");
          throw;
        }
      },
      EOvError);
  EXPECT_THROW(Read_Unit_Conversion_Section((file.string() + ".absent"), "LENGTH:"), EOvError);
}

TEST(UnitTexts, each_value_is_written_three_ways) {
  // The longhand has one decimal: 12345.678 / 1000 gives 12.3 thousand, and 0.0254 is 0.254
  // tenths, rounded to 0.3. Zero and 1e70 lie outside the named range and get a bound instead.
  const struct {
    double value;
    const char *scientific, *comma, *longhand;
  } cases[] = {
      // 15 significant digits below 10 too: a foot is 0.3048 m, not 0.3.
      {1 / 0.3048, "3.28083989501312E+0000", "3.28083989501312", ""},
      {0.3048, "3.04800000000000E-0001", "0.3048", ""},
      {0.0254, "2.54000000000000E-0002", "0.0254", "0.3 tenths"},
      {0.005, "5.00000000000000E-0003", "0.005", "0.5 hundredths"},
      {2500000, "2.50000000000000E+0006", "2,500,000.0", "2.5 million"},
      {1000, "1.00000000000000E+0003", "1,000.0", "1.0 thousand"},
      {12345.678, "1.23456780000000E+0004", "12,345.678", "12.3 thousand"},
      {0, "0.00000000000000E+0000", "0.0", "< 10 Vigintillionths"},
      {1e70, "1.00000000000000E+0070", "1E+70", "> 10 Vigintillion"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Scientific_Unit_Text(c.value), c.scientific) << c.value;
    EXPECT_EQ(Comma_Unit_Text(c.value), c.comma) << c.value;
    EXPECT_EQ(Longhand_Text(c.value), c.longhand) << c.value;
  }
  // One digit stays after the point, and a text without a point keeps its zeros, or 300 would
  // become 3.
  EXPECT_EQ(Trim_Trailing_Zeros("1,000.000000000000000", "."), "1,000.0");
  EXPECT_EQ(Trim_Trailing_Zeros("3.1000000000", "."), "3.1");
  EXPECT_EQ(Trim_Trailing_Zeros("300", "."), "300");
}

TEST(UnitTexts, typed_values_read_grouping_and_compass_letters_and_text_is_refused) {
  const struct {
    const char* typed;
    bool read;
    double value;
  } cases[] = {{"1,000", true, 1000}, {"5W", true, -5}, {"2.5s", true, -2.5}, {"7N", true, 7},
               {"seven", false, 0},   {"abc", false, 0}, {"inf", false, 0},   {"", false, 0}};
  for (const auto& c : cases) {
    // No case has the value 99, so finding it afterwards proves that refused text left the
    // variable untouched.
    double value = 99;
    EXPECT_EQ(Read_Unit_Value(c.typed, value), c.read) << c.typed;
    EXPECT_EQ(value, c.read ? c.value : 99) << c.typed;
  }
}

}  // namespace
