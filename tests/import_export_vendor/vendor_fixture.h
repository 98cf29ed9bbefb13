#pragma once

#include <cstdlib>
#include <string>

#include "coords/coordinate_converter.h"
#include "core/location_fields.h"
#include "database/data_modules.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/system_tables.h"
#include "import_export/loader_fixture.h"

namespace ov_test {

// The loader module on the sample project, its dictionary as the source of
// Location fields, the system database with its well-status symbols, the
// API and WellStatus columns the vendor imports add, and longitude and
// latitude as the project's coordinates (so positions read back as given).
class VendorProjectTest : public LoaderProjectTest {
 protected:
  void SetUp() override {
    LoaderProjectTest::SetUp();
    if (IsSkipped()) return;
    Set_Location_Field_Source(&Dictionary_Location_Fields());
    std::string error;
    const std::string system = (environment->root() / "ov_system.sqlite").string();
    ASSERT_TRUE(Build_System_Database(system, std::getenv("OV_TABLES"), error)) << error;
    Create_System_Data_Module(system);
    Coordinate_Converter.OutDat.XY_Units = XY_DD;
  }
  void TearDown() override {
    Free_System_Data_Module();
    Set_Location_Field_Source(nullptr);
    LoaderProjectTest::TearDown();
  }
};

}  // namespace ov_test
