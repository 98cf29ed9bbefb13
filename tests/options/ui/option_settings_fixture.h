#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/menu_variables.h"
#include "commands/settings_fixture.h"
#include "core/program_variables.h"
#include "options/ui/option_tabs.h"

namespace ov_test {

// The settings of a project on the program's own menu and variable table,
// so that a variable the store lacks takes the table's default as it does
// in the program.
class OptionSettingsTest : public SettingsTest {
 protected:
  void SetUp() override {
    const char* shipped = std::getenv("OV_TABLES");
    ASSERT_NE(shipped, nullptr);
    const std::string table = read_file(std::filesystem::path(shipped) / "menus.txt");
    SettingsTest::SetUp();
    write_table(table);
    Register_Menu_Variable_Table();
  }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets()) delete window;
    SettingsTest::TearDown();
  }
};

// One stored setting of a dialog: how it is read and the value it is set to.
enum class TKind { Bool, Int, Real, Text };
struct TStored {
  const char* section;
  const char* key;
  TKind kind;
  const char* value;
};

inline void Store(const TStored& setting) {
  switch (setting.kind) {
    case TKind::Bool: SetVarBool(setting.section, setting.key, std::string(setting.value) == "1"); break;
    case TKind::Int: SetVarInt(setting.section, setting.key, std::stoi(setting.value)); break;
    case TKind::Real: SetVarFloat(setting.section, setting.key, std::stod(setting.value)); break;
    case TKind::Text: SetVarString(setting.section, setting.key, setting.value); break;
  }
}

// The stored value, read as its kind and written back in the table's form.
inline std::string Read_Back(const TStored& setting) {
  switch (setting.kind) {
    case TKind::Bool: return GetVarBool(setting.section, setting.key, false) ? "1" : "0";
    case TKind::Int: return std::to_string(GetVarInt(setting.section, setting.key, 0));
    case TKind::Real: {
      const double value = GetVarFloat(setting.section, setting.key, 0);
      return std::to_string(value);
    }
    case TKind::Text: return GetVarString(setting.section, setting.key, "");
  }
  return {};
}

inline std::string Expected(const TStored& setting) {
  if (setting.kind == TKind::Real) return std::to_string(std::stod(setting.value));
  return setting.value;
}

// Every text the store holds for the settings, to compare before and after.
inline std::vector<std::string> Stored_Texts(const std::vector<TStored>& settings) {
  std::vector<std::string> texts;
  for (const TStored& setting : settings) texts.push_back(GetVarString(setting.section, setting.key, ""));
  return texts;
}

// "SECTION KEY" of each DEFINE line.
inline std::vector<std::string> Define_Keys(const std::vector<std::string>& lines) {
  std::vector<std::string> keys;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string define, section, key;
    words >> define >> section >> key;
    keys.push_back(section + " " + key);
  }
  return keys;
}

// A press of the left button on the sheet's tab at x (control coordinates),
// through the tab column as the user presses it.
inline void Press_Tab(TPageControl* control, TTabSheet* sheet, int x) {
  auto* tabs = control->findChild<QListWidget*>(QStringLiteral("Tabs"));
  ASSERT_NE(tabs, nullptr);
  const QPoint at = control->Tab_Point(sheet, x);
  ASSERT_GE(at.y(), 0) << sheet->Caption().toStdString();
  QTest::mouseClick(tabs->viewport(), Qt::LeftButton, {}, tabs->viewport()->mapFrom(control, at));
}

// Runs the action on the modal window that the next call opens.
inline void On_Next_Modal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

}  // namespace ov_test
