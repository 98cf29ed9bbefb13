// A geologist logs a borehole in a new project through the Borehole
// Manager's own widgets: the new-project wizard, the borehole list's menu,
// the Location page, the Types buttons and their editors, the grids' "Rows",
// "Insert" menu item, typed cells and the type pick lists. The project is
// closed and opened again and every value must be there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/bore_names_model.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/table_page.h"
#include "commands/command_run.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/text_editor_frame.h"
#include "database/dict_fixture.h"
#include "database/project_fixture.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/edit_grid.h"
#include "database_tools/ui/fk_editor.h"
#include "database_tools/ui/get_units_frame.h"
#include "database_tools/ui/multi_bob.h"
#include "database_tools/ui/new_project_wizard_dialog.h"
#include "database_tools/ui/track_name_dialog.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform_db/db_fixture.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

class TYesFace : public IHtmlMessageFace {
 public:
  int Show(TMsgDlgType, const std::string&) override { return 6; }
};

// The menu item at the end of a path of captions (mnemonics ignored).
QAction* Menu_Item(QMenu* menu, const QStringList& path) {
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

int Column_Of(TDbGridModel& model, const std::string& field) {
  for (size_t i = 0; i < model.Columns().size(); ++i)
    if (model.Columns()[i].FieldName == field) return static_cast<int>(i);
  return -1;
}

// Deferred deletes (closed cell editors) and queued commits run.
void Settle() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// Opens the cell's editor and types the text, or picks it from the cell's
// drop-down list, and confirms with Return.
void Type_Cell(QTableView& grid, TDbGridModel& model, int row, const std::string& field, const QString& text) {
  const int column = Column_Of(model, field);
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
  Settle();
}

// What the grid shows in a cell.
std::string Shown(TDbGridModel& model, int row, const std::string& field) {
  const int column = Column_Of(model, field);
  if (column < 0 || row >= model.rowCount()) return "<none>";
  return model.data(model.index(row, column), Qt::DisplayRole).toString().toStdString();
}

// Runs `act` on the modal window of type T once it shows.
template <typename T>
void On_Modal(std::function<void(T&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "the expected window did not show";
      if (QWidget* shown = QApplication::activeModalWidget()) shown->close();
      return;
    }
    act(*dialog);
  });
}

class BoreholeLogging : public ::testing::TestWithParam<TDbProvider> {
 protected:
  TProgramModules program;
  TYesFace yes;
  std::unique_ptr<TBM> frame;
  fs::path folder;

  bool Server() const { return GetParam() == TDbProvider::PostgreSQL; }

  void SetUp() override {
    if (Server() && !Server_Tests_Enabled())
      GTEST_SKIP() << "PostgreSQL tests run with OV_PG_TESTS=1 inside pg_virtualenv (./test.sh does so)";
    // The master dictionary of new projects, as the program installs it.
    Copy_Dictionary(Shipped_Dictionary(), dmDict->Config_Folder);
    Set_Html_Message_Face(&yes);
    Install_New_Project_Wizard();
    Register_Borehole_Manager();
    // On the server the database takes the folder's name.
    folder = program.root() / ("ov_log_" + std::to_string(::getpid()));
  }
  void TearDown() override {
    frame.reset();
    if (dm) dm->CloseDatabase();
    if (Server() && Server_Tests_Enabled()) {
      try {
        TDbConnection::Drop_Database("Provider=PostgreSQL;Integrated Security=SSPI;Database=" +
                                     folder.filename().string());
      } catch (const std::exception&) {
      }
    }
    Set_New_Project_Wizard(nullptr);
    Set_Html_Message_Face(nullptr);
  }

