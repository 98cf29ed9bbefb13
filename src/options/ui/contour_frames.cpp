/*
 * Builds three nested option widgets for contour maps and moves their settings between the
 * controls and the stored program variables. The outer frame switches the line layer and the
 * colour layer, and hosts one frame for each. Constructors only create controls and connect
 * clicks. Initialize then fills them from the store, clicks change fields and controls, and Save
 * writes the result back. Save_OCL appends definition lines to a caller's list, leaving out
 * settings that have no effect unless everything is asked for. Initialize has to come before Save,
 * which writes whatever the fields hold, member defaults included.
 */
#include "options/ui/contour_frames.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "commands/menu_node.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "database/misc_table.h"
#include "database_tools/ui/table_list_dialog.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/color_legend_frame.h"
#include "options/ui/color_scheme_frame.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

// The text is decoded as UTF-8, and the parent owns the label. Word wrap lets a long sentence
// break into lines instead of forcing the tab to be as wide as the text.
QLabel* contour_note(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setWordWrap(true);
  return label;
}

// Constructing the layout on the sheet installs it there, and a widget takes just one layout, so
// this is for sheets that have none yet. Zero margins let the hosted frame fill the tab, as it
// brings its own spacing.
QWidget* contour_hosted(QWidget* frame, TTabSheet* sheet) {
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
  return frame;
}

}  // namespace

// The colorization frame.

TColorization_Options_2D_Frame::TColorization_Options_2D_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Colorization_Options_2D_Frame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PC1 = new TPageControl(this);
  PC1->setObjectName(QStringLiteral("PC1"));
  layout->addWidget(PC1);
  // Scheme and Method get no check image because they are plain pages without a switch. The other
  // four tabs each stand for a bool field.
  Scheme_Sheet = PC1->Add_Sheet(QStringLiteral("Scheme"));
  Method_Sheet = PC1->Add_Sheet(QStringLiteral("Method"));
  // The off image is a starting state only; Initialize replaces it once the stored flag is known.
  Confirm_Sheet = PC1->Add_Sheet(QStringLiteral("Confirm"), Check_Tab_Off_Image);
  Omit_Lows_Sheet = PC1->Add_Sheet(QStringLiteral("Omit Lows"), Check_Tab_Off_Image);
  Omit_Highs_Sheet = PC1->Add_Sheet(QStringLiteral("Omit Highs"), Check_Tab_Off_Image);
  Legend_Sheet = PC1->Add_Sheet(QStringLiteral("Legend"), Check_Tab_Off_Image);

  auto* method = new QVBoxLayout(Method_Sheet);
  PC2 = new TPageControl(Method_Sheet);
  PC2->setObjectName(QStringLiteral("PC2"));
  method->addWidget(PC2);
  // These two tabs are alternatives, hence radio images: together they show the one value
  // Contour_Method.
  Contours_Sheet = PC2->Add_Sheet(QStringLiteral("Contours"), Radio_Tab_Off_Image);
  Classification_Sheet = PC2->Add_Sheet(QStringLiteral("Classification"), Radio_Tab_Off_Image);
  (new QVBoxLayout(Contours_Sheet))
      ->addWidget(contour_note("Setting the Colorization Method to Contours will plot bands of solid colors.",
                               Contours_Sheet));
  auto* classes = new QVBoxLayout(Classification_Sheet);
  Boundaries_Group = new QGroupBox(QStringLiteral("Plot Classification Boundaries"), Classification_Sheet);
  // The box's own check mark holds the boundaries setting, so there is no separate field for it.
  // Qt disables the contents of an unchecked group, which blocks the line style while boundaries
  // are off.
  Boundaries_Group->setCheckable(true);
  auto* boundaries = new QVBoxLayout(Boundaries_Group);
  auto* pictures = new QHBoxLayout;
  pictures->addWidget(new QLabel(QStringLiteral("No Boundaries"), Boundaries_Group));
  pictures->addWidget(new QLabel(QStringLiteral("With Boundaries"), Boundaries_Group));
  boundaries->addLayout(pictures);
  auto* style = new QHBoxLayout;
  style->addWidget(new QLabel(QStringLiteral("Line Style:"), Boundaries_Group));
  Boundary_Sample = new TLineSample(Boundary_Ltype, Boundaries_Group);
  style->addWidget(Boundary_Sample);
  boundaries->addLayout(style);
  classes->addWidget(Boundaries_Group);
  classes->addStretch(1);

  (new QVBoxLayout(Confirm_Sheet))
      ->addWidget(contour_note("Setting the Confirm option will cause the program to ask for confirmation of the "
                               "contour interval and provide a means to override this interval.",
                               Confirm_Sheet));
  auto* lows = new QFormLayout(Omit_Lows_Sheet);
  Low_Cutoff = new TOptionRealEdit(6, false, Omit_Lows_Sheet);
  lows->addRow(QStringLiteral("Low Cutoff Threhold:"), Low_Cutoff);
  auto* highs = new QFormLayout(Omit_Highs_Sheet);
  High_Cutoff = new TOptionRealEdit(6, false, Omit_Highs_Sheet);
  highs->addRow(QStringLiteral("High Cutoff Threhold:"), High_Cutoff);

  // The frame is created with the sheet as its Qt parent and is destroyed with it; the layout
  // added next only governs its size.
  Color_Scheme_Frame = new TColor_Scheme_Frame(Scheme_Sheet);
  contour_hosted(Color_Scheme_Frame, Scheme_Sheet);
  Color_Legend_2D_Frame = new TColor_Legend_2D_Frame(Legend_Sheet);
  contour_hosted(Color_Legend_2D_Frame, Legend_Sheet);

  // The tab controls report clicks as coordinates, so the handlers have to offer the position to
  // each tab that can react.
  connect(PC1, &TPageControl::MouseDown, this, &TColorization_Options_2D_Frame::PC1MouseDown);
  connect(PC2, &TPageControl::MouseDown, this, &TColorization_Options_2D_Frame::PC2MouseDown);
  Boundary_Sample->OnChanged = [this] { Boundary_Sample->Redraw(); };
}

