// COLOG log files and Fugro CPT files into one borehole of the sample
// project: what each import writes, what it replaces and what it leaves,
// and that a file it cannot read or a cancelled run changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/log_imports/log_cpt_imports.h"
#include "import_export/import_layer/import_formats.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

// A value is a word a blank follows; every sample has as many as
// the first, so that a line that lost values (a file cut short, a reading
// left out) is refused rather than read as fewer readings.
TEST(CologReader, ValuesAreTheWordsFollowedByABlank) {
  TempFolder folder;
  auto cells = [&](const std::string& text, int header = 0) {
    write_file(folder / "log.txt", text);
    TReadOptions options;
    options.Skip_Lines = header;
    std::vector<std::vector<std::string>> rows;
    const TRawFile raw = Read_Colog_Log((folder / "log.txt").string(), options);
    for (const TRawRow& row : raw.Groups.at(0).Rows) {
      rows.emplace_back();
      for (std::size_t k = 0; k < row.Size(); ++k) rows.back().emplace_back(row.Text(k));
    }
    return rows;
  };
  using TRows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(cells("DEPTH GR\r\n10 1.5 2\r\n  11    -99999   x\r\n\r\n", 1),
            (TRows{{"10", "1.5"}, {"11", "-99999"}}));  // a last word without a blank after it is none
  std::string wide;
  for (int k = 0; k < 60; ++k) wide += std::to_string(k) + " ";
  EXPECT_EQ(cells(wide + "\r\n").at(0).size(), Colog_Values);
  for (const auto& [text, problem] : {std::pair<std::string, std::string>{"1 2 3 \r\n4 5 \r\n", "line 2: the row has 2 fields"},
                                      {"1 2 \r\n4 5 6 \r\n", "line 2: the row has 3 fields"},
                                      {"1 2 \r\n4", "line 2: the row has 0 fields"},
                                      {"HEADER\r\n\r\n", "holds no samples"}}) {
    try {
      cells(text, text.rfind("HEADER", 0) == 0 ? 1 : 0);
      ADD_FAILURE() << text;
    } catch (const EImportFault& fault) {
      EXPECT_NE(std::string(fault.what()).find(problem), std::string::npos) << fault.what();
    }
  }
}

TEST(FugroReader, HeaderAndDataLines) {
  TempFolder folder;
  write_file(folder / "a.out",
             "Date: 03-12-2021\r\nJob No: J-77\r\nCPT No.: CPT 4\r\nx\r\ny\r\n"
             "0.5 1.2 0.03 2.5 0.1  Silty sand \r\n\r\n1.0\t2 0.04 2.0 -0.2 Clay\r\n");
  TFugro reader((folder / "a.out").string());
  reader.start_row = 5;
  ASSERT_TRUE(reader.NextBlock());
  EXPECT_EQ(reader.JobNumber, "J-77");
  EXPECT_EQ(reader.CptNumber, "CPT 4");
  EXPECT_GT(reader.Date, 0);
  EXPECT_EQ(reader.soil, "Silty sand");
  EXPECT_DOUBLE_EQ(reader.f_ratio, 2.5);
  EXPECT_FALSE(reader.Eof());
  ASSERT_TRUE(reader.NextBlock());  // the blank line is passed over
  EXPECT_EQ(reader.Line_Number(), 8u);
  EXPECT_DOUBLE_EQ(reader.piezo, -0.2);
  EXPECT_TRUE(reader.Eof());
  EXPECT_FALSE(reader.NextBlock());
}

