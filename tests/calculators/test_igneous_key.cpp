#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "calculators/igneous_key.h"
#include "calculators/ui/igneous_tablet.h"
#include "commands/settings_fixture.h"

namespace {

std::vector<std::string> answered(const std::string& answers) {
  TIgneousKey key;
  for (char answer : answers) {
    EXPECT_FALSE(key.Finished()) << answers;
    key.Answer(answer == 'Y');
  }
  EXPECT_TRUE(key.Finished()) << answers;
  return key.Answer_Lines();
}

TEST(IgneousKey, answer_paths_name_the_rock_of_the_table) {
  struct TCase {
    const char* answers;  // Y/N in the order the key asks
    const char* rock;
  };
  const TCase cases[] = {
      // crystalline, not ultramafic, K-spar > 2/3, > 10 % quartz, phaneritic
      {"YNYYY", "Granite"},
      // glass, not dark, not porphyritic
      {"NNN", "Pumice"},
      // glass, not dark, porphyritic
      {"NNY", "Vitrophyre"},
      // glass, dark, coarsely cellular / not
      {"NYY", "Scoria"},
      {"NYN", "Obsidian"},
      // crystalline, not ultramafic, K-spar not > 2/3, plagioclase > 2/3, K-spar not > 10 %, calcic,
      // < 10 % feldspathoid, not phaneritic, porphyritic, aphanitic groundmass
      {"YNNYNNNNYY", "Basalt Porphyry"},
      // the same with > 10 % feldspathoid and phaneritic: theralite
      {"YNNYNNYY", "Theralite"},
      // ultramafic, not phaneritic, not porphyritic
      {"YYNN", "Limburgite"},
      // acidibasic, < 10 % quartz, > 10 % feldspathoid, phaneritic
      {"YNNNNYY", "Nepheline Monzonite"},
      // acidic, < 10 % quartz, < 10 % feldspathoid, not phaneritic, porphyritic, phaneritic groundmass
      {"YNYNNNYN", "Syenite Porphyry"},
      // basic with K-spar > 10 %: granodiorite family, aphanitic
      {"YNNYYNN", "Dacite"},
      // sodic plagioclase with > 10 % quartz: quartz diorite
      {"YNNYNYYY", "Quartz Diorite"},
      // sodic plagioclase, < 10 % quartz: diorite, whose texture is still asked
      {"YNNYNYNY", "Diorite"},
      {"YNNYNYNNN", "Andesite"},
  };
  for (const TCase& c : cases) {
    const std::vector<std::string> lines = answered(c.answers);
    ASSERT_FALSE(lines.empty()) << c.answers;
    EXPECT_EQ(lines[0], std::string("Rock Classification: ") + c.rock) << c.answers;
  }
}

TEST(IgneousKey, the_answer_lists_accessories_occurrences_and_chemistry) {
  const std::vector<std::string> granite = answered("YNYYY");
  const std::vector<std::string> expected_granite = {
      "Rock Classification: Granite",
      "",
      "Accessories: Hornblende, biotite, pyroxene, muscovite, Na-amphibole, sodalite, tourmaline, & aegirine.",
      "",
      "Occurrences: Batholiths, lopoliths, stocks, large laccoliths, thick dikes, and sills.",
      "",
      "Chemistry:",
      "   SiO2  = 71.5%",
      "   Al2O3 = 14.0%",
      "   Fe2O3 = 1.5%",
      "   FeO   = 1.4%",
      "   MgO  = 0.6%",
      "   CaO  = 1.6%",
      "   Na2O = 3.4%",
      "   K2O  = 4.3%"};
  EXPECT_EQ(granite, expected_granite);

  const std::vector<std::string> pumice = answered("NNN");
  ASSERT_EQ(pumice.size(), 8u);
  EXPECT_EQ(pumice[2], "Accessories: Not applicable.");
  EXPECT_EQ(pumice[4], "Occurrences: Surface flows, margins of dikes and sills, and welded tuffs.");
  EXPECT_EQ(pumice[7], "Due to their nature, any listing of a typical chemistry for glasses would be meaningless.");
}

TEST(IgneousKey, summary_records_each_answer_and_reset_starts_again) {
  TIgneousKey key;
  EXPECT_EQ(key.Current_Question(), 3);
  EXPECT_EQ(key.Question().rfind("Is rock mostly crystalline?\r\rNote:", 0), 0u);
  key.Answer(true);
  key.Answer(false);
  EXPECT_EQ(key.Summary(),
            (std::vector<std::string>{"Rock is mostly crystalline.", "Rock is not ultramafic (olivine/pyroxene)."}));
  EXPECT_EQ(key.Current_Question(), 10);
  key.Reset();
  EXPECT_TRUE(key.Summary().empty());
  EXPECT_TRUE(key.Answer_Lines().empty());
  EXPECT_EQ(key.Current_Question(), 3);
  EXPECT_EQ(key.Acidity, TAcidity::Undefined_Acidity);
  for (char answer : std::string("NYY")) key.Answer(answer == 'Y');
  EXPECT_EQ(key.Question(), Igneous_Finished_Text);
  // Answers after the end change nothing.
  const std::vector<std::string> summary = key.Summary();
  key.Answer(true);
  EXPECT_EQ(key.Summary(), summary);
}

class IgneousTabletTest : public ov_test::SettingsTest {};

TEST_F(IgneousTabletTest, the_buttons_run_the_key_to_scoria) {
  TTabletIgneous tablet;
  tablet.resize(800, 600);
  tablet.show();
  QApplication::processEvents();
  EXPECT_TRUE(tablet.Question->text().startsWith("Is rock mostly crystalline?\n\nNote:"));
  EXPECT_FALSE(tablet.Answer->isVisible());
  tablet.No_Button->click();
  tablet.Yes_Button->click();
  tablet.Yes_Button->click();
  EXPECT_TRUE(tablet.Answer->isVisible());
  EXPECT_FALSE(tablet.Yes_Button->isVisible());
  EXPECT_TRUE(tablet.Answer->toPlainText().startsWith("Rock Classification: Scoria\n"));
  EXPECT_EQ(tablet.Memo->toPlainText(),
            "Rock is not crystalline (glass).\nRock is dark-colored.\nRock is coarsely cellular (scoria).");
  EXPECT_EQ(tablet.Question->text(), Igneous_Finished_Text);
  tablet.Reset_Button->click();
  EXPECT_TRUE(tablet.Memo->toPlainText().isEmpty());
  EXPECT_TRUE(tablet.Answer->toPlainText().isEmpty());
  EXPECT_TRUE(tablet.Yes_Button->isVisible());
  tablet.close();
}

}  // namespace
