/*
 * Tests the frame's table pages: which of them exist and in what order, which columns they show,
 * how reals are displayed, and how a typed date reaches the database. Pages follow the rows of
 * dmDict->cdTabSheet, so tests change a row and then have the frame rebuild its pages, or move a
 * page and have the frame save the rows. Grid tests first make a borehole and its page current,
 * then refresh, because the page shows the rows of the current borehole.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "borehole_manager/ui/frame_fixture.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/table_page.h"
#include "commands/command_run.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/program_variables.h"
#include "core/ui/date_dialog.h"
#include "database/dm.h"
#include "core/db/db_query.h"
#include "database/client_dataset.h"
#include "database_tools/ui/db_grid_model.h"

namespace ov_test {
namespace {

class TablePages : public ManagerFrameTest {
 protected:
  // Changes one field of a table's tab sheet row and posts it. The frame does not follow until its
  // pages are rebuilt, which the callers do themselves.
  void Set_Sheet(const std::string& table, const char* field, const TDbValue& value) {
    dmDict->PositionCdTabSheet(table);
    dmDict->cdTabSheet.Edit();
    dmDict->cdTabSheet.FieldByName(field).SetValue(value);
    dmDict->cdTabSheet.Post();
  }
  // The grid columns of a page that are shown.
  static std::vector<std::string> Shown_Columns(TDbBob& page) {
    std::vector<std::string> names;
    const auto& columns = page.Model().Columns();
    // Relies on the grid's sections having the same numbers as the model's columns.
    for (size_t i = 0; i < columns.size(); ++i)
      if (!page.Grid->isColumnHidden(static_cast<int>(i))) names.push_back(columns[i].FieldName);
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // Delivers the event straight to the tab bar and returns when it has been handled, so the result
  // can be checked on the next line. The buttons argument is the state after the event, which is
  // why a release passes none.
  void Send_Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QTabBar* bar = frame->Data_Page_Control->tabBar();
    QMouseEvent event(type, QPointF(at), bar->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  }
};

TEST_P(TablePages, ComputedPositionColumnsShowOnlyWhenAsked) {
  // XX and Z3 look like computed columns but are ordinary fields. They have to stay visible, so
  // the hiding may not go by the first letter or by a pattern.
  Add_Field("Lithology", "XX", "Float");
  Add_Field("Lithology", "Z3", "Float");
  TDbBob* page = frame->TablePage("Lithology");
  ASSERT_NE(page, nullptr);
  page->ReSetTableName();
  frame->Data_Page_Control->setCurrentWidget(page);
  frame->pmiResetTabColumnsClick();
  std::vector<std::string> shown = Shown_Columns(*page);
  for (const char* hidden : {"X1", "Y1", "Z1", "X2", "Y2", "Z2"}) EXPECT_FALSE(Has(shown, hidden)) << hidden;
  EXPECT_TRUE(Has(shown, "XX"));
  EXPECT_TRUE(Has(shown, "Z3"));
  EXPECT_TRUE(Has(shown, "Depth1"));

  TCommandContext context;
  context.Command = show_xyz_command;
  // The command is a switch: this run shows the columns and the second run below hides them again.
  Run_Command_Case(context);
  EXPECT_TRUE(frame->ShowXYZValues());
  shown = Shown_Columns(*page);
  for (const char* name : {"X1", "Y1", "Z1", "X2", "Y2", "Z2", "XX", "Z3"}) EXPECT_TRUE(Has(shown, name)) << name;
  Run_Command_Case(context);
  EXPECT_FALSE(Has(Shown_Columns(*page), "Z2"));
}

// Real columns show with the decimals the program is set to, grouped; the
// number behind them is left as it is.
TEST_P(TablePages, RealColumnsShowTheProgramsDecimalsGrouped) {
  TDbBob* page = frame->TablePage("Orientation");
  ASSERT_NE(page, nullptr);
  // A surveyed borehole becomes current; its survey depth gets more
  // decimals than shown.
  TDbQuery first(dm->ADOConnection1);
  first.SetSQL("SELECT MIN([BhId]) AS [BhId] FROM [Orientation]");
  first.Open();
  const TDbValue borehole = first.FieldByName("BhId").Value();
  // MIN over an empty table gives NULL, and the update would then match no row.
  ASSERT_FALSE(borehole.IsNull());
  dm->ADOConnection1.Execute("UPDATE [Orientation] SET [Depth] = :Depth WHERE [BhId] = :BhId",
                             {{"Depth", TDbValue::Real(1234.567)}, {"BhId", borehole}});
  // Moving the location dataset and then syncing the frame makes this borehole the current one,
  // whose rows the page loads on refresh.
  ASSERT_TRUE(dm->qLocNames.Locate("BhId", {borehole}));
  frame->Sync_Current();
  // The number of decimals is set before ReSetFloatDisplay(), which is what brings it to the
  // columns.
  SetVarInt("SYS", "DECIMALS", 2);
  frame->Data_Page_Control->setCurrentWidget(page);
  page->RefreshDataset();
  frame->ReSetFloatDisplay();
  int depth = -1;
  for (size_t i = 0; i < page->Model().Columns().size(); ++i)
    if (page->Model().Columns()[i].FieldName == "Depth") depth = static_cast<int>(i);
  ASSERT_GE(depth, 0);
  ASSERT_EQ(page->Model().rowCount(), 1);
  // 1234.567 is shown rounded to two decimals and with a thousands separator. The edit role still
  // gives the full number, so editing a cell does not lose digits.
  EXPECT_EQ(page->Model().data(page->Model().index(0, depth), Qt::DisplayRole).toString(), QStringLiteral("1,234.57"));
  EXPECT_DOUBLE_EQ(page->Model().data(page->Model().index(0, depth), Qt::EditRole).toString().toDouble(), 1234.567);
}

TEST_P(TablePages, RowsDecideWhichPagesExistAndResetShowsThemAll) {
  EXPECT_EQ(frame->TabSheetByTable("HydroStratigraphy"), -1);  // a hidden row
  ASSERT_GE(frame->TabSheetByTable("Fracture"), 0);
  // A zero here means the row has no page kind, so the rebuild drops the page although the row
  // itself remains.
  Set_Sheet("Fracture", "CreateTab", TDbValue::Integer(0));
  frame->SetAllTabSettings(false);
  EXPECT_EQ(frame->TabSheetByTable("Fracture"), -1);

  frame->pmiResetTabs->trigger();
  const int hydro = frame->TabSheetByTable("HydroStratigraphy");
  ASSERT_GE(hydro, 0);
  EXPECT_EQ(frame->Data_Page_Control->tabText(hydro), QStringLiteral("Hydrostratigraphy"));
  dmDict->PositionCdTabSheet("HydroStratigraphy");
  // The reset does more than show the page: it marks the formerly hidden row as visible in the
  // dictionary too.
  EXPECT_TRUE(dmDict->cdTabSheet.FieldByName("Visible").AsBoolean());
  EXPECT_EQ(frame->TabSheetByTable("Fracture"), -1);  // no page kind, also on reset
  EXPECT_EQ(frame->Data_Page_Control->widget(0), static_cast<QWidget*>(frame->Location_Page));
}

TEST_P(TablePages, AnUnknownPageKindStopsTheRebuildAndLeavesTheControlsOn) {
  Set_Sheet("HydroStratigraphy", "CreateTab", TDbValue::Integer(3));
  // Caught by hand because the exact message is checked, which names the tab by its caption.
  try {
    frame->SetAllTabSettings(false);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "The tab sheet \"Hydrostratigraphy\" is missing and cannot be created");
  }
  // The rebuild turns the data controls and screen updates off while it works. Both have to be on
  // again even when it ends with an exception, or the window would stay frozen.
  EXPECT_FALSE(dm->LocDataControlsDisabled());
  EXPECT_TRUE(frame->updatesEnabled());
}

TEST_P(TablePages, ADraggedPageDroppedPastTheLastTabMovesToTheEndAndIsSaved) {
  const int orientation = frame->TabSheetByTable("Orientation");
  ASSERT_GT(orientation, 0);
  frame->Data_Page_Control->setCurrentIndex(orientation);
  QTabBar* bar = frame->Data_Page_Control->tabBar();
  // Measured after the page was made current, since selecting a tab can move the tabs.
  const QPoint start = bar->tabRect(orientation).center();
  const int count = frame->Data_Page_Control->count();
  // A short move is no drag: nothing moves.
  Send_Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  Send_Mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
  EXPECT_EQ(frame->TabSheetByTable("Orientation"), orientation);

  // Five pixels to the right of the last tab, where no tab lies. A drop there counts as the end of
  // the row.
  const QPoint beyond(bar->tabRect(count - 1).right() + 5, start.y());
  Send_Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  // Thirty pixels are more than Qt's default start distance for a drag, so this move turns the
  // press into one.
  Send_Mouse(QEvent::MouseMove, start + QPoint(30, 0), Qt::LeftButton);
  Send_Mouse(QEvent::MouseButtonRelease, beyond, Qt::NoButton);
  EXPECT_EQ(frame->TabSheetByTable("Orientation"), count - 1);

  frame->SaveAllTabSettings();
  dmDict->PositionCdTabSheet("Orientation");
  // Saving writes the page's position as its TabIndex, and positions count from 0, so the last of
  // count pages gets count - 1. No change may be left pending afterwards.
  EXPECT_EQ(dmDict->cdTabSheet.FieldByName("TabIndex").AsInteger(), count - 1);
  EXPECT_EQ(dmDict->cdTabSheet.ChangeCount(), 0);
}

// A water level's date typed into the date dialog as a user types it: day,
// month and year in the order of the program's short date format, with or
// without separators, a year end crossed both ways, a two-digit year; Enter
// confirms and the stored date is read back from the database; Delete
// clears it.
TEST_P(TablePages, ATypedWaterLevelDateIsStoredAsTyped) {
  struct TCase {
    const char* locale;  // "" is the C locale: month/day/year with "/"
    double start;        // the stored date the dialog opens on
    const char* keys;
    int year, month, day;
  };
  double dec31 = 0, jan1 = 0;
  ASSERT_TRUE(Try_Encode_Date(2025, 12, 31, dec31));
  ASSERT_TRUE(Try_Encode_Date(2026, 1, 1, jan1));
  // The start date lies in another year than the typed one, so a picker that keeps part of the old
  // date would be caught. "12/31/99" must become 1999 and "1/5/26" must become 2026, and the runs
  // of eight digits have to split into day, month and year by themselves.
  const TCase cases[] = {
      {"", jan1, "12/28/2025", 2025, 12, 28},     {"", jan1, "12282025", 2025, 12, 28},
      {"", dec31, "1/1/2026", 2026, 1, 1},        {"", jan1, "12/31/99", 1999, 12, 31},
      {"", dec31, "1/5/26", 2026, 1, 5},          {"de_DE.UTF-8", jan1, "28.12.2025", 2025, 12, 28},
      {"de_DE.UTF-8", dec31, "1.1.26", 2026, 1, 1}, {"de_DE.UTF-8", dec31, "31122024", 2024, 12, 31},
  };
  TDbQuery first(dm->ADOConnection1);
  first.SetSQL("SELECT MIN([BhId]) AS [BhId] FROM [Location]");
  first.Open();
  const TDbValue borehole = first.FieldByName("BhId").Value();
  // Leaves exactly one aquifer row after the insert, so the updates and queries below need no
  // condition.
  dm->ADOConnection1.Execute("DELETE FROM [Aquifer]");
  dm->ADOConnection1.Execute("INSERT INTO [AquiferType] ([Name]) VALUES ('Upper')");
  dm->ADOConnection1.Execute(
      "INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT :BhId, 3, 9, "
      "MIN([AquiferTypeId]), :Date FROM [AquiferType]",
      {{"BhId", borehole}, {"Date", TDbValue::DateTime(jan1)}});
  ASSERT_TRUE(dm->qLocNames.Locate("BhId", {borehole}));
  frame->Sync_Current();
  TDbBob* page = frame->TablePage("Aquifer");
  ASSERT_NE(page, nullptr);
  frame->Data_Page_Control->setCurrentWidget(page);
  // Kept because the cases replace the program-wide settings.
  const TFormatSettings saved = Local_Format_Settings();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.keys);
    const TFormatSettings settings = *c.locale ? Make_Format_Settings(c.locale) : TFormatSettings();
    // A locale that is missing on the machine gives the default format. Its keys would then be
    // read in the wrong order, so the case is left out.
    if (*c.locale && settings.ShortDateFormat == TFormatSettings().ShortDateFormat) continue;  // not installed here
    Set_Local_Format_Settings(settings);
    // Puts the start date back for each case, since the previous one stored its own.
    dm->ADOConnection1.Execute("UPDATE [Aquifer] SET [SampleDate] = :Date", {{"Date", TDbValue::DateTime(c.start)}});
    page->RefreshDataset();
    ASSERT_EQ(page->Model().rowCount(), 1);
    int column = -1;
    for (size_t i = 0; i < page->Model().Columns().size(); ++i)
      if (page->Model().Columns()[i].FieldName == "SampleDate") column = static_cast<int>(i);
    ASSERT_GE(column, 0);
    // The edit button works on the current cell, so the date cell has to be selected first.
    page->Grid->setCurrentIndex(page->Model().index(0, column));
    std::string shown;
    On_Modal<TdlgDate>([&c, &shown](TdlgDate& dialog) {
      QDateEdit* date = dialog.edtDate;
      date->setFocus();
      // Typing begins in the first section of the format, which is the month for "12/28/2025" and
      // the day for "28.12.2025".
      date->setSelectedSection(date->sectionAt(0));
      QTest::keyClicks(date, QString::fromLatin1(c.keys));
      QTest::keyClick(date, Qt::Key_Return);
      shown = date->text().toStdString();
      // If Return did not close the dialog, it is rejected here. The modal call would otherwise
      // not come back and the test would hang.
      if (dialog.isVisible()) dialog.reject();
    });
    page->GridEditButtonClick();
    // Restored right after the dialog, ahead of the assertions below that can leave the test
    // early.
    Set_Local_Format_Settings(saved);
    // A query of its own reads the stored value from the database, independent of what the grid
    // shows.
    TDbQuery stored(dm->ADOConnection1);
    stored.SetSQL("SELECT [SampleDate] FROM [Aquifer]");
    stored.Open();
    ASSERT_FALSE(stored.Eof());
    ASSERT_FALSE(stored.Fields(0).IsNull());
    const TDateTimeParts parts = Decode_Date_Time(stored.Fields(0).AsDateTime());
    EXPECT_EQ(std::vector<int>({parts.Year, parts.Month, parts.Day}), std::vector<int>({c.year, c.month, c.day}))
        << "the picker showed " << shown;
  }
  // Delete on the date cell takes the date out again; the row stays.
  page->cmdEditDelete->trigger();
  TDbQuery cleared(dm->ADOConnection1);
  cleared.SetSQL("SELECT [SampleDate], [Depth2] FROM [Aquifer]");
  cleared.Open();
  ASSERT_FALSE(cleared.Eof());
  EXPECT_TRUE(cleared.Fields(0).IsNull());
  EXPECT_EQ(cleared.Fields(1).AsFloat(), 9);
}

OV_DB_PROVIDERS(TablePages);

}  // namespace
}  // namespace ov_test
