// The datasheet as an import's target: the file's rows fill a fresh sheet,
// each cell read by its column's kind; a file with a row that does not read
// leaves the user's sheet as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/import_layer/import_formats.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Every test starts from a sheet that already holds a title, a value and a file name, so a refused
// import can be checked for leaving all three alone and a successful one for replacing them.
class DatasheetTarget : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  TSuperGrid sheet{Generic_Personality};

  // ErrorObj is shared by the whole program. Assigning a new object destroys the previous one, so
  // this can be called again after log() has closed the file.
  void open_log() {
    ErrorObj = std::make_unique<TErrorObj>((folder / "ImportError.log").string());
    ErrorObj->SetMode(elmFile);
  }
  void SetUp() override {
    open_log();
    // What the user had before: a titled sheet of two rows.
    sheet.Clear(4, 6);
    // Column 2 is the first one the tests fill and read, and row 0 holds the titles: Cells(2, 0)
    // is "Old" here.
    sheet.Define_Column(2, "Old");
    sheet.Set_Cells(2, sheet.First_Data_Row(), "kept");
    sheet.File_Name = (folder / "earlier.ovDat").string();
  }
  // The global would otherwise outlive the fixture and keep pointing to a log in the test's
  // temporary folder.
  void TearDown() override { ErrorObj.reset(); }

  std::string write(const std::string& name, const std::string& bytes) {
    ov_test::write_file(folder / name, bytes);
    return (folder / name).string();
  }

  // Imports the tab-delimited text (titles, units, rows) into the sheet.
  TImportOutcome import(const std::string& text, const TImportNotation& notation = {}) {
    const std::string file = write("table.txt", text);
    TTableSheetTarget target(sheet);
    TImportOptions options;
    options.Notation = notation;
    TImportReport report(file);
    const TImportFormat& format = Import_Format(Delimited_Table_Format);
    // Reading happens inside the callback, so a failure there, such as a missing units row, also
    // comes back as a refused outcome that the tests can inspect.
    return Import_Into_Sheet(format, file, target, options, report, [&] {
      TRawFile raw = format.Read(file, options.Read);
      // Must run before the rows are handed on: it takes the units line out of the data, so that a
      // text of titles, units and two rows counts as two rows written.
      target.Take_Units_Rows(raw);
      return raw;
    });
  }

  // The data rows of the sheet, cells of columns 2 .. 2 + width - 1 joined by "|".
  std::vector<std::string> rows(std::int32_t width) const {
    std::vector<std::string> out;
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
      // Unfilled rows of the sheet are left out, so the result compares directly with the rows
      // expected.
      if (sheet.Row_Is_Blank(row)) continue;
      std::string text;
      for (std::int32_t col = 2; col < 2 + width; ++col) text += (col > 2 ? "|" : "") + sheet.Cells(col, row);
      out.push_back(text);
    }
    return out;
  }

  std::string log() const {
    // Closing comes first so that everything logged is in the file before it is read. A log that
    // was never created reads as empty text.
    ErrorObj->CloseErrFile();
    return fs::exists(folder / "ImportError.log") ? ov_test::read_file(folder / "ImportError.log") : std::string();
  }
};

TEST_F(DatasheetTarget, a_whole_file_fills_a_fresh_untitled_sheet_with_its_columns_kinds_and_units) {
  TImportNotation comma;
  // The comma applies to the file only: "523200,25" is read as a number and shown with the sheet's
  // own point, while the comma in the text "fine, grey" stays.
  comma.Decimal_Separator = ",";
  sheet.NumericFormat.DecimalSeparator = ".";
  const TImportOutcome outcome = import(
      "Hole\tEast\tSampled\tNote\n"
      "TEXT\tXY_UTM_METERS\tDATE\t\n"
      "BH1\t523200,25\t\tfine, grey\n"
      "BH2\t523201,5\t\t\n",
      comma);
  ASSERT_TRUE(outcome.Imported) << outcome.Reason;
  EXPECT_EQ(outcome.Rows_Written, 2u);
  // The rows the sheet held are gone, not mixed with the file's.
  EXPECT_EQ(rows(4), (std::vector<std::string>{"BH1|523200.25||fine, grey", "BH2|523201.5||"}));
  EXPECT_EQ(sheet.Cells(2, 0), "Hole");
  EXPECT_EQ(sheet.Cells(3, 0), "East");
  // The kind follows from the units line: a coordinate unit gives ctXY, DATE gives ctDate, and the
  // empty entry under Note gives ctText.
  EXPECT_EQ(sheet.ColType(3), ctXY);
  EXPECT_EQ(sheet.ColUnit(3), Units_From_Enum_Name("XY_UTM_METERS"));
  EXPECT_EQ(sheet.ColType(4), ctDate);
  EXPECT_EQ(sheet.ColType(5), ctText);
  // A later Save must not write over the file the earlier sheet came from.
  EXPECT_EQ(sheet.File_Name, TSuperGrid::Untitled_File_Name());
}

