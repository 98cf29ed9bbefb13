#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dxf_reader.h"
#include "core/dxf_text.h"

namespace {

// The lines of a DXF text given with "\n" between them.
std::vector<std::string> dxf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The entities a reader hands over, as "NAME:code=value,..." texts.
std::vector<std::string> read_all(TDxfEntityReader& reader) {
  std::vector<std::string> found;
  TDxfEntity entity;
  while (reader.Next(entity)) {
    std::string text = entity.Name + "@" + std::to_string(entity.Line) + ":";
    for (const TDxfGroup& g : entity.Groups) text += std::to_string(g.Code) + "=" + g.Trimmed() + ",";
    found.push_back(text);
  }
  return found;
}

}  // namespace

// Entities of the ENTITIES section only, each with its groups up to the
// next group 0; comments go nowhere, even between a section's start and
// its name; the other sections' groups (a layer named ENTITIES among them)
// are passed over.
TEST(dxf_reader, entities_of_the_entities_section_with_their_groups) {
  TDxfEntityReader reader(dxf_lines("  0\nSECTION\n  2\nTABLES\n  0\nLAYER\n  2\nENTITIES\n  0\nENDSEC\n"
                                    "0\nSECTION\n999\n--- comment ---\n2\nENTITIES\n"
                                    "0\nLINE\n8\n Walls \n999\nnote\n10\n1.5\n 20 \n2\n"
                                    "0\nvertex\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nLINE\n10\n9\n0\nENDSEC\n0\nEOF\n"
                                    "0\nLINE\n"),
                          TDxfScope::Entities_Section);
  EXPECT_EQ(read_all(reader), (std::vector<std::string>{"LINE@18:8=Walls,10=1.5,20=2,", "vertex@28:"}));
  EXPECT_EQ(reader.Stop(), TDxfStop::None);
  EXPECT_TRUE(reader.Entities_Section_Found());
}

// How a damaged file stops the reading: a group code that is no number,
// and a file that ends inside a section without ENDSEC or EOF. The entity
// being read then is not handed over.
TEST(dxf_reader, damaged_files_stop_with_their_reason) {
  const struct {
    const char* text;
    TDxfStop stop;
    const char* reason;
    std::size_t entities;
  } cases[] = {
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\nten\n1\n0\nENDSEC\n", TDxfStop::Bad_Group_Code,
       "Invalid or missing DXF Group Code on line 7", 0},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n0\nCIRCLE\n10\n", TDxfStop::Cut_Short,
       "The file ends on line 11 inside its ENTITIES section", 1},
      {"0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n", TDxfStop::Cut_Short, "inside its HEADER section", 0},
      // A last section closed without EOF is a whole file.
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n0\nENDSEC\n", TDxfStop::None, "", 1},
  };
  for (const auto& c : cases) {
    TDxfEntityReader reader(dxf_lines(c.text), TDxfScope::Entities_Section);
    EXPECT_EQ(read_all(reader).size(), c.entities) << c.text;
    EXPECT_EQ(reader.Stop(), c.stop) << c.text;
    EXPECT_NE(reader.Stop_Text().find(c.reason), std::string::npos) << reader.Stop_Text();
  }
}

// The whole-file reading takes entities outside sections too, and a last
// entity without EOF after it.
TEST(dxf_reader, whole_file_reading_takes_bare_entities) {
  TDxfEntityReader reader(dxf_lines("0\nLINE\n10\n1\n0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n2\n"),
                          TDxfScope::Whole_File);
  EXPECT_EQ(read_all(reader), (std::vector<std::string>{"LINE@2:10=1,", "SECTION@6:2=ENTITIES,", "POINT@10:10=2,"}));
  EXPECT_EQ(reader.Stop(), TDxfStop::None);
}

TEST(dxf_reader, values_read_as_numbers_only_when_whole_and_finite) {
  double real = 0;
  std::int32_t whole = 0;
  EXPECT_TRUE((TDxfGroup{10, "  -1.5e3 ", 1}.Real(real)));
  EXPECT_EQ(real, -1500);
  for (const char* bad : {"1,5", "nan", "inf", "2x", ""}) EXPECT_FALSE((TDxfGroup{10, bad, 1}.Real(real))) << bad;
  EXPECT_TRUE((TDxfGroup{62, " 256", 1}.Integer(whole)));
  EXPECT_EQ(whole, 256);
  EXPECT_FALSE((TDxfGroup{62, "BYLAYER", 1}.Integer(whole)));
}

// Texts come back as the writer put them: a file of code-page bytes (as
// files before 2007 and the program's own exports are) is read in the
// legacy code page as a whole, a UTF-8 file as it is, and the escapes of
// characters the code page lacks become those characters again.
TEST(dxf_reader, string_values_come_back_as_the_program_wrote_them) {
  const std::string texts[] = {"plain <&>", "caf\u00E9 \u20AC \u0153", "\u5317\u4EAC", "\u0141\u00F3d\u017A",
                               "\U0001F600 Lot^1", "\u0081"};
  for (const std::string& text : texts) {
    std::string written = Dxf_String_Value(text);
    // The plot export writes a caret as "^ ".
    for (std::size_t at = written.find('^'); at != std::string::npos; at = written.find('^', at + 2))
      written.insert(at + 1, " ");
    TDxfEntityReader reader({"0", "TEXT", "1", written, "8", " " + written + " "}, TDxfScope::Whole_File);
    TDxfEntity entity;
    ASSERT_TRUE(reader.Next(entity)) << text;
    EXPECT_EQ(entity.Groups[0].Text(), text);
    EXPECT_EQ(entity.Groups[1].Name(), text);
  }
  // A UTF-8 file (from 2007 on) is taken as it is, even where its bytes
  // would also be code-page characters.
  TDxfEntityReader utf8({"0", "TEXT", "1", "Zo\u00EB \u5317"}, TDxfScope::Whole_File);
  TDxfEntity entity;
  ASSERT_TRUE(utf8.Next(entity));
  EXPECT_EQ(entity.Groups[0].Text(), "Zo\u00EB \u5317");

  const std::pair<const char*, const char*> escapes[] = {
      {"\\u+00e9t\\U+00E9", "\u00E9t\u00E9"},  // either letter case
      {"a\\U+D83D b", "a\uFFFD b"},            // a lone high half
      {"\\U+DE00", "\uFFFD"},                  // a lone low half
      {"tab\\U+0009end", "tab end"},            // no control character in a text
      {"\\U+12G4 \\U+12", "\\U+12G4 \\U+12"},  // no escape: kept as written
      {"a^b ^ c", "a^b ^c"},
  };
  for (const auto& [value, text] : escapes) EXPECT_EQ(Dxf_Text_Value(value), text) << value;
}
