/*
 * Edits the SOLID_SMOOTH settings through a set of Qt controls and lists them as script lines. The
 * constructor builds the controls and wires their signals but reads no setting; Initialize fills
 * them from the stored variables, and Save writes them back under the same keys. Save_OCL takes
 * its switches from the controls but its lines from the store, so Save has to run before it if the
 * two are to agree. Filter_Method carries the chosen method between the tabs, the store and the
 * listing.
 */
#include "options/ui/solid_smoothing_frame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/form_style.h"
#include "options/ui/file_open_edit.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"

namespace {

const char* const smoothing_section = "SOLID_SMOOTH";
const char* const smoothing_grid_filter = "Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd";

}  // namespace

TSolid_Smoothing_Frame::TSolid_Smoothing_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Solid_Smoothing_Frame"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Iterations:"), this));
  Iterations = Make_Spin_Edit(this, 0, 20);
  Iterations->setToolTip(QStringLiteral(
      " This setting defines the width (east/west and north/south) for the smoothing filter's \"box\".  "));
  top->addWidget(Iterations);
  Replace_Nulls = new QCheckBox(QStringLiteral("Replace Nulls"), this);
  Replace_Nulls->setToolTip(QStringLiteral("Applying smoothing to nodes that contain null values."));
  top->addWidget(Replace_Nulls);
  top->addStretch(1);
  layout->addLayout(top);

  Warp_Group = new QGroupBox(QStringLiteral("Warped Smoothing"), this);
  // Unchecking a checkable group box makes Qt disable everything inside it, so the two grid edits
  // follow the WARP switch without help from Update_Frame. The range group below works the same
  // way.
  Warp_Group->setCheckable(true);
  auto* warp = new QFormLayout(Warp_Group);
  Warp_Grid = new TFileOpenEdit(Warp_Group);
  Surface_Grid = new TFileOpenEdit(Warp_Group);
  warp->addRow(QStringLiteral("Warping Grid:"), Warp_Grid);
  warp->addRow(QStringLiteral("Surface Grid:"), Surface_Grid);
  layout->addWidget(Warp_Group);

  Range_Group = new QGroupBox(QStringLiteral("Do Not Smooth Selected G-Values"), this);
  Range_Group->setCheckable(true);
  auto* range = new QHBoxLayout(Range_Group);
  G_Min = new TOptionRealEdit(6, false, Range_Group);
  G_Max = new TOptionRealEdit(6, false, Range_Group);
  range->addWidget(new QLabel(QStringLiteral("G-Min:"), Range_Group));
  range->addWidget(G_Min);
  range->addWidget(new QLabel(QStringLiteral("G-Max:"), Range_Group));
  range->addWidget(G_Max);
  layout->addWidget(Range_Group);

  Method_Group = new QGroupBox(QStringLiteral("Smoothing Method"), this);
  auto* method = new QVBoxLayout(Method_Group);
  Method_Control = new TPageControl(Method_Group);
  Method_Control->setObjectName(QStringLiteral("Smoothing_Method_Control"));
  method->addWidget(Method_Control);
  Averaging_Sheet = Method_Control->Add_Sheet(QStringLiteral("Averaging"), Radio_Tab_Off_Image);
  auto* averaging = new QLabel(
      QStringLiteral("Voxel Value = Average of all voxel g-values within filter region."), Averaging_Sheet);
  averaging->setWordWrap(true);
  (new QVBoxLayout(Averaging_Sheet))->addWidget(averaging);
  Classification_Sheet = Method_Control->Add_Sheet(QStringLiteral("Classification"), Radio_Tab_Off_Image);
  {
    auto* page = new QVBoxLayout(Classification_Sheet);
    auto* ties = new QGroupBox(QStringLiteral("Tie-Breaking Methodology"), Classification_Sheet);
    auto* ties_layout = new QHBoxLayout(ties);
    Highest_G = new QRadioButton(QStringLiteral("Highest G"), ties);
    Lowest_G = new QRadioButton(QStringLiteral("Lowest G"), ties);
    Group_Radio_Buttons({Highest_G, Lowest_G});
    ties_layout->addWidget(Highest_G);
    ties_layout->addWidget(Lowest_G);
    page->addWidget(ties);
    page->addStretch(1);
  }
  layout->addWidget(Method_Group);

  auto* dimensions = new QGroupBox(QStringLiteral("Filter Dimensions (Project Output Units)"), this);
  auto* dimensions_layout = new QHBoxLayout(dimensions);
  Automatic = new QRadioButton(QStringLiteral("Automatic"), dimensions);
  Manual = new QRadioButton(QStringLiteral("Manual"), dimensions);
  Automatic->setToolTip(QStringLiteral("Radius = 1.5 x Project X-Spacing, Height = 1.5 x Project Z-Spacing"));
  Group_Radio_Buttons({Automatic, Manual});
  auto* choice = new QVBoxLayout;
  choice->addWidget(Automatic);
  choice->addWidget(Manual);
  dimensions_layout->addLayout(choice);
  // Radius and Height sit in a widget of their own so that Update_Frame can grey both edits and
  // their captions with one call, leaving the Automatic and Manual buttons usable.
  Dimensions_Panel = new QWidget(dimensions);
  auto* panel = new QFormLayout(Dimensions_Panel);
  Radius = new TOptionRealEdit(6, true, Dimensions_Panel);
  Height = new TOptionRealEdit(6, true, Dimensions_Panel);
  panel->addRow(QStringLiteral("Radius:"), Radius);
  panel->addRow(QStringLiteral("Height:"), Height);
  dimensions_layout->addWidget(Dimensions_Panel, 1);
  layout->addWidget(dimensions);
  layout->addStretch(1);

  // The clicked signal comes from the user's action and not from a check state set in code, which
  // is why Initialize has to call Update_Frame itself.
  connect(Automatic, &QRadioButton::clicked, this, &TSolid_Smoothing_Frame::Update_Frame);
  connect(Manual, &QRadioButton::clicked, this, &TSolid_Smoothing_Frame::Update_Frame);
  connect(Method_Control, &TPageControl::MouseDown, this, &TSolid_Smoothing_Frame::Smoothing_Method_Control_MouseDown);
}

