// The stand-alone 2D viewer driven as a user drives it: mouse, pop-up menus,
// the layer tree, the keyboard, its commands and printing to PDF.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QLabel>
#include <QCheckBox>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidgetAction>
#include <QScreen>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "Scenaro/ui/sc2d_dialogs.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_print.h"
#include "Scenaro/ui/sc2d_window.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/legend_builder.h"
#include "plot2d/plot_project.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_raster.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/ui/coordinate_system_dialog.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/ui/line_edit_dialogs.h"
#include "plot2d/ui/plot_dialog_services.h"
#include "plot2d/ui/raster_edit_dialog.h"

using ov_test::PlotTest;

namespace {

// A TColor holds red in its low byte and blue in its high one, so 0xFF0000 is pure blue. The
// miniature test relies on the same order when it fills with 0x0000FF and expects a red pixel.
constexpr TColor Blue = 0xFF0000;

// Runs check on the modal dialog that the next step opens, as soon as it shows.
void When_Dialog_Shows(std::function<void(QWidget*)> check) {
  // The timer lives on the heap because it has to outlast this call. The next step blocks inside a
  // modal dialog, and only the dialog's own event loop delivers the ticks, so this must be called
  // before that step. The polling goes on until some modal dialog is active.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, check] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      // Stopping first makes the check run once, even when it lets events through. The lambda runs
      // from the timer's own signal, so the timer is deleted later and not at once.
      timer->stop();
      timer->deleteLater();
      check(dialog);
    }
  });
  timer->start();
}

}  // namespace

// A plot file of two layers: a filled rectangle (0,0)-(100,50) and a line
// (120,10)-(180,60) on "Default", a circle on "Roads".
class ViewerWindowTest : public PlotTest {
 protected:
  // Null until Open succeeds, which is how TearDown knows whether there is a window to delete.
  TSC2DFrm* window = nullptr;
  TSC2DFrame* frame = nullptr;
  // The content widget inside the scroll box. Mouse events go here, so their positions are in the
  // coordinates of the whole drawn plot, whatever the scroll bars show.
  QWidget* view = nullptr;
  std::string plot_file;

  // Writes the three items to disk in a fixed order that the tests index by: 0 the rectangle, 1
  // the line, 2 the circle. The viewer reads the file and not this plot object, so a test that
  // wants other contents rebuilds the plot, updates its header and saves it again before it calls
  // Open.
  void SetUp() override {
    PlotTest::SetUp();
    SetVarString("SYS", "SYMBOL_TABLE", symbol_file());
    SetVarInt("SC2D_OPTIONS", "UNDO_LEVELS", 10);
    Install_Plot2d_Dialogs();
    Install_2D_Viewer_Window();
    const std::int64_t roads = plot->save_layer("Roads", true, false, -1);
    LType border{};
    plot->save_rectangle(0, border, Make_Rectangle(0, 0, 100, 50), true, Blue, false, 0, border, 1, 100, true);
    plot->Save_Line(0, border, 120, 10, 180, 60, true);
    plot->save_circle(roads, 150, -20, 5, true, Blue, true, border, true);
    plot->Update_Header();
    plot_file = file("roads.Ov2D").string();
    ASSERT_TRUE(plot->SaveToFile(plot_file));
  }
  void TearDown() override {
    if (window) {
      // FormCloseQuery asks about a modified plot, so the flag is cleared before the window goes.
      // Tests that open further viewers delete those themselves, because only this one is known
      // here.
      frame->Modified = false;
      delete window;
    }
    PlotTest::TearDown();
  }
  // Needs plot_file on disk. A failing assertion here leaves only this helper, not the calling
  // test. Events are processed after the window is exposed so that its layout is settled before a
  // test turns plot coordinates into pixels.
  void Open() {
    window = qobject_cast<TSC2DFrm*>(Open_2D_Viewer_Window(plot_file, 1, 0.6, 0.6));
    ASSERT_NE(window, nullptr);
    frame = window->SCFrame;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    view = frame->ScrollBox1->widget();
  }
  // A QPoint holds whole pixels, so a plot coordinate is rounded on the way. Tests that compare
  // positions therefore turn the pixel back with Screen_To_X and Screen_To_Y and expect that
  // value. The result follows the current zoom, so it has to be taken again after the zoom
  // changes.
  QPoint Pixel(double x, double y) const { return QPoint(frame->X_To_Screen(x), frame->Y_To_Screen(y)); }
  // Each gesture stands alone: no release is taken for the second half of
  // a double click.
  void Fresh_Gesture() { frame->double_click = -1000000; }
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    Fresh_Gesture();
    QTest::mouseClick(view, button, keys, at);
  }
  // Two moves are sent, one to the midpoint and one to the end, so the frame sees the pointer
  // travel with the button down before the release ends the gesture.
  void Drag(QPoint from, QPoint to) {
    Fresh_Gesture();
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  }
  TSCBase* Item(int k) const { return frame->OrvList->Item(k); }
  // Returns null when no entry has exactly this name. A command that rebuilds the tree replaces
  // its entries, so look the entry up again afterwards and keep no pointer across it.
  QTreeWidgetItem* Layer_Entry(const QString& name) const {
    const QList<QTreeWidgetItem*> found = frame->Layers->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
  }
};

TEST_F(ViewerWindowTest, select_move_resize_undo_layer_and_properties_survive_a_save) {
  Open();
  ASSERT_EQ(frame->OrvList->Count(), 3);
  ASSERT_NE(Layer_Entry("Roads"), nullptr);

  // Select the rectangle with a click, then drag it 40 pixels right.
  Click(Pixel(50, 25));
  ASSERT_EQ(frame->ClipList.size(), 1u);
  EXPECT_EQ(frame->CurrObj, Item(0));
  // The expected shift is what 40 pixels stand for in plot units, read back through the frame, so
  // the test holds for any screen resolution. Both edges must move by the same dx, which shows a
  // move and not a resize.
  const QPoint from = Pixel(50, 25), to = from + QPoint(40, 0);
  const double dx = frame->Screen_To_X(to.x()) - frame->Screen_To_X(from.x());
  Drag(from, to);
  EXPECT_NEAR(Item(0)->fBounds.X_Min, dx, 1e-9);
  EXPECT_NEAR(Item(0)->fBounds.X_Max, 100 + dx, 1e-9);
  EXPECT_TRUE(frame->Modified);

  // Resize by the upper right handle: 20 pixels right and 10 up.
  const QPoint corner = Pixel(100 + dx, 50);
  // Screen y grows downwards, so -10 pixels pulls the handle up and grow_y comes out positive. The
  // left edge checked below must stay at dx.
  const QPoint pulled = corner + QPoint(20, -10);
  const double grow_x = frame->Screen_To_X(pulled.x()) - frame->Screen_To_X(corner.x());
  const double grow_y = frame->Screen_To_Y(pulled.y()) - frame->Screen_To_Y(corner.y());
  Drag(corner, pulled);
  EXPECT_NEAR(Item(0)->fBounds.X_Max, 100 + dx + grow_x, 1e-9);
  EXPECT_NEAR(Item(0)->fBounds.Y_Max, 50 + grow_y, 1e-9);
  EXPECT_NEAR(Item(0)->fBounds.X_Min, dx, 1e-9);

  // Undo takes back the resize only.
  frame->Action("Undo")->trigger();
  EXPECT_NEAR(Item(0)->fBounds.X_Max, 100 + dx, 1e-9);
  EXPECT_NEAR(Item(0)->fBounds.Y_Max, 50, 1e-9);

  // The line's end point through its pop-up menu's "Properties ...".
  Click(Pixel(150, 35));
  // (150,35) is the midpoint of the line from (120,10) to (180,60), so the click hits the line
  // itself, clear of the handles at its ends.
  ASSERT_EQ(frame->CurrObj, Item(1));
  Click(Pixel(150, 35), Qt::RightButton);
  ASSERT_TRUE(frame->MainEditPopup->isVisible());
  EXPECT_TRUE(frame->Action("Properties ...")->isEnabled());
  bool dialog_seen = false;
  // The check is set up before the action is triggered, because trigger returns only after the
  // modal dialog has closed. It has to close the dialog itself, or the test would wait there.
  When_Dialog_Shows([&](QWidget* dialog) {
    auto* form = qobject_cast<TModLineForm*>(dialog);
    ASSERT_NE(form, nullptr);
    dialog_seen = true;
    form->X2->Set_Value(200);
    form->ApplyBtn->click();
    form->CloseBtn->click();
  });
  // The menu was opened only to see that it appears and offers the entry. It is hidden again and
  // the action triggered directly.
  frame->MainEditPopup->hide();
  frame->Action("Properties ...")->trigger();
  EXPECT_TRUE(dialog_seen);
  EXPECT_DOUBLE_EQ(Item(1)->GetVertex(1).x, 200);

  // Unchecking "Roads" hides its layer.
  QTreeWidgetItem* roads = Layer_Entry("Roads");
  roads->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(frame->OrvList->Header().FindLayer("Roads")->Visible);

  frame->Action("Save")->trigger();
  EXPECT_FALSE(frame->Modified);
  auto reloaded = New_Plot();
  ASSERT_TRUE(reloaded->LoadFromFile(plot_file));
  ASSERT_EQ(reloaded->Count(), 3);
  // Vertex 0 is the lower left corner and vertex 1 the upper right one. The dragged coordinates
  // are compared within 1e-6 after the round trip through the file, while the typed value 200 must
  // come back as it was.
  EXPECT_NEAR(reloaded->Item(0)->GetVertex(0).x, dx, 1e-6);
  EXPECT_NEAR(reloaded->Item(0)->GetVertex(1).x, 100 + dx, 1e-6);
  EXPECT_NEAR(reloaded->Item(0)->GetVertex(1).y, 50, 1e-6);
  EXPECT_DOUBLE_EQ(reloaded->Item(1)->GetVertex(1).x, 200);
  EXPECT_FALSE(reloaded->Header().FindLayer("Roads")->Visible);
  // Saving over the existing file keeps the former one as a backup. Both ways of naming it are
  // accepted: "roads.Ov2D.old" and "roads.old".
  EXPECT_TRUE(std::filesystem::exists(plot_file + ".old") ||
              std::filesystem::exists(std::filesystem::path(plot_file).replace_extension(".old")));
}

