#include <QGuiApplication>

#include <gtest/gtest.h>

#include "database/plot_project_sources.h"

// Fonts, images, PDF and SVG writers need the application object; CTest runs it offscreen.
// Plots read the project (coordinate system, dimensions, lookup tables) through
// the database module, as in the program.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  Install_Plot_Project_Services();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
