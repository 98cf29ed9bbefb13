/*
 * Builds the 3-D surface options dialog, keeps its controls bound to settings in section GRIDMAP,
 * and writes those settings out as command lines. The constructor creates the relief, perimeter
 * and faulting boxes, then binds each control to its key, and last lets the radio buttons drive
 * which other controls are enabled or visible. A listing goes through the same dialog, built but
 * not shown, because the checked buttons decide which dependent lines apply. The perimeter groups,
 * their captions and their sketches are parallel lists that share one index, so they have to be
 * filled in the same order. At the end the dialog is registered as a special options form, whose
 * listing adds the fault display lines after the surface lines.
 */
#include "options/ui/surf_ops_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/fault_ops_form.h"
#include "options/ui/option_controls.h"

namespace {

// Section used for each key that is bound, read, stored or listed here, so the dialog and its
// listing can't drift apart on it.
const char* const surface_section = "GRIDMAP";

// The position is the group number: it selects the group box in build_perimeter, the part drawn by
// skirt_picture and the caption set again in update_form. Reordering the captions means reordering
// the group code and the switch cases too.
const char* const skirt_captions[] = {"Base Elevation", "Side Panels", "Base Panel", "Edges", "Dividers", "Beveling"};

// A sketch of a surface on its skirt with the part a group sets drawn in
// red: 0 the base line, 1 the side panel, 2 the base panel, 3 the edges,
// 4 the dividers, 5 the bevel.
QLabel* skirt_picture(QWidget* parent, int part) {
  // The block is painted back to front in gray and green first, and the red strokes go last so
  // that the faces don't cover them.
  QPixmap picture(64, 48);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  const QPolygon top({QPoint(4, 14), QPoint(20, 6), QPoint(60, 6), QPoint(44, 14)});
  const QPolygon front({QPoint(4, 14), QPoint(44, 14), QPoint(44, 42), QPoint(4, 42)});
  const QPolygon side({QPoint(44, 14), QPoint(60, 6), QPoint(60, 34), QPoint(44, 42)});
  const QPen red(Qt::red, 2);
  painter.setPen(Qt::gray);
  // The brush stays set for both front and side, so part 1 tints the two visible skirt faces
  // together. This is the one part marked by a fill instead of a red line.
  painter.setBrush(part == 1 ? QBrush(QColor(255, 160, 160)) : QBrush(Qt::lightGray));
  painter.drawPolygon(front);
  painter.drawPolygon(side);
  painter.setBrush(QColor(120, 200, 120));
  painter.drawPolygon(top);
  painter.setBrush(Qt::NoBrush);
  switch (part) {
    case 0: painter.setPen(red); painter.drawLine(4, 42, 44, 42); painter.drawLine(44, 42, 60, 34); break;
    // Drawn at y = 44, two pixels below the front face that ends at y = 42, so the base panel
    // reads as a separate sheet under the block.
    case 2: painter.setPen(red); painter.drawLine(4, 44, 44, 44); break;
    case 3: painter.setPen(red); painter.drawPolygon(top); painter.drawLine(4, 14, 4, 42); painter.drawLine(44, 14, 44, 42); break;
    case 4: painter.setPen(red); painter.drawLine(17, 14, 17, 42); painter.drawLine(30, 14, 30, 42); break;
    case 5: painter.setPen(red); painter.drawLine(4, 42, 10, 46); painter.drawLine(44, 42, 38, 46); break;
    // Part 1 is already tinted above, and -1, which the relief box passes, gives the plain sketch
    // without any highlight.
    default: break;
  }
  // Painting has to be finished before the label takes its copy of the pixmap.
  painter.end();
  auto* label = new QLabel(parent);
  label->setPixmap(picture);
  return label;
}

}  // namespace

