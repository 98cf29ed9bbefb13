#include <QApplication>

#include <gtest/gtest.h>

// Widgets and images need the application object; CTest runs it offscreen.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
