#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <iterator>
#include <filesystem>
#include <sstream>
#include <thread>

#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/safe_save.h"
#include "graphics_tables/pattern_list.h"
#include "page_editor/page_stream.h"
#include "page_fixtures.h"
#include "support/pdf_pixels.h"
#include "plot2d/emf_svg_reader.h"
#include "core/ui/viewer_window_services.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_shapes.h"
#include "page_editor/page_text.h"
#include "page_editor/page_legend.h"
#include "page_editor/page_scenaro.h"
#include "page_editor/ui/page_editor_window.h"
#include "page_editor/ui/page_print_dialogs.h"
#include "page_editor/ui/page_raster_dialog.h"
#include "page_editor/ui/page_file_edit.h"
#include "page_editor/ui/page_legend_dialog.h"
#include "page_editor/ui/page_scalebar_dialog.h"
#include "page_editor/ui/page_scenaro_dialog.h"
#include "page_editor/ui/page_text_dialog.h"
#include "page_editor/ui/page_view_frame.h"

using namespace page_editor;
namespace fs = std::filesystem;

namespace {

std::array<std::int32_t, 4> bounds(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
using Box = std::array<std::int32_t, 4>;

// Runs a program and returns what it printed.
std::string run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(60000);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

// An editor window in a private home, at 96 pixels per inch and 100 %: a
// surface pixel is 100/96 inch100, so 96 pixels are one inch.
class WindowTest : public ov_test::ProgramTest {
 protected:
  std::unique_ptr<TOVReportFrm> window;

  // The program's shipped symbol table (the fixture points OV_TABLES at an
  // empty folder of its own).
  std::string symbols;

  void SetUp() override {
    const char* tables = std::getenv("OV_TABLES");
    symbols = fs::absolute(fs::path(tables ? tables : "tables") / "ov_sym.sym").string();
    ProgramTest::SetUp();
    Editor_Settings() = TEditorSettings{};
    // Presses farther apart than a double click.
    QApplication::setDoubleClickInterval(1);
    window = std::make_unique<TOVReportFrm>(nullptr, std::string());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1000, 800);
    window->show();
    QApplication::processEvents();
    ASSERT_EQ(window->Page->XDPIScr, 96);
    window->Page->SymbolTable = symbols;
  }
  void TearDown() override {
    window.reset();
    ProgramTest::TearDown();
  }
  TOVPage& page() { return *window->Page; }
  // A press, moves in steps to the end and a release, as the mouse does.
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    window->Surface_Press(from, Qt::LeftButton, modifiers);
    for (int k = 1; k <= 4; ++k)
      window->Surface_Move(from + (to - from) * k / 4, Qt::LeftButton, modifiers);
    window->Surface_Release(to, modifiers);
  }
  void click(QPoint at) { drag(at, at); }
  void tool(TMouseAction action) { window->ActionClick(action); }
  // The plot tool dragged from one point to another, its dialog linking the
  // plot file at the scale given (plot units to the inch) in x and y.
  void place_plot_at_scale(const std::string& plot_file, double scale, QPoint from, QPoint to);
};

}  // namespace

TEST_F(WindowTest, opens_with_one_layer_its_tools_and_its_caption) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Folivane"));
  ASSERT_EQ(window->LayerList->topLevelItemCount(), 1);
  EXPECT_EQ(window->LayerList->topLevelItem(0)->text(0), QStringLiteral("Layer 1"));
  EXPECT_EQ(window->CurrentLayer, 0);
  EXPECT_EQ(window->Panels[2]->text(), QStringLiteral("100%"));
  EXPECT_EQ(window->Panels[3]->text(), QStringLiteral("Snap OFF"));
  for (const char* name : {"SelectBtn", "PointBtn", "LineBtn", "ArrowBtn", "PolylineBtn", "PolygonBtn", "RectBtn",
                           "TextBtn", "TextBlockBtn", "ScenaroBtn", "RasterBtn", "WorldBtn", "ScaleBarBtn",
                           "PatLegendBtn", "SymLegendBtn", "ColorLegendBtn", "NewLayerBtn", "ZoomBtn", "ActualBtn",
                           "FitBtn", "SnapOnBtn"})
    EXPECT_EQ(window->Actions.count(name), 1u) << name;
  EXPECT_TRUE(window->Actions.at("SelectBtn")->isChecked());
  // Choosing a tool checks it; choosing it again returns to the selector.
  window->Actions.at("RectBtn")->trigger();
  EXPECT_EQ(window->MouseEvent.FAction, maDrawRectStart);
  EXPECT_TRUE(window->Actions.at("RectBtn")->isChecked());
  EXPECT_FALSE(window->Actions.at("SelectBtn")->isChecked());
  window->Actions.at("RectBtn")->trigger();
  EXPECT_EQ(window->MouseEvent.FAction, maSelect);
  // The metafile export shows only when the settings ask for it.
  EXPECT_FALSE(window->Actions.at("&File/Export/Windows Metafile ")->isVisible());
}

TEST_F(WindowTest, reset_defaults_places_the_window_anew_in_the_default_unit) {
  window->Actions.at("&Options/&Units/&Centimeters")->trigger();
  EXPECT_EQ(page().FUnits, uCM);
  window->resize(400, 300);
  window->Actions.at("&Options/&Reset Defaults")->trigger();
  EXPECT_FALSE(fs::exists(Editor_Settings_File()));
  EXPECT_EQ(page().FUnits, uInch);
  EXPECT_TRUE(window->Actions.at("&Options/&Units/&Inches")->isChecked());
  // 80 % of the screen, a tenth of it in from its corner.
  EXPECT_EQ(window->width(), Editor_Settings().Width);
  EXPECT_EQ(window->height(), Editor_Settings().Height);
  EXPECT_GT(Editor_Settings().Width, 400);
}

