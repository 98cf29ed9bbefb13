// The converter's script and listing without its window: what the main
// program will be asked to run, line by line.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/conversion_script.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(conversion_script, sections_and_triples_by_page) {
  TTickedFiles ticked;
  ticked[1] = {"Site A.mod"};
  ticked[2] = {"Wells.atd", "b.atd"};
  struct TCase {
    int page;
    Lines expected;
  };
  const TCase cases[] = {
      // Convert All with nothing ticked: the five headers alone, in page order.
      {-1,
       {":GRIDS", ":MODELS", "DEFINE: SOLID_CONVERT SOLID_INPUT /Old/Site A.mod",
        "DEFINE: SOLID_CONVERT SOLID_OUTPUT /New/Site A.OvMod", "EXECUTE: SOLID_15_TO_16", ":Data Sheets",
        "DEFINE: CONVERT ATD_IN /Old/Wells.atd", "DEFINE: CONVERT ATD_OUT /New/Wells.OvDat", "EXECUTE: ATD_TO_OVDAT",
        "DEFINE: CONVERT ATD_IN /Old/b.atd", "DEFINE: CONVERT ATD_OUT /New/b.OvDat", "EXECUTE: ATD_TO_OVDAT",
        ":Scenaro2D", ":Scenaro3D"}},
      {2,
       {":Data Sheets", "DEFINE: CONVERT ATD_IN /Old/Wells.atd", "DEFINE: CONVERT ATD_OUT /New/Wells.OvDat",
        "EXECUTE: ATD_TO_OVDAT", "DEFINE: CONVERT ATD_IN /Old/b.atd", "DEFINE: CONVERT ATD_OUT /New/b.OvDat",
        "EXECUTE: ATD_TO_OVDAT"}},
      // A page with nothing ticked still has its header.
      {0, {":GRIDS"}},
      // Any index above the last page is the scene page.
      {7, {":Scenaro3D"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(Conversion_Script_Lines(ticked, c.page, "/Old", "/New/"), c.expected);
  }
  EXPECT_EQ(Conversion_Script_Lines(TTickedFiles{}, -1, "/Old", "/New"),
            (Lines{":GRIDS", ":MODELS", ":Data Sheets", ":Scenaro2D", ":Scenaro3D"}));

  TTickedFiles one_each;
  one_each[0] = {"a.b.grd"};
  one_each[3] = {"Base Map.VQ6"};
  one_each[4] = {"noext"};
  const Lines all = Conversion_Script_Lines(one_each, -1, "/Old", "/New");
  EXPECT_EQ(all[2], "DEFINE: GRID_CONVERT GRID_OUTPUT /New/a.b.OvGrd");
  EXPECT_EQ(all[3], "EXECUTE: GRID_15_TO_16");
  EXPECT_EQ(all[7], "DEFINE: CONVERT VQ6_INPUT /Old/Base Map.VQ6");
  EXPECT_EQ(all[8], "DEFINE: CONVERT OV2D_OUTPUT /New/Base Map.Ov2D");
  EXPECT_EQ(all[9], "EXECUTE: VQ6_TO_OV2D");
  EXPECT_EQ(all[12], "DEFINE: CONVERT DU3Z_OUT /New/noext.Du3Z");
  EXPECT_EQ(all[13], "EXECUTE: S3DXML_TO_DU3Z");
}

// A name or folder with a control character cannot be carried by a script
// line: the name is left out and reported, a folder stops the whole script.
TEST(conversion_script, names_with_control_characters_are_left_out_and_listed) {
  TTickedFiles ticked;
  ticked[0] = {"a.grd", "b\nEXECUTE: GRID_15_TO_16\n.grd", "tab\there.grd"};
  std::vector<TScriptFile> files;
  EXPECT_EQ(Conversion_Script_Lines(ticked, 0, "/Old", "/New", &files),
            (Lines{":GRIDS", "DEFINE: GRID_CONVERT GRID_INPUT /Old/a.grd", "DEFINE: GRID_CONVERT GRID_OUTPUT /New/a.OvGrd",
                   "EXECUTE: GRID_15_TO_16"}));
  ASSERT_EQ(files.size(), 3u);
  EXPECT_FALSE(files[0].Left_Out);
  EXPECT_TRUE(files[1].Left_Out);
  EXPECT_TRUE(files[2].Left_Out);
  const std::vector<TFileReport> report = Conversion_Report(files, {}, {});
  ASSERT_EQ(report.size(), 3u);
  EXPECT_EQ(report[1].Outcome, TFileOutcome::Skipped);
  const std::string text = Conversion_Report_Text(report);
  EXPECT_NE(text.find("Skipped: b\\x0AEXECUTE: GRID_15_TO_16\\x0A.grd: its name holds a control character"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Skipped: tab\\x09here.grd"), std::string::npos) << text;
  for (const char* folder : {"/Old\nEXECUTE: GRID_15_TO_16", "/Old\x7f"}) {
    SCOPED_TRACE(folder);
    EXPECT_THROW(Conversion_Script_Lines(ticked, 0, folder, "/New"), std::runtime_error);
    EXPECT_THROW(Conversion_Script_Lines(ticked, 0, "/Old", folder), std::runtime_error);
  }
}

// What the main program said about the script's lines, and the outputs it
// wrote, decide each file's line of the report.
TEST(conversion_script, the_report_tells_each_file_converted_skipped_or_failed) {
  ov_test::TempFolder folder;
  const std::string out = folder.path().string();
  TTickedFiles ticked;
  ticked[0] = {"Done.grd", "Broken.grd"};
  ticked[3] = {"Current.vq6", "Silent.vq6"};
  std::vector<TScriptFile> files;
  const Lines lines = Conversion_Script_Lines(ticked, -1, "/Old", out, &files);
  ASSERT_EQ(files.size(), 4u);
  for (const TScriptFile& file : files) {
    // Each file's lines are its two definitions and its command.
    EXPECT_EQ(lines[static_cast<std::size_t>(file.First_Line - 1)].find("DEFINE:"), 0u) << file.Name;
    EXPECT_EQ(lines[static_cast<std::size_t>(file.Last_Line - 1)].find("EXECUTE:"), 0u) << file.Name;
  }
  EXPECT_EQ(files[1].Output, folder.path() / "Broken.OvGrd");
  std::vector<TOutputState> before;
  for (const TScriptFile& file : files) before.push_back(Output_State(file.Output));
  // The run: the first grid written, an error on the second's command, a
  // note on the third, nothing about the fourth (and a message that is on
  // no file's line).
  ov_test::write_file(files[0].Output, "grid");
  const std::vector<TScriptMessage> messages = {
      {files[1].Last_Line, "error", "Broken.grd cannot be read."},
      {files[2].Last_Line, "note", "Current.vq6 is current already."},
      {0, "error", "elsewhere"},
  };
  const std::vector<TFileReport> report = Conversion_Report(files, before, messages);
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[0].Outcome, TFileOutcome::Converted);
  EXPECT_EQ(report[1].Outcome, TFileOutcome::Failed);
  EXPECT_EQ(report[2].Outcome, TFileOutcome::Skipped);
  EXPECT_EQ(report[3].Outcome, TFileOutcome::Failed);
  EXPECT_EQ(Conversion_Report_Text(report),
            "1 converted, 1 skipped, 2 failed of 4 files.\r\n"
            "\r\nConverted: Done.grd to Done.OvGrd"
            "\r\nFailed: Broken.grd: Broken.grd cannot be read."
            "\r\nSkipped: Current.vq6: Current.vq6 is current already."
            "\r\nFailed: Silent.vq6: Orvane 16 wrote no Silent.Ov2D and gave no reason.");
  // An output that was there and was not written again is no conversion.
  EXPECT_EQ(Conversion_Report({files[0]}, {Output_State(files[0].Output)}, {})[0].Outcome, TFileOutcome::Failed);
  EXPECT_EQ(Conversion_Report_Text({}), "No file was ticked: nothing was converted.");

  EXPECT_EQ(Conversion_Script_Line("convert_15_to_16.ocl:12"), 12);
  for (const char* place : {"other.ocl:12", "", "convert_15_to_16.ocl:", "convert_15_to_16.ocl:1x"})
    EXPECT_EQ(Conversion_Script_Line(place), 0) << place;
}

TEST(conversion_script, page_button_captions) {
  const char* expected[] = {"Convert Grids", "Convert Models", "Convert OvDat", "Convert Ov2D", "Convert Du3Z",
                            "Convert Du3Z"};
  for (int page = 0; page < 6; ++page) EXPECT_STREQ(Page_Button_Caption(page), expected[page]) << page;
}

TEST(conversion_script, lists_files_of_each_kind_ignoring_case) {
  const ov_test::TempFolder folder;
  for (const char* name : {"Site A.grd", "NORTH.GRD", "x.grdx", "Pit.v2.mod", "Wells.atd", "Map.Vq6", "s.S3DXML",
                           ".grd", "notes.txt"})
    ov_test::write_file(folder / name, "x");
  fs::create_directory(folder / "folder.grd");
  const auto sorted = [](std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::string path = folder.path().string();
  EXPECT_EQ(sorted(ListFiles(path, ".grd")), (Lines{"NORTH.GRD", "Site A.grd"}));
  EXPECT_EQ(ListFiles(path, ".mod"), Lines{"Pit.v2.mod"});
  EXPECT_EQ(ListFiles(path, ".atd"), Lines{"Wells.atd"});
  EXPECT_EQ(ListFiles(path, ".vq6"), Lines{"Map.Vq6"});
  EXPECT_EQ(ListFiles(path, ".s3dxml"), Lines{"s.S3DXML"});
  // A folder that does not exist lists nothing, without a complaint.
  EXPECT_TRUE(ListFiles(path + "/absent", ".grd").empty());
  EXPECT_TRUE(ListFiles("", ".grd").empty());
}

TEST(conversion_script, a_project_folder_holds_a_system_folder) {
  const ov_test::TempFolder folder;
  EXPECT_FALSE(IsProjectFolder(folder.path().string()));
  ov_test::write_file(folder / "System", "a file, not a folder");
  EXPECT_FALSE(IsProjectFolder(folder.path().string()));
  fs::remove(folder / "System");
  fs::create_directory(folder / "System");
  EXPECT_TRUE(IsProjectFolder(folder.path().string()));
  EXPECT_TRUE(IsProjectFolder(folder.path().string() + "/"));
  EXPECT_FALSE(IsProjectFolder(""));
}

TEST(conversion_script, saved_with_crlf_over_an_earlier_script) {
  const ov_test::TempFolder folder;
  const fs::path script = Conversion_Script_Path(folder.path().string());
  EXPECT_EQ(script, folder / "convert_15_to_16.ocl");
  ov_test::write_file(script, "an earlier, longer script that must not shine through\r\n");
  Save_Conversion_Script(script, {":GRIDS", "DEFINE: GRID_CONVERT GRID_INPUT /Old/Caf\xC3\xA9 A.grd"});
  EXPECT_EQ(ov_test::read_file(script), ":GRIDS\r\nDEFINE: GRID_CONVERT GRID_INPUT /Old/Caf\xC3\xA9 A.grd\r\n");
  // No temporary file is left beside it, and the script is readable as any
  // document of the project.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  struct stat status {};
  ASSERT_EQ(::stat(script.c_str(), &status), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);

  // A folder that cannot take it: the system's reason, and nothing written.
  EXPECT_THROW(Save_Conversion_Script(folder / "absent" / "convert_15_to_16.ocl", {":GRIDS"}), std::runtime_error);
}

}  // namespace
