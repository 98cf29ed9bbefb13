#pragma once

#include <QAbstractItemModel>
#include <unordered_map>
#include <vector>

class TMenuNode;
class TMenuTree;

// The item model of an option tree: one row per option node, column 0 the
// caption with its check box or radio button, column 1 the value cell. It
// reads and edits the nodes only through their model operations, so every
// accepted edit and every switched check box is stored at once.
//
// Check boxes and radio buttons are not given to the view as check states
// (the standard delegate would draw radio buttons as check boxes); the
// option-tree delegate draws both from Indicator_Role and Checked_Role.
class TOptionTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum TRole {
    Node_Role = Qt::UserRole + 1,  // the TMenuNode* of the row
    Indicator_Role,                // TIndicator of the row (column 0)
    Checked_Role,                  // whether the check box or radio button is on
    Owner_Drawn_Role,              // the value cell is drawn by the delegate
    Cell_Button_Role,              // caption of a button in the value cell; empty for none
  };
  enum TIndicator { No_Indicator, Check_Indicator, Radio_Indicator };

  explicit TOptionTreeModel(TMenuTree& tree, QObject* parent = nullptr);

  // Call around every change of the tree's nodes (load, clear, reload).
  void Begin_Reset();
  void End_Reset();

  TMenuNode* Node(const QModelIndex& index) const;
  QModelIndex Index_Of(const TMenuNode* node, int column = 0) const;
  // The value cell of a node changed outside the model (a picker dialog).
  void Node_Changed(const TMenuNode* node);
  // Every value cell, after the datasheet's columns changed.
  void Refresh_Values();

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Checked_Role switches a check box or radio button (a radio button clears
  // the others of its group); Qt::EditRole on the value cell hands the text
  // to the node, and is refused when the node refuses it.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  void rebuild_rows();
  const std::vector<TMenuNode*>& siblings(const TMenuNode* node) const;

  TMenuTree& m_tree;
  // The row of every node among its siblings, so that parent() stays cheap
  // on menus of hundreds of nodes.
  std::unordered_map<const TMenuNode*, int> m_rows;
};
