/*
 * Checks the element table read from the shipped text file, the parser's refusal of damaged rows,
 * the texts for states and groups, and the window that shows them. The table tests find the file
 * through the OV_TABLES environment variable, while the window test copies that folder into the
 * shared DNA settings before it builds the window. The damage test writes loaded elements back out
 * as text lines and spoils one at a time, so it relies on the shipped file loading first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "calculators/periodic_table.h"
#include "calculators/ui/periodic_tablet.h"
#include "commands/settings_fixture.h"
#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "support/test_environment.h"

namespace {

// OV_TABLES must be set, since getenv gives null for an unset variable and no path can be built
// from null.
std::string shipped_table() { return (std::filesystem::path(std::getenv("OV_TABLES")) / "periodic_table.txt").string(); }

TEST(PeriodicTable, the_shipped_table_holds_every_element_with_the_reference_rows) {
  const std::vector<TElement> elements = Load_Periodic_Table(shipped_table());
  // An ASSERT, because the checks below index up to elements[108] and would read past the end of a
  // shorter table.
  ASSERT_EQ(elements.size(), 109u);
  struct TRow {
    int number;
    const char* name;
    const char* symbol;
    const char* weight;
    const char* valence;
    const char* melting;
    const char* boiling;
    char state;
    const char* abundance;
    // Unused density slots are empty strings and are compared as well, so a stray value in one of
    // them fails.
    std::array<const char*, 3> density;
  };
  // The rows cover the awkward cases: three labelled densities, negative temperatures, a weight in
  // brackets, unknown temperatures with state '-', and the last element.
  const TRow rows[] = {
      {6, "Carbon", "C", "12.011", "2,4", "3550", "4827", 'S', "200 ppm",
       {"Amorphous:1.8-2.1", "Graphite:1.9-2.3", "Diamond:3.15-3.53"}},
      {7, "Nitrogen", "N", "14.007", "3,5", "-209.86", "-195.8", 'G', "20 PPM",
       {"Gas:1.2506", "Liquid:0.808(-195C)", "Solid:1.026(-252C)"}},
      {26, "Iron", "Fe", "55.845", "2,3", "1538", "2861", 'S', "5%", {"7.87", "", ""}},
      {80, "Mercury", "Hg", "200.59", "1,2", "-38.87", "356.58", 'L', "0.08 ppm", {"13.54", "", ""}},
      {87, "Francium", "Fr", "(223)", "1", "", "", '-', "Man-made", {"", "", ""}},
      {92, "Uranium", "U", "238.03", "4,6", "1132", "3818", 'S', "1.8 ppm", {"11.95", "", ""}},
      {109, "Meitnerium", "Mt", "(278)", "", "", "", '-', "Man-made", {"", "", ""}},
  };
  for (const TRow& row : rows) {
    // The elements lie in order of atomic number from index 0, so mercury, number 80, is at index
    // 79.
    const TElement& element = elements[static_cast<std::size_t>(row.number - 1)];
    EXPECT_EQ(element.number, row.number);
    EXPECT_EQ(element.name, row.name);
    EXPECT_EQ(element.symbol, row.symbol);
    EXPECT_EQ(element.weight, row.weight) << row.name;
    EXPECT_EQ(element.valence, row.valence) << row.name;
    EXPECT_EQ(element.melting, row.melting) << row.name;
    EXPECT_EQ(element.boiling, row.boiling) << row.name;
    EXPECT_EQ(element.state, row.state) << row.name;
    EXPECT_EQ(element.abundance, row.abundance) << row.name;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(element.density[k], row.density[k]) << row.name;
  }
  // Every cell of the main table holds one element, and each series 15.
  std::set<std::pair<int, int>> cells;
  int lanthanides = 0, actinides = 0;
  for (const TElement& element : elements) {
    // Group 0 marks the elements of the two series, which have no cell in the main table. Whatever
    // is not an actinide here counts as a lanthanide.
    if (element.group == 0) {
      (element.kind == TElementKind::Actinide ? actinides : lanthanides)++;
      continue;
    }
    // insert gives false in second when the period and group are already taken, so two elements
    // sharing one cell fail here under the later one's name.
    EXPECT_TRUE(cells.insert({element.period, element.group}).second) << element.name;
  }
  EXPECT_EQ(lanthanides, 15);
  EXPECT_EQ(actinides, 15);
  EXPECT_EQ(elements[102].symbol, "Lr");
  // IUPAC's names: dubnium for 105, sulfur and caesium as IUPAC spells them.
  EXPECT_EQ(elements[104].symbol, "Db");
  EXPECT_EQ(elements[104].name, "Dubnium");
  EXPECT_EQ(elements[15].name, "Sulfur");
  EXPECT_EQ(elements[54].name, "Caesium");
  // The table says which edition of the atomic weights it holds.
  const std::string text = ov_test::read_file(shipped_table());
  EXPECT_NE(text.find("standard atomic weights of 2021"), std::string::npos);
}

TEST(PeriodicTable, a_damaged_table_is_refused_rather_than_shown_in_wrong_places) {
  // Rebuilds a minimal line for each element: seven fields up to the kind, then eight more that
  // are empty except for '-' as the state, 15 in all.
  std::vector<std::string> lines;
  for (const TElement& element : Load_Periodic_Table(shipped_table())) {
    std::string line = std::to_string(element.number) + "|" + element.name + "|" + element.symbol +
                       "|1|" + std::to_string(element.group) + "|" + std::to_string(element.period) + "|";
    // Kinds other than noble gas are all written as transition. The parse of the undamaged lines
    // shows that this is accepted, even for the elements of group 0.
    line += element.kind == TElementKind::Noble_Gas ? "noble_gas" : "transition";
    line += "||||-||||";
    lines.push_back(line);
  }
  // The undamaged lines must parse, otherwise the exceptions expected below would prove nothing
  // about the damage.
  EXPECT_EQ(Parse_Periodic_Table(lines).size(), 109u);
  const struct {
    // Position in lines, one less than the atomic number: 25 is iron. An empty replacement means
    // that the line is erased.
    std::size_t index;
    std::string replacement;
  } damages[] = {
      {25, ""},                                            // iron missing: cobalt is out of order
      {25, "26|Iron|Fe|55.847|8|4|metal||||S||||"},       // unknown kind
      {25, "26|Iron|Fe|55.847|8|4|transition|2,3"},        // fields missing
      {25, "26|Iron|Fe|55.847|19|4|transition||||S||||"}, // no group 19
  };
  for (const auto& damage : damages) {
    // A fresh copy for each case, so that one damage cannot hide behind the one before.
    std::vector<std::string> damaged = lines;
    if (damage.replacement.empty())
      damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(damage.index));
    else
      damaged[damage.index] = damage.replacement;
    EXPECT_THROW(Parse_Periodic_Table(damaged), EOvError) << damage.replacement;
  }
  // Without its last line the table still runs in order from 1 to 108, so only its length can give
  // it away.
  lines.pop_back();
  EXPECT_THROW(Parse_Periodic_Table(lines), EOvError);
}

TEST(PeriodicTable, states_and_groups) {
  // The state letter is taken in either case, and '-' gives an empty text.
  EXPECT_EQ(Element_State_Text('g'), "Gas");
  EXPECT_EQ(Element_State_Text('L'), "Liquid");
  EXPECT_EQ(Element_State_Text('s'), "Solid");
  EXPECT_EQ(Element_State_Text('-'), "");
  EXPECT_EQ(Periodic_Group_Lines(11),
            (std::vector<std::string>{"Group #11: Copper Group", "(aka IB, Coinage Metals)",
                                      "Elements in this group have one electron in outer shell."}));
  EXPECT_EQ(Periodic_Group_Lines(8).size(), 2u);
  EXPECT_EQ(Periodic_Group_Lines(17).back(), "Elements in this group have seven electrons in their outer shell.");
  // An unknown group gives no lines here, whereas the parser throws for an element placed in group
  // 19.
  EXPECT_TRUE(Periodic_Group_Lines(19).empty());
}

class PeriodicTabletTest : public ov_test::SettingsTest {
 protected:
  void SetUp() override {
    // Copied into a string before the base SetUp runs, so later changes to the environment cannot
    // affect it.
    const std::string shipped = std::getenv("OV_TABLES");
    SettingsTest::SetUp();
    DNA->Orvane_Tables_Folder = shipped;
  }
};

TEST_F(PeriodicTabletTest, clicking_elements_and_groups_shows_their_pages) {
  TTabletPeriodic tablet;
  tablet.show();
  QApplication::processEvents();
  EXPECT_EQ(tablet.Page_Control->currentWidget(), tablet.Welcome_Page);
  // Buttons are found by object name, which is mostly the element's symbol. findChild gives null
  // for an unknown name, hence the ASSERT before the click.
  QToolButton* mercury = tablet.findChild<QToolButton*>("Hg");
  ASSERT_NE(mercury, nullptr);
  mercury->click();
  EXPECT_EQ(tablet.Page_Control->currentWidget(), tablet.Element_Page);
  EXPECT_EQ(tablet.NameLabel->text(), "Mercury");
  EXPECT_EQ(tablet.AtomicNumber->text(), "80");
  EXPECT_EQ(tablet.State->text(), "Liquid");
  EXPECT_EQ(tablet.Density1->text(), "13.54");
  EXPECT_EQ(tablet.Density2->text(), "");
  tablet.findChild<QToolButton*>("Fr")->click();
  EXPECT_EQ(tablet.State->text(), "");
  EXPECT_EQ(tablet.Abundance->text(), "Man-made");
  // Arsenic, indium and lawrencium keep the names their panels always had.
  for (const char* name : {"As_", "In_", "Lw"}) EXPECT_NE(tablet.findChild<QToolButton*>(name), nullptr) << name;
  // Only the object name is the old one; the button's text follows the table.
  EXPECT_EQ(tablet.findChild<QToolButton*>("Lw")->text(), "Lr");
  tablet.findChild<QToolButton*>("G11")->click();
  EXPECT_EQ(tablet.Page_Control->currentWidget(), tablet.Group_Page);
  EXPECT_EQ(tablet.Memo->toPlainText(),
            "Group #11: Copper Group\n(aka IB, Coinage Metals)\nElements in this group have one electron in outer "
            "shell.");
  tablet.findChild<QToolButton*>("G08")->click();
  // Two lines, as Periodic_Group_Lines(8) gives, also show that the memo is replaced and not added
  // to.
  EXPECT_EQ(tablet.Memo->toPlainText().split('\n').size(), 2);
  EXPECT_FALSE(tablet.Main_Setup_Button->isVisible());
  tablet.close();
}

}  // namespace
