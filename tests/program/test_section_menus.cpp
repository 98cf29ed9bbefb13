#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTest>

#include <cmath>

#include "commands/ui/super_menu_form.h"
#include "database/dm.h"
#include "modeling/building/ui/section_location_frame.h"
#include "program/program_harness.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

TSuperMenuForm* shown_form() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TSuperMenuForm*>(widget); form && form->isVisible()) return form;
  return nullptr;
}

void click_map(TIndexMapFrame& frame, double x, double y) {
  QTest::mouseClick(frame.MapImage, Qt::LeftButton, Qt::NoModifier,
                    QPoint(static_cast<int>(std::lround(frame.x_local(x))),
                           static_cast<int>(std::lround(frame.y_local(y)))));
}

class SectionMenuTest : public ProgramTest {};

// The section and projected-section items of the main menus open their
// options forms with the location map on which the traverse is drawn; the
// form stores it in the project before the command runs.
TEST_F(SectionMenuTest, section_items_open_their_form_on_the_location_map_whose_traverse_is_stored) {
  open_window();
  struct {
    TOvCommandType command;
    const char* caption;
    bool profile;
  } const items[] = {{strat_section_command, "Section Selection Map", false},
                     {strat_polypro_command, "Projected Section Selection Map", true}};
  for (const auto& item : items) {
    QAction* action = command_action(item.command);
    ASSERT_NE(action, nullptr) << item.caption;
    ASSERT_TRUE(action->isEnabled()) << item.caption;
    action->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = shown_form();
    ASSERT_NE(form, nullptr) << item.caption;
    EXPECT_EQ(form->PageControl->tabText(form->PageControl->indexOf(form->LocationSheet)).toStdString(),
              item.caption);
    auto* frame = form->LocationSheet->findChild<TSectionLocationFrame*>();
    ASSERT_NE(frame, nullptr) << item.caption;
    EXPECT_EQ(dynamic_cast<TContProfileLocationFrame*>(frame) != nullptr, item.profile);
    form->PageControl->setCurrentWidget(form->LocationSheet);
    QApplication::processEvents();
    frame->SnapCb->setChecked(false);
    frame->ClearAction->trigger();
    // A new project spans 0 to 100.
    click_map(*frame, 20, 30);
    click_map(*frame, 80, 70);
    ASSERT_EQ(frame->points.size(), 2u);
    ASSERT_TRUE(form->Save_Location_Frame());
    const std::vector<xy_type> stored = dm->ReadSection();
    ASSERT_EQ(stored.size(), 2u);
    const double pixel = 1 / (frame->x_local(1) - frame->x_local(0));
    EXPECT_NEAR(stored[0].x, 20, pixel);
    EXPECT_NEAR(stored[1].y, 70, pixel);
    form->close();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace ov_program