  void Create_Project() {
    const bool server = Server();
    const std::string path = folder.string();
    QTimer::singleShot(0, [server, path] {
      auto* wizard = qobject_cast<TdlgNewDB*>(QApplication::activeModalWidget());
      ASSERT_NE(wizard, nullptr);
      wizard->edtName->setText(QString::fromStdString(path));
      if (server) {
        const char* host = std::getenv("PGHOST");
        wizard->rbCustomDB->setChecked(true);
        wizard->Next();
        wizard->cmbProvider->setCurrentIndex(1);
        wizard->cmbDefaultServer->setEditText(QString::fromUtf8(host && host[0] != '/' ? host : "localhost"));
        wizard->Next();
      } else {
        wizard->btnNext->click();
      }
      wizard->frUnits->rbLCS->click();
      wizard->btnNext->click();  // Finish
    });
    ASSERT_TRUE(GlobalObj->CreateNewProject()) << program.all_messages();
    ASSERT_TRUE(dm->Connected());
  }

  void Open_Manager() {
    frame = std::make_unique<TBM>();
    frame->resize(1100, 640);
    frame->show();
    frame->UpdateOnOpenDatabase();
    Settle();
  }

  TAbstractDbBob& Page(const std::string& table) {
    TAbstractDbBob* page = frame->TableFrame(table);
    if (!page) throw std::runtime_error("no page for " + table);
    frame->Data_Page_Control->setCurrentWidget(page);
    Settle();
    return *page;
  }

