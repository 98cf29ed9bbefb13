#include "core/ui/ov_string_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

// The line edit with an ellipsis button of the ellipsis style.
class TEllipsisEditor : public QWidget {
 public:
  explicit TEllipsisEditor(QWidget* parent) : QWidget(parent) {
    setObjectName("EllipsisEditor");
    Edit = new QLineEdit(this);
    Button = new QToolButton(this);
    Button->setObjectName("EllipsisButton");
    Button->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Edit);
    layout->addWidget(Button);
    setFocusProxy(Edit);
  }
  QLineEdit* Edit;
  QToolButton* Button;
};

class TOvGridDelegate : public QStyledItemDelegate {
 public:
  explicit TOvGridDelegate(TOvStringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = nullptr;
    switch (m_grid->GetEditStyle(index.column(), index.row())) {
      case TEditStyle::esSimple:
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        break;
      case TEditStyle::esEllipsis: {
        auto* ellipsis = new TEllipsisEditor(parent);
        connect(ellipsis->Button, &QToolButton::clicked, m_grid, [grid = m_grid] { grid->edit_button_clicked(); });
        editor = ellipsis;
        break;
      }
      case TEditStyle::esPickList: {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("PickList");
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        editor = combo;
        break;
      }
    }
    m_grid->editor_created(editor, index.column(), index.row());
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* ellipsis = dynamic_cast<TEllipsisEditor*>(editor))
      ellipsis->Edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
      combo->setEditText(text);
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* ellipsis = dynamic_cast<TEllipsisEditor*>(editor))
      model->setData(index, ellipsis->Edit->text(), Qt::EditRole);
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
      model->setData(index, combo->currentText(), Qt::EditRole);
    else
      QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  TOvStringGrid* m_grid;
};

TOvStringGrid::TOvStringGrid(QWidget* parent) : QTableWidget(parent) {
  setObjectName("OvStringGrid");
  setItemDelegate(new TOvGridDelegate(this));
}

void TOvStringGrid::Set_DropdownRowCount(int value) {
  FDropdownRowCount = value;
  if (auto* combo = qobject_cast<QComboBox*>(FEditor.data())) combo->setMaxVisibleItems(value);
}

void TOvStringGrid::Set_OnEditButtonClick(TNotifyEvent event) { FOnEditButtonClick = std::move(event); }

void TOvStringGrid::Set_OnGetPickListItems(TGetPickListItemsEvent event) {
  FOnGetPickListItems = std::move(event);
  if (FEditor) fill_pick_list(FEditor.data(), FEditorColumn, FEditorRow);
}

TEditStyle TOvStringGrid::GetEditStyle(int column, int row) const {
  TEditStyle style = TEditStyle::esSimple;
  if (FOnGetEditStyle) FOnGetEditStyle(column, row, style);
  return style;
}

void TOvStringGrid::editor_created(QWidget* editor, int column, int row) {
  FEditor = editor;
  FEditorColumn = column;
  FEditorRow = row;
  if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setMaxVisibleItems(FDropdownRowCount);
  fill_pick_list(editor, column, row);
}

void TOvStringGrid::fill_pick_list(QWidget* editor, int column, int row) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) return;
  const QString text = combo->currentText();
  QStringList items;
  if (FOnGetPickListItems) FOnGetPickListItems(column, row, items);
  combo->clear();
  combo->addItems(items);
  combo->setEditText(text);
}

void TOvStringGrid::edit_button_clicked() const {
  if (FOnEditButtonClick) FOnEditButtonClick();
}
