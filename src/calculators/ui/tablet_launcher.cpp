/*
 * Shows a modal grid of buttons and starts one tool window for the button clicked. The constructor
 * builds the buttons and hands each to Route_Click; Button_Click tells them apart by comparing the
 * sender with the stored pointers. The datasheet pointer is set after construction and before
 * exec, so the row editor and sensor branches test it at the moment of the click.
 */
#include "calculators/ui/tablet_launcher.h"

#include <QApplication>
#include <QGridLayout>
#include <QToolButton>

#include <filesystem>
#include <string>

#include "calculators/ui/geotime_tablet.h"
#include "calculators/ui/igneous_tablet.h"
#include "calculators/ui/periodic_tablet.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/command_type.h"
#include "core/program_environment.h"
#include "core/zardoz.h"
#include "datasheet_tools/ui/datasheet_row_editor.h"
#include "datasheet_tools/ui/pick_list_form.h"
#include "datasheet_tools/ui/sensors_dialog.h"

namespace {

constexpr int buttons_per_row = 4;

// Without a program environment the folder is empty and the result is the bare file name, which
// resolves against the working directory.
std::string tables_file(const char* name) {
  return (std::filesystem::path(DNA ? DNA->Orvane_Tables_Folder : std::string()) / name).string();
}

// The pick lists here only show their vocabulary: the item chosen goes
// nowhere.
void browse_pick_list(const char* name, QWidget* parent) {
  std::string item;
  Pick_From_Pick_List(tables_file(name), item, parent);
}

}  // namespace

TTabletTest::TTabletTest(QWidget* parent) : TTabletBase(parent) {
  setObjectName(QStringLiteral("TabletTest"));
  auto* flow = new QGridLayout;
  int index = 0;
  // Buttons fill the grid row by row in the order of the calls below: with four to a row, index 4
  // (RowEdit) lands at row 1, column 0. The counter is captured by reference, so it carries on
  // from call to call.
  auto button = [this, flow, &index](const char* name, const char* caption) {
    auto* control = new QToolButton(this);
    control->setObjectName(QString::fromLatin1(name));
    control->setText(QString::fromLatin1(caption));
    control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    control->setMinimumSize(120, 80);
    Route_Click(control);
    flow->addWidget(control, index / buttons_per_row, index % buttons_per_row);
    ++index;
    return control;
  };
  Periodic_Button = button("Periodic_Button", "Periodic");
  GeoTime_Button = button("GeoTime_Button", "GeoTime");
  Igneous_Button = button("Igneous_Button", "Igneous");
  Alteration_Button = button("Alteration_Button", "Alteration");
  RowEdit_Button = button("RowEdit_Button", "RowEdit");
  Sensors_Button = button("Sensors_Button", "Sensors");
  USCS_Button = button("USCS_Button", "USCS");
  Client_Layout()->addLayout(flow);
  Client_Layout()->addStretch(1);
}

void TTabletTest::Form_Activate() {
  TTabletBase::Form_Activate();
  Configure(QStringLiteral("Tablet Applications"), clWhite, 0xFF0000, Tablet_Font_Size());
  Show_Configured();
}

void TTabletTest::Button_Click(QObject* sender) {
  TTabletBase::Button_Click(sender);
  if (sender == Periodic_Button) {
    Show_Periodic_Tablet(this);
  } else if (sender == GeoTime_Button) {
    Show_GeoTime_Tablet(this);
  } else if (sender == Igneous_Button) {
    Show_Igneous_Tablet(this);
  } else if (sender == Alteration_Button) {
    browse_pick_list("Pik_Alteration.txt", this);
  } else if (sender == USCS_Button) {
    browse_pick_list("Pik_USCS.txt", this);
  } else if (sender == RowEdit_Button || sender == Sensors_Button) {
    // One check covers both branches below, which dereference the pointer.
    if (!SuperGrid) {
      Zardoz_Error("There is no datasheet to work on.");
      return;
    }
    if (sender == RowEdit_Button)
      Show_Datasheet_Row_Editor(*SuperGrid, this);
    else
      Show_Sensor_Detector(*SuperGrid, this);
    // The Utilities page shows what the tablet changed in its datasheet.
    const TCommandServices& services = Command_Services();
    // Either service may be unset, so both are tested before they are called. The page is shown
    // again only when it holds the very datasheet the tablet worked on.
    if (services.Utilities_Datasheet && services.Show_Utilities_Datasheet &&
        services.Utilities_Datasheet() == SuperGrid)
      services.Show_Utilities_Datasheet();
  }
}

void Show_Datasheet_Row_Editor(TSuperGrid& datasheet, QWidget* parent) {
  TDatasheet_Row_Editor editor(parent);
  // The editor needs its datasheet before exec, which blocks until the window closes; the
  // reference has to stay valid that long.
  editor.SuperGrid = &datasheet;
  editor.exec();
}

void Show_Tablet_Test(TSuperGrid* datasheet, QWidget* parent) {
  // The registered command passes no parent, so the launcher then belongs to whichever window is
  // active.
  TTabletTest launcher(parent ? parent : QApplication::activeWindow());
  launcher.SuperGrid = datasheet;
  launcher.exec();
}

void Register_Tablet_Test_Command() {
  Register_Window_Command(tablet_test_command, [](TCommandContext& context) {
    Show_Tablet_Test(context.SuperGrid);
    return TCommandResult{};
  });
}
