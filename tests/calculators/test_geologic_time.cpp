#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calculators/geologic_time.h"
#include "calculators/ui/geotime_tablet.h"
#include "commands/settings_fixture.h"
#include "core/program_environment.h"
#include "core/text_file_reader.h"

namespace {

bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(GeologicTime, tabs_nest_at_most_one_level_below_the_line_before) {
  const std::vector<TGeoTimeItem> items = Parse_Geo_Time_Lines(
      {"\tPhanerozoic Eon|570000000|0", "\t\t\tCenozoic Era|66400000|0", "\t\tQuaternary Period|1600000|0",
       "Precambrian Time|4600000000|570000000", "", "Odd|1"});
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].depth, 0);  // the first line is always at the top
  EXPECT_EQ(items[1].depth, 1);  // three tabs below a top item: one level
  EXPECT_EQ(items[2].depth, 2);
  EXPECT_EQ(items[3].depth, 0);
  EXPECT_EQ(items[1].name, "Cenozoic Era");
  EXPECT_EQ(items[1].older, "66400000");
  EXPECT_EQ(items[1].younger, "0");
  EXPECT_EQ(items[4].older, "1");
  EXPECT_EQ(items[4].younger, "");
}

TEST(GeologicTime, a_unit_lists_its_ages_its_events_and_the_dated_events_inside_it) {
  const std::vector<std::string> cenozoic = Geo_Time_Description({1, "Cenozoic Era.", "66400000", "0"});
  ASSERT_GE(cenozoic.size(), 4u);
  EXPECT_EQ(cenozoic[0], "Cenozoic Era");
  EXPECT_EQ(cenozoic[1], "From: 66,400,000 years.");
  EXPECT_EQ(cenozoic[2], "To: Present");
  EXPECT_EQ(cenozoic[3], "Duration: 66,400,000 years");
  EXPECT_TRUE(holds(cenozoic, "- Himalayan Orogeny in India and China (24my->Present)."));
  // Begun before the Cenozoic and ended inside it: listed.
  EXPECT_TRUE(holds(cenozoic, "- Laramide Orogeny in North America (84my->50my)."));
  EXPECT_FALSE(holds(cenozoic, "- Sevier Orogeny in North America (140my->80my)."));

  const std::vector<std::string> late = Geo_Time_Description({2, "Late Cretaceous Period", "97500000", "66400000"});
  EXPECT_EQ(late[2], "To: 66,400,000 years.");
  EXPECT_TRUE(holds(late, "- Extinction of dinosaurs."));
  EXPECT_TRUE(holds(late, "- Sevier Orogeny in North America (140my->80my)."));
  const std::vector<std::string> eocene = Geo_Time_Description({3, "Eocene Epoch", "57800000", "36600000"});
  // Its older end (40 my) lies inside the Eocene: listed.
  EXPECT_TRUE(holds(eocene, "- Alpine Glaciation in Baltica & Africa (40my->5my)."));
  // An event reaching over both ends of the unit is not listed.
  const std::vector<std::string> miocene_part = Geo_Time_Description({3, "Slice", "12000000", "8000000"});
  EXPECT_FALSE(holds(miocene_part, "- Alpine Glaciation in Baltica & Africa (40my->5my)."));

  const std::vector<std::string> unreadable = Geo_Time_Description({0, "Nothing", "old", "5"});
  EXPECT_EQ(unreadable[1], "From: 0 years.");
  EXPECT_EQ(unreadable[2], "To: 0 years.");
}

TEST(GeologicTime, bars_span_the_unit_from_the_top_for_the_present) {
  const TBarSpan cenozoic = Geo_Time_Bar_Span(Cenozoic_Years, 300, 66E6, 0);
  EXPECT_EQ(cenozoic.top, 0);
  EXPECT_EQ(cenozoic.bottom, 300);
  const TBarSpan phanerozoic = Geo_Time_Bar_Span(Phanerozoic_Years, 539, 66E6, 0);
  EXPECT_EQ(phanerozoic.bottom, 66);
  const TBarSpan earth = Geo_Time_Bar_Span(Age_Of_Earth_Years, 4567, 66E6, 0);
  EXPECT_EQ(earth.bottom, 66);
  const TBarSpan precambrian = Geo_Time_Bar_Span(Age_Of_Earth_Years, 4567, 4.567E9, 5.388E8);
  EXPECT_EQ(precambrian.top, 539);
  EXPECT_EQ(precambrian.bottom, 4567);
}