  // Right click on the grid, then "Rows", "Insert".
  static void Insert_Row(TAbstractDbBob& page) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), page.Grid->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(page.Grid->viewport(), &click);
    QAction* insert = Menu_Item(page.Popup, {"Rows", "Insert"});
    ASSERT_NE(insert, nullptr);
    ASSERT_TRUE(page.Popup->isVisible());
    page.Popup->hide();
    insert->trigger();
    Settle();
    ASSERT_GE(page.Model().Pending_Row(), 0) << page.TableName() << ": no new row to type into";
  }

  static void Type_Row(TAbstractDbBob& page, const std::vector<std::pair<std::string, QString>>& cells) {
    Insert_Row(page);
    const int row = page.Model().Pending_Row();
    for (const auto& [field, text] : cells) Type_Cell(*page.Grid, page.Model(), row, field, text);
  }

  // The Types button's editor of a layer kind gets the types.
  void Add_Types(const std::string& table, const std::vector<QString>& names) {
    TAbstractDbBob& page = Page(table);
    On_Modal<TdlgFkEditor>([names](TdlgFkEditor& editor) {
      TAbstractDbBob& types = *editor.frmDbFkBob;
      for (const QString& name : names) Type_Row(types, {{"Name", name}});
      // Enter confirmed each name and moved on; it never closed the editor.
      EXPECT_TRUE(editor.isVisible());
      EXPECT_EQ(types.Grid->currentIndex().column(), Column_Of(types.Model(), "Name") + 1);
      editor.done(TdlgFkEditor::Ok);
    });
    page.btnTypes->click();
    Settle();
  }

  // The Types button of a track page opens its track-name editor.
  void Add_Track(const std::string& table, const QString& name, const QString& units) {
    TAbstractDbBob& page = Page(table);
    On_Modal<TdlgName>([name, units](TdlgName& names) {
      names.cmdInsertRow->trigger();
      const int row = names.Model().Pending_Row();
      ASSERT_GE(row, 0);
      Type_Cell(*names.dbgNames, names.Model(), row, "Name", name);
      Type_Cell(*names.dbgNames, names.Model(), row, "Units", units);
      names.btnOk->click();
    });
    page.btnTypes->click();
    Settle();
  }

  void Add_Borehole(const char* name = "DH-1") {
    // The command of the borehole list's "Add a New Log/Borehole".
    ASSERT_NE(Menu_Item(frame->pmLocationOptions, {"Add a New Log/Borehole"}), nullptr);
    TCommandContext context;
    context.Command = new_log_command;
    Run_Command_Case(context);
    for (const auto& [field, text] : {std::pair{"Name", name},
                                      {"Easting", "1000"},
                                      {"Northing", "2000"},
                                      {"Elevation", "350"},
                                      {"TotalDepth", "60"}}) {
      QLineEdit* edit = frame->Location_Page->Editor(field);
      ASSERT_NE(edit, nullptr) << field;
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromUtf8(text));
      QTest::keyClick(edit, Qt::Key_Return);
    }
    Settle();
    ASSERT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse) << program.all_messages();
  }

  void Log_Borehole() {
    Add_Borehole();
    Add_Types("Stratigraphy", {"Alluvium", "Bedrock"});
    Add_Types("Lithology", {"Gravel", "Shale"});
    Add_Track("Interval", "Gold", "g/t");
    Add_Track("Point", "Gamma", "API");

    Type_Row(Page("Orientation"), {{"Depth", "0"}, {"Azimuth", "90"}, {"Inclination", "-60"}});
    Type_Row(Page("Orientation"), {{"Depth", "60"}, {"Azimuth", "95"}, {"Inclination", "-58"}});
    Type_Row(Page("Stratigraphy"), {{"Depth1", "0"}, {"Depth2", "12.5"}, {"StratType", "Alluvium"}});
    Type_Row(Page("Stratigraphy"), {{"Depth1", "12.5"}, {"Depth2", "60"}, {"StratType", "Bedrock"}});
    Type_Row(Page("Lithology"), {{"Depth1", "0"}, {"Depth2", "4"}, {"LithType", "Gravel"}});
    Type_Row(Page("Lithology"), {{"Depth1", "4"}, {"Depth2", "60"}, {"LithType", "Shale"}});
    Type_Row(Page("Interval"), {{"Depth1", "10"}, {"Depth2", "12"}, {"Gold", "3.25"}});
    Type_Row(Page("Point"), {{"Depth", "20"}, {"Gamma", "87"}});
    // Leaving the page stores the row last typed.
    frame->Data_Page_Control->setCurrentWidget(frame->Location_Page);
    Settle();

    // As a datasheet the units read as their names; a boundary moved there
    // is written back with the units the names stand for.
    TAbstractDbBob& strat = Page("Stratigraphy");
    On_Modal<TfrmEditGrid>([](TfrmEditGrid& editor) {
      TSuperGrid& sheet = editor.SGF->SuperGrid();
      auto column = [&sheet](const std::string& title) {
        for (std::int32_t c = 2; c < sheet.ColCount(); ++c)
          if (sheet.Cells(c, 0) == title) return c;
        ADD_FAILURE() << "no sheet column " << title;
        return std::int32_t{2};
      };
      EXPECT_EQ(sheet.Cells(column("Unit"), 1), "Alluvium");
      EXPECT_EQ(sheet.Cells(column("Unit"), 2), "Bedrock");
      sheet.Set_Cells(column("Base Depth"), 1, "15");
      sheet.Set_Cells(column("Top Depth"), 2, "15");
      editor.cmdSave->trigger();
    });
    strat.cmdEditDatasheet->trigger();
    Settle();
  }

  // The rows a page shows for the borehole, as "field=value" joined by ";".
  std::vector<std::string> Shown_Rows(const std::string& table, const std::vector<std::string>& fields) {
    TAbstractDbBob& page = Page(table);
    std::vector<std::string> rows;
    for (int row = 0; row < page.Model().rowCount(); ++row) {
      std::string line;
      for (const std::string& field : fields) line += (line.empty() ? "" : ";") + Shown(page.Model(), row, field);
      rows.push_back(line);
    }
    return rows;
  }

  void Expect_Logged() {
    using rows = std::vector<std::string>;
    EXPECT_EQ(frame->Location_Page->Editor("Name")->text(), QStringLiteral("DH-1"));
    EXPECT_EQ(Shown_Rows("Orientation", {"Depth", "Azimuth", "Inclination"}),
              (rows{"0.0;90.0;-60.0", "60.0;95.0;-58.0"}));
    EXPECT_EQ(Shown_Rows("Stratigraphy", {"Depth1", "Depth2", "StratType"}),
              (rows{"0.0;15.0;Alluvium", "15.0;60.0;Bedrock"}));
    EXPECT_EQ(Shown_Rows("Lithology", {"Depth1", "Depth2", "LithType"}), (rows{"0.0;4.0;Gravel", "4.0;60.0;Shale"}));
    EXPECT_EQ(Shown_Rows("Interval", {"Depth1", "Depth2", "Gold"}), (rows{"10.0;12.0;3.25"}));
    EXPECT_EQ(Shown_Rows("Point", {"Depth", "Gamma"}), (rows{"20.0;87.0"}));
  }
};

