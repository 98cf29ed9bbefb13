#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "modeling/base64.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_15_conversion.h"
#include "platform/atomic_file.h"
#include "modeling_fixture.h"

namespace {

using ov_test::ModelingTest;
using ov_test::read_file;
using ov_test::write_file;

TGrd sample_grid() {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{100, 101, 0.1234567, 2, -5, 5, 2.5, 3});
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 3; ++y) grid.Save_Node(x, y, x * 3 + y + 1);  // 1 .. 6 column-major
  grid.XY_Units = XY_UTM_Meters;
  grid.Z_Units = Linear_Feet;
  grid.LCS_Lon = -104.5;
  grid.UTM_Zone = -13;
  grid.faults = {{0, 0, 1E15, 2.5}, {-1, -2, 3, 4}};
  grid.Notes = "Made by a test & kept\r\nsecond line";
  return grid;
}

std::string between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return "<missing>";
  const std::size_t end = text.find(close, start + open.size());
  return text.substr(start + open.size(), end - start - open.size());
}

TEST(base64, round_trips_every_tail_and_skips_foreign_characters) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i * 37);
  for (std::size_t size : {0u, 1u, 2u, 3u, 56u, 57u, 58u, 114u, 200u}) {
    const std::string text = Base64_Encode_Lines(bytes.data(), size);
    for (std::size_t at = 76; at < text.size(); at += 78) EXPECT_EQ(text.substr(at, 2), "\r\n");
    EXPECT_FALSE(text.ends_with("\n"));
    std::string decoded(size, '\0');
    EXPECT_EQ(Base64_Decode(text, reinterpret_cast<std::uint8_t*>(decoded.data()), size), size);
    EXPECT_EQ(decoded, bytes.substr(0, size));
  }
  // Every byte value at every place of a group, in lines long enough for the
  // encoding eight groups at a time, against a plain encoder.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string all;
  for (int i = 0; i < 3 * 256 + 40; ++i) all += static_cast<char>((i % 256) ^ ((i / 256) * 0x5B));
  std::string plain;
  for (std::size_t i = 0; i < all.size(); i += 3) {
    if (i > 0 && i % 57 == 0) plain += "\r\n";
    const auto byte = [&](std::size_t k) { return k < all.size() ? static_cast<std::uint8_t>(all[k]) : 0u; };
    const std::uint32_t bits = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
    plain += alphabet[bits >> 18];
    plain += alphabet[(bits >> 12) & 63];
    plain += i + 1 < all.size() ? alphabet[(bits >> 6) & 63] : '=';
    plain += i + 2 < all.size() ? alphabet[bits & 63] : '=';
  }
  EXPECT_EQ(Base64_Encode_Lines(all.data(), all.size()), plain);
  EXPECT_EQ(Base64_Encode_Lines("Man", 3), "TWFu");
  EXPECT_EQ(Base64_Encode_Lines("Ma", 2), "TWE=");
  std::uint8_t out[8] = {};
  EXPECT_EQ(Base64_Decode(" T W\r\nF u\tTQ==", out, sizeof out), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "ManM");
}

// The decoding by whole groups and lines must give what a character at a
// time gives: a plain reference decoder is held against it on texts that
// leave the run of whole groups at every kind of place (line breaks where a
// group is pending, a lone CR or LF, blanks, pads and foreign characters
// mid-line, a cut group) and with too little room for the text.
TEST(base64, decoding_by_groups_equals_decoding_by_characters) {
  const auto reference = [](std::string_view text, std::size_t capacity, std::vector<std::uint8_t>& out,
                            std::size_t& damage) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t written = 0;
    std::uint32_t bits = 0;
    int pending = 0;
    damage = 0;
    const auto emit = [&](std::uint32_t byte) {
      if (written < capacity) out[written] = static_cast<std::uint8_t>(byte);
      ++written;
    };
    const auto flush = [&] {
      if (pending == 1) ++damage;
      if (pending == 2) emit(bits >> 4);
      if (pending == 3) {
        emit(bits >> 10);
        emit(bits >> 2);
      }
      bits = 0;
      pending = 0;
    };
    for (const char ch : text) {
      const std::size_t v = alphabet.find(ch);
      if (ch == '=') {
        flush();
      } else if (v == std::string::npos) {
        if (ch != '\r' && ch != '\n' && ch != ' ' && ch != '\t') ++damage;
      } else {
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++pending == 4) {
          emit(bits >> 16);
          emit((bits >> 8) & 0xFF);
          emit(bits & 0xFF);
          bits = 0;
          pending = 0;
        }
      }
    }
    flush();
    return written;
  };
  std::string bytes(300, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 9);
  const std::string text = Base64_Encode_Lines(bytes.data(), bytes.size());  // five lines and a short one
  const auto changed = [&](std::size_t at, std::size_t length, const std::string& by) {
    std::string t = text;
    return t.replace(at, length, by);
  };
  std::vector<std::string> cases = {
      text,
      changed(76, 2, ""),                // lines run together
      changed(76, 2, "\n"),              // LF alone
      changed(76, 2, "\r"),              // CR alone
      changed(78 + 75, 0, "\r\n"),       // a break with a group pending
      changed(78 + 76, 2, "\r\n\r\n"),   // an empty line
      changed(10, 0, " "),               // a blank mid-line
      changed(10, 1, "="),               // a pad mid-line
      changed(10, 1, "#"),               // a foreign character
      changed(10, 1, "\x80"),            // a byte above ASCII
      text.substr(0, text.size() - 5),   // a cut group at the end
      text.substr(0, 78 * 2 + 1),        // one character after a break
  };
  // The characters just outside each run of the alphabet, and the highest
  // bytes, in the middle of a run of whole groups.
  for (const char outside : std::string(".:@[`{,*\x7f\xff\0", 11))
    cases.push_back(changed(40, 1, std::string(1, outside)));
  for (std::size_t c = 0; c < cases.size(); ++c)
    for (const std::size_t capacity : {std::size_t(0), std::size_t(2), std::size_t(56), std::size_t(58),
                                       std::size_t(171), bytes.size(), bytes.size() + 7}) {
      std::vector<std::uint8_t> expected(capacity + 1, 0xA5), got(capacity + 1, 0xA5);
      std::size_t expected_damage = 0, got_damage = 99;
      const std::size_t count = reference(cases[c], capacity, expected, expected_damage);
      EXPECT_EQ(Base64_Decode(cases[c], got.data(), capacity, &got_damage), count) << c << " " << capacity;
      EXPECT_EQ(got_damage, expected_damage) << c << " " << capacity;
      // Nothing is written past the room given, nor past the decoded bytes.
      EXPECT_EQ(got, expected) << c << " " << capacity;
    }
}

