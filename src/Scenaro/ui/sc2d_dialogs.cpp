/*
 * Holds two modal dialogs, one for a plot's extents and one for its vertical exaggeration, each
 * with a function that loads it, runs it and hands the result back. In the extents dialog the
 * edits are a draft: scanning or taking the project dimensions rewrites only their text, and
 * OK_Click moves them into the form's values once both pairs are in order. Edit_Diagram_Extents
 * must set those values before Show_Values, which copies them into the edits.
 */
#include "Scenaro/ui/sc2d_dialogs.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"

namespace {

QString extent_text(double value) {
  // Up to 9 decimals, trailing zeros trimmed.
  QString text = QString::fromStdString(Real_To_Text(9, value));
  // The decimal separator is taken from a formatted 0.5, its second character, so the trimming
  // follows whatever separator Real_To_Text writes.
  const QString separator = QString::fromStdString(Real_To_Text(1, 0.5)).mid(1, 1);
  // Without a separator the zeros belong to the whole number: 100 must not shrink to 1. With one,
  // 12.500000000 becomes 12.5, and 100.000000000 loses its zeros and then the separator.
  if (text.contains(separator)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(separator)) text.chop(1);
  }
  return text;
}

bool extent_value(const QLineEdit* edit, double& value) {
  std::string text = edit->text().toStdString();
  return Try_Text_To_Real(text, value);
}

QDoubleSpinBox* margin_box(QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setDecimals(2);
  box->setRange(0, 100);
  box->setSingleStep(1);
  box->setValue(5);
  return box;
}

}  // namespace

