/*
 * Builds two option panels, one for variogram and kriging settings and one for declustering, and
 * moves their values between Qt widgets and the program variables. The constructors only create
 * controls. Initialize must follow, because it loads the stored values and fits the panel to the
 * two- or three-dimensional case. Save writes the controls back, and Save_OCL then appends
 * definition lines by section and key. Those lines are looked up in the variables, not the
 * controls, so Save has to run before Save_OCL for them to show the current edits.
 */
#include "options/ui/kriging_frames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"

// The position in this table is the stored number: a VARIOGRAM_TYPE of 2 means "Gaussian With
// Nugget". Reordering the names would change the meaning of values already stored. A const array
// at namespace scope has internal linkage by default, so the extern declaration in the included
// header is what makes it visible to other sources.
const char* const Variogram_Model_Names[8] = {
    "Exponential With Nugget", "Exponential Without Nugget", "Gaussian With Nugget", "Gaussian Without Nugget",
    "Linear With Nugget",      "Linear Without Nugget",      "Spherical With Nugget", "Spherical Without Nugget"};

namespace {

// Runs parallel to Variogram_Model_Names: row i of the Items list is loaded from and saved to key
// i. Row 4, "Linear With Nugget", belongs to INCLUDE_LINEAR_WITH_NUGGET. A change of order in one
// table needs the same change in the other.
const char* const include_keys[8] = {
    "INCLUDE_EXPONENTIAL_WITH_NUGGET", "INCLUDE_EXPONENTIAL_WITHOUT_NUGGET", "INCLUDE_GAUSSIAN_WITH_NUGGET",
    "INCLUDE_GAUSSIAN_WITHOUT_NUGGET", "INCLUDE_LINEAR_WITH_NUGGET",        "INCLUDE_LINEAR_WITHOUT_NUGGET",
    "INCLUDE_SPHERICAL_WITH_NUGGET",   "INCLUDE_SPHERICAL_WITHOUT_NUGGET"};

// Keeps the five sampling edits alike by creating them with the same arguments.
TOptionRealEdit* krig_real_edit(QWidget* parent) { return new TOptionRealEdit(6, true, parent); }

}  // namespace

