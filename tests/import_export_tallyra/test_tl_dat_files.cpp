// The .dat export of boreholes (sections and file writer) and its import,
// on the sample project of both providers: files checked line by line, and
// an export read back into an emptied project, compared by value.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "core/scoped_format_settings.h"
#include "database/dm.h"
#include "import_export/tallyra/tl_dat_writer.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/tallyra/tl_importer.h"
#include "import_export/tallyra/tl_mapping.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// Only CR LF separates lines, so a bare LF would stay inside a line and break the comparisons.
// "A\r\n\r\nB\r\n" gives "A", "" and "B"; empty lines are kept because Block uses them as section
// ends.
std::vector<std::string> File_Lines(const fs::path& file) {
  const std::string text = read_file(file);
  std::vector<std::string> lines;
  size_t start = 0;
  // `at` gets its value in the condition, and the step then skips the two characters CR LF. When
  // the search fails, `start` is left just after the last terminator.
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  // With a terminated last line `start` equals the file's size. A tail without CR LF fails here
  // and is left out of the result, while an empty file passes (0 == 0) and gives no lines.
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// The lines from the one equal to `first` up to the next empty line.
std::vector<std::string> Block(const std::vector<std::string>& lines, const std::string& first) {
  // The result holds the heading and END-DATA but not the closing empty line. Without a match it
  // stays empty, which the tests take as proof that a section was not written.
  std::vector<std::string> block;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == first) {
      for (size_t j = i; j < lines.size() && !lines[j].empty(); ++j) block.push_back(lines[j]);
      // Only the first match counts. Sections that share a heading, such as two MULTIHISTOGRAM:
      // ones, must be looked up by a line that tells them apart.
      break;
    }
  return block;
}

class TlDatTest : public ManagerProjectTest {
 protected:
  // A new fixture object is made for each test, so no file is left over from another test. Exports
  // within one test do share the folder.
  TempFolder out;

  void Exec(const std::string& sql, const TDbParams& params = {}) { db.Execute(sql, params); }

  // Without `file` the writer picks the name from the borehole, and the result is read from
  // B-1.dat. That default therefore suits sample.B1 only; another borehole needs its path given.
  std::vector<std::string> Export(int bh, double factor = -1, const std::string& file = {}) {
    TTlDatWriter writer(*dm);
    writer.SetOutputPath(out.path().string());
    // The factor multiplies the depths on their way out: with -1 a depth of 5 is written as -5.00,
    // with 1 as 5.00.
    writer.DepthFactor = factor;
    // This size comes back as the 3.00 in the symbol lines that the tests expect.
    writer.SymbolSize = 3;
    EXPECT_TRUE(writer.WriteFile(bh, file));
    return File_Lines(file.empty() ? out / "B-1.dat" : fs::path(file));
  }
};

