#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/extended_real.h"
#include "page_editor/page.h"
#include "page_editor/page_stream.h"
#include "page_fixtures.h"
#include "support/test_environment.h"

using namespace page_editor;
using page_test::AnsweringFace;
using page_test::PageFixture;

namespace {

std::string Page_Bytes(const std::string& body_after_header, const std::string& magic = "OVR15") {
  std::string bytes;
  page_editor::TOVWriter writer(bytes);
  TOVHeader header;
  header.Set_Magic(magic);
  header.MajVersion = 15;
  writer.WriteHeader(header);
  return bytes + body_after_header;
}

}  // namespace

TEST(PageStream, ExtendedRealsAreExactBothWays) {
  // 3.0 is 1.1b x 2^1: exponent 16384, mantissa with its integer bit set.
  const TExtendedBytes three = Double_To_Extended(3.0);
  const TExtendedBytes expected{0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40};
  EXPECT_EQ(three, expected);
  for (const double value : {0.0, -0.0, 1.0, -2.5, 0.1, 1e300, -1e-300, 4.9406564584124654e-324, 1.7976931348623157e308})
    EXPECT_EQ(Extended_To_Double(Double_To_Extended(value)), value) << value;
  EXPECT_TRUE(std::isinf(Extended_To_Double(Double_To_Extended(-HUGE_VAL))));
  // An extended value beyond the double range reads as infinity, not garbage.
  TExtendedBytes huge{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F};
  EXPECT_TRUE(std::isinf(Extended_To_Double(huge)));
}

TEST(PageStream, IntegersAndStringsTakeTheirSmallestTag) {
  struct Case {
    std::int64_t value;
    std::uint8_t tag;
    std::size_t size;
  };
  for (const Case& c : {Case{127, 2, 2}, Case{128, 3, 3}, Case{-32768, 3, 3}, Case{40000, 4, 5},
                        Case{std::int64_t{1} << 40, 19, 9}}) {
    std::string bytes;
    page_editor::TOVWriter(bytes).WriteInteger(c.value);
    ASSERT_EQ(bytes.size(), c.size) << c.value;
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), c.tag) << c.value;
    page_editor::TOVReader reader(bytes);
    EXPECT_EQ(reader.ReadInt64(), c.value);
  }
  struct Text {
    std::string text;
    std::uint8_t tag;
  };
  for (const Text& t : {Text{std::string(255, 'a'), 6}, Text{std::string(256, 'a'), 12},
                        Text{"Schiefer \xC3\xBC" "ber Ton", 20}, Text{"\xE5\x9C\xB0\xE5\xB1\x82", 18}}) {
    std::string bytes;
    page_editor::TOVWriter(bytes).WriteString(t.text);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), t.tag) << t.text;
    page_editor::TOVReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), t.text);
    EXPECT_EQ(reader.Position(), bytes.size());
  }
}

