#pragma once

#include <QLineEdit>
#include <QStyledItemDelegate>

class QComboBox;
class QToolButton;
class TMenuNode;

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

 private:
  QWidget* make_editor(TMenuNode* node, QWidget* parent) const;
};

// The drop-down list of a node whose list can be edited (or filtered) from
// a second button beside it: the button runs the node's second action, the
// list is read again and shows the node's value.
class TNodeComboEditor : public QWidget {
  Q_OBJECT

 public:
  TNodeComboEditor(TMenuNode* node, QWidget* parent);
  QComboBox* Combo = nullptr;
  QToolButton* Second_Button = nullptr;
  // Fills the list from the node and selects the value.
  void Fill();
  void Click_Second_Button();

 signals:
  // The user picked an entry of the list: it is the node's value from now.
  void Chosen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TMenuNode* m_node;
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
