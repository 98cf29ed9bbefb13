// The production graph's option forms opened from the production menu's
// nodes: the graph options of one curve and the multi-graph layout, read
// back from the graph options file and the settings they store; and the
// option menus of the fracture diagrams.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../../options/ui/option_settings_fixture.h"
#include "commands/menu_tree.h"
#include "commands/special_menu_node.h"
#include "diagrams/graph_data.h"
#include "diagrams/ui/graph_options.h"
#include "platform/mem_ini_file.h"

namespace {

class GraphOptionsTest : public ov_test::OptionSettingsTest {
 protected:
  void SetUp() override {
    OptionSettingsTest::SetUp();
    Install_Graph_Option_Forms();
    ASSERT_TRUE(tree.load_menu("PRODUCTION", false));
  }
  void TearDown() override {
    Register_Special_Options_Form("GRAPHOPS", nullptr);
    Register_Special_Options_Form("MULTIGRAPH", nullptr);
    OptionSettingsTest::TearDown();
  }

  // The special node of the production menu whose field is given.
  TSpecialMenuNode* node(const std::string& special, const std::string& key) {
    for (TMenuNode* n : tree.Nodes())
      if (auto* s = dynamic_cast<TSpecialMenuNode*>(n); s && s->Section == special && s->Key == key) return s;
    ADD_FAILURE() << special << "(" << key << ") is not in the production menu";
    return nullptr;
  }

  std::filesystem::path graph_file() const { return project / "System" / "GraphOps.ini"; }

  TMenuTree tree;
};

TEST_F(GraphOptionsTest, a_curves_graph_options_are_saved_by_ok_and_left_alone_by_cancel) {
  TSpecialMenuNode* water = node("GRAPHOPS", "PRODUCTION_H2O");
  ASSERT_NE(water, nullptr);
  // Cancel after a change: nothing is written, not even the defaults.
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TGraphDat_Edit*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Frame->Y_Title->setText(QStringLiteral("Discarded"));
    dialog->Cancel_Button->click();
  });
  water->EditValue();
  EXPECT_FALSE(std::filesystem::exists(graph_file()));

  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* dialog = qobject_cast<TGraphDat_Edit*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Water Production Graph Options");
    TGraphDat_Edit_Frame& frame = *dialog->Frame;
    EXPECT_EQ(frame.Pages->currentIndex(), 0);
    EXPECT_EQ(frame.Pages->tabText(1), "Horizonal (X) Axis");
    // The flavour's own defaults reach the controls.
    EXPECT_EQ(frame.Y_Title->text(), "Daily Water Production");
    EXPECT_TRUE(frame.Symbol_Plot->isChecked());
    frame.Y_Title->setText(QStringLiteral("Water, m3/day"));
    frame.Y_Log->setChecked(true);
    frame.Y_Range_Manual_Max->setText(QStringLiteral("not a number"));
    frame.Aspect_Ratio->setValue(0.45);
    // A pop-up choice goes into the options at once.
    frame.X_Label_Angle->setCurrentIndex(2);
    emit frame.X_Label_Angle->activated(2);
    dialog->OK_Button->click();
  });
  water->EditValue();

  ASSERT_TRUE(std::filesystem::exists(graph_file()));
  TGraphDat stored("PRODUCTION_H2O");
  EXPECT_EQ(stored.Y_Title, "Water, m3/day");
  EXPECT_TRUE(stored.Y_Log);
  EXPECT_DOUBLE_EQ(stored.Aspect_Ratio, 0.45);
  EXPECT_EQ(stored.X_Label_Angle, Labels_Diagonal);
  // A bound that does not read as a number keeps the loaded one.
  EXPECT_DOUBLE_EQ(stored.Y_Range_Manual_Max, 100);
  // The whole section is written, and only the flavour edited.
  platform::TMemIniFile file(graph_file().string());
  EXPECT_TRUE(file.ValueExists("PRODUCTION_H2O", "Curve_Color"));
  EXPECT_TRUE(file.ValueExists("PRODUCTION_H2O", "Graph_Width"));
  EXPECT_FALSE(file.SectionExists("PRODUCTION_OIL"));
  // Graph options never go into command scripts.
  EXPECT_EQ(water->OCL_Command(), "");
}

