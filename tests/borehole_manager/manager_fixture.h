/*
 * Gives a test the sample project open on one database provider, together with its data
 * dictionary. Set-up puts one copy of the shipped dictionary in a master folder and one in the
 * project's System folder, and opens the second with the first as its Config_Folder.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/dict_data.h"
#include "database/dict_fixture.h"
#include "database/project_db_fixture.h"

namespace ov_test {

// The sample project open on one provider with its data dictionary.
class ManagerProjectTest : public ProjectDbTest {
 protected:
  TSampleProject sample;

  void SetUp() override {
    ProjectDbTest::SetUp();
    // A skip in the base set-up only leaves that function, so it has to be asked for here.
    if (IsSkipped()) return;
    const std::filesystem::path master = environment->root() / "master";
    Copy_Dictionary(Shipped_Dictionary(), master);
    Copy_Dictionary(Shipped_Dictionary(), project / "System");
    dmDict = TdmDict::CreateMstr();
    dmDict->Config_Folder = master.string();
    dmDict->OpenDictionary((project / "System").string());
    sample = Open_Sample();
  }
  void TearDown() override {
    dmDict.reset();
    ProjectDbTest::TearDown();
  }

  // "name|enabled" of every borehole by name, enabled as 1 or 0.
  std::vector<std::string> Flags() {
    std::vector<std::string> rows;
    for (const std::string& row : Rows("SELECT [Name], [Enabled] FROM [Location] ORDER BY [Name]")) {
      const size_t bar = row.find('|');
      const std::string value = row.substr(bar + 1);
      // Providers spell a true flag differently: "B-1|-1" and "B-1|True" both become "B-1|1", and
      // other values give 0.
      const bool on = value == "1" || value == "-1" || value == "True" || value == "true";
      rows.push_back(row.substr(0, bar + 1) + (on ? "1" : "0"));
    }
    return rows;
  }
};

}  // namespace ov_test
