// The picture show's list from a datasheet column, and the list written as an
// AVI video and as an animated GIF with its page, both read back by ffprobe,
// also by the built program from a script.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/picture_show.h"
#include "commands/settings_fixture.h"
#include "datasheet/super_grid.h"
#include "platform/mem_ini_file.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// width,height,frames of the first video stream as ffprobe counts them.
std::string probe(const fs::path& file) {
  // ffprobe decodes the stream to count its frames and prints one bare line with the codec name
  // first, such as "mjpeg,644,480,3". The single quotes keep a path with spaces together as one
  // argument.
  const std::string command =
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=codec_name,width,height,nb_read_frames "
      "-of csv=p=0 '" +
      file.string() + "'";
  // pclose as the deleter closes the pipe on each way out of the function; it is not called for a
  // null pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  // An empty answer matches none of the expected lines, so a failed start shows up as a failed
  // comparison in the caller.
  if (!pipe) return output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  return output;
}

std::string read_text(const fs::path& file) {
  // Binary mode keeps each \r\n as written, which the comparison of the whole page needs. A file
  // that can't be opened gives an empty text.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PictureShowTest : public ov_test::SettingsTest {
 protected:
  // Saves a picture of one colour in the project folder and returns its full path. QImage picks
  // the format from the suffix, so the same helper makes PNG, BMP and JPEG files.
  std::string picture(const std::string& name, int width, int height, QColor color = Qt::darkCyan) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    const fs::path file = project / name;
    EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
    return file.string();
  }
};

TEST(PicShowFrameSize, only_a_side_off_the_multiple_of_four_is_rounded_up) {
  // Each case holds width, height and the two expected sides. 641 is 160 fours and 1 over, so it
  // becomes 161 x 4 = 644, while 480 is already a multiple and stays. The sides are rounded
  // independently.
  const int cases[][4] = {{641, 480, 644, 480}, {640, 479, 640, 480}, {4, 4, 4, 4}, {1, 2, 4, 4}, {643, 481, 644, 484}};
  for (const auto& c : cases) {
    std::int32_t w = 0, h = 0;
    PicShow_Frame_Size(c[0], c[1], w, h);
    EXPECT_EQ(w, c[2]) << c[0] << "x" << c[1];
    EXPECT_EQ(h, c[3]) << c[0] << "x" << c[1];
  }
}

TEST_F(PictureShowTest, the_video_takes_the_first_pictures_rounded_size_and_skips_missing_ones) {
  // Four names with one missing give three frames. They all have the 644 x 480 made from the first
  // picture's 641 x 480, although the later ones are 320 x 200 and 700 x 500.
  const std::vector<std::string> files = {picture("a.png", 641, 480), (project / "gone.png").string(),
                                          picture("b.bmp", 320, 200, Qt::red), picture("c.jpg", 700, 500)};
  const fs::path avi = project / "Show.avi";
  ASSERT_TRUE(Write_PicShow_AVI(files, avi.string(), 5));
  EXPECT_EQ(probe(avi), "mjpeg,644,480,3\n");
  EXPECT_EQ(face.lines.front(), "Creating AVI: " + avi.string());

  // A missing first picture ends the video before any file is made.
  const fs::path none = project / "None.avi";
  // The second name does exist, so this shows that a missing first picture is not skipped as a
  // later one is: the frame size depends on it.
  EXPECT_FALSE(Write_PicShow_AVI({(project / "gone.png").string(), files[0]}, none.string(), 5));
  EXPECT_EQ(box_messages().back(), "Unable to locate " + (project / "gone.png").string());
  EXPECT_FALSE(fs::exists(none));
  EXPECT_FALSE(fs::exists(project / "None.avi.part"));
}

TEST_F(PictureShowTest, the_gif_starts_at_the_first_existing_picture_and_its_page_shows_it) {
  const std::string missing = (project / "missing.png").string();
  const std::vector<std::string> files = {missing, picture("one.png", 40, 30), picture("two.png", 50, 20, Qt::red)};
  const fs::path gif = project / "Show.gif";
  TPicShowGif result;
  ASSERT_TRUE(Write_PicShow_GIF(files, gif.string(), 10, result));
  // Unlike the video, the GIF passes over a missing first picture with a message and goes on.
  EXPECT_EQ(face.lines.front(), missing + " can't be found!");
  // Frames counts the pictures written, not the names given: three names less the missing one.
  EXPECT_EQ(result.Frames, 2);
  // The size is that of the first existing picture, 40 x 30, not rounded to a multiple of four;
  // the 50 x 20 picture after it doesn't change it.
  EXPECT_EQ(probe(gif), "gif,40,30,2\n");
  EXPECT_EQ(result.Page_File, gif.string() + ".htm");
  const std::string page = read_text(result.Page_File);
  const std::string name = gif.string();
  // The title and the paragraph carry the full path, but the image source only the file name, so
  // the page finds the GIF beside it. The path is expected unescaped, which holds while the
  // project folder's name has no characters special to HTML.
  EXPECT_EQ(page,
            "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"en-us\">\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n<title>" +
                name + "</title>\r\n</head>\r\n<body>\r\n<p>" + name +
                "</p>\r\n<p><img border=\"0\" src=\"Show.gif\" width=\"40\" height=\"30\"></p>\r\n</body>\r\n"
                "</html>\r\n");

  // Nothing to show: an error, no file.
  TPicShowGif none;
  EXPECT_FALSE(Write_PicShow_GIF({missing}, (project / "None.gif").string(), 10, none));
  EXPECT_EQ(box_messages().back(), "No images were found.");
  EXPECT_FALSE(fs::exists(project / "None.gif"));
}

