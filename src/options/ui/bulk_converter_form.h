#pragma once

#include <array>

#include "options/ui/option_bindings.h"

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class TOptionRealEdit;
class TOvDatumBtn;
class TOvSPCZoneBtn;
class TOvUTMZoneBtn;

// "Coordinate Converter (Multiple Points)": the coordinate kind, datasheet
// columns and projection parameters of the input and of the output of the
// bulk converter (section BULKCONVERTER). Made, it shows the stored
// settings; OK stores every one, Cancel nothing.
class TBulkConverterForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TBulkConverterForm(QWidget* owner);

  // Shows, for each half, the column boxes and the parameter group of the
  // chosen kind with their captions and the kind's help text.
  void Update_Menu();

  // One half of the form: "Input" or "Output".
  struct THalf {
    QComboBox* Combo;
    std::array<QGroupBox*, 6> Groups;
    std::array<QComboBox*, 6> Columns;
    QPlainTextEdit* Memo;
    QGroupBox *LCS_Group, *SPC_Group, *UTM_Group;
    TOptionRealEdit *LCS_Lon, *LCS_Lat;
    TOvSPCZoneBtn* SPC_Zone;
    TOvDatumBtn* UTM_Datum;
    TOvUTMZoneBtn* UTM_Zone;
  };
  THalf Input, Output;

 private:
  QWidget* build_half(THalf& half, const QString& caption, const std::string& prefix);
  void update_half(THalf& half);
};

// Shows the form modally; true when it was closed with OK.
bool Show_Bulk_Coordinate_Converter();
