#include <gtest/gtest.h>

#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/raster32.h"
#include "plot_fixture.h"

using ov_test::PlotTest;

class Raster32Test : public PlotTest {
 protected:
  void TearDown() override {
    Set_Max_Texture_Size(Default_Max_Texture_Size);
    PlotTest::TearDown();
  }
  // A bitmap of the size whose pixel (x, y) has red x, green y and blue 7,
  // with the pixel (1, 0) in the key colour's red and green but another blue.
  std::string Picture(std::int32_t width, std::int32_t height) {
    TOvGraphic image(width, height, ifTrueColor);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) image.Set_Pixel(x, y, (x & 0xFF) | ((y & 0xFF) << 8) | (7 << 16));
    const std::string name = file("picture.bmp").string();
    EXPECT_TRUE(Save_Bmp_File(image, name, pf24bit));
    return name;
  }
};

TEST_F(Raster32Test, pixels_come_out_in_the_asked_byte_order_with_the_key_colour_transparent) {
  const std::string name = Picture(4, 2);
  TRaster32 raster;
  // The key colour is the pixel (2, 1): red 2, green 1, blue 7.
  const TColor key = 2 | (1 << 8) | (7 << 16);
  ASSERT_TRUE(raster.LoadFromFile(name, true, key, false, false, false, TRect{}));
  ASSERT_EQ(raster.Width, 4);
  ASSERT_EQ(raster.Height, 2);
  EXPECT_EQ(raster.PBits, raster.Bits.data());
  const TRgb& p = raster.Bits[1 * 4 + 2];
  EXPECT_EQ(p.Blue, 7);  // blue, green, red in this order
  EXPECT_EQ(p.Green, 1);
  EXPECT_EQ(p.Red, 2);
  EXPECT_EQ(p.Filler, 0);
  // Red and green of the key, blue not: opaque.
  EXPECT_EQ(raster.Bits[0 * 4 + 2].Filler, 255);

  raster.Flip = true;
  ASSERT_TRUE(raster.LoadFromFile(name, false, key, false, true, false, TRect{}));
  const TRgb& q = raster.Bits[0 * 4 + 2];  // the bottom row comes first
  EXPECT_EQ(q.Blue, 2);                    // red, green, blue with the OpenGL order
  EXPECT_EQ(q.Green, 1);
  EXPECT_EQ(q.Red, 7);
  EXPECT_EQ(q.Filler, 255);  // not transparent without Transparent
}

TEST_F(Raster32Test, sides_become_powers_of_two_within_the_texture_limit) {
  struct Case {
    std::int32_t width, height, limit, expected_width, expected_height;
  };
  for (const Case& c : {Case{300, 200, 4096, 512, 256}, Case{2048, 2, 4096, 2048, 2}, Case{2048, 2, 1024, 1024, 2},
                        Case{64, 32, 4096, 64, 32}}) {
    Set_Max_Texture_Size(c.limit);
    TRaster32 raster;
    ASSERT_TRUE(raster.LoadFromFile(Picture(c.width, c.height), false, -1, true, true, false, TRect{}));
    EXPECT_EQ(raster.Width, c.expected_width) << c.width << "x" << c.height;
    EXPECT_EQ(raster.Height, c.expected_height) << c.width << "x" << c.height;
    EXPECT_EQ(raster.Bits.size(), static_cast<std::size_t>(c.expected_width) * c.expected_height);
  }
}

TEST_F(Raster32Test, clipping_cuts_the_rectangle_or_refuses_one_outside_the_image) {
  const std::string name = Picture(8, 6);
  TRaster32 raster;
  ASSERT_TRUE(raster.LoadFromFile(name, false, -1, false, true, true, TRect{2, 1, 5, 4}));
  EXPECT_EQ(raster.Width, 3);
  EXPECT_EQ(raster.Height, 3);
  EXPECT_EQ(raster.Bits[0].Blue, 2);   // red of the first pixel kept: x = 2
  EXPECT_EQ(raster.Bits[0].Green, 1);  // y = 1

  EXPECT_FALSE(raster.LoadFromFile(name, false, -1, false, true, true, TRect{0, 0, 9, 6}));
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].lines.front(), "Invalid clipping parameters (Left=0, Top=0, Right=9, Bottom=6)");
  EXPECT_FALSE(raster.LoadFromFile(file("absent.bmp").string(), false, -1, false, true, false, TRect{}));
  EXPECT_EQ(raster.Width, 0);
  EXPECT_EQ(raster.OrigFile, file("absent.bmp").string());
}

TEST_F(Raster32Test, a_raster_loaded_in_opengl_order_saves_the_image_colours_as_png) {
  TRaster32 raster;
  ASSERT_TRUE(raster.LoadFromFile(Picture(5, 3), false, -1, false, true, false, TRect{}));
  const std::string png = file("saved.png").string();
  ASSERT_TRUE(raster.SaveToPng(png));
  std::unique_ptr<TOvGraphic> back = Load_Graphic_File(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 5);
  EXPECT_EQ(back->Height(), 3);
  EXPECT_EQ(back->Pixel(4, 2), 4 | (2 << 8) | (7 << 16));
  EXPECT_EQ(back->Dpi_X(), 96);
}
