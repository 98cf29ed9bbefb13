#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "exchange_sheet_fixture.h"
#include "import_export/datasheet_exchange/datasheet_dbase.h"
#include "shapefile/dbf_table.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Lists a table as GDAL reads it: "name type width precision" per field, then
// the values of each feature joined by "|".
const char* const Gdal_Table =
    "import sys\n"
    "from osgeo import ogr\n"
    "source = ogr.Open(sys.argv[1])\n"
    "layer = source.GetLayer(0)\n"
    "d = layer.GetLayerDefn()\n"
    "for i in range(d.GetFieldCount()):\n"
    "    f = d.GetFieldDefn(i)\n"
    "    print(f.GetName(), f.GetFieldTypeName(f.GetType()), f.GetWidth(), f.GetPrecision())\n"
    "for feature in layer:\n"
    "    print('|'.join('' if not feature.IsFieldSet(i) or feature.IsFieldNull(i) else str(feature.GetField(i))\n"
    "                   for i in range(d.GetFieldCount())))\n";

class DbaseExchange : public ov_test::ExchangeSheetTest {
 protected:
  Lines gdal(const std::string& file) {
    Lines out;
    std::string line;
    for (char c : python(Gdal_Table, {file})) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return out;
  }
  static Lines field_rows(const std::vector<TDbfExportField>& fields) {
    Lines out;
    for (const auto& f : fields)
      out.push_back(std::to_string(f.Column) + (f.Selected ? " on " : " off ") + f.Name + " " + f.Type + " " +
                    f.Length + " " + f.Decimals);
    return out;
  }
};

TEST_F(DbaseExchange, field_names_follow_the_titles) {
  int number = 1;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Depth (ft)", "DEPTHFT"},   {"x/y-z_1", "X/Y-Z_1"},  {"1st pick", "_1STPICK"}, {"!!!", "_"},
      {"Elevation Above Sea", "ELEVATIONA"}, {"", "UNTITLED1"}, {"", "UNTITLED2"}, {"ÄB", "_B"}};
  for (const auto& [title, name] : cases) EXPECT_EQ(Dbf_Field_Name(title, number), name) << title;
}

// The list the export dialog starts with, and the defaults a type change
// brings.
TEST_F(DbaseExchange, the_field_list_starts_from_the_first_data_row) {
  fill({"Hole", "Depth", "", "Color", "Later"}, {{"B-1", "1,250.5", "3", "255", ""}, {"B-2", "7", "4", "0", "x"}});
  sheet.Set_ColType(5, ctColor);
  EXPECT_EQ(field_rows(Default_Dbf_Export_Fields(sheet)),
            (Lines{"2 on HOLE Character 80 0", "3 on DEPTH Numeric 19 11", "4 on UNTITLED1 Numeric 19 11",
                   "5 on COLOR Numeric 19 0", "6 off LATER Numeric 19 11"}));

  struct TCase {
    const char* type;
    const char* length;
    const char* decimals;
  };
  for (const TCase& c : {TCase{"Boolean", "1", "0"}, TCase{"character", "80", "0"}, TCase{"Date", "8", "0"},
                         TCase{"Numeric", "19", "5"}, TCase{"Float", "19", "5"}, TCase{"Memo", "10", "0"},
                         TCase{"Xyz", "33", "5"}}) {
    std::string length = "33", decimals = "5";
    Dbf_Type_Defaults(c.type, length, decimals);
    EXPECT_EQ(length + "/" + decimals, std::string(c.length) + "/" + c.decimals) << c.type;
  }
}

TEST_F(DbaseExchange, file_names_are_checked_before_anything_is_written) {
  EXPECT_EQ(Dbf_Export_File_Problem(""), "The DBF filename is not valid.");
  EXPECT_EQ(Dbf_Export_File_Problem(path(".dbf")), "The DBF filename is not valid.");
  EXPECT_EQ(Dbf_Export_File_Problem(path("out.txt")), "The DBF filename is not valid, the file extension must be .dbf.");
  EXPECT_EQ(Dbf_Export_File_Problem(path("none/out.dbf")), "The DBF output path is not valid.");
  EXPECT_EQ(Dbf_Export_File_Problem(path("out.DBF")), "");
}

