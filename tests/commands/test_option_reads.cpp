#include <gtest/gtest.h>

#include <string>

#include "commands/option_reads.h"
#include "settings_fixture.h"

using ov_test::SettingsTest;

namespace {

// An options struct of the kinds a command reads through its table.
struct TTable_Options {
  int Method = -1;
  double Spacing = -1;
  bool Plot_Contours = false;
  std::string Title = "unread";
  int Side = -1;
  int Column = -1;
  double Width = -1;
  bool Labels = true;
  std::string Caption = "unread";
};

TTable_Options read_table() {
  TTable_Options o;
  option_reads::rows(o, {
      {&TTable_Options::Method, "GRIDDING", "METHOD", 0},
      {&TTable_Options::Spacing, "GRIDDING", "SPACING", 0.0},
      {&TTable_Options::Plot_Contours, "GRIDMAP", "PLOT_CONTOURS", false},
      {&TTable_Options::Title, "GRIDMAP", "TITLE", ""},
      {&TTable_Options::Side, "GRIDMAP", "SIDE", 0},
      // Not in the menu table: the row's own default is what they read.
      {&TTable_Options::Column, "TABLE_TEST", "COLUMN", 3},
      {&TTable_Options::Width, "TABLE_TEST", "WIDTH", 0.25},
      {&TTable_Options::Labels, "TABLE_TEST", "LABELS", false},
      {&TTable_Options::Caption, "TABLE_TEST", "CAPTION", "none"},
  });
  return o;
}

void expect_read(const TTable_Options& expected) {
  const TTable_Options read = read_table();
  EXPECT_EQ(read.Method, expected.Method);
  EXPECT_DOUBLE_EQ(read.Spacing, expected.Spacing);
  EXPECT_EQ(read.Plot_Contours, expected.Plot_Contours);
  EXPECT_EQ(read.Title, expected.Title);
  EXPECT_EQ(read.Side, expected.Side);
  EXPECT_EQ(read.Column, expected.Column);
  EXPECT_DOUBLE_EQ(read.Width, expected.Width);
  EXPECT_EQ(read.Labels, expected.Labels);
  EXPECT_EQ(read.Caption, expected.Caption);
}

}  // namespace

// Every row fills its own member from its own section and name: an option
// the settings hold is read as stored, one they lack takes the menu table's
// default, and one the menu table does not know takes the row's default.
TEST_F(SettingsTest, an_option_table_fills_each_member_from_its_section_and_name) {
  // kriging_method is the menu table's named constant 5.
  expect_read({5, 1.5, true, "Contour Map", 2, 3, 0.25, false, "none"});

  SetVarInt("GRIDDING", "METHOD", 2);
  SetVarFloat("GRIDDING", "SPACING", 12.75);
  SetVarBool("GRIDMAP", "PLOT_CONTOURS", false);
  SetVarString("GRIDMAP", "TITLE", "Water Table");
  SetVarInt("TABLE_TEST", "COLUMN", 9);
  SetVarFloat("TABLE_TEST", "WIDTH", 4.5);
  SetVarBool("TABLE_TEST", "LABELS", true);
  SetVarString("TABLE_TEST", "CAPTION", "Wells");
  // Same names in another section belong to another option.
  SetVarInt("GRIDMAP", "METHOD", 7);
  SetVarInt("TABLE_TEST", "SIDE", 1);
  expect_read({2, 12.75, false, "Water Table", 2, 9, 4.5, true, "Wells"});
}
