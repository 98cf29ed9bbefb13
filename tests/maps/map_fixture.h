/*
 * Gives the map tests a diagram, a datasheet and a point set to work on, plus fixed project
 * answers in metres. SetUp installs the drawing and project services before a test runs, and
 * TearDown withdraws the folder source and the surface maker again. A test fills sheet and points
 * together through point(), runs a map routine on map, then picks out what was drawn with items().
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/plot_project_sources.h"
#include "datasheet/super_grid.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"
#include "plot2d/g_object.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/render/plot_rendering.h"

namespace ov_test {

// A project in metres over the grids of the tests.
class TMetreProject : public IModeling_Services {
 public:
  TModeling_Project_Units Project_Units() override {
    TModeling_Project_Units units;
    units.Out_XY_Units = units.Coord_Type = XY_UTM_Meters;
    units.Out_Z_Units = Linear_Meters;
    return units;
  }
  // Each axis is minimum, maximum, spacing and node count, and the count must agree with the rest:
  // 40 / 10 + 1 = 5, 30 / 10 + 1 = 4, 10 / 1 + 1 = 11.
  TModeling_Project_Dimensions Project_Dimensions() override { return {0, 40, 10, 5, 0, 30, 10, 4, 0, 10, 1, 11}; }
  bool Fault_Table_Exists(const std::string&) override { return false; }
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override { return {}; }
  bool Confirm_No_Points_In_Window() override { return true; }
  bool Show_Declustering_Report(const TDeclustering_Report&) override { return true; }
};

// The installed folder source is a free function that cannot see the fixture, so SetUp passes it
// the path through this variable.
inline std::string map_project_folder;
inline std::string read_map_project_folder() { return map_project_folder; }

// A map diagram drawn on a QPainter surface, a datasheet and the point set
// built from its rows, with the project folder in the private home.
class MapTest : public PlotTest {
 protected:
  std::unique_ptr<g_object> map;
  TSuperGrid sheet{Generic_Personality};
  TParticles points;

  void SetUp() override {
    PlotTest::SetUp();
    Install_Diagram_Surface_Maker();
    Install_Plot_Project_Services();
    SetVarString("SYS", "SYMBOL_TABLE", symbol_file());
    map = std::make_unique<g_object>(scMap);
    sheet.Clear(10, 20);
    map_project_folder = file("Site").string();
    Set_Project_Folder_Source(&read_map_project_folder);
  }
  void TearDown() override {
    Set_Project_Folder_Source(nullptr);
    map.reset();
    Set_Diagram_Surface_Maker(nullptr);
    PlotTest::TearDown();
  }
  // A point at (x, y) whose datasheet row holds the cells from grid column
  // 2 on.
  void point(double x, double y, const std::vector<std::string>& cells) {
    // Data rows count from 1, so the first point gets ID 1, and Grid_Row_Of turns that into its
    // sheet row.
    const std::int32_t data_row = points.Population + 1;
    for (std::size_t i = 0; i < cells.size(); ++i)
      sheet.Add(static_cast<std::int32_t>(i) + 2, sheet.Grid_Row_Of(data_row), cells[i]);
    points.X3.Dat.push_back(x);
    points.Y3.Dat.push_back(y);
    points.ID.Dat.push_back(data_row);
    points.X3.Min = std::min(points.X3.Min, x);
    points.X3.Max = std::max(points.X3.Max, x);
    points.Y3.Min = std::min(points.Y3.Min, y);
    points.Y3.Max = std::max(points.Y3.Max, y);
    ++points.Population;
  }
  // The cast is unchecked, so T must be the class that belongs to kind.
  template <typename T>
  std::vector<T*> items(TSCKind kind) const {
    std::vector<T*> found;
    for (TSCBase* item : map->Items())
      if (item->Kind() == kind) found.push_back(static_cast<T*>(item));
    return found;
  }
};

}  // namespace ov_test
