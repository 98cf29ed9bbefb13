#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "borehole_manager/manager_fixture.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "import_export/las/las_reader.h"
#include "import_export/las/las_writer.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

class LasWriterTest : public ManagerProjectTest {
 protected:
  TempFolder folder;

  std::string Write(const std::string& name, const std::string& text) {
    write_file(folder / name, text);
    return (folder / name).string();
  }
  // The curve's FieldName by mnemonic.
  static TLASColVar& Curve(TLASReader& las, const std::string& name) {
    for (auto& c : las.DataCols)
      if (c->Name == name) return *c;
    throw std::runtime_error("no curve " + name);
  }
  static TLASVar& Item(TLASReader& las, const std::string& name) {
    for (auto& c : las.WellIdent)
      if (c->Name == name) return *c;
    throw std::runtime_error("no item " + name);
  }
  bool Needs_XYZ(int bh) {
    const std::string v =
        Rows("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(bh)}}).at(0);
    return v == "1" || v == "-1" || v == "True" || v == "true";
  }
  int Run(TLASReader& las, TLASWriter& writer) {
    writer.LasImp_ref = &las;
    writer.Import();
    return writer.BhId();
  }
};

// A new borehole: its Location record from the chosen items, its comment
// lines, new point types with the curves' units and descriptions, and the
// points with the positions of a vertical hole; nulls are not written.
TEST_P(LasWriterTest, NewBoreholeWithPointsAndComments) {
  TLASReader las;
  las.Set_Filename((data_folder() / "las" / "las12_sample.las").string());
  for (auto& c : las.DataCols) c->Include = true;
  Item(las, "COMP").Include = true;
  las.GetMinMaxVals(true);
  TLASWriter writer(*dm);
  writer.FormatComments = true;
  const int bh = Run(las, writer);
  EXPECT_EQ(writer.PointsWritten(), 20);
  EXPECT_EQ(Rows("SELECT [Name], [TotalDepth] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(bh)}}),
            (std::vector<std::string>{"ANY ET AL OIL WELL #12|1670"}));
  const std::vector<std::string> comments =
      Rows("SELECT [Comments] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(bh)}});
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_EQ(comments[0],
            "COMPANY [COMP] .............. ANY OIL COMPANY LTD. \r\n"
            "Note: the logging tools became stuck at 625 meters causing the data between 625 meters and 615 meters "
            "to be invalid.\r\n");
  EXPECT_EQ(Rows("SELECT [Units], [Description], [MinValue], [MaxValue] FROM [PointType] WHERE [Name] = 'RHOB'"),
            (std::vector<std::string>{"K/M3|3  BULK DENSITY|2550|2550"}));
  EXPECT_EQ(Rows("SELECT P.[Depth], P.[Value], P.[X], P.[Y], P.[Z] FROM [Point] P INNER JOIN [PointType] T ON "
                 "P.[PointTypeId] = T.[PointTypeId] WHERE T.[Name] = 'RHOB' ORDER BY P.[Depth]"),
            (std::vector<std::string>{"1669.875|2550|0|0|-1669.875", "1670|2550|0|0|-1670"}));
  EXPECT_FALSE(Needs_XYZ(bh));
}

// Matched by name in another case; a depth item in feet stored in metres;
// a curve named like an existing type in another case goes to that type;
// importing again replaces the rows the import brings.
TEST_P(LasWriterTest, ExistingBoreholeReimportReplacesItsCurves) {
  const std::string file = Write(
      "b1.las",
      "~V\nVERS. 2.0 : v\n~W\nSTRT.FT 0 : s\nSTOP.FT 10 : s\nSTEP.FT 5 : s\nNULL. -999.25 : n\nWELL. b-1 : well\n"
      "~C\nDEPT.FT : d\nTEMPERATURE.C : t\nGR.GAPI : gamma\n~A\n0 20 -999.25\n5 21 55\n10 -999.25 56\n");
  for (int pass = 0; pass < 2; ++pass) {
    TLASReader las;
    las.Set_Filename(file);
    for (auto& c : las.DataCols) c->Include = true;
    Curve(las, "TEMPERATURE").FieldName = "temperature";
    TLASWriter writer(*dm);
    EXPECT_EQ(Run(las, writer), sample.B1);
  }
  // The file's 10 feet, 3.048 m, would end B-1 above its interval data
  // (down to 10 m): that mapping is refused and the total depth stays.
  EXPECT_EQ(Rows("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}})
                .at(0),
            "30");
  EXPECT_EQ(Rows("SELECT [Depth], [Value] FROM [Point] WHERE [BhId] = :b AND [PointTypeId] = :t ORDER BY [Depth]",
                 {{"b", TDbValue::Integer(sample.B1)}, {"t", TDbValue::Integer(sample.Temperature)}}),
            (std::vector<std::string>{"0|20", "5|21"}));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Point] P INNER JOIN [PointType] T ON P.[PointTypeId] = T.[PointTypeId] "
                 "WHERE T.[Name] = 'GR'"),
            (std::vector<std::string>{"2"}));
  // Other boreholes keep their points of the type.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Point] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.A2)}}),
            (std::vector<std::string>{"1"}));
}

