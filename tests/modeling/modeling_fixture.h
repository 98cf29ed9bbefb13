/*
 * Lets modeling engines run without a real project by registering a fake one for the length of
 * each test. The fake answers from plain fields, which a test fills before calling an engine, and
 * it records warnings and reports for checking afterwards. SetUp prepares the settings
 * environment, copies the shipped table into it, fills in default units and dimensions and then
 * installs the fake; TearDown withdraws it first. Derived fixtures that override either must call
 * it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "commands/settings_fixture.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"

namespace ov_test {

// A project that answers the modeling engines' questions from its fields and
// remembers what it was asked.
class TFake_Project : public IModeling_Services {
 public:
  TModeling_Project_Units units;
  TModeling_Project_Dimensions dimensions;
  std::string fault_table_name = "Faults";
  std::vector<xy_line_type> fault_rows;
  // The answer given to the no-points warning; window_warnings counts how often it was asked,
  // whatever the answer.
  bool continue_outside_window = true;
  int window_warnings = 0;
  std::vector<TDeclustering_Report> reports;
  // Returned to the engine after the report is stored, so a refused report is still in reports.
  bool report_answer = true;

  TModeling_Project_Units Project_Units() override { return units; }
  TModeling_Project_Dimensions Project_Dimensions() override { return dimensions; }
  bool Fault_Table_Exists(const std::string& name) override { return name == fault_table_name; }
  // The name is ignored here; a table is made missing through fault_table_name, which
  // Fault_Table_Exists compares exactly.
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override { return fault_rows; }
  bool Confirm_No_Points_In_Window() override {
    ++window_warnings;
    return continue_outside_window;
  }
  bool Show_Declustering_Report(const TDeclustering_Report& report) override {
    reports.push_back(report);
    return report_answer;
  }
  // Block-model services; unset, they report "not available yet" as the
  // provider of a program without them does.
  std::optional<std::vector<TIDW_Sector_Row>> idw_sector_rows;
  // An optional holding an empty vector still answers, with no rows; an unset one passes the call
  // to the base class. That lets a test tell an empty table from a service that is not there.
  std::optional<std::vector<xyz_type>> collars, bottoms;
  std::optional<std::vector<TXYZG_Point>> datasheet_points;
  std::optional<std::vector<xy_type>> polygon_rows;
  std::optional<std::vector<TTube>> tubes;
  std::optional<std::vector<xyz_type>> borehole_samples;

  std::vector<TTube> Load_Datasheet_Tubes(std::int32_t x1, std::int32_t y1, std::int32_t z1, std::int32_t x2,
                                          std::int32_t y2, std::int32_t z2, std::int32_t radius) override {
    // Set rows come back whole: the column numbers and the radius do not filter or change them.
    return tubes ? *tubes : IModeling_Services::Load_Datasheet_Tubes(x1, y1, z1, x2, y2, z2, radius);
  }
  std::vector<xyz_type> Borehole_Path_Samples() override {
    return borehole_samples ? *borehole_samples : IModeling_Services::Borehole_Path_Samples();
  }

  std::vector<xy_type> Read_Polygon_Table(const std::string& name) override {
    return polygon_rows ? *polygon_rows : IModeling_Services::Read_Polygon_Table(name);
  }

  std::vector<TIDW_Sector_Row> Read_IDW_Sector_Table(const std::string& name) override {
    return idw_sector_rows ? *idw_sector_rows : IModeling_Services::Read_IDW_Sector_Table(name);
  }
  bool Extract_Location_Particles(std::int32_t mode, const std::string& field, std::int32_t minimum,
                                  TParticles& particles) override {
    // Mode 1 reads bottoms, any other mode collars; the field name plays no part once the list is
    // set.
    const auto& source = mode == 1 ? bottoms : collars;
    // Tested before particles is touched, so the base class receives it as the caller passed it.
    if (!source) return IModeling_Services::Extract_Location_Particles(mode, field, minimum, particles);
    particles.Initialize(XYZ_Particles);
    for (std::size_t i = 0; i < source->size(); ++i) particles.Add_XYZ(static_cast<std::int32_t>(i), (*source)[i]);
    // The caller's minimum goes to Finalize, whose result becomes the answer, so a test can reach
    // the engine's failure path through it.
    return particles.Finalize(minimum, false);
  }
  std::vector<TXYZG_Point> Load_Datasheet_XYZG(std::int32_t x, std::int32_t y, std::int32_t z,
                                               std::int32_t g) override {
    return datasheet_points ? *datasheet_points : IModeling_Services::Load_Datasheet_XYZG(x, y, z, g);
  }
};

// The settings fixture with the shipped menu and variable table, and the
// fake project installed.
class ModelingTest : public SettingsTest {
 protected:
  TFake_Project fake_project;
  // Read before the settings fixture points OV_TABLES at its own folder.
  const std::string shipped_table = std::string(std::getenv("OV_TABLES")) + "/menus.txt";

  void SetUp() override {
    SettingsTest::SetUp();
    // Follows the base SetUp, which has by now moved OV_TABLES to the test's folder.
    write_table(read_file(shipped_table));
    fake_project.units.Out_XY_Units = XY_UTM_Meters;
    fake_project.units.Out_Z_Units = Linear_Meters;
    fake_project.units.Coord_Type = XY_UTM_Meters;
    fake_project.units.SPC_Zone = 3101;
    fake_project.units.UTM_Datum = 7;
    fake_project.units.UTM_Zone = 18;
    // Minimum, maximum, spacing and node count for x, y and z. A test changing one must keep them
    // consistent: 100 / 10 + 1 = 11, 50 / 10 + 1 = 6 and 20 / 2 + 1 = 11.
    fake_project.dimensions = {0, 100, 10, 11, 0, 50, 10, 6, 0, 20, 2, 11};
    // Installed by address, so later changes to fake_project reach the next call.
    Set_Modeling_Services(&fake_project);
  }
  void TearDown() override {
    // Withdrawn before the fixture, and fake_project with it, is destroyed; the global would
    // otherwise dangle into the next test.
    Set_Modeling_Services(nullptr);
    SettingsTest::TearDown();
  }
  // Joins names only; the file need not exist, so it serves for outputs too.
  std::string path(const std::string& name) const { return (environment.root() / name).string(); }
  // Reads the plain face. Under GriddingTest, lines go to safe_face during the test and are looked
  // up with shown.
  std::vector<std::string> lines_shown() const { return face.lines; }
};

}  // namespace ov_test
