#include "borehole_manager/ui/opt_template_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "borehole_manager/opt_field_templates.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "graphics_tables/ui/dialog_services.h"
#include "core/db/sql_tokens.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool Is_Field_Node(const QTreeWidgetItem* item) { return item && item->parent() != nullptr; }

}  // namespace

TfrmOptTemplate::TfrmOptTemplate(TdmDict& dict, const std::string& file_name, QWidget* parent)
    : QDialog(parent), fTemplates(std::make_unique<TOptFieldTemplates>(dict)) {
  setObjectName(QStringLiteral("frmOptTemplate"));
  setWindowTitle(QStringLiteral("Optional Fields Template"));
  setMinimumSize(550, 350);
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);

  auto* tree_side = new QVBoxLayout;
  tvFields = new QTreeWidget(this);
  tvFields->setObjectName(QStringLiteral("tvFields"));
  tvFields->setHeaderHidden(true);
  tvFields->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tvFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_side->addWidget(tvFields, 1);
  auto* select_row = new QHBoxLayout;
  btnSelectAll = new QPushButton(QStringLiteral("Select &All"), this);
  btnUnselectAll = new QPushButton(QStringLiteral("&Unselect All"), this);
  select_row->addWidget(btnSelectAll);
  select_row->addWidget(btnUnselectAll);
  tree_side->addLayout(select_row);
  body->addLayout(tree_side, 1);

  auto* details = new QGroupBox(QStringLiteral("Field Details"), this);
  auto* form = new QFormLayout(details);
  edtFieldName = new QLineEdit(details);
  edtFieldName->setMaxLength(50);
  edtShortDesc = new QLineEdit(details);
  edtShortDesc->setMaxLength(100);
  cbxFieldType = new QComboBox(details);
  TClientDataSet& types = dict.cdFieldType;
  if (types.Active())
    for (types.First(); !types.Eof(); types.Next())
      cbxFieldType->addItem(Q(types.FieldByName("Name").AsString()),
                            QVariant::fromValue<qlonglong>(types.FieldByName("FieldTypeId").AsInteger()));
  edtSize = new QLineEdit(details);
  memLongDesc = new QPlainTextEdit(details);
  cbxIndustry = new QComboBox(details);
  cbxIndustry->setEditable(true);
  lblIndustry = new QLabel(QStringLiteral("Industry"), details);
  form->addRow(QStringLiteral("Field Name"), edtFieldName);
  form->addRow(QStringLiteral("Display Label"), edtShortDesc);
  form->addRow(QStringLiteral("Field Type"), cbxFieldType);
  form->addRow(QStringLiteral("Size"), edtSize);
  form->addRow(QStringLiteral("Description"), memLongDesc);
  form->addRow(lblIndustry, cbxIndustry);
  auto* navigator = new QHBoxLayout;
  btnInsert = new QPushButton(QStringLiteral("Insert"), details);
  btnEdit = new QPushButton(QStringLiteral("Edit"), details);
  btnPost = new QPushButton(QStringLiteral("Post"), details);
  btnCancelEdit = new QPushButton(QStringLiteral("Cancel"), details);
  for (QPushButton* button : {btnInsert, btnEdit, btnPost, btnCancelEdit}) navigator->addWidget(button);
  form->addRow(navigator);
  body->addWidget(details, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnAdd = new QPushButton(QStringLiteral("Add"), this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  for (QPushButton* button : {btnAdd, cancel, help}) buttons->addWidget(button);
  layout->addLayout(buttons);

  connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(btnUnselectAll, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(tvFields, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) {
    if (QApplication::mouseButtons() & Qt::LeftButton) Node_Pressed(item);
  });
  connect(tvFields, &QTreeWidget::itemSelectionChanged, this, [this] { Update_Overlays(); });
  connect(tvFields, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { Current_Changed(current); });
  connect(btnInsert, &QPushButton::clicked, this, [this] { Insert_Row(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { Edit_Row(); });
  connect(btnPost, &QPushButton::clicked, this, [this] { Post_Row(); });
  connect(btnCancelEdit, &QPushButton::clicked, this, [this] { Cancel_Row(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { Show_Form_Help(0, "bm_optional_fields.htm#template"); });

  Apply_Form_Style(this);
  fTemplates->OnStored = [this](std::int64_t id, bool inserted) { Row_Stored(id, inserted); };
  if (fTemplates->Open(file_name.empty() ? TOptFieldTemplates::Default_File_Name() : file_name)) Build_Tree();
  Set_Editing(false);
}

TfrmOptTemplate::~TfrmOptTemplate() = default;

QTreeWidgetItem* TfrmOptTemplate::Add_Industry(const std::string& industry) {
  auto* root = new QTreeWidgetItem(tvFields, QStringList(Q(industry)));
  root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
  root->setData(0, OverlayRole, -1);
  if (cbxIndustry->findText(Q(industry), Qt::MatchFixedString) < 0) cbxIndustry->addItem(Q(industry));
  return root;
}

QTreeWidgetItem* TfrmOptTemplate::Add_Field(QTreeWidgetItem* root, std::int64_t id, const std::string& caption,
                                            bool present) {
  auto* node = new QTreeWidgetItem(root, QStringList(Q(caption)));
  node->setData(0, IdRole, QVariant::fromValue<qlonglong>(id));
  node->setData(0, OverlayRole, present ? 0 : -1);
  node->setIcon(0, style()->standardIcon(present ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
  if (present) node->setToolTip(0, QStringLiteral("Already a field of the Location table"));
  return node;
}

void TfrmOptTemplate::Build_Tree() {
  fLoading = true;
  tvFields->setUpdatesEnabled(false);
  tvFields->clear();
  for (const TTemplateIndustry& industry : fTemplates->Catalogue()) {
    QTreeWidgetItem* root = Add_Industry(industry.Industry);
    for (const TTemplateField& field : industry.Fields)
      Add_Field(root, field.OptFieldId, field.ShortDesc, field.Present);
  }
  tvFields->expandAll();
  tvFields->setUpdatesEnabled(true);
  fLoading = false;
}

QTreeWidgetItem* TfrmOptTemplate::Industry_Node(const std::string& industry) const {
  for (int i = 0; i < tvFields->topLevelItemCount(); ++i)
    if (Sql_Same_Name(tvFields->topLevelItem(i)->text(0).toStdString(), industry)) return tvFields->topLevelItem(i);
  return nullptr;
}

QTreeWidgetItem* TfrmOptTemplate::Field_Node(std::int64_t id) const {
  for (int i = 0; i < tvFields->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = tvFields->topLevelItem(i);
    for (int j = 0; j < root->childCount(); ++j)
      if (root->child(j)->data(0, IdRole).toLongLong() == id) return root->child(j);
  }
  return nullptr;
}

void TfrmOptTemplate::Node_Pressed(QTreeWidgetItem* item) {
  if (!item || Is_Field_Node(item)) return;
  const bool selected = item->isSelected();
  for (int i = 0; i < item->childCount(); ++i) item->child(i)->setSelected(selected);
}

void TfrmOptTemplate::SelectAll(bool select) {
  if (select)
    tvFields->selectAll();
  else
    tvFields->clearSelection();
}

void TfrmOptTemplate::Update_Overlays() {
  for (int i = 0; i < tvFields->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = tvFields->topLevelItem(i);
    for (int j = 0; j < root->childCount(); ++j) {
      QTreeWidgetItem* node = root->child(j);
      if (node->data(0, OverlayRole).toInt() == 0) continue;
      const bool chosen = node->isSelected();
      node->setData(0, OverlayRole, chosen ? 1 : -1);
      node->setIcon(0, style()->standardIcon(chosen ? QStyle::SP_DialogYesButton : QStyle::SP_FileIcon));
    }
  }
}

void TfrmOptTemplate::Current_Changed(QTreeWidgetItem* item) {
  if (fLoading || !Is_Field_Node(item)) return;
  if (fTemplates->cdOptfield.State() != TDataSetState::dsBrowse) return;
  if (fTemplates->Locate_Caption(item->text(0).toStdString())) Show_Row();
}

void TfrmOptTemplate::Show_Row() {
  TClientDataSet& row = fTemplates->cdOptfield;
  auto text = [&](const char* name) {
    return row.Active() && !row.IsEmpty() ? Q(row.FieldByName(name).AsString()) : QString();
  };
  edtFieldName->setText(text("FieldName"));
  edtShortDesc->setText(text("ShortDesc"));
  edtSize->setText(text("Size"));
  memLongDesc->setPlainText(text("LongDesc"));
  cbxIndustry->setCurrentText(text("Industry"));
  const int type =
      row.Active() && !row.IsEmpty() && !row.FieldByName("ColTypeId").IsNull()
          ? cbxFieldType->findData(QVariant::fromValue<qlonglong>(row.FieldByName("ColTypeId").AsInteger()))
          : -1;
  cbxFieldType->setCurrentIndex(type);
}

void TfrmOptTemplate::Set_Editing(bool editing) {
  for (QLineEdit* edit : {edtFieldName, edtShortDesc, edtSize}) edit->setReadOnly(!editing);
  memLongDesc->setReadOnly(!editing);
  cbxFieldType->setEnabled(editing);
  cbxIndustry->setVisible(editing);
  lblIndustry->setVisible(editing);
  const bool open = fTemplates->cdOptfield.Active();
  btnInsert->setEnabled(open && !editing);
  btnEdit->setEnabled(open && !editing && !fTemplates->cdOptfield.IsEmpty());
  btnPost->setEnabled(editing);
  btnCancelEdit->setEnabled(editing);
}

bool TfrmOptTemplate::Insert_Row() {
  if (!fTemplates->cdOptfield.Active()) return false;
  try {
    fTemplates->cdOptfield.Append();
  } catch (const EZardozAbort&) {
    return false;
  }
  Show_Row();
  cbxIndustry->setCurrentText(Q(fTemplates->CurIndustry));
  Set_Editing(true);
  edtFieldName->setFocus();
  return true;
}

bool TfrmOptTemplate::Edit_Row() {
  if (!fTemplates->cdOptfield.Active() || fTemplates->cdOptfield.IsEmpty()) return false;
  try {
    fTemplates->cdOptfield.Edit();
  } catch (const EZardozAbort&) {
    return false;
  }
  Set_Editing(true);
  return true;
}

bool TfrmOptTemplate::Post_Row() {
  TClientDataSet& row = fTemplates->cdOptfield;
  if (row.State() == TDataSetState::dsBrowse) return false;
  try {
    row.FieldByName("FieldName").SetAsString(edtFieldName->text().toStdString());
    row.FieldByName("ShortDesc").SetAsString(edtShortDesc->text().toStdString());
    row.FieldByName("LongDesc").SetAsString(memLongDesc->toPlainText().toStdString());
    row.FieldByName("Industry").SetAsString(cbxIndustry->currentText().toStdString());
    const QVariant type = cbxFieldType->currentData();
    if (type.isValid())
      row.FieldByName("ColTypeId").SetAsInteger(type.toLongLong());
    else
      row.FieldByName("ColTypeId").Clear();
    int size = 0;
    if (Text_To_Integer_Checked(edtSize->text().trimmed().toStdString(), size))
      row.FieldByName("Size").SetAsInteger(size);
    else
      row.FieldByName("Size").Clear();
    row.Post();
  } catch (const EZardozAbort&) {
    return false;  // shown already; the row stays in edit state
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  Set_Editing(false);
  Show_Row();
  return true;
}

void TfrmOptTemplate::Cancel_Row() {
  if (fTemplates->cdOptfield.State() != TDataSetState::dsBrowse) fTemplates->cdOptfield.Cancel();
  Set_Editing(false);
  Show_Row();
}

void TfrmOptTemplate::Row_Stored(std::int64_t id, bool inserted) {
  TClientDataSet& row = fTemplates->cdOptfield;
  const std::string caption = row.FieldByName("ShortDesc").AsString();
  const std::string industry = row.FieldByName("Industry").AsString();
  QTreeWidgetItem* root = Industry_Node(industry);
  if (inserted) {
    if (!root) root = Add_Industry(industry);
    Add_Field(root, id, caption, fTemplates->Is_Location_Field(row.FieldByName("FieldName").AsString()));
    root->setExpanded(true);
    return;
  }
  QTreeWidgetItem* node = Field_Node(id);
  if (!node) return;
  if (node->text(0) != Q(caption)) node->setText(0, Q(caption));
  if (!Sql_Same_Name(node->parent()->text(0).toStdString(), industry)) {
    if (!root) root = Add_Industry(industry);
    const bool current = tvFields->currentItem() == node;
    node->parent()->removeChild(node);
    root->addChild(node);
    root->setExpanded(true);
    // The moved field stays the current one, and so does its row.
    if (current) tvFields->setCurrentItem(node);
  }
}

void TfrmOptTemplate::btnAddClick() {
  FieldsToAdd.clear();
  std::vector<std::string> captions;
  for (int i = 0; i < tvFields->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = tvFields->topLevelItem(i);
    for (int j = 0; j < root->childCount(); ++j) {
      QTreeWidgetItem* node = root->child(j);
      if (!node->isSelected() || node->data(0, OverlayRole).toInt() == 0) continue;
      FieldsToAdd.push_back(node->data(0, IdRole).toLongLong());
      captions.push_back(node->text(0).toStdString());
    }
  }
  if (FieldsToAdd.empty()) {
    Zardoz_Information("No new fields were selected to be added");
    accept();
    return;
  }
  if (!Zardoz_Confirm(TOptFieldTemplates::Add_Question(captions))) return;
  Zardoz_Log_Line(TOptFieldTemplates::Add_Summary(captions));
  accept();
}