TKrig_Frame::TKrig_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Krig_Frame"));
  auto* layout = new QVBoxLayout(this);
  Title = new QLabel(QStringLiteral("Horizontally Biased Kriging"), this);
  layout->addWidget(Title);

  Reporting_Group = new QGroupBox(QStringLiteral("Reporting Options"), this);
  auto* reporting = new QVBoxLayout(Reporting_Group);
  Report_Cb = new QCheckBox(QStringLiteral("Textual Report"), Reporting_Group);
  Matrix_Cb = new QCheckBox(QStringLiteral("2D Variogram Matrix"), Reporting_Group);
  reporting->addWidget(Report_Cb);
  reporting->addWidget(Matrix_Cb);
  Matrix_Panel = new QWidget(Reporting_Group);
  auto* matrix = new QGridLayout(Matrix_Panel);
  Items_Label = new QLabel(QStringLiteral("Items:"), Matrix_Panel);
  Items = new QListWidget(Matrix_Panel);
  // Passing the list as parent appends the item, so the rows keep the order of the table. Qt draws
  // a check box only for an item that has a check state, so the state is set here even though
  // Initialize replaces it later.
  for (const char* name : Variogram_Model_Names) {
    auto* item = new QListWidgetItem(QString::fromLatin1(name), Items);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  Per_Row_Label = new QLabel(QStringLiteral("Variograms Per Row:"), Matrix_Panel);
  Per_Row = Make_Spin_Edit(Matrix_Panel, 1, 10);
  matrix->addWidget(Items_Label, 0, 0);
  matrix->addWidget(Items, 0, 1);
  matrix->addWidget(Per_Row_Label, 1, 0);
  matrix->addWidget(Per_Row, 1, 1);
  reporting->addWidget(Matrix_Panel);
  layout->addWidget(Reporting_Group);

  Variography_Group = new QGroupBox(QStringLiteral("Variography"), this);
  auto* variography = new QVBoxLayout(Variography_Group);
  auto* sampling = new QHBoxLayout;
  Automatic = new QRadioButton(QStringLiteral("Automatic"), Variography_Group);
  Manual = new QRadioButton(QStringLiteral("Manual"), Variography_Group);
  Group_Radio_Buttons({Automatic, Manual});
  sampling->addWidget(Automatic);
  sampling->addWidget(Manual);
  variography->addLayout(sampling);
  Variography_Options = new QWidget(Variography_Group);
  auto* options = new QGridLayout(Variography_Options);
  Tolerance_Title = new QLabel(QStringLiteral("Tolerance"), Variography_Options);
  Spoke_Label = new QLabel(QStringLiteral("Spoke Spacing:"), Variography_Options);
  Increment_Label = new QLabel(QStringLiteral("Distance Increment:"), Variography_Options);
  Distance_Label = new QLabel(QStringLiteral("Maximum Distance:"), Variography_Options);
  Variogram_Label = new QLabel(QStringLiteral("Variogram:"), Variography_Options);
  Spoke_Spacing = krig_real_edit(Variography_Options);
  Spoke_Tolerance = krig_real_edit(Variography_Options);
  Distance_Increment = krig_real_edit(Variography_Options);
  Distance_Tolerance = krig_real_edit(Variography_Options);
  Cutoff_Distance = krig_real_edit(Variography_Options);
  Variogram = new QComboBox(Variography_Options);
  // The combo box is filled in table order too, which lets its current index serve directly as
  // VARIOGRAM_TYPE.
  for (const char* name : Variogram_Model_Names) Variogram->addItem(QString::fromLatin1(name));
  options->addWidget(Tolerance_Title, 0, 2);
  options->addWidget(Spoke_Label, 1, 0);
  options->addWidget(Spoke_Spacing, 1, 1);
  options->addWidget(Spoke_Tolerance, 1, 2);
  options->addWidget(Increment_Label, 2, 0);
  options->addWidget(Distance_Increment, 2, 1);
  options->addWidget(Distance_Tolerance, 2, 2);
  options->addWidget(Distance_Label, 3, 0);
  options->addWidget(Cutoff_Distance, 3, 1);
  options->addWidget(Variogram_Label, 4, 0);
  // Spans one row and two columns, so the combo box lies under both the value and the tolerance
  // column.
  options->addWidget(Variogram, 4, 1, 1, 2);
  variography->addWidget(Variography_Options);
  Pre_Gridded_Cb = new QCheckBox(QStringLiteral("Pre-Model Points for Variograms"), Variography_Group);
  Edit_Variograms_Cb = new QCheckBox(QStringLiteral("Edit/Examine Variograms"), Variography_Group);
  variography->addWidget(Pre_Gridded_Cb);
  variography->addWidget(Edit_Variograms_Cb);
  layout->addWidget(Variography_Group);

  Kriging_Group = new QGroupBox(QStringLiteral("Kriging Options"), this);
  auto* kriging = new QVBoxLayout(Kriging_Group);
  Neighbors_Panel = new QWidget(Kriging_Group);
  auto* neighbors = new QHBoxLayout(Neighbors_Panel);
  neighbors->addWidget(new QLabel(QStringLiteral("Neighbors:"), Neighbors_Panel));
  Neighbors = Make_Spin_Edit(Neighbors_Panel, 1, 64);
  neighbors->addWidget(Neighbors);
  kriging->addWidget(Neighbors_Panel);
  // The anisotropy edit is bound to no setting: no engine reads one.
  Anisotropy_Panel = new QWidget(Kriging_Group);
  auto* anisotropy = new QHBoxLayout(Anisotropy_Panel);
  anisotropy->addWidget(new QLabel(QStringLiteral("Vertical Anisotropy:"), Anisotropy_Panel));
  Vertical_Anisotropy = new TOptionRealEdit(6, true, Anisotropy_Panel, 10);
  anisotropy->addWidget(Vertical_Anisotropy);
  anisotropy->addWidget(new QLabel(QStringLiteral("(0 to 10)"), Anisotropy_Panel));
  kriging->addWidget(Anisotropy_Panel);
  layout->addWidget(Kriging_Group);
  layout->addStretch(1);

  // The element type is spelled out because check boxes and radio buttons have different pointer
  // types and share only the base class. The clicked signal comes from user actions and not from
  // setChecked, so code that sets these buttons must call FrameResize itself.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{Matrix_Cb, Automatic, Manual})
    connect(button, &QAbstractButton::clicked, this, &TKrig_Frame::FrameResize);
}