TEST_P(BoreholeLogging, a_borehole_logged_in_the_manager_is_there_after_the_project_is_opened_again) {
  Create_Project();
  Open_Manager();
  Log_Borehole();
  Expect_Logged();
  EXPECT_FALSE(HasFailure()) << program.all_messages();

  // A picture for the documentation when asked for.
  if (const char* path = std::getenv("OV_BM_LOG_SCREENSHOT"); path && !Server()) {
    Page("Stratigraphy");
    QTest::qWait(100);
    EXPECT_TRUE(frame->grab().save(QString::fromUtf8(path)));
  }

  frame.reset();
  ASSERT_TRUE(GlobalObj->Set_project_folder(folder.string())) << program.all_messages();
  Open_Manager();
  ASSERT_EQ(frame->Names->Rows().size(), 1u);
  ASSERT_TRUE(frame->Select_Row(0));
  Expect_Logged();
}

// An Insert left as it is vanishes without a word, also when the window is
// closed on it, and the window closes at once; a row with depths but no type
// stays on the page, is refused in the page's words and keeps the window
// open and its borehole current (the list too); the key that opens a
// comment's text window is the comment's first character.
TEST_P(BoreholeLogging, rows_left_untouched_vanish_and_typed_rows_keep_every_key) {
  Create_Project();
  Open_Manager();
  Add_Borehole("DH-2");
  Add_Borehole();
  Add_Types("Lithology", {"Gravel", "Shale"});
  TAbstractDbBob& lith = Page("Lithology");
  auto stored = [] {
    TDbQuery rows(dm->ADOConnection1);
    rows.SetSQL("SELECT [Depth1], [Depth2], [Comment] FROM [Lithology] ORDER BY [Depth1]");
    rows.Open();
    std::vector<std::string> lines;
    for (; !rows.Eof(); rows.Next())
      lines.push_back(std::to_string(rows.Fields(0).AsFloat()).substr(0, 3) + ";" +
                      std::to_string(rows.Fields(1).AsFloat()).substr(0, 3) + ";" + rows.Fields(2).AsString());
    return lines;
  };

  Type_Row(lith, {{"Depth1", "0"}, {"Depth2", "4"}, {"LithType", "Gravel"}});
  const int comment = Column_Of(lith.Model(), "Comment");
  ASSERT_GE(comment, 0);
  lith.Grid->setCurrentIndex(lith.Model().index(0, comment));
  On_Modal<TEditTextDialog>([](TEditTextDialog& window) {
    QTest::keyClicks(window.Editor->Memo, QStringLiteral("lay"));
    window.Editor->CloseBtn->trigger();
  });
  QTest::keyClick(lith.Grid, 'c');
  Settle();

  Insert_Row(lith);
  ASSERT_EQ(lith.Model().rowCount(), 2);
  bool can_close = true;
  frame->FormCloseQuery(can_close);
  EXPECT_TRUE(can_close) << program.all_messages();
  EXPECT_EQ(lith.Model().rowCount(), 1);
  EXPECT_EQ(stored(), (std::vector<std::string>{"0.0;4.0;clay"}));

  // Depths typed without a type: refused, kept on the page, window open.
  Type_Row(lith, {{"Depth1", "4"}, {"Depth2", "9"}});
  can_close = true;
  frame->FormCloseQuery(can_close);
  EXPECT_FALSE(can_close);
  // In the words of the page, not the database's column names.
  EXPECT_NE(program.all_messages().find("without Lithology."), std::string::npos) << program.all_messages();
  ASSERT_EQ(lith.Model().rowCount(), 2);
  // Rows, Insert put it above the row the user stood on.
  EXPECT_EQ(lith.Model().Pending_Row(), 0);
  EXPECT_EQ(Shown(lith.Model(), 0, "Depth2"), "9.0");
  EXPECT_EQ(stored(), (std::vector<std::string>{"0.0;4.0;clay"}));

  // Another borehole picked in the list meanwhile: the row is refused again
  // and the list marks the borehole whose row it is, which stays current.
  const int here = frame->Names->RowOf(dm->current_log());
  frame->dbgBoreList->setCurrentIndex(frame->Names->index(here == 0 ? 1 : 0, 1));
  Settle();
  EXPECT_EQ(dm->qLocNames.FieldByName("Name").AsString(), "DH-1");
  EXPECT_EQ(frame->dbgBoreList->currentIndex().row(), here);
  EXPECT_EQ(lith.Model().rowCount(), 2);
  EXPECT_GE(lith.Model().Pending_Row(), 0);
}

