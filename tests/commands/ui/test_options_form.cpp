#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

#include "commands/command_execution.h"
#include "commands/command_run.h"
#include "commands/ui/command_windows.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/include_all_nodes_form.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "commands/ui/text_editor_frame.h"
#include "core/loop_progress.h"
#include "core/zardoz.h"
#include "windows_fixture.h"

namespace {

using ov_test::on_modal;

// Outputs that say when they are gone, and what was done to them.
struct TOutputLog {
  int plots_freed = 0;
  bool caged = false;
};
class TLoggedPlot : public IPlotDocument2D {
 public:
  explicit TLoggedPlot(TOutputLog& log) : m_log(log) {}
  ~TLoggedPlot() override { ++m_log.plots_freed; }
  void SaveToFile(const std::string&) override {}

 private:
  TOutputLog& m_log;
};
class TLoggedScene : public IScene3D {
 public:
  explicit TLoggedScene(TOutputLog& log) : m_log(log) {}
  void cage(const s3d_cage_settings&) override { m_log.caged = true; }
  void Save_To_File(const std::string&) override {}

 private:
  TOutputLog& m_log;
};

// A 2D viewer frame as the viewer module will register it.
class TFakeViewer : public QWidget, public IViewer2DFrame {
 public:
  explicit TFakeViewer(QWidget* page) : QWidget(page) {}
  QWidget* Widget() override { return this; }
  void display_graphic(std::unique_ptr<IPlotDocument2D> document, double exaggeration) override {
    shown = document != nullptr;
    shown_exaggeration = exaggeration;
  }
  void ResizeImage() override {}
  void Update_Data_Window_Actions(bool modal) override { data_window_action = !modal; }
  bool shown = false;
  double shown_exaggeration = 0;
  bool data_window_action = false;
};

class OptionsFormTest : public ov_test::WindowsTest {
 protected:
  std::vector<int> runs;
  ov_test::TFakeColumns columns;

  void SetUp() override {
    WindowsTest::SetUp();
    // The map engine writes a report and hands it over.
    Register_Command(gridmap_command, [this](TCommandContext& context) {
      runs.push_back(context.Command);
      ov_test::write_file(Report_File_1, "Contours: 12\n");
      TCommandResult result;
      result.Outputs.push_back(TCommandOutput::Report("Grid Statistics", 1));
      return result;
    });
    Register_Command(strat_2_util_command, [this](TCommandContext& context) {
      runs.push_back(context.Command);
      return TCommandResult{};
    });
  }
  void TearDown() override {
    Register_Command(gridmap_command, nullptr);
    Register_Command(strat_2_util_command, nullptr);
    WindowsTest::TearDown();
  }
  std::unique_ptr<TSuperMenuForm> loaded_form(TOvCommandType command = gridmap_command) {
    auto form = std::make_unique<TSuperMenuForm>(command, nullptr, nullptr);
    form->TreeFrame->Set_Data_Grid(&columns);
    form->load_menu();
    return form;
  }
  static QModelIndex value_of(TSuperMenuForm& form, const std::string& caption) {
    TOptionTreeModel* model = form.TreeFrame->Model;
    for (TMenuNode* node : form.TreeFrame->Tree_Model().Nodes())
      if (node->Caption == caption) return model->Index_Of(node, 1);
    return {};
  }
  static QString tab_text(TSuperMenuForm& form, QWidget* page) {
    return form.PageControl->tabText(form.PageControl->indexOf(page));
  }
  static QString page_text(QWidget* page) {
    QString text;
    for (const QLabel* label : page->findChildren<QLabel*>()) text += label->text();
    return text;
  }
};

TEST_F(OptionsFormTest, process_checks_the_tree_then_runs_the_command_and_shows_its_report) {
  SetVarBool("SYS", "SHOW_INSTRUCTIONS", true);
  Settings_File_Of("GRIDMAP").WriteString("GRIDMAP", "INTERVAL", "500");
  auto form = loaded_form();
  EXPECT_EQ(form->windowTitle(), "Grid Map");
  EXPECT_TRUE(form->Tab_Shown(form->HelpSheet));
  // No page is written for the menu: the pane describes its options from
  // the menu table.
  const QString instructions = form->InstructionsFrame->toPlainText();
  EXPECT_TRUE(instructions.contains("EXECUTE: gridmap")) << instructions.toStdString();
  EXPECT_TRUE(instructions.contains("GRIDMAP INTERVAL")) << instructions.toStdString();
  EXPECT_FALSE(form->Rules_And_Filters->isHidden());  // the map command has spatial filters
  EXPECT_EQ(form->TreeFrame->Menu_Button->menu(), form->Menu_Options_Popup);

  form->process_action_Execute();
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "Error for menu item: Interval ");

