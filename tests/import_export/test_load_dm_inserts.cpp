/*
 * Sends rows, type records and bitmap descriptions through the loader's insert calls and reads the
 * stored columns back as text joined by bars. Data rows refer to a type by id; calls that are
 * given a type name look it up first and create it when it is missing, so much of the checking is
 * about when a type is reused, changed or added. Image depths are worked out from a small bitmap
 * file written here. The parser for symbol texts is tested apart from the rest, without a
 * database.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "import_export/loader_fixture.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

// A 24-bit bitmap of width x height pixels, all black.
void Write_Bitmap(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
  // Bitmap rows are padded to a multiple of four bytes: 4 pixels take 12 bytes as they are, while
  // 5 pixels take 15 and are padded to 16.
  const std::uint32_t row = (width * 3 + 3) / 4 * 4;
  std::string b = "BM";
  // Writes the low byte first, as the format demands, whatever the byte order of the machine. The
  // value 40 becomes the bytes 40, 0, 0, 0.
  auto u32 = [&b](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b += static_cast<char>((v >> (8 * k)) & 255);
  };
  auto u16 = [&b](std::uint16_t v) {
    b += static_cast<char>(v & 255);
    b += static_cast<char>(v >> 8);
  };
  // Size of the whole file: 14 bytes of file header, 40 of info header, then the pixels. For 4 x
  // 110 pixels that is 54 + 12 * 110 = 1374.
  u32(14 + 40 + row * height);
  u32(0);
  // Offset of the pixel data, which follows directly after the two headers.
  u32(14 + 40);
  u32(40);
  u32(width);
  u32(height);
  // One plane, then 24 bits per pixel; the 0 after them means uncompressed.
  u16(1);
  u16(24);
  u32(0);
  u32(row * height);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  b += std::string(row * height, '\0');
  write_file(file, b);
}

class LoaderInserts : public LoaderProjectTest {
 protected:
  // Binds :b to the sample borehole C-3, so the queries passed here must use that parameter.
  std::vector<std::string> Of(const std::string& sql) { return Rows(sql, {{"b", TDbValue::Integer(sample.C3)}}); }
};

// Each kind of row lands in its table with its columns; the statements are
// prepared once and reused, so a second row of a kind goes through the same
// statement.
TEST_P(LoaderInserts, EveryKindOfRowIsWritten) {
  TdmLoad& load = *dmLoad;
  const int c3 = sample.C3;
  load.InsertOrientationData(c3, 5, 45, -60);
  load.InsertInterval(c3, sample.Gold, 1, 2, 3.5);
  // The overload that takes a record writes the same kind of row as the call above it.
  load.InsertInterval(c3, sample.Gold, bh_chem_type{2, 3, 4.5});
  load.InsertIText(c3, sample.Note, "1", "2.5", "clay");
  load.InsertPText(c3, sample.Tag, "3.25", "water");
  load.InsertPoint(c3, sample.Temperature, bh_elog_type{4, 11.5});
  // The comment has 90 characters; the check below expects the first 80 of them.
  load.InsertSymbol(c3, bh_sym_type{6, 7, 255, std::string(90, 's')});
  // The pattern text is split at the slashes into type 12, size 2.5, background 255, foreground
  // 65280 and thickness 3.
  load.InsertPatternData(c3, 1, 2, "12/2.5/255/65280/3", "dotted");
  load.InsertLithologyData(c3, 0, 1, "Sand", "fine");
  load.InsertLithologyData(c3, 1, 2, "sand", "coarse");
  // The two flags tell which depths are known. With the first one false, Depth1 stays blank and is
  // read back as "|3|", although 0 was passed.
  load.InsertStratigraphyData(c3, 0, 3, false, true, "Top");
  load.InsertHydroStratigraphyData(c3, 0, 3, true, true, "Aquitard");
  load.InsertWellConstData(c3, 0, 3, 0.5, 6, 4, "Casing", "steel");

  // The row at depth 0 belongs to the sample project, as does the interval from 2 to 4 in the next
  // check; the new rows are added beside them.
  EXPECT_EQ(Of("SELECT [Depth], [Azimuth], [Inclination] FROM [Orientation] WHERE [BhId] = :b ORDER BY [Depth]"),
            (std::vector<std::string>{"0|90|-30", "5|45|-60"}));
  EXPECT_EQ(Of("SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE [BhId] = :b ORDER BY [Depth1], [Depth2]"),
            (std::vector<std::string>{"1|2|3.5", "2|3|4.5", "2|4|0.6"}));
  EXPECT_EQ(Of("SELECT [Depth1], [Depth2], [Value] FROM [IText] WHERE [BhId] = :b"),
            std::vector<std::string>{"1|2.5|clay"});
  EXPECT_EQ(Of("SELECT [Depth], [Value] FROM [PText] WHERE [BhId] = :b"), std::vector<std::string>{"3.25|water"});
  EXPECT_EQ(Of("SELECT [Depth], [Value] FROM [Point] WHERE [BhId] = :b"), std::vector<std::string>{"4|11.5"});
  EXPECT_EQ(Of("SELECT [Depth], [SymbolTypeId], [Color], [Comment] FROM [Symbol] WHERE [BhId] = :b"),
            std::vector<std::string>{"6|7|255|" + std::string(80, 's')});
  EXPECT_EQ(Of("SELECT [Depth1], [Depth2], [PatternTypeId], [PatternSize], [Background], [Foreground], "
               "[PatternThick], [Comment] FROM [Pattern] WHERE [BhId] = :b"),
            std::vector<std::string>{"1|2|12|2.5|255|65280|3|dotted"});
  // One type row for "Sand" and "sand"; the second row uses it.
  EXPECT_EQ(Rows("SELECT [Name] FROM [LithType]"), std::vector<std::string>{"Sand"});
  EXPECT_EQ(Of("SELECT t.[Name], l.[Comment] FROM [Lithology] l INNER JOIN [LithType] t ON l.[LithTypeId] = "
               "t.[LithTypeId] WHERE l.[BhId] = :b ORDER BY l.[Depth1]"),
            (std::vector<std::string>{"Sand|fine", "Sand|coarse"}));
  EXPECT_EQ(Of("SELECT [Depth1], [Depth2], [Comment] FROM [Stratigraphy] WHERE [BhId] = :b"),
            std::vector<std::string>{"|3|"});
  EXPECT_EQ(Of("SELECT [Depth1], [Depth2] FROM [HydroStratigraphy] WHERE [BhId] = :b"),
            std::vector<std::string>{"0|3"});
  EXPECT_EQ(Of("SELECT [Depth1], [Depth2], [Offset], [Diameter1], [Diameter2], [Comment] FROM [WellConstruction] "
               "WHERE [BhId] = :b"),
            std::vector<std::string>{"0|3|0.5|6|4|steel"});

  // A negative type id writes nothing and says so.
  face.lines.clear();
  load.InsertLithology(c3, 0, 1, -1, "none");
  load.InsertStratigraphy(c3, -2, bh_strat_type{});
  // The two rows are those inserted above, so the call with type -1 has added none.
  EXPECT_EQ(Of("SELECT Count(*) FROM [Lithology] WHERE [BhId] = :b"), std::vector<std::string>{"2"});
  EXPECT_NE(std::find(face.lines.begin(), face.lines.end(),
                      "Bad Lithology type index: -1 with Borehole " + std::to_string(c3)),
            face.lines.end());
}

// New geologic types take the next G value (stratigraphy always 1); an
// existing type is used unchanged, or rewritten with its G value kept.
TEST_P(LoaderInserts, GeologicTypesAndTheirGValues) {
  TdmLoad& load = *dmLoad;
  load.InsertLithologyData(sample.B1, 0, 1, "Clay", "");
  // The first type gets G value 1 in an empty table. The other four values are defaults, since
  // just a name was given.
  EXPECT_EQ(Rows("SELECT [GValue], [FillPercent], [Density], [PatternTypeId], [PatternSize] FROM [LithType]"),
            std::vector<std::string>{"1|100|1|1|3"});
  db.Execute("UPDATE [LithType] SET [GValue] = 7");
  // The update went through the fixture's connection, so the loader's open query may still hold
  // the old G value. Closing it makes the loader read again, and Gravel gets 7 + 1 = 8.
  load.qLithType.Close();
  load.InsertLithologyData(sample.B1, 1, 2, "Gravel", "");
  EXPECT_EQ(Rows("SELECT [GValue] FROM [LithType] WHERE [Name] = 'Gravel'"), std::vector<std::string>{"8"});
  load.InsertStratigraphyData(sample.B1, 0, 1, true, true, "Upper");
  load.InsertStratigraphyData(sample.B1, 1, 2, true, true, "Lower");
  EXPECT_EQ(Rows("SELECT [GValue] FROM [StratType] ORDER BY [Name]"), (std::vector<std::string>{"1", "1"}));

  bh_geo_unit_type geo;
  // Differs from the stored "Clay" in case alone, so it has to be found as the same type and not
  // added as a second one.
  geo.name = "CLAY";
  geo.pattern.Number = 44;
  geo.pattern.Background = 123;
  geo.percent = 50;
  geo.rock_density = 2.5;
  geo.g = -1;
  // With false as the last argument an existing type is just looked up: its id comes back, and
  // pattern 1 and G value 7 stay.
  const int clay = load.InsertGeoType(geo, load.qLithType, false);
  EXPECT_EQ(Rows("SELECT [LithTypeId], [PatternTypeId], [GValue] FROM [LithType] WHERE [Name] = 'Clay'"),
            std::vector<std::string>{std::to_string(clay) + "|1|7"});
  // With true the record overwrites the stored type, the spelling of its name included. The G
  // value of -1 is not taken over, so 7 remains.
  EXPECT_EQ(load.InsertGeoType(geo, load.qLithType, true), clay);
  EXPECT_EQ(Rows("SELECT [Name], [PatternTypeId], [Background], [FillPercent], [Density], [GValue] FROM [LithType] "
                 "WHERE [LithTypeId] = :i",
                 {{"i", TDbValue::Integer(clay)}}),
            std::vector<std::string>{"CLAY|44|123|50|2.5|7"});

  // A name longer than a type name is stored cut and found again so.
  const std::string long_name(100, 'q');
  bh_geo_unit_type long_type;
  long_type.name = long_name;
  const int first = load.InsertGeoType(long_type, load.qLithType, false);
  // The name has to be cut to 80 characters before the search as well. Searching with all 100
  // would miss the stored type and add it again.
  EXPECT_EQ(load.InsertGeoType(long_type, load.qLithType, false), first);
  EXPECT_EQ(Rows("SELECT Count(*) FROM [LithType] WHERE [Name] = :n", {{"n", TDbValue::Text(std::string(80, 'q'))}}),
            std::vector<std::string>{"1"});
}

TEST_P(LoaderInserts, TrackTypesAndTheirValueRanges) {
  TdmLoad& load = *dmLoad;
  // Blanks around the name are dropped before the search, so this finds the existing Gold and adds
  // nothing.
  EXPECT_EQ(load.InsertNameType("  Gold ", load.qIntervalType), sample.Gold);
  const int silver = load.InsertNameType("Silver", load.qIntervalType);
  EXPECT_EQ(Rows("SELECT [MinValue], [MaxValue] FROM [IntervalType] WHERE [IntervalTypeId] = :i",
                 {{"i", TDbValue::Integer(silver)}}),
            std::vector<std::string>{"0|0"});
  db.Execute("UPDATE [IntervalType] SET [RangeChecking] = :t", {{"t", TDbValue::Boolean(true)}});
  // Types with RangeChecking set get their limits from the data, Gold from 0.6 to 4, and the flag
  // is then cleared. Silver has no rows, so it keeps 0 to 0 and its flag stays set.
  load.UpdateTypeRanges();
  EXPECT_EQ(Rows("SELECT [Name], [MinValue], [MaxValue] FROM [IntervalType] ORDER BY [Name]"),
            (std::vector<std::string>{"Copper|0.25|0.25", "Gold|0.6|4", "Silver|0|0"}));
  const auto checking = Rows("SELECT [Name], [RangeChecking] FROM [IntervalType] ORDER BY [Name]");
  EXPECT_TRUE(checking[2] == "Silver|1" || checking[2] == "Silver|True" || checking[2] == "Silver|true") << checking[2];
  EXPECT_TRUE(checking[1] == "Gold|0" || checking[1] == "Gold|False" || checking[1] == "Gold|false") << checking[1];
  EXPECT_EQ(Rows("SELECT [MinValue], [MaxValue] FROM [PointType]"), std::vector<std::string>{"-1|12"});
}

TEST_P(LoaderInserts, BoreholeImagesAreCheckedBeforeTheyAreStored) {
  Write_Bitmap(project / "core.bmp", 4, 110);
  struct TCase {
    double d1, d2;
    int header, footer;
    std::string file;
    bool ok;
    std::string message;
    double adjusted1, adjusted2;
  };
  // The depths belong to the rows between header and footer and are extended to the full image. In
  // the first case footer 0 stands for the bottom row, 110: depths 0 to 10 cover 100 rows, 0.1 per
  // row, so the 10 header rows reach up to -1. In the second, the depths are switched first and
  // already span the image.
  const TCase cases[] = {
      {0, 10, 10, 0, "core.bmp", true, "", -1, 10},
      {10, 0, 0, 110, "core.bmp", true, "Bitmap depths are reversed, depths were switched.\n", 0, 10},
      {5, 5, 0, 0, "core.bmp", false, "Bitmap interval has no thickness.\n", 5, 5},
      {0, 10, 20, 20, "core.bmp", true, "", 0, 10},  // no rows between header and footer: no scale
      {0, 10, 0, 0, "lost.bmp", false, "Bitmap \"lost.bmp\" was not found. \n", 0, 0},
  };
  for (const TCase& c : cases) {
    bh_bitmap_type bitmap;
    bitmap.d1 = c.d1;
    bitmap.d2 = c.d2;
    bitmap.header_base = c.header;
    bitmap.footer_top = c.footer;
    bitmap.file_name = c.file;
    std::string message;
    EXPECT_EQ(TdmLoad::CheckBitmap(project.string(), message, bitmap), c.ok) << c.file << c.d1;
    EXPECT_EQ(message, c.message);
    EXPECT_DOUBLE_EQ(bitmap.d1_adjusted, c.adjusted1) << c.d1 << " " << c.header;
    EXPECT_DOUBLE_EQ(bitmap.d2_adjusted, c.adjusted2) << c.d1 << " " << c.header;
    // The height is filled in whenever the file could be read, even for the interval without
    // thickness that is turned down.
    if (c.file == "core.bmp") {
      EXPECT_EQ(bitmap.height, 110);
    }
  }
  bh_bitmap_type bitmap;
  bitmap.d2 = 10;
  bitmap.header_base = 10;
  bitmap.file_name = "core.bmp";
  std::string message;
  ASSERT_TRUE(TdmLoad::CheckBitmap(project.string(), message, bitmap));
  // CheckBitmap gives its verdict as a return value; the flag in the record is set here, before
  // the record is handed on for storing.
  bitmap.ok = true;
  dmLoad->InsertBitmap(sample.B1, bitmap);
  // No footer was given, yet 110 is stored, the bottom row of the image. The type name is
  // "Undefined", as the record names none.
  EXPECT_EQ(Rows("SELECT b.[Filename], b.[Header], b.[Footer], b.[Depth1Adj], b.[BitmapHeight], t.[Name] FROM [Bitmap] "
                 "b INNER JOIN [BitmapType] t ON b.[BitmapTypeId] = t.[BitmapTypeId]"),
            std::vector<std::string>{"core.bmp|10|110|-1|110|Undefined"});
}

OV_DB_PROVIDERS(LoaderInserts);

TEST(LoaderTexts, SymbolTexts) {
  struct TSymbolCase {
    std::string text;
    int symbol;
    TColor color;
  };
  // An empty text gives symbol 14 and symbol 0 becomes 1, both in black. A slash or a tab
  // separates symbol and colour, a third part is ignored, and a colour that is no number becomes
  // white.
  const TSymbolCase symbols[] = {{"", 14, clBlack}, {"0", 1, clBlack}, {"7/255", 7, 255}, {"9\t65280\tx", 9, 65280},
                                 {"3/nothing", 3, clWhite}};
  for (const TSymbolCase& c : symbols) {
    // Start values that no case expects, so a result the parser failed to set would be noticed.
    std::int32_t symbol = -9;
    TColor color = 99;
    Parse_Symbol_Text(c.text, symbol, color);
    EXPECT_EQ(symbol, c.symbol) << c.text;
    EXPECT_EQ(color, c.color) << c.text;
  }
}

}  // namespace
}  // namespace ov_test
