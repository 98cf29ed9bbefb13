// COLOG log files and Fugro CPT files into one borehole of the sample
// project: what each import writes, what it replaces and what it leaves,
// and that a file it cannot read or a cancelled run changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "core/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/log_imports/log_cpt_imports.h"
#include "import_export/readers/read_refusal.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

TEST(CologLine, ValuesAreThePiecesFollowedByABlank) {
  TFormatSettings comma;
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  const struct {
    const char* line;
    std::vector<double> values;
  } cases[] = {
      {"10 1.5 2", {10, 1.5}},                  // the last piece has no blank after it
      {"10 1.5 2 ", {10, 1.5, 2}},
      {"   10    -99999   x  ", {10, -99999, Colog_No_Value}},
      {"", {}},
      {"7", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse_Colog_Line(c.line, TFormatSettings{}), c.values) << c.line;
  // Read in the user's locale.
  EXPECT_EQ(Parse_Colog_Line("10,5 3,25 ", comma), (std::vector<double>{10.5, 3.25}));
  std::string wide;
  for (int k = 0; k < 60; ++k) wide += std::to_string(k) + " ";
  EXPECT_EQ(Parse_Colog_Line(wide, TFormatSettings{}).size(), Colog_Max_Values);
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
// -9999 and readings a line lacks become the missing value; the rows get
// their offsets down the vertical hole; the other boreholes keep theirs.
TEST_P(LogImportTest, CologReadingsReplaceTheBoreholesPointData) {
  Lay_Out_Point_Page({"GammaRay", "Temperature"});
  TCologImportOptions o;
  o.Input_File = File("log.txt", "COLOG export\r\nDEPTH GR TEMP\r\n"
                                 "1 80 11.5 9 \r\n"
                                 "2 -99999 -999 \r\n"
                                 "3 85 \r\n"
                                 "\r\n");
  o.Header_Lines = 2;
  o.Missing_Value = -1;
  const TLogImportResult result = Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, o);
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
// which is added once; a line without a description ends the read.
// STARTING_ROW 0 reads after line 8.
TEST_P(LogImportTest, FugroLithologyMakesOneIntervalPerRun) {
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) SELECT :b, [LithTypeId], 0, 30 "
             "FROM [LithType]",
             {{"b", TDbValue::Integer(sample.B1)}});
  TFugroLithologyOptions o;
  o.File_Name = File("cpt.out", "Date: 01-02-2020\r\nJob: 1\r\nCPT: 2\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"
                                "1.0 1 1 1 1 SAND\r\n2.0 1 1 1 1 SAND\r\n3.0 1 1 1 1 Clay\r\n4.0 1 1 1 1 CLAY\r\n"
                                "5.0 1 1 1 1 Peat\r\n6.0 1 1 1 1\r\n7.0 1 1 1 1 Sand\r\n");
  o.Starting_Row = 0;
  const TLogImportResult result = Import_Fugro_Lithology(*dm, sample.B1, o);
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
  const TLogImportResult result = Import_Fugro_Point_Data(*dm, sample.B1, o);
  EXPECT_EQ(result.Rows, 4u);
  ASSERT_EQ(result.Notes.size(), 1u);
  EXPECT_NE(result.Notes[0].find("999"), std::string::npos);
  EXPECT_EQ(Points(sample.B1), (std::vector<std::string>{"Gamma Ray|0.5|2|-0.5", "Gamma Ray|1.5|4|-1.5",
                                                         "Other|7|70|", "Temperature|0.5|1.5|-0.5",
                                                         "Temperature|1.5|3.5|-1.5"}));
  // Two readings into one type would make two values at each depth.
  o.Include = {true, false, false, true};
  o.Track = {gamma, 0, 0, gamma};
  EXPECT_THROW(Import_Fugro_Point_Data(*dm, sample.B1, o), EOvError);
}

// A malformed line, a missing file, a log or CPT file without samples and a
// cancelled run leave the borehole as it was.
TEST_P(LogImportTest, FailedOrCancelledImportsChangeNothing) {
  const std::vector<std::string> before = Points(sample.B1);
  TFugroPointOptions o;
  o.File_Name = File("bad.out", "a: 1\r\nb: 2\r\nc: 3\r\n0.5 1.5 0.01 2.0 0.1 Sand\r\n1.5 3,5 0.02 4.0 0.2 Clay\r\n");
  o.Starting_Row = 3;
  o.Include = {true, false, false, false};
  o.Track = {sample.Temperature, 0, 0, 0};
  try {
    Import_Fugro_Point_Data(*dm, sample.B1, o);
    ADD_FAILURE() << "no error";
  } catch (const EOvError& error) {
    EXPECT_NE(std::string(error.what()).find("line 5"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Points(sample.B1), before);

  TCologImportOptions colog;
  colog.Input_File = (folder / "missing.txt").string();
  EXPECT_THROW(Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, colog), EOvError);
  EXPECT_EQ(Points(sample.B1), before);

  colog.Input_File = File("header.txt", "DEPTH T\r\n\r\n");
  colog.Header_Lines = 1;
  EXPECT_THROW(Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, colog), EOvError);
  EXPECT_EQ(Points(sample.B1), before);

  // A depth or a reading that is no number refuses the whole log.
  for (const auto& [text, problem] :
       {std::pair<std::string, std::string>{"1 80 \r\ndepth? 1 2 \r\n", "line 2, column 1 (depth): 'depth?' is not a number"},
        std::pair<std::string, std::string>{"1 80 \r\n2 8O 3 \r\n", "line 2, column 3 (reading 1): '8O' is not a number"}}) {
    colog.Header_Lines = 0;
    colog.Input_File = File("bad.txt", text);
    try {
      Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, colog);
      ADD_FAILURE() << text;
    } catch (const EFileRefused& refusal) {
      EXPECT_EQ(refusal.Refusals().front().Text(), problem);
    }
    EXPECT_EQ(Points(sample.B1), before);
  }

  // A CPT file whose first data line has no soil description gives nothing
  // to import: the borehole keeps its lithology and its points.
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) SELECT :b, [LithTypeId], 0, 30 "
             "FROM [LithType]",
             {{"b", TDbValue::Integer(sample.B1)}});
  const std::vector<std::string> lithology = Lithology(sample.B1);
  TFugroLithologyOptions cpt;
  cpt.File_Name = File("blank.out", "a: 1\r\nb: 2\r\nc: 3\r\n0.5 1.5 0.01 2.0 0.1\r\n1.5 3.5 0.02 4.0 0.2 Clay\r\n");
  cpt.Starting_Row = 3;
  EXPECT_THROW(Import_Fugro_Lithology(*dm, sample.B1, cpt), EOvError);
  EXPECT_EQ(Lithology(sample.B1), lithology);
  o.File_Name = cpt.File_Name;
  EXPECT_THROW(Import_Fugro_Point_Data(*dm, sample.B1, o), EOvError);
  EXPECT_EQ(Points(sample.B1), before);

  colog.Header_Lines = 0;
  colog.Input_File = File("log.txt", "1 5 \r\n2 6 \r\n");
  Zardoz_Cancelled = true;
  EXPECT_THROW(Import_Colog_Point_Data(*dm, dmDict.get(), sample.B1, colog), EZardozAbort);
  Zardoz_Cancelled = false;
  EXPECT_EQ(Points(sample.B1), before);
}

OV_DB_PROVIDERS(LogImportTest);

}  // namespace
}  // namespace ov_test