// GDAL reads what the export wrote: typed fields, switched-off and blank
// rows left out, blank cells left blank, and two columns of one field name
// each in its own field.
TEST_F(DbaseExchange, an_export_reads_in_gdal_with_typed_fields) {
  fill({"Hole", "Depth", "Sampled", "Wet", "Hole"},
       {{"B-1", "12.5", "3/15/2020", "Yes", "dup"}, {"off", "1", "", "", ""}, {"B-2", "-3", "", "no", "dup"},
        {"", "", "", "", "x"}});
  sheet.Set_Row(sheet.First_Data_Row() + 1, false);
  std::vector<TDbfExportField> fields = Default_Dbf_Export_Fields(sheet);
  ASSERT_EQ(fields.size(), 5u);
  fields[1].Decimals = "2";
  fields[2].Type = "Date";
  Dbf_Type_Defaults(fields[2].Type, fields[2].Length, fields[2].Decimals);
  fields[3].Type = "Boolean";
  Dbf_Type_Defaults(fields[3].Type, fields[3].Length, fields[3].Decimals);
  ASSERT_TRUE(Export_Datasheet_Dbf(sheet, path("out.dbf"), fields, nullptr));
  EXPECT_EQ(gdal(path("out.dbf")), (Lines{"HOLE String 80 0", "DEPTH Real 19 2", "SAMPLED Date 10 0",
                                          "WET String 1 0", "HOLE String 80 0", "B-1|12.5|2020/03/15|T|dup",
                                          "B-2|-3.0||F|dup", "||||x"}));
  // Without the last column the row holding only "x" has nothing to write.
  fields[4].Selected = false;
  ASSERT_TRUE(Export_Datasheet_Dbf(sheet, path("out.dbf"), fields, nullptr));
  EXPECT_EQ(gdal(path("out.dbf")).size(), 6u);
}

// Texts outside ASCII are stored in the legacy code page, which the code page
// file beside the table names: GDAL reads them back as written, and an older
// code page file of that name (naming another encoding) is replaced.
TEST_F(DbaseExchange, non_ascii_texts_read_back_through_the_code_page_file) {
  // "€" and "‰" are where Windows-1252 and Latin-1 differ.
  fill({"Unit", "Place"}, {{"m³", "Höhe 12 €"}, {"‰", "Straße"}});
  ov_test::write_file(path("units.cpg"), "UTF-8");
  ASSERT_TRUE(Export_Datasheet_Dbf(sheet, path("units.dbf"), Default_Dbf_Export_Fields(sheet), nullptr));
  EXPECT_EQ(ov_test::read_file(path("units.cpg")), "1252");
  const Lines read = gdal(path("units.dbf"));
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[2], "m³|Höhe 12 €");
  EXPECT_EQ(read[3], "‰|Straße");
}

TEST_F(DbaseExchange, a_field_list_the_writer_rejects_stops_the_export) {
  fill({"A"}, {{"1"}});
  std::vector<TDbfExportField> fields = Default_Dbf_Export_Fields(sheet);
  fields[0].Length = "abc";
  EXPECT_THROW(Export_Datasheet_Dbf(sheet, path("bad.dbf"), fields, nullptr), EConvertError);
  fields[0].Length = "5";
  fields[0].Type = "Xtra";
  try {
    Export_Datasheet_Dbf(sheet, path("bad.dbf"), fields, nullptr);
    FAIL() << "no error";
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "\"X\" is not a valid dBase III field type.");
  }
  EXPECT_FALSE(fs::exists(path("bad.dbf")));
}

