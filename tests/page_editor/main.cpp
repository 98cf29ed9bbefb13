#include <QApplication>

#include <gtest/gtest.h>

// The page editor draws with QPainter and shows dialogs; CTest runs it
// offscreen.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
