// A geologist logs a borehole in the running program: the Borehole Manager
// page of the main window, the borehole list's menu, the Location page, the
// Stratigraphy page's Types button and its editor, the grid's "Rows",
// "Insert" item, typed cells and the type pick list. The project is left and
// opened again, and the log must still be there.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/bore_names_model.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/table_page.h"
#include "database/global_obj.h"
#include "database/ui/db_grid_model.h"
#include "database/ui/fk_editor.h"
#include "database/ui/get_units_frame.h"
#include "database/ui/multi_bob.h"
#include "database/ui/new_project_wizard_dialog.h"
#include "database/ui/project_units_window.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/hosted_pages.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// Deferred deletes (closed cell editors) and queued commits run.
void settle() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

QAction* menu_item(QMenu* menu, const QStringList& path) {
  QAction* found = nullptr;
  for (const QString& caption : path) {
    if (!menu) return nullptr;
    found = nullptr;
    for (QAction* action : menu->actions())
      if (action->text().remove(QLatin1Char('&')) == caption) found = action;
    if (!found) return nullptr;
    menu = found->menu();
  }
  return found;
}

int column_of(TDbGridModel& model, const std::string& field) {
  for (size_t i = 0; i < model.Columns().size(); ++i)
    if (model.Columns()[i].FieldName == field) return static_cast<int>(i);
  return -1;
}

// Opens the cell's editor and types the text, or picks it from the cell's
// drop-down list, and confirms with Return.
void type_cell(QTableView& grid, TDbGridModel& model, int row, const std::string& field, const QString& text) {
  const int column = column_of(model, field);
  ASSERT_GE(column, 0) << field;
  const QModelIndex index = model.index(row, column);
  grid.setCurrentIndex(index);
  grid.edit(index);
  // Editors closed before are hidden until they are deleted.
  auto open_editor = [&grid]<typename T>(T*) -> T* {
    for (T* editor : grid.viewport()->findChildren<T*>())
      if (editor->isVisible()) return editor;
    return nullptr;
  };
  if (auto* list = open_editor(static_cast<QComboBox*>(nullptr))) {
    const int entry = list->findText(text);
    ASSERT_GE(entry, 0) << text.toStdString() << " is not in the pick list of " << field;
    list->setCurrentIndex(entry);
    QTest::keyClick(list, Qt::Key_Return);
  } else {
    auto* editor = open_editor(static_cast<QLineEdit*>(nullptr));
    ASSERT_NE(editor, nullptr) << field << " opens no editor";
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  settle();
}

// Right click on the grid, then "Rows", "Insert", and the cells typed in.
void type_row(TAbstractDbBob& page, const std::vector<std::pair<std::string, QString>>& cells) {
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), page.Grid->viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(page.Grid->viewport(), &click);
  QAction* insert = menu_item(page.Popup, {"Rows", "Insert"});
  ASSERT_NE(insert, nullptr);
  page.Popup->hide();
  insert->trigger();
  settle();
  const int row = page.Model().Pending_Row();
  ASSERT_GE(row, 0) << page.TableName() << ": no new row to type into";
  for (const auto& [field, text] : cells) type_cell(*page.Grid, page.Model(), row, field, text);
}

class BoreholeLoggingTest : public ProgramTest {
 protected:
  TOV* main = nullptr;
  TBM* manager = nullptr;

  void show_manager() {
    main->Change_Page(BM_Page_Index);
    settle();
    manager = main->BM ? qobject_cast<TBM*>(main->BM->Widget()) : nullptr;
    ASSERT_NE(manager, nullptr);
  }

  TAbstractDbBob& page(const std::string& table) {
    TAbstractDbBob* shown = manager->TableFrame(table);
    if (!shown) throw std::runtime_error("no page for " + table);
    manager->Data_Page_Control->setCurrentWidget(shown);
    settle();
    return *shown;
  }

  // What the page shows for the borehole, one "field;field" line a row.
  std::vector<std::string> shown_rows(const std::string& table, const std::vector<std::string>& fields) {
    TDbGridModel& model = page(table).Model();
    std::vector<std::string> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
      std::string line;
      for (const std::string& field : fields) {
        const int column = column_of(model, field);
        line += (line.empty() ? "" : ";") +
                (column < 0 ? std::string("<none>")
                            : model.data(model.index(row, column), Qt::DisplayRole).toString().toStdString());
      }
      rows.push_back(line);
    }
    return rows;
  }
};

