// The viewer's hand tools, end to end in a viewer window under an X server
// of the test's own: digitising points and pairs on a drawn scene (saved as
// text and as shapefiles read back with ogrinfo), the zoom drag's rubber
// band, saved views from the tree, caption edits, new legends and the
// compass labels, each checked at the pixels or in the saved scene file.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QToolBar>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "Scenaro3D/render/gl_fonts.h"
#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/ui/animation_frames.h"
#include "Scenaro3D/ui/digitize_window.h"
#include "Scenaro3D/ui/dimension_units_page.h"
#include "Scenaro3D/ui/view_dialogs.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/scene_export_dialogs.h"
#include "commands/ui/text_editor_frame.h"
#include "coords/ui/projection_tools.h"
#include "core/message_boxes.h"
#include "graphics_tables/graphics_fixture.h"
#include "scene3d_output/writer/s3d_object.h"

namespace fs = std::filesystem;

namespace {

constexpr int Side = 200;

// A red box 10 high in the south-west corner and a blue one 10 high in the
// north-east corner of a 100 x 100 world, and a thin green bar 2 high in
// the middle.
std::string write_scene(const fs::path& folder) {
  s3d_object writer("", false);
  const pugi::xml_node red = writer.cubes_start(writer.DataNode, "Red box");
  writer.cubes_add(red, 0x0000FF, {0, 0, 0}, {10, 10, 10});
  const pugi::xml_node blue = writer.cubes_start(writer.DataNode, "Blue box");
  writer.cubes_add(blue, 0xFF0000, {90, 90, 0}, {100, 100, 10});
  const std::string name = (folder / "tools.Du3Z").string();
  writer.Save_To_File(name);
  return name;
}

// A viewer of the scene seen from straight above, flat lit, with no
// reference drawing.
struct TViewer {
  std::unique_ptr<TSC3DMainFrm> window;
  TS3DFrm* frame = nullptr;

  explicit TViewer(const std::string& file) {
    window = std::make_unique<TSC3DMainFrm>(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    frame = window->S3DFrm;
    window->show();
    frame->OpenGL->setFixedSize(Side, Side);
    QApplication::processEvents();
    frame->OpenGLResize();
    frame->OpenFile(file);
    frame->NewLights.Ambient = true;
    frame->SetBackgroundColor(0xFFFFFF);
    for (const char* caption : {"Orientation", "Axes", "World Outline", "Labels"})
      frame->ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
    frame->Select_View(180, 90);
  }
  QImage shot() const { return frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32); }
};

// The window pixel of a world easting/northing in the plan view at zoom 1.
QPoint plan_pixel(const TS3DFrm& frame, double easting, double northing) {
  const double sx = (easting / 100.0 - 0.5) * frame.aspectArray[0];
  const double sy = (northing / 100.0 - 0.5) * frame.aspectArray[1];
  return {static_cast<int>(std::lround((sx + 1) / 2 * Side)), static_cast<int>(std::lround((1 - sy) / 2 * Side))};
}

bool near_colour(QRgb pixel, int r, int g, int b, int tolerance = 40) {
  return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
         std::abs(qBlue(pixel) - b) <= tolerance;
}

int dark_pixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 80) ++count;
  return count;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

std::string run_tool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

// The captions of the tree's pop-up menu for an item, read while it shows.
std::vector<std::string> popup_captions(TS3DFrm& frame, QTreeWidgetItem* control) {
  std::vector<std::string> captions;
  frame.DataTV->setCurrentItem(control);
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled()) captions.push_back(action->text().toStdString());
      menu->close();
    }
  });
  emit frame.DataTV->customContextMenuRequested(frame.DataTV->visualItemRect(control).center());
  return captions;
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

QAction* menu_action(QWidget& root, const QString& text) {
  for (QAction* action : root.findChildren<QAction*>())
    if (action->text() == text) return action;
  return nullptr;
}

// One answer to every question, counted.
class TFixedAnswerFace : public IMessageFace {
 public:
  explicit TFixedAnswerFace(TMessageAnswer answer) : m_answer(answer) {}
  int asked = 0;
  TMessageAnswer Show(const TMessageRequest&) override {
    ++asked;
    return m_answer;
  }

 private:
  TMessageAnswer m_answer;
};

