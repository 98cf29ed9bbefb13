/*
 * Shows a TMenuTree to Qt views as a two-column model, with captions in column 0 and values in
 * column 1. Each index carries its node's pointer, and m_rows remembers each node's row among its
 * siblings so that parent() needs no search. Code that adds or removes nodes must do so between
 * Begin_Reset and End_Reset, or the pointers and rows go stale. Edits come in through setData,
 * which passes them to the tree or the node and then signals the cells to repaint.
 */
#include "commands/ui/option_tree_model.h"

#include "commands/menu_node.h"
#include "commands/menu_tree.h"

TOptionTreeModel::TOptionTreeModel(TMenuTree& tree, QObject* parent) : QAbstractItemModel(parent), m_tree(tree) {
  rebuild_rows();
}

void TOptionTreeModel::Begin_Reset() {
  beginResetModel();
  // Until End_Reset rebuilds the map, Index_Of finds no node and returns invalid indexes, so none
  // is made for a node that may be gone.
  m_rows.clear();
}

void TOptionTreeModel::End_Reset() {
  rebuild_rows();
  endResetModel();
}

// Numbers the nodes within their own group: the third child of a node gets row 2, whatever its
// depth in the tree.
void TOptionTreeModel::rebuild_rows() {
  m_rows.clear();
  m_rows.reserve(m_tree.Node_Count());
  for (std::size_t row = 0; row < m_tree.Top_Nodes().size(); ++row)
    m_rows[m_tree.Top_Nodes()[row]] = static_cast<int>(row);
  for (const TMenuNode* node : m_tree.Nodes())
    for (std::size_t row = 0; row < node->Children().size(); ++row)
      m_rows[node->Children()[row]] = static_cast<int>(row);
}

const std::vector<TMenuNode*>& TOptionTreeModel::siblings(const TMenuNode* node) const {
  return node->Parent() ? node->Parent()->Children() : m_tree.Top_Nodes();
}

TMenuNode* TOptionTreeModel::Node(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TMenuNode*>(index.internalPointer()) : nullptr;
}

// A null node gives an invalid index, which Qt reads as the root. parent() depends on this for top
// nodes, whose Parent() is null.
QModelIndex TOptionTreeModel::Index_Of(const TMenuNode* node, int column) const {
  if (!node) return {};
  const auto found = m_rows.find(node);
  if (found == m_rows.end()) return {};
  return createIndex(found->second, column, const_cast<TMenuNode*>(node));
}

void TOptionTreeModel::Node_Changed(const TMenuNode* node) {
  const QModelIndex first = Index_Of(node, 0);
  if (first.isValid()) emit dataChanged(first, first.siblingAtColumn(1));
}

void TOptionTreeModel::Refresh_Values() {
  for (const TMenuNode* node : m_tree.Nodes()) {
    // Signals node by node, because one dataChanged range can only span rows under the same
    // parent.
    const QModelIndex value = Index_Of(node, 1);
    emit dataChanged(value, value);
  }
}

QModelIndex TOptionTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column > 1) return {};
  const TMenuNode* parent_node = Node(parent);
  const std::vector<TMenuNode*>& rows = parent_node ? parent_node->Children() : m_tree.Top_Nodes();
  if (row >= static_cast<int>(rows.size())) return {};
  return createIndex(row, column, rows[static_cast<std::size_t>(row)]);
}

QModelIndex TOptionTreeModel::parent(const QModelIndex& child) const {
  const TMenuNode* node = Node(child);
  // Children hang under column 0 by Qt's convention, so the parent index always names that column;
  // rowCount matches this by reporting no rows under column 1.
  return node ? Index_Of(node->Parent(), 0) : QModelIndex();
}

int TOptionTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  const TMenuNode* node = Node(parent);
  return static_cast<int>(node ? node->Children().size() : m_tree.Top_Nodes().size());
}

int TOptionTreeModel::columnCount(const QModelIndex&) const { return 2; }

QVariant TOptionTreeModel::data(const QModelIndex& index, int role) const {
  const TMenuNode* node = Node(index);
  if (!node) return {};
  // Answered before the columns part, so the delegate can reach the node from either cell.
  if (role == Node_Role) return QVariant::fromValue(static_cast<void*>(const_cast<TMenuNode*>(node)));
  if (index.column() == 0) {
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(node->Caption);
      case Indicator_Role:
        // A node with both a check box and a radio button shows the check box.
        return node->Has_Check_Box() ? Check_Indicator : node->Has_Radio_Button() ? Radio_Indicator : No_Indicator;
      case Checked_Role:
        return node->Checked();
      case Qt::ToolTipRole:
        return QString::fromStdString(node->Caption);
      default:
        return {};
    }
  }
  switch (role) {
    case Qt::DisplayRole:
      // Owner-drawn cells give no text, so that the base painting adds none to the drawing.
      return node->Owner_Drawn() ? QString() : QString::fromStdString(node->Value_Cell_Text());
    case Qt::EditRole:
      return QString::fromStdString(node->Edit_Text());
    case Qt::ToolTipRole:
      return QString::fromStdString(node->Hint());
    case Owner_Drawn_Role:
      return node->Owner_Drawn();
    case Cell_Button_Role:
      return QString::fromStdString(node->Cell_Button_Caption());
    default:
      return {};
  }
}

bool TOptionTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TMenuNode* node = Node(index);
  if (!node) return false;
  if (role == Checked_Role) {
    if (!node->Has_Check_Box() && !node->Has_Radio_Button()) return false;
    m_tree.Set_Checked(*node, value.toBool());
    // A radio button switches its whole group.
    const std::vector<TMenuNode*>& group = siblings(node);
    // The group holds at least the node itself, so front() and back() exist, and as its members
    // share one parent a single range covers them.
    const QModelIndex first = Index_Of(group.front(), 0);
    const QModelIndex last = Index_Of(group.back(), 1);
    emit dataChanged(first, last);
    return true;
  }
  if (role != Qt::EditRole || index.column() != 1) return false;
  // An accepted edit may leave the value as it was. Comparing the text before and after keeps such
  // an edit from being noted as a change by the user.
  const std::string before = node->AsString();
  if (!node->Accept_Edit(value.toString().toStdString())) return false;
  // A value the user changed is the user's word for the next run.
  if (node->AsString() != before) Note_Form_Edit(node->Section, node->Key);
  emit dataChanged(index.siblingAtColumn(0), index);
  return true;
}

Qt::ItemFlags TOptionTreeModel::flags(const QModelIndex& index) const {
  const TMenuNode* node = Node(index);
  if (!node) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Without the editable flag the view does not ask the delegate for an editor, so picker nodes
  // never open one in the cell.
  if (index.column() == 1 && node->Edit_Kind() != TNodeEditKind::None && node->Edit_Kind() != TNodeEditKind::Picker)
    flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant TOptionTreeModel::headerData(int, Qt::Orientation, int) const { return {}; }
