#pragma once

#include <optional>
#include <string>

#include "database/project_db_fixture.h"
#include "database/dm.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/modeling_fixture.h"

namespace ov_test {

// The engines' project questions answered as the fake does, the surfaces of
// the borehole locations (a lithology model's collar surface) from the open
// project's boreholes, as the program's own services answer them.
class TDb_Fake_Project : public TFake_Project {
 public:
  bool Extract_Location_Particles(std::int32_t mode, const std::string& field, std::int32_t minimum,
                                  TParticles& particles) override {
    if ((mode == 1 ? bottoms : collars) || !dm) return TFake_Project::Extract_Location_Particles(mode, field, minimum, particles);
    return ::Extract_Location_Particles(mode, field, minimum, true, particles);
  }
};

// The sample project (tests/database/sample_project.h) opened through dm on
// one provider, with the modeling engines' project questions answered in
// local metres.
class ExtractionDbTest : public ProjectDbTest {
 protected:
  TDb_Fake_Project fake_project;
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

// Stratigraphy types A, B, C (G 1, 2, 3) and rows on the sample project's
// boreholes; depths may be missing, as older projects and imports leave them.
class StratigraphyTest : public ExtractionDbTest {
 protected:
  int A = 0, B = 0, C = 0;

  void SetUp() override {
    ExtractionDbTest::SetUp();
    if (IsSkipped()) return;
    db.Execute("ALTER TABLE [Stratigraphy] ALTER COLUMN [Depth1] DOUBLE NULL");
    db.Execute("ALTER TABLE [Stratigraphy] ALTER COLUMN [Depth2] DOUBLE NULL");
    A = add_type("A", 1);
    C = add_type("C", 3);  // made before B: the table orders by G, not by id
    B = add_type("B", 2);
  }
  int add_type(const std::string& name, double g) {
    db.Execute("INSERT INTO [StratType] ([Name], [GValue]) VALUES (:n, :g)",
               {{"n", TDbValue::Text(name)}, {"g", TDbValue::Real(g)}});
    return static_cast<int>(Scalar("SELECT Max([StratTypeId]) FROM [StratType]").AsInteger());
  }
  static TDbValue depth(std::optional<double> d) { return d ? TDbValue::Real(*d) : TDbValue(); }
  void add_row(int bhid, int type, std::optional<double> d1, std::optional<double> d2) {
    db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(bhid)}, {"t", TDbValue::Integer(type)}, {"d1", depth(d1)}, {"d2", depth(d2)}});
  }
};

}  // namespace ov_test