// Loads the fields and controls from the store, then brings the tab images and the sample into
// line. The images need explicit calls because assigning a flag in code does not repaint its tab.
void TColorization_Options_2D_Frame::Initialize() {
  Apply_Frame_Style(this);
  Confirm_Interval = GetVarBool("COLORFILL", "CONFIRM_INTERVAL", false);
  Omit_Lows = GetVarBool("COLORFILL", "SKIP_LOW_VALUES", false);
  Omit_Highs = GetVarBool("COLORFILL", "SKIP_HIGH_VALUES", false);
  Plot_Legend = GetVarBool("2D_COLOR_LEGEND", "ACTIVE", false);
  // The store keeps a bool while the tabs work with a number: true becomes 1 (classification),
  // false becomes 0 (contours). Save turns it back by comparing with 1.
  Contour_Method = GetVarBool("COLORFILL", "CLASS_BASED", false) ? 1 : 0;
  Boundaries_Group->setChecked(GetVarBool("COLORFILL", "CLASS_BASED_BOUNDARIES", false));
  Boundary_Ltype = GetVarLineType("COLORFILL", "CLASS_BASED_BOUNDARY_LTYPE");
  Low_Cutoff->Set_Value(GetVarFloat("COLORFILL", "LOW_CUTOFF", 0));
  High_Cutoff->Set_Value(GetVarFloat("COLORFILL", "HIGH_CUTOFF", 0));
  Set_Check_Tab_Image(Confirm_Sheet, Confirm_Interval);
  Set_Check_Tab_Image(Omit_Lows_Sheet, Omit_Lows);
  Set_Check_Tab_Image(Omit_Highs_Sheet, Omit_Highs);
  Set_Check_Tab_Image(Legend_Sheet, Plot_Legend);
  // Show_Shaded goes first because the frame's Initialize relies on it. The arguments after it
  // choose the two-dimensional COLORFILL section and reading from the store rather than from
  // fields set by the caller.
  Color_Scheme_Frame->Show_Shaded = true;
  Color_Scheme_Frame->Initialize(false, true);
  Color_Legend_2D_Frame->Initialize();
  // Boundary_Ltype was assigned above without going through the sample, so OnChanged did not run
  // and the drawing has to be renewed here.
  Boundary_Sample->Redraw();
  PC1->SetActivePage(Scheme_Sheet);
  // Opens the page of the method in force, so a stored CLASS_BASED of true shows Classification
  // with its radio mark on.
  Activate_Radio_Tab(PC2, Contour_Method == 1 ? Classification_Sheet : Contours_Sheet);
}

