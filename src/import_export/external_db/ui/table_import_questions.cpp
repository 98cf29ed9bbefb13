#include "import_export/external_db/ui/table_import_questions.h"

#include "core/message_boxes.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/external_db/ado_import_table.h"
#include "import_export/external_db/table_import_text.h"

TImportOptions Window_Table_Import_Options(TExistingData existing, bool skip_bad_rows) {
  TImportOptions options = Table_Import_Options(existing, skip_bad_rows);
  options.Ask_Existing_Data = [existing, groups = Existing_Data_Question(existing)](const TExistingGroup& group, bool& for_all) {
    if (Same_Name(group.Group, "Location") && Borehole_Overwrite_Asker()) {
      switch (Borehole_Overwrite_Asker()(group.Borehole, for_all)) {
        case 1:
          return TExistingData::Create;
        case 3:
          return TExistingData::Replace;
        default:
          return TExistingData::Skip;
      }
    }
    return groups ? groups(group, for_all) : existing;
  };
  options.Ask_Skip_Bad_Rows = [](std::size_t count, const std::vector<std::string>& first) {
    std::string text = std::to_string(count) + (count == 1 ? " row" : " rows") + " cannot be read:";
    for (const std::string& row : first) text += "\n" + row;
    if (count > first.size()) text += "\n...";
    text += "\n\nImport the other rows and leave these out? (No imports nothing.)";
    return AskYesNo("Rows that cannot be read", text, false);
  };
  return options;
}