TEST(PageStream, ReadingChecksTagsAndLengths) {
  // A real may come as an extended, a double or an integer.
  std::string bytes;
  page_editor::TOVWriter writer(bytes);
  writer.WriteFloat(2.75);
  bytes += '\x15';
  const double half = 0.5;
  bytes.append(reinterpret_cast<const char*>(&half), 8);
  writer.WriteInteger(7);
  page_editor::TOVReader reader(bytes);
  EXPECT_EQ(reader.ReadFloat(), 2.75);
  EXPECT_EQ(reader.ReadFloat(), 0.5);
  EXPECT_EQ(reader.ReadFloat(), 7.0);

  // A boolean where an integer belongs, a list that does not end, a string
  // whose length runs past the end of the bytes.
  const auto message_of = [](const std::string& data, auto read) {
    try {
      page_editor::TOVReader r(data);
      read(r);
    } catch (const EPlotReadError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message_of("\x09", [](page_editor::TOVReader& r) { r.ReadInteger(); }), "Invalid property value");
  EXPECT_EQ(message_of(std::string("\x02\x05", 2), [](page_editor::TOVReader& r) { r.ReadListEnd(); }), "Invalid property value");
  EXPECT_EQ(message_of(std::string("\x0C\xFF\xFF\xFF\x7F" "abc", 8), [](page_editor::TOVReader& r) { r.ReadString(); }),
            "Stream read error");
  EXPECT_EQ(message_of(std::string("\x04\xFF\xFF\xFF\x7F", 5), [](page_editor::TOVReader& r) { r.ReadEmbeddedFile(); }),
            "Stream read error");
  EXPECT_EQ(message_of(std::string("\x02\xFF", 2), [](page_editor::TOVReader& r) { r.ReadEmbeddedFile(); }),
            "Invalid property value");
}

TEST(PageFile, EmptyPageIsHeaderPageSizeAndTwoEmptyLists) {
  PageFixture f;
  const std::string bytes = f.page.SaveToBytes();
  std::string expected;
  page_editor::TOVWriter writer(expected);
  std::string body;
  body += '\x01';
  body += std::string("\x06\x08PAGESIZE", 10);
  for (const std::int32_t v : {300, 300, 2550, 3300, 75, 75}) body.append(reinterpret_cast<const char*>(&v), 4);
  body += std::string("\x06\x06LAYERS\x01\x00", 10);
  body += std::string("\x06\x09OVOBJECTS\x01\x00", 13);
  body += '\x00';
  EXPECT_EQ(bytes, Page_Bytes(body));
  // The header: magic "OVR15" as a short string, version 15.0, zeros.
  EXPECT_EQ(bytes.substr(0, 12), std::string("\x05OVR15\x00\x00\x0F\x00\x00\x00", 12));
  EXPECT_EQ(bytes.substr(12, 512), std::string(512, '\0'));
}

TEST(PageFile, SaveLoadAndSaveAgainGiveIdenticalBytes) {
  ov_test::TempFolder folder;
  std::string first;
  {
    PageFixture f;
    f.add_layer("Frame", 1);
    f.add_layer("Notes \xC3\xA9t\xC3\xA9", 7, false);
    TOVRectangle* rect = f.add_rect(1, {100, 100, 500, 300});
    rect->FFillType = ftVantorel;
    rect->FOVPatIndex = 12;
    rect->FOVPatDensity = 2.25;
    rect->FPen = {255, 3, psDashDot};
    f.add_line<TOVLine>(gtLine, 1, {{10, 10}, {200, 40}});
    f.add_line<TOVPolyline>(gtPolyline, 7, {{0, 0}, {50, 60}, {-20, 40000}});
    f.add_line<TOVPolygon>(gtPolygon, 7, {{0, 0}, {100, 0}, {50, 80}});
    auto* arrow = f.add_line<TOVArrow>(gtArrow, 1, {{300, 300}, {600, 320}});
    arrow->FHeadStyle = hsFilled;
    arrow->FBiDirectional = true;
    arrow->FHeadSize = 40;
    ASSERT_TRUE(f.page.SaveToFile((folder / "page.OvRpt").string()));
    first = ov_test::read_file(folder / "page.OvRpt");
  }
  PageFixture g;
  ASSERT_TRUE(g.page.LoadFromFile((folder / "page.OvRpt").string(), false));
  ASSERT_EQ(g.page.GObjects.Count(), 5);
  ASSERT_EQ(g.page.Layers.Entries.size(), 2u);
  EXPECT_EQ(g.page.Layers.Entries[1].Name, "Notes \xC3\xA9t\xC3\xA9");
  EXPECT_FALSE(g.page.Layers.Entries[1].Checked);
  const auto* rect = dynamic_cast<TOVRectangle*>(g.page.GObjects[0]);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->FBoundRect.Right, 500);
  EXPECT_EQ(rect->FOVPatDensity, 2.25);
  EXPECT_EQ(rect->FPen.Style, psDashDot);
  EXPECT_EQ(rect->FHandleList.Count(), 8);
  EXPECT_FALSE(rect->FSelected);
  const auto* polyline = dynamic_cast<TOVPolyline*>(g.page.GObjects[2]);
  ASSERT_NE(polyline, nullptr);
  EXPECT_EQ(polyline->Vertex(2).Y, 40000);
  const auto* arrow = dynamic_cast<TOVArrow*>(g.page.GObjects[4]);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->FHeadStyle, hsFilled);
  EXPECT_TRUE(arrow->FBiDirectional);
  EXPECT_EQ(arrow->FHeadSize, 40);
  ASSERT_TRUE(g.page.SaveToFile((folder / "again.OvRpt").string()));
  EXPECT_EQ(ov_test::read_file(folder / "again.OvRpt"), first);
}

