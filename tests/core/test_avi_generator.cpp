/*
 * Writes small AVI files with TAVIGenerator and checks them by reading the bytes back. Each round
 * trip constructs a generator, calls InitEngine, adds frames and lets the generator go out of
 * scope, which finishes the file; only then is it read. parse_avi walks the chunks into a TAviFile
 * whose fields are compared with the input, Motion JPEG frames are decoded with FreeImage, and
 * ffprobe gives an independent reading where it is installed. The compression dialog is a
 * process-wide hook, so the fixture removes it after each test.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/avi_generator.h"
#include "platform/errors/ov_error.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

// AVI numbers are little-endian, so the loop starts at the highest byte: 28 00 00 00 (hex) gives
// 40. at() throws past the end, so a truncated file fails the test instead of reading stray
// memory.
std::uint32_t u32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return value;
}
std::uint16_t u16(const std::string& bytes, std::size_t at) {
  // The bytes go through unsigned char first, since a plain char of 0x80 or more could be negative
  // and would spread its sign bits over the result.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                    static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}
std::string fourcc(const std::string& bytes, std::size_t at) { return bytes.substr(at, 4); }

// What a reader of the file finds, walking its chunks.
struct TAviFile {
  // micro_seconds is the time per frame in the main header; the stream header states the same
  // speed as rate / scale in frames per second.
  std::uint32_t riff_size = 0, micro_seconds = 0, total_frames = 0, streams = 0, width = 0, height = 0;
  std::string stream_type, handler;
  std::uint32_t rate = 0, scale = 0, length = 0;
  std::uint32_t format_width = 0, format_height = 0, compression = 0;
  std::uint16_t bit_count = 0;
  // Parallel lists in file order: frame_ids[i] is the chunk id of the data in frames[i].
  std::vector<std::string> frame_ids, frames;
  struct TIndex {
    std::string id;
    std::uint32_t flags, offset, size;
  };
  std::vector<TIndex> index;
  // Position of the word "movi" itself, from which the index offsets are counted.
  std::size_t movi_type_at = 0;
};

// Expects a well-formed layout, with the stream list directly after the main header and the format
// directly after the stream header. Its checks are non-fatal, so parsing goes on after a mismatch
// and the caller still gets what was read.
TAviFile parse_avi(const std::string& bytes) {
  TAviFile avi;
  EXPECT_EQ(fourcc(bytes, 0), "RIFF");
  EXPECT_EQ(fourcc(bytes, 8), "AVI ");
  avi.riff_size = u32(bytes, 4);
  // Skips "RIFF", the size and "AVI ", four bytes each.
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = fourcc(bytes, at);
    const std::uint32_t size = u32(bytes, at + 4);
    if (id == "LIST" && fourcc(bytes, at + 8) == "hdrl") {
      EXPECT_EQ(fourcc(bytes, at + 12), "avih");
      // The list's id, size and type take 12 bytes and the avih chunk's id and size 8 more, so the
      // header data starts 20 bytes in.
      const std::size_t h = at + 20;
      avi.micro_seconds = u32(bytes, h);
      avi.total_frames = u32(bytes, h + 16);
      avi.streams = u32(bytes, h + 24);
      avi.width = u32(bytes, h + 32);
      avi.height = u32(bytes, h + 36);
      // The stream list is found from the stored size of avih, not from a fixed length, so a wrong
      // size shows up in the id checks that follow.
      const std::size_t strl = h + u32(bytes, at + 16);
      EXPECT_EQ(fourcc(bytes, strl), "LIST");
      EXPECT_EQ(fourcc(bytes, strl + 8), "strl");
      EXPECT_EQ(fourcc(bytes, strl + 12), "strh");
      const std::size_t s = strl + 20;
      avi.stream_type = fourcc(bytes, s);
      avi.handler = fourcc(bytes, s + 4);
      avi.scale = u32(bytes, s + 20);
      avi.rate = u32(bytes, s + 24);
      avi.length = u32(bytes, s + 32);
      const std::size_t strf = s + u32(bytes, strl + 16);
      EXPECT_EQ(fourcc(bytes, strf), "strf");
      // Eight bytes of chunk header and the four of the bitmap header's own size field come before
      // the width.
      avi.format_width = u32(bytes, strf + 12);
      avi.format_height = u32(bytes, strf + 16);
      avi.bit_count = u16(bytes, strf + 22);
      avi.compression = u32(bytes, strf + 24);
    } else if (id == "LIST" && fourcc(bytes, at + 8) == "movi") {
      avi.movi_type_at = at + 8;
      std::size_t chunk = at + 12;
      // The list size counts from behind the size field, so it includes the four bytes of "movi".
      while (chunk < at + 8 + size) {
        const std::uint32_t length = u32(bytes, chunk + 4);
        avi.frame_ids.push_back(fourcc(bytes, chunk));
        avi.frames.push_back(bytes.substr(chunk + 8, length));
        // Chunks start at even positions: data of odd length is followed by one pad byte that its
        // size does not count. A length of 101 moves on by 8 + 101 + 1 = 110.
        chunk += 8 + length + (length & 1);
      }
    } else if (id == "idx1") {
      // An index entry is four 32-bit fields, 16 bytes: id, flags, offset and size.
      for (std::size_t e = at + 8; e < at + 8 + size; e += 16)
        avi.index.push_back({fourcc(bytes, e), u32(bytes, e + 4), u32(bytes, e + 8), u32(bytes, e + 12)});
    }
    at += 8 + size + (size & 1);
  }
  // Holds only if every size field is right; a size too large or bytes left at the end make the
  // walk stop elsewhere.
  EXPECT_EQ(at, bytes.size()) << "chunks must fill the file exactly";
  return avi;
}

TBitmapInfoHeader header_of(int width, int height, int bits = 24) {
  TBitmapInfoHeader header;
  header.biWidth = width;
  header.biHeight = height;
  header.biBitCount = static_cast<std::uint16_t>(bits);
  return header;
}

// A bottom-up frame of one colour (blue, green, red bytes).
std::string solid_frame(const TBitmapInfoHeader& header, unsigned char red, unsigned char green, unsigned char blue) {
  // The zero fill also covers the padding at row ends and the fourth byte of 32-bit pixels, which
  // the loop does not write.
  std::string bits(Bitmap_Image_Bytes(header), '\0');
  const std::size_t pixel = header.biBitCount / 8;
  for (int y = 0; y < header.biHeight; ++y)
    for (int x = 0; x < header.biWidth; ++x) {
      // The row step comes from Bitmap_Row_Bytes and not from width times pixel size, because
      // bitmap rows are padded to a multiple of four bytes.
      const std::size_t at =
          static_cast<std::size_t>(y) * Bitmap_Row_Bytes(header) + static_cast<std::size_t>(x) * pixel;
      bits[at] = static_cast<char>(blue);
      bits[at + 1] = static_cast<char>(green);
      bits[at + 2] = static_cast<char>(red);
    }
  return bits;
}

std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const EOvError& error) {
    return error.what();
  }
  return "no error";
}

class AviGeneratorTest : public ::testing::Test {
 protected:
  ov_test::TempFolder folder;
  // The hook outlives the test, and a leftover one would answer for the next test's InitEngine.
  void TearDown() override { Set_AVI_Compression_Dialog(nullptr); }
  std::string path(const std::string& name) const { return (folder / name).string(); }
};

}  // namespace

TEST_F(AviGeneratorTest, names_and_sizes_that_are_refused) {
  struct Case {
    std::string file_name;
    int width, height, bits, rate;
    std::string error;
  };
  // The extension is compared without regard to case. 642 leaves a remainder of 2 when divided by
  // 4, but a width of 0 is a multiple of 4, so it passes that check and fails at stream creation.
  const Case cases[] = {
      {"movie.AVI", 640, 480, 24, 10, "no error"},
      {"movie.mp4", 640, 480, 24, 10, "The output file must have an AVI extension."},
      {"movie", 640, 480, 24, 10, "The output file must have an AVI extension."},
      {"wide.avi", 642, 480, 24, 10, "The dimensions of the bitmap must be multiples of 4"},
      {"tall.avi", 640, 482, 24, 10, "The dimensions of the bitmap must be multiples of 4"},
      {"rate.avi", 640, 480, 24, 0, "AVI Stream Creation Failed"},
      {"empty.avi", 0, 480, 24, 10, "AVI Stream Creation Failed"},
      {"short.avi", 640, 480, 16, 10, "AVI Compressed Stream format setting failed."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of([&] {
                // Construction and InitEngine share one action because the name is refused by the
                // constructor and the sizes later. Passing true skips the dialog.
                TAVIGenerator avi(path(c.file_name));
                avi.InitEngine(c.rate, header_of(c.width, c.height, c.bits), true);
              }),
              c.error)
        << c.file_name;
  }
  // The folder does not exist, so opening the work file fails with system error 2, "no such file".
  EXPECT_EQ(error_of([&] { TAVIGenerator avi((folder / "absent" / "m.avi").string()); }),
            "Failed to create AVI video work file\r" + (folder / "absent" / "m.avi").string() + "\rError 2");
}

TEST_F(AviGeneratorTest, uncompressed_frames_are_stored_as_given_with_headers_and_index) {
  ov_test::write_file(folder / "clip.avi", "an older file");
  const TBitmapInfoHeader header = header_of(8, 4, 24);
  const std::vector<std::string> frames{solid_frame(header, 255, 0, 0), solid_frame(header, 0, 255, 0),
                                        solid_frame(header, 0, 0, 255)};
  {
    // The inner block matters: the file is complete only once the destructor has run.
    TAVIGenerator avi(path("clip.avi"));
    EXPECT_FALSE(fs::exists(folder / "clip.avi")) << "an existing file goes at once";
    ASSERT_TRUE(avi.InitEngine(25, header, true));
    EXPECT_EQ(avi.Get_Compression(), TAVICompression::Uncompressed);
    for (const std::string& frame : frames) EXPECT_TRUE(avi.AddFrame(frame.data(), frame.size()));
    EXPECT_EQ(avi.Get_Count(), 3);
  }
  EXPECT_FALSE(fs::exists(folder / "clip.avi.part"));
  const std::string bytes = ov_test::read_file(folder / "clip.avi");
  const TAviFile avi = parse_avi(bytes);
  // The RIFF size leaves out its own id and size field, 8 bytes.
  EXPECT_EQ(avi.riff_size, bytes.size() - 8);
  // 1,000,000 / 25 frames per second.
  EXPECT_EQ(avi.micro_seconds, 40000u);
  EXPECT_EQ(avi.total_frames, 3u);
  EXPECT_EQ(avi.streams, 1u);
  EXPECT_EQ(avi.width, 8u);
  EXPECT_EQ(avi.height, 4u);
  EXPECT_EQ(avi.stream_type, "vids");
  EXPECT_EQ(avi.handler, "DIB ");
  EXPECT_EQ(avi.scale, 1u);
  EXPECT_EQ(avi.rate, 25u);
  EXPECT_EQ(avi.length, 3u);
  EXPECT_EQ(avi.format_width, 8u);
  EXPECT_EQ(avi.format_height, 4u);
  EXPECT_EQ(avi.bit_count, 24);
  EXPECT_EQ(avi.compression, 0u);
  EXPECT_EQ(avi.frame_ids, std::vector<std::string>(3, "00db"));
  EXPECT_EQ(avi.frames, frames);
  ASSERT_EQ(avi.index.size(), 3u);
  for (const auto& entry : avi.index) {
    EXPECT_EQ(entry.id, "00db");
    EXPECT_EQ(entry.flags, 0x10u);
    EXPECT_EQ(entry.size, frames[0].size());
    // The offset leads from the word "movi" to the frame's chunk header, so the first frame has
    // offset 4.
    EXPECT_EQ(fourcc(bytes, avi.movi_type_at + entry.offset), "00db");
  }
}

TEST_F(AviGeneratorTest, motion_jpeg_frames_decode_to_the_pictures_given) {
  // No dialog installed: the options as they are, Motion JPEG, are taken.
  const TBitmapInfoHeader header = header_of(32, 16, 32);
  const std::string red = solid_frame(header, 250, 10, 10), blue = solid_frame(header, 10, 10, 250);
  {
    TAVIGenerator avi(path("jpeg.avi"));
    // False asks for the compression options instead of skipping them.
    ASSERT_TRUE(avi.InitEngine(10, header, false));
    avi.AddFrame(red.data(), red.size());
    avi.AddFrame(blue.data(), blue.size());
  }
  const TAviFile avi = parse_avi(ov_test::read_file(folder / "jpeg.avi"));
  EXPECT_EQ(avi.handler, "MJPG");
  EXPECT_EQ(avi.compression, 0x47504A4Du);  // "MJPG"
  // The input has 32 bits per pixel, but the stored format describes the decoded JPEG picture with
  // 24.
  EXPECT_EQ(avi.bit_count, 24);
  EXPECT_EQ(avi.micro_seconds, 100000u);
  ASSERT_EQ(avi.frames.size(), 2u);
  EXPECT_EQ(avi.frame_ids, std::vector<std::string>(2, "00dc"));
  const unsigned char expected[2][3] = {{250, 10, 10}, {10, 10, 250}};
  for (int f = 0; f < 2; ++f) {
    // A writable copy, since FreeImage takes a non-const pointer. It has to live until the memory
    // stream is closed, because the stream reads from this buffer.
    std::string jpeg = avi.frames[static_cast<std::size_t>(f)];
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(jpeg.data()), static_cast<DWORD>(jpeg.size()));
    FIBITMAP* image = FreeImage_LoadFromMemory(FIF_JPEG, memory, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(image), 32u);
    EXPECT_EQ(FreeImage_GetHeight(image), 16u);
    RGBQUAD colour{};
    // A pixel in the middle of the picture; JPEG is lossy, so each channel may differ by up to 12.
    FreeImage_GetPixelColor(image, 16, 8, &colour);
    EXPECT_NEAR(colour.rgbRed, expected[f][0], 12);
    EXPECT_NEAR(colour.rgbGreen, expected[f][1], 12);
    EXPECT_NEAR(colour.rgbBlue, expected[f][2], 12);
    FreeImage_Unload(image);
    FreeImage_CloseMemory(memory);
    // The index holds the real JPEG length, without the pad byte that may follow an odd one.
    EXPECT_EQ(avi.index[static_cast<std::size_t>(f)].size, jpeg.size());
  }
}

TEST_F(AviGeneratorTest, frames_that_do_not_fit_are_refused_and_the_file_keeps_the_rest) {
  const TBitmapInfoHeader header = header_of(4, 4, 24);
  const std::string frame = solid_frame(header, 1, 2, 3);
  // Room for the headers and two frames with their index entries.
  const std::uint64_t limit = 224 + 2 * (8 + frame.size()) + 8 + 2 * 16;
  {
    // A frame is 4 * 4 * 3 = 48 bytes, so the limit is 224 + 2 * 56 + 8 + 32 = 376. A third frame
    // would need 56 bytes more for its chunk and 16 for its index entry.
    TAVIGenerator avi(path("limit.avi"), limit);
    avi.InitEngine(5, header, true);
    // One byte short of the image size is refused, and the count below shows that it was not
    // added.
    EXPECT_EQ(error_of([&] { avi.AddFrame(frame.data(), frame.size() - 1); }),
              "Failed to add frame to AVI. Err=8004406B");
    avi.AddFrame(frame.data(), frame.size());
    avi.AddFrame(frame.data(), frame.size());
    EXPECT_EQ(error_of([&] { avi.AddFrame(frame.data(), frame.size()); }), "Failed to add frame to AVI. Err=8004406E");
    EXPECT_EQ(avi.Get_Count(), 2);
  }
  const std::string bytes = ov_test::read_file(folder / "limit.avi");
  // The index is written on closing, so its room must be reserved while frames are added; the file
  // then ends exactly at the limit.
  EXPECT_EQ(bytes.size(), limit);
  EXPECT_EQ(parse_avi(bytes).total_frames, 2u);
}

TEST_F(AviGeneratorTest, the_compression_dialog_chooses_and_may_cancel) {
  static int shown = 0;
  // The static lets the lambda count without a capture, but it keeps its value between runs, so a
  // repeated test has to reset it.
  shown = 0;
  Set_AVI_Compression_Dialog([](TAVICompressionOptions& options, const std::string& problem) {
    ++shown;
    EXPECT_TRUE(problem.empty());
    options.Compression = TAVICompression::Uncompressed;
    return true;
  });
  {
    TAVIGenerator avi(path("chosen.avi"));
    ASSERT_TRUE(avi.InitEngine(10, header_of(4, 4), false));
    EXPECT_EQ(avi.Get_Compression(), TAVICompression::Uncompressed);
  }
  EXPECT_EQ(shown, 1);
  // A generator closed without frames still leaves a readable file.
  EXPECT_EQ(parse_avi(ov_test::read_file(folder / "chosen.avi")).total_frames, 0u);

  Set_AVI_Compression_Dialog([](TAVICompressionOptions&, const std::string&) { return false; });
  {
    TAVIGenerator avi(path("cancelled.avi"));
    // Cancelling is reported as false and not as an exception, and neither the file nor its work
    // file remains.
    EXPECT_FALSE(avi.InitEngine(10, header_of(4, 4), false));
  }
  EXPECT_FALSE(fs::exists(folder / "cancelled.avi"));
  EXPECT_FALSE(fs::exists(folder / "cancelled.avi.part"));
  EXPECT_EQ(AVI_Error_Text(AVI_Result::No_Compressor), " A suitable compressor can not be found");
  EXPECT_EQ(AVI_Error_Text(5), " Unknown AVI error 5");
}

TEST_F(AviGeneratorTest, ffprobe_reads_the_written_files) {
  if (std::system("command -v ffprobe >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffprobe is not installed";
  for (const bool skip_dialog : {true, false}) {
    const std::string name = path(skip_dialog ? "raw.avi" : "mjpg.avi");
    const TBitmapInfoHeader header = header_of(16, 8, 24);
    const std::string frame = solid_frame(header, 40, 120, 200);
    {
      TAVIGenerator avi(name);
      avi.InitEngine(12, header, skip_dialog);
      for (int i = 0; i < 5; ++i) avi.AddFrame(frame.data(), frame.size());
    }
    // -count_frames makes ffprobe decode the stream, so the last value is the number of frames it
    // could read and not the header's claim. The name is quoted for the shell.
    const std::string command =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 '" +
        name + "'";
    // The pointer closes the pipe also when the assertion below leaves the test early; its deleter
    // is not called for null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    // For the raw file this reads "rawvideo,16,8,12/1,5": codec, width, height, frame rate and
    // frames read.
    EXPECT_EQ(output, std::string(skip_dialog ? "rawvideo" : "mjpeg") + ",16,8,12/1,5\n") << name;
  }
}