TEST_F(ViewerWindowTest, a_hidden_layer_leaves_the_selection_and_cannot_be_clicked) {
  Open();
  frame->Action("Select All")->trigger();
  ASSERT_EQ(frame->ClipList.size(), 3u);
  Layer_Entry("Roads")->setCheckState(0, Qt::Unchecked);
  // The circle is the only item on "Roads", so hiding that layer takes the selection from three
  // items to two.
  EXPECT_EQ(frame->ClipList.size(), 2u);
  Click(Pixel(150, -20));
  // The click lands where the hidden circle lies and hits nothing. A click on nothing also clears
  // the two items that were still selected.
  EXPECT_TRUE(frame->ClipList.empty());
  // A box drag selects what lies wholly inside it.
  Drag(Pixel(-10, 60), Pixel(110, -5));
  // The box spans x from -10 to 110 and y from -5 to 60. The rectangle up to (100,50) fits inside;
  // the line starts at x = 120 and stays out.
  ASSERT_EQ(frame->ClipList.size(), 1u);
  EXPECT_EQ(frame->ClipList.front(), Item(0));
}

TEST_F(ViewerWindowTest, shift_click_adds_and_arrows_nudge_one_pixel) {
  Open();
  Click(Pixel(50, 25));
  Click(Pixel(150, 35), Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(frame->ClipList.size(), 2u);
  const double x0 = Item(0)->fBounds.X_Min;
  // One pixel is 1 / Ppi inches, and x_scale gives the plot units to an inch. At 96 pixels per
  // inch and a scale of 192, one press of the arrow key moves the selection by 2 units.
  const double pixel = 1 / frame->Ppi() * frame->x_scale;
  QTest::keyClick(window, Qt::Key_Left);
  EXPECT_NEAR(Item(0)->fBounds.X_Min, x0 - pixel, 1e-9);
  // The key went to the window and not to the view, and both selected items moved by the same
  // step.
  EXPECT_NEAR(Item(1)->GetVertex(0).x, 120 - pixel, 1e-9);
}

TEST_F(ViewerWindowTest, drawing_a_rectangle_a_grid_and_a_polyline_with_the_mouse) {
  Open();
  frame->Action("Rectangle")->trigger();
  EXPECT_EQ(frame->current_mode, draw_mode);
  EXPECT_EQ(frame->Mode_Text(), "Draw Rectangle");
  Drag(Pixel(10, 80), Pixel(60, 60));
  ASSERT_EQ(frame->OrvList->Count(), 4);
  // New items are appended, so the first one drawn after the three from the file has index 3.
  TSCBase* drawn = Item(3);
  EXPECT_EQ(drawn->Kind(), TSCKind::Rectangle);
  // Corners in order: lower left first, whatever way it was dragged.
  EXPECT_LT(drawn->GetVertex(0).x, drawn->GetVertex(1).x);
  EXPECT_LT(drawn->GetVertex(0).y, drawn->GetVertex(1).y);

  // A click without a drag gives 2% of the client area.
  Click(Pixel(10, 100));
  // The Rectangle tool is still active after the first drawing, so this click makes a second
  // rectangle without choosing the tool again.
  ASSERT_EQ(frame->OrvList->Count(), 5);
  const double wide = Item(4)->GetVertex(1).x - Item(4)->GetVertex(0).x;
  // The width is turned from plot units back into pixels. In a viewport 800 pixels wide the
  // expected value is 16; the slack of about one pixel covers the rounding of the two corners.
  EXPECT_NEAR(wide / frame->x_scale * frame->Ppi(), std::lround(frame->ScrollBox1->viewport()->width() * 0.02), 1.01);

  // A polyline: three clicks, then Enter.
  frame->Action("Polyline")->trigger();
  Click(Pixel(0, 120));
  Click(Pixel(50, 130));
  Click(Pixel(90, 120));
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_EQ(frame->OrvList->Count(), 6);
  EXPECT_EQ(Item(5)->Kind(), TSCKind::Polyline);
  // Enter ends the polyline without adding a point of its own, so the three clicks give three
  // vertices.
  EXPECT_EQ(Item(5)->Count(), 3);

  // Undo takes the polyline back; Escape leaves the drawing tool.
  frame->Action("Undo")->trigger();
  EXPECT_EQ(frame->OrvList->Count(), 5);
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(frame->current_mode, edit_mode);
}

TEST_F(ViewerWindowTest, a_lithology_legend_dragged_out_lists_the_project_units) {
  const TPlotLookupTables saved = Plot_Lookup_Tables();
  Plot_Lookup_Tables().Table_Exists = [](const std::string&, const std::string&) { return false; };
  Plot_Lookup_Tables().Index_Rows = [](const std::string&, std::int32_t) { return std::vector<TIndexRow>{}; };
  // The drag asks this function for the units, and the checks inside prove which track and which
  // sort order the legend requests. It answers with two units, which is why the legend must end up
  // with two items.
  Plot_Lookup_Tables().Legend_Units = [](std::int32_t track, const std::string& order_by) {
    EXPECT_EQ(track, lbLith);
    EXPECT_EQ(order_by, "GValue");
    return std::vector<TPlotLegendUnit>{{"Sand", 0xFFFF, 0, 3, 1, 1}, {"Clay", 0x808080, 0, 5, 1, 1}};
  };
  Open();
  frame->Action("Lithology Legend")->trigger();
  EXPECT_EQ(frame->Mode_Text(), "Insert Lithology Legend");
  Drag(Pixel(0, 100), Pixel(40, 70));
  Plot_Lookup_Tables() = saved;
  ASSERT_EQ(frame->OrvList->Count(), 4);
  auto* legend = dynamic_cast<TSCPatternLegend*>(Item(3));
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->fTitle, "Lithology");
  ASSERT_EQ(legend->Items.Count(), 2);
  // Upper left corner first.
  EXPECT_GT(legend->GetVertex(0).y, legend->GetVertex(1).y);
  EXPECT_LT(legend->GetVertex(0).x, legend->GetVertex(1).x);
}

TEST_F(ViewerWindowTest, clipping_with_the_mouse_opens_the_clipped_plot_in_a_new_window) {
  Install_Diagram_Surface_Maker();
  Open();
  frame->Action("Clip - With Mouse")->trigger();
  EXPECT_EQ(frame->current_mode, clip_mode);
  EXPECT_TRUE(frame->Action("Clip - With Mouse")->isChecked());
  const std::size_t before = QApplication::topLevelWidgets().size();
  Drag(Pixel(-10, 60), Pixel(110, -5));
  // The clip tool serves for one box only: after the drag the frame is back in edit mode.
  EXPECT_EQ(frame->current_mode, edit_mode);
  TSC2DFrm* clipped = nullptr;
  // The new window isn't handed to the caller, so it is searched for among the top level widgets:
  // a visible viewer that isn't the fixture's. If there were several, the last would be taken, so
  // other viewers must be closed by then.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* viewer = qobject_cast<TSC2DFrm*>(widget); viewer && viewer != window && viewer->isVisible())
      clipped = viewer;
  ASSERT_NE(clipped, nullptr);
  EXPECT_GT(QApplication::topLevelWidgets().size(), before);
  // Only the rectangle lies in the box; the viewer's own plot is unchanged.
  EXPECT_EQ(clipped->SCFrame->OrvList->Count(), 1);
  EXPECT_EQ(frame->OrvList->Count(), 3);
  // TearDown knows only the fixture's window. This one is deleted here, with its flag cleared
  // first in the same way.
  clipped->SCFrame->Modified = false;
  delete clipped;
}

