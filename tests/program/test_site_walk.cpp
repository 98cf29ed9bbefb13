// A site investigation walked through the running program's window by a
// new user, on a fresh account (its own HOME and XDG_RUNTIME_DIR): an AGS 4
// file of twelve holes imported through the AGS wizard; a section with strip
// logs hung at the holes; a hole's strip log printed to a PDF; a map gridded
// from a plain CSV of stations and printed to a PDF; a page with that map,
// a scale bar and a legend printed to a PDF. Each step checks what a
// professional looking at the window or the paper would see: the mapping
// the wizard proposes and what it says it imported, the logs' width, fill,
// labels and place, the ranges and exaggeration the forms show, the
// patterns on paper, the map's colour fill without seams, the scale bar's
// numbers and the legends whole; and that no routine step shows an error box
// with Halt. With OV_WALK_SCREENSHOTS naming a folder, the steps leave their
// pictures there.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_window.h"
#include "borehole_manager/ui/bm_frame.h"
#include "commands/menu_node.h"
#include "commands/menu_tree.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/db/db_query.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/outfo.h"
#include "datasheet/column_types.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "graphics_tables/pattern_list.h"
#include "import_export/ags/ui/ags_import_dialog.h"
#include "import_export/external_db/ui/ado_import_dialog.h"
#include "model_building/ui/section_location_frame.h"
#include "options/ui/output_info_frame.h"
#include "options/ui/project_dimensions_form.h"
#include "page_editor/page_legend.h"
#include "page_editor/page_scalebar.h"
#include "page_editor/page_scenaro.h"
#include "page_editor/ui/page_editor_window.h"
#include "page_editor/ui/page_legend_dialog.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_text.h"
#include "program/program_harness.h"
#include "program/walk_steps.h"
#include "support/pdf_pixels.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// Twelve holes 40 m apart along a line running east-north-east, ground from
// 34.5 to 50.5 m, each with made ground, sand and clay in GEOL (its
// stratigraphic unit in GEOL_GEOL, its legend code in GEOL_LEG).
struct TWalkHole {
  std::string name;
  double east, north, ground, depth, sand_top, clay_top;
};
std::vector<TWalkHole> Walk_Holes() {
  std::vector<TWalkHole> holes;
  const double grounds[] = {34.5, 36.0, 38.25, 40.0, 41.5, 43.0, 44.75, 46.0, 47.5, 49.0, 50.0, 50.5};
  for (int i = 0; i < 12; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "BH%02d", i + 1);
    holes.push_back({name, 1000.0 + 40 * i, 2000.0 + 12 * i, grounds[i], 15.0 + (i % 4), 1.5 + 0.1 * i,
                     6.0 + 0.25 * i});
  }
  return holes;
}

std::string Walk_Ags(const std::vector<TWalkHole>& holes) {
  auto fixed = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return std::string(text);
  };
  std::string ags =
      "\"GROUP\",\"PROJ\"\r\n\"HEADING\",\"PROJ_ID\",\"PROJ_NAME\"\r\n\"UNIT\",\"\",\"\"\r\n\"TYPE\",\"ID\",\"X\"\r\n"
      "\"DATA\",\"W1\",\"Riverside walk\"\r\n\r\n"
      "\"GROUP\",\"TRAN\"\r\n\"HEADING\",\"TRAN_ISNO\",\"TRAN_AGS\"\r\n\"UNIT\",\"\",\"\"\r\n\"TYPE\",\"X\",\"X\"\r\n"
      "\"DATA\",\"1\",\"4.1\"\r\n\r\n"
      "\"GROUP\",\"ABBR\"\r\n\"HEADING\",\"ABBR_HDNG\",\"ABBR_CODE\",\"ABBR_DESC\"\r\n\"UNIT\",\"\",\"\",\"\"\r\n"
      "\"TYPE\",\"X\",\"X\",\"X\"\r\n\"DATA\",\"GEOL_LEG\",\"MG\",\"Made ground\"\r\n"
      "\"DATA\",\"GEOL_LEG\",\"SA\",\"Sand\"\r\n\"DATA\",\"GEOL_LEG\",\"CL\",\"Clay\"\r\n\r\n"
      "\"GROUP\",\"LOCA\"\r\n\"HEADING\",\"LOCA_ID\",\"LOCA_NATE\",\"LOCA_NATN\",\"LOCA_GL\",\"LOCA_FDEP\"\r\n"
      "\"UNIT\",\"\",\"m\",\"m\",\"m\",\"m\"\r\n\"TYPE\",\"ID\",\"2DP\",\"2DP\",\"2DP\",\"2DP\"\r\n";
  for (const TWalkHole& h : holes)
    ags += "\"DATA\",\"" + h.name + "\",\"" + fixed(h.east) + "\",\"" + fixed(h.north) + "\",\"" + fixed(h.ground) +
           "\",\"" + fixed(h.depth) + "\"\r\n";
  ags += "\r\n\"GROUP\",\"GEOL\"\r\n\"HEADING\",\"LOCA_ID\",\"GEOL_TOP\",\"GEOL_BASE\",\"GEOL_DESC\",\"GEOL_LEG\","
         "\"GEOL_GEOL\"\r\n\"UNIT\",\"\",\"m\",\"m\",\"\",\"\",\"\"\r\n\"TYPE\",\"ID\",\"2DP\",\"2DP\",\"X\",\"PA\",\"X\"\r\n";
  for (const TWalkHole& h : holes) {
    const auto layer = [&](double top, double base, const char* description, const char* code, const char* unit) {
      ags += "\"DATA\",\"" + h.name + "\",\"" + fixed(top) + "\",\"" + fixed(base) + "\",\"" + description +
             "\",\"" + code + "\",\"" + unit + "\"\r\n";
    };
    layer(0, h.sand_top, "Made ground", "MG", "MADE");
    layer(h.sand_top, h.clay_top, "Medium dense sand", "SA", "ALLUVIUM");
    layer(h.clay_top, h.depth, "Firm clay", "CL", "CLAY");
  }
  return ags;
}

