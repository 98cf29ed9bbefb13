// The profile location map's Manual and Options buttons as a user presses
// them: each opens its own options form; Process stores what the form holds
// and the map takes it up, Close leaves the map as it was.

#include <QAction>
#include <QApplication>
#include <QTableWidget>

#include <string>

#include "commands/menu_node.h"
#include "commands/menu_tree.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "model_building/ui/profile_location_frame.h"
#include "program/program_harness.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

TSuperMenuForm* shown_profile_form() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TSuperMenuForm*>(widget); form && form->isVisible()) return form;
  return nullptr;
}

class ProfileLocationMenuTest : public ProgramTest {
 protected:
  // Answers the next options form of the command: the values go into the
  // nodes of their section and key, then Process (or Close).
  void answer_form(TOvCommandType command, std::vector<std::pair<std::string, std::string>> values, bool process) {
    dialogs.expect([command, values, process](QWidget* dialog) {
      auto* form = qobject_cast<TSuperMenuForm*>(dialog);
      if (!form || form->Command != command) return false;
      for (const auto& [variable, text] : values)
        for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
          if (node->Section + " " + node->Key != variable)
            continue;
          else if (node->Has_Check_Box())
            form->TreeFrame->Tree_Model().Set_Checked(*node, text == "Yes");
          else
            EXPECT_TRUE(node->Accept_Edit(text)) << variable << ": " << node->ErrMsg;
      if (process)
        form->process_action_Execute();
      else
        form->cancel_Execute();
      return true;
    });
  }
};

TEST_F(ProfileLocationMenuTest, manual_end_points_and_map_options_reach_the_map_through_their_forms) {
  open_window();
  QAction* action = command_action(grid_profile_command);
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = shown_profile_form();
  ASSERT_NE(form, nullptr);
  auto* frame = form->LocationSheet->findChild<TProfileLocationFrame*>();
  ASSERT_NE(frame, nullptr);
  form->PageControl->setCurrentWidget(form->LocationSheet);
  QApplication::processEvents();

  ASSERT_TRUE(frame->ManualEndpointsAction->isVisible());
  answer_form(profile_command,
              {{"PROFILE X1", "25"}, {"PROFILE Y1", "35"}, {"PROFILE X2", "75"}, {"PROFILE Y2", "65"}}, true);
  frame->ManualEndpointsAction->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_DOUBLE_EQ(frame->panel.x1, 25);
  EXPECT_DOUBLE_EQ(frame->panel.y1, 35);
  EXPECT_DOUBLE_EQ(frame->panel.x2, 75);
  EXPECT_DOUBLE_EQ(frame->panel.y2, 65);
  EXPECT_DOUBLE_EQ(frame->VertexGrid->item(0, 3)->text().toDouble(), 75);
  EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE", "X2", 0), 75);

  // Closing the form without Process changes nothing.
  answer_form(profile_command, {{"PROFILE X1", "90"}}, false);
  frame->ManualEndpointsAction->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_DOUBLE_EQ(frame->panel.x1, 25);

  ASSERT_TRUE(frame->include_borehole_titles);
  answer_form(profile_locmap_options_command,
              {{"SECLOC_OPTIONS LABEL_BOREHOLES", "No"}, {"SECLOC_OPTIONS LABEL_LENGTH", "4"},
               {"SECLOC_OPTIONS WARN_USER", "No"}},
              true);
  frame->OptionsAction->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_FALSE(frame->include_borehole_titles);
  EXPECT_FALSE(frame->warn_user);
  EXPECT_TRUE(frame->include_borehole_symbols);
  EXPECT_EQ(frame->Map_Label("Borehole-12"), "...e-12");
  EXPECT_TRUE(dialogs.unexpected().empty()) << dialogs.unexpected().front().text.toStdString();
  form->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace ov_program