// The order of the steps matters. The vertical layout must exist before the two build methods,
// which append their boxes to it. The controls must exist before bind_settings hands them to the
// bindings, and the buttons are searched for once all of them have been created.
TSurfOpsForm::TSurfOpsForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("3-D Surface Options"), QStringLiteral("SurfOpsForm"), 1030) {
  auto* layout = new QVBoxLayout(this);
  auto* relief = new QGroupBox(QStringLiteral("Flat vs. Relief"), this);
  auto* relief_layout = new QHBoxLayout(relief);
  Flat = new QRadioButton(QStringLiteral("Flat"), relief);
  Relief = new QRadioButton(QStringLiteral("Relief"), relief);
  Elevation_Label = new QLabel(QStringLiteral("Elevation:"), relief);
  Elevation = new TOptionRealEdit(2, false, relief);
  relief_layout->addWidget(Flat);
  relief_layout->addWidget(Relief);
  relief_layout->addWidget(Elevation_Label);
  relief_layout->addWidget(Elevation);
  relief_layout->addWidget(skirt_picture(relief, -1));
  layout->addWidget(relief);
  build_perimeter(this);
  build_faulting(this);
  Finish_Layout();
  bind_settings();
  // The search is recursive, so it also finds the buttons nested in the group boxes and in the
  // stacked fault pages. A radio button added later in one of the build methods is connected
  // without further code.
  for (QRadioButton* button : findChildren<QRadioButton*>())
    connect(button, &QRadioButton::clicked, this, &TSurfOpsForm::update_form);
  // The clicked signal comes from a user's click and not from setChecked, so the first state has
  // to be applied by hand.
  update_form();
}

// Needs a parent that already has a box layout, since the finished group is appended to it through
// a cast. Fills Skirt_Groups and Skirt_Pictures, six entries each, in caption order.
void TSurfOpsForm::build_perimeter(QWidget* parent) {
  auto* perimeter = new QGroupBox(QStringLiteral("Perimeter"), parent);
  auto* grid = new QGridLayout(perimeter);
  Skirt = new QRadioButton(QStringLiteral("Skirt"), perimeter);
  No_Skirt = new QRadioButton(QStringLiteral("No Skirt"), perimeter);
  grid->addWidget(Skirt, 0, 0);
  grid->addWidget(No_Skirt, 0, 1);
  // The groups are laid out three to a row below the Skirt buttons: index 4 goes to row 1 + 4 / 3
  // = 2, column 4 % 3 = 1.
  for (int i = 0; i < 6; ++i) {
    auto* group = new QGroupBox(QString::fromLatin1(skirt_captions[i]), perimeter);
    Skirt_Groups.push_back(group);
    grid->addWidget(group, 1 + i / 3, i % 3);
  }
  // Fills a group with two alternative buttons and its sketch, and returns the grid so that the
  // caller can add more. Column 1 stays free for a control beside either button. The buttons have
  // the group box as parent, which makes them exclusive within that group only. Each call appends
  // one sketch, so the calls must follow the group order, with group 3 adding its own in between.
  auto pair_group = [this](int index, const QString& yes, const QString& no, QRadioButton*& first,
                           QRadioButton*& second) {
    QGroupBox* group = Skirt_Groups[index];
    auto* box = new QGridLayout(group);
    first = new QRadioButton(yes, group);
    second = new QRadioButton(no, group);
    box->addWidget(first, 0, 0);
    box->addWidget(second, 1, 0);
    QLabel* picture = skirt_picture(group, index);
    Skirt_Pictures.push_back(picture);
    box->addWidget(picture, 0, 2, 2, 1);
    return box;
  };
  QGridLayout* box = pair_group(0, QStringLiteral("Automatic"), QStringLiteral("Manual"), Auto_Base, Manual_Base);
  // Placed in row 1, next to Manual, the choice that makes it editable; the color buttons of the
  // next two groups sit in row 0, next to Filled.
  Base_Elevation = new TOptionRealEdit(2, false, Skirt_Groups[0]);
  box->addWidget(Base_Elevation, 1, 1);
  box = pair_group(1, QStringLiteral("Filled"), QStringLiteral("No Filling"), Side_Filled, Side_Empty);
  Side_Color = new TovColorButton(Skirt_Groups[1]);
  box->addWidget(Side_Color, 0, 1);
  box = pair_group(2, QStringLiteral("Filled"), QStringLiteral("No Filling"), Base_Filled, Base_Empty);
  Base_Color = new TovColorButton(Skirt_Groups[2]);
  box->addWidget(Base_Color, 0, 1);

  // The edges have no on/off pair, so this group is put together by hand.
  QGroupBox* edges = Skirt_Groups[3];
  auto* edge_box = new QGridLayout(edges);
  Edge_Color_Label = new QLabel(QStringLiteral("Color:"), edges);
  Edge_Color = new TovColorButton(edges);
  Upper_Perimeter = new QCheckBox(QStringLiteral("Upper Perimeter"), edges);
  Corners = new QCheckBox(QStringLiteral("Corners"), edges);
  Basal_Perimeter = new QCheckBox(QStringLiteral("Basal Perimeter"), edges);
  Edge_Radius_Label = new QLabel(QStringLiteral("Radius:"), edges);
  Edge_Radius = new TOptionRealEdit(3, true, edges);
  edge_box->addWidget(Edge_Color_Label, 0, 0);
  edge_box->addWidget(Edge_Color, 0, 1);
  edge_box->addWidget(Upper_Perimeter, 1, 0, 1, 2);
  edge_box->addWidget(Corners, 2, 0, 1, 2);
  edge_box->addWidget(Basal_Perimeter, 3, 0, 1, 2);
  edge_box->addWidget(Edge_Radius_Label, 4, 0);
  edge_box->addWidget(Edge_Radius, 4, 1);
  QLabel* picture = skirt_picture(edges, 3);
  // Keeps the sketch at index 3; without this entry the pictures of groups 4 and 5 would move down
  // one place and update_form would read past the end of the list.
  Skirt_Pictures.push_back(picture);
  edge_box->addWidget(picture, 0, 2, 5, 1);

  box = pair_group(4, QStringLiteral("With Dividers"), QStringLiteral("No Dividers"), With_Dividers, No_Dividers);
  Divider_Color_Label = new QLabel(QStringLiteral("Color:"), Skirt_Groups[4]);
  Divider_Color = new TovColorButton(Skirt_Groups[4]);
  Divider_Radius_Label = new QLabel(QStringLiteral("Radius:"), Skirt_Groups[4]);
  Divider_Radius = new TOptionRealEdit(3, true, Skirt_Groups[4]);
  box->addWidget(Divider_Color_Label, 2, 0);
  box->addWidget(Divider_Color, 2, 1);
  box->addWidget(Divider_Radius_Label, 3, 0);
  box->addWidget(Divider_Radius, 3, 1);
  box = pair_group(5, QStringLiteral("Beveled"), QStringLiteral("No Beveling"), Beveled, No_Bevel);
  Bevel_Offset_Label = new QLabel(QStringLiteral("Offset:"), Skirt_Groups[5]);
  Bevel_Offset = new TOptionRealEdit(3, false, Skirt_Groups[5]);
  box->addWidget(Bevel_Offset_Label, 2, 0);
  box->addWidget(Bevel_Offset, 2, 1);
  // The static cast is unchecked and relies on the parent's layout being a QBoxLayout, as the
  // constructor's QVBoxLayout is.
  static_cast<QBoxLayout*>(parent->layout())->addWidget(perimeter);
}

