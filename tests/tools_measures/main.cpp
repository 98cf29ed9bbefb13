#include <QCoreApplication>

#include <gtest/gtest.h>

// The batch tests run the program and numpy as child processes.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
