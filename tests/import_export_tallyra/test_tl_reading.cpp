// Data files of the log-plotting product as the product itself writes them
// (not only as this program's export does): each section's records read
// by their own rules and stored by value, the types they name added with
// the keyword file's patterns, and the borehole named, renamed or updated.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/tallyra/tl_importer.h"
#include "import_export/tallyra/tl_mapping.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// Well_12: local metres at (500, 600), ground 30, total depth 25. Its
// lithology has a record over three lines ending with the terminator and
// one without its top (a bad record: an interval needs both depths); its
// stratigraphy one without its top; a vertical text, fractures (a colour
// written as a word, a bad record; a value missing), a
// multi-curve whose second column holds a word and an empty field, an
// Edit-Text whose value is its next line only, and a last section ended by
// the file's END-LOG line alone.
const char* const Well_File =
    ":Logged by J. Doe\r\n"
    "SETUP:\t0\t25\t500\t600\t30\t\r\n"
    "\r\n"
    "EDIT-TEXT:\tDriller\r\n"
    "Acme Drilling\r\n"
    "not the driller\r\n"
    "\r\n"
    "LITH:\tLithology\r\n"
    "0\t2.5\tSAND\tfine sand^\r\n"
    "2.5\t10\tCLAY\r\n"
    "stiff grey\r\n"
    "with shells^\r\n"
    "\t12\tGRAVEL\tno top^\r\n"
    "END-DATA:\r\n"
    "\r\n"
    "LITH:\tFormations\r\n"
    "\t5\tUpper\t^\r\n"
    "5\t25\tLower\t^\r\n"
    "END-DATA:\r\n"
    "\r\n"
    "VERT-TEXT:\tRemarks\r\n"
    "1\t3\twet zone^\r\n"
    "END-DATA:\r\n"
    "\r\n"
    "TADPOLE:\tJoints\r\n"
    "4\t120\t35\tred\t0.2\r\n"
    "6\t200\t-50\t255\t\r\n"
    "END-DATA:\r\n"
    "\r\n"
    "MULTICURVE:\r\n"
    "\"Gamma\" \"Note\"\r\n"
    "1\t10.5\tdry\r\n"
    "2\t11\t\r\n"
    "END-DATA:\r\n"
    "\r\n"
    "CURVE:\tDensity\r\n"
    "3\t2.1\r\n"
    "END-LOG:\r\n";

class TlReadingTest : public ManagerProjectTest {
 protected:
  TempFolder folder;
  TTLImporter importer;

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = folder / name;
    write_file(file, text);
    return file;
  }

  // The file's entities chosen: lithology and stratigraphy, every interval
  // and point column (Remarks as text), the tadpoles as fractures; bad
  // records left out.
  void Prepare(const fs::path& file, const std::string& keywords = {}) {
    importer.SkipBadRows = true;
    ASSERT_TRUE(importer.BuildImportTemplate(file.string()));
    TTlImportChoices choices = Tl_Default_Choices(importer);
    choices.Lithology = "Lithology";
    choices.Stratigraphy = "Formations";
    choices.Set_Interval_Page("Remarks", "Interval-Text");
    choices.Fractures = "Joints";
    TTlImportSettings settings;
    settings.XY_Units = XY_LCS_Meters;
    settings.KeywordFile = keywords;
    Tl_Apply_Settings(importer, settings, *dm);
    Tl_Apply_Choices(importer, choices);
  }
};