// A total depth is the log's deeper end, never above data the borehole
// holds once the file is in: without a question (a script) such a mapping
// is refused with its reason and the borehole keeps its total depth (one
// the import adds takes its deepest data's); the window's question may
// set it all the same. Depths in feet are set in metres.
TEST_P(LasWriterTest, TotalDepthIsNeverSetAboveTheBoreholesData) {
  db.Execute("INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [Enabled]) "
             "VALUES ('LITH-1', 0, 0, 0, 14.5, 1)");
  const int lith = dm->GetBoreholeByName("LITH-1");
  db.Execute("INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) VALUES (:b, :t, 14.5, 1)",
             {{"b", TDbValue::Integer(lith)}, {"t", TDbValue::Integer(sample.Temperature)}});
  const auto file = [this](const std::string& well, const std::string& unit, const std::string& start,
                           const std::string& stop, const std::string& rows) {
    return Write(well + ".las", "~V\nVERS. 2.0 : v\n~W\nSTRT." + unit + " " + start + " : s\nSTOP." + unit + " " +
                                    stop + " : s\nSTEP." + unit + " 0 : s\nNULL. -999.25 : n\nWELL. " + well +
                                    " : well\n~C\nDEPT." + unit + " : d\nGR.GAPI : gamma\n~A\n" + rows);
  };
  struct Case {
    const char* name;
    std::string las;
    int ask;  // -1: no question, 0: answered no, 1: answered yes
    const char* total_after;
    const char* said;  // in the run messages; empty: nothing of the total depth
  };
  const Case cases[] = {
      // Logged upwards: 14.2 is the deeper end, below all of B-1's data.
      {"upwards", file("B-1", "M", "14.2", "0.5", "14.2 50\n7.1 51\n0.5 52\n"), -1, "14.2", ""},
      {"above_the_data", file("LITH-1", "M", "0", "14.2", "0 50\n14.2 51\n"), -1, "14.5",
       "LITH-1: the total depth 14.2 was not set: it is above the deepest data the borehole holds, 14.5 in Point; the "
       "total depth is 14.5."},
      {"above_answered_no", file("LITH-1", "M", "0", "14.2", "0 50\n14.2 51\n"), 0, "14.5", "was not set"},
      {"above_answered_yes", file("LITH-1", "M", "0", "14.2", "0 50\n14.2 51\n"), 1, "14.2", ""},
      // A new borehole whose rows go deeper than its header's STOP.
      {"new_below_stop", file("NEW-1", "M", "0", "5", "0 50\n8 51\n"), -1, "8",
       "NEW-1: the total depth 5 was not set: it is above the deepest data the borehole holds, 8 in Point; the total "
       "depth is 8."},
      {"new_in_feet", file("NEW-2", "FT", "0", "100", "0 50\n100 51\n"), -1, "30.48", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.seen.clear();
    TLASReader las;
    las.Set_Filename(c.las);
    Curve(las, "GR").Include = true;
    las.ConvertDepths = Curve(las, "DEPT").Units == "FT";
    las.DepthConversion = 0.3048;
    TLASWriter writer(*dm);
    int asked = 0;
    if (c.ask >= 0)
      writer.Ask_Total_Depth = [&](const TLASWriter::TTotalDepthQuestion& q) {
        ++asked;
        EXPECT_EQ(q.Deepest, 14.5);
        EXPECT_EQ(q.Total_Depth, 14.2);
        EXPECT_EQ(q.Table, "Point");
        return c.ask == 1;
      };
    writer.LasImp_ref = &las;
    writer.Read_File();
    ASSERT_TRUE(writer.Write());
    EXPECT_EQ(asked, c.ask >= 0 ? 1 : 0);
    EXPECT_EQ(Rows("SELECT [TotalDepth] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(writer.BhId())}}),
              (std::vector<std::string>{c.total_after}));
    std::string said;
    for (const std::string& m : message_texts()) said += m + "\n";
    if (*c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    } else {
      EXPECT_EQ(said.find("total depth"), std::string::npos) << said;
    }
  }
}

// A LAS 3.0 text curve chosen for point data refuses the file with that
// reason before anything is written; unchosen, it is not read.
TEST_P(LasWriterTest, ChosenTextCurveRefusesTheFile) {
  const std::string file =
      Write("lith.las", "~Version\nVERS. 3.0 : v\n~Well\nSTRT.M 0 : s\nSTOP.M 1 : s\nSTEP.M 1 : s\nWELL. B-1 : w\n"
                        "~Curve\nDEPT.M : d {F}\nLITH. : lithology {S}\nGR.GAPI : g {F}\n~Ascii\n0 sand 10\n1 clay 11\n");
  const std::vector<std::string> before = Rows("SELECT COUNT(*) FROM [Point]");
  for (const bool chosen : {true, false}) {
    TLASReader las;
    las.Set_Filename(file);
    Curve(las, "LITH").Include = chosen;
    Curve(las, "GR").Include = true;
    TLASWriter writer(*dm);
    writer.LasImp_ref = &las;
    if (chosen) {
      try {
        writer.Read_File();
        ADD_FAILURE() << "not refused";
      } catch (const EImportFault& fault) {
        EXPECT_NE(std::string(fault.what()).find("the curve LITH holds texts"), std::string::npos) << fault.what();
      }
      EXPECT_EQ(Rows("SELECT COUNT(*) FROM [Point]"), before);
    } else {
      writer.Read_File();
      ASSERT_TRUE(writer.Write());
      EXPECT_EQ(writer.PointsWritten(), 2);
    }
  }
}

// A borehole that holds rows of a curve's type is asked about, group by
// group, as every import asks: a curve kept is not written, one added goes
// in beside the rows there, and a survey kept stays as it was.
TEST_P(LasWriterTest, ReimportAsksForEachGroupTheBoreholeHolds) {
  const std::string file = Write(
      "b1.las",
      "~V\nVERS. 2.0 : v\n~W\nSTRT.M 0 : s\nSTOP.M 10 : s\nSTEP.M 10 : s\nNULL. -999.25 : n\nWELL. B-1 : well\n"
      "~C\nDEPT.M : d\nTEMP.C : t\nGR.GAPI : gamma\nINC.DEG : i\nAZI.DEG : a\n~A\n0 20 50 0 90\n10 21 55 0 90\n");
  SetVarFloat("WORM", "MANUAL_SPACING", 1);
  const auto import = [&](const std::function<TExistingData(const TExistingGroup&, bool&)>& ask) {
    TLASReader las;
    las.Set_Filename(file);
    Curve(las, "TEMP").Include = true;
    Curve(las, "TEMP").FieldName = "temperature";
    Curve(las, "GR").Include = true;
    TLASWriter writer(*dm);
    writer.ImportOrientation = true;
    writer.InclinationIndex = 3;
    writer.AzimuthIndex = 4;
    writer.Ask_Existing_Data = ask;
    writer.LasImp_ref = &las;
    writer.Read_File();
    EXPECT_TRUE(writer.Write());
    EXPECT_EQ(writer.BhId(), sample.B1);
  };
  import({});
  const auto rows_of = [&](const char* type) {
    return Rows("SELECT P.[Depth], P.[Value] FROM [Point] P INNER JOIN [PointType] T ON P.[PointTypeId] = "
                "T.[PointTypeId] WHERE P.[BhId] = :b AND T.[Name] = :t ORDER BY P.[Depth], P.[Value]",
                {{"b", TDbValue::Integer(sample.B1)}, {"t", TDbValue::Text(type)}});
  };
  const std::vector<std::string> survey =
      Rows("SELECT [Depth] FROM [Orientation] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}});
  ASSERT_EQ(survey.size(), 2u);
  std::vector<std::string> asked;
  import([&](const TExistingGroup& group, bool&) {
    asked.push_back(group.Borehole + ": " + group.Group);
    return group.Group == "P-Data GR" ? TExistingData::Create : TExistingData::Skip;
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"B-1: P-Data temperature", "B-1: P-Data GR", "B-1: Orientation"}));
  EXPECT_EQ(rows_of("temperature"), (std::vector<std::string>{"0|20", "10|21"}));
  EXPECT_EQ(rows_of("GR"), (std::vector<std::string>{"0|50", "0|50", "10|55", "10|55"}));
  EXPECT_EQ(Rows("SELECT [Depth] FROM [Orientation] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}}),
            survey);
}

// The survey: inclinations converted into the project's convention, rows
// with a null skipped, the points placed on the new path, and the borehole
// flagged for the other tables' positions.
TEST_P(LasWriterTest, SurveyFromTwoCurves) {
  const std::string file =
      Write("dev.las",
            "~V\nVERS. 2.0 : v\n~W\nSTRT.M 0 : s\nSTOP.M 20 : s\nSTEP.M 10 : s\nNULL. -999.25 : n\nWELL. A-2 : w\n"
            "~C\nDEPT.M : d\nINC.DEG : inclination\nAZI.DEG : azimuth\nGR.GAPI : gamma\n"
            "~A\n0 0 90 1\n10 -999.25 90 2\n20 0 90 3\n");
  SetVarFloat("WORM", "MANUAL_SPACING", 1);
  TLASReader las;
  las.Set_Filename(file);
  Curve(las, "GR").Include = true;
  TLASWriter writer(*dm);
  writer.ImportOrientation = true;
  writer.AzimuthIndex = 2;
  writer.InclinationIndex = 1;
  writer.NewInclin = 90;  // straight down 0
  writer.CurrInclin = 0;  // straight down -90
  EXPECT_EQ(Run(las, writer), sample.A2);
  EXPECT_EQ(Rows("SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation] WHERE [BhId] = :b ORDER BY [Depth]",
                 {{"b", TDbValue::Integer(sample.A2)}}),
            (std::vector<std::string>{"0|90|-90", "20|90|-90"}));
  EXPECT_EQ(Rows("SELECT [Depth], [Value], [Z] FROM [Point] P INNER JOIN [PointType] T ON "
                 "P.[PointTypeId] = T.[PointTypeId] WHERE T.[Name] = 'GR' ORDER BY [Depth]"),
            (std::vector<std::string>{"0|1|0", "10|2|-10", "20|3|-20"}));
  EXPECT_FALSE(las.DataCols[1]->Include);  // the reader's choice is restored
  // The positions along the new survey were computed with the file.
  EXPECT_FALSE(Needs_XYZ(sample.A2));
}

TEST(LasWriterText, CommentLabelAndTidyLines) {
  EXPECT_EQ(TLASWriter::Comment_Label("COMPANY", "COMP"), "COMPANY [COMP] " + std::string(14, '.') + " ");
  EXPECT_EQ(TLASWriter::Comment_Label("", "X"), "X " + std::string(27, '.') + " ");
  EXPECT_EQ(TLASWriter::Comment_Label("A DESCRIPTION OF 24 CHAR", "A"), "A DESCRIPTION OF 24 CHAR [A] ");
  EXPECT_EQ(TLASWriter::Comment_Label("A DESCRIPTION OF 25 CHARS", "AB"), "A DESCRIPTION OF 25 CHARS [AB ");
  EXPECT_EQ(TLASWriter::Tidy_Comments({"FIRST LINE.SECOND\tPART", "  third.   x"}),
            "First line.Second part third. X");
}

OV_DB_PROVIDERS(LasWriterTest);

}  // namespace
}  // namespace ov_test