// The caption editor the tree shows, or nullptr.
QLineEdit* caption_editor(TS3DFrm& frame) {
  for (QLineEdit* edit : frame.DataTV->viewport()->findChildren<QLineEdit*>())
    if (edit->isVisible()) return edit;
  return nullptr;
}

}  // namespace

class ViewerToolsTest : public ov_test::GraphicsTest {
 protected:
  fs::path folder;
  void SetUp() override {
    GraphicsTest::SetUp();
    Install_Scene_Fonts();
    folder = environment.root() / "scenes";
    fs::create_directories(folder);
  }
};

// --- Digitising -----------------------------------------------------------------------------------------

TEST(DigitizedText, PointsAndPairsWithTheChosenDecimals) {
  EXPECT_EQ(TS3DFrm::DigitizedPointText({1.5, 2.26, 3}, 1), "1.5\t2.3\t3.0\t");
  EXPECT_EQ(TS3DFrm::DigitizedPointText({1, 2, -1E27}, 2), "");
  struct TCase {
    TVector3 a, b;
    std::vector<std::string> expected;
  };
  const TCase cases[] = {
      // The program's number form: at most the decimals, trailing zeros
      // dropped down to one.
      {{0, 0, 0}, {3, 4, 0}, {"5.0", "36.87", "0.0"}},
      // One vertical: straight down is -90, straight up 90.
      {{10, 10, 5}, {10, 10, 0}, {"5.0", "0.0", "-90.0"}},
      {{10, 10, 0}, {10, 10, 5}, {"5.0", "0.0", "90.0"}},
      // Due west and rising at 45 degrees.
      {{10, 0, 0}, {0, 0, 10}, {"14.14", "270.0", "45.0"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(split(TS3DFrm::DigitizedLineText(c.a, c.b, 2), '\t'), c.expected);
}

TEST_F(ViewerToolsTest, DigitisesPointsAndPairsOnTheSceneAndSavesThemAsShapefiles) {
  TViewer viewer(write_scene(folder));
  TS3DFrm& frame = *viewer.frame;
  (void)viewer.shot();
  ASSERT_NE(frame.DigitizeAction, nullptr);
  frame.DigitizeAction->trigger();
  TS3DDigitizeFrm* window = frame.DigitizeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(frame.DigitizeAction->isChecked());
  EXPECT_EQ(window->windowTitle(), "Digitize");
  EXPECT_EQ(window->Decimals(), 2);
  QWidget* gl = frame.OpenGL;

  // A press on the red box gives its top (elevation 10) under the cursor;
  // one on the background gives nothing.
  const QPoint red = plan_pixel(frame, 5, 5), blue = plan_pixel(frame, 95, 95);
  QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, red);
  QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, plan_pixel(frame, 50, 50));
  std::vector<std::string> lines = split(window->Editor->Text(), '\n');
  ASSERT_EQ(lines.size(), 1u) << window->Editor->Text();
  std::vector<std::string> fields = split(lines[0], '\t');
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_NEAR(std::stod(fields[0]), 5, 1.0);
  EXPECT_NEAR(std::stod(fields[1]), 5, 1.0);
  EXPECT_NEAR(std::stod(fields[2]), 10, 0.05);
  EXPECT_EQ(fields[2].size() - fields[2].find('.') - 1, 2u) << fields[2];

  // Paused, presses add nothing.
  window->SetPaused(true);
  QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, blue);
  EXPECT_EQ(split(window->Editor->Text(), '\n').size(), 1u);
  window->SetPaused(false);

  // Pairs: the caption tells which point comes next; the second press adds
  // the distance, bearing and dip between the two box tops.
  window->SetPointMode(false);
  EXPECT_EQ(window->windowTitle(), "Digitize First Point");
  QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, red);
  EXPECT_EQ(window->windowTitle(), "Digitize Second Point");
  QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, blue);
  EXPECT_EQ(window->windowTitle(), "Digitize First Point");
  lines = split(window->Editor->Text(), '\n');
  ASSERT_EQ(lines.size(), 2u);
  fields = split(lines[1], '\t');
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_NEAR(std::stod(fields[0]), 90 * std::sqrt(2.0), 2.0);
  EXPECT_NEAR(std::stod(fields[1]), 45, 1.5);
  EXPECT_NEAR(std::stod(fields[2]), 0, 0.1);

  // Saved as shapefiles through the export dialog's choices.
  TSceneExportDialogs& dialogs = Scene_Export_Dialogs();
  const auto real_shape = dialogs.Shape;
  std::vector<std::string> offered;
  dialogs.Shape = [&](QWidget*, std::vector<TSceneExportEntry>& list, std::string& out_folder, std::string& layer) {
    for (const TSceneExportEntry& entry : list) offered.push_back(entry.Text);
    out_folder = folder.string();
    layer = "Picks";
    return true;
  };
  EXPECT_TRUE(window->Save_Shapes_Execute());
  dialogs.Shape = real_shape;
  EXPECT_EQ(offered, (std::vector<std::string>{"Digitized Points", "Digitized Lines"}));
  const std::string points =
      run_tool("ogrinfo", {"-ro", "-al", QString::fromStdString((folder / "Picks_points.shp").string())});
  EXPECT_NE(points.find("Point"), std::string::npos) << points;
  EXPECT_NE(points.find("Feature Count: 1"), std::string::npos) << points;
  const std::size_t z_at = points.find("Z (Real) = ");
  ASSERT_NE(z_at, std::string::npos) << points;
  EXPECT_NEAR(std::stod(points.substr(z_at + 11)), 10, 0.05);
  const std::string pairs =
      run_tool("ogrinfo", {"-ro", "-al", QString::fromStdString((folder / "Picks_lines.shp").string())});
  EXPECT_NE(pairs.find("Line String"), std::string::npos) << pairs;
  EXPECT_NE(pairs.find("Feature Count: 1"), std::string::npos) << pairs;
  EXPECT_NE(pairs.find("DIP (Real) = 0.0"), std::string::npos) << pairs;
  // Both ends of the line lie on the box tops.
  const std::size_t line_at = pairs.find('(', pairs.find("LINESTRING Z"));
  ASSERT_NE(line_at, std::string::npos) << pairs;
  const std::vector<std::string> ends = split(pairs.substr(line_at + 1, pairs.find(')', line_at) - line_at - 1), ',');
  ASSERT_EQ(ends.size(), 2u);
  for (const std::string& end : ends) {
    std::istringstream in(end);
    double x = 0, y = 0, z = 0;
    in >> x >> y >> z;
    EXPECT_NEAR(z, 10, 0.05) << end;
  }

  // Unsaved lines: a Cancel to the question keeps the window (and
  // digitising) on; saved, the window closes and digitising ends.
  TFixedAnswerFace cancelling(TMessageAnswer::Cancel);
  Set_Message_Face(&cancelling);
  frame.DigitizeAction->trigger();
  Set_Message_Face(&messages);
  EXPECT_EQ(cancelling.asked, 1);
  ASSERT_NE(frame.DigitizeWindow(), nullptr);
  EXPECT_TRUE(frame.DigitizeAction->isChecked());
  window->Editor->Save_To_File((folder / "picks.txt").string());
  frame.DigitizeAction->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frame.DigitizeWindow(), nullptr);
  EXPECT_FALSE(frame.DigitizeAction->isChecked());
  // With the window gone presses only turn the view.
  QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, red);
  std::ifstream text((folder / "picks.txt").string());
  std::string first;
  std::getline(text, first);
  EXPECT_EQ(split(first, '\t').size(), 3u);
}

