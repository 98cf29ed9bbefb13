#include <QGuiApplication>

#include <gtest/gtest.h>

// Fonts, images, PDF and SVG writers need the application object; CTest runs it offscreen.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
