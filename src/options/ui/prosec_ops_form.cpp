/*
 * Builds the tabbed dialog for the annotation around a profile or section, with a small schematic
 * preview beside the tabs. The constructor makes each control and binds it to a key of one
 * settings section, so that loading and storing go through Bindings. Nine of the tabs carry a
 * check, held in Checks and switched by clicking the tab. Tab clicks, most radio buttons, the axis
 * captions and the line sample lead to update_form(), which enables the controls that apply and
 * ends by redrawing the preview. save_ocl_commands() writes script lines for the same keys,
 * choosing the dependent ones by the dialog's current checks and buttons.
 */
#include "options/ui/prosec_ops_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "graphics_tables/canvas.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "options/ui/project_dimensions_form.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

// Both the bindings and the script lines use this section, so a key has one home whichever way it
// is written.
const char* const prosec_section = "PROFILE_OPTIONS";

// Captions, keys, Checks and Check_Sheets share one index. The constructor fills them by number
// but lays out the pages by TCheck name, so the order here must match that enumeration: a swapped
// entry would put a page's controls under another tab's caption and key.
const char* const perimeter_tab_captions[] = {"Title",
                                      "Endpoint Labels",
                                      "Vertex Coordinates",
                                      "Tick Marks at Panel Edges",
                                      "Horizontal Line Along Top",
                                      "Vertical Lines at Panel Edges",
                                      "Vertical Axes Annotation",
                                      "Horizontal Reference Lines",
                                      "Horizontal Axis Annotation"};
// Each key stores the on or off state of the tab at the same index in the captions above, for
// example index 3, "Tick Marks at Panel Edges", with PLOT_TICKS.
const char* const perimeter_tab_keys[] = {"PLOT_TITLE",         "PLOT_LABELS",       "PLOT_COORDINATES",
                                  "PLOT_TICKS",         "PLOT_TOP_LINE",     "PLOT_PANEL_EDGES",
                                  "PLOT_VERTICAL_AXES", "PLOT_HORIZONTAL_REFERENCE_LINES", "PLOT_HORIZONTAL_AXIS"};

// The label is fixed to this size and draw_preview() makes its picture as large as the label, so
// the picture fills it without scaling.
constexpr int preview_width = 241, preview_height = 240;
// The color's low byte is red: 0x00FFFF has red and green full and blue zero, which gives yellow.
constexpr TColor band_yellow = 0x00FFFF, band_green = 0x008000;

}  // namespace