// The words of a PDF, as one set of texts.
std::set<std::string> Word_Texts(const std::vector<TPdfWord>& words) {
  std::set<std::string> texts;
  for (const TPdfWord& w : words) texts.insert(w.text.toStdString());
  return texts;
}

class SiteWalk : public OpenWindowTest {
 protected:
  // Keeps a copy of a printed file with the pictures.
  static void keep(const fs::path& file) {
    const char* folder = std::getenv("OV_WALK_SCREENSHOTS");
    if (folder && fs::exists(file))
      fs::copy_file(file, fs::path(folder) / file.filename(), fs::copy_options::overwrite_existing);
  }

  // What the windows showed so far, for a failure's message.
  std::string seen_so_far() const {
    std::string told;
    for (const TSeenDialog& seen : dialogs.seen())
      told += "\n[" + seen.title.toStdString() + "] " + seen.text.left(300).toStdString();
    return told;
  }

  // Answers the next options form with Execute.
  void execute_next_form() {
    dialogs.expect([](QWidget* dialog) {
      auto* form = qobject_cast<TSuperMenuForm*>(dialog);
      if (!form) return false;
      form->process_action_Execute();
      return true;
    });
  }

  // The project dimensions dialog that a Yes to "update the project
  // dimensions" opens: the scan its button starts, then OK.
  void scan_in_dimensions_dialog(bool boreholes) {
    dialogs.expect([boreholes](QWidget* dialog) {
      auto* form = qobject_cast<TProjectDimensionsForm*>(dialog);
      if (!form) return false;
      QPushButton* scan = boreholes ? form->OutputInfoFrame->Scan_Boreholes_Button
                                    : form->OutputInfoFrame->Scan_Datasheet_Button;
      EXPECT_TRUE(scan->isEnabled());
      scan->click();
      form->OkButton->click();
      return true;
    });
    execute_next_form();
  }

  void close_form(TSuperMenuForm& form) {
    dialogs.click("Do you want to save changes", "No");
    form.close();
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); })) << "no save question";
    QApplication::processEvents();
  }

  void dimensions_panel_keeps_its_rows();
  void import_site(const std::vector<TWalkHole>& holes);
  void section_with_hung_logs(const std::vector<TWalkHole>& holes);
  void strip_log_to_pdf(const std::string& hole);
  TSuperMenuForm* map_from_plain_csv();
  void page_with_map_scale_bar_and_legend(TSC2DFrame& map);
};

