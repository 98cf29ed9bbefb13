/*
 * Checks the import and export of a type table through tab files, keyword files and another
 * project's database. A transfer object works on an open query over LithType; a row whose name is
 * already stored, compared without regard to case, can be put to a callback that chooses between
 * the stored and the imported pattern, and other names are added. The files are written and read
 * in the project's folder, and the results are compared through SQL. The line parsers are tested
 * on their own, without a database.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/project_db_fixture.h"
#include "database/type_table_transfer.h"

namespace {

using ov_test::ProjectDbTest;

class TypeTableTransfer : public ProjectDbTest {
 protected:
  std::string Path(const std::string& name) { return (project / name).string(); }
  // Binary mode keeps the line ends as written on each platform, and the temporary stream closes
  // the file at the end of the statement, before an import opens it.
  void Write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Types() {
    return Rows(
        "SELECT [Name], [PatternTypeId], [PatternSize], [Background], [Foreground], [PatternThick], [FillPercent], "
        "[Density], [GValue] FROM [LithType] ORDER BY [Name]");
  }
  void Add(const std::string& name, int pattern, double size, double density, double g) {
    db.Execute(
        "INSERT INTO [LithType] ([Name], [PatternTypeId], [PatternSize], [Background], [Foreground], [PatternThick], "
        "[FillPercent], [Density], [GValue]) VALUES (:n, :p, :s, 255, 65280, 2, 50, :d, :g)",
        {{"n", TDbValue::Text(name)},
         {"p", TDbValue::Integer(pattern)},
         {"s", TDbValue::Real(size)},
         {"d", TDbValue::Real(density)},
         {"g", TDbValue::Real(g)}});
  }
};

TEST_P(TypeTableTransfer, a_tab_file_round_trip_recreates_every_row) {
  Add("Sand", 12, 2.5, 2.65, 1);
  Add("Clay", 7, 3, 1.9, 2);
  const std::vector<std::string> before = Types();
  TDbQuery types(db);
  types.SetSQL("SELECT * FROM [LithType] ORDER BY [LithTypeId]");
  types.Open();
  int asked = 0;
  // The first flag keeps the stored pattern, the second lets the answer stand for the rows that
  // follow. With {true, false} the two rows ask twice.
  TTypeTableTransfer transfer(types, [&](const std::string&, const pattern_rec&, const pattern_rec&) {
    ++asked;
    return TPatternChoice{true, false};
  });
  transfer.ExportTabFile(" " + Path("lith.tab") + " ");
  // The pattern is one field of five parts, number/size/background/foreground/thickness, and a tab
  // also ends the line. The blanks round the path are dropped. Sand comes first because the query
  // sorts by id, while Types() sorts by name.
  EXPECT_EQ(Read(Path("lith.tab")), "Sand\t12/2.5/255/65280/2\t50\t2.65\t1\t\r\nClay\t7/3/255/65280/2\t50\t1.9\t2\t\r\n");

  // Into the same table: asked once per row, everything kept.
  transfer.ImportTabFile(Path("lith.tab"));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Types(), before);

  types.Close();
  db.Execute("DELETE FROM [LithType]");
  types.Open();
  // No callback is needed, as an empty table has no stored name to clash with.
  TTypeTableTransfer into_empty(types, nullptr);
  into_empty.ImportTabFile(Path("lith.tab"));
  EXPECT_EQ(Types(), before);
}

TEST_P(TypeTableTransfer, keyword_files_merge_by_name) {
  Add("Sand", 12, 2.5, 2.65, 4);
  TDbQuery types(db);
  types.SetSQL("SELECT * FROM [LithType] ORDER BY [LithTypeId]");
  types.Open();
  std::vector<std::string> captions;
  TPatternChoice answer{true, true};
  TTypeTableTransfer transfer(types, [&](const std::string& caption, const pattern_rec&, const pattern_rec&) {
    captions.push_back(caption);
    return answer;
  });
  Write(Path("bad.key"), "SAND\t1/3/0/0/100/Y/1/1\r\n");
  EXPECT_FALSE(transfer.ImportTallyraKeys(Path("bad.key")));
  EXPECT_EQ(box_messages().back(), Path("bad.key") + " is not a valid Tallyra Key Word file.");

  // Kept for all: asked once, nothing changes.
  Write(Path("lith.key"), "<KEY99>\r\nSAND\t3/4/1/2/80/Y/5/9\r\n\r\nsand\t3/4/1/2/80/Y/5/9\r\n");
  const auto before = Types();
  ASSERT_TRUE(transfer.ImportTallyraKeys(Path("lith.key")));
  // The file's second type line differs in case alone and is the same type; it asks nothing
  // because the first answer stands for the rest.
  EXPECT_EQ(captions, (std::vector<std::string>{"Choose Which Value to Use for: SAND"}));
  EXPECT_EQ(Types(), before);

  // Replaced: the keyword values, density 1, the stored G-value kept. New
  // types are numbered after the largest G-value; a name code gives the pattern.
  answer = {false, true};
  Write(Path("more.key"), "<KEY99>\r\nSAND\t3/4/1/2/80/Y/5/9\r\nSILT\t6/3/0/0/70/Y/1\r\n234 Gravel\t0/3/0/0/60/Y/1\r\n");
  ASSERT_TRUE(transfer.ImportTallyraKeys(Path("more.key")));
  EXPECT_EQ(Types(), (std::vector<std::string>{"234 Gravel|23|3|0|5704253|1|60|1|6", "SAND|3|4|1|2|5|80|1|4",
                                               "SILT|6|3|0|0|1|70|1|5"}));

  transfer.ExportTallyraKeys(Path("out.key"));
  EXPECT_EQ(Read(Path("out.key")).substr(0, 32), "<KEY99>\r\nSAND\t3/4/1/2/80/Y/5/4\r\n");
}

TEST(type_table_lines, patterns_and_lines_fall_back_to_their_defaults) {
  pattern_rec pattern;
  Parse_Pattern_Text("5\t2.5\t\t7", pattern);  // no "/": tabs separate
  EXPECT_EQ(pattern.Number, 5);
  EXPECT_EQ(pattern.Size, 2.5);
  EXPECT_EQ(pattern.Background, 16777215);
  EXPECT_EQ(pattern.Foreground, 7);
  EXPECT_EQ(pattern.Thickness, 1);
  // A negative number becomes 0 and an unreadable size falls back to 3.
  Parse_Pattern_Text("-3/x", pattern);
  EXPECT_EQ(pattern.Number, 0);
  EXPECT_EQ(pattern.Size, 3.0);

  const geo_unit_type name_only = ParseTabLine(" Marl ");
  EXPECT_EQ(name_only.Name, "Marl");
  EXPECT_EQ(name_only.Percent, 100);
  EXPECT_EQ(name_only.Rock_Density, 1.0);
  EXPECT_EQ(name_only.G, -1.0);
  const geo_unit_type key_only = ParseTallyraKeyLine("MARL");
  EXPECT_EQ(key_only.Percent, 1);
  // Missing and unreadable fields differ: the G-value is -1 when the line stops early but 1 when
  // its text is no number.
  EXPECT_EQ(ParseTabLine("A\t\t\tx\ty").G, 1.0);
  EXPECT_EQ(ParseTabLine("A\t\t\tx\ty").Rock_Density, 1.0);
}

TEST_P(TypeTableTransfer, types_of_another_project_are_merged_by_name) {
  Add("Sand", 12, 2.5, 2.65, 4);
  // Another project whose older type table kept its order as "G-Value".
  ov_test::TempFolder others;
  const std::filesystem::path folder =
      Other_Project(others.path(), "Older",
                    {"CREATE TABLE lithtype (LithTypeId INTEGER PRIMARY KEY, Name TEXT, PatternTypeId INTEGER, "
                     "\"G-Value\" REAL, Density REAL)",
                     "INSERT INTO lithtype VALUES (1, 'Coal', 40, 7, 1.3), (2, 'SAND', 3, 9, 2.1)"});
  TDbQuery types(db);
  types.SetSQL("SELECT * FROM [LithType] ORDER BY [LithTypeId]");
  types.Open();
  std::vector<std::string> asked;
  TTypeTableTransfer transfer(types, [&](const std::string& caption, const pattern_rec& stored,
                                         const pattern_rec& imported) {
    asked.push_back(caption + " " + std::to_string(stored.Number) + ">" + std::to_string(imported.Number));
    return TPatternChoice{false, false};
  });
  transfer.ImportFromProject(folder.string() + "/", "LithType");
  EXPECT_EQ(asked, (std::vector<std::string>{"Choose Which Value to Use for: SAND 12>3"}));
  // Unlike a keyword file, another project also replaces the stored G-value: SAND goes from 4 to
  // 9, read from the column "G-Value".
  EXPECT_EQ(Rows("SELECT [Name], [PatternTypeId], [GValue], [Density] FROM [LithType] ORDER BY [Name]"),
            (std::vector<std::string>{"Coal|40|7|1.3", "SAND|3|9|2.1"}));
  // A project without the table changes nothing.
  transfer.ImportFromProject(folder.string(), "StratType");
  EXPECT_EQ(Count("LithType"), 2);
}

INSTANTIATE_TEST_SUITE_P(Providers, TypeTableTransfer,
                         ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         ::ov_test::Provider_Test_Name);

}  // namespace