// Every switch is offered the same click together with its own tab. The pairs must match those in
// Initialize, or a tab would show one flag and change another. The handler itself stores nothing;
// that waits for Save.
void TColorization_Options_2D_Frame::PC1MouseDown(int x, int y) {
  Toggle_Check_Tab(x, y, Confirm_Interval, Confirm_Sheet);
  Toggle_Check_Tab(x, y, Omit_Lows, Omit_Lows_Sheet);
  Toggle_Check_Tab(x, y, Omit_Highs, Omit_Highs_Sheet);
  Toggle_Check_Tab(x, y, Plot_Legend, Legend_Sheet);
}

// The numbers 0 and 1 are the values Contour_Method takes for each tab. They must agree with the
// tests against 1 in Initialize, Save and Save_OCL.
void TColorization_Options_2D_Frame::PC2MouseDown(int x, int y) {
  Select_Checked_Tab(x, y, 0, Contour_Method, Contours_Sheet);
  Select_Checked_Tab(x, y, 1, Contour_Method, Classification_Sheet);
}

// Writes everything, including cut-offs and boundary style whose switch is off, so the numbers are
// still there when the switch is turned on again. Whether the colour layer is drawn at all is
// stored by the enclosing contour options frame.
void TColorization_Options_2D_Frame::Save() {
  Color_Scheme_Frame->Save();
  Color_Legend_2D_Frame->Save();
  SetVarBool("COLORFILL", "CLASS_BASED", Contour_Method == 1);
  SetVarBool("COLORFILL", "CLASS_BASED_BOUNDARIES", Boundaries_Group->isChecked());
  SetVarLineType("COLORFILL", "CLASS_BASED_BOUNDARY_LTYPE", Boundary_Ltype);
  SetVarBool("COLORFILL", "CONFIRM_INTERVAL", Confirm_Interval);
  SetVarBool("COLORFILL", "SKIP_LOW_VALUES", Omit_Lows);
  SetVarVariant("COLORFILL", "LOW_CUTOFF", Low_Cutoff->Value());
  SetVarBool("COLORFILL", "SKIP_HIGH_VALUES", Omit_Highs);
  SetVarVariant("COLORFILL", "HIGH_CUTOFF", High_Cutoff->Value());
  SetVarBool("2D_COLOR_LEGEND", "ACTIVE", Plot_Legend);
}

// Stored_Define_Line receives a section and a key but no value, so an edit still held only in a
// control is not passed to it: call Save first. The conditions, in contrast, test the live fields
// and controls.
void TColorization_Options_2D_Frame::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  Color_Scheme_Frame->Save_OCL(list, Include_All);
  // The legend's layout even while the legend is off: only ACTIVE says so.
  Color_Legend_2D_Frame->Save_OCL(list, Include_All);
  auto line = [&list](const char* key) { list.push_back(Stored_Define_Line("COLORFILL", key)); };
  line("CLASS_BASED");
  // Dependent keys follow their switch. Without Include_All, method 0 gives only CLASS_BASED;
  // method 1 with the box unchecked adds CLASS_BASED_BOUNDARIES, and a checked box adds the line
  // type as well.
  if (Include_All || Contour_Method == 1) {
    line("CLASS_BASED_BOUNDARIES");
    if (Include_All || Boundaries_Group->isChecked()) line("CLASS_BASED_BOUNDARY_LTYPE");
  }
  line("CONFIRM_INTERVAL");
  line("SKIP_LOW_VALUES");
  // The switch itself is listed even when off, so the list states that nothing is omitted; the
  // cut-off has no meaning then and is left out.
  if (Include_All || Omit_Lows) line("LOW_CUTOFF");
  line("SKIP_HIGH_VALUES");
  if (Include_All || Omit_Highs) line("HIGH_CUTOFF");
  // Written out in full because the helper above is tied to the COLORFILL section.
  list.push_back(Stored_Define_Line("2D_COLOR_LEGEND", "ACTIVE"));
}

// The contour line frame.

