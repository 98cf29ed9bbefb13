// A geologist logs a borehole in the running program: the Borehole Manager
// page of the main window, the borehole list's menu, the Location page, the
// Types buttons of the layer and track pages and their editors, the grids'
// "Rows", "Insert" item, typed cells and the type pick lists. The project is
// left and opened again, and the log must still be there: in the window and
// in the project database, read back on a connection of the test's own.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTest>
#include <QToolButton>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/bore_names_model.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/table_page.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/assist_frame.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/fk_editor.h"
#include "database_tools/ui/get_units_frame.h"
#include "database_tools/ui/multi_bob.h"
#include "database_tools/ui/new_project_wizard_dialog.h"
#include "database_tools/ui/project_units_window.h"
#include "database_tools/ui/track_name_dialog.h"
#include "model_building/ui/fence_location_frame.h"
#include "model_building/ui/section_location_frame.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform_db/db_fixture.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "commands/ui/hosted_pages.h"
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

// One value as the test compares it: numbers in their shortest form, so
// that 8.5 stored as REAL or DOUBLE PRECISION reads the same on both providers.
std::string stored_text(const TDbValue& value) {
  if (value.IsNull()) return "null";
  if (value.Kind() == TDbValueKind::Integer || value.Kind() == TDbValueKind::Real) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.AsFloat()).ptr;
    return std::string(buffer, end);
  }
  return value.AsString();
}

// The rows a statement reads, one "value;value" line a row.
std::vector<std::string> stored_rows(TDbConnection& db, const std::string& sql, std::int64_t borehole) {
  TDbQuery query(db);
  query.SetSQL(sql);
  if (sql.find(":BhId") != std::string::npos) query.ParamByName("BhId").Value = TDbValue::Integer(borehole);
  query.Open();
  std::vector<std::string> rows;
  for (; !query.Eof(); query.Next()) {
    std::string line;
    for (int k = 0; k < query.FieldCount(); ++k) line += (k ? ";" : "") + stored_text(query.Fields(k).Value());
    rows.push_back(line);
  }
  return rows;
}

class BoreholeLoggingTest : public ProgramTest, public ::testing::WithParamInterface<TDbProvider> {
 protected:
  TOV* main = nullptr;
  TBM* manager = nullptr;
  fs::path site;

  bool server() const { return GetParam() == TDbProvider::PostgreSQL; }

  void SetUp() override {
    if (server() && !ov_test::Server_Tests_Enabled())
      GTEST_SKIP() << "PostgreSQL tests run with OV_PG_TESTS=1 inside pg_virtualenv (./test.sh does so)";
    // On the server the database takes the folder's name, which must not
    // meet another run's.
    site = account.user_root() / (server() ? "creek_" + std::to_string(::getpid()) : std::string("Creek Site"));
  }

  void TearDown() override {
    ProgramTest::TearDown();
    if (server() && ov_test::Server_Tests_Enabled()) {
      try {
        TDbConnection::Drop_Database("Provider=PostgreSQL;Integrated Security=SSPI;Database=" +
                                     site.filename().string());
      } catch (const std::exception&) {
      }
    }
  }

  // File, New Project, through the wizard; on the server the project's
  // database is made there.
  void create_project() {
    const bool on_server = server();
    const fs::path folder = site;
    dialogs.expect([folder, on_server](QWidget* dialog) {
      auto* wizard = qobject_cast<TdlgNewDB*>(dialog);
      if (!wizard) return false;
      wizard->edtName->setText(QString::fromStdString(folder.string()));
      if (on_server) {
        const char* host = std::getenv("PGHOST");
        wizard->rbCustomDB->setChecked(true);
        wizard->Next();
        wizard->cmbProvider->setCurrentIndex(1);
        wizard->cmbDefaultServer->setEditText(QString::fromUtf8(host && host[0] != '/' ? host : "localhost"));
        wizard->Next();
      }
      wizard->Finish();
      return true;
    });
    dialogs.click("Please confirm your choice of Units", "Yes");
    main->Project_Actions.at("New_Project_Action_")->trigger();
    ASSERT_TRUE(Wait_Until([&] { return GlobalObj->project_folder() == site.string() && !dialogs.pending(); }));
    ASSERT_TRUE(dm->Connected());
    ASSERT_EQ(dm->ADOConnection1.Provider(), GetParam());
  }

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

