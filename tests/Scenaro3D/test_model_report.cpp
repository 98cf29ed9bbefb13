// The statistics window of grid and block-model objects.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/ui/model_report_form.h"
#include "scene_test_support.h"
#include "support/test_environment.h"

using namespace scene_test;

// The form takes both the prepared report lines and the grid itself, so one object serves the
// caption and text checks as well as the save button.
TEST(model_report, lines_caption_and_grid_saving) {
  ov_test::ScopedEnvironment environment;
  TSceneFixture fixture;
  T3DFlatGrid& grid = fixture.add<T3DFlatGrid>(tdFlatGrid, "flat");
  // Two nodes per axis from 0 at a spacing of 5 end at 5, hence the "Maximum X = 5.0" expected in
  // the report.
  set_lattice(grid, {{1, 2}, {3, 4}}, 0, 0, 5);
  grid.ModelName = "/p/Water.OvGrd";
  std::vector<std::string> lines;
  grid.PrepareReport(lines, 1);
  TReportFrm form(nullptr, "Water.OvGrd", lines, &grid);
  EXPECT_EQ(form.windowTitle(), "Statistics - Water.OvGrd");
  EXPECT_TRUE(form.ReportMem->isReadOnly());
  EXPECT_TRUE(form.ReportMem->toPlainText().startsWith("Minimum X = 0.0\nMaximum X = 5.0\n"));
  EXPECT_FALSE(form.SaveBtn->isHidden());
  const std::string file = (environment.root() / "saved.OvGrd").string();
  ASSERT_TRUE(form.Save_Grid_To(file));
  // A second object reads the saved file, so the 4 at node (1, 1) comes from disk and not from the
  // grid in memory.
  T3DFlatGrid& back = fixture.add<T3DFlatGrid>(tdFlatGrid, "back");
  back.ModelName = file;
  back.ReadModel();
  ASSERT_TRUE(back.ModelLoaded);
  EXPECT_EQ((*back.Model)(1, 1, 0), 4);

  // A lattice of several levels cannot be saved as a grid.
  grid.znodes = 3;
  TReportFrm model_form(nullptr, "Model.OvMod", lines, &grid);
  EXPECT_TRUE(model_form.SaveBtn->isHidden());
}