TEST_F(WindowTest, the_drawing_tools_make_their_objects_from_the_mouse) {
  tool(maDrawRectStart);
  drag({96, 96}, {288, 192});
  ASSERT_EQ(page().GObjects.Count(), 1);
  const TOVGObject& rect = *page().GObjects[0];
  EXPECT_EQ(rect.FGType, gtRectangle);
  EXPECT_EQ(bounds(rect.FBoundRect), (Box{100, 100, 300, 200}));
  EXPECT_EQ(rect.FLayerID, page().Layers.Entries[0].ID);
  EXPECT_TRUE(rect.FSelected);
  EXPECT_EQ(window->MouseEvent.FAction, maSelect);
  EXPECT_TRUE(window->FModified);
  EXPECT_EQ(window->Panels[4]->text(), QStringLiteral("MODIFIED"));

  // A click with the line tool makes a diagonal of 100 x 100 about the point.
  tool(maDrawLineStart);
  click({480, 480});
  ASSERT_EQ(page().GObjects.Count(), 2);
  const auto& line = static_cast<const TOVLine&>(*page().GObjects[1]);
  ASSERT_EQ(line.GetCount(), 2);
  EXPECT_EQ(line.Vertex(0).X, 450);
  EXPECT_EQ(line.Vertex(0).Y, 450);
  EXPECT_EQ(line.Vertex(1).X, 550);
  EXPECT_EQ(line.Vertex(1).Y, 550);

  // A polyline vertex by vertex, ended by a click at its last point.
  tool(maDrawPolylineStart);
  drag({96, 384}, {192, 384});
  drag({192, 384}, {192, 480});
  click({192, 480});
  EXPECT_EQ(window->MouseEvent.FAction, maSelect);
  ASSERT_EQ(page().GObjects.Count(), 3);
  const auto& polyline = static_cast<const TOVLine&>(*page().GObjects[2]);
  EXPECT_EQ(polyline.FGType, gtPolyline);
  ASSERT_EQ(polyline.GetCount(), 3);
  EXPECT_EQ(polyline.Vertex(2).X, 200);
  EXPECT_EQ(polyline.Vertex(2).Y, 500);

  // A symbol, an arrow, a polygon and a scale of the rectangle kinds.
  tool(maDrawPointStart);
  drag({600, 96}, {648, 144});
  tool(maDrawArrowStart);
  drag({600, 300}, {700, 300});
  tool(maDrawPolygonStart);
  drag({300, 600}, {400, 600});
  drag({400, 600}, {350, 700});
  click({350, 700});
  ASSERT_EQ(page().GObjects.Count(), 6);
  EXPECT_EQ(page().GObjects[3]->FGType, gtSymbol);
  EXPECT_EQ(page().GObjects[4]->FGType, gtArrow);
  EXPECT_EQ(page().GObjects[5]->FGType, gtPolygon);
  EXPECT_EQ(static_cast<const TOVLine&>(*page().GObjects[5]).GetCount(), 3);
}

TEST_F(WindowTest, selecting_moving_and_resizing_with_the_selector) {
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  tool(maDrawRectStart);
  drag({384, 96}, {480, 192});
  ASSERT_EQ(page().GObjects.Count(), 2);
  TOVGObject* first = page().GObjects[0];
  TOVGObject* second = page().GObjects[1];

  // A press on empty space clears the selection; a rubber rectangle over
  // both selects both, and Shift adds to a selection.
  tool(maSelect);
  drag({20, 20}, {30, 30});
  EXPECT_EQ(page().Selecteds.Count(), 0);
  drag({50, 50}, {250, 250});
  EXPECT_EQ(page().Selecteds.Count(), 1);
  drag({300, 50}, {550, 250}, Qt::ShiftModifier);
  EXPECT_EQ(page().Selecteds.Count(), 2);

  // Dragging a selected object moves the whole selection.
  drag({144, 144}, {240, 192});
  EXPECT_EQ(bounds(first->FBoundRect), (Box{200, 150, 300, 250}));
  EXPECT_EQ(bounds(second->FBoundRect), (Box{500, 150, 600, 250}));

  // A press on a handle of a selected object resizes only that object.
  const TPoint corner = page().ScreenDraw->ScaleInch100ToPoint({300, 250});
  drag({corner.X, corner.Y}, {corner.X + 96, corner.Y + 96});
  EXPECT_EQ(page().Selecteds.Count(), 1);
  EXPECT_EQ(bounds(first->FBoundRect), (Box{200, 150, 400, 350}));
  EXPECT_EQ(bounds(second->FBoundRect), (Box{500, 150, 600, 250}));
}

TEST_F(WindowTest, snapping_zoom_and_undo) {
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  // With snapping on, a line drawn from near the corner starts on it.
  window->ToggleSnap();
  EXPECT_EQ(window->Panels[3]->text(), QStringLiteral("Snap ON"));
  tool(maDrawLineStart);
  window->Surface_Move({190, 195}, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(window->SnapX, 192);
  drag({190, 195}, {400, 400});
  window->ToggleSnap();
  ASSERT_EQ(page().GObjects.Count(), 2);
  const auto& line = static_cast<const TOVLine&>(*page().GObjects[1]);
  EXPECT_EQ(line.Vertex(0).X, 200);
  EXPECT_EQ(line.Vertex(0).Y, 200);

  // A click of the zoom tool doubles the zoom and is no modification.
  window->Save_To((environment.root() / "zoom.OvRpt").string());
  EXPECT_FALSE(window->FModified);
  tool(maZoom);
  click({200, 200});
  EXPECT_EQ(page().Scaler, 200);
  EXPECT_EQ(window->Panels[2]->text(), QStringLiteral("200%"));
  EXPECT_FALSE(window->FModified);
  window->Actions.at("&View/&Actual Size")->trigger();
  EXPECT_EQ(page().Scaler, 100);

  // Undo goes back one release at a time.
  EXPECT_EQ(window->Undo->Count(), 2);
  window->Actions.at("&Edit/Undo")->trigger();
  EXPECT_EQ(page().GObjects.Count(), 1);
  window->Actions.at("&Edit/Undo")->trigger();
  EXPECT_EQ(page().GObjects.Count(), 0);
  window->Actions.at("&Edit/Undo")->trigger();
  EXPECT_EQ(page().GObjects.Count(), 0);
  EXPECT_EQ(window->LayerList->topLevelItemCount(), 1);
}

TEST_F(WindowTest, copy_paste_cut_and_delete) {
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  window->EditCopy();
  window->EditPaste();
  window->EditPaste();
  // Both copies sit 20 inch100 right of and below the original, one on the
  // other.
  ASSERT_EQ(page().GObjects.Count(), 3);
  EXPECT_EQ(bounds(page().GObjects[1]->FBoundRect), (Box{120, 120, 220, 220}));
  EXPECT_EQ(bounds(page().GObjects[2]->FBoundRect), (Box{120, 120, 220, 220}));
  EXPECT_EQ(page().Selecteds.Count(), 1);
  // Cut and paste puts the object back in its place.
  page().Selecteds.ClearAll();
  page().Selecteds.Add(page().GObjects[1]);
  page().Selecteds.Add(page().GObjects[2]);
  window->EditDelete();
  EXPECT_EQ(page().GObjects.Count(), 1);
  page().Selecteds.Add(page().GObjects[0]);
  window->EditCut();
  EXPECT_EQ(page().GObjects.Count(), 0);
  window->EditPaste();
  ASSERT_EQ(page().GObjects.Count(), 1);
  EXPECT_EQ(bounds(page().GObjects[0]->FBoundRect), (Box{100, 100, 200, 200}));
  window->close();
  // Closing takes the editor's objects off the clipboard.
  const QMimeData* left = QApplication::clipboard()->mimeData();
  EXPECT_TRUE(!left || !left->hasFormat(QStringLiteral("CF_OVR_OBJECTS")));
}

TEST_F(WindowTest, layers_decide_where_objects_go_and_what_shows) {
  window->NewLayer();
  ASSERT_EQ(window->LayerList->topLevelItemCount(), 2);
  EXPECT_EQ(window->LayerList->topLevelItem(1)->text(0), QStringLiteral("Layer 2"));
  EXPECT_EQ(window->CurrentLayer, 1);
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  ASSERT_EQ(page().GObjects.Count(), 1);
  EXPECT_EQ(page().GObjects[0]->FLayerID, page().Layers.Entries[1].ID);
  // Hiding the layer drops its objects from the selection.
  window->LayerList->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(page().Layers.Entries[1].Checked);
  EXPECT_EQ(page().Selecteds.Count(), 0);
  window->LayerList->topLevelItem(1)->setCheckState(0, Qt::Checked);
  // Deleting the current layer asks, deletes its objects and leaves no
  // current layer: the drawing tools then make nothing.
  message_face.answers = {TMessageAnswer::Yes};
  window->DeleteLayer();
  ASSERT_FALSE(message_face.seen.empty());
  EXPECT_EQ(message_face.seen.back().text,
            "Deleting layer Layer 2 will also delete 1 item(s) in this layer.\r\n\r\nDo you want to continue?");
  EXPECT_EQ(page().GObjects.Count(), 0);
  EXPECT_EQ(window->CurrentLayer, -1);
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  EXPECT_EQ(page().GObjects.Count(), 0);
  // Nor does the polyline tool, whose figure would belong to no layer.
  tool(maDrawPolylineStart);
  drag({96, 96}, {192, 192});
  click({192, 192});
  EXPECT_EQ(page().GObjects.Count(), 0);
  EXPECT_EQ(window->MouseEvent.FAction, maSelect);
  // Change Layer offers the names in "Select a Layer".
  window->LayerList->setCurrentItem(window->LayerList->topLevelItem(0));
  window->NewLayer();
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  ASSERT_EQ(page().GObjects.Count(), 1);
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select a Layer"));
    auto* names = dialog->findChild<QComboBox*>(QStringLiteral("LayerCmb"));
    EXPECT_EQ(names->count(), 2);
    EXPECT_EQ(names->currentIndex(), 1);
    names->setCurrentIndex(0);
    dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
  });
  Install_Page_Layout_Editor();
  window->ChangeLayer();
  EXPECT_EQ(page().GObjects[0]->FLayerID, page().Layers.Entries[0].ID);
  Set_Choose_Layer(nullptr);
  Set_Open_Page_Layout_Editor(nullptr);
}

