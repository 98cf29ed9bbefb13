/*
 * Drives the dialogs through their own widgets: a test fills in the starting values, clicks or
 * types, and then checks what other widgets show or what Read_State puts into a record. The
 * converter test is one chain on one dialog, so its later checks rest on the clicks before them.
 * The node-count test compares labels straight after an edit, so the counts must be updated while
 * the text is being set.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "modeling/ui/grid_15_to_16_dialog.h"
#include "modeling/ui/grid_size_dialog.h"
#include "modeling/ui/solid_size_dialog.h"

namespace {

TEST(grid_15_to_16_dialog, follows_the_projection_and_z_units_and_returns_the_choices) {
  TGrid15to16_State state;
  state.Projection = TGrid15to16_State::TProjection::State_Plane;
  state.XY_Unit = TGrid15to16_State::TXY_Unit::Feet;
  state.Z_Unit = TGrid15to16_State::TZ_Unit::Feet;
  state.SPC_Zone = 502;
  // Carriage returns stand for line breaks here; the label must show a line feed for each, so the
  // blank line between the words survives.
  state.Announcement = "old\r\rnew";
  TGrid15to16 dialog(state);
  EXPECT_EQ(dialog.windowTitle(), "Orvane15 to Orvane16 Grid Converter");
  EXPECT_TRUE(dialog.SPC_Zone->isEnabled());
  EXPECT_FALSE(dialog.Local_Origin->isEnabled());
  EXPECT_FALSE(dialog.Z_Change->isChecked());
  EXPECT_EQ(dialog.Z_Change->text(), "Convert z-data from feet to meters when creating new grid file.");
  EXPECT_EQ(dialog.findChild<QLabel*>("Announcement")->text(), "old\n\nnew");

  // "Other" Z units cannot be converted: the box is disabled and says so.
  dialog.Z_Change->setChecked(true);
  // The box was ticked just before this click, so the false read back below shows that a choice
  // made earlier does not leak through once the unit is Other.
  dialog.Z_Other->click();
  EXPECT_FALSE(dialog.Z_Change->isEnabled());
  EXPECT_EQ(dialog.Z_Change->text(), "Convert z-data ...");
  TGrid15to16_State chosen = state;
  dialog.Read_State(chosen);
  EXPECT_FALSE(chosen.Z_Change);
  EXPECT_EQ(chosen.Z_Unit, TGrid15to16_State::TZ_Unit::Other);

  // The same record is filled again, so Z_Unit and Z_Change must replace the Other and false left
  // by the first read.
  dialog.Z_Meters->click();
  dialog.UTM->click();
  dialog.UTM_Zone->setValue(13);
  dialog.Z_Change->setChecked(true);
  dialog.Read_State(chosen);
  EXPECT_TRUE(dialog.Datum->isEnabled());
  EXPECT_FALSE(dialog.SPC_Zone->isEnabled());
  EXPECT_EQ(chosen.Projection, TGrid15to16_State::TProjection::UTM);
  EXPECT_EQ(chosen.UTM_Zone, 13);
  EXPECT_EQ(chosen.Z_Unit, TGrid15to16_State::TZ_Unit::Meters);
  EXPECT_TRUE(chosen.Z_Change);
  EXPECT_EQ(chosen.XY_Unit, TGrid15to16_State::TXY_Unit::Feet);
}

// The node counts follow the edits; a value that is no number leaves its
// axis without nodes (grid) or shows "Error" (block model).
TEST(dimension_dialogs, count_the_nodes_while_the_user_edits) {
  TGridSizeDialog grid;
  // The order is minimum, spacing, maximum for each axis: 100 / 10 + 1 = 11 and 50 / 5 + 1 = 11
  // nodes, 121 together.
  grid.Set_Texts({"0", "10", "100", "0", "5", "50"});
  EXPECT_EQ(grid.Xnodes->text(), "11");
  EXPECT_EQ(grid.Ynodes->text(), "11");
  EXPECT_EQ(grid.TotalNodes->text(), "121");
  grid.Xmax->setText("1000");
  EXPECT_EQ(grid.Xnodes->text(), "101");
  EXPECT_EQ(grid.TotalNodes->text(), "1,111");
  grid.Yspacing->setText("x");
  EXPECT_EQ(grid.Ynodes->text(), "0");
  // The text comes back as typed, even though it is no number.
  EXPECT_EQ(grid.Texts().Yspacing, "x");

  TSolidModelDimensionsForm solid;
  // Here the order is minimum, maximum, spacing, unlike the grid dialog: 11 x 6 x 6 = 396 nodes.
  solid.Set_Texts({"0", "100", "10", "0", "50", "10", "0", "10", "2"});
  EXPECT_EQ(solid.Xnodes->text(), "11");
  EXPECT_EQ(solid.Znodes->text(), "6");
  EXPECT_EQ(solid.TotalNodes->text(), "396");
  solid.Xmin->setText("a");
  EXPECT_EQ(solid.Xnodes->text(), "Error");
  EXPECT_EQ(solid.TotalNodes->text(), "Error");
}

}  // namespace
