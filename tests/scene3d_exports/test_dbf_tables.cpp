// dBase III tables: what the writer stores, what the reader gives back and
// what GDAL's OGR reads from a written table.

#include <gtest/gtest.h>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "export_tools.h"
#include "shapefile/dbf_table.h"
#include "support/test_environment.h"

using export_test::Le32;

namespace {

// The bytes of one field of the first record of a one-field table.
std::string stored(char type, int length, int decimals, const std::function<void(TDbfWriter&)>& fill) {
  // Post must follow the fill, since it completes the record that Insert began. With one field the
  // header takes 33 + 32 = 65 bytes; the extra 1 skips the deletion flag ahead of the record's
  // first field. The width comes from the writer's own definition, not from the length argument,
  // so a date asked for with length 3 still returns 8 characters.
  TDbfWriter writer;
  writer.AddFieldDef("F", type, length, decimals);
  writer.Insert();
  fill(writer);
  writer.Post();
  const std::string bytes = writer.Bytes();
  const std::size_t header_size = static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
  return bytes.substr(header_size + 1, writer.Fields[0].FieldLen);
}

}  // namespace

// Each row builds a fresh one-field table and compares the raw field bytes, padding included, so a
// value shifted by one column fails too.
TEST(dbase_tables, numbers_dates_and_logicals_as_stored) {
  struct TCase {
    const char* what;
    char type;
    int length, decimals;
    std::function<void(TDbfWriter&)> fill;
    std::string expected;
  };
  // The date row's lambda captures this variable by reference, so it must outlive the loop that
  // runs the cases.
  double march_15 = 0;
  ASSERT_TRUE(Try_Encode_Date(2015, 3, 15, march_15));
  // WriteNumber and AddValue format differently: 2.7 in a field without decimals becomes 2 through
  // the first and stays 2.7 through the second. Expected texts fill the whole field: -1.5 is 10
  // blanks, 9 characters and one trailing blank, 20 in all. -12345 needs six characters, as does
  // -1E+04, so a field of five stays blank.
  const std::vector<TCase> cases = {
      {"fixed decimals", 'N', 20, 6, [](TDbfWriter& w) { w.WriteNumber(0, 1.5); }, std::string(12, ' ') + "1.500000"},
      {"negative ends one column early", 'N', 20, 6, [](TDbfWriter& w) { w.WriteNumber(0, -1.5); },
       std::string(10, ' ') + "-1.500000 "},
      {"float form cuts the fraction", 'N', 5, 0, [](TDbfWriter& w) { w.WriteNumber(0, 2.7); }, "    2"},
      {"negative cut", 'N', 5, 0, [](TDbfWriter& w) { w.WriteNumber(0, -2.7); }, "  -2 "},
      {"negative zero", 'N', 5, 0, [](TDbfWriter& w) { w.WriteNumber(0, -0.4); }, "  -0 "},
      {"value form keeps its own text", 'N', 5, 0, [](TDbfWriter& w) { w.AddValue(0, TDbfValue::Of(2.7)); }, "  2.7"},
      {"text into a number field", 'N', 8, 2, [](TDbfWriter& w) { w.AddValue(0, TDbfValue::Of(" 3.25")); },
       "    3.25"},
      {"unreadable text leaves it blank", 'N', 8, 2, [](TDbfWriter& w) { w.AddValue(0, TDbfValue::Of("x1")); },
       std::string(8, ' ')},
      {"date", 'D', 3, 0, [&](TDbfWriter& w) { w.WriteDate(0, march_15); }, "20150315"},
      {"no date", 'D', 8, 0, [](TDbfWriter& w) { w.WriteDate(0, 0); }, std::string(8, ' ')},
      {"logical", 'L', 9, 0, [](TDbfWriter& w) { w.AddValue(0, TDbfValue::OfBoolean(false)); }, "F"},
      {"text cut to the field", 'C', 4, 0, [](TDbfWriter& w) { w.AddValue(0, TDbfValue::Of("Sandstone")); }, "Sand"},
      {"memo takes nothing", 'M', 1, 0, [](TDbfWriter& w) { w.AddValue(0, TDbfValue::Of("note")); },
       std::string(10, ' ')},
      // A whole part that would be cut (here by the sign) goes to the
      // exponent form with the mantissa digits that fit; a number that fits
      // in no form leaves the field blank rather than read back as another.
      {"negative whole part as wide as the field", 'N', 20, 6,
       [](TDbfWriter& w) { w.WriteNumber(0, -12345678901234567890.0); }, "-1.2345678901235E+19"},
      {"whole part wider than the field", 'N', 20, 6, [](TDbfWriter& w) { w.WriteNumber(0, 2.5E21); },
       " 2.5000000000000E+21"},
      {"narrow field takes fewer mantissa digits", 'N', 5, 2, [](TDbfWriter& w) { w.WriteNumber(0, 123456.0); },
       "1E+05"},
      {"too wide in every form", 'N', 5, 0, [](TDbfWriter& w) { w.WriteNumber(0, -12345.0); }, std::string(5, ' ')},
      {"value form too wide", 'N', 4, 0, [](TDbfWriter& w) { w.AddValue(0, TDbfValue::Of(-12345.0)); },
       std::string(4, ' ')},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(stored(c.type, c.length, c.decimals, c.fill), c.expected) << c.what;
}

// Definitions outside the format's limits are adjusted silently, while an unknown type or name
// throws.
TEST(dbase_tables, layout_limits_and_errors) {
  TDbfWriter writer;
  // The return value is the new number of fields, not an index: the first field gives 1 but sits
  // at Fields[0], and IndexByName also counts from 0.
  EXPECT_EQ(writer.AddFieldDef("NAME_LONGER_THAN", 'C', 255, 3), 1);
  writer.AddFieldDef("depth", 'N', 30, 4);
  writer.AddFieldDef("when", 'D', 2, 0);
  writer.AddFieldDef("ok", 'L', 7, 0);
  // Names are cut to 11 characters. Text is limited to 254 and loses its decimals, numbers are
  // limited to 20, and dates and logicals take their fixed widths whatever was asked.
  EXPECT_EQ(writer.Fields[0].FieldName, "NAME_LONGER");
  EXPECT_EQ(writer.Fields[0].FieldLen, 254);
  EXPECT_EQ(writer.Fields[0].FieldDec, 0);
  EXPECT_EQ(writer.Fields[1].FieldLen, 20);
  EXPECT_EQ(writer.Fields[2].FieldLen, 8);
  EXPECT_EQ(writer.Fields[3].FieldLen, 1);
  EXPECT_EQ(writer.IndexByName("DEPTH"), 1);
  try {
    writer.IndexByName("colour");
    // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
    FAIL();
  } catch (const EOvError& e) {
    EXPECT_STREQ(e.what(), "colour has not been defined.");
  }
  try {
    writer.AddFieldDef("X", 'Q', 5, 0);
    FAIL();
  } catch (const EOvError& e) {
    EXPECT_STREQ(e.what(), "\"Q\" is not a valid dBase III field type.");
  }
  // The refused Q field must leave no trace, or the sizes below would be off by a descriptor.
  EXPECT_EQ(writer.FieldCount(), 4);
  // A table without records: header, descriptors, terminator, end byte.
  const std::string bytes = writer.Bytes();
  ASSERT_EQ(bytes.size(), 32u + 4 * 32 + 2);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(Le32(bytes, 4), 0);
  EXPECT_EQ((static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8)), 33 + 32 * 4);
  // The leading 1 is the deletion flag. The sum is 284, which does not fit in one byte, so this
  // also checks the high byte.
  EXPECT_EQ((static_cast<unsigned char>(bytes[10]) | (static_cast<unsigned char>(bytes[11]) << 8)), 1 + 254 + 20 + 8 + 1);
  EXPECT_EQ(bytes[bytes.size() - 2], '\x0D');
  EXPECT_EQ(bytes.back(), '\x1A');
}

