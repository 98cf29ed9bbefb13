/*
 * Runs a modal form with one line edit per caption and writes the texts back into the caller's
 * strings only when OK ends it. One table of group titles and string pointers drives both the
 * building of the edits and the write-back, so the two loops share its index order.
 */
#include "Scenaro3D/ui/compass_labels_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "graphics_tables/ui/dialog_services.h"

bool ExecuteCompassLabelsDialog(QWidget* owner, std::string& north, std::string& south, std::string& east,
                                std::string& west, std::string& top, std::string& base) {
  QDialog dialog(owner);
  dialog.setObjectName("CompassLabelDlg");
  dialog.setWindowTitle("Compass Labels");
  auto* layout = new QVBoxLayout(&dialog);
  auto* grid = new QGridLayout;
  struct TSlot {
    const char* Group;
    std::string* Text;
  };
  // Laid out as on a map: north over south, west beside east, base beside top.
  const TSlot fields[6] = {{"North", &north}, {"South", &south}, {"West", &west},
                          {"East", &east},   {"Base", &base},   {"Top", &top}};
  QLineEdit* edits[6] = {};
  for (int i = 0; i < 6; ++i) {
    auto* group = new QGroupBox(fields[i].Group, &dialog);
    auto* inner = new QVBoxLayout(group);
    edits[i] = new QLineEdit(QString::fromStdString(*fields[i].Text), group);
    // The group title also forms the object name, so "North" gives "NorthEd"; changing a title
    // changes the name of its edit too.
    edits[i]->setObjectName(QString(fields[i].Group) + "Ed");
    inner->addWidget(edits[i]);
    grid->addWidget(group, i / 2, i % 2);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  QPushButton* close = buttons->addButton("Close", QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
  layout->addWidget(buttons);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(help, &QPushButton::clicked, &dialog, [] { Show_Form_Help(12526); });
  if (owner) dialog.move(owner->window()->geometry().center() - dialog.rect().center());
  // Close, Escape and the window's own close button end exec() with a result other than Accepted,
  // so the caller's strings stay as they came in.
  if (dialog.exec() != QDialog::Accepted) return false;
  // An edit left empty is stored like any other text, so clearing it and pressing OK clears that
  // caption.
  for (int i = 0; i < 6; ++i) *fields[i].Text = edits[i]->text().toStdString();
  return true;
}