// Pages written by earlier versions of the editor, each holding object kinds
// with their own keys (legends with embedded pictures, texts with fonts and
// alignments, a world raster with its picture and world file): loading and
// saving one again gives the file's bytes, so the stream codec reads and
// writes every value the kinds use exactly as they were written.
TEST(PageFile, PagesOfEarlierVersionsSaveBackToTheirOwnBytes) {
  struct Case {
    const char* file;
    std::int32_t objects;
  };
  for (const Case& c : {Case{"legend_page.OvRpt", 2}, Case{"text_page.OvRpt", 2}, Case{"world_raster_page.OvRpt", 1}}) {
    const std::filesystem::path file = ov_test::data_folder() / "page_editor" / c.file;
    PageFixture f;
    ASSERT_TRUE(f.page.LoadFromFile(file.string(), false)) << c.file;
    EXPECT_EQ(f.page.GObjects.Count(), c.objects) << c.file;
    EXPECT_EQ(f.page.SaveToBytes(), ov_test::read_file(file)) << c.file;
  }
}

TEST(PageFile, OlderPageLoadsWithoutAskingAndAsksBeforeSavingOver) {
  ov_test::TempFolder folder;
  const std::string file = (folder / "older.OvRpt").string();
  std::filesystem::copy_file(ov_test::data_folder() / "page_editor" / "older_page.OvRpt", file);
  PageFixture f;
  {
    AnsweringFace face(TMessageAnswer::Cancel);
    ASSERT_TRUE(f.page.LoadFromFile(file, false));
    EXPECT_EQ(face.count, 0);
  }
  EXPECT_EQ(f.page.Header.Magic(), "OVR14");
  // The page size of the file becomes the editor's page.
  EXPECT_EQ(f.page.XDPIPrn, 600);
  EXPECT_EQ(f.page.PrintableRect.Right, 5100 - 150);
  EXPECT_EQ(Editor_Settings().Page.PageBottom, 6600 - 150);
  EXPECT_EQ(f.page.SurfaceWidth(), 816);
  ASSERT_EQ(f.page.GObjects.Count(), 2);
  const auto* rect = dynamic_cast<TOVRectangle*>(f.page.GObjects[0]);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->FFillType, ftVantorel);
  EXPECT_EQ(rect->FOVPatIndex, 7);
  EXPECT_EQ(rect->FOVPatDensity, 2.5);
  EXPECT_EQ(rect->FOVPatLineWidth, 1);
  EXPECT_EQ(rect->FOVPatFore, 255);
  EXPECT_EQ(rect->FOVPatBack, 16777215);
  EXPECT_EQ(rect->FPen.Color, 255);
  // A line keeps its first two vertices of three.
  const auto* line = dynamic_cast<TOVLine*>(f.page.GObjects[1]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetCount(), 2);
  EXPECT_EQ(line->Vertex(1).X, 300);
  EXPECT_EQ(f.page.Layers.Entries.at(0).Name, "Frame");

  std::string warned;
  bool keep_going = false;
  f.page.ConfirmFormatChange = [&](const std::string& warning) {
    warned = warning;
    return keep_going;
  };
  EXPECT_FALSE(f.page.SaveToFile(file));
  EXPECT_NE(warned.find("not in the current format"), std::string::npos);
  EXPECT_EQ(ov_test::read_file(file), ov_test::read_file(ov_test::data_folder() / "page_editor" / "older_page.OvRpt"));
  keep_going = true;
  EXPECT_TRUE(f.page.SaveToFile(file));
  // The version the save replaced stays beside the new one.
  EXPECT_EQ(ov_test::read_file(file + ".old"),
            ov_test::read_file(ov_test::data_folder() / "page_editor" / "older_page.OvRpt"));
  EXPECT_EQ(ov_test::read_file(file).substr(0, 6), std::string("\x05OVR15", 6));
}