TEST_F(WindowTest, a_text_is_placed_when_its_dialog_is_accepted_and_not_when_cancelled) {
  tool(maDrawTextStart);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TTextOptionsFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->CancelBtn->click();
  });
  click({200, 200});
  EXPECT_EQ(page().GObjects.Count(), 0);
  // The release took its snapshot all the same.
  EXPECT_EQ(window->Undo->Count(), 1);
}

// A file that is no page, and a page cut short, each say why in one box,
// the damaged one naming its file; what was read before the fault stays.
TEST_F(WindowTest, a_page_that_does_not_open_says_why_once) {
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  const std::string file = (environment.root() / "page.OvRpt").string();
  ASSERT_TRUE(window->Save_To(file));
  const std::string whole = ov_test::read_file(file);
  const std::string cut = (environment.root() / "cut.OvRpt").string();
  ov_test::write_file(cut, whole.substr(0, whole.size() - 20));
  const std::string text = (environment.root() / "notes.OvRpt").string();
  ov_test::write_file(text, std::string(200, 'x'));

  const struct {
    std::string file, said;
  } cases[] = {
      {cut, "The page file " + cut + " is damaged: it ends inside its data (Stream read error)."},
      {text, text + " is not a valid Folivane file."},
  };
  for (const auto& c : cases) {
    message_face.seen.clear();
    EXPECT_FALSE(window->Open_File(c.file, false)) << c.file;
    ASSERT_EQ(message_face.seen.size(), 1u) << c.file;
    EXPECT_EQ(message_face.seen[0].text, c.said);
    EXPECT_EQ(message_face.seen[0].kind, TMessageKind::Error);
  }
}

// The window asks the page file's questions about a 2004 page: declined,
// the file does not open and the box says why; accepted, the page opens,
// and saving it warns first that its format changes.
TEST_F(WindowTest, an_old_page_is_opened_and_saved_after_the_windows_questions) {
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  const std::string file = (environment.root() / "page.OvRpt").string();
  ASSERT_TRUE(window->Save_To(file));
  std::string old_bytes;
  page_editor::TOVWriter writer(old_bytes);
  TOVHeader header;
  header.Set_Magic("OVR2004");
  header.MajVersion = 15;
  writer.WriteHeader(header);
  const std::string old_file = (environment.root() / "old.orv").string();
  ov_test::write_file(old_file, old_bytes + ov_test::read_file(file).substr(page_editor::Header_Size));

  const std::string question =
      "Folivane 2004 files (orv) with pre-Orvane2006 graphics (vq6) will be incomplete.\r\n\r\nDo you want to "
      "continue?";
  message_face.seen.clear();
  message_face.answers = {TMessageAnswer::No};
  EXPECT_FALSE(window->Open_File(old_file, false));
  ASSERT_EQ(message_face.seen.size(), 2u);
  EXPECT_EQ(message_face.seen[0].text, question);
  EXPECT_EQ(message_face.seen[0].default_answer, TMessageAnswer::Yes);
  EXPECT_EQ(message_face.seen[1].text, old_file + " is not a valid Folivane file.");
  EXPECT_EQ(message_face.seen[1].kind, TMessageKind::Error);

  message_face.seen.clear();
  message_face.answers = {TMessageAnswer::Yes};
  ASSERT_TRUE(window->Open_File(old_file, false));
  ASSERT_EQ(message_face.seen.size(), 1u);
  EXPECT_EQ(message_face.seen[0].text, question);
  EXPECT_EQ(page().GObjects.Count(), 1);

  message_face.seen.clear();
  message_face.answers = {TMessageAnswer::Cancel};
  EXPECT_FALSE(window->Save_To(old_file));
  ASSERT_EQ(message_face.seen.size(), 1u);
  EXPECT_NE(message_face.seen[0].text.find("not in the current format"), std::string::npos);
  EXPECT_EQ(ov_test::read_file(old_file).substr(1, 7), "OVR2004");
}

