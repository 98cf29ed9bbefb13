#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "diagrams/classification_scattergram.h"
#include "diagrams/graph_templates.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

// A chart of that name on log axes (x 0.01 to 10, y 0.001 to 10) and two
// classes: "Low" below Zr/TiO2 0.1 and "High" above it, both for Nb/Y 0.01
// to 1, sharing the border at 0.1.
void write_templates(const fs::path& folder) {
  fs::create_directories(folder);
  const std::string dimensions =
      "<DIMENSIONS><XLOG>true</XLOG><YLOG>true</YLOG><XMIN>0.01</XMIN><XMAX>10</XMAX>"
      "<YMIN>0.001</YMIN><YMAX>10</YMAX></DIMENSIONS>";
  const auto vertex = [](const char* x, const char* y) {
    return std::string("<VERTEX><X>") + x + "</X><Y>" + y + "</Y></VERTEX>";
  };
  std::ofstream(folder / "graftypes.xml")
      << "<VGF><GRAPH NAME=\"Other\"><DIMENSIONS><XMIN>0</XMIN></DIMENSIONS><LINE/></GRAPH>"
      << "<GRAPH NAME=\"" << Volcanic_Rock_Classification << "\">" << dimensions
      << "<RECTANGLE><XMIN>0.01</XMIN><YMIN>0.001</YMIN><XMAX>10</XMAX><YMAX>10</YMAX></RECTANGLE>"
      << "<TEXT><X>0.1</X><Y>1</Y><CAPTION>Rhyolite</CAPTION></TEXT></GRAPH></VGF>";
  std::ofstream(folder / "polyclass.xml")
      << "<VGF><GRAPH NAME=\"" << Volcanic_Rock_Classification << "\">" << dimensions
      << "<POLYCLASS><ID>Low</ID>" << vertex("0.01", "0.001") << vertex("1", "0.001") << vertex("1", "0.1")
      << vertex("0.01", "0.1") << "</POLYCLASS>"
      << "<POLYCLASS><ID>High</ID>" << vertex("0.01", "0.1") << vertex("1", "0.1") << vertex("1", "10")
      << vertex("0.01", "10") << "</POLYCLASS></GRAPH></VGF>";
}

// Nb/Y in 2, Zr/TiO2 in 3, symbol in 4, class in 5.
void fill(TSuperGrid& sheet, const std::vector<std::vector<std::string>>& rows) {
  for (std::int32_t c = 2; c <= 5; ++c) sheet.Define_Column(c, "C" + std::to_string(c));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Add(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                std::string_view(rows[r][c]));
}

TScatclass_Options options(const fs::path& tables) {
  TScatclass_Options o;
  o.x_column = 2, o.y_column = 3, o.output_column = 5, o.symbol_column = 4;
  o.symbol = "7/255";
  o.symbol_size = 2;
  o.symbol_thickness = 3;
  o.show_polygons = true;
  o.tables_folder = tables.string();
  return o;
}

// The engine in this process, drawing through the program's plot surfaces.
class ClassificationScattergram : public ov_test::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    Install_Diagram_Surface_Maker();
  }
};

