/*
 * Edits the low and high value filters of one data group, whose name serves as the variable
 * section. The constructor only builds the controls; SetGroup_Name then sets the section and loads
 * its values, and it has to run before accept or save_ocl_commands, which both use the stored
 * name. Loading and storing are written out key by key, so a new setting needs a line in
 * SetGroup_Name, accept and save_ocl_commands alike. Each check box governs the number edits that
 * belong to it.
 */
#include "options/ui/g_filter_ops_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "options/ui/option_controls.h"

namespace {

constexpr int cutoff_decimals = 9;

// Fills columns 1 and 2 of the row and leaves column 0 free for the check box, which the caller
// places itself.
TOptionRealEdit* real_row(QGridLayout* grid, QWidget* parent, int row, const char* caption) {
  grid->addWidget(new QLabel(QString::fromLatin1(caption), parent), row, 1);
  auto* edit = new TOptionRealEdit(cutoff_decimals, false, parent);
  grid->addWidget(edit, row, 2);
  return edit;
}

}  // namespace

TGFilterOpsForm::TGFilterOpsForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("G-Filter Options"), QStringLiteral("GFilterOpsForm"), 1094) {
  OkButton->setText(QStringLiteral("O&k"));
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QGroupBox(this);
  auto* grid = new QGridLayout(filters);
  int row = 0;
  Discard_Lows = new QCheckBox(QStringLiteral("Discard Low Values"), filters);
  grid->addWidget(Discard_Lows, row, 0);
  // The check box is placed first because row++ moves on only after real_row has used the current
  // row. The discard filters take rows 0 and 1, the low replacement rows 2 and 3, and the high
  // replacement rows 4 and 5, with the check box beside the cutoff.
  Discard_Lows_Cutoff = real_row(grid, filters, row++, "Cutoff Value");
  Discard_Highs = new QCheckBox(QStringLiteral("Discard High Values"), filters);
  grid->addWidget(Discard_Highs, row, 0);
  Discard_Highs_Cutoff = real_row(grid, filters, row++, "Cutoff Value");
  Replace_Lows = new QCheckBox(QStringLiteral("Replace Low Values"), filters);
  grid->addWidget(Replace_Lows, row, 0);
  Replace_Lows_Cutoff = real_row(grid, filters, row++, "Cutoff Value");
  Replace_Lows_Replacement = real_row(grid, filters, row++, "Replacement Value");
  Replace_Highs = new QCheckBox(QStringLiteral("Replace High Values"), filters);
  grid->addWidget(Replace_Highs, row, 0);
  Replace_Highs_Cutoff = real_row(grid, filters, row++, "Cutoff Value");
  Replace_Highs_Replacement = real_row(grid, filters, row++, "Replacement Value");
  layout->addWidget(filters);
  Finish_Layout();
  // The toggled signal is also sent when setChecked changes a box, so loading a group updates the
  // edits just as a click does.
  for (QCheckBox* box : {Discard_Lows, Discard_Highs, Replace_Lows, Replace_Highs})
    connect(box, &QCheckBox::toggled, this, &TGFilterOpsForm::update_form);
  update_form();
}

// The plain group names are compared first, and the numbered forms are tried after them. Number 3
// of the I-Data groups gives "G-Filter Options ( I-Data #3)", and a name that fits nothing gets
// the general caption.
std::string TGFilterOpsForm::Caption_Of(const std::string& group_name) {
  int number = 0;
  if (group_name == "IDATA") return "G-Filter Options ( I-Data )";
  if (group_name == "PDATA") return "G-Filter Options ( P-Data )";
  if (group_name == "XYZG_INPUT") return "G-Filter Optiosn ( XYZG Data)";
  if (Numbered_Data_Group(group_name, "IDATA", number))
    return "G-Filter Options ( I-Data #" + std::to_string(number) + ")";
  if (Numbered_Data_Group(group_name, "PDATA", number))
    return "G-Filter Options ( P-Data #" + std::to_string(number) + ")";
  if (Numbered_Data_Group(group_name, "TDATA", number))
    return "G-Filter Options ( T-Data #" + std::to_string(number) + ")";
  return "G-Filter Options";
}