// Builds the pages in tab order, binding each control as it is made, and connects the redraw
// signals only when all of them exist. update_form() touches controls of nearly every page, so
// nothing may call it before the last page is built.
TProSecOpsForm::TProSecOpsForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Perimeter Annotation Options"), QStringLiteral("ProSecOpsForm"), 1110) {
  const std::string s = prosec_section;
  // Makes a number field and binds it in one step, so a field made this way cannot be left out of
  // loading and storing. The parent must be the page or group whose rows will hold the field. Two
  // decimals unless the caller asks otherwise.
  auto real = [this](QWidget* parent, const std::string& key, int decimals = 2) {
    auto* edit = new TOptionRealEdit(decimals, false, parent);
    Bindings.Real(edit, prosec_section, key);
    return edit;
  };
  auto text = [this](QWidget* parent, const std::string& key) {
    auto* edit = new QLineEdit(parent);
    Bindings.Text(edit, prosec_section, key);
    return edit;
  };
  // The spin range limits a count of decimals to 0 through 10.
  auto decimals = [this](QWidget* parent, const std::string& key) {
    QSpinBox* spin = Make_Spin_Edit(parent, 0, 10);
    Bindings.Spin(spin, prosec_section, key);
    return spin;
  };

  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  PC1 = new TPageControl(this);
  columns->addWidget(PC1, 1);
  auto* side = new QVBoxLayout;
  Preview = new QLabel(this);
  Preview->setFixedSize(preview_width, preview_height);
  side->addWidget(Preview);
  side->addStretch();
  columns->addLayout(side);
  layout->addLayout(columns);

  // The first and the last sheet have no check. They stay out of Check_Sheets, and a click on a
  // tab cannot switch them off.
  Exaggeration_Sheet = PC1->Add_Sheet(QStringLiteral("Intended Vertical Exaggeration"));
  for (int i = 0; i < 9; ++i) {
    Check_Sheets[i] = PC1->Add_Sheet(QString::fromLatin1(perimeter_tab_captions[i]), Check_Tab_Off_Image);
    // The binding works on the flag in Checks as well as on the tab. The rest of the dialog reads
    // the flag and never asks the tab.
    Bindings.Check_Tab(Check_Sheets[i], Checks[i], s, perimeter_tab_keys[i]);
  }
  Elevation_Sheet = PC1->Add_Sheet(QStringLiteral("Elevation Range"));
  connect(PC1, &TPageControl::MouseDown, this, &TProSecOpsForm::PC1_Mouse_Down);

  Exaggeration = TCaptionedRows(Exaggeration_Sheet).add("Exaggeration Factor:", real(Exaggeration_Sheet, "VERTICAL_EXAGGERATION"));
  {
    TCaptionedRows rows(Check_Sheets[Title]);
    // A null caption gives the field a row without a label; the tab's own caption already says
    // what it is.
    Title_Edit = rows.add(nullptr, text(Check_Sheets[Title], "TITLE"));
    Title_Size = rows.add("Size:", real(Check_Sheets[Title], "TITLE_SIZE"));
  }
  {
    TCaptionedRows rows(Check_Sheets[Endpoint_Labels]);
    Left_Label = rows.add("Left Label:", text(Check_Sheets[Endpoint_Labels], "LEFT_LABEL"));
    Right_Label = rows.add("Right Label:", text(Check_Sheets[Endpoint_Labels], "RIGHT_LABEL"));
    Label_Size = rows.add("Size:", real(Check_Sheets[Endpoint_Labels], "LABEL_SIZE"));
  }
  {
    TCaptionedRows rows(Check_Sheets[Coordinates]);
    Coordinate_Size = rows.add("Size:", real(Check_Sheets[Coordinates], "COORDINATE_SIZE"));
    Coordinate_Decimals = rows.add("Decimals:", decimals(Check_Sheets[Coordinates], "COORDINATE_DECIMALS"));
  }
  Tick_Size = TCaptionedRows(Check_Sheets[Ticks]).add("Size:", real(Check_Sheets[Ticks], "TICK_SIZE"));
  // These two pages have no settings beyond the check on their tab, so they get an empty layout
  // and update_form() has nothing to enable on them.
  for (TCheck empty : {Top_Line, Panel_Edges}) new QVBoxLayout(Check_Sheets[empty]);

  // Vertical axes.
  {
    QWidget* page = Check_Sheets[Vertical_Axes];
    auto* grid = new QGridLayout(page);
    V_Dimensions = new QGroupBox(QStringLiteral("Dimensions"), page);
    TCaptionedRows dimensions(V_Dimensions);
    V_Tick_Size = dimensions.add("Tick Marks:", real(V_Dimensions, "VERTICAL_AXIS_TICK_SIZE"));
    V_Label_Size = dimensions.add("Labels:", real(V_Dimensions, "VERTICAL_AXIS_LABEL_SIZE"));
    grid->addWidget(V_Dimensions, 0, 0);
    // Radio_Pair_Group makes the two buttons and hands them back through the pointers passed in,
    // so the pointers can be used only after this call.
    V_Intervals = Radio_Pair_Group(page, "Vertical (Y) Intervals", V_Automatic_Intervals, "Automatic", V_Manual_Intervals,
                             "Manual");
    // The fields sit in a panel of their own inside the group. That lets update_form() turn them
    // off for automatic intervals while the radio buttons beside them stay usable.
    V_Interval_Panel = new QWidget(V_Intervals);
    TCaptionedRows intervals(V_Interval_Panel);
    Y_Tick_Interval = intervals.add("Tick Marks:", real(V_Interval_Panel, "Y_TICK_INTERVAL"));
    Y_Label_Interval = intervals.add("Labels:", real(V_Interval_Panel, "Y_LABEL_INTERVAL"));
    V_Intervals->layout()->addWidget(V_Interval_Panel);
    // The first button is the one the key describes: MANUAL_Y_INTERVALS is true when Manual is
    // chosen. Swapping the two arguments would invert the stored meaning.
    Bindings.Radio_Pair(V_Manual_Intervals, V_Automatic_Intervals, s, "MANUAL_Y_INTERVALS");
    grid->addWidget(V_Intervals, 0, 1);
    V_Decimals = Radio_Pair_Group(page, "Decimal Places", V_Automatic_Decimals, "Automatic", V_Manual_Decimals, "Manual");
    V_Decimals_Panel = new QWidget(V_Decimals);
    V_Decimals_Spin = TCaptionedRows(V_Decimals_Panel).add("Tick Marks:", decimals(V_Decimals_Panel, "VERTICAL_DECIMALS"));
    V_Decimals->layout()->addWidget(V_Decimals_Panel);
    Bindings.Radio_Pair(V_Manual_Decimals, V_Automatic_Decimals, s, "MANUAL_VERTICAL_DECIMALS");
    grid->addWidget(V_Decimals, 1, 0);
    V_Label_Angle = Radio_Pair_Group(page, "Label Angle", V_Parallel_Labels, "Parallel To Axis", V_Perpendicular_Labels,
                               "Perpendicular To Axis");
    Bindings.Radio_Pair(V_Parallel_Labels, V_Perpendicular_Labels, s, "VERTICAL_AXIS_PARALLEL_LABELS");
    grid->addWidget(V_Label_Angle, 1, 1);
    auto* caption = new QGroupBox(QStringLiteral("Caption"), page);
    TCaptionedRows caption_rows(caption);
    V_Caption = caption_rows.add(nullptr, text(caption, "VERTICAL_AXES_CAPTION"));
    V_Caption_Size = caption_rows.add("Font Size:", real(caption, "VERTICAL_AXES_CAPTION_SIZE"));
    // The angle choice is a group nested in the caption's rows, so it takes a row of its own
    // without a caption.
    caption_rows.widget(Radio_Pair_Group(caption, "Caption Angle", Caption_Parallel, "Parallel To Axis",
                                   Caption_Perpendicular, "Perpendicular To Axis"));
    Bindings.Radio_Pair(Caption_Parallel, Caption_Perpendicular, s, "CAPTION_PARALLEL");
    grid->addWidget(caption, 2, 0, 1, 2);
  }
  // Reference lines.
  {
    QWidget* page = Check_Sheets[Reference_Lines];
    auto* column = new QVBoxLayout(page);
    R_Intervals = Radio_Pair_Group(page, "Vertical (Y) Intervals", R_Automatic, "Automatic", R_Manual, "Manual");
    R_Interval = real(R_Intervals, "HORIZONTAL_REFERENCE_LINES_INTERVAL");
    R_Intervals->layout()->addWidget(R_Interval);
    // This key names the automatic choice, so the automatic button comes first here, the other way
    // round from the interval pairs of the axes.
    Bindings.Radio_Pair(R_Automatic, R_Manual, s, "HORIZONTAL_REFERENCE_LINES_AUTOMATIC");
    column->addWidget(R_Intervals);
    R_Line_Style = new QGroupBox(QStringLiteral("Line Style"), page);
    // The sample and the binding below are given the same line type member, so the style shown and
    // the style stored belong to one setting.
    R_Sample = new TLineSample(Horizontal_Reference_Lines_Ltype, R_Line_Style);
    R_Sample->setMinimumSize(80, 20);
    // A new line style reaches the preview by the same route as the other changes.
    R_Sample->OnChanged = [this] { update_form(); };
    (new QVBoxLayout(R_Line_Style))->addWidget(R_Sample);
    Bind_Line_Type(Bindings, Horizontal_Reference_Lines_Ltype, s, "HORIZONTAL_REFERENCE_LINES_LTYPE");
    column->addWidget(R_Line_Style);
    R_Sequence = Radio_Pair_Group(page, "Plotting Sequence", R_Background, "Background", R_Foreground, "Foreground");
    Bindings.Radio_Pair(R_Background, R_Foreground, s, "HORIZONTAL_REFERENCE_LINES_BACKGROUND");
    column->addWidget(R_Sequence);
    column->addStretch();
  }
  // Horizontal axis.
  {
    QWidget* page = Check_Sheets[Horizontal_Axis];
    auto* grid = new QGridLayout(page);
    H_Dimensions = new QGroupBox(QStringLiteral("Dimensions"), page);
    TCaptionedRows dimensions(H_Dimensions);
    H_Tick_Size = dimensions.add("Tick Marks:", real(H_Dimensions, "HORIZONTAL_AXIS_TICK_SIZE"));
    H_Label_Size = dimensions.add("Labels:", real(H_Dimensions, "HORIZONTAL_AXIS_LABEL_SIZE"));
    grid->addWidget(H_Dimensions, 0, 0);
    H_Intervals = Radio_Pair_Group(page, "Horizontal (X) Intervals", H_Automatic_Intervals, "Automatic",
                             H_Manual_Intervals, "Manual");
    H_Interval_Panel = new QWidget(H_Intervals);
    TCaptionedRows intervals(H_Interval_Panel);
    X_Tick_Interval = intervals.add("Tick Marks:", real(H_Interval_Panel, "X_TICK_INTERVAL"));
    X_Label_Interval = intervals.add("Labels:", real(H_Interval_Panel, "X_LABEL_INTERVAL"));
    H_Intervals->layout()->addWidget(H_Interval_Panel);
    Bindings.Radio_Pair(H_Manual_Intervals, H_Automatic_Intervals, s, "MANUAL_X_INTERVALS");
    grid->addWidget(H_Intervals, 0, 1);
    // In a button caption Qt takes a single ampersand as a shortcut mark; the doubled one shows as
    // one plain ampersand.
    H_Style = Radio_Pair_Group(page, "Style (Profiles Only)", Single_Axis, "Single Axis (X = Distance From Start)",
                         Dual_Axis, "Dual Axis (X && Y Coordinates)");
    // True stands for the dual axis. The choice changes neither the enabled controls nor the
    // preview, which is why these two buttons are left out of the redraw connections below.
    Bindings.Radio_Pair(Dual_Axis, Single_Axis, s, "INCLUDE_Y_AXIS");
    grid->addWidget(H_Style, 1, 0, 1, 2);
    H_Decimals = Radio_Pair_Group(page, "Decimal Places", H_Automatic_Decimals, "Automatic", H_Manual_Decimals, "Manual");
    H_Decimals_Panel = new QWidget(H_Decimals);
    H_Decimals_Spin = TCaptionedRows(H_Decimals_Panel).add("Decimals:", decimals(H_Decimals_Panel, "HORIZONTAL_DECIMALS"));
    H_Decimals->layout()->addWidget(H_Decimals_Panel);
    Bindings.Radio_Pair(H_Manual_Decimals, H_Automatic_Decimals, s, "MANUAL_HORIZONTAL_DECIMALS");
    grid->addWidget(H_Decimals, 2, 0);
    H_Label_Angle = Radio_Pair_Group(page, "Label Angle", H_Parallel_Labels, "Parallel To Axis", H_Perpendicular_Labels,
                               "Perpendicular To Axis");
    Bindings.Radio_Pair(H_Parallel_Labels, H_Perpendicular_Labels, s, "HORIZONTAL_AXIS_PARALLEL_LABELS");
    grid->addWidget(H_Label_Angle, 2, 1);
    auto* caption = new QGroupBox(QStringLiteral("Caption"), page);
    TCaptionedRows caption_rows(caption);
    H_Caption = caption_rows.add(nullptr, text(caption, "HORIZONTAL_AXIS_CAPTION"));
    H_Caption_Size = caption_rows.add("Font Size:", real(caption, "HORIZONTAL_AXIS_CAPTION_SIZE"));
    grid->addWidget(caption, 3, 0, 1, 2);
  }
  // Elevation range.
  {
    QWidget* page = Elevation_Sheet;
    auto* grid = new QGridLayout(page);
    grid->setAlignment(Qt::AlignTop);
    Output_Dimensions = new QRadioButton(QStringLiteral("Output Dimensions"), page);
    Output_Dimensions->setToolTip(QStringLiteral("Based on project dimensions."));
    Adjust_Output_Dimensions = new QPushButton(QStringLiteral("Adjust Output Dimensions"), page);
    Automatic_Range = new QRadioButton(QStringLiteral("Automatic"), page);
    Automatic_Range->setToolTip(QStringLiteral("Based on map extents."));
    Manual_Range = new QRadioButton(QStringLiteral("Manual"), page);
    Minimum_Label = new QLabel(QStringLiteral("Minimum Elevation:"), page);
    Maximum_Label = new QLabel(QStringLiteral("Maximum Elevation:"), page);
    // Elevations get nine decimals instead of the two that real() gives by default, so these
    // fields are made directly and bound further down.
    Minimum_Elevation = new TOptionRealEdit(9, false, page);
    Maximum_Elevation = new TOptionRealEdit(9, false, page);
    grid->addWidget(Output_Dimensions, 0, 0);
    grid->addWidget(Adjust_Output_Dimensions, 0, 1);
    grid->addWidget(Automatic_Range, 1, 0);
    grid->addWidget(Manual_Range, 2, 0);
    grid->addWidget(Minimum_Label, 3, 0);
    grid->addWidget(Minimum_Elevation, 3, 1);
    grid->addWidget(Maximum_Label, 4, 0);
    grid->addWidget(Maximum_Elevation, 4, 1);
    // A stored method none stands for checks none.
    Group_Radio_Buttons({Output_Dimensions, Automatic_Range, Manual_Range});
    // Three buttons share one number, which a radio pair cannot hold, so loading and storing are
    // written out: 0 is output dimensions, 1 automatic, 2 manual. The section name is captured by
    // value because the functions outlive the constructor's local string.
    Bindings.Custom(
        [this, s] {
          const int method = GetVarInt(s, "DIMENSION_METHOD", 0);
          Output_Dimensions->setChecked(method == 0);
          Automatic_Range->setChecked(method == 1);
          Manual_Range->setChecked(method == 2);
        },
        [this, s] {
          // The tests run in order and the last value needs none: with Automatic checked the first
          // fails, the second holds and 1 is stored.
          SetVarInt(s, "DIMENSION_METHOD", Output_Dimensions->isChecked() ? 0 : Automatic_Range->isChecked() ? 1 : 2);
        });
    Bindings.Real(Minimum_Elevation, s, "MINIMUM_ELEVATION");
    Bindings.Real(Maximum_Elevation, s, "MAXIMUM_ELEVATION");
    // The dialog is modal, so the click returns when it is closed. Nothing is redrawn afterwards,
    // as the preview is schematic and does not use the project's dimensions.
    connect(Adjust_Output_Dimensions, &QPushButton::clicked, this, [] { Show_Output_Dimensions_Dialog(); });
  }
  Finish_Layout();
  PC1->SetActivePage(Exaggeration_Sheet);
  // Every radio button but the axis style redraws.
  for (QRadioButton* button : findChildren<QRadioButton*>())
    if (button != Single_Axis && button != Dual_Axis)
      connect(button, &QRadioButton::clicked, this, &TProSecOpsForm::update_form);
  // The preview greys a caption while its field is empty, so typing the first character or
  // deleting the last must redraw. Unlike a button's clicked signal, textChanged also fires when
  // code sets the text.
  for (QLineEdit* caption : {V_Caption, H_Caption})
    connect(caption, &QLineEdit::textChanged, this, &TProSecOpsForm::update_form);
  // The clicked signal does not fire for buttons set by code, so the first enabled state and the
  // first picture need this call.
  update_form();
}