// --- Zoom rubber band -----------------------------------------------------------------------------------

TEST_F(ViewerToolsTest, ZoomDragShowsItsBandOverTheSceneUntilReleased) {
  TViewer viewer(write_scene(folder));
  TS3DFrm& frame = *viewer.frame;
  const QImage before = viewer.shot();
  const QPoint red = plan_pixel(frame, 5, 5);
  ASSERT_TRUE(near_colour(before.pixel(red), 255, 0, 0));
  QWidget* gl = frame.OpenGL;
  // A band around the red box, from the north-west of it.
  const QPoint from = red + QPoint(-25, -25), to = red + QPoint(25, 25);
  QTest::mousePress(gl, Qt::LeftButton, Qt::ShiftModifier, from);
  QTest::mouseMove(gl, to);
  EXPECT_EQ(frame.ZoomBand(), QRect(from, to).normalized());
  EXPECT_TRUE(frame.Locked);
  const QImage band = frame.OpenGL->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  // The band's edges are blue over the white background; inside it the
  // scene is the picture from before the drag.
  EXPECT_TRUE(near_colour(band.pixel(from.x(), red.y()), 0, 0, 255)) << std::hex << band.pixel(from.x(), red.y());
  EXPECT_TRUE(near_colour(band.pixel(red.x(), to.y()), 0, 0, 255));
  EXPECT_TRUE(near_colour(before.pixel(from.x(), red.y()), 255, 255, 255));
  EXPECT_EQ(band.pixel(red), before.pixel(red));
  EXPECT_EQ(band.pixel(from + QPoint(10, 5)), before.pixel(from + QPoint(10, 5)));
  QTest::mouseRelease(gl, Qt::LeftButton, Qt::ShiftModifier, to);
  // Released: no band, drawing free again, the box zoomed to the window's
  // middle.
  EXPECT_TRUE(frame.ZoomBand().isNull());
  EXPECT_FALSE(frame.Locked);
  EXPECT_NEAR(frame.fzoom, Side / 50.0, 1e-9);
  const QImage after = viewer.shot();
  EXPECT_TRUE(near_colour(after.pixel(Side / 2, Side / 2), 255, 0, 0)) << std::hex << after.pixel(Side / 2, Side / 2);
  EXPECT_FALSE(near_colour(after.pixel(from.x(), red.y()), 0, 0, 255));
}

