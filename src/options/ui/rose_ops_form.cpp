/*
 * Builds the tabbed dialog for rose diagram options and turns its settings into command lines. The
 * constructor makes the pages and registers bindings that tie the controls to sections and keys of
 * the program variables. Pages with a check mark share one index between check_tabs, Check_Sheets
 * and Checks, and clicks on the tab row reach those flags through PC1_Mouse_Down. Whether
 * lineations or bare azimuths are analysed is a file-wide flag; the node's factory sets it just
 * before it creates the dialog, which copies it into Line_Mode. save_ocl_commands uses the
 * controls and flags to choose which keys to list.
 */
#include "options/ui/rose_ops_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "core/program_variables.h"
#include "options/ui/font_dialogs.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

// Holds most of the settings; the length and azimuth filters live in sections of their own.
const char* const rose_section = "ROSE";
// Shared by every rose dialog until the next rose node sets it.
bool rose_line_mode = false;

// A page with a check mark on its tab: the text of the tab, and the section and key of the setting
// that the mark stands for.
struct TCheckTab {
  const char* caption;
  const char* section;
  const char* key;
};
// Must stay in the order of TRoseOps::TCheck, because one index serves both: entry 4 is Rotate, so
// Check_Sheets[Rotate] gets the caption "Rotate" and is bound to ROTATE_DATA. A new page needs an
// entry here, an enumerator at the same place, and a larger count in the two arrays and in the
// loops that run to 13.
const TCheckTab check_tabs[] = {
    {"Minimum Length Filter", "LENGTH_FILTER", "MIN_LENGTH_FILTER"},
    {"Maximum Length Filter", "LENGTH_FILTER", "MAX_LENGTH_FILTER"},
    {"Azimuth Filter #1", "AZIMUTH_FILTER", "FILTER_1"},
    {"Azimuth Filter #2", "AZIMUTH_FILTER", "FILTER_2"},
    {"Rotate", "ROSE", "ROTATE_DATA"},
    {"Bidirectional", "ROSE", "BIDIRECTIONAL"},
    {"Circles", "ROSE", "PLOT_CIRCLES"},
    {"Rays", "ROSE", "PLOT_RAYS"},
    {"Petals", "ROSE", "PLOT_PETALS"},
    {"Mean Ray", "ROSE", "PLOT_MEAN_RAY"},
    {"Mean Error", "ROSE", "PLOT_MEAN_ARC"},
    {"Title", "ROSE", "PLOT_TITLE"},
    {"Legend", "ROSE", "PLOT_LEGEND"},
};
// Percentages, used both for the button captions and as the stored values of CONFIDENCE_INTERVAL.
const int confidence_levels[] = {80, 90, 95, 98, 99};

}  // namespace

// A key other than the line mode's, an empty one included, switches back to the direction mode, so
// nothing lingers from the node opened before. Dialogs that already exist are not affected, as
// each holds its own copy in Line_Mode.
void Set_Rose_Mode(const std::string& node_key) {
  std::string key = node_key;
  // The parameter is an unsigned char because std::toupper is undefined for most negative values,
  // which a plain char may hold for non-ASCII text.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
  rose_line_mode = key == "ROSE_FROM_XY";
}