// Keys typed as a user types them: each one to the widget that has the
// focus (the grid, or the cell editor it opened), events run in between.
void Type_Keys(QWidget& window, const std::vector<QString>& keys) {
  for (const QString& key : keys) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    if (key == "<Tab>")
      QTest::keyClick(target, Qt::Key_Tab);
    else if (key == "<Enter>")
      QTest::keyClick(target, Qt::Key_Return);
    else
      for (const QChar c : key) {
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(focused, c.toLatin1());
      }
    Settle();
  }
}

// The survey typed by keys alone into a new borehole's empty Orientation
// page: the page shows a row to type into at once, Tab from the last cell
// goes on to a new row (not back onto the first station), and Rows, Insert
// puts a row above the one the user stands on.
TEST_P(BoreholeLogging, an_empty_page_takes_typing_and_tab_from_the_last_cell_starts_the_next_row) {
  Create_Project();
  Open_Manager();
  Add_Borehole();
  TAbstractDbBob& survey = Page("Orientation");
  ASSERT_EQ(survey.Model().rowCount(), 1);
  ASSERT_TRUE(survey.Model().Is_New_Row(0));
  frame->activateWindow();
  survey.Grid->setFocus();
  survey.Grid->setCurrentIndex(survey.Model().index(0, Column_Of(survey.Model(), "Depth")));
  Type_Keys(*survey.Grid, {"0", "<Tab>", "90", "<Tab>", "-60", "<Tab>", "60", "<Tab>", "95", "<Tab>", "-58", "<Tab>"});
  // The Tab after the last station leaves a blank row, dropped on leaving.
  frame->Data_Page_Control->setCurrentWidget(frame->Location_Page);
  Settle();
  auto stations = [] {
    TDbQuery rows(dm->ADOConnection1);
    rows.SetSQL("SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation] ORDER BY [Depth]");
    rows.Open();
    std::vector<std::string> lines;
    for (; !rows.Eof(); rows.Next())
      lines.push_back(rows.Fields(0).AsString() + ";" + rows.Fields(1).AsString() + ";" + rows.Fields(2).AsString());
    return lines;
  };
  EXPECT_EQ(stations(), (std::vector<std::string>{"0;90;-60", "60;95;-58"})) << program.all_messages();

  // Rows, Insert on the second station opens a row above it.
  TAbstractDbBob& again = Page("Orientation");
  ASSERT_EQ(again.Model().rowCount(), 2);
  again.Grid->setCurrentIndex(again.Model().index(1, Column_Of(again.Model(), "Depth")));
  Insert_Row(again);
  EXPECT_EQ(again.Model().Pending_Row(), 1);
  EXPECT_EQ(Shown(again.Model(), 2, "Depth"), "60.0");
  Type_Cell(*again.Grid, again.Model(), 1, "Depth", "30");
  Type_Cell(*again.Grid, again.Model(), 1, "Azimuth", "92");
  frame->Data_Page_Control->setCurrentWidget(frame->Location_Page);
  Settle();
  EXPECT_EQ(stations(), (std::vector<std::string>{"0;90;-60", "30;92;", "60;95;-58"})) << program.all_messages();
}