TContour_Line_Options_Frame::TContour_Line_Options_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Contour_Line_Options_Frame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* intervals = new QGroupBox(QStringLiteral("Intervals"), this);
  auto* intervals_layout = new QVBoxLayout(intervals);
  PC1 = new TPageControl(intervals);
  PC1->setObjectName(QStringLiteral("PC1"));
  intervals_layout->addWidget(PC1);
  layout->addWidget(intervals);
  // The tabs stand for the interval styles 1 to 4 in this order, the same order as the array in
  // Initialize.
  Regular_Sheet = PC1->Add_Sheet(QStringLiteral("Regular"), Radio_Tab_Off_Image);
  Logarithmic_Sheet = PC1->Add_Sheet(QStringLiteral("Logarithmic"), Radio_Tab_Off_Image);
  Custom_Sheet = PC1->Add_Sheet(QStringLiteral("Custom"), Radio_Tab_Off_Image);
  Manual_Sheet = PC1->Add_Sheet(QStringLiteral("Manual"), Radio_Tab_Off_Image);
  Confirm = new QCheckBox(QStringLiteral("Confirm Intervals"), Regular_Sheet);
  (new QVBoxLayout(Regular_Sheet))->addWidget(Confirm);
  auto* logarithmic = new QVBoxLayout(Logarithmic_Sheet);
  logarithmic->addWidget(contour_note("\"Logarithmic\" = Log Base-10", Logarithmic_Sheet));
  Subdivisions = new QCheckBox(QStringLiteral("Plot Subdivisions"), Logarithmic_Sheet);
  logarithmic->addWidget(Subdivisions);
  // Created without a caption: Initialize puts the table's name there. The caption is the only
  // place the frame keeps that name, and Save and Save_OCL read it back from the button.
  Contour_Table = new QPushButton(Custom_Sheet);
  Contour_Table->setObjectName(QStringLiteral("Contour_Table"));
  (new QVBoxLayout(Custom_Sheet))->addWidget(Contour_Table);
  auto* manual = new QFormLayout(Manual_Sheet);
  // Minor is stored as CONTOUR_INTERVAL and major as LABELING_INTERVAL, so the major interval is
  // the one that concerns labelled contours.
  Minor_Interval = new TOptionRealEdit(9, true, Manual_Sheet);
  Major_Interval = new TOptionRealEdit(9, true, Manual_Sheet);
  manual->addRow(QStringLiteral("Minor Interval:"), Minor_Interval);
  manual->addRow(QStringLiteral("Major Interval:"), Major_Interval);

  PC2 = new TPageControl(this);
  PC2->setObjectName(QStringLiteral("PC2"));
  // The stretch factor gives spare height to these pages, while the interval group above keeps to
  // the height it needs.
  layout->addWidget(PC2, 1);
  Labels_Sheet = PC2->Add_Sheet(QStringLiteral("Label Contours"), Check_Tab_Off_Image);
  Skip_Zero_Sheet = PC2->Add_Sheet(QStringLiteral("Skip Zero Contour"), Check_Tab_Off_Image);
  Skip_Low_Sheet = PC2->Add_Sheet(QStringLiteral("Skip Low Values"), Check_Tab_Off_Image);
  Skip_High_Sheet = PC2->Add_Sheet(QStringLiteral("Skip High Values"), Check_Tab_Off_Image);
  Faults_Sheet = PC2->Add_Sheet(QStringLiteral("Omit Segments Near Faults"), Check_Tab_Off_Image);
  // Holds settings that apply whatever the other tabs say, so it has no check image and no flag.
  Styles_Sheet = PC2->Add_Sheet(QStringLiteral("Colors / Styles"));

  auto* labels = new QFormLayout(Labels_Sheet);
  Font_Color = new TovColorButton(Labels_Sheet);
  Font_Size = new TOptionRealEdit(2, true, Labels_Sheet);
  Label_Spacing = new TOptionRealEdit(2, true, Labels_Sheet);
  labels->addRow(QStringLiteral("Color:"), Font_Color);
  labels->addRow(QStringLiteral("Size:"), Font_Size);
  labels->addRow(QStringLiteral("Spacing:"), Label_Spacing);
  Opaque_Group = new QGroupBox(QStringLiteral("Opaque Background"), Labels_Sheet);
  Opaque_Group->setCheckable(true);
  auto* opaque = new QFormLayout(Opaque_Group);
  Opaque_Color = new TovColorButton(Opaque_Group);
  opaque->addRow(QStringLiteral("Background Color:"), Opaque_Color);
  labels->addRow(Opaque_Group);
  // Checked means the decimals are set by hand, which is the opposite of the stored
  // AUTOMATIC_DECIMALS. Initialize and Save both negate the value, and changing one without the
  // other would flip the setting on each round trip.
  Decimals_Group = new QGroupBox(QStringLiteral("Manually Specify Decimal Places"), Labels_Sheet);
  Decimals_Group->setCheckable(true);
  auto* decimals = new QFormLayout(Decimals_Group);
  Label_Decimals = Make_Spin_Edit(Decimals_Group, 0, 10);
  decimals->addRow(QStringLiteral("Decimals:"), Label_Decimals);
  labels->addRow(Decimals_Group);

  (new QVBoxLayout(Skip_Zero_Sheet))
      ->addWidget(contour_note("The contour at level zero is not drawn.", Skip_Zero_Sheet));
  Low_Cutoff = new TOptionRealEdit(6, false, Skip_Low_Sheet);
  (new QFormLayout(Skip_Low_Sheet))->addRow(QStringLiteral("Lower Threshold:"), Low_Cutoff);
  High_Cutoff = new TOptionRealEdit(6, false, Skip_High_Sheet);
  (new QFormLayout(Skip_High_Sheet))->addRow(QStringLiteral("Upper Threshold:"), High_Cutoff);
  Fault_Distance = new TOptionRealEdit(6, true, Faults_Sheet);
  (new QFormLayout(Faults_Sheet))->addRow(QStringLiteral("Cutoff Distance:"), Fault_Distance);
  auto* styles = new QFormLayout(Styles_Sheet);
  Smoothing = Make_Spin_Edit(Styles_Sheet, 0, 20);
  Labeled_Sample = new TLineSample(Labeled_Contour_Ltype, Styles_Sheet);
  Labeled_Sample->setToolTip(QStringLiteral("Major Intervals"));
  Unlabeled_Sample = new TLineSample(Unlabeled_Contour_Ltype, Styles_Sheet);
  Unlabeled_Sample->setToolTip(QStringLiteral("Minor Intervals"));
  styles->addRow(QStringLiteral("Smoothing:"), Smoothing);
  styles->addRow(QStringLiteral("Labeled:"), Labeled_Sample);
  styles->addRow(QStringLiteral("Unlabeled:"), Unlabeled_Sample);

  connect(PC1, &TPageControl::MouseDown, this, &TContour_Line_Options_Frame::PC1MouseDown);
  connect(PC2, &TPageControl::MouseDown, this, &TContour_Line_Options_Frame::PC2MouseDown);
  connect(Contour_Table, &QPushButton::clicked, this, &TContour_Line_Options_Frame::Contour_TableClick);
  // Both samples share update_form, so a change to either line type redraws the pair.
  Labeled_Sample->OnChanged = [this] { update_form(); };
  Unlabeled_Sample->OnChanged = [this] { update_form(); };
}

