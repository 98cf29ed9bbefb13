#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/file_prompts.h"
#include "core/ui/interface_conveniences.h"
#include "core/ui/viewer_window_services.h"

namespace fs = std::filesystem;

namespace {

std::string project_folder_text;
std::string project_folder() { return project_folder_text; }

// Runs `act` on the file dialog once its modal loop has started; a dialog
// that act left open (a failed check) is cancelled so the test goes on.
void when_dialog_opens(const std::function<void(QFileDialog*)>& act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    EXPECT_NE(dialog, nullptr);
    if (dialog) act(dialog);
    if (modal && modal->isVisible()) static_cast<QDialog*>(modal)->reject();
  });
}

// The names the dialog lists in its current folder, once its model has read it.
QStringList listed_names(QFileDialog* dialog, int expected) {
  auto* model = dialog->findChild<QFileSystemModel*>();
  QStringList names;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 3000) {
    QCoreApplication::processEvents();
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    names.clear();
    for (int row = 0; row < model->rowCount(folder); ++row) names << model->index(row, 0, folder).data().toString();
    if (names.size() >= expected) break;
  }
  names.sort();
  return names;
}

// A project "Site" with its settings open, a main window with a status bar.
class FilePromptTest : public ov_test::ProgramTest {
 protected:
  fs::path project = environment.root() / "Site";
  fs::path data = environment.root() / "Data";
  QMainWindow main_window;

  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(project / "System");
    fs::create_directories(data);
    Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(project.string(), ""));
    project_folder_text = project.string();
    Set_Project_Folder_Source(&project_folder);
    main_window.statusBar();
    Set_Main_Window(&main_window);
  }
  void TearDown() override {
    Set_Main_Window(nullptr);
    Set_Open_3D_Viewer_Window(nullptr);
    Set_Project_Folder_Source(nullptr);
    Project_INI.reset();
    ProgramTest::TearDown();
  }
  std::string hint() const { return main_window.statusBar()->currentMessage().toStdString(); }
};

}  // namespace

TEST(file_prompts, filter_texts_become_name_filters) {
  EXPECT_EQ(
      Dialog_Name_Filters("Datasheet files (*.ovDat)|*.ovdat|OV15 Datasheet files (*.atd)|*.atd|All Files (*.*)|*.*"),
      (QStringList{"Datasheet files (*.ovDat) (*.ovdat)", "OV15 Datasheet files (*.atd) (*.atd)",
                   "All Files (*.*) (*)"}));
  EXPECT_EQ(Dialog_Name_Filters("JPEG(*.jpg) & BMP(*.bmp)|*.jpg;*.bmp|dangling"),
            QStringList{"JPEG(*.jpg) & BMP(*.bmp) (*.jpg *.bmp)"});
}

TEST_F(FilePromptTest, datasheets_open_in_the_last_datasheet_folder_and_match_without_case) {
  ov_test::write_file(data / "Wells.ovDat", "");
  ov_test::write_file(data / "old.ATD", "");
  ov_test::write_file(data / "notes.txt", "");
  SetVarFileName("GENERAL", "ATD_FILE_NAME", (data / "Last.ovdat").string());
  std::string name = "/somewhere/Previous.ovdat";
  when_dialog_opens([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "OpenDialog");
    EXPECT_EQ(dialog->windowTitle(), "Open Datasheet ...");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), data);
    EXPECT_EQ(listed_names(dialog, 1), QStringList{"Wells.ovDat"});
    dialog->selectNameFilter(dialog->nameFilters().at(1));
    EXPECT_EQ(listed_names(dialog, 1), QStringList{"old.ATD"});
    EXPECT_EQ(hint(), "Previous File Name = /somewhere/Previous.ovdat");
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("Wells.ovDat");
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog checks the name as OK does
  });
  EXPECT_TRUE(Prompt_Input_File_Name(name, "Open Datasheet", "OvDat"));
  EXPECT_EQ(name, (data / "Wells.ovDat").string());
}

