#include "modeling/ui/grid_size_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "graphics_tables/ui/dialog_services.h"

namespace {

// One edit in a group box captioned with what it holds.
QLineEdit* value_edit(const QString& caption, const char* name, QGridLayout* layout, int row, int column) {
  auto* box = new QGroupBox(caption);
  auto* edit = new QLineEdit(QStringLiteral("0"));
  edit->setObjectName(name);
  (new QVBoxLayout(box))->addWidget(edit);
  layout->addWidget(box, row, column);
  return edit;
}

}  // namespace

TGridSizeDialog::TGridSizeDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle(tr("Grid Dimensions"));
  setModal(true);
  auto* edits = new QGridLayout;
  Xmin = value_edit(tr("X-Minimum"), "Xmin", edits, 0, 0);
  Xspacing = value_edit(tr("X-Spacing"), "Xspacing", edits, 0, 1);
  Xmax = value_edit(tr("X-Maximum"), "Xmax", edits, 0, 2);
  Ymin = value_edit(tr("Y-Minimum"), "Ymin", edits, 1, 0);
  Yspacing = value_edit(tr("Y-Spacing"), "Yspacing", edits, 1, 1);
  Ymax = value_edit(tr("Y-Maximum"), "Ymax", edits, 1, 2);

  auto* nodes = new QGroupBox(tr("Grid Nodes"));
  auto* nodes_layout = new QGridLayout(nodes);
  Xnodes = new QLabel;
  Ynodes = new QLabel;
  TotalNodes = new QLabel;
  Xnodes->setObjectName("Xnodes");
  Ynodes->setObjectName("Ynodes");
  TotalNodes->setObjectName("TotalNodes");
  const std::pair<QString, QLabel*> rows[] = {
      {tr("X-Direction:"), Xnodes}, {tr("Y-Direction:"), Ynodes}, {tr("Total Nodes:"), TotalNodes}};
  int row = 0;
  for (const auto& [caption, value] : rows) {
    nodes_layout->addWidget(new QLabel(caption), row, 0);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nodes_layout->addWidget(value, row++, 1);
  }

  auto* ok = new QPushButton(tr("&Ok"));
  auto* cancel = new QPushButton(tr("&Cancel"));
  auto* help = new QPushButton(tr("&Help"));
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { Show_Form_Help(0, "option_dialogs.htm#grid_dimensions"); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(edits);
  layout->addWidget(nodes);
  layout->addLayout(buttons);
  for (QLineEdit* edit : {Xmin, Xspacing, Xmax, Ymin, Yspacing, Ymax})
    connect(edit, &QLineEdit::textChanged, this, [this] { update_form(); });
  Apply_Form_Style(this);
  update_form();
}

void TGridSizeDialog::Set_Texts(const TGrid_Size_Texts& texts) {
  const std::pair<QLineEdit*, const std::string*> fields[] = {{Xmin, &texts.Xmin},         {Xspacing, &texts.Xspacing},
                                                              {Xmax, &texts.Xmax},         {Ymin, &texts.Ymin},
                                                              {Yspacing, &texts.Yspacing}, {Ymax, &texts.Ymax}};
  for (const auto& [edit, text] : fields) edit->setText(QString::fromStdString(*text));
  update_form();
}

TGrid_Size_Texts TGridSizeDialog::Texts() const {
  return {Xmin->text().toStdString(), Xspacing->text().toStdString(), Xmax->text().toStdString(),
          Ymin->text().toStdString(), Yspacing->text().toStdString(), Ymax->text().toStdString()};
}

void TGridSizeDialog::update_form() {
  const TGrid_Size_Nodes counts = Grid_Size_Node_Texts(Texts());
  Xnodes->setText(QString::fromStdString(counts.Xnodes));
  Ynodes->setText(QString::fromStdString(counts.Ynodes));
  TotalNodes->setText(QString::fromStdString(counts.TotalNodes));
}

bool Show_Grid_Size_Dialog(TGrid_Size_Texts& texts) {
  TGridSizeDialog dialog(Main_Window());
  dialog.Set_Texts(texts);
  if (dialog.exec() != QDialog::Accepted) return false;
  texts = dialog.Texts();
  return true;
}

void Install_Grid_Size_Dialog() { Set_Grid_Size_Dialog(&Show_Grid_Size_Dialog); }
