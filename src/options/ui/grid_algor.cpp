/*
 * Builds and runs the gridding settings dialog, which moves values between the program's stored
 * variables and a tree of Qt controls. The constructor creates the controls, connects them, fills
 * them from the variables and then sets which are usable; OK writes everything back, while Cancel
 * closes without storing. The gridding method and the extra switches are chosen by clicking marks
 * on the tabs, so the tab images and a set of bool members hold state that no ordinary widget
 * holds. The same class also writes the settings as script lines, for which it is built but not
 * shown. A small adapter at the end makes both uses available to the option trees under one node
 * name.
 */
#include "options/ui/grid_algor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "commands/special_menu_node.h"
#include "commands/ui/file_dialogs.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/form_style.h"
#include "database/misc_table.h"
#include "database_tools/ui/table_list_dialog.h"
#include "graphics_tables/ui/dialog_services.h"
#include "options/ui/kriging_frames.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "options/ui/project_dimensions_form.h"

namespace {

// One tab of the Algorithms control. build_method_pages makes a sheet for each entry in table
// order, so the order here is the order the user sees.
struct TGridMethodPage {
  // The number kept in GRIDDING/METHOD and the key into Method_Sheets. It must stay stable,
  // because stored settings and scripts refer to it.
  int code;
  const char* caption;
  // A non-null text makes build_method_pages give the sheet its layout at once, so an entry whose
  // page is built by hand must keep null here.
  const char* text;  // the page's explanation; null for pages with controls
};

// The codes are not positions: 9 is absent, so Hybrid is the ninth entry but has code 10. Look
// sheets up by code, never by index. A new method also needs a place in grid_method_store_order,
// or Chosen_Method will not find its tab.
const TGridMethodPage grid_method_pages[] = {
    {1, "Triangulation", nullptr},
    {2, "Inverse Distance", nullptr},
    {3, "Trend Polynomial", nullptr},
    {4, "Trend Residuals", nullptr},
    {5, "Kriging", nullptr},
    {6, "Directional", nullptr},
    {7, "Distance to Point", "Grid nodes represent distance to closest control point."},
    {8, "Closest Point",
     "Grid nodes based on closest control point values.  Useful for modeling non-gradational data (e.g. lithotypes: "
     "limestone vs. rhyolite)."},
    {10, "Hybrid", nullptr},
    {11, "Cumulative",
     "Grid nodes equal the sum of z-values for all control points that fall within the cell (e.g. oil well "
     "production)."},
    {12, "Sample Density", "Grid nodes represent number of sample points per cell.  Example: US postal office density."},
    {13, "Dip", nullptr},
    {14, "Plane",
     "The Plane method uses a \"best fit\" algorithm to fit a flat plane to the data.  It is primarily designed for "
     "users who are modeling potentiometric surfaces based on three points/wells."},
};

// The order in which the chosen method tab is looked for when storing.
constexpr int grid_method_store_order[] = {8, 11, 13, 6, 7, 2, 5, 14, 12, 3, 4, 1, 10};

// "Sector Angle:" items and the sector counts they stand for.
constexpr int grid_sector_counts[] = {24, 18, 12, 9, 8, 6, 4};
// Parallel to grid_sector_counts, because the combo index picks the count. Index 2 shows 30
// Degrees and stores 12 sectors, since 360 / 12 = 30. Change both arrays together, and the loop
// limit of 7 in load_settings with them.
const char* const grid_sector_captions[] = {"15 Degrees (24 Sectors)", "20 Degrees (18 Sectors)",
                                            "30 Degrees (12 Sectors)", "40 Degrees (9 Sectors)",
                                            "45 Degrees (8 Sectors)",  "60 Degrees (6 Sectors)",
                                            "90 Degrees (4 Sectors)"};

// Variable names in the HYBRID section. Each key holds the on/off flag, and the key with _WEIGHT
// added holds the weight: KRIGING and KRIGING_WEIGHT.
const char* const grid_hybrid_keys[] = {"CLOSEST_POINT", "DWEIGHT", "INVERSE", "KRIGING", "TREND", "TRIANGULATION"};
// Same order as grid_hybrid_keys. The row number on the Hybrid page joins caption, key, check box
// and weight edit, so reordering one array alone would store a setting under another method's
// name.
const char* const grid_hybrid_captions[] = {"Closest Point", "Directional Weighting", "Inverse Distance",
                                            "Kriging",       "Trend",                 "Triangulation"};

// Indexed weak, moderate, strong. The bidirectional and unidirectional buttons share these hints.
const char* const grid_strength_hints[] = {
    "Points in the bias direction +- 20 degrees are modeled using an exponent of 1.8.",
    "Points in the bias direction +-15 degrees are modeled using an exponent of 1.8.",
    "Points in the bias direction +-10 degrees are modeled using an exponent of 1.8."};

// Rounding to the nearest integer, halves to even.
int grid_round(double value) { return static_cast<int>(std::nearbyint(value)); }

// Word wrap lets the longer explanations fit the width of the tab. The parent passed in owns the
// label.
QLabel* grid_note(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setWordWrap(true);
  return label;
}

// Makes the seven order buttons, where the position in the returned vector is the order itself: 0
// is Automatic, 1 is 1st Order, 6 is 6th Order. Trend, residual and polyenhance pages each get
// their own vector, which grid_check_order and grid_checked_order then read by position.
std::vector<QRadioButton*> grid_order_buttons(QWidget* page, QLayout* layout) {
  std::vector<QRadioButton*> buttons;
  const char* const captions[] = {"Automatic", "1st Order", "2nd Order", "3rd Order",
                                  "4th Order", "5th Order", "6th Order"};
  for (const char* caption : captions) {
    auto* button = new QRadioButton(QString::fromLatin1(caption), page);
    // Qt will not let the checked button of an auto-exclusive set be unchecked by code, so
    // grid_check_order could not clear the set for an order outside 0 to 6. Exclusivity is kept by
    // the click handlers below instead.
    button->setAutoExclusive(false);
    layout->addWidget(button);
    buttons.push_back(button);
  }
  // A second pass is needed because each handler captures the vector by value. Connecting inside
  // the creation loop would give the earlier buttons a copy that lacks the later ones. A copy is
  // also required since the local vector is gone by the time a click arrives.
  for (QRadioButton* button : buttons)
    QObject::connect(button, &QRadioButton::clicked, button, [buttons, button] {
      // Sets the clicked button as well as clearing the rest. Without auto-exclusivity, a click on
      // the checked button has already switched it off by now, and this switches it back on.
      for (QRadioButton* other : buttons) other->setChecked(other == button);
    });
  return buttons;
}

// Checks the button whose position equals the order and clears the others. An order outside 0 to
// 6, such as 9, leaves all of them clear.
void grid_check_order(const std::vector<QRadioButton*>& buttons, int order) {
  for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(static_cast<int>(i) == order);
}

// The first checked of orders 0 to 5, else 6.
int grid_checked_order(const std::vector<QRadioButton*>& buttons) {
  for (int i = 0; i < 6; ++i)
    if (buttons[static_cast<std::size_t>(i)]->isChecked()) return i;
  // Also the answer when no button is checked, so an order of 9 that loaded as a blank set is
  // stored as 6 when the user presses OK.
  return 6;
}

// Strength 0 when "Other", 1 weak, 2 moderate, else 3.
int grid_strength(QRadioButton* other, QRadioButton* weak, QRadioButton* moderate) {
  if (other->isChecked()) return 0;
  if (weak->isChecked()) return 1;
  if (moderate->isChecked()) return 2;
  // Strong has no parameter of its own because it is what remains. A set with nothing checked
  // therefore also counts as 3.
  return 3;
}

// Adapter between the option tree and the dialog. It keeps no state: each call builds a new
// TGridAlgor, whose constructor reads the stored variables, so the result reflects the settings at
// the time of the call.
class TGriddingOptionsNodeForm : public ISpecialOptionsForm {
 public:
  void Show_Modal() override {
    TGridAlgor dialog(QApplication::activeWindow());
    // The result of exec is not needed, since accept has already stored the settings if the user
    // chose OK.
    dialog.exec();
  }
  void save_ocl_commands(std::vector<std::string>& list, bool include_all) override {
    // The dialog is built without an owner and never shown. Its controls are wanted because
    // save_ocl_commands decides from their state which dependent settings apply.
    TGridAlgor dialog(nullptr);
    dialog.save_ocl_commands(list, include_all);
  }
};

}  // namespace