// Like build_perimeter, needs the parent's box layout in place. The options to the right of the
// buttons are a stack of three pages, of which update_form shows one.
void TSurfOpsForm::build_faulting(QWidget* parent) {
  auto* faulting = new QGroupBox(QStringLiteral("Faulting"), parent);
  auto* grid = new QGridLayout(faulting);
  Show_Faults = new QRadioButton(QStringLiteral("Show Faults"), faulting);
  No_Faults = new QRadioButton(QStringLiteral("No Faults"), faulting);
  Panels = new QRadioButton(QStringLiteral("Panels"), faulting);
  Polylines = new QRadioButton(QStringLiteral("Polylines"), faulting);
  // Two separate choices in one box.
  for (QRadioButton* button : {Show_Faults, No_Faults, Panels, Polylines}) button->setAutoExclusive(false);
  // Panels and Polylines are not grouped here but in bind_settings, after their stored state has
  // been applied.
  Group_Radio_Buttons({Show_Faults, No_Faults});
  grid->addWidget(Show_Faults, 0, 0);
  grid->addWidget(No_Faults, 1, 0);
  grid->addWidget(Panels, 0, 1);
  grid->addWidget(Polylines, 1, 1);
  FaultOptions = new QStackedWidget(faulting);
  grid->addWidget(FaultOptions, 0, 2, 3, 1);

  // The polyline controls are made by the fault options form's code. The returned pointers are
  // kept as members because the bindings and update_form address the controls one by one.
  const TFaultPolylineBox polyline = Make_Fault_Polyline_Box(FaultOptions);
  Polyline_Page = polyline.Group;
  Line_Color_Label = polyline.Color_Label;
  Line_Color = polyline.Color;
  Line_Width_Label = polyline.Width_Label;
  Line_Width = polyline.Width;
  Line_Offset_Label = polyline.Offset_Label;
  Line_Offset = polyline.Offset;

  Panel_Page = new QGroupBox(QStringLiteral("Panel Options"), FaultOptions);
  auto* panels = new QGridLayout(Panel_Page);
  Panel_Color_Label = new QLabel(QStringLiteral("Panel Color:"), Panel_Page);
  Panel_Color = new TovColorButton(Panel_Page);
  Height_Automatic = new QRadioButton(QStringLiteral("Automatic"), Panel_Page);
  Height_Manual = new QRadioButton(QStringLiteral("Manual"), Panel_Page);
  Upper_Label = new QLabel(QStringLiteral("Upper Offset:"), Panel_Page);
  Upper_Offset = new TOptionRealEdit(6, false, Panel_Page);
  Lower_Label = new QLabel(QStringLiteral("Lower Offset:"), Panel_Page);
  Lower_Offset = new TOptionRealEdit(6, false, Panel_Page);
  panels->addWidget(Panel_Color_Label, 0, 0);
  panels->addWidget(Panel_Color, 0, 1);
  panels->addWidget(new QLabel(QStringLiteral("Vertical Dimensions:"), Panel_Page), 1, 0);
  panels->addWidget(Height_Automatic, 1, 1);
  panels->addWidget(Height_Manual, 2, 1);
  panels->addWidget(Upper_Label, 3, 0);
  panels->addWidget(Upper_Offset, 3, 1);
  panels->addWidget(Lower_Label, 4, 0);
  panels->addWidget(Lower_Offset, 4, 1);

  // Stands in for the option pages while faults are off, so the stack has something to show in
  // that state too.
  Disabled_Page = new QWidget(FaultOptions);
  (new QVBoxLayout(Disabled_Page))->addWidget(new QLabel(QStringLiteral("Faults Disabled"), Disabled_Page));
  FaultOptions->addWidget(Polyline_Page);
  FaultOptions->addWidget(Panel_Page);
  FaultOptions->addWidget(Disabled_Page);
  static_cast<QBoxLayout*>(parent->layout())->addWidget(faulting);
}