// The AGS 4 file through File > Import > AGS of the Borehole Manager: the
// wizard proposes the mapping of LOCA and of GEOL (on the Lithology and the
// Stratigraphy page) from the headings the dictionary knows, each import
// says what went in, and the borehole list counts the new holes while the
// wizard is still open.
void SiteWalk::import_site(const std::vector<TWalkHole>& holes) {
  main->Change_Page(BM_Page_Index);
  QApplication::processEvents();
  auto* manager = main->BM ? qobject_cast<TBM*>(main->BM->Widget()) : nullptr;
  ASSERT_NE(manager, nullptr);
  const fs::path ags = project / "riverside.ags";
  ov_test::write_file(ags, Walk_Ags(holes));
  std::string counter_while_open;
  std::map<std::string, std::string> location, lithology, stratigraphy;
  dialogs.expect([&](QWidget* window) {
    auto* wizard = qobject_cast<TdlgImportAgs*>(window);
    if (!wizard) return false;
    wizard->Open_File(ags.string());
    const auto mapped = [](const TImportTable& importer, std::initializer_list<const char*> fields) {
      std::map<std::string, std::string> found;
      for (const char* field : fields) found[field] = importer.Mapped(field);
      return found;
    };
    wizard->Go_To_Page(2);
    wizard->Frame(2)->Choose_Group("LOCA");
    location = mapped(wizard->Frame(2)->Page().Importer(),
                      {"Borehole Name", "Easting", "Northing", "Elevation", "Total Depth"});
    wizard->btnImport->click();
    QApplication::processEvents();
    counter_while_open = manager->lblBoreholeCounter->text().toStdString();
    wizard->Go_To_Page(9);
    wizard->Frame(9)->Choose_Group("GEOL");
    lithology = mapped(wizard->Frame(9)->Page().Importer(), {"Borehole Reference", "Top Depth", "Base Depth",
                                                             "Lithology"});
    wizard->btnImport->click();
    wizard->Go_To_Page(13);
    wizard->Frame(13)->Choose_Group("GEOL");
    stratigraphy = mapped(wizard->Frame(13)->Page().Importer(), {"Borehole Reference", "Top Depth", "Base Depth"});
    wizard->btnImport->click();
    Save_Walk_Picture(*wizard, "walk_ags_wizard.png");
    wizard->btnClose->click();
    return true;
  });
  dialogs.click("12 rows of LOCA were imported into Location.", "OK");
  dialogs.click("36 rows of GEOL were imported into Lithology.", "OK");
  dialogs.click("36 rows of GEOL were imported into Stratigraphy.", "OK");
  dialogs.click("update the project dimensions", "Yes");
  scan_in_dimensions_dialog(true);
  QAction* item = command_action(ags_2_bm_command);
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 120000)) << seen_so_far();

  EXPECT_EQ(location, (std::map<std::string, std::string>{{"Borehole Name", "LOCA_ID"},
                                                          {"Easting", "LOCA_NATE"},
                                                          {"Northing", "LOCA_NATN"},
                                                          {"Elevation", "LOCA_GL"},
                                                          {"Total Depth", "LOCA_FDEP"}}));
  EXPECT_EQ(lithology, (std::map<std::string, std::string>{{"Borehole Reference", "LOCA_ID"},
                                                           {"Top Depth", "GEOL_TOP"},
                                                           {"Base Depth", "GEOL_BASE"},
                                                           {"Lithology", "GEOL_LEG"}}));
  EXPECT_EQ(stratigraphy, (std::map<std::string, std::string>{
                              {"Borehole Reference", "LOCA_ID"}, {"Top Depth", "GEOL_TOP"}, {"Base Depth", "GEOL_BASE"}}));
  EXPECT_EQ(counter_while_open, "12 boreholes (12 Enabled)");
  EXPECT_EQ(manager->lblBoreholeCounter->text().toStdString(), "12 boreholes (12 Enabled)");
  // The scan took the holes: the collars and their bottoms inside.
  EXPECT_LE(Outfo->X_Min, 1000);
  EXPECT_GE(Outfo->X_Max, 1440);
  EXPECT_LE(Outfo->Z_Min, 50.5 - 18);
  EXPECT_GE(Outfo->Z_Max, 50.5);
}

