#include <QGuiApplication>

#include <gtest/gtest.h>

// The plots read back for checking measure their texts on an off-screen
// surface; the program itself runs as a child process.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
