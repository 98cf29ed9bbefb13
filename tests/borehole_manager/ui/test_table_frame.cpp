/*
 * Checks the toolbar buttons of the frame's table pages and the pick list editor behind one of
 * them. The tests change dictionary fields or stored lists, have the page read them again with
 * ReSetTableName(), and then look at button texts, menus and grid columns. Modal editors are
 * driven by handlers registered with On_Modal before the click that opens them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "borehole_manager/ui/frame_fixture.h"
#include "borehole_manager/ui/pick_list_editor.h"
#include "borehole_manager/ui/table_page.h"
#include "borehole_manager/ui/types_button.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/fk_editor.h"

namespace ov_test {
namespace {

class BoreholeTableFrame : public ManagerFrameTest {
 protected:
  // A widget on a QToolBar is shown or hidden through its action, so the action is asked. Its
  // answer does not depend on the page being in front. A button that is not on the toolbar counts
  // as not shown.
  static bool Shown(TAbstractDbBob& frame, QWidget* button) {
    for (QAction* action : frame.ToolBar->actions())
      if (frame.ToolBar->widgetForAction(action) == button) return action->isVisible();
    return false;
  }
  // Points into the model's own columns, or is nullptr when there is none of that name. The tests
  // fetch it again after every step that may rebuild the columns instead of keeping it.
  static TDbGridColumn* Column(TDbBob& page, const std::string& name) {
    for (TDbGridColumn& column : page.Model().Columns())
      if (column.FieldName == name) return &column;
    return nullptr;
  }
};

TEST_P(BoreholeTableFrame, TheListButtonFollowsTheListFields) {
  TDbBob* page = frame->TablePage("Fracture");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Shown(*page, page->btnList));

  Add_Field("Fracture", "Kind", "List");
  page->ReSetTableName();
  EXPECT_TRUE(Shown(*page, page->btnList));
  EXPECT_EQ(page->btnList->text(), QStringLiteral("Edit Kind List"));
  EXPECT_EQ(page->btnList->toolTip(), QStringLiteral("Edit the list of values for Kind"));
  // With a single list field the button edits that list itself. The second field below turns it
  // into a menu with one entry per field.
  EXPECT_EQ(page->btnList->menu(), nullptr);

  Add_Field("Fracture", "Grade", "List");
  page->ReSetTableName();
  EXPECT_EQ(page->btnList->text(), QStringLiteral("Edit Field Lists"));
  ASSERT_NE(page->btnList->menu(), nullptr);
  QStringList items;
  for (QAction* item : page->btnList->menu()->actions()) items << item->text();
  EXPECT_EQ(items, (QStringList{"Edit Kind List", "Edit Grade List"}));
  // A QPointer becomes null when its object is deleted, so the check further down proves that the
  // old menu was destroyed and not just detached from the button.
  QPointer<QMenu> old_menu = page->btnList->menu();

  // Back to one list field: a plain button, its menu gone.
  dmDict->PositionCdTable("Fracture");
  ASSERT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("Grade")}));
  dmDict->cdField.Delete();
  page->ReSetTableName();
  EXPECT_EQ(page->btnList->text(), QStringLiteral("Edit Kind List"));
  EXPECT_EQ(page->btnList->menu(), nullptr);
  EXPECT_TRUE(old_menu.isNull());
  EXPECT_EQ(page->ValueLists.size(), 1u);
}

TEST_P(BoreholeTableFrame, ThePickListEditorStoresTheKeptLinesAndFillsTheColumn) {
  Add_Field("Fracture", "Kind", "List");
  std::vector<std::string> stored = {"Open", "Closed"};
  dm->UpdateComboList("Fracture", "Kind", &stored);
  // "Sealed" is used in a row without being in the stored list, so it can reach the column's pick
  // list just through the data.
  db.Execute("INSERT INTO [Fracture] ([BhId], [Depth], [Kind]) VALUES (:b, 1, 'Sealed')",
             {{"b", TDbValue::Integer(sample.B1)}});
  TDbBob* page = frame->TablePage("Fracture");
  page->ReSetTableName();
  // A new field reaches the saved columns when they are reset.
  frame->Data_Page_Control->setCurrentWidget(page);
  frame->pmiResetTabColumnsClick();
  ASSERT_NE(Column(*page, "Kind"), nullptr);
  // The column offers the stored values and those in use.
  EXPECT_EQ(Column(*page, "Kind")->PickList, (std::vector<std::string>{"Closed", "Open", "Sealed"}));

  On_Modal<TdlgEditList>([](TdlgEditList& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Values for Kind"));
    // Stored values sorted, then the column's value not stored yet.
    EXPECT_EQ(dialog.Memo->toPlainText(), QStringLiteral("Closed\nOpen\nSealed"));
    EXPECT_EQ(dialog.lblCount->text(), QStringLiteral("3 lines."));
    // Six lines of which three are kept: blank lines are dropped, and "OPEN" repeats "open" when
    // case is ignored. The column keeps the leading blanks of "  Sealed", while the stored list
    // read back below has the value without them.
    dialog.Memo->setPlainText(QStringLiteral("  Sealed\nopen\n\n   \nOPEN\nVein"));
    dialog.accept();
  });
  // The argument is the position of the list field, and Kind is the first. The call returns after
  // the handler has closed the editor.
  page->ListClick(0);
  EXPECT_EQ(Column(*page, "Kind")->PickList, (std::vector<std::string>{"  Sealed", "open", "Vein"}));
  std::vector<std::string> now;
  dm->FillComboList("Fracture", "Kind", now, true);
  // Closed is gone; the stored Open already matches open, ignoring case.
  EXPECT_EQ(now, (std::vector<std::string>{"Open", "Sealed", "Vein"}));

  // Cancel changes nothing.
  On_Modal<TdlgEditList>([](TdlgEditList& dialog) {
    dialog.Memo->clear();
    EXPECT_EQ(dialog.lblCount->text(), QStringLiteral("0 lines."));
    dialog.reject();
  });
  page->ListClick(0);
  EXPECT_EQ(Column(*page, "Kind")->PickList.size(), 3u);
}

TEST_P(BoreholeTableFrame, SavingTheListOverAFileAsksFirst) {
  TdlgEditList dialog;
  dialog.SetLines({"Sand"});
  EXPECT_EQ(dialog.lblCount->text(), QStringLiteral("1 line."));
  const std::filesystem::path file = environment->root() / "values.txt";
  { std::ofstream(file) << "old\n"; }
  // Opens the file anew at each call, so it shows what is on disk at that moment.
  auto read = [&file] {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  messages.answers = {TMessageAnswer::Cancel};
  EXPECT_FALSE(dialog.SaveToFile(file.string()));
  EXPECT_EQ(read(), "old\n");
  ASSERT_FALSE(messages.seen.empty());
  EXPECT_EQ(messages.seen.back().text, "The database '" + file.string() + "' exists, delete it?");
  messages.answers = {TMessageAnswer::Ok};
  dialog.SetLines({"Sand", "Clay"});
  EXPECT_TRUE(dialog.SaveToFile(file.string()));
  // Every line ends with a carriage return and a line feed, the last one included. Reading the
  // file back must give two lines, without an empty third.
  EXPECT_EQ(read(), "Sand\r\nClay\r\n");
  // Emptied first, so that the lines found afterwards can come just from the file.
  dialog.SetLines({});
  dialog.LoadFromFile(file.string());
  EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"Sand", "Clay"}));
}

TEST_P(BoreholeTableFrame, TheTypesButtonOpensTheTypeTableOfItsTable) {
  TDbBob* lithology = frame->TablePage("Lithology");
  ASSERT_NE(lithology, nullptr);
  EXPECT_EQ(lithology->TrackType, lttLith);
  EXPECT_EQ(lithology->FkTableName, "LithType");
  EXPECT_TRUE(lithology->hasForeignKeyRef());
  QToolButton* types = lithology->btnTypes;
  EXPECT_EQ(types->text(), QStringLiteral("Lithology Types"));
  EXPECT_EQ(types->toolTip(), QStringLiteral("Edit Lithology Keyword Types"));
  EXPECT_TRUE(Shown(*lithology, types));
  bool opened = false;
  On_Modal<TdlgFkEditor>([&opened](TdlgFkEditor& editor) {
    opened = true;
    editor.reject();
  });
  // Returns when the handler has rejected the type editor, so the flag can be read right away.
  types->click();
  EXPECT_TRUE(opened);

  // Orientation shows its axis button instead of a depth reference.
  TDbBob* orientation = frame->TablePage("Orientation");
  ASSERT_NE(orientation, nullptr);
  EXPECT_TRUE(Shown(*orientation, orientation->btnOrientation));
  EXPECT_FALSE(Shown(*orientation, orientation->btnMeasure));
  EXPECT_FALSE(Shown(*orientation, orientation->btnTypes));

  // A table without a type table: the frame's own editor opens nothing.
  TDbBob* fracture = frame->TablePage("Fracture");
  EXPECT_EQ(fracture->TrackType, lttUnknown);
  EXPECT_EQ(TConfigJiffyMenu::Row("fracture"), nullptr);
  fracture->ShowNameDlg();
  // No handler is registered here, so a dialog opened by mistake would have nobody to close it.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The odd capital in the name shows that the lookup ignores case.
  ASSERT_NE(TConfigJiffyMenu::Row("welLconstruction"), nullptr);
  EXPECT_STREQ(TConfigJiffyMenu::Row("welLconstruction")->Caption, "Const. Types");
}

OV_DB_PROVIDERS(BoreholeTableFrame);

}  // namespace
}  // namespace ov_test