// Stratigraphy > Section through the twelve holes with "Strip Logs" ticked
// at a vertical exaggeration of 4, as a user clicks the traverse on the
// location map. The form shows the project's elevations; the viewer the
// exaggeration applied; the hung logs are filled, wide enough and labelled
// to be read at the fitted view, and none hangs past the section's end; the
// panels carry their elevation axis and hole labels as the defaults give.
void SiteWalk::section_with_hung_logs(const std::vector<TWalkHole>& holes) {
  QAction* action = command_action(strat_section_command);
  ASSERT_NE(action, nullptr);
  action->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = Shown_Options_Form();
  ASSERT_NE(form, nullptr);
  form->resize(1500, 900);
  // The vertical dimensions name the project's range ("Project
  // Elevations" and the elevations under it), not 0.0 / 100.0.
  const QString low = QString::number(Outfo->Z_Min, 'f', 1), high = QString::number(Outfo->Z_Max, 'f', 1);
  QString vertical;
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Section == "PROFILE_OPTIONS" &&
        ((node->Key == "DIMENSION_METHOD" && QString::fromStdString(node->Caption).contains("Project")) ||
         node->Key == "MINIMUM_ELEVATION" || node->Key == "MAXIMUM_ELEVATION"))
      for (int column = 0; column < form->TreeFrame->Model->columnCount(); ++column)
        vertical += form->TreeFrame->Model->data(form->TreeFrame->Model->Index_Of(node, column), Qt::DisplayRole)
                        .toString() +
                    " | ";
  EXPECT_TRUE(vertical.contains(low) && vertical.contains(high))
      << "\"" << vertical.toStdString() << "\" for the project's " << low.toStdString() << " to " << high.toStdString();
  // The user ticks Strip Logs and sets the exaggeration; the annotation is
  // as the form proposes it.
  SetVarBool("ADD_2D_LOGS", "PLOT_LOGS", true);
  SetVarBool("PROFILE_MAP", "INCLUDE", false);
  SetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", 4);
  auto* traverse = form->LocationSheet->findChild<TSectionLocationFrame*>();
  ASSERT_NE(traverse, nullptr);
  form->PageControl->setCurrentWidget(form->LocationSheet);
  QApplication::processEvents();
  traverse->SnapCb->setChecked(false);
  traverse->ClearAction->trigger();
  for (const TWalkHole& h : holes)
    QTest::mouseClick(traverse->MapImage, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::lround(traverse->x_local(h.east))),
                             static_cast<int>(std::lround(traverse->y_local(h.north)))));
  ASSERT_EQ(traverse->points.size(), holes.size());
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 60000));
  QApplication::processEvents();
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* viewer = form->Scenaro2DSheet1->findChild<TSC2DFrame*>();
  ASSERT_NE(viewer, nullptr);
  viewer->Best_Fit_Command();
  QApplication::processEvents();
  Save_Walk_Picture(*form, "walk_section_with_logs.png");
  auto* exaggeration = viewer->findChild<QLabel*>(QStringLiteral("VEPanel"));
  ASSERT_NE(exaggeration, nullptr);
  EXPECT_EQ(exaggeration->text(), QStringLiteral("VE: 4.00"));

  // The section's end A' lies at the traverse's length.
  double length = 0;
  for (std::size_t i = 1; i < traverse->points.size(); ++i)
    length += std::hypot(traverse->points[i].x - traverse->points[i - 1].x,
                         traverse->points[i].y - traverse->points[i - 1].y);
  const int end = viewer->X_To_Screen(length);
  // Per hung log: the screen box of its fills and the height of its texts.
  struct TLogSeen {
    int left = 1 << 30, right = -(1 << 30);
    int fills = 0;
    int tallest_text = 0;
  };
  std::map<std::string, TLogSeen> logs;
  // The screen height of the tallest text that names each hole, in any layer.
  std::map<std::string, int> labels;
  std::map<std::string, int> axis_numbers;
  for (TSCBase* item : viewer->OrvList->Items()) {
    const std::string layer = item->LayerName();
    const Rectangle_Type& b = item->fBounds;
    if (item->Kind() == TSCKind::Text) {
      int& height = labels[static_cast<TScText*>(item)->fText];
      height = std::max(height, viewer->Y_To_Screen(b.Y_Min) - viewer->Y_To_Screen(b.Y_Max));
    }
    if (layer.rfind("Log", 0) == 0) {
      TLogSeen& seen = logs[layer];
      if (item->Kind() == TSCKind::Polyfill) {
        ++seen.fills;
        seen.left = std::min(seen.left, viewer->X_To_Screen(b.X_Min));
        seen.right = std::max(seen.right, viewer->X_To_Screen(b.X_Max));
      }
      if (item->Kind() == TSCKind::Text)
        seen.tallest_text = std::max(seen.tallest_text, viewer->Y_To_Screen(b.Y_Min) - viewer->Y_To_Screen(b.Y_Max));
      continue;
    }
    // An elevation axis is a scale bar that draws its own numbers: those
    // at its label interval within the project's Z range.
    if (item->Kind() != TSCKind::Scalebar || layer.find("Elevation Bar") == std::string::npos) continue;
    axis_numbers[layer] += Axis_Numbers_Within(*static_cast<const TSCScalebar*>(item), Outfo->Z_Min, Outfo->Z_Max);
  }
  EXPECT_EQ(logs.size(), holes.size()) << "a hung log at each hole";
  const int image_width = viewer->Image1.width();
  int rightmost = -(1 << 30);
  for (const auto& [layer, seen] : logs) {
    EXPECT_GT(seen.fills, 0) << layer << " is not filled";
    // Twelve logs share the width: each is still several characters wide.
    EXPECT_GE(seen.right - seen.left, image_width / 60) << layer << " is " << seen.right - seen.left << " pixels wide";
    EXPECT_GE(seen.tallest_text, 7) << layer << "'s text is " << seen.tallest_text << " pixels high";
    rightmost = std::max(rightmost, seen.right);
  }
  EXPECT_LE(rightmost, end + 1) << "the last log hangs past the section's end A'";
  for (const TWalkHole& h : holes)
    EXPECT_GE(labels[h.name], 7) << "no label for " << h.name << " that can be read at the fitted view";
  for (const char* side : {"Annotation.Left Elevation Bar", "Annotation.Right Elevation Bar"})
    EXPECT_GE(axis_numbers[side], 3) << side << " carries " << axis_numbers[side] << " numbers in the project's range";
  close_form(*form);
  // The form reads its rows when it opens (the walk set the exaggeration
  // in the store under the open form): opened again, it shows the
  // exaggeration the section was drawn with.
  action->trigger();
  QApplication::processEvents();
  form = Shown_Options_Form();
  ASSERT_NE(form, nullptr);
  QString shown_exaggeration;
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Section == "PROFILE_OPTIONS" && node->Key == "VERTICAL_EXAGGERATION")
      shown_exaggeration = form->TreeFrame->Model->data(form->TreeFrame->Model->Index_Of(node, 1), Qt::DisplayRole)
                               .toString();
  EXPECT_EQ(shown_exaggeration.toStdString(), "4.0");
  form->close();
  QApplication::processEvents();
}