TEST_P(TlDatTest, a_borehole_file_holds_header_setup_and_one_section_per_track) {
  const std::vector<std::string> lines = Export(sample.B1);
  // Fatal on purpose: the checks below index lines[0] to lines[5] and must not run on a shorter
  // file.
  ASSERT_GE(lines.size(), 6u);
  // rfind with position 0 tests for a prefix only. The rest of the line depends on when the file
  // was written, so it is not compared.
  EXPECT_EQ(lines[0].rfind(":Last Modified - ", 0), 0u);
  EXPECT_EQ(lines[1], ":Horizontal units: Local Meters.");
  EXPECT_EQ(lines[2], ": - LCS Origin: (0, 0)");
  EXPECT_EQ(lines[3], ":Vertical units: Meters.");
  EXPECT_EQ(lines[4], "");
  // The fields after the leading 0 are total depth, easting, northing and elevation. Only the
  // depth takes the factor, so 30 becomes -30.00 while 100, 200 and 50 keep their sign; the line
  // ends with a tab.
  EXPECT_EQ(lines[5], "SETUP:\t0\t-30.00\t100.00\t200.00\t50.00\t");
  // Each interval type its own section, in name order.
  EXPECT_EQ(Block(lines, "HISTOGRAM:\tCopper"),
            (std::vector<std::string>{"HISTOGRAM:\tCopper", "0.00\t-5.00\t0.25", "END-DATA:"}));
  // Depths have two fixed decimals, values only the digits they need (1.5, not 1.50). A zero depth
  // times -1 must still be written as 0.00, without a minus sign.
  EXPECT_EQ(Block(lines, "HISTOGRAM:\tGold"),
            (std::vector<std::string>{"HISTOGRAM:\tGold", "0.00\t-5.00\t1.5", "-5.00\t-10.00\t2.5", "END-DATA:"}));
  // Interval texts share one section whose second line lists the column names in quotes, even when
  // there is a single column.
  EXPECT_EQ(Block(lines, "MULTIHISTOGRAM:"),
            (std::vector<std::string>{"MULTIHISTOGRAM:", "\"Note\"", "0.00\t-5.00\tsand", "END-DATA:"}));
  // Looked up by its column line, because Block would stop at the text section for
  // "MULTIHISTOGRAM:". The same interval is repeated once per sample date.
  EXPECT_EQ(Block(lines, "\"Sample Date\" \"Level\""),
            (std::vector<std::string>{"\"Sample Date\" \"Level\"", "0.00\t-1.00\t1/1/2020\t3.00",
                                      "0.00\t-1.00\t2/1/2020\t5.00", "END-DATA:"}));
  EXPECT_EQ(Block(lines, "CURVE:\tTemperature"),
            (std::vector<std::string>{"CURVE:\tTemperature", "-1.00\t10", "-2.00\t12", "END-DATA:"}));
  // The caret closes a text, so a reader can tell where it ends even if it runs over several
  // lines.
  EXPECT_EQ(Block(lines, "TEXT-COLUMN:\tTag"), (std::vector<std::string>{"TEXT-COLUMN:\tTag", "-4.00\ttop^", "END-DATA:"}));
  // A vertical borehole has no survey rows: no section at all.
  EXPECT_TRUE(Block(lines, "ORIENTATION:\tOrientation").empty());
  EXPECT_EQ(lines.back(), "END-LOG:");
  EXPECT_EQ(lines[lines.size() - 2], "");
}

