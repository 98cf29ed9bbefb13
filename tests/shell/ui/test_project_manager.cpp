#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <filesystem>
#include <vector>

#include "core/program_variables.h"
#include "core/safe_save.h"
#include "database/global_obj.h"
#include "shell/dir_mon.h"
#include "shell/ui/program_fixture.h"
#include "shell/ui/project_manager.h"

namespace {

namespace fs = std::filesystem;
using ov_test::TProgramEnvironment;

std::vector<std::string> children(const QTreeWidgetItem* node) {
  std::vector<std::string> names;
  for (int k = 0; node && k < node->childCount(); ++k) names.push_back(node->child(k)->text(0).toStdString());
  return names;
}

class ProjectManagerTest : public ::testing::Test {
 protected:
  fs::path folder = TProgramEnvironment::Project;

  void SetUp() override {
    if (fs::path(GlobalObj->project_folder()) != folder) {
      ASSERT_TRUE(GlobalObj->Set_project_folder(folder.string()));
    }
    for (const char* name : {"a.ovgrd", "C.OvGrd", "wells.ovdat", "run.ocl", "notes.txt"})
      ov_test::write_file(folder / name, "x");
  }
  void TearDown() override {
    for (const char* name : {"a.ovgrd", "C.OvGrd", "b.ovgrd", "wells.ovdat", "run.ocl", "notes.txt", "d.ovgrd",
                             "renamed.ovgrd", "renamed.Ov2D", "project.ldb"})
      fs::remove(folder / name);
    ov_test::close_windows();
  }
};

TEST_F(ProjectManagerTest, the_tree_lists_the_project_files_by_group_with_their_counts) {
  TPM_Frame frame;
  frame.initialize_Execute();
  QTreeWidgetItem* grids = frame.Group_Node("Grid Models");
  ASSERT_NE(grids, nullptr);
  EXPECT_EQ(grids->text(0).toStdString(), "Grid Models (2 Files)");
  EXPECT_EQ(children(grids), (std::vector<std::string>{"a.ovgrd", "C.OvGrd"}));
  EXPECT_EQ(frame.Group_Node("Datasheet Files")->text(0).toStdString(), "Datasheet Files (1 File)");
  EXPECT_EQ(frame.Group_Node("OCL Files")->text(0).toStdString(), "OCL Files (1 File)");
  EXPECT_EQ(frame.Group_Node("LAS Files")->text(0).toStdString(), "LAS Files (0 Files)");
  // Roots: the project tables, the nine file groups, the system tables.
  ASSERT_EQ(frame.Tree->topLevelItemCount(), 11);
  EXPECT_EQ(frame.Tree->topLevelItem(0)->text(0).toStdString(), "Project Tables");
  EXPECT_EQ(frame.Tree->topLevelItem(10)->text(0).toStdString(), "System Tables");
}

TEST_F(ProjectManagerTest, the_tree_follows_files_created_renamed_and_deleted_on_disk) {
  TPM_Frame frame;
  frame.initialize_Execute();
  ASSERT_NE(frame.DirMon, nullptr);
  ASSERT_TRUE(frame.DirMon->Active());
  QTreeWidgetItem* grids = frame.Group_Node("Grid Models");

  ov_test::write_file(folder / "b.ovgrd", "x");
  ov_test::write_file(folder / "project.ldb", "lock");
  EXPECT_TRUE(ov_test::wait_until([&] { return grids->childCount() == 3; }, 3000));
  // Sorted in, ignoring case, and counted.
  EXPECT_EQ(children(grids), (std::vector<std::string>{"a.ovgrd", "b.ovgrd", "C.OvGrd"}));
  EXPECT_EQ(grids->text(0).toStdString(), "Grid Models (3 Files)");

  fs::rename(folder / "a.ovgrd", folder / "renamed.ovgrd");
  EXPECT_TRUE(ov_test::wait_until([&] { return children(grids) == (std::vector<std::string>{"b.ovgrd", "C.OvGrd", "renamed.ovgrd"}); }, 3000));
  EXPECT_EQ(grids->text(0).toStdString(), "Grid Models (3 Files)");
  fs::remove(folder / "b.ovgrd");
  EXPECT_TRUE(ov_test::wait_until([&] { return children(grids) == (std::vector<std::string>{"C.OvGrd", "renamed.ovgrd"}); }, 3000));
  EXPECT_EQ(grids->text(0).toStdString(), "Grid Models (2 Files)");

  // The program saves through a hidden temporary file renamed over the
  // target: a new file is listed once, a file saved again is not repeated.
  Save_File_Safely((folder / "d.ovgrd").string(), "x");
  EXPECT_TRUE(ov_test::wait_until([&] { return children(grids) == (std::vector<std::string>{"C.OvGrd", "d.ovgrd", "renamed.ovgrd"}); }, 3000));
  Save_File_Safely((folder / "C.OvGrd").string(), "y");
  ov_test::write_file(folder / "b.ovgrd", "x");
  EXPECT_TRUE(ov_test::wait_until([&] { return grids->childCount() == 4; }, 3000));
  EXPECT_EQ(children(grids), (std::vector<std::string>{"b.ovgrd", "C.OvGrd", "d.ovgrd", "renamed.ovgrd"}));
  EXPECT_EQ(grids->text(0).toStdString(), "Grid Models (4 Files)");

  // Renamed to another kind, it moves to that kind's group.
  QTreeWidgetItem* plots = frame.Group_Node("2-D Diagrams");
  fs::rename(folder / "renamed.ovgrd", folder / "renamed.Ov2D");
  EXPECT_TRUE(ov_test::wait_until([&] { return plots->childCount() == 1; }, 3000));
  EXPECT_EQ(children(grids), (std::vector<std::string>{"b.ovgrd", "C.OvGrd", "d.ovgrd"}));
  EXPECT_EQ(children(plots), (std::vector<std::string>{"renamed.Ov2D"}));
  EXPECT_EQ(grids->text(0).toStdString(), "Grid Models (3 Files)");
  EXPECT_EQ(plots->text(0).toStdString(), "2-D Diagrams (1 File)");

  // A refresh counts again.
  frame.initialize_Execute();
  EXPECT_EQ(frame.Group_Node("Grid Models")->text(0).toStdString(), "Grid Models (3 Files)");
}

TEST(DirMonTest, changes_reach_the_owning_thread_with_names_relative_to_the_folder) {
  ov_test::TempFolder temp;
  fs::create_directories(temp / "sub");
  TDirMon monitor;
  monitor.Set_Path(temp.path().string());
  EXPECT_EQ(monitor.Path(), temp.path().string() + "/");
  // A folder that does not exist keeps the path.
  monitor.Set_Path((temp / "missing").string());
  EXPECT_EQ(monitor.Path(), temp.path().string() + "/");
  monitor.Set_WatchSubtree(true);
  monitor.Set_WatchFilters(Watch_Filter(nfFILE_NAME) | Watch_Filter(nfLAST_WRITE));

  std::vector<std::string> events;
  bool on_ui_thread = true;
  auto note = [&](const std::string& what) {
    on_ui_thread = on_ui_thread && QThread::currentThread() == QCoreApplication::instance()->thread();
    events.push_back(what);
  };
  monitor.OnCreated = [&](TDirMon*, const std::string& name) { note("created " + name); };
  monitor.OnDeleted = [&](TDirMon*, const std::string& name) { note("deleted " + name); };
  monitor.OnRenamed = [&](TDirMon*, const std::string& from, const std::string& to) {
    note("renamed " + from + " " + to);
  };
  monitor.Set_Active(true);
  ASSERT_TRUE(monitor.Active());

  ov_test::write_file(temp / "sub" / "one.txt", "1");
  ASSERT_TRUE(ov_test::wait_until([&] { return !events.empty(); }, 3000));
  EXPECT_EQ(events.front(), "created sub/one.txt");
  fs::rename(temp / "sub" / "one.txt", temp / "two.txt");
  EXPECT_TRUE(ov_test::wait_until([&] { return events.back().rfind("renamed", 0) == 0 || events.back().rfind("created two", 0) == 0; }, 3000));
  EXPECT_EQ(events.back(), "renamed sub/one.txt two.txt");
  fs::remove(temp / "two.txt");
  EXPECT_TRUE(ov_test::wait_until([&] { return events.back() == std::string("deleted two.txt"); }, 3000));
  EXPECT_TRUE(on_ui_thread);

  // Nothing arrives once stopped: a second monitor that still watches the
  // folder has seen the new file by the time the first would have.
  monitor.Set_Active(false);
  const std::size_t count = events.size();
  TDirMon witness;
  witness.Set_Path(temp.path().string());
  witness.Set_WatchFilters(Watch_Filter(nfFILE_NAME) | Watch_Filter(nfLAST_WRITE));
  bool witnessed = false;
  witness.OnCreated = [&](TDirMon*, const std::string& name) { witnessed = witnessed || name == "three.txt"; };
  witness.Set_Active(true);
  ov_test::write_file(temp / "three.txt", "3");
  ASSERT_TRUE(ov_test::wait_until([&] { return witnessed; }, 3000));
  QCoreApplication::processEvents();
  EXPECT_EQ(events.size(), count);
}

}  // namespace
