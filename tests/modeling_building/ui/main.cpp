#include <QApplication>

#include <gtest/gtest.h>

// The frames are widgets; CTest runs them offscreen, xvfb-run on a display.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
