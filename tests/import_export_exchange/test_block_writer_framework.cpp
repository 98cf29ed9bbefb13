/*
 * Sends small in-memory blocks through the import layer into a sample project and checks the
 * stored rows, the error log and the returned outcome. A block is built as raw rows, given to a
 * target over a writer factory, checked row by row and written, and the result is read back with
 * SQL. The factory carries state from one block to the next, such as skipped or renamed boreholes
 * and known type names, so the order of the imports within a test matters. Penetrometer lines and
 * wide tables take paths of their own beside the common helper. The last tests need no project and
 * cover cell parsing, field maps and answer codes.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "import_export/dispatch/block_import_target.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/blocks/prime_factory.h"
#include "import_export/exchange/blocks/wide_writers.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "import_export/exchange/error_obj.h"
#include "core/text_conversions.h"
#include "import_export/loader/load_dm.h"
#include "platform/text_lines.h"

namespace {

using ov_test::ManagerProjectTest;
using Lines = std::vector<std::vector<std::string>>;

// A file of one block named after its key, as the text reader hands it
// over: rows from line 2 on, each cell without the blanks at its ends.
TRawFile Block_File(const std::string& key, const Lines& lines, const std::vector<std::string>& titles = {}) {
  TRawFile file;
  file.File = "/data/blocks.txt";
  TRawGroup group;
  group.Name = key;
  group.Line = 1;
  group.Titles = titles;
  int line = titles.empty() ? 2 : 3;
  for (const auto& cells : lines) {
    TRawRow row(line++);
    for (const std::string& cell : cells) row.Add(Trim_View(cell));
    group.Rows.push_back(std::move(row));
  }
  file.Groups.push_back(std::move(group));
  return file;
}

// A block as the workbook reader hands it over (empty cells kept in place).
void Fill(TInputBlock& block, const std::string& key, const Lines& lines) {
  block.Clear();
  block.Title = key;
  // Marks the first line as data; these blocks carry no title row.
  block.hasColTitles = false;
  TWorkbookRange range;
  range.Rows = static_cast<int>(lines.size());
  // The range is a full rectangle as wide as the longest line. Cells are pushed row by row, so a
  // shorter line must be padded or the cells of the following lines would move to wrong columns.
  for (const auto& line : lines) range.Columns = std::max(range.Columns, static_cast<int>(line.size()));
  for (const auto& line : lines)
    for (int c = 0; c < range.Columns; ++c) {
      TWorkbookCell cell;
      // A cell that is empty and one past the end of its line are both pushed as a default cell,
      // so the cells after it keep their column.
      if (c < static_cast<int>(line.size()) && !line[static_cast<std::size_t>(c)].empty()) {
        cell.Kind = TWorkbookCell::TKind::Text;
        cell.Text = line[static_cast<std::size_t>(c)];
      }
      range.Cells.push_back(cell);
    }
  block.AddVarArray(range);
}

// The answers a user would give in the "Duplicate Borehole" window.
TDuplicateBoreholeRequest last_request;
// SetUp resets answer_for_all and dialogs_shown but not this answer, so a test that expects the
// duplicate question has to set it before importing.
TOverWriteOption next_answer = owoSkip;
bool answer_for_all = false;
int dialogs_shown = 0;
// Stands in for the window. The request is copied before the answer is filled in, so last_request
// holds what the import proposed, for example the new name "A-2_1", and not the option chosen
// here.
void Answer(TDuplicateBoreholeRequest& request) {
  ++dialogs_shown;
  last_request = request;
  request.Option = next_answer;
  request.ApplyToAll = answer_for_all;
}

// Opens the load module and an error log on the sample project, and answers the duplicate question
// through Answer. ErrorObj, dmLoad and the dialog hook are globals, so TearDown clears them before
// the base class closes the project.
class BlockWriterFramework : public ManagerProjectTest {
 protected:
  void SetUp() override {
    ManagerProjectTest::SetUp();
    // A skipped test leaves the module and the log unopened. googletest still calls TearDown,
    // whose resets then act on empty pointers.
    if (IsSkipped()) return;
    Open_Load_Module(true);
    ErrorObj = std::make_unique<TErrorObj>((project / "ImportError.log").string());
    ErrorObj->SetMode(elmFile);
    dialogs_shown = 0;
    answer_for_all = false;
    // The hook outlives the fixture object; without the matching reset in TearDown, a later test
    // would get its answers from here.
    Set_Duplicate_Borehole_Dialog(&Answer);
  }
  void TearDown() override {
    Set_Duplicate_Borehole_Dialog(nullptr);
    ErrorObj.reset();
    dmLoad.reset();
    ManagerProjectTest::TearDown();
  }
  std::string log_text() {
    // The log is read outside file mode, and file mode is set again afterwards, so a test can look
    // at the log between two imports. This function removes nothing from the file, so a search may
    // also match a message of an earlier import; the tests look for texts that differ from import
    // to import.
    ErrorObj->SetMode(elmScreen);
    const auto file = project / "ImportError.log";
    const std::string text = std::filesystem::exists(file) ? ov_test::read_file(file) : std::string();
    ErrorObj->SetMode(elmFile);
    return text;
  }
  // The block through the import layer as the block import runs it: its
  // rows read by the writer's fields and checked, then written in one
  // transaction, or none of them.
  TImportOutcome Import(TOVPrimeFactory& factory, const std::string& key, const Lines& lines,
                        const TImportOptions& options = {}, const std::vector<std::string>& titles = {}) {
    // The group is named after the key and the target maps the key to that same name, so the
    // spelling a test passes, such as "LOCATION" or "pointtype", is the one the factory has to
    // match. The factory belongs to the caller and keeps what it learned for the next call.
    const TRawFile file = Block_File(key, lines, titles);
    TSchemaFields schema(dmLoad->Connection());
    TBlockImportTarget target(factory, {key + "=" + key}, nullptr, false, schema);
    // The report lives only for this call, so tests that use this helper look for refusals in the
    // log or in the outcome's Reason.
    TImportReport report(file.File);
    return Import_Raw_File(file, target, options, *dmLoad, report);
  }
  // With skip_bad_rows left false, one row that does not read refuses the whole block; with true,
  // the other rows are written and the outcome counts the skipped ones.
  static TImportOptions Options(TExistingData existing, bool skip_bad_rows = false) {
    TImportOptions options;
    options.Existing_Data = existing;
    options.Skip_Bad_Rows = skip_bad_rows;
    return options;
  }
  // Holds the duplicate answers shared by the factories built on it. An answer given for all
  // boreholes stays in effect here, so a test that wants to be asked again needs another object.
  TdlgOverwriteOpt dup;
};


TEST_P(BlockWriterFramework, location_lines_become_boreholes_with_their_symbol_icon_and_blank_values) {
  TOVPrimeFactory factory(project.string(), dup);
  // The symbol cell may carry its colour: "3/255" is stored as symbol 3 and colour 255, and the
  // separate colour cell "0" after it does not override that. In the second line, "yes" reads as
  // true and a blank icon becomes 1, as -2 does.
  const Lines lines = {{"N-1", "1", "3/255", "0", "-2", "10.5", "20", "5"},
                       {"N-2", "yes", "0", "0", "", "", "30", "6"},
                       {"", "1", "1", "", "", "1", "1", "1"}};
  // A line without a name refuses the block, and nothing is written.
  const TImportOutcome refused = Import(factory, "LOCATION", lines);
  EXPECT_FALSE(refused.Imported);
  EXPECT_EQ(Count("Location", "[Name] LIKE 'N-%'"), 0);
  const std::string log = log_text();
  EXPECT_NE(log.find("1 row of blocks.txt cannot be read"), std::string::npos) << log;
  EXPECT_NE(log.find("blocks.txt, line 4, column 1 (Name): \"\" is empty, and the field needs a value"),
            std::string::npos)
      << log;
  // Skipping it writes the others: a blank easting stays blank (no longer a
  // "bad" value that disables the borehole), symbol 0 is 14, icon -2 is 1.
  TOVPrimeFactory again(project.string(), dup);
  // The same lines with bad rows skipped: the nameless third line is counted in Rows_Skipped and
  // the two others are stored.
  const TImportOutcome imported = Import(again, "LOCATION", lines, Options(TExistingData::Skip, true));
  EXPECT_TRUE(imported.Imported);
  EXPECT_EQ(imported.Rows_Skipped, 1u);
  EXPECT_EQ(Rows("SELECT [Name], [Enabled], [SymbolTypeId], [Color], [GEIcon], [Easting], [Northing], [Elevation] "
                 "FROM [Location] WHERE [Name] LIKE 'N-%' ORDER BY [Name]"),
            (std::vector<std::string>{"N-1|True|3|255|1|10.5|20|5", "N-2|True|14|0|1||30|6"}));
  EXPECT_NE(log_text().find("Rows skipped"), std::string::npos);
}

// Gives four lines with one fault or more each, and expects each fault to be logged with its place
// while no line is stored.
TEST_P(BlockWriterFramework, location_cells_that_do_not_read_are_refused_never_coerced) {
  TOVPrimeFactory factory(project.string(), dup);
  const TImportOutcome outcome =
      Import(factory, "Location",
             {{"N-1", "perhaps", "3", "0", "1", "523200,00", "20", "5"},
              {"N-2", "1", "3/Nocolour", "0", "1", "1", "2", "3"},
              {std::string(81, 'x'), "1", "3", "0", "1", "1", "2", "3"},
              {"N-4", "1", "3", "0", "1", "four point three", "2", "3"}});
  EXPECT_FALSE(outcome.Imported);
  EXPECT_EQ(Count("Location", "[Name] LIKE 'N-%'"), 0);
  const std::string log = log_text();
  for (const char* refusal :
       {"line 2, column 2 (Enabled): \"perhaps\" is neither true nor false",
        "line 2, column 6 (Easting): \"523200,00\" is not a number (the file's decimal separator is \".\")",
        "line 3: the colour \"Nocolour\" is neither a colour's name nor its number",
        "line 4, column 1 (Name): \"xxx", "is longer than the 80 characters the field holds",
        "line 5, column 6 (Easting): \"four point three\" is not a number"})
    EXPECT_NE(log.find(refusal), std::string::npos) << refusal << "\n" << log;
  // Rows are counted here, not faults: five faults on four lines make 4.
  EXPECT_NE(log.find("4 rows of blocks.txt cannot be read"), std::string::npos) << log;
}

TEST_P(BlockWriterFramework, a_skipped_duplicate_is_skipped_by_every_later_block_and_a_new_name_takes_its_lines) {
  TOVPrimeFactory factory(project.string(), dup);
  next_answer = owoSkip;
  answer_for_all = true;
  // B-1 and C-3 both exist in the project. The answer to B-1 is given for all, so C-3 is skipped
  // without a second question, and dialogs_shown stays at 1.
  Import(factory, "Location", {{"B-1", "1", "14", "0", "1", "999", "999", "0"}, {"C-3", "1", "14", "0", "1", "9", "9", "0"}});
  EXPECT_EQ(dialogs_shown, 1);  // "Apply for Any Remaining Duplicate Boreholes"
  EXPECT_TRUE(dup.SupressDlg);
  // The easting of 999 from the file was not taken; the project's 100 is still there.
  EXPECT_EQ(Rows("SELECT [Easting] FROM [Location] WHERE [Name] = 'B-1'"), (std::vector<std::string>{"100"}));
  // A borehole neither in the project nor in the file refuses the block.
  EXPECT_FALSE(Import(factory, "Comments", {{"B-1", "not written"}, {"Z-9", "no such borehole"}}).Imported);
  EXPECT_NE(log_text().find("blocks.txt, line 3: the borehole \"Z-9\" is neither in the project nor in the file's "
                            "Location block"),
            std::string::npos)
      << log_text();
  // The skipped borehole's lines are passed over without a word.
  EXPECT_TRUE(Import(factory, "Comments", {{"B-1", "not written"}}).Imported);
  EXPECT_EQ(Rows("SELECT [Comments] FROM [Location] WHERE [Name] = 'B-1'"), (std::vector<std::string>{""}));

  // SupressDlg is set in dup by now, so fresh options and a fresh factory are needed for the
  // question to come up again.
  TdlgOverwriteOpt create;
  TOVPrimeFactory second(project.string(), create);
  next_answer = owoCreateNew;
  answer_for_all = false;
  Import(second, "Location", {{"A-2", "1", "14", "0", "1", "7", "8", "0"}});
  EXPECT_EQ(last_request.NewName, "A-2_1");
  // The file still says A-2, but the second factory remembers that its A-2 became A-2_1. The three
  // comments therefore go to the new borehole, joined by line breaks in file order, while the
  // project's own A-2 keeps easting 300 and an empty comment.
  Import(second, "Comments", {{"A-2", "first"}, {"A-2", "second"}, {"A-2", "third"}});
  EXPECT_EQ(Rows("SELECT [Name], [Easting], [Comments] FROM [Location] WHERE [Name] LIKE 'A-2%' ORDER BY [Name]"),
            (std::vector<std::string>{"A-2|300|", "A-2_1|7|first\r\nsecond\r\nthird"}));
}

TEST_P(BlockWriterFramework, replace_and_update_rewrite_the_borehole_that_exists) {
  TOVPrimeFactory factory(project.string(), dup);
  next_answer = owoReplace;
  Import(factory, "Location", {{"B-1", "1", "14", "0", "1", "1", "2", "3"}});
  // Replacing B-1 also removes the data stored under it, here its intervals, and not only its
  // Location row.
  EXPECT_EQ(Count("Interval", "[BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}}), 0);
  // Its positions were computed with the file, in its transaction.
  EXPECT_EQ(Rows("SELECT [Easting], [NeedXYZCalc] FROM [Location] WHERE [Name] = 'B-1'"), (std::vector<std::string>{"1|False"}));
  // An update writes what the line gives; blank and missing cells keep the
  // borehole's values.
  next_answer = owoUpdate;
  // The line ends after its sixth cell, so Northing and Elevation are missing and Enabled is
  // blank. Only Easting changes, to 55; elevation 10 and True stay as they were.
  Import(factory, "Location", {{"C-3", "", "", "", "", "55"}});
  EXPECT_EQ(Rows("SELECT [Easting], [Northing], [Elevation], [Enabled] FROM [Location] WHERE [Name] = 'C-3'"),
            (std::vector<std::string>{"55|0|10|True"}));
  // Neither answer added a borehole: the replaced and the updated one still count among the
  // project's three.
  EXPECT_EQ(Count("Location"), 3);
}

TEST_P(BlockWriterFramework, penetrometer_lines_give_boreholes_and_pressure_points) {
  TOVPrimePenFactory factory(project.string(), dup, "Cone Pressure", 0.5);
  TInputBlock block;
  // Readings start in the fourth cell at depth 0 and go on in steps of 0.5: 0 at 0, 5 at 0.5, 0 at
  // 1, 8 at 1.5 and 0 at 2. The zeros give no point, so the last reading, at 1.5, sets the total
  // depth. The third cell "N=7" names the borehole "N  7".
  Fill(block, "Location", {{"0.1", "x", "N=7", "0", "5", "0", "8", "0"}});
  // This writer takes a TInputBlock directly through SaveBlock, without the row checks and outcome
  // of the Import helper.
  factory.MakePenLocation("Location")->SaveBlock(block);
  EXPECT_EQ(factory.MakePenLocation("Comments"), nullptr);
  EXPECT_EQ(Rows("SELECT [Name], [TotalDepth] FROM [Location] WHERE [Name] LIKE 'N%'"),
            (std::vector<std::string>{"N  7|1.5"}));
  EXPECT_EQ(Rows("SELECT p.[Depth], p.[Value] FROM [Point] p INNER JOIN [PointType] t ON p.[PointTypeId] = "
                 "t.[PointTypeId] WHERE t.[Name] = 'Cone Pressure' ORDER BY 1"),
            (std::vector<std::string>{"0.5|5", "1.5|8"}));
}

// Looks writers up in two factories. A key without a writer yields a null pointer and not an
// exception, so callers have to test the result. The two factories differ: Comments has a writer
// for text files and none for workbooks.
TEST_P(BlockWriterFramework, keys_are_matched_ignoring_case_and_a_key_without_writer_makes_none) {
  TOVPrimeExcelFactory excel(project.string(), dup);
  TOVPrimeFactory text(project.string(), dup);
  EXPECT_NE(dynamic_cast<TOVLocation*>(text.MakePrimitive("location").get()), nullptr);
  EXPECT_NE(dynamic_cast<TOVComments*>(text.MakePrimitive("COMMENTS").get()), nullptr);
  EXPECT_EQ(excel.MakePrimitive("Comments"), nullptr);
  EXPECT_EQ(text.MakePrimitive("Photos"), nullptr);
  // A block of a key no writer serves is left out, and a file of nothing
  // else imports nothing.
  const TImportOutcome outcome = Import(text, "Photos", {{"B-1", "x.png"}});
  EXPECT_FALSE(outcome.Imported);
  EXPECT_EQ(outcome.Reason, "blocks.txt holds nothing this import takes.");
}

TEST_P(BlockWriterFramework, dimensions_and_units_change_the_project_once_the_import_is_in) {
  Outfo = std::make_shared<TOutfo>();
  // A count that differs from the file's empty node cells, so that the check further down can tell
  // a kept value from one that was overwritten.
  Outfo->x_nodes = 41;
  TOVPrimeFactory factory(project.string(), dup);
  // Applies to the vertical values only: -100 becomes -30.48 and the spacing 5 becomes 1.524, kept
  // as 1.52, while 1000 and -50 in X and Y stay as given.
  factory.DepthMultiplier = 0.3048;
  EXPECT_TRUE(Import(factory, "Dimensions", {{"0", "1000", "25", "-50", "950", "25", "-100", "10", "5", "", "", ""}})
                  .Imported);
  EXPECT_EQ(Outfo->X_Max, 1000);
  EXPECT_EQ(Outfo->Y_Min, -50);
  EXPECT_DOUBLE_EQ(Outfo->Z_Min, -30.48);
  EXPECT_DOUBLE_EQ(Outfo->z_spacing, 1.52);
  EXPECT_EQ(Outfo->x_nodes, 41);  // an empty node cell keeps the project's count
  EXPECT_TRUE(dmLoad->dimensions_imported);
  // A project has one set of dimensions, so a second row refuses the block instead of overwriting
  // the first.
  const TImportOutcome two = Import(factory, "Dimensions", {{"0"}, {"1"}});
  EXPECT_FALSE(two.Imported);
  EXPECT_NE(two.Reason.find("holds 2 rows; a Dimensions block holds one"), std::string::npos) << two.Reason;
  EXPECT_FALSE(Import(factory, "Units",
                      {{"XY_DD", "Linear_Meters", "0", "0", "0", "0", "0", "Area_Acres", "Volume_Liters", "Mass_Tonnes"}})
                   .Imported);
  EXPECT_NE(log_text().find("\"XY_DD\" is not a coordinate type"), std::string::npos) << log_text();
  // The area cell of the refused row reads well by itself, yet it must not reach the project: a
  // row's units are taken together or not at all.
  EXPECT_NE(dm->Area(), Area_Acres);
  EXPECT_TRUE(Import(factory, "UNITS",
                     {{"XY_LCS_Meters", "Linear_Meters", "0", "0", "0", "0", "0", "Area_Acres", "Volume_Liters",
                       "Mass_Tonnes"}})
                  .Imported);
  EXPECT_EQ(dm->Area(), Area_Acres);
  EXPECT_EQ(dm->Volume(), Volume_Liters);
  EXPECT_EQ(dm->Mass(), Mass_Tonnes);
}

TEST_P(BlockWriterFramework, patterned_types_are_matched_by_name_and_new_ones_get_distinct_styles) {
  db.Execute("INSERT INTO [LithType] ([Name], [GValue], [ShowInLegend]) VALUES ('Sand', 7, :t)",
             {{"t", TDbValue::Boolean(true)}});
  const std::string sand_id = Rows("SELECT [LithTypeId] FROM [LithType] WHERE [Name] = 'Sand'").at(0);
  // SetUp opened the module before Sand was inserted, so it is opened again for the import to
  // start from a project that holds Sand.
  Open_Load_Module(true);
  TOVPrimeFactory factory(project.string(), dup);
  // "SAND" matches the stored Sand without regard to case, so the row is updated and keeps its id.
  // The packed cell gives number 12, size 2.5, background 255, foreground 16711680 and thickness
  // 3, and takes precedence over the four cells of 9 behind it.
  Import(factory, "LithType",
         {{"SAND", "12/2.5/255/16711680/3", "9", "9", "9", "9", "50", "2.1", "8"},
          {"Clay", "", "", "", "", "", "", ""},
          {"Silt", "-4"},
          {"Gravel"}});
  EXPECT_EQ(Rows("SELECT [LithTypeId], [Name], [PatternTypeId], [PatternSize], [Background], [Foreground], "
                 "[PatternThick], [FillPercent], [Density], [GValue] FROM [LithType] WHERE [Name] = 'SAND'"),
            (std::vector<std::string>{sand_id + "|SAND|12|2.5|255|16711680|3|50|2.1|8"}));
  // The new types get the numbers 3, 4 and 5 in the order of the block. A missing pattern and the
  // negative "-4" both end up as pattern 2.
  EXPECT_EQ(Rows("SELECT [Name], [GValue], [PatternTypeId] FROM [LithType] WHERE [Name] <> 'SAND' ORDER BY [GValue]"),
            (std::vector<std::string>{"Clay|3|2", "Silt|4|2", "Gravel|5|2"}));
  // The factory's list learns the new names as well, so a later data block finds Gravel and does
  // not create it a second time.
  int index = -1;
  EXPECT_TRUE(factory.LithUnits.Find("gravel", index));
  // Unlike the new LithType rows, these do not count up: both get the value 1.
  Import(factory, "StratType", {{"Upper"}, {"Lower"}});
  EXPECT_EQ(Rows("SELECT [GValue] FROM [StratType] WHERE [Name] IN ('Upper', 'Lower')"),
            (std::vector<std::string>{"1", "1"}));
  // Types a data block names: " sand " is the project's Sand; the new ones
  // get styles that no type of the table has, one after the other.
  factory.Styles = TNewTypeStyles({5, 6}, {0x808080, 0x8080FF, 0x80FF80});
  // The four lines need only two new types. Peat takes pattern 5 with the first colour and Chalk
  // pattern 6 with the second; the later "peat" finds the type just made and uses up no style.
  Import(factory, "Lithology",
         {{"B-1", "0", "1", " sand ", ""}, {"B-1", "1", "2", "Peat", ""}, {"B-1", "2", "3", "Chalk", ""},
          {"B-1", "3", "4", "peat", ""}},
         Options(TExistingData::Replace));
  // The stored name is SAND by now, so this count relies on a comparison that ignores case. It
  // shows that " sand " made no second type.
  EXPECT_EQ(Count("LithType", "[Name] = 'Sand'"), 1);
  EXPECT_EQ(Rows("SELECT [Name], [PatternTypeId], [Background] FROM [LithType] WHERE [Name] IN ('Peat', 'Chalk') "
                 "ORDER BY [LithTypeId]"),
            (std::vector<std::string>{"Peat|5|" + std::to_string(0x808080), "Chalk|6|" + std::to_string(0x8080FF)}));
  EXPECT_EQ(Rows("SELECT t.[Name] FROM [Lithology] l INNER JOIN [LithType] t ON l.[LithTypeId] = t.[LithTypeId] "
                 "ORDER BY l.[Depth1]"),
            (std::vector<std::string>{"SAND", "Peat", "Chalk", "Peat"}));
}

TEST_P(BlockWriterFramework, a_name_list_without_title_loses_no_name_and_existing_names_stay) {
  TOVPrimeFactory factory(project.string(), dup);
  const auto before = Count("PointType");
  // The first name arrives as if it were the column title, since the file has no title line. It
  // matches no column and so is taken as a name too, after the rows: Density is sorted at before +
  // 1 and Porosity at before + 2.
  Import(factory, "pointtype", {{"Density"}, {"Temperature"}}, {}, {"Porosity"});
  // Three names were given and two were added, because the project already has Temperature, which
  // is left as it is.
  EXPECT_EQ(Count("PointType"), before + 2);
  EXPECT_EQ(Rows("SELECT [Name], [SortOrder], [MinValue], [MaxValue] FROM [PointType] WHERE [Name] IN ('Porosity', "
                 "'Density') ORDER BY [SortOrder]"),
            (std::vector<std::string>{"Density|" + std::to_string(before + 1) + "|0|0",
                                      "Porosity|" + std::to_string(before + 2) + "|0|0"}));
  int index = -1;
  EXPECT_TRUE(factory.PointNames.Find("POROSITY", index));
}

// The second line of one row's key is the next line of its comment, as the
// export writes a comment of several lines: one row, both lines.
TEST_P(BlockWriterFramework, depth_interval_blocks_join_comments_of_one_key_and_refuse_what_does_not_read) {
  TOVPrimeFactory factory(project.string(), dup);
  const Lines lithology = {{"B-1", "0", "2.5", "Sand", "fine"}, {"B-1", "0", "2.5", "Sand", "wet"},
                           {"B-1", "", "4", "clay", ""}, {"B-1", "30", "10", "Gravel", ""}};
  // A missing top is not 0: the line refuses the block.
  EXPECT_FALSE(Import(factory, "Lithology", lithology).Imported);
  EXPECT_NE(log_text().find("line 4, column 2 (Depth1): \"\" is empty, and the field needs a value"), std::string::npos)
      << log_text();
  EXPECT_EQ(Count("Lithology"), 0);
  Lines fixed = lithology;
  fixed[2][1] = "2.5";
  // A base above its top is never stored swapped: the line refuses the
  // block, naming both depths.
  EXPECT_FALSE(Import(factory, "Lithology", fixed).Imported);
  EXPECT_NE(log_text().find("line 5, column 3 (Depth2): \"10\" lies above the interval's top, \"30\" (Depth1, column 2)"),
            std::string::npos)
      << log_text();
  EXPECT_EQ(Count("Lithology"), 0);
  fixed[3][1] = "10";
  fixed[3][2] = "30";
  EXPECT_TRUE(Import(factory, "Lithology", fixed).Imported);
  // Four lines give three rows: the comments "fine" and "wet" are joined by a line break into the
  // first one.
  EXPECT_EQ(Rows("SELECT l.[Depth1], l.[Depth2], t.[Name], l.[Comment] FROM [Lithology] l INNER JOIN [LithType] t ON "
                 "l.[LithTypeId] = t.[LithTypeId] ORDER BY l.[LithId]"),
            (std::vector<std::string>{"0|2.5|Sand|fine\r\nwet", "2.5|4|clay|", "10|30|Gravel|"}));
  // Two casings of one type over one interval stay two rows: the line of
  // the second one differs in more than its comment.
  Import(factory, "WellConstruction",
         {{"B-1", "4", "6", "0", "0", "10", "Casing", "steel"},
          {"B-1", "4", "6", "0", "0", "10", "Casing", "welded"},
          {"B-1", "8", "10", "0", "0", "10", "Casing", ""}});
  EXPECT_EQ(Rows("SELECT [Diameter1], [Comment] FROM [WellConstruction] ORDER BY [WellConstructionId]"),
            (std::vector<std::string>{"4|steel\r\nwelded", "8|"}));
  // Clears the table, since the query on it further down has no borehole condition and expects a
  // single row.
  db.Execute("DELETE FROM [WellConstruction]");

  EXPECT_FALSE(Import(factory, "Aquifer", {{"B-1", "", "5", "1", "", "confined"}}).Imported);
  EXPECT_NE(log_text().find("\"1\" lies above the interval's top, \"5\""), std::string::npos) << log_text();
  // The blank name cell is filled with "Aquifer 1", and the blank date stays empty.
  Import(factory, "Aquifer", {{"B-1", "", "1", "5", "", "confined"}});
  EXPECT_EQ(Rows("SELECT a.[Depth1], a.[Depth2], a.[SampleDate], t.[Name] FROM [Aquifer] a INNER JOIN "
                 "[AquiferType] t ON a.[AquiferTypeId] = t.[AquiferTypeId]"),
            (std::vector<std::string>{"1|5||Aquifer 1"}));
  EXPECT_FALSE(Import(factory, "Stratigraphy", {{"C-3", "30", "10", "Upper"}, {"C-3", "40", "", "Lower"}}).Imported);
  EXPECT_NE(log_text().find("\"10\" lies above the interval's top, \"30\""), std::string::npos) << log_text();
  // A blank base is allowed where a blank top is not: Lower is stored from 40 with no base. The
  // types this data block creates are numbered 1 and 2, whereas a StratType block gives both of
  // its new types 1.
  Import(factory, "Stratigraphy", {{"C-3", "10", "30", "Upper"}, {"C-3", "40", "", "Lower"}});
  EXPECT_EQ(Rows("SELECT s.[Depth1], s.[Depth2], t.[GValue] FROM [Stratigraphy] s INNER JOIN [StratType] t ON "
                 "s.[StratTypeId] = t.[StratTypeId] ORDER BY s.[Depth1]"),
            (std::vector<std::string>{"10|30|1", "40||2"}));
  // Blank diameters and offset are stored as blanks, not as 0, which would read as measured
  // values.
  Import(factory, "WellConstruction", {{"C-3", "", "", "", "0", "5", "Casing", "steel"}});
  EXPECT_EQ(Rows("SELECT [Diameter1], [Diameter2], [Offset], [Depth2], [Comment] FROM [WellConstruction]"),
            (std::vector<std::string>{"|||5|steel"}));
  // A comment longer than its column and a colour that is no number are
  // refused, not cut or taken as 0.
  EXPECT_FALSE(Import(factory, "Pattern", {{"C-3", "0", "1", "-1", "2", "255", "0", "1", std::string(300, 'x')}})
                   .Imported);
  // A colour name is no use in this column, which takes a whole number only, although the symbol
  // cell of a Location line may name a colour.
  EXPECT_FALSE(Import(factory, "RockColor", {{"C-3", "0", "1", "red", "reddish"}}).Imported);
  EXPECT_NE(log_text().find("column 4 (Color): \"red\" is not a whole number"), std::string::npos) << log_text();
  // Pattern number -1 is stored as 2, the same fallback the pattern types use.
  Import(factory, "Pattern", {{"C-3", "0", "1", "-1", "2", "255", "0", "1", "dotted"}});
  EXPECT_EQ(Rows("SELECT [PatternTypeId], [PatternSize], [Background], [Comment] FROM [Pattern]"),
            (std::vector<std::string>{"2|2|255|dotted"}));
}

TEST_P(BlockWriterFramework, rows_the_project_holds_of_a_borehole_are_skipped_added_to_or_replaced) {
  TOVPrimeFactory factory(project.string(), dup);
  Import(factory, "Lithology", {{"B-1", "0", "5", "Sand", ""}});
  const Lines again = {{"B-1", "0", "30", "Clay", ""}};
  // Reads B-1's rows in the order they were written, so rows that were added come after those
  // already there.
  auto lithology = [&] {
    return Rows("SELECT l.[Depth2], t.[Name] FROM [Lithology] l INNER JOIN [LithType] t ON l.[LithTypeId] = "
                "t.[LithTypeId] WHERE l.[BhId] = " + std::to_string(sample.B1) + " ORDER BY l.[LithId]");
  };
  EXPECT_TRUE(Import(factory, "Lithology", again).Imported);  // a script's default: skip
  EXPECT_EQ(lithology(), (std::vector<std::string>{"5|Sand"}));
  // Adding does not compare depths: 0 to 30 is stored beside the existing 0 to 5, although they
  // overlap. The replace that follows removes both.
  Import(factory, "Lithology", again, Options(TExistingData::Create));
  EXPECT_EQ(lithology(), (std::vector<std::string>{"5|Sand", "30|Clay"}));
  Import(factory, "Lithology", again, Options(TExistingData::Replace));
  EXPECT_EQ(lithology(), (std::vector<std::string>{"30|Clay"}));
  // In the window the question is asked once per group and borehole, with
  // the group's name; "for all" answers the rest of the file.
  std::vector<std::string> asked;
  TImportOptions options;
  // Each track of a borehole is a group of its own, so B-1 is asked about Gold and again about
  // Copper, but only once for its two Gold rows. The answer for C-3 is given for all, so A-2, the
  // last one in the file, raises no question.
  options.Ask_Existing_Data = [&](const TExistingGroup& group, bool& for_all) {
    asked.push_back(group.Borehole + "/" + group.Group);
    for_all = group.Borehole == "C-3";
    return TExistingData::Replace;
  };
  EXPECT_TRUE(Import(factory, "Interval",
                     {{"B-1", "Gold", "0", "1", "7"}, {"B-1", "Gold", "1", "2", "8"}, {"B-1", "Copper", "0", "1", "1"},
                      {"C-3", "Gold", "0", "1", "2"}, {"A-2", "Gold", "0", "1", "3"}},
                     options)
                  .Imported);
  EXPECT_EQ(asked, (std::vector<std::string>{"B-1/I-Data Gold", "B-1/I-Data Copper", "C-3/I-Data Gold"}));
  EXPECT_EQ(Count("Interval", "[BhId] = :b", {{"b", TDbValue::Integer(sample.A2)}}), 1);
}

TEST_P(BlockWriterFramework, point_blocks_refuse_rows_without_their_key_values) {
  TOVPrimeFactory factory(project.string(), dup);
  // The middle reading lacks its inclination. A direction is of no use without it, so the blank is
  // refused and not read as 0; with bad rows skipped, the readings at 0 and 8 are stored.
  const Lines survey = {{"C-3", "0", "90", "-30"}, {"C-3", "5", "91", ""}, {"C-3", "8", "92", "-31"}};
  EXPECT_FALSE(Import(factory, "Orientation", survey).Imported);
  EXPECT_NE(log_text().find("line 3, column 4 (Inclination): \"\" is empty, and the field needs a value"),
            std::string::npos)
      << log_text();
  EXPECT_TRUE(Import(factory, "Orientation", survey, Options(TExistingData::Replace, true)).Imported);
  EXPECT_EQ(Rows("SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation] ORDER BY [Depth]"),
            (std::vector<std::string>{"0|90|-30", "8|92|-31"}));
  // An orientation import also leaves this flag set on the load module.
  EXPECT_TRUE(dmLoad->Orientation_Imported);
  EXPECT_FALSE(Import(factory, "Fracture", {{"B-1", "12.371", "", "5"}}).Imported);
  // The depth is rounded to two decimals, 12.371 to 12.37, and the radius and aperture that the
  // line leaves out become 1.
  Import(factory, "Fracture", {{"B-1", "12.371", "45", "5", "255"}});
  EXPECT_EQ(Rows("SELECT [Depth], [Azimuth], [Inclination], [Color], [Radius], [Aperture] FROM [Fracture]"),
            (std::vector<std::string>{"12.37|45|5|255|1|1"}));
  // Only depth and azimuth are given here: the blank value is stored as 0 and does not refuse the
  // line.
  Import(factory, "Vector", {{"B-1", "3", "10", "", "", ""}});
  EXPECT_EQ(Rows("SELECT [Depth], [Azimuth], [Value] FROM [Vector]"), (std::vector<std::string>{"3|10|0"}));
  // Depths are kept to one decimal here, so 12.37 becomes 12.4. Symbol 0 becomes 1 in this table,
  // where a Location line makes it 14.
  Import(factory, "Symbol", {{"B-1", "12.37", "5/16711680", "", "top"}, {"B-1", "1", "0", "255", ""}});
  EXPECT_EQ(Rows("SELECT [Depth], [SymbolTypeId], [Color], [Comment] FROM [Symbol] ORDER BY [Depth]"),
            (std::vector<std::string>{"1|1|255|", "12.4|5|16711680|top"}));
}

TEST_P(BlockWriterFramework, a_track_block_replaces_only_the_tracks_it_brings) {
  TOVPrimeFactory factory(project.string(), dup);
  // Under this rule a negative value is replaced by the second number, so Silver's -3 is stored as
  // 0.001.
  factory.NegativeRule = {2, 0.001};
  // B-1 has Gold and Copper; the block brings Gold (twice, alternating with a
  // new track) and leaves Copper alone. A value that is no number refuses
  // the block.
  Lines gold = {{"B-1", "Gold", "0", "1", "7"}, {"B-1", "Silver", "0", "1", "-3"}, {"B-1", "gold", "1", "2", "8"},
                {"B-1", "Gold", "2", "3", "x"}, {"A-2", "Gold", "0", "1", "9"}};
  EXPECT_FALSE(Import(factory, "Interval", gold, Options(TExistingData::Replace)).Imported);
  EXPECT_NE(log_text().find("line 5, column 5 (Value): \"x\" is not a number"), std::string::npos) << log_text();
  gold[3][4] = "";  // a blank value is no value
  // The replace works by borehole and track: B-1's old Gold rows go, while its Copper and C-3's
  // Gold, which the block does not name, stay. "gold" and "Gold" are one track, and the blank
  // value is kept as a row without a value.
  EXPECT_TRUE(Import(factory, "Interval", gold, Options(TExistingData::Replace)).Imported);
  EXPECT_EQ(Rows("SELECT L.[Name], t.[Name], i.[Depth1], i.[Value] FROM ([Interval] i INNER JOIN [Location] L ON "
                 "i.[BhId] = L.[BhId]) INNER JOIN [IntervalType] t ON i.[IntervalTypeId] = t.[IntervalTypeId] "
                 "ORDER BY 1, 2, 3"),
            (std::vector<std::string>{"A-2|Gold|0|9", "B-1|Copper|0|0.25", "B-1|Gold|0|7", "B-1|Gold|1|8",
                                      "B-1|Gold|2|", "B-1|Silver|0|0.001", "C-3|Gold|2|0.6"}));
  // Under rule 1 the row with a negative value is dropped: the -1 at depth 5 leaves no point, and
  // only the 14 at depth 6 is stored.
  factory.NegativeRule = {1, 0};
  Import(factory, "Point", {{"B-1", "Temperature", "5", "-1"}, {"B-1", "Temperature", "6", "14"}},
         Options(TExistingData::Replace));
  EXPECT_EQ(Rows("SELECT [Depth], [Value] FROM [Point] WHERE [BhId] = " + std::to_string(sample.B1)),
            (std::vector<std::string>{"6|14"}));
  Import(factory, "PText", {{"B-1", "Tag", "4", ""}}, Options(TExistingData::Replace));
  EXPECT_EQ(Rows("SELECT [Depth], [Value] FROM [PText]"), (std::vector<std::string>{"4|"}));
  Import(factory, "TmInterval", {{"B-1", "Level", "0", "1", "", "4"}}, Options(TExistingData::Replace));
  EXPECT_EQ(Rows("SELECT [SampleDate], [Value] FROM [TmInterval] WHERE [BhId] = " + std::to_string(sample.B1)),
            (std::vector<std::string>{"|4"}));
  EXPECT_FALSE(Import(factory, "IText", {{"B-1", "Note", "5", "0", "sand"}}, Options(TExistingData::Replace)).Imported);
  EXPECT_NE(log_text().find("\"0\" lies above the interval's top, \"5\""), std::string::npos) << log_text();
  // Block_File has already trimmed the blanks around the text, as the text reader would, so the
  // writer receives "loose sand".
  Import(factory, "IText", {{"B-1", "Note", "0", "5", " loose sand "}}, Options(TExistingData::Replace));
  EXPECT_EQ(Rows("SELECT [Depth1], [Depth2], [Value] FROM [IText]"), (std::vector<std::string>{"0|5|loose sand"}));
}

// A target of one wide writer, as the assay import makes it.
class TWideTarget : public TImportTarget {
 public:
  // Keeps references only, so the writer and the schema must outlive the target.
  TWideTarget(TOVFkPrimitiveW& writer, TSchemaFields& schema) : m_writer(writer), m_schema(schema) {}
  // The rules for reading the cells come from the writer's own field map. Returning true accepts
  // any group, whatever its name, so "assay.csv" needs no mapping to a key.
  bool Prepare_Group(const TRawFile&, const TRawGroup& group, TRowRules& rules) override {
    rules = m_writer.Fields(group, m_schema);
    return true;
  }
  bool Check_Row(const TRawGroup&, const std::vector<TFieldValue>& values, std::string& reason) override {
    return m_writer.Check(values, reason);
  }
  void Write_Group(TImportRows& rows) override { m_writer.Write(rows); }

 private:
  TOVFkPrimitiveW& m_writer;
  TSchemaFields& m_schema;
};

TEST_P(BlockWriterFramework, wide_tables_give_one_row_per_mapped_column_that_holds_a_value) {
  // Hole, From, To, Au, Cu, Ag: Au and Cu mapped, Ag in the list but not written (id -1).
  db.Execute("INSERT INTO [IntervalType] ([Name]) VALUES ('Au')");
  db.Execute("INSERT INTO [IntervalType] ([Name]) VALUES ('Ag')");
  TIdValueList tracks;
  tracks.AddIdValueItem("Au", static_cast<std::int32_t>(Scalar("SELECT [IntervalTypeId] FROM [IntervalType] WHERE [Name] = 'Au'").AsInteger()));
  tracks.AddIdValueItem("Copper", sample.Copper);
  // The id -1 keeps Ag in the list, so that the columns still line up with the entries, while its
  // values are left out, although the project has a type of that name.
  tracks.AddIdValueItem("Ag", -1);
  db.Execute("INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) VALUES (:b, :t, 0, 1, 9)",
             {{"b", TDbValue::Integer(sample.B1)}, {"t", TDbValue::Integer(tracks[0].Id)}});
  // The map needs hole, from and to, and then at most one column per track: two entries are too
  // few, and seven are one more than the six that three tracks allow.
  EXPECT_THROW(TOVIntervalW({0, 1}, tracks), EOvError);
  EXPECT_THROW(TOVIntervalW({0, 1, 2, 3, 4, 5, 6}, tracks), EOvError);
  TBlockImportRun run;
  // Columns 3, 4 and 5 belong to the first, second and third track of the list. The last argument
  // is the rule for negative values, here to drop them.
  TOVIntervalW writer({0, 1, 2, 3, 4, 5}, tracks, {1, 0});
  writer.Run = &run;
  TSchemaFields schema(dmLoad->Connection());
  TWideTarget target(writer, schema);
  TImportReport report("assay.csv");
  const TRawFile file =
      Block_File("assay.csv", {{"B-1", "5.0", "6.0", "0.12", ""}, {"B-1", "6", "7", "-0.01", "0.5", "3"},
                               {"Q-9", "1", "2", "1"}});
  EXPECT_TRUE(Import_Raw_File(file, target, Options(TExistingData::Replace, true), *dmLoad, report).Imported);
  // The borehole is listed once although two of its lines were written, and the unknown Q-9 does
  // not appear.
  EXPECT_EQ(writer.BhIdsUpdated, (std::vector<std::int32_t>{sample.B1}));
  // B-1's old Au rows and its Copper rows (both mapped) are replaced; Gold
  // stays; the negative Au value is dropped, the blank Cu value is no row.
  EXPECT_EQ(Rows("SELECT t.[Name], i.[Depth1], i.[Value] FROM [Interval] i INNER JOIN [IntervalType] t ON "
                 "i.[IntervalTypeId] = t.[IntervalTypeId] WHERE i.[BhId] = " + std::to_string(sample.B1) +
                 " ORDER BY 1, 2"),
            (std::vector<std::string>{"Au|5|0.12", "Copper|6|0.5", "Gold|0|1.5", "Gold|5|2.5"}));
  // The message names blocks.txt because Block_File sets that file name; "assay.csv" is only the
  // name of the group and of the report.
  EXPECT_EQ(report.Bad_Rows(), (std::vector<std::string>{"blocks.txt, line 4: the borehole \"Q-9\" is neither in the "
                                                         "project nor in the file's Location block"}));

  db.Execute("INSERT INTO [StratType] ([Name], [ShowInLegend]) VALUES ('Top Unit', :t)", {{"t", TDbValue::Boolean(true)}});
  TIdValueList units;
  units.AddIdValueItem("Top Unit", static_cast<std::int32_t>(
                                       Scalar("SELECT [StratTypeId] FROM [StratType] WHERE [Name] = 'Top Unit'").AsInteger()));
  TOVStratigraphyW tops({0, 1, 2}, units, {1, 0});
  tops.Run = &run;
  // The cells are now elevations, and depth is the collar elevation less the cell. For A-2 this
  // gives 40 - 30 = 10 and 40 - 10 = 30. For C-3 it gives 10 - 15 = -5, above the ground, and no
  // row is stored.
  tops.areElev = true;
  TWideTarget elevations(tops, schema);
  TImportReport second("tops.csv");
  EXPECT_TRUE(Import_Raw_File(Block_File("tops.csv", {{"A-2", "30", "10"}, {"C-3", "15", ""}}), elevations,
                              Options(TExistingData::Replace), *dmLoad, second)
                  .Imported);  // A-2 at 40, C-3 at 10
  EXPECT_EQ(Rows("SELECT L.[Name], s.[Depth1], s.[Depth2] FROM [Stratigraphy] s INNER JOIN [Location] L ON s.[BhId] = "
                 "L.[BhId] ORDER BY 1"),
            (std::vector<std::string>{"A-2|10|30"}));
}

TEST_P(BlockWriterFramework, lookup_table_blocks_fill_each_named_table_and_ask_about_one_the_project_has) {
  TOVPrimeFactory factory(project.string(), dup);
  // The titles decide which cell goes where, in any case and order: here the maximum comes before
  // the minimum, and the unknown "Ignored" column is left out. The sort order counts within each
  // named table, so Grades gets 1 and 2 and Depths starts again at 1.
  EXPECT_TRUE(Import(factory, "TMINMAXCOLOR",
                     {{"Grades", "1", "0", "255", "x"}, {"Grades", "5", "1", "65280", "x"}, {"Depths", "10", "0", "", "x"}},
                     {}, {"TableName", "Maximum", "minvalue", "Color", "Ignored"})
                  .Imported);
  EXPECT_EQ(Rows("SELECT p.[TableName], m.[SortOrder], m.[MinValue], m.[MaxValue], m.[Color] FROM [tMinMaxColor] m "
                 "INNER JOIN [ProjectTables] p ON m.[ProjectTablesId] = p.[ProjectTablesId] ORDER BY 1, 2"),
            (std::vector<std::string>{"Depths|1|0|10|", "Grades|1|0|1|255", "Grades|2|1|5|65280"}));
  // Again without titles and without the sort-order column: a script keeps
  // the named table as it is unless it asks for the file's rows in place.
  const Lines again = {{"Grades", "2", "3", "7"}};
  auto grades = [&] {
    return Rows("SELECT m.[SortOrder], m.[MinValue], m.[MaxValue], m.[Color] FROM [tMinMaxColor] m INNER JOIN "
                "[ProjectTables] p ON m.[ProjectTablesId] = p.[ProjectTablesId] WHERE p.[TableName] = 'Grades' "
                "ORDER BY 1");
  };
  Import(factory, "tMinMaxColor", again);
  EXPECT_EQ(grades().size(), 2u);
  // Without titles the cells are taken as name, minimum, maximum and colour, so the line gives 2,
  // 3 and 7. It replaces both old rows, and the sort order starts again at 1.
  Import(factory, "tMinMaxColor", again, Options(TExistingData::Replace));
  EXPECT_EQ(grades(), (std::vector<std::string>{"1|2|3|7"}));
}

// The parametrised tests above run only through this instantiation; the plain tests below use no
// project.
OV_DB_PROVIDERS(BlockWriterFramework);

TEST(BlockWriterParts, field_maps_and_the_cells_of_patterns_and_symbols) {
  TFieldMapped mapped;
  EXPECT_THROW(mapped.Set_Field_Map(2, {0, 1, 2}), EOvError);
  // A map shorter than the number of fields is filled up with -1, the mark of a field without a
  // cell; one that is longer throws, as above.
  mapped.Set_Field_Map(3, {2, 0});
  EXPECT_EQ(mapped.field_map, (std::vector<int>{2, 0, -1}));
  EXPECT_EQ(mapped.Field_Cell(0), 2);
  EXPECT_EQ(mapped.Field_Cell(2), -1);
  // An index past the map also gives -1, so callers need no range check of their own.
  EXPECT_EQ(mapped.Field_Cell(7), -1);
  // 1.125 is exact in binary and lies halfway between two results; the expected 1.12 shows that a
  // half goes to the even digit.
  EXPECT_DOUBLE_EQ(Round_Two_Decimals(1.125), 1.12);
  pattern_rec pattern;
  std::string reason;
  // The empty third part, the background, must not shift the ones after it: 255 is still the
  // foreground and 3 the thickness.
  ASSERT_TRUE(Parse_Pattern_Columns({"12/2.5//255/3"}, pattern, reason));
  EXPECT_EQ(pattern.Number, 12);
  EXPECT_DOUBLE_EQ(pattern.Size, 2.5);
  EXPECT_EQ(pattern.Foreground, 255);
  EXPECT_EQ(pattern.Thickness, 3);
  ASSERT_TRUE(Parse_Pattern_Columns({"-4"}, pattern, reason));
  EXPECT_EQ(pattern.Number, 2);
  EXPECT_FALSE(Parse_Pattern_Columns({"12", "big"}, pattern, reason));
  EXPECT_EQ(reason, "the pattern size \"big\" is not one a pattern can have");
  std::int32_t number = 0;
  TColor colour = 0;
  ASSERT_TRUE(Parse_Symbol_Cells("7/255", "", number, colour, reason));
  EXPECT_EQ(number, 7);
  EXPECT_EQ(colour, 255);
  // Blank cells are valid and give number 0; the writers then put in their own default, such as 14
  // for a borehole.
  ASSERT_TRUE(Parse_Symbol_Cells("", "", number, colour, reason));
  EXPECT_EQ(number, 0);
  EXPECT_FALSE(Parse_Symbol_Cells("seven", "", number, colour, reason));
  EXPECT_EQ(reason, "the symbol \"seven\" is not a symbol number");
}

TEST(BlockWriterParts, the_file_exists_answer_codes) {
  // These are static because the lambda captures nothing and can reach only variables with static
  // storage.
  static TFileExistsRequest seen;
  static int option = 0;
  static bool all = false, ok = true;
  Set_File_Exists_Dialog([](TFileExistsRequest& r) {
    seen = r;
    r.Option = option;
    r.ForAll = all;
    r.Accepted = ok;
  });
  // Options 0, 2 and 1 answer with 7, 6 and 1 for this file, and with 13, 14 and 12 when given for
  // all. Closing the window without accepting gives 7, the same as option 0, whatever option was
  // marked.
  const struct {
    int option;
    bool all, ok;
    int code;
  } cases[] = {{0, false, true, 7}, {2, false, true, 6}, {1, false, true, 1}, {0, true, true, 13},
               {2, true, true, 14}, {1, true, true, 12}, {1, false, false, 7}};
  for (const auto& c : cases) {
    option = c.option;
    all = c.all;
    ok = c.ok;
    EXPECT_EQ(OverwriteIt("/data/logs/core.png", 1), c.code);
    // The window is given the bare file name without its folder, and the second argument arrives
    // as the option marked at first.
    EXPECT_EQ(seen.FileName, "core.png");
    EXPECT_EQ(seen.Option, 1);
  }
  Set_File_Exists_Dialog(nullptr);
  // With no window set, nobody can be asked: a default of 0 comes back as 13, the code of option 0
  // for all files, and not as 7.
  EXPECT_EQ(OverwriteIt("core.png", 0), 13);
}

}  // namespace