// --- Saved views, titles and legends --------------------------------------------------------------------

TEST_F(ViewerToolsTest, SavedViewsAreGoneToRenamedAndDeletedFromTheTree) {
  const std::string file = write_scene(folder);
  TViewer viewer(file);
  TS3DFrm& frame = *viewer.frame;
  frame.Select_View(45, 30);
  const TMatrix4 first = frame.angle;
  frame.AddBookmark("North-east", false);
  frame.Select_View(225, -30);
  frame.AddBookmark("South-west", false);
  QTreeWidgetItem* views = frame.DataTV->findItems("Views", Qt::MatchExactly).value(0);
  ASSERT_NE(views, nullptr);
  ASSERT_EQ(views->childCount(), 3);  // the scene's default view first
  QTreeWidgetItem* north_east = views->child(1);

  // The pop-up of a view offers to go to it and to delete it; elsewhere
  // those are not offered but legends are.
  const std::vector<std::string> on_view = popup_captions(frame, north_east);
  EXPECT_TRUE(contains(on_view, "Go to View"));
  EXPECT_TRUE(contains(on_view, "Delete View"));
  EXPECT_TRUE(contains(on_view, "Edit Title"));
  const std::vector<std::string> on_object =
      popup_captions(frame, frame.ControlItem(frame.DataRoot()->Child(0)));
  EXPECT_FALSE(contains(on_object, "Go to View"));
  EXPECT_TRUE(contains(on_object, "Colors"));
  EXPECT_TRUE(contains(on_object, "Edit Title"));

  ASSERT_TRUE(frame.GoToViewItem(north_east));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(frame.angle[i], first[i], 1e-12);
  EXPECT_FALSE(frame.GoToViewItem(views));

  // Renaming a view in place renames it and shows it.
  frame.Select_View(0, 0);
  views->child(2)->setText(0, "Under");
  EXPECT_EQ(frame.Bookmarks()[2].Name, "Under");
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(frame.angle[i], ViewMatrix4(-30, 225)[i], 1e-12);

  ASSERT_TRUE(frame.DeleteBookmark(1));
  ASSERT_EQ(views->childCount(), 2);
  EXPECT_EQ(views->child(1)->text(0), "Under");
  EXPECT_FALSE(frame.Saved());
  ASSERT_TRUE(frame.SaveAs(file));
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(file.c_str()));
  std::vector<std::string> names;
  for (pugi::xml_node mark : saved.child("S3D").child("BOOKMARKS").children("BOOKMARK"))
    names.push_back(mark.child_value("NAME"));
  // The view the scene was saved in is kept too, as "Last View".
  EXPECT_EQ(names, (std::vector<std::string>{"Default View", "Under", "Last View"}));
}

