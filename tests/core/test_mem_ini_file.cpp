#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/errors/ov_error.h"
#include "platform/mem_ini_file.h"
#include "platform/registry.h"
#include "support/test_environment.h"

using platform::TMemIniFile;
using Lines = std::vector<std::string>;

namespace {

const std::string Bom = "\xEF\xBB\xBF";

// The file's inode: a save that replaces the file gives it a new one.
ino_t inode_of(const std::filesystem::path& file) {
  struct stat status {};
  return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

TEST(mem_ini_file, reads_bom_any_line_end_and_ignores_case_of_sections_and_names) {
  ov_test::TempFolder folder;
  ov_test::write_file(folder / "a.ini",
                      Bom + "; note\r\n[Sys]\r\nName=Value with = sign\r\n\r\n  Other = x \n[Two]\rk=v\r[sys]\nLate=1");
  const TMemIniFile ini(folder / "a.ini");
  EXPECT_EQ(ini.ReadString("SYS", "NAME", "?"), "Value with = sign");
  EXPECT_EQ(ini.ReadString("sys", "other", "?"), " x");
  EXPECT_EQ(ini.ReadString("TWO", "K", "?"), "v");
  EXPECT_EQ(ini.ReadString("Two", "missing", "?"), "?");
  // A section written twice is one section.
  EXPECT_EQ(ini.ReadSectionValues("SYS"), (Lines{"Name=Value with = sign", "Other= x", "Late=1"}));
  EXPECT_EQ(ini.ReadSections(), (Lines{"Sys", "Two"}));
  EXPECT_FALSE(ini.SectionExists("three"));
}

TEST(mem_ini_file, writes_keep_order_and_reach_the_disk_only_on_update) {
  ov_test::TempFolder folder;
  const auto file = folder / "b.ini";
  ov_test::write_file(file, "[A]\nx=1\ny=2\n[B]\nz=3\n");
  TMemIniFile ini(file);
  ini.WriteString("a", "X", "10");   // replaced in place, spelling kept
  ini.WriteString("A", "w", "0");    // appended to its section
  ini.WriteString("C", "new", "ü");  // new section at the end
  ini.DeleteKey("A", "Y");
  EXPECT_EQ(ov_test::read_file(file), "[A]\nx=1\ny=2\n[B]\nz=3\n");

  ini.UpdateFile();
  EXPECT_EQ(ov_test::read_file(file), Bom + "[A]\r\nx=10\r\nw=0\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nnew=ü\r\n");
  const TMemIniFile again(file);
  EXPECT_EQ(again.GetStrings(), ini.GetStrings());
  // Only the settings file is left in the folder: the temporary file was renamed over it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

  ini.EraseSection("b");
  ini.Clear();
  EXPECT_TRUE(ini.GetStrings().empty());
}

TEST(mem_ini_file, integers_and_booleans_fall_back_on_text_that_is_no_integer) {
  TMemIniFile ini("/nonexistent/none.ini");
  const std::vector<std::pair<std::string, int>> cases{{"42", 42},   {" -7 ", -7},       {"0x1F", 31},
                                                       {"$ff", 255}, {"0xFFFFFFFF", -1}, {"1.5", 99},
                                                       {"True", 99}, {"", 99},           {"2147483648", 99}};
  for (const auto& [text, expected] : cases) {
    ini.WriteString("S", "n", text);
    EXPECT_EQ(ini.ReadInteger("S", "n", 99), expected) << text;
  }
  ini.WriteString("S", "b", "-1");
  EXPECT_TRUE(ini.ReadBool("S", "b", false));
  ini.WriteString("S", "b", "True");
  EXPECT_FALSE(ini.ReadBool("S", "b", false));
  ini.WriteBool("S", "b", true);
  EXPECT_EQ(ini.ReadString("S", "b", ""), "1");
}

TEST(mem_ini_file, a_failed_save_raises_and_leaves_nothing_behind) {
  ov_test::TempFolder folder;
  TMemIniFile ini(folder / "missing" / "c.ini");
  ini.WriteString("A", "x", "1");
  EXPECT_THROW(ini.UpdateFile(), EOsError);
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST(mem_ini_file, two_programs_on_one_file_keep_each_others_settings) {
  ov_test::TempFolder folder;
  const auto file = folder / "Menus.Ini";
  ov_test::write_file(file, "[GRID]\nMETHOD=Kriging\nKEEP=1\n[OLD]\nA=1\nB=2\n[SCRIPT]\nX=0\n");
  // Both programs read the file; each then defines its own settings.
  TMemIniFile first(file), second(file);
  first.WriteString("GRID", "METHOD", "Triangulation");
  first.WriteString("SCRIPT", "FIRST", "1");
  first.DeleteKey("SCRIPT", "X");
  second.WriteString("SCRIPT", "SECOND", "2");
  second.WriteString("NEW", "N", "3");
  second.EraseSection("OLD");
  second.WriteString("OLD", "C", "4");  // written again after the erase

  first.UpdateFile();
  second.UpdateFile();
  const TMemIniFile on_disk(file);
  EXPECT_EQ(on_disk.GetStrings(), (Lines{"[GRID]", "METHOD=Triangulation", "KEEP=1", "", "[SCRIPT]", "FIRST=1",
                                         "SECOND=2", "", "[NEW]", "N=3", "", "[OLD]", "C=4"}));
  // After saving, a program holds what the file holds.
  EXPECT_EQ(second.ReadString("GRID", "METHOD", ""), "Triangulation");
  first.UpdateFile();
  EXPECT_EQ(first.GetStrings(), on_disk.GetStrings());

  // A store emptied or refilled whole is written as it is.
  second.Clear();
  second.WriteString("ONLY", "V", "1");
  second.UpdateFile();
  EXPECT_EQ(TMemIniFile(file).GetStrings(), (Lines{"[ONLY]", "V=1"}));
  // A file removed meanwhile is written from the store alone.
  std::filesystem::remove(file);
  first.WriteString("GRID", "KEEP", "2");
  first.UpdateFile();
  EXPECT_EQ(TMemIniFile(file).ReadString("GRID", "METHOD", ""), "Triangulation");
}

// A save that would write the very bytes the file holds leaves the file in
// place (same inode); any other save replaces it. Either way the store then
// holds what the file holds, also what another program wrote meanwhile.
TEST(mem_ini_file, a_save_that_changes_nothing_leaves_the_file_in_place) {
  ov_test::TempFolder folder;
  const auto file = folder / "Menus.Ini";
  const auto inode = [&] { return inode_of(file); };
  ov_test::write_file(file, "[A]\nx=1\n");
  TMemIniFile ini(file), other(file);
  struct TStep {
    const char* what;
    std::function<void()> change;
    bool replaced;
  };
  const std::vector<TStep> steps{
      {"no change, but the file is not in the written form yet", [] {}, true},
      {"no change", [] {}, false},
      {"a value written again unchanged", [&] { ini.WriteString("A", "X", "1"); }, false},
      {"a changed value", [&] { ini.WriteString("A", "x", "2"); }, true},
      {"a new section", [&] { ini.WriteString("B", "y", "3"); }, true},
      {"a key deleted that is not there", [&] { ini.DeleteKey("B", "none"); }, false},
  };
  for (const TStep& step : steps) {
    step.change();
    const auto before = inode();
    ini.UpdateFile();
    EXPECT_EQ(inode() != before, step.replaced) << step.what;
  }
  EXPECT_EQ(ov_test::read_file(file), Bom + "[A]\r\nx=2\r\n\r\n[B]\r\ny=3\r\n");
  other.WriteString("A", "z", "4");
  other.UpdateFile();
  const auto written = inode();
  ini.UpdateFile();  // nothing changed here: the other program's file stays
  EXPECT_EQ(inode(), written);
  EXPECT_EQ(ini.ReadString("A", "z", ""), "4");
}

// A file already in the written form is read as if this store had written
// it: saves still keep what another program wrote since, take over its
// changes when there are none here, and a save without changes leaves the
// file in place.
TEST(mem_ini_file, a_file_read_in_the_written_form_still_merges_with_other_writers) {
  ov_test::TempFolder folder;
  const auto file = folder / "Menus.Ini";
  const auto inode = [&] { return inode_of(file); };
  const std::string written = Bom + "[GRID]\r\nMETHOD=Kriging\r\nKEEP=1\r\n\r\n[OLD]\r\nA=1\r\n";
  ov_test::write_file(file, written);
  TMemIniFile first(file), second(file), third(file);
  const auto before = inode();
  first.UpdateFile();
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(ov_test::read_file(file), written);

  first.WriteString("GRID", "METHOD", "Triangulation");
  first.UpdateFile();
  second.WriteString("OLD", "B", "2");
  second.DeleteKey("GRID", "KEEP");
  second.UpdateFile();
  EXPECT_EQ(ov_test::read_file(file),
            Bom + "[GRID]\r\nMETHOD=Triangulation\r\n\r\n[OLD]\r\nA=1\r\nB=2\r\n");
  const auto merged = inode();
  third.UpdateFile();  // no change here: the others' file stays, and is held
  EXPECT_EQ(inode(), merged);
  EXPECT_EQ(third.GetStrings(), TMemIniFile(file).GetStrings());
  third.WriteString("NEW", "C", "3");
  third.UpdateFile();
  EXPECT_EQ(TMemIniFile(file).GetStrings(),
            (Lines{"[GRID]", "METHOD=Triangulation", "", "[OLD]", "A=1", "B=2", "", "[NEW]", "C=3"}));
}

// A second save merges with the file as the first one left it, so the store
// then holds what a fresh reading of the file gives: entries that read back
// otherwise than they were written, keys deleted and written again (back in
// their old place), sections erased and written again (at the end).
TEST(mem_ini_file, a_second_save_holds_what_the_file_reads_back_as) {
  ov_test::TempFolder folder;
  const auto file = folder / "Menus.Ini";
  struct TCase {
    const char* what;
    std::function<void(TMemIniFile&)> first, then;
    Lines expected;  // the file read back after the second save, when given
  };
  const std::vector<TCase> cases{
      {"a value ending in a blank", [](TMemIniFile& ini) { ini.WriteString("A", "k", "v "); }, {}, {}},
      {"a name holding =", [](TMemIniFile& ini) { ini.WriteString("A", "a=b", "c"); }, {}, {}},
      {"a name beginning with ;", [](TMemIniFile& ini) { ini.WriteString("A", ";k", "v"); }, {}, {}},
      {"an entry in square brackets", [](TMemIniFile& ini) { ini.WriteString("A", "[s", "t]"); }, {}, {}},
      {"a value holding a line end", [](TMemIniFile& ini) { ini.WriteString("A", "k", "one\ntwo"); }, {}, {}},
      {"a section name beginning with a blank", [](TMemIniFile& ini) { ini.WriteString(" S", "k", "v"); }, {}, {}},
      {"a key deleted and written again", [](TMemIniFile&) {},
       [](TMemIniFile& ini) {
         ini.DeleteKey("A", "x");
         ini.WriteString("A", "x", "3");
       },
       {"[A]", "x=3", "y=2", "", "[B]", "z=1"}},
      {"a section erased and written again", [](TMemIniFile&) {},
       [](TMemIniFile& ini) {
         ini.EraseSection("A");
         ini.WriteString("A", "w", "4");
         ini.WriteString("B", "z", "5");
       },
       {"[B]", "z=5", "", "[A]", "w=4"}},
  };
  for (const TCase& test : cases) {
    ov_test::write_file(file, "[A]\nx=1\ny=2\n[B]\nz=1\n");
    TMemIniFile ini(file);
    test.first(ini);
    ini.UpdateFile();
    if (test.then)
      test.then(ini);
    else
      ini.WriteString("B", "later", "1");
    ini.UpdateFile();
    const TMemIniFile on_disk(file);
    EXPECT_EQ(ini.GetStrings(), on_disk.GetStrings()) << test.what;
    for (const std::string& section : on_disk.ReadSections())  // "a=b=c" is one line for two entries
      EXPECT_EQ(ini.ReadSection(section), on_disk.ReadSection(section)) << test.what;
    if (!test.expected.empty()) EXPECT_EQ(on_disk.GetStrings(), test.expected) << test.what;
  }
}

TEST(registry, machine_settings_file_gives_the_key_as_a_section) {
  ov_test::ScopedEnvironment environment;
  const auto file = environment.root() / "Orvane16.conf";
  environment.set("OV_REGISTRY_FILE", file.string());
  platform::TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly("Software\\Vantorel\\Orvane16"));  // no file: no key

  ov_test::write_file(file, "[Orvane16]\nOvData=/srv/data\nOvColors=abc\n");
  ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Vantorel\\Orvane16"));
  EXPECT_EQ(registry.ReadString("ovdata"), "/srv/data");
  EXPECT_EQ(registry.ReadString("OvSystem"), "");
  EXPECT_THROW(registry.ReadInteger("OvColors"), platform::ERegistryException);
  EXPECT_THROW(registry.ReadInteger("OvCopyTutorials"), platform::ERegistryException);
  EXPECT_FALSE(registry.OpenKeyReadOnly("Software\\Vantorel\\Other"));
}
