/*
 * Builds the colour legend's option page, loads it from the stored 2D_COLOR_LEGEND settings and
 * writes it back. The constructor makes the controls but loads no settings into them, so
 * Initialize has to run before the page is used or saved. From then on a click on a check box or a
 * change of a line sample leads to update_frame, which fits the dependent controls to the boxes.
 * Save puts the controls into storage and Save_OCL lists stored settings as define lines, so a
 * host that wants the current edits listed calls Save first.
 */
#include "options/ui/color_legend_frame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

// Loading, saving and the define lines all take their keys from this one section, so the key lists
// in Initialize, Save and Save_OCL have to stay in step.
const char* const legend_section = "2D_COLOR_LEGEND";

// The hint serves three times: as tooltip, as object name without its spaces, and, read back from
// the tooltip, as the caption of the form row. "Title Box Height" gives the object name
// TitleBoxHeight and the caption "Title Box Height:".
TOptionRealEdit* legend_size_edit(QWidget* parent, const char* hint) {
  auto* edit = new TOptionRealEdit(2, true, parent);
  edit->setToolTip(QString::fromLatin1(hint));
  edit->setObjectName(QString::fromLatin1(hint).remove(' '));
  return edit;
}

}  // namespace

TColor_Legend_2D_Frame::TColor_Legend_2D_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Color_Legend_2D_Frame"));
  auto* layout = new QHBoxLayout(this);
  // The sizes of the legend's parts, each named as on the sample legend.
  auto* sizes = new QGroupBox(QStringLiteral("Legend Layout"), this);
  auto* size_form = new QFormLayout(sizes);
  Left_Margin = legend_size_edit(sizes, "Left Margin");
  Cell_Spacing = legend_size_edit(sizes, "Cell Spacing");
  Title_Width = legend_size_edit(sizes, "Title Width");
  Title_Height = legend_size_edit(sizes, "Title Box Height");
  Right_Margin = legend_size_edit(sizes, "Right Margin");
  Center_Margin = legend_size_edit(sizes, "Center Margin");
  Cell_Width = legend_size_edit(sizes, "Cell Width");
  for (TOptionRealEdit* edit :
       {Left_Margin, Cell_Spacing, Title_Width, Title_Height, Right_Margin, Center_Margin, Cell_Width})
    size_form->addRow(edit->toolTip() + QStringLiteral(":"), edit);
  layout->addWidget(sizes);

  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  SciNotCb = new QCheckBox(QStringLiteral("Scientific Notation"), panel);
  grid->addWidget(SciNotCb, 0, 0, 1, 2);
  X_Offset = new TOptionRealEdit(2, true, panel);
  Y_Offset = new TOptionRealEdit(2, true, panel);
  Width = new TOptionRealEdit(2, true, panel);
  Height = new TOptionRealEdit(2, true, panel);
  // Row 0 holds the check box across both columns. The counter moves on with the right-hand widget
  // of each row, so the offsets and sizes take rows 1 to 4, the decimation row 5 and the decimals
  // row 10.
  int row = 1;
  for (auto [caption, edit] : {std::pair{"X-Offset:", X_Offset}, std::pair{"Y-Offset:", Y_Offset},
                               std::pair{"Width:", Width}, std::pair{"Height:", Height}}) {
    grid->addWidget(new QLabel(QString::fromLatin1(caption), panel), row, 0);
    grid->addWidget(edit, row++, 1);
  }
  grid->addWidget(new QLabel(QStringLiteral("Decimate Labels:"), panel), row, 0);
  // The box starts at 1, so a stored or missing DECIMATION of 0 is shown as 1 and saved as 1.
  DecimateEd = Make_Spin_Edit(panel, 1, 100);
  grid->addWidget(DecimateEd, row++, 1);
  Plot_Title = new QCheckBox(QStringLiteral("Title:"), panel);
  Title = new QLineEdit(panel);
  grid->addWidget(Plot_Title, row, 0);
  grid->addWidget(Title, row++, 1);
  Plot_Outlines = new QCheckBox(QStringLiteral("Outlines:"), panel);
  // Initialize and Save touch only the line type field, not the sample, so each sample has to be
  // built on the field that is stored for it.
  Outline_Sample = new TLineSample(Outline_Ltype, panel);
  grid->addWidget(Plot_Outlines, row, 0);
  grid->addWidget(Outline_Sample, row++, 1);
  Plot_Ticks = new QCheckBox(QStringLiteral("Tick Marks:"), panel);
  Tick_Sample = new TLineSample(Tick_Ltype, panel);
  grid->addWidget(Plot_Ticks, row, 0);
  grid->addWidget(Tick_Sample, row++, 1);
  Plot_Border = new QCheckBox(QStringLiteral("Border:"), panel);
  Border_Sample = new TLineSample(Border_Ltype, panel);
  grid->addWidget(Plot_Border, row, 0);
  grid->addWidget(Border_Sample, row++, 1);
  Manual_Decimals = new QCheckBox(QStringLiteral("Manual Decimals:"), panel);
  Decimals = Make_Spin_Edit(panel, 0, 10);
  grid->addWidget(Manual_Decimals, row, 0);
  grid->addWidget(Decimals, row++, 1);
  grid->setRowStretch(row, 1);
  layout->addWidget(panel, 1);

  // clicked comes from the user and not from setChecked, so Initialize can set the boxes one by
  // one without update_frame running on a half-loaded page.
  for (QCheckBox* box : {SciNotCb, Plot_Title, Plot_Outlines, Plot_Ticks, Plot_Border, Manual_Decimals})
    connect(box, &QCheckBox::clicked, this, &TColor_Legend_2D_Frame::update_frame);
  for (TLineSample* sample : {Outline_Sample, Tick_Sample, Border_Sample})
    sample->OnChanged = [this] { update_frame(); };
}

