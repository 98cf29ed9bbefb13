/*
 * Builds the tabbed solid modeling options dialog and moves its values between the settings store
 * and the controls. The constructor creates the pages and loads the store; the algorithm tab is
 * marked and the help panes are filled only at the first showing. Controls hold the plain values,
 * while bool members hold the ticks of the switched option tabs. FormResize recomputes which tabs
 * and fields apply after a click or page change, and OK writes the whole dialog back. The same
 * class, built but not shown, also lists its settings as script lines, so that path must not
 * depend on anything done at showing time.
 */
#include "options/ui/solid_algor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "commands/command_services.h"
#include "commands/special_menu_node.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/assist_frame.h"
#include "core/ui/form_style.h"
#include "database/misc_table.h"
#include "database_tools/ui/table_list_dialog.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/ui/dialog_services.h"
#include "options/ui/file_open_edit.h"
#include "options/ui/kriging_frames.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "options/ui/project_dimensions_form.h"
#include "options/ui/solid_smoothing_frame.h"

namespace {

// One row per algorithm tab. The rows are read twice: once to create the tabs, in row order, and
// again by the helper that looks up a page's help.
struct TSolidAlgorithmPage {
  // The number kept in the store under ALGORITHM or LITH_ALGORITHM, and also the key into
  // Algorithm_Sheets. The codes do not follow the tab order, so a tab position must not be used in
  // place of a code.
  int code;
  // Doubles as the tab's text and as the tail of the help pane's title, for example "About Closest
  // Point".
  const char* caption;
  const char* help;  // the page of the "About ..." pane; null for none
};

// In the order of the tabs.
const TSolidAlgorithmPage solid_algorithm_pages[] = {
    {12, "Closest Point", "solid_model_closest_menu.htm"},
    {5, "Directional", "solid_model_directional_menu.htm"},
    {4, "Distance to Point", "solid_model_distance_menu.htm"},
    {8, "IDW - Advanced", "solid_model_idadv_menu.htm"},
    {10, "IDW - Anisotropic", "solid_model_inverse_aniso_menu.htm"},
    {9, "IDW - Isotropic", "solid_model_inverse_iso_menu.htm"},
    {7, "IDW - Table-Based", "solid_model_inverse_table_menu.htm"},
    {16, "Kriging - HB", nullptr},
    {15, "Lateral Blending", nullptr},
    {13, "Lateral Extrusion", nullptr},
    {14, "Highest Probability", nullptr},
};

// The order in which the chosen tab is looked for when storing.
constexpr int solid_generic_store_order[] = {12, 5, 4, 8, 10, 9, 7, 16, 15, 13, 14};
// The four codes here are the ones FormShow accepts from LITH_ALGORITHM. An algorithm added to the
// lithologic flavour has to be entered in both places, and kept out of the list of hidden codes
// below.
constexpr int solid_lithologic_store_order[] = {12, 15, 13, 14};
// The tabs the lithologic flavour does not offer.
constexpr int solid_non_lithologic_codes[] = {5, 4, 8, 10, 9, 7};

// The position in this list is what gets stored, not the angle: "10 Degrees" is 0, "30 Degrees" is
// 3 and "90 Degrees" is 6. Reordering or inserting entries would change the meaning of settings
// already stored.
const char* const solid_sector_captions[] = {"10 Degrees", "15 Degrees", "20 Degrees", "30 Degrees",
                                       "45 Degrees", "60 Degrees", "90 Degrees"};

// Pairs of caption and pattern separated by bars, shared by the three grid file fields: superface,
// subface and warping.
const char* const solid_grid_filter = "Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd";

// A blank line between paragraphs is written as two line breaks, since the memo shows plain text.
// The same holds for the two texts that follow.
const char* const solid_blending_text =
    "Lateral Blending horizontally extrudes data and randomizes correlations within the mid-zone (center 1/3) "
    "region.\r\n\r\nAdvantage: transgressive/regressive, zig-zag correlations that resemble hand-drawn ones.\r\n\r\n"
    "Disadvantage: the model differs slightly each time it is made.";
const char* const solid_extrusion_text =
    "Lateral Extrusion horizontally extrudes the data to the midpoint between the closest, laterally-adjacent "
    "control point.\r\n\r\nNo randomization is applied: the same data give the same model; the result is blocky.";
const char* const solid_probability_text =
    "Highest Probability builds a table of all unique g-values of the control points, makes a probability model "
    "for each g-value by the inverse-square law and assigns each node the g-value of highest probability.\r\n\r\n"
    "Meant for lithologic modeling; slower when the control points hold many unique g-values.";

// Makes a read-only text box for the algorithms that have no help page. The parent owns it, so the
// caller only places it in a layout.
QWidget* solid_memo(const char* text, QWidget* parent) {
  auto* box = new QPlainTextEdit(QString::fromUtf8(text), parent);
  box->setReadOnly(true);
  return box;
}

// Fills a column list with the titles of the Utilities datasheet's data
// columns (item i stands for column i + 2) and selects the stored column.
void solid_fill_columns(QComboBox* combo, int column) {
  combo->clear();
  const auto& sheet = Command_Services().Utilities_Datasheet;
  // Both the service itself and the grid it returns may be absent. The list then stays empty, and
  // store_settings relies on that to leave the stored column alone.
  if (TSuperGrid* grid = sheet ? sheet() : nullptr) {
    // Starting at 2 is what makes item i stand for column i + 2. With a ColCount of 6 the list
    // holds columns 2 to 5 as items 0 to 3. A column without a title still gets an item, such as
    // "Column 4", so that the numbering has no gaps.
    for (int col = 2; col < grid->ColCount(); ++col) {
      const std::string title = grid->Column_Name(col);
      combo->addItem(QString::fromStdString(title.empty() ? "Column " + std::to_string(col) : title));
    }
  }
  // With those four items a stored column 4 selects item 2. A stored 0 gives -2 and a stored 7
  // gives 5, both outside the list, so nothing is selected instead of a wrong column.
  combo->setCurrentIndex(column - 2 >= 0 && column - 2 < combo->count() ? column - 2 : -1);
}

// Lets the command menu use the dialog through the ISpecialOptionsForm interface. It keeps only
// the flavour and builds a fresh dialog for each call, so both calls start from what is in the
// store at that moment.
class TSolidModelingNodeForm : public ISpecialOptionsForm {
 public:
  // The number is cast as it comes, so the caller has to pass a value of
  // TSolid_Algorithmic_Flavor.
  explicit TSolidModelingNodeForm(int flavour) : m_flavour(static_cast<TSolid_Algorithmic_Flavor>(flavour)) {}
  void Show_Modal() override {
    // The result of exec is not needed: OK has already written the settings through accept, and
    // Cancel leaves the store as it was.
    TSolidAlgor dialog(QApplication::activeWindow(), m_flavour);
    dialog.exec();
  }
  void save_ocl_commands(std::vector<std::string>& list, bool include_all) override {
    // This dialog has no owner and is never shown. Its constructor has loaded the controls, which
    // is enough for the conditions tested while listing, but FormShow does not run, so no
    // algorithm tab is marked.
    TSolidAlgor dialog(nullptr, m_flavour);
    dialog.save_ocl_commands(list, include_all);
  }

 private:
  TSolid_Algorithmic_Flavor m_flavour;
};

}  // namespace

// Order matters here: pages are built, signals connected, settings loaded, and only then is the
// state of the controls derived. The flavour is fixed for the life of the dialog. The widgets hang
// below the dialog in Qt's parent tree and are deleted with it.
TSolidAlgor::TSolidAlgor(QWidget* owner, TSolid_Algorithmic_Flavor flavor) : QDialog(owner), Flavor(flavor) {
  setObjectName(QStringLiteral("SolidAlgor"));
  setWindowTitle(QStringLiteral("Solid Modeling Options"));
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  auto* algorithms = new QGroupBox(QStringLiteral("Algorithms (Modeling Methods)"), splitter);
  PC1 = new TPageControl(algorithms);
  PC1->setObjectName(QStringLiteral("PC1"));
  (new QVBoxLayout(algorithms))->addWidget(PC1);
  auto* additional = new QGroupBox(QStringLiteral("Additional Options"), splitter);
  PC2 = new TPageControl(additional);
  PC2->setObjectName(QStringLiteral("PC2"));
  (new QVBoxLayout(additional))->addWidget(PC2);
  layout->addWidget(splitter, 1);

  // Both builders must run before load_settings, which writes to controls on the algorithm pages
  // and the option pages through the member pointers set here.
  build_algorithm_pages();
  build_option_pages();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkButton = new QPushButton(QStringLiteral("&Ok"), this);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  HelpButton = new QPushButton(QStringLiteral("&Help"), this);
  OkButton->setDefault(true);
  for (QPushButton* button : {OkButton, CancelButton, HelpButton}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, [] { Show_Form_Help(1077); });
  // Connected after the pages exist, because FormResize reaches into controls of both page
  // controls. Changed is connected as well as MouseDown, so a page change that does not come from
  // a click on the tab still refreshes the option tabs.
  connect(PC1, &TPageControl::MouseDown, this, &TSolidAlgor::PC1_Mouse_Down);
  connect(PC2, &TPageControl::MouseDown, this, &TSolidAlgor::PC2_Mouse_Down);
  connect(PC1, &TPageControl::Changed, this, &TSolidAlgor::FormResize);

  load_settings();
  Apply_Form_Style(this);
  // Loading sets the buttons by code, which does not emit clicked, so the watched buttons have not
  // triggered a refresh. This call brings the enabled and visible states in line with the loaded
  // values.
  FormResize();
}

// Makes a click on a button refresh the dependent controls. The clicked signal comes from the user
// and not from setChecked, so load_settings can fill the buttons one after another without a
// refresh at every step. A control that is not a button is ignored.
void TSolidAlgor::watch(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    connect(button, &QAbstractButton::clicked, this, &TSolidAlgor::FormResize);
}

