/*
 * Checks the text handling behind the update check without any network: a server answer is parsed,
 * its day is weighed against the program's and the last download's, a link is cut from a second
 * page and a target folder is picked. The closing tests cover how project files are grouped by
 * extension, counted and listed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "shell/project_groups.h"
#include "shell/update_answer.h"

namespace {

// Pass real calendar days: 0 is what the tests below take for a missing date.
double day(int year, int month, int day_of_month) {
  double date = 0;
  Try_Encode_Date(year, month, day_of_month, date);
  return date;
}

TEST(UpdateAnswerTest, the_server_answer_gives_name_size_and_day) {
  // The size needs more than 32 bits. In the date, two leading words are passed over before day,
  // month and year, so 05 03 2024 is 5 March.
  const TUpdateAnswer answer = Parse_Update_Answer(
      "<html><p>FileName: downloads/files/Orvane16_Setup.exe </p><p>FileSize:123456789012</p>"
      "<p>FileDate: a b 05 03 2024</p></html>");
  EXPECT_EQ(answer.File_Name, "Orvane16_Setup.exe");
  EXPECT_EQ(answer.File_Size, 123456789012);
  EXPECT_EQ(answer.File_Date, day(2024, 3, 5));
  // Missing or unreadable values.
  const TUpdateAnswer empty = Parse_Update_Answer("FileSize: 12x<FileDate: 05 03 2024<");
  EXPECT_EQ(empty.File_Name, "");
  EXPECT_EQ(empty.File_Size, 0);
  EXPECT_EQ(empty.File_Date, 0);  // shorter than 13 characters
}

TEST(UpdateAnswerTest, the_verdict_compares_program_server_and_last_download) {
  TUpdateAnswer answer;
  answer.File_Name = "Setup.exe";
  answer.File_Date = day(2024, 3, 5);
  const double older = day(2024, 1, 1), newer = day(2024, 6, 1);
  // A last download of 0 means there was none. The server's 5 March beats a program of 1 January,
  // but not a download of 1 June.
  EXPECT_EQ(Evaluate_Update(older, answer, 0), TUpdateVerdict::Newer_Version);
  EXPECT_EQ(Evaluate_Update(answer.File_Date, answer, 0), TUpdateVerdict::Up_To_Date);
  EXPECT_EQ(Evaluate_Update(older, answer, newer), TUpdateVerdict::Earlier_Download_Newer);
  EXPECT_EQ(Evaluate_Update(newer, answer, answer.File_Date), TUpdateVerdict::Up_To_Date);
  answer.File_Name = "unknown.exe";
  EXPECT_EQ(Evaluate_Update(older, answer, 0), TUpdateVerdict::No_Details);
  answer.File_Name = "Setup.exe";
  answer.File_Date = 0;
  EXPECT_EQ(Evaluate_Update(older, answer, 0), TUpdateVerdict::No_Details);
}

TEST(UpdateAnswerTest, the_download_link_is_cut_from_the_location_answer) {
  const std::string root = "http://127.0.0.1:8080/";
  // The name is found in spite of its case, and the link's leading slash goes so that root and
  // path join with one.
  EXPECT_EQ(Extract_Download_Link("Setup.exe", "<a href=\"/files/SETUP.EXE\">", root), root + "files/SETUP.EXE");
  EXPECT_EQ(Extract_Download_Link("Setup.exe", "<a href='https://cdn.example/Setup.exe'>", root),
            "https://cdn.example/Setup.exe");
  EXPECT_EQ(Extract_Download_Link("Setup.exe", "no link here", root), "");
  EXPECT_EQ(Extract_Download_Link("", "Setup.exe", root), "");
}

TEST(UpdateAnswerTest, downloads_land_in_their_destination_folders) {
  const std::vector<std::string> destinations = {"a.zip=/data/grids", "b.zip=", "c.zip=Samples/Site", "D.ZIP=x:"};
  struct TCase {
    const char* name;
    const char* folder;
  } const cases[] = {{"a.zip", "/data/grids"}, {"b.zip", "/tmp/me"}, {"C.zip", "/tmp/me/Samples/Site"},
                     {"d.zip", "x:"},          {"e.zip", "/downloads"}};
  // An empty folder means the temporary one, a relative one goes below it, a full path stays, and
  // an unlisted file falls to the last argument.
  for (const TCase& one : cases)
    EXPECT_EQ(Download_Target_Folder(one.name, destinations, "/tmp/me/", "/downloads/"), one.folder) << one.name;
}

TEST(UpdateAnswerTest, a_download_list_cannot_send_files_outside_the_temporary_folder) {
  // A refused folder comes back empty, which Download_Target_Folder turns into the temporary
  // folder. Two dots count as a whole step of the path: a/../../b climbs out, dots..in..name does
  // not.
  struct TCase {
    const char* given;
    const char* kept;
  } const cases[] = {{"Samples/Site", "Samples/Site"}, {"/etc", ""},       {"../..", ""},
                     {"a/../../b", ""},                {"c:\\windows", ""}, {"\\\\server\\share", ""},
                     {"dots..in..name", "dots..in..name"}, {"", ""}};
  for (const TCase& one : cases) EXPECT_EQ(Safe_List_Destination(one.given), one.kept) << one.given;
}

TEST(ProjectGroupsTest, files_fall_into_the_first_group_of_their_extension) {
  EXPECT_EQ(Group_Of_File("Wells.OVGRD"), 1);
  EXPECT_EQ(Group_Of_File("sheet.atd"), 0);
  EXPECT_EQ(Group_Of_File("scene.s3dxml"), 4);
  EXPECT_EQ(Group_Of_File("notes.txt"), -1);
  EXPECT_EQ(Group_Of_File("noextension"), -1);
  EXPECT_EQ(Group_Caption_With_Count("Grid Models", 1), "Grid Models (1 File)");
  EXPECT_EQ(Group_Caption_With_Count("OCL Files", 0), "OCL Files (0 Files)");
}

TEST(ProjectGroupsTest, a_folder_lists_every_file_of_the_group_even_those_differing_in_case) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "group_listing";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "sub.ov2d");
  for (const char* name : {"map.Ov2D", "Map.ov2d", "b.OV2D", "notes.txt"}) std::ofstream(folder / name) << "x";
  // Case is ignored first, so b comes before Map; the capital then settles the tie with map. The
  // folder sub.ov2d is left out although its name fits.
  EXPECT_EQ(List_Group_Files(folder.string(), ".ov2d"), (std::vector<std::string>{"b.OV2D", "Map.ov2d", "map.Ov2D"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
