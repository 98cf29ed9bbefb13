/*
 * Feeds small files to TAskii and checks the lines, tokens and typed values it hands back. A test
 * writes the bytes, loads them, steps with MoveNext and then reads fields, either one after the
 * other or by column. Reads use up tokens and boxes add up in the face, so the order of the calls
 * and the box indexes within a test depend on each other. Bad values are followed along two ways:
 * through a question handed in as Abort_At_Bad_Value, and through the message hook when none is
 * set.
 */
#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/message_boxes.h"
#include "core/token_reader.h"
#include "zardoz_fixture.h"

namespace {

// Adds file loading and box reading to the shared fixture, whose environment gives the folder and
// whose face records the boxes and supplies the answers.
class TokenReaderTest : public ov_test::ZardozTest {
 protected:
  // Writes the bytes to a file of the test's folder and loads it.
  void load(TAskii& reader, const std::string& bytes, char delimiter = ' ', const std::string& name = "input.txt") {
    // Loading again under the same name overwrites the earlier file.
    const std::filesystem::path file = environment.root() / name;
    ov_test::write_file(file, bytes);
    reader.LoadFromFile(file.string(), delimiter);
  }
  // Reads from the reader's present position to the end and leaves it there, so it needs a freshly
  // loaded reader.
  std::vector<std::string> lines_of(TAskii& reader) {
    std::vector<std::string> lines;
    while (reader.MoveNext()) lines.push_back(reader.Get_Current());
    return lines;
  }
  // at() throws for a box that was not shown, which fails the test instead of reading past the
  // end.
  std::string box_text(std::size_t index) const {
    std::string text;
    for (const std::string& line : face.boxes.at(index).lines) text += line + "\n";
    return text;
  }
};

// The question as the window's command hands it in: the progress window's
// confirmation box, here answered by the test's face.
bool window_question(const std::string& question) { return Zardoz_Confirm(question); }

// Lets the date cases name a day and compare it as the number that the date functions give for it.
double date_of_token_reader(int year, int month, int day) {
  double date = 0;
  Try_Encode_Date(year, month, day, date);
  return date;
}

}  // namespace

TEST_F(TokenReaderTest, splits_lines_into_tokens) {
  // Blanks in a row count as one separator, but every comma ends a field, so "a,,b," gives four
  // tokens, two of them empty. A tab separates in blank mode and vanishes in comma mode. Inside
  // quotes the delimiter is plain text and a doubled quote gives one quote; a quote left open runs
  // to the end of the line. A line beginning with a colon has no tokens.
  struct {
    char delimiter;
    bool remove_comments;
    std::string line;
    std::vector<std::string> tokens;
  } const cases[] = {
      {' ', true, "  A  \"b c\"   12 {a comment}", {"A", "b c", "12"}},
      {',', true, "a,,b,", {"a", "", "b", ""}},
      {' ', true, ": A B C", {}},
      {',', true, "x\ty,z", {"xy", "z"}},
      {' ', true, "x\ty \t z", {"x", "y", "z"}},
      {' ', true, "\"say \"\"hi\"\"\" next", {"say \"hi\"", "next"}},
      {' ', true, "\"open ended", {"open ended"}},
      {',', false, "a{b}, c ", {"a{b}", "c"}},
      {',', true, "\"1,5\",2", {"1,5", "2"}},
  };
  for (const auto& c : cases) {
    TAskii reader;
    // Set before the line is read, since it decides whether text in braces is cut out or kept.
    reader.RemoveComments = c.remove_comments;
    load(reader, c.line + "\r\n", c.delimiter);
    ASSERT_TRUE(reader.MoveNext()) << c.line;
    EXPECT_EQ(reader.Tokens(), c.tokens) << c.line;
  }
}

