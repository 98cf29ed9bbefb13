/*
 * Opens the page editor's modal dialogs with their answers queued beforehand, and checks what
 * reaches the object, the page or the settings afterwards. Each queued function runs inside the
 * dialog's own event loop, so queuing has to come before the call that opens the dialog. The
 * object dialogs also write Editor_Settings(), state shared by the whole process, from which new
 * objects take their style. The ruler and scroll tests need no dialog: they set a size, scale or
 * position and compare the resulting geometry.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

#include "graphics_tables/ui/color_button.h"
#include "page_editor/ui/page_config_dialog.h"
#include "page_editor/ui/page_rulers.h"
#include "page_editor/ui/page_shape_dialogs.h"
#include "page_fixtures.h"

using namespace page_editor;
using page_test::PageFixture;

namespace {

// Runs `act` on the modal dialog of type Dialog once it is shown.
template <class Dialog, class Act>
void When_Shown(Act act) {
  // A zero timer fires once an event loop runs, which here is the modal dialog's, so the opening
  // call can block and still be answered. The lambda holds its own copy of act because When_Shown
  // has returned by then. ASSERT_NE leaves only the lambda, not the test that queued it.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

}  // namespace

TEST(PageDialogs, FillFrameKeepsPatternsInRangeAndColourFollowsStyle) {
  TBrushOptions frame(nullptr);
  // Both out-of-range indexes fall back to pattern 1; 1001 is not cut to the highest pattern.
  for (const int index : {0, 1001}) {
    frame.SetBrush(ftVantorel, 255, 0, 0, 1, 2.0, index, bsSolid);
    EXPECT_EQ(frame.PatIndex, 1) << index;
  }
  frame.SetBrush(ftVantorel, 255, 0, 0, 1, 2.0, 17, bsSolid);
  EXPECT_EQ(frame.PatIndex, 17);
  EXPECT_TRUE(frame.OVPatternRb->isChecked());
  // The combo's index is used directly as the brush style, so its items must stay in the order of
  // the enum. A clear brush has no colour to choose, hence the disabled button and label.
  frame.BrushStyleCmb->setCurrentIndex(bsClear);
  EXPECT_FALSE(frame.BrushColorBtn->isEnabled());
  EXPECT_FALSE(frame.ColorLbl->isEnabled());
  frame.BrushStyleCmb->setCurrentIndex(bsCross);
  EXPECT_TRUE(frame.BrushColorBtn->isEnabled());
  TOVFillType fill = ftNone;
  TColor color = 0, back = 0, fore = 0;
  std::int32_t width = 0, index = 0, style = 0;
  double density = 0;
  // Switching to a stock fill changes the fill type only: GetBrush still hands back pattern 17 and
  // density 2.0, so switching back loses nothing.
  frame.StockFillRb->setChecked(true);
  frame.GetBrush(fill, color, back, fore, width, density, index, style);
  EXPECT_EQ(fill, ftStock);
  EXPECT_EQ(style, bsCross);
  EXPECT_EQ(index, 17);
  EXPECT_EQ(density, 2.0);
}

TEST(PageDialogs, RectangleDialogAppliesAndMakesTheDefaults) {
  PageFixture f;
  f.add_layer("One", 1);
  f.add_layer("Two", 2);
  f.page.Dialogs = &Page_Object_Dialogs();
  TOVRectangle* rect = f.add_rect(1, {0, 0, 100, 100});
  When_Shown<TRectOptnsDlg>([](TRectOptnsDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rectangle Options"));
    EXPECT_EQ(dialog.LayerCmb->currentText(), QStringLiteral("One"));
    dialog.BrushOptions1->BrushStyleCmb->setCurrentIndex(bsSolid);
    dialog.BrushOptions1->BrushColorBtn->Set_Color(0x00FF00);
    dialog.PenOptions1->LineStyleCmb->setCurrentIndex(psDash);
    dialog.PenOptions1->LineWidthEd->setValue(3);
    // Index 1 is the second entry, whose ID is 2; the object stores the layer's ID, not its
    // position in the list.
    dialog.LayerCmb->setCurrentIndex(1);
    // OK applies the values but leaves the dialog open; the Cancel button then closes it, and
    // after an apply that counts as accepted.
    dialog.OKBtn->click();
    dialog.CancelBtn->click();
  });
  ASSERT_TRUE(rect->OptionsDialog({10, 10}));
  EXPECT_EQ(rect->FBrushColor, 0x00FF00);
  EXPECT_EQ(rect->FBrushStyle, bsSolid);
  EXPECT_EQ(rect->FPen.Style, psDash);
  EXPECT_EQ(rect->FPen.Width, 3);
  EXPECT_EQ(rect->FLayerID, 2);
  // The next rectangle starts with this style.
  TOVRectangle next(&f.page, gtRectangle, 1);
  EXPECT_EQ(next.FBrushColor, 0x00FF00);
  EXPECT_EQ(next.FPen.Width, 3);

  // Closing by the window frame is Cancel: nothing becomes a default.
  When_Shown<TRectOptnsDlg>([](TRectOptnsDlg& dialog) {
    dialog.BrushOptions1->BrushColorBtn->Set_Color(0x0000FF);
    dialog.OKBtn->click();
    dialog.reject();
  });
  // The false result does not undo the apply. OK had already written 0x0000FF to the rectangle,
  // while the default keeps 0x00FF00 from the accepted run.
  EXPECT_FALSE(rect->OptionsDialog({10, 10}));
  EXPECT_EQ(rect->FBrushColor, 0x0000FF);
  EXPECT_EQ(Editor_Settings().Draw.RectFillColor, 0x00FF00);
}

TEST(PageDialogs, AnObjectOfAVanishedLayerKeepsItsLayer) {
  PageFixture f;
  f.add_layer("Only", 1);
  f.page.Dialogs = &Page_Object_Dialogs();
  // The line lies on layer 5 but the page has only layer 1, so the combo finds no match and shows
  // nothing. Applying with index -1 must leave the ID alone.
  auto* line = f.add_line<TOVPolyline>(gtPolyline, 5, {{0, 0}, {10, 10}});
  When_Shown<TPenOptnsFrm>([](TPenOptnsFrm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Polyline Options"));
    EXPECT_EQ(dialog.LayerCmb->currentIndex(), -1);
    dialog.PenOptions1->LineStyleCmb->setCurrentIndex(psClear);
    dialog.OKBtn->click();
    dialog.CancelBtn->click();
  });
  ASSERT_TRUE(line->OptionsDialog({0, 0}));
  EXPECT_EQ(line->FLayerID, 5);
  EXPECT_EQ(line->FPen.Style, psClear);
  EXPECT_EQ(Editor_Settings().Draw.LineStyle, psClear);
}

TEST(PageDialogs, ArrowHeadInCentimetres) {
  PageFixture f;
  f.page.SetUnits(uCM);
  f.page.Dialogs = &Page_Object_Dialogs();
  auto* arrow = f.add_line<TOVArrow>(gtArrow, 0, {{0, 0}, {100, 0}});
  arrow->FHeadSize = 25;
  arrow->FHeadStyle = hsStick;
  When_Shown<TArrowOptnsFrm>([](TArrowOptnsFrm& dialog) {
    // Head sizes are stored in hundredths of an inch: 25 is 0.25 inch, times 2.54 gives 0.635 cm.
    // On the way back 1.27 cm is 0.5 inch, stored as 50.
    EXPECT_DOUBLE_EQ(dialog.SizeEd->value(), 0.635);
    EXPECT_TRUE(dialog.StickRb->isChecked());
    EXPECT_FALSE(dialog.FillColorBtn->isEnabled());
    dialog.FilledRb->setChecked(true);
    EXPECT_TRUE(dialog.FillColorBtn->isEnabled());
    dialog.SizeEd->setValue(1.27);
    dialog.BiDirCb->setChecked(true);
    dialog.OKBtn->click();
    dialog.CancelBtn->click();
  });
  ASSERT_TRUE(arrow->OptionsDialog({0, 0}));
  EXPECT_EQ(arrow->FHeadSize, 50);
  EXPECT_EQ(arrow->FHeadStyle, hsFilled);
  EXPECT_TRUE(arrow->FBiDirectional);
  EXPECT_EQ(Editor_Settings().Draw.ArrowSize, 50);
  EXPECT_EQ(Editor_Settings().Draw.ArrowStyle, hsFilled);
}

TEST(PageDialogs, ConfigurationStoresUndoGridAndFont) {
  TEditorSettings settings;
  settings.UndoEnabled = false;
  settings.UndoLevels = 7;
  When_Shown<TConfigFrm>([](TConfigFrm& dialog) {
    EXPECT_FALSE(dialog.UndoLevelsEd->isEnabled());
    EXPECT_EQ(dialog.UndoLevelsEd->value(), 7);
    dialog.UndoCb->setChecked(true);
    EXPECT_TRUE(dialog.UndoLevelsEd->isEnabled());
    // 500 is beyond the limit and is stored as 100.
    dialog.UndoLevelsEd->setValue(500);
    dialog.ShowGridCb->setChecked(false);
    // Unlike the object dialogs, this one closes on OK alone.
    dialog.OKBtn->click();
  });
  ASSERT_TRUE(Show_Configuration(nullptr, settings));
  EXPECT_TRUE(settings.UndoEnabled);
  EXPECT_EQ(settings.UndoLevels, 100);
  EXPECT_FALSE(settings.Draw.ShowGrid);
  When_Shown<TConfigFrm>([](TConfigFrm& dialog) {
    dialog.UndoCb->setChecked(false);
    dialog.CancelBtn->click();
  });
  EXPECT_FALSE(Show_Configuration(nullptr, settings));
  EXPECT_TRUE(settings.UndoEnabled);
}

TEST(PageDialogs, TheWindowTakesAndGivesBackItsPlace) {
  TEditorSettings settings;
  settings.Left = 40;
  settings.Top = 30;
  settings.Width = 500;
  settings.Height = 300;
  QWidget window;
  Place_Editor_Window(&window, settings);
  EXPECT_EQ(window.geometry(), QRect(40, 30, 500, 300));
  EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
  window.move(60, 70);
  TEditorSettings back;
  // Storing into fresh settings shows that the values come from the window and not from the
  // earlier 40 and 30.
  Store_Editor_Window(&window, back);
  EXPECT_EQ(back.Left, 60);
  EXPECT_EQ(back.Top, 70);
  EXPECT_EQ(back.Width, 500);
  EXPECT_FALSE(back.FullScreen);
  // FullScreen stands for a maximized window, not for Qt's full-screen state.
  settings.FullScreen = true;
  Place_Editor_Window(&window, settings);
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

TEST(PageRulers, TicksNumbersAndMargins) {
  TSMRuler ruler;
  ruler.resize(400, ruler.height());
  ruler.SetMeasure(smmPixels);
  const std::vector<TRulerTick> ticks = ruler.Ticks();
  // Ticks stand 25 pixels apart, so 400 pixels hold 16 of them, at 0 to 375. Every second one up
  // to 100 carries its number here; -1 means no number is drawn.
  ASSERT_EQ(ticks.size(), 16u);
  EXPECT_TRUE(ticks[0].long_tick);
  EXPECT_EQ(ticks[0].number, -1);  // never a 0
  EXPECT_FALSE(ticks[1].long_tick);
  EXPECT_EQ(ticks[2].number, 50);
  EXPECT_EQ(ticks[4].number, 100);
  EXPECT_EQ(ticks[6].position, 150.0);

  EXPECT_TRUE(ruler.MarginBands().empty());
  ruler.SetMarginEnd(30);
  ASSERT_EQ(ruler.MarginBands().size(), 1u);
  // The end margin is measured back from the ruler's end: 400 - 30 = 370.
  EXPECT_EQ(ruler.MarginBands()[0].first, 370.0);
  ruler.SetMarginStart(20);
  ruler.SetOffsetStart(10);
  ASSERT_EQ(ruler.MarginBands().size(), 2u);
  // The start margin begins at the offset: 10 + 20 = 30.
  EXPECT_EQ(ruler.MarginBands()[0].second, 30.0);

  ruler.SetPositionStep(5);
  // A move of 3 is below the step of 5 and leaves the marker at 0.
  ruler.SetPosition(3);
  EXPECT_EQ(ruler.Position(), 0);
  ruler.SetPosition(5);
  EXPECT_EQ(ruler.Position(), 5);

  // The page view's inch ruler at 200 %: eight ticks to the inch, the half
  // inch long without a number.
  TScaledRuler scaled;
  scaled.resize(500, scaled.height());
  scaled.SetMeasure(smmInch);
  scaled.SetScaler(0.5);
  // Zero and negative scales are ignored. Lengths are divided by the scaler, so 0 could not be
  // used.
  scaled.SetScaler(0);
  scaled.SetScaler(-2);
  EXPECT_EQ(scaled.Scaler(), 0.5);
  const std::vector<TRulerTick> inches = scaled.Ticks();
  // At 200 % an inch takes twice PixelsPerInch, and an eighth of that is a quarter of
  // PixelsPerInch; at 96 it would be 192 / 8 = 24 pixels.
  const double step = scaled.PixelsPerInch() / 4.0;
  ASSERT_GT(inches.size(), 9u);
  EXPECT_DOUBLE_EQ(inches[1].position, step);
  EXPECT_TRUE(inches[4].long_tick);
  EXPECT_EQ(inches[4].number, -1);
  EXPECT_EQ(inches[8].number, 1);
  // A scrolled page: the origin moves left by the scroll at 100 %.
  scaled.SetOffsetStart(-100);
  // -100 / 0.5 = -200.
  EXPECT_DOUBLE_EQ(scaled.Ticks()[0].position, -200.0);
  // At 50 % a margin of one unzoomed pixel is half a pixel: no band.
  scaled.SetScaler(2.0);
  scaled.SetMarginStart(1);
  EXPECT_TRUE(scaled.MarginBands().empty());
  // 3 / 2.0 is 1.5 pixels, enough for a band, which starts at the scrolled origin, -100 / 2.0 =
  // -50.
  scaled.SetMarginStart(3);
  ASSERT_EQ(scaled.MarginBands().size(), 1u);
  EXPECT_DOUBLE_EQ(scaled.MarginBands()[0].first, -50.0);
  scaled.grab();  // paints without failing
}

TEST(PageRulers, ScrollBoxKeys) {
  TScrollTrack track;
  track.resize(200, 150);
  // The page is larger than the track both ways, so both directions can scroll. It is on the heap
  // because the scroll area takes ownership of its widget.
  auto* page = new QWidget;
  page->resize(1000, 900);
  track.setWidget(page);
  track.show();
  int horizontal_moves = 0;
  track.OnHorizMove = [&](TScrollTrack*) { ++horizontal_moves; };
  EXPECT_TRUE(track.HorzEnabled());
  EXPECT_TRUE(track.VertEnabled());
  track.SetHorizPos(300);
  track.SetVertPos(200);
  EXPECT_GE(horizontal_moves, 1);
  const auto press = [&](int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&track, &event);
  };
  // Home works in two stages: the first press goes to the left edge and keeps the height, the
  // next, already at the left, goes to the top. End does the same towards the right and the
  // bottom.
  press(Qt::Key_Home);
  EXPECT_EQ(track.HorizPos(), 0);
  EXPECT_EQ(track.VertPos(), 200);
  press(Qt::Key_Home);
  EXPECT_EQ(track.VertPos(), 0);
  press(Qt::Key_PageDown);
  EXPECT_EQ(track.VertPos(), track.viewport()->height());
  press(Qt::Key_PageUp);
  EXPECT_EQ(track.VertPos(), 0);
  press(Qt::Key_End);
  EXPECT_EQ(track.HorizPos(), track.horizontalScrollBar()->maximum());
  EXPECT_EQ(track.VertPos(), 0);
  press(Qt::Key_End);
  EXPECT_EQ(track.VertPos(), track.verticalScrollBar()->maximum());
  // Already at the right edge, so the position stays at the maximum; Left then goes back by one
  // single step.
  press(Qt::Key_Right);
  EXPECT_EQ(track.HorizPos(), track.horizontalScrollBar()->maximum());
  press(Qt::Key_Left);
  EXPECT_EQ(track.HorizPos(), track.horizontalScrollBar()->maximum() - track.horizontalScrollBar()->singleStep());
}
