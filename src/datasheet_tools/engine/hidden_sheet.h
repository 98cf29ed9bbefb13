#pragma once

#include "datasheet/super_grid.h"

// Hides the sheet's window while a command fills it, and shows it again
// however the command ends.
class THiddenSheet {
 public:
  explicit THiddenSheet(TSuperGrid& sheet) : m_view(sheet.View()) {
    if (m_view) m_view->Begin_Update();
  }
  ~THiddenSheet() {
    if (m_view) m_view->End_Update();
  }
  THiddenSheet(const THiddenSheet&) = delete;
  THiddenSheet& operator=(const THiddenSheet&) = delete;

 private:
  ISheetView* m_view;
};