  // The borehole list's "Add a New Log/Borehole", then its collar typed in.
  // The wizard left the units open: the first borehole asks for them.
  void add_borehole(const char* name = "DH-7", const char* easting = "1000", const char* northing = "2000",
                    const char* elevation = "350", const char* total_depth = "40") {
    QAction* add = menu_item(manager->pmLocationOptions, {"Add a New Log/Borehole"});
    ASSERT_NE(add, nullptr);
    const bool first = !units_confirmed;
    if (first) {
      dialogs.expect([](QWidget* dialog) {
        auto* units = qobject_cast<TfrmProjectUnits*>(dialog);
        if (!units) return false;
        units->Units->rbLCS->click();
        units->Confirm();
        return true;
      });
      dialogs.click("Please confirm your choice of Units", "Yes");
      units_confirmed = true;
    }
    add->trigger();
    settle();
    if (first) {
      // The answer shows at once, while the borehole is being entered.
      EXPECT_TRUE(manager->Location_Page->Vertical->title().startsWith(QStringLiteral("Vertical: ")));
      EXPECT_FALSE(manager->Location_Page->Vertical->title().contains(QStringLiteral("Undefined")));
      EXPECT_TRUE(manager->Location_Page->Horizontal->title().startsWith(QStringLiteral("Horizontal: Local Feet")))
          << manager->Location_Page->Horizontal->title().toStdString();
      auto* system = main->findChild<QGroupBox*>(QStringLiteral("Coordinate_System_Group"));
      ASSERT_NE(system, nullptr);
      EXPECT_EQ(system->title(), QStringLiteral("Local Coordinate Origin"));
    }
    for (const auto& [field, text] : {std::pair{"Name", name},
                                      {"Easting", easting},
                                      {"Northing", northing},
                                      {"Elevation", elevation},
                                      {"TotalDepth", total_depth}}) {
      QLineEdit* edit = manager->Location_Page->Editor(field);
      ASSERT_NE(edit, nullptr) << field;
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromUtf8(text));
      QTest::keyClick(edit, Qt::Key_Return);
    }
    settle();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  }
  bool units_confirmed = false;

  // The types of a layer page, typed into the editor of its Types button.
  void add_types(const std::string& table, const std::vector<QString>& names) {
    TAbstractDbBob& layer = page(table);
    dialogs.expect([names](QWidget* dialog) {
      auto* editor = qobject_cast<TdlgFkEditor*>(dialog);
      if (!editor) return false;
      for (const QString& name : names) type_row(*editor->frmDbFkBob, {{"Name", name}});
      editor->done(TdlgFkEditor::Ok);
      return true;
    });
    layer.btnTypes->click();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); })) << table;
  }

  // A new track of a track page, through the track-name editor of its
  // Types button; the page then has a column of the track's name.
  void add_track(const std::string& table, const QString& name, const QString& units) {
    TAbstractDbBob& tracks = page(table);
    dialogs.expect([name, units](QWidget* dialog) {
      auto* names = qobject_cast<TdlgName*>(dialog);
      if (!names) return false;
      names->cmdInsertRow->trigger();
      settle();
      const int row = names->Model().Pending_Row();
      EXPECT_GE(row, 0) << "the track-name editor gives no new row";
      if (row >= 0) {
        type_cell(*names->dbgNames, names->Model(), row, "Name", name);
        type_cell(*names->dbgNames, names->Model(), row, "Units", units);
      }
      names->btnOk->click();
      return true;
    });
    tracks.btnTypes->click();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); })) << table;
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

// The log a geologist types, table by table, and what the pages show of it.
struct TLoggedTable {
  std::string table;
  std::vector<std::vector<std::pair<std::string, QString>>> typed;
  std::vector<std::string> fields;
  std::vector<std::string> shown;
};

const std::vector<TLoggedTable>& the_log() {
  static const std::vector<TLoggedTable> log{
      {"Orientation",
       {{{"Depth", "0"}, {"Azimuth", "90"}, {"Inclination", "-60"}},
        {{"Depth", "40"}, {"Azimuth", "95"}, {"Inclination", "-58"}}},
       {"Depth", "Azimuth", "Inclination"},
       {"0.0;90.0;-60.0", "40.0;95.0;-58.0"}},
      {"Stratigraphy",
       {{{"Depth1", "0"}, {"Depth2", "8.5"}, {"StratType", "Till"}},
        {{"Depth1", "8.5"}, {"Depth2", "40"}, {"StratType", "Granite"}}},
       {"Depth1", "Depth2", "StratType"},
       {"0.0;8.5;Till", "8.5;40.0;Granite"}},
      {"Lithology",
       {{{"Depth1", "0"}, {"Depth2", "3"}, {"LithType", "Sand"}},
        {{"Depth1", "3"}, {"Depth2", "40"}, {"LithType", "Gneiss"}}},
       {"Depth1", "Depth2", "LithType"},
       {"0.0;3.0;Sand", "3.0;40.0;Gneiss"}},
      {"Interval",
       {{{"Depth1", "10"}, {"Depth2", "12"}, {"Gold", "3.25"}}, {{"Depth1", "12"}, {"Depth2", "14.5"}, {"Gold", "0.4"}}},
       {"Depth1", "Depth2", "Gold"},
       {"10.0;12.0;3.25", "12.0;14.5;0.4"}},
      {"Point", {{{"Depth", "20"}, {"Gamma", "87"}}}, {"Depth", "Gamma"}, {"20.0;87.0"}},
  };
  return log;
}