// The order of the steps matters: both page builders first, then the tab signals, then loading,
// then the enabling pass. Later steps dereference controls that the earlier ones create.
TGridAlgor::TGridAlgor(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("GridAlgor"));
  setWindowTitle(QStringLiteral("Gridding Options"));
  auto* layout = new QVBoxLayout(this);
  auto* algorithms = new QGroupBox(QStringLiteral("Algorithms"), this);
  auto* algorithms_layout = new QVBoxLayout(algorithms);
  PC1 = new TPageControl(algorithms);
  PC1->setObjectName(QStringLiteral("PC1"));
  algorithms_layout->addWidget(PC1);
  layout->addWidget(algorithms, 3);
  auto* additional = new QGroupBox(QStringLiteral("Additional Options"), this);
  auto* additional_layout = new QVBoxLayout(additional);
  PC2 = new TPageControl(additional);
  PC2->setObjectName(QStringLiteral("PC2"));
  additional_layout->addWidget(PC2);
  layout->addWidget(additional, 2);

  // Both builders must finish before FormResize can run, because it touches controls on the method
  // pages and on the additional pages alike.
  build_method_pages();
  build_additional_pages();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkButton = new QPushButton(QStringLiteral("&Ok"), this);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  HelpButton = new QPushButton(QStringLiteral("&Help"), this);
  OkButton->setDefault(true);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, [] { Show_Form_Help(1005); });

  // MouseDown carries the click position, from which the handlers work out a choice of tab mark.
  // Changed only says that another page is shown, so it just refreshes what is enabled. Connecting
  // after the sheets exist keeps page changes during building from reaching FormResize while its
  // controls are still missing.
  connect(PC1, &TPageControl::MouseDown, this, &TGridAlgor::PC1_Mouse_Down);
  connect(PC1A, &TPageControl::MouseDown, this, &TGridAlgor::PC1A_Mouse_Down);
  connect(PC2, &TPageControl::MouseDown, this, &TGridAlgor::PC2MouseDown);
  connect(PC1, &TPageControl::Changed, this, &TGridAlgor::FormResize);

  load_settings();
  Apply_Form_Style(this);
  // Loading sets controls from code, and Qt does not emit clicked for that, so the handlers
  // installed by watch have not run. This call brings the enabled states in line with the loaded
  // values.
  FormResize();
}

// Reruns the enabling pass whenever the user clicks the control. Radio buttons and check boxes
// take the first branch, a checkable group box the second, and a widget of another kind is left
// unconnected. Using clicked rather than toggled means that load_settings does not start a pass
// for each value it sets.
void TGridAlgor::watch(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    connect(button, &QAbstractButton::clicked, this, &TGridAlgor::FormResize);
  else if (auto* group = qobject_cast<QGroupBox*>(control))
    connect(group, &QGroupBox::clicked, this, &TGridAlgor::FormResize);
}