// The copy in the new window is an unsaved plot of its own: untitled, and
// closing it asks whether to keep it instead of dropping it without a word;
// no temporary file is left behind.
TEST_F(ViewerWindowTest, a_copy_in_a_new_window_is_untitled_and_closing_it_asks) {
  Open();
  frame->Copy_To_New_Window();
  TSC2DFrm* copy = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* viewer = qobject_cast<TSC2DFrm*>(widget); viewer && viewer != window && viewer->isVisible()) copy = viewer;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->SCFrame->OrvList->Count(), 3);
  EXPECT_EQ(copy->SCFrame->graphic_file_name, "Untitled");
  EXPECT_TRUE(copy->SCFrame->Modified);
  // The temporary folder is searched for names with "copy2new" in them; the path is printed when
  // one is found.
  for (const auto& entry : std::filesystem::directory_iterator(Get_Temp_Folder()))
    EXPECT_EQ(entry.path().filename().string().find("copy2new"), std::string::npos) << entry.path();
  // The fixture records each message box. Counting from here leaves out what was asked earlier, so
  // the difference shows that closing asked exactly one question.
  const std::size_t asked = messages.requests.size();
  // Returning false stands for a cancelled name dialog. The plot then stays unsaved and the close
  // must be refused; can_close starts as true so that the false can only come from the query.
  copy->SCFrame->Ask_Save_Name = [](const std::string&, std::string&) { return false; };
  bool can_close = true;
  copy->SCFrame->FormCloseQuery(can_close);
  EXPECT_FALSE(can_close);
  EXPECT_EQ(messages.requests.size(), asked + 1);
  EXPECT_EQ(frame->graphic_file_name, plot_file) << "the copied viewer keeps its own file";
  copy->SCFrame->Modified = false;
  delete copy;
}

TEST_F(ViewerWindowTest, the_zoom_tool_zooms_to_a_box_and_zoom_out_and_undo_return_to_the_whole_plot) {
  Open();
  // Run before any zooming, the command has no earlier view to return to and must leave the zoom
  // at 1.
  frame->Action("Zoom Undo")->trigger();
  EXPECT_DOUBLE_EQ(frame->Zoom, 1);
  frame->Action("Zoom In")->trigger();
  EXPECT_EQ(frame->current_mode, zoom_mode);
  EXPECT_EQ(frame->Mode_Text(), "Zoom");
  Drag(Pixel(0, 50), Pixel(50, 25));
  // The box is 50 units wide on a plot of roughly 180, so the zoom must rise well above 2. The
  // exact factor depends on the shape of the window and isn't tested.
  EXPECT_GT(frame->Zoom, 2);
  EXPECT_EQ(frame->ZoomStack.size(), 1u);
  frame->Action("Zoom Out")->trigger();
  EXPECT_DOUBLE_EQ(frame->Zoom, 1);
  // Zooming by the box put one view on the stack. Zoom Out goes back to the whole plot but adds no
  // entry.
  EXPECT_EQ(frame->ZoomStack.size(), 1u);
  // The action is a switch: triggered while the zoom tool is active, it returns to edit mode.
  frame->Action("Zoom In")->trigger();
  EXPECT_EQ(frame->current_mode, edit_mode);
}

TEST_F(ViewerWindowTest, layer_menu_moves_a_layer_to_the_front_and_refuses_to_delete_every_layer) {
  plot->ClearList();
  plot->save_layer("Default", true, false, 0);
  const std::int64_t top = plot->save_layer("Top", true, false, -1);
  // The items alternate between layers: 0 and 2 are on "Top", and 1, 3 and 4 on "Default". Moving
  // "Top" to the front must gather its two lines at the end of the list, as items 3 and 4, in
  // their old order.
  for (const std::int64_t layer : {top, std::int64_t{0}, top, std::int64_t{0}, std::int64_t{0}})
    plot->Save_Line(layer, LType{}, 0, 0, 10, 10, true);
  plot->Update_Header();
  ASSERT_TRUE(plot->SaveToFile(plot_file));
  Open();
  const TSCBase* first = Item(0);
  const TSCBase* third = Item(2);
  // The layer commands act on the entries selected in the tree, so what was selected before is
  // cleared to make "Top" the only one.
  frame->Layers->clearSelection();
  Layer_Entry("Top")->setSelected(true);
  frame->Layer_To_Front(true);
  EXPECT_EQ(Item(3), first);
  EXPECT_EQ(Item(4), third);
  frame->Layers->selectAll();
  // With every layer selected the deletion is refused as a whole, and both entries remain.
  frame->Delete_Selected_Layers();
  EXPECT_EQ(frame->Layers->topLevelItemCount(), 2);
  frame->Layers->clearSelection();
  Layer_Entry("Top")->setSelected(true);
  frame->Delete_Selected_Layers();
  // Deleting a layer takes its items with it: five lines less the two on "Top" leave three.
  EXPECT_EQ(frame->OrvList->Count(), 3);
  EXPECT_EQ(frame->OrvList->Header().FindLayer("Top"), nullptr);
}

// Ctrl+Z rebuilds the layer tree while Ctrl is still held: the rebuild must
// leave one entry selected, or the next "Delete" or check box in the tree
// takes every layer the held key happened to select.
TEST_F(ViewerWindowTest, undo_by_keyboard_leaves_only_the_current_layer_selected) {
  Open();
  // Keyboard focus and held keys count only in the active window, so the test waits for activation
  // before it gives the tree the focus.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  frame->Layers->setFocus();
  Click(Pixel(50, 25));
  ASSERT_EQ(frame->ClipList.size(), 1u);
  // Deleting the rectangle makes the undo step that Ctrl+Z takes back. The count going from 3 to 2
  // and to 3 again proves that the key reached the command before the tree is examined.
  frame->Delete_Command();
  ASSERT_EQ(frame->OrvList->Count(), 2);
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(frame->OrvList->Count(), 3);
  const QList<QTreeWidgetItem*> chosen = frame->Layers->selectedItems();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.front(), Layer_Entry("Default"));
  EXPECT_EQ(frame->Layers->currentItem(), Layer_Entry("Default"));
}

TEST_F(ViewerWindowTest, object_commands_change_layer_hide_reorder_and_show_snap_points) {
  Open();
  TSCBase* line = Item(1);
  frame->Select_Item(line, true);
  std::int32_t offered = -1;
  // Stands in for the layer dialog. It gets the names in header order and the index of the item's
  // present layer, here 0 for "Default", and returns the index chosen: 1, which is "Roads". Since
  // offered starts at -1, a call that did not happen would show.
  frame->Choose_Layer = [&](const std::vector<std::string>& names, std::int32_t preselected) {
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "Roads"}));
    offered = preselected;
    return 1;
  };
  frame->Action("Change Layer")->trigger();
  EXPECT_EQ(offered, 0);
  EXPECT_EQ(line->fLayer, frame->OrvList->Header().FindLayer("Roads")->ID);
  EXPECT_EQ(frame->UndoStack.size(), 1u);

  // The line is selected anew before each command, because a reordering command empties the
  // selection. List order is the order from back to front, so Send to Back gives index 0 and Bring
  // to Front the last index, 2.
  frame->Select_Item(line, true);
  frame->Action("Send to Back")->trigger();
  EXPECT_EQ(Item(0), line);
  EXPECT_TRUE(frame->ClipList.empty());
  frame->Select_Item(line, true);
  frame->Action("Bring to Front")->trigger();
  EXPECT_EQ(Item(2), line);

  frame->Select_Item(line, true);
  frame->Action("Hide")->trigger();
  EXPECT_FALSE(line->fVisible);
  frame->Action("Make All Objects Visible")->trigger();
  EXPECT_TRUE(line->fVisible);

  frame->Action("Show Snap Points")->trigger();
  // The action is looked up under a fixed name while its visible text switches between "Show" and
  // "Hide", so the same lookup still finds it after the text has changed.
  EXPECT_EQ(frame->Action("Show Snap Points")->text(), QStringLiteral("Hide Smart Snap Points"));
  frame->Action("Show Snap Points")->trigger();
  EXPECT_EQ(frame->Action("Show Snap Points")->text(), QStringLiteral("Show Smart Snap Points"));

  frame->Action("Deactivate All Layers")->trigger();
  for (const auto& layer : frame->OrvList->Header().Layers) EXPECT_FALSE(layer->Visible);
  // The commands must change the layers in the header and the check boxes in the tree together;
  // one without the other would let the tree show a wrong state.
  EXPECT_EQ(Layer_Entry("Default")->checkState(0), Qt::Unchecked);
  frame->Action("Activate All Layers")->trigger();
  for (const auto& layer : frame->OrvList->Header().Layers) EXPECT_TRUE(layer->Visible);
}