// Ties each control to its key. All the controls must exist by now, and a new option needs its
// entry here as well as its line in save_ocl_commands.
void TSurfOpsForm::bind_settings() {
  Bindings.Radio_Pair(Flat, Relief, surface_section, "FLAT_SURFACE");
  Bindings.Real(Elevation, surface_section, "FLAT_SURFACE_ELEVATION");
  Bindings.Radio_Pair(Show_Faults, No_Faults, surface_section, "PLOT_3D_FAULTS");
  // The style is a number and not a yes/no value, so it needs its own load and store functions
  // instead of a radio pair.
  Bindings.Custom(
      [this] {
        const int style = GetVarInt(surface_section, "3D_FAULT_STYLE", 0);
        // Style 1 selects Polylines and 2 selects Panels. Another value, such as the default 0,
        // passes nullptr, so neither button is picked.
        Check_Only({Polylines, Panels}, style == 1 ? Polylines : style == 2 ? Panels : nullptr);
        Group_Radio_Buttons({Polylines, Panels});
      },
      [this] { SetVarInt(surface_section, "3D_FAULT_STYLE", Polylines->isChecked() ? 1 : 2); });
  Bindings.Color(Line_Color, surface_section, "3D_FAULT_LINE_COLOR");
  Bindings.Spin(Line_Width, surface_section, "3D_FAULT_LINE_WIDTH");
  Bindings.Real(Line_Offset, surface_section, "3D_FAULT_LINE_VERTICAL_OFFSET");
  Bindings.Color(Panel_Color, surface_section, "3D_FAULT_PANEL_COLOR");
  Bindings.Radio_Pair(Height_Automatic, Height_Manual, surface_section, "3D_PANEL_HEIGHT_AUTOMATIC");
  Bindings.Real(Upper_Offset, surface_section, "3D_PANEL_HEIGHT_UPPER_OFFSET");
  Bindings.Real(Lower_Offset, surface_section, "3D_PANEL_HEIGHT_LOWER_OFFSET");
  Bindings.Radio_Pair(Skirt, No_Skirt, surface_section, "SKIRT");
  Bindings.Radio_Pair(Auto_Base, Manual_Base, surface_section, "SKIRT_AUTOBASE");
  Bindings.Real(Base_Elevation, surface_section, "SKIRT_BASE_ELEVATION");
  Bindings.Radio_Pair(Side_Filled, Side_Empty, surface_section, "SKIRT_FILL_BACKGROUND");
  Bindings.Color(Side_Color, surface_section, "SKIRT_BACKGROUND_COLOR");
  Bindings.Radio_Pair(Base_Filled, Base_Empty, surface_section, "SKIRT_FILL_BASE");
  Bindings.Color(Base_Color, surface_section, "SKIRT_BASE_COLOR");
  Bindings.Color(Edge_Color, surface_section, "SKIRT_FRAME_COLOR");
  Bindings.Check(Corners, surface_section, "SKIRT_FRAME_CORNERS");
  Bindings.Check(Upper_Perimeter, surface_section, "SKIRT_FRAME_TOP");
  Bindings.Check(Basal_Perimeter, surface_section, "SKIRT_FRAME_BASE");
  Bindings.Real(Edge_Radius, surface_section, "SKIRT_FRAME_RADIUS");
  Bindings.Radio_Pair(With_Dividers, No_Dividers, surface_section, "SKIRT_DIVIDERS");
  Bindings.Color(Divider_Color, surface_section, "SKIRT_DIVIDER_COLOR");
  Bindings.Real(Divider_Radius, surface_section, "SKIRT_DIVIDER_RADIUS");
  Bindings.Radio_Pair(Beveled, No_Bevel, surface_section, "SKIRT_BEVEL");
  Bindings.Real(Bevel_Offset, surface_section, "SKIRT_BEVEL_OFFSET");
}