// Encoded on threads, each taking a run of whole lines, the text must be the
// one-thread text: sizes around a line, a part and the threading threshold,
// and thread counts that do not divide the lines.
TEST(base64, threaded_encoding_equals_the_one_thread_text) {
  std::string bytes((5u << 20) + 131, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  for (std::size_t size : {std::size_t(57), std::size_t(2u << 20) - 1, std::size_t(2u << 20) + 57 * 3,
                           std::size_t(4u << 20) + 1, bytes.size()}) {
    const std::string serial = Base64_Encode_Lines(bytes.data(), size);
    for (std::int32_t threads : {1, 2, 3, 7}) {
      std::string text(Base64_Encoded_Length(size), '#');
      Base64_Encode_Lines_Into(bytes.data(), size, text.data(), threads);
      EXPECT_TRUE(text == serial) << size << " bytes on " << threads << " threads";
    }
  }
}

// Decoded on threads, each taking a run of whole lines, a payload must give
// the one-thread bytes, count and damage: the file's own layout, and texts a
// part could misread on its own (a pad, a blank or a foreign character in a
// line before the last part, a line break out of place, a missing or an
// extra character).
TEST(base64, threaded_decoding_equals_the_one_thread_decoding) {
  const std::size_t size = (4u << 20) + 100;  // two parts of over 2 MB
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 11);
  const std::string text = Base64_Encode_Lines(bytes.data(), size);
  const std::size_t middle = text.size() / 4 / 78 * 78 + 10;  // inside a line of the first part
  const auto changed = [&](std::size_t at, std::size_t length, const std::string& by) {
    std::string t = text;
    return t.replace(at, length, by);
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"as written", text},
      {"pad inside a line", changed(middle, 1, "=")},
      {"blank inside a line", changed(middle, 1, " ")},
      {"foreign character", changed(middle, 1, "#")},
      {"line break moved", changed(middle - 10 + 75, 3, "\r\nA")},
      {"character missing", changed(middle, 1, "") + "A"},
      {"character extra", changed(middle, 0, "A").substr(0, text.size())},
      {"last line cut", text.substr(0, text.size() - 3) + "==="},
  };
  std::vector<std::uint8_t> serial(size), threaded(size);
  for (const auto& c : cases) {
    std::size_t serial_damage = 99, threaded_damage = 99;
    const std::size_t serial_count = Base64_Decode(c.text, serial.data(), size, &serial_damage);
    for (std::int32_t threads : {2, 5}) {
      std::fill(threaded.begin(), threaded.end(), std::uint8_t{0xA5});
      EXPECT_EQ(Base64_Decode(c.text, threaded.data(), size, &threaded_damage, threads), serial_count) << c.name;
      EXPECT_EQ(threaded_damage, serial_damage) << c.name;
      // Only the bytes the text decodes to are defined.
      const std::size_t defined = std::min(serial_count, size);
      EXPECT_EQ(std::memcmp(threaded.data(), serial.data(), defined), 0) << c.name << " on " << threads << " threads";
    }
  }
  Base64_Decode(text, threaded.data(), size, nullptr, 4);
  EXPECT_EQ(std::memcmp(threaded.data(), bytes.data(), size), 0);
}

// Runs of saved lines decode whole lines at a time where the processor has
// the wide byte instructions: every byte value at every place of a line,
// runs that end on the text's short last line or before it, and lines that
// hold a character outside the alphabet anywhere in their 76 (at either
// end of the two halves a line is decoded in, or of the three runs of 32
// that narrower vectors take, a byte above ASCII whose low seven bits are
// a letter, a pad, a blank) must give what the decoding of the run's text
// gives.
TEST(base64, saved_lines_decode_as_their_text_does) {
  std::string bytes;
  for (int i = 0; i < 57 * 40 + 23; ++i) bytes += static_cast<char>((i % 256) ^ ((i / 256) * 0x5B) ^ (i / 57));
  const std::size_t size = bytes.size(), lines = (size + 56) / 57;
  const std::string text = Base64_Encode_Lines(bytes.data(), size);
  const auto run_of = [&](const std::string& t, std::size_t first, std::size_t last) {
    const std::size_t end = last == lines ? t.size() : last * Base64_Line_Text;
    return t.substr(first * Base64_Line_Text, end - first * Base64_Line_Text);
  };
  for (const auto& [first, last] : {std::pair<std::size_t, std::size_t>{0, lines}, {0, 1}, {3, 17}, {39, lines},
                                    {lines - 1, lines}, {5, 5}}) {
    std::vector<std::uint8_t> out(size + 1, 0xA5);
    const std::size_t begin = first * 57, end = std::min(size, last * 57);
    ASSERT_TRUE(Base64_Decode_Saved_Lines(run_of(text, first, last), first, last, size, out.data()))
        << first << " " << last;
    EXPECT_EQ(std::memcmp(out.data(), bytes.data() + begin, end - begin), 0) << first << " " << last;
    EXPECT_EQ(out[end - begin], 0xA5) << "written past the run";
  }
  for (const std::size_t place : {0, 11, 12, 31, 32, 40, 43, 44, 63, 64, 75})
    for (const char bad : {'#', '\xC1', '=', ' '}) {
      std::string damaged = text;
      damaged[7 * Base64_Line_Text + place] = bad;
      const std::string run = run_of(damaged, 2, 12);
      std::vector<std::uint8_t> out(10 * 57), plain(10 * 57);
      std::size_t damage = 0;
      const bool whole = Base64_Decode(run, plain.data(), plain.size(), &damage) == plain.size() && damage == 0;
      EXPECT_EQ(Base64_Decode_Saved_Lines(run, 2, 12, size, out.data()), whole) << place << " " << int(bad);
      EXPECT_FALSE(whole) << place << " " << int(bad);
    }
}