// Creates a sheet for each method in the table, then fills the pages that have controls. Sheets
// are fetched by method code, so the blocks below can stand in any order as long as they follow
// the first loop.
void TGridAlgor::build_method_pages() {
  for (const TGridMethodPage& method : grid_method_pages) {
    // Every tab starts with the off mark. load_settings later activates the one that matches the
    // stored method.
    TTabSheet* sheet = PC1->Add_Sheet(QString::fromLatin1(method.caption), Radio_Tab_Off_Image);
    Method_Sheets[method.code] = sheet;
    // A Qt widget accepts only one layout. Pages with a text get theirs here, and the others get
    // theirs in the blocks below.
    if (method.text) {
      auto* page = new QVBoxLayout(sheet);
      page->addWidget(grid_note(method.text, sheet));
      page->addStretch(1);
    }
  }

  // Triangulation.
  {
    TTabSheet* sheet = Method_Sheets[1];
    auto* page = new QVBoxLayout(sheet);
    Add_Edge_Points = new QRadioButton(QStringLiteral("Interpolate Un-Triangulatable Nodes Using IDW2"), sheet);
    No_Edge_Points = new QRadioButton(QStringLiteral("No Interpolation of Un-Triangulatable Nodes"), sheet);
    Group_Radio_Buttons({Add_Edge_Points, No_Edge_Points});
    page->addWidget(Add_Edge_Points);
    page->addWidget(No_Edge_Points);
    // The Default Z group goes with the choice of no interpolation: FormResize enables it only
    // while No_Edge_Points is checked.
    Default_Z_Group = new QGroupBox(QStringLiteral("Default Z"), sheet);
    auto* group = new QHBoxLayout(Default_Z_Group);
    Default_Z_Null = new QRadioButton(QStringLiteral("Null (Undefined)"), Default_Z_Group);
    Default_Z_User = new QRadioButton(QStringLiteral("User-Defined"), Default_Z_Group);
    Group_Radio_Buttons({Default_Z_Null, Default_Z_User});
    Default_Z = new TOptionRealEdit(9, false, Default_Z_Group);
    group->addWidget(Default_Z_Null);
    group->addWidget(Default_Z_User);
    group->addWidget(Default_Z);
    page->addWidget(Default_Z_Group);
    page->addStretch(1);
    // All four feed the Triangulation branch of FormResize: the first pair decides whether the
    // group is usable, the second whether the edit in it is.
    for (QWidget* control : {static_cast<QWidget*>(Add_Edge_Points), static_cast<QWidget*>(No_Edge_Points),
                             static_cast<QWidget*>(Default_Z_Null), static_cast<QWidget*>(Default_Z_User)})
      watch(control);
  }

  // Inverse distance.
  {
    TTabSheet* sheet = Method_Sheets[2];
    auto* page = new QVBoxLayout(sheet);
    auto* form = new QFormLayout;
    Inverse_Exponent = new TOptionRealEdit(2, true, sheet);
    Inverse_Points = Make_Spin_Edit(sheet, 1, 100);
    form->addRow(QStringLiteral("Weighting Exponent:"), Inverse_Exponent);
    form->addRow(QStringLiteral("Number of Points:"), Inverse_Points);
    page->addLayout(form);
    Sector_Group = new QGroupBox(QStringLiteral("Sector Based Searching"), sheet);
    // The check mark in the group's title is the SECTOR_SEARCH setting itself. Qt also disables
    // the contents of a checkable group box while it is unchecked.
    Sector_Group->setCheckable(true);
    auto* sector = new QGridLayout(Sector_Group);
    Sector_Angle = new QComboBox(Sector_Group);
    // Items are added in array order and nothing else is inserted, so the current index can be
    // used directly on grid_sector_counts.
    for (const char* caption : grid_sector_captions) Sector_Angle->addItem(QString::fromLatin1(caption));
    sector->addWidget(new QLabel(QStringLiteral("Sector Angle:"), Sector_Group), 0, 0);
    sector->addWidget(Sector_Angle, 0, 1, 1, 2);
    Map_Units = new QRadioButton(QStringLiteral("Map Units"), Sector_Group);
    Percent = new QRadioButton(QStringLiteral("Percent"), Sector_Group);
    Group_Radio_Buttons({Map_Units, Percent});
    // The search radius has two separate settings, one in map units and one in percent. Both are
    // kept, and the radio pair tells which applies, so switching back and forth loses neither
    // value.
    Units_Radius = new TOptionRealEdit(6, true, Sector_Group);
    Percent_Radius = Make_Spin_Edit(Sector_Group, 0, 100000);
    sector->addWidget(Map_Units, 1, 0);
    sector->addWidget(Units_Radius, 1, 1);
    sector->addWidget(Percent, 2, 0);
    sector->addWidget(Percent_Radius, 2, 1);
    Points_Per_Sector = Make_Spin_Edit(Sector_Group, 1, 100);
    sector->addWidget(new QLabel(QStringLiteral("Points Per Sector:"), Sector_Group), 3, 0);
    sector->addWidget(Points_Per_Sector, 3, 1);
    page->addWidget(Sector_Group);
    page->addStretch(1);
    // This goes through the group box branch of watch, so ticking the title refreshes the two
    // radius edits.
    watch(Sector_Group);
    watch(Map_Units);
    watch(Percent);
  }

  // Trends.
  for (int code : {3, 4}) {
    TTabSheet* sheet = Method_Sheets[code];
    auto* page = new QVBoxLayout(sheet);
    (code == 3 ? Trend_Orders : Residual_Orders) = grid_order_buttons(sheet, page);
    page->addStretch(1);
  }

  // Kriging.
  {
    TTabSheet* sheet = Method_Sheets[5];
    auto* page = new QVBoxLayout(sheet);
    page->setContentsMargins(0, 0, 0, 0);
    // The kriging settings are left to the frame. This dialog only passes on the three steps of
    // loading, storing and script writing, through Initialize, Save and Save_OCL.
    Krig_Frame = new TKrig_Frame(sheet);
    page->addWidget(Krig_Frame);
  }

  // Directional weighting.
  {
    TTabSheet* sheet = Method_Sheets[6];
    auto* page = new QVBoxLayout(sheet);
    // A second set of radio tabs inside the Directional page. Its mark is a choice of its own,
    // kept in GRIDDING/DWEIGHT_METHOD and handled by PC1A_Mouse_Down.
    PC1A = new TPageControl(sheet);
    PC1A->setObjectName(QStringLiteral("PC1A"));
    page->addWidget(PC1A);
    TTabSheet* bidirectional = PC1A->Add_Sheet(QStringLiteral("Bidirectional"), Radio_Tab_Off_Image);
    TTabSheet* unidirectional = PC1A->Add_Sheet(QStringLiteral("Unidirectional"), Radio_Tab_Off_Image);
    TTabSheet* custom = PC1A->Add_Sheet(QStringLiteral("Custom"), Radio_Tab_Off_Image);
    // The keys are the values stored in DWEIGHT_METHOD, and save_ocl_commands tests the same
    // numbers 1, 2 and 3.
    Dweight_Sheets = {{1, bidirectional}, {2, unidirectional}, {3, custom}};

    auto* bi = new QVBoxLayout(bidirectional);
    auto* sampling = new QHBoxLayout;
    Bi_Automatic = new QRadioButton(QStringLiteral("Automatic"), bidirectional);
    Bi_Manual = new QRadioButton(QStringLiteral("Manual"), bidirectional);
    Group_Radio_Buttons({Bi_Automatic, Bi_Manual});
    sampling->addWidget(Bi_Automatic);
    sampling->addWidget(Bi_Manual);
    bi->addLayout(sampling);
    Bi_Report = new QCheckBox(QStringLiteral("Display Fabric Report"), bidirectional);
    bi->addWidget(Bi_Report);
    // A fixed bias direction is a manual input, so label and spin box share a panel that is
    // enabled only for Manual, while the fabric report belongs to Automatic.
    Bi_Direction_Panel = new QWidget(bidirectional);
    auto* direction = new QHBoxLayout(Bi_Direction_Panel);
    Bi_Direction_Label = new QLabel(QStringLiteral("Bias Direction:"), Bi_Direction_Panel);
    Bi_Direction = Make_Spin_Edit(Bi_Direction_Panel, 0, 360);
    direction->addWidget(Bi_Direction_Label);
    direction->addWidget(Bi_Direction);
    bi->addWidget(Bi_Direction_Panel);
    Bi_Strength_Group = new QGroupBox(QStringLiteral("Bias Strength"), bidirectional);
    auto* strength = new QVBoxLayout(Bi_Strength_Group);
    Bi_Other = new QRadioButton(QStringLiteral("Other"), Bi_Strength_Group);
    Bi_Weak = new QRadioButton(QStringLiteral("Weak (0.2)"), Bi_Strength_Group);
    Bi_Moderate = new QRadioButton(QStringLiteral("Moderate (0.4)"), Bi_Strength_Group);
    Bi_Strong = new QRadioButton(QStringLiteral("Strong (0.8)"), Bi_Strength_Group);
    Group_Radio_Buttons({Bi_Other, Bi_Weak, Bi_Moderate, Bi_Strong});
    for (QRadioButton* button : {Bi_Other, Bi_Weak, Bi_Moderate, Bi_Strong}) strength->addWidget(button);
    // This sits inside the strength group, so it is unusable whenever that group is disabled.
    // FormResize further limits it to the Other button, since the named strengths need no typed
    // value.
    Bi_Bias_Group = new QGroupBox(QStringLiteral("Strength (0 to 1)"), Bi_Strength_Group);
    auto* bias = new QHBoxLayout(Bi_Bias_Group);
    Bi_Bias = new TOptionRealEdit(2, true, Bi_Bias_Group, 1.0);
    bias->addWidget(Bi_Bias);
    strength->addWidget(Bi_Bias_Group);
    bi->addWidget(Bi_Strength_Group);
    bi->addStretch(1);

    auto* uni = new QVBoxLayout(unidirectional);
    auto* uni_direction = new QHBoxLayout;
    uni_direction->addWidget(new QLabel(QStringLiteral("Bias Direction:"), unidirectional));
    Uni_Direction = Make_Spin_Edit(unidirectional, 0, 360);
    uni_direction->addWidget(Uni_Direction);
    uni->addLayout(uni_direction);
    auto* uni_strength = new QGroupBox(QStringLiteral("Bias Strength"), unidirectional);
    auto* uni_strength_layout = new QVBoxLayout(uni_strength);
    Uni_Other = new QRadioButton(QStringLiteral("Other"), uni_strength);
    Uni_Weak = new QRadioButton(QStringLiteral("Weak (0.2)"), uni_strength);
    Uni_Moderate = new QRadioButton(QStringLiteral("Moderate (0.4)"), uni_strength);
    Uni_Strong = new QRadioButton(QStringLiteral("Strong (0.8)"), uni_strength);
    Group_Radio_Buttons({Uni_Other, Uni_Weak, Uni_Moderate, Uni_Strong});
    for (QRadioButton* button : {Uni_Other, Uni_Weak, Uni_Moderate, Uni_Strong}) uni_strength_layout->addWidget(button);
    // Strength and tolerance are both typed values, so they share one group that is usable only
    // while Uni_Other is checked.
    Uni_Bias_Group = new QGroupBox(uni_strength);
    auto* uni_bias = new QFormLayout(Uni_Bias_Group);
    Uni_Bias_Label = new QLabel(QStringLiteral("Strength (0 to 1):"), Uni_Bias_Group);
    Uni_Tolerance_Label = new QLabel(QStringLiteral("Tolerance:"), Uni_Bias_Group);
    Uni_Bias = new TOptionRealEdit(2, true, Uni_Bias_Group, 1.0);
    Uni_Tolerance = Make_Spin_Edit(Uni_Bias_Group, 0, 360);
    uni_bias->addRow(Uni_Bias_Label, Uni_Bias);
    uni_bias->addRow(Uni_Tolerance_Label, Uni_Tolerance);
    uni_strength_layout->addWidget(Uni_Bias_Group);
    uni->addWidget(uni_strength);
    uni->addStretch(1);
    // Puts the same hint on the matching button of both pages: index 0 on the two weak buttons, 1
    // on the moderate ones, 2 on the strong ones.
    for (int i = 0; i < 3; ++i) {
      const QString hint = QString::fromLatin1(grid_strength_hints[i]);
      (i == 0 ? Bi_Weak : i == 1 ? Bi_Moderate : Bi_Strong)->setToolTip(hint);
      (i == 0 ? Uni_Weak : i == 1 ? Uni_Moderate : Uni_Strong)->setToolTip(hint);
    }

    auto* cu = new QVBoxLayout(custom);
    auto* table_group = new QGroupBox(QStringLiteral("Direction/ Weight Table"), custom);
    auto* table = new QHBoxLayout(table_group);
    DirWt_Table = new QLineEdit(table_group);
    DirWt_TableBtn = new QPushButton(QStringLiteral("&Edit"), table_group);
    table->addWidget(DirWt_Table);
    table->addWidget(DirWt_TableBtn);
    cu->addWidget(table_group);
    auto* exponent = new QFormLayout;
    Dwtb_Default_Exponent = new TOptionRealEdit(1, true, custom);
    exponent->addRow(QStringLiteral("Default Exponent:"), Dwtb_Default_Exponent);
    cu->addLayout(exponent);
    cu->addStretch(1);
    connect(DirWt_TableBtn, &QPushButton::clicked, this, &TGridAlgor::DirWt_TableBtnClick);
    // The check box for the report is left out because no other control depends on it.
    for (QRadioButton* button :
         {Bi_Automatic, Bi_Manual, Bi_Other, Bi_Weak, Bi_Moderate, Bi_Strong, Uni_Other, Uni_Weak, Uni_Moderate,
          Uni_Strong})
      watch(button);
  }

  // Hybrid.
  {
    TTabSheet* sheet = Method_Sheets[10];
    auto* page = new QGridLayout(sheet);
    // Row i belongs to grid_hybrid_keys[i]. The two vectors must be filled together in this order,
    // because loading, storing and script writing go through them by index.
    for (int i = 0; i < 6; ++i) {
      auto* method = new QCheckBox(QString::fromLatin1(grid_hybrid_captions[i]), sheet);
      auto* weight = new TOptionRealEdit(1, true, sheet);
      page->addWidget(method, i, 0);
      page->addWidget(weight, i, 1);
      Hybrid_Methods.push_back(method);
      Hybrid_Weights.push_back(weight);
      watch(method);
    }
    // Row 6 is the empty one below the six methods. Giving it the stretch keeps the rows packed at
    // the top.
    page->setRowStretch(6, 1);
  }

  // Dip.
  {
    TTabSheet* sheet = Method_Sheets[13];
    auto* page = new QGridLayout(sheet);
    Sd_Use_All = new QRadioButton(QStringLiteral("Use All "), sheet);
    Sd_Use_Closest = new QRadioButton(QStringLiteral("Use Closest"), sheet);
    Group_Radio_Buttons({Sd_Use_All, Sd_Use_Closest});
    // The point limit applies to Use Closest only, so FormResize disables label and spin box
    // together for Use All.
    Sd_Max_Points_Label = new QLabel(QStringLiteral("Maximum Number of Points"), sheet);
    Sd_Max_Points = Make_Spin_Edit(sheet, 1, 100000);
    Sd_Use_Distance = new QCheckBox(QStringLiteral("Use Distance Cutoff"), sheet);
    Sd_Distance_Cutoff = new TOptionRealEdit(6, true, sheet);
    page->addWidget(Sd_Use_All, 0, 0);
    page->addWidget(Sd_Use_Closest, 1, 0);
    page->addWidget(Sd_Max_Points_Label, 2, 0);
    page->addWidget(Sd_Max_Points, 2, 1);
    page->addWidget(Sd_Use_Distance, 3, 0);
    page->addWidget(Sd_Distance_Cutoff, 3, 1);
    page->setRowStretch(4, 1);
    watch(Sd_Use_All);
    watch(Sd_Use_Closest);
    watch(Sd_Use_Distance);
  }
}