// Fills all pages, including those of interval styles not in use, because Save later writes every
// one of them back.
void TContour_Line_Options_Frame::Initialize() {
  Apply_Frame_Style(this);
  Intervals = GetVarInt("CONTOURS", "CONTOURING_STYLE", 0);
  Confirm->setChecked(GetVarBool("CONTOURS", "CONFIRM", false));
  Subdivisions->setChecked(GetVarBool("CONTOURS", "LOGARITHMIC_SUBDIVISIONS", false));
  // The table's name lives in the TABLES section, unlike the rest of this frame's settings, which
  // are under CONTOURS.
  Contour_Table->setText(QString::fromStdString(GetVarString("TABLES", "CONTOUR_LINE_TABLE", "")));
  Minor_Interval->Set_Value(GetVarFloat("CONTOURS", "CONTOUR_INTERVAL", 0));
  Major_Interval->Set_Value(GetVarFloat("CONTOURS", "LABELING_INTERVAL", 0));
  Unlabeled_Contour_Ltype = GetVarLineType("CONTOURS", "UNLABELED_LTYPE");
  Labeled_Contour_Ltype = GetVarLineType("CONTOURS", "LABELED_LTYPE");
  Smoothing->setValue(GetVarInt("CONTOURS", "SMOOTHING_FACTOR", 0));
  Skip_Zero_Contour = GetVarBool("CONTOURS", "SKIP_ZERO_LEVEL", false);
  Skip_Low_Values = GetVarBool("CONTOURS", "SKIP_LOW_VALUES", false);
  Low_Cutoff->Set_Value(GetVarFloat("CONTOURS", "LOW_CUTOFF", 0));
  Skip_High_Values = GetVarBool("CONTOURS", "SKIP_HIGH_VALUES", false);
  High_Cutoff->Set_Value(GetVarFloat("CONTOURS", "HIGH_CUTOFF", 0));
  Omit_Fault_Segments = GetVarBool("CONTOURS", "OMIT_FAULTED_SEGMENTS", false);
  Fault_Distance->Set_Value(GetVarFloat("CONTOURS", "FAULT_OMISSION_DISTANCE", 0));
  Label_Contours = GetVarBool("CONTOURS", "INCLUDE_LABELS", false);
  Font_Color->Set_Color(GetVarInt("CONTOURS", "FONT_COLOR", 0));
  Font_Size->Set_Value(GetVarFloat("CONTOURS", "FONT_SIZE", 0));
  Opaque_Group->setChecked(GetVarBool("CONTOURS", "OPAQUE", false));
  Opaque_Color->Set_Color(GetVarInt("CONTOURS", "OPAQUE_COLOR", 0));
  Label_Spacing->Set_Value(GetVarFloat("CONTOURS", "LABEL_SPACING", 0));
  // A stored AUTOMATIC_DECIMALS of false checks the box and so enables the decimals field.
  Decimals_Group->setChecked(!GetVarBool("CONTOURS", "AUTOMATIC_DECIMALS", false));
  Label_Decimals->setValue(GetVarInt("CONTOURS", "LABEL_DECIMALS", 0));

  // Styles count from 1 and the array from 0: style 2 selects styles[1], the Logarithmic tab.
  TTabSheet* const styles[] = {Regular_Sheet, Logarithmic_Sheet, Custom_Sheet, Manual_Sheet};
  // The range test guards the array index. Style 0 would read styles[-1] and style 5 would read
  // styles[4], one past the end.
  if (Intervals >= 1 && Intervals <= 4) {
    Activate_Radio_Tab(PC1, styles[Intervals - 1]);
  } else {
    // Another style shows no chosen tab and leaves the page as it is.
    for (TTabSheet* sheet : PC1->Pages()) Set_Tab_Check_Image(sheet, false);
  }
  Set_Check_Tab_Image(Labels_Sheet, Label_Contours);
  Set_Check_Tab_Image(Skip_Zero_Sheet, Skip_Zero_Contour);
  Set_Check_Tab_Image(Skip_Low_Sheet, Skip_Low_Values);
  Set_Check_Tab_Image(Skip_High_Sheet, Skip_High_Values);
  Set_Check_Tab_Image(Faults_Sheet, Omit_Fault_Segments);
  PC2->SetActivePage(Labels_Sheet);
  // Comes after both line types have been loaded, since the samples are drawn from them.
  update_form();
}