TEST_F(ViewerWindowTest, a_double_click_or_ctrl_enter_opens_the_item_dialog_and_enter_alone_does_not) {
  Open();
  int dialogs = 0;
  const auto close_dialog = [&](QWidget* dialog) {
    ++dialogs;
    auto* form = qobject_cast<TModLineForm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->CloseBtn->click();
  };
  Click(Pixel(150, 35));
  ASSERT_EQ(frame->CurrObj, Item(1));
  // A second click whose release comes within 300 ms of the first one's.
  const QPoint at = Pixel(150, 35);
  Fresh_Gesture();
  // The handlers are called directly because their last argument is the time in milliseconds,
  // which real events would not make repeatable. The releases at 5100 and 5250 are 150 ms apart,
  // within the 300 ms limit. The first one opens nothing, since Fresh_Gesture put the previous
  // release far in the past.
  frame->Image1MouseDown(Qt::LeftButton, {}, at.x(), at.y(), 5000);
  frame->Image1MouseUp(Qt::LeftButton, {}, at.x(), at.y(), 5100);
  EXPECT_EQ(dialogs, 0);
  // Set up only now, between the two clicks, because the dialog opens inside the second release.
  // That call returns after the dialog has closed, so the count can be checked at once.
  When_Dialog_Shows(close_dialog);
  frame->Image1MouseDown(Qt::LeftButton, {}, at.x(), at.y(), 5200);
  frame->Image1MouseUp(Qt::LeftButton, {}, at.x(), at.y(), 5250);
  EXPECT_EQ(dialogs, 1);
  // Closed without Apply: nothing changed and no undo step is left.
  EXPECT_TRUE(frame->UndoStack.empty());
  EXPECT_FALSE(frame->Modified);

  frame->FormKeyUp(Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(dialogs, 1);
  When_Dialog_Shows(close_dialog);
  frame->FormKeyUp(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(dialogs, 2);
}

TEST_F(ViewerWindowTest, measuring_an_area_and_a_bearing_writes_the_data_window) {
  Open();
  SetVarInt("SCENARO_MEASUREMENTS", "AREA_DECIMALS", 0);
  frame->Action("Area")->trigger();
  EXPECT_EQ(frame->current_mode, measure_mode);
  // The corners of a square, then the last one again closes it.
  for (const QPoint& corner : {Pixel(0, 0), Pixel(40, 0), Pixel(40, 40), Pixel(0, 40), Pixel(0, 40)})
    Click(corner);
  const QStringList lines = frame->DataMemo->toPlainText().split('\n');
  ASSERT_FALSE(lines.isEmpty());
  // The area is worked out from what the clicked pixels stand for and not from 40 x 40, which
  // would give 1600 but differ by the rounding. It is formatted with 0 decimals to match the
  // setting made above.
  const double side = frame->Screen_To_X(Pixel(40, 0).x()) - frame->Screen_To_X(Pixel(0, 0).x());
  const double high = frame->Screen_To_Y(Pixel(0, 40).y()) - frame->Screen_To_Y(Pixel(0, 0).y());
  EXPECT_EQ(lines.back().toStdString(), "Area: " + Real_To_Text(0, std::fabs(side * high)));

  frame->Action("Bearing")->trigger();
  Click(Pixel(0, 0));
  Click(Pixel(-40, 0));
  // Bearings run clockwise from north, so a line from the origin straight to the left points west,
  // at 270 degrees. The second click completes the measurement.
  EXPECT_EQ(frame->DataMemo->toPlainText().split('\n').back(), QStringLiteral("Bearing: 270"));
}

TEST_F(ViewerWindowTest, vertex_menu_adds_a_midpoint_and_deletes_down_to_the_whole_item) {
  plot->ClearList();
  // Stage lays out the points that the following save_polyline takes as its vertices.
  Stage({{0, 0}, {10, 0}, {10, 10}});
  plot->save_polyline(0, LType{}, "", 0, 1, false, 0, 0, 0, 0, TPLAppendage{}, 0, 0, 0, 0, true);
  plot->Update_Header();
  ASSERT_TRUE(plot->SaveToFile(plot_file));
  Open();
  ASSERT_EQ(frame->OrvList->Count(), 1);
  frame->Select_Item(Item(0), true);
  frame->Edit_Vertices_Command(true);
  EXPECT_EQ(frame->current_mode, vertex_mode);
  EXPECT_EQ(frame->Mode_Text(), "Edit Vertex");
  // The corner vertex dragged with the mouse.
  const QPoint to = Pixel(10, 10) + QPoint(-15, 0);
  Drag(Pixel(10, 10), to);
  EXPECT_NEAR(Item(0)->GetVertex(2).x, frame->Screen_To_X(to.x()), 1e-9);
  EXPECT_EQ(Item(0)->Count(), 3);
  // VertexXY stands for the place where the menu was opened. The point (4, 0.3) lies nearest to
  // the segment from (0,0) to (10,0), and the new vertex goes to the middle of that segment,
  // (5,0), not to the point itself.
  frame->VertexXY = xy_type{4, 0.3};
  frame->AddVertex1Click();
  ASSERT_EQ(Item(0)->Count(), 4);
  EXPECT_DOUBLE_EQ(Item(0)->GetVertex(1).x, 5);
  EXPECT_DOUBLE_EQ(Item(0)->GetVertex(1).y, 0);
  // The place stays the same for all three deletions. The first two take the polyline from four
  // vertices to three and then two. A line can't do with fewer, so the third removes the whole
  // item and ends vertex editing.
  frame->VertexXY = Item(0)->GetVertex(3);
  frame->DeleteVertex1Click();
  frame->DeleteVertex1Click();
  EXPECT_EQ(Item(0)->Count(), 2);
  frame->DeleteVertex1Click();
  EXPECT_EQ(frame->OrvList->Count(), 0);
  EXPECT_EQ(frame->current_mode, edit_mode);
}

TEST_F(ViewerWindowTest, copy_paste_offsets_and_goes_to_the_current_layer_cut_paste_does_not) {
  Open();
  frame->Select_Item(Item(1), true);
  frame->Action("Copy")->trigger();
  frame->Select_Current_Layer(frame->OrvList->Header().FindLayer("Roads"));
  const TSCHeader7& h = frame->OrvList->Header();
  // The offset is 5% of the plot's extents, to the left and up: with extents 200 wide the start
  // moves from 120 to 110. It is computed before the paste because h refers to the live header,
  // whose extents the new item may change.
  const double x_step = (h.x_max - h.X_Min) * 0.05, y_step = (h.y_max - h.y_min) * 0.05;
  frame->Action("Paste")->trigger();
  ASSERT_EQ(frame->OrvList->Count(), 4);
  EXPECT_NEAR(Item(3)->GetVertex(0).x, 120 - x_step, 1e-9);
  EXPECT_NEAR(Item(3)->GetVertex(0).y, 10 + y_step, 1e-9);
  EXPECT_EQ(Item(3)->fLayer, h.FindLayer("Roads")->ID);

  frame->Select_Item(Item(0), true);
  // Cut takes item 0 away, so the count drops from 4 to 3. The rectangle comes back at the end of
  // the list with its corner still at x = 0.
  frame->Action("Cut")->trigger();
  ASSERT_EQ(frame->OrvList->Count(), 3);
  frame->Action("Paste")->trigger();
  ASSERT_EQ(frame->OrvList->Count(), 4);
  EXPECT_DOUBLE_EQ(Item(3)->GetVertex(0).x, 0);
}

TEST_F(ViewerWindowTest, an_inserted_image_takes_the_dialogs_picture_and_is_dropped_without_one) {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Columns 0 to 19 stay red and columns 20 to 39 become blue, so the colour shown later tells
  // which half of the picture is drawn.
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
  const std::string png = file("photo.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  Open();
  frame->Action("Image")->trigger();
  EXPECT_EQ(frame->Mode_Text(), "Insert Image");

  // Closed before a picture was loaded: nothing is added.
  When_Dialog_Shows([](QWidget* dialog) {
    auto* form = qobject_cast<TModBitmapForm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->CloseBtn->click();
  });
  // The release at the end of the drag opens the image dialog, so the check above had to be set up
  // before it.
  Drag(Pixel(0, 100), Pixel(40, 70));
  EXPECT_EQ(frame->OrvList->Count(), 3);
  EXPECT_EQ(frame->UndoStack.size(), 0u);

  frame->Action("Image")->trigger();
  When_Dialog_Shows([&](QWidget* dialog) {
    auto* form = qobject_cast<TModBitmapForm*>(dialog);
    ASSERT_NE(form, nullptr);
    // The corners the mouse gave, lower left to upper right.
    EXPECT_NEAR(form->XMinEd->Value_Or(-1), 0, 0.5);
    EXPECT_NEAR(form->YMaxEd->Value_Or(-1), 100, 0.5);
    ASSERT_TRUE(form->Load_Image_File(png));
    // Loading a picture sets the upper limits of the clip to its size, 40 x 20. Only the lower x
    // limit is then raised to 20, which leaves the blue half.
    EXPECT_EQ(form->ClipXMaxEd->value(), 40);
    EXPECT_EQ(form->ClipYMaxEd->value(), 20);
    form->StretchCb->setChecked(true);
    form->ClipImageCb->setChecked(true);
    form->ClipXminEd->setValue(20);
    form->XMinEd->Set_Value(10);
    form->YMinEd->Set_Value(70);
    form->XMaxEd->Set_Value(50);
    form->YMaxEd->Set_Value(90);
    form->ApplyBtn->click();
    form->CloseBtn->click();
  });
  Drag(Pixel(0, 100), Pixel(40, 70));
  ASSERT_EQ(frame->OrvList->Count(), 4);
  auto* raster = dynamic_cast<TSCRaster*>(Item(3));
  ASSERT_NE(raster, nullptr);
  EXPECT_EQ(raster->fFilename, png);
  EXPECT_DOUBLE_EQ(raster->GetVertex(0).x, 10);
  EXPECT_DOUBLE_EQ(raster->GetVertex(0).y, 70);
  EXPECT_DOUBLE_EQ(raster->GetVertex(1).x, 50);
  EXPECT_DOUBLE_EQ(raster->GetVertex(1).y, 90);
  EXPECT_TRUE(frame->Modified);

  // Shown clipped to its blue right half, over the map rectangle.
  const QImage shown = view->grab().toImage();
  // (30,80) is the middle of the rectangle from (10,70) to (50,90). Drawn whole, the picture would
  // have the border between its halves there; clipped, the point lies well inside the blue. The
  // limits on the channels leave room for scaling.
  const QColor middle = shown.pixelColor(Pixel(30, 80));
  EXPECT_GT(middle.blue(), 200);
  EXPECT_LT(middle.red(), 60);

  // The saved plot holds the picture as PNG with its shown part.
  frame->Action("Save")->trigger();
  auto reloaded = New_Plot();
  ASSERT_TRUE(reloaded->LoadFromFile(plot_file));
  ASSERT_EQ(reloaded->Count(), 4);
  auto* saved = dynamic_cast<TSCRaster*>(reloaded->Item(3));
  ASSERT_NE(saved, nullptr);
  ASSERT_TRUE(saved->raster);
  // The picture is saved in its full width of 40. The clip is kept beside it as the range from 20
  // to 40, so the hidden half is not lost.
  EXPECT_EQ(saved->raster->Width(), 40);
  EXPECT_TRUE(saved->fClipped);
  EXPECT_EQ(saved->fClippingRect.Left, 20);
  EXPECT_EQ(saved->fClippingRect.Right, 40);
}

TEST_F(ViewerWindowTest, a_picked_unit_puts_the_polygon_on_a_new_layer_of_its_name) {
  // Takes the place of the dialog for picking a unit; true means that one was picked. The picker
  // and the frame finder installed below are global, so both are set back to null once the test is
  // through with them.
  Set_Unit_Picker([](TUnitKind kind, std::string& name, pattern_rec& pattern) {
    EXPECT_EQ(kind, TUnitKind::Lithology);
    name = "Sand";
    pattern = pattern_rec{7, 2.0, 0x00FFFF, 0x000080, 2};
    return true;
  });
  Install_Viewer_Frame_Finder();
  Open();
  frame->Action("Polygon")->trigger();
  Click(Pixel(0, 120));
  Click(Pixel(60, 120));
  Click(Pixel(30, 160));
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_EQ(frame->OrvList->Count(), 4);
  auto* polygon = dynamic_cast<TSCPolyfill*>(Item(3));
  ASSERT_NE(polygon, nullptr);
  // The polygon tool would stay active, so it is left before the item is edited.
  QTest::keyClick(window, Qt::Key_Escape);

  bool dialog_seen = false;
  When_Dialog_Shows([&](QWidget* dialog) {
    auto* form = qobject_cast<TModPolyForm*>(dialog);
    ASSERT_NE(form, nullptr);
    dialog_seen = true;
    form->LithologyBtn->click();
    // The picked name appears in the layer box before Apply is pressed. The layer itself is looked
    // for only after the dialog has closed.
    EXPECT_EQ(form->LayerCb->currentText(), "Sand");
    form->ApplyBtn->click();
    form->CloseBtn->click();
  });
  EXPECT_TRUE(frame->Edit_Item_Options(polygon));
  // Cleared ahead of the assertions that follow, so that a failure among them doesn't leave this
  // picker to the next test.
  Set_Unit_Picker(nullptr);
  ASSERT_TRUE(dialog_seen);

  const TSCLayer* sand = frame->OrvList->Header().FindLayer("Sand");
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(polygon->fLayer, sand->ID);
  EXPECT_EQ(polygon->fPattern.Number, 7);
  EXPECT_EQ(polygon->fBackground, 0x00FFFF);
  EXPECT_NE(Layer_Entry("Sand"), nullptr);
  ASSERT_NE(frame->fCurrLayer, nullptr);
  EXPECT_EQ(frame->fCurrLayer->Name, "Sand");
  EXPECT_TRUE(frame->Modified);

  // A second pick of the same unit finds the layer instead of adding one.
  Set_Unit_Picker([](TUnitKind, std::string& name, pattern_rec&) {
    name = "Sand";
    return true;
  });
  When_Dialog_Shows([&](QWidget* dialog) {
    auto* form = qobject_cast<TModPolyForm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->LithologyBtn->click();
    form->CloseBtn->click();
  });
  frame->Edit_Item_Options(polygon);
  Set_Unit_Picker(nullptr);
  int sand_layers = 0;
  // The comparison adds 1 for each layer called "Sand", so a duplicate would give 2.
  for (const auto& layer : frame->OrvList->Header().Layers) sand_layers += layer->Name == "Sand";
  EXPECT_EQ(sand_layers, 1);
  Set_Viewer_Frame_Finder(nullptr);
}

TEST_F(ViewerWindowTest, every_command_runs_or_says_why_it_cannot) {
  Open();
  std::vector<QAction*> actions;
  // Collects the entries that are commands: submenus are entered, separators skipped. It is a
  // std::function because the lambda has to call itself by name.
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      if (action->menu())
        walk(action->menu());
      else
        actions.push_back(action);
    }
  };
  for (QAction* top : frame->MenuBar->actions()) walk(top->menu());
  walk(frame->MainEditPopup);
  walk(frame->VertexPopup);
  walk(frame->LayerPopup);
  // Widget actions hold controls such as combo boxes and not commands, so they are left out.
  for (QToolBar* bar : {frame->ToolBar1, frame->DrawBar})
    for (QAction* action : bar->actions())
      if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action)) actions.push_back(action);
  // Without this a walk that found nothing would pass, as the loop below would have no action to
  // check.
  ASSERT_GT(actions.size(), 100u);
  for (QAction* action : actions) {
    // Each action carries dynamic properties that tell its state: "handled" is true when it has
    // code behind it, "unavailable" holds the reason when it cannot run. One of them must be set,
    // and an action with a reason must be disabled and give that reason as its tool tip. A missing
    // property reads as false or as empty text.
    const bool handled = action->property("handled").toBool();
    const QString reason = action->property("unavailable").toString();
    EXPECT_TRUE(handled || !reason.isEmpty()) << action->text().toStdString() << " does nothing";
    if (!reason.isEmpty()) {
      EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
      EXPECT_EQ(action->toolTip(), reason);
    }
  }
}