// Takes a mouse press on the tab row. Toggle_Check_Tab gets the position together with each flag
// and its sheet in turn, and one update after the loop covers whatever changed.
void TProSecOpsForm::PC1_Mouse_Down(int x, int y) {
  for (int i = 0; i < 9; ++i) Toggle_Check_Tab(x, y, Checks[i], Check_Sheets[i]);
  update_form();
}

// Brings the enabled state of the controls in line with the checks and radio buttons, then
// redraws. It derives everything afresh from the current state and keeps none of its own, so it
// can be called after any change and any number of times.
void TProSecOpsForm::update_form() {
  for (QWidget* control : std::initializer_list<QWidget*>{Title_Edit, Title_Size})
    control->setEnabled(Checks[Title]);
  for (QWidget* control : std::initializer_list<QWidget*>{Left_Label, Right_Label, Label_Size})
    control->setEnabled(Checks[Endpoint_Labels]);
  for (QWidget* control : std::initializer_list<QWidget*>{Coordinate_Size, Coordinate_Decimals})
    control->setEnabled(Checks[Coordinates]);
  Tick_Size->setEnabled(Checks[Ticks]);
  const bool vertical = Checks[Vertical_Axes];
  for (QWidget* group : std::initializer_list<QWidget*>{V_Dimensions, V_Intervals, V_Decimals, V_Label_Angle})
    group->setEnabled(vertical);
  // The fields need both the tab's check and the manual button. With the check on and Automatic
  // chosen, the group is enabled so that the choice can be changed, but this panel is not. Qt
  // keeps a widget that was disabled itself disabled when its parent is enabled again.
  V_Interval_Panel->setEnabled(vertical && V_Manual_Intervals->isChecked());
  V_Decimals_Panel->setEnabled(vertical && V_Manual_Decimals->isChecked());
  const bool reference = Checks[Reference_Lines];
  for (QWidget* group : std::initializer_list<QWidget*>{R_Intervals, R_Line_Style, R_Sequence})
    group->setEnabled(reference);
  // R_Interval stands directly in the group without a panel, so it is switched by itself.
  R_Interval->setEnabled(reference && R_Manual->isChecked());
  const bool horizontal = Checks[Horizontal_Axis];
  for (QWidget* group :
       std::initializer_list<QWidget*>{H_Dimensions, H_Intervals, H_Decimals, H_Label_Angle, H_Style})
    group->setEnabled(horizontal);
  H_Interval_Panel->setEnabled(horizontal && H_Manual_Intervals->isChecked());
  H_Decimals_Panel->setEnabled(horizontal && H_Manual_Decimals->isChecked());
  // The project's dimensions matter to this dialog only under the first method, so the button that
  // opens them follows it.
  Adjust_Output_Dimensions->setEnabled(Output_Dimensions->isChecked());
  const bool manual = Manual_Range->isChecked();
  // The labels are listed with their fields so that the captions grey out together with them.
  for (QWidget* control :
       std::initializer_list<QWidget*>{Minimum_Label, Minimum_Elevation, Maximum_Label, Maximum_Elevation})
    control->setEnabled(manual);
  draw_preview();
}