// Missing settings load as false, 0 or an empty title. The closing update_frame is needed because
// setChecked emits no clicked, and because the line types go into their fields without a repaint
// of the samples.
void TColor_Legend_2D_Frame::Initialize() {
  Apply_Frame_Style(this);
  Plot_Title->setChecked(GetVarBool(legend_section, "PLOT_TITLE", false));
  Title->setText(QString::fromStdString(GetVarString(legend_section, "TITLE", "")));
  Width->Set_Value(GetVarFloat(legend_section, "WIDTH", 0));
  Height->Set_Value(GetVarFloat(legend_section, "HEIGHT", 0));
  X_Offset->Set_Value(GetVarFloat(legend_section, "X_OFFSET", 0));
  Y_Offset->Set_Value(GetVarFloat(legend_section, "Y_OFFSET", 0));
  Plot_Border->setChecked(GetVarBool(legend_section, "PLOT_BORDER", false));
  Border_Ltype = GetVarLineType(legend_section, "BORDER_LTYPE");
  Plot_Outlines->setChecked(GetVarBool(legend_section, "PLOT_OUTLINES", false));
  Outline_Ltype = GetVarLineType(legend_section, "OUTLINE_LTYPE");
  Plot_Ticks->setChecked(GetVarBool(legend_section, "PLOT_TICKS", false));
  Tick_Ltype = GetVarLineType(legend_section, "TICK_LTYPE");
  Title_Width->Set_Value(GetVarFloat(legend_section, "TITLE_WIDTH", 0));
  Title_Height->Set_Value(GetVarFloat(legend_section, "TITLE_HEIGHT", 0));
  Cell_Width->Set_Value(GetVarFloat(legend_section, "CELL_WIDTH", 0));
  Cell_Spacing->Set_Value(GetVarFloat(legend_section, "CELL_SPACING", 0));
  Left_Margin->Set_Value(GetVarFloat(legend_section, "LEFT_MARGIN", 0));
  Center_Margin->Set_Value(GetVarFloat(legend_section, "CENTER_MARGIN", 0));
  Right_Margin->Set_Value(GetVarFloat(legend_section, "RIGHT_MARGIN", 0));
  Manual_Decimals->setChecked(GetVarBool(legend_section, "MANUAL_DECIMALS", false));
  SciNotCb->setChecked(GetVarBool(legend_section, "SCI_NOT", false));
  Decimals->setValue(GetVarInt(legend_section, "DECIMALS", 0));
  DecimateEd->setValue(GetVarInt(legend_section, "DECIMATION", 0));
  update_frame();
}