// The rows a statement reads, each "value;value" with numbers to 2 decimals.
std::vector<std::string> Stored_Lines(const std::string& sql) {
  TDbQuery rows(dm->ADOConnection1);
  rows.SetSQL(sql);
  rows.Open();
  std::vector<std::string> lines;
  for (; !rows.Eof(); rows.Next()) {
    std::string line;
    for (int k = 0; k < rows.FieldCount(); ++k) {
      const TDbValue value = rows.Fields(k).Value();
      std::string text = value.IsNull() ? "null" : value.AsString();
      if (value.Kind() == TDbValueKind::Real || value.Kind() == TDbValueKind::Integer) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", value.AsFloat());
        text = buffer;
      }
      line += (k ? ";" : "") + text;
    }
    lines.push_back(line);
  }
  return lines;
}

// The sheet column of a title.
std::int32_t Sheet_Column(TSuperGrid& sheet, const std::string& title) {
  std::string titles;
  for (std::int32_t c = 2; c < sheet.ColCount(); ++c) {
    if (sheet.Cells(c, 0) == title) return c;
    titles += " \"" + sheet.Cells(c, 0) + "\"";
  }
  ADD_FAILURE() << "no sheet column " << title << " among" << titles;
  return 2;
}

// A unit typed into a layer's datasheet is found in the type table as it
// is at the save: one that another window added after the page was read,
// and one typed in another case with blanks around it.
TEST_P(BoreholeLogging, the_datasheet_takes_every_name_the_type_table_holds_at_the_save) {
  Create_Project();
  Open_Manager();
  Add_Borehole();
  Add_Types("Stratigraphy", {"Alluvium"});
  TAbstractDbBob& strat = Page("Stratigraphy");
  TDbQuery added(dm->ADOConnection1);
  added.SetSQL("INSERT INTO [StratType] ([Name], [GValue]) VALUES ('Overburden', 5)");
  added.ExecSQL();

  On_Modal<TfrmEditGrid>([](TfrmEditGrid& editor) {
    TSuperGrid& sheet = editor.SGF->SuperGrid();
    sheet.Set_RowCount(sheet.First_Data_Row() + 2);
    const std::vector<std::vector<std::string>> rows = {{"0", "10", "Overburden"}, {"10", "60", " alluvium "}};
    for (size_t k = 0; k < rows.size(); ++k) {
      const auto row = sheet.First_Data_Row() + static_cast<std::int32_t>(k);
      sheet.Set_Cells(Sheet_Column(sheet, "Top Depth"), row, rows[k][0]);
      sheet.Set_Cells(Sheet_Column(sheet, "Base Depth"), row, rows[k][1]);
      sheet.Set_Cells(Sheet_Column(sheet, "Unit"), row, rows[k][2]);
    }
    editor.cmdSave->trigger();
  });
  strat.cmdEditDatasheet->trigger();
  Settle();
  EXPECT_EQ(program.all_messages().find("Could not find"), std::string::npos) << program.all_messages();
  EXPECT_EQ(Stored_Lines("SELECT S.[Depth1], S.[Depth2], T.[Name] FROM [Stratigraphy] S INNER JOIN [StratType] T "
                         "ON S.[StratTypeId] = T.[StratTypeId] ORDER BY S.[Depth1]"),
            (std::vector<std::string>{"0.00;10.00;Overburden", "10.00;60.00;Alluvium"}));
}

