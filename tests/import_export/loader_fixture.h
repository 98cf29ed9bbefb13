#pragma once

#include "borehole_manager/manager_fixture.h"
#include "import_export/loader/load_dm.h"

namespace ov_test {

// The loader module on the sample project (with its data dictionary), on
// a connection of its own as in the program.
class LoaderProjectTest : public ManagerProjectTest {
 protected:
  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    Open_Load_Module(true);
  }
  void TearDown() override {
    dmLoad.reset();
    ManagerProjectTest::TearDown();
  }
};

}  // namespace ov_test
