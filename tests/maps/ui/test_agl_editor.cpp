// The plot-command editor and the compile dialog, driven as a user drives
// them: templates from the Add menu, saving under a new name, and the
// compile dialog that creates a file through the editor and compiles it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/settings_fixture.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/assist_frame.h"
#include "maps/ui/agl_editor.h"
#include "plot2d/g_object.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_circle.h"

namespace {

// The tests replace the editor's dialogs and questions with functions, so no real window waits for
// a user.
class AglEditorTest : public ov_test::SettingsTest {
 protected:
  // Initialised when the fixture is constructed, before SetUp runs. OV_TABLES must be set, because
  // a std::string cannot be built from a null pointer.
  const std::string shipped = std::getenv("OV_TABLES");

  void SetUp() override {
    SettingsTest::SetUp();
    write_table(ov_test::read_file(shipped + "/menus.txt"));
  }
  void TearDown() override {
    // The compile test installs a surface maker; removing it here keeps it from carrying over into
    // the next test.
    Set_Diagram_Surface_Maker(nullptr);
    SettingsTest::TearDown();
  }
  // The help pane shows its offline page instead of opening a web browser.
  static void offline(TOGLEditFrm& editor) {
    editor.Assist->Is_Connected = [] { return false; };
  }
  // Answers every file dialog with the file.
  static TFileDialogFace choose(const std::filesystem::path& file) {
    // Captures the path by value, because the returned function runs after choose has ended.
    // Returning true stands for a user who confirmed the dialog.
    return [file](const TFileDialogRequest&, std::string& chosen) {
      chosen = file.string();
      return true;
    };
  }
};

TEST_F(AglEditorTest, templates_are_appended_at_the_end_whatever_the_caret) {
  TOGLEditFrm editor;
  offline(editor);
  editor.Start();
  EXPECT_EQ(editor.windowTitle().toStdString(), "AGL Editor: untitled");
  editor.Editor->setPlainText(QStringLiteral("LINE: 0 0 1 1\nCIRCLE: 5 5 1"));
  QTextCursor start = editor.Editor->textCursor();
  // textCursor returns a copy, so moving it has no effect until it is set back. With the caret at
  // the start, a template inserted at the caret would land before the LINE command.
  start.movePosition(QTextCursor::Start);
  editor.Editor->setTextCursor(start);

  editor.Pick_Color = [](TColor, TColor& chosen) {
    // The lowest byte is red, so the expected command reads 32 64 128, the decimal values of the
    // three bytes from low to high.
    chosen = 0x804020;  // red 0x20, green 0x40, blue 0x80
    return true;
  };
  editor.Pick_Line_Type = [](LType& line) {
    line.style = static_cast<TPenStyle>(2);
    line.width = 4;
    return true;
  };
  // Items are found by their full menu text, including the & marks. Each trigger runs its action
  // at once, so the templates appear in the order of these four calls.
  editor.Add_Item(QStringLiteral("&Color..."))->trigger();
  editor.Add_Item(QStringLiteral("Li&ne Width + Style..."))->trigger();
  editor.Add_Item(QStringLiteral("Pol&yline"))->trigger();
  editor.Add_Item(QStringLiteral("Tric&olor"))->trigger();
  // The original text had no final line break, yet the first template starts on a new line. The
  // line style appears as a negative number, and the chosen width 4 does not appear.
  EXPECT_EQ(editor.Editor->toPlainText().toStdString(),
            "LINE: 0 0 1 1\nCIRCLE: 5 5 1\nCOLOR: 32 64 128\nLINESTYLE: -2\nPOLYLINE:\n\n"
            "TRICOLOR: z_min z_max contour_interval\nx1 y1 z1 x2 y2 z2 x3 y3 z3\n");
  EXPECT_EQ(editor.CurrColor, 0x804020u);
  // The editor's colour line is one the compiler reads as red, green, blue.
}

TEST_F(AglEditorTest, ending_on_another_existing_file_hands_its_name_back) {
  const std::filesystem::path first = project / "First.agl";
  ov_test::write_file(first, "CIRCLE: 1 1 1\n");
  const std::filesystem::path second = project / "Second.agl";

  // Saved under a new name: the caller gets that name.
  std::string name = first.string();
  // The second argument prepares the editor before it runs. The zero timer fires only once the
  // editor's event loop is running, so the steps inside it act on an open dialog.
  EXPECT_TRUE(Edit_AGL_File(name, [&](TOGLEditFrm& editor) {
    offline(editor);
    editor.File_Dialog = choose(second);
    QTimer::singleShot(0, &editor, [&editor] {
      EXPECT_EQ(editor.Editor->toPlainText().toStdString(), "CIRCLE: 1 1 1\n");
      editor.Append_Template("LINE: 0 0 2 2");
      ASSERT_TRUE(editor.Save_As());
      EXPECT_EQ(editor.windowTitle().toStdString(), "AGL Editor: Second.agl");
      editor.accept();
    });
  }));
  // The name is passed by reference: a true result means that it now holds the file the editor
  // ended on.
  EXPECT_EQ(name, second.string());
  EXPECT_EQ(ov_test::read_file(second), "CIRCLE: 1 1 1\nLINE: 0 0 2 2\n");

  // Ending on the same file, even spelt in other letter case, changes nothing.
  std::string upper = (project / "SECOND.agl").string();
  std::string before = upper;
  EXPECT_FALSE(Edit_AGL_File(upper, [&](TOGLEditFrm& editor) {
    offline(editor);
    // Makes the editor end on Second.agl while the caller holds SECOND.agl. The names differ only
    // in case, so the result is false and the caller's spelling is kept.
    editor.FileName = second.string();
    QTimer::singleShot(0, &editor, [&editor] { editor.accept(); });
  }));
  EXPECT_EQ(upper, before);
}

TEST_F(AglEditorTest, a_modified_text_asks_before_it_is_dropped) {
  TOGLEditFrm editor;
  offline(editor);
  editor.Start();
  // Inserting counts as an edit, as typing would, and so makes New ask before it drops the text.
  editor.Editor->insertPlainText(QStringLiteral("CIRCLE: 1 1 1"));
  int asked = 0;
  editor.Ask_Save = [&] {
    ++asked;
    return static_cast<int>(TOGLEditFrm::Save_Cancel);
  };
  // Cancel must stop New altogether and leave the text as it was; the No answer further down lets
  // New clear it.
  editor.New();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(editor.Editor->toPlainText().toStdString(), "CIRCLE: 1 1 1");
  editor.Ask_Save = [&] {
    ++asked;
    return static_cast<int>(TOGLEditFrm::Save_No);
  };
  editor.New();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(editor.Editor->toPlainText().isEmpty());
}

TEST_F(AglEditorTest, the_compile_dialog_creates_a_file_in_the_editor_and_compiles_it) {
  Install_Diagram_Surface_Maker();
  SetVarString("SYS", "PATTERN_TABLE", shipped + "/Toolvane.OvPat");
  SetVarString("SYS", "SYMBOL_TABLE", shipped + "/ov_sym.sym");
  g_object document(scUnknown);
  const std::filesystem::path created = project / "Created.agl";
  // Goes in and comes out: true preselects the append button, and choosing the other button below
  // turns it to false.
  bool append = true;
  const bool compiled = Run_AGL_Compiler_Dialog(document, append, [&](TOLGCompFrm& dialog) {
    EXPECT_TRUE(dialog.AppendRb->isChecked());
    dialog.FileName->clear();
    EXPECT_FALSE(dialog.OkButton->isEnabled());
    // Edit/Create opens the editor, where the user writes and saves a file.
    dialog.Edit_File = [&](std::string& name) {
      return Edit_AGL_File(name, [&](TOGLEditFrm& editor) {
        offline(editor);
        editor.File_Dialog = choose(created);
        QTimer::singleShot(0, &editor, [&editor] {
          editor.Editor->setPlainText(QStringLiteral("COLOR: 255\nCIRCLE: 10 20 3\n"));
          // The editor has no file name yet, so Save asks File_Dialog, which answers with the
          // created path.
          editor.Save();
          editor.accept();
        });
      });
    };
    QTimer::singleShot(0, &dialog, [&dialog] {
      // The click returns only after the nested editor has closed, so the next line already sees
      // the new file name.
      dialog.EditButton->click();
      EXPECT_TRUE(dialog.OkButton->isEnabled());
      dialog.CreateNewRb->setChecked(true);
      dialog.OkButton->click();
    });
  });
  EXPECT_TRUE(compiled);
  EXPECT_FALSE(append);
  EXPECT_EQ(GetVarFileName("AGL2ORV", "INPUT_FILE_NAME", ""), created.string());
  ASSERT_EQ(document.Count(), 1);
  ASSERT_EQ(document.Item(0)->Kind(), TSCKind::Circle);
  const auto* circle = static_cast<const TSCCircle*>(document.Item(0));
  EXPECT_EQ(circle->GetVertex(0).x, 10);
  EXPECT_EQ(circle->fRadius, 3);
  // The COLOR command before the circle sets its border colour.
  EXPECT_EQ(circle->fBorderStyle.color, 255u);
}

}  // namespace