// A table with a memo field between others and a deleted record: the memo
// is not offered, the deleted record gives no row; a sheet exported and
// imported again has the same cells.
TEST_F(DbaseExchange, an_import_reads_every_field_but_memos_and_skips_deleted_records) {
  TDbfWriter writer;
  writer.AddFieldDef("NAME", 'C', 10, 0);
  writer.AddFieldDef("NOTES", 'M', 10, 0);
  writer.AddFieldDef("DEPTH", 'N', 10, 2);
  writer.AddFieldDef("WHEN", 'D', 8, 0);
  for (const char* name : {"first", "gone", "third"}) {
    writer.Insert();
    writer.WriteString(0, name);
    writer.WriteNumber(2, 1.5);
    writer.WriteDate(3, 43905);  // 15 March 2020
    writer.Post();
  }
  std::string bytes = writer.Bytes();
  bytes[writer.Header().HeaderSize + writer.Header().RecordSize] = '*';
  ov_test::write_file(project / "in.dbf", bytes);

  TDbfReader table;
  table.SetFilename(path("in.dbf"));
  table.Open();
  const std::vector<TDbfImportField> fields = Dbf_Import_Fields(table);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[1].Name, "DEPTH");
  fill({"old"}, {{"x"}, {"y"}, {"z"}, {"w"}});
  sheet.Set_Row(sheet.First_Data_Row(), false);
  EXPECT_EQ(Import_Datasheet_Dbf(sheet, table, fields), 2);
  EXPECT_EQ(titles(sheet.ColCount() - 1), (Lines{"NAME", "DEPTH", "WHEN"}));
  EXPECT_EQ(data_rows(), (Lines{"first|1.5|3/15/2020", "third|1.5|3/15/2020"}));
  EXPECT_TRUE(sheet.RowEnabled(sheet.First_Data_Row()));
  EXPECT_EQ(sheet.File_Name, TSuperGrid::Untitled_File_Name());

  // Out and in again: the same cells.
  const Lines before = data_rows();
  std::vector<TDbfExportField> out = Default_Dbf_Export_Fields(sheet);
  out[2].Type = "Date";
  Dbf_Type_Defaults(out[2].Type, out[2].Length, out[2].Decimals);
  ASSERT_TRUE(Export_Datasheet_Dbf(sheet, path("again.dbf"), out, nullptr));
  TDbfReader again;
  again.SetFilename(path("again.dbf"));
  again.Open();
  Import_Datasheet_Dbf(sheet, again, Dbf_Import_Fields(again));
  EXPECT_EQ(data_rows(), before);
}

// A table whose header announces more records than the file holds (cut
// short, or a count of 2,147,483,647) is refused at opening, before the
// sheet grows a row for them; the sheet keeps its cells.
TEST_F(DbaseExchange, a_table_cut_short_or_with_a_damaged_count_is_refused) {
  TDbfWriter writer;
  writer.AddFieldDef("NAME", 'C', 10, 0);
  for (const char* name : {"first", "second", "third"}) {
    writer.Insert();
    writer.WriteString(0, name);
    writer.Post();
  }
  const std::string whole = writer.Bytes();
  std::string counted = whole;
  const std::uint32_t count = 2147483647u;
  std::memcpy(&counted[4], &count, 4);
  const std::pair<const char*, std::string> files[] = {
      {"cut.dbf", whole.substr(0, writer.Header().HeaderSize + writer.Header().RecordSize + 3)},
      {"count.dbf", counted}};
  fill({"old"}, {{"x"}});
  for (const auto& [name, bytes] : files) {
    ov_test::write_file(project / name, bytes);
    TDbfReader table;
    table.SetFilename(path(name));
    try {
      table.Open();
      ADD_FAILURE() << name << " was opened";
    } catch (const EOvError& error) {
      EXPECT_NE(std::string(error.what()).find("is cut short or damaged: its header announces"), std::string::npos)
          << error.what();
    }
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(data_rows(), (Lines{"x"})) << name;
  }
  std::filesystem::create_directories(project / "folder.dbf");
  TDbfReader folder;
  folder.SetFilename(path("folder.dbf"));
  EXPECT_THROW(folder.Open(), EOvError);
}

// Coordinates of six and seven digits, round thousands among them, come
// back as written (100000, not 1e+05), a date column travels as dates and
// comes back a date column, and a blank logical field reads as blank.
TEST_F(DbaseExchange, coordinates_and_dates_come_back_as_they_were) {
  fill({"East", "North", "Sampled", "Wet"},
       {{"512345.67", "4500000", "3/15/2020", "Yes"}, {"100000", "4512345.125", "12/1/2021", ""}});
  sheet.Define_Column(4, "Sampled", ctDate, Units_Undefined);
  std::vector<TDbfExportField> fields = Default_Dbf_Export_Fields(sheet);
  EXPECT_EQ(field_rows(fields), (Lines{"2 on EAST Numeric 19 11", "3 on NORTH Numeric 19 11",
                                      "4 on SAMPLED Date 8 0", "5 on WET Character 80 0"}));
  fields[3].Type = "Boolean";
  Dbf_Type_Defaults(fields[3].Type, fields[3].Length, fields[3].Decimals);
  ASSERT_TRUE(Export_Datasheet_Dbf(sheet, path("coords.dbf"), fields, nullptr));
  EXPECT_EQ(gdal(path("coords.dbf")),
            (Lines{"EAST Real 19 11", "NORTH Real 19 11", "SAMPLED Date 10 0", "WET String 1 0",
                   "512345.67|4500000.0|2020/03/15|T", "100000.0|4512345.125|2021/12/01|"}));

  // The field holds the number as written, not the binary value's remainder.
  const std::string bytes = ov_test::read_file(project / "coords.dbf");
  EXPECT_NE(bytes.find(" 512345.67000000000"), std::string::npos);
  EXPECT_EQ(bytes.find("66999"), std::string::npos);

  TDbfReader table;
  table.SetFilename(path("coords.dbf"));
  table.Open();
  Import_Datasheet_Dbf(sheet, table, Dbf_Import_Fields(table));
  EXPECT_EQ(data_rows(), (Lines{"512345.67|4500000|3/15/2020|True", "100000|4512345.125|12/1/2021"}));
  EXPECT_EQ(sheet.ColType(4), ctDate);
  EXPECT_EQ(sheet.ColType(2), ctText);
}

