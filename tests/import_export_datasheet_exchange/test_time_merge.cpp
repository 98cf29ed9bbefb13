#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "exchange_sheet_fixture.h"
#include "import_export/datasheet_exchange/time_merge.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TimedPositions, records_follow_the_header_and_read_their_clock_parts) {
  const std::vector<TTimed_Position> records = Parse_Timed_Positions(
      {"GPS log", "</HEADER>", "10:00:00\t100\t200", " 10:30:15.5\t1,100.5\tx ", "9:5\t1\t2"});
  ASSERT_EQ(records.size(), 3u);
  EXPECT_DOUBLE_EQ(records[0].Time, 10);
  // A seconds part that is not whole reads as 0; a coordinate that is no
  // number takes the failure value.
  EXPECT_DOUBLE_EQ(records[1].Time, 10.5);
  EXPECT_DOUBLE_EQ(records[1].X, 1100.5);
  EXPECT_EQ(records[1].Y, -1.7E308);
  // Hours and minutes only: seconds 0.
  EXPECT_DOUBLE_EQ(records[2].Time, 9 + 5 / 60.0);
  // Without a header every line is a record.
  EXPECT_EQ(Parse_Timed_Positions({"1:0:0\t1\t1", "2:0:0\t2\t2"}).size(), 2u);

  EXPECT_DOUBLE_EQ(Datasheet_Time_Value("10:30:15.5", 0, 0, 0), 10 + 30 / 60.0 + 15.5 / 3600);
  EXPECT_DOUBLE_EQ(Datasheet_Time_Value("10:30:00 AM", 1, -30, 30), 11 + 0.5 / 60.0);
  EXPECT_EQ(Datasheet_Time_Value("10:30", 0, 0, 0), 0);
  EXPECT_EQ(Datasheet_Time_Value("0:00:00", 0, 0, 0), 0);
}

class TimeMerge : public ov_test::ExchangeSheetTest {};

// Exact times take the record's position, times between records the
// interpolated one, times outside the records nothing; the units row and
// rows without a usable time stay as they were.
TEST_F(TimeMerge, rows_get_the_position_at_their_time) {
  ov_test::write_file(project / "track.txt",
                      "header line\r\n</HEADER>\r\n10:00:10\t300\t400\r\n10:00:00\t100\t200\r\n10:00:00\t999\t999\r\n");
  fill({"Time", "X", "Y"}, {{"10:00:00"}, {"10:00:05"}, {"9:59:59"}, {"10:00:11"}, {"10:00"}, {"0:00:00"},
                            {"9:59:57.5"}});
  sheet.Set_Row(sheet.First_Data_Row() + 1, false);
  TTime_Merge_Options o;
  o.TIME_COORD_FILE = path("track.txt");
  o.DECIMALS = 1;
  EXPECT_EQ(Time_Merge_Datasheet(sheet, o), 2);
  EXPECT_EQ(data_rows(), (Lines{"10:00:00|100.0|200.0", "10:00:05|200.0|300.0", "9:59:59", "10:00:11", "10:00",
                                "0:00:00", "9:59:57.5"}));
  EXPECT_EQ(sheet.Cells(3, 1), "");

  // Offsets move the sheet's times onto the file's clock, fractions count.
  fill({"Time", "X", "Y"}, {{"9:59:57.5"}});
  o.SECOND_OFFSET = 5;
  o.DECIMALS = 2;
  EXPECT_EQ(Time_Merge_Datasheet(sheet, o), 1);
  EXPECT_EQ(data_rows(), (Lines{"9:59:57.5|150.0|250.0"}));
}

TEST_F(TimeMerge, a_missing_file_changes_no_row) {
  fill({"Time"}, {{"10:00:00"}});
  TTime_Merge_Options o;
  o.TIME_COORD_FILE = path("none.txt");
  EXPECT_THROW(Time_Merge_Datasheet(sheet, o), EOvError);
  EXPECT_EQ(data_rows(), (Lines{"10:00:00"}));
}

}  // namespace
