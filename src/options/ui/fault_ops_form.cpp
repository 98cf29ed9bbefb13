/*
 * Builds the fault display dialog, along with two pieces that other code can build by itself: a
 * small height sketch and a box of polyline settings. The constructor creates the controls, ties
 * them to variables of one section through Bindings, and then calls update_form, which derives
 * every enabled, visible and title state from the four radio buttons. The script lines depend on
 * those same buttons, so Fault_Options_OCL_Commands constructs a dialog that it never shows just
 * to have their state at hand.
 */
#include "options/ui/fault_ops_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/option_controls.h"

namespace {

const char* const fault_section = "GRIDMAP";

}  // namespace

// The coordinates belong together: the surface falls from y 44 to y 36 and so passes y 40 at x 60,
// the centre of the 16 by 56 panel. The two offset lines meet at that same y 40, one running up to
// the panel's top at 12 and the other down to its bottom at 68. Moving one shape means moving the
// others.
QLabel* Make_Panel_Height_Picture(QWidget* parent) {
  QPixmap picture(120, 80);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::darkGreen, 2));
  painter.drawLine(4, 44, 116, 36);  // the surface
  // The fill is translucent (alpha 110), so the surface line drawn before it still shows through
  // the panel.
  painter.fillRect(QRect(52, 12, 16, 56), QColor(255, 0, 0, 110));
  painter.setPen(Qt::black);
  painter.drawRect(QRect(52, 12, 16, 56));
  painter.drawLine(80, 12, 80, 40);  // upper offset
  painter.drawLine(90, 40, 90, 68);  // lower offset
  // Painting has to end before the pixmap is handed to the label, as a pixmap should not be copied
  // while a painter is active on it.
  painter.end();
  auto* label = new QLabel(parent);
  label->setPixmap(picture);
  return label;
}

// The struct only carries pointers; the widgets are owned by the group box, and the group box by
// the parent. Nothing is bound to a variable here, so the caller must place Group in a layout and
// bind Color, Width and Offset itself.
TFaultPolylineBox Make_Fault_Polyline_Box(QWidget* parent) {
  TFaultPolylineBox box{};
  box.Group = new QGroupBox(QStringLiteral("Polyline Options"), parent);
  auto* lines = new QGridLayout(box.Group);
  box.Color_Label = new QLabel(QStringLiteral("Color:"), box.Group);
  box.Color = new TovColorButton(box.Group);
  box.Width_Label = new QLabel(QStringLiteral("Thickness:"), box.Group);
  box.Width = Make_Spin_Edit(box.Group, 1, 10);
  box.Offset_Label = new QLabel(QStringLiteral("Vertical Offset:"), box.Group);
  box.Offset = new TOptionRealEdit(6, false, box.Group);
  lines->addWidget(box.Color_Label, 0, 0);
  lines->addWidget(box.Color, 0, 1);
  lines->addWidget(box.Width_Label, 1, 0);
  lines->addWidget(box.Width, 1, 1);
  lines->addWidget(box.Offset_Label, 2, 0);
  lines->addWidget(box.Offset, 2, 1);
  return box;
}

