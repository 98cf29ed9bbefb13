/*
 * Builds the dialog for the CELLMAP section, mostly from pairs of radio buttons where one choice
 * opens a further setting such as a colour or a number of decimals. The constructor lays out the
 * controls, binds them to their keys and connects the buttons to update_form, which shows or
 * enables the dependent controls. save_ocl_commands applies similar dependencies to the command
 * list, so a new dependent setting concerns both methods.
 */
#include "options/ui/cell_map_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "graphics_tables/ui/color_button.h"
#include "options/ui/option_controls.h"

namespace {

const char* const cellmap_section = "CELLMAP";

// A group of two radio buttons with an optional colour button beside the
// first.
QGroupBox* pair_group(QWidget* parent, const char* caption, QRadioButton*& first, const char* first_caption,
                      QRadioButton*& second, const char* second_caption, TovColorButton** color) {
  // The group is the parent of both buttons, so Qt lets them exclude each other without touching
  // the other pairs of the form. The buttons come back through the references; a null color means
  // that no colour button is wanted.
  auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
  auto* grid = new QGridLayout(group);
  first = new QRadioButton(QString::fromLatin1(first_caption), group);
  second = new QRadioButton(QString::fromLatin1(second_caption), group);
  grid->addWidget(first, 0, 0);
  grid->addWidget(second, 1, 0);
  if (color) {
    *color = new TovColorButton(group);
    grid->addWidget(*color, 0, 1);
  }
  return group;
}

}  // namespace

TCellMapForm::TCellMapForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Cell Labeling Options"), QStringLiteral("CellMapForm"), 1027) {
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  auto* borders_column = new QVBoxLayout;
  borders_column->addWidget(
      pair_group(this, "Cell Borders", Borders, "Borders", No_Borders, "No Borders", nullptr));
  // This group is kept in a member because update_form hides it as a whole when no borders are
  // drawn.
  Border_Color_Group =
      pair_group(this, "Color", Monochrome_Borders, "Monochrome", Variable_Borders, "Variable", &Border_Color);
  borders_column->addWidget(Border_Color_Group);
  borders_column->addStretch();
  columns->addLayout(borders_column);

  auto* labels_column = new QVBoxLayout;
  auto* angle_row = new QHBoxLayout;
  angle_row->addWidget(new QLabel(QStringLiteral("Label Angle:"), this));
  Font_Angle = Make_Spin_Edit(this, 0, 360);
  angle_row->addWidget(Font_Angle);
  labels_column->addLayout(angle_row);
  labels_column->addWidget(
      pair_group(this, "Label Color", Monochrome_Font, "Monochrome", Variable_Font, "Variable", &Font_Color));
  labels_column->addWidget(
      pair_group(this, "Label Background", Opaque, "Opaque", Transparent, "Transparent", &Opaque_Color));
  auto* decimals_group = pair_group(this, "Decimals", Automatic_Decimals, "Automatic", Manual_Decimals, "Manual",
                                    nullptr);
  Decimals = Make_Spin_Edit(decimals_group, 0, 10);
  // The cast holds because pair_group gives its group a QGridLayout. Column 1 is free, as no
  // colour button was asked for, and row 1 puts the spin box beside "Manual", the choice it
  // belongs to.
  static_cast<QGridLayout*>(decimals_group->layout())->addWidget(Decimals, 1, 1);
  labels_column->addWidget(decimals_group);
  No_Zeroes = new QCheckBox(QStringLiteral("Omit Zeroes"), this);
  No_Nulls = new QCheckBox(QStringLiteral("Omit Null Values"), this);
  labels_column->addWidget(No_Zeroes);
  labels_column->addWidget(No_Nulls);
  columns->addLayout(labels_column);
  layout->addLayout(columns);
  Finish_Layout();

  const std::string s = cellmap_section;
  // In each pair the button that the key is worded for comes first, so Borders goes with
  // PLOT_BORDERS and Automatic with AUTO_DECIMALS.
  Bindings.Radio_Pair(Borders, No_Borders, s, "PLOT_BORDERS");
  Bindings.Radio_Pair(Monochrome_Borders, Variable_Borders, s, "MONOCHROME_BORDERS");
  Bindings.Color(Border_Color, s, "BORDER_COLOR");
  Bindings.Spin(Font_Angle, s, "FONT_ANGLE");
  Bindings.Radio_Pair(Monochrome_Font, Variable_Font, s, "MONOCHROME_FONT");
  Bindings.Color(Font_Color, s, "FONT_COLOR");
  Bindings.Radio_Pair(Opaque, Transparent, s, "OPAQUE");
  Bindings.Color(Opaque_Color, s, "OPAQUE_COLOR");
  Bindings.Radio_Pair(Automatic_Decimals, Manual_Decimals, s, "AUTO_DECIMALS");
  Bindings.Spin(Decimals, s, "DECIMALS");
  Bindings.Check(No_Zeroes, s, "NO_ZEROES");
  Bindings.Check(No_Nulls, s, "NO_NULLS");
  // toggled also reports changes made by code, unlike clicked. One click changes two buttons and
  // so runs update_form twice, with the same result, since it only reads the present state.
  for (QRadioButton* button : {Borders, No_Borders, Monochrome_Borders, Variable_Borders, Monochrome_Font,
                               Variable_Font, Opaque, Transparent, Automatic_Decimals, Manual_Decimals})
    connect(button, &QRadioButton::toggled, this, &TCellMapForm::update_form);
  // The signals were connected after the bindings, so the first state has to be set here.
  update_form();
}

// The border colour depends on two choices: its own flag follows Monochrome, while the surrounding
// group follows Borders. With "No Borders" the group hides it either way, and when borders return
// it reappears only if Monochrome is checked. Decimals is greyed instead of hidden, so its value
// stays readable.
void TCellMapForm::update_form() {
  Font_Color->setVisible(Monochrome_Font->isChecked());
  Opaque_Color->setVisible(Opaque->isChecked());
  Border_Color_Group->setVisible(Borders->isChecked());
  Border_Color->setVisible(Monochrome_Borders->isChecked());
  Decimals->setEnabled(Manual_Decimals->isChecked());
}

// Each colour key is passed with the state of the button that makes it matter, and DECIMALS with
// Manual. BORDER_COLOR looks at Monochrome alone, so its condition can hold while "No Borders" is
// checked.
void TCellMapForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, cellmap_section, include_all);
  line("MONOCHROME_FONT");
  line("FONT_COLOR", Monochrome_Font->isChecked());
  line("PLOT_BORDERS");
  line("OPAQUE");
  line("OPAQUE_COLOR", Opaque->isChecked());
  line("MONOCHROME_BORDERS");
  line("BORDER_COLOR", Monochrome_Borders->isChecked());
  line.Keys({"FONT_ANGLE", "NO_ZEROES", "NO_NULLS", "AUTO_DECIMALS"});
  line("DECIMALS", Manual_Decimals->isChecked());
}

// The node name CELLMAP_OPTIONS is separate from the section name CELLMAP; the factory uses
// neither the request nor the flag.
void Install_Cell_Map_Options_Dialog() {
  Register_Option_Dialog<TCellMapForm>("CELLMAP_OPTIONS", [](const TSpecialFormRequest&, bool) {
    // The application owns it, as the cell map's option tree is not a form.
    return std::make_unique<TCellMapForm>(nullptr);
  });
}
