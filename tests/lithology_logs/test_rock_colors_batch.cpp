/*
 * Checks two script commands that fill the RockColor table, one from the pixels of a core image
 * and one from colour words. The fixture puts the rows into the database and the picture on disk,
 * then each test runs the program on a script and compares the stored intervals with colours
 * worked out by hand. Both tests run their command twice on the same project, so the second run
 * starts from what the first one left.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

#include "lithology_logs/batch_project.h"

namespace ov_test {
namespace {

// Red sits in the low byte, so pure red is 255 and pure green is 255 * 256 = 65280, the plain
// numbers the colour word test uses.
std::int32_t packed(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// A core image of S-1 two pixels wide and four rows high, its rows covering
// 0-4 m: red; (10, 20, 30) and (12, 22, 32); blue; green.
class RockColorBatchTest : public LogsBatchTest {
 protected:
  void add_rows() override {
    QImage image(2, 4, QImage::Format_RGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(1, 0, QColor(255, 0, 0));
    image.setPixelColor(0, 1, QColor(10, 20, 30));
    image.setPixelColor(1, 1, QColor(12, 22, 32));
    image.setPixelColor(0, 2, QColor(0, 0, 255));
    image.setPixelColor(1, 2, QColor(0, 0, 255));
    image.setPixelColor(0, 3, QColor(0, 255, 0));
    image.setPixelColor(1, 3, QColor(0, 255, 0));
    image_bytes = image;
    db.Execute("INSERT INTO [BitmapType] ([Name]) VALUES ('Core')");
    const auto type = Scalar("SELECT Max([BitmapTypeId]) FROM [BitmapType]").AsInteger();
    // Four rows over 0 to 4 m make each row 1 m thick, which the expected depths rely on.
    db.Execute("INSERT INTO [Bitmap] ([BhId], [Depth1], [Depth2], [BitmapTypeId], [Header], [Footer], [Filename], "
               "[BitmapWidth], [BitmapHeight], [DataOk]) VALUES (:b, 0, 4, :t, 0, 4, 'Images\\core.png', 2, 4, 1)",
               {{"b", TDbValue::Integer(s.S1)}, {"t", TDbValue::Integer(type)}});
    // Colour words for S-2, and an old colour of S-1 that the images replace.
    for (const auto& [d, text] : {std::pair{0, "255"}, std::pair{1, "nothing known"}, std::pair{2, ""}})
      db.Execute("INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color], [ColorText]) VALUES (:b, :d1, :d2, 7, :t)",
                 {{"b", TDbValue::Integer(s.S2)},
                  {"d1", TDbValue::Real(d)},
                  {"d2", TDbValue::Real(d + 1)},
                  {"t", TDbValue::Text(text)}});
    // This interval lies outside the image's 0-4 m, so its absence afterwards shows that old
    // colours go even where no image covers them.
    db.Execute("INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color]) VALUES (:b, 40, 50, 7)",
               {{"b", TDbValue::Integer(s.S1)}});
  }
  // The image is filled in by add_rows, so that must have run before the save here: a null QImage
  // cannot be saved. The folder comes first because saving does not create it.
  void SetUp() override {
    LogsBatchTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directories(site / "Images");
    ASSERT_TRUE(image_bytes.save(QString::fromStdString((site / "Images" / "core.png").string()), "PNG"));
  }
  std::vector<std::vector<double>> colours(int bhid) {
    return numbers("SELECT [Depth1], [Depth2], [Color] FROM [RockColor] WHERE [BhId] = " + std::to_string(bhid) +
                   " ORDER BY [Depth1]");
  }
  QImage image_bytes;
};

TEST_P(RockColorBatchTest, ImageRowsBecomeColourIntervalsRowByRowOrSampled) {
  run(std::string(Logs_Project_Lines) + "DEFINE: BITMAPS_TO_COLOR HIGH_RESOLUTION Yes\nEXECUTE: bitmaps_to_color\n");
  ASSERT_EQ(exit_code, 0) << errors;
  // The second row is the mean of its two pixels: (10 + 12) / 2 = 11, and likewise 21 and 31.
  EXPECT_EQ(colours(s.S1), (std::vector<std::vector<double>>{{0, 1, double(packed(255, 0, 0))},
                                                             {1, 2, double(packed(11, 21, 31))},
                                                             {2, 3, double(packed(0, 0, 255))},
                                                             {3, 4, double(packed(0, 255, 0))}}));
  // 2 m samples: rows at 0, 1 and 2 m make the first, rows at 2 and 3 m
  // the second (the row on the boundary counts in both).
  run(std::string(Logs_Project_Lines) +
      "DEFINE: BITMAPS_TO_COLOR HIGH_RESOLUTION No\nDEFINE: BITMAPS_TO_COLOR SAMPLING_INTERVAL 2\n"
      "EXECUTE: bitmaps_to_color\n");
  ASSERT_EQ(exit_code, 0) << errors;
  const double third = 1.0 / 3;
  // Six pixels make the first sample: red 532 / 6 gives 89, green 42 / 6 gives 7, blue 572 / 6
  // gives 95. In the second, 510 / 4 = 127.5 rounds to 128.
  EXPECT_EQ(colours(s.S1),
            (std::vector<std::vector<double>>{
                {0, 2, double(packed(int(std::nearbyint((255 + 255 + 10 + 12) * third / 2)),
                                     int(std::nearbyint((20 + 22) * third / 2)),
                                     int(std::nearbyint((30 + 32 + 255 + 255) * third / 2))))},
                {2, 4, double(packed(0, 128, 128))}}));
}

TEST_P(RockColorBatchTest, ColourWordsBecomeColoursOrTheReplacement) {
  run(std::string(Logs_Project_Lines) + "EXECUTE: comments_to_color\n");
  ASSERT_EQ(exit_code, 0) << errors;
  // "255" is red; words that are no colour keep their colour.
  EXPECT_EQ(colours(s.S2), (std::vector<std::vector<double>>{{0, 1, 255}, {1, 2, 7}, {2, 3, 7}}));
  // The 7 from add_rows marks an untouched row; with REPLACE on, both such rows turn green while
  // the recognised 255 stays.
  run(std::string(Logs_Project_Lines) +
      "DEFINE: COMMENTS_TO_COLOR REPLACE Yes\nDEFINE: COMMENTS_TO_COLOR REPLACE_COLOR 65280\n"
      "EXECUTE: comments_to_color\n");
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_EQ(colours(s.S2), (std::vector<std::vector<double>>{{0, 1, 255}, {1, 2, 65280}, {2, 3, 65280}}));
}

INSTANTIATE_TEST_SUITE_P(SQLite, RockColorBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