// The first hole's strip log from the Borehole Logs menu, its sand drawn
// with a pattern over its yellow, printed to a PDF: the print starts from the
// viewer's pattern sizing and the paper shows the pattern the screen shows.
void SiteWalk::strip_log_to_pdf(const std::string& hole) {
  const char* data = std::getenv("OV_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const fs::path patterns = fs::path(data) / ".." / ".." / "tables" / "Toolvane.OvPat";
  ASSERT_TRUE(fs::exists(patterns));
  SetVarString("SYS", "PATTERN_TABLE", fs::canonical(patterns).string());
  Free_Global_Pattern_List();
  // The user gives the imported sand its colour and pattern in the
  // lithology types.
  dm->ADOConnection1.Execute("UPDATE [LithType] SET [Background] = 65535, [Foreground] = 0, [PatternTypeId] = 3, "
                             "[PatternSize] = 0.5, [PatternThick] = 1, [FillPercent] = 100 WHERE [Name] = 'Sand'");
  dm->ADOConnection1.Execute("UPDATE [LithType] SET [Background] = 12632256, [PatternTypeId] = 0 WHERE [Name] <> 'Sand'");
  dm->OpenDatabase();
  std::string types;
  {
    TDbQuery names(dm->ADOConnection1);
    names.SetSQL("SELECT [Name] FROM [LithType] ORDER BY 1");
    for (names.Open(); !names.Eof(); names.Next()) types += names.Fields(0).AsString() + " ";
  }
  TSuperMenuForm* form = Draw_Single_Log(*main, dialogs, hole);
  ASSERT_NE(form, nullptr);
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  QApplication::processEvents();
  Save_Walk_Picture(*form, "walk_strip_log.png");
  EXPECT_GT(Pattern_Share(viewer->Image1), 0.1) << "the viewer shows the sand's pattern; types " << types;
  const fs::path pdf = account.home() / (hole + ".pdf");
  bool dynamic_sizing = false;
  Print_Viewer_To_Pdf(*viewer, dialogs, pdf, &dynamic_sizing);
  EXPECT_TRUE(dynamic_sizing) << "the print starts from the viewer's pattern sizing, not Fixed (Manual) 0.0 x 0.0";
  ASSERT_TRUE(fs::exists(pdf));
  keep(pdf);
  const QImage paper = Render_Pdf(pdf, 100);
  ASSERT_FALSE(paper.isNull());
  EXPECT_GT(Pattern_Share(paper), 0.04) << "the PDF shows the sand's pattern too";
  // The log's hole name is on the paper.
  EXPECT_TRUE(Word_Texts(Pdf_Words(pdf)).count(hole)) << "no " << hole << " on the printed log";
  close_form(*form);
}

// A plain CSV of 302 stations in the (now UTM) project, through File >
// Import > CSV of the datasheet: no "Units Must Be Specified" on the way, the
// offered dimension update scans the sheet, the pickers propose the titled
// columns, the scan keeps the 5 % margin and the 20 nodes asked, and the
// grid-based map is drawn. Its form, showing the map.
TSuperMenuForm* SiteWalk::map_from_plain_csv() {
  main->Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  const std::vector<std::string> scan_columns = Import_Plain_Stations_Csv(*main, dialogs, project / "stations.csv");
  for (const TSeenDialog& seen : dialogs.seen())
    EXPECT_FALSE(seen.text.contains("Units Must Be Specified")) << seen.text.toStdString();
  EXPECT_EQ(scan_columns, (std::vector<std::string>{"Easting", "Northing", "Elevation"}));
  EXPECT_NEAR(Outfo->Z_Min, 385.9, 1E-6);
  EXPECT_NEAR(Outfo->Z_Max, 498.1, 1E-6);
  EXPECT_EQ(Outfo->z_nodes, 20);

  QAction* item = Find_Pulldown_Command(*main, gridmap_command);
  if (!item) {
    ADD_FAILURE() << "no grid-based map item";
    return nullptr;
  }
  item->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = Shown_Options_Form();
  if (!form) {
    ADD_FAILURE() << "no grid-based map form";
    return nullptr;
  }
  form->resize(1500, 900);
  const std::vector<std::string> map_columns = Proposed_Columns(*form);
  EXPECT_TRUE(map_columns.size() >= 3 && std::vector<std::string>(map_columns.begin(), map_columns.begin() + 3) ==
                                             (std::vector<std::string>{"Easting", "Northing", "Elevation"}));
  // The map with its colour legend, as the user ticks it.
  bool legend_ticked = false;
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes()) {
    if (node->Caption == "Grid Based On Output Dimensions") form->TreeFrame->Tree_Model().Set_Checked(*node, true);
    if (node->Section == "2D_COLOR_LEGEND" && node->Key == "ACTIVE") {
      form->TreeFrame->Tree_Model().Set_Checked(*node, true);
      legend_ticked = true;
    }
  }
  EXPECT_TRUE(legend_ticked) << "the map's form has no Color Legend";
  // The intervals the user types: contours 5, labels 10, colours 5.
  const std::pair<std::string, std::string> contour{"CONTOURS", "CONTOUR_INTERVAL"},
      label{"CONTOURS", "LABELING_INTERVAL"}, colour{"COLORFILL", "CONTOUR_INTERVAL"};
  const auto node_of = [form](const std::pair<std::string, std::string>& key) -> TMenuNode* {
    for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
      if (node->Section == key.first && node->Key == key.second) return node;
    return nullptr;
  };
  for (const auto& [key, typed] : {std::pair{contour, "5"}, std::pair{label, "10"}, std::pair{colour, "5"}}) {
    TMenuNode* node = node_of(key);
    if (!node) {
      ADD_FAILURE() << "no " << key.first << " " << key.second << " in the map's form";
      continue;
    }
    EXPECT_TRUE(node->Accept_Edit(typed)) << node->ErrMsg;
  }
  // The stations posted with their labels.
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Section == "RADLAB" && node->Key == "PLOT_LABELS") form->TreeFrame->Tree_Model().Set_Checked(*node, true);
  form->process_action_Execute();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 60000)) << seen_so_far();
  if (!form->Tab_Shown(form->Scenaro2DSheet1)) {
    ADD_FAILURE() << "the map is not shown";
    return nullptr;
  }
  // What the form shows is what the map used: the colour interval the
  // legend steps by.
  auto* map = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  if (!map) {
    ADD_FAILURE() << "no map viewer";
    return nullptr;
  }
  const auto shown_value = [&](const std::pair<std::string, std::string>& key) {
    TMenuNode* node = node_of(key);
    return node ? QString::fromStdString(node->AsString()).toDouble() : -1;
  };
  const auto smallest_step = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    double step = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
      if (values[i] - values[i - 1] > 1E-9 && (step == 0 || values[i] - values[i - 1] < step))
        step = values[i] - values[i - 1];
    return step;
  };
  std::vector<double> legend_values;
  for (TSCBase* item : map->OrvList->Items())
    if (item->Kind() == TSCKind::ColorLegend)
      for (const std::string& text : static_cast<TSCColorLegend*>(item)->Labels())
        legend_values.push_back(QString::fromStdString(text).remove(',').toDouble());
  // The posted labels stay inside the map's frame: the project's area, on
  // which the map is gridded.
  const Rectangle_Type area{Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max};
  std::vector<const TSCBase*> posted;
  for (TSCBase* item : map->OrvList->Items())
    if (item->Kind() == TSCKind::Text && item->LayerName() == "Points") posted.push_back(item);
  EXPECT_GT(posted.size(), 200u) << "the stations' labels are not posted";
  const double slack = (area.X_Max - area.X_Min) * 1E-6;
  int outside = 0;
  std::string first_outside;
  for (const TSCBase* label : posted) {
    const Rectangle_Type& b = label->fBounds;
    if (b.X_Min < area.X_Min - slack || b.X_Max > area.X_Max + slack || b.Y_Min < area.Y_Min - slack ||
        b.Y_Max > area.Y_Max + slack) {
      if (outside++ == 0) first_outside = static_cast<const TScText*>(label)->fText;
    }
  }
  EXPECT_EQ(outside, 0) << outside << " posted labels spill over the map's frame, \"" << first_outside << "\" first";
  EXPECT_DOUBLE_EQ(shown_value(colour), smallest_step(legend_values))
      << "the form shows a colour interval of " << shown_value(colour) << ", the legend steps by "
      << smallest_step(legend_values);
  Save_Walk_Picture(*form, "walk_plain_csv_map.png");
  return form;
}

