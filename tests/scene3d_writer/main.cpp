#include <gtest/gtest.h>

// The scene writer is headless: no application object is needed.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
