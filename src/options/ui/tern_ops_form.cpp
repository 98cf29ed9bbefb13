/*
 * Builds the tabbed editor for the TERNARY settings and writes them out as command lines. The
 * constructor creates each control and hands it to Bindings with its key, so loading and storing
 * need no further code here apart from the classification number, which has its own pair of
 * lambdas. Clicks on the tabs come back through the two mouse handlers, which pass Checks and
 * Classification to the tab helpers. save_ocl_commands reads those two fields and the grid boxes
 * to decide which keys to list, and update_dialog redraws the line samples after a line type has
 * changed.
 */
#include "options/ui/tern_ops_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

const char* const ternary_section = "TERNARY";

// Indexed by TCheck, like check_keys and Check_Sheets, so a new entry has to take the same
// position in all of them.
const char* const check_captions[] = {"Subdivisions", "Perimeter", "Axis Labeling", "Tick Marks",
                                      "Classification Overlays"};
const char* const check_keys[] = {"PLOT_SUBDIVISIONS", "PLOT_PERIMETER", "LABEL_AXES", "PLOT_TICKS",
                                  "PLOT_CLASSIFICATION_OVERLAY"};

struct TOverlay {
  const char* tab;
  const char* caption;
  const char* bw_key;
  const char* labels_key;
};

// In TClassification order, because entry i stands for the stored value i + 1: Shepard at index 2
// is value 3. Folk has to stay first, since the code tests i == 0 for its extra pair of label
// buttons.
constexpr TOverlay overlays[] = {
    {"Folk", "Folk (1954) Sand / Clay / Silt", "PLOT_FOLK_BW_POLYGONS", "PLOT_FOLK_LABELS"},
    {"Schlee", "Schlee (1973) Sand / Gravel / Silt + Clay", "PLOT_SCHLEE_BW_POLYGONS", "PLOT_SCHLEE_LABELS"},
    {"Shepard", "Shepard (1954) Sand / Silt / Clay", "PLOT_SHEPARD_BW_POLYGONS", "PLOT_SHEPARD_LABELS"},
    {"USDA", "USDA Sand / Silt / Clay", "PLOT_USDA_BW_POLYGONS", "PLOT_USDA_LABELS"},
};

}  // namespace