// Paints the schematic into a new picture and hands it to the label. Items that are switched off
// are still drawn, in a muted line type or silver text, so the picture shows where each would
// appear. Later items are painted over earlier ones, so the order of the calls matters.
void TProSecOpsForm::draw_preview() {
  // A new QPixmap has undefined content, so the clearing below must come before any drawing.
  QPixmap picture(Preview->size());
  QPainter painter(&picture);
  C.Canvas = &painter;
  // The schematic uses 300 units across, from -50 to 250, and 240 up, from -40 to 200. The section
  // itself fills 0 to 200 by 0 to 100, and the rest is room for axes, labels and captions. At 241
  // by 240 pixels a unit is about 0.8 pixel wide and 1 pixel high.
  C.Initialize(picture.width(), picture.height(), -50, 250, -40, 200);
  C.Clear(clBtnFaceColor, clBtnFaceColor);
  const LType on{psSolid, 1, clBlack};
  auto line = [&](bool enabled) { return enabled ? on : C.disabled_ltype; };
  auto text_color = [](bool enabled) { return enabled ? clBlack : clSilver; };
  // The painter returns its font as a constant reference, so a copy is changed and set again. The
  // size stays in force until the next call, which is why text of one size is drawn together.
  auto font_size = [&painter](int size) {
    QFont font = painter.font();
    font.setPointSize(size);
    painter.setFont(font);
  };

  // Eleven lines, at 0, 10 and so on to 100, come before the bands so that the bands lie over
  // them.
  for (int y = 0; y <= 100; y += 10) C.Line(line(Checks[Reference_Lines]), 0, y, 200, y);
  // A schematic section: four panels, each with a yellow band over a green
  // one, their edges sloping from panel edge to panel edge.
  const double upper[] = {90, 80, 85, 70, 75}, middle[] = {60, 55, 40, 45, 50}, lower[] = {20, 25, 15, 10, 20};
  for (int panel = 0; panel < 4; ++panel) {
    const double x0 = panel * 50.0, x1 = x0 + 50;
    // The corners run from lower left over the top to lower right. Five heights serve four panels,
    // because the right edge of one is the left edge of the next: panel 1 spans x 50 to 100, its
    // yellow band going from 55 up to 80 on the left and from 40 up to 85 on the right.
    C.Panel({x0, middle[panel]}, {x0, upper[panel]}, {x1, upper[panel + 1]}, {x1, middle[panel + 1]}, band_yellow);
    C.Panel({x0, lower[panel]}, {x0, middle[panel]}, {x1, middle[panel + 1]}, {x1, lower[panel + 1]}, band_green);
  }
  // Five lines at 0, 50, 100, 150 and 200 fall on the panel edges, drawn after the bands so that
  // they stay visible.
  for (int x = 0; x <= 200; x += 50) C.Line(line(Checks[Panel_Edges]), x, 0, x, 100);
  // The top line runs 5 units above the section's upper limit of 100, and the ticks drawn next
  // rise from it to 120.
  C.Line(line(Checks[Top_Line]), 0, 105, 200, 105);
  for (int x = 0; x <= 200; x += 50) C.Line(line(Checks[Ticks]), x, 105, x, 120);
  font_size(6);
  // Fixed sample numbers, one pair for each panel edge; they do not come from the project.
  const char* const eastings[] = {"1,046,000", "1,146,000", "1,246,000", "1,346,000", "1,446,000"};
  const char* const northings[] = {"573,000", "673,000", "773,000", "873,000", "973,000"};
  for (int i = 0; i < 5; ++i) {
    // Each easting starts 25 units left of its edge with the northing below it: for i = 2, the
    // edge at 100, they start at x 75 and 80, at heights 145 and 130.
    C.Text(text_color(Checks[Coordinates]), -25 + 50 * i, 145, 0, eastings[i]);
    C.Text(text_color(Checks[Coordinates]), -20 + 50 * i, 130, 0, northings[i]);
  }
  font_size(8);
  C.Text(text_color(Checks[Endpoint_Labels]), -5, 170, 0, "A");
  C.Text(text_color(Checks[Endpoint_Labels]), 195, 170, 0, "A'");
  font_size(10);
  C.Text(text_color(Checks[Title]), 85, 200, 0, "Title");
  font_size(6);
  const TColor horizontal_color = text_color(Checks[Horizontal_Axis]);
  // The axes get their check as an argument, so they do not use line() above; only the color of
  // their text is worked out here. This one lies at -5, just below the section, and covers its
  // full width.
  C.South_Axis(Checks[Horizontal_Axis], on, 5, 10, -5, 0, 200, 10, 50, TOvCanvasTools::ticks_outside, true,
               horizontal_color);
  const TColor vertical_color = text_color(Checks[Vertical_Axes]);
  // The west and east axes stand 10 units outside the section, at -10 and 210. They share one
  // check and one text color, as a single tab governs both.
  C.West_Axis(Checks[Vertical_Axes], on, 5, 10, -10, 0, 100, 5, 25, TOvCanvasTools::ticks_outside, true,
              vertical_color);
  C.East_Axis(Checks[Vertical_Axes], on, 5, 10, 210, 0, 100, 5, 25, TOvCanvasTools::ticks_outside, true,
              vertical_color);
  R_Sample->Redraw();
  font_size(8);
  // A caption counts as on only when its axis is checked and its field has text. The preview shows
  // fixed words in place of the typed text, so a long caption cannot overrun the picture.
  const bool vertical_caption = Checks[Vertical_Axes] && !V_Caption->text().isEmpty();
  C.Text(text_color(vertical_caption), -50, 0, -90, "Vertical Axis Caption");
  C.Text(text_color(vertical_caption), 250, 100, 90, "Vertical Axis Caption");
  const bool horizontal_caption = Checks[Horizontal_Axis] && !H_Caption->text().isEmpty();
  C.Text(text_color(horizontal_caption), 30, -25, 0, "Horizontal Axis Caption");
  // The painter is local to this method, so the pointer to it is dropped before it goes away.
  // Painting must also have ended before the picture is handed to the label.
  C.Canvas = nullptr;
  painter.end();
  Preview->setPixmap(picture);
}

