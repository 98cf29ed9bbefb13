/*
 * Checks HTML messages on their way from text to reader, and the memory streams that register who
 * created them. TLst collects HTML lines in View and a tag-free copy in the list Lst points to.
 * The box functions pass their HTML to the installed face, or to the run log alone in batch mode.
 * Face and batch mode are process-wide, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/errors/ov_error.h"
#include "core/html_message.h"
#include "core/ov_memory_stream.h"
#include "zardoz_fixture.h"

using ov_test::ZardozTest;
using Lines = std::vector<std::string>;

TEST(html_message, strip_tags_keeps_words_and_paragraph_breaks) {
  struct Case {
    std::string html, plain;
  };
  // Only a paragraph boundary becomes a line break; source line ends and <br> vanish, so "a", "b"
  // and "c" run together. A "<" that opens no tag stays as text.
  const Case cases[] = {
      {"<p><b>Name</b>&#160;value</p>", "Name value"},
      {"<p>one</p><P>two</p>", "one\r\ntwo"},
      {"a\r\nb<br>c", "abc"},
      {"  <i>x</i> < y", "x < y"},
  };
  for (const Case& c : cases) EXPECT_EQ(TLst::StripHTMLTags(c.html), c.plain) << c.html;
}

TEST(html_message, lines_build_html_and_a_plain_twin) {
  ov_test::TempFolder folder;
  Lines plain;
  TLst lst;
  // TLst writes through this pointer, so the list has to outlive its use.
  lst.Lst = &plain;
  lst.AddLn("<b>Table</b> checked");
  lst.AddLn("   ");
  lst.AddLnBr("<i>/data/a.db</i>");
  // AddLnBr left its plain line open, so "more" joins it as "/data/a.db more", although View holds
  // two separate lines.
  lst.Add("more");
  lst.LstAddLn();
  lst.FixLines(2);
  // 9 is more than the four lines in View; the call must neither raise nor lengthen it.
  lst.FixLines(9);
  EXPECT_EQ(lst.View, (Lines{"<p><b>Table</b> checked</p>", "<br>", "<p><i>/data/a.db</i><br></p>", "<p>more</p>"}));
  EXPECT_EQ(plain, (Lines{"Table checked", "", "/data/a.db more", ""}));
  EXPECT_EQ(lst.Count, 4);

  lst.SaveToFile((folder / "m.html").string());
  EXPECT_EQ(ov_test::read_file(folder / "m.html"),
            "<p><b>Table</b> checked</p>\n<br>\n<p><i>/data/a.db</i><br></p>\n<p>more</p>\n");

  Lines empty;
  TLst other;
  other.Lst = &empty;
  // Add continues the last line of the plain list; an empty list has none, so the call raises.
  EXPECT_THROW(other.Add("x"), EOvError);
}

TEST_F(ZardozTest, html_boxes_answer_through_their_face_and_errors_reach_the_run_log) {
  struct TFace : IHtmlMessageFace {
    std::vector<std::pair<TMsgDlgType, std::string>> seen;
    int Show(TMsgDlgType type, const std::string& view_html) override {
      seen.emplace_back(type, view_html);
      // mrYes goes to confirmations alone, so a true result from Html_Confirm shows that the
      // face's own answer came back.
      return type == mtConfirmation ? mrYes : mrOk;
    }
  } html_face;
  Set_Html_Message_Face(&html_face);
  EXPECT_TRUE(Html_Confirm("<p>Go?</p>"));
  Html_Error("<p>Bad <b>row</b></p>");
  EXPECT_EQ(Html_Warning("w"), mrOk);
  // Stops the test here on a wrong count, since the next check indexes into the list.
  ASSERT_EQ(html_face.seen.size(), 3u);
  EXPECT_EQ(html_face.seen[1], std::make_pair(mtError, std::string("<font size=\"+1\"><p>Bad <b>row</b></p></font>")));
  // Of the three boxes only the error is logged, with its tags stripped; the face got the same
  // text inside a font tag.
  EXPECT_EQ(messages(), Lines{"Bad row"});

  // While a script runs nobody answers, also where the window's face is
  // installed (a client's script in the window): the boxes are the run's
  // messages, the question takes No and the error counts.
  Zardoz_Set_Batch_Mode(true);
  Zardoz_Set_Batch_Errors(0);
  EXPECT_FALSE(Html_Confirm("<p>Delete <b>all</b>?</p>"));
  Html_Error("<p>Worse</p>");
  EXPECT_EQ(html_face.seen.size(), 3u);
  EXPECT_EQ(Zardoz_Get_Batch_Errors(), 1);
  const Lines logged = messages();
  EXPECT_NE(std::find(logged.begin(), logged.end(), "ERROR: Worse"), logged.end()) << ::testing::PrintToString(logged);
  // The installed face is a local object, so the global pointer must be cleared before this
  // function returns.
  Set_Html_Message_Face(nullptr);
  Zardoz_Set_Batch_Mode(false);
  EXPECT_FALSE(Html_Confirm("console face answers No"));
}

TEST_F(ZardozTest, memory_streams_register_their_creator_until_freed) {
  // Other streams may already be alive in the process, so the checks are relative to this count.
  const std::size_t before = Living_Memory_Streams().size();
  {
    TOVMemoryStream kept("MetaLst", "TRealList.Create");
    // Both streams carry the same label; freeing one must remove one entry and leave the other.
    auto freed = std::make_unique<TOVMemoryStream>("MetaLst", "TRealList.Create");
    freed.reset();
    const Lines living = Living_Memory_Streams();
    ASSERT_EQ(living.size(), before + 1);
    EXPECT_EQ(living.back(), "MetaLst:TRealList.Create");
    EXPECT_EQ(Report_Unfreed_Memory_Streams(), static_cast<int>(before + 1));
    EXPECT_EQ(messages().back(), "MetaLst:TRealList.Create ... stream was not freed.");
  }
  EXPECT_EQ(Living_Memory_Streams().size(), before);
}

TEST(memory_stream, reads_writes_and_seeks_like_a_file_in_memory) {
  TOVMemoryStream stream("Test", "Create");
  const double values[] = {1.5, -2.25, 3.0};
  EXPECT_EQ(stream.Write(values, sizeof values), 24);
  EXPECT_EQ(stream.Get_Size(), 24);
  EXPECT_EQ(stream.Seek(8, TSeekOrigin::Beginning), 8);
  double value = 0;
  EXPECT_EQ(stream.Read(&value, 8), 8);
  EXPECT_EQ(value, -2.25);
  // The read ended at position 16, so these 8 bytes replace 16 to 23 and the size stays 24.
  stream.Write(&values[0], 8);  // overwrites the last record
  EXPECT_EQ(stream.Get_Size(), 24);
  EXPECT_EQ(stream.Read(&value, 8), 0);
  EXPECT_EQ(stream.Seek(-4, TSeekOrigin::End), 20);
  stream.Set_Size(16);
  // Shrinking to 16 pulls the position back from 20 to the new end.
  EXPECT_EQ(stream.Get_Position(), 16);
  stream.Set_Position(20);
  stream.Write(&values[2], 8);  // past the end: a zero-filled gap
  // Writing 8 bytes at 20 gives 28; bytes 16 to 19 are the gap, which index 17 samples.
  EXPECT_EQ(stream.Get_Size(), 28);
  EXPECT_EQ(stream.Memory()[17], 0);

  TOVMemoryStream copy("Test", "Copy");
  stream.Set_Position(0);
  EXPECT_EQ(copy.CopyFrom(stream, stream.Get_Size()), 28);
  EXPECT_EQ(std::memcmp(copy.Memory(), stream.Memory(), 28), 0);
  stream.Set_Position(20);
  // Only 8 bytes remain after position 20, so a request for 28 copies 8 without raising.
  EXPECT_EQ(copy.CopyFrom(stream, 28), 8);
  // A count of 0 means the whole source from its start, whatever its position: 28 + 8 + 28 makes
  // the 64 below.
  EXPECT_EQ(copy.CopyFrom(stream, 0), 28);
  EXPECT_EQ(copy.Get_Size(), 64);
  copy.Clear();
  EXPECT_EQ(copy.Get_Size(), 0);
  EXPECT_EQ(copy.Get_Position(), 0);
}