// A cancelled import is no import: the sheet keeps what it held.
TEST_F(DbaseExchange, a_cancelled_import_leaves_the_sheet_as_it_was) {
  TDbfWriter writer;
  writer.AddFieldDef("N", 'N', 5, 0);
  for (int k = 0; k < 300; ++k) {
    writer.Insert();
    writer.WriteNumber(0, k);
    writer.Post();
  }
  writer.Save(path("many.dbf"));
  TDbfReader table;
  table.SetFilename(path("many.dbf"));
  table.Open();
  fill({"old"}, {{"x"}});
  ov_test::TCancellingFace cancelling;
  cancelling.cancel_at = 50;
  Set_Zardoz_Face(&cancelling);
  const std::int32_t rows = Import_Datasheet_Dbf(sheet, table, Dbf_Import_Fields(table));
  Set_Zardoz_Face(&face);
  EXPECT_EQ(rows, -1);
  EXPECT_EQ(data_rows(), (Lines{"x"}));
  Zardoz_Cancelled = false;
  // Not cancelled, every record is read.
  EXPECT_EQ(Import_Datasheet_Dbf(sheet, table, Dbf_Import_Fields(table)), 300);
  EXPECT_EQ(sheet.Cells(2, sheet.First_Data_Row() + 299), "299");
}

// A field that does not read by its type refuses the table, naming the
// record and the field, and the sheet keeps what it held; the reason is in
// the import log.
TEST_F(DbaseExchange, a_field_that_does_not_read_by_its_type_refuses_the_table) {
  const struct {
    const char* name;
    char type;
    int length;
    std::string bytes;  // the field as the record holds it
    std::string refusal;
  } cases[] = {
      {"a number that is none", 'N', 8, "  12x.50", "record 2, field VALUE: \"12x.50\" is not a number"},
      {"a date that is no day", 'D', 8, "20241345", "record 2, field VALUE: \"20241345\" is not a date"},
      {"a logical that is neither", 'L', 1, "X", "record 2, field VALUE: \"X\" is neither true nor false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDbfWriter writer;
    writer.AddFieldDef("VALUE", c.type, c.length, 0);
    for (int k = 0; k < 2; ++k) {
      writer.Insert();
      writer.WriteString(0, c.type == 'N' ? "1" : c.type == 'D' ? "20200315" : "T");
      writer.Post();
    }
    std::string bytes = writer.Bytes();
    // The second record's field, after its deletion flag.
    bytes.replace(writer.Header().HeaderSize + writer.Header().RecordSize + 1, c.bytes.size(), c.bytes);
    ov_test::write_file(project / "bad.dbf", bytes);
    fill({"old"}, {{"x"}});
    TDbfReader table;
    table.SetFilename(path("bad.dbf"));
    table.Open();
    messages.requests.clear();
    EXPECT_EQ(Import_Datasheet_Dbf(sheet, table, Dbf_Import_Fields(table)), -1);
    EXPECT_EQ(data_rows(), (Lines{"x"}));
    ASSERT_FALSE(messages.requests.empty());
    EXPECT_NE(messages.requests.back().text.find(c.refusal), std::string::npos) << messages.requests.back().text;
    EXPECT_NE(ov_test::read_file(project / "ImportError.log").find(c.refusal), std::string::npos);
  }
}

}  // namespace
