/*
 * Edits track values of the current borehole through the page of one track table and checks the
 * stored rows, then checks that the page's layout is saved. Selecting a borehole in the frame
 * decides which rows the page's model holds, so a cell edit there must reach the database under
 * that borehole. The later steps build on this state: the column width and tab position are
 * changed first, then saved, then read back from the dictionary datasets.
 */
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include "borehole_manager/ui/frame_fixture.h"
#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/bore_names_model.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/multi_bob.h"

namespace ov_test {
namespace {

class MultiTrackPages : public ManagerFrameTest {
 protected:
  // Returns -1 for an unknown name, which callers pass straight to Select_Row.
  int Row_Of(const std::string& name) {
    for (size_t i = 0; i < frame->Names->Rows().size(); ++i)
      if (frame->Names->Rows()[i].Name == name) return static_cast<int>(i);
    return -1;
  }
};

TEST_P(MultiTrackPages, EachTrackTableHasItsPageWhichEditsTheCurrentBoreholesTracks) {
  for (const char* table : {"Interval", "TmInterval", "IText", "Point", "PText"})
    EXPECT_NE(qobject_cast<TdbMultiBob*>(frame->TableFrame(table)), nullptr) << table;
  const int interval = frame->TabSheetByTable("Interval");
  ASSERT_GT(interval, 0);
  EXPECT_EQ(frame->Data_Page_Control->tabText(interval), QStringLiteral("I-Data"));
  EXPECT_LT(frame->TabSheetByTable("Interval"), frame->TabSheetByTable("TmInterval")) << "in tab-sheet order";

  ASSERT_TRUE(frame->Select_Row(Row_Of("A-2")));
  frame->Data_Page_Control->setCurrentIndex(interval);
  auto* page = qobject_cast<TdbMultiBob*>(frame->TableFrame("Interval"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Model().rowCount(), 1);
  ASSERT_TRUE(frame->Select_Row(Row_Of("B-1")));
  ASSERT_EQ(page->Model().rowCount(), 2);

  int copper = -1;
  for (size_t c = 0; c < page->Model().Columns().size(); ++c)
    if (page->Model().Columns()[c].FieldName == "Copper") copper = static_cast<int>(c);
  ASSERT_GE(copper, 0);
  // Row 1 is the interval at depth 5, so the query must give 5|0.5 while the row at depth 0 keeps
  // 0.25.
  ASSERT_TRUE(page->Model().setData(page->Model().index(1, copper), QStringLiteral("0.5"), Qt::EditRole));
  EXPECT_EQ(Rows("SELECT [Depth1], [Value] FROM [Interval] WHERE [IntervalTypeId] = :t ORDER BY [Depth1]",
                 {{"t", TDbValue::Integer(sample.Copper)}}),
            (std::vector<std::string>{"0|0.25", "5|0.5"}));

  // The track columns join the page's saved layout, which a rebuild keeps.
  page->Grid->setColumnWidth(copper, 123);
  frame->Data_Page_Control->tabBar()->moveTab(interval, 1);
  frame->SaveAllTabSettings();
  dmDict->PositionCdTabSheet("Interval");
  EXPECT_EQ(dmDict->cdTabSheet.FieldByName("TabIndex").AsInteger(), 1) << "the page's position is saved";
  const auto tab_id = dmDict->cdTabSheet.FieldByName("TabId").AsInteger();
  std::int64_t saved_width = 0;
  // The walk does not rewind: it starts where cdTabColumn stands after PositionCdTabSheet and
  // stops at the first row of another TabId. If Copper is not met, the width stays 0 and the check
  // for 123 fails.
  for (TClientDataSet& rows = dmDict->cdTabColumn; !rows.Eof() && rows.FieldByName("TabId").AsInteger() == tab_id;
       rows.Next())
    if (rows.FieldByName("FieldName").AsString() == "Copper") saved_width = rows.FieldByName("Width").AsInteger();
  EXPECT_EQ(saved_width, 123);
  frame->SetAllTabSettings(false);
  // Compares pointers, so applying the saved settings must reuse the widget rather than create a
  // new one.
  EXPECT_EQ(frame->TableFrame("Interval"), page) << "the page stays";
}

OV_DB_PROVIDERS(MultiTrackPages);

}  // namespace
}  // namespace ov_test
