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

}  // namespace

// Every row fills its own member from its own section and name: an option
// the settings hold is read as stored, one they lack takes the menu table's
// default, and one the menu table does not know takes the row's default.
TEST_F(SettingsTest, an_option_table_fills_each_member_from_its_section_and_name) {
  const TTable_Options defaults = read_table();
  EXPECT_EQ(defaults.Method, 5);  // kriging_method, the table's named constant
  EXPECT_DOUBLE_EQ(defaults.Spacing, 1.5);
  EXPECT_TRUE(defaults.Plot_Contours);
  EXPECT_EQ(defaults.Title, "Contour Map");
  EXPECT_EQ(defaults.Side, 2);
  EXPECT_EQ(defaults.Column, 3);
  EXPECT_DOUBLE_EQ(defaults.Width, 0.25);
  EXPECT_FALSE(defaults.Labels);
  EXPECT_EQ(defaults.Caption, "none");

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
  const TTable_Options set = read_table();
  EXPECT_EQ(set.Method, 2);
  EXPECT_DOUBLE_EQ(set.Spacing, 12.75);
  EXPECT_FALSE(set.Plot_Contours);
  EXPECT_EQ(set.Title, "Water Table");
  EXPECT_EQ(set.Side, 2);
  EXPECT_EQ(set.Column, 9);
  EXPECT_DOUBLE_EQ(set.Width, 4.5);
  EXPECT_TRUE(set.Labels);
  EXPECT_EQ(set.Caption, "Wells");
}
