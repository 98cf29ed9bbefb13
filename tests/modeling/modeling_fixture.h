#pragma once

#include "commands/settings_fixture.h"
#include "modeling/modeling_services.h"

namespace ov_test {

// A project in UTM metres, zone 13, datum 22, with the origin at (-105, 40).
class TFakeModelingServices : public IModeling_Services {
 public:
  TModeling_Project_Units units{XY_UTM_Meters, Linear_Meters, XY_UTM_Meters, {-105, 40}, 501, 22, 13};
  TModeling_Project_Units Project_Units() override { return units; }
  TModeling_Project_Dimensions Project_Dimensions() override { return {}; }
  bool Fault_Table_Exists(const std::string&) override { return false; }
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override { return {}; }
  bool Confirm_No_Points_In_Window() override { return true; }
  bool Show_Declustering_Report(const TDeclustering_Report&) override { return true; }
};

class ModelingTest : public SettingsTest {
 protected:
  TFakeModelingServices services;
  void SetUp() override {
    SettingsTest::SetUp();
    Set_Modeling_Services(&services);
  }
  void TearDown() override {
    Set_Modeling_Services(nullptr);
    SettingsTest::TearDown();
  }
  std::string path(const std::string& name) const { return (project / name).string(); }
};

}  // namespace ov_test