TEST_P(TlReadingTest, each_section_reads_its_records_by_its_own_rules) {
  const fs::path file = Write("Well_12.dat", Well_File);
  const fs::path keys = Write("site.key", "<KEY99>\r\nclay\t17/2.5/255/65280/100/Y/3/\r\n");
  Prepare(file, keys.string());
  // One bad record refuses the file unless bad records are left out.
  importer.SkipBadRows = false;
  EXPECT_EQ(importer.ProcessFiles("", {file.string()}), 0);
  EXPECT_EQ(importer.FailedFiles, 1);
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Location]"), Rows("SELECT COUNT(*) FROM [Location] WHERE [Name] <> 'Well_12'"));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [LithType] WHERE [Name] IN ('SAND', 'CLAY', 'GRAVEL')"),
            (std::vector<std::string>{"0"}));
  importer.SkipBadRows = true;
  EXPECT_EQ(importer.ProcessFiles("", {file.string()}), 1);
  EXPECT_EQ(importer.FailedFiles, 0);

  EXPECT_EQ(Rows("SELECT [Easting], [Northing], [Elevation], [TotalDepth] FROM [Location] WHERE [Name] = 'Well_12'"),
            (std::vector<std::string>{"500|600|30|25"}));
  // The record over three lines is one description; the one without its
  // top was left out.
  EXPECT_EQ(Rows("SELECT a.[Depth1], a.[Depth2], t.[Name], a.[Comment] FROM [Lithology] a INNER JOIN [LithType] t ON "
                 "a.[LithTypeId] = t.[LithTypeId] INNER JOIN [Location] L ON L.[BhId] = a.[BhId] WHERE L.[Name] = "
                 "'Well_12' ORDER BY 1"),
            (std::vector<std::string>{"0|2.5|SAND|fine sand", "2.5|10|CLAY|stiff grey with shells"}));
  // A new type takes the keyword file's pattern (matched ignoring case),
  // or the plain default one.
  EXPECT_EQ(Rows("SELECT [PatternTypeId], [PatternSize], [Background], [Foreground], [PatternThick] FROM [LithType] "
                 "WHERE [Name] = 'CLAY'"),
            (std::vector<std::string>{"17|2.5|255|65280|3"}));
  EXPECT_EQ(Rows("SELECT [PatternTypeId], [PatternSize], [Background], [Foreground], [PatternThick] FROM [LithType] "
                 "WHERE [Name] = 'SAND'"),
            (std::vector<std::string>{"1|3|16777215|0|1"}));
  // A stratigraphic unit may leave its top open.
  EXPECT_EQ(Rows("SELECT a.[Depth1], a.[Depth2], t.[Name] FROM [Stratigraphy] a INNER JOIN [StratType] t ON "
                 "a.[StratTypeId] = t.[StratTypeId] INNER JOIN [Location] L ON L.[BhId] = a.[BhId] WHERE L.[Name] = "
                 "'Well_12' ORDER BY 3 DESC"),
            (std::vector<std::string>{"|5|Upper", "5|25|Lower"}));
  EXPECT_EQ(Rows("SELECT a.[Depth1], a.[Depth2], a.[Value] FROM [IText] a INNER JOIN [ITextType] t ON a.[ITextTypeId] "
                 "= t.[ITextTypeId] WHERE t.[Name] = 'Remarks'"),
            (std::vector<std::string>{"1|3|wet zone"}));
  // Dips point down, the value is radius and aperture; the record with a
  // colour word was left out.
  EXPECT_EQ(Rows("SELECT a.[Depth], a.[Azimuth], a.[Inclination], a.[Color], a.[Radius], a.[Aperture] FROM [Fracture] "
                 "a INNER JOIN [Location] L ON L.[BhId] = a.[BhId] WHERE L.[Name] = 'Well_12' ORDER BY 1"),
            (std::vector<std::string>{"6|200|-50|255||"}));
  // A word in a multi-curve's point column is kept as point text; an empty
  // field stores nothing. The last section ends with the file.
  EXPECT_EQ(Rows("SELECT t.[Name], a.[Depth], a.[Value] FROM [Point] a INNER JOIN [PointType] t ON a.[PointTypeId] = "
                 "t.[PointTypeId] INNER JOIN [Location] L ON L.[BhId] = a.[BhId] WHERE L.[Name] = 'Well_12' ORDER BY 1, 2"),
            (std::vector<std::string>{"Density|3|2.1", "Gamma|1|10.5", "Gamma|2|11"}));
  EXPECT_EQ(Rows("SELECT t.[Name], a.[Depth], a.[Value] FROM [PText] a INNER JOIN [PTextType] t ON a.[PTextTypeId] = "
                 "t.[PTextTypeId] INNER JOIN [Location] L ON L.[BhId] = a.[BhId] WHERE L.[Name] = 'Well_12'"),
            (std::vector<std::string>{"Note|1|dry"}));
  // The free text makes the comment; the file's own coordinates are kept in
  // the local-system fields.
  EXPECT_EQ(Rows("SELECT [Comments] FROM [Location] WHERE [Name] = 'Well_12'"),
            (std::vector<std::string>{"Logged by J. Doe"}));
  EXPECT_EQ(Rows("SELECT [lcs_x], [lcs_y], [lcs_unit] FROM [Location] WHERE [Name] = 'Well_12'"),
            (std::vector<std::string>{"500|600|1"}));

  // Types the table holds already: the user's choice, asked once when it is
  // given for all, replaces both stored patterns.
  write_file(keys, "<KEY99>\r\nCLAY\t21/1.5/0/255/100/Y/2/\r\nsand\t22/1.5/0/255/100/Y/2/\r\n");
  int asked = 0;
  importer.ChoosePattern = [&](const std::string& caption, const pattern_rec& stored, const pattern_rec& imported) {
    ++asked;
    EXPECT_EQ(caption, "Choose Which Value to Use for: SAND");
    EXPECT_EQ(stored.Number, 1);
    EXPECT_EQ(imported.Number, 22);
    return TPatternChoice{false, true};
  };
  importer.Duplicates = dCreate;
  EXPECT_EQ(importer.ProcessFiles("", {file.string()}), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Rows("SELECT [Name], [PatternTypeId], [PatternThick] FROM [LithType] WHERE [Name] IN ('CLAY', 'SAND') "
                 "ORDER BY 1"),
            (std::vector<std::string>{"CLAY|21|2", "SAND|22|2"}));
}

