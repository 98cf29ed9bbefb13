// The outside-database import wizard driven as a user does: the source, the
// units, the Location page with its key and name column, a value page with
// its data types, a template saved and opened again; and the mapping rules
// of a page.
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QLineEdit>
#include <QtTest/QTest>

#include "borehole_manager/manager_fixture.h"
#include "commands/option_node_dialogs.h"
#include "core/ui/mapping_drag_drop.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/external_db/ui/ado_import_dialog.h"
#include "core/db/db_connection.h"

namespace {

class AdoImportWizard : public ov_test::ManagerProjectTest {
 protected:
  std::string source;
  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    ErrorObj = std::make_unique<TErrorObj>((project / "ImportError.log").string());
    source = "Provider=SQLite;Data Source=" + (project / "source.db").string();
    TDbConnection::Create_Database(source);
    TDbConnection db;
    db.Open(source);
    for (const char* statement :
         {"CREATE TABLE Holes (HoleKey INTEGER PRIMARY KEY, HoleName TEXT, East REAL, North REAL, Note TEXT)",
          "INSERT INTO Holes VALUES (1, 'N1', 10, 20, 'wet')", "INSERT INTO Holes VALUES (2, 'N2', 30, 40, NULL)",
          "CREATE TABLE Assays (HoleKey INTEGER, FromD REAL, ToD REAL, Cu REAL, Zn REAL, Lab TEXT)",
          "INSERT INTO Assays VALUES (1, 0, 2, 1.5, 7, 'x')", "INSERT INTO Assays VALUES (2, 1, 3, NULL, 8, 'y')"})
      db.Execute(statement);
  }
  void TearDown() override {
    ErrorObj.reset();
    ManagerProjectTest::TearDown();
  }
  static void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  static void pick(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.front());
  }
  static int row_of(TfrFieldMap* frame, const QString& name) {
    for (int r = 0; r < frame->vlMappedFields->rowCount(); ++r)
      if (frame->vlMappedFields->item(r, 0)->text().remove(" *") == name) return r;
    return -1;
  }
  static void map(TfrFieldMap* frame, const QString& field, const QString& column) {
    const int row = row_of(frame, field);
    ASSERT_GE(row, 0) << field.toStdString();
    frame->vlMappedFields->selectRow(row);
    pick(frame->lbAvailFields, column);
    frame->btnAdd->click();
  }
};

