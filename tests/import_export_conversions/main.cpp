#include <QGuiApplication>

#include <gtest/gtest.h>

#include "database/plot_project_sources.h"
#include "plot2d/render/plot_rendering.h"

// The plots read back for checking measure their texts on an off-screen
// surface; the program itself runs as a child process.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  Install_Diagram_Surface_Maker();
  Install_Plot_Project_Services();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