TEST_F(ViewerToolsTest, EditTitleAndNewLegendsReachTheTreeThePictureAndTheFile) {
  const std::string file = write_scene(folder);
  TViewer viewer(file);
  TS3DFrm& frame = *viewer.frame;
  const QImage before = viewer.shot();

  // "Edit Title" edits captions of objects and views, not of the roots.
  EXPECT_FALSE(frame.CanEditTitle(frame.ControlItem(frame.DataRoot())));
  QTreeWidgetItem* red = frame.ControlItem(frame.DataRoot()->Child(0));
  ASSERT_TRUE(frame.EditTitle(red));
  QLineEdit* editor = caption_editor(frame);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "Red box");
  QTest::keyClick(editor, Qt::Key_Escape);

  // The Edit menu's "Add Legend" items.
  QAction* colours = menu_action(frame, "Colors");
  QAction* lithology = menu_action(frame, "Lithology");
  ASSERT_NE(colours, nullptr);
  ASSERT_NE(lithology, nullptr);
  EXPECT_NE(lithology->parent(), nullptr);
  colours->trigger();
  if (QLineEdit* started = caption_editor(frame)) QTest::keyClick(started, Qt::Key_Escape);
  ASSERT_EQ(frame.LegendRoot()->Count(), 1);
  auto* legend = dynamic_cast<T3DColorLegend*>(frame.LegendRoot()->Child(0)->Data());
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(frame.LegendRoot()->Child(0)->Text, "New Legend");
  EXPECT_EQ(legend->ID, "New LEGEND");
  EXPECT_EQ(legend->FColorType, gcMinMax);
  EXPECT_DOUBLE_EQ(legend->FMaxV, 100);
  EXPECT_EQ(legend->Location(), loLeft);
  ASSERT_NE(frame.AddPatternLegend("Well Construction"), nullptr);
  auto* pattern = dynamic_cast<T3DPatLegend*>(frame.LegendRoot()->Child(1)->Data());
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->LegendType(), ltWellConstruction);
  EXPECT_EQ(pattern->ID, "Well Construction");
  EXPECT_EQ(frame.AddPatternLegend("Geology"), nullptr);
  EXPECT_FALSE(frame.Saved());

  // The colour legend shows at the left edge of the picture.
  const QImage after = viewer.shot();
  int changed = 0;
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side / 3; ++x) changed += after.pixel(x, y) != before.pixel(x, y);
  EXPECT_GT(changed, 100);

  ASSERT_TRUE(frame.SaveAs(file));
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(file.c_str()));
  const pugi::xml_node legends = saved.child("S3D").child("LEGENDS");
  ASSERT_TRUE(legends.child("LEGEND"));
  ASSERT_TRUE(legends.child("PATLEGEND"));
  EXPECT_STREQ(legends.child("LEGEND").attribute("Enabled").value(), "y");
}

TEST_F(ViewerToolsTest, CompassLabelsAndOrientationAreDrawnAndLabelsKeptInTheSettings) {
  TViewer viewer(write_scene(folder));
  TS3DFrm& frame = *viewer.frame;
  frame.Select_View(135, 30);
  const QImage plain = viewer.shot();
  frame.ReferenceItem("Labels")->setCheckState(0, Qt::Checked);
  const QImage labelled = viewer.shot();
  const int dark = dark_pixels(labelled);
  EXPECT_GT(dark, dark_pixels(plain) + 20);

  // The window's OK takes the new texts; an empty label is not drawn.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Compass Labels");
    dialog->findChild<QLineEdit*>("NorthEd")->setText("Nord");
    for (const char* name : {"SouthEd", "EastEd", "WestEd", "TopEd", "BaseEd"})
      dialog->findChild<QLineEdit*>(name)->setText("");
    dialog->accept();
  });
  ASSERT_TRUE(frame.ShowItemOptions(frame.ReferenceItem("Labels")) == nullptr);
  EXPECT_EQ(frame.AxisLabels[0], "Nord");
  EXPECT_EQ(frame.AxisLabels[1], "");
  const int fewer = dark_pixels(viewer.shot());
  EXPECT_LT(fewer, dark);
  EXPECT_GT(fewer, dark_pixels(plain));

  // Close keeps them.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("NorthEd")->setText("X");
    dialog->reject();
  });
  EXPECT_FALSE(frame.EditCompassLabels());
  EXPECT_EQ(frame.AxisLabels[0], "Nord");

  frame.Save_Data();
  EXPECT_EQ(TSC3DMemIniFile::Current()->ReadString("REFERENCE", "NORTH_LABEL", ""), "Nord");

  // The orientation indicator: three short coloured axes in the lower right
  // corner, nothing of them elsewhere.
  frame.ReferenceItem("Labels")->setCheckState(0, Qt::Unchecked);
  const QImage without = viewer.shot();
  frame.ReferenceItem("Orientation")->setCheckState(0, Qt::Checked);
  const QImage with = viewer.shot();
  int corner = 0, elsewhere = 0;
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) ++(x > Side / 2 && y > Side / 2 ? corner : elsewhere);
  EXPECT_GT(corner, 10);
  EXPECT_EQ(elsewhere, 0);
}

