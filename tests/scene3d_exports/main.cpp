#include <QGuiApplication>

#include <gtest/gtest.h>

// The outside readers run as processes; PNG textures need no display.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