TEST_F(DatasheetTarget, a_file_with_a_cell_that_does_not_read_by_its_kind_leaves_the_sheet_as_it_was) {
  const struct {
    const char* name;
    std::string text;
    std::string place;  // in the refusal
  } cases[] = {
      {"a number with letters", "Hole\tEast\nTEXT\tXY_UTM_METERS\nBH1\t5232x0\n", "line 3, column 2 (East)"},
      {"a cut row", "Hole\tEast\nTEXT\tXY_UTM_METERS\nBH1\t523200\nBH2\n", "line 4"},
      {"a shifted row", "Hole\tEast\nTEXT\tXY_UTM_METERS\nBH1\t523200\tx\n", "line 3"},
      {"no value", "Hole\tEast\nTEXT\tXY_UTM_METERS\nBH1\tnan\n", "line 3, column 2 (East)"},
      {"a bad date", "Hole\tSampled\nTEXT\tDATE\nBH1\t2024-05infT11\n", "line 3, column 2 (Sampled)"},
      {"a unit no one knows", "Hole\tEast\nTEXT\tXY_FURLONGS\nBH1\t5\n", "line 2, column 2 (East)"},
      {"no units row", "Hole\tEast\n", "units row is missing"},
  };
  // The sheet is not filled again between cases, so each refusal has to leave it intact for the
  // next one too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TImportOutcome outcome = import(c.text);
    EXPECT_FALSE(outcome.Imported);
    EXPECT_NE(outcome.Reason.find("table.txt"), std::string::npos) << outcome.Reason;
    EXPECT_EQ(rows(1), std::vector<std::string>{"kept"});
    EXPECT_EQ(sheet.Cells(2, 0), "Old");
    EXPECT_EQ(sheet.File_Name, (folder / "earlier.ovDat").string());
    EXPECT_NE(log().find(c.place), std::string::npos) << log();
    // log() closed the file above, so the next case needs a fresh log object.
    open_log();
  }
}

// The groups are built in memory and book.xlsx is never written; its path serves only as the name
// in the report.
TEST_F(DatasheetTarget, groups_of_other_widths_cannot_share_the_sheet) {
  TRawFile raw;
  raw.File = (folder / "book.xlsx").string();
  for (const char* name : {"Wells", "Assays"}) {
    TRawGroup& group = raw.Groups.emplace_back();
    group.Name = name;
    group.Worksheet = true;
    group.Titles = {"A", "B"};
    TRawRow& row = group.Rows.emplace_back(2);
    row.Add("1");
    row.Add("2");
    // Only Assays gets a third title and cell, which makes the widths 2 and 3 and leads to the
    // refusal.
    if (std::string(name) == "Assays") {
      group.Titles.push_back("C");
      row.Add("3");
    }
  }
  TTableSheetTarget target(sheet);
  TImportReport report(raw.File);
  const TImportOutcome outcome = Import_Into_Sheet(raw, target, {}, report);
  EXPECT_FALSE(outcome.Imported);
  EXPECT_NE(outcome.Reason.find("Assays has 3 columns and Wells 2"), std::string::npos) << outcome.Reason;
  EXPECT_EQ(rows(1), std::vector<std::string>{"kept"});
}

}  // namespace
