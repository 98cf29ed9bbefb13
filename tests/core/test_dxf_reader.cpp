#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dxf_reader.h"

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