TEST_F(ModelingTest, grid_file_saves_loads_and_saves_again_to_the_same_bytes) {
  TGrd grid = sample_grid();
  const std::string first = path("a.OvGrd"), second = path("b.OvGrd");
  ASSERT_TRUE(grid.Save(first));
  const std::string text = read_file(first);
  EXPECT_TRUE(
      text.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<OVGRD VERSION=\"16.0\">\n"
                       "\t<DIMENSIONS>\n\t\t<X_MIN>100.0</X_MIN>\n\t\t<Y_MIN>-5.0</Y_MIN>\n"
                       "\t\t<X_NODES>2</X_NODES>\n\t\t<Y_NODES>3</Y_NODES>\n"
                       "\t\t<X_SPACING>0.1234567</X_SPACING>\n\t\t<Y_SPACING>2.5</Y_SPACING>\n"
                       "\t</DIMENSIONS>\n\t<UNITS>\n\t\t<XY_UNITS>XY_UTM_Meters</XY_UNITS>\n"
                       "\t\t<Z_UNITS>Linear_Feet</Z_UNITS>\n\t</UNITS>\n"))
      << text;
  EXPECT_EQ(between(text, "<UTM_ZONE>", "<"), "-13");
  EXPECT_EQ(between(text, "<FAULTS><![CDATA[", "]]>"), "0.0\t0.0\t1E15\t2.5\r\n-1.0\t-2.0\t3.0\t4.0\r\n");

  // The payload: 48 bytes, node (0, 0) first, then node (0, 1).
  const std::string payload = between(text, "<GRID><![CDATA[", "]]>");
  double values[6] = {};
  ASSERT_EQ(Base64_Decode(payload, reinterpret_cast<std::uint8_t*>(values), sizeof values), 48u);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(values[5], 6);

  TGrd loaded;
  std::string name = first;
  ASSERT_TRUE(loaded.Load(name, ""));
  EXPECT_EQ(name, first);
  EXPECT_EQ(loaded.X_Nodes, 2);
  EXPECT_EQ(loaded.x_spacing, 0.1234567);
  EXPECT_EQ(loaded.X_Max, 100 + 0.1234567);
  EXPECT_EQ(loaded.Y_Max, 0);
  EXPECT_EQ(loaded.Z_Units, Linear_Feet);
  EXPECT_EQ(loaded.UTM_Zone, -13);
  EXPECT_EQ(loaded.Node(1, 2), 6);
  EXPECT_EQ(loaded.z_min, 1);
  EXPECT_EQ(loaded.z_max, 6);
  EXPECT_FALSE(loaded.has_nulls);
  EXPECT_EQ(loaded.Notes, grid.Notes);
  ASSERT_EQ(loaded.faults.size(), 2u);
  EXPECT_EQ(loaded.faults[0].x2, 1E15);
  ASSERT_TRUE(loaded.Save(second));
  EXPECT_EQ(read_file(second), text);
}

TEST_F(ModelingTest, a_geographic_grid_keeps_its_spacing_and_origin_through_its_file) {
  // Three seconds of arc: rounded to 6 decimals the spacing would lose
  // 0.04 % and the last of 1201 nodes would lie 0.0004 degrees short.
  const double spacing = 1.0 / 1200, west = -105 - spacing / 2;
  TGrd grid;
  grid.AllocateNewGrid(blok_type{west, west + 1200 * spacing, spacing, 1201, 39.5, 39.5 + spacing, spacing, 2});
  grid.Initialize(1);
  ASSERT_TRUE(grid.Save(path("dem.OvGrd")));
  TGrd loaded;
  std::string name = path("dem.OvGrd");
  ASSERT_TRUE(loaded.Load(name, ""));
  EXPECT_NEAR(loaded.x_spacing, spacing, 1E-15);
  EXPECT_NEAR(loaded.X_Min, west, 1E-12);
  EXPECT_NEAR(loaded.X_Max, west + 1200 * spacing, 1E-11);
}

TEST_F(ModelingTest, a_larger_grid_with_nulls_and_no_faults_round_trips) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 299, 1, 300, 0, 199, 1, 200});
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 200; ++y) grid.Save_Node(x, y, (x * 7 + y * 13) % 17 == 0 ? No_Data_Value : std::sin(x * 0.1) * y);
  ASSERT_TRUE(grid.Save(path("big.OvGrd")));
  const std::string text = read_file(path("big.OvGrd"));
  EXPECT_EQ(text.find("<FAULTS>"), std::string::npos);
  EXPECT_NE(text.find("<NOTES />"), std::string::npos);
  TGrd loaded;
  std::string name = path("big.OvGrd");
  ASSERT_TRUE(loaded.Load(name, ""));
  EXPECT_TRUE(loaded.has_nulls);
  EXPECT_EQ(std::memcmp(loaded.data.Data(), grid.data.Data(), grid.data.Size() * 8), 0);
  ASSERT_TRUE(loaded.Save(path("again.OvGrd")));
  EXPECT_EQ(read_file(path("again.OvGrd")), text);
}