  ASSERT_TRUE(form->TreeFrame->Model->setData(value_of(*form, "Interval"), "20"));
  form->process_action_Execute();
  EXPECT_EQ(runs, std::vector<int>{gridmap_command});
  ASSERT_TRUE(form->Tab_Shown(form->ReportSheet1));
  EXPECT_EQ(tab_text(*form, form->ReportSheet1), "Grid Statistics");
  EXPECT_EQ(form->PageControl->currentWidget(), form->ReportSheet1);
  ASSERT_NE(form->TextEditorFrame1, nullptr);
  EXPECT_EQ(form->TextEditorFrame1->Text(), "Contours: 12");
  EXPECT_FALSE(std::filesystem::exists(project / "Untitled1.txt"));
  EXPECT_EQ(form->TextEditorFrame1->InitialDir, project.string());

  // A second run hides the tabs of the first and reuses the frame.
  TTextEditorFrame* first = form->TextEditorFrame1;
  form->process_action_Execute();
  EXPECT_EQ(form->TextEditorFrame1, first);
  EXPECT_TRUE(form->Tab_Shown(form->ReportSheet1));
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(OptionsFormTest, the_option_tree_takes_the_width_that_no_output_page_uses) {
  auto form = loaded_form();
  form->resize(1000, 500);
  form->show();
  QApplication::processEvents();
  // Nothing to show beside the tree yet: it fills the form, its value
  // column taking the extra width.
  EXPECT_TRUE(form->PageControl->isHidden());
  EXPECT_GT(form->TreePanel->width(), 600);
  const int natural = form->TreePanel->minimumWidth();
  EXPECT_GT(form->TreeFrame->Tree->columnWidth(1), 300);
  form->resize(1200, 500);
  QApplication::processEvents();
  EXPECT_GT(form->TreePanel->width(), 800);

  // With a report shown the tree keeps its columns' width and the page
  // takes the rest, more of it as the form grows.
  ASSERT_TRUE(form->TreeFrame->Model->setData(value_of(*form, "Interval"), "20"));
  form->process_action_Execute();
  ASSERT_TRUE(form->Tab_Shown(form->ReportSheet1));
  QApplication::processEvents();
  EXPECT_FALSE(form->PageControl->isHidden());
  EXPECT_EQ(form->TreePanel->width(), natural);
  const int page = form->PageControl->width();
  form->resize(1400, 500);
  QApplication::processEvents();
  EXPECT_EQ(form->TreePanel->width(), natural);
  EXPECT_GT(form->PageControl->width(), page + 150);
}

TEST_F(OptionsFormTest, a_run_the_user_cancels_shows_nothing_and_says_aborted_once) {
  // The engine sees the Cancel, clears the flag as its loops do, and still
  // hands over what it made.
  Register_Command(gridmap_command, [this](TCommandContext& context) {
    runs.push_back(context.Command);
    ov_test::write_file(Report_File_1, "half a report\n");
    Zardoz_Cancelled = true;
    Zardoz_Show_Aborted();
    Zardoz_Cancelled = false;
    TCommandResult result;
    result.Outputs.push_back(TCommandOutput::Report("Grid Statistics", 1));
    return result;
  });
  auto form = loaded_form();
  ASSERT_TRUE(form->TreeFrame->Model->setData(value_of(*form, "Interval"), "20"));
  form->process_action_Execute();
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_FALSE(form->Tab_Shown(form->ReportSheet1));
  std::size_t aborted = 0;
  for (const TMessageRequest& request : message_face.requests) aborted += request.text == "Aborted";
  EXPECT_EQ(aborted, 1u);
}

// A loop that stops on Cancel through the abort (a slab of a model, a
// borehole) ends the command the same way: the form shows nothing and the
// run says "Aborted" once.
TEST_F(OptionsFormTest, a_run_stopped_by_the_abort_of_a_cancelled_loop_says_aborted_once) {
  int steps = 0;
  Register_Command(gridmap_command, [this, &steps](TCommandContext& context) {
    runs.push_back(context.Command);
    ov_test::write_file(Report_File_1, "half a report\n");
    for (int slab = 0; slab < 10; ++slab) {
      if (slab == 4) Zardoz_Cancelled = true;
      Zardoz_Step(slab, 10);
      ++steps;
    }
    TCommandResult result;
    result.Outputs.push_back(TCommandOutput::Report("Grid Statistics", 1));
    return result;
  });
  auto form = loaded_form();
  ASSERT_TRUE(form->TreeFrame->Model->setData(value_of(*form, "Interval"), "20"));
  form->process_action_Execute();
  EXPECT_EQ(steps, 4) << "the slabs after the cancel are not gone through";
  EXPECT_FALSE(form->Tab_Shown(form->ReportSheet1));
  std::size_t aborted = 0;
  for (const TMessageRequest& request : message_face.requests) aborted += request.text == "Aborted";
  EXPECT_EQ(aborted, 1u);
}

TEST_F(OptionsFormTest, modal_forms_answer_whether_the_command_ran_and_modeless_ones_free_themselves) {
  Install_Command_Windows(nullptr);
  on_modal<TSuperMenuForm>([](TSuperMenuForm* form) { form->CancelButton->click(); });
  EXPECT_FALSE(ExecuteCommand(gridmap_command, nullptr, true));
  EXPECT_TRUE(runs.empty());

  // A command without Keep_Open closes its form with OK after the run.
  on_modal<TSuperMenuForm>([](TSuperMenuForm* form) { form->RedrawButton->click(); });
  EXPECT_TRUE(ExecuteCommand(strat_2_util_command, nullptr, true));
  EXPECT_EQ(runs, std::vector<int>{strat_2_util_command});

  // The map command keeps its form open; closed afterwards it answers false.
  on_modal<TSuperMenuForm>([](TSuperMenuForm* form) {
    form->resize(1100, 700);
    form->RedrawButton->click();
    EXPECT_TRUE(form->isVisible());
    form->CancelButton->click();
  });
  EXPECT_FALSE(ExecuteCommand(gridmap_command, nullptr, true));
  EXPECT_EQ(runs.size(), 2u);
  EXPECT_EQ(GetVarInt("SYS", "SECONDARY_WIDTH", 0), 1100);

  EXPECT_TRUE(ExecuteCommand(gridmap_command, nullptr, false));
  QPointer<TSuperMenuForm> modeless;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TSuperMenuForm*>(window); form && form->isVisible()) modeless = form;
  ASSERT_FALSE(modeless.isNull());
  EXPECT_FALSE(modeless->IsModal);
  modeless->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(modeless.isNull());
}