// Derives the state of the dependent controls from the radio buttons alone and changes neither a
// button's choice nor a setting, so it can be run again at will. Color buttons are hidden when
// they don't apply, while labels, edits and buttons are grayed.
void TSurfOpsForm::update_form() {
  const bool flat = Flat->isChecked();
  Elevation_Label->setEnabled(flat);
  Elevation->setEnabled(flat);

  const bool faults = Show_Faults->isChecked(), lines = Polylines->isChecked(), panels = Panels->isChecked();
  // Faults switched off win over the style. With faults on and no style chosen, the panel page
  // appears with its controls disabled.
  FaultOptions->setCurrentWidget(!faults ? Disabled_Page : lines ? Polyline_Page : Panel_Page);
  // Disabling leaves the check mark alone, so the chosen style is still there when faults are
  // shown again.
  Panels->setEnabled(faults);
  Polylines->setEnabled(faults);
  for (QWidget* control : std::initializer_list<QWidget*>{Line_Color_Label, Line_Width_Label, Line_Offset_Label,
                                                          Line_Width, Line_Offset})
    control->setEnabled(lines);
  Line_Color->setVisible(lines);
  Panel_Color_Label->setEnabled(panels);
  Panel_Color->setVisible(panels);
  Height_Automatic->setEnabled(panels);
  Height_Manual->setEnabled(panels);
  // The offsets need both the panel style and Manual: with Polylines chosen they stay disabled
  // even if Manual is checked.
  const bool manual = panels && Height_Manual->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{Upper_Label, Upper_Offset, Lower_Label, Lower_Offset})
    control->setEnabled(manual);

  const bool skirt = Skirt->isChecked();
  // One index walks the groups, captions and pictures, which is why the build order has to match.
  // This runs before the finer rules below, each of which tests the skirt again together with its
  // own button.
  for (std::size_t i = 0; i < Skirt_Groups.size(); ++i) {
    Enable_Captioned_Group(Skirt_Groups[i], QString::fromLatin1(skirt_captions[i]), skirt);
    Skirt_Pictures[i]->setVisible(skirt);
  }
  Edge_Color->setVisible(skirt);
  // With the skirt on and Automatic chosen the edit is disabled; it takes input only when Skirt
  // and Manual are both checked.
  Base_Elevation->setEnabled(skirt && Manual_Base->isChecked());
  Side_Color->setVisible(skirt && Side_Filled->isChecked());
  Base_Color->setVisible(skirt && Base_Filled->isChecked());
  const bool dividers = skirt && With_Dividers->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{Divider_Color_Label, Divider_Radius_Label, Divider_Radius})
    control->setEnabled(dividers);
  Divider_Color->setVisible(dividers);
  const bool bevel = skirt && Beveled->isChecked();
  Bevel_Offset_Label->setEnabled(bevel);
  Bevel_Offset->setEnabled(bevel);
}