TEST_F(WindowTest, pages_are_saved_reopened_and_started_from_files) {
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  const std::string file = (environment.root() / "page.OvRpt").string();
  ASSERT_TRUE(window->Save_To(file));
  window->CurrFile = file;
  window->UpdateCaption();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Folivane - page.OvRpt"));
  window->FileNew();
  EXPECT_EQ(page().GObjects.Count(), 0);
  EXPECT_EQ(window->CurrFile, "UNKNOWN");
  ASSERT_TRUE(window->Open_File(file, false));
  EXPECT_EQ(page().GObjects.Count(), 1);
  ASSERT_TRUE(window->Open_File(file, true));
  EXPECT_EQ(page().GObjects.Count(), 2);
  EXPECT_EQ(window->Undo->Count(), 0);
  EXPECT_EQ(window->CurrFile, file);

  // The start file decides what the window opens with.
  const std::string script = (environment.root() / "page.txt").string();
  ov_test::write_file(script, "BEGIN_OVR_SCRIPT\r\nRECTANGLE: 100, 100, 200, 50\r\nLINE: 0, 0, 100, 100\r\n");
  const std::string not_a_page = (environment.root() / "other.ovr").string();
  ov_test::write_file(not_a_page, "hello");
  const std::pair<std::string, int> kinds[] = {
      {file, 1}, {script, 5}, {not_a_page, 5}, {(environment.root() / "x.png").string(), 5}};
  for (const auto& [name, kind] : kinds) EXPECT_EQ(TOVReportFrm::Classify_Start_File(name), kind) << name;
  ov_test::write_file(environment.root() / "x.PNG", "not really");
  EXPECT_EQ(TOVReportFrm::Classify_Start_File((environment.root() / "x.PNG").string()), 0);
  ov_test::write_file(environment.root() / "x.Ov2D", "");
  EXPECT_EQ(TOVReportFrm::Classify_Start_File((environment.root() / "x.Ov2D").string()), 2);

  TOVReportFrm from_page(nullptr, file);
  EXPECT_EQ(from_page.Page->GObjects.Count(), 1);
  EXPECT_EQ(from_page.CurrFile, file);
  TOVReportFrm from_script(nullptr, script);
  ASSERT_EQ(from_script.Page->GObjects.Count(), 2);
  EXPECT_EQ(bounds(from_script.Page->GObjects[0]->FBoundRect), (Box{100, 100, 300, 150}));
  EXPECT_EQ(from_script.CurrFile, "UNKNOWN");
  // A picture opens embedded in a raster over (100, 100) to (700, 700).
  QImage picture(60, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  const std::string picture_file = (environment.root() / "logo.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(picture_file)));
  TOVReportFrm from_picture(nullptr, picture_file);
  ASSERT_EQ(from_picture.Page->GObjects.Count(), 1);
  EXPECT_EQ(from_picture.Page->GObjects[0]->FGType, gtRaster);
  EXPECT_TRUE(from_picture.Page->GObjects[0]->FEmbedded);
  EXPECT_TRUE(from_picture.Page->GObjects[0]->FSelected);
  EXPECT_EQ(bounds(from_picture.Page->GObjects[0]->FBoundRect), (Box{100, 100, 700, 700}));
  TOVReportFrm from_folder(nullptr, environment.root().string());
  EXPECT_EQ(from_folder.StartFolder, environment.root().string());
}

TEST_F(WindowTest, the_save_question_follows_reminders_and_an_ov6_page_is_saved_anew) {
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  ASSERT_TRUE(window->FModified);
  // With reminders on, New asks first, and Cancel leaves the page alone.
  SetVarBool("SYS", "REMINDERS", true);
  message_face.answers = {TMessageAnswer::Cancel};
  window->FileNew();
  ASSERT_FALSE(message_face.seen.empty());
  EXPECT_EQ(message_face.seen.back().text, "Do you want to save the current changes?");
  EXPECT_EQ(page().GObjects.Count(), 1);
  // Without them a modified page goes without a question.
  SetVarBool("SYS", "REMINDERS", false);
  const std::size_t asked = message_face.seen.size();
  window->FileNew();
  EXPECT_EQ(message_face.seen.size(), asked);
  EXPECT_EQ(page().GObjects.Count(), 0);

  // A page opened from an ".ov6" file is not saved over it: Save warns and
  // asks for a new name, under which the page is saved in the current format.
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  const fs::path old_file = environment.root() / "legacy.ov6";
  ov_test::write_file(old_file, "the old page");
  window->CurrFile = old_file.string();
  const fs::path renamed = environment.root() / "legacy.OvRpt";
  QTimer::singleShot(0, [&renamed] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save As"));
    dialog->selectFile(QString::fromStdString(renamed.string()));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  window->FileSave();
  EXPECT_EQ(message_face.seen.back().text,
            "Modifications to this file can't be saved in the OV6 format.\r\nSave as OvRpt instead.");
  EXPECT_EQ(ov_test::read_file(old_file), "the old page");
  ASSERT_TRUE(fs::exists(renamed));
  EXPECT_EQ(ov_test::read_file(renamed), page().SaveToBytes());
  EXPECT_EQ(window->CurrFile, renamed.string());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Folivane - legacy.OvRpt"));
  EXPECT_FALSE(window->FModified);
}

TEST_F(WindowTest, pictures_of_the_page_are_exported_at_their_resolution) {
  tool(maDrawRectStart);
  drag({96, 96}, {192, 192});
  struct Case {
    TPageExportKind kind;
    const char* name;
    const char* driver;
  };
  for (const Case& c : {Case{TPageExportKind::Png, "page.png", "PNG"}, Case{TPageExportKind::Jpeg, "page.jpg", "JPEG"},
                        Case{TPageExportKind::Bitmap, "page.bmp", "BMP"}}) {
    TPageExportOptions options;
    options.FileName = (environment.root() / c.name).string();
    options.Resolution = 50;
    ASSERT_TRUE(window->Export_Picture(c.kind, options)) << c.name;
    // A letter page at 50 dpi.
    const std::string info = run(QStringLiteral("gdalinfo"), {QString::fromStdString(options.FileName)});
    EXPECT_NE(info.find(std::string("Driver: ") + c.driver), std::string::npos) << info;
    EXPECT_NE(info.find("Size is 425, 550"), std::string::npos) << info;
  }
}

TEST_F(WindowTest, the_page_exports_as_an_enhanced_metafile_of_its_size) {
  tool(maDrawRectStart);
  drag({96, 96}, {288, 192});
  TOVGObject& rect = *page().GObjects[0];
  rect.FBrushStyle = bsSolid;
  rect.FBrushColor = 0x0000FF;
  const std::string emf = (environment.root() / "page.emf").string();
  ASSERT_TRUE(window->Export_Metafile(emf, true));
  // A letter page in screen pixels, its frame in hundredths of a millimetre.
  const std::string bytes = ov_test::Read_File_Bytes(emf);
  EXPECT_EQ(ov_test::Le32_At(bytes, 72), 816u);
  EXPECT_EQ(ov_test::Le32_At(bytes, 76), 1056u);
  EXPECT_EQ(ov_test::Le32_At(bytes, 32), 21589u);
  EXPECT_EQ(ov_test::Le32_At(bytes, 36), 27939u);
  const ov_test::TEmfAsSvg svg = ov_test::Read_Emf_With_Emf2svg(emf);
  ASSERT_TRUE(svg.ok) << svg.errors;
  const auto red = ov_test::Fills_Of(svg, {"#ff0000"});
  ASSERT_EQ(red.size(), 1u);
  EXPECT_NEAR(red[0].second, 96, 1.5);
  // A Windows metafile asked for is written as an enhanced one, and says so.
  const fs::path asked = environment.root() / "copy.wmf";
  ASSERT_TRUE(window->Export_Metafile(asked.string(), false));
  EXPECT_FALSE(fs::exists(asked));
  EXPECT_EQ(ov_test::Read_File_Bytes(fs::path(asked).replace_extension(".emf").string()), bytes);
  ASSERT_FALSE(message_face.seen.empty());
  EXPECT_NE(message_face.seen.back().text.find("enhanced metafile"), std::string::npos);
}

// The metafile export is offered when the editor's settings file asks for
// it ("MetafileOption" of its "Main Window" section), and not otherwise.
TEST_F(WindowTest, the_metafile_export_is_offered_when_the_settings_file_asks_for_it) {
  EXPECT_FALSE(window->Actions.at("&File/Export/Windows Metafile ")->isVisible());
  window->close();
  std::ofstream(Editor_Settings_File(), std::ios::binary) << "[Main Window]\r\nMetafileOption=1\r\n";
  TOVReportFrm offering(nullptr, std::string());
  offering.setAttribute(Qt::WA_DeleteOnClose, false);
  offering.show();
  QApplication::processEvents();
  EXPECT_TRUE(offering.Actions.at("&File/Export/Windows Metafile ")->isVisible());
  offering.close();
}

TEST_F(WindowTest, the_page_prints_to_a_pdf_at_its_paper_size_and_scale) {
  tool(maDrawRectStart);
  drag({96, 96}, {288, 192});  // 2 x 1 inches
  // The printer starts on another sheet; Print's dialog opens on the page's
  // own: a letter sheet with quarter-inch margins.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(1, 1, 1, 1),
                                    QPageLayout::Inch));
  ASSERT_TRUE(window->Printer_To_Page(printer));
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  const std::string pdf = (environment.root() / "page.pdf").string();
  ov_test::write_file(pdf, "the old file");
  printer.setOutputFileName(QString::fromStdString(pdf));
  ASSERT_TRUE(window->Print_On(printer));
  EXPECT_EQ(printer.outputFileName().toStdString(), pdf);
  EXPECT_FALSE(fs::exists(pdf + ".printing"));
  // The paper in points, then the rectangle's outline: 2 inches (50.8 mm)
  // wide, 1 inch high, its left edge 1 inch from the paper's.
  const std::string measured = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from pdfminer.high_level import extract_pages
from pdfminer.layout import LTRect, LTCurve, LTLine
mm = 25.4 / 72
pages = list(extract_pages(sys.argv[1]))
best = None
for item in pages[0]:
    if isinstance(item, (LTRect, LTCurve, LTLine)) and item.width > 10:
        if best is None or item.width > best.width:
            best = item
print(len(pages), pages[0].width, pages[0].height, best.width * mm, best.x0 * mm, best.height * mm)
)"), QString::fromStdString(pdf)});
  std::istringstream values(measured);
  int pages = 0;
  double paper_width = 0, paper_height = 0, width = 0, left = 0, height = 0;
  values >> pages >> paper_width >> paper_height >> width >> left >> height;
  EXPECT_EQ(pages, 1);
  EXPECT_NEAR(paper_width, 612, 0.5);
  EXPECT_NEAR(paper_height, 792, 0.5);
  EXPECT_NEAR(width, 50.8, 0.3) << measured;
  EXPECT_NEAR(left, 25.4, 0.3) << measured;
  EXPECT_NEAR(height, 25.4, 0.3) << measured;

  // A page larger than the printer's asks; Cancel prints nothing and keeps
  // the file that was there.
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                    QMarginsF(0.5, 1.0, 0.5, 1.0), QPageLayout::Inch));
  const std::string before = ov_test::read_file(pdf);
  message_face.answers = {TMessageAnswer::Cancel};
  EXPECT_FALSE(window->Print_On(printer));
  EXPECT_EQ(message_face.seen.back().text,
            "The design page is larger than the printer page.\r\n\r\nDo you want to rescale to fit the page?");
  EXPECT_EQ(ov_test::read_file(pdf), before);
}

