/*
 * Exports a sample project's borehole tables as a block text file and as a workbook, and checks
 * the output directly and by importing it back. SetUp fills the tables, Export writes them through
 * a fresh load module, Empty_Project deletes the rows, and Import runs reader, writer factory and
 * import target over the file. Snapshot reads the tables as sorted text rows, so the state before
 * and after a round trip can be compared with plain equality. Import leaves the keys of the blocks
 * it found in blocks_read for the test to look at.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/dm.h"
#include "database/project_db_fixture.h"
#include "exchange_fixture.h"
#include "import_export/dispatch/block_import_target.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/blocks/prime_factory.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/exchange/export_writers.h"
#include "import_export/exchange/import_readers.h"
#include "import_export/loader/block_export.h"
#include "import_export/loader/load_dm.h"
#include "core/text_utilities.h"

namespace {

namespace fs = std::filesystem;
using ov_test::ProjectDbTest;

// Every option on, all boreholes.
TBlockExportOptions Everything(const fs::path& path) {
  // ExportAllLogs chooses the boreholes: 3 takes all, 2 the enabled ones, 1 the active one, and 0
  // makes no choice, so no file is written.
  TBlockExportOptions options;
  // Items without a Member pointer have no flag to switch on, and writing through a null member
  // pointer would be undefined, hence the test.
  for (const TExchangeItemDef& item : Block_Export_Items())
    if (item.Member) options.*item.Member = true;
  // These assignments stay below the loop, so that they hold even where an item's flag has just
  // been switched on.
  options.IncludeXYZ = false;
  options.EditFile = false;
  options.ExportAllLogs = 3;
  options.Batch = true;
  options.Path = path.string();
  return options;
}

// The borehole data by value (names instead of ids), table by table.
const std::map<std::string, std::string> compared = {
    {"Location",
     "SELECT [Name], [Enabled], [SymbolTypeId], [Color], [GEIcon], [Easting], [Northing], [Elevation], "
     "[CollarElevation], [TotalDepth] FROM [Location] ORDER BY [Name]"},
    {"Orientation",
     "SELECT L.[Name], a.[Depth], a.[Azimuth], a.[Inclination] FROM [Orientation] a INNER JOIN [Location] L ON "
     "a.BhId=L.BhId ORDER BY 1, 2"},
    {"Interval",
     "SELECT L.[Name], t.[Name], a.[Depth1], a.[Depth2], a.[Value] FROM ([Interval] a INNER JOIN [Location] L ON "
     "a.BhId=L.BhId) INNER JOIN [IntervalType] t ON a.IntervalTypeId=t.IntervalTypeId ORDER BY 1, 2, 3"},
    {"IText",
     "SELECT L.[Name], t.[Name], a.[Depth1], a.[Depth2], a.[Value] FROM ([IText] a INNER JOIN [Location] L ON "
     "a.BhId=L.BhId) INNER JOIN [ITextType] t ON a.ITextTypeId=t.ITextTypeId ORDER BY 1, 2, 3"},
    {"TmInterval",
     "SELECT L.[Name], t.[Name], a.[Depth1], a.[Depth2], a.[SampleDate], a.[Value] FROM ([TmInterval] a INNER JOIN "
     "[Location] L ON a.BhId=L.BhId) INNER JOIN [TmIntervalType] t ON a.TmIntervalTypeId=t.TmIntervalTypeId ORDER BY "
     "1, 2, 3, 5"},
    {"Point",
     "SELECT L.[Name], t.[Name], a.[Depth], a.[Value] FROM ([Point] a INNER JOIN [Location] L ON a.BhId=L.BhId) "
     "INNER JOIN [PointType] t ON a.PointTypeId=t.PointTypeId ORDER BY 1, 2, 3"},
    {"PText",
     "SELECT L.[Name], t.[Name], a.[Depth], a.[Value] FROM ([PText] a INNER JOIN [Location] L ON a.BhId=L.BhId) "
     "INNER JOIN [PTextType] t ON a.PTextTypeId=t.PTextTypeId ORDER BY 1, 2, 3"},
    {"Lithology",
     "SELECT L.[Name], a.[Depth1], a.[Depth2], t.[Name], a.[Comment] FROM ([Lithology] a INNER JOIN [Location] L ON "
     "a.BhId=L.BhId) INNER JOIN [LithType] t ON a.LithTypeId=t.LithTypeId ORDER BY 1, 2"},
    {"Stratigraphy",
     "SELECT L.[Name], a.[Depth1], a.[Depth2], t.[Name] FROM ([Stratigraphy] a INNER JOIN [Location] L ON "
     "a.BhId=L.BhId) INNER JOIN [StratType] t ON a.StratTypeId=t.StratTypeId ORDER BY 1, 2"},
    {"LithType", "SELECT [Name], [PatternTypeId], [Background], [Foreground], [Density] FROM [LithType] ORDER BY 1"},
    {"StratType", "SELECT [Name], [PatternTypeId], [Density] FROM [StratType] ORDER BY 1"},
    {"IntervalType", "SELECT [Name] FROM [IntervalType] ORDER BY 1"},
    {"PointType", "SELECT [Name] FROM [PointType] ORDER BY 1"},
    {"tXYPair",
     "SELECT pt.[TableName], a.[SortOrder], a.[X1], a.[Y1], a.[X2], a.[Y2] FROM [tXYPair] a INNER JOIN "
     "[ProjectTables] pt ON a.ProjectTablesId=pt.ProjectTablesId ORDER BY 1, 2"},
};

// The order matters: rows that refer to a borehole or a type go before Location and the type
// tables, and tXYPair goes before ProjectTables. Deleting a parent first could break a foreign
// key.
const char* const emptied[] = {"Orientation", "Interval",  "IText",     "TmInterval",   "Point",     "PText",
                               "Lithology",   "Stratigraphy", "Location", "tXYPair",     "ProjectTables",
                               "LithType",    "StratType",  "IntervalType", "ITextType", "TmIntervalType",
                               "PointType",   "PTextType"};

// Adds lithology, stratigraphy and lookup table rows to the sample project, and holds the export,
// import and emptying steps that the tests combine.
class BlockExportTest : public ProjectDbTest {
 protected:
  void SetUp() override {
    ProjectDbTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this test the inserts
    // below would still run with no database ready.
    if (IsSkipped()) return;
    p = ov_test::Build_Sample_Project(db);
    db.Execute("INSERT INTO [LithType] ([Name], [PatternTypeId], [Background], [Foreground], [Density], "
               "[ShowInLegend]) VALUES ('Sand', 12, 255, 0, 2.1, :t)",
               {{"t", TDbValue::Boolean(true)}});
    db.Execute("INSERT INTO [StratType] ([Name], [PatternTypeId], [Density], [ShowInLegend]) VALUES ('Upper', 3, 1, :t)",
               {{"t", TDbValue::Boolean(true)}});
    // The type id is selected from LithType, so the generated key need not be known here. The
    // comment holds a CRLF on purpose: the round trip has to bring both lines back as one row.
    db.Execute(
        "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) SELECT :b, 0, 2.5, "
        "[LithTypeId], :c FROM [LithType]",
        {{"b", TDbValue::Integer(p.B1)}, {"c", TDbValue::Text("fine sand\r\nwet")}});
    db.Execute("INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) SELECT :b, 0, 7.5, "
               "[StratTypeId] FROM [StratType]",
               {{"b", TDbValue::Integer(p.A2)}});
    // 'Faults A' receives a tXYPair row below, while 'Empty' stays without rows, so the round trip
    // can check that an empty lookup table yields no block.
    db.Execute("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Faults A', 'XYPair')");
    db.Execute("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Empty', 'Contour')");
    db.Execute(
        "INSERT INTO [tXYPair] ([ProjectTablesId], [SortOrder], [X1], [Y1], [X2], [Y2]) SELECT [ProjectTablesId], 1, "
        "10, 20, 30, 40 FROM [ProjectTables] WHERE [TableName] = 'Faults A'");
    dm->OpenDatabase();
  }

  // Each query has its own ORDER BY, so the row vectors compare equal whatever order or ids the
  // import gave the rows.
  std::map<std::string, std::vector<std::string>> Snapshot() {
    std::map<std::string, std::vector<std::string>> tables;
    for (const auto& [name, sql] : compared) tables[name] = Rows(sql);
    return tables;
  }

  // Returns what the export reports, which is not the same as a file having been written: without
  // a borehole choice the text export returns true and leaves no file.
  bool Export(const TBlockExportOptions& options, bool excel) {
    Open_Load_Module(true);
    const bool written = excel ? dmLoad->XLSExport(options) : dmLoad->ASCIIExport(options);
    dmLoad.reset();
    return written;
  }

  // The block import as the import dispatch runs it, with the choices of
  // the import wizard: the pages named after their keys are mapped, and
  // the Location block's columns are found by their titles.
  void Import(const fs::path& file, bool excel) {
    ErrorObj = std::make_unique<TErrorObj>((project / "ImportError.log").string());
    ErrorObj->SetMode(elmFile);
    Open_Load_Module(true);
    std::unique_ptr<TCustomReader> reader;
    if (excel)
      reader = std::make_unique<TExcelReader>();
    else
      reader = std::make_unique<TASCIIReader>();
    // The name has to be set before GetAvailableBlocks, which looks into that file.
    reader->Set_File_Name(file.string());
    reader->GetAvailableBlocks();
    // Entries have the form key=title and are changed in place. Only the listed pages get their
    // own key as title, so "Interval" becomes "Interval=Interval"; other entries keep the title
    // the reader gave them.
    for (auto& entry : reader->ExpectedBlocks) {
      const std::string key = entry.substr(0, entry.find('='));
      for (const char* page : {"Interval", "IText", "TmInterval", "Point", "PText", "Fracture", "Vector", "Aquifer",
                               "Symbol", "Pattern", "Bitmap", "WellConstruction"})
        if (key == page) entry = key + "=" + key;
    }
    // The wizard offers the sheets the workbook has.
    if (excel)
      std::erase_if(reader->ExpectedBlocks, [&](const std::string& entry) {
        // Without a '=' find gives npos, and npos + 1 wraps to 0, so the whole entry serves as the
        // title.
        const std::string title = entry.substr(entry.find('=') + 1);
        return std::none_of(reader->AvailableBlocks.begin(), reader->AvailableBlocks.end(),
                            [&](const std::string& sheet) { return Texts_Equal(sheet, title, false); });
      });
    // The import runs unattended, so the dialog about duplicates is suppressed and the other
    // overwrite choices keep their defaults.
    TdlgOverwriteOpt duplicates;
    duplicates.SupressDlg = true;
    std::unique_ptr<TOVPrimeFactory> factory;
    if (excel)
      factory = std::make_unique<TOVPrimeExcelFactory>(reader->Path(), duplicates);
    else
      factory = std::make_unique<TOVPrimeFactory>(reader->Path(), duplicates);
    // The file through the import layer, as the import dispatch runs it:
    // every block read and checked, then all written in one transaction.
    const TImportFormat& format = Import_Format(excel ? Block_Workbook_Format : Block_Text_Format);
    TSchemaFields schema(dmLoad->Connection());
    std::vector<std::string> seen;
    TBlockImportTarget target(
        *factory, reader->ExpectedBlocks,
        [&](TOVCustomPrime& writer) {
          // The cast gives null for the writers of other blocks, which are left as they are.
          auto* location = dynamic_cast<TOVLocation*>(&writer);
          if (!location) return;
          for (TLocField& field : location->LocationLst) {
            std::string title = field.FieldName == "Name" ? "Bore" : field.FieldName == "SymbolTypeId" ? "Symbol" : field.FieldName;
            // -1 stands for a field with no column in the file. With titles Bore, Enabled, Symbol,
            // the field Name gets 0 and SymbolTypeId gets 2, while Easting stays at -1.
            field.InputFieldNo = -1;
            for (std::size_t c = 0; c < location_titles.size(); ++c)
              if (location_titles[c] == title) field.InputFieldNo = static_cast<int>(c);
          }
        },
        excel, schema);
    TImportOptions options;
    const TRawFile raw = format.Read(file.string(), options.Read);
    for (const TRawGroup& group : raw.Groups) {
      // Groups are matched to the expected entries by title and noted by key; a group that matches
      // no entry is not counted as seen.
      for (const std::string& entry : reader->ExpectedBlocks)
        if (Texts_Equal(Expected_Entry_Title(entry), group.Name, false)) {
          seen.push_back(Expected_Entry_Key(entry));
          // The titles have to be stored before Import_Raw_File runs, because the callback above
          // finds the Location columns in them.
          if (Expected_Entry_Key(entry) == "Location") location_titles = group.Titles;
        }
    }
    TImportReport report(file.string());
    const TImportOutcome outcome = Import_Raw_File(raw, target, options, *dmLoad, report);
    EXPECT_TRUE(outcome.Imported) << outcome.Reason;
    dmLoad.reset();
    // A block export holds nothing the import refuses: no error, and no
    // warning (a borehole without a collar elevation is one as it was).
    ErrorObj.reset();
    // The log is read after the reporter has been destroyed. Both searches print the whole log on
    // failure, so the refused row can be seen in the test output.
    const std::string log = ov_test::read_file(project / "ImportError.log");
    EXPECT_EQ(log.find("Error -"), std::string::npos) << log;
    EXPECT_EQ(log.find("Warning -"), std::string::npos) << log;
    blocks_read = seen;
  }

  // Column titles of the Location group in the file last imported; the position in this vector is
  // the InputFieldNo given to a field.
  std::vector<std::string> location_titles;

  // The database is closed before the deletes and opened again after them, so that the next step
  // starts from the emptied tables.
  void Empty_Project() {
    dm->CloseDatabase();
    for (const char* table : emptied) db.Execute(std::string("DELETE FROM [") + table + "]");
    dm->OpenDatabase();
  }

  // Asks the table itself, because the column is not there in every project database and the
  // expected blocks depend on it.
  bool Has_Location_Comments() {
    for (const auto& column : db.Columns("Location"))
      if (Texts_Equal(column.Name, "Comments", false)) return true;
    return false;
  }

  ov_test::TSampleProject p;
  // Block keys found by the last Import, in file order; every run replaces them.
  std::vector<std::string> blocks_read;
};

// The snapshot is taken once, before both rounds. The workbook round exports what the text round
// imported, so a value lost in the first round also shows up in the second.
TEST_P(BlockExportTest, a_whole_project_exported_as_text_and_as_a_workbook_imports_back_with_equal_tables) {
  const auto before = Snapshot();
  // Guards against a hollow success: two empty tables would compare equal too.
  ASSERT_FALSE(before.at("Lithology").empty());
  ASSERT_EQ(before.at("tXYPair").size(), 1u);
  for (const bool excel : {false, true}) {
    SCOPED_TRACE(excel ? "workbook" : "text");
    const fs::path file = project / (excel ? "Everything.xlsx" : "Everything.txt");
    ASSERT_TRUE(Export(Everything(file), excel));
    ASSERT_TRUE(fs::exists(file));
    Empty_Project();
    // Proves the tables were really emptied, so that equal rows afterwards can only come from the
    // import.
    EXPECT_TRUE(Snapshot().at("Location").empty());
    Import(file, excel);
    EXPECT_NE(std::find(blocks_read.begin(), blocks_read.end(), "tXYPair"), blocks_read.end());
    // The empty lookup table gives no block.
    EXPECT_EQ(std::find(blocks_read.begin(), blocks_read.end(), "tContour"), blocks_read.end());
    // A comment of two lines comes back as one row; a workbook cell holds
    // its line break as LF, as worksheets write line breaks.
    const auto folded = [excel](std::vector<std::string> rows) {
      // Drops the CR of each CRLF, so "a\r\nb" becomes "a\nb". Both sides are folded for the
      // workbook, while the text round must return the CRLF unchanged.
      if (excel)
        for (auto& row : rows)
          for (auto at = row.find("\r\n"); at != std::string::npos; at = row.find("\r\n", at)) row.erase(at, 1);
      return rows;
    };
    const auto after = Snapshot();
    for (const auto& [table, rows] : before) EXPECT_EQ(folded(after.at(table)), folded(rows)) << table;
  }
}

TEST_P(BlockExportTest, the_text_file_holds_the_blocks_in_order_with_titles_as_chosen) {
  const fs::path file = project / "Blocks.csv";
  TBlockExportOptions options = Everything(file);
  ASSERT_TRUE(Export(options, false));
  // The extension is the text export's own.
  const std::string text = ov_test::read_file(project / "Blocks.txt");
  std::vector<std::string> tags;
  // Finds tags that start a line and skips closing ones. With the CR at 100, "<XYPAIR>" has its
  // name from 103 and its '>' at 109, which gives a length of 109 - 100 - 3 = 6.
  for (std::size_t at = text.find("\r\n<"); at != std::string::npos; at = text.find("\r\n<", at + 2))
    if (text[at + 3] != '/') tags.push_back(text.substr(at + 3, text.find('>', at) - at - 3));
  // The first tag opens the file with no line break before it, so the loop misses it and it is put
  // in front here.
  tags.insert(tags.begin(), text.substr(1, text.find('>') - 1));
  // Every block and one lookup table; Comments only where the Location
  // table has that column.
  std::vector<std::string> expected = {
      "DIMENSIONS", "UNIT SYSTEM", "AQUIFER TYPE", "BITMAP TYPE", "LITH TYPE", "STRAT TYPE", "WELL CONST TYPE",
      "INTERVAL TYPE", "ITEXT TYPE", "TMINTERVAL TYPE", "POINT TYPE", "PTEXT TYPE", "LOCATIONS", "ORIENTATION",
      "LITHOLOGY", "STRATIGRAPHY", "WELLCONSTRUCTION", "INTERVAL", "ITEXT", "TMINTERVAL", "POINT", "PTEXT",
      "FRACTURE", "ROCKCOLOR", "VECTOR", "AQUIFER", "SYMBOL", "PATTERN", "BITMAP", "XYPAIR"};
  // XYPAIR is the last expected tag, so end() - 1 places COMMENTS just before it.
  if (Has_Location_Comments()) expected.insert(expected.end() - 1, "COMMENTS");
  EXPECT_EQ(tags, expected);
  EXPECT_NE(text.find("<LOCATIONS>\r\nBore\tEnabled\tSymbol\tColor\tGEIcon\tEasting\tNorthing\tElevation\t"
                      "CollarElevation\tTotalDepth\tdd_lon\t"),
            std::string::npos);
  // No column of the fixed ones is added again from the dictionary's
  // Location fields: the title line names each column once.
  const auto locations = text.substr(text.find("<LOCATIONS>"), text.find("</LOCATIONS>") - text.find("<LOCATIONS>"));
  // 13 skips "<LOCATIONS>" with its 11 characters and the CRLF after it, which leaves the title
  // line.
  const std::string titles = locations.substr(13, locations.find("\r\n", 13) - 13);
  // The first and last match coincide when a title occurs no more than once. The tabs on both
  // sides keep a longer title that contains the name from matching.
  for (const char* column : {"\tEasting\t", "\tdd_lon\t", "\tdd_lat\t", "\tlcs_x\t", "\tpls_description\t"})
    EXPECT_EQ(titles.find(column), titles.rfind(column)) << column << " in " << titles;
  EXPECT_NE(text.find("<XYPAIR>\r\nTableName\tSortOrder\tX1\tY1\tX2\tY2\r\nFaults A\t1\t10\t20\t30\t40\r\n</XYPAIR>"),
            std::string::npos)
      << text;

  // Only the locations, one borehole, without titles: the single block.
  TBlockExportOptions locations_only;
  locations_only.Locations = true;
  locations_only.IncludeColumnTitles = false;
  locations_only.ExportAllLogs = 1;
  locations_only.Batch = true;
  locations_only.Path = (project / "One.txt").string();
  // Export() is not used here because it opens its own load module; active_borehole must be set
  // between opening the module and exporting.
  Open_Load_Module(true);
  dmLoad->active_borehole = p.A2;
  ASSERT_TRUE(dmLoad->ASCIIExport(locations_only));
  dmLoad.reset();
  const std::string one = ov_test::read_file(project / "One.txt");
  // rfind with position 0 tests whether the text starts with this string: the first borehole row
  // follows the tag directly, with no title line between.
  EXPECT_EQ(one.rfind("<LOCATIONS>\r\nA-2\t", 0), 0u) << one;
  EXPECT_EQ(one.find("B-1"), std::string::npos);
  // The closing tag's 12 characters, the CRLF before it and the two after it make 18: the block
  // ends with an empty line.
  EXPECT_EQ(one.substr(one.size() - 18), "\r\n</LOCATIONS>\r\n\r\n");
}

// The two cases report differently: no borehole choice returns true without a file, while a
// missing file name returns false and tells the user.
TEST_P(BlockExportTest, nothing_is_written_without_a_borehole_choice_or_a_file_name) {
  TBlockExportOptions options = Everything(project / "None.txt");
  options.ExportAllLogs = 0;
  EXPECT_TRUE(Export(options, false));
  EXPECT_FALSE(fs::exists(project / "None.txt"));

  // A script that names no file: the option read gives the project folder.
  options = Everything(project.string() + "/");
  EXPECT_FALSE(Export(options, false));
  EXPECT_FALSE(Export(options, true));
  // The flags gather over all boxes shown, since the text and the Excel export each leave their
  // own message.
  bool told_text = false, told_excel = false;
  for (const TZardozBox& box : face.boxes)
    for (const std::string& line : box.lines) {
      told_text = told_text || line.find("No filename assigned, text export cancelled.") != std::string::npos;
      told_excel = told_excel || line.find("No filename assigned, Excel export cancelled.") != std::string::npos;
    }
  EXPECT_TRUE(told_text);
  EXPECT_TRUE(told_excel);
  // Counts regular files directly in the project folder, so that a file written under an
  // unexpected name would be noticed as well.
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(project)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 0u);
}

TEST_P(BlockExportTest, a_workbook_of_the_locations_has_the_comments_column_where_the_table_has_one) {
  dm->CloseDatabase();
  // The column is added only where the table lacks it, as a second ADD of the same name would
  // fail.
  if (!Has_Location_Comments()) db.Execute("ALTER TABLE [Location] ADD [Comments] MEMO");
  db.Execute("UPDATE [Location] SET [Comments] = 'first line\r\nsecond line' WHERE [BhId] = :b",
             {{"b", TDbValue::Integer(p.B1)}});
  dm->OpenDatabase();
  TBlockExportOptions options;
  options.Locations = true;
  options.Comments = true;
  options.ExportAllLogs = 2;
  options.Batch = true;
  // The name has no extension; the workbook is expected as Locations.xlsx.
  options.Path = (project / "Locations").string();
  ASSERT_TRUE(Export(options, true));
  const auto cells = ov_test::Openpyxl_Cells(project / "Locations.xlsx", project);
  ASSERT_FALSE(cells.empty());
  // The single sheet Location; the enabled boreholes B-1 and C-3.
  EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const std::string& c) { return c.find('|') == std::string::npos; }), 1);
  EXPECT_EQ(cells.front(), "Location");
  // The comments follow the fixed and coordinate columns.
  EXPECT_NE(std::find(cells.begin(), cells.end(), "Location|1|35|str|'Comments'"), cells.end());
  // Row 1 holds the titles, so the boreholes start in row 2. Column 6 is Easting, and its whole
  // number 100 is listed by openpyxl as an int.
  EXPECT_NE(std::find(cells.begin(), cells.end(), "Location|2|1|str|'B-1'"), cells.end());
  EXPECT_NE(std::find(cells.begin(), cells.end(), "Location|2|6|int|100"), cells.end());
  EXPECT_NE(std::find(cells.begin(), cells.end(), "Location|3|1|str|'C-3'"), cells.end());
  // The listing prints values with Python's repr, so the cell's LF appears as a backslash and an
  // n, which the doubled backslash here matches.
  EXPECT_NE(std::find(cells.begin(), cells.end(), "Location|2|35|str|'first line\\nsecond line'"), cells.end());

  // The text export writes the comments as their own block, a line per
  // comment line.
  options.Path = (project / "Locations.txt").string();
  ASSERT_TRUE(Export(options, false));
  const std::string text = ov_test::read_file(project / "Locations.txt");
  // B-1 gets one row for each of its two comment lines with the name repeated, and C-3, which has
  // no comment, still gets a row with an empty second field.
  EXPECT_NE(text.find("<COMMENTS>\r\nName\tComments\r\nB-1\tfirst line\r\nB-1\tsecond line\r\nC-3\t\r\n</COMMENTS>"),
            std::string::npos)
      << text;
}

// TEST_P cases run only for a suite that has been instantiated with parameters, so without this
// line none of the tests above would run.
OV_DB_PROVIDERS(BlockExportTest);

}  // namespace
