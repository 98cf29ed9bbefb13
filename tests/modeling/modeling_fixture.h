#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "commands/settings_fixture.h"
#include "modeling/modeling_services.h"

namespace ov_test {

// A project that answers the modeling engines' questions from its fields and
// remembers what it was asked.
class TFake_Project : public IModeling_Services {
 public:
  TModeling_Project_Units units;
  TModeling_Project_Dimensions dimensions;
  std::string fault_table_name = "Faults";
  std::vector<xy_line_type> fault_rows;
  bool continue_outside_window = true;
  int window_warnings = 0;
  std::vector<TDeclustering_Report> reports;
  bool report_answer = true;

  TModeling_Project_Units Project_Units() override { return units; }
  TModeling_Project_Dimensions Project_Dimensions() override { return dimensions; }
  bool Fault_Table_Exists(const std::string& name) override { return name == fault_table_name; }
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override { return fault_rows; }
  bool Confirm_No_Points_In_Window() override {
    ++window_warnings;
    return continue_outside_window;
  }
  bool Show_Declustering_Report(const TDeclustering_Report& report) override {
    reports.push_back(report);
    return report_answer;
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
    write_table(read_file(shipped_table));
    fake_project.units.Out_XY_Units = XY_UTM_Meters;
    fake_project.units.Out_Z_Units = Linear_Meters;
    fake_project.units.Coord_Type = XY_UTM_Meters;
    fake_project.units.SPC_Zone = 3101;
    fake_project.units.UTM_Datum = 7;
    fake_project.units.UTM_Zone = 18;
    fake_project.dimensions = {0, 100, 10, 11, 0, 50, 10, 6, 0, 20, 2, 11};
    Set_Modeling_Services(&fake_project);
  }
  void TearDown() override {
    Set_Modeling_Services(nullptr);
    SettingsTest::TearDown();
  }
  std::string path(const std::string& name) const { return (environment.root() / name).string(); }
  std::vector<std::string> lines_shown() const { return face.lines; }
};

}  // namespace ov_test
