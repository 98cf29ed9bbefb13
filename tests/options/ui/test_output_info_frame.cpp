#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "commands/command_table.h"
#include "commands/menu_variables.h"
#include "commands/special_menu_node.h"
#include "commands/ui/super_menu_form.h"
#include "commands/ui/ov_menu_frame.h"
#include "core/html_message.h"
#include "database/project_db_fixture.h"
#include "options/ui/output_info_frame.h"
#include "options/ui/project_dimensions_form.h"

namespace {

class TRecordingHtml : public IHtmlMessageFace {
 public:
  std::vector<std::string> shown;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return 1;
  }
};

// Runs the action on the modal dialog that the next call opens.
void on_next_modal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

// Types into an edit as the user does, so that the frame sees the change.
void type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  edit->del();
  QTest::keyClicks(edit, text);
}

// The sample project (local metres) open, its dimensions 0 .. 100 by 10
// on every axis, with the shipped menus for the option trees.
class OutputInfoFrameTest : public ov_test::ProjectDbTest {
 protected:
  ov_test::TSampleProject sample;
  TRecordingHtml html;

  void SetUp() override {
    ProjectDbTest::SetUp();
    if (IsSkipped()) return;
    sample = Open_Sample();
    Outfo->Set_Defaults();
    Outfo->Save();
    Set_Html_Message_Face(&html);
    Register_Menu_Variable_Table();
    Define_Command_Attributes();
    Install_Output_Dimensions_Dialog();
  }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets()) delete window;
    Register_Special_Options_Form("PROJECT_DIMENSIONS", nullptr);
    Set_Html_Message_Face(nullptr);
    ProjectDbTest::TearDown();
  }
  double stored(const std::string& item) { return Stored("Dimensions", item).AsFloat(); }
};

TEST_P(OutputInfoFrameTest, the_frame_shows_edits_and_writes_through_the_project_dimensions) {
  TOutputInfoFrame frame(nullptr);
  frame.Dynamic_Editing_Enabled = true;
  frame.Initialize();
  EXPECT_EQ(frame.X_Max->text(), "100.0");
  EXPECT_EQ(frame.Z_Nodes->text(), "11");
  EXPECT_EQ(frame.Coordinate_System_Group->title(), "Local Coordinate Origin");
  EXPECT_EQ(frame.Units_Label->text(), "Meters");
  EXPECT_FALSE(frame.LCS_Panel->isHidden());
  EXPECT_TRUE(frame.UTM_Panel->isHidden());
  EXPECT_TRUE(frame.status_label->isHidden());
  // Metres in both directions: nothing to swap.
  EXPECT_FALSE(frame.Change_Output_Units_Action->isEnabled());

  type(frame.X_Max, "250");
  type(frame.Y_Spacing, "2.5");
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 250);
  EXPECT_EQ(Outfo->x_nodes, 26);
  EXPECT_DOUBLE_EQ(Outfo->y_spacing, 2.5);
  EXPECT_EQ(Outfo->y_nodes, 41);
  EXPECT_EQ(frame.X_Nodes->text(), "26");
  EXPECT_EQ(frame.X_Range->text(), "250.0");
  EXPECT_TRUE(frame.OK());
  // The frame never saves the dimensions itself.
  EXPECT_DOUBLE_EQ(stored("Xmax"), 100);

  // The summary of what the edits show, in the project folder.
  frame.Statistical_Summary();
  const std::string summary = ov_test::read_file(project / "Untitled.txt");
  EXPECT_NE(summary.find("   X (Easting) ....... 125.0 Local Meters"), std::string::npos) << summary;
  EXPECT_NE(summary.find("   Nodes ............. 1,066\r\n"), std::string::npos) << summary;
}