// The map placed on a page from its viewer (Export to the page editor), at
// 1:10,000; a scale bar drawn with its tool under it, at intervals of 500 and
// 100; the map's legend drawn with the colour legend tool from the plot on
// the page; the page printed to a PDF. The paper shows the bar's numbers,
// the map's own legend whole and the placed legend's entries.
void SiteWalk::page_with_map_scale_bar_and_legend(TSC2DFrame& map) {
  // The map's own legend, which the page must show whole.
  const TSCBase* map_legend = nullptr;
  for (TSCBase* item : map.OrvList->Items())
    if (item->Kind() == TSCKind::ColorLegend) map_legend = item;
  std::set<std::string> layers;
  for (TSCBase* item : map.OrvList->Items()) layers.insert(item->LayerName());
  std::string layer_names;
  for (const std::string& layer : layers) layer_names += "\"" + layer + "\" ";
  ASSERT_NE(map_legend, nullptr) << "the map has no legend of its own; layers " << layer_names;

  QApplication::setDoubleClickInterval(1);
  // The map is saved first, as the export asks.
  dialogs.choose_file(project / "Walk_Map.Ov2D");
  map.Export_Page_Editor();
  page_editor::TOVReportFrm* editor = nullptr;
  ASSERT_TRUE(Wait_Until([&editor] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<page_editor::TOVReportFrm*>(widget); window && window->isVisible())
        editor = window;
    return editor != nullptr;
  }));
  editor->resize(1400, 1000);
  ASSERT_EQ(editor->Page->GObjects.Count(), 1);
  auto* placed = dynamic_cast<page_editor::TOVScenaro*>(editor->Page->GObjects[0]);
  ASSERT_NE(placed, nullptr);
  // 1:10,000 in metres: 254 m to the inch.
  placed->FAutoScale = false;
  placed->FXScale = placed->FYScale = 254;
  editor->Repaint();
  QApplication::processEvents();
  const TRect frame = placed->FBoundRect;
  // The plot's part the page shows: its extent, and the frame's width and
  // height at 1:10,000 about the plot's centre. The map's legend lies
  // inside both.
  const Rectangle_Type& shown = placed->FOrvHeader;
  const Rectangle_Type& key = map_legend->fBounds;
  const double cx = (shown.X_Min + shown.X_Max) / 2, cy = (shown.Y_Min + shown.Y_Max) / 2;
  const double half_w = (frame.Right - frame.Left) / 100.0 * 254 / 2, half_h = (frame.Bottom - frame.Top) / 100.0 * 254 / 2;
  EXPECT_TRUE(key.X_Min >= shown.X_Min - 1E-6 && key.X_Max <= shown.X_Max + 1E-6 && key.Y_Min >= shown.Y_Min - 1E-6 &&
              key.Y_Max <= shown.Y_Max + 1E-6)
      << "the map's legend (" << key.X_Min << ", " << key.Y_Min << ") - (" << key.X_Max << ", " << key.Y_Max
      << ") reaches outside the placed plot's extent (" << shown.X_Min << ", " << shown.Y_Min << ") - (" << shown.X_Max
      << ", " << shown.Y_Max << ")";
  // Within 2 % of the frame: the frame's line and the plot's placement
  // round to a page unit; a legend cut off loses far more.
  const double give = 0.02 * half_w;
  EXPECT_TRUE(key.X_Min >= cx - half_w - give && key.X_Max <= cx + half_w + give && key.Y_Min >= cy - half_h - give &&
              key.Y_Max <= cy + half_h + give)
      << "the map's legend (" << key.X_Min << ", " << key.Y_Min << ") - (" << key.X_Max << ", " << key.Y_Max
      << ") is cut by the frame, which shows (" << cx - half_w << ", " << cy - half_h << ") - (" << cx + half_w << ", "
      << cy + half_h << ") at 1:10,000";

  // The page counts hundredths of an inch; the surface shows them at 96
  // pixels to the inch.
  const auto surface_point = [](int page_x, int page_y) { return QPoint(page_x * 96 / 100, page_y * 96 / 100); };
  const auto drag = [editor](QPoint from, QPoint to) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    editor->Surface_Press(from, Qt::LeftButton, Qt::NoModifier);
    editor->Surface_Move((from + to) / 2, Qt::LeftButton, Qt::NoModifier);
    editor->Surface_Move(to, Qt::LeftButton, Qt::NoModifier);
    editor->Surface_Release(to, Qt::NoModifier);
  };
  editor->ActionClick(page_editor::maDrawScaleBarStart);
  drag(surface_point(frame.Left, frame.Bottom + 30), surface_point(frame.Left + 450, frame.Bottom + 90));
  ASSERT_EQ(editor->Page->GObjects.Count(), 2);
  auto* bar = dynamic_cast<page_editor::TOVScaleBar*>(editor->Page->GObjects[1]);
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->FScaler, 254, 1E-9) << "the bar takes the map's scale";
  bar->FMajorInterval = 500;
  bar->FMinorInterval = 100;

  // The colour legend tool offers the legend of the plot on the page.
  bool plot_offered = false;
  dialogs.expect([&plot_offered](QWidget* dialog) {
    auto* legend = qobject_cast<page_editor::TLegendDlg*>(dialog);
    if (!legend) return false;
    for (int i = 0; i < legend->SourceCmb->count(); ++i) {
      const QString source = legend->SourceCmb->itemText(i);
      if (source.contains("plot", Qt::CaseInsensitive) || source.contains("map", Qt::CaseInsensitive) ||
          source.contains(".Ov2D", Qt::CaseInsensitive)) {
        legend->SourceCmb->setCurrentIndex(i);
        plot_offered = true;
        break;
      }
    }
    // The dialog applies as it goes and ends with "Close".
    bool closed = Click_Button(legend, "Close");
    EXPECT_TRUE(closed) << "the colour legend dialog has no Close button";
    if (!closed) legend->reject();
    return true;
  });
  editor->ActionClick(page_editor::maDrawColorLegendStart);
  drag(surface_point(frame.Left + 500, frame.Bottom + 30), surface_point(frame.Left + 700, frame.Bottom + 280));
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(plot_offered) << "the colour legend tool offers no legend of the plot on the page";
  page_editor::TOVColorLegend* legend = nullptr;
  for (int i = 0; i < editor->Page->GObjects.Count(); ++i)
    if (auto* found = dynamic_cast<page_editor::TOVColorLegend*>(editor->Page->GObjects[i])) legend = found;
  std::vector<std::string> legend_entries;
  if (legend)
    for (const auto& line : legend->FObjList) legend_entries.push_back(line.Text);
  EXPECT_FALSE(legend_entries.empty()) << "no legend of the map was placed";
  editor->Repaint();
  Save_Walk_Picture(*editor, "walk_page.png");

  const fs::path pdf = account.home() / "page.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(editor->Print_On(printer));
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(fs::exists(pdf));
  keep(pdf);
  const std::set<std::string> words = Word_Texts(Pdf_Words(pdf));
  for (const char* number : {"0", "500", "1000"}) EXPECT_TRUE(words.count(number)) << "no " << number << " on the bar";
  // The bar's numbers read across the page, as a scale bar's do.
  for (const TPdfWord& word : Pdf_Words(pdf))
    if (word.text == "500" || word.text == "1000") {
      EXPECT_GT(word.x_max - word.x_min, word.y_max - word.y_min)
          << "the bar's \"" << word.text.toStdString() << "\" stands on its side";
    }
  for (const std::string& entry : legend_entries)
    for (const QString& word : QString::fromStdString(entry).split(' ', Qt::SkipEmptyParts))
      EXPECT_TRUE(words.count(word.toStdString())) << "the placed legend's \"" << entry << "\" is not on the page";
  editor->FModified = false;
  editor->close();
  QApplication::processEvents();
}