// Line_Mode is taken from the shared flag here, so Set_Rose_Mode has to run before the
// construction. The pages are created first, in the order of their tabs, and filled afterwards;
// the mode decides which pages are hidden and which controls are bound.
TRoseOps::TRoseOps(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Rose Diagram Options"), QStringLiteral("RoseOps"), 0),
      Line_Mode(rose_line_mode) {
  auto* layout = new QVBoxLayout(this);
  PC1 = new TPageControl(this);
  layout->addWidget(PC1);
  Style_Sheet = PC1->Add_Sheet(QStringLiteral("Diagram Style"));
  // Two pages with the same caption, one for each mode. The one that does not fit Line_Mode is
  // hidden further down, so the user sees a single "Type of Analysis" tab.
  Direction_Sheet = PC1->Add_Sheet(QStringLiteral("Type of Analysis"));
  Line_Sheet = PC1->Add_Sheet(QStringLiteral("Type of Analysis"));
  for (int i = 0; i < 13; ++i) Check_Sheets[i] = PC1->Add_Sheet(QString::fromLatin1(check_tabs[i].caption), Check_Tab_Off_Image);
  Diameter_Sheet = PC1->Add_Sheet(QStringLiteral("Diameter"));
  connect(PC1, &TPageControl::MouseDown, this, &TRoseOps::PC1_Mouse_Down);
  const std::string s = rose_section;
  auto color = [this](QWidget* parent, const std::string& section, const std::string& key) {
    auto* panel = new TColorPanel(parent);
    // A pair of functions does the work for a colour panel: the first shows the stored colour, or
    // 0 if there is none, the second stores the panel's colour as an integer. They capture section
    // and key as copies, so they do not depend on the arguments of this call, which may be
    // temporaries.
    Bindings.Custom([panel, section, key] { panel->Set_Color(GetVarInt(section, key, 0)); },
                    [panel, section, key] { SetVarInt(section, key, static_cast<int>(panel->Color())); });
    return panel;
  };
  // Takes the section as a parameter, unlike spin and group below, because the filter pages keep
  // their numbers outside ROSE.
  auto real = [this](QWidget* parent, const std::string& section, const std::string& key) {
    auto* edit = new TOptionRealEdit(1, false, parent);
    Bindings.Real(edit, section, key);
    return edit;
  };
  auto spin = [this](QWidget* parent, const std::string& key, int maximum) {
    QSpinBox* edit = Make_Spin_Edit(parent, 1, maximum);
    Bindings.Spin(edit, rose_section, key);
    return edit;
  };
  auto group = [this](QWidget* parent, const char* caption, const std::string& key) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
    Bindings.Group(box, rose_section, key);
    return box;
  };
  // Makes two radio buttons with the same parent, and Qt keeps at most one radio button per parent
  // switched on. The parent therefore decides which buttons exclude each other, while row just
  // places them. The pointers are references so that the caller's members are set.
  auto pair = [](QWidget* parent, QBoxLayout* row, const char* first, const char* second, QRadioButton*& a,
                 QRadioButton*& b) {
    a = new QRadioButton(QString::fromLatin1(first), parent);
    b = new QRadioButton(QString::fromLatin1(second), parent);
    row->addWidget(a);
    row->addWidget(b);
  };

  // Diagram style.
  pair(Style_Sheet, new QVBoxLayout(Style_Sheet), "", "", Full, Half);
  // Set apart from pair, which reads its captions as Latin-1: the bytes of a UTF-8 degree sign
  // would come out there as two characters.
  Full->setText(QStringLiteral("Full (360°)"));
  Half->setText(QStringLiteral("Half (Northern 180°)"));
  Bindings.Radio_Pair(Full, Half, s, "FULL_DIAGRAM");

  // Type of analysis: the direction page, and the line page.
  auto* direction = new QGroupBox(QStringLiteral("Petal Radii && Annotation Based On ..."), Direction_Sheet);
  pair(direction, new QVBoxLayout(direction), "Occurrences Per Bin", "Percent of Total Population",
       Direction_Occurrences, Direction_Percent);
  (new QVBoxLayout(Direction_Sheet))->addWidget(direction);
  // The doubled ampersand shows as one; a single ampersand would be taken as the mark of a
  // shortcut letter.
  auto* line = new QGroupBox(QStringLiteral("Petal Radii && Annotation Based On ..."), Line_Sheet);
  auto* line_layout = new QVBoxLayout(line);
  auto* basis = new QHBoxLayout;
  pair(line, basis, "Frequency", "Length", Frequency, Length);
  line_layout->addLayout(basis);
  // Each pair of types gets a group box of its own as parent, so choosing a frequency type clears
  // neither the length type nor the Frequency and Length buttons.
  auto* frequency_group = new QGroupBox(QStringLiteral("Frequency-Based Options"), line);
  pair(frequency_group, new QVBoxLayout(frequency_group), "Occurrences Per Bin", "Percent of Total Population",
       Line_Occurrences, Line_Percent);
  auto* length_group = new QGroupBox(QStringLiteral("Length-Based Options"), line);
  pair(length_group, new QVBoxLayout(length_group), "Cumulative Length of Lineartions Within Bins",
       "Length As Percent Of Total Lineation Length", Cumulative_Length, Percent_Length);
  line_layout->addWidget(frequency_group);
  line_layout->addWidget(length_group);
  (new QVBoxLayout(Line_Sheet))->addWidget(line);
  TCaptionedRows min_length(Check_Sheets[Minimum_Length_Filter]);
  TCaptionedRows max_length(Check_Sheets[Maximum_Length_Filter]);
  // Both analysis pages have buttons for FREQ_TYPE, but just the page of the current mode is
  // bound. If both were, the hidden page would write the key as well, and the result would depend
  // on which binding stored last.
  if (Line_Mode) {
    Bindings.Radio_Pair(Frequency, Length, s, "FREQUENCY_BASED");
    Bindings.Custom(
        [this, s] {
          // 1 selects the first button, anything else the second. A missing value reads as 0 and
          // so shows as a percentage; when the controls are stored it becomes 2.
          const bool occurrences = GetVarInt(s, "FREQ_TYPE", 0) == 1;
          Line_Occurrences->setChecked(occurrences);
          Line_Percent->setChecked(!occurrences);
          const bool cumulative = GetVarInt(s, "LENGTH_TYPE", 0) == 1;
          Cumulative_Length->setChecked(cumulative);
          Percent_Length->setChecked(!cumulative);
        },
        [this, s] {
          SetVarInt(s, "FREQ_TYPE", Line_Occurrences->isChecked() ? 1 : 2);
          SetVarInt(s, "LENGTH_TYPE", Cumulative_Length->isChecked() ? 1 : 2);
        });
    // The length filters are bound in the line mode alone. In the direction mode their flags stay
    // false and this dialog writes nothing to LENGTH_FILTER.
    Bindings.Check_Tab(Check_Sheets[Minimum_Length_Filter], Checks[Minimum_Length_Filter], "LENGTH_FILTER",
                       "MIN_LENGTH_FILTER");
    min_length.add("Minimum Length:", real(Check_Sheets[Minimum_Length_Filter], "LENGTH_FILTER", "MIN_LENGTH"));
    Bindings.Check_Tab(Check_Sheets[Maximum_Length_Filter], Checks[Maximum_Length_Filter], "LENGTH_FILTER",
                       "MAX_LENGTH_FILTER");
    max_length.add("Maximum Length:", real(Check_Sheets[Maximum_Length_Filter], "LENGTH_FILTER", "MAX_LENGTH"));
    Direction_Sheet->SetTabVisible(false);
  } else {
    Bindings.Custom(
        [this, s] {
          const bool occurrences = GetVarInt(s, "FREQ_TYPE", 0) == 1;
          Direction_Occurrences->setChecked(occurrences);
          Direction_Percent->setChecked(!occurrences);
        },
        [this, s] { SetVarInt(s, "FREQ_TYPE", Direction_Occurrences->isChecked() ? 1 : 2); });
    Line_Sheet->SetTabVisible(false);
    Check_Sheets[Minimum_Length_Filter]->SetTabVisible(false);
    Check_Sheets[Maximum_Length_Filter]->SetTabVisible(false);
  }
  // Starts after the two length filters, which were bound above if the mode has them.
  for (int i = Azimuth_Filter_1; i < 13; ++i)
    Bindings.Check_Tab(Check_Sheets[i], Checks[i], check_tabs[i].section, check_tabs[i].key);

  // Filters and rotation.
  for (int f = 0; f < 2; ++f) {
    QWidget* page = Check_Sheets[Azimuth_Filter_1 + f];
    TCaptionedRows rows(page);
    // The keys count filters from 1: f = 0 gives the page Azimuth_Filter_1 with the keys
    // FILTER_1_MIN and FILTER_1_MAX.
    const std::string key = "FILTER_" + std::to_string(f + 1);
    rows.add("Minimum Azimuth:", real(page, "AZIMUTH_FILTER", key + "_MIN"));
    rows.add("Maximum Azimuth:", real(page, "AZIMUTH_FILTER", key + "_MAX"));
  }
  TCaptionedRows(Check_Sheets[Rotate]).add("Rotation:", real(Check_Sheets[Rotate], s, "ROTATION_AMOUNT"));
  {
    // The page has nothing to adjust, just two captions; the setting itself is the check mark on
    // the tab.
    auto* pictures = new QHBoxLayout(Check_Sheets[Bidirectional]);
    pictures->addWidget(new QLabel(QStringLiteral("Bidirectional"), Check_Sheets[Bidirectional]));
    pictures->addWidget(new QLabel(QStringLiteral("Unidirectional"), Check_Sheets[Bidirectional]));
  }

  // Circles.
  {
    QWidget* page = Check_Sheets[Circles];
    TCaptionedRows rows(page);
    rows.add("Color:", color(page, s, "CIRCLE_COLOR"));
    Manual_Spacing = group(page, "Manually-Defined Circle Spacing (vs. Automatic)", "MANUAL_CIRCLE_SPACING");
    TCaptionedRows spacing(Manual_Spacing);
    spacing.add("Spacing:", real(Manual_Spacing, s, "CIRCLE_SPACING"));
    // Sits inside the manual spacing group because it depends on it; save_ocl_commands nests the
    // two settings in the same way.
    Fixed_Maximum = group(Manual_Spacing, "Fixed Maximum Size", "CIRCLE_MAX_MANUAL");
    TCaptionedRows(Fixed_Maximum).add("Maximum Size:", real(Fixed_Maximum, s, "CIRCLE_MAX_SIZE"));
    spacing.widget(Fixed_Maximum);
    rows.widget(Manual_Spacing);
    Axis_Labels = group(page, "Labels", "PLOT_AXIS_LABELS");
    TCaptionedRows labels(Axis_Labels);
    labels.add("Size:", real(Axis_Labels, s, "AXIS_LABEL_SIZE"));
    labels.add("Color:", color(Axis_Labels, s, "AXIS_LABEL_COLOR"));
    auto* omit = new QCheckBox(QStringLiteral("Omit Outermost Ring Label"), Axis_Labels);
    Bindings.Check(omit, s, "OMIT_OUTERMOST_LABEL");
    labels.widget(omit);
    rows.widget(Axis_Labels);
  }

  // Rays.
  {
    QWidget* page = Check_Sheets[Rays];
    TCaptionedRows rows(page);
    rows.add("Color:", color(page, s, "RAY_COLOR"));
    rows.add("Spacing:", real(page, s, "RAY_SPACING"));
    Ray_Labels = group(page, "Labels", "PLOT_RAY_LABELS");
    TCaptionedRows labels(Ray_Labels);
    labels.add("Size:", real(Ray_Labels, s, "RAY_LABEL_SIZE"));
    labels.add("Color:", color(Ray_Labels, s, "RAY_LABEL_COLOR"));
    labels.add("Spacing:", real(Ray_Labels, s, "RAY_LABEL_SPACING"));
    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), Ray_Labels);
    pair(orientation, new QHBoxLayout(orientation), "Radial", "Horizontal", Radial_Labels, Horizontal_Labels);
    Bindings.Radio_Pair(Radial_Labels, Horizontal_Labels, s, "RADIAL_RAY_LABELS");
    labels.widget(orientation);
    rows.widget(Ray_Labels);
  }

  // Petals.
  {
    QWidget* page = Check_Sheets[Petals];
    TCaptionedRows rows(page);
    rows.add("Petal Width:", real(page, s, "CELL_WIDTH"));
    rows.add("Perimeter Color:", color(page, s, "PETAL_OUTLINE_COLOR"));
    rows.add("Perimeter Thickness:", spin(page, "PETAL_OUTLINE_THICKNESS", 9));
    // Bound by hand and not through group, because the box and its setting are opposites:
    // TRANSPARENT_PETALS true gives an unchecked box, and an unchecked box stores true. With
    // nothing stored the petals count as filled.
    Fill_Interiors = new QGroupBox(QStringLiteral("Fill Petal Interiors"), page);
    Fill_Interiors->setCheckable(true);
    Bindings.Custom([this, s] { Fill_Interiors->setChecked(!GetVarBool(s, "TRANSPARENT_PETALS", false)); },
                    [this, s] { SetVarBool(s, "TRANSPARENT_PETALS", !Fill_Interiors->isChecked()); });
    PC2 = new TPageControl(Fill_Interiors);
    (new QVBoxLayout(Fill_Interiors))->addWidget(PC2);
    const char* const fills[] = {"Monochromatic", "Cold-to-Hot", "Statistical Intervals"};
    for (int i = 0; i < 3; ++i) Fill_Sheets[i] = PC2->Add_Sheet(QString::fromLatin1(fills[i]), Radio_Tab_Off_Image);
    TCaptionedRows(Fill_Sheets[0]).add("Color:", color(Fill_Sheets[0], s, "FILL_COLOR"));
    Banded = group(Fill_Sheets[1], "Banded", "PETAL_FILL_BANDED");
    Fill_Intervals = spin(Banded, "PETAL_FILL_INTERVALS", 200);
    TCaptionedRows(Banded).add("Intervals:", Fill_Intervals);
    TCaptionedRows(Fill_Sheets[1]).widget(Banded);
    TCaptionedRows statistics(Fill_Sheets[2]);
    statistics.add("Background", color(Fill_Sheets[2], s, "BACKGROUND_COLOR"));
    statistics.add("Slightly Anomalous:", color(Fill_Sheets[2], s, "SLIGHTLY_ANOMALOUS_COLOR"));
    statistics.add("Moderately Anomalous:", color(Fill_Sheets[2], s, "MODERATELY_ANOMALOUS_COLOR"));
    statistics.add("Extremely Anomalous:", color(Fill_Sheets[2], s, "EXTREMELY_ANOMALOUS_COLOR"));
    // Styles count from 1 and pages from 0, so style 2 marks and opens Fill_Sheets[1]. A missing
    // setting reads as 0 and replaces the member's initial 1: no tab is marked, the active page
    // stays as it is, and 0 is stored again unless the user picks a tab.
    Bindings.Custom(
        [this, s] {
          Petal_Fill_Style = GetVarInt(s, "PETAL_FILL_STYLE", 0);
          for (int i = 0; i < 3; ++i) Set_Tab_Check_Image(Fill_Sheets[i], Petal_Fill_Style == i + 1);
          // The range check protects the index: a style of 0 or 4 would reach outside Fill_Sheets.
          if (Petal_Fill_Style >= 1 && Petal_Fill_Style <= 3) PC2->SetActivePage(Fill_Sheets[Petal_Fill_Style - 1]);
        },
        [this, s] { SetVarInt(s, "PETAL_FILL_STYLE", Petal_Fill_Style); });
    connect(PC2, &TPageControl::MouseDown, this, &TRoseOps::PC2_Mouse_Down);
    rows.widget(Fill_Interiors);
  }

  // Mean ray and error arc.
  {
    QWidget* page = Check_Sheets[Mean_Ray];
    TCaptionedRows rows(page);
    rows.add("Color:", color(page, s, "MEAN_RAY_COLOR"));
    rows.add("Thickness:", spin(page, "MEAN_RAY_THICKNESS", 9));
    Arrowhead = group(page, "Include Arrowhead", "MEAN_RAY_ARROWHEAD");
    TCaptionedRows(Arrowhead).add("Size:", real(Arrowhead, s, "MEAN_RAY_ARROWHEAD_SIZE"));
    rows.widget(Arrowhead);
  }
  {
    QWidget* page = Check_Sheets[Mean_Error];
    TCaptionedRows rows(page);
    rows.add("Color:", color(page, s, "MEAN_ARC_COLOR"));
    rows.add("Thickness:", spin(page, "MEAN_ARC_THICKNESS", 9));
    auto* interval = new QGroupBox(QStringLiteral("Confidence Interval"), page);
    auto* interval_row = new QHBoxLayout(interval);
    std::vector<std::pair<QRadioButton*, int>> choices;
    for (int i = 0; i < 5; ++i) {
      // No digit follows the last percent sign, so arg leaves it in place: 95 gives "95%".
      Confidence[i] = new QRadioButton(QStringLiteral("%1%").arg(confidence_levels[i]), interval);
      interval_row->addWidget(Confidence[i]);
      // Pairs the button with the level itself, not with its position: the third button stands for
      // 95.
      choices.emplace_back(Confidence[i], confidence_levels[i]);
    }
    Bindings.Choice(choices, s, "CONFIDENCE_INTERVAL");
    rows.widget(interval);
  }

  // Title and legend.
  {
    QWidget* page = Check_Sheets[Title];
    TCaptionedRows rows(page);
    Title_Caption = rows.add("Caption:", new QLineEdit(page));
    Bindings.Text(Title_Caption, s, "TITLE");
    rows.add("Color:", color(page, s, "TITLE_COLOR"));
    rows.add("Size:", real(page, s, "TITLE_SIZE"));
  }
  {
    QWidget* page = Check_Sheets[Legend];
    auto* grid = new QGridLayout(page);
    auto* dimensions = new QGroupBox(QStringLiteral("Dimensions && Position"), page);
    TCaptionedRows sizes(dimensions);
    sizes.add("Width:", real(dimensions, s, "LEGEND_WIDTH"));
    sizes.add("Height:", real(dimensions, s, "LEGEND_HEIGHT"));
    sizes.add("Horizontal (X) Offset:", real(dimensions, s, "LEGEND_X_OFFSET"));
    sizes.add("Vertical (Y) Offset:", real(dimensions, s, "LEGEND_Y_OFFSET"));
    grid->addWidget(dimensions, 0, 0);
    // Makes a checkable legend part with a line sample in it. The record is a member of the
    // dialog, so it outlives this constructor, and the same one goes to the sample and to the
    // binding of ltype_key. This lambda captures by reference and must not be kept beyond the
    // block; the OnChanged handler copies its pointer instead.
    auto line_group = [&](const char* caption, const char* key, const char* ltype_key, LType& record) {
      QGroupBox* box = group(page, caption, key);
      auto* sample = new TLineSample(record, box);
      sample->OnChanged = [sample] { sample->Redraw(); };
      Bind_Line_Type(Bindings, record, s, ltype_key);
      (new QVBoxLayout(box))->addWidget(sample);
      return box;
    };
    Legend_Border = line_group("Border", "LEGEND_PLOT_BORDER", "LEGEND_BORDER_LTYPE", Legend_Border_Ltype);
    grid->addWidget(Legend_Border, 0, 1);
    Legend_Title = group(page, "Legend Title", "LEGEND_PLOT_TITLE");
    TCaptionedRows title(Legend_Title);
    title.add("Color:", color(Legend_Title, s, "LEGEND_TITLE_COLOR"));
    Legend_Caption = title.add("Caption:", new QLineEdit(Legend_Title));
    Bindings.Text(Legend_Caption, s, "LEGEND_TITLE");
    grid->addWidget(Legend_Title, 1, 0);
    Hor_Dividers =
        line_group("Horizontal Dividers", "LEGEND_PLOT_HOR_DIVIDERS", "LEGEND_HOR_DIVIDER_LTYPE", Legend_Hor_Divider_Ltype);
    grid->addWidget(Hor_Dividers, 1, 1);
    Vert_Divider =
        line_group("Vertical Divider", "LEGEND_PLOT_VERT_DIVIDER", "LEGEND_VERT_DIVIDER_LTYPE", Legend_Vert_Divider_Ltype);
    grid->addWidget(Vert_Divider, 2, 1);
    // Builds the box for one text column of the legend. The prefix makes the keys, so "LEFT" gives
    // LEFT_COLOR and LEFT_JUSTIFICATION, and a justification is the button's position: 0 left, 1
    // centered, 2 right. Each box is the parent of its own three buttons, which keeps the two
    // columns independent.
    auto column = [&](const char* caption, const char* prefix, std::array<QRadioButton*, 3>& buttons) {
      auto* box = new QGroupBox(QString::fromLatin1(caption), page);
      auto* column_layout = new QVBoxLayout(box);
      auto* colour_row = new QHBoxLayout;
      colour_row->addWidget(new QLabel(QStringLiteral("Color:"), box));
      colour_row->addWidget(color(box, s, std::string(prefix) + "_COLOR"));
      column_layout->addLayout(colour_row);
      std::vector<std::pair<QRadioButton*, int>> choices;
      const char* const captions[] = {"Left", "Centered", "Right"};
      for (int i = 0; i < 3; ++i) {
        buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), box);
        column_layout->addWidget(buttons[i]);
        choices.emplace_back(buttons[i], i);
      }
      Bindings.Choice(choices, s, std::string(prefix) + "_JUSTIFICATION");
      return box;
    };
    grid->addWidget(column("Left Text Column", "LEFT", Left_Justification), 3, 0);
    grid->addWidget(column("Right Text Column", "RIGHT", Right_Justification), 3, 1);
  }

  // Diameter.
  {
    // The box is made first and added to the page's rows below, so that the two buttons share a
    // parent and exclude each other.
    auto* maximum = new QGroupBox(QStringLiteral("Maximum Diameter"), Diameter_Sheet);
    auto* maximum_layout = new QVBoxLayout(maximum);
    pair(maximum, maximum_layout, "Multiple Of Circle Spacing", "Maximum Petal Length", Multiple, Maximum_Petal);
    Bindings.Radio_Pair(Multiple, Maximum_Petal, s, "RADIUS_EQUALS_MAX_VALUE");
    TCaptionedRows rows(Diameter_Sheet);
    rows.widget(maximum);
    rows.add("Minimum Diameter:", real(Diameter_Sheet, s, "MINIMUM_RADIUS"));
  }
  // Comes after the last binding, when all controls exist; controls added later in the constructor
  // would miss it.
  Finish_Layout();
  PC1->SetActivePage(Style_Sheet);
}