// The shipped scale is the chart it names: the boundaries a geologist checks
// first, every unit inside the unit above it, siblings end to end from the
// oldest at the bottom, and the bars' spans those of the scale.
TEST(GeologicTime, the_shipped_scale_follows_the_chart_it_names) {
  const std::string file = (std::filesystem::path(std::getenv("OV_TABLES")) / "geo_time.txt").string();
  const std::vector<std::string> lines = Read_Text_File_Lines(file);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("International Chronostratigraphic Chart"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("v2023/09"), std::string::npos) << lines[1];
  const std::vector<TGeoTimeItem> items = Load_Geo_Time_File(file);
  std::map<std::string, std::pair<double, double>> spans;
  for (const TGeoTimeItem& item : items) spans[item.name] = {std::stod(item.older), std::stod(item.younger)};
  const std::pair<const char*, std::pair<double, double>> checked[] = {
      {"Cambrian Period", {538.8E6, 485.4E6}},   {"Quaternary Period", {2.58E6, 0}},
      {"Holocene Epoch", {11700, 0}},             {"Cretaceous Period", {145E6, 66E6}},
      {"Triassic Period", {251.902E6, 201.4E6}}, {"Devonian Period", {419.2E6, 358.9E6}},
      {"Archean Eon", {4031E6, 2500E6}}};
  for (const auto& [name, span] : checked) {
    ASSERT_TRUE(spans.count(name)) << name;
    EXPECT_DOUBLE_EQ(spans[name].first, span.first) << name;
    EXPECT_DOUBLE_EQ(spans[name].second, span.second) << name;
  }
  EXPECT_EQ(spans.count("Tertiary Period"), 0u);  // not a unit of the chart
  EXPECT_DOUBLE_EQ(spans["Phanerozoic Eon"].first, Phanerozoic_Years);
  EXPECT_DOUBLE_EQ(spans["Cenozoic Era"].first, Cenozoic_Years);
  EXPECT_DOUBLE_EQ(spans["Precambrian Time"].first, Age_Of_Earth_Years);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const double older = std::stod(items[k].older), younger = std::stod(items[k].younger);
    EXPECT_GT(older, younger) << items[k].name;
    // The parent: the nearest item before it one level up.
    for (std::size_t p = k; p-- > 0;)
      if (items[p].depth == items[k].depth - 1) {
        EXPECT_LE(older, std::stod(items[p].older)) << items[k].name;
        EXPECT_GE(younger, std::stod(items[p].younger)) << items[k].name;
        break;
      }
    // The next sibling is the older neighbour.
    for (std::size_t n = k + 1; n < items.size() && items[n].depth >= items[k].depth; ++n)
      if (items[n].depth == items[k].depth) {
        EXPECT_DOUBLE_EQ(std::stod(items[n].younger), older) << items[k].name << " / " << items[n].name;
        break;
      }
  }
  // The Late Cretaceous lists the Cretaceous's own events.
  EXPECT_TRUE(holds(Geo_Time_Description({3, "Late Cretaceous Epoch", "100500000", "66000000"}),
                    "- Extinction of dinosaurs."));
}

class GeoTimeTabletTest : public ov_test::SettingsTest {
 protected:
  void SetUp() override {
    // The time scale is the program's own table.
    const std::string shipped = std::getenv("OV_TABLES");
    SettingsTest::SetUp();
    DNA->Orvane_Tables_Folder = shipped;
  }
};

TEST_F(GeoTimeTabletTest, the_tablet_shows_the_shipped_scale_and_follows_the_keys) {
  TTabletGeoTime tablet;
  tablet.resize(800, 600);
  tablet.show();
  QApplication::processEvents();
  ASSERT_GT(tablet.Tree->topLevelItemCount(), 1);
  tablet.Expand_Button->click();
  QTreeWidgetItem* cenozoic = tablet.Tree->topLevelItem(0)->child(0);
  ASSERT_NE(cenozoic, nullptr);
  EXPECT_EQ(cenozoic->text(0), "Cenozoic Era");
  tablet.Tree->setCurrentItem(cenozoic);
  EXPECT_TRUE(tablet.Memo->toPlainText().contains("To: Present"));
  EXPECT_EQ(tablet.Cenozoic->height(), tablet.Cenozoic_Panel->height());
  EXPECT_GT(tablet.Phanerozoic->width(), 0);
  QTest::keyClick(tablet.Tree, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_TRUE(tablet.Memo->toPlainText().startsWith("Quaternary Period")) << tablet.Memo->toPlainText().toStdString();
  // A Precambrian unit hides the two younger bars.
  QTreeWidgetItem* precambrian = tablet.Tree->topLevelItem(1);
  tablet.Tree->setCurrentItem(precambrian);
  EXPECT_EQ(tablet.Phanerozoic->width(), 0);
  EXPECT_EQ(tablet.Cenozoic->width(), 0);
  EXPECT_TRUE(tablet.Memo->toPlainText().contains("- Iron formations."));
  tablet.close();
}

}  // namespace