TEST_F(TokenReaderTest, typed_reads_walk_the_tokens) {
  TAskii reader;
  load(reader, "contour 12 1,250.5 Y n x\nsecond line here\n");
  EXPECT_EQ(reader.Get_LineNo(), -1);
  EXPECT_EQ(reader.Get_Current(), "");
  ASSERT_TRUE(reader.MoveNext());
  EXPECT_EQ(reader.Get_LineNo(), 0);
  EXPECT_EQ(reader.Command(), "CONTOUR");
  EXPECT_EQ(reader.I(), 12);
  EXPECT_EQ(reader.R(), 1250.5);
  // ToEOL returns the rest without using it up, so the next read still gets the Y.
  EXPECT_EQ(reader.ToEOL(), "Y n x");
  EXPECT_TRUE(reader.B());
  EXPECT_FALSE(reader.B());
  EXPECT_EQ(reader.C(), U'x');
  // Text reads give an empty result at the end of the line, whereas number and character reads ask
  // about a missing value.
  EXPECT_EQ(reader.S(), "");  // nothing left, no complaint
  EXPECT_EQ(reader.Command(), "");
  EXPECT_TRUE(face.boxes.empty());

  ASSERT_TRUE(reader.MoveNext());
  EXPECT_EQ(reader.Next_Token(), "second");
  EXPECT_EQ(reader.ToEOL(), "line here");
  EXPECT_EQ(reader.Next_Token(), "line");
  // A failed step leaves the line number on the last line.
  EXPECT_FALSE(reader.MoveNext());
  EXPECT_EQ(reader.Get_LineNo(), 1);
}

TEST_F(TokenReaderTest, reals_in_every_notation) {
  const double year_99 = date_of_token_reader(1999, 3, 4);
  // Bearings turn into degrees clockwise from north: N30W is 360 - 30, s30e is 180 - 30 and S30W
  // is 180 + 30. In 45D30M0S the closing S marks seconds, but in 12.5S it makes the value
  // negative. 10 degrees 15'36" is 10 + 15/60 + 36/3600 = 10.26. After a star, a missing day
  // becomes the 15th and a missing or zero month becomes June.
  struct {
    const char* text;
    double value;
  } const cases[] = {
      {"N30E", 30},
      {"N30W", 330},
      {"s30e", 150},
      {"S30W", 210},
      {"45D30M0S", 45.5},
      {"-45\xC3\xB8"
       "30'0\"",
       -45.5},
      {"10\xC3\x98"
       "15'36\"",
       10.26},
      {"12.5S", -12.5},
      {"12.5w", -12.5},
      {"7E", 7},
      {"-", -1E26},
      {".5", 0.5},
      {"5.", 5},
      {"-3.25", -3.25},
      {"2,000", 2000},
      {"3/4/1999", year_99},
      {"3/4/99", year_99},
      {"*1995", date_of_token_reader(1995, 6, 15)},
      {"*199503", date_of_token_reader(1995, 3, 15)},
      {"*19950304", date_of_token_reader(1995, 3, 4)},
      {"*199500", date_of_token_reader(1995, 6, 15)},
  };
  std::string file;
  for (const auto& c : cases) file += std::string(c.text) + "\n";
  TAskii reader;
  load(reader, file);
  // Goes through the cases in the order in which they were written to the file, one line for each.
  for (const auto& c : cases) {
    ASSERT_TRUE(reader.MoveNext());
    EXPECT_NEAR(reader.R(), c.value, 1E-9) << c.text;
  }
  // The message is built only when the check fails, so box_text(0) is not called while there are
  // no boxes.
  EXPECT_TRUE(face.boxes.empty()) << box_text(0);
}

