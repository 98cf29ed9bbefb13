#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QTest>
#include <QTimer>
#include <QThread>
#include <QTreeWidget>
#include <filesystem>
#include <map>
#include <vector>

#include "core/program_variables.h"
#include "core/safe_save.h"
#include "database/global_obj.h"
#include "platform/known_folders.h"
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

// The node of a listed file, made current as a click makes it.
bool select_file(TPM_Frame& frame, const std::string& name) {
  frame.initialize_Execute();
  const QList<QTreeWidgetItem*> found =
      frame.Tree->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) return false;
  frame.Tree->setCurrentItem(found.front());
  return true;
}

// Types the text into the next input box and presses OK.
void answer_input_box(const std::string& text) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    box->setTextValue(QString::fromStdString(text));
    box->accept();
    poll->deleteLater();
  });
  poll->start(10);
}

// Every file under the folder with its bytes, names relative to it.
std::map<std::string, std::string> files_under(const fs::path& root) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) found[entry.path().lexically_relative(root).string()] = ov_test::read_file(entry.path());
  return found;
}

// Renaming from the tree: a plain free name in the project folder renames the
// file and the plot's preview picture with it; a taken name, a name reaching
// into another folder and a file gone meanwhile change nothing and say why.
TEST(ProjectManagerFileTest, a_rename_takes_only_a_free_plain_name_and_keeps_the_companions) {
  ov_test::TempFolder root;
  const fs::path project = root / "Project";
  struct TCase {
    std::string typed;
    std::string renamed_to;  // empty: refused, nothing on disk changes
    std::string said;
    TMessageAnswer keep_extension = TMessageAnswer::Yes;
  };
  const std::vector<TCase> cases = {
      {"b.ovgrd", "", "already exists"},
      // The extension put back makes it a taken name.
      {"b", "", "already exists"},
      {"../outside.ovgrd", "", "not a file name"},
      {"sub/inner.ovgrd", "", "not a file name"},
      {"/tmp/elsewhere.ovgrd", "", "not a file name"},
      {"Zo\xC3\xAB's \"best\" grid 2.ovgrd", "Zo\xC3\xAB's \"best\" grid 2.ovgrd", ""},
      {"map.ov2d", "", "already exists", TMessageAnswer::No},
  };
  ASSERT_TRUE(GlobalObj->Set_project_folder((fs::create_directories(project / "System"), project.string())));
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.typed);
    fs::remove_all(root.path());
    fs::create_directories(project / "sub");
    fs::create_directories(project / "System" / "Previews");
    ov_test::write_file(project / "a.ovgrd", "grid a");
    ov_test::write_file(project / "b.ovgrd", "grid b");
    ov_test::write_file(project / "map.ov2d", "plot");
    TPM_Frame frame;
    ASSERT_TRUE(select_file(frame, "a.ovgrd"));
    const auto before = files_under(root.path());
    TProgramEnvironment::Face->answers = {each.keep_extension};
    TProgramEnvironment::Boxes->boxes.clear();
    answer_input_box(each.typed);
    frame.Action("rename_file_")->trigger();
    auto expected = before;
    if (!each.renamed_to.empty()) {
      expected.erase("Project/a.ovgrd");
      expected["Project/" + each.renamed_to] = "grid a";
    }
    EXPECT_EQ(files_under(root.path()), expected);
    if (!each.said.empty()) EXPECT_TRUE(TProgramEnvironment::Boxes->saw(each.said));
  }

  // A plot takes its preview picture along.
  ov_test::write_file(project / "System" / "Previews" / "map.ov2d.preview.jpg", "picture");
  TPM_Frame frame;
  ASSERT_TRUE(select_file(frame, "map.ov2d"));
  answer_input_box("new map.ov2d");
  frame.Action("rename_file_")->trigger();
  EXPECT_EQ(ov_test::read_file(project / "new map.ov2d"), "plot");
  EXPECT_EQ(ov_test::read_file(project / "System" / "Previews" / "new map.ov2d.preview.jpg"), "picture");
  EXPECT_FALSE(fs::exists(project / "System" / "Previews" / "map.ov2d.preview.jpg"));

  // A file removed by another program after it was listed.
  ASSERT_TRUE(select_file(frame, "a.ovgrd"));
  fs::remove(project / "a.ovgrd");
  TProgramEnvironment::Boxes->boxes.clear();
  answer_input_box("c.ovgrd");
  frame.Action("rename_file_")->trigger();
  EXPECT_FALSE(fs::exists(project / "c.ovgrd"));
  EXPECT_TRUE(TProgramEnvironment::Boxes->saw("Unable to rename"));
  ASSERT_TRUE(GlobalObj->Set_project_folder(TProgramEnvironment::Project.string()));
}