// Redraws the samples only; tab images and field values are left alone, so it can be called after
// any line type change.
void TContour_Line_Options_Frame::update_form() {
  Labeled_Sample->Redraw();
  Unlabeled_Sample->Redraw();
}

// The numbers must stay in step with the array in Initialize and the conditions in Save_OCL, since
// Intervals is stored as this plain number.
void TContour_Line_Options_Frame::PC1MouseDown(int x, int y) {
  Select_Checked_Tab(x, y, 1, Intervals, Regular_Sheet);
  Select_Checked_Tab(x, y, 2, Intervals, Logarithmic_Sheet);
  Select_Checked_Tab(x, y, 3, Intervals, Custom_Sheet);
  Select_Checked_Tab(x, y, 4, Intervals, Manual_Sheet);
}

// These flags are independent, so several can be on at once, unlike the interval styles above.
// Colors / Styles is absent because it has no flag.
void TContour_Line_Options_Frame::PC2MouseDown(int x, int y) {
  Toggle_Check_Tab(x, y, Label_Contours, Labels_Sheet);
  Toggle_Check_Tab(x, y, Skip_Zero_Contour, Skip_Zero_Sheet);
  Toggle_Check_Tab(x, y, Skip_Low_Values, Skip_Low_Sheet);
  Toggle_Check_Tab(x, y, Skip_High_Values, Skip_High_Sheet);
  Toggle_Check_Tab(x, y, Omit_Fault_Segments, Faults_Sheet);
}

// The dialog works on a local copy of the name, and the caption changes only when it returns true,
// so cancelling keeps the old table. The pick reaches the store with Save, whereas the colour
// scheme's custom table is stored as soon as it is picked.
void TContour_Line_Options_Frame::Contour_TableClick() {
  std::string name = Contour_Table->text().toStdString();
  if (Table_List_Dialog("Contour Table", name, mttContour)) Contour_Table->setText(QString::fromStdString(name));
}