TEST_F(BoreholeLoggingTest, a_borehole_with_stratigraphy_is_logged_in_the_manager_and_found_again) {
  main = &open_window();
  const std::string samples = GlobalObj->project_folder();
  // A project of the user's own, through the wizard.
  const fs::path site = account.user_root() / "Creek Site";
  dialogs.expect([&site](QWidget* dialog) {
    auto* wizard = qobject_cast<TdlgNewDB*>(dialog);
    if (!wizard) return false;
    wizard->edtName->setText(QString::fromStdString(site.string()));
    wizard->Finish();
    return true;
  });
  dialogs.click("Please confirm your choice of Units", "Yes");
  main->Project_Actions.at("New_Project_Action_")->trigger();
  ASSERT_TRUE(Wait_Until([&] { return GlobalObj->project_folder() == site.string() && !dialogs.pending(); }));
  show_manager();

  // The borehole list's "Add a New Log/Borehole", then its collar typed in.
  QAction* add = menu_item(manager->pmLocationOptions, {"Add a New Log/Borehole"});
  ASSERT_NE(add, nullptr);
  // The wizard left the units open: the first borehole asks for them.
  dialogs.expect([](QWidget* dialog) {
    auto* units = qobject_cast<TfrmProjectUnits*>(dialog);
    if (!units) return false;
    units->Units->rbLCS->click();
    units->Confirm();
    return true;
  });
  dialogs.click("Please confirm your choice of Units", "Yes");
  add->trigger();
  settle();
  for (const auto& [field, text] : {std::pair{"Name", "DH-7"},
                                    {"Easting", "1000"},
                                    {"Northing", "2000"},
                                    {"Elevation", "350"},
                                    {"TotalDepth", "40"}}) {
    QLineEdit* edit = manager->Location_Page->Editor(field);
    ASSERT_NE(edit, nullptr) << field;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }
  settle();

  // The stratigraphic units, typed into the editor of the Types button.
  TAbstractDbBob& strat = page("Stratigraphy");
  dialogs.expect([](QWidget* dialog) {
    auto* editor = qobject_cast<TdlgFkEditor*>(dialog);
    if (!editor) return false;
    for (const QString& name : {QStringLiteral("Till"), QStringLiteral("Granite")})
      type_row(*editor->frmDbFkBob, {{"Name", name}});
    editor->done(TdlgFkEditor::Ok);
    return true;
  });
  strat.btnTypes->click();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  type_row(strat, {{"Depth1", "0"}, {"Depth2", "8.5"}, {"StratType", "Till"}});
  type_row(strat, {{"Depth1", "8.5"}, {"Depth2", "40"}, {"StratType", "Granite"}});
  // Leaving the page stores the row last typed.
  manager->Data_Page_Control->setCurrentWidget(manager->Location_Page);
  settle();
  const std::vector<std::string> logged{"0.0;8.5;Till", "8.5;40.0;Granite"};
  EXPECT_EQ(shown_rows("Stratigraphy", {"Depth1", "Depth2", "StratType"}), logged);

  // Another project and back: what shows comes from the database.
  main->Set_Project_Folder(samples);
  ASSERT_TRUE(Wait_Until([&] { return GlobalObj->project_folder() == samples; }));
  main->Set_Project_Folder(site.string());
  ASSERT_TRUE(Wait_Until([&] { return GlobalObj->project_folder() == site.string(); }));
  show_manager();
  ASSERT_EQ(manager->Names->Rows().size(), 1u);
  ASSERT_TRUE(manager->Select_Row(0));
  settle();
  EXPECT_EQ(manager->Location_Page->Editor("Name")->text(), QStringLiteral("DH-7"));
  EXPECT_EQ(manager->Location_Page->Editor("TotalDepth")->text().toDouble(), 40.0);
  EXPECT_EQ(shown_rows("Stratigraphy", {"Depth1", "Depth2", "StratType"}), logged);
}

}  // namespace
}  // namespace ov_program
