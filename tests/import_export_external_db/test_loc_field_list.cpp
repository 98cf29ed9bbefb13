// The list of Location columns that vendor imports write to: only columns
// the dictionary describes, each once, in the dictionary's order when added
// in bulk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/location_fields.h"
#include "import_export/vendor/loc_field_list.h"

namespace {

// Runs TLcFieldList against a fixed dictionary of six rows. The list's adders take no dictionary
// argument and use the source given to Set_Location_Field_Source, so the fixture sets the fake
// before each test and clears it afterwards. The names helper reduces a list to its field names,
// in order, for comparison.
class TFakeDictionary : public ILocationFieldSource {
 public:
  std::vector<TDictFieldRow> Location_Field_Rows() override {
    auto row = [](const char* name, const char* caption, bool displayed, bool required = false) {
      TDictFieldRow r;
      r.FieldName = name;
      r.ShortDescription = caption;
      r.Displayed = displayed;
      r.Required = required;
      return r;
    };
    // Name is the one required row and pls_range the one not displayed; AddOptionalLocFields
    // leaves out both.
    return {row("Name", "Borehole Name", true, true), row("Easting", "Easting", true), row("Northing", "Northing", true),
            row("SymbolTypeId", "Symbol", true), row("pls_range", "Range", false), row("Comments", "Comments", true)};
  }
};

class LocFieldList : public ::testing::Test {
 protected:
  TFakeDictionary dictionary;
  void SetUp() override { Set_Location_Field_Source(&dictionary); }
  // The source is passed as a pointer to a fixture member, so it is cleared before that member is
  // destroyed.
  void TearDown() override { Set_Location_Field_Source(nullptr); }
};

std::vector<std::string> names(const TLcFieldList& list) {
  std::vector<std::string> result;
  for (const TLcField& field : list) result.push_back(field.FieldName);
  return result;
}

TEST_F(LocFieldList, a_column_is_added_once_and_only_when_the_dictionary_has_it) {
  TLcFieldList list;
  list.AddALocField("symboltypeid", "7");
  list.AddALocField("SymbolTypeId", "9");
  list.AddALocField("Depth", "3");
  list.AddALocField("Name", "B-1", 0);
  // The first add wins, so the value stays 7, and the name takes the dictionary's spelling, not
  // the caller's symboltypeid. Name was added last but at index 0, and Depth is dropped without an
  // error.
  ASSERT_EQ(names(list), (std::vector<std::string>{"Name", "SymbolTypeId"}));
  EXPECT_EQ(list[1].Value, "7");
  EXPECT_EQ(list[1].Caption, "Symbol");
  EXPECT_TRUE(list[0].Required);
  EXPECT_EQ(list.FindLocCaption("SYMBOL"), 1);
}

TEST_F(LocFieldList, bulk_adders_follow_the_dictionary) {
  TLcFieldList list;
  list.AddLocFieldArray({"Northing", "Easting"});
  EXPECT_EQ(names(list), (std::vector<std::string>{"Easting", "Northing"}));
  TLcFieldList optional;
  optional.AddOptionalLocFields();
  EXPECT_EQ(names(optional), (std::vector<std::string>{"Easting", "Northing", "SymbolTypeId", "Comments"}));
  TLcFieldList all;
  all.AddLocFields();
  // Comments is the dictionary's last row but stands first here, so AddLocFields as a whole does
  // not keep dictionary order.
  EXPECT_EQ(names(all).front(), "Comments");
  EXPECT_EQ(names(all).size(), 7u);  // the bulk part does not look for duplicates
}

TEST_F(LocFieldList, a_column_asked_for_and_not_in_the_list_is_named_by_its_caption) {
  TLcFieldList list;
  list.AddALocField("Easting", "");
  EXPECT_EQ(list.FindLocFieldE("easting"), 0);
  try {
    // The dictionary has this column but the list does not, so the error can use its caption,
    // Range.
    list.FindLocFieldE("pls_range");
    FAIL();
  } catch (const EFieldNotMapped& error) {
    EXPECT_STREQ(error.what(), "The field Range is not mapped.");
  }
  // Without a source, bulk adding throws instead of leaving the list as it is.
  Set_Location_Field_Source(nullptr);
  EXPECT_THROW(list.AddLocFields(), EOvError);
}

}  // namespace