TEST_F(ClassificationScattergram, samples_land_at_their_logarithms_and_take_the_class_polygon_they_lie_in) {
  const fs::path tables = environment.root() / "Tables";
  write_templates(tables);
  TSuperGrid sheet(Generic_Personality);
  fill(sheet, {{"0.1", "0.01", "", ""},      // at (-1, -2): Low
               {"0.1", "1", "3/65280", ""},  // High
               {"0.1", "0.1", "", ""},       // on the shared border: no class
               {"5", "1", "", "kept"},       // outside both classes
               {"abc", "1", "", ""},         // no number: no place, no class
               {"0.1", "-1", "", ""},        // no logarithm
               {"", "1", "", ""},            // not a sample
               {"0.5", "0.002", "", ""}});   // switched off, still a sample
  sheet.Set_Row(sheet.Grid_Row_Of(8), false);

  TScatclass_Options o = options(tables);
  o.classify = true;
  o.connect_points = true;
  o.connection_ltype = LType{psSolid, 1, 777};
  o.uniform_symbols = false;
  TSpecialized_Scattergram tool(o);
  tool.SuperGrid = &sheet;
  ASSERT_TRUE(tool.Process());
  ASSERT_NE(tool.S2D, nullptr);

  const std::vector<std::string> classes = {"Low", "High", "", "kept", "", "", "", "Low"};
  for (std::size_t r = 0; r < classes.size(); ++r)
    EXPECT_EQ(sheet.Cells(5, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1)), classes[r]) << "row " << r + 1;
  EXPECT_EQ(tool.Classified, 3);

  // Symbols at (log10 x, log10 y), sized 2 % of the chart's diagonal (x -2
  // .. 1, y -3 .. 1); the row's own symbol, else 14 in black.
  const auto symbols = ov_test::All_Of<TSCSymbol>(*tool.S2D, TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 5u);
  const double expected[5][2] = {{-1, -2}, {-1, 0}, {-1, -1}, {std::log10(5.0), 0},
                                 {std::log10(0.5), std::log10(0.002)}};
  const double diagonal = 5;
  for (std::size_t n = 0; n < 5; ++n) {
    EXPECT_NEAR(symbols[n]->Vertices()[0].x, expected[n][0], 1E-9) << n;
    EXPECT_NEAR(symbols[n]->Vertices()[0].y, expected[n][1], 1E-9) << n;
  }
  EXPECT_EQ(symbols[1]->fLine.color, 65280u);
  EXPECT_EQ(symbols[0]->fLine.color, 0u);
  EXPECT_EQ(symbols[0]->fLine.width, 3);
  EXPECT_EQ(symbols[1]->fIndex, 3);
  EXPECT_EQ(symbols[0]->fIndex, 14);
  EXPECT_NEAR(symbols[0]->fWidth, 0.02 * diagonal, 1E-9);

  // The samples joined in row order, the class outlines and the chart.
  std::vector<const TSCPolyline*> joined;
  for (const TSCPolyline* line : ov_test::All_Of<TSCPolyline>(*tool.S2D, TSCKind::Polyline))
    if (line->fLineStyle.color == 777) joined.push_back(line);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0]->Count(), 5);
  EXPECT_EQ(ov_test::All_Of<TSCPolyfill>(*tool.S2D, TSCKind::Polyfill).size(), 2u);
  EXPECT_EQ(ov_test::All_Of<TSCBase>(*tool.S2D, TSCKind::Rectangle).size(), 1u);
}

TEST_F(ClassificationScattergram, classification_alone_makes_no_diagram_and_a_missing_template_is_told_apart) {
  const fs::path tables = environment.root() / "Tables";
  write_templates(tables);
  TSuperGrid sheet(Generic_Personality);
  fill(sheet, {{"0.02", "0.01"}, {"0.02", "5"}});
  TScatclass_Options o = options(tables);
  o.create_diagram = false;
  o.classify = true;
  TSpecialized_Scattergram tool(o);
  tool.SuperGrid = &sheet;
  tool.Process();
  EXPECT_EQ(tool.S2D, nullptr);
  EXPECT_EQ(sheet.Cells(5, sheet.Grid_Row_Of(1)), "Low");
  EXPECT_EQ(sheet.Cells(5, sheet.Grid_Row_Of(2)), "High");

  EXPECT_TRUE(Graph_Template_Installed((tables / "polyclass.xml").string(), Volcanic_Rock_Classification));
  EXPECT_FALSE(Graph_Template_Installed((tables / "polyclass.xml").string(), "Other"));
  EXPECT_FALSE(Graph_Template_Installed((tables / "none.xml").string(), Volcanic_Rock_Classification));
  // Why a template is missing names the file: a folder in the file's place
  // is said to be one (the XML parser would ask for an endless buffer).
  std::filesystem::create_directories(tables / "folder.xml");
  const struct {
    std::filesystem::path file;
    std::string template_name, reason;
  } missing[] = {
      {tables / "polyclass.xml", Volcanic_Rock_Classification, ""},
      {tables / "polyclass.xml", "Other", "has no graph of that name."},
      {tables / "none.xml", Volcanic_Rock_Classification, "could not be read: the file does not exist."},
      {tables / "folder.xml", Volcanic_Rock_Classification, "could not be read: it is a folder, not a file."},
  };
  for (const auto& c : missing) {
    const std::string said = Graph_Template_Missing(c.file.string(), c.template_name);
    if (c.reason.empty()) {
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_NE(said.find("\"" + c.file.string() + "\" " + c.reason), std::string::npos) << said;
  }
}

// The command from scripts, on the shipped tables and on tables that carry
// the template.
class ScatclassScript : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    TSuperGrid sheet(Generic_Personality);
    fill(sheet, {{"0.1", "0.01", "", "Name"}, {"0.5", "2", "", ""}, {"0.5", "0.1", "", ""}});
    sheet.XML_Save((site / "Rocks.ovDat").string(), false);
  }

  ov_test::batch_run run() {
    std::ofstream(site / "Run.ocl")
        << "DATASHEET: Rocks.ovDat\r\n"
           "DEFINE: SCATCLASS_1 X_COLUMN 2\r\nDEFINE: SCATCLASS_1 Y_COLUMN 3\r\nDEFINE: SCATCLASS_1 OUTPUT_COLUMN 6\r\n"
           "DEFINE: SCATCLASS CREATE_DIAGRAM Yes\r\nDEFINE: SCATCLASS CLASSIFY Yes\r\n"
           "DEFINE: SCATCLASS PLOT_SYMBOLS Yes\r\nDEFINE: SCATCLASS UNIFORM_SYMBOLS Yes\r\n"
           "DEFINE: GENERAL 2D_OUTPUT Chart.Ov2D\r\nEXECUTE: scatclass_1\r\n"
           "DEFINE: EXPORT_TXT REPORT_NAME Rocks.txt\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES No\r\n"
           "DEFINE: EXPORT_TXT DELIMITER 9\r\nEXECUTE: tv_2_txt\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  // The class column of each exported row.
  std::vector<std::string> classes() {
    std::ifstream in(site / "Rocks.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> fields;
      std::stringstream split(line);
      for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
      out.push_back(fields.size() > 4 ? fields[4] : "");
    }
    return out;
  }
};