TEST_F(ViewerWindowTest, the_window_menu_lists_the_other_viewers_and_tile_arranges_them) {
  Open();
  // A window opened on a plot file is named after it, not "Untitled".
  EXPECT_EQ(window->windowTitle().toStdString(),
            "Scenaro2D - " + std::filesystem::path(plot_file).filename().string());
  QWidget* second = Open_2D_Viewer_Window(plot_file, 1, 0.5, 0.5);
  QWidget* third = Open_2D_Viewer_Window(plot_file, 1, 0.5, 0.5);
  ASSERT_TRUE(second && third);
  // All three viewers show the same file and would have the same caption, so two get titles that
  // can be told apart in the menu.
  second->setWindowTitle(QStringLiteral("Second"));
  third->setWindowTitle(QStringLiteral("Third"));
  // The list of windows is filled when the menu is about to show. The signal is sent by hand, both
  // here and after the others are deleted, to refresh it without opening the menu.
  emit frame->WindowMenu->aboutToShow();
  QStringList captions;
  for (QAction* action : frame->WindowMenu->actions()) captions << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(captions, (QStringList{"&Tile", "-", "&2. Third", "&1. Second", "-", "&Switch to Data Window"}));
  EXPECT_TRUE(frame->Action("Tile")->isEnabled());
  frame->Tile_Command();
  // Three windows: two columns, two rows, left to right from the top left.
  const QRect area = window->screen()->availableGeometry();
  QApplication::processEvents();
  // On a free screen area of 1920 x 1080 each window becomes 960 x 540. The third window therefore
  // starts the second row, half the height further down, and the fourth cell stays empty.
  EXPECT_NEAR(window->width(), area.width() / 2, 2);
  EXPECT_NEAR(window->height(), area.height() / 2, 2);
  EXPECT_NEAR(window->geometry().top(), area.top(), 2);
  EXPECT_NEAR(window->geometry().left(), area.left(), 2);
  EXPECT_NEAR(third->geometry().top(), area.top() + area.height() / 2, 2);
  delete second;
  delete third;
  emit frame->WindowMenu->aboutToShow();
  // With no other viewer left, the list and one of its separators disappear: Tile, a separator and
  // the data window entry remain.
  EXPECT_EQ(frame->WindowMenu->actions().size(), 3);
  EXPECT_FALSE(frame->Action("Tile")->isEnabled());
}