void TSolid_Smoothing_Frame::Initialize() {
  Apply_Frame_Style(this);
  Iterations->setValue(GetVarInt(smoothing_section, "ITERATIONS", 0));
  Replace_Nulls->setChecked(GetVarBool(smoothing_section, "REPLACE_NULLS", false));
  Warp_Group->setChecked(GetVarBool(smoothing_section, "WARP", false));
  // One stored flag drives both buttons: true checks Automatic, false checks Manual.
  // HIGH_VALUE_BIAS picks between Highest_G and Lowest_G in the same way.
  const bool automatic = GetVarBool(smoothing_section, "AUTOMATIC_DIMENSIONS", false);
  Check_Only({Automatic, Manual}, automatic ? Automatic : Manual);
  Radius->Set_Value(GetVarFloat(smoothing_section, "RADIUS", 0));
  Height->Set_Value(GetVarFloat(smoothing_section, "HEIGHT", 0));
  Filter_Method = GetVarInt(smoothing_section, "METHOD", 0);
  Check_Only({Highest_G, Lowest_G}, GetVarBool(smoothing_section, "HIGH_VALUE_BIAS", false) ? Highest_G : Lowest_G);
  // The group and the setting have opposite senses: a checked group holds a G range back from
  // smoothing, so a true SMOOTH_ALL loads as unchecked. Save applies the same negation; change
  // both or neither.
  Range_Group->setChecked(!GetVarBool(smoothing_section, "SMOOTH_ALL", false));
  G_Min->Set_Value(GetVarFloat(smoothing_section, "SMOOTH_MIN", 0));
  G_Max->Set_Value(GetVarFloat(smoothing_section, "SMOOTH_MAX", 0));
  const QString filter = QString::fromLatin1(smoothing_grid_filter);
  Setup_File_Open_Edit_From_Var(QStringLiteral("Surface Grid"), Surface_Grid, smoothing_section, filter, "SURFACE_GRID");
  Setup_File_Open_Edit_From_Var(QStringLiteral("Warping Grid"), Warp_Grid, smoothing_section, filter, "WARPING_GRID");
  // 1 and 2 are the numbers that Smoothing_Method_Control_MouseDown gives these sheets. With
  // another stored value, such as 0, neither sheet is activated here and Filter_Method keeps that
  // value, which Save writes back if no tab is pressed.
  if (Filter_Method == 1)
    Activate_Radio_Tab(Method_Control, Averaging_Sheet);
  else if (Filter_Method == 2)
    Activate_Radio_Tab(Method_Control, Classification_Sheet);
  Update_Frame();
}

