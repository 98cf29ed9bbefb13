#pragma once

#include <string>
#include <vector>

#include "commands/command_services.h"
#include "commands/menu_value_nodes.h"

namespace ov_test {

// The Utilities datasheet as the option dialogs' column lists see it: data
// columns with these titles, from column 2 on. The hooks are put back when
// the fixture ends.
class TUtilitiesColumns : public IDatasheetColumns {
 public:
  explicit TUtilitiesColumns(std::vector<std::string> titles) : m_titles(std::move(titles)) {
    TCommandServices& services = Command_Services();
    m_sheet = services.Utilities_Datasheet;
    m_columns = services.Datasheet_Columns;
    // The dialogs hand the sheet back to the column hook only; any address
    // other than null stands for it.
    services.Utilities_Datasheet = [this] { return reinterpret_cast<TSuperGrid*>(this); };
    services.Datasheet_Columns = [this](TSuperGrid*) -> const IDatasheetColumns* { return this; };
  }
  ~TUtilitiesColumns() override {
    Command_Services().Utilities_Datasheet = m_sheet;
    Command_Services().Datasheet_Columns = m_columns;
  }
  int Column_Count() const override { return static_cast<int>(m_titles.size()) + 2; }
  std::string Column_Title(int column) const override { return m_titles.at(column - 2); }

 private:
  std::vector<std::string> m_titles;
  decltype(TCommandServices::Utilities_Datasheet) m_sheet;
  decltype(TCommandServices::Datasheet_Columns) m_columns;
};

}  // namespace ov_test