// May be called again for another group: every control is overwritten, with false or 0 where the
// section has no value, so nothing of the previous group remains. Edits not yet accepted are lost.
void TGFilterOpsForm::SetGroup_Name(const std::string& group_name) {
  fgroup_name = group_name;
  setWindowTitle(QString::fromStdString(Caption_Of(group_name)));
  const std::string& s = fgroup_name;
  Discard_Lows->setChecked(GetVarBool(s, "DISCARD_LOWS", false));
  Discard_Lows_Cutoff->Set_Value(GetVarFloat(s, "DISCARD_LOWS_CUTOFF", 0));
  Discard_Highs->setChecked(GetVarBool(s, "DISCARD_HIGHS", false));
  Discard_Highs_Cutoff->Set_Value(GetVarFloat(s, "DISCARD_HIGHS_CUTOFF", 0));
  Replace_Lows->setChecked(GetVarBool(s, "REPLACE_LOWS", false));
  Replace_Lows_Cutoff->Set_Value(GetVarFloat(s, "REPLACE_LOWS_CUTOFF", 0));
  Replace_Lows_Replacement->Set_Value(GetVarFloat(s, "REPLACE_LOWS_REPLACEMENT", 0));
  Replace_Highs->setChecked(GetVarBool(s, "REPLACE_HIGHS", false));
  Replace_Highs_Cutoff->Set_Value(GetVarFloat(s, "REPLACE_HIGHS_CUTOFF", 0));
  Replace_Highs_Replacement->Set_Value(GetVarFloat(s, "REPLACE_HIGHS_REPLACEMENT", 0));
  update_form();
}

// Only the enabled state changes. The number in a disabled edit is kept and is there again when
// its box is checked.
void TGFilterOpsForm::update_form() {
  Discard_Lows_Cutoff->setEnabled(Discard_Lows->isChecked());
  Discard_Highs_Cutoff->setEnabled(Discard_Highs->isChecked());
  Replace_Lows_Cutoff->setEnabled(Replace_Lows->isChecked());
  Replace_Lows_Replacement->setEnabled(Replace_Lows->isChecked());
  Replace_Highs_Cutoff->setEnabled(Replace_Highs->isChecked());
  Replace_Highs_Replacement->setEnabled(Replace_Highs->isChecked());
}

// Cutoffs and replacements are stored even when their check box is off, so a filter can be
// switched off and on later without losing its numbers. The keys must be the ones SetGroup_Name
// reads.
void TGFilterOpsForm::accept() {
  const std::string& s = fgroup_name;
  SetVarBool(s, "DISCARD_LOWS", Discard_Lows->isChecked());
  SetVarFloat(s, "DISCARD_LOWS_CUTOFF", Discard_Lows_Cutoff->Value());
  SetVarBool(s, "DISCARD_HIGHS", Discard_Highs->isChecked());
  SetVarFloat(s, "DISCARD_HIGHS_CUTOFF", Discard_Highs_Cutoff->Value());
  SetVarBool(s, "REPLACE_LOWS", Replace_Lows->isChecked());
  SetVarFloat(s, "REPLACE_LOWS_CUTOFF", Replace_Lows_Cutoff->Value());
  SetVarFloat(s, "REPLACE_LOWS_REPLACEMENT", Replace_Lows_Replacement->Value());
  SetVarBool(s, "REPLACE_HIGHS", Replace_Highs->isChecked());
  SetVarFloat(s, "REPLACE_HIGHS_CUTOFF", Replace_Highs_Cutoff->Value());
  SetVarFloat(s, "REPLACE_HIGHS_REPLACEMENT", Replace_Highs_Replacement->Value());
  // The base class comes last, so the variables already hold the new values when it finishes the
  // dialog.
  TOptionDialog::accept();
}

// The check boxes decide which number keys are asked for, while the calls pass only key names and
// no values from the edits. The four switches themselves are passed without a condition.
void TGFilterOpsForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, fgroup_name, include_all);
  line("DISCARD_LOWS");
  line("DISCARD_LOWS_CUTOFF", Discard_Lows->isChecked());
  line("DISCARD_HIGHS");
  line("DISCARD_HIGHS_CUTOFF", Discard_Highs->isChecked());
  line("REPLACE_LOWS");
  line.Keys({"REPLACE_LOWS_CUTOFF", "REPLACE_LOWS_REPLACEMENT"}, Replace_Lows->isChecked());
  line("REPLACE_HIGHS");
  line.Keys({"REPLACE_HIGHS_CUTOFF", "REPLACE_HIGHS_REPLACEMENT"}, Replace_Highs->isChecked());
}

void Install_G_Filter_Options_Dialog() {
  Register_Option_Dialog<TGFilterOpsForm>("G_FILTER_OPTIONS", [](const TSpecialFormRequest& request, bool shown) {
    // A dialog that will not be shown, for instance one made only for its script lines, gets no
    // owner window.
    auto dialog = std::make_unique<TGFilterOpsForm>(shown ? QApplication::activeWindow() : nullptr);
    // The request's key is the group name. Without this call the dialog would have an empty
    // section name and unloaded controls.
    dialog->SetGroup_Name(request.Key);
    return dialog;
  });
}