TFaultOpsForm::TFaultOpsForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("3D Fault Display Options"), QStringLiteral("FaultOpsForm"), 1030) {
  auto* layout = new QVBoxLayout(this);
  auto* styles = new QHBoxLayout;
  Polylines = new QRadioButton(QStringLiteral("Polylines"), this);
  Panels = new QRadioButton(QStringLiteral("Panels"), this);
  styles->addWidget(Polylines);
  styles->addWidget(Panels);
  layout->addLayout(styles);

  const TFaultPolylineBox polyline = Make_Fault_Polyline_Box(this);
  Polyline_Group = polyline.Group;
  Line_Color_Label = polyline.Color_Label;
  Line_Color = polyline.Color;
  Line_Width_Label = polyline.Width_Label;
  Line_Width = polyline.Width;
  Line_Offset_Label = polyline.Offset_Label;
  Line_Offset = polyline.Offset;
  layout->addWidget(Polyline_Group);

  Panel_Group = new QGroupBox(QStringLiteral("Panel Options"), this);
  auto* panels = new QGridLayout(Panel_Group);
  Panel_Color_Label = new QLabel(QStringLiteral("Panel Color:"), Panel_Group);
  Panel_Color = new TovColorButton(Panel_Group);
  panels->addWidget(Panel_Color_Label, 0, 0);
  panels->addWidget(Panel_Color, 0, 1);
  Height_Group = new QGroupBox(QStringLiteral("Vertical Dimensions"), Panel_Group);
  auto* heights = new QGridLayout(Height_Group);
  Automatic = new QRadioButton(QStringLiteral("Automatic"), Height_Group);
  Manual = new QRadioButton(QStringLiteral("Manual"), Height_Group);
  Upper_Label = new QLabel(QStringLiteral("Upper Offset:"), Height_Group);
  Upper_Offset = new TOptionRealEdit(6, true, Height_Group);
  Lower_Label = new QLabel(QStringLiteral("Lower Offset:"), Height_Group);
  Lower_Offset = new TOptionRealEdit(6, true, Height_Group);
  Height_Picture = Make_Panel_Height_Picture(Height_Group);
  heights->addWidget(Automatic, 0, 0);
  heights->addWidget(Manual, 0, 1);
  heights->addWidget(Upper_Label, 1, 0);
  heights->addWidget(Upper_Offset, 1, 1);
  heights->addWidget(Lower_Label, 2, 0);
  heights->addWidget(Lower_Offset, 2, 1);
  heights->addWidget(Height_Picture, 0, 2, 3, 1);
  panels->addWidget(Height_Group, 1, 0, 1, 2);
  layout->addWidget(Panel_Group);
  Finish_Layout();

  // Style 1 checks Polylines and 2 checks Panels. Any other value, including the default 0, passes
  // nullptr, so neither button is picked and update_form then turns off the controls of both
  // groups.
  Bindings.Custom(
      [this] {
        const int style = GetVarInt(fault_section, "3D_FAULT_STYLE", 0);
        Check_Only({Polylines, Panels}, style == 1 ? Polylines : style == 2 ? Panels : nullptr);
        Group_Radio_Buttons({Polylines, Panels});
      },
      [this] { SetVarInt(fault_section, "3D_FAULT_STYLE", Polylines->isChecked() ? 1 : 2); });
  Bindings.Color(Line_Color, fault_section, "3D_FAULT_LINE_COLOR");
  Bindings.Spin(Line_Width, fault_section, "3D_FAULT_LINE_WIDTH");
  Bindings.Real(Line_Offset, fault_section, "3D_FAULT_LINE_VERTICAL_OFFSET");
  Bindings.Color(Panel_Color, fault_section, "3D_FAULT_PANEL_COLOR");
  Bindings.Radio_Pair(Automatic, Manual, fault_section, "3D_PANEL_HEIGHT_AUTOMATIC");
  Bindings.Real(Upper_Offset, fault_section, "3D_PANEL_HEIGHT_UPPER_OFFSET");
  Bindings.Real(Lower_Offset, fault_section, "3D_PANEL_HEIGHT_LOWER_OFFSET");
  // The clicked signal comes from the user and not from setChecked, so states set by code do not
  // reach update_form this way. That is why it is also called once directly below.
  for (QRadioButton* button : {Polylines, Panels, Automatic, Manual})
    connect(button, &QRadioButton::clicked, this, &TFaultOpsForm::update_form);
  update_form();
}

void TFaultOpsForm::update_form() {
  const bool lines = Polylines->isChecked(), panels = Panels->isChecked();
  // Manual may stay checked while Polylines is chosen. Requiring panels as well keeps the offsets
  // disabled then, and the earlier choice is still there when the user returns to Panels.
  const bool manual = panels && Manual->isChecked();
  Polyline_Group->setTitle(lines ? QStringLiteral("Polyline Options") : QString());
  Panel_Group->setTitle(panels ? QStringLiteral("Panel Options") : QString());
  Height_Group->setTitle(panels ? QStringLiteral("Vertical Dimensions") : QString());
  // The list type is spelled out because the elements are pointers to different widget classes,
  // from which no common type would be deduced.
  for (QWidget* control : std::initializer_list<QWidget*>{Line_Color_Label, Line_Width_Label, Line_Offset_Label,
                                                          Line_Width, Line_Offset})
    control->setEnabled(lines);
  Line_Color->setVisible(lines);
  Panel_Color_Label->setEnabled(panels);
  Panel_Color->setVisible(panels);
  Automatic->setEnabled(panels);
  Manual->setEnabled(panels);
  Height_Picture->setVisible(manual);
  for (QWidget* control : std::initializer_list<QWidget*>{Upper_Label, Upper_Offset, Lower_Label, Lower_Offset})
    control->setEnabled(manual);
}

void TFaultOpsForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, fault_section, include_all);
  line("3D_FAULT_STYLE");
  line.Keys({"3D_FAULT_LINE_COLOR", "3D_FAULT_LINE_WIDTH", "3D_FAULT_LINE_VERTICAL_OFFSET"}, Polylines->isChecked());
  // Without include_all, the panel keys are left out unless Panels is checked. With include_all
  // the code goes on to them whatever the style.
  if (!include_all && !Panels->isChecked()) return;
  line.Keys({"3D_FAULT_PANEL_COLOR", "3D_PANEL_HEIGHT_AUTOMATIC"});
  line.Keys({"3D_PANEL_HEIGHT_UPPER_OFFSET", "3D_PANEL_HEIGHT_LOWER_OFFSET"}, Manual->isChecked());
}

// The dialog is a local without an owner and is destroyed on return. Being a widget, it still
// needs a running QApplication.
void Fault_Options_OCL_Commands(std::vector<std::string>& list, bool include_all) {
  TFaultOpsForm dialog(nullptr);
  dialog.save_ocl_commands(list, include_all);
}
