/*
 * Runs the text and workbook writers of the export against a small project database and compares
 * what lands on disk with exact text. A query function fills a TExportQuery, AdjustQry narrows it
 * to the wanted boreholes, and a writer that holds a pointer to that query turns it into pages
 * between BeginDoc and EndDoc. One exported text file is also read back through TASCIIReader, and
 * the workbook is checked through openpyxl. The last test covers the question asked before an
 * existing file is replaced.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "database/outfo.h"
#include "database/project_questions.h"
#include "database/project_db_fixture.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/exchange/export_writers.h"
#include "import_export/exchange/import_readers.h"
#include "exchange_fixture.h"

namespace {

namespace fs = std::filesystem;
using ov_test::ProjectDbTest;

// The block SELECTs of the export, one clause a line, as the export
// drivers fill them.
void Interval_Query(TExportQuery& q) {
  q.wrkName = "Interval";
  // The list has to stay SELECT, FROM, ORDER BY, one clause per element, because the borehole
  // filter is inserted between the second and the third. The ORDER BY numbers count the selected
  // columns: Bore, then Type, then Depth1, which puts B-1 Copper ahead of B-1 Gold in the expected
  // pages.
  q.SQL = {"SELECT L.[Name] as [Bore], it.[Name] as [Type], a1.[Depth1], a1.[Depth2], a1.[Value]",
           " FROM ([Interval] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId))  INNER JOIN [IntervalType] it ON "
           "(a1.IntervalTypeId=it.IntervalTypeId)",
           " ORDER BY 1, 2, 3"};
  q.fldlst = "Depth1,Depth2,Value";
  q.hasXYZ = true;
  q.isAPoint = false;
  q.Reccnt = "SELECT Count(*) From [Interval]";
}

void Lithology_Query(TExportQuery& q) {
  q.wrkName = "Lithology";
  q.SQL = {"SELECT L.[Name] as [Bore], a1.[Depth1], a1.[Depth2], lt.[Name] as [Lithology], a1.[Comment]",
           " FROM ([Lithology] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId))  INNER JOIN [LithType] lt ON "
           "(a1.LithTypeId=lt.LithTypeId)",
           " ORDER BY 1, 2, 3"};
  q.fldlst = "Depth1,Depth2,Comment,LithType";
  q.hasXYZ = true;
  q.Reccnt = "SELECT Count(*) From [Lithology]";
}

class BlockWriterTest : public ProjectDbTest {
 protected:
  void SetUp() override {
    ProjectDbTest::SetUp();
    // A skip raised in the base SetUp ends only that function, so this one has to stop by itself
    // before it touches the database.
    if (IsSkipped()) return;
    p = ov_test::Build_Sample_Project(db);
    db.Execute("INSERT INTO [LithType] ([Name], [ShowInLegend]) VALUES ('Sand', :t)", {{"t", TDbValue::Boolean(true)}});
    // The SELECT has no WHERE and so adds one Lithology row for each LithType row. The read-back
    // test counts on there being just one: its three memo lines must come back as three text
    // lines.
    db.Execute(
        "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment], [X1], [Y1], [Z1], [X2], [Y2], "
        "[Z2]) SELECT :b, 0, 2.5, [LithTypeId], :c, 0, 0, 0, 0, 0, -2.5 FROM [LithType]",
        {{"b", TDbValue::Integer(p.B1)}, {"c", TDbValue::Text("fine sand\r\nwet\r\nsmells of sulphur")}});
  }
  fs::path out(const std::string& name) const { return project / name; }

  // The text document of one block page.
  std::string Text_Export(void (*fill)(TExportQuery&), bool xyz, bool all, const std::string& id = {},
                          bool titles = true) {
    TExportQuery q(db);
    fill(q);
    {
      TASCIIWriter writer(xyz, &q, id, all);
      // One test exports several times to the same export.txt, so the writer must replace the file
      // without asking. The overwrite test at the end leaves this flag unset and gets the
      // question.
      writer.Batch_Mode = true;
      writer.IncludeTitles = titles;
      writer.SetPath(out("export.csv").string());
      writer.BeginDoc();
      // The filter must be in the SQL before the page is written. The same xyz, all and id go to
      // the writer and to the query, so that both describe the same page.
      q.AdjustQry(xyz, all, id);
      writer.OpenPage();
      writer.WritePage();
      writer.ClosePage();
      writer.EndDoc();
      // The path was given as export.csv; the text writer puts its own .txt extension in place of
      // it.
      EXPECT_EQ(writer.Filename(), out("export.txt").string());
    }
    // The inner block has ended by now, so the writer is destroyed before its file is read.
    return ov_test::read_file(out("export.txt"));
  }

  ov_test::TSampleProject p;
};

TEST_P(BlockWriterTest, a_text_page_is_a_tagged_block_of_tab_separated_rows) {
  // With all set, the disabled borehole A-2 is listed too; the next export drops it.
  EXPECT_EQ(Text_Export(Interval_Query, false, true),
            "<INTERVAL>\r\nBore\tType\tDepth1\tDepth2\tValue\r\n"
            "A-2\tGold\t0\t10\t4\r\n"
            "B-1\tCopper\t0\t5\t0.25\r\nB-1\tGold\t0\t5\t1.5\r\nB-1\tGold\t5\t10\t2.5\r\n"
            "C-3\tGold\t2\t4\t0.6\r\n</INTERVAL>\r\n\r\n");
  // Only the enabled boreholes, without titles; one borehole by its id.
  EXPECT_EQ(Text_Export(Interval_Query, false, false, {}, false),
            "<INTERVAL>\r\nB-1\tCopper\t0\t5\t0.25\r\nB-1\tGold\t0\t5\t1.5\r\nB-1\tGold\t5\t10\t2.5\r\n"
            "C-3\tGold\t2\t4\t0.6\r\n</INTERVAL>\r\n\r\n");
  // A-2 is the borehole that the Enabled filter has just left out. Asking for it by id still
  // returns its row, so the id replaces that filter and is not added to it.
  EXPECT_EQ(Text_Export(Interval_Query, false, false, std::to_string(p.A2), false),
            "<INTERVAL>\r\nA-2\tGold\t0\t10\t4\r\n</INTERVAL>\r\n\r\n");
}

TEST_P(BlockWriterTest, xyz_columns_are_made_absolute_from_the_ground_or_the_collar) {
  // No DepthsMeasure entry: Z from the ground elevation (B-1: 50), and the
  // progress window says so.
  const std::string ground = Text_Export(Interval_Query, true, false, std::to_string(p.B1));
  EXPECT_NE(ground.find("Bore\tType\tDepth1\tDepth2\tValue\tX-Top\tY-Top\tZ-Top\tX-Base\tY-Base\tZ-Base\r\n"),
            std::string::npos)
      << ground;
  // The interval runs from 5 to 10 below a ground level of 50, so Z-Top is 50 - 5 = 45 and Z-Base
  // is 50 - 10 = 40. X and Y stay at 100 and 200 for both ends.
  EXPECT_NE(ground.find("B-1\tGold\t5\t10\t2.5\t100\t200\t45\t100\t200\t40\r\n"), std::string::npos) << ground;
  bool told = false;
  for (const auto& box : face.lines)
    told = told || box == "No 'DepthsMeasure' found for 'Interval', measured from Elevation value assumed.";
  EXPECT_TRUE(told);

  db.Execute("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', 'Interval', '1')");
  const std::string collar = Text_Export(Interval_Query, true, false, std::to_string(p.B1));
  // With the entry set to 1 the same depths give 46 and 41, one higher than before, because they
  // now count from the collar at 51.
  EXPECT_NE(collar.find("B-1\tGold\t5\t10\t2.5\t100\t200\t46\t100\t200\t41\r\n"), std::string::npos) << collar;
}

TEST_P(BlockWriterTest, a_memo_of_three_lines_gives_three_text_lines_and_the_file_reads_back) {
  const std::string text = Text_Export(Lithology_Query, false, true);
  // A line break in the Comment column starts a new text line that repeats the other columns, so
  // each line is a complete row by itself.
  EXPECT_NE(text.find("B-1\t0\t2.5\tSand\tfine sand\r\nB-1\t0\t2.5\tSand\twet\r\nB-1\t0\t2.5\tSand\tsmells of sulphur\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");  // plain ASCII: no byte-order mark

  // The error object is set up before the reader runs, so that faults met while reading can be
  // counted, and it is dropped only after the count has been checked.
  ErrorObj = std::make_unique<TErrorObj>((project / "ImportError.log").string());
  TASCIIReader reader;
  reader.Set_File_Name(out("export.txt").string());
  reader.GetAvailableBlocks();
  ASSERT_TRUE(reader.FindBlock("Lithology"));
  ASSERT_TRUE(reader.NextBlock());
  EXPECT_EQ(reader.Block().Title, "Lithology");
  EXPECT_EQ(reader.Block().ColTitles, (std::vector<std::string>{"Bore", "Depth1", "Depth2", "Lithology", "Comment"}));
  EXPECT_EQ(reader.Block().LineCount(), 3);
  // Row and column count from 0: the third memo line in the fifth column.
  EXPECT_EQ(reader.Block().Cell(2, 4), "smells of sulphur");
  EXPECT_EQ(ErrorObj->ErrorCount, 0);
  ErrorObj.reset();
}

void Rock_Color_Query(TExportQuery& q) {
  q.wrkName = "RockColor";
  q.SQL = {"SELECT L.[Name] as [Bore], a1.[Depth1], a1.[Depth2], a1.[Color], a1.[ColorText]",
           "  FROM [RockColor] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId)", " ORDER BY 1, 2, 3"};
  q.hasXYZ = false;
  q.Reccnt = "SELECT Count(*) From [RockColor]";
}

TEST_P(BlockWriterTest, tabs_and_line_breaks_inside_a_text_value_stay_in_its_cell) {
  // The value holds a tab, a CRLF pair and a lone LF. Each of them becomes one space, the pair
  // included, whereas the Comment memo of a Lithology page is split into lines.
  db.Execute("INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color], [ColorText]) VALUES (:b, 1, 2, 255, :t)",
             {{"b", TDbValue::Integer(p.B1)}, {"t", TDbValue::Text("red\tbrown\r\nmottled\nspots")}});
  const std::string text = Text_Export(Rock_Color_Query, false, true);
  // The search text starts with the line break before the row and ends with the closing tag, which
  // proves that the value produced one line and no more.
  EXPECT_NE(text.find("\r\nB-1\t1\t2\t255\tred brown mottled spots\r\n</ROCKCOLOR>"), std::string::npos) << text;
}

TEST_P(BlockWriterTest, characters_beyond_ascii_make_the_file_utf8_with_a_byte_order_mark) {
  db.Execute("UPDATE [Location] SET [Name] = 'Bohrung Ö-1' WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.B1)}});
  const std::string text = Text_Export(Interval_Query, false, true);
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(text.find("Bohrung Ö-1\tGold"), std::string::npos);
}

TEST_P(BlockWriterTest, the_borehole_filter_goes_after_the_from_line) {
  const struct {
    bool all;
    std::string id;
    std::string where;
  } cases[] = {{true, "", ""},
               {false, "7", " WHERE L.[BhId] = 7"},
               {false, "", " WHERE L.[Enabled] = " + std::string(Server() ? "1" : "-1")}};
  // With all set nothing is inserted; otherwise an id wins, and an empty id means the enabled
  // boreholes. True is written 1 on a server database and -1 on the others.
  for (const auto& c : cases) {
    TExportQuery q(db);
    Interval_Query(q);
    q.AdjustQry(false, c.all, c.id);
    ASSERT_EQ(q.SQL.size(), c.where.empty() ? 3u : 4u);
    // Index 2 lies after SELECT and FROM and before ORDER BY, the only place where a WHERE clause
    // is valid here.
    if (!c.where.empty()) EXPECT_EQ(q.SQL[2], c.where);
  }
  TExportQuery bad(db);
  Interval_Query(bad);
  // The id goes into the SQL as plain text (7 gives "= 7"), so anything that is not a number has
  // to be refused with an exception.
  EXPECT_THROW(bad.AdjustQry(false, false, "1 OR 1=1"), EOvError);
}

TEST_P(BlockWriterTest, a_workbook_has_one_sheet_per_page_with_native_values_as_openpyxl_reads_them) {
  TExportQuery q(db);
  TExcelWriter writer(true, &q, "", true);
  writer.Batch_Mode = true;
  writer.SetPath(out("export").string());
  writer.BeginDoc();
  // The sheet takes its name from the query, so wrkName has to be set before OpenPage.
  q.wrkName = "Unit System";
  writer.OpenPage();
  TExportUnits units;
  units.CoordType = XY_LCS_Meters;
  units.ZUnits = Linear_Meters;
  units.LcsLon = 12.5;
  units.UTMZone = -33;
  writer.WriteUnitsPg(units);
  writer.ClosePage();
  q.wrkName = "Dimensions";
  writer.OpenPage();
  TOutfo dimensions;
  dimensions.X_Min = -10.5;
  dimensions.x_nodes = 22;
  writer.WriteDimPage(dimensions);
  writer.ClosePage();
  Lithology_Query(q);
  writer.OpenPage();
  writer.WritePage();
  writer.ClosePage();
  // Filling the query again replaces the whole SQL list, which is what lets one query object serve
  // several pages.
  Interval_Query(q);
  q.AdjustQry(true, true, "");
  writer.OpenPage();
  writer.WritePage();
  writer.ClosePage();
  writer.EndDoc();
  ASSERT_TRUE(fs::exists(out("export.xlsx")));

  const auto cells = ov_test::Openpyxl_Cells(out("export.xlsx"), project);
  auto has = [&](const std::string& line) { return std::find(cells.begin(), cells.end(), line) != cells.end(); };
  ASSERT_FALSE(cells.empty());
  // Entries read sheet, row, column, type and value, counted from 1 with the titles in row 1.
  // Interval row 3 is therefore the second record, B-1 Copper from 0 to 5: Z-Top is 50 - 0 = 50
  // and Z-Base is 50 - 5 = 45. The memo stays in a single cell here, with its CRLF pairs reduced
  // to LF.
  for (const char* line :
       {"Unit System", "Dimensions", "Lithology", "Interval", "Unit System|1|1|str|'Coordinate Type'",
        "Unit System|2|1|str|'XY_LCS_Meters'", "Unit System|2|2|str|'Linear_Meters'", "Unit System|2|3|float|12.5",
        "Unit System|2|7|int|-33", "Dimensions|1|10|str|'X-Nodes'", "Dimensions|2|1|float|-10.5",
        "Dimensions|2|10|int|22", "Lithology|1|5|str|'Comment'", "Lithology|2|1|str|'B-1'", "Lithology|2|3|float|2.5",
        "Lithology|2|5|str|'fine sand\\nwet\\nsmells of sulphur'", "Interval|1|6|str|'X-Top'",
        "Interval|3|1|str|'B-1'", "Interval|3|5|float|0.25", "Interval|3|8|int|50", "Interval|3|11|int|45"})
    EXPECT_TRUE(has(line)) << line;
  EXPECT_EQ(cells.front(), "Unit System");
}

// The window asks the overwrite question in its message box.
TMessageAnswer ask_in_message_box(const TMessageRequest& question) { return Show_Message_Request(question); }

TEST_P(BlockWriterTest, an_existing_file_is_replaced_only_when_the_user_agrees) {
  ov_test::write_file(out("export.txt"), "keep me");
  TExportQuery q(db);
  TASCIIWriter writer(false, &q, "", true);
  writer.SetPath(out("export.txt").string());
  // Without the window nobody can agree: the default No stands.
  messages.answers = {TMessageAnswer::Yes};
  EXPECT_THROW(writer.BeginDoc(), EExportError);
  EXPECT_EQ(ov_test::read_file(out("export.txt")), "keep me");

  Set_Project_Question(&ask_in_message_box);
  // The question handler outlives the test body, so a destructor clears it on every way out,
  // including the early return of a failed ASSERT.
  struct TEnd {
    ~TEnd() { Set_Project_Question(nullptr); }
  } end;
  messages.answers = {TMessageAnswer::No};
  try {
    writer.BeginDoc();
    FAIL() << "no refusal";
  } catch (const EExportError& error) {
    // The text is compared as well as the type, which is why this attempt uses try and catch. The
    // message separates its sentence from the path with a bare CR.
    EXPECT_EQ(std::string(error.what()), "Existing text file was not overwritten: \r" + out("export.txt").string());
  }
  messages.answers = {TMessageAnswer::Cancel};
  EXPECT_THROW(writer.BeginDoc(), EExportError);
  EXPECT_EQ(ov_test::read_file(out("export.txt")), "keep me");
  ASSERT_FALSE(messages.seen.empty());
  EXPECT_EQ(messages.seen.front().title, "Overwrite Warning");

  messages.answers = {TMessageAnswer::Yes};
  // The writer that was refused three times is used again: a refusal leaves it able to start the
  // document later.
  ASSERT_NO_THROW(writer.BeginDoc());
  writer.EndDoc();
  EXPECT_EQ(messages.seen.size(), 4u);
  // No page was written, so the test asks only that the old content is gone.
  EXPECT_NE(ov_test::read_file(out("export.txt")), "keep me");
}

OV_DB_PROVIDERS(BlockWriterTest);

}  // namespace