// Writes a table to disk, reads it with the project's reader, then has OGR read the same file, so
// that an error shared by writer and reader would still show.
TEST(dbase_tables, reader_gives_values_back_and_ogr_reads_the_table) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  const std::string file = (folder / "wells.dbf").string();
  {
    TDbfWriter writer;
    writer.AddFieldDef("WELL", 'C', 12, 0);
    writer.AddFieldDef("DEPTH", 'N', 8, 2);
    writer.AddFieldDef("DRY", 'L', 1, 0);
    writer.AddFieldDef("DRILLED", 'D', 8, 0);
    double date = 0;
    ASSERT_TRUE(Try_Encode_Date(2015, 3, 15, date));
    // An empty value stands for a blank field. The second and third rows check that blanks in
    // date, number and logical fields come back as empty text, not as zero or False.
    const std::vector<std::vector<TDbfValue>> rows = {
        {TDbfValue::Of("MW-1"), TDbfValue::Of(12.5), TDbfValue::OfBoolean(false), TDbfValue::OfDate(date)},
        {TDbfValue::Of("MW-2"), TDbfValue::Of(-3.0), TDbfValue::OfBoolean(true), {}},
        {TDbfValue::Of("MW-3"), {}, {}, {}},
    };
    for (const auto& row : rows) {
      writer.Insert();
      for (std::size_t k = 0; k < row.size(); ++k) writer.AddValue(static_cast<int>(k), row[k]);
      writer.Post();
    }
    writer.Save(file);
  }
  TDbfReader reader;
  reader.SetFilename(file);
  reader.Open();
  ASSERT_EQ(reader.RecordCount(), 3);
  ASSERT_EQ(reader.FieldCount(), 4);
  std::vector<std::string> seen;
  // Field names are looked up here in another letter case than they were defined in, and the last
  // two fields by index from 0.
  for (; !reader.Eof(); reader.Next()) {
    std::string well, depth;
    EXPECT_TRUE(reader.GetField("well", well));
    reader.GetField("Depth", depth);
    seen.push_back(well + "|" + depth + "|" + reader.AsString(2) + "|" + reader.AsString(3));
  }
  double date = 0;
  ASSERT_TRUE(Try_Encode_Date(2015, 3, 15, date));
  // The expected date goes through the same local settings, so the comparison does not depend on
  // the machine's date format.
  const std::string march_15 = Date_To_Short_Text(date, Local_Format_Settings());
  // Numbers come back without padding or needless decimals: 12.5 and -3, although the field has
  // two decimals.
  EXPECT_EQ(seen, (std::vector<std::string>{"MW-1|12.5|False|" + march_15, "MW-2|-3|True|", "MW-3|||"}));
  EXPECT_FALSE(reader.Deleted());
  // Records count from 1, so 4 is the first past the end of three; fields count from 0, so 4 is
  // the first past the end of four.
  EXPECT_THROW(reader.Go(4), EOvError);
  EXPECT_THROW(reader.AsString(4), EOvError);
  // The loop above ran to the end, so the reader goes back to a record before the name lookup; the
  // error then concerns the name alone.
  reader.First();
  std::string value;
  try {
    reader.GetField("colour", value);
    FAIL();
  } catch (const EOvError& e) {
    EXPECT_STREQ(e.what(), "Unknown field name");
  }

  // A file that is no table, and one that is missing.
  ov_test::write_file(folder / "bad.dbf", std::string(40, 'x'));
  // The same reader object is pointed at the new file, so switching files after a successful Open
  // is exercised too.
  reader.SetFilename((folder / "bad.dbf").string());
  try {
    reader.Open();
    FAIL();
  } catch (const EOvError& e) {
    EXPECT_STREQ(e.what(), "Not a DBF file");
  }
  reader.SetFilename((folder / "none.dbf").string());
  EXPECT_THROW(reader.Open(), EOvError);

  const auto ogr = export_test::Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString(file)});
  // Stops here when ogrinfo fails or cannot start, as the searches below would only repeat that
  // failure.
  ASSERT_EQ(ogr.exit_code, 0) << ogr.err;
  EXPECT_NE(ogr.out.find("Feature Count: 3"), std::string::npos) << ogr.out;
  EXPECT_NE(ogr.out.find("DEPTH (Real) = 12.5"), std::string::npos) << ogr.out;
  EXPECT_NE(ogr.out.find("DEPTH (Real) = -3"), std::string::npos) << ogr.out;
  EXPECT_NE(ogr.out.find("DRILLED (Date) = 2015/03/15"), std::string::npos) << ogr.out;
}
