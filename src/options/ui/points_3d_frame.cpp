/*
 * Builds two nested levels of tabs in the constructor and afterwards ties one file edit to a
 * stored setting. The constructor keeps pointers to both tab widgets and to the surface grid edit;
 * the other controls are reachable only through Qt's parent tree, which also deletes them.
 * Initialize uses the grid edit, so it relies on the constructor having created it. The radio
 * groups come from one local helper, which lets further rows be added under the choices.
 */
#include "options/ui/points_3d_frame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "options/ui/file_open_edit.h"
#include "options/ui/option_controls.h"

namespace {

// Makes a titled box with one radio button per caption and the first one checked. Qt makes radio
// buttons with the same parent exclusive, so giving the buttons the box as parent keeps two groups
// on one page independent. Callers add more rows below the buttons and count on the layout being a
// QVBoxLayout.
QGroupBox* choice_group(QWidget* parent, const char* caption, std::initializer_list<const char*> choices) {
  auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
  auto* layout = new QVBoxLayout(group);
  bool first = true;
  for (const char* choice : choices) {
    auto* button = new QRadioButton(QString::fromLatin1(choice), group);
    button->setChecked(first);
    first = false;
    layout->addWidget(button);
  }
  return group;
}

}  // namespace

TPoints_3D_Frame::TPoints_3D_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Points_3D_Frame"));
  auto* layout = new QVBoxLayout(this);
  Kind_Pages = new QTabWidget(this);
  layout->addWidget(Kind_Pages);

  auto* simple = new QWidget(Kind_Pages);
  auto* simple_text = new QLabel(
      QStringLiteral("\"Simple\" 3-D points consist of small red spheres depicting the sample locations."), simple);
  // Without wrapping, the label would ask for the width of the whole sentence and widen the page
  // with it.
  simple_text->setWordWrap(true);
  (new QVBoxLayout(simple))->addWidget(simple_text);
  Kind_Pages->addTab(simple, QStringLiteral("Simple"));

  auto* advanced = new QWidget(Kind_Pages);
  auto* advanced_layout = new QVBoxLayout(advanced);
  // Created without a parent; addLayout below hands it to the page's layout, which then owns it.
  auto* name = new QHBoxLayout;
  name->addWidget(new QLabel(QStringLiteral("Group Name:"), advanced));
  name->addWidget(new QLineEdit(advanced), 1);
  advanced_layout->addLayout(name);
  Advanced_Pages = new QTabWidget(advanced);
  advanced_layout->addWidget(Advanced_Pages, 1);
  Kind_Pages->addTab(advanced, QStringLiteral("Advanced"));

  auto* symbol = new QWidget(Advanced_Pages);
  (new QVBoxLayout(symbol))->addWidget(choice_group(symbol, "Symbol Type", {"Spheres / Oblates", "Cubes / Parallelepipeds"}));
  Advanced_Pages->addTab(symbol, QStringLiteral("Symbol Type"));

  auto* size_color = new QWidget(Advanced_Pages);
  {
    auto* page = new QVBoxLayout(size_color);
    auto* kinds = new QTabWidget(size_color);
    auto* independent = new QWidget(kinds);
    auto* row = new QHBoxLayout(independent);
    // "Uniform" is also a choice in the Color group below. The two do not switch each other off,
    // because their buttons have different parents.
    auto* size = choice_group(independent, "Size", {"Uniform", "Column-Based", "Proportional"});
    auto* size_note = new QLabel(QStringLiteral("Uniformly-sized symbols will all be plotted at the same size."), size);
    size_note->setWordWrap(true);
    size->layout()->addWidget(size_note);
    auto* percent = new QFormLayout;
    percent->addRow(QStringLiteral("Size (% of Project Size):"), new TOptionRealEdit(2, true, size));
    // QLayout has no addLayout, hence the cast. It holds as long as choice_group installs a
    // QVBoxLayout; with another layout type there, this line would be undefined behaviour.
    static_cast<QVBoxLayout*>(size->layout())->addLayout(percent);
    row->addWidget(size);
    auto* color = choice_group(independent, "Color", {"Uniform", "Column-Based", "Proportional"});
    auto* uniform = new QGroupBox(QStringLiteral("Uniform Color"), color);
    (new QHBoxLayout(uniform))->addWidget(new QPushButton(uniform));
    color->layout()->addWidget(uniform);
    row->addWidget(color);
    kinds->addTab(independent, QStringLiteral("Independent"));
    kinds->addTab(new QWidget(kinds), QStringLiteral("Table-Based"));
    page->addWidget(kinds);
    auto* scalar = new QFormLayout;
    scalar->addRow(QStringLiteral("Vertical Scalar:"), new TOptionRealEdit(2, true, size_color));
    page->addLayout(scalar);
  }
  // Qt reads a single ampersand in a tab caption as a shortcut marker, so it is doubled to show
  // one.
  Advanced_Pages->addTab(size_color, QStringLiteral("Size && Color"));
  Advanced_Pages->addTab(new QWidget(Advanced_Pages), QStringLiteral("Labels"));

  auto* connectors = new QWidget(Advanced_Pages);
  {
    auto* page = new QVBoxLayout(connectors);
    auto* row = new QHBoxLayout;
    row->addWidget(choice_group(connectors, "Style", {"Line", "Tube", "Cone"}));
    auto* elevation = choice_group(connectors, "Surface Elevation", {"Fixed", "Variable"});
    auto* grid_group = new QGroupBox(QStringLiteral("Grid Model Name"), elevation);
    // Assigned to a member, unlike its neighbours, because Initialize has to reach it after the
    // constructor has returned.
    Surface_Grid = new TFileOpenEdit(grid_group);
    (new QVBoxLayout(grid_group))->addWidget(Surface_Grid);
    elevation->layout()->addWidget(grid_group);
    row->addWidget(elevation, 1);
    page->addLayout(row);
    auto* color = new QHBoxLayout;
    color->addWidget(new QLabel(QStringLiteral("Connector Color:"), connectors));
    color->addWidget(new QPushButton(connectors));
    color->addStretch(1);
    page->addLayout(color);
  }
  Advanced_Pages->addTab(connectors, QStringLiteral("Connectors"));
}

// Styles the controls the constructor made, then sets up the grid edit for the SURFACE_GRID
// variable of the SOLID_SMOOTH section. The filter text is a row of caption and pattern pairs
// divided by bars, two pairs here, so a new file type needs both parts.
void TPoints_3D_Frame::Initialize() {
  Apply_Frame_Style(this);
  Setup_File_Open_Edit_From_Var(QStringLiteral("Surface Grid"), Surface_Grid, "SOLID_SMOOTH",
                                QStringLiteral("Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd"),
                                "SURFACE_GRID");
}
