#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ranges.h"
#include "core/records.h"
#include "database/plot_project_sources.h"
#include "extraction/extraction_db_fixture.h"
#include "modeling/grid/grd.h"
#include "plot2d/s2d_object.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_base.h"

namespace ov_test {

// The sample project opened through dm, with helpers to write small grids
// and to read back what a section page holds.
class SectionsTest : public ExtractionDbTest {
 protected:
  void SetUp() override {
    ExtractionDbTest::SetUp();
    Install_Diagram_Surface_Maker();
    Install_Plot_Project_Services();
  }
  void TearDown() override {
    Set_Diagram_Surface_Maker(nullptr);
    ExtractionDbTest::TearDown();
  }
  // A grid over x 0..40, y 0..20 (spacing 10) with z = f(x, y); a NaN from
  // f makes the node null.
  template <typename F>
  std::string write_grid(const std::string& name, F f) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{0, 40, 10, 5, 0, 20, 10, 3});
    grid.Reset_Range();
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 3; ++j) {
        const double z = f(i * 10.0, j * 10.0);
        grid.Save_Node(i, j, std::isnan(z) ? No_Data_Value : z);
      }
    const std::string file = (project / name).string();
    EXPECT_TRUE(grid.Save(file));
    return file;
  }
  // The items of one class on one layer, in document order.
  static std::vector<TSCBase*> items(const TGPrime& plot, const std::string& class_name, std::int64_t layer) {
    std::vector<TSCBase*> found;
    for (TSCBase* item : plot.Items())
      if (class_name == item->ClassName() && item->fLayer == layer) found.push_back(item);
    return found;
  }
  static std::vector<xy_type> vertices(const TSCBase& item) {
    return std::vector<xy_type>(item.Vertices(), item.Vertices() + item.Count());
  }
};

}  // namespace ov_test
