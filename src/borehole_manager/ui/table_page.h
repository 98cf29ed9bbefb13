#pragma once

#include <memory>
#include <string>

#include "database/ui/abstract_db_bob.h"

// The editor of one borehole table on its page of the Borehole Manager: the
// current borehole's rows of the table, with the columns the data
// dictionary's tab settings give. The frame owns its dataset.
class TDbBob : public TAbstractDbBob {
  Q_OBJECT
 public:
  explicit TDbBob(const std::string& table_name, QWidget* parent = nullptr);
  ~TDbBob() override;

  // Reads the current borehole's rows again.
  void RefreshDataset() override;
  // Posts a pending edit of the page's rows.
  void PostDataSet() override;
  void ShowNameDlg() override {}

 private:
  std::unique_ptr<TDictDataSet> fQuery;
};
