// The command usage history: the report of every command's count written
// from the usage file and the run log, and the merge of another
// installation's usage file into the program's own.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "commands/usage_counter.h"
#include "core/message_boxes.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisBatchTest;
using analysis_test::File_Lines;

std::string counts_file(const std::vector<std::pair<int, std::int32_t>>& counts, std::size_t records = 792) {
  std::string bytes(records * 4, '\0');
  for (const auto& [n, count] : counts)
    for (int i = 0; i < 4; ++i) bytes[4 * n + i] = static_cast<char>((static_cast<std::uint32_t>(count) >> (8 * i)) & 0xFF);
  return bytes;
}

std::int32_t count_of(const std::string& bytes, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * n + i])) << (8 * i);
  return static_cast<std::int32_t>(v);
}

std::vector<std::string> messages;
void record_message(const TMessageRequest& request) { messages.push_back(request.text); }

class UsageHistoryTest : public AnalysisBatchTest {
 protected:
  void SetUp() override {
    AnalysisBatchTest::SetUp();
    fs::create_directories(fs::path(Usage_Counter_File()).parent_path());
    messages.clear();
    Set_Message_Listener(&record_message);
  }
  void TearDown() override {
    Set_Message_Listener(nullptr);
    AnalysisBatchTest::TearDown();
  }
};

// The log is copied line by line; a used command shows its count and its
// share of all runs, an unused one ends after its dotted name.
TEST_F(UsageHistoryTest, the_report_lists_every_command_with_its_count_and_share) {
  ov_test::write_file(Usage_Counter_File(), counts_file({{314, 3}, {1, 1}}));
  ov_test::write_file(site / "Log.txt", "first line\r\nsecond line\n");
  const fs::path report = site / "History.txt";
  ASSERT_TRUE(Write_Usage_History_Report(report.string(), (site / "Log.txt").string()));
  const std::vector<std::string> lines = File_Lines(report);
  ASSERT_EQ(lines.size(), 2u + 3u + 792u);
  EXPECT_EQ(lines[0], "first line");
  EXPECT_EQ(lines[1], "second line");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Command Usage:");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "   0 a_test " + std::string(34 - 7, '.'));
  EXPECT_EQ(lines[6], "   1 about " + std::string(34 - 6, '.') + "    1  25.0%");
  EXPECT_EQ(lines[5 + 314], " 314 gridmap " + std::string(34 - 8, '.') + "    3  75.0%");
  EXPECT_EQ(lines[5 + 791], " 791 undefined " + std::string(34 - 10, '.'));
}

// A short usage file or a missing log is reported, and no report appears.
TEST_F(UsageHistoryTest, a_short_usage_file_or_a_missing_log_writes_no_report) {
  const fs::path report = site / "History.txt";
  ov_test::write_file(site / "Log.txt", "line\n");
  ov_test::write_file(Usage_Counter_File(), counts_file({}, 791));
  EXPECT_FALSE(Write_Usage_History_Report(report.string(), (site / "Log.txt").string()));
  ov_test::write_file(Usage_Counter_File(), counts_file({}));
  EXPECT_FALSE(Write_Usage_History_Report(report.string(), (site / "None.txt").string()));
  EXPECT_FALSE(fs::exists(report));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("791 of the 792"), std::string::npos) << messages[0];
  EXPECT_NE(messages[1].find("run log does not exist"), std::string::npos) << messages[1];
}

// Merging the file into itself doubles every count; a file of 791 records
// is refused with both record counts.
TEST_F(UsageHistoryTest, merging_adds_the_counts_and_refuses_other_sizes) {
  ov_test::write_file(Usage_Counter_File(), counts_file({{5, 2}, {700, 40}}));
  Merge_Usage_History(Usage_Counter_File());
  std::string bytes = ov_test::read_file(Usage_Counter_File());
  EXPECT_EQ(count_of(bytes, 5), 4);
  EXPECT_EQ(count_of(bytes, 700), 80);
  EXPECT_TRUE(messages.empty());

  ov_test::write_file(site / "Other.bin", counts_file({{5, 9}}, 791));
  Merge_Usage_History((site / "Other.bin").string());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "File to merge has a different number of records (791 but expecting 792).");
  EXPECT_EQ(count_of(ov_test::read_file(Usage_Counter_File()), 5), 4);
}

// From a script: the runs of the script itself are in the report, the
// history command's own run among them.
TEST_F(UsageHistoryTest, the_history_command_reports_the_runs_of_the_script) {
  fs::remove(Usage_Counter_File());
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 4);
  sheet.XML_Save((site / "Empty.ovDat").string(), false);
  const ov_test::batch_run result =
      run("0 100 10 0 100 10 0 100 10", "DATASHEET: Empty.ovDat\r\nEXECUTE: xy_setup\r\nEXECUTE: xy_setup\r\n"
                                        "EXECUTE: history\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::vector<std::string> lines = File_Lines(DNA->History_Report_Path);
  ASSERT_GE(lines.size(), 792u);
  const std::size_t first = lines.size() - 792;
  EXPECT_EQ(lines[first - 2], "Command Usage:");
  EXPECT_EQ(lines[first + 785], " 785 xy_setup " + std::string(34 - 9, '.') + "    2  66.7%");
  EXPECT_EQ(lines[first + 337], " 337 history " + std::string(34 - 8, '.') + "    1  33.3%");
}

}  // namespace