// Builds the lower tabs. Apart from Dimensions, each is a switch: its tab mark says whether the
// feature is on, and its page holds the details or just a note.
void TGridAlgor::build_additional_pages() {
  // Added without a check image because dimensions are always in force. For the same reason
  // PC2MouseDown does not handle this sheet.
  Dimensions_Sheet = PC2->Add_Sheet(QStringLiteral("    Dimensions"));
  {
    auto* page = new QVBoxLayout(Dimensions_Sheet);
    Variable_Dimensions = new QRadioButton(QStringLiteral("Variable (Based On Data Coordinates)"), Dimensions_Sheet);
    Output_Dimensions = new QRadioButton(QStringLiteral("Based On Output Dimensions"), Dimensions_Sheet);
    Group_Radio_Buttons({Variable_Dimensions, Output_Dimensions});
    page->addWidget(Output_Dimensions);
    Dimensions_Button = new QPushButton(QStringLiteral("Adjust/Examine Output Dimensions"), Dimensions_Sheet);
    page->addWidget(Dimensions_Button);
    page->addWidget(Variable_Dimensions);
    // The three ways of sizing the grid count only for variable dimensions, so the whole group
    // follows Variable_Dimensions in FormResize.
    Dimensioning_Group = new QGroupBox(Dimensions_Sheet);
    auto* group = new QGridLayout(Dimensioning_Group);
    Average_Minimum_Distance = new QRadioButton(QStringLiteral("Average Minimum Distance"), Dimensioning_Group);
    Manual_Dimensions = new QRadioButton(QStringLiteral("Manual"), Dimensioning_Group);
    Current_Dimensions = new QRadioButton(QStringLiteral("Current (Last Used)"), Dimensioning_Group);
    Group_Radio_Buttons({Average_Minimum_Distance, Manual_Dimensions, Current_Dimensions});
    Scalar_Label = new QLabel(QStringLiteral("Scalar:"), Dimensioning_Group);
    Scalar = new TOptionRealEdit(2, true, Dimensioning_Group);
    Node_Density_Label = new QLabel(QStringLiteral("Node Density:"), Dimensioning_Group);
    Node_Density = Make_Spin_Edit(Dimensioning_Group, 1, 1000000);
    group->addWidget(Average_Minimum_Distance, 0, 0);
    group->addWidget(Scalar_Label, 0, 1);
    group->addWidget(Scalar, 0, 2);
    group->addWidget(Manual_Dimensions, 1, 0);
    group->addWidget(Node_Density_Label, 1, 1);
    group->addWidget(Node_Density, 1, 2);
    group->addWidget(Current_Dimensions, 2, 0);
    page->addWidget(Dimensioning_Group);
    Confirm_Dimensions = new QCheckBox(QStringLiteral("Confirm Grid Dimensions"), Dimensions_Sheet);
    page->addWidget(Confirm_Dimensions);
    page->addStretch(1);
    // Output dimensions are edited in a dialog of their own. Nothing is read back here, as this
    // form has no control that shows them.
    connect(Dimensions_Button, &QPushButton::clicked, this, [] { Show_Output_Dimensions_Dialog(); });
    for (QRadioButton* button :
         {Variable_Dimensions, Output_Dimensions, Average_Minimum_Distance, Manual_Dimensions, Current_Dimensions})
      watch(button);
  }

  // The on/off state of this tab and of those after it is held in a bool member such as Decluster.
  // The image only displays it, so code that changes the member must also repaint the tab.
  Decluster_Sheet = PC2->Add_Sheet(QStringLiteral("Decluster"), Check_Tab_Off_Image);
  {
    auto* page = new QVBoxLayout(Decluster_Sheet);
    auto* panel = new QWidget(Decluster_Sheet);
    panel->setObjectName(QStringLiteral("Decluster_Panel"));
    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(0, 0, 0, 0);
    Decluster_Frame = new TDecluster_Frame(panel);
    panel_layout->addWidget(Decluster_Frame);
    page->addWidget(panel);
  }
  // This page has no settings, only a note; the mark on the tab is the whole option.
  Logarithmic_Sheet = PC2->Add_Sheet(QStringLiteral("Logarithmic"), Check_Tab_Off_Image);
  (new QVBoxLayout(Logarithmic_Sheet))
      ->addWidget(grid_note("Z values are modeled as their base-10 logarithms and the grid is transformed back.",
                            Logarithmic_Sheet));
  High_Fidelity_Sheet = PC2->Add_Sheet(QStringLiteral("High Fidelity"), Check_Tab_Off_Image);
  (new QVBoxLayout(High_Fidelity_Sheet))
      ->addWidget(grid_note("Grid nodes nearest to a control point take the control point's value.",
                            High_Fidelity_Sheet));
  Polyenhance_Sheet = PC2->Add_Sheet(QStringLiteral("Polyenhance"), Check_Tab_Off_Image);
  {
    auto* page = new QVBoxLayout(Polyenhance_Sheet);
    Polyenhance_Orders = grid_order_buttons(Polyenhance_Sheet, page);
    page->addStretch(1);
  }
  Smooth_Sheet = PC2->Add_Sheet(QStringLiteral("Smooth"), Check_Tab_Off_Image);
  {
    auto* page = new QFormLayout(Smooth_Sheet);
    Smoothing_Filter_Size = Make_Spin_Edit(Smooth_Sheet, 1, 1000);
    Smoothing_Passes = Make_Spin_Edit(Smooth_Sheet, 1, 10);
    Smooth_Null_Nodes = new QCheckBox(QStringLiteral("Smooth Null Values"), Smooth_Sheet);
    page->addRow(QStringLiteral("Filter Size:"), Smoothing_Filter_Size);
    page->addRow(QStringLiteral("Iterations:"), Smoothing_Passes);
    page->addRow(Smooth_Null_Nodes);
  }
  Densify_Sheet = PC2->Add_Sheet(QStringLiteral("Densify"), Check_Tab_Off_Image);
  {
    auto* page = new QFormLayout(Densify_Sheet);
    Densification_Passes = Make_Spin_Edit(Densify_Sheet, 1, 10);
    Save_Densification_Points = new QCheckBox(QStringLiteral("Save Points"), Densify_Sheet);
    Densification_File_Group = new QGroupBox(QStringLiteral("Output File"), Densify_Sheet);
    auto* file = new QHBoxLayout(Densification_File_Group);
    Densification_File = new QLineEdit(Densification_File_Group);
    auto* browse = new QPushButton(QStringLiteral("..."), Densification_File_Group);
    file->addWidget(Densification_File);
    file->addWidget(browse);
    page->addRow(QStringLiteral("Iterations:"), Densification_Passes);
    page->addRow(Save_Densification_Points);
    page->addRow(Densification_File_Group);
    connect(browse, &QPushButton::clicked, this, &TGridAlgor::browse_densification_file);
    // The output file is needed only if the points are saved, so a click here enables or disables
    // the file group.
    watch(Save_Densification_Points);
  }
  Max_Dist_Sheet = PC2->Add_Sheet(QStringLiteral("Max. Distance"), Check_Tab_Off_Image);
  {
    auto* page = new QVBoxLayout(Max_Dist_Sheet);
    auto* cutoff = new QFormLayout;
    Max_Distance_Cutoff = new TOptionRealEdit(2, true, Max_Dist_Sheet);
    cutoff->addRow(QStringLiteral("Cutoff Distance:"), Max_Distance_Cutoff);
    page->addLayout(cutoff);
    auto* replacement = new QGroupBox(QStringLiteral("Replacement Value"), Max_Dist_Sheet);
    auto* group = new QHBoxLayout(replacement);
    Max_Distance_Null = new QRadioButton(QStringLiteral("Null"), replacement);
    Max_Distance_User = new QRadioButton(QStringLiteral("User-Defined"), replacement);
    Group_Radio_Buttons({Max_Distance_Null, Max_Distance_User});
    group->addWidget(Max_Distance_Null);
    group->addWidget(Max_Distance_User);
    // Label and edit share a panel so that both follow the User-Defined button.
    Replacement_Panel = new QWidget(replacement);
    auto* panel = new QHBoxLayout(Replacement_Panel);
    Replacement_Label = new QLabel(QStringLiteral("Replacement:"), Replacement_Panel);
    Max_Distance_Replacement = new TOptionRealEdit(6, true, Replacement_Panel);
    panel->addWidget(Replacement_Label);
    panel->addWidget(Max_Distance_Replacement);
    group->addWidget(Replacement_Panel);
    page->addWidget(replacement);
    page->addStretch(1);
    watch(Max_Distance_Null);
    watch(Max_Distance_User);
  }
  Zcolor_Sheet = PC2->Add_Sheet(QStringLiteral("Z = Color"), Check_Tab_Off_Image);
  (new QVBoxLayout(Zcolor_Sheet))
      ->addWidget(grid_note("Z values are colours: their red, green and blue parts are gridded apart.", Zcolor_Sheet));
  // The one tab that can disappear: FormResize shows it only while the displayed method page is
  // one that can use faults.
  Faulted_Sheet = PC2->Add_Sheet(QStringLiteral("Faulted"), Check_Tab_Off_Image);
  {
    auto* page = new QVBoxLayout(Faulted_Sheet);
    Fault_Table_Group = new QGroupBox(QStringLiteral("Fault Table"), Faulted_Sheet);
    auto* table = new QHBoxLayout(Fault_Table_Group);
    Fault_Table = new QLineEdit(Fault_Table_Group);
    Fault_EditBtn = new QPushButton(QStringLiteral("&Edit"), Fault_Table_Group);
    table->addWidget(Fault_Table);
    table->addWidget(Fault_EditBtn);
    page->addWidget(Fault_Table_Group);
    auto* multiplier = new QFormLayout;
    Fault_Multiplier = new TOptionRealEdit(1, true, Faulted_Sheet);
    multiplier->addRow(QStringLiteral("Distance Multiplier:"), Fault_Multiplier);
    page->addLayout(multiplier);
    page->addStretch(1);
    connect(Fault_EditBtn, &QPushButton::clicked, this, &TGridAlgor::Fault_EditBtnClick);
  }
}