// A node block of several megabytes is decoded in parts on threads, and
// each part's nodes are settled as it goes: the range, the nulls and the
// non-finite values made null come out as one pass over the nodes gives
// them, on any number of threads, wherever the extremes and the bad values
// lie.
TEST_F(ModelingTest, a_large_grid_read_on_threads_gets_the_range_and_nulls_of_one_pass) {
  constexpr int columns = 700, rows = 900;  // 5 MB of nodes
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, columns - 1.0, 1, columns, 0, rows - 1.0, 1, rows});
  double* nodes = grid.data.Data();
  const std::size_t count = std::size_t(columns) * rows;
  for (std::size_t k = 0; k < count; ++k) nodes[k] = std::cos(double(k) * 0.001) * 100;
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    std::size_t at;
    double value;
  } const placed[] = {{0, 250.5}, {count - 1, -300.25}, {count / 2, inf}, {count / 2 + 1, -inf},
                      {count / 3, std::numeric_limits<double>::quiet_NaN()}, {count / 4, 5E27}};
  for (const auto& p : placed) nodes[p.at] = p.value;
  ASSERT_TRUE(grid.Save(path("parts.OvGrd")));
  for (const int threads : {1, 3}) {
    TGrd loaded;
    std::string name = path("parts.OvGrd");
    ASSERT_TRUE(loaded.Load(name, "", threads));
    EXPECT_EQ(loaded.z_min, -300.25) << threads;
    EXPECT_EQ(loaded.z_max, 250.5) << threads;
    EXPECT_TRUE(loaded.has_nulls) << threads;
    const double* read = loaded.data.Data();
    for (const std::size_t k : {count / 2, count / 2 + 1, count / 3}) EXPECT_EQ(read[k], -1E27) << k;
    EXPECT_EQ(read[count / 4], 5E27);
    std::size_t differing = 0;
    for (std::size_t k = 0; k < count; ++k)
      if (std::isfinite(nodes[k]) && std::memcmp(&read[k], &nodes[k], sizeof(double)) != 0) ++differing;
    EXPECT_EQ(differing, 0u) << threads;
    // The range read through without the nodes: every defined node counts,
    // of any size, as a scan of the loaded nodes takes them.
    double low = 0, high = 0;
    ASSERT_TRUE(Read_Grid_File_Z_Range(path("parts.OvGrd"), low, high, threads));
    EXPECT_EQ(low, -300.25) << threads;
    EXPECT_EQ(high, 5E27) << threads;
  }
  // A damaged node block is no range: the file is to be loaded, which says
  // what is wrong.
  {
    std::string text = read_file(path("parts.OvGrd"));
    text[text.find("<GRID><![CDATA[") + 5000] = '!';
    write_file(path("damaged.OvGrd"), text);
    double low = 0, high = 0;
    EXPECT_FALSE(Read_Grid_File_Z_Range(path("damaged.OvGrd"), low, high, 3));
  }
  // Without any null the grid says so.
  for (const auto& p : placed) nodes[p.at] = 1;
  ASSERT_TRUE(grid.Save(path("parts.OvGrd")));
  TGrd loaded;
  std::string name = path("parts.OvGrd");
  ASSERT_TRUE(loaded.Load(name, "", 3));
  EXPECT_FALSE(loaded.has_nulls);
  EXPECT_EQ(loaded.z_max, *std::max_element(nodes, nodes + count));
  EXPECT_EQ(loaded.z_min, *std::min_element(nodes, nodes + count));
  // Extremes of zero: of -0 and +0 the first in node order stays, as one
  // pass over the nodes keeps it, however the nodes are shared out.
  for (const double first : {-0.0, 0.0}) {
    for (std::size_t k = 0; k < count; ++k) nodes[k] = 1 + double(k % 7);
    nodes[count / 3 + 5] = first;
    nodes[count / 3 + 6] = -first;
    nodes[2 * count / 3] = -first;
    ASSERT_TRUE(grid.Save(path("zeros.OvGrd")));
    for (const int threads : {1, 3}) {
      TGrd zeros;
      std::string zeros_name = path("zeros.OvGrd");
      ASSERT_TRUE(zeros.Load(zeros_name, "", threads));
      EXPECT_EQ(std::signbit(zeros.z_min), std::signbit(first)) << threads;
      double low = 1, high = 0;
      ASSERT_TRUE(Read_Grid_File_Z_Range(path("zeros.OvGrd"), low, high, threads));
      EXPECT_EQ(low, 0.0);
      EXPECT_EQ(std::signbit(low), std::signbit(first)) << threads;
    }
  }
}

std::string document(const std::string& root, const std::string& inner) {
  return "<?xml version=\"1.0\"?>\n<" + root + ">" + inner + "</" + root + ">";
}

