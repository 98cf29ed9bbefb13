#include "borehole_manager/ui/table_page.h"

#include "database/dict_data.h"
#include "database/dm.h"
#include "database/edit_fields.h"
#include "database/ui/db_grid_model.h"

TDbBob::TDbBob(const std::string& table_name, QWidget* parent) : TAbstractDbBob(parent) {
  setObjectName(QString::fromStdString("bob" + table_name));
  fTableName = table_name;
  fQuery = dmDict->CreateDataSet(table_name, dm->ADOConnection1, [](TDbQuery& d) { dm->DataSetAfterInsert(d); });
  dmDict->CreatePersistentFields(table_name, *fQuery);
  fDataSet = fQuery.get();
  CreateGridColumns(false);
}

TDbBob::~TDbBob() = default;

void TDbBob::RefreshDataset() {
  PostDataSet();
  fQuery->Close();
  if (dm && dm->Connected()) {
    // A borehole table's query has the parameter BhId; others show every row.
    if (!fQuery->Parameters().empty()) fQuery->ParamByName("BhId").Value = TDbValue::Integer(dm->current_log());
    fQuery->Open();
  }
  Model().SetDataSet(fQuery.get());
  Reload_Grid();
}

void TDbBob::PostDataSet() {
  if (fQuery->State() == TDataSetState::dsEdit || fQuery->State() == TDataSetState::dsInsert) dm->PostDataSet(*fQuery);
}