void TContour_Line_Options_Frame::Save() {
  // A style outside 1 to 4 that was loaded and never replaced by choosing a tab is written back
  // unchanged.
  SetVarInt("CONTOURS", "CONTOURING_STYLE", Intervals);
  SetVarBool("CONTOURS", "CONFIRM", Confirm->isChecked());
  SetVarBool("CONTOURS", "LOGARITHMIC_SUBDIVISIONS", Subdivisions->isChecked());
  SetVarString("TABLES", "CONTOUR_LINE_TABLE", Contour_Table->text().toStdString());
  SetVarVariant("CONTOURS", "CONTOUR_INTERVAL", Minor_Interval->Value());
  SetVarVariant("CONTOURS", "LABELING_INTERVAL", Major_Interval->Value());
  SetVarLineType("CONTOURS", "UNLABELED_LTYPE", Unlabeled_Contour_Ltype);
  SetVarLineType("CONTOURS", "LABELED_LTYPE", Labeled_Contour_Ltype);
  SetVarInt("CONTOURS", "SMOOTHING_FACTOR", Smoothing->value());
  SetVarBool("CONTOURS", "SKIP_ZERO_LEVEL", Skip_Zero_Contour);
  SetVarBool("CONTOURS", "SKIP_LOW_VALUES", Skip_Low_Values);
  // Thresholds are stored whatever their switch says, so turning a switch off does not lose the
  // number.
  SetVarVariant("CONTOURS", "LOW_CUTOFF", Low_Cutoff->Value());
  SetVarBool("CONTOURS", "SKIP_HIGH_VALUES", Skip_High_Values);
  SetVarVariant("CONTOURS", "HIGH_CUTOFF", High_Cutoff->Value());
  SetVarBool("CONTOURS", "OMIT_FAULTED_SEGMENTS", Omit_Fault_Segments);
  SetVarVariant("CONTOURS", "FAULT_OMISSION_DISTANCE", Fault_Distance->Value());
  SetVarBool("CONTOURS", "INCLUDE_LABELS", Label_Contours);
  SetVarInt("CONTOURS", "FONT_COLOR", Font_Color->Color());
  SetVarVariant("CONTOURS", "FONT_SIZE", Font_Size->Value());
  SetVarBool("CONTOURS", "OPAQUE", Opaque_Group->isChecked());
  SetVarInt("CONTOURS", "OPAQUE_COLOR", Opaque_Color->Color());
  SetVarVariant("CONTOURS", "LABEL_SPACING", Label_Spacing->Value());
  // Negated to undo the negation in Initialize: a checked box means manual decimals and is stored
  // as false.
  SetVarBool("CONTOURS", "AUTOMATIC_DECIMALS", !Decimals_Group->isChecked());
  SetVarInt("CONTOURS", "LABEL_DECIMALS", Label_Decimals->value());
}

// As with the colour frame, apart from the table name the values are looked up by key, so Save has
// to run first for the lines to carry current edits.
void TContour_Line_Options_Frame::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  auto line = [&list](const char* key) { list.push_back(Stored_Define_Line("CONTOURS", key)); };
  line("CONTOURING_STYLE");
  // Only the settings of the chosen style follow it. With style 4 and Include_All false, the list
  // gets CONTOURING_STYLE, CONTOUR_INTERVAL and LABELING_INTERVAL, then goes on to INCLUDE_LABELS.
  if (Include_All || Intervals == 1) line("CONFIRM");
  if (Include_All || Intervals == 2) line("LOGARITHMIC_SUBDIVISIONS");
  // The name the button shows, even before it is stored.
  if (Include_All || Intervals == 3)
    list.push_back(Define_Line("TABLES", "CONTOUR_LINE_TABLE", Contour_Table->text().toStdString()));
  if (Include_All || Intervals == 4) {
    line("CONTOUR_INTERVAL");
    line("LABELING_INTERVAL");
  }
  line("INCLUDE_LABELS");
  // With labels off, the whole run from FONT_COLOR to LABEL_DECIMALS is dropped. With labels on,
  // the background colour and the decimals still depend on their own boxes.
  if (Include_All || Label_Contours) {
    line("FONT_COLOR");
    line("FONT_SIZE");
    line("OPAQUE");
    if (Include_All || Opaque_Group->isChecked()) line("OPAQUE_COLOR");
    line("LABEL_SPACING");
    line("AUTOMATIC_DECIMALS");
    if (Include_All || Decimals_Group->isChecked()) line("LABEL_DECIMALS");
  }
  // These keys depend on no switch. SKIP_LOW_VALUES has to stay last so that LOW_CUTOFF, added
  // next, directly follows the switch it belongs to.
  for (const char* key : {"UNLABELED_LTYPE", "LABELED_LTYPE", "SMOOTHING_FACTOR", "SKIP_ZERO_LEVEL", "SKIP_LOW_VALUES"})
    line(key);
  if (Include_All || Skip_Low_Values) line("LOW_CUTOFF");
  line("SKIP_HIGH_VALUES");
  if (Include_All || Skip_High_Values) line("HIGH_CUTOFF");
  line("OMIT_FAULTED_SEGMENTS");
  if (Include_All || Omit_Fault_Segments) line("FAULT_OMISSION_DISTANCE");
}