// Adds the script lines for the section in a fixed order. The switch keys of the tabs are passed
// without a condition, each ahead of the details that depend on it. The conditions come from the
// dialog's flags and buttons, not from the stored section, so these must be up to date when it is
// called.
void TProSecOpsForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, prosec_section, include_all);
  line("VERTICAL_EXAGGERATION");
  line("PLOT_TITLE");
  line.Keys({"TITLE_SIZE", "TITLE"}, Checks[Title]);
  line("PLOT_LABELS");
  line.Keys({"LABEL_SIZE", "LEFT_LABEL", "RIGHT_LABEL"}, Checks[Endpoint_Labels]);
  line("PLOT_COORDINATES");
  line.Keys({"COORDINATE_SIZE", "COORDINATE_DECIMALS"}, Checks[Coordinates]);
  line("PLOT_TICKS");
  line("TICK_SIZE", Checks[Ticks]);
  line.Keys({"PLOT_TOP_LINE", "PLOT_PANEL_EDGES", "PLOT_VERTICAL_AXES"});
  line.Keys({"VERTICAL_AXIS_TICK_SIZE", "VERTICAL_AXIS_LABEL_SIZE", "VERTICAL_AXIS_PARALLEL_LABELS"},
            Checks[Vertical_Axes]);
  line("MANUAL_Y_INTERVALS");
  // The two intervals depend on the manual button, since they have no effect on automatic
  // intervals.
  line.Keys({"Y_TICK_INTERVAL", "Y_LABEL_INTERVAL"}, V_Manual_Intervals->isChecked());
  line.Keys({"MANUAL_VERTICAL_DECIMALS", "VERTICAL_DECIMALS"}, V_Manual_Decimals->isChecked());
  // update_form() leaves the caption fields enabled when the axis is off, and their lines carry no
  // condition here either.
  line.Keys({"VERTICAL_AXES_CAPTION", "CAPTION_PARALLEL", "VERTICAL_AXES_CAPTION_SIZE"});
  line("PLOT_HORIZONTAL_REFERENCE_LINES");
  // The reference lines' details follow their switch alone.
  if (Checks[Reference_Lines]) {
    // With the reference lines off none of these is written, even when include_all is set. With
    // them on, the interval still depends on the manual button.
    TDefineLines details(list, prosec_section, false);
    details("HORIZONTAL_REFERENCE_LINES_AUTOMATIC");
    details("HORIZONTAL_REFERENCE_LINES_INTERVAL", R_Manual->isChecked());
    details.Keys({"HORIZONTAL_REFERENCE_LINES_LTYPE", "HORIZONTAL_REFERENCE_LINES_BACKGROUND"});
  }
  line("PLOT_HORIZONTAL_AXIS");
  line.Keys({"HORIZONTAL_AXIS_TICK_SIZE", "HORIZONTAL_AXIS_LABEL_SIZE", "MANUAL_HORIZONTAL_DECIMALS",
             "HORIZONTAL_AXIS_PARALLEL_LABELS"},
            Checks[Horizontal_Axis]);
  line("MANUAL_X_INTERVALS");
  line.Keys({"X_TICK_INTERVAL", "X_LABEL_INTERVAL", "INCLUDE_Y_AXIS", "HORIZONTAL_DECIMALS"},
            H_Manual_Intervals->isChecked());
  line.Keys({"HORIZONTAL_AXIS_CAPTION", "HORIZONTAL_AXIS_CAPTION_SIZE", "DIMENSION_METHOD"});
  // The limits go with the manual method, the only one under which update_form() enables their
  // fields; the method itself is passed without a condition above.
  line.Keys({"MINIMUM_ELEVATION", "MAXIMUM_ELEVATION"}, Manual_Range->isChecked());
}

// Registers a maker for the dialog under the option node's name. Nothing is built until the node
// asks for it, and each request gets a new dialog.
void Install_Perimeter_Annotation_Options_Dialog() {
  Register_Option_Dialog<TProSecOpsForm>("PROSEC_OPTIONS", [](const TSpecialFormRequest&, bool) {
    // The application owns it: the node's tree is not a form.
    return std::make_unique<TProSecOpsForm>(nullptr);
  });
}