// Lithology with comments and total depth, interval texts with gaps,
// symbols and patterns with and without descriptions; a comma locale.
TEST_P(TlDatTest, section_lines_follow_their_kind) {
  // The types must exist before the rows below, which look up their ids by name. An INSERT ...
  // SELECT that finds no type adds no row and raises no error.
  Exec("INSERT INTO [LithType] ([Name], [GValue]) VALUES ('Sand', 1)");
  Exec("INSERT INTO [LithType] ([Name], [GValue]) VALUES ('Clay', 2)");
  const TDbParams b{{"b", TDbValue::Integer(sample.B1)}};
  Exec("INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) SELECT :b, 0, 12.5, "
       "[LithTypeId], 'fine' FROM [LithType] WHERE [Name] = 'Sand'", b);
  // The bottom is left at 0, above the top of 12.5. The export is expected to close such a record
  // at the borehole's total depth, giving 12.5 to 30.
  Exec("INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT :b, 12.5, 0, [LithTypeId] "
       "FROM [LithType] WHERE [Name] = 'Clay'", b);
  Exec("INSERT INTO [ITextType] ([Name], [SortOrder], [Page], [Visible]) VALUES ('A', 1, 1, 1)");
  Exec("INSERT INTO [ITextType] ([Name], [SortOrder], [Page], [Visible]) VALUES ('C', 1, 1, 1)");
  // One statement adds two rows, "Ax" and "Cx", both at 5 to 6. Note has nothing there, and the
  // sample's Note text at 0 to 5 has no partner in A or C, so both kinds of gap occur.
  Exec("INSERT INTO [IText] ([ITextTypeId], [BhId], [Depth1], [Depth2], [Value]) SELECT [ITextTypeId], :b, 5, 6, "
       "[Name] || 'x' FROM [ITextType] WHERE [Name] IN ('A', 'C')", b);
  Exec("INSERT INTO [Symbol] ([BhId], [Depth], [SymbolTypeId], [Color], [Comment]) VALUES (:b, 3, 14, 255, NULL)", b);
  Exec("INSERT INTO [Symbol] ([BhId], [Depth], [SymbolTypeId], [Color], [Comment]) VALUES (:b, 4, 2, 0, 'seep')", b);
  // The comment is two blanks rather than NULL, to check that blank text counts as no description.
  Exec("INSERT INTO [Pattern] ([BhId], [Depth1], [Depth2], [Comment]) VALUES (:b, 1, 2, '  ')", b);
  const std::vector<std::string> lines = Export(sample.B1, 1);
  // Lithology depths are written without fixed decimals, unlike the other sections. A comment goes
  // on a line of its own and takes the caret; without one the caret follows the type name
  // directly.
  EXPECT_EQ(Block(lines, "LITH:\tLithology"),
            (std::vector<std::string>{"LITH:\tLithology", "0\t12.5\tSand", "fine^", "12.5\t30\tClay^", "END-DATA:"}));
  // Sand 0-5, Note's interval only has its own column; 5-6 has A and C but not Note.
  EXPECT_EQ(Block(lines, "MULTIHISTOGRAM:"),
            (std::vector<std::string>{"MULTIHISTOGRAM:", "\"A\" \"C\" \"Note\"", "0.00\t5.00\t\t\tsand",
                                      "5.00\t6.00\tAx\tCx", "END-DATA:"}));
  // The second field joins symbol type and colour with one backslash ("\\" in C++), so type 14 in
  // colour 255 reads 14\255.
  EXPECT_EQ(Block(lines, "SYMBOL-COLUMN:\tSymbols"),
            (std::vector<std::string>{"SYMBOL-COLUMN:\tSymbols", "3.00\t14\\255\t3.00\t", "4.00\t2\\0\t3.00\t", "END-DATA:"}));
  // Only the symbol at depth 4 has a comment, so the one at depth 3 gets no line here.
  EXPECT_EQ(Block(lines, "TEXT-COLUMN:\tSymbols Description"),
            (std::vector<std::string>{"TEXT-COLUMN:\tSymbols Description", "4.00\tseep^", "END-DATA:"}));
  // Blank comments only: no description column.
  EXPECT_EQ(Block(lines, "FILLBAR:\tPatterns"),
            (std::vector<std::string>{"FILLBAR:\tPatterns", "1.00\t2.00\t", "END-DATA:"}));
  EXPECT_TRUE(Block(lines, "TEXT-COLUMN:\tPatterns Description").empty());

  TFormatSettings comma = us_settings();
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  // The comma settings hold until the end of the test and are then put back. The export above was
  // read under the normal settings, and `lines` is a copy that the next export cannot change.
  ScopedFormatSettings scoped(comma);
  const std::vector<std::string> regional = Export(sample.B1, -1);
  // Index 1 is the first record after the heading. The decimal comma must reach both depths and
  // values, so a file follows the regional settings in force when it is written.
  EXPECT_EQ(Block(regional, "CURVE:\tTemperature")[1], "-1,00\t10");
  EXPECT_EQ(Block(regional, "HISTOGRAM:\tCopper")[1], "0,00\t-5,00\t0,25");
}