TEST_P(TlReadingTest, duplicates_are_renamed_by_their_counter_or_updated_by_their_types) {
  const fs::path file = Write("Well_12.dat", Well_File);
  Prepare(file);
  importer.EditText2Comment = true;
  ASSERT_EQ(importer.ProcessFiles("", {file.string()}), 1);
  EXPECT_EQ(Rows("SELECT [Comments] FROM [Location] WHERE [Name] = 'Well_12'"),
            (std::vector<std::string>{"Driller: Acme Drilling\r\nLogged by J. Doe"}));
  // Create New: the digits after the last underscore give way to a counter.
  importer.Duplicates = dCreate;
  ASSERT_EQ(importer.ProcessFiles("", {file.string()}), 1);
  ASSERT_EQ(importer.ProcessFiles("", {file.string()}), 1);
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] WHERE [Name] LIKE 'Well%' ORDER BY 1"),
            (std::vector<std::string>{"Well_1", "Well_12", "Well_2"}));

  // Update: the types the file brings that the borehole holds are skipped
  // (the default), added to or replaced; the borehole's other rows of the
  // table stay, and nothing counts as added.
  db.Execute("INSERT INTO [PointType] ([Name]) VALUES ('Porosity')");
  db.Execute("INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT L.[BhId], T.[PointTypeId], 9, 0.3 "
             "FROM [Location] L, [PointType] T WHERE L.[Name] = 'Well_12' AND T.[Name] = 'Porosity'");
  const std::string points =
      "SELECT t.[Name], COUNT(*) FROM [Point] a INNER JOIN [PointType] t ON a.[PointTypeId] = t.[PointTypeId] INNER "
      "JOIN [Location] L ON L.[BhId] = a.[BhId] WHERE L.[Name] = 'Well_12' GROUP BY t.[Name] ORDER BY 1";
  importer.Duplicates = dUpdate;
  for (const auto& [existing, counts] :
       {std::pair<TExistingData, std::vector<std::string>>{TExistingData::Skip, {"Density|1", "Gamma|2", "Porosity|1"}},
        {TExistingData::Create, {"Density|2", "Gamma|4", "Porosity|1"}},
        {TExistingData::Replace, {"Density|1", "Gamma|2", "Porosity|1"}}}) {
    importer.ExistingData = existing;
    EXPECT_EQ(importer.ProcessFiles("", {file.string()}), 0);
    EXPECT_EQ(importer.FailedFiles, 0);
    EXPECT_EQ(Rows(points), counts) << static_cast<int>(existing);
  }
}