// --- The whole page ------------------------------------------------------------------------------

namespace {

// Answers the next modal dialog once it is up.
// Answers the next modal dialog once it is up; one that stays open after
// its answer fails the test with the last message shown and is closed.
template <class Dialog>
void answer_next(ov_test::TRecordingMessageFace& messages, std::function<void(Dialog&)> fill) {
  QTimer::singleShot(0, [&messages, fill] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    fill(*dialog);
    // Apply, then Close, which accepts a dialog whose object is complete.
    dialog->OKBtn->click();
    dialog->CancelBtn->click();
    if (dialog->isVisible()) {
      ADD_FAILURE() << dialog->windowTitle().toStdString() << " stayed open: "
                    << (messages.seen.empty() ? std::string() : messages.seen.back().text);
      dialog->reject();
    }
  });
}

void WindowTest::place_plot_at_scale(const std::string& plot_file, double scale, QPoint from, QPoint to) {
  answer_next<TScenaroFrm>(message_face, [&plot_file, scale](TScenaroFrm& dialog) {
    dialog.LinkRb->setChecked(true);
    dialog.CustomRb->setChecked(true);
    dialog.XScaleEd->setValue(scale);
    dialog.YScaleEd->setValue(scale);
    dialog.FileEd->SetFileName(plot_file);
  });
  tool(maDrawScenaroStart);
  drag(from, to);
}

}  // namespace

