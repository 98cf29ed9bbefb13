/*
 * Checks two lookups that take a file extension without its dot and ignore letter case: one gives
 * a description, the other a help context number.
 */
#include <gtest/gtest.h>

#include "core/file_types.h"

TEST(file_types, descriptions_by_extension_in_any_case) {
  struct Case {
    std::string extension, description;
  };
  // A leading dot is not stripped, so ".txt" gets "Data" like the empty extension, while "txt"
  // gets "Text".
  const Case cases[] = {
      {"KLM", "KLM (Google Earth Placemark)"},
      {"klm", "KLM (Google Earth Placemark)"},
      {"kml", "Data"},
      {"OvDat", "ovDat (Vantorel DataSheet)"},
      {"txt", "Text"},
      {"", "Data"},
      {".txt", "Data"},
  };
  for (const Case& c : cases) EXPECT_EQ(File_Type_Description(c.extension), c.description) << c.extension;
}

TEST(file_types, help_context_lower_cases_the_extension) {
  struct Case {
    std::string extension, lowered;
    int context;
  };
  const Case cases[] = {{"ATD", "atd", 1008},    {"ovdat", "ovdat", 1008}, {"OvGrd", "ovgrd", 769},
                        {"ovmod", "ovmod", 773}, {"TEM", "tem", 116},      {"wrl", "wrl", 704},
                        {"DXF", "dxf", 0}};
  for (const Case& c : cases) {
    // The call lowers the text in place, hence the copy; -1 shows that DXF's 0 was really written.
    std::string extension = c.extension;
    int context = -1;
    Help_Context_Of_Extension(extension, context);
    EXPECT_EQ(extension, c.lowered);
    EXPECT_EQ(context, c.context) << c.extension;
  }
}
