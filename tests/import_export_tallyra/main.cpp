#include <QApplication>

#include <gtest/gtest.h>

// The dialogs need the application object (CTest runs it offscreen); the
// batch tests start the program as a process.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
