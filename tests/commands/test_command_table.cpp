/*
 * Pins the command table and the file that counts how often each command is started. The number of
 * a command is both its place in the table and the place of its record in the usage file, so the
 * tests fix numbers, names and flags against accidental shifts. The usage tests read the file's
 * bytes directly and so check its layout apart from the code that writes it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/usage_counter.h"
#include "core/program_environment.h"
#include "support/test_environment.h"

namespace {

// Looks up each pair in both directions. A command put in the middle of the list would move the
// numbers after it, and the samples spread over the table would show that.
TEST(command_table, numbers_and_names_stay_where_they_are) {
  const std::vector<std::pair<int, std::string>> known = {
      {0, "a_test"},       {1, "about"},           {314, "gridmap"},      {315, "gridmap_2"},
      {394, "lease_map"},  {397, "lidar_to_grid"}, {444, "menu_export"},  {533, "ocl"},
      {763, "video_list"}, {765, "welcome"},       {790, "xyz_to_polar"}, {791, "undefined"}};
  for (const auto& [number, name] : known) {
    EXPECT_EQ(Command_Name_Of(static_cast<TOvCommandType>(number)), name) << number;
    EXPECT_EQ(CommandFromName(name, nullptr), number) << name;
  }
  EXPECT_EQ(gridmap_command, 314);
  EXPECT_EQ(undefined_command, 791);
  // undefined is the last command, number 791, so the count is one more.
  EXPECT_EQ(Command_Count, 792);
  // The places once kept free hold the 3D viewer's geometry exports.
  const std::vector<std::pair<int, std::string>> exports = {
      {395, "sc3d_dxf_export"}, {396, "sc3d_shape_export"}, {764, "sc3d_kmz_export"}};
  for (const auto& [number, name] : exports) {
    EXPECT_EQ(Command_Name_Of(static_cast<TOvCommandType>(number)), name) << number;
    EXPECT_EQ(CommandFromName(name, nullptr), number) << name;
  }
  // The first number past the end gives an empty name.
  EXPECT_EQ(Command_Name_Of(static_cast<TOvCommandType>(792)), "");
}

TEST(command_table, names_are_looked_up_ignoring_case_and_unknown_ones_are_reported) {
  std::vector<std::string> reports;
  auto report = [&](const std::string& message) { reports.push_back(message); };
  EXPECT_EQ(CommandFromName("GRIDMAP", report), gridmap_command);
  EXPECT_EQ(CommandFromName("GridMap_2", report), gridmap_2_command);
  // An empty name means no command and is not reported, unlike an unknown name, which gives the
  // same result together with a message.
  EXPECT_EQ(CommandFromName("", report), undefined_command);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(CommandFromName("nosuch", report), undefined_command);
  // The name of the constant in the code is not a command name: the suffix makes it unknown.
  EXPECT_EQ(CommandFromName("gridmap_command", report), undefined_command);
  EXPECT_EQ(reports,
            (std::vector<std::string>{"Unrecognized Command: nosuch", "Unrecognized Command: gridmap_command"}));
}

TEST(command_table, attributes_follow_the_lists) {
  // Fills the attribute table, so it has to run before anything below reads it.
  Define_Command_Attributes();
  struct TCase {
    int number;
    TCommandAttributes expected;
  };
  // Defined, Has_Menu, Keep_Open, Keep_Borehole, Strat_Rules, Date_Filters, Spatial_Filters
  const TCase cases[] = {
      {0, {true, true, false, false, true, true, true}},       {1, {true, false, false, false, false, false, false}},
      {24, {true, true, true, true, true, true, false}},       {314, {true, true, true, false, false, false, true}},
      {395, {true, true, false, false, false, false, false}}, {444, {true, true, false, false, false, false, false}},
      {533, {true, true, false, false, false, false, false}},  {784, {true, false, false, false, false, false, false}},
      {791, {true, true, true, false, false, false, false}},
  };
  for (const TCase& c : cases) {
    // Fields are compared one at a time, so a failure names the flag and the command number.
    const TCommandAttributes& a = Attributes_Of(static_cast<TOvCommandType>(c.number));
    EXPECT_EQ(a.Defined, c.expected.Defined) << c.number;
    EXPECT_EQ(a.Has_Menu, c.expected.Has_Menu) << c.number;
    EXPECT_EQ(a.Keep_Open, c.expected.Keep_Open) << c.number;
    EXPECT_EQ(a.Keep_Borehole, c.expected.Keep_Borehole) << c.number;
    EXPECT_EQ(a.Strat_Rules, c.expected.Strat_Rules) << c.number;
    EXPECT_EQ(a.Date_Filters, c.expected.Date_Filters) << c.number;
    EXPECT_EQ(a.Spatial_Filters, c.expected.Spatial_Filters) << c.number;
  }
  // Totals over the whole table catch a flag changed on a command that is not among the cases
  // above. A deliberate change to a flag therefore has to change its total here too. Menus are
  // counted the other way round, by the commands without one.
  int without_menu = 0, keep_open = 0, keep_borehole = 0, strat = 0, dates = 0, spatial = 0;
  for (const TCommandAttributes& a : Command_Attributes) {
    without_menu += !a.Has_Menu;
    keep_open += a.Keep_Open;
    keep_borehole += a.Keep_Borehole;
    strat += a.Strat_Rules;
    dates += a.Date_Filters;
    spatial += a.Spatial_Filters;
  }
  EXPECT_EQ(without_menu, 151);
  EXPECT_EQ(keep_open, 343);
  EXPECT_EQ(keep_borehole, 144);
  EXPECT_EQ(strat, 66);
  EXPECT_EQ(dates, 70);
  EXPECT_EQ(spatial, 100);
}

// Gives each test its own program environment, whose configuration folder holds the usage file.
// The file itself is not created here, so a test starts with none unless it writes one.
class UsageCounterTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  std::filesystem::path file;
  void SetUp() override {
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, environment.root() / "install" / "bin" / "orvane16");
    std::filesystem::create_directories(DNA->Orvane_Config_Folder);
    file = DNA->Usage_Recorder_Path;
  }
  void TearDown() override { DNA.reset(); }
  // Reads record number index as four bytes, lowest first: 02 00 00 00 gives 2. The bytes are
  // taken as unsigned so that values from 0x80 up are not sign-extended, and the top byte is
  // widened before its shift because it would not fit a signed int.
  static std::int32_t record(const std::string& bytes, std::size_t index) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * index;
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
  }
};

TEST_F(UsageCounterTest, a_fresh_file_counts_each_start_little_endian) {
  EXPECT_EQ(std::filesystem::path(file).filename(), "Orvane_Usage.bin");
  Count_Command_Use(gridmap_command);
  Count_Command_Use(gridmap_command);
  const std::string bytes = ov_test::read_file(file);
  ASSERT_EQ(bytes.size(), 792u * 4u);
  // Command 314 starts at byte 314 * 4 = 1256. The length 4 is given because the text holds zero
  // bytes, at which it would otherwise end.
  EXPECT_EQ(bytes.substr(1256, 4), std::string("\x02\x00\x00\x00", 4));
  for (std::size_t i = 0; i < 792; ++i)
    if (i != 314) {
      ASSERT_EQ(record(bytes, i), 0) << i;
    }
  EXPECT_EQ(Command_Use_Count(gridmap_command), 2);
}

TEST_F(UsageCounterTest, short_files_start_again_and_long_files_keep_their_tail) {
  // 100 records are fewer than the 792 commands, so the old content is dropped whole: record 0
  // becomes 0 and does not keep its 07 bytes.
  ov_test::write_file(file, std::string(100 * 4, '\x07'));
  Count_Command_Use(about_command);
  std::string bytes = ov_test::read_file(file);
  ASSERT_EQ(bytes.size(), 792u * 4u);
  EXPECT_EQ(record(bytes, 1), 1);
  EXPECT_EQ(record(bytes, 0), 0);

  // 800 records, eight more than there are commands. Record 795 belongs to no command and must
  // survive, and record 3 holds the largest 32-bit value, so that one more start overflows it.
  std::string longer(800 * 4, '\0');
  longer.replace(4 * 795, 4, std::string("\x05\x00\x00\x00", 4));
  longer.replace(4 * 3, 4, std::string("\xff\xff\xff\x7f", 4));
  ov_test::write_file(file, longer);
  Count_Command_Use(add_projection_2d_g_command);
  Count_Command_Use(undefined_command);
  bytes = ov_test::read_file(file);
  // The longer file keeps its length when counts are written into it.
  ASSERT_EQ(bytes.size(), 800u * 4u);
  EXPECT_EQ(record(bytes, 795), 5);
  EXPECT_EQ(record(bytes, 3), INT32_MIN);  // wraps like the 32-bit record it is
  // undefined_command is counted like the others, in the last record that belongs to a command.
  EXPECT_EQ(record(bytes, 791), 1);

  // The reset also shortens the file: from 800 records it goes back to 792, all zero, and the kept
  // tail is gone.
  Reset_Usage_Counter_File();
  EXPECT_EQ(ov_test::read_file(file), std::string(792 * 4, '\0'));
}

}  // namespace