// --- The coordinate system of the scene -------------------------------------------------------------------

TEST_F(ViewerToolsTest, DimensionsUnitsPageSetsTheSceneCoordinateSystemThatTheFileKeeps) {
  const std::string file = write_scene(folder);
  TViewer viewer(file);
  TS3DFrm& frame = *viewer.frame;
  // A scene without a system: the convert command offers to set one and
  // opens the dialog on its units page.
  TFixedAnswerFace yes(TMessageAnswer::Yes);
  Set_Message_Face(&yes);
  frame.Utilities_Convert_Action_Execute();
  Set_Message_Face(&messages);
  EXPECT_EQ(yes.asked, 1);
  auto* dialog = qobject_cast<TDimensionDlg*>(frame.ShowDimensionsDialog());
  ASSERT_NE(dialog, nullptr);
  TDimensionUnitsPage& page = *dialog->UnitsPage;
  EXPECT_EQ(dialog->Pages->currentWidget(), &page);
  EXPECT_EQ(page.Kind(), TDimensionUnitsPage::ckUnknown);
  EXPECT_TRUE(page.KindRbs[0]->isChecked());
  EXPECT_EQ(page.ElevationUnitsCb->currentIndex(), -1);

  // UTM in metres, zone 13, elevations in feet; the extents are refused
  // (equal eastings) but the system is kept and the scene is modified.
  page.KindRbs[TDimensionUnitsPage::ckUTM]->click();
  EXPECT_EQ(page.Panels[TDimensionUnitsPage::ckUTM]->palette().color(QPalette::Window), QColor(Qt::yellow));
  EXPECT_EQ(page.Panels[TDimensionUnitsPage::ckLocal]->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_TRUE(page.UTMZoneBtn->isVisibleTo(&page));
  EXPECT_FALSE(page.EastingEd->isVisibleTo(&page));
  page.XYUnitsCbs[TDimensionUnitsPage::ckUTM]->setCurrentText("Meters");
  page.UTMZoneBtn->Set_Zone(13);
  page.ElevationUnitsCb->setCurrentText("Feet");
  dialog->ExtentEds[1]->setText(dialog->ExtentEds[0]->text());
  EXPECT_FALSE(dialog->Apply());
  EXPECT_DOUBLE_EQ(frame.WorldDim.East, 100);
  const TSceneCoordinates& system = frame.DocumentState().Coordinates;
  EXPECT_EQ(system.XY_Units, XY_UTM_Meters);
  EXPECT_EQ(system.Z_Units, Linear_Feet);
  EXPECT_EQ(system.Zone, 13);
  EXPECT_FALSE(frame.Saved());

  ASSERT_TRUE(frame.SaveAs(file));
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(file.c_str()));
  const pugi::xml_node coordinates = saved.child("S3D").child("COORDINATES");
  EXPECT_STREQ(coordinates.attribute("XY_Units").value(), "XY_UTM_Meters");
  EXPECT_STREQ(coordinates.attribute("Z_Units").value(), "Linear_Feet");
  EXPECT_EQ(coordinates.child("UTM").attribute("Zone").as_int(), 13);

  // Read back into a new viewer, the page shows the same system; a local
  // system takes its reference point from the two edits.
  dialog->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TViewer again(file);
  auto* reopened = qobject_cast<TDimensionDlg*>(again.frame->ShowDimensionsDialog());
  ASSERT_NE(reopened, nullptr);
  TDimensionUnitsPage& shown = *reopened->UnitsPage;
  EXPECT_EQ(shown.Kind(), TDimensionUnitsPage::ckUTM);
  EXPECT_EQ(shown.XYUnitsCbs[TDimensionUnitsPage::ckUTM]->currentText(), "Meters");
  EXPECT_EQ(shown.UTMZoneBtn->Zone(), 13);
  EXPECT_EQ(shown.ElevationUnitsCb->currentText(), "Feet");
  shown.KindRbs[TDimensionUnitsPage::ckLocal]->click();
  shown.XYUnitsCbs[TDimensionUnitsPage::ckLocal]->setCurrentText("Feet");
  shown.EastingEd->setText("-105.5");
  shown.NorthingEd->setText("39.75");
  EXPECT_TRUE(reopened->Apply());
  const TSceneCoordinates& local = again.frame->DocumentState().Coordinates;
  EXPECT_EQ(local.XY_Units, XY_LCS_Feet);
  EXPECT_DOUBLE_EQ(local.Longitude, -105.5);
  EXPECT_DOUBLE_EQ(local.Latitude, 39.75);
  EXPECT_EQ(local.Z_Units, Linear_Feet);
}

