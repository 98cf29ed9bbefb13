#pragma once

#include <string>
#include <vector>

#include "database_tools/ui/abstract_db_bob.h"

class TClientDataSet;
class TDbQuery;

// The frame of a track table (Interval, TmInterval, IText, Point, PText):
// the kind's wide in-memory table of the current borehole, one value
// column per visible track name. The saved column layout is applied once
// per project; afterwards only columns for new track names are added, at
// the right end. The frame leads to the track-name editor of its kind and
// owns none of its datasets.
class TdbMultiBob : public TAbstractDbBob {
  Q_OBJECT
 public:
  explicit TdbMultiBob(QWidget* parent = nullptr);
  ~TdbMultiBob() override;

  void SetTableName(const std::string& value);
  TDbQuery* NamesTable() const { return fNamesTable; }
  void SetNamesTable(TDbQuery* value) { fNamesTable = value; }
  TClientDataSet* TrackData() const { return fTrackData; }
  // The table name and the names dataset must be set first (EDbError
  // otherwise). Shows the table's stored depth reference.
  void SetDataSet(TClientDataSet* value);

  // Only over an open dataset with fields; a failure keeps the columns.
  void CreateGridColumns(bool Reset) override;
  // Every track name is made visible again before the columns are rebuilt
  // from the dataset.
  void ResetTabColumns() override;
  // Reads the current borehole's wide table again.
  void RefreshDataset() override;
  // The track-name editor; afterwards the tracks keep the widths and order
  // they had, starting where the first of them stood, new names after them.
  void ShowNameDlg() override;
  // A column for every visible track name that has none yet.
  void AddNameColumns();

  QAction* mmiShowNameDlg = nullptr;

 protected:
  bool Has_DataSet() const override;
  void Add_All_Field_Columns(std::vector<TDbGridColumn>& columns) override;
  bool Add_Named_Field_Column(std::vector<TDbGridColumn>& columns, const std::string& field_name) override;

 private:
  TDbQuery* fNamesTable = nullptr;
  TClientDataSet* fTrackData = nullptr;
  std::string fProject;  // the project whose saved layout the columns follow
  class Tdm* fListenerOwner = nullptr;
  int fListenerKey = 0;
  void Follow_Track_Table();

  // The grid's widths and hidden columns go back into the column list
  // before it is changed, so that the change keeps them.
  std::vector<TDbGridColumn> Current_Columns() const;
  void Show_Columns(std::vector<TDbGridColumn> columns);
};