class LogImportTest : public ManagerProjectTest {
 protected:
  TempFolder folder;
  int gamma = 0, other = 0;

  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    // A type whose name is no column name, and one the P-Data page hides.
    db.Execute("INSERT INTO [PointType] ([Name], [SortOrder], [Page], [Visible], [Units]) VALUES ('Gamma Ray', 2, 1, "
               ":v, 'API')",
               {{"v", TDbValue::Boolean(true)}});
    db.Execute("INSERT INTO [PointType] ([Name], [SortOrder], [Page], [Visible], [Units]) VALUES ('Other', 3, 1, :v, "
               "'')",
               {{"v", TDbValue::Boolean(false)}});
    gamma = Type_Id("Gamma Ray");
    other = Type_Id("Other");
    db.Execute("INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value]) VALUES (:t, :b, 7, 70)",
               {{"t", TDbValue::Integer(other)}, {"b", TDbValue::Integer(sample.B1)}});
    dm->RefreshDatabase();
  }

  int Type_Id(const std::string& name) {
    return std::stoi(Rows("SELECT [PointTypeId] FROM [PointType] WHERE [Name] = :n", {{"n", TDbValue::Text(name)}}).at(0));
  }
  std::string File(const std::string& name, const std::string& text) {
    write_file(folder / name, text);
    return (folder / name).string();
  }
  // "type|depth|value|Z" of a borehole's points.
  std::vector<std::string> Points(int bh) {
    return Rows("SELECT T.[Name], P.[Depth], P.[Value], P.[Z] FROM [Point] P INNER JOIN [PointType] T ON "
                "P.[PointTypeId] = T.[PointTypeId] WHERE P.[BhId] = :b ORDER BY T.[Name], P.[Depth]",
                {{"b", TDbValue::Integer(bh)}});
  }
  std::vector<std::string> Lithology(int bh) {
    return Rows("SELECT T.[Name], L.[Depth1], L.[Depth2], L.[Z1], L.[Z2] FROM [Lithology] L INNER JOIN [LithType] T "
                "ON L.[LithTypeId] = T.[LithTypeId] WHERE L.[BhId] = :b ORDER BY L.[Depth1]",
                {{"b", TDbValue::Integer(bh)}});
  }
  // The P-Data page as the Borehole Manager saves it: the fixed columns,
  // then the track columns by their field names.
  void Lay_Out_Point_Page(const std::vector<std::string>& fields) {
    dmDict->PositionCdTabSheet("Point");
    int index = 4;
    for (const std::string& field : fields) dmDict->InsertTabColumn(index++, 70, field, field, true);
  }
};

// The page lists Temperature after GammaRay: column 2 goes to Gamma Ray,
// column 3 to Temperature, a fourth column has no track. Every point of the
// borehole goes, also of the type the file does not bring; readings below
// -9999 become the missing value; the rows get
// their offsets down the vertical hole; the other boreholes keep theirs.
TEST_P(LogImportTest, CologReadingsReplaceTheBoreholesPointData) {
  Lay_Out_Point_Page({"GammaRay", "Temperature"});
  TCologImportOptions o;
  o.Input_File = File("log.txt", "COLOG export\r\nDEPTH GR TEMP\r\n"
                                 "1 80 11.5 9 \r\n"
                                 "2 -99999 -999 7 \r\n"
                                 "3 85 -99999 8 \r\n"
                                 "\r\n");
  o.Header_Lines = 2;
  o.Missing_Value = -1;
  o.Import.Existing_Data = TExistingData::Replace;
  const TLogImportResult result = Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, o);
  EXPECT_TRUE(result.Imported) << result.Reason;
  EXPECT_EQ(result.Rows, 6u);
  EXPECT_EQ(result.Tracks, (std::vector<int>{gamma, sample.Temperature}));
  ASSERT_EQ(result.Notes.size(), 1u);
  EXPECT_NE(result.Notes[0].find("1 value column(s) beyond"), std::string::npos) << result.Notes[0];
  EXPECT_EQ(Points(sample.B1), (std::vector<std::string>{"Gamma Ray|1|80|-1", "Gamma Ray|2|-1|-2",
                                                         "Gamma Ray|3|85|-3", "Temperature|1|11.5|-1",
                                                         "Temperature|2|-999|-2", "Temperature|3|-1|-3"}));
  EXPECT_EQ(Points(sample.A2).size(), 1u);
}

// A project whose P-Data page was never laid out takes the visible types
// in the page's order (sort order: Temperature 1, Gamma Ray 2).
TEST_P(LogImportTest, CologTracksWithoutASavedPageFollowTheTypesOrder) {
  EXPECT_EQ(Colog_Track_List(*dm, dmDict.get()), (std::vector<int>{sample.Temperature, gamma}));
  Lay_Out_Point_Page({"Other", "Unknown", "temperature"});
  EXPECT_EQ(Colog_Track_List(*dm, dmDict.get()), (std::vector<int>{other, sample.Temperature}));
}