TEST_F(WindowTest, a_page_of_every_kind_is_drawn_saved_reopened_undone_and_printed) {
  // A picture and its world file for the two raster kinds, a map of 400 x
  // 200 units (its left half a red square) and the tables of the legends.
  const std::string picture = (environment.root() / "air.png").string();
  QImage image(80, 40, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(QString::fromStdString(picture)));
  ov_test::write_file(environment.root() / "air.pgw", "10\r\n0\r\n0\r\n-10\r\n500000\r\n4000000\r\n");
  const std::string map = (environment.root() / "site.Ov2D").string();
  page_test::Use_Plot_Documents(symbols);
  ASSERT_TRUE(page_test::Write_Two_Colour_Plot(map, symbols, 400, 200));
  // The program's pattern table draws the pattern legend's swatches.
  SetVarString("SYS", "PATTERN_TABLE", (fs::path(symbols).parent_path() / "Toolvane.OvPat").string());
  Free_Global_Pattern_List();
  const std::string patterns = (environment.root() / "units.tab").string();
  ov_test::write_file(patterns, "3/3.0/16777215/0/1\tSand\r\n7/2.0/65535/0/1\tClay\r\n");
  const std::string wells = (environment.root() / "wells.tab").string();
  ov_test::write_file(wells, "14/0\tWell\r\n3/0\tSpring\r\n");
  const std::string colours = (environment.root() / "zones.tab").string();
  ov_test::write_file(colours, "65280\tPasture\r\n16711680\tLake\r\n");

  tool(maDrawRectStart);
  drag({96, 96}, {288, 192});  // 2 x 1 inches at (1, 1)
  tool(maDrawLineStart);
  drag({96, 240}, {288, 240});
  tool(maDrawArrowStart);
  drag({96, 270}, {288, 270});
  tool(maDrawPolylineStart);
  drag({96, 300}, {192, 330});
  drag({192, 330}, {288, 300});
  click({288, 300});
  tool(maDrawPolygonStart);
  drag({400, 96}, {500, 96});
  drag({500, 96}, {450, 180});
  click({450, 180});
  tool(maDrawPointStart);
  drag({96, 400}, {144, 448});
  answer_next<TTextOptionsFrm>(message_face, [](TTextOptionsFrm& dialog) {
    dialog.TextEd->setText(QStringLiteral("Site plan"));
  });
  tool(maDrawTextStart);
  click({400, 400});
  answer_next<TTextOptionsFrm>(message_face, [](TTextOptionsFrm& dialog) {
    dialog.TextMemo->setPlainText(QStringLiteral("Drawn for the\nfield season"));
  });
  tool(maDrawTextBlockStart);
  drag({400, 450}, {600, 500});
  answer_next<TRasterOptionsFrm>(message_face, [&picture](TRasterOptionsFrm& dialog) {
    dialog.FileEd->SetFileName(picture);
  });
  tool(maDrawRasterStart);
  drag({96, 500}, {288, 600});
  answer_next<TWorldOptionsFrm>(message_face, [&picture](TWorldOptionsFrm& dialog) {
    dialog.PictureEd->SetFileName(picture);
    dialog.WorldEd->SetFileName(fs::path(picture).replace_extension(".pgw").string());
    dialog.AutoScaleBtnClick();
  });
  tool(maDrawWorldStart);
  drag({400, 550}, {600, 650});
  tool(maDrawScaleBarStart);
  drag({96, 700}, {384, 740});  // 100 units per inch, a major interval of 100
  // The map embedded at 100 units per inch: its red square is 2 inches wide.
  answer_next<TScenaroFrm>(message_face, [&map](TScenaroFrm& dialog) {
    dialog.EmbedRb->setChecked(true);
    dialog.CustomRb->setChecked(true);
    dialog.XScaleEd->setValue(100);
    dialog.YScaleEd->setValue(100);
    dialog.FileEd->SetFileName(map);
  });
  tool(maDrawScenaroStart);
  drag({96, 780}, {528, 1000});
  const std::pair<TMouseAction, std::string> legends[] = {
      {maDrawPatLegendStart, patterns}, {maDrawSymLegendStart, wells}, {maDrawColorLegendStart, colours}};
  int row = 0;
  for (const auto& [legend_tool, table] : legends) {
    // A legend whose dialog is closed without a table leaves nothing.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<TLegendDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->CancelBtn->click();
      if (dialog->isVisible()) dialog->reject();
    });
    const std::int32_t before = page().GObjects.Count();
    tool(legend_tool);
    drag({620, 96}, {790, 180});
    EXPECT_EQ(page().GObjects.Count(), before);
    EXPECT_EQ(window->MouseEvent.FAction, maSelect);
    answer_next<TLegendDlg>(message_face, [&table](TLegendDlg& dialog) {
      dialog.SourceCmb->setCurrentIndex(0);
      dialog.ColumnsEd->setValue(1);
      // As the file's browse button hands over the file chosen.
      dialog.FileEd->SetFileName(table);
      emit dialog.FileEd->Changed();
    });
    tool(legend_tool);
    drag({620, 96 + 110 * row}, {790, 196 + 110 * row});
    ++row;
  }

  const TOVGType expected[] = {gtRectangle, gtLine,        gtArrow,    gtPolyline, gtPolygon,
                               gtSymbol,    gtText,        gtTextBlock, gtRaster,   gtWorldRaster,
                               gtScaleBar,  gtScenaro,     gtPatternLegend, gtSymbolLegend, gtColorLegend};
  ASSERT_EQ(page().GObjects.Count(), static_cast<std::int32_t>(std::size(expected)));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(page().GObjects[static_cast<std::int32_t>(i)]->FGType, expected[i]) << i;
  const auto& plot = static_cast<const TOVScenaro&>(*page().GObjects[11]);
  EXPECT_TRUE(plot.FEmbedded);
  EXPECT_FALSE(plot.FAutoScale);
  EXPECT_EQ(static_cast<const TOVLegend&>(*page().GObjects[14]).FObjList.size(), 2u);

  // Saved, reopened in a window of its own, everything deleted and undone.
  const std::string file = (environment.root() / "poster.OvRpt").string();
  ASSERT_TRUE(window->Save_To(file));
  const std::string saved = ov_test::read_file(file);
  window.reset();
  window = std::make_unique<TOVReportFrm>(nullptr, file);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->resize(1000, 800);
  window->show();
  window->Page->SymbolTable = symbols;
  QApplication::processEvents();
  ASSERT_EQ(page().GObjects.Count(), static_cast<std::int32_t>(std::size(expected)));
  EXPECT_EQ(page().SaveToBytes(), saved);
  window->SelectAll();
  window->EditDelete();
  EXPECT_EQ(page().GObjects.Count(), 0);
  window->EditUndo();
  ASSERT_EQ(page().GObjects.Count(), static_cast<std::int32_t>(std::size(expected)));
  EXPECT_EQ(page().SaveToBytes(), saved);

  if (const char* pictures = std::getenv("OV_WALK_SCREENSHOTS")) {
    window->Actions.at("&View/&Fit to Page")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QString::fromUtf8(pictures) + "/page_editor.png"));
  }

  // Printed to a letter PDF at actual size: the rectangle's outline is 2
  // inches wide (pdfminer), and drawn by GDAL at 100 dots per inch the
  // sheet is 8.5 x 11 inches, the map's red square 2 inches (200 units at
  // 100 units per inch) and the scale bar's first filled segment 1 inch.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  ASSERT_TRUE(window->Printer_To_Page(printer));
  const std::string pdf = (environment.root() / "poster.pdf").string();
  printer.setOutputFileName(QString::fromStdString(pdf));
  ASSERT_TRUE(window->Print_On(printer));
  page_test::Stop_Plot_Documents();
  Free_Global_Pattern_List();
  const std::string measured = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
import numpy
from osgeo import gdal
from pdfminer.high_level import extract_pages
from pdfminer.layout import LTRect, LTCurve
pages = list(extract_pages(sys.argv[1]))
# The rectangle: the outline 2 inches wide and 1 inch high (in points).
found = [i for i in pages[0] if isinstance(i, (LTRect, LTCurve)) and abs(i.width - 144) < 2 and abs(i.height - 72) < 2]
gdal.UseExceptions()
sheet = gdal.OpenEx(sys.argv[1], open_options=['DPI=100'])
r, g, b = (sheet.GetRasterBand(i).ReadAsArray().astype(int) for i in (1, 2, 3))
def longest(mask):
    best = 0
    for line in mask:
        edges = numpy.diff(numpy.concatenate(([0], line.astype(int), [0])))
        starts, ends = numpy.where(edges == 1)[0], numpy.where(edges == -1)[0]
        if len(starts): best = max(best, int((ends - starts).max()))
    return best
red = (r > 200) & (g < 80) & (b < 80)
navy = (r < 80) & (g < 80) & (b > 90) & (b < 180)
# The bar spans 7.41 to 7.66 inches down the sheet, its major half below 7.54.
# The pictures the page draws, each once: the raster, the world raster and the map.
from pdfminer.layout import LTImage, LTFigure
def images(items):
    n = 0
    for i in items:
        if isinstance(i, LTImage): n += 1
        elif isinstance(i, LTFigure): n += images(i)
    return n