// Creates an empty titled pane and notes it with its page name in Help_Groups; FormShow puts the
// help view in later. This keeps construction light for a dialog that only lists script lines. The
// page name is kept as a pointer, so it must outlive the dialog, as the string literals passed
// here do. The caller adds the returned group to a layout.
QGroupBox* TSolidAlgor::help_group(QWidget* page, const QString& caption, const char* help_page) {
  auto* group = new QGroupBox(QStringLiteral("About ") + caption, page);
  auto* box = new QVBoxLayout(group);
  box->setContentsMargins(2, 2, 2, 2);
  Help_Groups.emplace_back(group, help_page);
  return group;
}

// Works in two passes: first all the tabs are created in table order, then the pages are filled in
// any convenient order through their codes.
void TSolidAlgor::build_algorithm_pages() {
  for (const TSolidAlgorithmPage& algorithm : solid_algorithm_pages) {
    TTabSheet* sheet = PC1->Add_Sheet(QString::fromLatin1(algorithm.caption), Radio_Tab_Off_Image);
    // The entries made here are the full set of valid codes. FormShow tests a stored number
    // against these keys, so looking up an unlisted code with the bracket operator later would add
    // an empty entry and make that code appear valid.
    Algorithm_Sheets[algorithm.code] = sheet;
  }
  // Installs the sheet's layout, and a widget can have only one. Call it once for a code and pass
  // the returned layout on, as the blocks below do.
  auto page_of = [this](int code) {
    auto* page = new QVBoxLayout(Algorithm_Sheets[code]);
    return page;
  };
  // Finds the row of the code and adds its help pane with stretch 1, so the pane takes the spare
  // height below the controls. A code whose row has a null help page gets no pane.
  auto about = [this](int code, QVBoxLayout* page) {
    for (const TSolidAlgorithmPage& algorithm : solid_algorithm_pages)
      if (algorithm.code == code && algorithm.help)
        page->addWidget(help_group(Algorithm_Sheets[code], QString::fromLatin1(algorithm.caption), algorithm.help), 1);
  };

  // These four algorithms have no controls of their own, so their pages consist of the help pane
  // alone.
  for (int code : {12, 4, 10, 9}) about(code, page_of(code));

  {  // Directional.
    QWidget* sheet = Algorithm_Sheets[5];
    QVBoxLayout* page = page_of(5);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Direction:"), sheet));
    Dweight_Direction = Make_Spin_Edit(sheet, 0, 360);
    row->addWidget(Dweight_Direction);
    row->addStretch(1);
    page->addLayout(row);
    auto* strength = new QGroupBox(QStringLiteral("Strength"), sheet);
    auto* strength_layout = new QHBoxLayout(strength);
    Weak = new QRadioButton(QStringLiteral("Weak"), strength);
    Moderate = new QRadioButton(QStringLiteral("Moderate"), strength);
    Strong = new QRadioButton(QStringLiteral("Strong"), strength);
    Weak->setToolTip(QStringLiteral("Points within 20 degrees of the bias direction are weighted with an exponent of 1.8."));
    Moderate->setToolTip(QStringLiteral("Points within 15 degrees of the bias direction are weighted with an exponent of 1.8."));
    Strong->setToolTip(QStringLiteral("Points within 10 degrees of the bias direction are weighted with an exponent of 1.8."));
    // The three buttons stand for one stored number, DWEIGHT_STRENGTH, with 1 for Weak, 2 for
    // Moderate and 3 for Strong.
    Group_Radio_Buttons({Weak, Moderate, Strong});
    for (QRadioButton* button : {Weak, Moderate, Strong}) {
      strength_layout->addWidget(button);
      watch(button);
    }
    page->addWidget(strength);
    about(5, page);
  }

  {  // IDW - Advanced.
    QWidget* sheet = Algorithm_Sheets[8];
    QVBoxLayout* page = page_of(8);
    auto* exponents = new QGroupBox(QStringLiteral("Weighting Exponents"), sheet);
    auto* exponent_layout = new QFormLayout(exponents);
    Idw_Horizontal_Exponent = new TOptionRealEdit(2, true, exponents, 20);
    Idw_Vertical_Exponent = new TOptionRealEdit(2, true, exponents, 20);
    exponent_layout->addRow(QStringLiteral("Horizontal"), Idw_Horizontal_Exponent);
    exponent_layout->addRow(QStringLiteral("Vertical"), Idw_Vertical_Exponent);
    page->addWidget(exponents);
    auto* method = new QGroupBox(QStringLiteral("Search Method"), sheet);
    auto* method_layout = new QHBoxLayout(method);
    Fast = new QRadioButton(QStringLiteral("Fast"), method);
    Closest_Within_Sector = new QRadioButton(QStringLiteral("Closest Within Sector"), method);
    All_Points = new QRadioButton(QStringLiteral("All Points"), method);
    Group_Radio_Buttons({Fast, Closest_Within_Sector, All_Points});
    for (QRadioButton* button : {Fast, Closest_Within_Sector, All_Points}) {
      method_layout->addWidget(button);
      watch(button);
    }
    page->addWidget(method);
    // A page control without tabs: the options of the checked method.
    Search_Pages = new QStackedWidget(sheet);
    // The order in which pages are added fixes the indexes FormResize uses: this blank page is 0
    // and serves All Points, the point limits are 1 and serve Fast, and the sector page added last
    // is 2.
    Search_Pages->addWidget(new QWidget(Search_Pages));
    auto* fast = new QWidget(Search_Pages);
    auto* fast_layout = new QFormLayout(fast);
    // The range starts at 1, and a spin box pulls values into its range. A stored 0, or a missing
    // setting read as 0, therefore appears as 1 and is stored as 1 on OK.
    Idw_Max_Points = Make_Spin_Edit(fast, 1, 100);
    Idw_Max_Points_Bh = Make_Spin_Edit(fast, 1, 100);
    fast_layout->addRow(QStringLiteral("Maximum Points Per Voxel:"), Idw_Max_Points);
    fast_layout->addRow(QStringLiteral("Maximum Points Per Borehole:"), Idw_Max_Points_Bh);
    Search_Pages->addWidget(fast);
    auto* sector = new QWidget(Search_Pages);
    auto* sector_layout = new QGridLayout(sector);
    Radius_Percent = new QRadioButton(QStringLiteral("% of Project Size"), sector);
    Radius_Units = new QRadioButton(QStringLiteral("Map Units"), sector);
    Group_Radio_Buttons({Radius_Percent, Radius_Units});
    watch(Radius_Percent);
    watch(Radius_Units);
    // Percent and distance are both kept and both stored; the radio buttons only decide which
    // field is enabled. Switching back and forth loses neither value.
    Idw_Search_Radius_Percent = Make_Spin_Edit(sector, 1, 100);
    Idw_Search_Radius_Distance = new TOptionRealEdit(2, true, sector);
    Sector_Width = new QComboBox(sector);
    Sector_Height = new QComboBox(sector);
    // Both lists are filled from the same captions, so a stored index means the same angle for
    // width and for height.
    for (const char* caption : solid_sector_captions) {
      Sector_Width->addItem(QString::fromLatin1(caption));
      Sector_Height->addItem(QString::fromLatin1(caption));
    }
    sector_layout->addWidget(new QLabel(QStringLiteral("Search Radius:"), sector), 0, 0, 1, 2);
    sector_layout->addWidget(Radius_Percent, 1, 0);
    sector_layout->addWidget(Idw_Search_Radius_Percent, 1, 1);
    sector_layout->addWidget(Radius_Units, 2, 0);
    sector_layout->addWidget(Idw_Search_Radius_Distance, 2, 1);
    sector_layout->addWidget(new QLabel(QStringLiteral("Sector Width"), sector), 3, 0);
    sector_layout->addWidget(Sector_Width, 3, 1);
    sector_layout->addWidget(new QLabel(QStringLiteral("Sector Height"), sector), 4, 0);
    sector_layout->addWidget(Sector_Height, 4, 1);
    Search_Pages->addWidget(sector);
    page->addWidget(Search_Pages);
    about(8, page);
  }

  {  // IDW - Table-Based.
    QWidget* sheet = Algorithm_Sheets[7];
    QVBoxLayout* page = page_of(7);
    auto* table = new QGroupBox(QStringLiteral("Sector Table"), sheet);
    auto* table_layout = new QHBoxLayout(table);
    // The name can be typed here as well as picked through the Edit button. The polygon table, by
    // contrast, is shown on a button and changes only through its dialog.
    Idwtb_Sector_Table = new QLineEdit(table);
    Idwtb_EditBtn = new QPushButton(QStringLiteral("&Edit"), table);
    table_layout->addWidget(Idwtb_Sector_Table);
    table_layout->addWidget(Idwtb_EditBtn);
    page->addWidget(table);
    auto* form = new QFormLayout;
    Idwtb_Minimum_Points = Make_Spin_Edit(sheet, 0, 360);
    Idwtb_Minimum_Points->setSingleStep(5);
    Idwtb_Distance_Multiplier = new TOptionRealEdit(2, true, sheet);
    Idwtb_Weighting_Exponent = new TOptionRealEdit(4, true, sheet, 100);
    form->addRow(QStringLiteral("Minimum Points:"), Idwtb_Minimum_Points);
    form->addRow(QStringLiteral("Distance Multiplier:"), Idwtb_Distance_Multiplier);
    form->addRow(QStringLiteral("Weighting Exponent:"), Idwtb_Weighting_Exponent);
    page->addLayout(form);
    about(7, page);
    connect(Idwtb_EditBtn, &QPushButton::clicked, this, &TSolidAlgor::idwtb_EditBtnClick);
  }

  {  // Kriging - HB.
    QVBoxLayout* page = page_of(16);
    page->setContentsMargins(0, 0, 0, 0);
    // The frame keeps its own settings. This dialog only calls its Initialize when loading, its
    // Save when storing and its Save_OCL when listing.
    Krig_Frame = new TKrig_Frame(Algorithm_Sheets[16]);
    page->addWidget(Krig_Frame);
  }

  {  // Lateral Blending.
    QWidget* sheet = Algorithm_Sheets[15];
    QVBoxLayout* page = page_of(15);
    // The setting behind this box is named LATERAL_EXTRUSION_INTERPOLATE_OUTLIERS, but the box
    // belongs to the Lateral Blending tab, code 15, and not to Lateral Extrusion, code 13.
    Interpolate_Outliers = new QCheckBox(QStringLiteral("Interpolate Outliers"), sheet);
    page->addWidget(Interpolate_Outliers);
    page->addWidget(solid_memo(solid_blending_text, sheet), 1);
  }
  page_of(13)->addWidget(solid_memo(solid_extrusion_text, Algorithm_Sheets[13]), 1);
  {  // Highest Probability.
    QWidget* sheet = Algorithm_Sheets[14];
    QVBoxLayout* page = page_of(14);
    auto* filters = new QGroupBox(QStringLiteral("Distance Cutoff Filters"), sheet);
    auto* grid = new QGridLayout(filters);
    // The two cutoffs are independent, so these are check boxes and not a radio pair. The distance
    // fields stay enabled whether or not their box is ticked.
    Probability_Horizontal = new QCheckBox(QStringLiteral("Horizontal"), filters);
    Probability_Vertical = new QCheckBox(QStringLiteral("Vertical"), filters);
    Probability_Horizontal_Cutoff = new TOptionRealEdit(2, true, filters);
    Probability_Vertical_Cutoff = new TOptionRealEdit(2, true, filters);
    grid->addWidget(Probability_Horizontal, 0, 0);
    grid->addWidget(Probability_Horizontal_Cutoff, 0, 1);
    grid->addWidget(Probability_Vertical, 1, 0);
    grid->addWidget(Probability_Vertical_Cutoff, 1, 1);
    page->addWidget(filters);
    page->addWidget(solid_memo(solid_probability_text, sheet), 1);
  }
}