// What the project database holds of the borehole once the project is
// opened again: values, depths, and rows joined to their types by id, so
// that a layer stored with another type's id reads as that type. A new
// project's type tables start with the row "Undefined".
struct TStoredTable {
  const char* what;
  const char* sql;
  std::vector<std::string> rows;
};

const std::vector<TStoredTable>& stored_log() {
  static const std::vector<TStoredTable> stored{
      {"survey",
       "SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation] WHERE [BhId] = :BhId ORDER BY [Depth]",
       {"0;90;-60", "40;95;-58"}},
      {"stratigraphy",
       "SELECT S.[Depth1], S.[Depth2], T.[Name] FROM [Stratigraphy] S INNER JOIN [StratType] T ON "
       "S.[StratTypeId] = T.[StratTypeId] WHERE S.[BhId] = :BhId ORDER BY S.[Depth1]",
       {"0;8.5;Till", "8.5;40;Granite"}},
      {"stratigraphic types", "SELECT [Name] FROM [StratType] ORDER BY [StratTypeId]", {"Undefined", "Till", "Granite"}},
      {"lithology",
       "SELECT L.[Depth1], L.[Depth2], T.[Name] FROM [Lithology] L INNER JOIN [LithType] T ON "
       "L.[LithTypeId] = T.[LithTypeId] WHERE L.[BhId] = :BhId ORDER BY L.[Depth1]",
       {"0;3;Sand", "3;40;Gneiss"}},
      {"rock types", "SELECT [Name] FROM [LithType] ORDER BY [LithTypeId]", {"Undefined", "Sand", "Gneiss"}},
      {"interval track",
       "SELECT I.[Depth1], I.[Depth2], I.[Value], T.[Name], T.[Units] FROM [Interval] I INNER JOIN [IntervalType] T "
       "ON I.[IntervalTypeId] = T.[IntervalTypeId] WHERE I.[BhId] = :BhId ORDER BY I.[Depth1]",
       {"10;12;3.25;Gold;g/t", "12;14.5;0.4;Gold;g/t"}},
      {"point track",
       "SELECT P.[Depth], P.[Value], T.[Name], T.[Units] FROM [Point] P INNER JOIN [PointType] T "
       "ON P.[PointTypeId] = T.[PointTypeId] WHERE P.[BhId] = :BhId ORDER BY P.[Depth]",
       {"20;87;Gamma;API"}},
  };
  return stored;
}

TEST_P(BoreholeLoggingTest, a_whole_log_typed_in_the_manager_is_in_the_project_after_it_is_opened_again) {
  main = &open_window();
  const std::string samples = GlobalObj->project_folder();
  create_project();
  show_manager();
  add_borehole();

  add_types("Stratigraphy", {"Till", "Granite"});
  add_types("Lithology", {"Sand", "Gneiss"});
  add_track("Interval", "Gold", "g/t");
  add_track("Point", "Gamma", "API");
  for (const TLoggedTable& logged : the_log())
    for (const auto& cells : logged.typed) {
      type_row(page(logged.table), cells);
      if (HasFatalFailure()) return;
    }
  // Leaving the page stores the row last typed.
  manager->Data_Page_Control->setCurrentWidget(manager->Location_Page);
  settle();
  for (const TLoggedTable& logged : the_log())
    EXPECT_EQ(shown_rows(logged.table, logged.fields), logged.shown) << logged.table;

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
  for (const TLoggedTable& logged : the_log())
    EXPECT_EQ(shown_rows(logged.table, logged.fields), logged.shown) << logged.table;

  // A picture for the documentation when asked for: the program's window
  // with the borehole's stratigraphy.
  if (const char* picture = std::getenv("OV_BM_LOG_SCREENSHOT"); picture && !server()) {
    page("Stratigraphy");
    QTest::qWait(200);
    EXPECT_TRUE(main->grab().save(QString::fromUtf8(picture)));
  }

  // The database itself, on a connection of the test's own.
  TDbConnection db;
  db.Open(dm->ADOConnection1.ConnectionString());
  const std::vector<std::string> collar = stored_rows(
      db, "SELECT [BhId], [Easting], [Northing], [Elevation], [TotalDepth] FROM [Location] WHERE [Name] = 'DH-7'", 0);
  ASSERT_EQ(collar.size(), 1u);
  const std::int64_t borehole = std::stoll(collar[0].substr(0, collar[0].find(';')));
  EXPECT_EQ(collar[0].substr(collar[0].find(';') + 1), "1000;2000;350;40");
  for (const TStoredTable& table : stored_log())
    EXPECT_EQ(stored_rows(db, table.sql, borehole), table.rows) << table.what;
}

