/*
 * Runs the tests under one QApplication, with the program brought up once around them.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/ui/program_fixture.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ov_test::TProgramEnvironment);
  return RUN_ALL_TESTS();
}
