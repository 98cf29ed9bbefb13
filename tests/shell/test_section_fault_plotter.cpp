#include <gtest/gtest.h>

#include "model_building/diagram_engine/diagram_services.h"
#include "shell/section_fault_plotter.h"

// Without the map subsystem's plotter the diagram engines draw sections with
// no faults; once installed they get a plotter of their own per page.
TEST(section_fault_plotter, installed_plotter_reaches_the_diagram_engines) {
  Set_Fault_Plotter_Maker(nullptr);
  EXPECT_EQ(Make_Fault_Plotter(), nullptr);
  Install_Section_Fault_Plotter();
  const auto first = Make_Fault_Plotter();
  const auto second = Make_Fault_Plotter();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), second.get());
  Set_Fault_Plotter_Maker(nullptr);
}