TEST_P(OutputInfoFrameTest, bad_dimensions_show_in_the_status_line_and_block_the_actions_that_use_them) {
  TOutputInfoFrame frame(nullptr);
  frame.Dynamic_Editing_Enabled = true;
  frame.Initialize();

  type(frame.X_Spacing, "0");
  EXPECT_FALSE(frame.status_label->isHidden());
  EXPECT_EQ(frame.status_label->text(), "Error: Xspacing <= 0.  Xnodes < 2.  ");
  // Still written: invalid dimensions never block typing.
  EXPECT_DOUBLE_EQ(Outfo->x_spacing, 0);
  EXPECT_EQ(Outfo->x_nodes, 1);
  EXPECT_FALSE(frame.OK());
  ASSERT_EQ(html.shown.size(), 1u);
  EXPECT_NE(html.shown[0].find("Output dimensions are invalid:"), std::string::npos);
  EXPECT_NE(html.shown[0].find("Xspacing &lt;= 0"), std::string::npos);
  // A preview of invalid dimensions is refused before it starts.
  frame.Generate_Cartoon();
  EXPECT_EQ(html.shown.size(), 2u);

  type(frame.X_Spacing, "10");
  type(frame.Y_Min, "300");
  EXPECT_EQ(frame.status_label->text().toStdString(), "Error: Ymax <= Ymin.  Ynodes < 2.  ");
  type(frame.Y_Min, "0");
  type(frame.Z_Max, "30000");
  EXPECT_EQ(frame.status_label->text().toStdString(), "Error: Znodes > 2500.  ");
  type(frame.Z_Max, "100");
  // Text that is no number is named and leaves the value as it was.
  type(frame.Z_Min, "low");
  EXPECT_EQ(frame.status_label->text().toStdString(), "Error: Zmin is not a number.  ");
  EXPECT_DOUBLE_EQ(Outfo->Z_Min, 0);
  type(frame.Z_Min, "-50");
  EXPECT_TRUE(frame.status_label->isHidden());
  EXPECT_DOUBLE_EQ(Outfo->Z_Min, -50);
  EXPECT_EQ(Outfo->z_nodes, 16);
}

// The user types X min 1000 over an X max of 100 and goes on to the Y and
// Z rows: the error line shows without moving a row, so each click lands
// where it was aimed, and the inverted axis counts no nodes, not -592.
TEST_P(OutputInfoFrameTest, the_error_line_moves_no_row_and_an_inverted_axis_counts_no_nodes) {
  QWidget window;
  auto* frame = new TOutputInfoFrame(&window);
  frame->Dynamic_Editing_Enabled = true;
  frame->Initialize();
  frame->resize(900, 170);
  window.resize(900, 170);
  window.show();
  QApplication::processEvents();
  const std::vector<QLineEdit*> rows = {frame->X_Min, frame->Y_Min, frame->Z_Min, frame->Y_Max, frame->Z_Spacing};
  auto places = [&] {
    std::vector<QPoint> at;
    for (QLineEdit* edit : rows) at.push_back(edit->mapTo(&window, QPoint(0, 0)));
    return at;
  };
  const std::vector<QPoint> before = places();
  EXPECT_TRUE(frame->status_label->isHidden());

  type(frame->X_Min, "1000");
  QApplication::processEvents();
  EXPECT_FALSE(frame->status_label->isHidden());
  EXPECT_TRUE(frame->status_label->text().startsWith("Error: Xmax <= Xmin.")) << frame->status_label->text().toStdString();
  EXPECT_EQ(places(), before);
  EXPECT_EQ(frame->X_Nodes->text(), "0");
  EXPECT_EQ(Outfo->x_nodes, 0);

  // The next clicks land in the rows aimed at.
  for (QLineEdit* edit : {frame->Y_Min, frame->Z_Min}) {
    const QPoint centre = edit->mapTo(&window, edit->rect().center());
    QTest::mouseClick(window.childAt(centre), Qt::LeftButton, {}, window.childAt(centre)->mapFrom(&window, centre));
    EXPECT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
  }
  type(frame->X_Min, "0");
  QApplication::processEvents();
  EXPECT_TRUE(frame->status_label->isHidden());
  EXPECT_EQ(places(), before);
  EXPECT_EQ(Outfo->x_nodes, 11);
}