// Adapts the panel to the dimension first, then loads each stored setting and finally applies the
// enabling rules. The keys read here are the ones Save writes, so a new setting has to be added in
// both places, and in Save_OCL if it is to be listed.
void TKrig_Frame::Initialize(bool Two_Dimensional) {
  Apply_Frame_Style(this);
  m_two_dimensional = Two_Dimensional;
  if (Two_Dimensional) {
    Title->setVisible(false);
    Anisotropy_Panel->setVisible(false);
    Kriging_Group->setVisible(true);
    Neighbors_Panel->setVisible(true);
  } else {
    Title->setVisible(true);
    // Hiding the group also hides the anisotropy panel inside it, which is why that panel is not
    // mentioned in this branch. The neighbor count is still loaded and saved while its control is
    // hidden.
    Kriging_Group->setVisible(false);
    Neighbors_Panel->setVisible(false);
  }
  const bool automatic = GetVarBool("VARIO", "AUTOMATIC_SAMPLING", false);
  // One stored boolean drives two radio buttons: false, also the default given here, selects
  // Manual and so opens the sampling settings for editing.
  Check_Only({Automatic, Manual}, automatic ? Automatic : Manual);
  Spoke_Spacing->Set_Value(GetVarFloat("VARIO", "SPOKE_SPACING", 0));
  Spoke_Tolerance->Set_Value(GetVarFloat("VARIO", "SPOKE_TOLERANCE", 0));
  Distance_Increment->Set_Value(GetVarFloat("VARIO", "DISTANCE_INCREMENT", 0));
  Distance_Tolerance->Set_Value(GetVarFloat("VARIO", "DISTANCE_TOLERANCE", 0));
  Cutoff_Distance->Set_Value(GetVarFloat("VARIO", "CUTOFF_DISTANCE", 0));
  const int type = GetVarInt("KRIG", "VARIOGRAM_TYPE", 0);
  // The combo box has eight entries, so 0 to 7 are accepted. A stored 8 or a negative number
  // becomes -1, which Qt takes as no current entry.
  Variogram->setCurrentIndex(type >= 0 && type < Variogram->count() ? type : -1);
  Pre_Gridded_Cb->setChecked(GetVarBool("VARIO", "PRE_GRIDDED", false));
  Edit_Variograms_Cb->setChecked(GetVarBool("VARIO", "EDIT_VARIOGRAMS", false));
  Report_Cb->setChecked(GetVarBool("VARIO", "CREATE_VARIOGRAM_REPORT", false));
  Matrix_Cb->setChecked(GetVarBool("VARIO", "CREATE_VARIOGRAM_MATRIX", false));
  for (int i = 0; i < 8; ++i)
    Items->item(i)->setCheckState(GetVarBool("VARIO", include_keys[i], false) ? Qt::Checked : Qt::Unchecked);
  Per_Row->setValue(GetVarInt("VARIO", "VARIOGRAMS_PER_ROW", 0));
  Neighbors->setValue(GetVarInt("KRIG", "NEIGHBORS", 0));
  // Needed after the loading above, since setting the buttons from code does not trigger the
  // connected slot. Without it the sampling and matrix controls would keep the enabled state they
  // had before.
  FrameResize();
}

void TKrig_Frame::FrameResize() {
  const bool manual = Manual->isChecked();
  Variography_Options->setEnabled(manual);
  // A Qt widget that was itself disabled stays so when its parent is enabled again. The labels
  // therefore have to be set in both directions along with the panel, and the same holds for the
  // matrix controls below.
  for (QWidget* label : std::initializer_list<QWidget*>{Tolerance_Title, Spoke_Label, Increment_Label, Distance_Label,
                                                         Variogram_Label})
    label->setEnabled(manual);
  const bool matrix = Matrix_Cb->isChecked();
  Matrix_Panel->setEnabled(matrix);
  for (QWidget* control : std::initializer_list<QWidget*>{Items_Label, Items, Per_Row_Label, Per_Row})
    control->setEnabled(matrix);
}