// --- The tool row ---------------------------------------------------------------------------------------

TEST_F(ViewerToolsTest, ToolRowChoosesMouseToolsAndTheBackground) {
  TViewer viewer(write_scene(folder));
  TS3DFrm& frame = *viewer.frame;
  ASSERT_NE(frame.ToolPnl, nullptr);
  std::vector<std::string> hints;
  for (QAction* action : frame.ToolPnl->actions()) hints.push_back(action->toolTip().toStdString());
  for (const char* hint : {"Open a new scene.", "Append to current scene.", "Save the current scene to a file.",
                           "Rotate", "Zoom", "Un-Zoom", "Pan", "Digitize Points", "Set View Dimensions",
                           "No stretching.", "Change the lighting.", "Change the background color.",
                           "Rotate around East/West axis.", "Rotate around Z axis."})
    EXPECT_TRUE(contains(hints, hint)) << hint;
  // In a viewer window the copy to a new window is not offered.
  EXPECT_FALSE(frame.NewCopyBtn->isVisible());

  const auto button = [&](const char* name) { return frame.ToolPnl->findChild<QAction*>(name); };
  ASSERT_NE(button("SpinBtn"), nullptr);
  EXPECT_TRUE(button("SpinBtn")->isChecked());
  // The zoom tool: a plain drag zooms to its rectangle and hands back to
  // the rotate tool, whose button is down again.
  button("ZoomBtn")->trigger();
  EXPECT_EQ(frame.ViewTool, TViewTool::vtZoom);
  EXPECT_TRUE(button("ZoomBtn")->isChecked());
  const TMatrix4 before = frame.angle;
  QTest::mousePress(frame.OpenGL, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  QTest::mouseMove(frame.OpenGL, QPoint(100, 100));
  QTest::mouseRelease(frame.OpenGL, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  EXPECT_NEAR(frame.fzoom, Side / 50.0, 1e-9);
  EXPECT_EQ(frame.angle, before);
  EXPECT_EQ(frame.ViewTool, TViewTool::vtSpin);
  EXPECT_TRUE(button("SpinBtn")->isChecked());
  // Un-Zoom shows the whole scene again.
  button("PanBtn")->trigger();
  button("ZoomOutBtn")->trigger();
  EXPECT_DOUBLE_EQ(frame.fzoom, 1);
  EXPECT_DOUBLE_EQ(frame.Trans[0], 0);
  EXPECT_TRUE(button("SpinBtn")->isChecked());

  // The background button's colour fills the empty parts of the picture.
  const QPoint middle(Side / 2, Side / 2);
  ASSERT_TRUE(near_colour(viewer.shot().pixel(middle), 255, 255, 255));
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(QColor(0, 128, 0));
    dialog->accept();
  });
  button("BkColorEd")->trigger();
  EXPECT_EQ(frame.BackgroundColor(), 0x008000);
  EXPECT_TRUE(near_colour(viewer.shot().pixel(middle), 0, 128, 0, 8)) << std::hex << viewer.shot().pixel(middle);
}

// --- The rotation axis preview ----------------------------------------------------------------------------