// --- Dialogs -------------------------------------------------------------------------------------

TEST_F(ViewerWindowTest, extents_dialog_scans_with_margins_and_refuses_a_wrong_order) {
  auto document = New_Plot();
  // The line covers 100 by 50. A margin of 5% on each side adds 5 across and 2.5 up and down,
  // which gives the limits from -5 to 105 and from -2.5 to 52.5 expected below.
  document->Save_Line(0, LType{}, 0, 0, 100, 50, true);
  TSCBoundsFrm form(nullptr, *document);
  form.Show_Values();
  form.ScanExtents();
  EXPECT_EQ(form.WestEd->text(), QStringLiteral("-5"));
  EXPECT_EQ(form.EastEd->text(), QStringLiteral("105"));
  EXPECT_EQ(form.SouthEd->text(), QStringLiteral("-2.5"));
  EXPECT_EQ(form.NorthEd->text(), QStringLiteral("52.5"));
  form.MarginsUpDown->stepUp();
  form.MarginsUpDown->stepUp();
  // The common spin control moves the margins together: two steps raise the left and the top one
  // from 5 to 7.
  EXPECT_DOUBLE_EQ(form.LeftEd->value(), 7);
  EXPECT_DOUBLE_EQ(form.TopEd->value(), 7);
  // East equal to west leaves no width. OK then doesn't accept the dialog, and XMin keeps its
  // value 0 although the west box already shows -5.
  form.EastEd->setText(form.WestEd->text());
  form.OK_Click();
  EXPECT_EQ(form.result(), 0);
  EXPECT_EQ(form.XMin, 0);
}

TEST(ViewerExaggerationDialog, text_that_is_no_number_gives_one) {
  for (const auto& [typed, expected] : std::vector<std::pair<const char*, double>>{{"abc", 1}, {"2.5", 2.5}}) {
    TVerticalExaggerationForm form(nullptr);
    form.Exaggeration->setText(QString::fromLatin1(typed));
    EXPECT_DOUBLE_EQ(form.Result(), expected) << typed;
  }
}

TEST(ViewerToolArithmetic, grid_spacing_and_bearings) {
  // The spacing expected for each extent is a power of ten. The cases cover extents in the
  // hundreds, in single units and below one.
  for (const auto& [dx, dy, minor] : std::vector<std::tuple<double, double, double>>{
           {230, 120, 10}, {4, 3, 1}, {0.3, 0.1, 0.1}})
    EXPECT_DOUBLE_EQ(Grid_Minor_Spacing(dx, dy), minor) << dx << " x " << dy;
  EXPECT_DOUBLE_EQ(Bearing_Degrees(0, 0, 1, 1), 45);
  EXPECT_DOUBLE_EQ(Bearing_Degrees(0, 0, -1, 0), 270);
}

// --- Printing at scale -------------------------------------------------------------------------------

namespace {

// What pdfminer finds in a PDF: the page count and, per page, the longest
// horizontal stroke (x0, x1, y) in millimetres from the page's lower left.
struct TPdfLines {
  // Stays 0 when the script printed nothing readable. The loop over the pages then doesn't run,
  // and longest is empty.
  int pages = 0;
  double page_width = 0;
  std::vector<std::array<double, 3>> longest;
};

TPdfLines Measure_Pdf(const std::string& file_name) {
  // PDF positions are in points of 1/72 inch, hence the factor 25.4 / 72: an A4 page 595 points
  // wide gives 210 mm. The first line printed holds the page count and the width of the first
  // page, and each further line one page's stroke. A stroke counts as horizontal when its ends
  // differ by less than half a point, and a page without one prints zeros.
  static const char* script = R"(
import sys
from pdfminer.high_level import extract_pages
from pdfminer.layout import LTLine, LTCurve
mm = 25.4 / 72
pages = list(extract_pages(sys.argv[1]))
print(len(pages), pages[0].width * mm)
for page in pages:
    best = (0, 0, 0)
    for item in page:
        if isinstance(item, (LTLine, LTCurve)) and abs(item.y1 - item.y0) < 0.5:
            if item.x1 - item.x0 > best[1] - best[0]:
                best = (item.x0 * mm, item.x1 * mm, item.y0 * mm)
    print(*best)
)";
  QProcess python;
  // Script and file name go to the interpreter as separate arguments and not through a shell, so
  // spaces in the path need no quoting.
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                    QString::fromStdString(file_name)});
  python.waitForFinished(60000);
  TPdfLines lines;
  std::istringstream out(python.readAllStandardOutput().toStdString());
  out >> lines.pages >> lines.page_width;
  for (int k = 0; k < lines.pages; ++k) {
    std::array<double, 3> l{};
    out >> l[0] >> l[1] >> l[2];
    lines.longest.push_back(l);
  }
  // Checked after the output has been read and without ending the function, so that the script's
  // own error text is reported beside whatever the caller then finds wrong.
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return lines;
}

// Answers the next file dialog with `name` (an empty name cancels it);
// `proposed`, when given, receives the name the dialog offered.
void Answer_File_Dialog(const std::string& name, QString* proposed = nullptr) {
  // The zero timer fires once the file dialog's own event loop runs, so this has to be called just
  // before the step that opens the dialog. When no file dialog is active at that moment it does
  // nothing. The string behind proposed must still exist then.
  QTimer::singleShot(0, [name, proposed] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Read before selectFile below replaces the name that was offered.
    if (proposed && !dialog->selectedFiles().isEmpty()) *proposed = dialog->selectedFiles().front();
    if (name.empty()) {
      dialog->reject();
      return;
    }
    dialog->selectFile(QString::fromStdString(name));
    // QFileDialog's own accept (protected there) through the dialog base.
    static_cast<QDialog*>(dialog)->accept();
  });
}

}  // namespace