// The node block of a large grid is encoded and written a piece at a time:
// the file must hold the one encoding of the whole block, line breaks
// between the pieces included, on any number of threads; a disk that fills
// up in the middle of the block leaves the earlier file as it was.
TEST_F(ModelingTest, a_large_grid_is_saved_in_pieces_as_one_encoding) {
  constexpr int columns = 1100, rows = 1000;  // 8.8 MB of nodes: pieces on one thread and on three
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, columns - 1.0, 1, columns, 0, rows - 1.0, 1, rows});
  double* nodes = grid.data.Data();
  const std::size_t count = std::size_t(columns) * rows;
  for (std::size_t k = 0; k < count; ++k) nodes[k] = std::sin(double(k) * 0.0007) * 1000 + double(k % 13);
  const std::string whole = Base64_Encode_Lines(nodes, count * sizeof(double));
  for (const int threads : {1, 3}) {
    ASSERT_TRUE(grid.Save(path("pieces.OvGrd"), threads));
    const std::string text = read_file(path("pieces.OvGrd"));
    const std::size_t at = text.find("<GRID><![CDATA[") + 15;
    ASSERT_EQ(text.compare(at, whole.size(), whole), 0) << threads;
    EXPECT_EQ(text.compare(at + whole.size(), 3, "]]>"), 0) << threads;
  }
  const std::string saved = read_file(path("pieces.OvGrd"));
  nodes[0] = 1;
  {
    platform::TScopedWriteFailure full_disk(5000000);
    EXPECT_THROW(grid.Save(path("pieces.OvGrd"), 2), EOsError);
  }
  EXPECT_TRUE(read_file(path("pieces.OvGrd")) == saved);
}

// Rows of a grid file are read a band at a time from every column's text:
// bands that start and end inside a line, the rows at the text's short
// last line, one row and all of them, on one thread and on more, must
// give the nodes as the loaded grid holds them (a value that is no number
// made null). A file cut short or damaged since it was opened gives false.
TEST_F(ModelingTest, grid_file_rows_read_as_the_loaded_grid_holds_them) {
  constexpr int columns = 37, rows = 131;
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, columns - 1.0, 1, columns, 0, rows - 1.0, 1, rows});
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) grid.data[x][y] = (x * 7 + y * 13) % 11 == 0 ? -1E27 : x * 0.5 - y * 0.25 + 1000;
  grid.data[3][4] = std::numeric_limits<double>::quiet_NaN();
  grid.data[columns - 1][rows - 1] = std::numeric_limits<double>::infinity();
  grid.data[0][0] = -0.0;
  const std::string name = path("rows.OvGrd");
  ASSERT_TRUE(grid.Save(name));
  TGrd loaded;
  std::string loaded_name = name;
  ASSERT_TRUE(loaded.Load(loaded_name, ""));
  TGrid_File_Columns source;
  ASSERT_TRUE(source.Open(name));
  for (const auto& [first, last] : {std::pair{0, 1}, std::pair{0, rows}, std::pair{5, 12}, std::pair{rows - 1, rows},
                                    std::pair{64, 129}})
    for (const int threads : {1, 4}) {
      std::vector<double> out(std::size_t(last - first) * columns, 12345.0);
      ASSERT_TRUE(source.Read_Rows(first, last, out.data(), threads)) << first << " " << last;
      std::size_t differing = 0;
      for (int y = first; y < last; ++y)
        for (int x = 0; x < columns; ++x)
          differing += std::memcmp(&out[std::size_t(y - first) * columns + x], &loaded.data[x][y], sizeof(double)) != 0;
      EXPECT_EQ(differing, 0u) << first << " " << last << ", " << threads << " threads";
    }
  std::vector<double> out(std::size_t(rows) * columns);
  for (const auto& [first, last] : {std::pair{-1, 3}, std::pair{3, 3}, std::pair{0, rows + 1}})
    EXPECT_FALSE(source.Read_Rows(first, last, out.data(), 1)) << first << " " << last;

  std::string damaged = read_file(name);
  damaged[damaged.find("<GRID><![CDATA[") + 3000] = '!';
  write_file(path("damaged.OvGrd"), damaged);
  TGrid_File_Columns damaged_source;
  ASSERT_TRUE(damaged_source.Open(path("damaged.OvGrd")));
  EXPECT_FALSE(damaged_source.Read_Rows(0, rows, out.data(), 1));
  EXPECT_TRUE(damaged_source.Read_Rows(0, 1, out.data(), 1)) << "the damage lies past the first row of every column";

  std::filesystem::resize_file(name, std::filesystem::file_size(name) / 2);
  EXPECT_FALSE(source.Read_Rows(0, rows, out.data(), 1));
}