// A row typed into a page and still being edited when the program closes is
// stored: the pages' own datasets are posted, not only the connection's.
TEST_P(BoreholeLoggingTest, a_row_still_being_edited_when_the_program_closes_is_stored) {
  main = &open_window();
  create_project();
  show_manager();
  add_borehole();
  add_types("Stratigraphy", {"Till"});
  type_row(page("Stratigraphy"), {{"Depth1", "0"}, {"Depth2", "7.5"}, {"StratType", "Till"}});
  if (HasFatalFailure()) return;
  ASSERT_GE(page("Stratigraphy").Model().Pending_Row(), 0) << "the row is no longer being edited";
  const std::string connection = dm->ADOConnection1.ConnectionString();

  main->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_FALSE(main->isVisible());
  EXPECT_TRUE(dialogs.unexpected().empty());

  TDbConnection db;
  db.Open(connection);
  const std::vector<std::string> collar =
      stored_rows(db, "SELECT [BhId] FROM [Location] WHERE [Name] = 'DH-7'", 0);
  ASSERT_EQ(collar.size(), 1u);
  EXPECT_EQ(stored_rows(db, "SELECT [Depth1], [Depth2] FROM [Stratigraphy] WHERE [BhId] = :BhId",
                        std::stoll(collar[0])),
            (std::vector<std::string>{"0;7.5"}));
}

// Edit As Datasheet on the borehole list hands the boreholes to the Utilities
// datasheet through the transfer command's options form, as the Transfer
// menu does: the form opens without a complaint and Process fills the sheet.
TEST_P(BoreholeLoggingTest, edit_as_datasheet_on_the_borehole_list_copies_the_boreholes_to_the_utilities_datasheet) {
  main = &open_window();
  create_project();
  show_manager();
  add_borehole();
  manager->Data_Page_Control->setCurrentWidget(manager->Location_Page);
  settle();

  QAction* edit = command_action(edit_as_datasheet_command);
  ASSERT_NE(edit, nullptr);
  edit->trigger();
  settle();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Command, bm_loc_2_tv_command);
  EXPECT_EQ(dialogs.unexpected().size(), 0u) << dialogs.unexpected().front().text.toStdString();
  SetVarInt("BM_EXCHANGE", "EXPORT_ALL_LOGS", 3);
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.unexpected().empty()) << dialogs.unexpected().front().text.toStdString();

  TSuperGrid& sheet = main->RU->SuperGrid();
  int found = -1;
  for (int row = 1; row < sheet.RowCount(); ++row)
    if (sheet.Cells(2, row) == "DH-7") found = row;
  ASSERT_GT(found, 0);
  // Name, enabled, easting, northing, elevation, collar elevation, total depth.
  EXPECT_DOUBLE_EQ(Text_To_Real_Def(sheet.Cells(4, found), -1), 1000.0) << sheet.Cells(4, found);
  EXPECT_DOUBLE_EQ(Text_To_Real_Def(sheet.Cells(5, found), -1), 2000.0) << sheet.Cells(5, found);
  EXPECT_DOUBLE_EQ(Text_To_Real_Def(sheet.Cells(8, found), -1), 40.0) << sheet.Cells(8, found);
  form->close();
  settle();
}

