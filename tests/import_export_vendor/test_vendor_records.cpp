// The record framework of the vendor well-data imports: how a line is cut
// into a record's fields, comma-separated or fixed-width, how each kind of
// field reads its text, and how a value that cannot be read is refused with
// its line and column (the field takes nothing from it).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "import_export/vendor/ihs_records.h"

namespace {

std::vector<std::string> Texts(const TRefusalList& list) {
  std::vector<std::string> texts;
  for (const TReadRefusal& refusal : list.Items()) texts.push_back(refusal.Text());
  return texts;
}

TEST(VendorTokenizer, a_quoted_comma_value_is_one_token_and_the_next_follows) {
  TIhsCommaTokenizer tokenizer;
  EXPECT_EQ(tokenizer.GetRecordType("start label,\"SMITH, JOHN\" , 42 ,x"), "STA");
  EXPECT_EQ(tokenizer.NextToken(), "SMITH, JOHN");
  EXPECT_EQ(tokenizer.NextToken(), "42");
  EXPECT_EQ(tokenizer.NextToken(), "x");
  EXPECT_EQ(tokenizer.NextToken(), "");
}

TEST(VendorTokenizer, an_open_quote_refuses_the_line_and_ends_it) {
  TCustomIhsRecord record("General Information", "A", "Location");
  record.AddField("Name", 10, IhsFtString, IhsFmIgnore);
  TIhsField& depth = record.AddField("Depth", 5, IhsFtNum, IhsFmIgnore);
  TIhsField& status = record.AddField("Status", 5, IhsFtString, IhsFmIgnore);
  TIhsCommaTokenizer tokenizer;
  TRefusalList refusals("wells.csv");
  tokenizer.Refusals = &refusals;
  ASSERT_EQ(tokenizer.GetRecordType("A,first,\"12,oops", 7), "A");
  tokenizer.ReadValues(record);
  EXPECT_EQ(record.Field(0).AsString(), "first");
  // The line is read to its end: the last field finds nothing, and a loop
  // reading while the line has text ends.
  EXPECT_TRUE(tokenizer.Rest_Blank());
  EXPECT_EQ(status.AsString(), "");
  EXPECT_EQ(Texts(refusals),
            (std::vector<std::string>{"line 7, column 9 (Depth): '\"12,oops' opens a quote that the line does not close"}));
  EXPECT_EQ(depth.Line, 7);
  // The next line reads normally.
  tokenizer.GetRecordType("A,second,7,ok", 8);
  tokenizer.ReadValues(record);
  EXPECT_EQ(record.Field(0).AsString(), "second");
  EXPECT_EQ(depth.AsString(), "7");
  EXPECT_EQ(status.AsString(), "ok");
  EXPECT_EQ(refusals.Total(), 1u);
}

TEST(VendorFields, numbers_dates_and_the_gds_blank) {
  TCustomIhsRecord record("R", "R", "Location");
  TIhsField& number = record.AddField("Elevation", 5, IhsFtNum, IhsFmField, "Elevation");
  TIhsField& gds = record.AddField("Total Depth", 5, IhsFtNumGds, IhsFmField, "TotalDepth");
  TIhsField& date = record.AddField("Completion Date", 8, IhsFtDate, IhsFmComment);
  TIhsField& unnamed = record.AddField("Orphan", 3, IhsFtString, IhsFmField);

  EXPECT_EQ(number.AsString(), "0");
  number.SetAsString("  ");
  EXPECT_EQ(static_cast<TIhsNumField&>(number).Value(), -1.7E308);
  EXPECT_EQ(number.AsString(), "");
  number.SetAsString(" 1234.5 ");
  EXPECT_EQ(number.AsString(), "1234.5");
  try {
    number.SetAsString("12a");
    FAIL() << "a text that is no number is refused";
  } catch (const EIhsError& error) {
    EXPECT_STREQ(error.what(), "'12a' is not a valid number for Elevation");
  }

  gds.SetAsString("99999");
  EXPECT_EQ(gds.AsString(), "");
  gds.SetAsString("99990");
  EXPECT_EQ(gds.AsString(), "99990");

  EXPECT_THROW(date.SetAsString("20230231"), EIhsError);
  date.SetAsString("20230228");
  EXPECT_FALSE(date.AsString().empty());

  // A field mapped to a column without a name is not saved.
  EXPECT_EQ(unnamed.FieldMap, IhsFmIgnore);
  EXPECT_EQ(record.FindDataField("totaldepth"), 1);
  EXPECT_EQ(record.FindDataField("Name"), -1);
}

TEST(VendorTokenizer, values_their_fields_cannot_take_are_refused_with_their_column) {
  TCustomIhsRecord record("R", "A", "Location");
  record.AddField("Completion Date", 8, IhsFtDate, IhsFmComment);
  record.AddField("Well Status", 3, IhsFtString, IhsFmIgnore);
  TIhsField& elevation = record.AddField("Elevation", 5, IhsFtNum, IhsFmIgnore);
  TIhsFixedTokenizer tokenizer;
  TRefusalList refusals("wells.97f");
  tokenizer.Refusals = &refusals;
  ASSERT_EQ(tokenizer.GetRecordType("A20230231OIL25,50", 3), "A");
  tokenizer.ReadValues(record);
  EXPECT_EQ(record.Field(1).AsString(), "OIL");
  // The cell keeps its place and text for the report.
  EXPECT_EQ(elevation.Raw, "25,50");
  EXPECT_EQ(elevation.Column, 13);
  EXPECT_EQ(Texts(refusals), (std::vector<std::string>{
                                 "line 3, column 2 (Completion Date): '20230231' is not a date (yyyymmdd)",
                                 "line 3, column 13 (Elevation): '25,50' is not a number"}));
  // Without a list the first refusal is raised.
  TIhsFixedTokenizer strict;
  strict.GetRecordType("A2023x101OIL");
  EXPECT_THROW(strict.ReadValues(record), EIhsError);
}

TEST(VendorTokenizer, fixed_record_codes_and_where_their_fields_begin) {
  struct Case {
    const char* line;
    const char* code;
    const char* rest;
  };
  const Case cases[] = {
      {"H 123", "H", "123"},          {"A4212345", "A", "4212345"},       {"BC12N", "BC", "12N"},
      {"V3x99", "V3X", "99"},         {"ET0042", "ET", "0042"},           {"c lower", "C", " lower"},
      {"START LABEL                   4212345678", "STA", "4212345678"},
      {"END LABEL                     4212345678", "END", "4212345678"},
  };
  for (const Case& c : cases) {
    TIhsFixedTokenizer tokenizer;
    EXPECT_EQ(tokenizer.GetRecordType(c.line), c.code) << c.line;
    EXPECT_EQ(tokenizer.Rest(), c.rest) << c.line;
  }
  TIhsFixedTokenizer tokenizer;
  try {
    tokenizer.GetRecordType(" A");
    FAIL() << "a blank first column is no record";
  } catch (const EIhsError& error) {
    EXPECT_STREQ(error.what(), "Bad record in input file");
  }
  TGdsFixedTokenizer gds;
  EXPECT_EQ(gds.GetRecordType("hdr1    12"), "HDR1");
  EXPECT_EQ(gds.Rest(), "    12");
  TWcsFixedTokenizer wcs;
  EXPECT_EQ(wcs.GetRecordType("342"), "3");
  EXPECT_EQ(wcs.NextToken(2), "42");
}

}  // namespace