TEST_F(OptionsFormTest, ctrl_with_a_digit_picks_a_shown_page_or_the_option_tree) {
  SetVarBool("SYS", "SHOW_INSTRUCTIONS", true);
  auto form = loaded_form();
  ASSERT_TRUE(form->TreeFrame->Model->setData(value_of(*form, "Interval"), "20"));
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->process_action_Execute();
  QTest::keyClick(form.get(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(form->PageControl->currentWidget(), form->HelpSheet);
  QTest::keyClick(form.get(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(form->PageControl->currentWidget(), form->ReportSheet1);
  QTest::keyClick(form.get(), Qt::Key_5, Qt::ControlModifier);
  EXPECT_TRUE(form->TreeFrame->Tree->hasFocus());
  EXPECT_EQ(form->PageControl->currentWidget(), form->ReportSheet1);
}

TEST_F(OptionsFormTest, plots_and_scenes_fill_the_first_free_tab_and_a_third_is_refused) {
  TOutputLog log;
  auto form = loaded_form();
  form->Show_2D_Output(std::make_unique<TLoggedPlot>(log), "Stratigraphy Profile Index Map", 1);
  form->Show_2D_Output(std::make_unique<TLoggedPlot>(log), "Stratigraphy Profile", 5);
  form->Show_2D_Output(std::make_unique<TLoggedPlot>(log), "Third", 1);
  EXPECT_EQ(tab_text(*form, form->Scenaro2DSheet1), "Stratigraphy Profile Index Map");
  EXPECT_EQ(tab_text(*form, form->Scenaro2DSheet2), "Stratigraphy Profile");
  EXPECT_TRUE(page_text(form->Scenaro2DSheet2).contains("The 2D viewer is not available yet in this build."));
  EXPECT_EQ(face.boxes.back().lines.front(), "No tabs available for 2D diagram display.");
  EXPECT_EQ(log.plots_freed, 3);

  form->Show_3D_Output(std::make_unique<TLoggedScene>(log), "Grid Map (3D)", true);
  EXPECT_TRUE(log.caged);
  EXPECT_TRUE(form->Tab_Shown(form->Scenaro3DSheet1));
  form->Hide_Output_Tabs();
  for (QWidget* page : {form->Scenaro2DSheet1, form->Scenaro2DSheet2, form->Scenaro3DSheet1})
    EXPECT_FALSE(form->Tab_Shown(page));

  // Once the viewer module registers its frame, the plot goes into it.
  TFakeViewer* viewer = nullptr;
  Options_Form_Frames().Create_2D_Viewer_Frame = [&viewer](QWidget* page) {
    viewer = new TFakeViewer(page);
    return viewer;
  };
  auto second = loaded_form();
  second->Show_2D_Output(std::make_unique<TLoggedPlot>(log), "Grid Map (2D)", 5);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->shown);
  EXPECT_EQ(viewer->shown_exaggeration, 5);
  EXPECT_EQ(second->SC2DFrame1, viewer);
  second->Update_Data_Window_Actions();
  EXPECT_TRUE(viewer->data_window_action);  // offered on a modeless form
}

TEST_F(OptionsFormTest, a_grid_file_is_shown_through_the_grid_map_options) {
  SetVarBool("GRIDMAP", "REPORT", true);
  SetVarBool("GRIDMAP", "2D", true);
  TOutputLog log;
  const std::string slope = (project / "Slope.OvGrd").string();
  ov_test::write_file(slope, "grid");
  Register_Command(slope_map_command, [slope](TCommandContext&) {
    TCommandResult result;
    result.Outputs.push_back(TCommandOutput::Grid_File("Slope", slope));
    return result;
  });
  auto form = loaded_form();
  TCommandContext context;
  context.Command = slope_map_command;
  context.Form = form.get();

  // Without the grid engines the form says what is missing.
  process_data(context);
  ASSERT_GE(face.boxes.size(), 2u);
  EXPECT_EQ(face.boxes[face.boxes.size() - 2].lines.front(),
            "The grid statistics report (for \"" + slope + "\") is not available yet in this build.");
  EXPECT_EQ(face.boxes.back().lines.front(),
            "The grid map (for \"" + slope + "\") is not available yet in this build.");

  std::vector<std::string> made;
  Command_Services().Grid_Statistics_Report = [](const std::string& grid, bool, const std::string& report) {
    ov_test::write_file(report, "Statistics of " + grid + "\n");
    return true;
  };
  Command_Services().Make_Grid_Diagram = [&](TSuperGrid*, const std::string&, const std::string& layer, bool make_2d,
                                             bool make_3d, std::unique_ptr<IPlotDocument2D>& plot,
                                             std::unique_ptr<IScene3D>& scene) {
    made.push_back(layer);
    if (make_2d) plot = std::make_unique<TLoggedPlot>(log);
    if (make_3d) scene = std::make_unique<TLoggedScene>(log);
    return true;
  };
  process_data(context);
  EXPECT_EQ(made, std::vector<std::string>{"Slope Grid"});
  EXPECT_EQ(tab_text(*form, form->ReportSheet1), "Grid Statistics");
  EXPECT_EQ(form->TextEditorFrame1->Text(), "Statistics of " + slope);
  EXPECT_EQ(tab_text(*form, form->Scenaro2DSheet1), "Slope Grid (2D)");
  EXPECT_FALSE(form->Tab_Shown(form->Scenaro3DSheet1));

  // A report that could not be written is not shown: the report file still
  // holds the last run's report, which is not this grid's.
  Command_Services().Grid_Statistics_Report = [](const std::string&, bool, const std::string&) { return false; };
  process_data(context);
  EXPECT_FALSE(form->Tab_Shown(form->ReportSheet1));
  EXPECT_EQ(tab_text(*form, form->Scenaro2DSheet1), "Slope Grid (2D)");

  // A grid the engine did not make is neither reported nor mapped.
  std::filesystem::remove(slope);
  made.clear();
  process_data(context);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(face.boxes.back().lines.front(),
            "The Slope grid \"" + slope + "\" was not made; it is neither reported nor mapped.");
  Register_Command(slope_map_command, nullptr);
}

TEST_F(OptionsFormTest, menu_settings_saved_as_a_script_come_back_when_loaded) {
  SetVarBool("SYS", "PROMPT_FOR_MENU_NODES", false);
  SetVarBool("SYS", "INCLUDE_ALL_MENU_NODES", false);
  auto form = loaded_form();
  TOptionTreeModel* model = form->TreeFrame->Model;
  ASSERT_TRUE(model->setData(value_of(*form, "Title"), "Wells"));
  ASSERT_TRUE(model->setData(value_of(*form, "Interval"), "30"));

  const std::string script = (project / "Saved.ocl").string();
  on_modal<QFileDialog>([&script](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Save Menu Settings");
    ov_test::choose_file(dialog, script);
  });
  form->save_menu_settings_Execute();
  const std::string text = ov_test::read_file(script);
  EXPECT_NE(text.find(Define_Line("GRIDMAP", "TITLE", "Wells") + "\r\n"), std::string::npos);
  EXPECT_EQ(text.find("POST_SIZE"), std::string::npos);  // below a switched-off group
  EXPECT_TRUE(text.ends_with("\r\nEXECUTE: gridmap\r\n"));

  ASSERT_TRUE(model->setData(value_of(*form, "Title"), "Other"));
  ASSERT_TRUE(model->setData(value_of(*form, "Interval"), "7"));
  on_modal<QFileDialog>([&script](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Load Menu Settings");
    ov_test::choose_file(dialog, script);
  });
  form->load_menu_settings_Execute();
  EXPECT_EQ(value_of(*form, "Title").data().toString(), "Wells");
  EXPECT_EQ(value_of(*form, "Interval").data().toString(), "30");
  EXPECT_EQ(stored("GRIDMAP", "INTERVAL"), "30");

  // Show OCL asks (when told to) and opens the listing in a text window.
  Install_Command_Windows(nullptr);
  SetVarBool("SYS", "PROMPT_FOR_MENU_NODES", true);
  on_modal<TInclude_All_Nodes_Form>([](TInclude_All_Nodes_Form* question) {
    question->Include_All_Items->setChecked(true);
    question->Do_Not_Show->setChecked(true);
    question->accept();
  });
  form->OCL_Syntax_Execute();
  EXPECT_FALSE(GetVarBool("SYS", "PROMPT_FOR_MENU_NODES", true));
  const std::string summary = (project / "MenuSummary.txt").string();
  EXPECT_NE(ov_test::read_file(summary).find("POST_SIZE"), std::string::npos);
  bool shown = false;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* text_window = qobject_cast<TEditTextDialog*>(window))
      shown = shown || (text_window->windowTitle() == QString::fromStdString(summary) &&
                        text_window->Editor->Text().find("EXECUTE: gridmap") != std::string::npos);
  EXPECT_TRUE(shown);
}

TEST_F(OptionsFormTest, commands_bring_their_designer_and_location_pages) {
  const TOvCommandType section = Command_Of_Number(24);
  std::string name = Command_Name_Of(section);
  std::transform(name.begin(), name.end(), name.begin(), ::toupper);
  write_table(std::string(ov_test::Test_Menu_Table) + ov_test::Windows_Menu_Table + "[" + name +
              "] Section, section.htm\nSTRING, 0, No, Label, SECT, LABEL, A\nEND\n");
  auto form = loaded_form(section);
  EXPECT_TRUE(form->Tab_Shown(form->LogDesignerSheet));
  EXPECT_EQ(tab_text(*form, form->LogDesignerSheet), "2D Striplog Designer");
  EXPECT_TRUE(page_text(form->LogDesignerSheet).contains("not available yet"));
  EXPECT_TRUE(form->Tab_Shown(form->LocationSheet));
  EXPECT_EQ(tab_text(*form, form->LocationSheet), "Section Selection Map");
  EXPECT_TRUE(form->Save_Location_Frame());  // no map frame in this build holds points
}

TEST_F(OptionsFormTest, a_report_with_added_lines_asks_before_the_form_closes) {
  auto form = loaded_form();
  form->show();
  ov_test::write_file(project / "Untitled1.txt", "first\n");
  Report_File_1 = (project / "Untitled1.txt").string();
  form->Show_Report("Log", 1);
  form->TextEditorFrame1->Add("added");
  message_face.answers = {TMessageAnswer::Cancel, TMessageAnswer::No};
  form->cancel_Execute();
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(message_face.requests.size(), 1u);
  EXPECT_EQ(message_face.requests[0].title, "Save warning ...");
  EXPECT_EQ(message_face.requests[0].text, "Do you want to save changes to the report?");
  form->cancel_Execute();
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
