/*
 * Hands the upgrade, merge and check calls on to the dictionary module; CheckDb alone adapts an
 * argument, wrapping the caller's vector in a TLst.
 */
#include "database/dictionary_upgrade.h"

#include "core/html_message.h"
#include "database/dict_data.h"

void TDictionaryUpgrade::FixTablesForUnicode(TdmDict& dictionary, const std::string& folder,
                                             const std::string& master) {
  dictionary.FixTablesForUnicode(folder, master);
}

void TDictionaryUpgrade::UpdateDictionary(TdmDict& dictionary, const std::string& master) {
  dictionary.UpdateDictionary(master);
}

void TDictionaryUpgrade::CheckDb(TdmDict& dictionary, TDbConnection& connection, std::vector<std::string>& report) {
  TLst list;
  // Points at the caller's vector, so no lines need copying back.
  list.Lst = &report;
  dictionary.CheckDb(connection, &list);
}