class PrintAtScaleTest : public PlotTest {
 protected:
  std::unique_ptr<QPrinter> printer;
  void SetUp() override {
    PlotTest::SetUp();
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    // The page size and the printer variables are set before a test creates its form, so that A4
    // portrait and margins of half an inch are in place when it is initialized. The printer has to
    // outlive the forms, which are given a reference to it.
    printer->setPageSize(QPageSize(QPageSize::A4));
    SetVarBool("SYS", "PRINTER_PORTRAIT_MODE", true);
    SetVarFloat("SYS", "PRINTER_LEFT_MARGIN", 0.5);
    SetVarFloat("SYS", "PRINTER_TOP_MARGIN", 0.5);
    SetVarBool("SYS", "PRINTER_DYNAMIC_PATTERN_SCALING", true);
  }
  // A 1,000 m line printed at 1 cm = 100 m (1:10,000) from a plot whose
  // extents reach x_extent.
  TPdfLines Print(double x_extent, bool centred) {
    plot->Save_Line(0, LType{}, 0, 0, 1000, 0, true);
    // The small circle only widens the extents: with its radius of 1 they reach 1001 or 2501. At
    // 100 m to the centimetre the second is about 250 mm, too wide for one page.
    plot->save_circle(0, x_extent, 50, 1, false, 0, true, LType{}, true);
    plot->Update_Header();
    const std::string pdf = file(centred ? "centred.pdf" : "tiled.pdf").string();
    printer->setOutputFileName(QString::fromStdString(pdf));
    TPrinterScalingForm form(nullptr, *printer);
    form.initialize(*plot, plot->GetBounds(), 1);
    // With unit 2 the scale box is read per centimetre while x_scale counts per inch, so 100
    // becomes 100 x 2.54 = 254. The line then takes 1000 / 254 = 3.94 inches, which is the 100 mm
    // measured in the PDF.
    form.Set_Units(2);
    form.Set_Horizontal_Scale_Text(QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(form.x_scale, 254);
    EXPECT_DOUBLE_EQ(form.y_scale, 254);
    if (centred) form.Center();
    Answer_File_Dialog(pdf);
    EXPECT_TRUE(form.print_diagram());
    return Measure_Pdf(pdf);
  }
};

// Each print to a file asks for the name, proposing the last one: a second
// print goes to the name typed then, or nowhere when the dialog is
// cancelled, and never rewrites the first PDF unasked.
TEST_F(PrintAtScaleTest, every_print_to_a_file_asks_for_its_name) {
  plot->Save_Line(0, LType{}, 0, 0, 1000, 0, true);
  plot->Update_Header();
  const std::filesystem::path first = file("first.pdf"), second = file("second.pdf");
  // The printer starts without a file name, so the first name can only come from the dialog's
  // answer.
  printer->setOutputFileName(QString());
  TPrinterScalingForm form(nullptr, *printer);
  form.initialize(*plot, plot->GetBounds(), 1);
  Answer_File_Dialog(first.string());
  ASSERT_TRUE(form.print_diagram());
  ASSERT_TRUE(std::filesystem::exists(first));
  // Time and size of the first PDF are noted so that the last checks can show that neither the
  // cancelled print nor the second one wrote to it.
  const auto first_time = std::filesystem::last_write_time(first);
  const auto first_size = std::filesystem::file_size(first);

  QString proposed;
  Answer_File_Dialog("", &proposed);
  // A cancelled dialog makes the print return false, and the name it had offered is that of the
  // first PDF.
  EXPECT_FALSE(form.print_diagram());
  EXPECT_EQ(std::filesystem::path(proposed.toStdString()).filename(), first.filename());

  Answer_File_Dialog(second.string());
  ASSERT_TRUE(form.print_diagram());
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_EQ(std::filesystem::last_write_time(first), first_time);
  EXPECT_EQ(std::filesystem::file_size(first), first_size);
}

TEST_F(PrintAtScaleTest, a_thousand_metres_at_one_to_ten_thousand_is_100_mm_centred) {
  const TPdfLines lines = Print(1000, true);
  ASSERT_EQ(lines.pages, 1);
  const auto& line = lines.longest.front();
  // The circle reaches 1 m beyond the line, which moves the line's own middle by only 0.05 mm, far
  // within the 1 mm allowed for centring below.
  EXPECT_NEAR(line[1] - line[0], 100, 0.1);
  // The plot (the line and the circle's reach) sits in the page's middle.
  EXPECT_NEAR((line[0] + line[1]) / 2, lines.page_width / 2, 1.0);
}

TEST_F(PrintAtScaleTest, a_plot_wider_than_the_page_is_tiled_at_the_same_scale) {
  const TPdfLines lines = Print(2500, false);
  // 250 mm of plot across A4 portrait: two pages side by side.
  ASSERT_EQ(lines.pages, 2);
  // The first page is measured. The line begins at the left edge of the plot and is 100 mm long,
  // so it lies whole on that page and isn't cut by the tiling.
  const auto& line = lines.longest.front();
  EXPECT_NEAR(line[1] - line[0], 100, 0.1);
  // Placed by the left margin of half an inch.
  EXPECT_NEAR(line[0], 12.7 + printer->pageLayout().paintRect(QPageLayout::Millimeter).left(), 0.5);
}

TEST_F(PrintAtScaleTest, an_exaggerated_plot_keeps_its_exaggeration_and_still_fits) {
  plot->Save_Line(0, LType{}, 0, 0, 1000, 100, true);
  TPrinterScalingForm form(nullptr, *printer);
  form.initialize(*plot, Make_Rectangle(0, 0, 1000, 100), 2);
  EXPECT_FALSE(form.EqualScalesCb->isChecked());
  // Scales are plot units to the inch, so an exaggeration of 2 means that an inch across covers
  // twice as many units as an inch upwards. At 130 across and 65 upwards the plot takes 7.7 by 1.5
  // inches, and each must stay within its side of the page.
  EXPECT_NEAR(form.x_scale / form.y_scale, 2, 1e-9);
  EXPECT_LE(1000 / form.x_scale, form.page_width + 1e-9);
  EXPECT_LE(100 / form.y_scale, form.page_height + 1e-9);
  EXPECT_TRUE(form.ExaggerationLbl->text().startsWith(QStringLiteral("Vertical Exaggeration = 2")));
}

// A map without project dimensions opens the print options without a
// warning to dismiss (its patterns scale dynamically whatever the choice),
// and the miniature page shows the plot where it will print, in grey for
// black-and-white output.
TEST_F(PrintAtScaleTest, the_miniature_shows_the_plot_and_no_box_stops_a_map_without_dimensions) {
  SetVarBool("SYS", "PRINTER_DYNAMIC_PATTERN_SCALING", false);
  // The corners go into XyList in order round the rectangle, and save_polyfill takes them from
  // there.
  plot->XyList.Add(xy_type{0, 0});
  plot->XyList.Add(xy_type{1000, 0});
  plot->XyList.Add(xy_type{1000, 500});
  plot->XyList.Add(xy_type{0, 500});
  plot->save_polyfill(0, true, 0x0000FF, false, LType{}, false, 1, LType{}, 1, 100, true);
  plot->Update_Header();
  // The rest of the test means something only for a map without dimensions, so this is made sure
  // of first.
  ASSERT_FALSE(plot->Header().imbedded_dimensions);
  TPrinterScalingForm form(nullptr, *printer);
  form.initialize(*plot, plot->GetBounds(), 1);
  EXPECT_TRUE(face.boxes.empty());
  EXPECT_FALSE(form.FixedSizingRb->isEnabled());
  EXPECT_TRUE(form.FixedSizingRb->toolTip().contains(QStringLiteral("Imbedded Project Dimensions")));
  form.show();
  QApplication::processEvents();
  auto* miniature = form.findChild<QWidget*>(QStringLiteral("Miniature"));
  ASSERT_NE(miniature, nullptr);
  // Takes a new picture at each call, so the second use sees the miniature as redrawn after the
  // box was checked. DiagramShape gives the place of the plot within it.
  const auto middle_of_diagram = [&] {
    const QImage picture = miniature->grab().toImage();
    return picture.pixelColor(form.DiagramShape.center().toPoint());
  };
  EXPECT_EQ(middle_of_diagram(), QColor(255, 0, 0));
  form.MonochromeCb->setChecked(true);
  const QColor grey = middle_of_diagram();
  EXPECT_EQ(grey.red(), grey.green());
  EXPECT_EQ(grey.green(), grey.blue());
  // White has equal channels too. The limit of 200 rules out bare paper and shows that the fill is
  // still drawn.
  EXPECT_LT(grey.red(), 200);
}

TEST_F(PrintAtScaleTest, fill_page_and_units_follow_the_page) {
  plot->Save_Line(0, LType{}, 0, 0, 1000, 500, true);
  TPrinterScalingForm form(nullptr, *printer);
  form.initialize(*plot, Make_Rectangle(0, 0, 1000, 500), 1);
  form.left_margin = form.right_margin = form.top_margin = form.lower_margin = 0.5;
  form.Fill_Page();
  // Two margins of half an inch take 1 inch from each direction. The larger ratio wins, because
  // more units to the inch make the plot smaller: on a page of 8 by 11 inches, 1000 / 7 = 142.9
  // beats 500 / 10 = 50, and both sides fit.
  EXPECT_NEAR(form.x_scale, std::max(1000 / (form.page_width - 1), 500 / (form.page_height - 1)), 1e-9);
  form.x_scale = form.y_scale = 120;
  // Unit 1 shows values per foot: 120 units to the inch become 120 x 12 = 1440, and the margin of
  // half an inch becomes 0.5 / 12 = 0.0417. The boxes are parsed as numbers so that their
  // formatting doesn't matter.
  form.Set_Units(1);
  double shown = 0;
  ASSERT_TRUE(Try_Text_To_Real(form.HorizontalScaleEd->text().toStdString(), shown));
  EXPECT_DOUBLE_EQ(shown, 1440);
  ASSERT_TRUE(Try_Text_To_Real(form.LeftMarginEd->text().toStdString(), shown));
  EXPECT_NEAR(shown, 0.5 / 12, 1e-6);
}

namespace {

// The number after the label of a data window line ("Area: 10,000").
double Data_Value(const QString& line) {
  // Takes the text after the first colon and drops the thousands separators, so "Area: 10,000"
  // gives 10000. Text that is no number fails the test and returns 0.
  QString number = line.section(QLatin1Char(':'), 1).trimmed();
  number.remove(QLatin1Char(','));
  bool ok = false;
  const double value = number.toDouble(&ok);
  EXPECT_TRUE(ok) << line.toStdString();
  return value;
}

}  // namespace

// A square of side 100 m at UTM coordinates in the millions and a polyline
// of 300 m, measured with the mouse at 400%: the tools report what the
// pixels pressed stand for, and those lie within a pixel of the drawn corners.
TEST_F(ViewerWindowTest, measuring_on_a_utm_map_after_zooming_agrees_with_the_drawn_square) {
  const double x0 = 512300, y0 = 5412800;
  plot->ClearList();
  plot->save_layer("Default", true, false, 0);
  LType border{};
  plot->save_rectangle(0, border, Make_Rectangle(x0, y0, x0 + 100, y0 + 100), false, Blue, false, 0, border, 1, 100,
                       true);
  plot->Update_Header();
  ASSERT_TRUE(plot->SaveToFile(plot_file));
  Open();
  SetVarInt("SCENARO_MEASUREMENTS", "AREA_DECIMALS", 3);
  SetVarInt("SCENARO_MEASUREMENTS", "PERIMETER_DECIMALS", 3);
  SetVarInt("SCENARO_MEASUREMENTS", "DISTANCE_DECIMALS", 3);
  frame->ZoomCmb->setEditText(QStringLiteral("400"));
  // The typed zoom is applied by the timer's handler. Calling it directly spares the wait, and 400
  // percent becomes a zoom of 4.
  frame->ZoomTimerTimer();
  ASSERT_DOUBLE_EQ(frame->Zoom, 4);
  // The plot units that one pixel covers. The tolerances below are multiples of it, and the limit
  // of 0.5 keeps them small enough to mean something.
  const double pixel = frame->x_scale / frame->Ppi();
  ASSERT_LT(pixel, 0.5);
  // Show the lower left part of the square.
  frame->ScrollBox1->horizontalScrollBar()->setValue(Pixel(x0, y0).x() - 20);
  // Brings the corner to 20 pixels above the lower edge: at content height 2000 in a viewport of
  // 600 the bar goes to 1420, and the corner shows at 580.
  frame->ScrollBox1->verticalScrollBar()->setValue(Pixel(x0, y0).y() - frame->ScrollBox1->viewport()->height() + 20);
  QApplication::processEvents();
  const auto last_value = [&] { return Data_Value(frame->DataMemo->toPlainText().split('\n').back()); };
  const std::vector<QPoint> corners{Pixel(x0, y0), Pixel(x0 + 100, y0), Pixel(x0 + 100, y0 + 100),
                                    Pixel(x0, y0 + 100)};
  // Clicks the four corners and then the last one again, which closes the figure and writes the
  // result as the last line of the data window.
  const auto run = [&](const char* tool) {
    frame->Action(tool)->trigger();
    for (const QPoint& corner : corners) Click(corner);
    Click(corners.back());
  };
  run("Area");
  // An error of one pixel on each of the four sides, 100 long, changes the area by at most about
  // 400 times the pixel size. The perimeter below allows one pixel at both ends of four sides,
  // which makes 8.
  EXPECT_NEAR(last_value(), 10000, 400 * pixel);
  run("Perimeter");
  EXPECT_NEAR(last_value(), 400, 8 * pixel);
  frame->Action("Distance")->trigger();
  Click(corners[0]);
  Click(corners[2]);
  EXPECT_NEAR(last_value(), 100 * std::sqrt(2.0), 2 * pixel);
  // The cursor read-out names the plot point under the mouse.
  frame->Image1MouseMove(Qt::NoButton, Qt::NoModifier, corners[2].x(), corners[2].y());
  // The read-out has the form "X = number Y = number". Splitting at the equals signs gives three
  // parts; the second still ends in the letter Y, which is cut off before the number is read.
  const QStringList shown = frame->CursorPanel->text().split(QLatin1Char('='));
  ASSERT_EQ(shown.size(), 3);
  QString xs = shown[1].section(QLatin1Char('Y'), 0, 0).trimmed(), ys = shown[2].trimmed();
  xs.remove(QLatin1Char(','));
  ys.remove(QLatin1Char(','));
  EXPECT_NEAR(xs.toDouble(), x0 + 100, 2 * pixel);
  EXPECT_NEAR(ys.toDouble(), y0 + 100, 2 * pixel);
}

// A polyline whose only segment crosses the dragged box from outside to
// outside is kept, cut at the box's edges, and the clipped plot saved from
// its window reopens to the same items.
TEST_F(ViewerWindowTest, clipping_with_the_mouse_cuts_a_crossing_polyline_at_the_box_edges) {
  Install_Diagram_Surface_Maker();
  plot->ClearList();
  plot->save_layer("Default", true, false, 0);
  Stage({{-50, 25}, {150, 25}});
  plot->save_polyline(0, LType{}, "", 0, 1, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
  LType border{};
  plot->save_rectangle(0, border, Make_Rectangle(0, 0, 100, 50), false, Blue, false, 0, border, 1, 100, true);
  plot->Update_Header();
  ASSERT_TRUE(plot->SaveToFile(plot_file));
  Open();
  frame->Action("Clip - With Mouse")->trigger();
  const QPoint from = Pixel(-10, 60), to = Pixel(110, -5);
  // The box edges are taken back from the pixels before the drag, since the cut has to lie where
  // the mouse was and not exactly at -10 and 110.
  const double left = frame->Screen_To_X(from.x()), right = frame->Screen_To_X(to.x());
  Drag(from, to);
  TSC2DFrm* clipped = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* viewer = qobject_cast<TSC2DFrm*>(widget); viewer && viewer != window && viewer->isVisible())
      clipped = viewer;
  ASSERT_NE(clipped, nullptr);
  // Takes over the window so that it is deleted even when an assertion below ends the test early.
  // Its Modified flag is cleared straight afterwards for that case.
  std::unique_ptr<TSC2DFrm> owned(clipped);
  clipped->SCFrame->Modified = false;
  TGPrime& kept = *clipped->SCFrame->OrvList;
  ASSERT_EQ(kept.Count(), 2);
  const TSCBase* road = kept.Item(0);
  ASSERT_TRUE(road->Is_Line());
  ASSERT_EQ(road->Count(), 2);
  EXPECT_NEAR(road->GetVertex(0).x, left, 1e-9);
  EXPECT_NEAR(road->GetVertex(1).x, right, 1e-9);
  EXPECT_NEAR(road->GetVertex(0).y, 25, 1e-9);
  EXPECT_NEAR(road->GetVertex(1).y, 25, 1e-9);
  // The cut was made on a copy: in the source plot the polyline still starts at -50.
  EXPECT_EQ(frame->OrvList->Item(0)->GetVertex(0).x, -50);

  const std::string saved = file("clipped.Ov2D").string();
  ASSERT_TRUE(clipped->SCFrame->Save_To_File(saved));
  auto reopened = New_Plot();
  ASSERT_TRUE(reopened->LoadFromFile(saved));
  ASSERT_EQ(reopened->Count(), kept.Count());
  for (std::int32_t k = 0; k < kept.Count(); ++k) {
    // The vertex counts are compared before the coordinates, so that the inner loop can't ask the
    // reopened item for a vertex it doesn't have.
    ASSERT_EQ(reopened->Item(k)->Count(), kept.Item(k)->Count()) << k;
    for (std::int32_t v = 0; v < kept.Item(k)->Count(); ++v) {
      EXPECT_DOUBLE_EQ(reopened->Item(k)->GetVertex(v).x, kept.Item(k)->GetVertex(v).x) << k << " " << v;
      EXPECT_DOUBLE_EQ(reopened->Item(k)->GetVertex(v).y, kept.Item(k)->GetVertex(v).y) << k << " " << v;
    }
  }
}
