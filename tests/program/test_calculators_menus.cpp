// The calculators window opens from the Utilities > Widgets items on the
// page each names, and its calculators work in the running program.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "calculators/ui/calculators_window.h"
#include "calculators/ui/geometry_frames.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"

namespace ov_program {
namespace {

TEST_F(ProgramTest, the_widgets_items_open_the_calculators_on_their_pages) {
  open_window();
  const std::pair<TOvCommandType, QString> items[] = {{widgets_area_command, "Area/Volume"},
                                                      {widgets_convert_command, "Unit Conversions"}};
  for (const auto& [command, page] : items) {
    QAction* item = command_action(command);
    ASSERT_NE(item, nullptr) << command;
    EXPECT_TRUE(item->isEnabled()) << command;
    item->trigger();
    QApplication::processEvents();
    TGeoToolsForm* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TGeoToolsForm*>(widget); shown && shown->isVisible()) window = shown;
    ASSERT_NE(window, nullptr) << command;
    EXPECT_EQ(window->PageControl->tabText(window->PageControl->currentIndex()), page);
    window->Action("area_sphere")->trigger();
    auto* sphere = dynamic_cast<TSphereCalcFrame*>(window->Frame);
    ASSERT_NE(sphere, nullptr);
    sphere->SphereRadius->selectAll();
    QTest::keyClicks(sphere->SphereRadius, "3");
    EXPECT_EQ(sphere->SphereVolume->text(), "113.097");
    window->close();
  }
}

}  // namespace
}  // namespace ov_program