// The geologist's first hour, start to finish in the running program on a
// fresh account: a new project through the wizard, three boreholes logged in
// the Borehole Manager (collars, a deviated survey, stratigraphy with a unit
// that no borehole holds, every new project's "Undefined"), then the
// stratigraphic section, fence and model from the main menu's items. Apart
// from the units that the wizard and the first borehole confirm, no window
// asks or complains on the way, and every output is shown.
class FirstHourTest : public BoreholeLoggingTest {
 protected:
  // The command's options form from its menu item.
  TSuperMenuForm* open_form(TOvCommandType command) {
    QAction* action = command_action(command);
    if (!action || !action->isEnabled()) return nullptr;
    action->trigger();
    settle();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TSuperMenuForm*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }

  // Clicks on the form's location map at project coordinates.
  static void click_map(TIndexMapFrame& frame, double x, double y) {
    QTest::mouseClick(frame.MapImage, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::lround(frame.x_local(x))),
                             static_cast<int>(std::lround(frame.y_local(y)))));
  }

  // Closing the section's form asks whether to keep its plot; the walk
  // does not.
  void close_unsaved(TSuperMenuForm& form) {
    dialogs.click("Do you want to save changes", "No");
    form.close();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    settle();
  }

  // Process, as the form's button does; no window may show meanwhile.
  void process(TSuperMenuForm& form, QWidget* output, const char* what) {
    const size_t before = dialogs.seen().size();
    form.process_action_Execute();
    ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    settle();
    for (size_t k = before; k < dialogs.seen().size(); ++k)
      ADD_FAILURE() << what << " showed \"" << dialogs.seen()[k].title.toStdString() << "\": "
                    << dialogs.seen()[k].text.toStdString();
    EXPECT_TRUE(form.Tab_Shown(output)) << what << " showed no output\n" << run_log();
  }
};

TEST_P(FirstHourTest, from_the_wizard_to_section_fence_and_model_without_a_dialog) {
  main = &open_window();
  create_project();
  show_manager();
  struct TBorehole {
    const char* name;
    const char* easting;
    const char* northing;
    const char* elevation;
    const char* sandstone_top;
    const char* shale_top;
  };
  // A new project spans 0 to 100 each way.
  const TBorehole boreholes[] = {{"BH-1", "20", "30", "100", "8", "30"},
                                 {"BH-2", "50", "70", "105", "10", "35"},
                                 {"BH-3", "80", "40", "98", "6", "28"}};
  bool typed_types = false;
  for (const TBorehole& bh : boreholes) {
    add_borehole(bh.name, bh.easting, bh.northing, bh.elevation, "60");
    if (HasFatalFailure()) return;
    if (!typed_types) {
      add_types("Stratigraphy", {"Overburden", "Sandstone", "Shale"});
      typed_types = true;
    }
    for (const auto& row : std::vector<std::vector<std::pair<std::string, QString>>>{
             {{"Depth1", "0"}, {"Depth2", bh.sandstone_top}, {"StratType", "Overburden"}},
             {{"Depth1", bh.sandstone_top}, {"Depth2", bh.shale_top}, {"StratType", "Sandstone"}},
             {{"Depth1", bh.shale_top}, {"Depth2", "60"}, {"StratType", "Shale"}}}) {
      type_row(page("Stratigraphy"), row);
      if (HasFatalFailure()) return;
    }
    if (std::string(bh.name) == "BH-2") {
      type_row(page("Orientation"), {{"Depth", "0"}, {"Azimuth", "90"}, {"Inclination", "-70"}});
      type_row(page("Orientation"), {{"Depth", "60"}, {"Azimuth", "95"}, {"Inclination", "-65"}});
      if (HasFatalFailure()) return;
    }
    manager->Data_Page_Control->setCurrentWidget(manager->Location_Page);
    settle();
  }
  ASSERT_EQ(manager->Names->Rows().size(), 3u);
  // Pictures for the documentation when asked for, from this walk.
  const char* pictures = std::getenv("OV_WALK_SCREENSHOTS");
  if (pictures) {
    page("Stratigraphy");
    QTest::qWait(200);
    EXPECT_TRUE(main->grab().save(QString::fromUtf8(pictures) + "/borehole_logging.png"));
  }

  // Stratigraphy > Section: a traverse from BH-1 over BH-2 to BH-3.
  TSuperMenuForm* form = open_form(strat_section_command);
  ASSERT_NE(form, nullptr);
  auto* traverse = form->LocationSheet->findChild<TSectionLocationFrame*>();
  ASSERT_NE(traverse, nullptr);
  form->PageControl->setCurrentWidget(form->LocationSheet);
  settle();
  traverse->ClearAction->trigger();
  for (const TBorehole& bh : boreholes) click_map(*traverse, std::stod(bh.easting), std::stod(bh.northing));
  ASSERT_EQ(traverse->points.size(), 3u);
  process(*form, form->Scenaro2DSheet1, "the section");
  if (pictures) EXPECT_TRUE(form->grab().save(QString::fromUtf8(pictures) + "/stratigraphic_section.png"));
  close_unsaved(*form);

  // Stratigraphy > Fence: two panels between the boreholes.
  form = open_form(strat_fence_command);
  ASSERT_NE(form, nullptr);
  form->PageControl->setCurrentWidget(form->LocationSheet);
  settle();
  auto* fence = form->LocationSheet->findChild<TFenceLocationFrame*>();
  ASSERT_NE(fence, nullptr) << form->LocationSheet->findChild<QWidget*>()->metaObject()->className();
  fence->ClearAction->trigger();
  for (const auto& [from, to] : {std::pair{0, 1}, {1, 2}}) {
    click_map(*fence, std::stod(boreholes[from].easting), std::stod(boreholes[from].northing));
    click_map(*fence, std::stod(boreholes[to].easting), std::stod(boreholes[to].northing));
  }
  process(*form, form->Scenaro3DSheet1, "the fence");
  if (pictures) EXPECT_TRUE(form->grab().save(QString::fromUtf8(pictures) + "/stratigraphic_fence.png"));
  close_form(form);
  settle();

  // Stratigraphy > Model.
  form = open_form(strat_model_command);
  ASSERT_NE(form, nullptr);
  process(*form, form->Scenaro3DSheet1, "the stratigraphic model");
  if (pictures) EXPECT_TRUE(form->grab().save(QString::fromUtf8(pictures) + "/stratigraphic_model.png"));
  close_form(form);
  settle();

  EXPECT_TRUE(dialogs.unexpected().empty()) << dialogs.unexpected().front().text.toStdString();
  const std::string log = run_log();
  EXPECT_EQ(log.find("at least 3 data points"), std::string::npos) << log;
  EXPECT_EQ(log.find("Unable to create"), std::string::npos) << log;
  // New types have no density: the model says so once, in the run log.
  EXPECT_NE(log.find("Missing a density value for Overburden, Sandstone, Shale"), std::string::npos) << log;
}

