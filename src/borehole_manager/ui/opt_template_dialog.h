#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TOptFieldTemplates;
class TdmDict;

// "Optional Fields Template": the catalogue of ready-made Location fields
// as a tree of industries and fields. The user picks fields to add to the
// Location table (FieldsToAdd after OK) and may extend or correct the
// catalogue in the details panel; the catalogue stays open until the
// dialog is freed, so the caller can still read the chosen rows, and is
// written back then when it changed.
class TfrmOptTemplate : public QDialog {
  Q_OBJECT
 public:
  // Node data roles: the template id of a field node, and its overlay
  // (-1 none, 0 already in the Location table, 1 chosen).
  static constexpr int IdRole = Qt::UserRole;
  static constexpr int OverlayRole = Qt::UserRole + 1;

  // Opens the catalogue file (the program's own when empty).
  explicit TfrmOptTemplate(TdmDict& dict, const std::string& file_name = {}, QWidget* parent = nullptr);
  ~TfrmOptTemplate() override;

  TOptFieldTemplates& Templates() { return *fTemplates; }
  std::vector<std::int64_t> FieldsToAdd;

  QTreeWidget* tvFields = nullptr;
  QLineEdit* edtFieldName = nullptr;
  QLineEdit* edtShortDesc = nullptr;
  QComboBox* cbxFieldType = nullptr;
  QLineEdit* edtSize = nullptr;
  QPlainTextEdit* memLongDesc = nullptr;
  QComboBox* cbxIndustry = nullptr;
  QLabel* lblIndustry = nullptr;
  QPushButton *btnInsert = nullptr, *btnEdit = nullptr, *btnPost = nullptr, *btnCancelEdit = nullptr;
  QPushButton *btnAdd = nullptr, *btnSelectAll = nullptr, *btnUnselectAll = nullptr;

  QTreeWidgetItem* Industry_Node(const std::string& industry) const;
  QTreeWidgetItem* Field_Node(std::int64_t id) const;
  // A left press on a node: an industry carries its fields' selection with it.
  void Node_Pressed(QTreeWidgetItem* item);
  void SelectAll(bool select);
  // The navigator's buttons; false when the dataset refused.
  bool Insert_Row();
  bool Edit_Row();
  bool Post_Row();
  void Cancel_Row();
  // Add: the chosen ids, the question, and OK when confirmed.
  void btnAddClick();

 private:
  std::unique_ptr<TOptFieldTemplates> fTemplates;
  bool fLoading = false;
  void Build_Tree();
  void Update_Overlays();
  void Current_Changed(QTreeWidgetItem* item);
  void Show_Row();
  void Set_Editing(bool editing);
  void Row_Stored(std::int64_t id, bool inserted);
  QTreeWidgetItem* Add_Industry(const std::string& industry);
  QTreeWidgetItem* Add_Field(QTreeWidgetItem* root, std::int64_t id, const std::string& caption, bool present);
};
