#include "import_export/commands/import_questions.h"

#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/external_db/table_import.h"

bool Existing_Data_Setting_Valid() {
  const int value = GetVarInt("BM_EXCHANGE", "EXISTING_DATA", 0);
  if (value >= 0 && value <= 2) return true;
  ShowError("Import", "BM_EXCHANGE EXISTING_DATA is " + std::to_string(value) +
                          "; it must be 0 (skip the rows the project has), 1 (add the file's rows) or 2 (replace "
                          "the project's rows). Nothing was imported.");
  return false;
}

void Import_Questions(TExistingData& existing, std::function<TExistingData(const TExistingGroup&, bool&)>& ask_existing,
                      std::function<bool(std::size_t, const std::vector<std::string>&)>& ask_skip) {
  existing = static_cast<TExistingData>(GetVarInt("BM_EXCHANGE", "EXISTING_DATA", 0));
  if (Zardoz_Get_Batch_Mode()) return;
  ask_existing = Existing_Data_Question(existing);
  ask_skip = [](std::size_t count, const std::vector<std::string>& first) {
    std::string text = std::to_string(count) + (count == 1 ? " row" : " rows") + " of the file cannot be read:";
    for (const std::string& row : first) text += "\n" + row;
    if (count > first.size()) text += "\n...";
    text += "\n\nImport the other rows and leave these out? (No imports nothing.)";
    return AskYesNo("Rows that cannot be read", text, false);
  };
}

TImportOptions Table_Import_Settings() {
  return Table_Import_Options(static_cast<TExistingData>(GetVarInt("BM_EXCHANGE", "EXISTING_DATA", 0)),
                              GetVarBool("BM_EXCHANGE", "SKIP_BAD_ROWS", false));
}