TTernOpsForm::TTernOpsForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Ternary Diagram Annotation & Embellishment Options"),
                    QStringLiteral("TernOpsForm"), 2704) {
  // A std::string copy that the classification lambdas can capture by value; Bindings keeps them
  // beyond the end of this constructor.
  const std::string s = ternary_section;
  auto* layout = new QVBoxLayout(this);
  PC1 = new TPageControl(this);
  layout->addWidget(PC1);
  for (int i = 0; i < 5; ++i) Check_Sheets[i] = PC1->Add_Sheet(QString::fromLatin1(check_captions[i]), Check_Tab_Off_Image);
  // Qt reads a single ampersand in a caption as a shortcut marker, so it is doubled to show one.
  // This sheet has no flag and stays out of Check_Sheets.
  Font_Sheet = PC1->Add_Sheet(QStringLiteral("Font Dimensions && Colors"));
  connect(PC1, &TPageControl::MouseDown, this, &TTernOpsForm::PC1_Mouse_Down);
  auto sample = [this](QWidget* parent, LType& line) {
    auto* control = new TLineSample(line, parent);
    control->OnChanged = [this] { update_dialog(); };
    return control;
  };
  auto color = [this](QWidget* parent, const std::string& key) {
    auto* button = new TovColorButton(parent);
    Bindings.Color(button, ternary_section, key);
    return button;
  };
  auto size = [this](QWidget* parent, const std::string& key) {
    auto* edit = new TOptionRealEdit(2, true, parent);
    Bindings.Real(edit, ternary_section, key);
    return edit;
  };

  // The table's order: each check tab's flag first, then its page.
  Bindings.Check_Tab(Check_Sheets[Subdivisions], Checks[Subdivisions], s, check_keys[Subdivisions]);
  {
    QWidget* page = Check_Sheets[Subdivisions];
    auto* grid = new QGridLayout(page);
    Major_Grid = new QCheckBox(QStringLiteral("Major Subdivisions"), page);
    Minor_Grid = new QCheckBox(QStringLiteral("Minor Subdivisions"), page);
    Bindings.Check(Major_Grid, s, "PLOT_MAJOR_GRID");
    Bindings.Check(Minor_Grid, s, "PLOT_MINOR_GRID");
    auto* styles = new QGroupBox(QStringLiteral("Line Styles"), page);
    auto* styles_grid = new QGridLayout(styles);
    Major_Sample = sample(styles, Major_Subdivision_Ltype);
    Minor_Sample = sample(styles, Minor_Subdivision_Ltype);
    styles_grid->addWidget(new QLabel(QStringLiteral("Major"), styles), 0, 0);
    styles_grid->addWidget(Major_Sample, 0, 1);
    styles_grid->addWidget(new QLabel(QStringLiteral("Minor"), styles), 1, 0);
    styles_grid->addWidget(Minor_Sample, 1, 1);
    // The binding works on the LType member and not on the sample widget, which is why the samples
    // need a separate Redraw to show a value.
    Bind_Line_Type(Bindings, Major_Subdivision_Ltype, s, "MAJOR_GRID_LTYPE");
    Bind_Line_Type(Bindings, Minor_Subdivision_Ltype, s, "MINOR_GRID_LTYPE");
    // Radio_Pair_Group creates the two buttons and sets the pointers passed to it, so it has to
    // come before Radio_Pair uses them.
    QGroupBox* intervals = Radio_Pair_Group(page, "Intervals", Interval_10_2, "Major = 10% Minor = 2%", Interval_20_5,
                                      "Major = 20% Minor = 5%");
    Bindings.Radio_Pair(Interval_10_2, Interval_20_5, s, "DIVISION_INTERVAL_10_2");
    grid->addWidget(Major_Grid, 0, 0);
    grid->addWidget(Minor_Grid, 1, 0);
    grid->addWidget(styles, 0, 1, 2, 1);
    grid->addWidget(intervals, 2, 0, 1, 2);
  }
  Bindings.Check_Tab(Check_Sheets[Perimeter], Checks[Perimeter], s, check_keys[Perimeter]);
  {
    QWidget* page = Check_Sheets[Perimeter];
    auto* grid = new QGridLayout(page);
    grid->setAlignment(Qt::AlignTop);
    Perimeter_Sample = sample(page, Perimeter_Ltype);
    Bind_Line_Type(Bindings, Perimeter_Ltype, s, "PERIMETER_LTYPE");
    grid->addWidget(new QLabel(QStringLiteral("Perimeter"), page), 0, 0);
    grid->addWidget(Perimeter_Sample, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Interior Color"), page), 1, 0);
    Interior_Color = color(page, "INTERIOR_COLOR");
    grid->addWidget(Interior_Color, 1, 1);
  }
  Bindings.Check_Tab(Check_Sheets[Axis_Labeling], Checks[Axis_Labeling], s, check_keys[Axis_Labeling]);
  (new QVBoxLayout(Check_Sheets[Axis_Labeling]))
      ->addWidget(Radio_Pair_Group(Check_Sheets[Axis_Labeling], "Increments", Labels_10, "10%", Labels_20, "20%"));
  Bindings.Radio_Pair(Labels_10, Labels_20, s, "PLOT_10_PERCENT_LABELS");
  Bindings.Check_Tab(Check_Sheets[Tick_Marks], Checks[Tick_Marks], s, check_keys[Tick_Marks]);
  {
    QWidget* page = Check_Sheets[Tick_Marks];
    auto* column = new QVBoxLayout(page);
    column->addWidget(Radio_Pair_Group(page, "Increments", Ticks_10, "10%", Ticks_20, "20%"));
    column->addWidget(Radio_Pair_Group(page, "Tick Mark Locations", Internal_Ticks, "Internal", External_Ticks, "External"));
    Bindings.Radio_Pair(Ticks_10, Ticks_20, s, "PLOT_10_PERCENT_TICKS");
    Bindings.Radio_Pair(Internal_Ticks, External_Ticks, s, "INTERNAL_TICKS");
  }
  Bindings.Check_Tab(Check_Sheets[Classification_Overlays], Checks[Classification_Overlays], s,
                     check_keys[Classification_Overlays]);
  {
    QWidget* page = Check_Sheets[Classification_Overlays];
    PC2 = new TPageControl(page);
    (new QVBoxLayout(page))->addWidget(PC2);
    for (int i = 0; i < 4; ++i)
      Classification_Sheets[i] = PC2->Add_Sheet(QString::fromLatin1(overlays[i].tab), Radio_Tab_Off_Image);
    // The classification is a number shown by tab images, not by a control, so it gets its own
    // load and store steps. Loading 3 marks the Shepard tab and brings it forward. Loading 0 or 9
    // clears all four marks and leaves the page in front as it is.
    Bindings.Custom(
        [this, s] {
          Classification = GetVarInt(s, "CLASSIFICATION_TYPE", 0);
          for (int i = 0; i < 4; ++i) Set_Tab_Check_Image(Classification_Sheets[i], Classification == i + 1);
          // Guards the index below: a value outside 1 to 4 would reach past Classification_Sheets.
          if (Classification >= Folk && Classification <= USDA)
            PC2->SetActivePage(Classification_Sheets[Classification - 1]);
        },
        [this, s] { SetVarInt(s, "CLASSIFICATION_TYPE", Classification); });
    connect(PC2, &TPageControl::MouseDown, this, &TTernOpsForm::PC2_Mouse_Down);
    for (int i = 0; i < 4; ++i) {
      QWidget* sheet = Classification_Sheets[i];
      auto* box = new QGroupBox(QString::fromLatin1(overlays[i].caption), sheet);
      (new QVBoxLayout(sheet))->addWidget(box);
      auto* column = new QVBoxLayout(box);
      QRadioButton *bw = nullptr, *colour = nullptr;
      column->addWidget(Radio_Pair_Group(box, "Polygon Colors", bw, "Black && White", colour, "Color"));
      Bindings.Radio_Pair(bw, colour, s, overlays[i].bw_key);
      auto* labels = new QCheckBox(QStringLiteral("Label Polygons"), box);
      column->addWidget(labels);
      Bindings.Check(labels, s, overlays[i].labels_key);
      if (i == 0) {
        Folk_BW = bw;
        Folk_Color = colour;
        Folk_Labels = labels;
        column->addWidget(
            Radio_Pair_Group(box, "Polygon Labels", Folk_Abbreviated, "Abbreviated", Folk_Complete, "Complete"));
        Bindings.Radio_Pair(Folk_Abbreviated, Folk_Complete, s, "PLOT_FOLK_LABELS_1");
      } else {
        // Folk has its own fields, so these arrays start at Schlee: i = 1 goes to slot 0, and USDA
        // at i = 3 to slot 2.
        Other_BW[i - 1] = bw;
        Other_Color[i - 1] = colour;
        Other_Labels[i - 1] = labels;
      }
    }
  }
  {
    auto* grid = new QGridLayout(Font_Sheet);
    grid->setAlignment(Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Color"), Font_Sheet), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Size"), Font_Sheet), 0, 2);
    int row = 1;
    // button and edit are references to the form's pointers, so a call fills the fields named in
    // it. Each call uses one grid row, below the headings in row 0, and row++ moves on to the
    // next.
    auto text_row = [&](const char* caption, const char* color_key, const char* size_key, TovColorButton*& button,
                        TOptionRealEdit*& edit) {
      grid->addWidget(new QLabel(QString::fromLatin1(caption), Font_Sheet), row, 0);
      button = color(Font_Sheet, color_key);
      edit = size(Font_Sheet, size_key);
      grid->addWidget(button, row, 1);
      grid->addWidget(edit, row++, 2);
    };
    text_row("Primary Title:", "PRIMARY_TITLE_COLOR", "PRIMARY_TITLE_SIZE", Primary_Title_Color, Primary_Title_Size);
    text_row("Secondary Title:", "SECONDARY_TITLE_COLOR", "SECONDARY_TITLE_SIZE", Secondary_Title_Color,
             Secondary_Title_Size);
    text_row("Vertices:", "VERTEX_LABEL_COLOR", "VERTEX_LABEL_SIZE", Vertex_Label_Color, Vertex_Label_Size);
  }
  Finish_Layout();
  PC1->SetActivePage(Check_Sheets[Subdivisions]);
  update_dialog();
}