print(len(pages), pages[0].width, pages[0].height, found[0].width if found else 0, found[0].x0 if found else 0,
      sheet.RasterXSize, sheet.RasterYSize, longest(red), longest(navy[756:764]), images(pages[0]))
)"), QString::fromStdString(pdf)});
  std::istringstream values(measured);
  int pages = 0, sheet_width = 0, sheet_height = 0, red_square = 0, bar_segment = 0, pictures = 0;
  double paper_width = 0, paper_height = 0, width = 0, left = 0;
  values >> pages >> paper_width >> paper_height >> width >> left >> sheet_width >> sheet_height >> red_square >>
      bar_segment >> pictures;
  // A letter sheet at the printer's 1200 dots per inch is more than one
  // band of a picture's worth; drawn straight onto the PDF it is one band,
  // and no picture is in the file twice.
  EXPECT_EQ(pictures, 3) << measured;
  EXPECT_EQ(pages, 1) << measured;
  EXPECT_NEAR(paper_width, 612, 0.5);
  EXPECT_NEAR(paper_height, 792, 0.5);
  EXPECT_NEAR(width * 25.4 / 72, 50.8, 0.3) << measured;
  EXPECT_NEAR(left, 72, 1) << measured;
  EXPECT_EQ(sheet_width, 850) << measured;
  EXPECT_EQ(sheet_height, 1100) << measured;
  EXPECT_NEAR(red_square, 200, 2) << measured;
  EXPECT_NEAR(bar_segment, 100, 2) << measured;
}

// Without a printer the page setup says how to add one on this system.
TEST(PageDialogs, page_setup_without_a_printer_says_where_to_add_one) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this computer has printers set up";
  TPageSetupDlg setup(nullptr);
  page_test::AnsweringFace face(TMessageAnswer::Ok);
  setup.PrintBtn->click();
  EXPECT_EQ(face.count, 1);
  EXPECT_EQ(face.last_text.rfind("No printers are set up on this computer.\r\n\r\nAdd a printer in the desktop's "
                                 "printer settings",
                                 0),
            0u)
      << face.last_text;
  EXPECT_EQ(face.last_text.find("Windows"), std::string::npos);
}

TEST(PageDialogs, page_setup_in_centimetres_and_the_export_checks) {
  TPageSetupDlg setup(nullptr);
  TPageSetupValues values;
  values.XDPI = values.YDPI = 300;
  values.HMrgn = values.VMrgn = 75;
  values.WD = 2550;
  values.HT = 3300;
  values.Units = uCM;
  setup.Set_Values(values);
  EXPECT_EQ(setup.HorzMargin->text(), QStringLiteral("0.635"));
  EXPECT_EQ(setup.PageWidth->text(), QStringLiteral("21.59"));
  EXPECT_EQ(setup.PrintWidth->text(), QStringLiteral("20.32"));
  // A margin typed in centimetres goes back into dots; the printable area
  // stays centred.
  setup.HorzMargin->setText(QStringLiteral("2.54"));
  setup.EditDone();
  EXPECT_EQ(setup.Values().HMrgn, 300);
  EXPECT_EQ(setup.Values().PWD, 1950);
  setup.SetUnits(uInch);
  EXPECT_EQ(setup.HorzMargin->text(), QStringLiteral("1"));

  TPageExportDlg bitmap(nullptr, TPageExportKind::Bitmap);
  TPageExportOptions options;
  options.PixelFormat = 4;  // no item has it: the last one shows
  bitmap.Set_Options(options);
  EXPECT_EQ(bitmap.PixelFormayCmb->currentText(), QStringLiteral("True Color (32 bit)"));
  page_test::AnsweringFace face(TMessageAnswer::Ok);
  bitmap.ResolutionEd->setText(QStringLiteral("96"));
  bitmap.OKClick();
  EXPECT_EQ(face.last_text, "Enter a valid filen ame.");
  bitmap.FileNameEd->setText(QStringLiteral("/tmp/x.bmp"));
  bitmap.ResolutionEd->setText(QStringLiteral("0"));
  bitmap.OKClick();
  EXPECT_EQ(face.last_text, "The resolution must be greater than 0.");
  EXPECT_EQ(bitmap.result(), 0);

  TPageExportDlg jpeg(nullptr, TPageExportKind::Jpeg);
  options.Quality = 80;
  jpeg.Set_Options(options);
  EXPECT_EQ(jpeg.QualityLbl->text(), QStringLiteral("Compression/Quality 80"));
}

namespace {

// The box of the strongly coloured pixels of a picture (the map's red and
// yellow halves; navy, black and grey do not count), as left, top, right,
// bottom in pixels; all -1 when there are none.
std::array<int, 4> Coloured_Box(const QImage& picture) {
  std::array<int, 4> box{-1, -1, -1, -1};
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 150) continue;
      if (box[0] < 0) box = {x, y, x, y};
      box[0] = std::min(box[0], x);
      box[1] = std::min(box[1], y);
      box[2] = std::max(box[2], x);
      box[3] = std::max(box[3], y);
    }
  return box;
}

}  // namespace

// A map of 800 x 400 m placed at 1:10,000 (254 m to the inch) in a frame of
// 4 x 4 inches, and a scale bar drawn under it with intervals of 500 and
// 100 m: the bar measures the map (0, 500 and 1000 along 6 inches, on the
// screen and in the PDF) and the map stands in the middle of its frame.
TEST_F(WindowTest, a_scale_bar_measures_the_map_on_its_page_and_the_map_stands_in_the_middle_of_its_frame) {
  const std::string map = (environment.root() / "site.Ov2D").string();
  page_test::Use_Plot_Documents(symbols);
  ASSERT_TRUE(page_test::Write_Two_Colour_Plot(map, symbols, 800, 400));
  place_plot_at_scale(map, 254, {96, 96}, {480, 480});
  tool(maDrawScaleBarStart);
  drag({96, 528}, {672, 576});
  ASSERT_EQ(page().GObjects.Count(), 2);
  auto* bar = dynamic_cast<TOVScaleBar*>(page().GObjects[1]);
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->FScaler, 254, 1e-9) << "the bar takes the map's scale, not the last-used 100 units per inch";
  QTimer::singleShot(0, [this] {
    auto* dialog = qobject_cast<TScaleBarFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(dialog->ScaleEd->value(), 254, 1e-9);
    dialog->MajorEd->setValue(500);
    dialog->MinorEd->setValue(100);
    dialog->OKBtn->click();
    dialog->CancelBtn->click();
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the scale bar dialog stayed open: "
                    << (message_face.seen.empty() ? std::string() : message_face.seen.back().text);
      dialog->reject();
    }
  });
  ASSERT_TRUE(bar->OptionsDialog({100, 100}));
  std::vector<std::string> shown;
  for (const auto& label : bar->Labels(*page().ScreenDraw)) shown.push_back(label.Text);
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "500", "1000"}));

  // The page as a picture at 96 dots per inch: the map's 3.15 x 1.57 inches
  // have their middle at the frame's, 3 inches from the page's left and top.
  TPageExportOptions options;
  options.FileName = (environment.root() / "page.png").string();
  options.Resolution = 96;
  ASSERT_TRUE(window->Export_Picture(TPageExportKind::Png, options));
  QImage picture(QString::fromStdString(options.FileName));
  ASSERT_FALSE(picture.isNull());
  const auto on_picture = Coloured_Box(picture);
  ASSERT_GE(on_picture[0], 0);
  EXPECT_NEAR((on_picture[0] + on_picture[2]) / 2.0, 288, 3);
  EXPECT_NEAR((on_picture[1] + on_picture[3]) / 2.0, 288, 3);
  EXPECT_NEAR(on_picture[2] - on_picture[0], 800 / 254.0 * 96, 3);
  EXPECT_NEAR(on_picture[3] - on_picture[1], 400 / 254.0 * 96, 3);

  // Printed at actual size: the labels are in the PDF's text and the map
  // stands where the picture has it.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  ASSERT_TRUE(window->Printer_To_Page(printer));
  const std::string pdf = (environment.root() / "page.pdf").string();
  printer.setOutputFileName(QString::fromStdString(pdf));
  ASSERT_TRUE(window->Print_On(printer));
  const std::string words = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from pdfminer.high_level import extract_text
