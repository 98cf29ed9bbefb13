/*
 * Runs the text helpers of core/text_utilities.h against tables of inputs and expected results,
 * looping over each table and mostly printing the input when a case fails. Non-ASCII text is
 * written as UTF-8 byte escapes, so the tables show where a helper counts characters and where it
 * leaves bytes alone. The recent-file tests work on real files in a temporary folder: they write a
 * list, update it and compare the whole file, so entry order, line ends and byte-order mark all
 * count. Within one such test the updates build on each other and cannot be reordered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text_utilities.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

// An empty text passes too, so the tests also check the length.
bool is_lower_letters(const std::string& text) {
  for (char c : text)
    if (c < 'a' || c > 'z') return false;
  return true;
}

// Ends the last entry with a line feed as well, because the result is compared with whole list
// files.
std::string lines(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += entry + "\n";
  return text;
}

}  // namespace

TEST(text_utilities, identifiers_from_user_text) {
  // Leading digits go when a letter follows: "2nd Layer!" gives ndLayer, and "-- 9 a.b" gives ab.
  // With digits alone nothing else could begin the name, so 123 keeps them behind an underscore.
  // Both bytes of a non-ASCII letter are dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"2nd Layer!", "ndLayer"}, {"123", "_123"},    {"Total_2", "Total_2"},
      {"_x y", "_xy"},           {"-- 9 a.b", "ab"}, {"H\xC3\xB6he 1", "Hhe1"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Make_Identifier(text), expected) << text;

  // With no letter or digit to keep, the name is made up: an underscore and ten lower-case
  // letters, 11 characters. A lone underscore counts as nothing to keep.
  for (const char* text : {"!!", "", "_"}) {
    const std::string made = Make_Identifier(text);
    // Asserted, since substr(1) below throws on an empty string.
    ASSERT_EQ(made.size(), 11u) << text;
    EXPECT_EQ(made[0], '_');
    EXPECT_TRUE(is_lower_letters(made.substr(1))) << made;
  }
  // The same text gives a different name each time, so a made-up name cannot be used to find
  // something again.
  EXPECT_NE(Make_Identifier("!!"), Make_Identifier("!!"));

  EXPECT_EQ(Strip_To_Alphanumeric("a-b c_1!"), "abc_1");
  // The made-up text has no leading underscore here, hence 10 characters and not 11.
  const std::string random = Strip_To_Alphanumeric("?!");
  EXPECT_EQ(random.size(), 10u);
  EXPECT_TRUE(is_lower_letters(random));
}

TEST(text_utilities, padding_and_dot_leaders_count_characters) {
  // The third argument true pads on the left, false on the right. A text longer than the width
  // comes back whole.
  EXPECT_EQ(Pad_String("7", 3, true, '0'), "007");
  EXPECT_EQ(Pad_String("ab", 4, false, '.'), "ab..");
  EXPECT_EQ(Pad_String("abcd", 2, true, ' '), "abcd");
  // The accented letter is two bytes but one character, so width 3 takes two blanks; counting
  // bytes would add only one.
  EXPECT_EQ(Pad_String("\xC3\xA9", 3, true, ' '), "  \xC3\xA9");

  // Four letters, a blank, four dots and a closing blank make up the width of 10.
  EXPECT_EQ(Pad_With_Dot_Leader("Area", 10), "Area .... ");
  // A text too long for the width is cut to one character less, which leaves room for the closing
  // blank: 7 + 1 = 8.
  EXPECT_EQ(Pad_With_Dot_Leader("Longitude", 8), "Longitu ");
  // Width 6 has room for the two blanks but for no dot between them, so a single blank ends the
  // text and the result is 5 characters long.
  EXPECT_EQ(Pad_With_Dot_Leader("Area", 6), "Area ");
  EXPECT_EQ(Pad_With_Dot_Leader("H\xC3\xB6he", 8), "H\xC3\xB6he .. ");
  EXPECT_EQ(Pad_With_Dot_Leader("H\xC3\xB6henlage", 4), "H\xC3\xB6h ");
}

TEST(text_utilities, proper_case_and_comparison) {
  // A word starts after a blank, after the signs in the third case and after a digit, so "1st"
  // becomes "1St"; an apostrophe does not start one. A leading non-ASCII letter stays as it is but
  // belongs to the word, so the l after it is not raised.
  const std::pair<const char*, const char*> cases[] = {
      {"the big-RED fox", "The Big-Red Fox"},     {"1st street", "1St Street"},
      {"a_b=c;d*e,f/g.h", "A_B=C;D*E,F/G.H"},     {"o'NEIL", "O'neil"},
      {"\xC3\xA9lan vital", "\xC3\xA9lan Vital"}, {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Proper_Case(text), expected) << text;

  // The sharp s is not expanded to SS. The literal is split because the e after \x9F would be read
  // as another hex digit.
  EXPECT_FALSE(
      Texts_Equal("Stra\xC3\x9F"
                  "e",
                  "STRASSE", false));
  EXPECT_TRUE(Texts_Equal("Demo", "DEMO", false));
  EXPECT_FALSE(Texts_Equal("Demo", "DEMO", true));
  EXPECT_TRUE(Texts_Equal("Demo", "Demo", true));
  EXPECT_FALSE(Texts_Equal("Dem", "Demo", false));
}

// Only A-Z and a-z fold: UTF-8 bytes and the ASCII signs between the two
// alphabets ([ \ ] ^ _ `) stay as they are, whatever the process locale.
TEST(text_utilities, case_folding_is_ascii_only) {
  const std::string mixed = "Gr\xC3\xBC\xC3\x9F" "e_[i]@`z";
  EXPECT_EQ(Upper_Case(mixed), "GR\xC3\xBC\xC3\x9F" "E_[I]@`Z");
  EXPECT_EQ(Lower_Case("DEMO.GRD \xC3\x84"), "demo.grd \xC3\x84");
  EXPECT_EQ(Upper_Case(""), "");

  struct Case {
    const char* text;
    const char* part;
    bool starts, ends, contains;
  };
  // An empty part matches at both ends of any text, even an empty one. The last case has bytes 84
  // and A4, which differ by 0x20 just as A and a do, so folding without a check for letters would
  // wrongly match them.
  const Case cases[] = {
      {"Site.DU3Z", "site", true, false, true},
      {"Site.DU3Z", ".du3z", false, true, true},
      {"Site.DU3Z", "E.d", false, false, true},
      {"Site", "", true, true, true},
      {"", "", true, true, true},
      {"Si", "Site", false, false, false},
      {"A_B", "a`b", false, false, false},
      {"\xC3\x84rger", "\xC3\xA4", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Starts_With_Ignoring_Case(c.text, c.part), c.starts) << c.text << " / " << c.part;
    EXPECT_EQ(Ends_With_Ignoring_Case(c.text, c.part), c.ends) << c.text << " / " << c.part;
    EXPECT_EQ(Contains_Ignoring_Case(c.text, c.part), c.contains) << c.text << " / " << c.part;
  }
}

// Each cut starts the search again, so a part the cut brings together goes
// as well; an empty part must end (it once looped for ever).
TEST(text_utilities, removing_a_part_ignoring_case) {
  struct Case {
    const char* text;
    const char* part;
    const char* expected;
  };
  // In "aABb" the cut of "AB" leaves "ab", which the next search removes too.
  const Case cases[] = {
      {"Hole_ID desc", " DESC", "Hole_ID"},
      {"aABb", "ab", ""},
      {"X DeSc, Y desc", " desc", "X, Y"},
      {"Name", "", "Name"},
      {"\xC3\x84 a", "\xC3\xA4", "\xC3\x84 a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Remove_Ignoring_Case(c.text, c.part), c.expected) << c.text;
}

TEST(text_utilities, keyed_values_in_delimited_lists) {
  struct Case {
    const char* list;
    const char* key;
    const char* value;
    const char* expected;
  };
  // An empty value removes a key that is there, but a key that is not there is added with nothing
  // after its equals sign. A replaced value takes the blank before it along, while the text up to
  // the equals sign stays. A missing last delimiter is added only when an item is appended.
  const Case cases[] = {
      {"A=1;B=2;", "B", "5", "A=1;B=5;"},
      {"A=1;B=2;", "B", "", "A=1;"},
      {"A=1;B=2;", "A", "", "B=2;"},
      {"A=1;B=2;", "C", "3", "A=1;B=2;C=3;"},
      {"A=1", "C", "", "A=1;C=;"},
      {"", "Mode", "Share Deny None", "Mode=Share Deny None;"},
      {"A=1;B=2", "B", "5", "A=1;B=5"},
      {"A=1; B = 2;C=3", "B", "7", "A=1; B =7;C=3"},
      // A key is matched only as the key of an item.
      {"AB=1;B=2;", "B", "3", "AB=1;B=3;"},
      {"Data Source=/p/Mode/x.db;Mode=Read;", "Mode", "Write", "Data Source=/p/Mode/x.db;Mode=Write;"},
      {"Flag;Mode=Read", "Flag", "1", "Flag=1;Mode=Read"},
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that the call replaces the old content and does not append to it.
    std::string result = "stale";
    Set_Keyed_Value(c.list, c.key, c.value, result, ';');
    EXPECT_EQ(result, c.expected) << c.list << " / " << c.key;
  }
}

TEST(text_utilities, elevation_references) {
  // Codes match in either case. An unknown code comes back in upper case without a description,
  // which differs from MS, whose description says that the reference is unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"kb", "Kelley Bushing (KB)"},
      {"GL", "Ground Level (GL)"},
      {"gr", "Ground Level (GR)"},
      {"Ms", "Reference Unknown (MS)"},
      {"mt", "Drill Floor Mat (MT)"},
      {"xy", "XY"},
      {"", ""},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(Elevation_Reference_Description(code), expected);
}

TEST(text_utilities, recent_file_list_keeps_the_newest_existing_entries) {
  ov_test::TempFolder folder;
  std::vector<std::string> files;
  for (int i = 0; i <= 10; ++i) {
    files.push_back((folder / ("p" + std::to_string(i) + ".prj")).string());
    ov_test::write_file(files.back(), "x");
  }
  fs::create_directory(folder / "sub");
  const fs::path list = folder / "history.txt";
  // Ten existing files, a missing one and a folder.
  std::vector<std::string> stored(files.begin() + 1, files.end());
  // The missing file stands near the top, so if it took up one of the ten places, p9 would drop
  // out of the result.
  stored.insert(stored.begin() + 3, (folder / "gone.prj").string());
  stored.push_back((folder / "sub").string());
  ov_test::write_file(list, lines(stored));

  Update_Recent_File_List(files[0], list, 10);
  // p0 is the new entry, p1 to p9 fill the list and p10 falls off as the eleventh.
  std::vector<std::string> expected(files.begin(), files.begin() + 10);
  EXPECT_EQ(ov_test::read_file(list), lines(expected));

  // An entry already listed moves to the top.
  Update_Recent_File_List(files[5], list, 10);
  expected.erase(expected.begin() + 5);
  expected.insert(expected.begin(), files[5]);
  EXPECT_EQ(ov_test::read_file(list), lines(expected));

  // Updating must leave no temporary file beside the list.
  for (const auto& entry : fs::directory_iterator(folder.path()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST(text_utilities, recent_file_list_matching_folders_and_encoding) {
  ov_test::TempFolder folder;
  const std::string upper = (folder / "Data.prj").string();
  const std::string lower = (folder / "data.prj").string();
  ov_test::write_file(upper, "x");
  ov_test::write_file(lower, "x");
  const fs::path list = folder / "history.txt";
  // The byte-order mark survives the update, while the CR LF line end is written back as a plain
  // line feed.
  ov_test::write_file(list, "\xEF\xBB\xBF" + upper + "\r\n");
  Update_Recent_File_List(lower, list, 10);
  EXPECT_EQ(ov_test::read_file(list), "\xEF\xBB\xBF" + lower + "\n");  // same name ignoring case

  // Folder lists keep folders only; a new list file has no byte-order mark.
  fs::create_directory(folder / "one");
  fs::create_directory(folder / "two");
  const fs::path folders = folder / "folders.txt";
  Update_Recent_File_List((folder / "one").string(), folders, 5);
  // Puts an existing file into the folder list by hand; the next update has to drop it because it
  // is no folder.
  ov_test::write_file(folders, ov_test::read_file(folders) + upper + "\n");
  Update_Recent_File_List((folder / "two").string(), folders, 5);
  EXPECT_EQ(ov_test::read_file(folders), lines({(folder / "two").string(), (folder / "one").string()}));

  // A limit of 0 drops even the entry just handed in, and only the mark remains.
  Update_Recent_File_List(lower, list, 0);
  EXPECT_EQ(ov_test::read_file(list), "\xEF\xBB\xBF");

  // A list in a settings folder not made yet: the folder is made.
  const fs::path fresh = folder / "home" / ".local" / "share" / "history.txt";
  Update_Recent_File_List(lower, fresh, 10);
  EXPECT_EQ(ov_test::read_file(fresh), lower + "\n");
}

TEST(text_utilities, environment_references) {
  ov_test::ScopedEnvironment environment;
  environment.set("OV_TEST_FOLDER", "/srv/data");
  // Percent signs pair up from the left, and a pair that names no variable uses up both its signs.
  // In "50% of %OV_TEST_FOLDER%" the second sign is therefore spent, and the name after it is not
  // expanded.
  const std::pair<const char*, std::string> cases[] = {
      {"%OV_TEST_FOLDER%/x", "/srv/data/x"},
      {"%OV_TEST_FOLDER%%OV_TEST_FOLDER%", "/srv/data/srv/data"},
      {"%OV_NO_SUCH_VARIABLE%/x", "%OV_NO_SUCH_VARIABLE%/x"},
      {"50% of %OV_TEST_FOLDER%", "50% of %OV_TEST_FOLDER%"},  // "% of %" names no variable
      {"100%", "100%"},
      {"%%", "%%"},
      {"", ""},
      {"plain", "plain"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Expand_Environment_Text(text), expected) << text;
  EXPECT_EQ(Debug_Trace("note"), "note");
}