// Offers the click to the check tabs one by one, each with its own flag. Hidden tabs are left out,
// so in the direction mode a click cannot change the flags of the length filters.
void TRoseOps::PC1_Mouse_Down(int x, int y) {
  for (int i = 0; i < 13; ++i)
    if (Check_Sheets[i]->TabVisible()) Toggle_Check_Tab(x, y, Checks[i], Check_Sheets[i]);
}

// Passes each fill tab with the style it stands for, i + 1, to match the numbering that the
// binding of PETAL_FILL_STYLE expects: the first tab is style 1, the third style 3.
void TRoseOps::PC2_Mouse_Down(int x, int y) {
  for (int i = 0; i < 3; ++i) Select_Checked_Tab(x, y, i + 1, Petal_Fill_Style, Fill_Sheets[i]);
}

// Lines are asked for by section and key; the controls and the check flags merely decide which
// keys are wanted. The order of the calls is the order in which the keys are requested.
void TRoseOps::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, rose_section, include_all);
  // For whole blocks under an if, which have to look at include_all themselves, as the condition
  // is tested before line is called.
  auto on = [this, include_all](TCheck which) { return include_all || Checks[which]; };
  line("FULL_DIAGRAM");
  if (Line_Mode) {
    line("FREQUENCY_BASED");
    // The type that belongs to the chosen basis is wanted: with Length selected the condition
    // holds for LENGTH_TYPE and fails for FREQ_TYPE.
    line("FREQ_TYPE", Frequency->isChecked());
    line("LENGTH_TYPE", !Frequency->isChecked());
    line.In("LENGTH_FILTER", "MIN_LENGTH_FILTER");
    // The limit depends on the filter's check mark, while the switch above it carries no
    // condition.
    line.In("LENGTH_FILTER", "MIN_LENGTH", Checks[Minimum_Length_Filter]);
    line.In("LENGTH_FILTER", "MAX_LENGTH_FILTER");
    line.In("LENGTH_FILTER", "MAX_LENGTH", Checks[Maximum_Length_Filter]);
  } else {
    line("FREQ_TYPE");
  }
  line.In("AZIMUTH_FILTER", "FILTER_1");
  line.In("AZIMUTH_FILTER", "FILTER_1_MIN", Checks[Azimuth_Filter_1]);
  line.In("AZIMUTH_FILTER", "FILTER_1_MAX", Checks[Azimuth_Filter_1]);
  line.In("AZIMUTH_FILTER", "FILTER_2_MIN", Checks[Azimuth_Filter_2]);
  line.In("AZIMUTH_FILTER", "FILTER_2_MAX", Checks[Azimuth_Filter_2]);
  line("ROTATION_AMOUNT", Checks[Rotate]);
  if (on(Circles)) {
    line.Keys({"CIRCLE_COLOR", "MANUAL_CIRCLE_SPACING"});
    // A partial listing with automatic spacing goes from MANUAL_CIRCLE_SPACING straight to the
    // labels. The fixed maximum is then skipped too, even if its own box is still checked.
    if (include_all || Manual_Spacing->isChecked()) {
      line.Keys({"CIRCLE_SPACING", "CIRCLE_MAX_MANUAL"});
      line("CIRCLE_MAX_SIZE", Fixed_Maximum->isChecked());
    }
    line("PLOT_AXIS_LABELS");
    line.Keys({"AXIS_LABEL_COLOR", "AXIS_LABEL_SIZE", "OMIT_OUTERMOST_LABEL"}, Axis_Labels->isChecked());
  }
  if (on(Rays)) {
    line.Keys({"RAY_COLOR", "RAY_SPACING", "PLOT_RAY_LABELS"});
    line.Keys({"RADIAL_RAY_LABELS", "RAY_LABEL_COLOR", "RAY_LABEL_SIZE", "RAY_LABEL_SPACING"}, Ray_Labels->isChecked());
  }
  if (on(Petals)) {
    line.Keys({"CELL_WIDTH", "PETAL_OUTLINE_COLOR", "PETAL_OUTLINE_THICKNESS", "TRANSPARENT_PETALS"});
    // Unfilled petals need no fill settings, so a partial listing ends the petals at
    // TRANSPARENT_PETALS.
    if (include_all || Fill_Interiors->isChecked()) {
      line("PETAL_FILL_STYLE");
      line("FILL_COLOR", Petal_Fill_Style == 1);
      // Adds the settings of the chosen style alone. In a partial listing with style 2 and Banded
      // unchecked, PETAL_FILL_BANDED is requested without a condition, while those for
      // PETAL_FILL_INTERVALS and for the colours of styles 1 and 3 fail.
      if (include_all || Petal_Fill_Style == 2) {
        line("PETAL_FILL_BANDED");
        line("PETAL_FILL_INTERVALS", Banded->isChecked());
      }
      line.Keys({"BACKGROUND_COLOR", "SLIGHTLY_ANOMALOUS_COLOR", "MODERATELY_ANOMALOUS_COLOR",
                 "EXTREMELY_ANOMALOUS_COLOR"},
                Petal_Fill_Style == 3);
    }
  }
  if (on(Mean_Ray)) {
    line.Keys({"MEAN_RAY_COLOR", "MEAN_RAY_THICKNESS", "MEAN_RAY_ARROWHEAD"});
    // The arrowhead's size only with the arrowhead, whatever the listing.
    if (Arrowhead->isChecked()) line("MEAN_RAY_ARROWHEAD_SIZE");
  }
  // Unlike the blocks around them, the mean error and the title have no settings that depend on
  // one another, so one condition covers all their keys.
  line.Keys({"PLOT_MEAN_ARC", "MEAN_ARC_COLOR", "MEAN_ARC_THICKNESS", "CONFIDENCE_INTERVAL"}, Checks[Mean_Error]);
  line.Keys({"PLOT_TITLE", "TITLE", "TITLE_COLOR", "TITLE_SIZE"}, Checks[Title]);
  if (on(Legend)) {
    line.Keys({"LEGEND_WIDTH", "LEGEND_HEIGHT", "LEGEND_X_OFFSET", "LEGEND_Y_OFFSET", "LEGEND_PLOT_BORDER"});
    line("LEGEND_BORDER_LTYPE", Legend_Border->isChecked());
    line("LEGEND_PLOT_TITLE");
    line.Keys({"LEGEND_TITLE_COLOR", "LEGEND_TITLE"}, Legend_Title->isChecked());
    line("LEGEND_PLOT_HOR_DIVIDERS");
    line("LEGEND_HOR_DIVIDER_LTYPE", Hor_Dividers->isChecked());
    line("LEGEND_PLOT_VERT_DIVIDER");
    line("LEGEND_VERT_DIVIDER_LTYPE", Vert_Divider->isChecked());
    line.Keys({"LEFT_COLOR", "LEFT_JUSTIFICATION", "RIGHT_COLOR", "RIGHT_JUSTIFICATION"});
  }
  // The diameter page has no check mark, so its keys carry no condition.
  line.Keys({"RADIUS_EQUALS_MAX_VALUE", "MINIMUM_RADIUS"});
}

void Install_Rose_Diagram_Options_Dialog() {
  Register_Option_Dialog<TRoseOps>("ROSE_DIAGRAM_OPTIONS", [](const TSpecialFormRequest& request, bool) {
    // Has to come before the construction, which reads the mode; the other way round the dialog
    // would show the pages of the node opened before.
    Set_Rose_Mode(request.Key);
    return std::make_unique<TRoseOps>(nullptr);
  });
}
