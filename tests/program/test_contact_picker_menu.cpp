// The stratigraphic contact picker run as a user runs it: its menu item, the
// traverse drawn on the options form's map, Process, a click on a strip log
// in the picker window and Exit with "save"; the contact is then in the
// project database.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <tuple>
#include <vector>

#include "commands/ui/super_menu_form.h"
#include "database/dm.h"
#include "model_building/ui/contact_picker_form.h"
#include "model_building/ui/section_location_frame.h"
#include "core/db/db_query.h"
#include "program/program_harness.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

// Follows one contact from a traverse on the map to the stored depths. Two boreholes with the same
// Sand over Clay are written by SQL, a traverse is clicked through both, and a click in the picker
// window moves the contact in one of them. The picker's handler is registered before the command
// runs, because the window is answered while the command is at work. The query helper returns a
// borehole's intervals in depth order, so they can be compared directly with a list before and
// after the pick.
std::vector<std::tuple<std::string, double, double>> strat_rows(const std::string& borehole) {
  std::vector<std::tuple<std::string, double, double>> found;
  TDbQuery q(dm->ADOConnection1);
  q.SetSQL(
      "SELECT T.[Name], S.[Depth1], S.[Depth2] FROM ([Stratigraphy] S INNER JOIN [StratType] T ON S.[StratTypeId] = "
      "T.[StratTypeId]) INNER JOIN [Location] L ON L.[BhId] = S.[BhId] WHERE L.[Name] = :n ORDER BY S.[Depth1]");
  q.ParamByName("n").Value = TDbValue::Text(borehole);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    found.emplace_back(q.Fields(0).AsString(), q.Fields(1).AsFloat(), q.Fields(2).AsFloat());
  return found;
}

TEST_F(ProgramTest, a_contact_picked_on_a_strip_log_in_the_picker_window_is_saved_to_the_project) {
  open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  // The collars are at eastings 10 and 60 on the same northing, at elevation 100 and with 30 of
  // depth, so the section is 50 long.
  for (const char* row :
       {"('BH-A', 1, 0, 10, 20, 100, 100, 30, 1, 0, 0, 0, 0)", "('BH-B', 1, 0, 60, 20, 100, 100, 30, 1, 0, 0, 0, 0)"})
    db.Execute(std::string("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], "
                           "[Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], "
                           "[pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ") +
               row);
  db.Execute("INSERT INTO [StratType] ([Name], [GValue], [Background], [ShowInLegend]) VALUES ('Sand', 1, 65535, 1)");
  db.Execute("INSERT INTO [StratType] ([Name], [GValue], [Background], [ShowInLegend]) VALUES ('Clay', 2, 255, 1)");
  // No condition joins L and T, so each statement adds its unit to both boreholes: Sand 0 to 10,
  // Clay 10 to 30. The ids come from the tables filled above, which is why those inserts go first.
  for (const char* unit : {"0, 10 FROM [Location] L, [StratType] T WHERE T.[Name] = 'Sand'",
                           "10, 30 FROM [Location] L, [StratType] T WHERE T.[Name] = 'Clay'"})
    db.Execute(std::string("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) SELECT L.[BhId], "
                           "T.[StratTypeId], ") +
               unit);
  dm->OpenDatabase();
  ASSERT_EQ(strat_rows("BH-B").size(), 2u);

  QAction* item = command_action(pick_contacts_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<TSuperMenuForm*>(widget); found && found->isVisible()) form = found;
  ASSERT_NE(form, nullptr);
  auto* map = form->LocationSheet->findChild<TSectionLocationFrame*>();
  ASSERT_NE(map, nullptr);
  form->PageControl->setCurrentWidget(form->LocationSheet);
  QApplication::processEvents();
  map->SnapCb->setChecked(false);
  // Starts from no points, so the count of two below comes from the clicks alone.
  map->ClearAction->trigger();
  for (const auto& [x, y] : {std::pair{10.0, 20.0}, {60.0, 20.0}})
    QTest::mouseClick(
        map->MapImage, Qt::LeftButton, Qt::NoModifier,
        QPoint(static_cast<int>(std::lround(map->x_local(x))), static_cast<int>(std::lround(map->y_local(y)))));
  ASSERT_EQ(map->points.size(), 2u);

  bool picked = false;
  dialogs.expect([&](QWidget* dialog) {
    auto* picker = qobject_cast<TPickerForm*>(dialog);
    if (!picker) return false;
    QApplication::processEvents();
    EXPECT_EQ(picker->Grid->rowCount(), 2);
    // A pixel seldom falls exactly on a depth; with no decimals a pick of, say, 11.8 is rounded to
    // 12.
    picker->edtDecimals->setText("0");
    // With just the base of Sand and the top of Clay checked, one click sets both, and no gap or
    // overlap is left between the units.
    for (int i = 0; i < picker->CheckList->count(); ++i) {
      const QString entry = picker->CheckList->item(i)->text();
      picker->CheckList->item(i)->setCheckState(entry == "Sand Base" || entry == "Clay Top" ? Qt::Checked
                                                                                            : Qt::Unchecked);
    }
    // BH-B stands 50 east of BH-A; a click 12 below its collar.
    QTest::mouseClick(picker->Image, Qt::LeftButton, Qt::NoModifier,
                      QPoint(picker->x_local(50), picker->y_local(100 - 12)));
    // Row 1 is BH-B. A cell may have no item, so the pointer is tested before its text is read.
    picked = picker->Grid->item(1, 2) && picker->Grid->item(1, 2)->text() == "12";
    // Takes the place of the question asked on leaving, so Exit goes on as if Save had been
    // chosen.
    picker->Ask_Close_Options = [](bool) { return ovctSave; };
    picker->ExitButton->click();
    return true;
  });
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(picked);
  using R = std::vector<std::tuple<std::string, double, double>>;
  EXPECT_EQ(strat_rows("BH-B"), (R{{"Sand", 0, 12}, {"Clay", 12, 30}}));
  // The other borehole keeps its contact at 10, which shows that the pick went to the log under
  // the click.
  EXPECT_EQ(strat_rows("BH-A"), (R{{"Sand", 0, 10}, {"Clay", 10, 30}}));
  form->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace ov_program
