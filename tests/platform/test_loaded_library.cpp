/*
 * Looks functions up by name in the C maths library and in a library that does not exist: a failed
 * lookup gives a null pointer, and Failure() then tells what was missing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/loaded_library.h"

TEST(loaded_library, finds_functions_and_says_what_is_missing) {
  platform::TLoaded_Library maths("The maths library", "libm.so.6");
  const auto cosine = maths.Function<double (*)(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(maths.Failure(), "");

  EXPECT_EQ(maths.Function<double (*)(double)>("no_such_function_here"), nullptr);
  EXPECT_EQ(maths.Failure(), "The maths library (libm.so.6) has no function no_such_function_here; it is too old.");
  // The first thing missing is what the message keeps.
  EXPECT_EQ(maths.Function<double (*)(double)>("another_missing_one"), nullptr);
  EXPECT_NE(maths.Failure().find("no_such_function_here"), std::string::npos);

  platform::TLoaded_Library absent("The test library", "libov_absent_for_test.so.9");
  EXPECT_EQ(absent.Function<void (*)()>("anything"), nullptr);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the reason that follows it open.
  EXPECT_EQ(absent.Failure().rfind("The test library (libov_absent_for_test.so.9) could not be loaded: ", 0), 0u)
      << absent.Failure();
}
