#pragma once

#include <string>
#include <vector>

#include "options/ui/option_bindings.h"

class QCheckBox;
class TOptionRealEdit;

// "G-Filter Options": values below or above a cutoff are discarded or
// replaced before downhole or XYZG values are modelled. One dialog serves
// every data set: the group name (IDATA, PDATA_2, TDATA_1, XYZG_INPUT ...)
// is the section the four filters live in, the same section the
// extraction engines read.
class TGFilterOpsForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TGFilterOpsForm(QWidget* owner);

  // Remembers the group, sets the caption and loads the filters from its
  // section.
  void SetGroup_Name(const std::string& group_name);
  // Each cutoff and replacement edit is enabled only while its filter is on.
  void update_form();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);
  void accept() override;

  // The caption the dialog shows for a group.
  static std::string Caption_Of(const std::string& group_name);

  std::string fgroup_name;
  QCheckBox *Discard_Lows, *Discard_Highs, *Replace_Lows, *Replace_Highs;
  TOptionRealEdit *Discard_Lows_Cutoff, *Discard_Highs_Cutoff;
  TOptionRealEdit *Replace_Lows_Cutoff, *Replace_Lows_Replacement;
  TOptionRealEdit *Replace_Highs_Cutoff, *Replace_Highs_Replacement;
};

// The option trees' G_FILTER_OPTIONS node, its group name in parentheses.
void Install_G_Filter_Options_Dialog();