// Appends the settings as lines to the list, with each switch ahead of the values that depend on
// it. A condition passed along with a key tells whether that value matters in the dialog's present
// state. The early returns test include_all themselves, so a full listing runs through to the last
// key.
void TSurfOpsForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, surface_section, include_all);
  line("FLAT_SURFACE");
  line("FLAT_SURFACE_ELEVATION", Flat->isChecked());
  // BOOLEAN_COLORS has no control in this dialog, yet it is listed with the other surface
  // settings.
  line.Keys({"BOOLEAN_COLORS", "PLOT_3D_FAULTS", "SKIRT"});
  if (!include_all && No_Skirt->isChecked()) return;
  line("SKIRT_AUTOBASE");
  // The same rule update_form uses for enabling: the elevation counts only with Manual, as the
  // fill colors below count only with Filled.
  line("SKIRT_BASE_ELEVATION", Manual_Base->isChecked());
  line("SKIRT_FILL_BACKGROUND");
  line("SKIRT_BACKGROUND_COLOR", Side_Filled->isChecked());
  line("SKIRT_FILL_BASE");
  line("SKIRT_BASE_COLOR", Base_Filled->isChecked());
  line.Keys({"SKIRT_FRAME_COLOR", "SKIRT_FRAME_CORNERS", "SKIRT_FRAME_TOP", "SKIRT_FRAME_BASE", "SKIRT_FRAME_RADIUS",
             "SKIRT_DIVIDERS"});
  // One condition covers both keys, since color and radius have no meaning without dividers.
  line.Keys({"SKIRT_DIVIDER_COLOR", "SKIRT_DIVIDER_RADIUS"}, With_Dividers->isChecked());
  line("SKIRT_BEVEL");
  line("SKIRT_BEVEL_OFFSET", Beveled->isChecked());
  line("3D_FAULT_STYLE");
  line.Keys({"3D_FAULT_LINE_COLOR", "3D_FAULT_LINE_WIDTH", "3D_FAULT_LINE_VERTICAL_OFFSET"}, Polylines->isChecked());
  if (!include_all && !Panels->isChecked()) return;
  line.Keys({"3D_FAULT_PANEL_COLOR", "3D_PANEL_HEIGHT_AUTOMATIC"});
  // With panels at automatic height a short listing ends after 3D_PANEL_HEIGHT_AUTOMATIC, and the
  // two offsets are left out.
  if (!include_all && !Height_Manual->isChecked()) return;
  line.Keys({"3D_PANEL_HEIGHT_UPPER_OFFSET", "3D_PANEL_HEIGHT_LOWER_OFFSET"});
}

// Builds the dialog without an owner and never executes it. It is needed because the conditions of
// the listing are read from its buttons.
void Surface_Options_OCL_Commands(std::vector<std::string>& list, bool include_all) {
  TSurfOpsForm dialog(nullptr);
  dialog.save_ocl_commands(list, include_all);
}

namespace {

// The node's form: the dialog, and for a listing the surface lines followed
// by the fault display options' lines.
class TSurfaceOptionsNodeForm : public ISpecialOptionsForm {
 public:
  // A new dialog is built for each call and destroyed when exec returns, so no control state is
  // carried over from one showing to the next.
  void Show_Modal() override {
    TSurfOpsForm dialog(nullptr);
    dialog.exec();
  }
  void save_ocl_commands(std::vector<std::string>& list, bool include_all) override {
    Surface_Options_OCL_Commands(list, include_all);
    Fault_Options_OCL_Commands(list, include_all);
  }
};

}  // namespace

// Has to run before the form is requested by this name. The factory ignores the request's details
// and returns a new object that the caller owns; the dialog itself is built only when one of that
// object's methods is called.
void Install_Surface_Options_Dialog() {
  Register_Special_Options_Form("SURFACE_OPTIONS", [](const TSpecialFormRequest&) {
    return std::unique_ptr<ISpecialOptionsForm>(new TSurfaceOptionsNodeForm);
  });
}