// Deleting from the tree asks first, moves to the trash only the file it
// names (with the plot's preview picture when it says so) and says when the
// file cannot be moved.
TEST(ProjectManagerFileTest, a_delete_asks_first_and_moves_only_what_it_names_to_the_trash) {
  ov_test::TempFolder root;
  const fs::path project = root / "Project";
  fs::create_directories(project / "System" / "Previews");
  ov_test::write_file(project / "a.ovgrd", "grid a");
  ov_test::write_file(project / "b.ovgrd", "grid b");
  ov_test::write_file(project / "map.ov2d", "plot");
  ov_test::write_file(project / "System" / "Previews" / "map.ov2d.preview.jpg", "picture");
  ASSERT_TRUE(GlobalObj->Set_project_folder(project.string()));
  const fs::path trash = platform::Local_App_Data_Folder() / "Trash" / "files";
  auto& face = *TProgramEnvironment::Face;
  TPM_Frame frame;

  // No: nothing moves.
  ASSERT_TRUE(select_file(frame, "a.ovgrd"));
  face.requests.clear();
  face.answers = {TMessageAnswer::No};
  frame.Action("delete_file_")->trigger();
  EXPECT_TRUE(face.saw("Move the file \"a.ovgrd\" to the trash?"));
  EXPECT_EQ(ov_test::read_file(project / "a.ovgrd"), "grid a");

  // The Delete key asks the same; Yes moves that file only.
  ASSERT_TRUE(select_file(frame, "a.ovgrd"));
  face.requests.clear();
  face.answers = {TMessageAnswer::Yes};
  QTest::keyClick(frame.Tree, Qt::Key_Delete);
  EXPECT_EQ(face.requests.size(), 1u);
  EXPECT_FALSE(fs::exists(project / "a.ovgrd"));
  EXPECT_EQ(ov_test::read_file(trash / "a.ovgrd"), "grid a");
  EXPECT_EQ(ov_test::read_file(project / "b.ovgrd"), "grid b");

  // A plot goes with its preview picture, as the question says.
  ASSERT_TRUE(select_file(frame, "map.ov2d"));
  face.requests.clear();
  face.answers = {TMessageAnswer::Yes};
  frame.Action("delete_file_")->trigger();
  EXPECT_TRUE(face.saw("Move the file \"map.ov2d\" and its preview picture to the trash?"));
  EXPECT_FALSE(fs::exists(project / "map.ov2d"));
  EXPECT_FALSE(fs::exists(project / "System" / "Previews" / "map.ov2d.preview.jpg"));
  EXPECT_EQ(ov_test::read_file(trash / "map.ov2d.preview.jpg"), "picture");

  // Gone meanwhile: said, not reported as done.
  ASSERT_TRUE(select_file(frame, "b.ovgrd"));
  fs::remove(project / "b.ovgrd");
  TProgramEnvironment::Boxes->boxes.clear();
  face.answers = {TMessageAnswer::Yes};
  frame.Action("delete_file_")->trigger();
  EXPECT_TRUE(TProgramEnvironment::Boxes->saw("Unable to move"));
  ASSERT_TRUE(GlobalObj->Set_project_folder(TProgramEnvironment::Project.string()));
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
