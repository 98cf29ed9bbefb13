/*
 * Checks how rows of the slice list map to slice numbers along the three axes of a small block
 * model, and when the number changes. The form is given a starting number, and a test then selects
 * a row and clicks OK or Cancel. Layers run downwards from the top while vertical slices run
 * upwards from 0, so a row index is not always a slice number.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "core/zardoz_fixture.h"
#include "modeling/block/solid.h"
#include "modeling/ui/pick_slice_form.h"

namespace {

// The three node counts differ, so the length of the list tells which axis the form is listing.
TSolid ten_levels() {
  TSolid model;
  model.X_Nodes = 2;
  model.Y_Nodes = 3;
  model.Z_Nodes = 10;
  model.x_spacing = model.y_spacing = model.z_spacing = 5;
  model.Initialize(0);
  return model;
}

using PickSliceForm = ov_test::ZardozTest;

TEST_F(PickSliceForm, lists_layers_top_down_and_returns_the_chosen_level) {
  const TSolid model = ten_levels();
  TPickSliceForm form(model, 1, 4);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Select the appropriate \"slice\" ...");
  ASSERT_EQ(form.ListBox->count(), 10);
  // Level 9 at a spacing of 5 lies at 9 x 5 = 45.
  EXPECT_EQ(form.ListBox->item(0)->text(), "Layer #9 (Z=45.0)");

  // OK without a selection keeps the dialog open and the number as it was.
  form.OkButton->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.slice_number(), 4);
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines.front(), "Layer/Slice not selected.");
  EXPECT_EQ(face.boxes[0].type, mtWarning);
  EXPECT_FALSE(face.boxes[0].halt_button);

  form.ListBox->item(0)->setSelected(true);
  form.OkButton->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.slice_number(), 9);

  // The last row, 9, is level 0: a valid choice that must not be taken for no selection.
  TPickSliceForm last(model, 1, 4);
  last.show();
  last.ListBox->item(9)->setSelected(true);
  last.OkButton->click();
  EXPECT_EQ(last.slice_number(), 0);
}

TEST_F(PickSliceForm, lists_vertical_slices_in_index_order_and_cancels) {
  const TSolid model = ten_levels();
  TPickSliceForm across_y(model, 2, 1);
  ASSERT_EQ(across_y.ListBox->count(), 3);
  EXPECT_EQ(across_y.ListBox->item(2)->text(), "Slice #2 (Y=10.0)");
  TPickSliceForm across_x(model, 3, 1);
  ASSERT_EQ(across_x.ListBox->count(), 2);
  across_x.show();
  // Row 0 is selected by none of this: the picked row differs from nothing but the outcome, so
  // Cancel must hand back the starting 1.
  across_x.ListBox->item(1)->setSelected(true);
  across_x.CancelButton->click();
  EXPECT_EQ(across_x.result(), QDialog::Rejected);
  EXPECT_EQ(across_x.slice_number(), 1);
}

}  // namespace