// Stores each setting whether or not its control is enabled. Tolerances typed under Manual thus
// survive a switch to Automatic and are there again when the user switches back. Most keys belong
// to section VARIO, but VARIOGRAM_TYPE and NEIGHBORS belong to KRIG.
void TKrig_Frame::Save() {
  SetVarBool("VARIO", "AUTOMATIC_SAMPLING", Automatic->isChecked());
  SetVarVariant("VARIO", "SPOKE_SPACING", Spoke_Spacing->Value());
  SetVarVariant("VARIO", "SPOKE_TOLERANCE", Spoke_Tolerance->Value());
  SetVarVariant("VARIO", "DISTANCE_INCREMENT", Distance_Increment->Value());
  SetVarVariant("VARIO", "DISTANCE_TOLERANCE", Distance_Tolerance->Value());
  SetVarVariant("VARIO", "CUTOFF_DISTANCE", Cutoff_Distance->Value());
  SetVarInt("KRIG", "VARIOGRAM_TYPE", Variogram->currentIndex());
  SetVarInt("KRIG", "NEIGHBORS", Neighbors->value());
  SetVarBool("VARIO", "EDIT_VARIOGRAMS", Edit_Variograms_Cb->isChecked());
  SetVarBool("VARIO", "PRE_GRIDDED", Pre_Gridded_Cb->isChecked());
  SetVarBool("VARIO", "CREATE_VARIOGRAM_REPORT", Report_Cb->isChecked());
  SetVarBool("VARIO", "CREATE_VARIOGRAM_MATRIX", Matrix_Cb->isChecked());
  for (int i = 0; i < 8; ++i) SetVarBool("VARIO", include_keys[i], Items->item(i)->checkState() == Qt::Checked);
  SetVarInt("VARIO", "VARIOGRAMS_PER_ROW", Per_Row->value());
}

// The two conditions look at the controls, while the lines themselves come from the stored
// variables. With Automatic chosen, the matrix off and Include_All false, 6 lines are added: the
// sampling switch, the neighbors and four check boxes. With Include_All, or with both Manual and
// the matrix chosen, there are 21, one for each key that Save writes.
void TKrig_Frame::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  list.push_back(Stored_Define_Line("VARIO", "AUTOMATIC_SAMPLING"));
  if (Include_All || Manual->isChecked()) {
    for (const char* key : {"SPOKE_SPACING", "SPOKE_TOLERANCE", "DISTANCE_INCREMENT", "DISTANCE_TOLERANCE",
                            "CUTOFF_DISTANCE"})
      list.push_back(Stored_Define_Line("VARIO", key));
    list.push_back(Stored_Define_Line("KRIG", "VARIOGRAM_TYPE"));
  }
  list.push_back(Stored_Define_Line("KRIG", "NEIGHBORS"));
  for (const char* key : {"PRE_GRIDDED", "EDIT_VARIOGRAMS", "CREATE_VARIOGRAM_REPORT", "CREATE_VARIOGRAM_MATRIX"})
    list.push_back(Stored_Define_Line("VARIO", key));
  // The eight model switches and the row length matter only to the matrix, so they are left out
  // along with it unless everything is asked for.
  if (Include_All || Matrix_Cb->isChecked()) {
    for (const char* key : include_keys) list.push_back(Stored_Define_Line("VARIO", key));
    list.push_back(Stored_Define_Line("VARIO", "VARIOGRAMS_PER_ROW"));
  }
}

TDecluster_Frame::TDecluster_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Decluster_Frame"));
  auto* layout = new QVBoxLayout(this);
  Method_Group = new QGroupBox(QStringLiteral("Declustering Method"), this);
  auto* methods = new QVBoxLayout(Method_Group);
  // The order of these five buttons, from Average as 0 to Lowest as 4, is the stored METHOD
  // number. Initialize and Save repeat the same order in their own arrays, so all of them must
  // change together.
  Average = new QRadioButton(QStringLiteral("Average"), Method_Group);
  Closest_Point = new QRadioButton(QStringLiteral("Closest Point"), Method_Group);
  Distance_Weighted = new QRadioButton(QStringLiteral("Distance-Weighted"), Method_Group);
  Highest = new QRadioButton(QStringLiteral("Highest"), Method_Group);
  Lowest = new QRadioButton(QStringLiteral("Lowest"), Method_Group);
  Group_Radio_Buttons({Average, Closest_Point, Distance_Weighted, Highest, Lowest});
  for (QRadioButton* button : {Average, Closest_Point, Distance_Weighted, Highest, Lowest}) methods->addWidget(button);
  layout->addWidget(Method_Group);
  auto* horizontal = new QHBoxLayout;
  horizontal->addWidget(new QLabel(QStringLiteral("Horizontal Resolution:"), this));
  Horizontal_Resolution = Make_Spin_Edit(this, 0, 1000000);
  // The suffix is display only: 150 is shown as "150 %", while value() still returns the plain 150
  // that Save stores.
  Horizontal_Resolution->setSuffix(QStringLiteral(" %"));
  horizontal->addWidget(Horizontal_Resolution);
  layout->addLayout(horizontal);
  // The vertical label and edit sit in a panel of their own so that Initialize can hide or show
  // them with one call. The zero margins keep the row aligned with the horizontal one above.
  Vertical_Panel = new QWidget(this);
  auto* vertical = new QHBoxLayout(Vertical_Panel);
  vertical->setContentsMargins(0, 0, 0, 0);
  vertical->addWidget(new QLabel(QStringLiteral("Vertical Resolution:"), Vertical_Panel));
  Vertical_Resolution = Make_Spin_Edit(Vertical_Panel, 0, 1000000);
  Vertical_Resolution->setSuffix(QStringLiteral(" %"));
  vertical->addWidget(Vertical_Resolution);
  layout->addWidget(Vertical_Panel);
  Show_Report = new QCheckBox(QStringLiteral("Show Report"), this);
  layout->addWidget(Show_Report);
  layout->addStretch(1);
}