// Runs of one description make one interval each, ending midway to the
// next run; two runs that differ in case are two intervals of one type,
// which is added once. STARTING_ROW 0 reads after line 8.
TEST_P(LogImportTest, FugroLithologyMakesOneIntervalPerRun) {
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) SELECT :b, [LithTypeId], 0, 30 "
             "FROM [LithType]",
             {{"b", TDbValue::Integer(sample.B1)}});
  TFugroLithologyOptions o;
  o.File_Name = File("cpt.out", "Date: 01-02-2020\r\nJob: 1\r\nCPT: 2\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"
                                "1.0 1 1 1 1 SAND\r\n2.0 1 1 1 1 SAND\r\n3.0 1 1 1 1 Clay\r\n4.0 1 1 1 1 CLAY\r\n"
                                "5.0 1 1 1 1 Peat\r\n");
  o.Starting_Row = 0;
  o.Import.Existing_Data = TExistingData::Replace;
  const TLogImportResult result = Import_Fugro_Lithology(*dm, sample.B1, o);
  EXPECT_TRUE(result.Imported) << result.Reason;
  EXPECT_EQ(result.Rows, 4u);
  EXPECT_EQ(Lithology(sample.B1),
            (std::vector<std::string>{"Sand|0|2.5|0|-2.5", "Clay|2.5|3.5|-2.5|-3.5", "Clay|3.5|4.5|-3.5|-4.5",
                                      "Peat|4.5|5|-4.5|-5"}));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [LithType]"), (std::vector<std::string>{"3"}));
  // The soils new to the project look apart from each other, and from the
  // plain white of a type nobody styled; their G values follow on.
  const std::vector<std::string> added =
      Rows("SELECT [PatternTypeId] || '/' || [Background], [GValue] FROM [LithType] WHERE [Name] <> 'Sand' ORDER BY 2");
  ASSERT_EQ(added.size(), 2u);
  EXPECT_NE(added[0].substr(0, added[0].find('|')), added[1].substr(0, added[1].find('|')));
  for (const std::string& row : added) EXPECT_EQ(row.find("/16777215|"), std::string::npos) << row;
  EXPECT_EQ(added[0].substr(added[0].find('|') + 1), "1");
  EXPECT_EQ(added[1].substr(added[1].find('|') + 1), "2");
}

// Tip into Temperature, friction ratio into a new type; a sleeve track
// that is no point type is left out with a note. Only the chosen types'
// rows of the borehole are replaced.
TEST_P(LogImportTest, FugroPointDataGoesToTheChosenTracks) {
  TFugroPointOptions o;
  o.File_Name = File("cpt.out", "a: 1\r\nb: 2\r\nc: 3\r\n0.5 1.5 0.01 2.0 0.1 Sand\r\n1.5 3.5 0.02 4.0 0.2 Clay\r\n");
  o.Starting_Row = 3;
  o.Include = {true, true, true, false};
  o.Track = {sample.Temperature, 999, gamma, other};
  o.Import.Existing_Data = TExistingData::Replace;
  const TLogImportResult result = Import_Fugro_Point_Data(*dm, sample.B1, o);
  EXPECT_TRUE(result.Imported) << result.Reason;
  EXPECT_EQ(result.Rows, 4u);
  ASSERT_EQ(result.Notes.size(), 1u);
  EXPECT_NE(result.Notes[0].find("999"), std::string::npos);
  EXPECT_EQ(Points(sample.B1), (std::vector<std::string>{"Gamma Ray|0.5|2|-0.5", "Gamma Ray|1.5|4|-1.5",
                                                         "Other|7|70|-7", "Temperature|0.5|1.5|-0.5",
                                                         "Temperature|1.5|3.5|-1.5"}));
  // Two readings into one type would make two values at each depth.
  o.Include = {true, false, false, true};
  o.Track = {gamma, 0, 0, gamma};
  EXPECT_FALSE(Import_Fugro_Point_Data(*dm, sample.B1, o).Imported);
}