// A track's datasheet saved for the second borehole leaves the user where
// they were: that borehole current in the list and on the track's page, so
// that the next edit goes to it as well.
TEST_P(BoreholeLogging, saving_a_track_datasheet_keeps_the_borehole_and_the_page) {
  Create_Project();
  Open_Manager();
  Add_Borehole("BH-1");
  Add_Borehole("BH-2");
  Add_Track("Point", "Gamma", "API");
  const int second = frame->Names->RowOf(dm->GetBoreholeByName("BH-2"));
  ASSERT_TRUE(frame->Select_Row(second));
  TAbstractDbBob& points = Page("Point");
  for (const char* depth : {"20", "30"}) {
    On_Modal<TfrmEditGrid>([depth](TfrmEditGrid& editor) {
      TSuperGrid& sheet = editor.SGF->SuperGrid();
      const std::int32_t row = sheet.RowCount() - 1;
      if (!sheet.Row_Is_Blank(row)) sheet.Set_RowCount(sheet.RowCount() + 1);
      sheet.Set_Cells(Sheet_Column(sheet, "Depth"), sheet.RowCount() - 1, depth);
      sheet.Set_Cells(Sheet_Column(sheet, "Gamma (API)"), sheet.RowCount() - 1, "87");
      editor.cmdSave->trigger();
    });
    points.cmdEditDatasheet->trigger();
    Settle();
    EXPECT_EQ(dm->qLocNames.FieldByName("Name").AsString(), "BH-2") << depth;
    EXPECT_EQ(frame->dbgBoreList->currentIndex().row(), second) << depth;
    EXPECT_EQ(frame->Data_Page_Control->currentWidget(), &points) << depth;
  }
  EXPECT_EQ(Stored_Lines("SELECT L.[Name], P.[Depth] FROM [Point] P INNER JOIN [Location] L ON P.[BhId] = L.[BhId] "
                         "ORDER BY P.[Depth]"),
            (std::vector<std::string>{"BH-2;20.00", "BH-2;30.00"}))
      << program.all_messages();
}

// A survey station saved on its page moves the stored coordinates of the
// borehole's samples (kept from the collar down the path) at once and
// leaves the borehole marked current; a collar elevation saved afterwards
// is stored without a word, not refused as changed by someone else. The
// survey grid says how inclinations are measured.
TEST_P(BoreholeLogging, a_saved_survey_moves_the_stored_samples_at_once) {
  Create_Project();
  Open_Manager();
  Add_Borehole();  // DH-1, total depth 60
  Add_Track("Point", "Gamma", "API");
  Type_Row(Page("Point"), {{"Depth", "20"}, {"Gamma", "87"}});
  frame->Data_Page_Control->setCurrentWidget(frame->Location_Page);
  Settle();
  const std::string sample = "SELECT [X], [Y], [Z] FROM [Point]";
  const std::string stale = "SELECT [NeedXYZCalc] FROM [Location]";

  TAbstractDbBob& survey = Page("Orientation");
  const int inclination = Column_Of(survey.Model(), "Inclination");
  ASSERT_GE(inclination, 0);
  EXPECT_NE(survey.Model().headerData(inclination, Qt::Horizontal, Qt::ToolTipRole).toString().indexOf("-90"), -1);
  // 60 degrees down towards the east: 10 east and 17.32 down at 20.
  Type_Row(survey, {{"Depth", "0"}, {"Azimuth", "90"}, {"Inclination", "-60"}});
  frame->Data_Page_Control->setCurrentWidget(frame->Location_Page);
  Settle();
  EXPECT_EQ(Stored_Lines(sample), (std::vector<std::string>{"10.00;0.00;-17.32"})) << program.all_messages();
  EXPECT_EQ(Stored_Lines(stale), (std::vector<std::string>{"False"}));
  EXPECT_FALSE(frame->Location_Page->lblXYZNotCalculated->isVisible());

  // Steeper: 45 degrees gives 14.14 east and down.
  TAbstractDbBob& again = Page("Orientation");
  Type_Cell(*again.Grid, again.Model(), 0, "Inclination", "-45");
  frame->Data_Page_Control->setCurrentWidget(frame->Location_Page);
  Settle();
  EXPECT_EQ(Stored_Lines(sample), (std::vector<std::string>{"14.14;0.00;-14.14"})) << program.all_messages();
  EXPECT_EQ(Stored_Lines(stale), (std::vector<std::string>{"False"}));

  QLineEdit* collar = frame->Location_Page->Editor("CollarElevation");
  ASSERT_NE(collar, nullptr);
  collar->setFocus();
  collar->selectAll();
  QTest::keyClicks(collar, QStringLiteral("352"));
  QTest::keyClick(collar, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Stored_Lines("SELECT [CollarElevation], [NeedXYZCalc] FROM [Location]"),
            (std::vector<std::string>{"352.00;False"}));
  for (const TMessageRequest& request : program.messages.seen)
    EXPECT_NE(request.kind, TMessageKind::Warning) << request.text;
  EXPECT_EQ(program.all_messages().find("Someone else"), std::string::npos) << program.all_messages();
}