TEST_F(ViewerToolsTest, RotationDialogPreviewsItsAxisInTheViewerUntilItCloses) {
  TViewer viewer(write_scene(folder));
  TS3DFrm& frame = *viewer.frame;
  const auto purple_in_row = [&](const QImage& image, int y) {
    int count = 0;
    for (int x = 0; x < Side; ++x) {
      const QRgb p = image.pixel(x, y);
      count += qRed(p) > 120 && qBlue(p) > 120 && qGreen(p) < 80;
    }
    return count;
  };
  int shown = -1;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TS3dRotateFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // East-west, the window's horizontal.
    dialog->XEd->setValue(2);
    dialog->YEd->setValue(0);
    dialog->ZEd->setValue(0);
    dialog->PreviewBtn->click();
    EXPECT_TRUE(frame.AniAxisPreview);
    EXPECT_NEAR(frame.AniAxis[0], 0.7, 1e-12);
    shown = purple_in_row(viewer.shot(), Side / 2);
    dialog->reject();
  });
  frame.Rotation_Action_Execute();
  // 0.7 of the half width on each side of the middle.
  EXPECT_GT(shown, Side * 6 / 10);
  EXPECT_FALSE(frame.AniAxisPreview);
  EXPECT_EQ(purple_in_row(viewer.shot(), Side / 2), 0);
}

// --- The tree panel's side --------------------------------------------------------------------------------

TEST_F(ViewerToolsTest, TreePanelDocksLeftOrRightAndTheViewerRemembersIt) {
  const std::string file = write_scene(folder);
  {
    TViewer viewer(file);
    TS3DFrm& frame = *viewer.frame;
    const auto tree_x = [&] { return frame.DataTV->mapTo(&frame, QPoint(0, 0)).x(); };
    const auto scene_x = [&] { return frame.OpenGL->mapTo(&frame, QPoint(0, 0)).x(); };
    // A new viewer has the tree at the left.
    EXPECT_TRUE(frame.LeftAlignRb->isChecked());
    EXPECT_LT(tree_x(), scene_x());
    frame.RightAlignRb->click();
    QApplication::processEvents();
    EXPECT_TRUE(frame.TreeOnRight());
    EXPECT_GT(tree_x(), scene_x());
    frame.Save_Data();
    EXPECT_TRUE(TSC3DMemIniFile::Current()->ReadBool("OPTIONS", "SCENE_RIGHT", false));
    EXPECT_EQ(TSC3DMemIniFile::Current()->ReadInteger("PROGRAM", "OPENGL_WIDTH", 0), frame.OpenGL->width());
    // "Reset Defaults" asks first; on Yes every setting reads its default.
    EXPECT_FALSE(frame.Reset_Defaults_Action_Execute());
    EXPECT_TRUE(TSC3DMemIniFile::Current()->ReadBool("OPTIONS", "SCENE_RIGHT", false));
    TFixedAnswerFace yes(TMessageAnswer::Yes);
    Set_Message_Face(&yes);
    EXPECT_TRUE(frame.Reset_Defaults_Action_Execute());
    Set_Message_Face(&messages);
    EXPECT_FALSE(TSC3DMemIniFile::Current()->ReadBool("OPTIONS", "SCENE_RIGHT", false));
    EXPECT_EQ(TSC3DMemIniFile::Current()->ReadString("REFERENCE", "NORTH_LABEL", "N"), "N");
    frame.Save_Data();
  }
  TViewer again(file);
  EXPECT_TRUE(again.frame->RightAlignRb->isChecked());
  EXPECT_GT(again.frame->DataTV->mapTo(again.frame, QPoint(0, 0)).x(),
            again.frame->OpenGL->mapTo(again.frame, QPoint(0, 0)).x());
}

TEST_F(ViewerToolsTest, AViewerWindowSavedOffTheScreenOpensOnIt) {
  const std::string file = write_scene(folder);
  {
    TViewer viewer(file);
    TSC3DMemIniFile::Current()->WriteInteger("PROGRAM", "LEFT", 20000);
    TSC3DMemIniFile::Current()->WriteInteger("PROGRAM", "TOP", -9000);
    TViewer second(file);
    const QRect desktop = QApplication::primaryScreen()->availableVirtualGeometry();
    EXPECT_TRUE(desktop.intersects(second.window->geometry()))
        << second.window->x() << "," << second.window->y();
  }
}
