#pragma once

#include <QLineEdit>
#include <QStyledItemDelegate>

// Draws and edits the cells of an option tree (TOptionTreeModel):
// - column 0: the check box or radio button of the node in front of its
//   caption; a click on it switches the node (radio buttons clear their
//   group);
// - column 1: the value text, an owner-drawn cell (colour swatches and the
//   kinds that register a painter) or the node's cell button;
// - thin horizontal and vertical lines around every cell.
// The in-place editor follows the node's edit kind: a line edit, an integer
// or real spin box within the node's range, a colour box, a date-time
// picker, a drop-down list of the node's pick list, or a line edit with a
// browse button. Whatever the editor holds goes back to the node as text;
// a text the node refuses leaves the value as it was.
class TOptionTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TOptionTreeDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

  // Where the check box or radio button of a caption cell is drawn.
  static QRect Indicator_Rect(const QStyleOptionViewItem& option, const QWidget* widget, bool radio);

 signals:
  // The button of a value cell was clicked.
  void Cell_Button_Clicked(const QModelIndex& index);

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// The line edit of real values: a decimal separator typed while the text
// already holds one only moves the caret behind the one there.
class TRealLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  TRealLineEdit(const QString& separator, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_separator;
};