print(' '.join(extract_text(sys.argv[1]).split()))
)"), QString::fromStdString(pdf)});
  // The labels stand on end along the bottom: the text reads a character a line.
  std::string joined;
  for (const char c : words)
    if (c != ' ' && c != '\n') joined += c;
  EXPECT_EQ(joined, "05001000") << words;
  const std::string drawn = (environment.root() / "printed.png").string();
  run(QStringLiteral("gdal_translate"), {QStringLiteral("-q"), QStringLiteral("-oo"), QStringLiteral("DPI=96"),
                                         QStringLiteral("-of"), QStringLiteral("PNG"), QString::fromStdString(pdf),
                                         QString::fromStdString(drawn)});
  QImage paper(QString::fromStdString(drawn));
  ASSERT_FALSE(paper.isNull());
  const auto on_paper = Coloured_Box(paper);
  ASSERT_GE(on_paper[0], 0);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(on_paper[k], on_picture[k], 3) << k;
  page_test::Stop_Plot_Documents();
}

namespace {

// How many pixels of the picture's rectangle are within 12 of the colour in
// each channel.
int Pixels_Of(const QImage& picture, const QRect& area, TColor color) {
  const QColor wanted(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  int count = 0;
  const QRect inside = area.intersected(picture.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      count += std::abs(c.red() - wanted.red()) <= 12 && std::abs(c.green() - wanted.green()) <= 12 &&
               std::abs(c.blue() - wanted.blue()) <= 12;
    }
  return count;
}

}  // namespace

// A map of 800 x 400 m with its own colour legend beside it (to 1000 m),
// placed at 1:10,000 (254 m to the inch) in a frame of 3 x 3 inches: the
// frame grows to hold the whole plot, legend and all, at that scale; the
// colour legend tool offers the map's own legend and takes its four bands,
// highest first, in the map's colours; and the page printed to PDF shows
// both legends' colours where the page has them.
TEST_F(WindowTest, a_map_at_scale_keeps_its_legend_whole_and_the_colour_legend_tool_takes_the_maps_legend) {
  const std::string map = (environment.root() / "site.Ov2D").string();
  page_test::Use_Plot_Documents(symbols);
  ASSERT_TRUE(page_test::Write_Map_With_Legend(map, symbols));
  place_plot_at_scale(map, 254, {96, 96}, {384, 384});
  ASSERT_EQ(page().GObjects.Count(), 1);
  auto* placed = dynamic_cast<TOVScenaro*>(page().GObjects[0]);
  ASSERT_NE(placed, nullptr);
  // 1000 m at 254 m to the inch are 3.94 inches; the frame keeps its middle.
  const TRect frame = placed->FBoundRect;
  EXPECT_GE(frame.Right - frame.Left, 394) << "the plot's legend would be cut off at the frame";
  EXPECT_NEAR((frame.Left + frame.Right) / 2.0, 250, 2);
  EXPECT_EQ(frame.Bottom - frame.Top, 300) << "the frame was tall enough";

  // The colour legend tool: the map's own legend is offered and taken.
  std::string offered;
  answer_next<TLegendDlg>(message_face, [&offered](TLegendDlg& dialog) {
    offered = dialog.SourceCmb->currentText().toStdString();
  });
  tool(maDrawColorLegendStart);
  drag({96, 480}, {384, 672});
  EXPECT_EQ(offered, "Plot: site.Ov2D");
  ASSERT_EQ(page().GObjects.Count(), 2);
  auto* legend = dynamic_cast<TOVColorLegend*>(page().GObjects[1]);
  ASSERT_NE(legend, nullptr);
  std::vector<std::string> texts;
  std::vector<TColor> colors;
  for (const TLegendLine& line : legend->FObjList) {
    texts.push_back(line.Text);
    const auto* entry = dynamic_cast<const TColorEntry*>(line.Entry.get());
    ASSERT_NE(entry, nullptr) << line.Text;
    colors.push_back(entry->Color);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"75 - 100", "50 - 75", "25 - 50", "0 - 25"}));
  EXPECT_EQ(legend->FCols, 1) << "one column, as the map's legend stands";
  // Four rows of the default 0.40 inch swatches and 0.12 inch margins need
  // more than the 2 inches drawn; the swatches are made lower to fit.
  EXPECT_EQ(legend->FHeight, 35);
  EXPECT_LE(legend->FHorzMrgn + 4 * (legend->FHeight + legend->FVertMrgn),
            legend->FBoundRect.Bottom - legend->FBoundRect.Top)
      << "the legend's rows run past its frame";
  ASSERT_EQ(colors.size(), 4u);
  EXPECT_GT(colors.front() & 0xFF, (colors.front() >> 16) & 0xFF) << "the top band is the red end";
  EXPECT_GT((colors.back() >> 16) & 0xFF, colors.back() & 0xFF) << "the bottom band is the blue end";

  // Printed: the plot's legend shows all four bands inside the grown frame,
  // and the page's legend its four swatches in the same colours.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  ASSERT_TRUE(window->Printer_To_Page(printer));
  const fs::path pdf = environment.root() / "page.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(window->Print_On(printer));
  std::string why;
  const QImage paper = ov_test::Rendered_Pdf_Page(pdf, 96, &why);
  ASSERT_FALSE(paper.isNull()) << why;
  const QRect plot_area(frame.Left * 96 / 100, frame.Top * 96 / 100, (frame.Right - frame.Left) * 96 / 100,
                        (frame.Bottom - frame.Top) * 96 / 100);
  const QRect legend_area(96, 480, 288, 192);
  for (const TColor color : colors) {
    EXPECT_GT(Pixels_Of(paper, plot_area, color), 20) << "band " << color << " of the map's own legend";
    EXPECT_GT(Pixels_Of(paper, legend_area, color), 20) << "swatch " << color << " of the page's legend";
  }
  page_test::Stop_Plot_Documents();
}