void TTernOpsForm::update_dialog() {
  for (TLineSample* line : {Major_Sample, Minor_Sample, Perimeter_Sample}) line->Redraw();
}

// The click position is offered to each check tab in turn, and the helper gets the flag to change
// along with the sheet it belongs to. The font sheet is not offered, having no flag.
void TTernOpsForm::PC1_Mouse_Down(int x, int y) {
  for (int i = 0; i < 5; ++i) Toggle_Check_Tab(x, y, Checks[i], Check_Sheets[i]);
}

// All four calls share Classification, so choosing one tab replaces the earlier choice; i + 1
// turns the sheet index into the stored value.
void TTernOpsForm::PC2_Mouse_Down(int x, int y) {
  for (int i = 0; i < 4; ++i) Select_Checked_Tab(x, y, i + 1, Classification, Classification_Sheets[i]);
}

// Lists the keys in the order of the tabs. Each tab's flag comes before the keys it governs and is
// requested even when it is off, while the governed keys depend on the flag. With Subdivisions off
// and include_all false, PLOT_SUBDIVISIONS is requested and the five grid keys are passed over.
void TTernOpsForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, ternary_section, include_all);
  auto on = [this, include_all](TCheck which) { return include_all || Checks[which]; };
  line(check_keys[Subdivisions]);
  if (on(Subdivisions)) {
    line("PLOT_MAJOR_GRID");
    line("MAJOR_GRID_LTYPE", Major_Grid->isChecked());
    line("PLOT_MINOR_GRID");
    line("MINOR_GRID_LTYPE", Minor_Grid->isChecked());
    line("DIVISION_INTERVAL_10_2");
  }
  line(check_keys[Perimeter]);
  line.Keys({"PERIMETER_LTYPE", "INTERIOR_COLOR"}, Checks[Perimeter]);
  line(check_keys[Axis_Labeling]);
  line("PLOT_10_PERCENT_LABELS", Checks[Axis_Labeling]);
  line(check_keys[Tick_Marks]);
  line.Keys({"PLOT_10_PERCENT_TICKS", "INTERNAL_TICKS"}, Checks[Tick_Marks]);
  line(check_keys[Classification_Overlays]);
  if (on(Classification_Overlays)) {
    line("CLASSIFICATION_TYPE");
    for (int i = 0; i < 4; ++i) {
      // A partial list gives just the chosen classification's keys: with Classification at 2 the
      // Schlee pair passes, and with 0 none does. A full list takes all four.
      if (!include_all && Classification != i + 1) continue;
      line(overlays[i].bw_key);
      line(overlays[i].labels_key);
      if (i == 0) line("PLOT_FOLK_LABELS_1");
    }
  }
  line.Keys({"PRIMARY_TITLE_COLOR", "PRIMARY_TITLE_SIZE", "SECONDARY_TITLE_COLOR", "SECONDARY_TITLE_SIZE",
             "VERTEX_LABEL_COLOR", "VERTEX_LABEL_SIZE"});
}

void Install_Ternary_Options_Dialog() {
  // A form that will not be shown is still built, without a parent; a shown one is parented to the
  // active window.
  Register_Option_Dialog<TTernOpsForm>("TERNARY_OPTIONS", [](const TSpecialFormRequest&, bool shown) {
    return std::make_unique<TTernOpsForm>(shown ? QApplication::activeWindow() : nullptr);
  });
}