void TSolid_Smoothing_Frame::Update_Frame() { Dimensions_Panel->setEnabled(Manual->isChecked()); }

// A press is offered to both sheets with the method number that belongs to each. Filter_Method is
// handed over as well, since this is where it changes after Initialize has set it.
void TSolid_Smoothing_Frame::Smoothing_Method_Control_MouseDown(int x, int y) {
  Select_Checked_Tab(x, y, 1, Filter_Method, Averaging_Sheet);
  Select_Checked_Tab(x, y, 2, Filter_Method, Classification_Sheet);
}

void TSolid_Smoothing_Frame::Save() {
  SetVarInt(smoothing_section, "ITERATIONS", Iterations->value());
  SetVarBool(smoothing_section, "REPLACE_NULLS", Replace_Nulls->isChecked());
  SetVarBool(smoothing_section, "WARP", Warp_Group->isChecked());
  SetVarBool(smoothing_section, "AUTOMATIC_DIMENSIONS", Automatic->isChecked());
  // Values are written whether or not their switch is on, so figures under a switched-off group
  // survive: with Automatic checked and 25 in Radius, RADIUS is still stored as 25 and is shown
  // again next time.
  SetVarVariant(smoothing_section, "RADIUS", Radius->Value());
  SetVarVariant(smoothing_section, "HEIGHT", Height->Value());
  SetVarString(smoothing_section, "SURFACE_GRID", Surface_Grid->FileName().toStdString());
  SetVarString(smoothing_section, "WARPING_GRID", Warp_Grid->FileName().toStdString());
  SetVarInt(smoothing_section, "METHOD", Filter_Method);
  SetVarBool(smoothing_section, "HIGH_VALUE_BIAS", Highest_G->isChecked());
  SetVarBool(smoothing_section, "SMOOTH_ALL", !Range_Group->isChecked());
  SetVarVariant(smoothing_section, "SMOOTH_MIN", G_Min->Value());
  SetVarVariant(smoothing_section, "SMOOTH_MAX", G_Max->Value());
}

// Appends to list without clearing it, so the lines join what the caller has already gathered. The
// second argument is unnamed because it has no effect here.
void TSolid_Smoothing_Frame::Save_OCL(std::vector<std::string>& list, bool) {
  auto line = [&list](const char* key) { list.push_back(Stored_Define_Line(smoothing_section, key)); };
  // These six lines appear in each listing, RADIUS and HEIGHT even when the dimensions are
  // automatic. With warping off, method 1 and a G range held back, four more follow: METHOD,
  // SMOOTH_ALL, SMOOTH_MIN and SMOOTH_MAX, ten in total.
  for (const char* key : {"ITERATIONS", "REPLACE_NULLS", "WARP", "AUTOMATIC_DIMENSIONS", "RADIUS", "HEIGHT"}) line(key);
  if (Warp_Group->isChecked()) {
    line("WARPING_GRID");
    line("SURFACE_GRID");
  }
  line("METHOD");
  if (Filter_Method == 2) line("HIGH_VALUE_BIAS");
  line("SMOOTH_ALL");
  if (Range_Group->isChecked()) {
    line("SMOOTH_MIN");
    line("SMOOTH_MAX");
  }
}