// Tabs appear in the order of the blocks below. A tab made with image -1 has no tick and always
// applies: that is Dimensions and Undefined. The others start with the unticked image, and
// load_settings sets the real one from the matching bool member.
void TSolidAlgor::build_option_pages() {
  // The sheet comes in as a reference to the member pointer and is assigned here, before its
  // layout is made. Code that follows the call can then use the member as parent for its controls.
  auto new_page = [this](TTabSheet*& sheet, const char* caption, int image) {
    sheet = PC2->Add_Sheet(QString::fromLatin1(caption), image);
    return new QVBoxLayout(sheet);
  };
  auto about = [this](TTabSheet* sheet, QVBoxLayout* page, const char* caption, const char* help) {
    page->addWidget(help_group(sheet, QString::fromLatin1(caption), help), 1);
  };

  {
    QVBoxLayout* page = new_page(Dimensions_Sheet, "Dimensions", -1);
    QWidget* sheet = Dimensions_Sheet;
    Output_Dimensions = new QRadioButton(QStringLiteral("Based On Output Dimensions"), sheet);
    Variable_Dimensions = new QRadioButton(QStringLiteral("Variable (Based On Data Coordinates)"), sheet);
    Group_Radio_Buttons({Variable_Dimensions, Output_Dimensions});
    watch(Output_Dimensions);
    watch(Variable_Dimensions);
    Dimensions_Button = new QPushButton(QStringLiteral("Adjust/Examine"), sheet);
    auto* output = new QHBoxLayout;
    output->addWidget(Output_Dimensions);
    output->addWidget(Dimensions_Button);
    output->addStretch(1);
    page->addLayout(output);
    page->addWidget(Variable_Dimensions);
    Nodes_Group = new QGroupBox(QStringLiteral("Nodes"), sheet);
    auto* nodes = new QGridLayout(Nodes_Group);
    Horizontal_Label = new QLabel(QStringLiteral("Horizontal (XY):"), Nodes_Group);
    Vertical_Label = new QLabel(QStringLiteral("Vertical (Z):"), Nodes_Group);
    // Values below 10 or above 500 are pulled into that range when loaded, so a missing setting,
    // read as 0, shows as 10 nodes.
    Horizontal_Density = Make_Spin_Edit(Nodes_Group, 10, 500);
    Vertical_Density = Make_Spin_Edit(Nodes_Group, 10, 500);
    Horizontal_Density->setSingleStep(10);
    Vertical_Density->setSingleStep(10);
    nodes->addWidget(Horizontal_Label, 0, 0);
    nodes->addWidget(Horizontal_Density, 0, 1);
    nodes->addWidget(Vertical_Label, 1, 0);
    nodes->addWidget(Vertical_Density, 1, 1);
    page->addWidget(Nodes_Group);
    Confirm_Dimensions = new QCheckBox(QStringLiteral("Confirm Model Dimensions"), sheet);
    Confirm_Dimensions->setToolTip(QStringLiteral("Show the computed dimensions and spacing before modeling."));
    page->addWidget(Confirm_Dimensions);
    about(Dimensions_Sheet, page, "Dimensions", "solid_model_dimension_menu.htm");
    connect(Dimensions_Button, &QPushButton::clicked, this, [] { Show_Output_Dimensions_Dialog(); });
  }
  {
    QVBoxLayout* page = new_page(Decluster_Sheet, "Decluster", Check_Tab_Off_Image);
    auto* panel = new QWidget(Decluster_Sheet);
    panel->setObjectName(QStringLiteral("Decluster_Panel"));
    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(0, 0, 0, 0);
    Decluster_Frame = new TDecluster_Frame(panel);
    panel_layout->addWidget(Decluster_Frame);
    page->addWidget(panel);
    about(Decluster_Sheet, page, "Decluster", "solid_model_decluster_menu.htm");
  }
  {
    QVBoxLayout* page = new_page(Add_Points_Sheet, "Add Points", Check_Tab_Off_Image);
    auto* columns = new QGroupBox(QStringLiteral("DataSheet Columns "), Add_Points_Sheet);
    auto* form = new QFormLayout(columns);
    Add_X = new QComboBox(columns);
    Add_Y = new QComboBox(columns);
    Add_Z = new QComboBox(columns);
    Add_G = new QComboBox(columns);
    form->addRow(QStringLiteral("X"), Add_X);
    form->addRow(QStringLiteral("Y"), Add_Y);
    form->addRow(QStringLiteral("Z"), Add_Z);
    form->addRow(QStringLiteral("G"), Add_G);
    page->addWidget(columns);
    about(Add_Points_Sheet, page, "Add Points", "solid_model_addpoints_menu.htm");
  }
  // Builds the horizontal and vertical cutoff pages, which differ only in caption, help page and
  // target members. The pointers are references, so each call fills its own four controls; passing
  // the members of the other direction would silently overwrite them.
  auto cutoff_page = [&](TTabSheet*& sheet, const char* caption, const char* help, QRadioButton*& percent,
                         QRadioButton*& units, QSpinBox*& percent_dist, TOptionRealEdit*& units_dist) {
    QVBoxLayout* page = new_page(sheet, caption, Check_Tab_Off_Image);
    auto* grid = new QGridLayout;
    percent = new QRadioButton(QStringLiteral("Percent of Project Size:"), sheet);
    units = new QRadioButton(QStringLiteral("Map Units:"), sheet);
    Group_Radio_Buttons({percent, units});
    watch(percent);
    watch(units);
    percent_dist = Make_Spin_Edit(sheet, 1, 100);
    units_dist = new TOptionRealEdit(2, true, sheet);
    grid->addWidget(percent, 0, 0);
    grid->addWidget(percent_dist, 0, 1);
    grid->addWidget(units, 1, 0);
    grid->addWidget(units_dist, 1, 1);
    page->addLayout(grid);
    about(sheet, page, caption, help);
  };
  cutoff_page(Cutoff_H_Sheet, "Cutoff-H", "solid_model_cutoff_x_menu.htm", Horz_Percent, Horz_Units,
              Horz_Percent_Dist, Horz_Map_Units_Dist);
  cutoff_page(Cutoff_V_Sheet, "Cutoff-V", "solid_model_cutoff_y_menu.htm", Vert_Percent, Vert_Units,
              Vert_Percent_Dist, Vert_Map_Units_Dist);
  about(Logarithm_Sheet, new_page(Logarithm_Sheet, "Logarithm", Check_Tab_Off_Image), "Logarithm",
        "solid_model_logarithm_menu.htm");
  {
    QVBoxLayout* page = new_page(Smoothing_Sheet, "Smoothing", Check_Tab_Off_Image);
    auto* panel = new QWidget(Smoothing_Sheet);
    panel->setObjectName(QStringLiteral("Smoothing_Panel"));
    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(0, 0, 0, 0);
    Solid_Smoothing_Frame = new TSolid_Smoothing_Frame(panel);
    panel_layout->addWidget(Solid_Smoothing_Frame);
    page->addWidget(panel);
    about(Smoothing_Sheet, page, "Smoothing", "solid_model_smooth_menu.htm");
  }
  about(HiFi_Sheet, new_page(HiFi_Sheet, "HiFi", Check_Tab_Off_Image), "HiFi", "solid_model_hifi_menu.htm");
  {
    QVBoxLayout* page = new_page(Distance_Sheet, "Distance", Check_Tab_Off_Image);
    QWidget* sheet = Distance_Sheet;
    Distance_Percent = new QRadioButton(QStringLiteral("Distance = % Map Size"), sheet);
    Distance_Units = new QRadioButton(QStringLiteral("Distance = Map Units"), sheet);
    Group_Radio_Buttons({Distance_Percent, Distance_Units});
    watch(Distance_Percent);
    watch(Distance_Units);
    // The labels are members because FormResize greys them together with their fields.
    Cutoff_Percent_Label = new QLabel(QStringLiteral("Cutoff %:"), sheet);
    Cutoff_Units_Label = new QLabel(QStringLiteral("Cutoff Distance:"), sheet);
    Max_Distance_Cutoff_Percent = new TOptionRealEdit(2, true, sheet, 100);
    Max_Distance_Cutoff_Units = new TOptionRealEdit(2, true, sheet);
    auto* grid = new QGridLayout;
    grid->addWidget(Distance_Percent, 0, 0);
    grid->addWidget(Cutoff_Percent_Label, 0, 1);
    grid->addWidget(Max_Distance_Cutoff_Percent, 0, 2);
    grid->addWidget(Distance_Units, 1, 0);
    grid->addWidget(Cutoff_Units_Label, 1, 1);
    grid->addWidget(Max_Distance_Cutoff_Units, 1, 2);
    page->addLayout(grid);
    about(Distance_Sheet, page, "Distance", "solid_model_distance_filter_menu.htm");
  }
  {
    QVBoxLayout* page = new_page(Polygon_Sheet, "Polygon", Check_Tab_Off_Image);
    QWidget* sheet = Polygon_Sheet;
    auto* type = new QGroupBox(QStringLiteral("Filter Type"), sheet);
    auto* type_layout = new QHBoxLayout(type);
    Exterior = new QRadioButton(QStringLiteral("Exterior"), type);
    Interior = new QRadioButton(QStringLiteral("Interior"), type);
    Exterior->setToolTip(QStringLiteral(
        "Nodes outside the polygon's vertical projection are given the undefined value."));
    Group_Radio_Buttons({Exterior, Interior});
    type_layout->addWidget(Exterior);
    type_layout->addWidget(Interior);
    page->addWidget(type);
    auto* location = new QGroupBox(QStringLiteral("Polygon Location"), sheet);
    auto* location_layout = new QHBoxLayout(location);
    Within_Database = new QRadioButton(QStringLiteral("Within Project Database"), location);
    Within_File = new QRadioButton(QStringLiteral("Within External ovDat File"), location);
    Group_Radio_Buttons({Within_Database, Within_File});
    location_layout->addWidget(Within_Database);
    location_layout->addWidget(Within_File);
    page->addWidget(location);
    // This group and the file group below share the space on the page. FormResize shows the one
    // that matches the chosen polygon location and hides the other; the hidden value is still
    // stored.
    Polygon_Table_Group = new QGroupBox(QStringLiteral("Polygon Table"), sheet);
    // The button's text is the chosen table name itself. There is no separate member for it:
    // loading sets the text and storing reads it back.
    Polygon_Table = new QPushButton(Polygon_Table_Group);
    (new QHBoxLayout(Polygon_Table_Group))->addWidget(Polygon_Table);
    page->addWidget(Polygon_Table_Group);
    Polygon_File_Group = new QGroupBox(QStringLiteral("Polygon (ovDat) File"), sheet);
    Polygon_File = new TFileOpenEdit(Polygon_File_Group);
    (new QHBoxLayout(Polygon_File_Group))->addWidget(Polygon_File);
    page->addWidget(Polygon_File_Group);
    for (QRadioButton* button : {Exterior, Interior, Within_Database, Within_File}) watch(button);
    about(Polygon_Sheet, page, "Polygon", "solid_model_polygon_menu.htm");
    connect(Polygon_Table, &QPushButton::clicked, this, &TSolidAlgor::polygon_tableClick);
  }
  // Builds the upper and lower surface pages from one pattern, again through references to the
  // members. The grid field matters only for the manual choice, and FormResize enables it
  // accordingly.
  auto surface_page = [&](TTabSheet*& sheet, const char* caption, const char* help, const char* automatic_caption,
                          QRadioButton*& automatic, QRadioButton*& manual, QGroupBox*& grid_group,
                          TFileOpenEdit*& grid, QSpinBox*& buffer) {
    QVBoxLayout* page = new_page(sheet, caption, Check_Tab_Off_Image);
    automatic = new QRadioButton(QString::fromLatin1(automatic_caption), sheet);
    manual = new QRadioButton(QStringLiteral("Manual:  Based on user-defined grid model."), sheet);
    Group_Radio_Buttons({automatic, manual});
    watch(automatic);
    watch(manual);
    page->addWidget(automatic);
    page->addWidget(manual);
    grid_group = new QGroupBox(QStringLiteral("Grid Model"), sheet);
    grid = new TFileOpenEdit(grid_group);
    (new QHBoxLayout(grid_group))->addWidget(grid);
    page->addWidget(grid_group);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Buffer Size:"), sheet));
    buffer = Make_Spin_Edit(sheet, 0, 1000000);
    buffer->setToolTip(QStringLiteral("How close to the surface the filtering occurs."));
    row->addWidget(buffer);
    row->addStretch(1);
    page->addLayout(row);
    about(sheet, page, caption, help);
  };
  surface_page(Superface_Sheet, "Superface", "solid_model_surface_upper_menu.htm",
               "Automatic:  Based on borehole surface elevations.", Upper_Automatic, Upper_Manual, Upper_Grid_Group,
               Upper_Grid, Superface_Buffer_Size);
  surface_page(Subface_Sheet, "Subface", "solid_model_surface_lower_menu.htm",
               "Automatic:  Based on borehole maximum depth elevations.", Lower_Automatic, Lower_Manual,
               Lower_Grid_Group, Lower_Grid, Subface_Buffer_Size);
  {
    QVBoxLayout* page = new_page(Tilting_Sheet, "Tilting", Check_Tab_Off_Image);
    auto* form = new QFormLayout;
    Tilt_Direction = Make_Spin_Edit(Tilting_Sheet, 0, 360);
    // Unlike the direction, the inclination takes negative values: -90 points straight down, as
    // the tip says, and the range ends at 90.
    Tilt_Inclination = Make_Spin_Edit(Tilting_Sheet, -90, 90);
    Tilt_Inclination->setToolTip(QStringLiteral("0 = horizontal, -90 = vertical (downward)."));
    form->addRow(QStringLiteral("Dip Direction:"), Tilt_Direction);
    form->addRow(QStringLiteral("Dip Amount (Degrees):"), Tilt_Inclination);
    page->addLayout(form);
    about(Tilting_Sheet, page, "Tilting", "solid_model_tilt_menu.htm");
  }
  {
    QVBoxLayout* page = new_page(Warping_Sheet, "Warping", Check_Tab_Off_Image);
    auto* group = new QGroupBox(QStringLiteral("Warping Grid"), Warping_Sheet);
    Warping_Grid = new TFileOpenEdit(group);
    (new QHBoxLayout(group))->addWidget(Warping_Grid);
    page->addWidget(group);
    about(Warping_Sheet, page, "Warping", "solid_model_warp_menu.htm");
  }
  {
    QVBoxLayout* page = new_page(Faulted_Sheet, "Faulted", Check_Tab_Off_Image);
    auto* group = new QGroupBox(QStringLiteral("3D Fault File"), Faulted_Sheet);
    Fault_File = new TFileOpenEdit(group);
    (new QHBoxLayout(group))->addWidget(Fault_File);
    page->addWidget(group);
    // The G-value field below stays enabled without this tick, but a script listing leaves the
    // value out unless the tick is set or all lines are asked for.
    Fault_Assign = new QCheckBox(QStringLiteral("Assign G-Values To Fault Nodes"), Faulted_Sheet);
    watch(Fault_Assign);
    page->addWidget(Fault_Assign);
    auto* form = new QFormLayout;
    Fault_G_Value = new TOptionRealEdit(2, false, Faulted_Sheet);
    Fault_G_Value->setToolTip(QStringLiteral("The value of voxels that contain faults."));
    form->addRow(QStringLiteral("Fault Node G-Value:"), Fault_G_Value);
    page->addLayout(form);
    about(Faulted_Sheet, page, "Faulted", "solid_model_fault_menu.htm");
  }
  about(G_Color_Sheet, new_page(G_Color_Sheet, "G = Color", Check_Tab_Off_Image), "G = Color",
        "solid_model_color_menu.htm");
  {
    QVBoxLayout* page = new_page(Undefined_Sheet, "Undefined", -1);
    Undefined_Null = new QRadioButton(QStringLiteral("Set undefined/filtered nodes to \"Null\" (-1.0e27)."),
                                      Undefined_Sheet);
    Undefined_Value = new QRadioButton(QStringLiteral("Set undefined/filtered nodes to ... "), Undefined_Sheet);
    Group_Radio_Buttons({Undefined_Null, Undefined_Value});
    watch(Undefined_Null);
    watch(Undefined_Value);
    Undefined_G_Value = new TOptionRealEdit(2, false, Undefined_Sheet);
    page->addWidget(Undefined_Null);
    auto* row = new QHBoxLayout;
    row->addWidget(Undefined_Value);
    row->addWidget(Undefined_G_Value);
    row->addStretch(1);
    page->addLayout(row);
    about(Undefined_Sheet, page, "Undefined", "solid_model_undefined_menu.htm");
  }
}