TEST_F(ScatclassScript, classes_are_written_into_the_column_when_the_template_is_installed) {
  const fs::path tables = environment.root() / "Tables";
  fs::copy(std::getenv("OV_TABLES"), tables, fs::copy_options::recursive);
  write_templates(tables);
  environment.set("OV_TABLES", tables.string());
  const ov_test::batch_run result = run();
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::vector<std::string> got = classes();
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], "Low");
  EXPECT_EQ(got[1], "High");
  EXPECT_EQ(got[2], "");
  std::unique_ptr<TGPrime> chart = ov_test::Load_Plot(site / "Chart.Ov2D");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(ov_test::All_Of<TSCSymbol>(*chart, TSCKind::Symbol).size(), 3u);
}

TEST_F(ScatclassScript, without_the_template_the_command_says_it_is_not_installed) {
  // Tables whose polyclass.xml carries other graphs only.
  const fs::path tables = environment.root() / "Tables";
  fs::copy(std::getenv("OV_TABLES"), tables, fs::copy_options::recursive);
  std::ofstream(tables / "polyclass.xml", std::ios::trunc) << "<VGF><GRAPH NAME=\"Other\"/></VGF>";
  environment.set("OV_TABLES", tables.string());
  const ov_test::batch_run result = run();
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("The classification template \"Nb/Y vs Zr/TiO2 Volcanic Rock Classification\" is "
                               "not installed: the graph template file \"" + (tables / "polyclass.xml").string() +
                               "\" has no graph of that name."),
            std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(site / "Chart.Ov2D"));
}