// Fills every control and bool member from the stored variables, the reverse of store_settings.
// Absent numbers are read as 0 and absent flags as false. It leaves enabled states alone, so
// FormResize has to follow it.
void TGridAlgor::load_settings() {
  // Read as a number so that 0 gives Variable and 1 gives Output, while another value names
  // neither button.
  const int hardwire = GetVarInt("PROJECT", "HARDWIRE_DIMENSIONS", 0);
  Check_Only({Variable_Dimensions, Output_Dimensions},
             hardwire == 0 ? Variable_Dimensions : hardwire == 1 ? Output_Dimensions : nullptr);
  // The default of 0 matches none of the three ways. If no button gets checked before OK,
  // store_settings writes 3, the value for Current.
  const int dimensioning = GetVarInt("GRIDSIZE", "DIMENSIONING_METHOD", 0);
  Check_Only({Average_Minimum_Distance, Manual_Dimensions, Current_Dimensions},
             dimensioning == 1   ? Average_Minimum_Distance
             : dimensioning == 2 ? Manual_Dimensions
             : dimensioning == 3 ? Current_Dimensions
                                 : nullptr);
  Scalar->Set_Value(GetVarFloat("GRIDSIZE", "AVE_MIN_DISTANCE_SCALER", 0));
  Node_Density->setValue(GetVarInt("GRIDSIZE", "NODE_DENSITY", 0));
  Confirm_Dimensions->setChecked(GetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false));

  const std::string fault_table = GetVarString("GENERAL", "FAULT_TABLE", "");
  // The name is shown only if such a fault table still exists. Otherwise the edit is left blank,
  // and OK then stores the blank.
  Fault_Table->setText(Misc_Table_Exists(fault_table, mttFaults) ? QString::fromStdString(fault_table) : QString());

  const auto method = Method_Sheets.find(GetVarInt("GRIDDING", "METHOD", 0));
  // A method without a sheet, such as 0 or 9, opens on Kriging, code 5.
  Activate_Radio_Tab(PC1, method != Method_Sheets.end() ? method->second : Method_Sheets[5]);

  Check_Only({Sd_Use_All, Sd_Use_Closest}, GetVarBool("SD_TO_GRID", "USE_ALL", false) ? Sd_Use_All : Sd_Use_Closest);
  Sd_Max_Points->setValue(GetVarInt("SD_TO_GRID", "MAX_POINTS", 0));
  Sd_Use_Distance->setChecked(GetVarBool("SD_TO_GRID", "USE_DISTANCE", false));
  Sd_Distance_Cutoff->Set_Value(GetVarFloat("SD_TO_GRID", "DISTANCE_CUTOFF", 0));

  const auto dweight = Dweight_Sheets.find(GetVarInt("GRIDDING", "DWEIGHT_METHOD", 0));
  // Without a known directional method, all three marks are switched off rather than one being
  // picked. Chosen_Dweight_Method then answers 1 unless the user clicks a tab.
  if (dweight != Dweight_Sheets.end())
    Activate_Radio_Tab(PC1A, dweight->second);
  else
    for (const auto& [code, sheet] : Dweight_Sheets) Set_Tab_Check_Image(sheet, false);
  const bool automatic = GetVarBool("GRIDDING", "BIDIRECTIONAL_AUTOMATIC", false);
  Check_Only({Bi_Automatic, Bi_Manual}, automatic ? Bi_Automatic : Bi_Manual);
  Bi_Report->setChecked(GetVarBool("GRIDDING", "BIDIRECTIONAL_REPORT", false));
  // The direction is stored as a real number but edited in whole degrees. Halves go to the even
  // neighbour: 44.5 is shown as 44 and 45.5 as 46, and OK stores the rounded value.
  Bi_Direction->setValue(grid_round(GetVarFloat("GRIDDING", "BIDIRECTIONAL_DIRECTION", 0)));
  const int bi_strength = GetVarInt("GRIDDING", "BIDIRECTIONAL_STRENGTH", 0);
  Check_Only({Bi_Other, Bi_Weak, Bi_Moderate, Bi_Strong}, bi_strength == 0   ? Bi_Other
                                                          : bi_strength == 1 ? Bi_Weak
                                                          : bi_strength == 2 ? Bi_Moderate
                                                          : bi_strength == 3 ? Bi_Strong
                                                                             : nullptr);
  Bi_Bias->Set_Value(GetVarFloat("GRIDDING", "BIDIRECTIONAL_BIAS", 0));
  Uni_Direction->setValue(grid_round(GetVarFloat("GRIDDING", "UNIDIRECTIONAL_DIRECTION", 0)));
  const int uni_strength = GetVarInt("GRIDDING", "UNIDIRECTIONAL_STRENGTH", 0);
  Check_Only({Uni_Other, Uni_Weak, Uni_Moderate, Uni_Strong}, uni_strength == 0   ? Uni_Other
                                                              : uni_strength == 1 ? Uni_Weak
                                                              : uni_strength == 2 ? Uni_Moderate
                                                              : uni_strength == 3 ? Uni_Strong
                                                                                  : nullptr);
  Uni_Bias->Set_Value(GetVarFloat("GRIDDING", "UNIDIRECTIONAL_BIAS", 0));
  Uni_Tolerance->setValue(grid_round(GetVarFloat("GRIDDING", "UNIDIRECTIONAL_TOLERANCE", 0)));
  const std::string dweight_table = GetVarString("GRIDDING", "DWEIGHT_TABLE", "");
  // The same rule as for the fault table, with the table type used for direction weights: a name
  // that no longer exists is shown as blank.
  DirWt_Table->setText(Misc_Table_Exists(dweight_table, mttDw2DtbSector) ? QString::fromStdString(dweight_table)
                                                                         : QString());
  Dwtb_Default_Exponent->Set_Value(GetVarFloat("GRIDDING", "DWTB_DEFAULT_EXPONENT", 0));

  Inverse_Exponent->Set_Value(GetVarFloat("GRIDDING", "INVERSE_EXPONENT", 0));
  Inverse_Points->setValue(GetVarInt("GRIDDING", "INVERSE_POINTS", 0));
  Sector_Group->setChecked(GetVarBool("GRIDDING", "SECTOR_SEARCH", false));
  const int sectors = GetVarInt("GRIDDING", "TOTAL_SECTORS", 0);
  // A combo box selects its first item once items are added, so the selection is cleared first. A
  // stored count that is not in the list, such as 10, then stays visibly unselected instead of
  // looking like 24 sectors.
  Sector_Angle->setCurrentIndex(-1);
  // Finds the item by its count: 12 sectors is at index 2, which reads 30 Degrees.
  for (int i = 0; i < 7; ++i)
    if (grid_sector_counts[i] == sectors) Sector_Angle->setCurrentIndex(i);
  const int distance_type = GetVarInt("GRIDDING", "SECTOR_DIST_TYPE", 0);
  Check_Only({Map_Units, Percent}, distance_type == 0 ? Map_Units : distance_type == 1 ? Percent : nullptr);
  Percent_Radius->setValue(grid_round(GetVarFloat("GRIDDING", "SECTOR_PERCENT_RADIUS", 0)));
  Units_Radius->Set_Value(GetVarFloat("GRIDDING", "SECTOR_UNITS_RADIUS", 0));
  Points_Per_Sector->setValue(GetVarInt("GRIDDING", "POINTS_PER_SECTOR", 0));

  // The kriging frame is filled along with the rest even when another method is chosen, because
  // store_settings saves it in every case.
  Krig_Frame->Initialize(true);

  grid_check_order(Trend_Orders, GetVarInt("GRIDDING", "TREND_ORDER", 0));
  grid_check_order(Residual_Orders, GetVarInt("TREND_RESIDUALS", "ORDER", 0));

  Check_Only({Add_Edge_Points, No_Edge_Points},
             GetVarBool("TRIGRID", "ADD_EDGE_POINTS", false) ? Add_Edge_Points : No_Edge_Points);
  Check_Only({Default_Z_Null, Default_Z_User},
             GetVarBool("TRIGRID", "DEFAULT_Z_IS_NULL", false) ? Default_Z_Null : Default_Z_User);
  Default_Z->Set_Value(GetVarFloat("TRIGRID", "DEFAULT_Z", 0));

  // For KRIGING this reads the flag HYBRID/KRIGING and the weight HYBRID/KRIGING_WEIGHT into row
  // 3.
  for (std::size_t i = 0; i < 6; ++i) {
    const std::string key = grid_hybrid_keys[i];
    Hybrid_Methods[i]->setChecked(GetVarBool("HYBRID", key, false));
    Hybrid_Weights[i]->Set_Value(GetVarFloat("HYBRID", key + "_WEIGHT", 0));
  }

  // From here on the additional switches go into bool members, with the details of each going into
  // its controls. The tab marks are painted together at the end.
  Decluster = GetVarBool("DECLUSTER_XYZ", "ACTIVE", false);
  Decluster_Frame->Initialize(true);

  Logarithmic = GetVarBool("GRIDDING", "LOGARITHMIC", false);
  High_Fidelity = GetVarBool("GRIDDING", "HIGH_FIDELITY", false);
  Polyenhance = GetVarBool("GRIDDING", "POLYENHANCE", false);
  grid_check_order(Polyenhance_Orders, GetVarInt("GRIDDING", "POLYENHANCE_ORDER", 0));
  Smooth = GetVarBool("GRIDDING", "SMOOTH", false);
  Smoothing_Filter_Size->setValue(GetVarInt("GRIDDING", "SMOOTHING_FILTER_SIZE", 0));
  Smoothing_Passes->setValue(GetVarInt("GRIDDING", "SMOOTHING_PASSES", 0));
  Smooth_Null_Nodes->setChecked(GetVarBool("GRIDDING", "SMOOTH_NULL_NODES", false));
  Densify = GetVarBool("GRIDDING", "DENSIFY", false);
  Densification_Passes->setValue(GetVarInt("GRIDDING", "DENSIFICATION_PASSES", 0));
  Save_Densification_Points->setChecked(GetVarBool("GRIDDING", "SAVE_DENSIFICATION_POINTS", false));
  // The file test uses the name from GetVarFileName, while the edit shows the text from
  // GetVarString, so what is stored later is the text form of the setting.
  const std::string densification_file = GetVarFileName("GRIDDING", "DENSIFICATION_FILE", "");
  std::error_code error;
  // The error_code overload reports a bad path or an unreachable folder as false instead of
  // throwing. A name whose file does not exist yet is therefore shown as blank.
  Densification_File->setText(!densification_file.empty() && std::filesystem::is_regular_file(densification_file, error)
                                  ? QString::fromStdString(GetVarString("GRIDDING", "DENSIFICATION_FILE", ""))
                                  : QString());
  Max_Dist = GetVarBool("GRIDDING", "MAX_DISTANCE_FILTER", false);
  Max_Distance_Cutoff->Set_Value(GetVarFloat("GRIDDING", "MAX_DISTANCE_CUTOFF", 0));
  Check_Only({Max_Distance_Null, Max_Distance_User},
             GetVarBool("GRIDDING", "MAX_DISTANCE_NULL", false) ? Max_Distance_Null : Max_Distance_User);
  Max_Distance_Replacement->Set_Value(GetVarFloat("GRIDDING", "MAX_DISTANCE_REPLACEMENT", 0));
  Zcolor = GetVarBool("GRIDDING", "Z_EQUALS_COLOR", false);
  Faulted = GetVarBool("GENERAL", "FAULTED", false);
  Fault_Multiplier->Set_Value(GetVarFloat("GENERAL", "FAULT_MULTIPLIER", 0));

  // Brings the tab marks in line with the members just read. This has to come after all nine are
  // set, since the marks are what the user sees and toggles.
  Set_Check_Tab_Image(Decluster_Sheet, Decluster);
  Set_Check_Tab_Image(Logarithmic_Sheet, Logarithmic);
  Set_Check_Tab_Image(High_Fidelity_Sheet, High_Fidelity);
  Set_Check_Tab_Image(Polyenhance_Sheet, Polyenhance);
  Set_Check_Tab_Image(Smooth_Sheet, Smooth);
  Set_Check_Tab_Image(Densify_Sheet, Densify);
  Set_Check_Tab_Image(Max_Dist_Sheet, Max_Dist);
  Set_Check_Tab_Image(Zcolor_Sheet, Zcolor);
  Set_Check_Tab_Image(Faulted_Sheet, Faulted);
  PC2->SetActivePage(Dimensions_Sheet);
}

