/*
 * These tests save, load, convert and filter block models (TSolid) and compare the results with
 * values worked out by hand. Most of them build a small lattice or write a file's text directly,
 * pass it through Load_Model or save_model, and then check nodes, range, header fields and
 * messages. Two orders of values matter throughout: the file runs x fastest, then y, then z, while
 * the model is indexed [x][y][z]. The later tests need no hand-made model text: they cover node
 * lookup, slices, conversion of older models through installed dialog functions, and the status
 * each node gets from initialize_ghost.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/ranges.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/base64.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_15_conversion.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"
#include "modeling/search/fault_triangles.h"
#include "modeling_fixture.h"

namespace {

using ov_test::ModelingTest;
using ov_test::read_file;
using ov_test::write_file;

// Initialize takes just the fill value, so the three counts have to be set before it is called.
// All spacings are 10 and the minima stay as TSolid starts them, which lets a test read a
// coordinate off an index: node 2 lies 20 above the minimum.
TSolid lattice(std::int32_t nx, std::int32_t ny, std::int32_t nz, float value) {
  TSolid solid;
  solid.X_Nodes = nx;
  solid.Y_Nodes = ny;
  solid.Z_Nodes = nz;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
  solid.Initialize(value);
  return solid;
}

// The root tag is in lower case here while save_model writes it in capitals, so each file built
// with this also checks that the case of the tag does not matter.
std::string document(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<ovmod version=\"16.0\">" + body + "</ovmod>";
}

// Four nodes of four bytes each, so the blocks that go with this header must come to exactly 16
// bytes. The case of the tags is mixed on purpose of the layout tests, and y_min and z_min are
// left out.
const char* const Two_By_Two =
    "<dimensions><x_min>0</x_min><X_NODES>2</X_NODES><Y_NODES>2</Y_NODES><Z_NODES>1</Z_NODES>"
    "<X_SPACING>1</X_SPACING><Y_SPACING>1</Y_SPACING><Z_SPACING>1</Z_SPACING></dimensions>";

TEST_F(ModelingTest, a_block_model_saves_loads_and_saves_again_to_the_same_bytes) {
  TSolid solid = lattice(2, 2, 1, 0);
  solid.x_min = 100.25;
  solid.y_min = -50;
  solid.z_min = 1000;
  solid.Save_Node(0, 0, 0, 1);
  solid.Save_Node(1, 0, 0, 2);
  solid.Save_Node(0, 1, 0, 3);
  solid.Save_Node(1, 1, 0, 4);
  // The header values from here on differ from what a file without them gives (zone 502, datum 22,
  // longitude 0), so a field that is lost on the way shows up as a difference.
  solid.units = XY_SPC_Feet;
  solid.LCS_Lon = -105.5;
  solid.LCS_Lat = 39.75;
  solid.SPC_Zone = 501;
  solid.UTM_Datum = 7;
  solid.UTM_Zone = -12;
  solid.Notes = "made by hand\r\nsecond line";
  ASSERT_TRUE(solid.save_model(path("cube.OvMod")));
  const std::string bytes = read_file(environment.root() / "cube.OvMod");
  EXPECT_NE(bytes.find("<OVMOD VERSION=\"16.0\">"), std::string::npos);
  EXPECT_NE(bytes.find("<X_MIN>100.25</X_MIN>"), std::string::npos);
  EXPECT_NE(bytes.find("<Z_MIN>1000.0</Z_MIN>"), std::string::npos);
  EXPECT_NE(bytes.find("<MODEL Block_Counter=\"1\">\n\t\t<BLOCK1>AACAPwAAAEAAAEBAAACAQA==</BLOCK1>"),
            std::string::npos);
  EXPECT_NE(bytes.find("<UNITS>XY_SPC_Feet</UNITS>"), std::string::npos);

  TSolid loaded;
  // Load_Model takes the name as a variable it may change: converting an older model puts the new
  // file's name there. That is why the tests hand it a named string and not the result of path().
  std::string name = path("cube.OvMod");
  ASSERT_TRUE(loaded.Load_Model(name, false));
  EXPECT_EQ(loaded.X_Nodes, 2);
  EXPECT_EQ(loaded.Z_Nodes, 1);
  // The maximum is not set above; it follows from the minimum, the count and the spacing: 100.25 +
  // (2 - 1) * 10 = 110.25.
  EXPECT_EQ(loaded.x_max, 110.25);
  EXPECT_EQ(loaded.node(1, 1, 0), 4.0f);
  EXPECT_EQ(loaded.node(0, 1, 0), 3.0f);
  EXPECT_EQ(loaded.g_min, 1);
  EXPECT_EQ(loaded.g_max, 4);
  EXPECT_EQ(loaded.units, XY_SPC_Feet);
  EXPECT_EQ(loaded.LCS_Lat, 39.75);
  EXPECT_EQ(loaded.UTM_Zone, -12);
  EXPECT_EQ(loaded.Notes, solid.Notes);
  ASSERT_TRUE(loaded.save_model(path("again.OvMod")));
  // Comparing the bytes also covers the fields not looked at one by one above, such as the datum
  // and the longitude: one lost by the load would be written differently the second time.
  EXPECT_EQ(read_file(environment.root() / "again.OvMod"), bytes);

  // A large model keeps its values through the 76-character lines.
  TSolid large = lattice(40, 30, 7, 0);
  // Each axis adds a different amount, so swapped axes change the values. The last node, (39, 29,
  // 6), holds 19.5 - 29 + 6000 = 5990.5.
  for (std::int32_t x = 0; x < 40; ++x)
    for (std::int32_t y = 0; y < 30; ++y)
      for (std::int32_t z = 0; z < 7; ++z) large.Save_Node(x, y, z, static_cast<float>(x * 0.5 - y + z * 1000));
  // One NaN goes in through Save_Node and one straight into the array, past whatever Save_Node
  // does. Both have to come back from the file as the null -1E27.
  large.Save_Node(3, 4, 5, std::numeric_limits<float>::quiet_NaN());
  large.model[6][7][2] = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(large.save_model(path("large.OvMod")));
  // Saving turns the NaN into the null in the model being saved as well, not just in its file. The
  // node by node comparison below relies on this, because a NaN differs even from itself and would
  // count as misplaced.
  EXPECT_EQ(large.model[6][7][2], -1E27f);
  EXPECT_NE(read_file(environment.root() / "large.OvMod").find("\r\n"), std::string::npos);
  name = path("large.OvMod");
  // The same object that held the 2 x 2 x 1 model is loaded again, so the load also has to replace
  // an earlier lattice of another size.
  ASSERT_TRUE(loaded.Load_Model(name, true));
  EXPECT_EQ(loaded.node(39, 29, 6), 39 * 0.5f - 29 + 6000);
  // Every node back in its place: the file's levels of rows are turned into
  // the model's node columns, on a lattice whose three counts differ.
  std::int32_t misplaced = 0;
  for (std::int32_t x = 0; x < 40; ++x)
    for (std::int32_t y = 0; y < 30; ++y)
      for (std::int32_t z = 0; z < 7; ++z) misplaced += loaded.node(x, y, z) != large.node(x, y, z);
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(loaded.node(3, 4, 5), -1E27f);
  EXPECT_EQ(loaded.node(6, 7, 2), -1E27f);
  // The least value lies at x = 0, y = 29, z = 0: 0 - 29 + 0. The two nulls at -1E27 are far lower
  // and must not count.
  EXPECT_EQ(loaded.g_min, -29);
}

TEST_F(ModelingTest, block_model_files_are_read_in_any_layout_with_defaults_for_missing_parts) {
  // Only the node that comes last in the file, (1, 1, 0), is checked: it is right only if the
  // three values before it were read in full and in order. It is 0 where the file has no MODEL
  // element at all.
  struct TCase {
    const char* name;
    std::string text;
    float node_1_1;
    TOV_Units units;
    std::int32_t spc_zone;
  };
  // Where a case leaves out the units or the projections, the expected values are the defaults,
  // XY_LCS_Meters and zone 502. The split case has BLOCK2 ahead of BLOCK1 and a line break inside
  // a block: blocks are joined by their number, not by their place in the file, and each carries
  // its own padding.
  const TCase cases[] = {
      {"lower.OvMod",
       document(std::string(Two_By_Two) +
                "<model block_counter=\"1\"><block1>AACAPwAAAEAAAEBAAACAQA==</block1></model>"
                "<units>xy_utm_feet</units><projections><spc_zone>4203</spc_zone></projections>"),
       4, XY_UTM_Feet, 4203},
      {"nomodel.OvMod", document(Two_By_Two), 0, XY_LCS_Meters, 502},
      {"split.OvMod",
       document(std::string(Two_By_Two) +
                "<MODEL Block_Counter=\"2\"><BLOCK2>AABAQAAAgEA=</BLOCK2><BLOCK1>AACA\r\nPwAAAEA=</BLOCK1></MODEL>"),
       4, XY_LCS_Meters, 502},
      {"model.xml", "<?xml version=\"1.0\"?>\n<OVMOD VERSION=\"16.0\">" + std::string(Two_By_Two) + "</OVMOD>", 0,
       XY_LCS_Meters, 502},
      // The padding written as character references, a comment in a block.
      {"escaped.OvMod",
       document(std::string(Two_By_Two) +
                "<MODEL Block_Counter=\"1\"><BLOCK1>AACAPwAAAEAAAEBAAACAQA&#61;&#x3D;</BLOCK1></MODEL>"),
       4, XY_LCS_Meters, 502},
      {"commented.OvMod",
       document(std::string(Two_By_Two) +
                "<MODEL Block_Counter=\"1\"><BLOCK1>AACAPwAAAEAAAEBAAACAQA==<!-- x --></BLOCK1></MODEL>"),
       4, XY_LCS_Meters, 502},
  };
  for (const TCase& c : cases) {
    write_file(environment.root() / c.name, c.text);
    TSolid solid;
    std::string name = path(c.name);
    ASSERT_TRUE(solid.Load_Model(name, true)) << c.name;
    EXPECT_EQ(solid.node(1, 1, 0), c.node_1_1) << c.name;
    EXPECT_EQ(solid.units, c.units) << c.name;
    EXPECT_EQ(solid.SPC_Zone, c.spc_zone) << c.name;
    EXPECT_EQ(solid.UTM_Datum, 22) << c.name;
    EXPECT_EQ(solid.LCS_Lon, 0) << c.name;
  }
}

TEST_F(ModelingTest, block_model_blocks_cut_anywhere_put_every_node_in_its_place) {
  // 37 levels, more than two of the windows of levels the load puts into
  // the model at a time, in blocks that end inside values, inside levels and
  // across windows, some of them in lines of 76 signs.
  const std::int32_t nx = 5, ny = 3, nz = 37;
  // The value at (x, y, z) stands at index (z * ny + y) * nx + x, since x is the innermost loop.
  // There are 5 * 3 * 37 = 555 values, 2220 bytes, and one level takes 60 bytes.
  std::vector<float> file_order;
  for (std::int32_t z = 0; z < nz; ++z)
    for (std::int32_t y = 0; y < ny; ++y)
      for (std::int32_t x = 0; x < nx; ++x) file_order.push_back(static_cast<float>(x + 10 * y + 100 * z - 50));
  // Index 7 * 15 + 4 = 109 is the node x = 4, y = 0, z = 7, which the check after the load expects
  // as the null.
  file_order[7 * nx * ny + 4] = std::numeric_limits<float>::quiet_NaN();
  const auto* bytes = reinterpret_cast<const char*>(file_order.data());
  const std::size_t size = file_order.size() * sizeof(float);
  // Each pair of neighbouring offsets makes one block, eight in all. The cut at 1 splits the first
  // value, 61 lies one byte into the second level, and 1000 falls between two values but inside
  // level 16, which covers bytes 960 to 1019. The short blocks, of one to three bytes, make a
  // single value depend on several blocks.
  const std::size_t cuts[] = {0, 1, 58, 61, 1000, 1001, 1003, 2001, size};
  std::string blocks;
  for (std::size_t b = 0; b + 1 < std::size(cuts); ++b)
    blocks += "<BLOCK" + std::to_string(b + 1) + ">" + Base64_Encode_Lines(bytes + cuts[b], cuts[b + 1] - cuts[b]) +
              "</BLOCK" + std::to_string(b + 1) + ">";
  const std::string dimensions =
      "<DIMENSIONS><X_NODES>5</X_NODES><Y_NODES>3</Y_NODES><Z_NODES>37</Z_NODES>"
      "<X_SPACING>1</X_SPACING><Y_SPACING>1</Y_SPACING><Z_SPACING>1</Z_SPACING></DIMENSIONS>";
  write_file(environment.root() / "cut.OvMod",
             document(dimensions + "<MODEL Block_Counter=\"" + std::to_string(std::size(cuts) - 1) + "\">" + blocks +
                      "</MODEL>"));
  TSolid solid;
  std::string name = path("cut.OvMod");
  ASSERT_TRUE(solid.Load_Model(name, true));
  std::int32_t misplaced = 0;
  for (std::int32_t z = 0; z < nz; ++z)
    for (std::int32_t y = 0; y < ny; ++y)
      for (std::int32_t x = 0; x < nx; ++x)
        misplaced += solid.node(x, y, z) != (z == 7 && y == 0 && x == 4 ? -1E27f : x + 10 * y + 100 * z - 50.0f);
  EXPECT_EQ(misplaced, 0);
  // The null is no part of the range.
  EXPECT_EQ(solid.g_min, -50);
  // The greatest value is at the last node: x = 4, y = 2 gives 20, z = 36 gives 3600, less 50, so
  // 3574.
  EXPECT_EQ(solid.g_max, 4 + 20 + 3600 - 50);
  // Kept in the file's order, on one thread and (the blocks are no levels)
  // on several: the file's values, nulls made -1E27.
  for (const std::int32_t threads : {1, 3}) {
    // With a vector to fill, the load leaves the node array empty and delivers the values in the
    // file's order instead, while the range is still worked out. The count of misplaced values is
    // carried on from above, where it was checked to be 0.
    TSolid levels_only;
    std::vector<float, platform::TUninitialised_Allocator<float>> file_levels;
    ASSERT_TRUE(levels_only.Load_Model(name, true, &file_levels, threads));
    EXPECT_TRUE(levels_only.model.Empty());
    ASSERT_EQ(file_levels.size(), file_order.size());
    for (std::size_t at = 0; at < file_order.size(); ++at)
      misplaced += file_levels[at] != (std::isnan(file_order[at]) ? -1E27f : file_order[at]);
    EXPECT_EQ(misplaced, 0) << threads;
    EXPECT_EQ(levels_only.g_min, -50);
  }
}

TEST_F(ModelingTest, broken_block_model_files_are_refused_with_their_messages) {
  // A model without nodes is not written at all: its file could not be loaded.
  TSolid empty = lattice(2, 2, 0, 0);
  // The refusal must come before the file is created, which the check for its existence confirms.
  // That check has to stand ahead of the next lines, as they write a file of the same name by
  // hand.
  try {
    empty.save_model(path("empty.OvMod"));
    ADD_FAILURE() << "a model without nodes was written";
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The block model has no nodes (2 x 2 x 0); " + path("empty.OvMod") + " was not written.");
  }
  EXPECT_FALSE(std::filesystem::exists(path("empty.OvMod")));
  write_file(environment.root() / "empty.OvMod", document(std::string(Two_By_Two) + "<MODEL Block_Counter=\"0\" />"));
  write_file(environment.root() / "missing.OvMod",
             document(std::string(Two_By_Two) + "<MODEL Block_Counter=\"2\"><BLOCK1>AAAA</BLOCK1></MODEL>"));
  write_file(environment.root() / "bad.OvMod", document("<DIMENSIONS><X_MIN>1,5</X_MIN></DIMENSIONS>"));
  // Blocks that hold fewer or more values than the lattice, or a damaged
  // character, would put values on the wrong nodes.
  const auto model = [](const std::string& dimensions, const std::string& blocks) {
    return document(dimensions + "<MODEL Block_Counter=\"1\"><BLOCK1>" + blocks + "</BLOCK1></MODEL>");
  };
  // The lattice needs 2 * 2 * 1 * 4 = 16 bytes. The first block holds one value too few by far (4
  // bytes), the second one value too many (20 bytes). The other two have the right data but a sign
  // outside the alphabet, or one more character after the padding.
  write_file(environment.root() / "short.OvMod", model(Two_By_Two, "AACAPw=="));
  write_file(environment.root() / "long.OvMod", model(Two_By_Two, "AACAPwAAAEAAAEBAAACAQAAAoEA="));
  write_file(environment.root() / "foreign.OvMod", model(Two_By_Two, "AACAPwAAAEAAA!EBAAACAQA=="));
  write_file(environment.root() / "dangling.OvMod", model(Two_By_Two, "AACAPwAAAEAAAEBAAACAQA==Q"));
  // Header counts are checked against what the file can hold before anything is allocated.
  const auto dimensions = [](const std::string& x, const std::string& y, const std::string& z) {
    return "<DIMENSIONS><X_NODES>" + x + "</X_NODES><Y_NODES>" + y + "</Y_NODES><Z_NODES>" + z +
           "</Z_NODES></DIMENSIONS>";
  };
  // The counts multiply to 8E18 values, and at four bytes each to 3.2E19 bytes, more than 64 bits
  // can hold. A check that first worked out the bytes could wrap round to a small number and let
  // the file through.
  write_file(environment.root() / "huge.OvMod", model(dimensions("2000000000", "2000000000", "2"), "AACAPw=="));
  write_file(environment.root() / "negative.OvMod", model(dimensions("-2", "2", "1"), "AACAPw=="));
  // A file without a MODEL element is accepted for the four nodes of the layout test, but 1E12
  // nodes are refused, so the size check applies even where there are no blocks to compare with.
  write_file(environment.root() / "bare.OvMod", document(dimensions("100000", "100000", "100")));
  // Two levels, a block each (the layout decoded on threads), the second damaged.
  write_file(environment.root() / "second.OvMod",
             document("<DIMENSIONS><X_NODES>2</X_NODES><Y_NODES>1</Y_NODES><Z_NODES>2</Z_NODES></DIMENSIONS>"
                      "<MODEL Block_Counter=\"2\"><BLOCK1>AACAPwAAAEA=</BLOCK1><BLOCK2>AABAQ!AAgEA=</BLOCK2></MODEL>"));
  const struct {
    const char* name;
    const char* error;
  } raised[] = {{"empty.OvMod", "No Data Blocks Found (old model format)"},
                {"missing.OvMod", "Missing Block 2 of 2"},
                {"bad.OvMod", "1,5 is not a valid number"},
                {"short.OvMod", "The blocks of the block model hold 4 bytes where its dimensions need 16."},
                {"long.OvMod", "The blocks of the block model hold 20 bytes where its dimensions need 16."},
                {"foreign.OvMod", "Block 1 of the block model is damaged (it is not valid Base64)."},
                {"dangling.OvMod", "Block 1 of the block model is damaged (it is not valid Base64)."},
                {"huge.OvMod",
                 "The file's dimensions (2000000000 x 2000000000 x 2 nodes) need more values than the file holds; it "
                 "is damaged."},
                {"negative.OvMod", "The file's node counts (-2) cannot be negative."},
                {"bare.OvMod",
                 "The file's dimensions (100000 x 100000 x 100 nodes) need more values than the file holds; it is "
                 "damaged."},
                {"second.OvMod", "Block 2 of the block model is damaged (it is not valid Base64)."}};
  // Into the model, and in the file's order on several threads.
  for (const auto& c : raised) {
    // Both ways of loading must refuse a file with the same words. The vector must also stay empty
    // after a refusal, so that a caller cannot take half a model for a whole one.
    for (const bool file_order : {false, true}) {
      TSolid solid;
      std::vector<float, platform::TUninitialised_Allocator<float>> file_levels;
      std::string name = path(c.name);
      try {
        solid.Load_Model(name, true, file_order ? &file_levels : nullptr, file_order ? 3 : 1);
        ADD_FAILURE() << c.name;
      } catch (const EOvError& error) {
        EXPECT_STREQ(error.what(), c.error);
      }
      EXPECT_TRUE(file_levels.empty()) << c.name;
    }
  }

  write_file(environment.root() / "grid.OvMod", "<?xml version=\"1.0\"?><OVGRD/>");
  write_file(environment.root() / "notes.txt", "line 1\nline 2\n");
  // These three are turned down with a message box and a false result, not with an exception. The
  // list of boxes is compared as a whole, in the order of the loop, so it also shows that the
  // refusals above raised no box of their own.
  for (const char* name : {"absent.OvMod", "notes.txt", "grid.OvMod"}) {
    TSolid solid;
    std::string file = path(name);
    EXPECT_FALSE(solid.Load_Model(file, true)) << name;
  }
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"The input block model file \"" + path("absent.OvMod") + "\" does not exist.",
                                                      "Unknown solid model file type (" + path("notes.txt") + ").",
                                                      "Not a valid OvMod file."}));
}

// A model whose file is larger than the reader's portions of it: every
// level block lies across portions somewhere, and a block of all the levels
// is larger than a portion. Written by the program, as one block, and with
// a comment (a layout read as a whole document), it loads the same values
// into the model's node columns and in the file's order on one and on
// three threads.
class LargeBlockModelTest : public ModelingTest {
 protected:
  // This makes 181 * 157 * 23 = 653591 values, or 2614364 bytes, which Base64 lengthens by a third
  // to about 3.5 million characters. Smaller counts could bring the file under the size that the
  // layout test insists on.
  static constexpr std::int32_t nx = 181, ny = 157, nz = 23;
  using TLevels = std::vector<float, platform::TUninitialised_Allocator<float>>;

  // Builds the values expected from a load, saves them through a model and keeps the file's text
  // for the tests to alter. The values are quarters of whole numbers from 0 to 996, which a float
  // holds exactly, so they can be compared bit by bit.
  void SetUp() override {
    for (std::int32_t z = 0; z < nz; ++z)
      for (std::int32_t y = 0; y < ny; ++y)
        for (std::int32_t x = 0; x < nx; ++x)
          file_order.push_back(static_cast<float>((x * 7 + y * 13 + z * 101) % 997) * 0.25f);
    // The least value is 0, first as -0: the range keeps the first of equal values.
    file_order[0] = -0.0f;
    // The NaN has to be in place while the model is filled and saved. Only after the save is the
    // expected value changed to the null, because that is what the file then holds.
    file_order[at(5, 6, 7)] = std::numeric_limits<float>::quiet_NaN();
    file_order[at(100, 50, 20)] = 5E30f;  // a null: no part of the range
    TSolid solid = lattice(nx, ny, nz, 0);
    for (std::int32_t z = 0; z < nz; ++z)
      for (std::int32_t y = 0; y < ny; ++y)
        for (std::int32_t x = 0; x < nx; ++x) solid.Save_Node(x, y, z, file_order[at(x, y, z)]);
    solid.Notes = "first\r\nsecond & third";
    solid.units = XY_UTM_Feet;
    ASSERT_TRUE(solid.save_model(path("saved.OvMod")));
    saved = read_file(environment.root() / "saved.OvMod");
    file_order[at(5, 6, 7)] = -1E27f;
  }
  // The index in the file's order, widened before it is multiplied. For example (5, 6, 7) gives (7
  // * 157 + 6) * 181 + 5 = 200010.
  static std::size_t at(std::int32_t x, std::int32_t y, std::int32_t z) {
    return (static_cast<std::size_t>(z) * ny + static_cast<std::size_t>(y)) * nx + static_cast<std::size_t>(x);
  }
  // The nodes that differ in their bits from the file's values.
  std::size_t misplaced(const TSolid& solid, const TLevels* levels) const {
    std::size_t wrong = 0;
    for (std::int32_t z = 0; z < nz; ++z)
      for (std::int32_t y = 0; y < ny; ++y)
        for (std::int32_t x = 0; x < nx; ++x) {
          const float value = levels ? (*levels)[at(x, y, z)] : solid.node(x, y, z);
          wrong += std::bit_cast<std::uint32_t>(value) != std::bit_cast<std::uint32_t>(file_order[at(x, y, z)]);
        }
    return wrong;
  }
  std::vector<float> file_order;
  std::string saved;
};

TEST_F(LargeBlockModelTest, loads_the_same_values_in_every_layout_and_way_of_reading) {
  const std::size_t model_at = saved.find("<MODEL"), model_end = saved.find("</MODEL>");
  ASSERT_NE(model_end, std::string::npos);
  ASSERT_GT(saved.size(), std::size_t(3) << 20);
  // Everything outside the MODEL element is kept, and the closing tag comes with the last piece,
  // since model_end points at its start. The expected values are encoded here, so the null is
  // already -1E27 in this file.
  const std::string one_block = saved.substr(0, model_at) + "<MODEL Block_Counter=\"1\"><BLOCK1>" +
                                Base64_Encode_Lines(file_order.data(), file_order.size() * sizeof(float)) +
                                "</BLOCK1>" + saved.substr(model_end);
  write_file(environment.root() / "one_block.OvMod", one_block);
  write_file(environment.root() / "comment.OvMod",
             saved.substr(0, model_at) + "<!-- made by hand -->" + saved.substr(model_at));
  for (const char* name : {"saved.OvMod", "one_block.OvMod", "comment.OvMod"}) {
    // Here 0 stands for loading into the model's nodes, with no vector passed and one thread; 1
    // and 3 ask for the file's order on that many threads.
    for (const std::int32_t threads : {0, 1, 3}) {
      TSolid solid;
      TLevels levels;
      std::string file = path(name);
      ASSERT_TRUE(solid.Load_Model(file, true, threads > 0 ? &levels : nullptr, std::max(threads, 1))) << name;
      EXPECT_EQ(misplaced(solid, threads > 0 ? &levels : nullptr), 0u) << name << " " << threads;
      EXPECT_EQ(solid.model.Empty(), threads > 0) << name;
      EXPECT_EQ(solid.g_min, 0) << name;
      // The comparison with 0 above passes for either sign, so the sign is asked for separately. A
      // positive zero follows later in the file: at (135, 4, 0) the sum is 945 + 52 = 997, whose
      // remainder is 0. It must not replace the -0 of the first node.
      EXPECT_TRUE(std::signbit(solid.g_min)) << name << " " << threads;
      // The node holding 5E30 is stored unchanged but is left out of the range, so the maximum
      // stays at 996 / 4 = 249.
      EXPECT_EQ(solid.g_max, 996 * 0.25) << name;
      EXPECT_EQ(solid.Z_Nodes, nz) << name;
      EXPECT_EQ(solid.units, XY_UTM_Feet) << name;
      EXPECT_EQ(solid.Notes, "first\r\nsecond & third") << name;
    }
  }
}

// Of equal ends of the range the first stays: 0 or -0, whichever comes
// first, also among the groups of eight values the range is taken in.
TEST_F(ModelingTest, the_range_of_a_block_model_keeps_the_sign_of_its_first_zero) {
  // Of 37 values, 32 fill four groups of eight and five are left over. The zero that counts is at
  // 5, in the first group; the other sign is at 10, in the second, and at 35 among the leftovers,
  // where 33 has the first sign again. Joining the groups in another order, or letting a later
  // equal value win, would change the sign found.
  const auto with_zeros = [](float value, float first_zero, float later_zero) {
    std::vector<float> values(37, value);
    values[5] = first_zero;
    values[10] = values[35] = later_zero;
    values[33] = first_zero;
    return values;
  };
  const struct {
    std::vector<float> values;
    double least, greatest;
    bool least_negative, greatest_negative;
  } cases[] = {{{-5, -0.0f, 0, -3}, -5, 0, true, true},
               {{-5, 0, -0.0f, -3}, -5, 0, true, false},
               {with_zeros(3, -0.0f, 0), 0, 3, true, false},
               {with_zeros(-3, 0, -0.0f), -3, 0, true, false}};
  for (const auto& c : cases) {
    const auto count = static_cast<std::int32_t>(c.values.size());
    write_file(environment.root() / "zeros.OvMod",
               document("<DIMENSIONS><X_NODES>" + std::to_string(count) +
                        "</X_NODES><Y_NODES>1</Y_NODES><Z_NODES>1</Z_NODES></DIMENSIONS>"
                        "<MODEL Block_Counter=\"1\"><BLOCK1>" +
                        Base64_Encode_Lines(c.values.data(), c.values.size() * sizeof(float)) + "</BLOCK1></MODEL>"));
    TSolid solid;
    std::string name = path("zeros.OvMod");
    ASSERT_TRUE(solid.Load_Model(name, true));
    EXPECT_EQ(solid.g_min, c.least) << count;
    EXPECT_EQ(solid.g_max, c.greatest) << count;
    // The signs need their own checks, since -0 and 0 are equal in the two comparisons above.
    EXPECT_EQ(std::signbit(solid.g_min), c.least_negative) << count;
    EXPECT_EQ(std::signbit(solid.g_max), c.greatest_negative) << count;
  }
}

TEST_F(LargeBlockModelTest, a_damaged_or_cut_file_is_refused_as_a_whole_document_is) {
  std::string foreign = saved;
  const std::size_t seventh = foreign.find("<BLOCK7>");
  foreign[seventh + 5000] = '!';
  write_file(environment.root() / "foreign.OvMod", foreign);
  std::string fewer = saved;
  // The replaced text has the same 12 characters in length, so nothing else in the file moves.
  // With 22 levels the header needs 181 * 157 * 22 * 4 = 2500696 bytes while the blocks still hold
  // 2614364, one level more.
  fewer.replace(fewer.find("<Z_NODES>23<"), 12, "<Z_NODES>22<");
  write_file(environment.root() / "fewer.OvMod", fewer);
  // The file is cut four characters into the closing tag, just after "</BL". The offset expected
  // in the message is two less, the place where the tag's name begins.
  const std::size_t tag = saved.find("</BLOCK12>") + 4;
  write_file(environment.root() / "in_block.OvMod", saved.substr(0, saved.size() * 3 / 5));
  write_file(environment.root() / "in_tag.OvMod", saved.substr(0, tag));
  write_file(environment.root() / "in_notes.OvMod", saved.substr(0, saved.find("second")));
  const std::string need = std::to_string(std::size_t(nx) * ny * 22 * 4);
  const struct {
    const char* name;
    std::string error;
  } refused[] = {
      {"foreign.OvMod", "Block 7 of the block model is damaged (it is not valid Base64)."},
      {"fewer.OvMod", "The blocks of the block model hold " + std::to_string(file_order.size() * 4) +
                          " bytes where its dimensions need " + need + "."},
      // Where the parser of the whole document finds it wrong.
      {"in_block.OvMod", "Start-end tags mismatch at offset " + std::to_string(saved.size() * 3 / 5 - 1)},
      {"in_tag.OvMod", "Start-end tags mismatch at offset " + std::to_string(tag - 2)},
      {"in_notes.OvMod", "Start-end tags mismatch at offset " + std::to_string(saved.find("second") - 1)},
  };
  for (const auto& c : refused) {
    // As in the layout test, 0 loads into the nodes and 1 and 3 into the vector. All must give the
    // message of the parser for whole documents, even if the portions were read first.
    for (const std::int32_t threads : {0, 1, 3}) {
      TSolid solid;
      TLevels levels;
      std::string name = path(c.name);
      try {
        solid.Load_Model(name, true, threads > 0 ? &levels : nullptr, std::max(threads, 1));
        ADD_FAILURE() << c.name << " was loaded";
      } catch (const EOvError& error) {
        EXPECT_EQ(error.what(), c.error) << threads;
      }
      EXPECT_TRUE(levels.empty()) << c.name;
    }
  }
}

// A damaged block is found by the reader of portions, which gives up; the
// whole document is then read and says what is wrong. The user's window tells
// the loading once, not twice.
TEST_F(LargeBlockModelTest, a_reading_given_up_does_not_say_the_loading_twice) {
  // Collects the lines shown to the user so that they can be counted. Progress and closing are
  // ignored, and the questions get a fixed answer so that no window is needed.
  class TLines : public IZardozFace {
   public:
    std::vector<std::string> lines;
    void Show_Line(const std::string& text) override { lines.push_back(text); }
    void Progress(int, const std::string&) override {}
    void Clear() override {}
    void Close() override {}
    int Show_Box(const TZardozBox&) override { return mrOk; }
    int Confirm_Halt(const std::string&) override { return mrCancel; }
  } face;
  std::string damaged = saved;
  damaged[damaged.find("<BLOCK7>") + 5000] = '!';
  write_file(environment.root() / "damaged.OvMod", damaged);
  // The program holds a pointer to this local object, so it has to be taken out again before the
  // test ends. EXPECT_THROW catches the exception, and so the line that removes it is reached.
  Set_Zardoz_Face(&face);
  TSolid solid;
  std::string name = path("damaged.OvMod");
  EXPECT_THROW(solid.Load_Model(name, false, nullptr, 1), EOvError);
  Set_Zardoz_Face(nullptr);
  // Counts the lines that begin with the given text: a search backwards from position 0 can only
  // match at the very start. The rest of such a line may then hold a path or a number.
  const auto said = [&](const std::string& start) {
    return std::count_if(face.lines.begin(), face.lines.end(),
                         [&](const std::string& line) { return line.rfind(start, 0) == 0; });
  };
  EXPECT_EQ(said("Loading solid model from"), 1);
  EXPECT_EQ(said("Required Memory = "), 1);
  EXPECT_EQ(said("Decoding values..."), 1);
}

TEST_F(ModelingTest, nodes_indices_ranges_and_slices_follow_the_lattice) {
  TSolid solid = lattice(3, 2, 2, 5);
  // Reading outside the lattice gives 0 and writing there does nothing. If either write had landed
  // on a node, the values would no longer all be 5.
  EXPECT_EQ(solid.node(-1, 0, 0), 0.0f);
  EXPECT_EQ(solid.node(3, 0, 0), 0.0f);
  solid.Save_Node(3, 0, 0, 9);
  solid.Save_Node(0, 0, -1, 9);
  EXPECT_TRUE(solid.AllValuesEqual());
  EXPECT_EQ(solid.x_loc(15), 2);  // halfway between 1 and 2: the even one
  EXPECT_EQ(solid.x_loc(5), 0);
  // x_loc gives the nearest index even if it lies outside the lattice, here -20 / 10 = -2, while
  // x_local holds it within 0 and the last node: 500 / 10 = 50 becomes 2. Code that indexes nodes
  // with x_loc has to check the result itself.
  EXPECT_EQ(solid.x_loc(-20), -2);
  EXPECT_EQ(solid.x_local(-20), 0);
  EXPECT_EQ(solid.x_local(500), 2);
  EXPECT_EQ(solid.Z_Global(1.5), 15);
  // A model of one borehole has one node across and no spacing: that node
  // is the nearest to every place.
  TSolid column = lattice(1, 1, 3, 5);
  // With a spacing of 0 the usual division by the spacing has no meaning, so that case must be
  // handled apart.
  column.x_spacing = column.y_spacing = 0;
  EXPECT_EQ(column.x_loc(column.x_min), 0);
  EXPECT_EQ(column.y_loc(column.y_min + 3), 0);
  EXPECT_EQ(column.z_local(column.z_min + 10), 1);

  TSolid nulls = lattice(2, 2, 2, -1E27f);
  double low = 0, high = 0, x = 7, y = 7, z = 7;
  // A model of nulls has no range, which is told by a low end above the high end: 1E27 and -1E27.
  // The centre of mass does not exist either; the call returns false and leaves x at the 7 it had
  // before.
  nulls.get_g_range(low, high);
  EXPECT_EQ(low, 1E27);
  EXPECT_EQ(high, -1E27);
  EXPECT_TRUE(nulls.AllValuesEqual());
  EXPECT_FALSE(nulls.Center_Of_Mass(x, y, z));
  EXPECT_EQ(x, 7);
  nulls.replace_null_values(3);
  EXPECT_EQ(nulls.node(1, 1, 1), 3.0f);

  TSolid pair = lattice(3, 1, 1, 2);
  pair.Save_Node(2, 0, 0, -1E27f);
  ASSERT_TRUE(pair.Center_Of_Mass(x, y, z));
  // The nodes at 0 and 10 weigh 2 each and the null at 20 weighs nothing: (0 * 2 + 10 * 2) / 4 =
  // 5.
  EXPECT_EQ(x, 5);

  TSolid block = lattice(10, 20, 5, 0);
  block.z_min = -100;
  for (std::int32_t i = 0; i < 10; ++i)
    for (std::int32_t k = 0; k < 5; ++k) block.Save_Node(i, 7, k, static_cast<float>(i * 10 + k));
  TGrd grid;
  // Kind 2 holds y fixed, here at row 7, and lays x across and z upwards. The grid's Y is
  // therefore the height, from -100 to -100 + 4 * 10 = -60, and node (9, 4) holds 9 * 10 + 4 = 94.
  block.extract_slice(grid, 2, 7);
  EXPECT_EQ(grid.X_Nodes, 10);
  EXPECT_EQ(grid.Y_Nodes, 5);
  EXPECT_EQ(grid.Y_Min, -100);
  EXPECT_EQ(grid.Y_Max, -60);
  EXPECT_EQ(grid.Node(9, 4), 94);
  EXPECT_EQ(grid.XY_Units, XY_UTM_Meters);
  // Kind 3 holds x fixed at 4 and lays y across, so the grid is 20 wide. Only row 7 was filled,
  // and at level 2 it holds 4 * 10 + 2 = 42.
  block.extract_slice(grid, 3, 4);
  EXPECT_EQ(grid.X_Nodes, 20);
  EXPECT_EQ(grid.Node(7, 2), 42);
  block.extract_slice(grid, 9, 0);
  EXPECT_EQ(grid.X_Nodes, 20);
}

// Steers the answers of answer_dialog, which is installed as a plain function and so cannot carry
// state of its own. "UTM" chooses that projection, "cancel" closes the dialog, and other text
// means no projection.
std::string chosen_units = "UTM";
bool answer_dialog(TSolid15to16_State& state) {
  state.XYZ_Unit = TSolid15to16_State::TXYZ_Unit::Feet;
  state.Projection =
      chosen_units == "UTM" ? TSolid15to16_State::TProjection::UTM : TSolid15to16_State::TProjection::None;
  state.UTM_Zone = 14;
  return chosen_units != "cancel";
}
bool cancel_save(std::string&) { return false; }

TEST_F(ModelingTest, previous_version_models_convert_with_and_without_the_dialog) {
  const std::string old_model = (ov_test::data_folder() / "modeling" / "old_model.mod").string();
  // The model converted by loading gets its new file in the folder of the old one, so a copy is
  // used and the data folder stays as it is.
  std::filesystem::copy_file(old_model, environment.root() / "old.mod");

  // A bare output name goes into the project folder.
  Convert_Solid_15_To_16(old_model, "converted.OvMod");
  TSolid solid;
  std::string name = (project / "converted.OvMod").string();
  ASSERT_TRUE(solid.Load_Model(name, true));
  EXPECT_EQ(solid.X_Nodes, 2);
  EXPECT_EQ(solid.Y_Nodes, 1);
  EXPECT_EQ(solid.Z_Nodes, 2);
  EXPECT_EQ(solid.x_max, 110);  // from the node count, not the file's 999
  EXPECT_EQ(solid.node(1, 0, 0), 2.5f);
  EXPECT_EQ(solid.node(0, 0, 1), -1E27f);
  EXPECT_EQ(solid.node(1, 0, 1), 4.5f);
  // Converted directly, the model is in metres and zone 18. The load through the dialog further
  // down gives feet and zone 14, which shows that the answers of the dialog take precedence.
  EXPECT_EQ(solid.units, XY_UTM_Meters);
  EXPECT_EQ(solid.UTM_Zone, 18);

  name = path("old.mod");
  EXPECT_THROW(solid.Load_Model(name, true), EOvError);  // no dialog installed yet

  // The two functions stay installed beyond a single load, so they are removed again once the
  // cancelled conversion has been checked.
  Set_Solid15to16_Dialogs(&answer_dialog, &cancel_save);
  chosen_units = "UTM";
  ASSERT_TRUE(solid.Load_Model(name, true));
  // The name now points to the converted file, and the caller goes on with that one.
  EXPECT_EQ(name, path("old.OvMod"));
  EXPECT_EQ(solid.units, XY_UTM_Feet);
  EXPECT_EQ(solid.UTM_Zone, 14);
  EXPECT_EQ(solid.Notes.substr(0, 62), "Converted from Orvane15 solid model to Orvane16 solid model on");
  EXPECT_EQ(box_messages().back(), "Model has been converted to Orvane16 format and saved as " + path("old.OvMod"));

  // The new file exists now: the save dialog is asked, and its Cancel leaves
  // no name to load.
  name = path("old.mod");
  EXPECT_FALSE(solid.Load_Model(name, true));
  EXPECT_EQ(name, "");
  EXPECT_EQ(box_messages().back(), "The input block model file \"\" does not exist.");

  chosen_units = "cancel";
  name = path("old.mod");
  EXPECT_FALSE(solid.Load_Model(name, true));
  Set_Solid15to16_Dialogs(nullptr, nullptr);

  const TSolid15to16_State state = Solid15to16_Initial_State("/x/old.mod", solid, fake_project.units);
  EXPECT_EQ(state.Projection, TSolid15to16_State::TProjection::UTM);
  EXPECT_EQ(state.XYZ_Unit, TSolid15to16_State::TXYZ_Unit::Meters);
  EXPECT_EQ(state.Explanation.substr(0, 72),
            "The selected Orvane15 solid model file (old.mod) is not compatible with ");
  const TSolid15to16_Controls controls = Solid15to16_Controls(state);
  // Only the fields that belong to the chosen projection can be edited: with UTM the datum and the
  // zone, but not the origin or the state plane zone.
  EXPECT_TRUE(controls.Datum_Enabled && controls.UTM_Zone_Enabled);
  EXPECT_FALSE(controls.Origin_Enabled || controls.SPC_Zone_Enabled);
}

// A 3 x 1 x 4 model (spacing 10, z from 0 to 30) and the statuses of its levels
// as text, one character per node: "i" ignored, "u" undefined, "f" fault.
std::string statuses(const TSolid& solid) {
  std::string text;
  for (std::int32_t z = 0; z < solid.Z_Nodes; ++z) {
    if (z) text += '|';
    // Status 0 is written as "i", 1 as "u", and 2 or more as "f"; the limit at 3 keeps the index
    // inside the three letters. Only row y = 0 is read, and the levels run from the bottom up,
    // parted by bars.
    for (std::int32_t x = 0; x < solid.X_Nodes; ++x)
      text += "iuf"[std::min<int>(solid.ghost[x][0][z], 3) == 3 ? 2 : solid.ghost[x][0][z]];
  }
  return text;
}

TEST_F(ModelingTest, the_control_model_ignores_nodes_outside_the_filters) {
  TSolid solid = lattice(3, 1, 4, 0);
  TParticles none;
  none.Initialize(XYZ_Particles);
  TFault_Triangle_List faults;
  // Each flag switches one filter on. The faults are held by reference, so triangles added further
  // down are seen by the later calls, and the grids are read by name and must have been saved by
  // then.
  const auto ghost = [&](bool distance, bool superface, bool subface, bool faulted) {
    return solid.initialize_ghost(none, distance, 5, superface, path("top.OvGrd"), 0, subface, path("base.OvGrd"), 0,
                                  false, false, "", "", true, faulted ? &faults : nullptr);
  };
  ASSERT_TRUE(ghost(false, false, false, false));
  EXPECT_EQ(statuses(solid), "uuu|uuu|uuu|uuu");
  EXPECT_EQ(face.lines.back(), "Control model has been initialized.");

  // With the distance filter on and no points at all, no node is near a point, so all 3 * 1 * 4 =
  // 12 are ignored.
  ASSERT_TRUE(ghost(true, false, false, false));
  EXPECT_EQ(statuses(solid), "iii|iii|iii|iii");
  EXPECT_EQ(face.lines.back(), "Control model has been initialized.  12 (100.0%) of 12 nodes will be ignored.");

  // The superface lies at 20 over column 0, null over column 1 and at 35
  // over column 2; the subface at 10 over column 0 and null elsewhere. A node
  // exactly on either surface is ignored.
  TGrd top, base;
  top.AllocateNewGrid(blok_type{0, 20, 10, 3, 0, 0, 10, 1});
  base.AllocateNewGrid(blok_type{0, 20, 10, 3, 0, 0, 10, 1});
  top.Save_Node(0, 0, 20);
  top.Save_Node(1, 0, No_Data_Value);
  top.Save_Node(2, 0, 35);
  base.Save_Node(0, 0, 10);
  base.Save_Node(1, 0, No_Data_Value);
  base.Save_Node(2, 0, No_Data_Value);
  ASSERT_TRUE(top.Save(path("top.OvGrd")));
  ASSERT_TRUE(base.Save(path("base.OvGrd")));
  ASSERT_TRUE(ghost(false, true, true, false));
  // In column 0 the nodes at 0 and 10 are on or below the subface and those at 20 and 30 on or
  // above the superface, so all four go. Column 1 goes because its superface is null. Column 2
  // stays: its top node at 30 is under 35, and a null subface sets no limit. That makes 8 of 12,
  // or 66.7%.
  EXPECT_EQ(statuses(solid), "iiu|iiu|iiu|iiu");
  EXPECT_EQ(face.lines.back(), "Control model has been initialized.  8 (66.7%) of 12 nodes will be ignored.");

  EXPECT_FALSE(solid.initialize_ghost(none, false, 0, true, path("absent.OvGrd"), 0, false, "", 0, false, false, "", "",
                                      true, nullptr));
  EXPECT_EQ(box_messages().back(), "Unabled to load superface filter (" + path("absent.OvGrd") + ")");
  // After the failure all nodes stand as ignored, not as they were before the call, so the
  // statuses cannot be used when it returns false.
  EXPECT_EQ(statuses(solid), "iii|iii|iii|iii");

  // A fault plane x = 10 through the whole model.
  faults.Add({10, -5, -5}, {10, 5, -5}, {10, -5, 40});
  // The two triangles share a diagonal and together fill the rectangle from y = -5 to 5 and z = -5
  // to 40. That reaches past the nodes on every side, so column 1, at x = 10, is marked on all
  // four levels.
  faults.Add({10, 5, 40}, {10, 5, -5}, {10, -5, 40});
  ASSERT_TRUE(ghost(false, false, false, true));
  EXPECT_EQ(statuses(solid), "ufu|ufu|ufu|ufu");
  ASSERT_TRUE(ghost(false, true, true, true));
  EXPECT_EQ(statuses(solid), "iiu|iiu|iiu|iiu");  // ignored nodes stay ignored
}

TEST_F(ModelingTest, the_clipping_polygon_keeps_or_drops_its_inside) {
  TSolid solid = lattice(3, 1, 1, 0);
  TParticles none;
  TSuperGrid sheet(Generic_Personality);
  sheet.Define_Column(2, "X", ctXY, XY_UTM_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_UTM_Meters);
  // The rectangle runs from x = 5 to 25 and y = -5 to 5. Of the nodes at x = 0, 10 and 20 the
  // first lies outside and the other two inside, and the flag near the end of the call decides
  // which side is ignored.
  const double corners[][2] = {{5, -5}, {25, -5}, {25, 5}, {5, 5}};
  for (int k = 0; k < 4; ++k) {
    sheet.Add(2, 2 + k, corners[k][0], 1);
    sheet.Add(3, 2 + k, corners[k][1], 1);
  }
  sheet.XML_Save(path("lease.ovDat"), false);
  ASSERT_TRUE(solid.initialize_ghost(none, false, 0, false, "", 0, false, "", 0, true, false, "", path("lease.ovDat"),
                                     true, nullptr));
  EXPECT_EQ(statuses(solid), "iuu");
  ASSERT_TRUE(solid.initialize_ghost(none, false, 0, false, "", 0, false, "", 0, true, false, "", path("lease.ovDat"),
                                     false, nullptr));
  EXPECT_EQ(statuses(solid), "uii");

  // The corners stand in rows 2 to 5, so without rows 3 to 5 there are too few points to enclose
  // an area. The call must then fail with a message and not clip by what is left.
  sheet.Delete_Row_Range(3, 5);
  sheet.XML_Save(path("short.ovDat"), false);
  EXPECT_FALSE(solid.initialize_ghost(none, false, 0, false, "", 0, false, "", 0, true, false, "", path("short.ovDat"),
                                      true, nullptr));
  EXPECT_EQ(box_messages().back(),
            "The clipping polygon file " + path("short.ovDat") + " contains less than three points.");
}

}  // namespace