// The form keeps a reference to the document, which must outlive it. The extent edits stay empty
// until Show_Values is called.
TSCBoundsFrm::TSCBoundsFrm(QWidget* owner, TGPrime& document) : QDialog(owner), OrvList(document) {
  setWindowTitle(QStringLiteral("Diagram Boundaries"));
  auto* column = new QVBoxLayout(this);
  auto* extents = new QGridLayout;
  WestEd = new QLineEdit(this);
  SouthEd = new QLineEdit(this);
  EastEd = new QLineEdit(this);
  NorthEd = new QLineEdit(this);
  extents->addWidget(new QLabel(QStringLiteral("North"), this), 0, 1, Qt::AlignCenter);
  extents->addWidget(NorthEd, 1, 1);
  extents->addWidget(new QLabel(QStringLiteral("West"), this), 2, 0, Qt::AlignCenter);
  extents->addWidget(WestEd, 3, 0);
  extents->addWidget(new QLabel(QStringLiteral("East"), this), 2, 2, Qt::AlignCenter);
  extents->addWidget(EastEd, 3, 2);
  extents->addWidget(new QLabel(QStringLiteral("South"), this), 4, 1, Qt::AlignCenter);
  extents->addWidget(SouthEd, 5, 1);
  column->addLayout(extents);

  auto* margins = new QGroupBox(QStringLiteral("Additional Margins (%)"), this);
  auto* grid = new QGridLayout(margins);
  LeftEd = margin_box(margins);
  BottomEd = margin_box(margins);
  RightEd = margin_box(margins);
  TopEd = margin_box(margins);
  grid->addWidget(new QLabel(QStringLiteral("Left"), margins), 0, 0);
  grid->addWidget(LeftEd, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Bottom"), margins), 1, 0);
  grid->addWidget(BottomEd, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Right"), margins), 0, 2);
  grid->addWidget(RightEd, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Top"), margins), 1, 2);
  grid->addWidget(TopEd, 1, 3);
  // The up-down control steps all four margins together.
  MarginsUpDown = new QSpinBox(margins);
  MarginsUpDown->setRange(-1000000, 1000000);
  MarginsUpDown->setValue(0);
  MarginsUpDown->setFixedWidth(20);
  // The spin box value is only a counter; what counts is whether it rose or fell since the last
  // change. A jump from 0 to 10 therefore moves the margins by one step, not ten. last starts at 0
  // to match the value set above.
  connect(MarginsUpDown, qOverload<int>(&QSpinBox::valueChanged), this, [this, last = 0](int value) mutable {
    Step_Margins(value > last ? 1 : -1);
    last = value;
  });
  grid->addWidget(MarginsUpDown, 0, 4, 2, 1);
  column->addWidget(margins);

  auto* scan_row = new QHBoxLayout;
  ScanBtn = new QPushButton(QStringLiteral("&Scan Extents"), this);
  OutputBtn = new QPushButton(QStringLiteral("&Output Dimensions"), this);
  scan_row->addWidget(ScanBtn);
  scan_row->addWidget(OutputBtn);
  column->addLayout(scan_row);
  connect(ScanBtn, &QPushButton::clicked, this, [this] { ScanExtents(); });
  connect(OutputBtn, &QPushButton::clicked, this, [this] { OutputDimensions(); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OK_Click(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TSCBoundsFrm::Show_Values() {
  // The comparison relies on the order of the diagram kinds: the project's output dimensions are
  // offered only for kinds that come before scSection.
  OutputBtn->setEnabled(OrvList.Header().Diagram < scSection);
  WestEd->setText(extent_text(XMin));
  SouthEd->setText(extent_text(YMin));
  EastEd->setText(extent_text(XMax));
  NorthEd->setText(extent_text(YMax));
}

// Margins are percentages of the width or height passed in: X from 0 to 200 with 5 on both sides
// gives -10 to 210. The edits are not read, so pressing a button again does not widen the extents
// a second time.
void TSCBoundsFrm::Apply_Margins(double x_min, double y_min, double x_max, double y_max) {
  const double w = x_max - x_min, h = y_max - y_min;
  WestEd->setText(extent_text(x_min - LeftEd->value() * w / 100));
  SouthEd->setText(extent_text(y_min - BottomEd->value() * h / 100));
  EastEd->setText(extent_text(x_max + RightEd->value() * w / 100));
  NorthEd->setText(extent_text(y_max + TopEd->value() * h / 100));
}

void TSCBoundsFrm::ScanExtents() {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  OrvList.GetExtents(x_min, y_min, x_max, y_max);
  Apply_Margins(x_min, y_min, x_max, y_max);
}

void TSCBoundsFrm::OutputDimensions() {
  const TProjectDimensions& project = OrvList.Header().ProjectDimensions;
  Apply_Margins(project.x_min, project.y_min, project.x_max, project.y_max);
}

void TSCBoundsFrm::Step_Margins(int step) {
  // Each box clamps to its own range of 0 to 100, so differences between margins can vanish: 0 and
  // 3 stepped down become 0 and 2. The extents do not follow until one of the two buttons is
  // pressed.
  for (QDoubleSpinBox* box : {LeftEd, BottomEd, RightEd, TopEd}) box->setValue(box->value() + step);
}

void TSCBoundsFrm::OK_Click() {
  double west = 0, south = 0, east = 0, north = 0;
  // Unreadable text and a wrong order share one warning. The negated comparison refuses equal
  // edges too, so an accepted extent has a width above zero.
  if (!extent_value(WestEd, west) || !extent_value(EastEd, east) || !(west < east)) {
    Zardoz_Warning("The West extent must be less than the East extent.");
    WestEd->selectAll();
    WestEd->setFocus();
    return;
  }
  if (!extent_value(SouthEd, south) || !extent_value(NorthEd, north) || !(south < north)) {
    Zardoz_Warning("The South extent must be less than the North extent.");
    SouthEd->selectAll();
    SouthEd->setFocus();
    return;
  }
  // The form's values are written only after both pairs have passed, so a refused entry leaves
  // them untouched.
  XMin = west;
  YMin = south;
  XMax = east;
  YMax = north;
  accept();
}

bool Edit_Diagram_Extents(double& x_min, double& y_min, double& x_max, double& y_max, TGPrime& document) {
  TSCBoundsFrm form(Main_Window(), document);
  form.XMin = x_min;
  form.YMin = y_min;
  form.XMax = x_max;
  form.YMax = y_max;
  form.Show_Values();
  if (form.exec() != QDialog::Accepted) return false;
  x_min = form.XMin;
  y_min = form.YMin;
  x_max = form.XMax;
  y_max = form.YMax;
  return true;
}

TVerticalExaggerationForm::TVerticalExaggerationForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Vertical Exaggeration"));
  // These hints keep the title but leave out the close button, so OK is the one button offered.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* column = new QVBoxLayout(this);
  Exaggeration = new QLineEdit(this);
  Exaggeration->setObjectName(QStringLiteral("Exaggeration"));
  column->addWidget(Exaggeration);
  auto* ok = new QPushButton(QStringLiteral("O&k"), this);
  ok->setDefault(true);
  column->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

double TVerticalExaggerationForm::Result() const {
  double value = 0;
  return Try_Text_To_Real(Exaggeration->text().toStdString(), value) ? value : 1;
}

void Edit_Vertical_Exaggeration(double& exaggeration) {
  TVerticalExaggerationForm form(Main_Window());
  // The value makes its way through text even when the user changes nothing, so it comes back at
  // the precision shown: 1.23456 returns as 1.235.
  form.Exaggeration->setText(QString::fromStdString(Real_To_Text(3, exaggeration)));
  // The result of exec is not consulted: the text in the edit is taken however the dialog was
  // closed, Escape included.
  form.exec();
  exaggeration = form.Result();
}