// The choice has no variable of its own while the dialog is open; the image on the tab is the
// record. The page being displayed does not matter, so a page that is only being looked at is not
// taken as the choice.
int TGridAlgor::Chosen_Method() const {
  for (int code : grid_method_store_order)
    if (Method_Sheets.at(code)->ImageIndex() == Radio_Tab_On_Image) return code;
  // Reached only when no method tab carries the on mark. The answer is then Inverse Distance.
  return 2;
}

// Works like Chosen_Method for the tabs inside the Directional page, with Bidirectional as the
// answer when no tab is marked.
int TGridAlgor::Chosen_Dweight_Method() const {
  for (const auto& [code, sheet] : Dweight_Sheets)
    if (sheet->ImageIndex() == Radio_Tab_On_Image) return code;
  return 1;
}

// Storing comes before the base call so that the variables are already up to date when exec
// returns to the caller. Cancel goes to reject and skips this.
void TGridAlgor::accept() {
  store_settings();
  QDialog::accept();
}

// Writes the settings of all methods, not just the chosen one, so values entered for another
// method are still there when the user returns to it. A control added to load_settings needs its
// counterpart here.
void TGridAlgor::store_settings() {
  SetVarInt("GRIDDING", "METHOD", Chosen_Method());
  SetVarInt("GRIDDING", "DWEIGHT_METHOD", Chosen_Dweight_Method());

  SetVarBool("GRIDDING", "BIDIRECTIONAL_AUTOMATIC", Bi_Automatic->isChecked());
  SetVarBool("GRIDDING", "BIDIRECTIONAL_REPORT", Bi_Report->isChecked());
  SetVarFloat("GRIDDING", "BIDIRECTIONAL_DIRECTION", Bi_Direction->value());
  SetVarInt("GRIDDING", "BIDIRECTIONAL_STRENGTH", grid_strength(Bi_Other, Bi_Weak, Bi_Moderate));
  SetVarVariant("GRIDDING", "BIDIRECTIONAL_BIAS", Bi_Bias->Value());
  SetVarFloat("GRIDDING", "UNIDIRECTIONAL_DIRECTION", Uni_Direction->value());
  SetVarInt("GRIDDING", "UNIDIRECTIONAL_STRENGTH", grid_strength(Uni_Other, Uni_Weak, Uni_Moderate));
  SetVarVariant("GRIDDING", "UNIDIRECTIONAL_BIAS", Uni_Bias->Value());
  SetVarInt("GRIDDING", "UNIDIRECTIONAL_TOLERANCE", Uni_Tolerance->value());
  SetVarString("GRIDDING", "DWEIGHT_TABLE", DirWt_Table->text().toStdString());
  SetVarVariant("GRIDDING", "DWTB_DEFAULT_EXPONENT", Dwtb_Default_Exponent->Value());

  // One flag covers both buttons. load_settings reads it back as a number, 1 for Output and 0 for
  // Variable.
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", Output_Dimensions->isChecked());
  // Current is the remainder, so 3 is written also when none of the three buttons is checked.
  SetVarInt("GRIDSIZE", "DIMENSIONING_METHOD", Average_Minimum_Distance->isChecked() ? 1
                                               : Manual_Dimensions->isChecked()      ? 2
                                                                                     : 3);
  SetVarVariant("GRIDSIZE", "AVE_MIN_DISTANCE_SCALER", Scalar->Value());
  SetVarInt("GRIDSIZE", "NODE_DENSITY", Node_Density->value());
  SetVarBool("PROJECT", "CONFIRM_DIMENSIONS", Confirm_Dimensions->isChecked());
  SetVarString("GENERAL", "FAULT_TABLE", Fault_Table->text().toStdString());

  SetVarVariant("GRIDDING", "INVERSE_EXPONENT", Inverse_Exponent->Value());
  SetVarInt("GRIDDING", "INVERSE_POINTS", Inverse_Points->value());
  SetVarBool("GRIDDING", "SECTOR_SEARCH", Sector_Group->isChecked());
  // With no angle selected the index is -1, which must not be used on the array. The stored count
  // is then left as it was.
  if (Sector_Angle->currentIndex() >= 0)
    SetVarInt("GRIDDING", "TOTAL_SECTORS", grid_sector_counts[Sector_Angle->currentIndex()]);
  // Percent and map units are tested separately so that, with neither checked, the stored type
  // stays unchanged.
  if (Percent->isChecked())
    SetVarInt("GRIDDING", "SECTOR_DIST_TYPE", 1);
  else if (Map_Units->isChecked())
    SetVarInt("GRIDDING", "SECTOR_DIST_TYPE", 0);
  SetVarInt("GRIDDING", "SECTOR_PERCENT_RADIUS", Percent_Radius->value());
  SetVarVariant("GRIDDING", "SECTOR_UNITS_RADIUS", Units_Radius->Value());
  SetVarInt("GRIDDING", "POINTS_PER_SECTOR", Points_Per_Sector->value());

  Krig_Frame->Save();

  SetVarInt("GRIDDING", "TREND_ORDER", grid_checked_order(Trend_Orders));
  SetVarInt("TREND_RESIDUALS", "ORDER", grid_checked_order(Residual_Orders));

  SetVarBool("TRIGRID", "ADD_EDGE_POINTS", Add_Edge_Points->isChecked());
  SetVarBool("TRIGRID", "DEFAULT_Z_IS_NULL", Default_Z_Null->isChecked());
  SetVarVariant("TRIGRID", "DEFAULT_Z", Default_Z->Value());
  for (std::size_t i = 0; i < 6; ++i) {
    const std::string key = grid_hybrid_keys[i];
    SetVarBool("HYBRID", key, Hybrid_Methods[i]->isChecked());
    SetVarVariant("HYBRID", key + "_WEIGHT", Hybrid_Weights[i]->Value());
  }
  // The switches come from the bool members, as no widget holds them. PC2MouseDown keeps the
  // members current.
  SetVarBool("DECLUSTER_XYZ", "ACTIVE", Decluster);
  Decluster_Frame->Save();

  SetVarBool("GRIDDING", "LOGARITHMIC", Logarithmic);
  SetVarBool("GRIDDING", "HIGH_FIDELITY", High_Fidelity);
  SetVarBool("GRIDDING", "POLYENHANCE", Polyenhance);
  SetVarInt("GRIDDING", "POLYENHANCE_ORDER", grid_checked_order(Polyenhance_Orders));
  SetVarBool("GRIDDING", "SMOOTH", Smooth);
  SetVarInt("GRIDDING", "SMOOTHING_FILTER_SIZE", Smoothing_Filter_Size->value());
  SetVarInt("GRIDDING", "SMOOTHING_PASSES", Smoothing_Passes->value());
  SetVarBool("GRIDDING", "SMOOTH_NULL_NODES", Smooth_Null_Nodes->isChecked());
  SetVarBool("GRIDDING", "DENSIFY", Densify);
  SetVarInt("GRIDDING", "DENSIFICATION_PASSES", Densification_Passes->value());
  SetVarBool("GRIDDING", "SAVE_DENSIFICATION_POINTS", Save_Densification_Points->isChecked());
  SetVarString("GRIDDING", "DENSIFICATION_FILE", Densification_File->text().toStdString());
  SetVarBool("GRIDDING", "MAX_DISTANCE_FILTER", Max_Dist);
  SetVarVariant("GRIDDING", "MAX_DISTANCE_CUTOFF", Max_Distance_Cutoff->Value());
  SetVarBool("GRIDDING", "MAX_DISTANCE_NULL", Max_Distance_Null->isChecked());
  SetVarVariant("GRIDDING", "MAX_DISTANCE_REPLACEMENT", Max_Distance_Replacement->Value());
  SetVarBool("GRIDDING", "Z_EQUALS_COLOR", Zcolor);
  SetVarBool("SD_TO_GRID", "USE_ALL", Sd_Use_All->isChecked());
  SetVarInt("SD_TO_GRID", "MAX_POINTS", Sd_Max_Points->value());
  SetVarBool("SD_TO_GRID", "USE_DISTANCE", Sd_Use_Distance->isChecked());
  SetVarVariant("SD_TO_GRID", "DISTANCE_CUTOFF", Sd_Distance_Cutoff->Value());
  SetVarBool("GENERAL", "FAULTED", Faulted);
  SetVarVariant("GENERAL", "FAULT_MULTIPLIER", Fault_Multiplier->Value());
}

