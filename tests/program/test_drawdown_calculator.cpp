// The one-well drawdown calculator opened from the Utilities menu as a user
// opens it: entries typed, Process, the table and the cone in the viewer,
// and the entries kept for the next time.

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "core/program_variables.h"
#include "plot2d/gprime.h"
#include "program/program_harness.h"
#include "well_tools/ui/drawdown_form.h"

namespace ov_program {
namespace {

TEST_F(ProgramTest, the_drawdown_calculator_tabulates_the_cone_of_one_well) {
  open_window();
  QAction* item = command_action(drawdown_calc_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  QString first, second, caption;
  int shapes = 0, table_width = 0, columns_width = 0;
  dialogs.expect([&](QWidget* dialog) {
    auto* form = qobject_cast<TDrawdownForm*>(dialog);
    if (!form) return false;
    // T = 1000 gallons per day per foot, Q = 100 gallons per minute, S =
    // 0.0001, one day: at 100 feet the drawdown is 65.40 feet.
    form->ImperialUnits->setChecked(true);
    form->PumpingRate->setText("100");
    form->WellRadius->setText("not a number");
    form->TransmissivityValue->setText("1000");
    form->StorativityValue->setText("0.0001");
    form->SaturatedThickness->setText("200");
    form->PumpingDuration->setText("1");
    form->DistanceIncrements->setText("100");
    form->Process_ButtonClick();
    caption = form->PageControl->tabText(form->PageControl->currentIndex());
    first = form->StringGrid->item(0, 1)->text();
    second = form->StringGrid->item(1, 1)->text();
    // Both columns in sight, with the window at its size.
    QApplication::processEvents();
    table_width = form->StringGrid->viewport()->width();
    columns_width = form->StringGrid->horizontalHeader()->length();
    if (auto* viewer = dynamic_cast<TSC2DFrame*>(form->Viewer); viewer && viewer->OrvList)
      shapes = viewer->OrvList->Count();
    form->close();
    return true;
  });
  // The radius that is not a number is reported, and the run continues:
  // a default taken is a warning, with no Halt button.
  TSeenDialog warned;
  dialogs.expect([&warned](QWidget* dialog) {
    const TSeenDialog seen = Describe_Dialog(dialog);
    if (!seen.text.contains("well radius must be greater than 0; 0.5 is used.")) return false;
    warned = seen;
    return Click_Button(dialog, "Continue");
  });
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 10000));
  EXPECT_EQ(warned.title, "Warning!");
  EXPECT_EQ(warned.buttons, QStringList{"Continue"});
  EXPECT_EQ(caption, "Results (Imperial Units)");
  EXPECT_EQ(second, "-65.40");
  // The radius was not a number: 0.5 feet was used at the well itself.
  EXPECT_NE(first, "");
  EXPECT_LT(first.toDouble(), second.toDouble());
  // The water level, the two halves of the cone and the well.
  EXPECT_EQ(shapes, 4);
  EXPECT_GE(table_width, columns_width);
  EXPECT_DOUBLE_EQ(GetVarFloat("DRAWDOWN", "WELL_RADIUS", 0), 0.5);
  EXPECT_DOUBLE_EQ(GetVarFloat("DRAWDOWN", "TRANSMISIVITY", 0), 1000);
  EXPECT_TRUE(GetVarBool("DRAWDOWN", "IMPERIAL_UNITS", false));
}

}  // namespace
}  // namespace ov_program