TEST_P(OutputInfoFrameTest, the_dialog_saves_on_ok_and_puts_the_dimensions_back_on_cancel) {
  {
    TProjectDimensionsForm form(nullptr);
    type(form.OutputInfoFrame->X_Max, "400");
    EXPECT_DOUBLE_EQ(Outfo->X_Max, 400);
    form.CancelButton->click();
  }
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 100);
  EXPECT_EQ(Outfo->x_nodes, 11);
  EXPECT_DOUBLE_EQ(stored("Xmax"), 100);

  {
    TProjectDimensionsForm form(nullptr);
    type(form.OutputInfoFrame->X_Max, "400");
    type(form.OutputInfoFrame->Z_Spacing, "5");
    // Units are stored when chosen, whatever the dialog's end.
    for (QAction* item : form.OutputInfoFrame->Area_Button->menu()->actions())
      if (item->text() == "Hectares ( ha )") item->trigger();
    EXPECT_EQ(form.OutputInfoFrame->Area_Button->text(), "ha");
    form.OkButton->click();
  }
  EXPECT_DOUBLE_EQ(stored("Xmax"), 400);
  EXPECT_EQ(Stored("Dimensions", "Xnodes").AsInteger(), 41);
  EXPECT_DOUBLE_EQ(stored("Zspacing"), 5);
  EXPECT_EQ(dm->Area(), Area_Hectares);
  // The saved dimensions come back with the project.
  dm->RefreshDatabase();
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 400);

  {
    TProjectDimensionsForm form(nullptr);
    for (QAction* item : form.OutputInfoFrame->Area_Button->menu()->actions())
      if (item->text() == "Acres ( ac )") item->trigger();
    form.CancelButton->click();
  }
  EXPECT_EQ(dm->Area(), Area_Acres);
}

TEST_P(OutputInfoFrameTest, an_option_tree_opens_the_dialog_and_dimension_files_load_into_it) {
  // The grid-based map's options: its dimensions node opens the dialog.
  TSuperMenuForm options(gridmap_command, nullptr, nullptr);
  options.load_menu();
  TSpecialMenuNode* dimensions = nullptr;
  for (TMenuNode* node : options.TreeFrame->Tree_Model().Nodes())
    if (auto* special = dynamic_cast<TSpecialMenuNode*>(node); special && special->Section == "PROJECT_DIMENSIONS")
      dimensions = special;
  ASSERT_NE(dimensions, nullptr);

  const std::string file = (project / "Site.ovDim").string();
  Outfo->X_Min = 1000, Outfo->X_Max = 2000, Outfo->x_spacing = 50;
  Outfo->Save_To_File(file);
  Outfo->Set_Defaults();
  bool shown = false;
  on_next_modal([&](QWidget* modal) {
    auto* form = qobject_cast<TProjectDimensionsForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Output Units & Dimensions");
    shown = true;
    // Loading a dimensions file fills the edits from it.
    on_next_modal([file](QWidget* chooser) {
      auto* dialog = qobject_cast<QFileDialog*>(chooser);
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(QString::fromStdString(file));
      static_cast<QDialog*>(dialog)->accept();
    });
    form->OutputInfoFrame->Load_Dimensions_Action->trigger();
    EXPECT_EQ(form->OutputInfoFrame->X_Min->text(), "1000.0");
    EXPECT_EQ(form->OutputInfoFrame->X_Nodes->text(), "21");
    form->OkButton->click();
  });
  EXPECT_TRUE(dimensions->EditValue());
  EXPECT_TRUE(shown);
  EXPECT_DOUBLE_EQ(stored("Xmin"), 1000);
  EXPECT_DOUBLE_EQ(stored("Xmax"), 2000);
  EXPECT_EQ(Stored("Dimensions", "Xnodes").AsInteger(), 21);
}

OV_DB_PROVIDERS(OutputInfoFrameTest);

}  // namespace