TEST_P(TlDatTest, files_are_named_after_boreholes_and_ask_before_replacing) {
  // Neither '/' nor ':' can stand in a Windows file name. The checks below expect both to be
  // dropped, giving AB1.dat.
  Exec("UPDATE [Location] SET [Name] = 'A/B:1' WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.A2)}});
  // The name was changed by direct SQL, so the data module is refreshed before the writer works
  // from it.
  dm->RefreshDatabase();
  int asked = 0;
  // Each call makes a new writer, so a YesToAll or a file count from one run cannot carry over to
  // the next. Only `asked` is shared, by reference.
  auto run = [&](TOutputLogs which, TTlOverwriteAnswer answer) {
    TTlDatWriter writer(*dm);
    // The trailing blanks are deliberate: the files are still looked for in `out`, so the writer
    // has to ignore them.
    writer.SetOutputPath(out.path().string() + "  ");
    writer.SetOverwriteFiles(false);
    writer.AskOverwrite = [&](const std::string&) {
      ++asked;
      return answer;
    };
    writer.WriteFiles(which, sample.B1);
    return writer.FilesWritten();
  };
  EXPECT_EQ(run(olEnabledLogs, TTlOverwriteAnswer::Yes), 2);  // A/B:1 is disabled
  EXPECT_FALSE(fs::exists(out / "AB1.dat"));
  EXPECT_EQ(asked, 0);
  // B-1.dat and C-3.dat exist from the first run and are asked about; AB1.dat is new and is not.
  // Two questions show that Cancel passes over one file and does not end the run.
  EXPECT_EQ(run(olAllLogs, TTlOverwriteAnswer::Cancel), 1);  // only the new AB1.dat
  EXPECT_TRUE(fs::exists(out / "AB1.dat"));
  EXPECT_EQ(asked, 2);
  asked = 0;
  EXPECT_EQ(run(olAllLogs, TTlOverwriteAnswer::YesToAll), 3);
  EXPECT_EQ(asked, 1);  // once, then every file
  // A borehole id without a Location row writes nothing.
  TTlDatWriter writer(*dm);
  EXPECT_FALSE(writer.WriteFile(987654));
}

// Every borehole exported, the project's borehole rows and types removed,
// the files imported: the same values come back.
TEST_P(TlDatTest, exported_files_import_into_an_emptied_project_with_the_same_values) {
  // Rows are compared through borehole and type names, since ids may differ after the import, and
  // in a fixed order. Symbols are compared by SymbolTypeId, which works because symbol types are
  // not deleted below.
  const std::vector<std::string> queries = {
      "SELECT [Name], [Easting], [Northing], [Elevation], [TotalDepth] FROM [Location] ORDER BY [Name]",
      "SELECT L.[Name], T.[Name], [Depth1], [Depth2], [Value] FROM [Interval] A INNER JOIN [IntervalType] T ON "
      "A.[IntervalTypeId] = T.[IntervalTypeId] INNER JOIN [Location] L ON L.[BhId] = A.[BhId] ORDER BY 1, 2, 3",
      "SELECT L.[Name], T.[Name], [Depth1], [Depth2], [SampleDate], [Value] FROM [TmInterval] A INNER JOIN "
      "[TmIntervalType] T ON A.[TmIntervalTypeId] = T.[TmIntervalTypeId] INNER JOIN [Location] L ON L.[BhId] = "
      "A.[BhId] ORDER BY 1, 2, 3, 5",
      "SELECT L.[Name], T.[Name], [Depth1], [Depth2], [Value] FROM [IText] A INNER JOIN [ITextType] T ON "
      "A.[ITextTypeId] = T.[ITextTypeId] INNER JOIN [Location] L ON L.[BhId] = A.[BhId] ORDER BY 1, 2, 3",
      "SELECT L.[Name], T.[Name], [Depth], [Value] FROM [Point] A INNER JOIN [PointType] T ON A.[PointTypeId] = "
      "T.[PointTypeId] INNER JOIN [Location] L ON L.[BhId] = A.[BhId] ORDER BY 1, 2, 3",
      "SELECT L.[Name], T.[Name], [Depth], [Value] FROM [PText] A INNER JOIN [PTextType] T ON A.[PTextTypeId] = "
      "T.[PTextTypeId] INNER JOIN [Location] L ON L.[BhId] = A.[BhId] ORDER BY 1, 2, 3",
      "SELECT L.[Name], [Depth], [Azimuth], [Inclination] FROM [Orientation] A INNER JOIN [Location] L ON "
      "L.[BhId] = A.[BhId] ORDER BY 1, 2",
      "SELECT L.[Name], A.[Depth], A.[SymbolTypeId], A.[Color], A.[Comment] FROM [Symbol] A INNER JOIN [Location] L ON "
      "L.[BhId] = A.[BhId] ORDER BY 1, 2"};
  // One symbol with a comment and one without: the file keeps the comment in a separate text
  // column, so the import has to join it to its symbol again.
  Exec("INSERT INTO [Symbol] ([BhId], [Depth], [SymbolTypeId], [Color], [Comment]) VALUES (:b, 4, 2, 255, 'seep')",
       {{"b", TDbValue::Integer(sample.B1)}});
  Exec("INSERT INTO [Symbol] ([BhId], [Depth], [SymbolTypeId], [Color]) VALUES (:b, 6, 3, 0)",
       {{"b", TDbValue::Integer(sample.B1)}});
  std::vector<std::vector<std::string>> before;
  for (const std::string& q : queries) before.push_back(Rows(q));
  // Makes sure there is interval data to compare; otherwise two empty results would pass as equal.
  ASSERT_EQ(before[1].size(), 5u);

  TTlDatWriter writer(*dm);
  writer.SetOutputPath(out.path().string());
  writer.DepthFactor = -1;
  writer.WriteFiles(olAllLogs, -1);
  ASSERT_EQ(writer.FilesWritten(), 3);

  // Data rows go before the boreholes and types they refer to, so no delete leaves a row pointing
  // at a missing parent.
  for (const char* table : {"Interval", "TmInterval", "IText", "Point", "PText", "Orientation", "Symbol", "Location",
                            "IntervalType", "TmIntervalType", "ITextType", "PointType", "PTextType"})
    Exec(std::string("DELETE FROM [") + table + "]");
  dm->RefreshDatabase();

  TTLImporter importer;
  // The mapping is built from B-1.dat alone and then used for all three files.
  ASSERT_TRUE(importer.BuildImportTemplate((out / "B-1.dat").string()));
  TTlImportChoices choices = Tl_Default_Choices(importer);
  EXPECT_EQ(choices.DateField, "Sample Date");
  // Note and Level both come from MULTIHISTOGRAM sections, so the page decides the table: Note
  // goes to IText, Level to TmInterval.
  choices.Set_Interval_Page("Note", "Interval-Text");
  choices.Set_Interval_Page("Level", "Time-Data");
  TTlImportSettings settings;
  // Taking the project's own coordinate type means eastings and northings come back unconverted
  // and can be compared by value.
  settings.XY_Units = dm->CoordType();
  Tl_Apply_Settings(importer, settings, *dm);
  Tl_Apply_Choices(importer, choices);
  std::vector<std::string> status;
  // The list keeps growing over the later runs, so status.back() is the last message of the latest
  // one.
  importer.DisplayMessage = [&](const std::string& line) { status.push_back(line); };
  std::vector<std::string> files;
  for (const char* name : {"A-2.dat", "B-1.dat", "C-3.dat"}) files.push_back((out / name).string());
  EXPECT_EQ(importer.ProcessFiles("", files), 3);
  EXPECT_NE(std::find(status.begin(), status.end(), "  Borehole Added: C-3"), status.end());

  for (size_t i = 0; i < queries.size(); ++i) EXPECT_EQ(Rows(queries[i]), before[i]) << queries[i];

  // Again with Skip: nothing added; with Create New: renamed copies.
  EXPECT_EQ(importer.ProcessFiles("", {files[1]}), 0);
  // Up to here the test has not set Duplicates, so skipping is what the applied default settings
  // give.
  EXPECT_EQ(status.back(), "  Skipping B-1 ...");
  importer.Duplicates = dCreate;
  EXPECT_EQ(importer.ProcessFiles("", {files[1]}), 1);
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] WHERE [Name] = 'B-1_1'").size(), 1u);
}