TEST_P(AdoImportWizard, a_source_is_imported_page_by_page_and_its_template_opens_again) {
  TdlgImportAdo wizard;
  ASSERT_TRUE(wizard.Prepare());
  // No source yet: Next stays off on the Source page.
  EXPECT_FALSE(wizard.btnNext->isEnabled());
  wizard.Open_Source(source);
  ASSERT_TRUE(wizard.btnNext->isEnabled());
  wizard.btnNext->click();
  ASSERT_EQ(wizard.Page(), 1);
  wizard.btnNext->click();
  ASSERT_EQ(wizard.Page(), 2);

  // The Location page wants its table, key and name column before Next.
  TfrFieldMap* location = wizard.Frame_Widget(2);
  EXPECT_FALSE(wizard.btnNext->isEnabled());
  choose(location->cbTables, "Holes");
  map(location, "Borehole Name", "HoleName");
  map(location, "Easting", "East");
  map(location, "Northing", "North");
  map(location, "Comments", "Note");
  EXPECT_FALSE(wizard.btnNext->isEnabled());
  choose(wizard.cbPrimaryKey, "HoleKey");
  ASSERT_TRUE(wizard.btnNext->isEnabled());
  EXPECT_EQ(wizard.btnImport->text(), "Import Location");
  wizard.btnImport->click();
  EXPECT_EQ(Rows("SELECT [Name], [Easting], [Northing] FROM [Location] WHERE [Name] LIKE 'N%' ORDER BY [Name]"),
            (std::vector<std::string>{"N1|10|20", "N2|30|40"}));

  // The interval page: side by side, the numeric columns to choose from.
  wizard.Go_To_Page(7);
  TfrFieldMap* interval = wizard.Frame_Widget(7);
  choose(interval->cbTables, "Assays");
  map(interval, "Borehole Reference", "HoleKey");
  map(interval, "Top Depth", "FromD");
  map(interval, "Base Depth", "ToD");
  ASSERT_NE(interval->AssayFrame, nullptr);
  EXPECT_TRUE(interval->AssayFrame->lbAvailDataFields->findItems("Lab", Qt::MatchExactly).isEmpty());
  pick(interval->AssayFrame->lbAvailDataFields, "Zn");
  interval->AssayFrame->sbtnI1->click();
  pick(interval->AssayFrame->lbAvailDataFields, "Cu");
  interval->AssayFrame->sbtnI1->click();
  wizard.btnImport->click();
  EXPECT_EQ(Rows("SELECT L.[Name], t.[Name], a.[Depth1], a.[Depth2], a.[Value] FROM ([Interval] a INNER JOIN "
                 "[Location] L ON a.[BhId] = L.[BhId]) INNER JOIN [IntervalType] t ON a.[IntervalTypeId] = "
                 "t.[IntervalTypeId] WHERE L.[Name] LIKE 'N%' ORDER BY 2, 1"),
            (std::vector<std::string>{"N1|Cu|0|2|1.5", "N1|Zn|0|2|7", "N2|Zn|1|3|8"}));

  // The set-up as a template, opened in a new wizard on the same source.
  const std::string file = (project / "assays.xml").string();
  wizard.cbxIncludeSource->setChecked(true);
  wizard.Save_Template(file);
  TdlgImportAdo again;
  ASSERT_TRUE(again.Prepare());
  again.Open_Template(file);
  EXPECT_TRUE(again.btnNext->isEnabled());
  EXPECT_EQ(again.cbPrimaryKey->currentText(), "HoleKey");
  TfrFieldMap* reopened = again.Frame_Widget(7);
  EXPECT_EQ(reopened->cbTables->currentText(), "Assays");
  EXPECT_EQ(reopened->vlMappedFields->item(row_of(reopened, "Top Depth"), 1)->text(), "FromD");
  ASSERT_EQ(reopened->AssayFrame->lbImportFields->count(), 2);
  EXPECT_EQ(reopened->AssayFrame->lbImportFields->item(0)->text(), "Zn");
  EXPECT_EQ(again.Frame_Widget(2)->vlMappedFields->item(0, 1)->text(), "HoleName");
}

TEST_P(AdoImportWizard, a_page_maps_columns_once_unless_told_otherwise) {
  TAdoImportWizard wizard(&dm->ADOConnection1);
  wizard.OpenSource(source);
  TFieldMapFrame& frame = wizard.Frame("Interval");
  frame.SetImportTable("Assays");
  EXPECT_FALSE(frame.Add(1, ""));  // no column chosen
  ASSERT_TRUE(frame.Add(1, "FromD"));
  EXPECT_EQ(std::count(frame.Available.begin(), frame.Available.end(), "FromD"), 0);
  frame.DropColumn("ToD", 1);  // the old column goes back to the list
  EXPECT_EQ(frame.Rows[1].Value, "ToD");
  EXPECT_EQ(std::count(frame.Available.begin(), frame.Available.end(), "FromD"), 1);
  // Not unique: a column may fill two fields; unique again keeps the first.
  frame.SetUnique(false);
  EXPECT_EQ(std::count(frame.Available.begin(), frame.Available.end(), "ToD"), 1);
  frame.DropColumn("ToD", 2);
  frame.SetUnique(true);
  EXPECT_EQ(frame.Rows[1].Value, "ToD");
  EXPECT_EQ(frame.Rows[2].Value, "");
  EXPECT_EQ(std::count(frame.Available.begin(), frame.Available.end(), "ToD"), 0);
  // "<<" takes the list from its end.
  TAssayFrame& assay = *frame.Assay();
  EXPECT_EQ(assay.Choose, (std::vector<std::string>{"HoleKey", "FromD", "ToD", "Cu", "Zn"}));
  assay.MoveAllToImport();
  EXPECT_EQ(assay.Import, (std::vector<std::string>{"Zn", "Cu", "ToD", "FromD", "HoleKey"}));
  // The columnar layout without its value column imports nothing.
  assay.SetLayout(true);
  assay.SetNameColumn("Lab");
  EXPECT_EQ(assay.Choose, (std::vector<std::string>{"x", "y"}));
  assay.MoveToImport("x");
  EXPECT_FALSE(assay.SetupImport());
}

