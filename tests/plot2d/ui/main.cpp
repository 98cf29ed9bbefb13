#include <gtest/gtest.h>

#include <QApplication>

#include "database/plot_project_sources.h"

// The dialogs read the project's lookup tables through the database module,
// as in the program; no project is open here.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Install_Plot_Project_Services();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
