/*
 * Runs the flow tests under one QApplication and one program environment they share.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/flows/flow_fixture.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ov_test::TFlowEnvironment);
  return RUN_ALL_TESTS();
}