// Despite the name, this decides which controls are enabled; it changes no values. It runs after
// loading, after clicks on watched controls, on method tab clicks and when the method page
// changes. It can be repeated freely, since each state is worked out anew from the checked
// buttons.
void TGridAlgor::FormResize() {
  Sd_Max_Points_Label->setEnabled(Sd_Use_Closest->isChecked());
  Sd_Max_Points->setEnabled(Sd_Use_Closest->isChecked());
  Sd_Distance_Cutoff->setEnabled(Sd_Use_Distance->isChecked());

  Bi_Report->setEnabled(Bi_Automatic->isChecked());
  Bi_Direction_Panel->setEnabled(Bi_Manual->isChecked());
  Bi_Direction_Label->setEnabled(Bi_Manual->isChecked());
  Enable_Group_Box(Bi_Strength_Group, Bi_Manual->isChecked());
  // Two conditions hold here: the strength must be set by hand, and the choice must be Other
  // rather than one of the named strengths.
  Enable_Group_Box(Bi_Bias_Group, Bi_Manual->isChecked() && Bi_Other->isChecked());
  Enable_Group_Box(Uni_Bias_Group, Uni_Other->isChecked());
  Uni_Bias_Label->setEnabled(Uni_Other->isChecked());
  Uni_Tolerance_Label->setEnabled(Uni_Other->isChecked());

  // Three method pages are refreshed only while they are shown. That is enough because PC1's
  // Changed signal calls this again when another page comes up.
  const TTabSheet* shown = PC1->ActivePage();
  if (shown == Method_Sheets[2]) {
    const bool sectors = Sector_Group->isChecked();
    // At most one radius edit is usable. With sector searching on and Percent checked, only the
    // percent box is; with it off, neither is.
    Percent_Radius->setEnabled(sectors && Percent->isChecked());
    Units_Radius->setEnabled(sectors && Map_Units->isChecked());
  } else if (shown == Method_Sheets[1]) {
    Enable_Group_Box(Default_Z_Group, No_Edge_Points->isChecked());
    // A typed default needs both no interpolation and the User-Defined button; with Null chosen,
    // the group stays usable but the edit does not.
    Default_Z->setEnabled(No_Edge_Points->isChecked() && Default_Z_User->isChecked());
  } else if (shown == Method_Sheets[10]) {
    for (std::size_t i = 0; i < 6; ++i) Hybrid_Weights[i]->setEnabled(Hybrid_Methods[i]->isChecked());
  }

  const bool variable = Variable_Dimensions->isChecked();
  Dimensions_Button->setEnabled(Output_Dimensions->isChecked());
  Enable_Group_Box(Dimensioning_Group, variable);
  // The scalar belongs to Average Minimum Distance and the node density to Manual. Both also
  // require variable dimensions, because their radio buttons stay checked while the group is
  // disabled.
  const bool scalar = Average_Minimum_Distance->isChecked() && variable;
  Scalar_Label->setEnabled(scalar);
  Scalar->setEnabled(scalar);
  Node_Density_Label->setEnabled(Manual_Dimensions->isChecked() && variable);
  Node_Density->setEnabled(Manual_Dimensions->isChecked() && variable);
  Densification_File_Group->setEnabled(Save_Densification_Points->isChecked());
  Replacement_Panel->setEnabled(Max_Distance_User->isChecked());
  Replacement_Label->setEnabled(Max_Distance_User->isChecked());

  // Shows the Faulted tab for triangulation, inverse distance, kriging, directional, distance to
  // point, closest point and hybrid. It goes by the page on display, not by the marked method.
  // Hiding the tab leaves the Faulted member as it is, so the switch keeps its value while other
  // pages are viewed.
  bool faults_apply = false;
  for (int code : {8, 2, 6, 7, 5, 1, 10}) faults_apply = faults_apply || shown == Method_Sheets[code];
  Faulted_Sheet->SetTabVisible(faults_apply);
}

// Offers the click to each method tab in turn. The local variable is dropped at the end; the
// lasting result is the tab image, which Chosen_Method reads.
void TGridAlgor::PC1_Mouse_Down(int x, int y) {
  int method = 0;
  for (const auto& [code, sheet] : Method_Sheets) Select_Checked_Tab(x, y, code, method, sheet);
  FormResize();
}

// Does the same for the three directional tabs. The mark on the outer method tabs is not touched.
void TGridAlgor::PC1A_Mouse_Down(int x, int y) {
  int method = 0;
  for (const auto& [code, sheet] : Dweight_Sheets) Select_Checked_Tab(x, y, code, method, sheet);
  FormResize();
}

// Offers the click to each switch with its member and its sheet, so that value and mark change
// together. No enabling pass follows, because FormResize does not depend on any of these nine
// members. A new switch tab must be added here as well as in loading and storing.
void TGridAlgor::PC2MouseDown(int x, int y) {
  Toggle_Check_Tab(x, y, Decluster, Decluster_Sheet);
  Toggle_Check_Tab(x, y, Densify, Densify_Sheet);
  Toggle_Check_Tab(x, y, High_Fidelity, High_Fidelity_Sheet);
  Toggle_Check_Tab(x, y, Logarithmic, Logarithmic_Sheet);
  Toggle_Check_Tab(x, y, Max_Dist, Max_Dist_Sheet);
  Toggle_Check_Tab(x, y, Polyenhance, Polyenhance_Sheet);
  Toggle_Check_Tab(x, y, Smooth, Smooth_Sheet);
  Toggle_Check_Tab(x, y, Zcolor, Zcolor_Sheet);
  Toggle_Check_Tab(x, y, Faulted, Faulted_Sheet);
}

