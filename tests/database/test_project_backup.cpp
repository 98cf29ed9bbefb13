/*
 * Runs project backup, restore and archive end to end on a real project folder "Site" and judges
 * them by file bytes, zip entries, database values and messages. ProjectBackupTest makes the
 * project in batch mode, where nobody can be asked; ProjectBackupWindowTest then switches batch
 * mode off and answers questions from a queue. Helpers read folders and zips into maps from name
 * to bytes, so that whole states can be compared, and edited_backup turns a genuine backup into an
 * altered one. The export, question and password callbacks are plain functions that share
 * namespace variables with the tests, so a test fills these before it calls the engine, and the
 * teardowns remove the hooks.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "core/zardoz.h"
#include "database_tools/commands/database_commands.h"
#include "database/global_obj.h"
#include "database/new_project_wizard.h"
#include "database/project_questions.h"
#include "platform/atomic_file.h"
#include "platform/zip_archive.h"
#include "project_fixture.h"

namespace {

namespace fs = std::filesystem;
using ov_test::read_file;
using ov_test::write_file;

// Entry name -> bytes of a zip file.
std::map<std::string, std::string> zip_contents(const fs::path& zip_file) {
  // Opened without a password, so a protected archive makes this function throw; the password test
  // relies on that.
  platform::TZipReader reader(zip_file.string());
  std::map<std::string, std::string> contents;
  for (std::size_t i = 0; i < reader.Entries().size(); ++i) contents[reader.Entries()[i].Name] = reader.Read(i);
  return contents;
}

// Takes the folder's own files and does not descend into subfolders. The folder must exist,
// because directory_iterator throws otherwise. Tests use the size of the map as a file count, and
// two maps are equal only when both names and bytes match.
std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& item : fs::directory_iterator(folder))
    if (item.is_regular_file()) files[item.path().filename().string()] = read_file(item.path());
  return files;
}

// A small project "Site" created by a script run, with one value in its
// database and one in its settings.
class ProjectBackupTest : public ::testing::Test {
 protected:
  ov_test::TProgramModules program;
  // Members are initialised in the order they are declared, so program has to stay above this one:
  // its root is read here.
  fs::path site = program.root() / "Site";

  // The two markers, State in the database and METHOD in the settings, let later tests tell
  // restored content ("backed up", "Kriging") from content changed after the backup ("changed",
  // "Triangulation").
  void SetUp() override {
    DNA->Set_Batch_Mode(true);
    ASSERT_TRUE(GlobalObj->Set_project_folder(site.string())) << program.all_messages();
    dm->SetProjInfoVal("Notes", "State", "backed up");
    SetVarString("GRID", "METHOD", "Kriging");
    // Puts METHOD on disk as well, so that a test reading the bytes of Menus.Ini starts from a
    // file that holds Kriging.
    Project_INI->UpdateFile();
  }
  // The export hook and the cancel flag outlive the fixture. write_exchange_file can raise the
  // flag, and without this reset a cancelled export would carry over into the next test.
  void TearDown() override {
    Set_Exchange_Export(nullptr);
    Zardoz_Cancelled = false;
  }
  // Checks that the project is open and working after an operation on its files: the database is
  // connected, the dictionary points at System (with a trailing slash) and the settings object is
  // bound to Menus.Ini. The ASSERT guards the dereference below it; on failure it leaves this
  // helper only, and the calling test goes on.
  void Expect_Project_Usable() {
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(dmDict->CurrentPath(), (site / "System").string() + "/");
    ASSERT_TRUE(Project_INI);
    EXPECT_EQ(Project_INI->FileName(), site / "System" / "Menus.Ini");
  }
};

TEST_F(ProjectBackupTest, a_backup_restores_the_dictionary_settings_and_database_byte_for_byte) {
  // Taken before the first backup, as the reference for the zip's entries and later for the
  // restored folder.
  const auto system_before = folder_files(site / "System");
  // The result is the answer to the backup question: 6 for yes, 7 for no and, in the window test,
  // 2 for cancel. The argument says whether to ask; with false the result is 6 straight away.
  EXPECT_EQ(GlobalObj->BackupDatabase(true), 7);  // a script is not asked, and declines
  EXPECT_FALSE(fs::exists(site / "Backup" / "Site000.zip"));
  EXPECT_EQ(GlobalObj->BackupDatabase(false), 6);
  // A second backup takes the next number instead of overwriting the first, which gives
  // Site000.zip and then Site001.zip.
  EXPECT_EQ(GlobalObj->BackupDatabase(false), 6);
  EXPECT_TRUE(fs::exists(site / "Backup" / "Site001.zip"));
  const fs::path zip = site / "Backup" / "Site000.zip";

  const auto entries = zip_contents(zip);
  for (const auto& [name, bytes] : system_before) {
    if (name == "dictionary.txt") continue;  // marks the open dictionary, not part of it
    SCOPED_TRACE(name);
    // An ASSERT, because at() on the next line would throw for a missing entry and end the test
    // without naming the file.
    ASSERT_EQ(entries.count("System/" + name), 1u);
    EXPECT_EQ(entries.at("System/" + name), bytes);
  }
  ASSERT_EQ(entries.count("Site.sqlite"), 1u);
  // The header is 15 visible characters and a zero byte. The explicit length of 16 keeps that zero
  // in the expected string, which would otherwise stop at 15 characters and never match.
  EXPECT_EQ(entries.at("Site.sqlite").substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(folder_files(site / "Backup").size(), 2u);  // the compacted copy is gone

  // Everything changes after the backup, a dictionary file even breaks.
  dm->SetProjInfoVal("Notes", "State", "changed");
  SetVarString("GRID", "METHOD", "Triangulation");
  // This is no longer XML, so the restore has to succeed from a project whose own dictionary
  // cannot be read.
  write_file(site / "System" / "TabColumn.xml", "broken");

  ASSERT_TRUE(GlobalObj->RestoreDatabase(zip.string())) << program.all_messages();
  Expect_Project_Usable();
  for (const auto& [name, bytes] : system_before) {
    if (name == "dictionary.txt") continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(read_file(site / "System" / name), bytes);
  }
  EXPECT_EQ(dm->GetProjInfoVal("Notes", "State", ""), "backed up");
  // Asked of the running program and not of the file: the restored settings must have been loaded
  // again, not merely written to disk.
  EXPECT_EQ(GetVarString("GRID", "METHOD", ""), "Kriging");
  EXPECT_EQ(folder_files(site / "Backup").size(), 2u);  // no extracted file left behind
}

// The dialog preselects the last entry, which must be the newest backup also
// once the numbers grow a digit.
std::vector<std::string> offered_backups;
// Stands in for the dialog: it records what was offered and picks the last name. The empty list is
// turned away first because back() on an empty vector is undefined.
bool choose_last_backup(const std::vector<std::string>& files, std::string& chosen) {
  offered_backups = files;
  if (files.empty()) return false;
  chosen = files.back();
  return true;
}

TEST_F(ProjectBackupTest, backups_are_offered_by_number_with_the_newest_last) {
  fs::create_directories(site / "Backup");
  // In plain text order Site10000.zip would come before Site999.zip, and Site999.zip would pass
  // for the newest. The names also differ in the case of prefix and extension, which must not keep
  // a backup off the list.
  for (const char* name : {"Site1000.zip", "Site999.zip", "Site002.zip", "Site10000.zip", "site1001.ZIP"})
    write_file(site / "Backup" / name, "zip");
  // Carries another project's name, so it must not be offered for Site.
  write_file(site / "Backup" / "Other000.zip", "zip");
  Set_Choose_Backup_Dialog(&choose_last_backup);
  const std::string chosen = GlobalObj->Choose_Backup_File();
  // Taken out here because the fixture's teardown does not reset this hook.
  Set_Choose_Backup_Dialog(nullptr);
  EXPECT_EQ(offered_backups, (std::vector<std::string>{"Site002.zip", "Site999.zip", "Site1000.zip", "site1001.ZIP",
                                                       "Site10000.zip"}));
  EXPECT_EQ(fs::path(chosen), site / "Backup" / "Site10000.zip");
}

TEST_F(ProjectBackupTest, a_closed_project_folder_is_backed_up_by_its_files) {
  const fs::path other = program.root() / "Other";
  // Opening Site right afterwards closes Other again, so the backup below works on a project that
  // is not the open one.
  ASSERT_TRUE(GlobalObj->Set_project_folder(other.string()));
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string()));
  EXPECT_EQ(GlobalObj->BackupDatabase(other.string(), false), 6);
  const auto entries = zip_contents(other / "Backup" / "Other000.zip");
  // A closed database goes into the zip as the file it is, so it can be compared byte for byte.
  // For the open project a compacted copy is packed, and the first test therefore checks just the
  // header.
  EXPECT_EQ(entries.at("Other.sqlite"), read_file(other / "Other.sqlite"));
  EXPECT_EQ(entries.at("System/Menus.Ini"), read_file(other / "System" / "Menus.Ini"));
  EXPECT_EQ(entries.at("System/Key.xml"), read_file(other / "System" / "Key.xml"));
}

TEST_F(ProjectBackupTest, a_backup_with_entries_outside_the_project_is_refused_whole) {
  const fs::path settings = site / "System" / "Menus.Ini";
  const std::string settings_before = read_file(settings);
  // Both entries of the zip carry this text, the well-placed System/Menus.Ini too. If the settings
  // stay unchanged below, the acceptable entry of a refused zip was not applied either.
  write_file(program.root() / "payload.ini", "[GENERAL]\r\nDATA_SOURCE=elsewhere\r\n");
  int count = 0;
  // Four ways of leaving the folder: parent steps at the start, parent steps behind a folder that
  // is allowed, an absolute path, and a Windows drive path, which must be recognised on other
  // systems as well.
  for (const std::string& evil : {std::string("../../evil.ini"), std::string("System/../../evil.ini"),
                                  (program.root() / "evil.ini").string(), std::string("C:\\evil.ini")}) {
    SCOPED_TRACE(evil);
    // Each round writes a zip of its own, Site000.zip to Site003.zip.
    const fs::path zip = fs::path(GlobalObj->backup_folder()) / ("Site00" + std::to_string(count++) + ".zip");
    platform::Write_Zip(zip.string(),
                        {{"System/Menus.Ini", (program.root() / "payload.ini").string()},
                         {evil, (program.root() / "payload.ini").string()}},
                        std::string(), {});
    EXPECT_FALSE(GlobalObj->RestoreDatabase(zip.string()));
    EXPECT_NE(program.all_messages().find("lies outside the project folder. Nothing was restored."), std::string::npos);
    EXPECT_FALSE(fs::exists(program.root() / "evil.ini"));
    // Nothing may be left half unpacked in the Backup folder, where an entry could land before the
    // refusal.
    EXPECT_FALSE(fs::exists(site / "Backup" / "Menus.Ini"));
    EXPECT_EQ(read_file(settings), settings_before);
    Expect_Project_Usable();
    EXPECT_EQ(dm->GetProjInfoVal("Notes", "State", ""), "backed up");
  }
}

// The project's files that a restore may replace, by name below the project folder.
std::map<std::string, std::string> project_files(const fs::path& site) {
  std::map<std::string, std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(site)) {
    const std::string relative = fs::relative(item.path(), site).string();
    // rfind with position 0 is a prefix test. The slash in "Backup/" matters: a file at the top
    // whose name merely begins with Backup still counts as part of the project.
    if (item.is_regular_file() && relative.rfind("Backup/", 0) != 0 && relative != "System/dictionary.txt")
      files[relative] = read_file(item.path());
  }
  return files;
}

// A backup of the project as it is now, rewritten with the entries changed:
// an entry name mapped to new bytes, or to nothing to leave it out.
fs::path edited_backup(const fs::path& site, const std::string& zip_name,
                       const std::map<std::string, std::optional<std::string>>& changes) {
  // The names present beforehand are kept so that the new zip can be found by difference; the
  // caller need not know which number the backup gets.
  const auto before = folder_files(GlobalObj->backup_folder());
  EXPECT_EQ(GlobalObj->BackupDatabase(false), 6);
  fs::path newest;
  for (const auto& [name, bytes] : folder_files(site / "Backup"))
    if (!before.count(name)) newest = site / "Backup" / name;
  auto entries = zip_contents(newest);
  // Removed once its entries are in memory, so that a call adds just the edited zip to the folder
  // and the number of the genuine one is free again.
  fs::remove(newest);
  for (const auto& [name, bytes] : changes) {
    if (bytes)
      entries[name] = *bytes;
    else
      entries.erase(name);
  }
  // Lies beside the project and not in it, otherwise the parts would show up in project_files.
  const fs::path parts = site.parent_path() / "parts";
  std::vector<platform::TZipSource> sources;
  int n = 0;
  for (const auto& [name, bytes] : entries) {
    // Write_Zip takes its sources as files, so each entry's bytes go to a part first. Numbers
    // serve as names because an entry name such as System/Field.xml contains a slash. A later call
    // may overwrite the parts, as the zip made from them is already complete.
    const fs::path part = parts / std::to_string(n++);
    fs::create_directories(parts);
    write_file(part, bytes);
    sources.push_back({name, part.string()});
  }
  const fs::path zip = site / "Backup" / zip_name;
  platform::Write_Zip(zip.string(), sources, std::string(), {});
  return zip;
}

TEST_F(ProjectBackupTest, a_damaged_or_interrupted_restore_leaves_the_project_as_it_was) {
  // Cutting this in half leaves a correct header with pages missing. The text used for Site101.zip
  // fails earlier: it has a space where the header needs a zero byte. Damage must be found in
  // both.
  const std::string database = read_file(site / "Site.sqlite");
  const fs::path truncated =
      edited_backup(site, "Site100.zip", {{"Site.sqlite", database.substr(0, database.size() / 2)}});
  const fs::path not_a_database =
      edited_backup(site, "Site101.zip", {{"Site.sqlite", "SQLite format 3 but not really"}});
  const fs::path broken_dictionary = edited_backup(site, "Site102.zip", {{"System/Field.xml", "<Field><row>"}});
  // Packed without changes, so a failure with this zip can come from the full disk alone.
  const fs::path sound = edited_backup(site, "Site103.zip", {});

  // Everything changes after the backups.
  dm->SetProjInfoVal("Notes", "State", "changed");
  SetVarString("GRID", "METHOD", "Triangulation");
  // project_files reads from disk, so the changed settings must be written before the reference
  // map is taken on the next line.
  Project_INI->UpdateFile();
  const auto before = project_files(site);

  struct Case {
    fs::path zip;
    std::uint64_t room;  // bytes the disk takes before it is full; 0: no limit
    std::string reason;
  };
  // The first three cases have a damaged zip and room enough. The last two have a sound zip and
  // let writing fail after 2000 and after 30000 bytes, so the restore breaks off at an earlier and
  // at a later point.
  const Case cases[] = {
      {truncated, 0, "The database \"Site.sqlite\" of the backup is damaged"},
      {not_a_database, 0, "The database \"Site.sqlite\" of the backup is damaged: file is not a database"},
      {broken_dictionary, 0, "The dictionary file \"System/Field.xml\" of the backup is damaged"},
      {sound, 2000, "No space left on device"},
      {sound, 30000, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip.filename().string() + " " + std::to_string(c.room));
    // Log and boxes start afresh for each case, so that the texts searched for below come from
    // this restore and not from the one before; "Nothing was restored." is expected every time.
    Zardoz_Init_Log();
    program.zardoz.boxes.clear();
    // The writes fail while this object lives. The optional leaves it out for the cases without a
    // limit and lets it end before the checks.
    std::optional<platform::TScopedWriteFailure> full_disk;
    if (c.room > 0) full_disk.emplace(c.room);
    EXPECT_FALSE(GlobalObj->RestoreDatabase(c.zip.string()));
    full_disk.reset();
    EXPECT_NE(program.all_messages().find(c.reason), std::string::npos) << program.all_messages();
    EXPECT_NE(program.all_messages().find("Nothing was restored."), std::string::npos);
    // Not one byte of the project changed, and nothing was left beside it.
    EXPECT_EQ(project_files(site), before);
    Expect_Project_Usable();
    EXPECT_EQ(dm->GetProjInfoVal("Notes", "State", ""), "changed");
    EXPECT_EQ(GetVarString("GRID", "METHOD", ""), "Triangulation");
  }
  // The sound backup restores once the disk has room.
  ASSERT_TRUE(GlobalObj->RestoreDatabase(sound.string())) << program.all_messages();
  EXPECT_EQ(dm->GetProjInfoVal("Notes", "State", ""), "backed up");
  EXPECT_EQ(GetVarString("GRID", "METHOD", ""), "Kriging");
  // After a failure the whole maps are compared, which would show any extra file. After a success
  // the files differ from before, so leftovers of the restore are looked for by name.
  for (const auto& [name, bytes] : project_files(site)) EXPECT_EQ(name.find(".restore"), std::string::npos) << name;
}

// A restore takes the dictionary, settings and database a backup of the
// program holds and nothing else: whatever else a zip carries stays out of
// the project and its Backup folder, where it could replace another backup.
TEST_F(ProjectBackupTest, a_restore_takes_only_the_files_a_project_backup_holds) {
  // Still holds METHOD=Kriging. edited_backup packs the settings in this state, before they are
  // switched to Triangulation below.
  const std::string kriging = read_file(site / "System" / "Menus.Ini");
  // A real Site000.zip has to be there, since one entry of the edited zip has the same name and
  // could overwrite it.
  ASSERT_EQ(GlobalObj->BackupDatabase(false), 6);
  const std::string other_backup = read_file(site / "Backup" / "Site000.zip");
  const fs::path zip = edited_backup(site, "Site100.zip",
                                     {{"Other/Menus.Ini", std::string("[GRID]\r\nMETHOD=Elsewhere\r\n")},
                                      {"Site000.zip", std::string("not a backup")},
                                      {"Old/Notes.txt", std::string("old notes")}});
  SetVarString("GRID", "METHOD", "Triangulation");
  Project_INI->UpdateFile();
  // Taken once the edited zip is in the folder, so an equal map afterwards means that the restore
  // neither added, removed nor changed a backup.
  const auto backups_before = folder_files(site / "Backup");
  ASSERT_TRUE(GlobalObj->RestoreDatabase(zip.string())) << program.all_messages();
  // Of two settings files of one name, the System folder's is the project's.
  EXPECT_EQ(read_file(site / "System" / "Menus.Ini"), kriging);
  EXPECT_EQ(GetVarString("GRID", "METHOD", ""), "Kriging");
  EXPECT_EQ(read_file(site / "Backup" / "Site000.zip"), other_backup);
  EXPECT_EQ(folder_files(site / "Backup"), backups_before);
  EXPECT_FALSE(fs::exists(site / "Backup" / "Other"));
  EXPECT_FALSE(fs::exists(site / "Backup" / "Old"));
  // The names are expected sorted, which is also the order in which edited_backup writes the
  // entries from its map.
  EXPECT_NE(program.all_messages().find("holds entries that are not part of a project backup; they were not restored: "
                                        "\"Old/Notes.txt\", \"Other/Menus.Ini\", \"Site000.zip\"."),
            std::string::npos)
      << program.all_messages();

  // Two entries with an equal claim on one file refuse the backup.
  const fs::path ambiguous =
      edited_backup(site, "Site101.zip", {{"Menus.Ini", std::string("[GRID]\r\nMETHOD=Root\r\n")}});
  // Other/Menus.Ini was merely skipped above, but a Menus.Ini at the top of the zip counts as much
  // as System/Menus.Ini. The restore must not choose between them, so it refuses the whole zip and
  // the settings keep their bytes.
  EXPECT_FALSE(GlobalObj->RestoreDatabase(ambiguous.string()));
  EXPECT_NE(program.all_messages().find("The backup holds two entries for the file Menus.Ini"), std::string::npos);
  EXPECT_EQ(read_file(site / "System" / "Menus.Ini"), kriging);
  Expect_Project_Usable();
}

// Files may grow to `bytes` only while an instance lives, as on a disk that
// fills up: a write beyond fails with EFBIG instead of ending the process.
class TScopedFileSizeLimit {
 public:
  // The signal is ignored before the limit takes hold, because its default action would end the
  // process at the first write beyond it. Only the soft limit is lowered; the hard limit stays, so
  // the destructor can raise the soft one again without privileges.
  explicit TScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  // Undone in the opposite order: the limit goes first, so that no write can meet it while the
  // default signal action is back in force.
  ~TScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_old_handler);
  }
  // A copy would put the old limit back at the end of its own life, possibly while the first
  // instance still needs the small one.
  TScopedFileSizeLimit(const TScopedFileSizeLimit&) = delete;
  TScopedFileSizeLimit& operator=(const TScopedFileSizeLimit&) = delete;

 private:
  rlimit m_old{};
  void (*m_old_handler)(int) = SIG_DFL;
};

TEST_F(ProjectBackupTest, a_backup_that_fails_leaves_no_partial_database_copy) {
  // The limit can stop the copy only if the database is larger than 16384 bytes. With a smaller
  // sample the backup would succeed and the test would prove nothing.
  ASSERT_GT(fs::file_size(site / "Site.sqlite"), 16384u);
  fs::create_directories(site / "Backup");
  {
    // The limit applies to the whole process, so the block ends it before the checks and the
    // second backup run.
    TScopedFileSizeLimit full_disk(16384);
    // Still 6, although no zip is made: the result says that a backup was wanted, and the failure
    // is told by the message checked below.
    EXPECT_EQ(GlobalObj->BackupDatabase(false), 6);
  }
  EXPECT_NE(program.all_messages().find("Unable to create the backup file."), std::string::npos)
      << program.all_messages();
  EXPECT_TRUE(folder_files(site / "Backup").empty());
  Expect_Project_Usable();
  EXPECT_EQ(dm->GetProjInfoVal("Notes", "State", ""), "backed up");
  // With room again the backup is made, and only the zip stays.
  EXPECT_EQ(GlobalObj->BackupDatabase(false), 6);
  // One file and not two: the database copy made on the way to the zip must be gone after a
  // success too.
  EXPECT_EQ(folder_files(site / "Backup").size(), 1u);
}

// The exchange export of the import module, standing in for it here.
std::string exported_text;
// Read by write_exchange_file at each call. It keeps its value from test to test, so each test
// that installs the export sets it first.
bool cancel_export = false;
// Finds its target in the setting REPORT_NAME, which ArchiveDatabase has to fill in before it
// calls the export. For a cancel the file is written first and the flag raised afterwards, so the
// engine has a file to clear away.
void write_exchange_file() {
  ov_test::write_file(GetVarString("BM_EXCHANGE", "REPORT_NAME", ""), exported_text);
  if (cancel_export) Zardoz_Cancelled = true;
}

TEST_F(ProjectBackupTest, an_archive_holds_the_exchange_file_dictionary_and_both_settings_files) {
  exported_text = "<Location>\r\nName,Easting,Northing\r\nB-1,100,200\r\n</Location>\r\n";
  cancel_export = false;
  Set_Exchange_Export(&write_exchange_file);
  GlobalObj->ArchiveDatabase();
  EXPECT_EQ(GetVarString("BM_EXCHANGE", "REPORT_NAME", ""), (site / "Backup" / "Archive.txt").string());
  const auto entries = zip_contents(site / "Backup" / "Archive000.zip");
  EXPECT_EQ(entries.at("Backup/Archive.txt"), exported_text);
  EXPECT_EQ(entries.at("Backup/GlobalSettings.ini"), read_file(DNA->Global_INI_Path));
  EXPECT_EQ(entries.at("System/Menus.Ini"), read_file(site / "System" / "Menus.Ini"));
  EXPECT_EQ(entries.at("System/Field.xml"), read_file(site / "System" / "Field.xml"));
  // The data travels as exchange text in Backup/Archive.txt, so the database file itself stays out
  // of an archive.
  EXPECT_EQ(entries.count("Site.sqlite"), 0u);
  EXPECT_EQ(folder_files(site / "Backup").size(), 1u);  // the exchange file and settings copy are gone
  Expect_Project_Usable();

  // An export cancelled by the user leaves neither an archive nor its file.
  cancel_export = true;
  // Archive000.zip remains from the first run, so an archive written by mistake would take the
  // number 001 checked next.
  GlobalObj->ArchiveDatabase();
  EXPECT_FALSE(fs::exists(site / "Backup" / "Archive001.zip"));
  EXPECT_FALSE(fs::exists(site / "Backup" / "Archive.txt"));
  EXPECT_NE(program.all_messages().find("Archive operation aborted"), std::string::npos);

  // Without the export the archive is not written, and says why.
  Set_Exchange_Export(nullptr);
  GlobalObj->ArchiveDatabase();
  EXPECT_FALSE(fs::exists(site / "Backup" / "Archive001.zip"));
  EXPECT_NE(program.all_messages().find("which writes the archive's exchange file, is not installed."),
            std::string::npos);
  Expect_Project_Usable();
}

TEST_F(ProjectBackupTest, backups_and_archives_hold_the_settings_as_they_are_in_memory) {
  // Not followed by UpdateFile: the file on disk still says Kriging. Finding Triangulation in the
  // zip therefore shows that the backup took the value from memory.
  SetVarString("GRID", "METHOD", "Triangulation");
  ASSERT_EQ(GlobalObj->BackupDatabase(false), 6);
  std::string settings = zip_contents(site / "Backup" / "Site000.zip").at("System/Menus.Ini");
  EXPECT_NE(settings.find("Triangulation"), std::string::npos);
  EXPECT_EQ(settings.find("Kriging"), std::string::npos);

  // Changed once more, so that the archive cannot pass with settings which the backup above has
  // already written out.
  SetVarString("GRID", "METHOD", "Inverse Distance");
  exported_text = "<Location>\r\n</Location>\r\n";
  cancel_export = false;
  Set_Exchange_Export(&write_exchange_file);
  GlobalObj->ArchiveDatabase();
  settings = zip_contents(site / "Backup" / "Archive000.zip").at("System/Menus.Ini");
  EXPECT_NE(settings.find("Inverse Distance"), std::string::npos);
}

// A script has no one to choose the backup or to edit the connection: the
// commands say that they need the window, not that they are missing.
TEST_F(ProjectBackupTest, restore_and_connection_editing_need_the_window) {
  Register_Database_Commands();
  fs::create_directories(site / "Backup");
  // With a zip on offer the restore command cannot fail merely for want of a backup.
  write_file(site / "Backup" / "Site000.zip", "zip");
  for (const TOvCommandType command : {restore_database_command, edit_db_settings_command}) {
    TCommandContext context;
    context.Command = command;
    EXPECT_FALSE(Run_Command_Case(context).Success);
  }
  const std::string messages = program.all_messages();
  for (const char* name : {"\"restore_database\"", "\"edit_db_settings\""})
    EXPECT_NE(messages.find(std::string(name) + " works in the program's window only"), std::string::npos)
        << messages;
  EXPECT_EQ(messages.find("not available yet"), std::string::npos) << messages;
}

// The window's side of the questions that steer a backup, a restore or an
// archive: each question it is asked, answered in turn.
std::vector<TMessageRequest> window_asked;
// Used up from the front, one answer for each question.
std::deque<TMessageAnswer> window_answers;
// A question beyond the queued answers gets its own default, so the test runs on instead of
// blocking; the tests notice it by counting window_asked.
TMessageAnswer answer_in_window(const TMessageRequest& question) {
  window_asked.push_back(question);
  const TMessageAnswer answer = window_answers.empty() ? question.default_answer : window_answers.front();
  if (!window_answers.empty()) window_answers.pop_front();
  return answer;
}
std::string archive_password;
// An empty password returns false, which stands for a prompt that was left without giving one.
bool give_archive_password(std::string& password) {
  password = archive_password;
  return !archive_password.empty();
}

class ProjectBackupWindowTest : public ProjectBackupTest {
 protected:
  // The base class runs first and makes the project in batch mode, so its creation asks nothing;
  // the window's hook comes afterwards. The two lists are namespace variables and still hold what
  // the previous test left in them.
  void SetUp() override {
    ProjectBackupTest::SetUp();
    DNA->Set_Batch_Mode(false);
    window_asked.clear();
    window_answers.clear();
    Set_Project_Question(&answer_in_window);
  }
  void TearDown() override {
    Set_Project_Question(nullptr);
    Set_Archive_Password_Prompt(nullptr);
    ProjectBackupTest::TearDown();
  }
};

// The window's answer steers the backup; the engine shows no box itself.
TEST_F(ProjectBackupWindowTest, the_backup_question_is_answered_by_the_window) {
  struct TCase {
    TMessageAnswer answer;
    int result;
    bool backed_up;
  };
  // Yes has to come last: Site000.zip stays once it is written and would make the checks for No
  // and Cancel fail.
  for (const TCase& c : {TCase{TMessageAnswer::No, 7, false}, TCase{TMessageAnswer::Cancel, 2, false},
                         TCase{TMessageAnswer::Yes, 6, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    window_asked.clear();
    window_answers = {c.answer};
    EXPECT_EQ(GlobalObj->BackupDatabase(true), c.result);
    EXPECT_EQ(fs::exists(site / "Backup" / "Site000.zip"), c.backed_up);
    ASSERT_EQ(window_asked.size(), 1u);
    EXPECT_EQ(window_asked[0].title, "Backup?");
    EXPECT_EQ(window_asked[0].text, "Before beginning this operation would you like to backup your database?");
    EXPECT_TRUE(window_asked[0].yes_no && window_asked[0].with_cancel);
    // The window preselects Yes, whereas in batch mode the same question ends in a No, result 7,
    // as the first test of this kind shows.
    EXPECT_EQ(window_asked[0].default_answer, TMessageAnswer::Yes);
  }
  EXPECT_TRUE(program.messages.seen.empty());
  // Without asking, the window is not asked either.
  window_asked.clear();
  // The Yes above took number 000, so this backup is Site001.zip, and its name must be reported
  // although nobody was asked.
  EXPECT_EQ(GlobalObj->BackupDatabase(false), 6);
  EXPECT_TRUE(window_asked.empty());
  EXPECT_NE(program.all_messages().find("Site001.zip"), std::string::npos) << program.all_messages();
}

TEST_F(ProjectBackupWindowTest, a_restore_saves_the_current_files_first_when_the_window_says_yes) {
  ASSERT_EQ(GlobalObj->BackupDatabase(false), 6);
  const fs::path zip = site / "Backup" / "Site000.zip";
  for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
    window_asked.clear();
    window_answers = {answer};
    // The same zip is restored twice, so a restore must also leave the backup it reads from in
    // place.
    ASSERT_TRUE(GlobalObj->RestoreDatabase(zip.string())) << program.all_messages();
    ASSERT_EQ(window_asked.size(), 1u);
    EXPECT_EQ(window_asked[0].title, "Database Restore");
    EXPECT_NE(window_asked[0].text.find("Site000.zip"), std::string::npos);
    EXPECT_EQ(window_asked[0].default_answer, TMessageAnswer::No);
  }
  // Only the Yes made a copy of the files it replaced.
  EXPECT_EQ(folder_files(site / "Backup").size(), 2u);
  EXPECT_TRUE(fs::exists(site / "Backup" / "Site001.zip"));
  EXPECT_TRUE(program.messages.seen.empty());
  Expect_Project_Usable();
}

TEST_F(ProjectBackupWindowTest, the_archive_is_protected_only_when_the_window_says_yes_and_gives_a_password) {
  exported_text = "<Location>\r\n</Location>\r\n";
  cancel_export = false;
  Set_Exchange_Export(&write_exchange_file);
  Set_Archive_Password_Prompt(&give_archive_password);
  struct TCase {
    TMessageAnswer answer;
    std::string password;
    const char* archive;  // written, or nullptr
    bool protected_zip;
  };
  // The case without a password writes nothing and uses up no number, so the third archive follows
  // directly as Archive001.zip.
  const TCase cases[] = {{TMessageAnswer::No, "unused", "Archive000.zip", false},
                         {TMessageAnswer::Yes, "", nullptr, false},
                         {TMessageAnswer::Yes, "s3cret", "Archive001.zip", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.password);
    window_asked.clear();
    window_answers = {c.answer};
    archive_password = c.password;
    // The first round may find no Backup folder yet, and folder_files on the next line needs one.
    fs::create_directories(site / "Backup");
    const auto before = folder_files(site / "Backup");
    GlobalObj->ArchiveDatabase();
    ASSERT_EQ(window_asked.size(), 1u);
    EXPECT_EQ(window_asked[0].text, "Do you want to password protect the archive?");
    EXPECT_EQ(window_asked[0].default_answer, TMessageAnswer::No);
    if (!c.archive) {
      EXPECT_EQ(folder_files(site / "Backup"), before);
      EXPECT_NE(program.all_messages().find("No password was given; the archive was not written."),
                std::string::npos);
      continue;
    }
    const fs::path archive = site / "Backup" / c.archive;
    ASSERT_TRUE(fs::exists(archive));
    // zip_contents gives no password. Whether opening or reading throws is left open, as it does
    // both.
    if (c.protected_zip) EXPECT_ANY_THROW(zip_contents(archive));
    platform::TZipReader reader(archive.string(), c.protected_zip ? c.password : std::string());
    // Without this flag an archive that lacks the entry would pass, because the comparison inside
    // the loop would never run.
    bool found = false;
    for (std::size_t i = 0; i < reader.Entries().size(); ++i)
      if (reader.Entries()[i].Name == "Backup/Archive.txt") {
        found = true;
        EXPECT_EQ(reader.Read(i), exported_text);
      }
    EXPECT_TRUE(found);
  }
  EXPECT_TRUE(program.messages.seen.empty());
}

// A script has nobody to answer while the archive is made: the question is
// written to its console and log as its answer, the default No, which writes
// the archive unprotected.
TEST_F(ProjectBackupTest, in_a_script_the_archive_question_takes_its_default) {
  exported_text = "<Location>\r\n</Location>\r\n";
  cancel_export = false;
  Set_Exchange_Export(&write_exchange_file);
  // The capture has to start before the archive is made and end directly after it, so that the
  // text holds what the archive wrote to standard error.
  testing::internal::CaptureStderr();
  GlobalObj->ArchiveDatabase();
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("question: Do you want to password protect the archive? (answered No)\n"),
            std::string::npos)
      << console;
  EXPECT_NE(read_file(Zardoz_Get_Log_File_Path()).find("Do you want to password protect the archive?"),
            std::string::npos);
  // Read without a password, so this also shows that the archive is unprotected.
  EXPECT_EQ(zip_contents(site / "Backup" / "Archive000.zip").at("Backup/Archive.txt"), exported_text);
  EXPECT_NE(program.all_messages().find("An archive was saved as"), std::string::npos) << program.all_messages();
}

}  // namespace