// The title and decimals stay in view but disabled, while an unused line sample is hidden. All
// three samples are redrawn, hidden ones too, so a newly loaded line type is not left unpainted.
void TColor_Legend_2D_Frame::update_frame() {
  Title->setEnabled(Plot_Title->isChecked());
  Outline_Sample->setVisible(Plot_Outlines->isChecked());
  Tick_Sample->setVisible(Plot_Ticks->isChecked());
  Border_Sample->setVisible(Plot_Border->isChecked());
  Decimals->setEnabled(Manual_Decimals->isChecked());
  for (TLineSample* sample : {Outline_Sample, Tick_Sample, Border_Sample}) sample->Redraw();
}

// Stores every setting whatever the boxes say: with "Title:" off the text is still kept and is
// there when the box is ticked again.
void TColor_Legend_2D_Frame::Save() {
  SetVarBool(legend_section, "PLOT_TITLE", Plot_Title->isChecked());
  SetVarString(legend_section, "TITLE", Title->text().toStdString());
  SetVarVariant(legend_section, "WIDTH", Width->Value());
  SetVarVariant(legend_section, "HEIGHT", Height->Value());
  SetVarVariant(legend_section, "X_OFFSET", X_Offset->Value());
  SetVarVariant(legend_section, "Y_OFFSET", Y_Offset->Value());
  SetVarBool(legend_section, "PLOT_BORDER", Plot_Border->isChecked());
  SetVarLineType(legend_section, "BORDER_LTYPE", Border_Ltype);
  SetVarBool(legend_section, "PLOT_OUTLINES", Plot_Outlines->isChecked());
  SetVarLineType(legend_section, "OUTLINE_LTYPE", Outline_Ltype);
  SetVarBool(legend_section, "PLOT_TICKS", Plot_Ticks->isChecked());
  SetVarLineType(legend_section, "TICK_LTYPE", Tick_Ltype);
  SetVarVariant(legend_section, "TITLE_WIDTH", Title_Width->Value());
  SetVarVariant(legend_section, "TITLE_HEIGHT", Title_Height->Value());
  SetVarVariant(legend_section, "CELL_WIDTH", Cell_Width->Value());
  SetVarVariant(legend_section, "CELL_SPACING", Cell_Spacing->Value());
  SetVarVariant(legend_section, "LEFT_MARGIN", Left_Margin->Value());
  SetVarVariant(legend_section, "CENTER_MARGIN", Center_Margin->Value());
  SetVarVariant(legend_section, "RIGHT_MARGIN", Right_Margin->Value());
  SetVarBool(legend_section, "MANUAL_DECIMALS", Manual_Decimals->isChecked());
  SetVarBool(legend_section, "SCI_NOT", SciNotCb->isChecked());
  SetVarInt(legend_section, "DECIMALS", Decimals->value());
  SetVarInt(legend_section, "DECIMATION", DecimateEd->value());
}

// The check boxes decide which lines are listed, but only section and key go to
// Stored_Define_Line, so the values come from storage and not from the controls. A dependent value
// is left out when its box is off: without Include_All and with all boxes clear the list gets 18
// lines, with Include_All 23.
void TColor_Legend_2D_Frame::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  auto line = [&list](const char* key) { list.push_back(Stored_Define_Line(legend_section, key)); };
  line("PLOT_TITLE");
  if (Include_All || Plot_Title->isChecked()) line("TITLE");
  for (const char* key : {"WIDTH", "HEIGHT", "X_OFFSET", "Y_OFFSET", "PLOT_BORDER"}) line(key);
  if (Include_All || Plot_Border->isChecked()) line("BORDER_LTYPE");
  line("PLOT_OUTLINES");
  if (Include_All || Plot_Outlines->isChecked()) line("OUTLINE_LTYPE");
  line("PLOT_TICKS");
  if (Include_All || Plot_Ticks->isChecked()) line("TICK_LTYPE");
  for (const char* key : {"TITLE_WIDTH", "TITLE_HEIGHT", "CELL_WIDTH", "CELL_SPACING", "LEFT_MARGIN", "CENTER_MARGIN",
                          "RIGHT_MARGIN", "MANUAL_DECIMALS", "SCI_NOT"})
    line(key);
  if (Include_All || Manual_Decimals->isChecked()) line("DECIMALS");
  line("DECIMATION");
}