TEST(PageFile, APageKeepsItsSizeWhenAnotherPageIsOpened) {
  // Two editor windows: the second opens a page laid out at 600 dpi, which
  // becomes the editor's page size; the first page is still saved with its
  // own letter page at 300 dpi.
  PageFixture first;
  const std::string before = first.page.SaveToBytes();
  PageFixture second;
  {
    AnsweringFace face(TMessageAnswer::Ok);
    ASSERT_TRUE(second.page.LoadFromFile((ov_test::data_folder() / "page_editor" / "older_page.OvRpt").string(),
                                         false));
  }
  EXPECT_EQ(Editor_Settings().Page.XDPI, 600);
  EXPECT_EQ(first.page.SaveToBytes(), before);
  EXPECT_EQ(first.page.Page_Setup().PageRight, 2475);
  EXPECT_EQ(second.page.Page_Setup().XDPI, 600);
}

TEST(PageFile, MagicsDecideWhetherAFileIsAPage) {
  PageFixture f;
  const std::string body = std::string("\x01\x00", 2);
  // The reader shows no box: a file that is no page raises with the text
  // its caller shows.
  AnsweringFace face(TMessageAnswer::No);
  const struct {
    std::string bytes, name;
  } not_pages[] = {{Page_Bytes(body, "OVR99"), "x.OvRpt"}, {"short", "y.OvRpt"}};
  for (const auto& c : not_pages) {
    try {
      f.page.LoadFromBytes(c.bytes, c.name, false);
      ADD_FAILURE() << c.name << " was read";
    } catch (const EPageNotValid& failure) {
      EXPECT_EQ(std::string(failure.what()), c.name + " is not a valid Folivane file.");
    }
  }
  for (const char* magic : {"OVR14", "OVR2006"})
    EXPECT_TRUE(f.page.LoadFromBytes(Page_Bytes(body, magic), "z", false)) << magic;

  // A 2004 file is read after the caller's question; declined, it is no page.
  std::vector<std::string> asked;
  bool answer = false;
  f.page.ConfirmIncompleteFile = [&](const std::string& question) {
    asked.push_back(question);
    return answer;
  };
  EXPECT_THROW(f.page.LoadFromBytes(Page_Bytes(body, "OVR2004"), "old.orv", false), EPageNotValid);
  answer = true;
  EXPECT_TRUE(f.page.LoadFromBytes(Page_Bytes(body, "OVR2004"), "old.orv", false));
  EXPECT_EQ(f.page.Header.Magic(), "OVR2004");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0],
            "Folivane 2004 files (orv) with pre-Orvane2006 graphics (vq6) will be incomplete.\r\n\r\nDo you want to "
            "continue?");
  // Without a question (a page read for a script) the old file is read.
  f.page.ConfirmIncompleteFile = nullptr;
  EXPECT_TRUE(f.page.LoadFromBytes(Page_Bytes(body, "OVR2004"), "old.orv", false));
  EXPECT_EQ(face.count, 0);
}

TEST(PageFile, AppendingAddsLayersAndObjectsAndKeepsTheHeader) {
  PageFixture f;
  f.add_layer("Base", 1);
  f.add_rect(1, {0, 0, 10, 10});
  PageFixture other;
  other.add_layer("Extra", 2);
  other.add_rect(2, {50, 50, 90, 90});
  other.page.Header.Set_Magic("OVR14");
  const std::string bytes = other.page.SaveToBytes();
  ASSERT_TRUE(f.page.LoadFromBytes(bytes, "other", true));
  EXPECT_EQ(f.page.GObjects.Count(), 2);
  ASSERT_EQ(f.page.Layers.Entries.size(), 2u);
  EXPECT_EQ(f.page.Layers.Entries[1].Name, "Extra");
  EXPECT_EQ(f.page.Layers.Selected, 1);
  EXPECT_EQ(f.page.Header.Magic(), "OVR15");
}