void TGridAlgor::Fault_EditBtnClick() {
  std::string name = Fault_Table->text().toStdString();
  // The name goes in as the current table and comes back as the chosen one. The edit changes only
  // when the list dialog reports success, so leaving it otherwise keeps the old name.
  if (Table_List_Dialog("Faults", name, mttFaults)) Fault_Table->setText(QString::fromStdString(name));
}

void TGridAlgor::DirWt_TableBtnClick() {
  std::string name = DirWt_Table->text().toStdString();
  // Only the edit is updated; the variable changes when the whole dialog is accepted.
  if (Table_List_Dialog("Direction", name, mttDw2DtbSector)) DirWt_Table->setText(QString::fromStdString(name));
}

// Starts from the name already in the edit and replaces it only if a file was chosen. It is a save
// dialog because the file is to be written, so it need not exist yet.
void TGridAlgor::browse_densification_file() {
  TCommandFileRequest request;
  request.Title = QStringLiteral("Output File");
  request.File_Name = Densification_File->text();
  request.Filter = QStringLiteral("Text (*.txt)|*.txt|All files (*.*)|*.*");
  request.Default_Suffix = QStringLiteral("txt");
  std::string file_name;
  if (Ask_Save_File_Name(this, request, file_name)) Densification_File->setText(QString::fromStdString(file_name));
}

// Appends the stored settings as script lines. With include_all every setting is written;
// otherwise only those that matter for the chosen method and the active switches. Values come from
// the variables, while the controls only decide what is relevant, so the two agree in a newly
// built dialog but not after unsaved edits.
void TGridAlgor::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  // Taken from the variable and not from the tab marks, to match the METHOD line that is written.
  // Codes 7, 8, 11, 12 and 14 have no settings of their own and add no block below.
  const int method = GetVarInt("GRIDDING", "METHOD", 0);
  // Each line is made from a section and a key alone. No value is passed, so a control's unsaved
  // content cannot get into the script here.
  auto line = [&list](const char* section, const std::string& key) { list.push_back(Stored_Define_Line(section, key)); };
  line("GENERAL", "FAULT_TABLE");
  line("GRIDDING", "METHOD");
  // For a directional method with DWEIGHT_METHOD 1, Manual and Weak, this block writes the method,
  // the automatic flag, the direction and the strength. It leaves out the report flag and the
  // bias, which such a setup does not use.
  if (include_all || method == 6) {
    line("GRIDDING", "DWEIGHT_METHOD");
    const int dweight = GetVarInt("GRIDDING", "DWEIGHT_METHOD", 0);
    if (include_all || dweight == 1) {
      line("GRIDDING", "BIDIRECTIONAL_AUTOMATIC");
      if (include_all || Bi_Automatic->isChecked()) line("GRIDDING", "BIDIRECTIONAL_REPORT");
      if (include_all || Bi_Manual->isChecked()) {
        line("GRIDDING", "BIDIRECTIONAL_DIRECTION");
        line("GRIDDING", "BIDIRECTIONAL_STRENGTH");
        if (include_all || Bi_Other->isChecked()) line("GRIDDING", "BIDIRECTIONAL_BIAS");
      }
    }
    // The unidirectional settings are written as a set, including bias and tolerance when a named
    // strength is chosen.
    if (include_all || dweight == 2)
      for (const char* key : {"UNIDIRECTIONAL_DIRECTION", "UNIDIRECTIONAL_STRENGTH", "UNIDIRECTIONAL_BIAS",
                              "UNIDIRECTIONAL_TOLERANCE"})
        line("GRIDDING", key);
    if (include_all || dweight == 3) {
      line("GRIDDING", "DWEIGHT_TABLE");
      line("GRIDDING", "DWTB_DEFAULT_EXPONENT");
    }
  }
  if (include_all || method == 2) {
    line("GRIDDING", "INVERSE_EXPONENT");
    line("GRIDDING", "INVERSE_POINTS");
    line("GRIDDING", "SECTOR_SEARCH");
    // The search flag has already been written, so a script can also turn sector searching off.
    // Its details follow only when it is on, with just the radius that fits the chosen unit.
    if (include_all || Sector_Group->isChecked()) {
      line("GRIDDING", "TOTAL_SECTORS");
      line("GRIDDING", "SECTOR_DIST_TYPE");
      if (include_all || Percent->isChecked()) line("GRIDDING", "SECTOR_PERCENT_RADIUS");
      if (include_all || Map_Units->isChecked()) line("GRIDDING", "SECTOR_UNITS_RADIUS");
      line("GRIDDING", "POINTS_PER_SECTOR");
    }
  }
  if (include_all || method == 5) Krig_Frame->Save_OCL(list, include_all);
  if (include_all || method == 3) line("GRIDDING", "TREND_ORDER");
  if (include_all || method == 4) line("TREND_RESIDUALS", "ORDER");
  if (include_all || method == 1) {
    line("TRIGRID", "ADD_EDGE_POINTS");
    // The default Z settings have a meaning only without interpolation, and the value itself only
    // when it is not null. This follows the enabling rules of the Triangulation page.
    if (include_all || No_Edge_Points->isChecked()) {
      line("TRIGRID", "DEFAULT_Z_IS_NULL");
      if (include_all || Default_Z_User->isChecked()) line("TRIGRID", "DEFAULT_Z");
    }
  }
  if (include_all || method == 10)
    for (std::size_t i = 0; i < 6; ++i) {
      const std::string key = grid_hybrid_keys[i];
      // The flag is written for all six methods, including those that are off, so that a script
      // also switches off a method left on by earlier settings. The weight follows only for those
      // that are on.
      line("HYBRID", key);
      if (include_all || Hybrid_Methods[i]->isChecked()) line("HYBRID", key + "_WEIGHT");
    }
  // The dip method's settings too, so that a script grids as the dialog
  // does.
  if (include_all || method == 13) {
    line("SD_TO_GRID", "USE_ALL");
    if (include_all || Sd_Use_Closest->isChecked()) line("SD_TO_GRID", "MAX_POINTS");
    line("SD_TO_GRID", "USE_DISTANCE");
    if (include_all || Sd_Use_Distance->isChecked()) line("SD_TO_GRID", "DISTANCE_CUTOFF");
  }
  line("PROJECT", "HARDWIRE_DIMENSIONS");
  // With output dimensions in force, the sizing method, its parameters and the confirmation flag
  // are left out.
  if (include_all || Variable_Dimensions->isChecked()) {
    line("GRIDSIZE", "DIMENSIONING_METHOD");
    if (include_all || Average_Minimum_Distance->isChecked()) line("GRIDSIZE", "AVE_MIN_DISTANCE_SCALER");
    if (include_all || Manual_Dimensions->isChecked()) line("GRIDSIZE", "NODE_DENSITY");
    line("PROJECT", "CONFIRM_DIMENSIONS");
  }
  // From here on the pattern is the same for each additional option: its switch is always written,
  // on or off, and its details only when it is on or everything was asked for.
  line("DECLUSTER_XYZ", "ACTIVE");
  if (include_all || Decluster) Decluster_Frame->Save_OCL(list, include_all);
  line("GRIDDING", "LOGARITHMIC");
  line("GRIDDING", "HIGH_FIDELITY");
  line("GRIDDING", "POLYENHANCE");
  if (include_all || Polyenhance) line("GRIDDING", "POLYENHANCE_ORDER");
  line("GRIDDING", "SMOOTH");
  if (include_all || Smooth)
    for (const char* key : {"SMOOTHING_FILTER_SIZE", "SMOOTHING_PASSES", "SMOOTH_NULL_NODES"}) line("GRIDDING", key);
  line("GRIDDING", "DENSIFY");
  if (include_all || Densify) {
    line("GRIDDING", "DENSIFICATION_PASSES");
    line("GRIDDING", "SAVE_DENSIFICATION_POINTS");
    // Nested one level deeper: the file name needs densifying to be on and the points to be saved.
    if (include_all || Save_Densification_Points->isChecked()) line("GRIDDING", "DENSIFICATION_FILE");
  }
  line("GRIDDING", "MAX_DISTANCE_FILTER");
  if (include_all || Max_Dist) {
    line("GRIDDING", "MAX_DISTANCE_CUTOFF");
    line("GRIDDING", "MAX_DISTANCE_NULL");
    if (include_all || Max_Distance_User->isChecked()) line("GRIDDING", "MAX_DISTANCE_REPLACEMENT");
  }
  line("GRIDDING", "Z_EQUALS_COLOR");
  line("GENERAL", "FAULTED");
  // The fault table's name was written at the top whatever this switch says; only the multiplier
  // depends on it.
  if (include_all || Faulted) line("GENERAL", "FAULT_MULTIPLIER");
}

// Ties the node name GRIDDING_OPTIONS to the adapter above. It has to run before a tree asks for
// that node's form.
void Install_Gridding_Options_Dialog() {
  // The factory ignores the request and returns a new adapter each time, which the caller owns
  // through the unique_ptr. No dialog is built until one of the adapter's methods is called.
  Register_Special_Options_Form("GRIDDING_OPTIONS", [](const TSpecialFormRequest&) {
    return std::unique_ptr<ISpecialOptionsForm>(new TGriddingOptionsNodeForm);
  });
}