// What a save keeps but reports: a survey whose inclination sign sends the
// hole above its collar (once, not at every station of it), and a sample
// below the borehole's total depth.
TEST_P(BoreholeLogging, a_climbing_survey_and_a_sample_below_the_total_depth_are_reported_and_kept) {
  Create_Project();
  Open_Manager();
  Add_Borehole();  // total depth 60
  auto count = [this](const std::string& part) {
    int found = 0;
    for (const auto& request : program.messages.seen) found += request.text.find(part) != std::string::npos;
    return found;
  };
  // Each inclination saved in turn, and how many times the climb has been
  // reported after it: once while it climbs, again once it climbs anew.
  TAbstractDbBob& survey = Page("Orientation");
  Type_Row(survey, {{"Depth", "0"}, {"Azimuth", "90"}});
  const struct {
    const char* inclination;
    int reported;
  } saves[] = {{"70", 1}, {"65", 1}, {"-65", 1}, {"40", 2}};
  for (const auto& save : saves) {
    TAbstractDbBob& page = Page("Orientation");
    Type_Cell(*page.Grid, page.Model(), 0, "Inclination", save.inclination);
    frame->Data_Page_Control->setCurrentWidget(frame->Location_Page);
    Settle();
    EXPECT_EQ(count("takes the hole up to"), save.reported) << save.inclination << "\n" << program.all_messages();
  }
  EXPECT_NE(program.all_messages().find("straight down = -90"), std::string::npos);
  EXPECT_EQ(Stored_Lines("SELECT [Depth], [Inclination] FROM [Orientation] ORDER BY [Depth]"),
            (std::vector<std::string>{"0.00;40.00"}));

  Add_Track("Point", "Gamma", "API");
  Type_Row(Page("Point"), {{"Depth", "70"}, {"Gamma", "87"}});
  Type_Row(Page("Point"), {{"Depth", "50"}, {"Gamma", "80"}});
  frame->Data_Page_Control->setCurrentWidget(frame->Location_Page);
  Settle();
  EXPECT_EQ(count("below the total depth"), 1) << program.all_messages();
  EXPECT_EQ(Stored_Lines("SELECT [Depth], [Value] FROM [Point] ORDER BY [Depth]"),
            (std::vector<std::string>{"50.00;80.00", "70.00;87.00"}));
  Add_Types("Lithology", {"Shale"});
  Type_Row(Page("Lithology"), {{"Depth1", "50"}, {"Depth2", "65"}, {"LithType", "Shale"}});
  frame->Data_Page_Control->setCurrentWidget(frame->Location_Page);
  Settle();
  EXPECT_EQ(count("below the total depth"), 2) << program.all_messages();
  EXPECT_EQ(Stored_Lines("SELECT [Depth1], [Depth2] FROM [Lithology]"), (std::vector<std::string>{"50.00;65.00"}));
}

INSTANTIATE_TEST_SUITE_P(Providers, BoreholeLogging, ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         Provider_Test_Name);

}  // namespace
}  // namespace ov_test