TEST(PageFile, DamagedPagesAreRefusedWithTheirReason) {
  PageFixture f;
  f.add_layer("Base", 1);
  f.add_rect(1, {0, 0, 100, 100});
  f.add_line<TOVPolyline>(gtPolyline, 1, {{0, 0}, {5, 5}, {9, 0}});
  const std::string good = f.page.SaveToBytes();

  const auto error_of = [](const std::string& bytes) {
    PageFixture g;
    AnsweringFace face(TMessageAnswer::Ok);
    try {
      if (!g.page.LoadFromBytes(bytes, "bad", false)) return std::string("refused");
    } catch (const EOvError& error) {
      return std::string(error.what());
    }
    return std::string("loaded");
  };
  // Every cut of the file is refused or fails with a reason; none crashes
  // or reads past the end.
  for (std::size_t size = 0; size < good.size(); ++size) {
    const std::string result = error_of(good.substr(0, size));
    EXPECT_NE(result, "loaded") << size;
  }
  // A top-level key no page has.
  std::string unknown = Page_Bytes(std::string("\x01\x06\x05OTHER\x00", 9));
  EXPECT_EQ(error_of(unknown), "Invalid table or corrupted file.");
  // An object kind beyond the known ones; a legend record without its table
  // is passed over and the page reads on.
  EXPECT_EQ(error_of(Page_Bytes(std::string("\x01\x06\x09OVOBJECTS\x01\x01\x02\x0F\x02\x01\x00\x00\x00", 19))),
            "Error loading object ID=15");
  EXPECT_EQ(error_of(Page_Bytes(std::string("\x01\x06\x09OVOBJECTS\x01\x01\x02\x0B\x02\x01\x00\x00\x00", 21))),
            "loaded");
  // Page sizes of no resolution, near the integer limit, or with margins
  // wider than the page: each refuses the file and says which value.
  const auto page_size = [](std::initializer_list<std::int32_t> values) {
    std::string body("\x01\x06\x08PAGESIZE", 11);
    for (const std::int32_t v : values) body.append(reinterpret_cast<const char*>(&v), 4);
    return Page_Bytes(body + '\0');
  };
  const struct {
    std::initializer_list<std::int32_t> values;
    const char* message;
  } sizes[] = {
      {{0, 0, 0, 0, 0, 0}, "The page's resolution 0 x 0 dpi is outside 1 to 100000."},
      {{300, 300, 2147483647, 3300, 75, 75}, "The page's size 2147483647 x 3300 is outside 1 to 16777216."},
      {{300, 300, 2550, 3300, 2000, 75}, "The page's margins 2000 and 75 do not fit its size."},
  };
  for (const auto& c : sizes) EXPECT_EQ(error_of(page_size(c.values)), c.message);
  // A rectangle object reaching from one end of the integers to the other is
  // no damaged record to pass over: the page is refused, naming the value.
  std::string wide;
  page_editor::TOVWriter w(wide);
  w.WriteListBegin();
  w.WriteString("OVOBJECTS");
  w.WriteListBegin();
  w.WriteListBegin();
  w.WriteInteger(4);
  w.WriteInteger(0);
  w.WriteRect({-2147483647 - 1, 0, 2147483647, 100});
  w.WriteListEnd();
  w.WriteListEnd();
  w.WriteListEnd();
  EXPECT_EQ(error_of(Page_Bytes(wide)),
            "A rectangle's left side -2147483648 lies outside the page's range (-16777216 to 16777216).");
}

TEST(PageFile, DamagedObjectIsDroppedAndReadingGoesOn) {
  // A rectangle whose "RECTANGLE" carries a string is refused by itself; the
  // objects before it stay.
  PageFixture f;
  std::string body;
  page_editor::TOVWriter w(body);
  w.WriteListBegin();
  w.WriteString("OVOBJECTS");
  w.WriteListBegin();
  w.WriteListBegin();
  w.WriteInteger(4);
  w.WriteInteger(0);
  w.WriteRect({1, 2, 3, 4});
  w.WriteListEnd();
  w.WriteListBegin();
  w.WriteInteger(4);
  w.WriteInteger(0);
  w.WriteString("RECTANGLE");
  w.WriteString("oops");
  w.WriteListEnd();
  w.WriteListEnd();
  w.WriteListEnd();
  try {
    f.page.LoadFromBytes(Page_Bytes(body), "mixed", false);
  } catch (const EOvError&) {
  }
  ASSERT_GE(f.page.GObjects.Count(), 1);
  EXPECT_EQ(f.page.GObjects[0]->FBoundRect.Bottom, 4);
}
