/*
 * Asks for one of three printer resolutions and hands the choice back to the caller when the
 * dialog is accepted.
 */
#include "Scenaro3D/ui/dialogs2/print_quality_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TPrntQualityFrm::TPrntQualityFrm(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Rendering Quality");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Quality", this);
  auto* group_layout = new QVBoxLayout(group);
  DraftRb = new QRadioButton("&Draft (slow, 180dpi)", group);
  GoodRb = new QRadioButton("&Good (slower, 360dpi)", group);
  BestRb = new QRadioButton("&Best (slowest, 720dpi)", group);
  // Checked before the toggled signals are connected, so the handler does not run for it. The
  // default of FMaxResolution has to match this button.
  DraftRb->setChecked(true);
  for (auto [button, dpi] : {std::pair{DraftRb, 180}, std::pair{GoodRb, 360}, std::pair{BestRb, 720}}) {
    group_layout->addWidget(button);
    connect(button, &QRadioButton::toggled, this, [this, dpi](bool on) {
      // A change of choice toggles two buttons, one off and one on; reacting to the one going on
      // makes their order irrelevant.
      if (on) FMaxResolution = dpi;
    });
  }
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool Execute_Print_Quality(QWidget* owner, int& max_resolution) {
  TPrntQualityFrm dialog(owner);
  // On Cancel the caller's resolution keeps its value.
  if (dialog.exec() != QDialog::Accepted) return false;
  max_resolution = dialog.FMaxResolution;
  return true;
}
