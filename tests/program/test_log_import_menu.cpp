// Log files imported from the Borehole Manager's Import menu as a user does
// it: with a borehole current in the list, Fugro CPT > Lithology and
// Colog to P-Data open their option forms, and Execute replaces that
// borehole's rows; the other borehole keeps its own.

#include <QAction>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_services.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "core/db/db_query.h"
#include "program/program_harness.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// Runs two log imports from the menu against a small project database and compares the stored rows
// with exact text. Two boreholes are inserted and P2 is made current; P1 holds a point sample that
// must survive, which shows that an import touches the current borehole alone. For each import the
// log file is written and its settings are stored before run_from_menu, and the rows are then read
// back through SQL.
class LogImportMenu : public ProgramTest {};

// Joins each record's fields with a bar in the order of the SELECT, such as "Silt|1.5|3|-1.5".
// Rows keep the query's order, so callers need an ORDER BY to compare them; no records give an
// empty vector.
std::vector<std::string> Log_Rows(const std::string& sql) {
  TDbQuery query(dm->ADOConnection1);
  query.SetSQL(sql);
  query.Open();
  std::vector<std::string> rows;
  for (; !query.Eof(); query.Next()) {
    std::string row;
    for (int i = 0; i < query.FieldCount(); ++i) row += (i ? "|" : "") + query.Fields(i).AsString();
    rows.push_back(row);
  }
  return rows;
}

TEST_F(LogImportMenu, cpt_and_colog_items_import_into_the_current_borehole) {
  open_window();
  const fs::path project = GlobalObj->project_folder();
  Use_Local_Metres();
  Insert_Vertical_Hole("P1", 0, 0, 100, 100, 30);
  Insert_Vertical_Hole("P2", 5, 5, 90, 90, 30);
  // The type goes in first because the sample below refers to it by name.
  dm->ADOConnection1.Execute(
      "INSERT INTO [PointType] ([PointTypeId], [Name], [SortOrder], [Visible]) VALUES (5, 'Tip', 1, 1)");
  Insert_Point_Sample("P1", "Tip", 4, 44);
  dm->OpenDatabase();
  Command_Services().Go_To_Borehole(dm->GetBoreholeByName("P2"));
  // Guards the premise of the test: both imports write to the current borehole.
  ASSERT_EQ(GetVarString("GENERAL", "BOREHOLE_NAME", ""), "P2");

  ov_test::write_file(project / "cpt.out",
                      "Date: 1\r\nJob: 2\r\nCPT: 3\r\n1.0 2 0 0 0 Gravel\r\n2.0 2 0 0 0 Silt\r\n3.0 2 0 0 0 Silt\r\n");
  SetVarFileName("FUGRO2LITH", "FILE_NAME", (project / "cpt.out").string());
  SetVarInt("FUGRO2LITH", "STARTING_ROW", 3);
  ASSERT_NE(run_from_menu(fugro_2_lith_command), nullptr);
  // Samples at 1.0 (Gravel) and 2.0 (Silt) meet halfway at 1.5, and the two Silt rows become one
  // interval down to 3.
  EXPECT_EQ(Log_Rows("SELECT T.[Name], L.[Depth1], L.[Depth2], L.[Z1] FROM ([Lithology] L INNER JOIN [LithType] T ON "
                 "L.[LithTypeId] = T.[LithTypeId]) INNER JOIN [Location] B ON L.[BhId] = B.[BhId] WHERE B.[Name] = "
                 "'P2' ORDER BY 2"),
            (std::vector<std::string>{"Gravel|0|1.5|0", "Silt|1.5|3|-1.5"}));

  ov_test::write_file(project / "log.txt", "7.5 1.25 \r\n");
  SetVarFileName("COLOG_IMPORT", "INPUT_FILE", (project / "log.txt").string());
  // The file has no heading, so its single line must be read as data.
  SetVarInt("COLOG_IMPORT", "HEADER_LINES", 0);
  ASSERT_NE(run_from_menu(colog_2_pdata_command), nullptr);
  // There is no WHERE clause, so P1's row is compared too and has to be unchanged.
  EXPECT_EQ(Log_Rows("SELECT B.[Name], P.[Depth], P.[Value], P.[Z] FROM [Point] P INNER JOIN [Location] B ON P.[BhId] = "
                 "B.[BhId] ORDER BY 1"),
            (std::vector<std::string>{"P1|4|44|96", "P2|7.5|1.25|-7.5"}));
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
}

}  // namespace
}  // namespace ov_program
