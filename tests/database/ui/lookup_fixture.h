#pragma once

#include <QListWidget>

#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "database/misc_table_maker.h"
#include "fk_editor_fixture.h"

namespace ov_test {

// The texts of a list's items, and the selected one ("(none)").
inline std::vector<std::string> Items(const QListWidget& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
  return items;
}
inline std::string Selected(const QListWidget& list) {
  const QListWidgetItem* item = list.currentItem();
  return item && item->isSelected() ? item->text().toStdString() : "(none)";
}


// The sample project with a few colour-fill tables: Heat (two rows), Cold
// (one row) and Warm (empty).
class LookupEditorTest : public EditorProjectTest {
 protected:
  // Answers the input boxes in order; an empty queue answers Cancel.
  std::deque<std::string> names;
  std::vector<std::string> asked;

  void SetUp() override {
    EditorProjectTest::SetUp();
    if (IsSkipped()) return;
    Make_Table("Heat", {{0, 10, 255}, {10, 20, 65280}});
    Make_Table("Cold", {{-5, 0, 16711680}});
    Make_Table("Warm", {});
  }

  TDbConnection& Project() { return dm->ADOConnection1; }

  void Make_Table(const std::string& name, const std::vector<std::tuple<double, double, int>>& rows) {
    TMinMaxColor table;
    table.Load(name, &Project());
    table.Open();
    for (const auto& [low, high, colour] : rows) {
      TClientDataSet& data = *table.Dataset();
      data.Append();
      data.FieldByName("MinValue").SetAsFloat(low);
      data.FieldByName("MaxValue").SetAsFloat(high);
      data.FieldByName("Color").SetAsInteger(colour);
      data.Post();
    }
  }

  // The registered colour-fill tables, by name.
  std::vector<std::string> Registered() {
    return Rows("SELECT [TableName] FROM [ProjectTables] WHERE [TableType] = 'MinMaxColor' ORDER BY [TableName]");
  }
  // SortOrder|MinValue|MaxValue|Color of a colour-fill table's stored rows.
  std::vector<std::string> Stored_Rows(const std::string& name) {
    return Rows(
        "SELECT d.[SortOrder], d.[MinValue], d.[MaxValue], d.[Color] FROM [tMinMaxColor] d, [ProjectTables] p "
        "WHERE d.[ProjectTablesId] = p.[ProjectTablesId] AND p.[TableName] = :n ORDER BY d.[SortOrder]",
        {{"n", TDbValue::Text(name)}});
  }

  // An input-box answerer that takes the queue.
  auto Answers() {
    return [this](const std::string& caption, const std::string&, std::string& text) {
      asked.push_back(caption + ": " + text);
      if (names.empty()) return false;
      text = names.front();
      names.pop_front();
      return true;
    };
  }
};

}  // namespace ov_test