// The contour options frame.

TContour_Options_Frame::TContour_Options_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Contour_Options_Frame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PC1 = new TPageControl(this);
  PC1->setObjectName(QStringLiteral("PC1"));
  layout->addWidget(PC1);
  // Check images, not radio images: lines and coloured intervals are separate layers, and both,
  // one or neither may be on.
  Lines_Sheet = PC1->Add_Sheet(QStringLiteral("Contour Lines"), Check_Tab_Off_Image);
  Bands_Sheet = PC1->Add_Sheet(QStringLiteral("Colored Intervals"), Check_Tab_Off_Image);
  Contour_Line_Options_Frame = new TContour_Line_Options_Frame(Lines_Sheet);
  contour_hosted(Contour_Line_Options_Frame, Lines_Sheet);
  Colorization_Options_2D_Frame = new TColorization_Options_2D_Frame(Bands_Sheet);
  contour_hosted(Colorization_Options_2D_Frame, Bands_Sheet);
  connect(PC1, &TPageControl::MouseDown, this, &TContour_Options_Frame::PC1MouseDown);
}

// Both inner frames are loaded even when their layer is off. Save writes them regardless, and
// unloaded frames would overwrite the stored settings with defaults.
void TContour_Options_Frame::Initialize() {
  Apply_Frame_Style(this);
  Plot_Contour_Lines = GetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);
  Plot_Color_Bands = GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  Set_Check_Tab_Image(Lines_Sheet, Plot_Contour_Lines);
  Set_Check_Tab_Image(Bands_Sheet, Plot_Color_Bands);
  Contour_Line_Options_Frame->Initialize();
  Colorization_Options_2D_Frame->Initialize();
  PC1->SetActivePage(Lines_Sheet);
}

// Changes only whether a layer is drawn; the settings on its page are kept while it is off.
void TContour_Options_Frame::PC1MouseDown(int x, int y) {
  Toggle_Check_Tab(x, y, Plot_Contour_Lines, Lines_Sheet);
  Toggle_Check_Tab(x, y, Plot_Color_Bands, Bands_Sheet);
}

// The layer switches are stored here because the inner frames do not know them. Each inner frame
// saves its own settings even if its layer is off.
void TContour_Options_Frame::Save() {
  SetVarBool("CONTOURS", "INCLUDE_CONTOURS", Plot_Contour_Lines);
  SetVarBool("COLORFILL", "INCLUDE_COLORFILL", Plot_Color_Bands);
  Contour_Line_Options_Frame->Save();
  Colorization_Options_2D_Frame->Save();
}

// Each switch comes before its layer's details. With both layers off and Include_All false, the
// list gets just INCLUDE_CONTOURS and INCLUDE_COLORFILL; with Include_All, both inner frames add
// all their lines.
void TContour_Options_Frame::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  list.push_back(Stored_Define_Line("CONTOURS", "INCLUDE_CONTOURS"));
  if (Include_All || Plot_Contour_Lines) Contour_Line_Options_Frame->Save_OCL(list, Include_All);
  list.push_back(Stored_Define_Line("COLORFILL", "INCLUDE_COLORFILL"));
  if (Include_All || Plot_Color_Bands) Colorization_Options_2D_Frame->Save_OCL(list, Include_All);
}