TEST_F(ModelingTest, grid_file_reading_follows_the_elements_not_the_layout) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double nodes[2] = {nan, 4.5};
  const std::string grid = "<GRID><![CDATA[" + Base64_Encode_Lines(nodes, 16) + "]]></GRID>";
  const std::string dimensions =
      "<dimensions><x_nodes>1</x_nodes><Y_NODES>2</Y_NODES><Y_SPACING>3</Y_SPACING>"
      "<OTHER>x</OTHER></dimensions>";
  write_file(path("lower.OvGrd"), document("ovgrd", dimensions + grid));
  TGrd loaded;
  std::string name = path("lower.OvGrd");
  ASSERT_TRUE(loaded.Load(name, ""));
  EXPECT_EQ(loaded.XY_Units, XY_LCS_Meters);  // no UNITS
  EXPECT_EQ(loaded.Z_Units, Linear_Meters);
  EXPECT_EQ(loaded.SPC_Zone, 502);  // no PROJECTIONS
  EXPECT_EQ(loaded.UTM_Datum, 22);
  EXPECT_EQ(loaded.UTM_Zone, 13);
  EXPECT_EQ(loaded.Y_Max, 3);
  EXPECT_EQ(loaded.Node(0, 0), -1E27);  // a stored NaN
  EXPECT_EQ(loaded.Node(0, 1), 4.5);
  EXPECT_TRUE(loaded.has_nulls);

  // The node block is found wherever the document puts it, and only the
  // GRID element's own text is read as nodes: a decoy block in a comment or
  // in another element changes nothing.
  const std::string decoy = "<GRID><![CDATA[" + Base64_Encode_Lines(nodes + 1, 8) + "]]></GRID>";
  const struct {
    const char* file;
    std::string inner;
  } layouts[] = {
      {"spaced.OvGrd", dimensions + "<GRID>\r\n  <![CDATA[" + Base64_Encode_Lines(nodes, 16) + "]]>\r\n</GRID>"},
      {"comment.OvGrd", "<!-- <GRID><![CDATA[ -->" + dimensions + grid},
      {"nested.OvGrd", "<OTHER>" + decoy + "</OTHER>" + dimensions + grid},
      {"after.OvGrd", dimensions + grid + "<OTHER>" + decoy + "</OTHER>"},
  };
  for (const auto& layout : layouts) {
    write_file(path(layout.file), document("OVGRD", layout.inner));
    name = path(layout.file);
    TGrd again;
    ASSERT_TRUE(again.Load(name, "")) << layout.file;
    EXPECT_EQ(again.Node(0, 0), -1E27) << layout.file;
    EXPECT_EQ(again.Node(0, 1), 4.5) << layout.file;
  }

  write_file(path("faults.OvGrd"),
             document("OVGRD", dimensions + grid + "<FAULTS><![CDATA[-1E27\t0\t1\t1\r\n1\t2\t3\t4\r\n]]></FAULTS>"));
  name = path("faults.OvGrd");
  ASSERT_TRUE(loaded.Load(name, ""));
  ASSERT_EQ(loaded.faults.size(), 1u);
  EXPECT_EQ(loaded.faults[0].y2, 4);

  const struct {
    const char* file;
    std::string text;
  } failures[] = {
      {"three.OvGrd", document("OVGRD", dimensions + grid + "<FAULTS><![CDATA[1\t2\t3\r\n]]></FAULTS>")},
      {"short.OvGrd", document("OVGRD", dimensions + "<GRID>AAAA</GRID>")},
      {"number.OvGrd", document("OVGRD", "<DIMENSIONS><X_MIN>1,5</X_MIN></DIMENSIONS>")},
      {"broken.OvGrd", "<OVGRD><DIMENSIONS></OVGRD>"},
  };
  for (const auto& failure : failures) {
    write_file(path(failure.file), failure.text);
    name = path(failure.file);
    EXPECT_THROW(loaded.Load(name, ""), EOvError) << failure.file;
  }

  write_file(path("model.OvGrd"), document("OVMOD", ""));
  name = path("model.OvGrd");
  EXPECT_FALSE(loaded.Load(name, ""));
  EXPECT_EQ(box_messages(), std::vector<std::string>{"Not a valid OVGRD file."});
}

// A saved node block ends where its length puts it, and is read from there
// when nothing before that end could end it sooner; otherwise the end is
// searched for, in parts on threads. Either way the block must end where
// one search finds it: a stray "]]>" inside it (just before, on or right
// after the line between two parts, or just before the block's own end)
// cuts it there, and the nodes before it are too few.
TEST_F(ModelingTest, a_large_node_block_ends_where_one_search_finds_its_end) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 999, 1, 1000, 0, 399, 1, 400});  // over 4 MB of Base64: two parts
  for (int x = 0; x < 1000; ++x)
    for (int y = 0; y < 400; ++y) grid.Save_Node(x, y, x * 0.25 - y * 3.0);
  const std::string saved = path("large.OvGrd");
  ASSERT_TRUE(grid.Save(saved));
  const std::string text = read_file(saved);
  const std::size_t begin = text.find("<![CDATA[") + 9;
  const std::size_t end = text.find("]]>", begin);
  const std::size_t middle = begin + (text.size() - begin) / 2;  // where the second part starts
  // The line break that ends the line holding `at`.
  const auto line_break_after = [&](std::size_t at) { return text.find("\r\n", at); };
  // Where a stray end, or other text of the same length, is put, if
  // anywhere (the text is changed in place: copies of megabytes cost more
  // than the loads). A block read from the file a run of lines at a time
  // must give way to the whole file's reading for every one of them.
  const struct {
    const char* name;
    std::size_t at;
    std::string with = "]]>";
  } cases[] = {
      {"as saved", 0},
      {"stray end across the parts", middle - 1},
      {"stray end before the parts meet", middle - 3},
      {"stray end after they meet", middle},
      {"stray end just before the block's own", end - 3},
      {"foreign character in the first line", begin + 10, "*"},
      {"foreign character in the last line", end - 5, "*"},
      {"line break of two line feeds", line_break_after(middle), "\n\n"},
      {"line break a character early", line_break_after(middle) - 1,
       std::string("\r\n") + text[line_break_after(middle) - 1]},
  };
  // What a load gives: the nodes' checksum or the error.
  const auto load = [&](const std::string& file, std::int32_t threads) -> std::string {
    std::string name = file;
    TGrd loaded;
    try {
      if (!loaded.Load(name, "", threads)) return "refused";
    } catch (const EOvError& error) {
      return error.what();
    }
    double sum = 0;
    for (int x = 0; x < loaded.X_Nodes; ++x)
      for (int y = 0; y < loaded.Y_Nodes; ++y) sum += loaded.Node(x, y) * (x + 1);
    return std::to_string(loaded.X_Nodes) + " x " + std::to_string(loaded.Y_Nodes) + " " + std::to_string(sum);
  };
  const std::string expected = load(saved, 1);
  EXPECT_EQ(expected.substr(0, 10), "1000 x 400");
  // What one pass over the changed text gives: the error of the block up
  // to its first end, or the nodes as saved.
  const auto one_pass = [&](const std::string& changed) -> std::string {
    std::size_t damage = 0;
    const std::string_view block = std::string_view(changed).substr(begin, changed.find("]]>", begin) - begin);
    const std::size_t bytes = Base64_Decode(block, nullptr, 0, &damage);
    if (damage != 0) return "The grid's node block is damaged (it is not valid Base64).";
    if (bytes == 3200000) return expected;
    return "The grid's node block holds " + std::to_string(bytes) + " bytes where the dimensions need 3200000.";
  };
  std::string changed = text;
  const std::string file = path("case.OvGrd");
  for (const auto& c : cases) {
    std::string outcome = expected;
    if (c.at > 0) {
      changed.replace(c.at, c.with.size(), c.with);
      write_file(file, changed);
      outcome = one_pass(changed);
      changed.replace(c.at, c.with.size(), text.substr(c.at, c.with.size()));
    }
    const std::string& loaded = c.at > 0 ? file : saved;
    const auto decoding_lines = [&] {
      const std::vector<std::string> lines = lines_shown();
      return std::count(lines.begin(), lines.end(), "Decoding values...");
    };
    const auto before = decoding_lines();
    const std::string one = load(loaded, 1);
    // However many readings of the file the load takes, it says once what
    // it does.
    EXPECT_EQ(decoding_lines() - before, 1) << c.name;
    EXPECT_EQ(load(loaded, 4), one) << c.name;
    EXPECT_EQ(one, outcome) << c.name;
  }
  // A block that does not end where its length puts it is still read to
  // its end.
  write_file(file, text.substr(0, end) + "\r\n" + text.substr(end));
  EXPECT_EQ(load(file, 1), expected);
  EXPECT_EQ(load(file, 4), expected);
}