OV_DB_PROVIDERS(TlDatTest);

// The template's entities and the proposal made of them.
TEST(TlTemplate, entities_of_a_data_file_and_their_default_mapping) {
  TempFolder folder;
  const fs::path file = folder / "T.dat";
  // Most sections are empty, because the template needs their headings and column names and not
  // their records. Only the sand section and the Owner text hold data, for the raw read further
  // down.
  write_file(file,
             ":free text\r\nSETUP:\t0\t-10\t1\t2\t3\t\r\n\r\nEDIT-TEXT:\tOwner\r\nACME\r\n\r\n"
             "LITH:\tSand\r\n0\t-1\tSAND^\r\nEND-DATA:\r\n\r\nLITH:\tUnit\r\nEND-DATA:\r\n\r\n"
             "MULTIHISTOGRAM:\r\n\"Sample Date\" \"Cu\" \"Zn\"\r\nEND-DATA:\r\n\r\n"
             "TEXT-COLUMN:\tRemarks\r\nEND-DATA:\r\n\r\nCURVE:\tGamma\r\nEND-DATA:\r\n\r\n"
             "TADPOLE:\tF1\r\nEND-DATA:\r\nTADPOLE:\tF2\r\nEND-DATA:\r\nTADPOLE:\tF3\r\nEND-DATA:\r\n"
             "SYMBOL-COLUMN:\tSym\r\nEND-DATA:\r\nTEXT-COLUMN:\tSym Description\r\nEND-DATA:\r\nWELL-COLUMN:\tCasing\r\nEND-DATA:\r\nEND-LOG:\r\n");
  TTLImporter importer;
  ASSERT_TRUE(importer.BuildImportTemplate(file.string()));
  const TTlImportChoices choices = Tl_Default_Choices(importer);
  // Two LITH sections are shared out in file order: the first is proposed as lithology, the second
  // as stratigraphy.
  EXPECT_EQ(choices.Lithology, "Sand");
  EXPECT_EQ(choices.Stratigraphy, "Unit");
  EXPECT_EQ(choices.DateField, "Sample Date");
  // MULTIHISTOGRAM is the only interval section and names three columns, so the count includes the
  // date column beside Cu and Zn.
  EXPECT_EQ(choices.Intervals.size(), 3u);
  // "Sym Description" is missing from this list on purpose: it belongs to the symbol column Sym
  // and is not a point text of its own.
  EXPECT_EQ(choices.Points,
            (std::vector<std::pair<std::string, std::string>>{{"Point-Text", "Remarks"}, {"Point-Data", "Gamma"}}));
  EXPECT_EQ(choices.Fractures, "F1");
  EXPECT_EQ(choices.Vectors, "F2");
  EXPECT_EQ(choices.Well, "Casing");
  EXPECT_EQ(choices.EditTexts, std::vector<std::string>{"Owner"});
  // Inclusions count; an unknown name includes nothing.
  EXPECT_NE(importer.SetInclude(etLith, "sand", true), nullptr);
  EXPECT_EQ(importer.SetInclude(etLith, "Gravel", true), nullptr);
  // One call matched, ignoring case, and one did not, so only the successful one is counted.
  EXPECT_EQ(importer.Items, 1);

  // The data file as the import reads it: a group of each kind of record.
  const TRawFile dat = Read_Tallyra_Data(file.string(), TReadOptions{});
  // Flattens the cells of all groups of one kind in file order. A group without rows, such as the
  // LITH section Unit, adds nothing.
  auto cells = [&](const std::string& kind) {
    std::vector<std::string> found;
    for (const TRawGroup& group : dat.Groups)
      if (group.Kind == kind)
        for (const TRawRow& row : group.Rows)
          for (std::size_t k = 0; k < row.Size(); ++k) found.emplace_back(row.Text(k));
    return found;
  };
  EXPECT_EQ(cells("FREE-TEXT"), std::vector<std::string>{"free text"});
  EXPECT_EQ(cells("SETUP"), (std::vector<std::string>{"0", "-10", "1", "2", "3"}));
  // The title of an Edit-Text is a cell of its record, whereas the title of a LITH section does
  // not appear among the cells below.
  EXPECT_EQ(cells("EDIT-TEXT"), (std::vector<std::string>{"Owner", "ACME"}));
  // The caret is removed, and the empty description before it still makes a fourth cell.
  EXPECT_EQ(cells("LITH"), (std::vector<std::string>{"0", "-1", "SAND", ""}));

  const fs::path empty = folder / "E.dat";
  write_file(empty, ":only free text\r\n");
  // A file that can be read but names no entity raises an error, while a file that does not exist
  // only returns false. Callers have to handle both.
  EXPECT_THROW(importer.BuildImportTemplate(empty.string()), EOvError);
  EXPECT_FALSE(importer.BuildImportTemplate((folder / "missing.dat").string()));
}

}  // namespace
}  // namespace ov_test
