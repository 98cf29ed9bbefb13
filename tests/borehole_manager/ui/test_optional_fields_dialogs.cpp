/*
 * Drives the optional field dialogs through their widgets and checks the results in the dialogs,
 * the catalogue file, the dictionary and the Location table. Each test starts with a freshly
 * written catalogue and a frame opened on the project database. Modal dialogs block the code that
 * opens them, so a test schedules its steps with When_Shown before the click or command that shows
 * the dialog, and nests these calls when one dialog opens another. Message boxes are answered from
 * the queue in face.answers and recorded in face.boxes, which the tests search afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>
#include <functional>

#include "borehole_manager/manager_fixture.h"
#include "borehole_manager/opt_field_templates.h"
#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/new_field_dialog.h"
#include "borehole_manager/ui/opt_loc_fields_dialog.h"
#include "borehole_manager/ui/opt_template_dialog.h"
#include "commands/command_run.h"
#include "core/dialog_types.h"
#include "core/db/sql_tokens.h"

namespace ov_test {
namespace {

// Three rows chosen for their differences: two industries give two top-level nodes, Easting is a
// field Location already has but carries another description, and the ids 1, 2 and 5 leave a gap.
// Tests depend on these ids, texts and counts, so a change here affects several expectations.
constexpr const char* kCatalogue =
    R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)"
    R"(<FIELD attrname="OptFieldId" fieldtype="i4"/><FIELD attrname="FieldName" fieldtype="string.uni" WIDTH="100"/>)"
    R"(<FIELD attrname="ShortDesc" fieldtype="string.uni" WIDTH="200"/><FIELD attrname="LongDesc" fieldtype="string.uni" WIDTH="510"/>)"
    R"(<FIELD attrname="Industry" fieldtype="string.uni" WIDTH="200"/><FIELD attrname="ColTypeId" fieldtype="i4"/>)"
    R"(<FIELD attrname="Size" fieldtype="i4"/></FIELDS><PARAMS/></METADATA><ROWDATA>)"
    R"(<ROW OptFieldId="1" FieldName="Operator" ShortDesc="Operator" Industry="Petroleum" ColTypeId="11" Size="0"/>)"
    R"(<ROW OptFieldId="2" FieldName="Easting" ShortDesc="Easting copy" Industry="Petroleum" ColTypeId="3"/>)"
    R"(<ROW OptFieldId="5" FieldName="PumpRate" ShortDesc="Pumping Rate" Industry="Water Wells" ColTypeId="3"/>)"
    R"(</ROWDATA></DATAPACKET>)";

// Runs the step on the modal dialog of type T once it is shown.
template <typename T>
void When_Shown(std::function<void(T&)> step) {
  // The timer keeps firing inside the event loop of the modal dialog, which is how the step runs
  // while the opening call is still blocked.
  auto* timer = new QTimer;
  // Shared because the lambda's captures are const; the count lives on the heap and goes away with
  // the lambda.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, step] {
    // The cast ignores a modal dialog of another type, so an inner wait can be armed while the
    // outer dialog is still the active one. Such ticks count as tries: at 10 ms each, the wait
    // gives up on the 301st miss, after about three seconds.
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // Stopped before the step runs, because the step may open a further dialog whose event loop
      // would let this timer fire again and repeat the step. deleteLater is used since this code
      // is still running inside the timer's own signal.
      timer->stop();
      timer->deleteLater();
      step(*dialog);
    } else if (++*tries > 300) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the dialog was not shown";
    }
  });
  timer->start(10);
}

class OptionalFieldsDialogs : public ManagerProjectTest {
 protected:
  std::unique_ptr<TBM> frame;
  std::filesystem::path catalogue;

  void SetUp() override {
    ManagerProjectTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be checked
    // here before the environment is used.
    if (IsSkipped()) return;
    catalogue = environment->root() / "OptFields.xml";
    // The temporary stream is closed at the end of this statement, so the whole catalogue is on
    // disk before a dialog opens it.
    std::ofstream(catalogue, std::ios::binary) << kCatalogue;
    Register_Borehole_Manager();
    frame = std::make_unique<TBM>();
    frame->resize(900, 600);
    frame->show();
    frame->UpdateOnOpenDatabase();
  }
  void TearDown() override {
    // The frame goes before the base class tears down the project it was opened on; left to the
    // destructor, it would outlive that teardown.
    frame.reset();
    ManagerProjectTest::TearDown();
  }
  bool Location_Has_Column(const std::string& name) {
    for (const TDbColumnInfo& column : db.Columns("Location"))
      if (Sql_Same_Name(column.Name, name)) return true;
    return false;
  }
  // Looks for the text as part of a single line of any recorded box, so a phrase split over two
  // lines is not found.
  bool Saw_Box(const std::string& part) {
    for (const auto& box : face.boxes)
      for (const std::string& line : box.lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // The index into Opts also serves as the grid row in these tests; -1 means the field is not
  // listed.
  static int Row_Of(const TdlgOptLocFields& dialog, const std::string& field) {
    for (size_t i = 0; i < dialog.Opts().size(); ++i)
      if (dialog.Opts()[i].FieldName == field) return static_cast<int>(i);
    return -1;
  }
  static void Click(QTreeWidget* tree, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = {}) {
    // visualItemRect is in viewport coordinates, so an item scrolled out of view would put the
    // click outside the visible area.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualItemRect(item).center());
  }
  // Searches all levels for the exact text and gives the first match, or null when there is none.
  static QTreeWidgetItem* Node(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
};

TEST_P(OptionalFieldsDialogs, TemplateTreeChoosesWholeIndustriesAndSkipsFieldsAlreadyPresent) {
  TfrmOptTemplate dialog(*dmDict, catalogue.string());
  dialog.show();
  QTreeWidget* tree = dialog.tvFields;
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* petroleum = tree->topLevelItem(0);
  ASSERT_EQ(petroleum->childCount(), 2);
  // The overlay stays 0 for a field that Location already has, before and after selection, whereas
  // Operator goes to 1 once selected.
  EXPECT_EQ(Node(tree, "Easting copy")->data(0, TfrmOptTemplate::OverlayRole).toInt(), 0);

  // Clicking the industry node is expected to select its children too; the Control click that
  // follows must add to that selection, not replace it.
  Click(tree, petroleum);
  EXPECT_TRUE(Node(tree, "Operator")->isSelected());
  EXPECT_TRUE(Node(tree, "Easting copy")->isSelected());
  EXPECT_EQ(Node(tree, "Operator")->data(0, TfrmOptTemplate::OverlayRole).toInt(), 1);
  EXPECT_EQ(Node(tree, "Easting copy")->data(0, TfrmOptTemplate::OverlayRole).toInt(), 0);
  Click(tree, Node(tree, "Pumping Rate"), Qt::ControlModifier);
  EXPECT_TRUE(Node(tree, "Operator")->isSelected());

  face.answers = {mrNo};  // the dialog stays open
  dialog.btnAddClick();
  EXPECT_TRUE(dialog.isVisible());
  // Three fields are selected, but Easting is already in Location, so the count is 2 and the ids
  // handed back are 1 and 5.
  EXPECT_TRUE(Saw_Box("You are about to add 2 new fields to the Location Table."));
  face.answers = {mrYes};
  dialog.btnAddClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FieldsToAdd, (std::vector<std::int64_t>{1, 5}));

  dialog.btnUnselectAll->click();
  // Called directly, as the accepted dialog is already closed. The ids from the earlier acceptance
  // must be cleared, not kept.
  dialog.btnAddClick();
  EXPECT_TRUE(dialog.FieldsToAdd.empty());
  EXPECT_EQ(box_messages().back(), "No new fields were selected to be added");
}

TEST_P(OptionalFieldsDialogs, CatalogueEditsMoveNodesAndAreWrittenBackWhenClosed) {
  {
    // The inner scope destroys the dialog before the file is opened again, so the checks below see
    // what was written back.
    TfrmOptTemplate dialog(*dmDict, catalogue.string());
    dialog.show();
    QTreeWidget* tree = dialog.tvFields;
    tree->setCurrentItem(Node(tree, "Operator"));
    EXPECT_EQ(dialog.edtFieldName->text(), "Operator");
    EXPECT_FALSE(dialog.cbxIndustry->isVisible());

    ASSERT_TRUE(dialog.Edit_Row());
    EXPECT_TRUE(dialog.cbxIndustry->isVisible());
    dialog.edtShortDesc->setText("Operator Name");
    // Regulation is not in the catalogue yet: posting must create its node, move the row under it
    // and offer it in the combo box.
    dialog.cbxIndustry->setCurrentText("Regulation");
    ASSERT_TRUE(dialog.Post_Row());
    QTreeWidgetItem* moved = Node(tree, "Operator Name");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->parent()->text(0), "Regulation");
    EXPECT_GE(dialog.cbxIndustry->findText("Regulation"), 0);

    // A new row joins the current industry with the next free id.
    ASSERT_TRUE(dialog.Insert_Row());
    EXPECT_FALSE(dialog.Post_Row());  // blank name: stays in insert state
    EXPECT_TRUE(dialog.btnPost->isEnabled());
    dialog.edtFieldName->setText("Choke");
    dialog.cbxFieldType->setCurrentIndex(dialog.cbxFieldType->findText("String"));
    ASSERT_TRUE(dialog.Post_Row());
    QTreeWidgetItem* added = Node(tree, "Choke");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parent()->text(0), "Regulation");
    // The highest id in the catalogue is 5, so the new row gets 6 and the unused 3 is not filled.
    EXPECT_EQ(added->data(0, TfrmOptTemplate::IdRole).toLongLong(), 6);
    // The test never enters a size; 50 is what a String field gets by default.
    EXPECT_EQ(dialog.edtSize->text(), "50");

    // A field the Location table has is not edited here.
    tree->setCurrentItem(Node(tree, "Easting copy"));
    EXPECT_FALSE(dialog.Edit_Row());
  }
  // A separate reader loads the file from disk, so these checks do not rely on the dialog's
  // memory.
  TOptFieldTemplates again(*dmDict);
  ASSERT_TRUE(again.Open(catalogue.string()));
  ASSERT_TRUE(again.Locate_Id(6));
  EXPECT_EQ(again.cdOptfield.FieldByName("Industry").AsString(), "Regulation");
  ASSERT_TRUE(again.Locate_Id(1));
  EXPECT_EQ(again.cdOptfield.FieldByName("ShortDesc").AsString(), "Operator Name");
}

TEST_P(OptionalFieldsDialogs, EditorGridKeepsDisabledEntriesAndBadNumbersAndSharesGroups) {
  TdlgOptLocFields dialog(*dmDict);
  dialog.SetTableName("Location");
  dialog.Load();
  dialog.show();
  QTableWidget* grid = dialog.Grid;
  EXPECT_EQ(dialog.windowTitle(), "Optional Fields for Location");
  EXPECT_EQ(grid->columnCount(), 5);
  EXPECT_TRUE(dialog.btnTemplateAdd->isVisible());
  EXPECT_TRUE(dialog.btnRefresh->isVisible());

  // The disabled Name entry: only its label can be edited, its check stays.
  const int name = Row_Of(dialog, "Name");
  ASSERT_EQ(name, 0);
  EXPECT_EQ(grid->item(name, TdlgOptLocFields::colOrder)->flags(), Qt::NoItemFlags);
  EXPECT_TRUE(grid->item(name, TdlgOptLocFields::colLabel)->flags() & Qt::ItemIsEditable);
  // Toggling a disabled entry must do nothing, so Name is still visible afterwards.
  dialog.Toggle_Visible(name);
  EXPECT_TRUE(dialog.Opts()[name].Visible);
  const int easting = Row_Of(dialog, "Easting"), northing = Row_Of(dialog, "Northing"),
            elevation = Row_Of(dialog, "Elevation");
  // The mouse click turns Easting off and the Space key below turns it on again, so both routes
  // are covered and the original state is restored.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualItemRect(grid->item(easting, TdlgOptLocFields::colVisible)).center());
  EXPECT_FALSE(dialog.Opts()[easting].Visible);
  EXPECT_EQ(grid->item(easting, 0)->checkState(), Qt::Unchecked);
  grid->setCurrentCell(easting, TdlgOptLocFields::colVisible);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_TRUE(dialog.Opts()[easting].Visible);

  // A non-integer order leaves the value; a group typed in one row is offered in all.
  const int easting_order = dialog.Opts()[easting].ColIndex;
  grid->item(easting, TdlgOptLocFields::colOrder)->setText("abc");
  grid->item(easting, TdlgOptLocFields::colWidth)->setText("77");
  // Read_Grid copies the cell texts into Opts. The unreadable order is passed over on its own, and
  // the width of 77 in the same row is still taken.
  dialog.Read_Grid();
  EXPECT_EQ(dialog.Opts()[easting].ColIndex, easting_order);
  EXPECT_EQ(dialog.Opts()[easting].Width, 77);
  grid->item(northing, TdlgOptLocFields::colGroup)->setText("Site");
  EXPECT_TRUE(dialog.Group_Pick_List().contains("Site"));

  // Refresh numbers a group 0, 1, 2 in its order.
  for (const auto& [row, order] : {std::pair{easting, 9}, {northing, 3}, {elevation, 7}}) {
    grid->item(row, TdlgOptLocFields::colGroup)->setText("Site");
    grid->item(row, TdlgOptLocFields::colOrder)->setText(QString::number(order));
  }
  // The orders 9, 3 and 7 sort to Northing, Elevation, Easting and become 0, 1 and 2.
  dialog.btnRefreshClick();
  std::vector<std::string> site;
  // Collected from the top row down, so the expected list also fixes the order of the rows, and
  // that Opts still matches the grid row by row after the refresh.
  for (int row = 0; row < grid->rowCount(); ++row)
    if (grid->item(row, TdlgOptLocFields::colGroup)->text() == "Site")
      site.push_back(dialog.Opts()[row].FieldName + ":" +
                     grid->item(row, TdlgOptLocFields::colOrder)->text().toStdString());
  EXPECT_EQ(site, (std::vector<std::string>{"Northing:0", "Elevation:1", "Easting:2"}));

  // Another table: check and label only, no Refresh or Template Add.
  TdlgOptLocFields other(*dmDict);
  other.SetTableName("Lithology");
  other.Load();
  other.show();
  EXPECT_EQ(other.Grid->columnCount(), 2);
  EXPECT_FALSE(other.btnRefresh->isVisible());
  EXPECT_FALSE(other.btnTemplateAdd->isVisible());
}

TEST_P(OptionalFieldsDialogs, NewFieldNameMustBeAnIdentifierAndCancelDropsTheUnbuiltField) {
  // Filled in while the dialogs are open and checked after the outer click returns; the captures
  // by reference stay valid because that click blocks until the editor closes.
  bool refused = false, listed = false, edited = false;
  std::string edited_caption;
  When_Shown<TdlgOptLocFields>([&](TdlgOptLocFields& editor) {
    When_Shown<TdlgNewField>([&](TdlgNewField& field) {
      field.edtFieldName->setText("Driller; DROP TABLE Location");
      field.edtShortDesc->setText("Driller");
      field.btnOk->click();
      // Still visible after OK means the name was turned down and the dialog can be corrected in
      // place.
      refused = field.isVisible();
      field.edtFieldName->setText("Driller");
      field.btnOk->click();
    });
    editor.btnNewField->click();
    // The new field must be both listed and the current row, since the Edit Field click below acts
    // without selecting a row first.
    listed = Row_Of(editor, "Driller") == editor.Grid->currentRow() && editor.AddedField();
    // Edit Field relabels it and, for a String, changes its size and width.
    When_Shown<TdlgNewField>([&](TdlgNewField& field) {
      edited_caption = field.windowTitle().toStdString();
      field.edtShortDesc->setText("Driller Name");
      field.edtSize->setText("80");
      field.btnOk->click();
    });
    editor.btnEditField->click();
    const int row = Row_Of(editor, "Driller");
    // Only the label and width change; the row is still found under the field name Driller.
    edited = editor.Opts()[row].Name == "Driller Name" && editor.Opts()[row].Width == 80 &&
             editor.Grid->item(row, TdlgOptLocFields::colWidth)->text() == "80";
    editor.btnCancel->click();
  });
  frame->Location_Page->btnOptionalFields->click();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(Saw_Box("The field name must begin with a letter"));
  EXPECT_TRUE(listed);
  EXPECT_TRUE(edited);
  EXPECT_EQ(edited_caption, "Edit 'Driller' Field");
  // Cancel has to leave no trace in either place: no entry in the dictionary and no column in the
  // table.
  dmDict->PositionCdTable("Location");
  EXPECT_FALSE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("Driller")}, {true, false}));
  EXPECT_FALSE(Location_Has_Column("Driller"));
}

TEST_P(OptionalFieldsDialogs, TemplateFieldChosenThroughTheCommandIsEditedOnTheLocationPage) {
  When_Shown<TdlgOptLocFields>([&](TdlgOptLocFields& editor) {
    When_Shown<TfrmOptTemplate>([&](TfrmOptTemplate& templates) {
      QTreeWidgetItem* node = Node(templates.tvFields, "Operator");
      ASSERT_NE(node, nullptr);
      Click(templates.tvFields, node);
      // Queued before the click, because Add asks for confirmation and needs the answer while it
      // runs.
      face.answers = {mrYes};
      templates.btnAdd->click();
    });
    editor.btnTemplateAdd->click();
    // Reached only after the template dialog has closed, so OK applies the editor with the chosen
    // field already in it.
    editor.btnOk->click();
  });
  TCommandContext context;
  context.Command = optional_fields_command;
  // Returns once both dialogs are finished, so the column and its control can be checked straight
  // away.
  Run_Command_Case(context);

  EXPECT_TRUE(Location_Has_Column("Operator"));
  QTabWidget* pages = frame->Location_Page->Field_Pages;
  int petroleum = -1;
  // The field's page is found by its tab text, which is the industry from the catalogue.
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i) == "Petroleum") petroleum = i;
  ASSERT_GE(petroleum, 0);
  const TLocationPage::TOptionalControl* control = frame->Location_Page->Optional_Control("Operator");
  ASSERT_NE(control, nullptr);
  auto* edit = qobject_cast<QLineEdit*>(control->Control);
  ASSERT_NE(edit, nullptr);
  // Read before the edit so that the query below looks up the borehole that was current while
  // typing.
  const std::string borehole = dm->qLocNames.FieldByName("Name").AsString();
  edit->setText("Acme Drilling");
  // setText clears the modified flag, so it has to be set by hand after the text. The
  // editingFinished signal is likewise emitted by hand, as no key press or focus change occurs
  // here.
  edit->setModified(true);  // as typing leaves it
  emit edit->editingFinished();
  frame->Post_Pending();  // as moving to another borehole does
  EXPECT_EQ(Rows("SELECT [Operator] FROM [Location] WHERE [Name] = :n", {{"n", TDbValue::Text(borehole)}}),
            std::vector<std::string>{"Acme Drilling"});
}

OV_DB_PROVIDERS(OptionalFieldsDialogs);

}  // namespace
}  // namespace ov_test
