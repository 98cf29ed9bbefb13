#pragma once

#include "datasheet_tools/ui/tablet_base.h"

class QToolButton;
class TSuperGrid;

// "Tablet Applications": large buttons that start the tablet windows: the
// periodic table, the geologic time scale, the igneous rock key, the
// alteration and USCS pick lists, the datasheet row editor and the sensor
// readout. Each opens modally over the launcher, which stays open until
// its own Close.
class TTabletTest : public TTabletBase {
  Q_OBJECT

 public:
  explicit TTabletTest(QWidget* parent = nullptr);

  QToolButton* Periodic_Button = nullptr;
  QToolButton* GeoTime_Button = nullptr;
  QToolButton* Igneous_Button = nullptr;
  QToolButton* Alteration_Button = nullptr;
  QToolButton* RowEdit_Button = nullptr;
  QToolButton* Sensors_Button = nullptr;
  QToolButton* USCS_Button = nullptr;
  // The datasheet the row editor and the sensors work on; not owned; may be
  // null, which those two buttons then say.
  TSuperGrid* SuperGrid = nullptr;

  void Form_Activate() override;
  void Button_Click(QObject* sender) override;
};

// The launcher modally, on the datasheet given.
void Show_Tablet_Test(TSuperGrid* datasheet, QWidget* parent = nullptr);
// The row editor on the datasheet, modal.
void Show_Datasheet_Row_Editor(TSuperGrid& datasheet, QWidget* parent = nullptr);
void Register_Tablet_Test_Command();
