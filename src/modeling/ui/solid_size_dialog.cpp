#include "modeling/ui/solid_size_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "graphics_tables/ui/dialog_services.h"

namespace {

QLineEdit* value_edit(const char* name) {
  auto* edit = new QLineEdit(QStringLiteral("0"));
  edit->setObjectName(name);
  return edit;
}

QLabel* value_label(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

TSolidModelDimensionsForm::TSolidModelDimensionsForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(tr("Solid Model Dimensions"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  Xmin = value_edit("Xmin"), Xmax = value_edit("Xmax"), Xspacing = value_edit("Xspacing");
  Ymin = value_edit("Ymin"), Ymax = value_edit("Ymax"), Yspacing = value_edit("Yspacing");
  Zmin = value_edit("Zmin"), Zmax = value_edit("Zmax"), Zspacing = value_edit("Zspacing");
  Xnodes = value_label("Xnodes"), Ynodes = value_label("Ynodes"), Znodes = value_label("Znodes");
  TotalNodes = value_label("TotalNodes");

  auto* table = new QGridLayout;
  const char* headings[] = {"Minimum", "Maximum", "Spacing", "Nodes"};
  for (int column = 0; column < 4; ++column) table->addWidget(new QLabel(tr(headings[column])), 0, column + 1);
  struct TRow {
    const char* caption;
    QLineEdit *minimum, *maximum, *spacing;
    QLabel* nodes;
  } rows[] = {{"X (Easting):", Xmin, Xmax, Xspacing, Xnodes},
              {"Y(Northing):", Ymin, Ymax, Yspacing, Ynodes},
              {"Z(Elevation):", Zmin, Zmax, Zspacing, Znodes}};
  int row = 1;
  for (const TRow& r : rows) {
    table->addWidget(new QLabel(tr(r.caption)), row, 0);
    table->addWidget(r.minimum, row, 1);
    table->addWidget(r.maximum, row, 2);
    table->addWidget(r.spacing, row, 3);
    table->addWidget(r.nodes, row, 4);
    ++row;
  }
  table->addWidget(new QLabel(tr("Total Nodes:")), row, 3);
  table->addWidget(TotalNodes, row, 4);

  auto* ok = new QPushButton(tr("&Ok"));
  auto* cancel = new QPushButton(tr("&Cancel"));
  auto* help = new QPushButton(tr("&Help"));
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { Show_Form_Help(13542); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(table);
  layout->addLayout(buttons);
  for (QLineEdit* edit : {Xmin, Xmax, Xspacing, Ymin, Ymax, Yspacing, Zmin, Zmax, Zspacing})
    connect(edit, &QLineEdit::textChanged, this, [this] { ItemChange(); });
  Apply_Form_Style(this);
  ItemChange();
}

void TSolidModelDimensionsForm::Set_Texts(const TSolid_Size_Texts& t) {
  const std::pair<QLineEdit*, const std::string*> fields[] = {
      {Xmin, &t.Xmin}, {Xmax, &t.Xmax}, {Xspacing, &t.Xspacing}, {Ymin, &t.Ymin}, {Ymax, &t.Ymax},
      {Yspacing, &t.Yspacing}, {Zmin, &t.Zmin}, {Zmax, &t.Zmax}, {Zspacing, &t.Zspacing}};
  for (const auto& [edit, text] : fields) edit->setText(QString::fromStdString(*text));
  ItemChange();
}

TSolid_Size_Texts TSolidModelDimensionsForm::Texts() const {
  auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
  return {text(Xmin), text(Xmax), text(Xspacing), text(Ymin), text(Ymax),
          text(Yspacing), text(Zmin), text(Zmax), text(Zspacing)};
}

void TSolidModelDimensionsForm::ItemChange() {
  const TSolid_Size_Nodes counts = Solid_Size_Node_Texts(Texts());
  Xnodes->setText(QString::fromStdString(counts.Xnodes));
  Ynodes->setText(QString::fromStdString(counts.Ynodes));
  Znodes->setText(QString::fromStdString(counts.Znodes));
  TotalNodes->setText(QString::fromStdString(counts.TotalNodes));
}

bool Show_Solid_Size_Dialog(TSolid_Size_Texts& texts) {
  TSolidModelDimensionsForm dialog(Main_Window());
  dialog.Set_Texts(texts);
  if (dialog.exec() != QDialog::Accepted) return false;
  texts = dialog.Texts();
  return true;
}

void Install_Solid_Size_Dialog() { Set_Solid_Size_Dialog(&Show_Solid_Size_Dialog); }
