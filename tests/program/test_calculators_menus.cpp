// The calculators window opens from the Utilities > Widgets items on the
// page each names, and its calculators work in the running program.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTest>

#include "calculators/ui/calculators_window.h"
#include "calculators/ui/geometry_frames.h"
#include "calculators/ui/geotime_tablet.h"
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

TEST_F(ProgramTest, the_geologic_time_item_shows_the_time_scale_tablet) {
  open_window();
  QAction* item = command_action(geotime_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  QString memo;
  dialogs.expect([&memo](QWidget* window) {
    auto* tablet = qobject_cast<TTabletGeoTime*>(window);
    if (!tablet || tablet->Tree->topLevelItemCount() == 0) return false;
    tablet->Tree->expandAll();
    tablet->Tree->setCurrentItem(tablet->Tree->topLevelItem(0)->child(0));
    memo = tablet->Memo->toPlainText();
    tablet->reject();
    return true;
  });
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(memo.startsWith("Cenozoic Era\nFrom: 66,400,000 years.\nTo: Present")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("- Himalayan Orogeny in India and China (24my->Present)."));
  EXPECT_TRUE(dialogs.unexpected().empty());
}

}  // namespace
}  // namespace ov_program