TEST_F(ModelingTest, damaged_node_blocks_and_implausible_headers_are_refused_before_allocating) {
  const double nodes[3] = {1.5, 2.5, 3.5};
  const std::string two = Base64_Encode_Lines(nodes, 16), three = Base64_Encode_Lines(nodes, 24);
  const auto grid_file = [](const std::string& x_nodes, const std::string& y_nodes, const std::string& payload) {
    return document("OVGRD", "<DIMENSIONS><X_NODES>" + x_nodes + "</X_NODES><Y_NODES>" + y_nodes +
                                 "</Y_NODES></DIMENSIONS>" + payload);
  };
  const auto grid = [](const std::string& text) { return "<GRID><![CDATA[" + text + "]]></GRID>"; };
  const struct {
    const char* file;
    std::string text;
    std::string error;
  } failures[] = {
      // Values for three nodes where the lattice has two: every later value would be off.
      {"long.OvGrd", grid_file("1", "2", grid(three)),
       "The grid's node block holds 24 bytes where the dimensions need 16."},
      {"short.OvGrd", grid_file("1", "2", grid(two.substr(0, 8))),
       "The grid's node block holds 6 bytes where the dimensions need 16."},
      {"foreign.OvGrd", grid_file("1", "2", grid(two.substr(0, 5) + "#" + two.substr(5))),
       "The grid's node block is damaged (it is not valid Base64)."},
      {"dangling.OvGrd", grid_file("1", "2", grid(two + "A")),
       "The grid's node block is damaged (it is not valid Base64)."},
      {"huge.OvGrd", grid_file("2147483647", "2147483647", grid(two)),
       "The file's dimensions (2147483647 x 2147483647 nodes) need more values than the file holds; it is damaged."},
      {"wide.OvGrd", grid_file("100000", "100000", grid(two)),
       "The file's dimensions (100000 x 100000 nodes) need more values than the file holds; it is damaged."},
      {"negative.OvGrd", grid_file("-2147483648", "2", grid(two)),
       "The file's node counts (-2147483648) cannot be negative."},
      {"bare.OvGrd", grid_file("1000000", "1000", ""),
       "The file's dimensions (1000000 x 1000 nodes) need more values than the file holds; it is damaged."},
  };
  for (const auto& failure : failures) {
    write_file(path(failure.file), failure.text);
    std::string name = path(failure.file);
    TGrd loaded;
    try {
      loaded.Load(name, "");
      ADD_FAILURE() << failure.file << " loaded";
    } catch (const EOvError& error) {
      EXPECT_EQ(std::string(error.what()), failure.error) << failure.file;
    }
  }
  // A grid without nodes is not written: nothing could read it as a grid.
  TGrd none;
  none.AllocateNewGrid(blok_type{0, 0, 1, 0, 0, 4, 1, 5});
  EXPECT_THROW(none.Save(path("none.OvGrd")), EOvError);
  EXPECT_FALSE(std::filesystem::exists(path("none.OvGrd")));

  // The exact block still loads.
  write_file(path("exact.OvGrd"), grid_file("1", "2", grid(two)));
  TGrd exact;
  std::string name = path("exact.OvGrd");
  ASSERT_TRUE(exact.Load(name, ""));
  EXPECT_EQ(exact.Node(0, 1), 2.5);
}