TEST_F(FilePromptTest, pictures_and_templates_start_in_the_project_folder_and_cancel_keeps_the_name) {
  struct Case {
    std::string extension, dialog_name, first_filter;
  };
  const Case cases[] = {
      {"JPG", "OpenPictureDialog", "JPEG(*.jpg) & BMP(*.bmp) (*.jpg *.bmp)"},
      {"bmp", "OpenPictureDialog", "JPEG(*.jpg) & BMP(*.bmp) (*.jpg *.bmp)"},
      {"TEM", "OpenDialog", "*.tem (*.tem)"},
  };
  for (const Case& c : cases) {
    std::string name = "kept.txt";
    when_dialog_opens([&](QFileDialog* dialog) {
      EXPECT_EQ(dialog->objectName().toStdString(), c.dialog_name);
      EXPECT_EQ(dialog->nameFilters().first().toStdString(), c.first_filter);
      EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), project);
      dialog->reject();
    });
    EXPECT_FALSE(Prompt_Input_File_Name(name, "Picture", c.extension)) << c.extension;
    EXPECT_EQ(name, "kept.txt");
  }
}

TEST_F(FilePromptTest, the_save_prompt_starts_with_the_existing_files_bare_name) {
  ov_test::write_file(data / "Report.txt", "");
  QLineEdit edit(QString::fromStdString((data / "Report.txt").string()));
  when_dialog_opens([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "SaveDialog");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->defaultSuffix(), "txt");
    EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), project);
    auto* name_edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name_edit, nullptr);
    EXPECT_EQ(name_edit->text(), "Report.txt");
    EXPECT_EQ(hint(), "Previous File Name = " + (data / "Report.txt").string());
    name_edit->setText("Summary");
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog checks the name as OK does
  });
  Prompt_Output_File_Name(&edit, "Save Report", "TXT");
  EXPECT_EQ(edit.text().toStdString(), (project / "Summary.txt").string());

  edit.setText("absent.txt");
  when_dialog_opens([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "");
    dialog->reject();
  });
  Prompt_Output_File_Name(&edit, "Save Report", "txt");
  EXPECT_EQ(edit.text(), "absent.txt");
}

TEST_F(FilePromptTest, memo_texts_fill_the_memo_and_missing_tags_are_reported_after) {
  ov_test::write_file(tables / "memos.txt", "<KIND>\nfirst\nsecond\n</KIND>\n<BROKEN>\nrest\nof file\n");
  QPlainTextEdit memo(QStringLiteral("old"));
  Load_Memo_Text(&memo, "KIND");
  EXPECT_EQ(memo.toPlainText(), "first\nsecond");
  Load_Memo_Text(&memo, "BROKEN");
  EXPECT_EQ(memo.toPlainText(), "rest\nof file");
  EXPECT_EQ(box_messages(),
            std::vector<std::string>{"Unable to locate </BROKEN> in " + (tables / "memos.txt").string() + "."});
}

TEST_F(FilePromptTest, busy_state_is_one_program_wide_setting) {
  Show_Busy();
  Show_Busy();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_FALSE(main_window.isEnabled());
  Hide_Busy();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(main_window.isEnabled());
}

TEST_F(FilePromptTest, scenes_open_in_the_registered_viewer_or_say_it_is_missing) {
  Show_Scene_File("");
  ASSERT_EQ(message_face.seen.size(), 1u);
  EXPECT_EQ(message_face.seen[0].text, "The 3D viewer is not available yet");
  EXPECT_EQ(message_face.seen[0].kind, TMessageKind::Error);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Loading Scenaro3D ...",
                                                  "ERROR: Scenaro3D: The 3D viewer is not available yet"}));

  static std::string opened;
  static QWidget viewer_window;
  Set_Open_3D_Viewer_Window([](const std::string& file) -> QWidget* {
    opened = file;
    return &viewer_window;
  });
  EXPECT_EQ(Open_3D_Viewer_Window("/x/Scene.Du3Z"), &viewer_window);
  EXPECT_EQ(opened, "/x/Scene.Du3Z");
  Show_Scene_File("");
  EXPECT_EQ(opened, (project / "untitled.Du3Z").string());
  EXPECT_EQ(message_face.seen.size(), 1u);
}

TEST(file_prompts, combo_choice_gives_the_datasheet_column) {
  QComboBox combo;
  combo.addItems({"X", "Y", "Z"});
  struct Case {
    int index, column_before, column_after;
  };
  const Case cases[] = {{-1, 7, 7}, {0, 7, 2}, {2, 0, 4}};
  for (const Case& c : cases) {
    combo.setCurrentIndex(c.index);
    int column = c.column_before;
    Combo_Column_Index(&combo, column);
    EXPECT_EQ(column, c.column_after) << c.index;
  }
}
