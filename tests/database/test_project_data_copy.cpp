#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/project_data_copy.h"
#include "database/project_db_fixture.h"

namespace {

using ov_test::ProjectDbTest;

// The sample project as template (an embedded database of its own) and the
// test's empty project database, on either provider, as the new project.
class ProjectDataCopy : public ProjectDbTest {
 protected:
  ov_test::TempFolder template_folder;
  TDbConnection templ;
  ov_test::TSampleProject p;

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
  options.EnabledOnly = true;
  options.ToCopy.set(cdiIData);
  TDbCopy copy(db, templ, template_folder.path().string(), project.string());
  copy.Copy_Data(options);

  EXPECT_EQ(Rows("SELECT [Name], [TotalDepth] FROM [Location] ORDER BY [Name]"),
            (std::vector<std::string>{"B-1|30", "C-3|10", "Old|1"}));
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

TEST_P(ProjectDataCopy, without_borehole_data_only_the_types_come) {
  Make_Template();
  TProjectCopyOptions options;
  options.ToCopy.set(cdiPData);
  TDbCopy copy(db, templ, template_folder.path().string(), project.string());
  copy.Copy_Data(options);
  EXPECT_EQ(Count("Location"), 0);
  EXPECT_EQ(Rows("SELECT [Name] FROM [PointType]"), (std::vector<std::string>{"Temperature"}));
  EXPECT_EQ(Count("Point"), 0);
}

INSTANTIATE_TEST_SUITE_P(Providers, ProjectDataCopy, ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         ::ov_test::Provider_Test_Name);

}  // namespace