// A column dropped on a row maps it; a row dropped on the list unmaps it;
// Delete on the grid unmaps the current row.
// A double click on a delimiter edit opens the character-code picker at its
// first character, a blank when it is empty; the chosen character replaces
// the text, and a cancelled picker leaves it.
TEST_P(AdoImportWizard, a_double_click_on_a_delimiter_edit_picks_its_character) {
  TdlgImportAdo wizard;
  ASSERT_TRUE(wizard.Prepare());
  wizard.cbxDelimit->setChecked(true);
  std::vector<int> asked;
  int answer = '"';
  auto& hook = Option_Node_Dialogs().Pick_Ascii_Character;
  const auto kept = hook;
  hook = [&](int& code) {
    asked.push_back(code);
    if (answer < 0) return false;
    code = answer;
    return true;
  };
  QTest::mouseDClick(wizard.edtLeft, Qt::LeftButton);
  EXPECT_EQ(wizard.edtLeft->text(), QStringLiteral("\""));
  wizard.edtRight->setText(QStringLiteral("]"));
  answer = -1;
  QTest::mouseDClick(wizard.edtRight, Qt::LeftButton);
  EXPECT_EQ(wizard.edtRight->text(), QStringLiteral("]"));
  hook = kept;
  EXPECT_EQ(asked, (std::vector<int>{' ', ']'}));
}

TEST_P(AdoImportWizard, columns_are_mapped_by_drag_and_drop_and_unmapped_by_delete) {
  TdlgImportAdo wizard;
  ASSERT_TRUE(wizard.Prepare());
  wizard.Open_Source(source);
  wizard.Go_To_Page(7);
  wizard.show();
  TfrFieldMap* frame = wizard.Frame_Widget(7);
  choose(frame->cbTables, "Assays");
  const int top = row_of(frame, "Top Depth");
  ASSERT_GE(top, 0);
  auto drop = [frame](QWidget* target, QPoint at, QMimeData* data) {
    EXPECT_TRUE(frame->DragDrop->Drop(target, at, *data));
    delete data;
  };
  QApplication::processEvents();
  const QPoint cell = frame->vlMappedFields->visualRect(frame->vlMappedFields->model()->index(top, 1)).center();
  ASSERT_EQ(frame->vlMappedFields->indexAt(cell).row(), top) << cell.x() << "," << cell.y();
  drop(frame->vlMappedFields->viewport(), cell, TMappingDragDrop::Item_Data(QStringLiteral("FromD")));
  EXPECT_EQ(frame->vlMappedFields->item(top, 1)->text(), "FromD");
  EXPECT_TRUE(frame->lbAvailFields->findItems("FromD", Qt::MatchExactly).isEmpty());
  drop(frame->lbAvailFields->viewport(), QPoint(5, 5), TMappingDragDrop::Row_Data(top));
  EXPECT_EQ(frame->vlMappedFields->item(top, 1)->text(), "");
  EXPECT_EQ(frame->lbAvailFields->findItems("FromD", Qt::MatchExactly).size(), 1);
  map(frame, "Top Depth", "FromD");
  frame->vlMappedFields->selectRow(top);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(frame->vlMappedFields, &del);
  EXPECT_EQ(frame->vlMappedFields->item(top, 1)->text(), "");
}

OV_DB_PROVIDERS(AdoImportWizard);

}  // namespace
