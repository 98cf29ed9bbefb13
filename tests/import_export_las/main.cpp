#include <QCoreApplication>

#include <gtest/gtest.h>

// The batch tests start the program as a process.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
