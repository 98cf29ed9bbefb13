/*
 * Checks which dictionary fields are offered for locations and how they are loaded into lists. A
 * fixed dictionary is installed as the process-wide source, a filter accepts or rejects each row,
 * and the loader appends descriptions and names of accepted rows to two parallel lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/location_fields.h"

namespace {

// A dictionary that answers with fixed rows.
class TFixedDictionary : public ILocationFieldSource {
 public:
  std::vector<TDictFieldRow> rows;
  // Counts the queries, so a test can show that a call failed before it touched the dictionary.
  int reads = 0;
  std::vector<TDictFieldRow> Location_Field_Rows() override {
    ++reads;
    return rows;
  }
};

// The defaults describe a field that is not internal or required and is both displayed and
// editable; a test names just the flags that differ.
TDictFieldRow row(const std::string& name, const std::string& type, bool internal = false, bool required = false,
                  bool displayed = true, bool editable = true) {
  return TDictFieldRow{name, name + " description", type, internal, required, displayed, editable};
}

class LocationFieldsTest : public ::testing::Test {
 protected:
  TFixedDictionary dictionary;
  void SetUp() override { Set_Location_Field_Source(&dictionary); }
  // The source is a global pointer to a fixture member, so it must be cleared before the fixture
  // is destroyed.
  void TearDown() override { Set_Location_Field_Source(nullptr); }
};

}  // namespace

TEST(location_fields, filters_choose_optional_and_real_fields) {
  struct Case {
    TDictFieldRow field;
    bool optional, real;
  };
  // Type names are compared without regard to case. Hidden separates the two filters one way, as a
  // Float that is not displayed is real but not optional; Driller does so the other way, as a text
  // field.
  const Case cases[] = {
      {row("Elevation", "Float"), true, true},
      {row("Depth", "FLOAT"), true, true},
      {row("Easting", "float", true), false, false},       // internal
      {row("Bore", "String", false, true), false, false},  // required
      {row("Hidden", "Float", false, false, false), false, true},
      {row("Locked", "Integer", false, false, true, false), false, false},
      {row("Flag", "boolean"), false, false},
      {row("Flag2", "BOOLEAN"), false, false},
      {row("Driller", "String"), true, false},
  };
  const auto optional = Make_Field_Filter(fftOptional);
  const auto real = Make_Field_Filter(fftReal);
  for (const Case& c : cases) {
    EXPECT_EQ(optional->IncludeField(c.field), c.optional) << c.field.FieldName;
    EXPECT_EQ(real->IncludeField(c.field), c.real) << c.field.FieldName;
  }
  // An unknown filter number gives a null pointer instead of raising, so callers have to check the
  // result.
  EXPECT_EQ(Make_Field_Filter(2), nullptr);
  EXPECT_EQ(Make_Field_Filter(-1), nullptr);
}

TEST_F(LocationFieldsTest, the_list_keeps_dictionary_order_and_appends) {
  // Twelve fields make an alphabetical sort visible: it would put Field10 before Field2.
  for (int i = 1; i <= 12; ++i) dictionary.rows.push_back(row("Field" + std::to_string(i), "Float"));
  dictionary.rows.insert(dictionary.rows.begin() + 3, row("Secret", "Float", true));
  std::vector<std::string> items{"kept"}, names{"kept"};
  const TRealFieldFilter real;
  Load_Location_Field_List(items, names, &real);
  // The one entry already present plus twelve accepted fields make 13; Secret is internal and is
  // dropped without leaving a gap in either list.
  ASSERT_EQ(items.size(), 13u);
  ASSERT_EQ(names.size(), 13u);
  EXPECT_EQ(names[1], "Field1");
  EXPECT_EQ(items[12], "Field12 description");
  EXPECT_EQ(names[12], "Field12");
}

TEST_F(LocationFieldsTest, a_missing_filter_or_dictionary_raises) {
  std::vector<std::string> items, names;
  EXPECT_THROW(Load_Location_Field_List(items, names, nullptr), EOvError);
  // A null filter is refused before the dictionary is read.
  EXPECT_EQ(dictionary.reads, 0);
  Set_Location_Field_Source(nullptr);
  const TOptionalFieldFilter optional;
  try {
    Load_Location_Field_List(items, names, &optional);
    // Reached only if nothing was thrown; without it the test would pass silently.
    FAIL() << "no dictionary";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "The data dictionary is not available yet");
  }
}
