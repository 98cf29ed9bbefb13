/*
 * Edits three LOG2D settings in a small tool window that has no Ok or Cancel. The constructor
 * builds the controls, fills them from the stored settings and then connects them, so each user
 * change goes straight to the store. Show_Below sizes the window, asks Fit_Below_Point for a
 * corner and shows it; changeEvent hides it again. Hiding doesn't destroy it, and the settings are
 * read just once, at construction.
 */
#include "options/ui/log_2d_misc_popdown.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "options/ui/option_controls.h"

// Stops at 0 on both axes, so a window larger than the screen keeps its top left part in view. A
// corner at y 900 with a height of 300 on a 1080 high screen ends at y 780.
QPoint Fit_Below_Point(QPoint corner, QSize window, QSize screen) {
  while (corner.y() + window.height() > screen.height() && corner.y() > 0) corner.ry() -= 1;
  while (corner.x() + window.width() > screen.width() && corner.x() > 0) corner.rx() -= 1;
  return corner;
}

TLog_2D_Misc_PopDown::TLog_2D_Misc_PopDown(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Log_2D_Misc_PopDown"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Zero-Thickness I-Data && T-Data Intervals:"), this));
  auto* choice = new QHBoxLayout;
  Omit = new QRadioButton(QStringLiteral("Omit"), this);
  Expand = new QRadioButton(QStringLiteral("Expand"), this);
  choice->addWidget(Omit);
  choice->addWidget(Expand);
  Thickness_Panel = new QWidget(this);
  auto* thickness = new QHBoxLayout(Thickness_Panel);
  thickness->setContentsMargins(0, 0, 0, 0);
  thickness->addWidget(new QLabel(QStringLiteral("Thickness:"), Thickness_Panel));
  Thickness = new TOptionRealEdit(2, true, Thickness_Panel);
  Thickness->setAlignment(Qt::AlignRight);
  thickness->addWidget(Thickness);
  choice->addWidget(Thickness_Panel);
  layout->addLayout(choice);
  Omit_Barren_Columns = new QCheckBox(QStringLiteral("Omit columns with no data."), this);
  layout->addWidget(Omit_Barren_Columns);

  Apply_Form_Style(this);
  // Set again so that the white background holds whatever palette the style call leaves.
  setPalette(white);
  const bool omit = GetVarBool("LOG2D", "OMIT_ZERO_THICKNESS_DATA", false);
  Omit->setChecked(omit);
  Expand->setChecked(!omit);
  Thickness->Set_Value(GetVarFloat("LOG2D", "ZERO_THICKNESS_REPLACEMENT", 0));
  Omit_Barren_Columns->setChecked(GetVarBool("LOG2D", "OMIT_BARREN_COLUMNS", false));
  Omit_Barren_Columns->setVisible(DNA && DNA->Geek_Mode);
  Thickness_Panel->setEnabled(Expand->isChecked());

  connect(Omit, &QRadioButton::clicked, this, &TLog_2D_Misc_PopDown::Omit_Change);
  connect(Expand, &QRadioButton::clicked, this, &TLog_2D_Misc_PopDown::Omit_Change);
  // Connected after Set_Value above, so loading the thickness doesn't write it back.
  connect(Thickness, &QLineEdit::textChanged, this,
          [this] { SetVarVariant("LOG2D", "ZERO_THICKNESS_REPLACEMENT", Thickness->Value()); });
  connect(Omit_Barren_Columns, &QCheckBox::clicked, this,
          [this](bool on) { SetVarBool("LOG2D", "OMIT_BARREN_COLUMNS", on); });
}

void TLog_2D_Misc_PopDown::Omit_Change() {
  SetVarBool("LOG2D", "OMIT_ZERO_THICKNESS_DATA", Omit->isChecked());
  Thickness_Panel->setEnabled(Expand->isChecked());
}

void TLog_2D_Misc_PopDown::Show_Below(QWidget* panel, bool modal) {
  // Must come first, since size() below feeds the fit.
  adjustSize();
  QPoint corner = panel->mapToGlobal(QPoint(0, panel->height()));
  // A size so large that nothing is shifted when no screen is found.
  QSize screen(1 << 20, 1 << 20);
  if (const QScreen* shown = panel->screen() ? panel->screen() : QGuiApplication::primaryScreen())
    screen = shown->geometry().size();
  move(Fit_Below_Point(corner, size(), screen));
  setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  show();
  raise();
  activateWindow();
}

void TLog_2D_Misc_PopDown::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Activation also changes when the window gains the focus, hence the isActiveWindow test.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) hide();
}