void TDecluster_Frame::Initialize(bool User_Two_Dimensional) {
  Apply_Frame_Style(this);
  // Must come before the call of section(), which picks DECLUSTER_XYZ or DECLUSTER_XYZG by this
  // flag. Save and Save_OCL rely on the flag as well, so they address the section that was loaded
  // here.
  Two_Dimensional = User_Two_Dimensional;
  const std::string primary = section();
  const int method = GetVarInt(primary, "METHOD", 0);
  QRadioButton* const buttons[] = {Average, Closest_Point, Distance_Weighted, Highest, Lowest};
  // A stored 3 checks Highest. A number outside 0 to 4 passes nullptr instead of reading past the
  // five-element array.
  Check_Only({Average, Closest_Point, Distance_Weighted, Highest, Lowest},
             method >= 0 && method <= 4 ? buttons[method] : nullptr);
  if (Two_Dimensional) {
    // The horizontal edit serves both forms under different keys: RESOLUTION here,
    // HORIZONTAL_RESOLUTION in the three-dimensional section. The vertical edit is not loaded in
    // this branch, and Save does not write it either.
    Horizontal_Resolution->setValue(GetVarInt(primary, "RESOLUTION", 0));
    Vertical_Panel->setVisible(false);
  } else {
    Horizontal_Resolution->setValue(GetVarInt(primary, "HORIZONTAL_RESOLUTION", 0));
    Vertical_Resolution->setValue(GetVarInt(primary, "VERTICAL_RESOLUTION", 0));
    Vertical_Panel->setVisible(true);
  }
  Show_Report->setChecked(GetVarBool(primary, "REPORT", false));
}

void TDecluster_Frame::Save() {
  // Stands for Average and remains the result if no button is checked. Otherwise the index of the
  // first checked button is stored.
  int method = 0;
  QRadioButton* const buttons[] = {Average, Closest_Point, Distance_Weighted, Highest, Lowest};
  for (int i = 0; i < 5; ++i)
    if (buttons[i]->isChecked()) {
      method = i;
      break;
    }
  const std::string primary = section();
  SetVarInt(primary, "METHOD", method);
  if (Two_Dimensional) {
    SetVarInt(primary, "RESOLUTION", Horizontal_Resolution->value());
  } else {
    SetVarInt(primary, "HORIZONTAL_RESOLUTION", Horizontal_Resolution->value());
    SetVarInt(primary, "VERTICAL_RESOLUTION", Vertical_Resolution->value());
  }
  SetVarBool(primary, "REPORT", Show_Report->isChecked());
}

// The second parameter is unnamed because nothing here depends on it: no setting of this panel is
// conditional on another control. The two-dimensional form adds three lines and the
// three-dimensional one four. As in the kriging panel, the lines come from the stored variables,
// so Save goes first.
void TDecluster_Frame::Save_OCL(std::vector<std::string>& list, bool) {
  const std::string primary = section();
  list.push_back(Stored_Define_Line(primary, "METHOD"));
  if (Two_Dimensional) {
    list.push_back(Stored_Define_Line(primary, "RESOLUTION"));
  } else {
    list.push_back(Stored_Define_Line(primary, "HORIZONTAL_RESOLUTION"));
    list.push_back(Stored_Define_Line(primary, "VERTICAL_RESOLUTION"));
  }
  list.push_back(Stored_Define_Line(primary, "REPORT"));
}