TEST_F(ModelingTest, a_missing_grid_warns_only_when_asked) {
  TGrd grid;
  std::string name = path("none.OvGrd");
  EXPECT_FALSE(grid.Load(name, "Choose another grid."));
  EXPECT_TRUE(box_messages().empty());
  SetVarBool("SYS", "MISSING_GRID_WARNING", true);
  EXPECT_FALSE(grid.Load(name, "Choose another grid."));
  ASSERT_EQ(face.boxes.size(), 1u);
  std::string shown;
  for (const std::string& line : face.boxes[0].lines) shown += line + "|";
  EXPECT_NE(shown.find("Unable to locate grid file (" + name + ")."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Choose another grid."), std::string::npos) << shown;
}

// A previous-version grid of 2 columns by 2 rows, with a fault block.
const char* const old_grid =
    "10\r\n20\r\n1\r\n1\r\n5\r\n2.5\r\n10\r\n-1E27\r\n1.5E1\r\nabc\r\n<FAULTS>\r\n1\r\n2\r\n3\r\n4\r\n"
    "5\r\n6\r\n";

TGrid15to16_State dialog_answer;
bool dialog_result = true;
bool test_dialog(TGrid15to16_State& state) {
  const std::string memo = state.Memo;
  state.XY_Unit = dialog_answer.XY_Unit;
  state.Projection = dialog_answer.Projection;
  state.Z_Unit = dialog_answer.Z_Unit;
  state.Z_Change = dialog_answer.Z_Change;
  state.UTM_Zone = 11;
  state.Memo = memo + "!";
  return dialog_result;
}

TEST_F(ModelingTest, previous_version_grid_converts_through_the_dialog) {
  write_file(path("old.grd"), old_grid);
  const std::unique_ptr<TGrd> read = Read_Grid_15_File(path("old.grd"));
  EXPECT_EQ(read->X_Nodes, 2);
  EXPECT_EQ(read->Y_Max, 22.5);
  EXPECT_EQ(read->Node(1, 0), 15);
  EXPECT_EQ(read->Node(1, 1), -1E27);  // not a number
  EXPECT_TRUE(read->has_nulls);
  ASSERT_EQ(read->faults.size(), 1u);  // the unfinished second group is dropped
  EXPECT_EQ(read->faults[0].y2, 4);
  EXPECT_EQ(read->XY_Units, Units_Undefined);

  Set_Grid15to16_Dialog(&test_dialog);
  dialog_answer.XY_Unit = TGrid15to16_State::TXY_Unit::Feet;
  dialog_answer.Projection = TGrid15to16_State::TProjection::UTM;
  dialog_answer.Z_Unit = TGrid15to16_State::TZ_Unit::Feet;
  dialog_answer.Z_Change = true;
  dialog_result = false;
  TGrd grid;
  std::string name = path("old.grd");
  EXPECT_FALSE(grid.Load(name, ""));
  EXPECT_EQ(name, path("old.grd"));
  EXPECT_FALSE(std::filesystem::exists(path("old.OvGrd")));

  dialog_result = true;
  ASSERT_TRUE(grid.Load(name, ""));
  Set_Grid15to16_Dialog(nullptr);
  EXPECT_EQ(name, path("old.OvGrd"));
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(grid.Node(0, 0), 3.048);
  EXPECT_EQ(grid.Node(0, 1), -1E27);
  EXPECT_EQ(grid.XY_Units, XY_UTM_Feet);
  EXPECT_EQ(grid.Z_Units, Linear_Meters);
  EXPECT_EQ(grid.UTM_Zone, 11);
  EXPECT_EQ(grid.UTM_Datum, 7);  // from the project
  EXPECT_TRUE(grid.Notes.starts_with("Converted from Orvane15 grid to Orvane16 grid on ")) << grid.Notes;
  EXPECT_TRUE(grid.Notes.ends_with(".!")) << grid.Notes;
}

TEST_F(ModelingTest, conversion_dialog_state_follows_the_project_and_the_buttons) {
  write_file(path("old.grd"), old_grid);
  const std::unique_ptr<TGrd> grid = Read_Grid_15_File(path("old.grd"));
  fake_project.units.Out_XY_Units = XY_SPC_Meters;
  fake_project.units.Out_Z_Units = Linear_Meters;
  TGrid15to16_State state = Grid15to16_Initial_State(path("old.grd"), *grid, fake_project.units);
  EXPECT_EQ(state.XY_Unit, TGrid15to16_State::TXY_Unit::Meters);
  EXPECT_EQ(state.Projection, TGrid15to16_State::TProjection::State_Plane);
  EXPECT_TRUE(state.Announcement.starts_with("The selected Orvane15 grid file (old.grd) is not compatible"));
  EXPECT_EQ(state.Xmax, "15.0");
  TGrid15to16_Controls controls = Grid15to16_Controls(state);
  EXPECT_TRUE(controls.SPC_Zone_Enabled);
  EXPECT_FALSE(controls.Origin_Enabled);
  EXPECT_EQ(controls.Z_Change_Caption, "Convert z-data from meters to feet when creating new grid file.");
  state.Z_Unit = TGrid15to16_State::TZ_Unit::Other;
  controls = Grid15to16_Controls(state);
  EXPECT_FALSE(controls.Z_Change_Enabled);
  EXPECT_EQ(controls.Z_Change_Caption, "Convert z-data ...");

  state.Z_Unit = TGrid15to16_State::TZ_Unit::Meters;
  state.Z_Change = true;
  Apply_Grid15to16_State(state, *grid);
  EXPECT_EQ(grid->XY_Units, XY_SPC_Meters);
  EXPECT_EQ(grid->Z_Units, Linear_Feet);
  EXPECT_EQ(grid->Node(0, 0), 32.808399);
}

TEST_F(ModelingTest, script_conversion_writes_into_the_project_folder) {
  write_file(path("old.grd"), old_grid);
  Convert_Grid_15_To_16(path("old.grd"), "new.OvGrd");
  TGrd grid;
  std::string name = (SettingsTest::project / "new.OvGrd").string();
  ASSERT_TRUE(grid.Load(name, ""));
  EXPECT_EQ(grid.XY_Units, XY_UTM_Meters);
  EXPECT_EQ(grid.UTM_Zone, 18);
  EXPECT_EQ(grid.SPC_Zone, 0);
  EXPECT_EQ(grid.Z_Units, Units_Undefined);

  write_file(path("bad.grd"), "1\n2\n3\n");
  EXPECT_THROW(Read_Grid_15_File(path("bad.grd")), EOvError);
}

}  // namespace