// Copies the store into the controls and the tick members. Missing settings fall back to 0, false
// or an empty text. The algorithm tab is deliberately not part of this: FormShow chooses it. The
// constructor calls this for hidden dialogs too, so nothing here may need a visible window.
void TSolidAlgor::load_settings() {
  Idw_Horizontal_Exponent->Set_Value(GetVarFloat("MOD", "IDW_HORIZONTAL_EXPONENT", 0));
  Idw_Vertical_Exponent->Set_Value(GetVarFloat("MOD", "IDW_VERTICAL_EXPONENT", 0));
  const int all_points = GetVarInt("MOD", "IDW_ALL_POINTS", 0);
  // The stored number does not follow the order of the buttons by meaning alone: 0 is Fast, 1 is
  // Closest Within Sector and 2 is All Points. Any other number matches no button and passes null.
  // With neither Fast nor All Points checked, store_settings writes 1.
  Check_Only({Fast, Closest_Within_Sector, All_Points}, all_points == 0   ? Fast
                                                        : all_points == 1 ? Closest_Within_Sector
                                                        : all_points == 2 ? All_Points
                                                                          : nullptr);
  Idw_Max_Points->setValue(GetVarInt("MOD", "IDW_MAX_POINTS", 0));
  Idw_Max_Points_Bh->setValue(GetVarInt("MOD", "IDW_MAX_POINTS_BH", 0));
  const bool percent = GetVarBool("MOD", "IDW_SEARCH_RADIUS_MODE", false);
  Check_Only({Radius_Percent, Radius_Units}, percent ? Radius_Percent : Radius_Units);
  Idw_Search_Radius_Percent->setValue(GetVarInt("MOD", "IDW_SEARCH_RADIUS_PERCENT", 0));
  Idw_Search_Radius_Distance->Set_Value(GetVarFloat("MOD", "IDW_SEARCH_RADIUS_DISTANCE", 0));
  const int width = GetVarInt("MOD", "IDW_HOR_INCREMENT", 0), height = GetVarInt("MOD", "IDW_VERT_INCREMENT", 0);
  // The stored number is checked against the list first: 3 selects "30 Degrees", while 7 or a
  // negative number is outside the seven entries and leaves the box without a selection.
  Sector_Width->setCurrentIndex(width >= 0 && width < Sector_Width->count() ? width : -1);
  Sector_Height->setCurrentIndex(height >= 0 && height < Sector_Height->count() ? height : -1);

  Idwtb_Sector_Table->setText(QString::fromStdString(GetVarString("TABLES", "IDWTB_SECTOR_TABLE", "")));
  Idwtb_Minimum_Points->setValue(GetVarInt("MOD", "IDWTB_MINIMUM_POINTS", 0));
  Idwtb_Distance_Multiplier->Set_Value(GetVarFloat("MOD", "IDWTB_DISTANCE_MULTIPLIER", 0));
  Idwtb_Weighting_Exponent->Set_Value(GetVarFloat("MOD", "IDWTB_WEIGHTING_EXPONENT", 0));

  Dweight_Direction->setValue(GetVarInt("MOD", "DWEIGHT_DIRECTION", 0));
  const int strength = GetVarInt("MOD", "DWEIGHT_STRENGTH", 0);
  // Numbering starts at 1 here, so a missing setting, read as 0, matches no button. If it is left
  // that way, store_settings falls through to 3, the value for Strong.
  Check_Only({Weak, Moderate, Strong}, strength == 1   ? Weak
                                       : strength == 2 ? Moderate
                                       : strength == 3 ? Strong
                                                       : nullptr);
  Krig_Frame->Initialize(false);

  Interpolate_Outliers->setChecked(GetVarBool("MOD", "LATERAL_EXTRUSION_INTERPOLATE_OUTLIERS", false));
  Probability_Horizontal->setChecked(GetVarBool("MOD", "PROBABILITY_HORIZONTAL_FILTER", false));
  Probability_Horizontal_Cutoff->Set_Value(GetVarFloat("MOD", "PROBABILITY_HORIZONTAL_CUTOFF", 0));
  Probability_Vertical->setChecked(GetVarBool("MOD", "PROBABILITY_VERTICAL_FILTER", false));
  Probability_Vertical_Cutoff->Set_Value(GetVarFloat("MOD", "PROBABILITY_VERTICAL_CUTOFF", 0));

  // This and the similar bool members below have no check box behind them. They hold the state of
  // a tab's tick: PC2_Mouse_Down passes them on for toggling and store_settings writes them back.
  Decluster = GetVarBool("DECLUSTER_XYZG", "ACTIVE", false);
  Decluster_Frame->Initialize(false);

  Add_Points = GetVarBool("MOD", "ADD_POINTS", false);
  // The lists are read from the Utilities datasheet as it is now, so a column stored for a wider
  // sheet may have no entry and then shows no selection.
  solid_fill_columns(Add_X, GetVarInt("MOD", "ADD_POINTS_X_COLUMN", 0));
  solid_fill_columns(Add_Y, GetVarInt("MOD", "ADD_POINTS_Y_COLUMN", 0));
  solid_fill_columns(Add_Z, GetVarInt("MOD", "ADD_POINTS_Z_COLUMN", 0));
  solid_fill_columns(Add_G, GetVarInt("MOD", "ADD_POINTS_G_COLUMN", 0));

  Cutoff_Horizontal = GetVarBool("MOD", "HORZ_CUTOFF", false);
  Check_Only({Horz_Percent, Horz_Units}, GetVarBool("MOD", "HORZ_PERCENT", false) ? Horz_Percent : Horz_Units);
  Horz_Percent_Dist->setValue(GetVarInt("MOD", "HORZ_PERCENT_DIST", 0));
  Horz_Map_Units_Dist->Set_Value(GetVarFloat("MOD", "HORZ_MAP_UNITS_DIST", 0));
  Cutoff_Vertical = GetVarBool("MOD", "VERT_CUTOFF", false);
  Check_Only({Vert_Percent, Vert_Units}, GetVarBool("MOD", "VERT_PERCENT", false) ? Vert_Percent : Vert_Units);
  Vert_Percent_Dist->setValue(GetVarInt("MOD", "VERT_PERCENT_DIST", 0));
  Vert_Map_Units_Dist->Set_Value(GetVarFloat("MOD", "VERT_MAP_UNITS_DIST", 0));

  Logarithmic = GetVarBool("MOD", "LOGARITHMIC", false);
  Smoothing = GetVarBool("SOLID", "SMOOTH", false);
  Solid_Smoothing_Frame->Initialize();

  High_Fidelity = GetVarBool("MOD", "HIGH_FIDELITY", false);
  Distance_Filter = GetVarBool("MOD", "MAX_DISTANCE_FILTER", false);
  Check_Only({Distance_Percent, Distance_Units},
             GetVarBool("MOD", "MAX_DISTANCE_EQUALS_PERCENT", false) ? Distance_Percent : Distance_Units);
  Max_Distance_Cutoff_Percent->Set_Value(GetVarFloat("MOD", "MAX_DISTANCE_CUTOFF_PERCENT", 0));
  Max_Distance_Cutoff_Units->Set_Value(GetVarFloat("MOD", "MAX_DISTANCE_CUTOFF_UNITS", 0));

  Polygon_Filter = GetVarBool("MOD", "POLYGON_FILTER", false);
  // The setting is phrased as ignoring the exterior, so true selects Exterior, the choice that
  // makes nodes outside the polygon undefined.
  Check_Only({Exterior, Interior}, GetVarBool("MOD", "POLYGON_IGNORE_EXTERIOR", false) ? Exterior : Interior);
  Check_Only({Within_Database, Within_File},
             GetVarBool("MOD", "POLYGON_IN_TABLE", false) ? Within_Database : Within_File);
  Polygon_Table->setText(QString::fromStdString(GetVarString("TABLES", "POLYGON_TABLE", "")));
  Setup_File_Open_Edit_From_Var(QStringLiteral("Polygon File"), Polygon_File, "MOD",
                                QStringLiteral("Datasheet Files (*.ovDat)|*.ovdat"), "POLYGON_FILE");

  const QString grids = QString::fromLatin1(solid_grid_filter);
  Superface_Filter = GetVarBool("STRATABOUND", "UPPER_FILTER", false);
  Superface_Buffer_Size->setValue(GetVarInt("STRATABOUND", "SUPERFACE_BUFFER_SIZE", 0));
  Setup_File_Open_Edit_From_Var(QStringLiteral("Superface Grid"), Upper_Grid, "STRATABOUND", grids, "SUPERFACE_GRID");
  Subface_Filter = GetVarBool("STRATABOUND", "LOWER_FILTER", false);
  Subface_Buffer_Size->setValue(GetVarInt("STRATABOUND", "SUBFACE_BUFFER_SIZE", 0));
  Setup_File_Open_Edit_From_Var(QStringLiteral("Subface Grid"), Lower_Grid, "STRATABOUND", grids, "SUBFACE_GRID");

  Tilt = GetVarBool("MOD", "TILT", false);
  Tilt_Direction->setValue(GetVarInt("MOD", "TILT_DIRECTION", 0));
  Tilt_Inclination->setValue(GetVarInt("MOD", "TILT_INCLINATION", 0));
  Warp = GetVarBool("MOD", "WARP", false);
  Setup_File_Open_Edit_From_Var(QStringLiteral("Warping Grid"), Warping_Grid, "MOD", grids, "WARPING_GRID");
  Faulted = GetVarBool("MOD", "FAULTED", false);
  Setup_File_Open_Edit_From_Var(QStringLiteral("Fault File"), Fault_File, "MOD",
                                QStringLiteral("Faults (*.OvFlt)|*.OvFlt"), "FAULT_FILE_NAME");
  Fault_Assign->setChecked(GetVarBool("MOD", "FAULT_ASSIGN", false));
  Fault_G_Value->Set_Value(GetVarFloat("MOD", "FAULT_G_VALUE", 0));
  G_Equals_Color = GetVarBool("MOD", "G_EQUALS_COLOR", false);

  Check_Only({Upper_Automatic, Upper_Manual},
             GetVarBool("STRATABOUND", "UPPER_FILTER_AUTOMATIC", false) ? Upper_Automatic : Upper_Manual);
  Check_Only({Lower_Automatic, Lower_Manual},
             GetVarBool("STRATABOUND", "LOWER_FILTER_AUTOMATIC", false) ? Lower_Automatic : Lower_Manual);

  // Read as a number, although it is written as a bool from the Output Dimensions button. A value
  // other than 0 or 1 selects neither button, and FormResize then disables both the Adjust button
  // and the node counts.
  const int hardwire = GetVarInt("PROJECT", "HARDWIRE_DIMENSIONS", 0);
  Check_Only({Variable_Dimensions, Output_Dimensions}, hardwire == 0   ? Variable_Dimensions
                                                       : hardwire == 1 ? Output_Dimensions
                                                                       : nullptr);
  Horizontal_Density->setValue(GetVarInt("SOLID_RESOLUTION", "HORIZONTAL_DENSITY", 0));
  Vertical_Density->setValue(GetVarInt("SOLID_RESOLUTION", "VERTICAL_DENSITY", 0));
  Confirm_Dimensions->setChecked(GetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false));

  Check_Only({Undefined_Null, Undefined_Value},
             GetVarBool("NULL", "SET_UNDEFINED_TO_NULL", false) ? Undefined_Null : Undefined_Value);
  Undefined_G_Value->Set_Value(GetVarFloat("NULL", "UNDEFINED_G_VALUE", 0));

  // Limits the dialog to the usable screen area, because its many pages could ask for more height
  // than a small screen has. Without a primary screen no limit is set.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setMaximumSize(screen->availableGeometry().size());

  // The images can be set only now that the flags above are loaded. A new switched tab needs a
  // line here as well as in PC2_Mouse_Down and store_settings, or its tick and its stored value
  // drift apart.
  Set_Check_Tab_Image(Decluster_Sheet, Decluster);
  Set_Check_Tab_Image(Add_Points_Sheet, Add_Points);
  Set_Check_Tab_Image(Cutoff_H_Sheet, Cutoff_Horizontal);
  Set_Check_Tab_Image(Cutoff_V_Sheet, Cutoff_Vertical);
  Set_Check_Tab_Image(Logarithm_Sheet, Logarithmic);
  Set_Check_Tab_Image(Smoothing_Sheet, Smoothing);
  Set_Check_Tab_Image(HiFi_Sheet, High_Fidelity);
  Set_Check_Tab_Image(Distance_Sheet, Distance_Filter);
  Set_Check_Tab_Image(Polygon_Sheet, Polygon_Filter);
  Set_Check_Tab_Image(Superface_Sheet, Superface_Filter);
  Set_Check_Tab_Image(Subface_Sheet, Subface_Filter);
  Set_Check_Tab_Image(Tilting_Sheet, Tilt);
  Set_Check_Tab_Image(Warping_Sheet, Warp);
  Set_Check_Tab_Image(Faulted_Sheet, Faulted);
  Set_Check_Tab_Image(G_Color_Sheet, G_Equals_Color);
  // The dialog opens on Dimensions, which no algorithm hides.
  PC2->SetActivePage(Dimensions_Sheet);
}

