#include <QGuiApplication>

#include <gtest/gtest.h>

#include "database/plot_project_sources.h"

// Text measuring needs the application object; CTest runs it offscreen.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  Install_Plot_Project_Services();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
