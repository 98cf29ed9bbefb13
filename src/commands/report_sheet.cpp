#include "commands/report_sheet.h"

#include "core/zardoz.h"

TReport_Sheet::TReport_Sheet() : m_sheet(std::make_unique<TSuperGrid>(Generic_Personality)) {
  // The options form's report sheet starts as 100 columns by 100 rows.
  m_sheet->Clear(100, 100);
}

void TReport_Sheet::XML_Save(const std::string& file_name) {
  if (file_name.empty()) {
    Zardoz_Show_Line("No datasheet output file is named (GENERAL DATASHEET_OUTPUT); the listing is not saved.");
    return;
  }
  m_sheet->XML_Save(file_name, false);
}