TEST(PicShowPage, names_are_written_as_html_text_in_the_declared_code_page) {
  // Characters beyond ASCII become numeric references: é is 233 and β is 946. The latter has no
  // place in the declared windows-1252, so it could not be written as a byte.
  const std::string page = PicShow_Page_Text("/data/R&D <new>/Café \"β\".gif", 8, 6);
  EXPECT_NE(page.find("<title>/data/R&amp;D &lt;new&gt;/Caf&#233; &quot;&#946;&quot;.gif</title>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("src=\"Caf&#233; &quot;&#946;&quot;.gif\" width=\"8\" height=\"6\""), std::string::npos);
  // Without the cast, a byte above 0x7F would be negative where char is signed and would pass the
  // test.
  for (const char c : page) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST_F(PictureShowTest, the_tool_lists_the_switched_on_rows_with_names_in_the_project_folder) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, 8);
  sheet.Define_Column(3, "Picture");
  // One name for each kind of row: relative, blank, absolute, and one whose row is switched off
  // below.
  const char* names[] = {"a.png", "", "/elsewhere/b.png", "c.png"};
  for (int r = 0; r < 4; ++r) sheet.Set_Cells(3, sheet.Grid_Row_Of(r + 1), names[r]);
  // Text in another column keeps row 2 from being wholly empty, yet its blank picture cell still
  // adds nothing to the list.
  sheet.Set_Cells(2, sheet.Grid_Row_Of(2), "no picture");
  sheet.Set_Row(sheet.Grid_Row_Of(4), false);
  TGU_PicShow tool(picshow_command, sheet, 3);
  ASSERT_TRUE(tool.Process());
  // The relative name gets the project folder in front and the absolute one stays as it is.
  // Neither file exists here, so the list is made without looking for them.
  const std::vector<std::string> expected = {(project / "a.png").string(), "/elsewhere/b.png"};
  EXPECT_EQ(tool.File_List(), expected);
  // Without a window the list is only counted.
  EXPECT_EQ(face.lines.back(), "Picture show of 2 image(s): shown in the program's window only.");
}

// A project folder in a private home for the built program's scripts, and
// what this process needs to write their datasheets.
class PictureShowBatchTest : public ::testing::Test {
 protected:
  // Must stay above project, whose initial value is built from environment.root(); members are
  // initialised in the order of their declaration.
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(project);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "writer.ini");
  }
  // Runs before the fixture's members are destroyed, so the global settings object is gone before
  // the environment whose folder it was given.
  void TearDown() override { Project_INI.reset(); }
  // Returns nothing because ASSERT_TRUE leaves the function with a plain return, which only a void
  // function allows.
  void picture(const std::string& name, int width, int height, QColor color = Qt::darkCyan) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString((project / name).string())));
  }
};

// A script has the datasheet's pictures written as the window's "Create AVI
// File" and "Create Animated GIF File" write them; with no picture to start
// from it says so and makes no video.
TEST_F(PictureShowBatchTest, a_script_writes_the_listed_pictures_as_a_video_and_a_gif) {
  picture("a.png", 641, 480);
  picture("b.png", 641, 480, Qt::red);
  // Saves a datasheet with the given names in column 3, from data row 1 on. The names stay
  // relative, so the program has to resolve them against the project folder itself.
  const auto sheet_file = [this](const std::string& name, const std::vector<std::string>& pictures) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(5, static_cast<std::int32_t>(pictures.size()) + 4);
    sheet.Define_Column(3, "Picture");
    for (std::size_t r = 0; r < pictures.size(); ++r)
      sheet.Set_Cells(3, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1), pictures[r]);
    sheet.XML_Save((project / name).string(), false);
  };
  // The same missing picture is put in the middle of one list, where it is skipped, and at the
  // head of the other, where it stops the video.
  sheet_file("Pictures.ovDat", {"a.png", "gone.png", "b.png"});
  sheet_file("Missing.ovDat", {"gone.png", "a.png"});
  // The temporary stream is destroyed at the end of this statement, so the script is complete on
  // disk before the program starts. Each DEFINE stands before the EXECUTE that uses it.
  std::ofstream(project / "Show.ocl", std::ios::binary)
      << "DATASHEET: Pictures.ovDat\r\nDEFINE: PICSHOW FILE_COLUMN 3\r\n"
         "DEFINE: PICSHOW AVI_FILE Show.avi\r\nDEFINE: PICSHOW FPS 4\r\nEXECUTE: picshow_avi\r\n"
         "DEFINE: PICSHOW GIF_FILE Show.gif\r\nEXECUTE: picshow_gif\r\n";
  ov_test::batch_result result = ov_test::Run_Program_Script(project / "Show.ocl", 120000);
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // From the same 641 x 480 pictures the video is widened to 644, while the GIF below keeps 641.
  EXPECT_EQ(probe(project / "Show.avi"), "mjpeg,644,480,2\n");
  EXPECT_EQ(probe(project / "Show.gif"), "gif,641,480,2\n");
  EXPECT_NE(read_text(project / "Show.gif.htm").find("src=\"Show.gif\" width=\"641\" height=\"480\""),
            std::string::npos);

  std::ofstream(project / "None.ocl", std::ios::binary)
      << "DATASHEET: Missing.ovDat\r\nDEFINE: PICSHOW FILE_COLUMN 3\r\n"
         "DEFINE: PICSHOW AVI_FILE None.avi\r\nEXECUTE: picshow_avi\r\n";
  result = ov_test::Run_Program_Script(project / "None.ocl", 120000);
  ASSERT_TRUE(result.finished);
  // In a script the failure has to show in the exit code, and the text that the window puts in a
  // message box has to appear among the errors.
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("Unable to locate " + (project / "gone.png").string()), std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(project / "None.avi"));
}

}  // namespace
