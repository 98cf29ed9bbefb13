#pragma once

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "datasheet/super_grid.h"

// A listing of a tool, made in a datasheet of its own and handed to the
// command layer as a table report: the options form shows it in its
// datasheet tab, a script run saves it under GENERAL DATASHEET_OUTPUT.
class TReport_Sheet : public IReportGrid {
 public:
  TReport_Sheet();
  void XML_Save(const std::string& file_name) override;
  bool Holds_No_Row() const override { return !Sheet_Has_Data_Row(*m_sheet); }
  TSuperGrid& Sheet() { return *m_sheet; }

 private:
  std::unique_ptr<TSuperGrid> m_sheet;
};
