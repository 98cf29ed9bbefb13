#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/track_kinds.h"
#include "database_tools/ui/abstract_db_bob.h"

class QMenu;
class QToolButton;
class TEditField;

// The editor of one borehole table on its page of the Borehole Manager: the
// current borehole's rows of the table, with the columns the data
// dictionary's tab settings give, the type table behind its lookup column
// and a "List" button for the pick lists of its list-type fields. The frame
// owns its dataset.
class TDbBob : public TAbstractDbBob {
  Q_OBJECT
 public:
  explicit TDbBob(const std::string& table_name, QWidget* parent = nullptr);
  ~TDbBob() override;

  // Builds the frame for the table: its query and fields from the
  // dictionary, the handlers the table needs, the lookup (type-table)
  // dataset, the list button and the depth reference.
  void SetTableName(const std::string& table_name);
  // Frees the query (and with it the type-table dataset).
  void FreeDataSet();
  // Builds the frame again for the same table, after its dictionary rows
  // changed.
  void ReSetTableName();
  bool hasForeignKeyRef() const { return fkDataSet != nullptr; }

  // Reads the current borehole's rows again.
  void RefreshDataset() override;
  // Posts a pending edit of the page's rows.
  void PostDataSet() override;
  // The Types button: the type-table editor of the table's kind; the rows
  // are read again afterwards, since names and colours may have changed.
  void ShowNameDlg() override;
  // Edits the pick list of the list field with that position in ValueLists.
  void ListClick(int tag);

  QToolButton* btnList = nullptr;
  TDictDataSet* fkDataSet = nullptr;
  // The list-type fields, by name, in the order of the dataset.
  std::vector<std::pair<std::string, TEditField*>> ValueLists;
  std::string FkTableName;
  TLayerTrackType TrackType = lttUnknown;

 private:
  std::unique_ptr<TDictDataSet> fQuery;
  QMenu* fListMenu = nullptr;

  void Reset_List_Button();
  void Add_List_Field(TEditField& field);
  void Attach_Handlers();
};