// The survey page's help says which sign goes down: F1 on the page and the
// Help item of a table's pop-up show the page's part of the Borehole
// Manager's help.
TEST_P(FirstHourTest, each_page_has_its_help_and_the_survey_help_states_the_inclination_convention) {
  main = &open_window();
  create_project();
  show_manager();
  auto shown_help = [] () -> QTextBrowser* {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->windowTitle() == "Orvane16 Help")
        if (auto* pane = widget->findChild<TAssistFrame*>()) return pane->Browser;
    return nullptr;
  };
  TAbstractDbBob& survey = page("Orientation");
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  survey.Grid->setFocus();
  QTest::keyClick(survey.Grid, Qt::Key_F1);
  ASSERT_TRUE(Wait_Until([&] { return shown_help() != nullptr; }));
  QTextBrowser* help = shown_help();
  EXPECT_EQ(help->documentTitle().toStdString(), "The Borehole Manager");
  EXPECT_EQ(help->source().fragment().toStdString(), "orientation");
  const std::string text = help->toPlainText().toStdString();
  EXPECT_NE(text.find("negative downward: -90 is straight down"), std::string::npos) << text;
  EXPECT_NE(text.find("+70 makes it climb above its collar"), std::string::npos) << text;

  TAbstractDbBob& lithology = page("Lithology");
  QAction* item = nullptr;
  for (QAction* action : lithology.Popup->actions())
    if (action->text() == "Help") item = action;
  ASSERT_NE(item, nullptr);
  item->trigger();
  settle();
  ASSERT_NE(shown_help(), nullptr);
  EXPECT_EQ(shown_help()->source().fragment().toStdString(), "lithology");
  manager->Data_Page_Control->setCurrentWidget(manager->Location_Page);
  settle();
  QTest::keyClick(manager->Location_Page, Qt::Key_F1);
  settle();
  EXPECT_EQ(shown_help()->source().fragment().toStdString(), "location");
  EXPECT_TRUE(dialogs.unexpected().empty()) << dialogs.unexpected().front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Providers, FirstHourTest, ::testing::Values(TDbProvider::SQLite),
                         ov_test::Provider_Test_Name);

INSTANTIATE_TEST_SUITE_P(Providers, BoreholeLoggingTest,
                         ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         ov_test::Provider_Test_Name);

}  // namespace
}  // namespace ov_program
