#pragma once

#include <string>

#include "database/project_db_fixture.h"
#include "modeling/modeling_fixture.h"

namespace ov_test {

// The sample project (tests/database/sample_project.h) opened through dm on
// one provider, with the modeling engines' project questions answered in
// local metres.
class ExtractionDbTest : public ProjectDbTest {
 protected:
  TFake_Project fake_project;
  TSampleProject p;

  void SetUp() override {
    ProjectDbTest::SetUp();
    if (IsSkipped()) return;
    fake_project.units.Out_XY_Units = XY_LCS_Meters;
    fake_project.units.Out_Z_Units = Linear_Meters;
    fake_project.units.Coord_Type = XY_LCS_Meters;
    fake_project.dimensions = {0, 400, 10, 41, 0, 300, 10, 31, 0, 60, 1, 61};
    Set_Modeling_Services(&fake_project);
    p = Open_Sample();
  }
  void TearDown() override {
    Set_Modeling_Services(nullptr);
    ProjectDbTest::TearDown();
  }
  void Set_Depths_Measure(const std::string& table, int value) {
    db.Execute("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', :i, :v)",
               {{"i", TDbValue::Text(table)}, {"v", TDbValue::Text(std::to_string(value))}});
  }
  std::string report_file() const { return (project / "Untitled.txt").string(); }
};

}  // namespace ov_test