TEST_F(TokenReaderTest, missing_and_bad_values_ask_whether_to_abort) {
  TAskii reader;
  reader.Abort_At_Bad_Value = window_question;
  // The first line is a comment without tokens, so reads on it report a missing value; the second
  // line holds three values of the wrong kind.
  load(reader, ":comment line\nmaybe 12x abc\n", ' ', "survey.dat");
  ASSERT_TRUE(reader.MoveNext());
  EXPECT_EQ(reader.S(), "");

  face.answers = {mrNo, mrNo};
  EXPECT_EQ(reader.I("Elevation"), 0);  // reported as missing, then as unreadable
  ASSERT_EQ(face.boxes.size(), 2u);
  const std::string first = box_text(0);
  EXPECT_NE(first.find("Missing Integer. - Bad Elevation field."), std::string::npos) << first;
  // The message gives the file name without its folder, and the line number counts from 0.
  EXPECT_NE(first.find(" File = survey.dat Line Number = 0"), std::string::npos) << first;
  EXPECT_NE(first.find(" Line Contents = -->:comment line<--"), std::string::npos) << first;
  EXPECT_NE(first.find("Do you want to abort?"), std::string::npos) << first;
  EXPECT_NE(box_text(1).find("Attempting to read Integer."), std::string::npos);

  face.answers = {mrNo};
  EXPECT_EQ(reader.C(), U' ');
  EXPECT_NE(box_text(2).find("Missing character."), std::string::npos);

  ASSERT_TRUE(reader.MoveNext());
  face.answers = {mrNo, mrNo, mrNo};
  EXPECT_FALSE(reader.B());
  EXPECT_NE(box_text(3).find("Reading boolean (Y/N) field"), std::string::npos);
  EXPECT_EQ(reader.I(), 0);
  EXPECT_NE(box_text(4).find("Attempting to read Integer."), std::string::npos);
  EXPECT_NE(box_text(4).find("Line Number = 1"), std::string::npos);
  EXPECT_EQ(reader.R(), 0);
  EXPECT_NE(box_text(5).find("Attempting to read Double number. "), std::string::npos);

  // Yes aborts with the reading's own message.
  face.answers = {mrYes};
  try {
    reader.R("Depth");
    ADD_FAILURE() << "no abort";
  } catch (const EParserError& error) {
    // The exception carries only the reading's message; the field name appears in the box alone.
    EXPECT_STREQ(error.what(), "Missing Double number.");
  }
  EXPECT_NE(box_text(6).find("Missing Double number. - Bad Depth field."), std::string::npos);
}

// Without a question handed in nobody can answer: no box is shown, the
// question goes to the run messages with its default No, and every read goes
// on with its default, however the face would have answered.
TEST_F(TokenReaderTest, without_a_question_a_bad_value_is_read_as_its_default) {
  TAskii reader;
  load(reader, "12x abc\n", ' ', "survey.dat");
  ASSERT_TRUE(reader.MoveNext());
  // Neither the face nor the message hook may decide here, so both are set to say Yes, and an
  // abort would show that one of them was heard.
  face.answers = {mrYes, mrYes};
  // Answers Yes, which must not abort: the default stands.
  struct TRecordingMessages : IMessageFace {
    std::vector<TMessageRequest> shown;
    TRecordingMessages() { Set_Message_Face(this); }
    ~TRecordingMessages() override { Set_Message_Face(nullptr); }
    TMessageAnswer Show(const TMessageRequest& request) override {
      shown.push_back(request);
      return TMessageAnswer::Yes;
    }
  } messages;
  const std::vector<TMessageRequest>& reported = messages.shown;
  EXPECT_EQ(reader.I("Elevation"), 0);
  EXPECT_EQ(reader.R("Depth"), 0);
  EXPECT_TRUE(face.boxes.empty()) << box_text(0);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NE(reported[0].text.find("Attempting to read Integer. - Bad Elevation field."), std::string::npos)
      << reported[0].text;
  EXPECT_NE(reported[1].text.find("Bad Depth field."), std::string::npos) << reported[1].text;
  for (const TMessageRequest& question : reported) {
    EXPECT_EQ(question.kind, TMessageKind::Question);
    EXPECT_TRUE(question.yes_no);
    EXPECT_EQ(question.default_answer, TMessageAnswer::No);
  }
}

