#pragma once

#include "database/new_project_wizard.h"

// The current project's way to the dictionary upgrade, the merge with the
// master dictionary and the structure check of the dictionary module.
class TDictionaryUpgrade : public IDictionaryUpgrade {
 public:
  void FixTablesForUnicode(TdmDict& dictionary, const std::string& folder, const std::string& master) override;
  void UpdateDictionary(TdmDict& dictionary, const std::string& master) override;
  // The plain report lines are appended to report.
  void CheckDb(TdmDict& dictionary, TDbConnection& connection, std::vector<std::string>& report) override;
};
