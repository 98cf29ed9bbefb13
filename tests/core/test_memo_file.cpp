/*
 * Checks reading named text blocks, enclosed in <NAME> and </NAME> lines, from the memo file.
 * Read_Memo_Block returns a result code, and Load_Memo_Text turns a missing tag into an error box
 * but stays silent when the file is absent. The last test reads the real file from the folder in
 * OV_TABLES.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/memo_file.h"
#include "program_fixture.h"

using Lines = std::vector<std::string>;

namespace {

class MemoFileTest : public ov_test::ProgramTest {
 protected:
  std::string memo_path() const { return (tables / "memos.txt").string(); }
};

}  // namespace

TEST_F(MemoFileTest, blocks_are_found_by_their_exact_tags) {
  // Mixes both line ends and holds two tags differing only in case, so a match that ignored case
  // would find a block for "Grid".
  ov_test::write_file(tables / "memos.txt",
                      "intro line\r\n<GRID>\r\nfirst\r\n\r\n  indented\r\n</GRID>\r\n<grid>\nlower\n</grid>\n<OPEN>\nno end\n");
  struct Case {
    std::string name;
    TMemoResult result;
    Lines lines;
  };
  const Case cases[] = {
      {"GRID", TMemoResult::Found, {"first", "", "  indented"}},
      {"grid", TMemoResult::Found, {"lower"}},
      {"Grid", TMemoResult::Missing_Opening, {}},
      {"OPEN", TMemoResult::Missing_Closing, {"no end"}},
  };
  for (const Case& c : cases) {
    // The old content shows that the list is emptied even when nothing is found.
    Lines lines{"stale"};
    EXPECT_EQ(Read_Memo_Block(memo_path(), c.name, lines), c.result) << c.name;
    EXPECT_EQ(lines, c.lines) << c.name;
  }
  Lines lines{"stale"};
  EXPECT_EQ(Read_Memo_Block((tables / "absent.txt").string(), "GRID", lines), TMemoResult::No_File);
  EXPECT_TRUE(lines.empty());
}

TEST_F(MemoFileTest, missing_tags_are_reported_and_a_missing_file_is_not) {
  Lines memo{"old"};
  Load_Memo_Text(memo, "GRID");
  EXPECT_TRUE(memo.empty());
  EXPECT_TRUE(face.boxes.empty());

  ov_test::write_file(tables / "memos.txt", "<GRID>\nkept\nlines\n");
  Load_Memo_Text(memo, "GRID");
  // A block without its closing tag is still loaded up to the end of the file, besides being
  // reported.
  EXPECT_EQ(memo, (Lines{"kept", "lines"}));
  Load_Memo_Text(memo, "SOLID");
  EXPECT_TRUE(memo.empty());
  EXPECT_EQ(box_messages(), (Lines{"Unable to locate </GRID> in " + memo_path() + ".",
                                   "Unable to locate <SOLID> in " + memo_path() + "."}));
  EXPECT_EQ(face.boxes.front().type, mtError);
}

TEST(memo_file, the_shipped_memo_file_holds_the_compression_help) {
  const char* shipped = std::getenv("OV_TABLES");
  // An unset variable fails the test instead of skipping it, and stops before a std::string is
  // built from null.
  ASSERT_NE(shipped, nullptr);
  Lines lines;
  ASSERT_EQ(Read_Memo_Block(std::string(shipped) + "/memos.txt", "AVI_COMPRESSION", lines), TMemoResult::Found);
  ASSERT_FALSE(lines.empty());
  // rfind with start 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(lines.front().rfind("Motion JPEG", 0), 0u);
}