// The dimensions panel under the pages as the user types X min 1000 over
// the fresh project's X max of 100: the error shows, and no row moves, so
// the next click lands in the row aimed at. X min back to 0 clears it.
void SiteWalk::dimensions_panel_keeps_its_rows() {
  auto* panel = main->findChild<TOutputInfoFrame*>();
  ASSERT_NE(panel, nullptr);
  main->Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  const std::vector<QLineEdit*> rows = {panel->X_Min, panel->Y_Min, panel->Z_Min, panel->Y_Max, panel->Z_Spacing};
  const auto places = [&] {
    std::vector<QPoint> at;
    for (QLineEdit* edit : rows) at.push_back(edit->mapTo(main, QPoint(0, 0)));
    return at;
  };
  const auto type = [](QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
    QApplication::processEvents();
  };
  const std::vector<QPoint> before = places();
  type(panel->X_Min, "1000");
  EXPECT_TRUE(panel->status_label->text().contains("Xmax <= Xmin")) << panel->status_label->text().toStdString();
  EXPECT_EQ(places(), before) << "the error line moved the rows";
  type(panel->X_Min, "0");
  EXPECT_EQ(places(), before);
}

TEST_F(SiteWalk, a_new_users_site_walk_shows_none_of_the_reported_faults) {
  dimensions_panel_keeps_its_rows();
  Use_Local_Metres();
  dm->OpenDatabase();
  const std::vector<TWalkHole> holes = Walk_Holes();
  import_site(holes);
  if (HasFatalFailure()) return;
  section_with_hung_logs(holes);
  strip_log_to_pdf(holes.front().name);
  TSuperMenuForm* map_form = map_from_plain_csv();
  ASSERT_NE(map_form, nullptr);
  auto* map = dynamic_cast<TSC2DFrame*>(map_form->SC2DFrame1);
  ASSERT_NE(map, nullptr);
  // The map on paper: its colour fill without white seams.
  const fs::path map_pdf = account.home() / "map.pdf";
  Print_Viewer_To_Pdf(*map, dialogs, map_pdf);
  ASSERT_TRUE(fs::exists(map_pdf));
  keep(map_pdf);
  const QImage paper = Render_Pdf(map_pdf, 300);
  ASSERT_FALSE(paper.isNull());
  // The bands' colours, as the map's legend gives them; inside the bands,
  // half a millimetre from the frame line, no pixel is one of them mixed
  // with paper (the contour lines and posted labels over the fill are passed
  // over by the detector).
  std::vector<unsigned> band_colors;
  for (TSCBase* item : map->OrvList->Items())
    if (item->Kind() == TSCKind::ColorLegend)
      for (const auto& band : static_cast<const TSCColorLegend*>(item)->Bands()) band_colors.push_back(band.color);
  EXPECT_GT(band_colors.size(), 5u) << "the map's legend gives no bands";
  const QRect bands = ov_test::Map_Bands_Area(paper, 300 / 50);
  EXPECT_GT(bands.width(), 600) << "no colour fill on the map's paper";
  EXPECT_GT(bands.height(), 600) << "no colour fill on the map's paper";
  EXPECT_EQ(ov_test::Paper_Mixed_Pixels(paper, bands, band_colors), 0)
      << "seams of paper between the fill's fragments in (" << bands.left() << ", " << bands.top() << ") - ("
      << bands.right() << ", " << bands.bottom() << ")";
  page_with_map_scale_bar_and_legend(*map);
  // Saved for the page: its form closes without a question.
  map_form->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // No routine step showed an error box with Halt, nor a window no step
  // expected.
  for (const TSeenDialog& seen : dialogs.seen())
    EXPECT_FALSE(seen.buttons.contains(QStringLiteral("Halt (Terminate Program)")))
        << seen.title.toStdString() << ": " << seen.text.toStdString();
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "unexpected window " << seen.title.toStdString() << ": " << seen.text.toStdString();
  dialogs.click("save changes to the datasheet", "No");
}

}  // namespace
}  // namespace ov_program