TEST_F(GraphOptionsTest, the_multigraph_form_stores_its_layout_and_every_curve_on_either_button) {
  TSpecialMenuNode* multigraph = node("MULTIGRAPH", "");
  ASSERT_NE(multigraph, nullptr);
  // The user's own layout: no preset rewrites it.
  SetVarInt("PRODUCTION", "GRAPH_TYPE", 0);
  SetVarString("PRODUCTION", "LAYER02A", "Gas");
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* form = qobject_cast<TMultiGraph_Menu*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "MultiGraph Options");
    EXPECT_EQ(form->Main_Page_Control->tabText(0), "Composite Diagram Layout");
    ASSERT_EQ(form->Page_Control->count(), 10);
    EXPECT_EQ(form->Page_Control->tabText(8), "Water");
    EXPECT_EQ(form->Layers[1][0]->currentText(), "Gas");
    EXPECT_EQ(form->Layers[0][0]->currentText(), "-none-");
    EXPECT_EQ(form->Layers[0][0]->count(), 11);
    form->Layers[0][0]->setCurrentText(QStringLiteral("Cumulative Oil"));
    form->Layers[0][1]->setCurrentText(QStringLiteral("Oil"));
    form->Frames[0]->Y_Title->setText(QStringLiteral("Oil, bbl/day"));
    // Cancel keeps them too.
    form->Cancel_Button->click();
  });
  multigraph->EditValue();
  EXPECT_EQ(GetVarString("PRODUCTION", "LAYER01A", ""), "Cumulative Oil");
  EXPECT_EQ(GetVarString("PRODUCTION", "LAYER01B", ""), "Oil");
  EXPECT_EQ(GetVarString("PRODUCTION", "LAYER02A", ""), "Gas");
  EXPECT_EQ(GetVarString("PRODUCTION", "LAYER10B", ""), "-none-");
  EXPECT_EQ(TGraphDat("PRODUCTION_OIL").Y_Title, "Oil, bbl/day");
  platform::TMemIniFile file(graph_file().string());
  EXPECT_TRUE(file.SectionExists("PRODUCTION_CH2O"));

  // A preset type lays the stack out before the form shows it.
  SetVarInt("PRODUCTION", "GRAPH_TYPE", 17);
  ov_test::On_Next_Modal([](QWidget* modal) {
    auto* form = qobject_cast<TMultiGraph_Menu*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Layers[0][0]->currentText(), "Oil");
    EXPECT_EQ(form->Layers[0][1]->currentText(), "Gas");
    EXPECT_EQ(form->Layers[1][0]->currentText(), "-none-");
    form->OK_Button->click();
  });
  multigraph->EditValue();
  EXPECT_EQ(GetVarString("PRODUCTION", "LAYER02A", ""), "-none-");
}

// The option menus of the fracture diagrams carry the settings their
// commands read beyond the shared stereonet and rose options.
TEST_F(GraphOptionsTest, the_fracture_diagram_menus_edit_what_their_commands_read) {
  struct TCase {
    const char* menu;
    std::vector<std::pair<std::string, std::string>> variables;
  } cases[] = {
      {"LOGS2STEREONET", {{"LOGNET", "INCLUDE_SYMBOLS"}, {"LOGNET", "INCLUDE_LABELS"}, {"STEREO", "EQUAL_AREA"}}},
      {"STEREONET_MAP",
       {{"STEREONET_MAP", "MINIMUM_FRACTURES"}, {"STEREONET_MAP", "STEREONET_WIDTH"},
        {"STEREONET_MAP", "STEREONET_HEIGHT"}, {"MAP_BORDER", "PLOT_BORDER"}, {"LOGNET", "UNIFORM_SYMBOLS"}}},
      {"LOGS2ROSE", {{"ROSE", "FREQ_TYPE"}, {"ROSE", "CELL_WIDTH"}}},
      {"ROSE_MAP", {{"ROSE_MAP", "ROSE_WIDTH"}, {"ROSE_MAP", "ROSE_HEIGHT"}, {"MAP_BORDER", "PLOT_BORDER"}}},
  };
  for (const TCase& c : cases) {
    TMenuTree menu;
    ASSERT_TRUE(menu.load_menu(c.menu, true)) << c.menu;
    for (const auto& [section, key] : c.variables) {
      const std::vector<TMenuNode*> nodes = menu.Nodes();
      EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(),
                              [&](const TMenuNode* n) { return n->Section == section && n->Key == key; }))
          << c.menu << ": " << section << " " << key;
    }
  }
}

}  // namespace
