/*
 * Loads a flat list of longitude and latitude texts into the sheet editor, blanks one cell, and
 * checks which points survive saving and come back as a ring. Saving comes before retrieving,
 * since it switches the incomplete rows off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_fixture.h"
#include "database_tools/ui/edit_grid.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"

namespace ov_test {
namespace {

class EditGridPoints : public ProgramTest {};

TEST_F(EditGridPoints, incomplete_points_are_switched_off_and_the_rest_come_back_as_a_closed_ring) {
  TfrmEditGrid editor;
  // The last value has no partner and is not shown.
  editor.LoadList({"-105.5", "40.25", "-104", "41", "-103", "42", "-102"}, "Polygon");
  TSuperGrid& sheet = editor.SGF->SuperGrid();
  ASSERT_EQ(sheet.RowCount(), sheet.FixedRows() + 4) << "three points and a row to add one";
  EXPECT_EQ(sheet.Cells(2, 0), "Longitude");
  EXPECT_EQ(sheet.Cells(3, 3), "42.0");
  EXPECT_EQ(sheet.Cells(2, 4), "");
  EXPECT_EQ(editor.windowTitle(), "Polygon");

  sheet.Set_Cells(3, 2, "");  // the second point loses its latitude
  EXPECT_TRUE(editor.cmdSaveExecuteList());
  EXPECT_EQ(editor.result(), TfrmEditGrid::Yes);
  EXPECT_FALSE(sheet.RowEnabled(2));
  EXPECT_FALSE(sheet.RowEnabled(4)) << "the empty row is no point";
  std::vector<std::string> ring;
  editor.RetrieveList(ring);
  // Row 2 is off, so points one and three remain and the first is repeated to close the ring.
  EXPECT_EQ(ring, (std::vector<std::string>{"-105.5", "40.25", "-103.0", "42.0", "-105.5", "40.25"}));

  TfrmEditGrid empty;
  empty.LoadList({}, "None");
  empty.cmdSaveExecuteList();
  // The vector still holds six texts from above, so this also shows that retrieving clears it.
  empty.RetrieveList(ring);
  EXPECT_TRUE(ring.empty());
}

}  // namespace
}  // namespace ov_test
