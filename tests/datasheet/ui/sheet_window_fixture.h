#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

#include "datasheet/datasheet_fixture.h"

namespace ov_test {

// Runs the action on the modal dialog that the next call opens.
inline void on_next_modal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

// A small sheet file in the project: Lithology (a pick list), Depth (text),
// Colour and Notes, three data rows.
class SheetWindowTest : public DatasheetTest {
 protected:
  std::string sheet_file;

  void SetUp() override {
    DatasheetTest::SetUp();
    write_file(tables / "Pik_Lithology.txt", "A:first\nS:sand\nA:second\nB:other\n");
    sheet_file = (project / "Wells.ovDat").string();
    TSuperGrid sheet(Generic_Personality);
    sheet.Define_Column(2, "Lithology", ctPicklist, Units_Undefined);
    sheet.Define_Column(3, "Depth", ctZValue, Linear_Meters);
    sheet.Define_Column(4, "Colour", ctColor, Units_Undefined);
    sheet.Define_Column(5, "Notes");
    const char* rows[][4] = {{"A", "10.5", "255", "clay"}, {"S", "12", "", "wet"}, {"B", "1,234.5", "-5", "dry"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
    sheet.Notes = "Field notes";
    sheet.XML_Save(sheet_file, false);
  }
};

}  // namespace ov_test