TEST_F(TokenReaderTest, columns_in_positional_mode) {
  TAskii reader;
  reader.Abort_At_Bad_Value = window_question;
  // Set before the line is read, since a change of mode takes effect only with the next line.
  reader.Set_Mode(pmPosition);
  load(reader, "123 abcde 45.75 Y\n12\n");
  ASSERT_TRUE(reader.MoveNext());
  EXPECT_TRUE(reader.Tokens().empty());
  // Columns count from 1 and include both ends. Columns 4 to 10 below take in a blank on either
  // side, which is trimmed away.
  EXPECT_EQ(reader.I(1, 3), 123);
  EXPECT_EQ(reader.S(4, 10), "abcde");
  EXPECT_EQ(reader.R(11, 15), 45.75);
  EXPECT_TRUE(reader.B(17, 17));
  EXPECT_EQ(reader.Field_Text(2, 2), "2");
  ASSERT_TRUE(reader.MoveNext());
  face.answers = {mrNo};
  EXPECT_EQ(reader.R(5, 9), 0);  // columns beyond the line are missing
  EXPECT_NE(box_text(0).find("Missing Double number."), std::string::npos);
  reader.Set_Mode(pmDelim);
  EXPECT_EQ(reader.I(0, 0), 0);  // still positional until the next line
}

TEST_F(TokenReaderTest, card_images_and_line_breaks) {
  const std::string card1(80, 'A'), card2 = std::string(79, 'B') + " ";
  // Without CR LF the bytes are cut into cards of 80, and trailing blanks go. One character left
  // over is dropped (161), but two make a card (162). A lone line feed counts as a character: 70
  // x, the line feed and 9 y fill the first card, which leaves 11 y for the second.
  struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } const cases[] = {
      {"160 characters", card1 + card2, {card1, std::string(79, 'B')}},
      {"161 characters", card1 + card2 + "C", {card1, std::string(79, 'B')}},
      {"162 characters", card1 + card2 + "CD", {card1, std::string(79, 'B'), "CD"}},
      {"line feeds only",
       std::string(70, 'x') + "\n" + std::string(20, 'y') + "\n",
       {std::string(70, 'x') + "\n" + std::string(9, 'y'), std::string(11, 'y')}},
      {"CR LF lines", "one\r\ntwo\r\n", {"one", "two"}},
  };
  for (const auto& c : cases) {
    TAskii reader;
    const std::filesystem::path file = environment.root() / "cards.txt";
    ov_test::write_file(file, c.bytes);
    reader.Set_Mode(pmPosition);
    reader.LoadFromFile(file.string(), true, ' ');
    EXPECT_EQ(lines_of(reader), c.lines) << c.name;
  }
  TAskii plain;
  // CR, LF and CR LF each end a line. The empty line is kept, and the last line needs no line end.
  load(plain, "a\rb\nc\r\n\r\nd");
  EXPECT_EQ(lines_of(plain), (std::vector<std::string>{"a", "b", "c", "", "d"}));
}

TEST_F(TokenReaderTest, encodings_and_failed_loads) {
  TAskii reader;
  // UTF-16 text, low byte first, after its mark FF FE. The length of 10 is given because the zero
  // bytes would otherwise end the string. The literal is split so that A is not taken into the hex
  // escape, nor 2 into the octal one.
  load(reader, std::string("\xFF\xFE"
                           "A\0\xE9\0 \0"
                           "2\0",
                           10));
  ASSERT_TRUE(reader.MoveNext());
  EXPECT_EQ(reader.S(), "A\xC3\xA9");
  EXPECT_EQ(reader.I(), 2);
  load(reader, "Caf\xE9 1\n");  // not UTF-8: the legacy code page
  ASSERT_TRUE(reader.MoveNext());
  EXPECT_EQ(reader.S(), "Caf\xC3\xA9");
  EXPECT_EQ(reader.Get_LineNo(), 0);

  reader.LoadFromFile("", ' ');  // refused: message 1025, the lines stay
  ASSERT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(face.boxes[0].type, mtError);
  // The only line had been read already, so this step shows that the refused load also put the
  // reader back to the start.
  EXPECT_TRUE(reader.MoveNext());
  EXPECT_EQ(reader.Get_Current(), "Caf\xC3\xA9 1");

  TAskii never_loaded;
  EXPECT_FALSE(never_loaded.MoveNext());
  never_loaded.LoadFromFile("", ' ');
  EXPECT_FALSE(never_loaded.MoveNext());

  // A name that leads to no file throws, unlike the empty name above, which only shows a box.
  EXPECT_THROW(reader.LoadFromFile((environment.root() / "missing.txt").string(), ' '), EOsError);
}