// The shipped chart: the fields of Winchester and Floyd (1977) on Nb/Y
// against Zr/TiO2, both logarithmic.
TEST(ShippedVolcanicRockChart, every_field_holds_its_rock_and_no_two_fields_overlap) {
  const fs::path tables = std::getenv("OV_TABLES");
  graftype_object classes;
  classes.process_file((tables / "polyclass.xml").string(), Volcanic_Rock_Classification);
  ASSERT_EQ(classes.polyclasses, 11);
  EXPECT_TRUE(classes.x_logarithmic);
  EXPECT_TRUE(classes.y_logarithmic);
  // One composition well inside each field of the published diagram,
  // read off its figure: (Nb/Y, Zr/TiO2).
  const struct {
    double nb_y, zr_tio2;
    const char* rock;
  } rocks[] = {
      {0.1, 0.004, "Subalkaline Basalt"}, {0.1, 0.008, "Andesite/Basalt"},
      {0.15, 0.02, "Andesite"},           {0.2, 0.055, "Rhyodacite/Dacite"},
      {0.4, 0.2, "Rhyolite"},             {1, 0.8, "Comendite/Pantellerite"},
      {1.5, 0.05, "Trachyandesite"},      {1.4, 0.008, "Alkali Basalt"},
      {4.5, 0.02, "Basanite/Nephelinite"}, {3.5, 0.12, "Trachyte"},
      {4, 0.5, "Phonolite"},
      // Outside every field: far below the basalts, and at high Zr/TiO2 for
      // little Nb/Y.
      {1, 0.0011, ""},                    {0.02, 2, ""},
  };
  for (const auto& r : rocks)
    EXPECT_EQ(classes.point_in_polygon(xy_type{r.nb_y, r.zr_tio2}), r.rock) << r.nb_y << " " << r.zr_tio2;

  // The fields tile the chart: no point of a fine net over it lies in two.
  std::int32_t shared = 0, covered = 0;
  for (int i = 0; i < 120; ++i)
    for (int j = 0; j < 160; ++j) {
      const xy_type p{std::pow(10.0, -2 + 3 * (i + 0.5) / 120), std::pow(10.0, -3 + 4 * (j + 0.5) / 160)};
      int holders = 0;
      for (std::int32_t c = 0; c < classes.polyclasses; ++c)
        if (classes.polyclass[static_cast<std::size_t>(c)].list.inside(
                xy_type{std::log10(p.x), std::log10(p.y)}) == 1)
          ++holders;
      if (holders > 1) ++shared;
      if (holders > 0) ++covered;
    }
  EXPECT_EQ(shared, 0);
  EXPECT_GT(covered, 120 * 160 / 3);
}

TEST_F(ScatclassScript, the_shipped_chart_names_each_samples_rock_and_draws_it_at_its_logarithms) {
  // Two basalts, a rhyolite and a phonolite: Nb/Y and Zr/TiO2 of each.
  TSuperGrid sheet(Generic_Personality);
  fill(sheet, {{"0.1", "0.004"}, {"1.4", "0.008"}, {"0.4", "0.2"}, {"4", "0.5"}});
  sheet.XML_Save((site / "Rocks.ovDat").string(), false);
  const ov_test::batch_run result = run();
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::vector<std::string> got = classes();
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[0], "Subalkaline Basalt");
  EXPECT_EQ(got[1], "Alkali Basalt");
  EXPECT_EQ(got[2], "Rhyolite");
  EXPECT_EQ(got[3], "Phonolite");

  std::unique_ptr<TGPrime> chart = ov_test::Load_Plot(site / "Chart.Ov2D");
  ASSERT_NE(chart, nullptr);
  const auto symbols = ov_test::All_Of<TSCSymbol>(*chart, TSCKind::Symbol);
  ASSERT_EQ(symbols.size(), 4u);
  EXPECT_NEAR(symbols[0]->Vertices()[0].x, -1, 1E-9);
  EXPECT_NEAR(symbols[0]->Vertices()[0].y, std::log10(0.004), 1E-9);
  EXPECT_NEAR(symbols[3]->Vertices()[0].x, std::log10(4.0), 1E-9);
  // The chart's frame spans the decades 0.01 to 10 and 0.001 to 10, and its
  // eleven fields are outlined from the class polygons.
  const auto frames = ov_test::All_Of<TSCBase>(*chart, TSCKind::Rectangle);
  ASSERT_EQ(frames.size(), 1u);
  double x_min = 1E300, x_max = -1E300, y_min = 1E300, y_max = -1E300;
  for (std::int32_t v = 0; v < frames[0]->Count(); ++v) {
    x_min = std::min(x_min, frames[0]->Vertices()[v].x), x_max = std::max(x_max, frames[0]->Vertices()[v].x);
    y_min = std::min(y_min, frames[0]->Vertices()[v].y), y_max = std::max(y_max, frames[0]->Vertices()[v].y);
  }
  EXPECT_NEAR(x_min, -2, 1E-9);
  EXPECT_NEAR(x_max, 1, 1E-9);
  EXPECT_NEAR(y_min, -3, 1E-9);
  EXPECT_NEAR(y_max, 1, 1E-9);
  EXPECT_EQ(ov_test::All_Of<TSCPolyfill>(*chart, TSCKind::Polyfill).size(), 11u);
  std::vector<std::string> texts;
  for (const TScText* t : ov_test::All_Of<TScText>(*chart, TSCKind::Text)) texts.push_back(t->fText);
  for (const char* label : {"Phonolite", "Subalkaline Basalt", "Nb/Y", "0.001", "10"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

}  // namespace