// A malformed line, a missing file, a log or CPT file without samples, a
// line without its soil for the lithology and a cancelled run leave the
// borehole as it was, and the report names the line and column.
TEST_P(LogImportTest, FailedOrCancelledImportsChangeNothing) {
  const std::vector<std::string> before = Points(sample.B1);
  TImportReport report("bad.out");
  TFugroPointOptions o;
  o.Report = &report;
  o.File_Name = File("bad.out", "a: 1\r\nb: 2\r\nc: 3\r\n0.5 1.5 0.01 2.0 0.1 Sand\r\n1.5 3,5 0.02 4.0 0.2 Clay\r\n");
  o.Starting_Row = 3;
  o.Include = {true, false, false, false};
  o.Track = {sample.Temperature, 0, 0, 0};
  o.Import.Existing_Data = TExistingData::Replace;
  EXPECT_FALSE(Import_Fugro_Point_Data(*dm, sample.B1, o).Imported);
  ASSERT_EQ(report.Bad_Rows().size(), 1u);
  EXPECT_EQ(report.Bad_Rows()[0], "bad.out, line 5, column 2 (Tip): \"3,5\" is not a number (the file's decimal "
                                  "separator is \".\")");
  EXPECT_EQ(Points(sample.B1), before);

  TCologImportOptions colog;
  colog.Import.Existing_Data = TExistingData::Replace;
  colog.Input_File = (folder / "missing.txt").string();
  EXPECT_FALSE(Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, colog).Imported);
  EXPECT_EQ(Points(sample.B1), before);

  colog.Input_File = File("header.txt", "DEPTH T\r\n\r\n");
  colog.Header_Lines = 1;
  EXPECT_FALSE(Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, colog).Imported);
  EXPECT_EQ(Points(sample.B1), before);

  // A depth or a reading that is no number refuses the whole log.
  for (const auto& [text, problem] :
       {std::pair<std::string, std::string>{"1 80 \r\ndepth? 1 \r\n", "line 2, column 1 (depth): \"depth?\" is not a number"},
        std::pair<std::string, std::string>{"1 80 \r\n2 8O \r\n", "line 2, column 2 (Temperature): \"8O\" is not a number"}}) {
    TImportReport log_report("bad.txt");
    colog.Report = &log_report;
    colog.Header_Lines = 0;
    colog.Input_File = File("bad.txt", text);
    EXPECT_FALSE(Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, colog).Imported) << text;
    ASSERT_EQ(log_report.Bad_Rows().size(), 1u) << text;
    EXPECT_EQ(log_report.Bad_Rows()[0], "bad.txt, " + problem);
    EXPECT_EQ(Points(sample.B1), before);
  }
  colog.Report = nullptr;

  // A CPT line without a soil description has no lithology to give, and a
  // last line without its line end may have lost the rest of its soil: the
  // borehole keeps its lithology.
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) SELECT :b, [LithTypeId], 0, 30 "
             "FROM [LithType]",
             {{"b", TDbValue::Integer(sample.B1)}});
  const std::vector<std::string> lithology = Lithology(sample.B1);
  TFugroLithologyOptions cpt;
  cpt.Import.Existing_Data = TExistingData::Replace;
  for (const char* text : {"a: 1\r\nb: 2\r\nc: 3\r\n0.5 1.5 0.01 2.0 0.1\r\n1.5 3.5 0.02 4.0 0.2 Clay\r\n",
                           "a: 1\r\nb: 2\r\nc: 3\r\n0.5 1.5 0.01 2.0 0.1 Clay\r\n1.5 3.5 0.02 4.0 0.2 Cl"}) {
    cpt.File_Name = File("blank.out", text);
    cpt.Starting_Row = 3;
    EXPECT_FALSE(Import_Fugro_Lithology(*dm, sample.B1, cpt).Imported) << text;
    EXPECT_EQ(Lithology(sample.B1), lithology);
  }

  colog.Header_Lines = 0;
  colog.Input_File = File("log.txt", "1 5 \r\n2 6 \r\n");
  Zardoz_Cancelled = true;
  const TLogImportResult cancelled = Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, colog);
  Zardoz_Cancelled = false;
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_FALSE(cancelled.Imported);
  EXPECT_EQ(Points(sample.B1), before);
}

OV_DB_PROVIDERS(LogImportTest);

}  // namespace
}  // namespace ov_test