TEST_P(TlReadingTest, keyword_files_and_files_without_a_collar_line) {
  const fs::path file = Write("Well_12.dat", Well_File);
  Prepare(file, (folder / "missing.key").string());
  // A keyword file that is named but missing stops the run before any file.
  EXPECT_THROW(importer.ProcessFiles("", {file.string()}), EOvError);
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Location] WHERE [Name] = 'Well_12'"), (std::vector<std::string>{"0"}));

  // One that is no keyword file is passed over: the types get the default.
  importer.KeywordFile = Write("plain.key", "clay\t17/2.5/255/65280/100/Y/3/\r\n").string();
  EXPECT_EQ(importer.ProcessFiles("", {file.string()}), 1);
  EXPECT_EQ(Rows("SELECT [PatternTypeId] FROM [LithType] WHERE [Name] = 'CLAY'"), (std::vector<std::string>{"1"}));

  // A file without its SETUP line makes no borehole, and fails.
  const fs::path bare = Write("Bare.dat", "CURVE:\tDensity\r\n3\t2.1\r\nEND-DATA:\r\nEND-LOG:\r\n");
  EXPECT_EQ(importer.ProcessFiles("", {bare.string()}), 0);
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Location] WHERE [Name] = 'Bare'"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(importer.FailedFiles, 1);
}

// A file cut short (no END-LOG line: the product ends every file with one)
// imports nothing and counts as failed; the others of the run go on.
TEST_P(TlReadingTest, a_file_cut_short_imports_nothing) {
  std::string cut = Well_File;
  cut.resize(cut.find("TADPOLE:"));
  const fs::path file = Write("Well_12.dat", cut);
  const fs::path whole = Write("Well_13.dat", Well_File);
  Prepare(whole);
  EXPECT_EQ(importer.ProcessFiles("", {file.string(), whole.string()}), 1);
  EXPECT_EQ(importer.FailedFiles, 1);
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] WHERE [Name] LIKE 'Well_1%' ORDER BY 1"),
            (std::vector<std::string>{"Well_13"}));
}

// A cancel given while a file is read stops the run in that file: the
// files done stay, nothing of that file and the rest is imported, and the
// run says so.
TEST_P(TlReadingTest, a_cancel_stops_the_run_between_files) {
  const fs::path first = Write("Well_21.dat", Well_File);
  const fs::path second = Write("Well_22.dat", Well_File);
  Prepare(first);
  std::vector<std::string> said;
  importer.DisplayMessage = [&](const std::string& text) {
    said.push_back(text);
    if (text == "Reading " + second.string() + " ...") Zardoz_Cancelled = true;
  };
  EXPECT_EQ(importer.ProcessFiles("", {first.string(), second.string()}), 1);
  const bool cancelled = Zardoz_Cancelled;
  Zardoz_Cancelled = false;
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(importer.Cancelled);
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] WHERE [Name] LIKE 'Well_2%' ORDER BY 1"),
            (std::vector<std::string>{"Well_21"}));
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "  The import was cancelled in " + second.string() +
                             ": nothing of that file and of the 0 after it was imported.");
}

OV_DB_PROVIDERS(TlReadingTest);

}  // namespace
}  // namespace ov_test
