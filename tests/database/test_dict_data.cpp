/*
 * Checks on folders of real files how a TdmDict opens, saves, closes, versions and copies its
 * dictionary, and how a master dictionary is installed. The DictTest cases share one dict, a
 * recorder of messages and the folders master and system. Several of them copy master into system,
 * alter a file and only then call OpenDictionary, because the alteration has to be in place when
 * the files are read. Child datasets depend on a cursor: a parent row is located first, and
 * RefreshTable then reads the child for it. The two dict_master tests use folders of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "database/data_packet.h"
#include "dict_fixture.h"
#include "core/db/db_error.h"

namespace {

namespace fs = std::filesystem;
using ov_test::Copy_Dictionary;
using ov_test::DictTest;
using ov_test::read_file;
using ov_test::write_file;

// The argument is a dataset name such as cdField, not a file name such as Field. The value is the
// last key given out, so the next appended row takes it plus one.
std::int64_t Key_Value(TdmDict& dict, const std::string& name) {
  return dict.cdKey.Lookup("TableName", {TDbValue::Text(name)}, "KeyValue").AsInteger();
}

TEST_F(DictTest, the_dictionary_files_load_and_save_to_identical_bytes_and_opening_marks_the_folder) {
  Open_Project_Dictionary();
  EXPECT_EQ(dict->CurrentPath(), system.string() + "/");
  EXPECT_EQ(dict->Version(), 31);
  EXPECT_TRUE(messages.requests.empty());
  EXPECT_EQ(read_file(system / "dictionary.txt"), "Table\nField\nIndex\nIndexField\nFieldType\nTabSheet\nTabColumn\n");
  for (const TTableListItem& item : dict->DictTables())
    EXPECT_EQ(item.Table->SaveToString(), read_file(item.Table->FileName)) << item.TableName;
  EXPECT_EQ(dict->cdKey.SaveToString(), read_file(dict->cdKey.FileName));

  dict->CloseDictionary();
  EXPECT_FALSE(fs::exists(system / "dictionary.txt"));
  EXPECT_EQ(dict->CurrentPath(), "");
  for (const std::string& name : ov_test::Dictionary_File_Names())
    EXPECT_EQ(read_file(system / (name + ".xml")), read_file(ov_test::Shipped_Dictionary() / (name + ".xml"))) << name;

  dict->SetCurrentPath(system.string());
  EXPECT_TRUE(fs::exists(system / "dictionary.txt"));
}

TEST_F(DictTest, keys_are_issued_one_above_the_largest_key_whatever_key_xml_held) {
  // A stale Key.xml: every value 1.
  TClientDataSet stale;
  stale.LoadFromFile((master / "Key.xml").string());
  for (stale.First(); !stale.Eof(); stale.Next()) {
    stale.Edit();
    stale.FieldByName("KeyValue").SetAsInteger(1);
    stale.Post();
  }
  // The copy comes first and the stale file is saved over it; in the other order the copied
  // Key.xml would take its place.
  Copy_Dictionary(master, system);
  stale.SaveToFile((system / "Key.xml").string());
  dict->OpenDictionary(system.string());
  const std::int64_t tables = Key_Value(*dict, "cdTable"), fields = Key_Value(*dict, "cdField");
  // The file said 1 for both, so 55 and 517 can only come from the rows themselves: opening takes
  // the largest TableId and FieldId in use.
  EXPECT_EQ(tables, 55);
  EXPECT_EQ(fields, 517);

  dict->cdTable.Append();
  EXPECT_EQ(dict->cdTable.FieldByName("TableId").AsInteger(), tables + 1);
  dict->cdTable.FieldByName("TableName").SetAsString("MyTable");
  dict->cdTable.Post();
  dict->RefreshTable(dict->cdField);  // the new table is current: no fields yet

  dict->cdField.Append();
  EXPECT_EQ(dict->cdField.FieldByName("FieldId").AsInteger(), fields + 1);
  // TableId is filled in from the current cdTable row, which is why the table is posted and
  // current before a field is appended.
  EXPECT_EQ(dict->cdField.FieldByName("TableId").AsInteger(), tables + 1);
  EXPECT_EQ(dict->cdField.FieldByName("ColOrder").AsInteger(), 1);
  dict->cdField.FieldByName("FieldName").SetAsString("First");
  dict->cdField.FieldByName("ColTypeId").SetAsInteger(5);
  dict->cdField.Post();
  dict->cdField.Append();
  EXPECT_EQ(dict->cdField.FieldByName("ColOrder").AsInteger(), 2);
  dict->cdField.Cancel();
  // With 517 at the start, First took 518 and the cancelled row 519. Append hands the key out at
  // once and Cancel does not return it, so the counter stays at 519 until the next opening finds
  // 518 as the largest key in use.
  EXPECT_EQ(Key_Value(*dict, "cdField"), fields + 2);  // the cancelled key is a gap
  EXPECT_EQ(dict->cdField.ChangeCount(), 0);           // merged after every post

  dict->OpenDictionary(system.string());  // the next opening closes the gap
  EXPECT_EQ(Key_Value(*dict, "cdField"), fields + 1);
  EXPECT_TRUE(dict->cdTable.Locate("TableName", {TDbValue::Text("MyTable")}));

  // A dataset without its Key row cannot take rows.
  ASSERT_TRUE(dict->cdKey.Locate("TableName", {TDbValue::Text("cdTabSheet")}));
  dict->cdKey.Delete();
  try {
    dict->cdTabSheet.Append();
    FAIL() << "a tab sheet got a key without a Key row";
  } catch (const EDbError& e) {
    EXPECT_STREQ(e.what(), "Bad Key, BAD, BAD key for cdTabSheet");
  }
  dict->cdTabSheet.Cancel();
}

TEST_F(DictTest, a_missing_or_empty_register_file_is_named_and_opening_falls_back_to_the_master) {
  struct TCase {
    std::vector<std::pair<std::string, std::string>> changes;  // file, "missing" or "empty"
    bool exists;
    std::string message;
  };
  // Key.xml may be missing, since the keys are worked out from the rows at opening. With two
  // faults only one is named: TabColumn is empty and Table is missing, and the message is about
  // Table, the earlier file in the list.
  const TCase cases[] = {
      {{}, true, ""},
      {{{"Key", "missing"}}, true, ""},
      {{{"Field", "empty"}}, false, "Field.xml is empty."},
      {{{"Index", "missing"}}, false, "Index.xml is missing."},
      {{{"TabColumn", "empty"}, {"Table", "missing"}}, false, "Table.xml is missing."},
  };
  for (const TCase& c : cases) {
    const fs::path path = folder / "case";
    // Each case starts from an empty folder, so that damage done for the previous one cannot
    // decide the result.
    fs::remove_all(path);
    ov_test::Copy_Dictionary(master, path);
    for (const auto& [name, change] : c.changes) {
      if (change == "missing")
        fs::remove(path / (name + ".xml"));
      else
        write_file(path / (name + ".xml"), "");
    }
    std::string message;
    EXPECT_EQ(dict->TestDictionaryExists(path.string(), message), c.exists) << c.message;
    if (!c.exists) {
      EXPECT_EQ(message, c.message);
    }
  }

  Copy_Dictionary(master, system);
  write_file(system / "Field.xml", "");
  dict->OpenDictionary(system.string());
  ASSERT_EQ(messages.requests.size(), 1u);
  // The refusal is one message with three parts: the folder tried, the same reason that
  // TestDictionaryExists gives, and the folder opened instead.
  EXPECT_EQ(messages.requests[0].text, "Could not open a dictionary at " + system.string() + "/\nField.xml is empty.\n" +
                                           "Opening dictionary at " + master.string());
  EXPECT_EQ(dict->CurrentPath(), master.string() + "/");
  EXPECT_GT(dict->cdField.RecordCount(), 0);
}

TEST_F(DictTest, only_a_dictionary_of_the_current_layout_passes_the_upgrade_test) {
  Open_Project_Dictionary();
  // The cursor is parked on a known row, so that the last checks can show that testing another
  // folder does not move it.
  dict->cdTable.Locate("TableName", {TDbValue::Text("Lithology")});
  const fs::path old = folder / "old";
  ov_test::Copy_Dictionary(master, old);
  EXPECT_TRUE(dict->TestDictionaryUpgrade(old.string()));

  // A previous version wrote its text columns as 8-bit strings.
  TDataPacket fields = Read_Data_Packet_File((old / "Field.xml").string());
  for (TPacketField& field : fields.Fields)
    for (auto& [name, value] : field.Attributes) {
      // Two changes imitate the 8-bit layout: the type loses its .uni ending and the width is
      // halved, so a WIDTH of 100 becomes 50.
      if (name == "fieldtype" && value == "string.uni") value = "string";
      if (name == "WIDTH") value = std::to_string(std::stoi(value) / 2);
    }
  write_file(old / "Field.xml", Write_Data_Packet(fields));
  EXPECT_FALSE(dict->TestDictionaryUpgrade(old.string()));
  fs::remove(old / "Key.xml");
  // Field.xml is still in the 8-bit form here, yet the answer turns to true: a folder without
  // Key.xml does not count as a dictionary to upgrade.
  EXPECT_TRUE(dict->TestDictionaryUpgrade(old.string()));  // nothing to upgrade
  // The open dictionary kept its files and cursor.
  EXPECT_EQ(dict->cdTable.FieldByName("TableName").AsString(), "Lithology");
  EXPECT_EQ(dict->CurrentPath(), system.string() + "/");
}

TEST_F(DictTest, a_dictionary_without_a_location_table_has_version_zero) {
  Copy_Dictionary(master, system);
  TClientDataSet tables;
  tables.LoadFromFile((system / "Table.xml").string());
  ASSERT_TRUE(tables.Locate("TableName", {TDbValue::Text("Location")}));
  tables.Delete();
  tables.SaveToFile((system / "Table.xml").string());
  dict->OpenDictionary(system.string());
  EXPECT_EQ(dict->Version(), 0);
}

TEST_F(DictTest, children_follow_their_parent_when_read_again) {
  Open_Project_Dictionary();
  ASSERT_TRUE(dict->cdTable.Locate("TableName", {TDbValue::Text("Stratigraphy")}));
  // RefreshTable follows each move of a parent: cdField is read for the current table, and further
  // down cdIndexField for the current index.
  dict->RefreshTable(dict->cdField);
  EXPECT_EQ(dict->cdField.RecordCount(), 16);
  dict->cdField.First();
  EXPECT_EQ(dict->cdField.FieldByName("FieldName").AsString(), "StratId");
  dict->cdField.Locate("FieldName", {TDbValue::Text("Comment")});
  EXPECT_EQ(dict->cdField.FieldByName("ColType").AsString(), "Memo");
  EXPECT_TRUE(dict->cdField.FieldByName("IsFixed").AsBoolean());

  dict->RefreshTable(dict->cdIndex);
  ASSERT_TRUE(dict->cdIndex.Locate("IndexName", {TDbValue::Text("BhId")}));
  dict->RefreshTable(dict->cdIndexField);
  EXPECT_EQ(dict->IndexFields(), (std::vector<std::string>{"BhId", "Depth1", "Depth2"}));
  EXPECT_EQ(dict->cdIndexField.FieldByName("Type").AsString(), "Integer");

  // The foreign-field clone shows the fields of the current field's foreign table.
  dict->cdField.Locate("FieldName", {TDbValue::Text("StratTypeId")});
  // The chain runs through the current cdField row: StratTypeId refers to a foreign table whose 11
  // fields fill cdForeignField, while cdForeignTable goes on listing every table.
  dict->RefreshTable(dict->cdForeignField);
  EXPECT_EQ(dict->cdForeignField.RecordCount(), 11);
  EXPECT_EQ(dict->cdForeignField.FieldByName("FieldName").AsString(), "StratTypeId");
  EXPECT_EQ(dict->cdForeignTable.RecordCount(), dict->cdTable.RecordCount());
}

TEST_F(DictTest, file_lists_name_eight_files_and_copies_make_their_folder) {
  Open_Project_Dictionary();
  std::vector<std::string> names, files;
  dict->GetCdTableNames(names);
  EXPECT_EQ(names, ov_test::Dictionary_File_Names());
  dict->GetCdFilenames(nullptr);
  dict->GetCdFilenames(&files);
  ASSERT_EQ(files.size(), 8u);
  EXPECT_EQ(files.front(), (system / "Table.xml").string());
  EXPECT_EQ(files.back(), (system / "Key.xml").string());

  const fs::path copy = folder / "a" / "b" / "System";
  // The nested target folders do not exist yet, and a trailing slash is accepted. The form with
  // two arguments copies from the first folder to the second, here from the copy just made.
  dict->CopyCdFiles(copy.string() + "/");
  const fs::path copy2 = folder / "c";
  dict->CopyCdFiles(copy.string(), copy2.string());
  for (const std::string& name : names) {
    EXPECT_EQ(read_file(copy / (name + ".xml")), read_file(system / (name + ".xml"))) << name;
    EXPECT_EQ(read_file(copy2 / (name + ".xml")), read_file(system / (name + ".xml"))) << name;
  }

  write_file(folder / "plain", "a file, not a folder");
  try {
    dict->CopyCdFiles((folder / "plain" / "System").string());
    FAIL() << "copied into a folder below a file";
  } catch (const EOvError& e) {
    EXPECT_EQ(std::string(e.what()), "Could not create new directory:\n" + (folder / "plain" / "System").string());
  }
}

TEST(dict_master, the_shipped_master_is_installed_when_missing_or_older) {
  ov_test::TempFolder folder;
  const fs::path master = folder / "ProgramData" / "Orvane16";
  Install_Master_Dictionary(ov_test::Shipped_Dictionary().string(), master.string());
  for (const std::string& name : ov_test::Dictionary_File_Names())
    EXPECT_EQ(read_file(master / (name + ".xml")), read_file(ov_test::Shipped_Dictionary() / (name + ".xml")));

  // A master of the same version is the program's own and stays.
  write_file(master / "TabColumn.xml", read_file(master / "TabColumn.xml") + " ");
  Install_Master_Dictionary(ov_test::Shipped_Dictionary().string(), master.string());
  // The added space is the mark: it survives because the equal version, not a comparison of
  // contents, decides whether files are replaced.
  EXPECT_NE(read_file(master / "TabColumn.xml"), read_file(ov_test::Shipped_Dictionary() / "TabColumn.xml"));

  // An older one is replaced.
  std::string table = read_file(master / "Table.xml");
  // Each search starts again from the front. The loop ends because the replacement differs in its
  // version number, so a replaced spot no longer matches; both texts are 14 characters long.
  for (size_t at = table.find("SchemaVer=\"31\""); at != std::string::npos; at = table.find("SchemaVer=\"31\""))
    table.replace(at, 14, "SchemaVer=\"30\"");
  write_file(master / "Table.xml", table);
  Install_Master_Dictionary(ov_test::Shipped_Dictionary().string(), master.string());
  // Only Table.xml was made older, yet the space in TabColumn.xml is gone too: the files are
  // replaced as a set.
  EXPECT_EQ(read_file(master / "TabColumn.xml"), read_file(ov_test::Shipped_Dictionary() / "TabColumn.xml"));
  EXPECT_EQ(read_file(master / "Table.xml"), read_file(ov_test::Shipped_Dictionary() / "Table.xml"));
}

TEST(dict_master, the_program_module_takes_its_master_from_the_program_data_folder_seeded_from_the_tables) {
  ov_test::ScopedEnvironment environment;
  const fs::path program = environment.root() / "install" / "bin" / "orvane16";
  fs::create_directories(program.parent_path());
  write_file(program, "");
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  environment.set("OV_TABLES", ov_test::Shipped_Dictionary().parent_path().string());
  // The flag is a global, so its former value is kept and put back at the end for the tests that
  // follow.
  const bool windows = Start_Main_Window;
  Start_Main_Window = false;  // no folder prompts
  DNA = std::make_unique<TDNA>(std::vector<std::string>{}, program);
  {
    // The enclosing block destroys the module before DNA is reset, so it does not outlive the
    // object that its folders came from.
    TdmDict module;
    EXPECT_EQ(module.Config_Folder, DNA->Orvane_PrgData_Folder);
    EXPECT_EQ(module.Data_Folder, DNA->User_Root_Folder);
    std::string message;
    EXPECT_TRUE(module.TestDictionaryExists(module.Config_Folder, message)) << message;
    module.OpenDictionary(module.Config_Folder);
    EXPECT_EQ(module.Version(), 31);
  }
  DNA.reset();
  Start_Main_Window = windows;
}

}  // namespace
