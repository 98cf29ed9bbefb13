/*
 * Tests TDbCopy, which fills a new project from a template project, by copying between two real
 * databases and reading the result back. The template is an SQLite database that Make_Template
 * builds in a temporary folder; the target db comes from the base fixture and uses the provider
 * under test. A test prepares both sides, sets its TProjectCopyOptions, calls Copy_Data and then
 * looks rows up by joins to names or marker values, since the copy gives out new keys. The two
 * plain tests at the end need no connection and check the text reading and the default list
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/project_data_copy.h"
#include "database/project_db_fixture.h"
#include "database/provider_supp.h"

namespace {

using ov_test::ProjectDbTest;

// The sample project as template (an embedded database of its own) and the
// test's empty project database, on either provider, as the new project.
class ProjectDataCopy : public ProjectDbTest {
 protected:
  // Declared before templ and therefore destroyed after it: the connection goes first, then the
  // folder object its database file belongs to.
  ov_test::TempFolder template_folder;
  TDbConnection templ;
  ov_test::TSampleProject p;

  // Tests call this themselves before they use templ or p, which lets the trigger test skip before
  // anything is built. The order is fixed: the database must exist before it is opened, and the
  // tables before the sample rows. p keeps the template's keys, such as B1 and Gold, for inserting
  // further rows.
  void Make_Template() {
    const std::string cs = "Provider=SQLite;Data Source=" + (template_folder / "Template.sqlite").string();
    TDbConnection::Create_Database(cs);
    templ.Open(cs);
    ov_test::Create_Master_Project_Tables(templ, cs);
    p = ov_test::Build_Sample_Project(templ);
  }
};

TEST_P(ProjectDataCopy, enabled_boreholes_and_the_chosen_kinds_are_copied_by_name) {
  Make_Template();
  // Keys that differ from the template's: the copy must map them.
  db.Execute("INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth]) "
             "VALUES ('Old', 0, 0, 0, 1)");
  db.Execute("INSERT INTO [IntervalType] ([Name]) VALUES ('Existing')");
  TProjectCopyOptions options;
  options.CopyBhData = true;
  // The sample has three boreholes, as the count in the older-template test shows. With this
  // option one of them stays behind, and B-1 and C-3 arrive.
  options.EnabledOnly = true;
  options.ToCopy.set(cdiIData);
  TDbCopy copy(db, templ, template_folder.path().string(), project.string());
  copy.Copy_Data(options);

  // Rows gives each record as one text with its fields joined by a bar, so "B-1|30" is a name and
  // a depth. Old was in the target beforehand and must survive the copy.
  EXPECT_EQ(Rows("SELECT [Name], [TotalDepth] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"B-1|30", "C-3|10", "Old|1"}));
  // The joins run over the new keys. An interval that kept a template key would appear under a
  // wrong name or drop out of the list.
  EXPECT_EQ(Rows("SELECT L.[Name], T.[Name], I.[Depth1], I.[Depth2], I.[Value] FROM [Interval] I INNER JOIN "
                 "[Location] L ON L.[BhId] = I.[BhId] INNER JOIN [IntervalType] T ON T.[IntervalTypeId] = "
                 "I.[IntervalTypeId] ORDER BY L.[Name], T.[Name], I.[Depth1]"),
            (std::vector<std::string>{"B-1|Copper|0|5|0.25", "B-1|Gold|0|5|1.5", "B-1|Gold|5|10|2.5",
                                      "C-3|Gold|2|4|0.6"}));
  // The survey of C-3 came along with its new borehole id.
  EXPECT_EQ(Rows("SELECT L.[Name], O.[Azimuth] FROM [Orientation] O INNER JOIN [Location] L ON L.[BhId] = "
                 "O.[BhId]"),
            (std::vector<std::string>{"C-3|90"}));
  // Kinds not chosen are not copied at all.
  EXPECT_EQ(Count("Point"), 0);
  EXPECT_EQ(Count("PointType"), 0);
}

// A picture named the way another system wrote it comes along; a name that
// leads out of the template's folder is copied nowhere, and a picture the new
// project already has is kept.
TEST_P(ProjectDataCopy, bitmap_pictures_come_along_only_inside_the_new_folder) {
  Make_Template();
  namespace fs = std::filesystem;
  // Both folders lie one level down, so that "../outside.png" names a real file on the template's
  // side and a place in the test's own project folder on the new side.
  const fs::path from = template_folder / "T", to = project / "N";
  auto write = [](const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  };
  // A missing file reads as an empty string, so a picture that was not copied shows up as a
  // mismatch.
  auto read = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  write(from / "Images" / "core.png", "core");
  write(from / "kept.png", "template");
  write(to / "kept.png", "new");
  write(template_folder / "outside.png", "outside");
  templ.Execute("INSERT INTO [BitmapType] ([Name]) VALUES ('Core')");
  // The backslash names must be understood on systems where a backslash is an ordinary character:
  // the first has to find its subfolder, the third has to be seen as leading outside.
  const char* const names[] = {"Images\\core.png", "kept.png", "..\\outside.png", "../outside.png"};
  double depth = 0;
  for (const char* name : names) {
    templ.Execute("INSERT INTO [Bitmap] ([BhId], [Depth1], [Depth2], [BitmapTypeId], [Filename]) VALUES (:bh, :d1, "
                  ":d2, 1, :file)",
                  {{"bh", TDbValue::Integer(p.B1)}, {"d1", TDbValue::Real(depth)},
                   {"d2", TDbValue::Real(depth + 1)}, {"file", TDbValue::Text(name)}});
    depth += 1;
  }
  TProjectCopyOptions options;
  options.CopyBhData = true;
  options.ToCopy.set(cdiBitmp);
  TDbCopy copy(db, templ, from.string(), to.string());
  copy.Copy_Data(options);

  // The records come along for all four names; what is held back is the file, not the row.
  EXPECT_EQ(Count("Bitmap"), 4);
  EXPECT_EQ(read(to / "Images" / "core.png"), "core");
  EXPECT_EQ(read(to / "kept.png"), "new");
  // Two places are checked: where the name leads from the new folder, and the folder itself, where
  // the picture would land if only its last part were used.
  EXPECT_FALSE(fs::exists(project / "outside.png"));
  EXPECT_FALSE(fs::exists(to / "outside.png"));
}

// Borehole names are not unique in a project (nor are they apart from case):
// each borehole's rows must stay with that borehole, not with the last one
// of its name.
TEST_P(ProjectDataCopy, boreholes_of_one_name_keep_their_own_rows) {
  Make_Template();
  // The second letter tells the two apart: 'w' gives Twin the Easting 1, 'W' gives TWIN the
  // Easting 2.
  for (const char* name : {"Twin", "TWIN"})
    templ.Execute("INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth]) VALUES (:name, "
                  ":x, 0, 0, 10)",
                  {{"name", TDbValue::Text(name)}, {"x", TDbValue::Real(name[1] == 'w' ? 1 : 2)}});
  // Each row carries a mark of its borehole: Easting 1 gives the value 10 and azimuth 100, Easting
  // 2 gives 20 and 200. The name is compared without regard to case, so 'Twin' selects both
  // boreholes here and in the checks.
  templ.Execute("INSERT INTO [Interval] ([IntervalTypeId], [BhId], [Depth1], [Depth2], [Value]) SELECT :type, "
                "[BhId], 0, 1, [Easting] * 10 FROM [Location] WHERE [Name] = 'Twin'",
                {{"type", TDbValue::Integer(p.Gold)}});
  templ.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, "
                "[Easting] * 100, -45 FROM [Location] WHERE [Name] = 'Twin'");
  TProjectCopyOptions options;
  options.CopyBhData = true;
  options.ToCopy.set(cdiIData);
  TDbCopy copy(db, templ, template_folder.path().string(), project.string());
  copy.Copy_Data(options);

  // Had the copy matched boreholes by name, both rows would hang on one of them and the list would
  // show the same Easting twice.
  EXPECT_EQ(Rows("SELECT L.[Easting], I.[Value] FROM [Interval] I INNER JOIN [Location] L ON L.[BhId] = I.[BhId] "
                 "WHERE L.[Name] = 'Twin' ORDER BY L.[Easting]"),
            (std::vector<std::string>{"1|10", "2|20"}));
  EXPECT_EQ(Rows("SELECT L.[Easting], O.[Azimuth] FROM [Orientation] O INNER JOIN [Location] L ON L.[BhId] = "
                 "O.[BhId] WHERE L.[Name] = 'Twin' ORDER BY L.[Easting]"),
            (std::vector<std::string>{"1|100", "2|200"}));
}

// A table that fails is rolled back and the copy goes on, but the failure is
// said: a new project without its surveys must not look complete.
TEST_P(ProjectDataCopy, a_table_that_fails_is_rolled_back_and_reported) {
  if (GetParam() != TDbProvider::SQLite) GTEST_SKIP() << "the failure is made by an SQLite trigger";
  Make_Template();
  // The survey fails on its first row, the intervals after their first.
  for (const auto& [table, allowed] : {std::pair{"Orientation", "0"}, std::pair{"Interval", "1"}})
    db.Execute(std::string("CREATE TRIGGER [refuse_") + table + "] BEFORE INSERT ON [" + table +
               "] WHEN (SELECT Count(*) FROM [" + table + "]) >= " + allowed +
               " BEGIN SELECT RAISE(ABORT, 'no room'); END");
  // The triggers above sit on the target and count the rows already there: with 0 the first insert
  // is refused, with 1 one row goes in and the second is refused. The second kind shows whether a
  // started table is taken back.
  TProjectCopyOptions options;
  options.CopyBhData = true;
  options.ToCopy.set(cdiIData);
  TDbCopy copy(db, templ, template_folder.path().string(), project.string());
  copy.Copy_Data(options);

  // The other tables still came.
  TDbQuery boreholes(templ);
  boreholes.SetSQL("SELECT Count(*) FROM [Location]");
  boreholes.Open();
  // The expected number is read from the template, as EnabledOnly is not set and every borehole
  // should come. The check after it keeps two empty tables from passing as equal.
  EXPECT_EQ(Count("Location"), boreholes.Fields(0).AsInteger());
  EXPECT_GT(Count("Location"), 0);
  // Rolled back whole, not cut off after the first row.
  EXPECT_EQ(Count("Interval"), 0);
  EXPECT_EQ(Count("Orientation"), 0);
  for (const char* table : {"Orientation", "Interval"}) {
    // Only the start of the line is compared; what follows the colon is left open. Each failed
    // table needs a line of its own.
    const std::string said = std::string("* Error copying \"") + table + "\" data: ";
    EXPECT_TRUE(std::any_of(face.lines.begin(), face.lines.end(),
                            [&](const std::string& line) { return line.rfind(said, 0) == 0; }))
        << table;
  }
}

// Nor are type names: each layer keeps the type it had, with its pattern.
TEST_P(ProjectDataCopy, types_of_one_name_keep_their_own_rows) {
  Make_Template();
  templ.Execute("INSERT INTO [LithType] ([Name], [Background]) VALUES ('Sand', 111)");
  templ.Execute("INSERT INTO [LithType] ([Name], [Background]) VALUES ('SAND', 222)");
  // Background / 111 gives 1 and 2, which become the depths, so a layer's depth tells which type
  // it had: the layer at 1 belongs to 111 and the one at 2 to 222. Types matched by name would
  // show one background twice.
  templ.Execute("INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId]) SELECT :bh, [Background] / 111, "
                "[Background] / 111 + 1, [LithTypeId] FROM [LithType]",
                {{"bh", TDbValue::Integer(p.B1)}});
  TProjectCopyOptions options;
  options.CopyBhData = true;
  options.ToCopy.set(cdiLith);
  TDbCopy copy(db, templ, template_folder.path().string(), project.string());
  copy.Copy_Data(options);

  EXPECT_EQ(Rows("SELECT I.[Depth1], T.[Background] FROM [Lithology] I INNER JOIN [LithType] T ON T.[LithTypeId] = "
                 "I.[LithTypeId] ORDER BY I.[Depth1]"),
            (std::vector<std::string>{"1|111", "2|222"}));
}

TEST_P(ProjectDataCopy, without_borehole_data_only_the_types_come) {
  Make_Template();
  TProjectCopyOptions options;
  // CopyBhData is left unset. A chosen kind then brings its types, but neither the boreholes nor
  // the rows measured in them.
  options.ToCopy.set(cdiPData);
  TDbCopy copy(db, templ, template_folder.path().string(), project.string());
  copy.Copy_Data(options);
  EXPECT_EQ(Count("Location"), 0);
  EXPECT_EQ(Rows("SELECT [Name] FROM [PointType]"), (std::vector<std::string>{"Temperature"}));
  EXPECT_EQ(Count("Point"), 0);
}

TEST_P(ProjectDataCopy, lookup_tables_and_type_orders_come_under_new_keys) {
  Make_Template();
  // The register keys of the template differ from the ones the copy gives.
  templ.Execute("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Unused', 'Contour')");
  templ.Execute("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Heat', 'MinMaxColor')");
  templ.Execute("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Cold', 'MinMaxColor')");
  for (auto [table, low, colour] : {std::tuple{"Heat", 0, 255}, {"Heat", 10, 65280}, {"Cold", -5, 16711680}})
    templ.Execute("INSERT INTO [tMinMaxColor] ([ProjectTablesId], [SortOrder], [MinValue], [MaxValue], [Color]) "
                  "SELECT [ProjectTablesId], :o, :lo, :hi, :c FROM [ProjectTables] WHERE [TableName] = :t",
                  {{"o", TDbValue::Real(low + 100)},
                   {"lo", TDbValue::Real(low)},
                   {"hi", TDbValue::Real(low + 10)},
                   {"c", TDbValue::Integer(colour)},
                   {"t", TDbValue::Text(table)}});
  // Orders of 0 are numbered on from the count: 0, 5, 0 become 1, 5, 6.
  for (auto [name, g] : {std::pair{"Sand", 0}, {"Clay", 5}, {"Silt", 0}})
    templ.Execute("INSERT INTO [LithType] ([Name], [GValue]) VALUES (:n, :g)",
                  {{"n", TDbValue::Text(name)}, {"g", TDbValue::Real(g)}});
  // Takes up a key in the target beforehand, so that the copied register entries do not simply
  // line up with the template's numbering.
  db.Execute("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Own', 'XY')");

  TProjectCopyOptions options;
  options.ToCopy.set(cdiLith);
  options.CopyProjectTables = true;
  TDbCopy copy(db, templ, template_folder.path().string(), project.string());
  copy.Copy_Data(options);

  // Silt must get 6 and not its position 3, which would sort it before Clay although it was
  // entered after it.
  EXPECT_EQ(Rows("SELECT [Name], [GValue] FROM [LithType] ORDER BY [GValue]"),
            (std::vector<std::string>{"Sand|1", "Clay|5", "Silt|6"}));
  // The colour rows are recognised by values derived from their lower bound: -5 was stored with
  // the upper bound 5 and the order 95, 0 with 10 and 100, 10 with 20 and 110. The join shows that
  // each is still attached to its own table.
  EXPECT_EQ(Rows("SELECT P.[TableName], C.[MinValue], C.[MaxValue], C.[Color], C.[SortOrder] FROM [tMinMaxColor] C "
                 "INNER JOIN [ProjectTables] P ON P.[ProjectTablesId] = C.[ProjectTablesId] ORDER BY C.[MinValue]"),
            (std::vector<std::string>{"Cold|-5|5|16711680|95", "Heat|0|10|255|100", "Heat|10|20|65280|110"}));
  // Own and the three from the template. Unused is registered as well, although it has no rows to
  // bring, as the next check shows.
  EXPECT_EQ(Count("ProjectTables"), 4);
  EXPECT_EQ(Count("tContour"), 0);
}

TEST_P(ProjectDataCopy, an_older_template_is_mapped_onto_the_current_layout) {
  Make_Template();
  // The older Location kept the collar offset, the land-grid texts and the
  // legal description in columns of its own.
  for (const char* column : {"CollarOffset FLOAT", "Range VARCHAR(20)", "Township VARCHAR(20)", "Legal VARCHAR(255)",
                             "Meridian INTEGER", "Section INTEGER", "Longitude FLOAT", "Latitude FLOAT"})
    templ.Execute(std::string("ALTER TABLE [Location] ADD ") + column);
  templ.Execute("UPDATE [Location] SET [CollarOffset] = 1.5, [Range] = 'R3E', [Township] = 'T12S', "
                "[Legal] = '500 FSL, 660 FWL', [Meridian] = 5, [Section] = 17, [Longitude] = -105.5, "
                "[Latitude] = 40.25 WHERE [Name] = 'B-1'");
  // C-3 gets the texts that yield nothing: a range without a number and a legal description
  // without distances. Its offset of 0 is a real value, not a missing one.
  templ.Execute("UPDATE [Location] SET [CollarOffset] = 0, [Range] = 'x', [Legal] = 'NE/NE' WHERE [Name] = 'C-3'");

  TProjectCopyOptions options;
  options.CopyBhData = true;
  options.ToCopy.set(cdiIData);
  options.Upgrade15 = true;
  TProviderSupp provider;
  // The default list is made for a provider, so this has to be read from the target connection
  // first.
  provider.CheckProvider(db);
  // Of the three numbers the second comes back below as utm_zone 17, while the default-list test
  // shows the first arriving as spc_zone.
  options.DefaultList = Make_Default_List(XY_UTM_Feet, 3001, 17, 22, provider);
  TDbCopy copy(db, templ, template_folder.path().string(), project.string());
  copy.Copy_Data(options);

  // CollarElevation takes in the old CollarOffset of 1.5. T12S turns into -12 and R3E into 3, so
  // the letter survives as the sign. The coordinates go to the utm columns because the list was
  // made for XY_UTM_Feet.
  EXPECT_EQ(Rows("SELECT [CollarElevation], [pls_township], [pls_range], [utm_x], [utm_y], [utm_unit], [utm_zone], "
                 "[lcs_unit], [dd_lon], [dd_lat], [pls_meridian], [pls_section] FROM [Location] WHERE [Name] = 'B-1'"),
            (std::vector<std::string>{"51.5|-12|3|100|200|0|17|1|-105.5|40.25|5|17"}));
  // The legal text is split up: "500 FSL" gives the y offset 500 and "660 FWL" the x offset 660,
  // each with its flag. As both parts were read, the description is left empty.
  EXPECT_EQ(Rows("SELECT [pls_fsl], [pls_fwl], [pls_y_offset], [pls_x_offset], [pls_offset_based], [pls_description] "
                 "FROM [Location] WHERE [Name] = 'B-1'"),
            (std::vector<std::string>{"True|True|500|660|True|"}));
  // NE/NE names no offsets; an unreadable range is no range.
  EXPECT_EQ(Rows("SELECT [pls_offset_based], [pls_range], [pls_description] FROM [Location] WHERE [Name] = 'C-3'"),
            (std::vector<std::string>{"False||NE/NE"}));
  // EnabledOnly is not set here, so the third borehole comes too and is flagged like the others.
  // That also explains the five intervals below, where the first test counted four.
  EXPECT_EQ(Count("Location", "[NeedXYZCalc] = :t", {{"t", TDbValue::Boolean(true)}}), 3);
  // The computed sample coordinates stay behind.
  EXPECT_EQ(Count("Interval"), 5);
  EXPECT_EQ(Count("Interval", "[X1] IS NOT NULL OR [Z1] IS NOT NULL"), 0);
}

TEST(ProjectDataCopyTexts, land_grid_numbers_and_legal_descriptions_are_read) {
  // A trailing S or W makes the number negative; E or no letter leaves it positive. Leading
  // letters, blanks and case do not matter, so " r14w " gives -14. Text without a readable number
  // gives no value, which is not the same as 0.
  const std::pair<const char*, std::optional<int>> grid[] = {
      {"T12S", -12}, {"R3E", 3}, {" r14w ", -14}, {"12", 12}, {"T12", 12}, {"", std::nullopt}, {"TXS", std::nullopt}};
  for (const auto& [text, value] : grid) EXPECT_EQ(Township_Range_Value(text), value) << text;

  const TLegalOffsets both = Read_Legal_Description("500 FSL, 660 FWL");
  EXPECT_EQ(both.fsl, true);
  EXPECT_EQ(both.fwl, true);
  EXPECT_EQ(both.y_offset, 500);
  EXPECT_EQ(both.x_offset, 660);
  EXPECT_EQ(both.offset_based, true);
  EXPECT_TRUE(both.clear_description);
  // FNL and FEL set the flags to false, which differs from leaving them unset, and lower case is
  // read as well.
  const TLegalOffsets north_east = Read_Legal_Description("1200 fnl, 300 FEL");
  EXPECT_EQ(north_east.fsl, false);
  EXPECT_EQ(north_east.fwl, false);
  EXPECT_EQ(north_east.y_offset, 1200);
  // A text that names no offsets gives a definite false and keeps its description. When one part
  // of an offset text cannot be read, as in the last case, offset_based stays without a value.
  EXPECT_EQ(Read_Legal_Description("NE/NE").offset_based, false);
  EXPECT_FALSE(Read_Legal_Description("NE/NE").clear_description);
  // One part that does not read leaves what the other set.
  const TLegalOffsets half = Read_Legal_Description("500 FSL, abc FWL");
  EXPECT_EQ(half.y_offset, 500);
  EXPECT_FALSE(half.x_offset.has_value());
  EXPECT_FALSE(half.offset_based.has_value());
}

TEST(ProjectDataCopyTexts, the_default_list_follows_the_coordinate_system) {
  TProviderSupp provider;
  const TDefaultList list = Make_Default_List(XY_SPC_Feet, 502, 13, 22, provider);
  // Shows an item as text: a ">" in front marks a value that names a source column, such as
  // Easting, and a bare value is a constant. "none" means the list has no item for the field,
  // which keeps that apart from an empty value.
  auto value = [&](const std::string& name) {
    for (const TDefaultItem& item : list.Items)
      if (item.FieldName == name) return (item.AltField ? ">" : "") + item.Value;
    return std::string("none");
  };
  EXPECT_EQ(value("spc_x"), ">Easting");
  EXPECT_EQ(value("lcs_x"), "none");
  // The chosen system gets unit 0 and the others 1. In the older-template test, made for
  // XY_UTM_Feet, it is utm_unit that is 0.
  EXPECT_EQ(value("lcs_unit"), "1");
  EXPECT_EQ(value("spc_unit"), "0");
  EXPECT_EQ(value("utm_unit"), "1");
  EXPECT_EQ(value("spc_zone"), "502");
  EXPECT_EQ(value("pls_description"), ">Legal");
  // With undefined units no coordinate item stands ahead of lcs_unit, so it opens the list.
  EXPECT_EQ(Make_Default_List(Units_Undefined, 502, 13, 22, provider).Items.front().FieldName, "lcs_unit");
}

// Runs each TEST_P above once for each provider. Only the target changes with it; the template is
// SQLite both times.
INSTANTIATE_TEST_SUITE_P(Providers, ProjectDataCopy, ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         ::ov_test::Provider_Test_Name);

}  // namespace