// Marks the tab of the code as the chosen one. The lookup throws for an unknown code, so callers
// must pass a code from the table; FormShow replaces others with a default first.
void TSolidAlgor::choose_algorithm(int code) { Activate_Radio_Tab(PC1, Algorithm_Sheets.at(code)); }

// Qt sends a show event each time the window appears, including after it was minimized. The flag
// keeps FormShow to the first one, since a second run would put the algorithm tab back to the
// stored choice and drop what the user had picked.
void TSolidAlgor::showEvent(QShowEvent* event) {
  if (!m_shown) {
    m_shown = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

// Does the work that only a visible dialog needs: it picks the stored algorithm's tab and fills
// the help panes. The final FormResize is needed because the choice of tab decides which option
// tabs apply.
void TSolidAlgor::FormShow() {
  if (Flavor == Lithologic_Flavor) {
    const int stored = GetVarInt("MOD", "LITH_ALGORITHM", 0);
    // Only the four lithologic codes are taken. A stored 10, which is valid for the other
    // flavours, or a missing setting read as 0 leads to 13, Lateral Extrusion; the tab for 10 is
    // hidden in this flavour.
    choose_algorithm(stored == 12 || stored == 13 || stored == 14 || stored == 15 ? stored : 13);
    Solid_Smoothing_Frame->Method_Group->hide();
  } else {
    const int stored = GetVarInt("MOD", "ALGORITHM", 0);
    // Any code that has a tab is accepted. A missing setting, read as 0, or a number such as 11
    // has none and leads to 10, the anisotropic inverse-distance tab.
    choose_algorithm(Algorithm_Sheets.count(stored) ? stored : 10);
  }
  for (auto& [group, page] : Help_Groups) {
    // A pane that already has its help view is left alone, so running this again would not stack a
    // second view in the same group.
    if (group->findChild<TAssistFrame*>()) continue;
    auto* assist = new TAssistFrame(group);
    // The folders and addresses come from the program environment when there is one; otherwise the
    // frame keeps the values it was made with.
    if (DNA) DNA->SetAssist(assist->Batch_Mode, assist->Tables_Folder, assist->Help_File_Path, assist->Help_URL);
    // Two dozen panes open with the dialog: without the local help they
    // say so in place instead of each sending the desktop's browser off to
    // the online help.
    assist->Is_Connected = [] { return false; };
    assist->RefreshAction->setVisible(false);
    assist->IndexAction->setVisible(false);
    // The layout used here is the one help_group installed, so a group entered in Help_Groups must
    // already have a layout. The connection check is replaced before Load, so that it is in force
    // when the page is looked up.
    group->layout()->addWidget(assist);
    assist->Load(page);
  }
  FormResize();
}

// Reads the choice from the tab images, not from the active page, and returns the first marked tab
// in the store order. This needs FormShow to have run; before that no tab is marked and the
// default comes back. The fallbacks, 13 and 10, are the same ones FormShow uses and have to stay
// equal to them.
int TSolidAlgor::Chosen_Algorithm() const {
  if (Flavor == Lithologic_Flavor) {
    for (int code : solid_lithologic_store_order)
      if (Algorithm_Sheets.at(code)->ImageIndex() == Radio_Tab_On_Image) return code;
    return 13;
  }
  for (int code : solid_generic_store_order)
    if (Algorithm_Sheets.at(code)->ImageIndex() == Radio_Tab_On_Image) return code;
  return 10;
}

// Storing comes first, while the dialog is still open. Cancel goes to reject, which is not
// overridden by this code path, so the controls are then simply dropped.
void TSolidAlgor::accept() {
  store_settings();
  QDialog::accept();
}

// Writes back what load_settings read. Pages that are hidden or belong to another algorithm are
// stored as well, so their values survive a change of algorithm. Keys and number codes must match
// load_settings exactly.
void TSolidAlgor::store_settings() {
  SetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", Output_Dimensions->isChecked());
  SetVarInt("SOLID_RESOLUTION", "HORIZONTAL_DENSITY", Horizontal_Density->value());
  SetVarInt("SOLID_RESOLUTION", "VERTICAL_DENSITY", Vertical_Density->value());
  SetVarBool("PROJECT", "CONFIRM_DIMENSIONS", Confirm_Dimensions->isChecked());

  // The lithologic flavour has its own key, so choosing an algorithm there does not change the
  // choice of the other flavours. The remaining settings in this method are shared by all
  // flavours.
  SetVarInt("MOD", Flavor == Lithologic_Flavor ? "LITH_ALGORITHM" : "ALGORITHM", Chosen_Algorithm());

  SetVarInt("MOD", "DWEIGHT_DIRECTION", Dweight_Direction->value());
  SetVarInt("MOD", "DWEIGHT_STRENGTH", Weak->isChecked() ? 1 : Moderate->isChecked() ? 2 : 3);

  SetVarVariant("MOD", "IDW_HORIZONTAL_EXPONENT", Idw_Horizontal_Exponent->Value());
  SetVarVariant("MOD", "IDW_VERTICAL_EXPONENT", Idw_Vertical_Exponent->Value());
  // The reverse of the mapping in load_settings: All Points gives 2, Fast gives 0 and whatever is
  // left gives 1.
  SetVarInt("MOD", "IDW_ALL_POINTS", All_Points->isChecked() ? 2 : Fast->isChecked() ? 0 : 1);
  SetVarInt("MOD", "IDW_MAX_POINTS", Idw_Max_Points->value());
  SetVarInt("MOD", "IDW_MAX_POINTS_BH", Idw_Max_Points_Bh->value());
  // If neither button were checked, the stored mode would stay as it is. The distances that follow
  // are written either way.
  if (Radius_Percent->isChecked())
    SetVarInt("MOD", "IDW_SEARCH_RADIUS_MODE", 1);
  else if (Radius_Units->isChecked())
    SetVarInt("MOD", "IDW_SEARCH_RADIUS_MODE", 0);
  SetVarInt("MOD", "IDW_SEARCH_RADIUS_PERCENT", Idw_Search_Radius_Percent->value());
  SetVarVariant("MOD", "IDW_SEARCH_RADIUS_DISTANCE", Idw_Search_Radius_Distance->Value());
  // The list position is stored, so "45 Degrees" becomes 4. A box without a selection stores -1,
  // which load_settings turns back into no selection.
  SetVarInt("MOD", "IDW_HOR_INCREMENT", Sector_Width->currentIndex());
  SetVarInt("MOD", "IDW_VERT_INCREMENT", Sector_Height->currentIndex());

  SetVarString("TABLES", "IDWTB_SECTOR_TABLE", Idwtb_Sector_Table->text().toStdString());
  SetVarInt("MOD", "IDWTB_MINIMUM_POINTS", Idwtb_Minimum_Points->value());
  SetVarVariant("MOD", "IDWTB_DISTANCE_MULTIPLIER", Idwtb_Distance_Multiplier->Value());
  SetVarVariant("MOD", "IDWTB_WEIGHTING_EXPONENT", Idwtb_Weighting_Exponent->Value());

  Krig_Frame->Save();

  SetVarBool("MOD", "LATERAL_EXTRUSION_INTERPOLATE_OUTLIERS", Interpolate_Outliers->isChecked());
  SetVarBool("MOD", "PROBABILITY_HORIZONTAL_FILTER", Probability_Horizontal->isChecked());
  SetVarVariant("MOD", "PROBABILITY_HORIZONTAL_CUTOFF", Probability_Horizontal_Cutoff->Value());
  SetVarBool("MOD", "PROBABILITY_VERTICAL_FILTER", Probability_Vertical->isChecked());
  SetVarVariant("MOD", "PROBABILITY_VERTICAL_CUTOFF", Probability_Vertical_Cutoff->Value());

  SetVarBool("DECLUSTER_XYZG", "ACTIVE", Decluster);
  Decluster_Frame->Save();

  SetVarBool("MOD", "ADD_POINTS", Add_Points);
  // With the tab switched off, the columns chosen earlier stay in the store untouched and are
  // there again when it is switched on.
  if (Add_Points) {
    // A list the datasheet left empty has no column to store: the stored
    // one stays rather than becoming column 1, the row switch.
    const std::pair<const char*, QComboBox*> columns[] = {
        {"ADD_POINTS_X_COLUMN", Add_X}, {"ADD_POINTS_Y_COLUMN", Add_Y},
        {"ADD_POINTS_Z_COLUMN", Add_Z}, {"ADD_POINTS_G_COLUMN", Add_G}};
    // Undoes the shift made by solid_fill_columns: item 2 is stored as column 4.
    for (const auto& [key, combo] : columns)
      if (combo->currentIndex() >= 0) SetVarInt("MOD", key, combo->currentIndex() + 2);
  }

  SetVarBool("MOD", "HORZ_CUTOFF", Cutoff_Horizontal);
  SetVarBool("MOD", "HORZ_PERCENT", Horz_Percent->isChecked());
  SetVarInt("MOD", "HORZ_PERCENT_DIST", Horz_Percent_Dist->value());
  SetVarVariant("MOD", "HORZ_MAP_UNITS_DIST", Horz_Map_Units_Dist->Value());
  SetVarBool("MOD", "VERT_CUTOFF", Cutoff_Vertical);
  SetVarBool("MOD", "VERT_PERCENT", Vert_Percent->isChecked());
  SetVarInt("MOD", "VERT_PERCENT_DIST", Vert_Percent_Dist->value());
  SetVarVariant("MOD", "VERT_MAP_UNITS_DIST", Vert_Map_Units_Dist->Value());
  SetVarBool("MOD", "LOGARITHMIC", Logarithmic);
  SetVarBool("SOLID", "SMOOTH", Smoothing);
  Solid_Smoothing_Frame->Save();
  SetVarBool("MOD", "HIGH_FIDELITY", High_Fidelity);

  SetVarBool("MOD", "MAX_DISTANCE_FILTER", Distance_Filter);
  SetVarBool("MOD", "MAX_DISTANCE_EQUALS_PERCENT", Distance_Percent->isChecked());
  SetVarVariant("MOD", "MAX_DISTANCE_CUTOFF_PERCENT", Max_Distance_Cutoff_Percent->Value());
  SetVarVariant("MOD", "MAX_DISTANCE_CUTOFF_UNITS", Max_Distance_Cutoff_Units->Value());
  SetVarBool("MOD", "POLYGON_FILTER", Polygon_Filter);
  SetVarBool("MOD", "POLYGON_IN_TABLE", Within_Database->isChecked());
  SetVarString("TABLES", "POLYGON_TABLE", Polygon_Table->text().toStdString());
  SetVarString("MOD", "POLYGON_FILE", Polygon_File->FileName().toStdString());
  SetVarBool("MOD", "POLYGON_IGNORE_EXTERIOR", Exterior->isChecked());

  SetVarBool("STRATABOUND", "UPPER_FILTER", Superface_Filter);
  SetVarBool("STRATABOUND", "UPPER_FILTER_AUTOMATIC", Upper_Automatic->isChecked());
  SetVarFileName("STRATABOUND", "SUPERFACE_GRID", Upper_Grid->FileName().toStdString());
  SetVarInt("STRATABOUND", "SUPERFACE_BUFFER_SIZE", Superface_Buffer_Size->value());
  SetVarBool("STRATABOUND", "LOWER_FILTER", Subface_Filter);
  SetVarBool("STRATABOUND", "LOWER_FILTER_AUTOMATIC", Lower_Automatic->isChecked());
  SetVarFileName("STRATABOUND", "SUBFACE_GRID", Lower_Grid->FileName().toStdString());
  SetVarInt("STRATABOUND", "SUBFACE_BUFFER_SIZE", Subface_Buffer_Size->value());

  SetVarBool("MOD", "TILT", Tilt);
  SetVarInt("MOD", "TILT_DIRECTION", Tilt_Direction->value());
  SetVarInt("MOD", "TILT_INCLINATION", Tilt_Inclination->value());
  SetVarBool("MOD", "WARP", Warp);
  SetVarFileName("MOD", "WARPING_GRID", Warping_Grid->FileName().toStdString());
  SetVarBool("MOD", "FAULTED", Faulted);
  SetVarString("MOD", "FAULT_FILE_NAME", Fault_File->FileName().toStdString());
  SetVarBool("MOD", "FAULT_ASSIGN", Fault_Assign->isChecked());
  SetVarVariant("MOD", "FAULT_G_VALUE", Fault_G_Value->Value());
  SetVarBool("MOD", "G_EQUALS_COLOR", G_Equals_Color);

  SetVarBool("NULL", "SET_UNDEFINED_TO_NULL", Undefined_Null->isChecked());
  SetVarVariant("NULL", "UNDEFINED_G_VALUE", Undefined_G_Value->Value());
}

// Derives what is visible and enabled from the flavour, the viewed algorithm page and the checked
// buttons. It changes no setting and reads no tab tick, so it can run at any time after the pages
// are built and as often as needed. The window size plays no part in it.
void TSolidAlgor::FormResize() {
  // These tabs are only ever hidden, never shown again, which is enough because the flavour does
  // not change while the dialog lives.
  if (Flavor == Lithologic_Flavor)
    for (int code : solid_non_lithologic_codes) Algorithm_Sheets[code]->SetTabVisible(false);
  // Everything is made visible first, then the exceptions are hidden. Without this reset, tabs
  // hidden for the previous algorithm would stay hidden after moving to one that allows them.
  for (TTabSheet* sheet : PC2->Pages()) sheet->SetTabVisible(true);
  if (Flavor == Color_Flavor) G_Color_Sheet->SetTabVisible(false);
  // Goes by the page on view. Hiding a tab does not clear its tick: Logarithmic, for instance,
  // keeps its value under Closest Point and is stored with it.
  const TTabSheet* viewed = PC1->ActivePage();
  if (viewed == Algorithm_Sheets[12]) {
    for (TTabSheet* sheet : {Logarithm_Sheet, Tilting_Sheet, Warping_Sheet}) sheet->SetTabVisible(false);
  } else if (viewed == Algorithm_Sheets[4]) {
    for (TTabSheet* sheet : {Logarithm_Sheet, Faulted_Sheet}) sheet->SetTabVisible(false);
  } else if (viewed == Algorithm_Sheets[15] || viewed == Algorithm_Sheets[13]) {
    // The two lateral methods share one list of options that do not apply, so a change for one of
    // them also changes the other.
    for (TTabSheet* sheet : {Cutoff_H_Sheet, Cutoff_V_Sheet, Distance_Sheet, Logarithm_Sheet, HiFi_Sheet, G_Color_Sheet})
      sheet->SetTabVisible(false);
  }

  // The indexes follow the order in which the pages were added: Fast shows 1, Closest Within
  // Sector shows 2, and All Points, or no choice at all, shows the blank page 0.
  Search_Pages->setCurrentIndex(Fast->isChecked() ? 1 : Closest_Within_Sector->isChecked() ? 2 : 0);
  Idw_Search_Radius_Percent->setEnabled(Radius_Percent->isChecked());
  Idw_Search_Radius_Distance->setEnabled(Radius_Units->isChecked());

  // The title is blanked along with disabling the field, so an automatic surface shows an empty
  // frame instead of asking for a grid.
  Upper_Grid_Group->setTitle(Upper_Manual->isChecked() ? QStringLiteral("Grid Model") : QString());
  Upper_Grid->setEnabled(Upper_Manual->isChecked());
  Lower_Grid_Group->setTitle(Lower_Manual->isChecked() ? QStringLiteral("Grid Model") : QString());
  Lower_Grid->setEnabled(Lower_Manual->isChecked());

  Cutoff_Percent_Label->setEnabled(Distance_Percent->isChecked());
  Max_Distance_Cutoff_Percent->setEnabled(Distance_Percent->isChecked());
  Cutoff_Units_Label->setEnabled(Distance_Units->isChecked());
  Max_Distance_Cutoff_Units->setEnabled(Distance_Units->isChecked());

  // The two polygon groups are shown and hidden rather than greyed, since exactly the chosen
  // source is of interest.
  Polygon_Table_Group->setVisible(Within_Database->isChecked());
  Polygon_File_Group->setVisible(Within_File->isChecked());

  // Variable dimensions use the node counts and output dimensions use the Adjust button, so the
  // two sets of controls are enabled in opposition.
  const bool variable = Variable_Dimensions->isChecked();
  Dimensions_Button->setEnabled(Output_Dimensions->isChecked());
  Nodes_Group->setEnabled(variable);
  Nodes_Group->setTitle(variable ? QStringLiteral("Nodes") : QString());
  // The labels and boxes are switched one by one as well as through their group. Once a widget has
  // been disabled directly, enabling its parent does not bring it back, so both steps must stay
  // together.
  for (QWidget* control : {static_cast<QWidget*>(Horizontal_Label), static_cast<QWidget*>(Vertical_Label),
                           static_cast<QWidget*>(Horizontal_Density), static_cast<QWidget*>(Vertical_Density)})
    control->setEnabled(variable);

  Undefined_G_Value->setEnabled(Undefined_Value->isChecked());
}

// A click both selects the tab and may change which options apply, hence the refresh straight
// after.
void TSolidAlgor::PC1_Mouse_Down(int x, int y) {
  Select_Radio_Tab_At(PC1, x, y);
  FormResize();
}

// Offers the click position to each pair of flag and tab in turn. The pairs must agree with those
// in load_settings; a flag paired with the wrong sheet would store one option under the tick of
// another. No refresh follows, because FormResize does not look at these flags.
void TSolidAlgor::PC2_Mouse_Down(int x, int y) {
  Toggle_Check_Tab(x, y, Decluster, Decluster_Sheet);
  Toggle_Check_Tab(x, y, Add_Points, Add_Points_Sheet);
  Toggle_Check_Tab(x, y, Cutoff_Horizontal, Cutoff_H_Sheet);
  Toggle_Check_Tab(x, y, Cutoff_Vertical, Cutoff_V_Sheet);
  Toggle_Check_Tab(x, y, Logarithmic, Logarithm_Sheet);
  Toggle_Check_Tab(x, y, Smoothing, Smoothing_Sheet);
  Toggle_Check_Tab(x, y, High_Fidelity, HiFi_Sheet);
  Toggle_Check_Tab(x, y, Distance_Filter, Distance_Sheet);
  Toggle_Check_Tab(x, y, Polygon_Filter, Polygon_Sheet);
  Toggle_Check_Tab(x, y, Superface_Filter, Superface_Sheet);
  Toggle_Check_Tab(x, y, Subface_Filter, Subface_Sheet);
  Toggle_Check_Tab(x, y, Tilt, Tilting_Sheet);
  Toggle_Check_Tab(x, y, Warp, Warping_Sheet);
  Toggle_Check_Tab(x, y, Faulted, Faulted_Sheet);
  Toggle_Check_Tab(x, y, G_Equals_Color, G_Color_Sheet);
}

// The current name goes in as the starting value, and the field is updated only if the dialog
// reports success.
void TSolidAlgor::idwtb_EditBtnClick() {
  std::string name = Idwtb_Sector_Table->text().toStdString();
  if (Table_List_Dialog("Sector Table", name, mttIdwtbSector)) Idwtb_Sector_Table->setText(QString::fromStdString(name));
}

// In addition to a refused dialog, an empty name is ignored here, so the button keeps its old text
// instead of turning blank.
void TSolidAlgor::polygon_tableClick() {
  std::string name = Polygon_Table->text().toStdString();
  if (Table_List_Dialog("Polygon Table", name, mttPolygon) && !name.empty())
    Polygon_Table->setText(QString::fromStdString(name));
  FormResize();
}

// Appends one script line per setting to the list, without clearing it. Values come from the
// store, while most conditions look at the controls and flags filled from it. The two agree for a
// freshly built dialog, which is how the menu form calls this; edits not yet stored would affect
// only the conditions.
void TSolidAlgor::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  const bool lithologic = Flavor == Lithologic_Flavor;
  // Taken from the store and not from Chosen_Algorithm, since no tab is marked in a dialog that
  // was never shown. The raw number is used without FormShow's default, so with nothing stored no
  // algorithm block matches unless all lines are asked for.
  const int algorithm = GetVarInt("MOD", lithologic ? "LITH_ALGORITHM" : "ALGORITHM", 0);
  auto line = [&list](const char* section, const char* key) { list.push_back(Stored_Define_Line(section, key)); };
  // Asking for all lines makes every condition wrapped in this helper true, nested ones included,
  // so both sides of a radio pair are then listed.
  auto when = [include_all](bool condition) { return include_all || condition; };

  line("MOD", lithologic ? "LITH_ALGORITHM" : "ALGORITHM");
  if (when(algorithm == 5)) {
    line("MOD", "DWEIGHT_DIRECTION");
    line("MOD", "DWEIGHT_STRENGTH");
  }
  // Example without include_all: algorithm 8 with Fast checked gives the two exponents,
  // IDW_ALL_POINTS and the two point limits. With Closest Within Sector and a radius in percent,
  // the limits are replaced by the radius mode, the percentage and the two sector sizes. With All
  // Points, nothing follows IDW_ALL_POINTS.
  if (when(algorithm == 8)) {
    line("MOD", "IDW_HORIZONTAL_EXPONENT");
    line("MOD", "IDW_VERTICAL_EXPONENT");
    line("MOD", "IDW_ALL_POINTS");
    if (when(Fast->isChecked())) {
      line("MOD", "IDW_MAX_POINTS");
      line("MOD", "IDW_MAX_POINTS_BH");
    }
    if (when(Closest_Within_Sector->isChecked())) {
      line("MOD", "IDW_SEARCH_RADIUS_MODE");
      if (when(Radius_Percent->isChecked())) line("MOD", "IDW_SEARCH_RADIUS_PERCENT");
      if (when(Radius_Units->isChecked())) line("MOD", "IDW_SEARCH_RADIUS_DISTANCE");
      line("MOD", "IDW_HOR_INCREMENT");
      line("MOD", "IDW_VERT_INCREMENT");
    }
  }
  if (when(algorithm == 7)) {
    line("TABLES", "IDWTB_SECTOR_TABLE");
    line("MOD", "IDWTB_MINIMUM_POINTS");
    line("MOD", "IDWTB_DISTANCE_MULTIPLIER");
    line("MOD", "IDWTB_WEIGHTING_EXPONENT");
  }
  if (when(GetVarInt("MOD", "ALGORITHM", 0) == 16)) Krig_Frame->Save_OCL(list, include_all);
  // Lithologic listings carry this line for whichever algorithm is chosen; the other flavours only
  // for code 15.
  if (when(lithologic || algorithm == 15)) line("MOD", "LATERAL_EXTRUSION_INTERPOLATE_OUTLIERS");
  if (when(algorithm == 14)) {
    line("MOD", "PROBABILITY_HORIZONTAL_FILTER");
    if (Probability_Horizontal->isChecked()) line("MOD", "PROBABILITY_HORIZONTAL_CUTOFF");
    line("MOD", "PROBABILITY_VERTICAL_FILTER");
    if (Probability_Vertical->isChecked()) line("MOD", "PROBABILITY_VERTICAL_CUTOFF");
  }
  // The switch is listed in any case, so a script states which kind of dimensions it uses. The
  // node counts follow only for variable dimensions, where they apply.
  line("PROJECT", "HARDWIRE_DIMENSIONS");
  if (when(Variable_Dimensions->isChecked())) {
    line("SOLID_RESOLUTION", "HORIZONTAL_DENSITY");
    line("SOLID_RESOLUTION", "VERTICAL_DENSITY");
  }
  line("PROJECT", "CONFIRM_DIMENSIONS");
  line("DECLUSTER_XYZG", "ACTIVE");
  // The switch itself is listed above even when off; the frame adds its details only when it is
  // on.
  if (when(Decluster)) Decluster_Frame->Save_OCL(list, include_all);
  // The column numbers are listed along with the switch, whether it is on or off.
  for (const char* key :
       {"ADD_POINTS", "ADD_POINTS_X_COLUMN", "ADD_POINTS_Y_COLUMN", "ADD_POINTS_Z_COLUMN", "ADD_POINTS_G_COLUMN"})
    line("MOD", key);
  line("MOD", "TILT");
  if (when(Tilt)) {
    line("MOD", "TILT_DIRECTION");
    line("MOD", "TILT_INCLINATION");
  }
  line("MOD", "WARP");
  if (when(Warp)) line("MOD", "WARPING_GRID");
  line("MOD", "LOGARITHMIC");
  line("SOLID", "SMOOTH");
  if (when(Smoothing)) Solid_Smoothing_Frame->Save_OCL(list, include_all);
  line("MOD", "HIGH_FIDELITY");
  line("MOD", "G_EQUALS_COLOR");
  line("STRATABOUND", "UPPER_FILTER");
  if (when(Subface_Filter)) {
    line("STRATABOUND", "LOWER_FILTER_AUTOMATIC");
    line("STRATABOUND", "SUBFACE_GRID");
    line("STRATABOUND", "SUBFACE_BUFFER_SIZE");
  }
  if (when(Superface_Filter)) {
    line("STRATABOUND", "UPPER_FILTER_AUTOMATIC");
    line("STRATABOUND", "SUPERFACE_GRID");
    line("STRATABOUND", "SUPERFACE_BUFFER_SIZE");
  }
  line("STRATABOUND", "LOWER_FILTER");
  line("MOD", "MAX_DISTANCE_FILTER");
  // The mode decides which of the two cutoffs follows. With the filter on and Map Units checked,
  // the lines are the mode and MAX_DISTANCE_CUTOFF_UNITS.
  if (when(Distance_Filter)) {
    line("MOD", "MAX_DISTANCE_EQUALS_PERCENT");
    if (when(Distance_Units->isChecked())) line("MOD", "MAX_DISTANCE_CUTOFF_UNITS");
    if (when(Distance_Percent->isChecked())) line("MOD", "MAX_DISTANCE_CUTOFF_PERCENT");
  }
  if (when(Faulted)) {
    line("MOD", "FAULTED");
    line("MOD", "FAULT_FILE_NAME");
    line("MOD", "FAULT_ASSIGN");
    if (when(Fault_Assign->isChecked())) line("MOD", "FAULT_G_VALUE");
  }
  line("MOD", "POLYGON_FILTER");
  // With the filter on and the polygon kept in the database, the table name is listed and the file
  // name is left out; for an external file it is the other way round.
  if (when(Polygon_Filter)) {
    line("MOD", "POLYGON_IGNORE_EXTERIOR");
    line("MOD", "POLYGON_IN_TABLE");
    if (when(Within_Database->isChecked())) line("TABLES", "POLYGON_TABLE");
    if (when(Within_File->isChecked())) line("MOD", "POLYGON_FILE");
  }
  line("MOD", "HORZ_CUTOFF");
  // Follows the same pattern as the distance filter: the switch always, the mode when the switch
  // is on, and then the one distance that the mode uses. The vertical cutoff below does the same.
  if (when(Cutoff_Horizontal)) {
    line("MOD", "HORZ_PERCENT");
    if (when(Horz_Percent->isChecked())) line("MOD", "HORZ_PERCENT_DIST");
    if (when(Horz_Units->isChecked())) line("MOD", "HORZ_MAP_UNITS_DIST");
  }
  line("MOD", "VERT_CUTOFF");
  if (when(Cutoff_Vertical)) {
    line("MOD", "VERT_PERCENT");
    if (when(Vert_Percent->isChecked())) line("MOD", "VERT_PERCENT_DIST");
    if (when(Vert_Units->isChecked())) line("MOD", "VERT_MAP_UNITS_DIST");
  }
  line("NULL", "SET_UNDEFINED_TO_NULL");
  // The replacement value is needed only when undefined nodes are not set to null.
  if (when(Undefined_Value->isChecked())) line("NULL", "UNDEFINED_G_VALUE");
}

// Registers a factory under the name by which the menu asks for this form; no dialog is built at
// this point. Each request gets a new form object for its flavour, owned by whoever asked for it.
// It has to run before the first such request.
void Install_Solid_Modeling_Options_Dialog() {
  Register_Special_Options_Form("SOLID_MODELING_OPTIONS", [](const TSpecialFormRequest& request) {
    return std::unique_ptr<ISpecialOptionsForm>(new TSolidModelingNodeForm(request.Flavour));
  });
}
