#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <limits>

#include <QFontComboBox>
#include <QTabWidget>
#include "graphics_tables/raster_image.h"
#include "graphics_tables/ui/color_button.h"
#include "plot2d/plot_edit_dialogs.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/plot_project.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_grid.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_layer.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_raster.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"
#include "plot2d/sc_text_table.h"
#include "plot2d/ui/coordinate_system_dialog.h"
#include "plot2d/ui/legend_edit_dialogs.h"
#include "plot2d/ui/line_edit_dialogs.h"
#include "plot2d/ui/raster_edit_dialog.h"
#include "plot2d/ui/shape_edit_dialogs.h"

namespace {

// The viewer window a dialog belongs to: counts the redraw messages.
class TRedrawCounter : public QWidget {
 public:
  int redraws = 0;
  bool event(QEvent* e) override {
    if (e->type() == Plot_Redraw_Message) ++redraws;
    return QWidget::event(e);
  }
};

// A viewer frame that adds layers to the shown document.
class TFakeFrame : public IPlotViewerFrame {
 public:
  TGPrime* plot = nullptr;
  std::string current;
  bool AddNewLayer(const std::string& name, std::int64_t index) override {
    plot->save_layer(name, true, false, index);
    return true;
  }
  void SetCurrLayer(const std::string& name) override { current = name; }
};
TFakeFrame fake_frame;

class EditDialogs : public ov_test::PlotTest {
 protected:
  TRedrawCounter owner;
  std::vector<std::string> layers{"Default", "Roads"};

  void SetUp() override {
    PlotTest::SetUp();
    plot->save_layer("Roads", true, false, 7);
  }
  void TearDown() override {
    Set_Unit_Picker(nullptr);
    Set_Viewer_Frame_Finder(nullptr);
    Set_Color_Scheme_Dialog(nullptr);
    Set_Table_List_Dialog(nullptr);
    Set_Plot_Edit_Dialogs(nullptr);
    PlotTest::TearDown();
  }
  template <typename T>
  T* Last() const {
    return dynamic_cast<T*>(plot->Item(plot->Count() - 1));
  }
  // Runs the item's EditOptions, pressing Apply `applies` times on the
  // dialog (after `change`), then Close.
  template <typename Form>
  bool Edit(TSCBase& item, int applies, const std::function<void(Form&)>& change = {}) {
    Install_Plot2d_Dialogs();
    QTimer::singleShot(0, [&] {
      auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      if (change) change(*form);
      for (int k = 0; k < applies; ++k) form->ApplyBtn->click();
      form->CloseBtn->click();
    });
    return item.EditOptions(layers);
  }
};

}  // namespace

TEST_F(EditDialogs, line_dialog_applies_every_time_and_close_writes_nothing) {
  plot->Save_Line(0, LType{psSolid, 1, 0}, 0, 0, 3, 4, true);
  TSCLine& line = *Last<TSCLine>();
  TModLineForm form(line, layers, line.GetLength(), &owner);
  EXPECT_EQ(form.windowTitle(), "Line Attributes");
  EXPECT_EQ(form.LayerCb->currentText(), "Default");
  EXPECT_EQ(form.LengthLbl->text(), "5.0");
  form.LayerCb->setCurrentText("Roads");
  form.X2->setText("10");
  ASSERT_TRUE(form.Apply());
  form.X2->setText("12");
  ASSERT_TRUE(form.Apply());
  EXPECT_DOUBLE_EQ(line.GetVertex(1).x, 12);
  EXPECT_EQ(line.fLayer, 7);
  EXPECT_EQ(owner.redraws, 2);
  form.Y1->setText("north");  // not a number: refused, nothing written
  EXPECT_FALSE(form.Apply());
  EXPECT_DOUBLE_EQ(line.GetVertex(0).y, 0);
  EXPECT_EQ(owner.redraws, 2);

  // Through EditOptions: Close alone reports no change, Apply then Close does.
  EXPECT_FALSE(Edit<TModLineForm>(line, 0, [](TModLineForm& f) { f.X1->setText("99"); }));
  EXPECT_DOUBLE_EQ(line.GetVertex(0).x, 0);
  EXPECT_TRUE(Edit<TModLineForm>(line, 2, [](TModLineForm& f) { f.X1->setText("-2"); }));
  EXPECT_DOUBLE_EQ(line.GetVertex(0).x, -2);
  EXPECT_DOUBLE_EQ(line.fBounds.X_Min, -2);  // EditOptions updated the bounds
}

TEST_F(EditDialogs, arrow_dialog_writes_its_head) {
  plot->save_arrow_ex(0, LType{}, false, 30, 2, false, 0, 0, 0, 10, 0, true);
  TSCArrow& arrow = *Last<TSCArrow>();
  TArrowOptsFrm form(arrow, layers, &owner);
  EXPECT_TRUE(form.LineStyleRb->isChecked());
  form.FilledRb->setChecked(true);
  form.BiDirectionalCb->setChecked(true);
  form.HeadAngleEd->setValue(45);
  form.HeadLengthEd->setText("-1");
  EXPECT_FALSE(form.Apply());  // the head length cannot be negative
  form.HeadLengthEd->setText("3.5");
  form.FillColorBtn->Set_Color(255);
  form.EndY->setText("6");
  ASSERT_TRUE(form.Apply());
  EXPECT_TRUE(arrow.ClosedHead);
  EXPECT_TRUE(arrow.BiHead);
  EXPECT_EQ(arrow.HeadAngle, 45);
  EXPECT_DOUBLE_EQ(arrow.HeadLength, 3.5);
  EXPECT_EQ(arrow.fBackground, 255);
  EXPECT_DOUBLE_EQ(arrow.GetVertex(1).y, 6);
}

TEST_F(EditDialogs, polyline_embellishment_controls_follow_the_choice) {
  Stage({{0, 0}, {10, 0}, {10, 10}});
  plot->save_polyline(0, LType{psSolid, 3, 0}, "A", 0, 1, false, 0, 50, 0, 0, plNone, 1, 10, 14, 0, true);
  TSCPolyline& polyline = *Last<TSCPolyline>();
  TModPlineForm form(polyline, layers, polyline.GetPolylineArea(), polyline.GetLength(), &owner);
  form.show();
  EXPECT_EQ(form.Pages->currentIndex(), 0);
  EXPECT_EQ(form.AreaLbl->text(), "Open");
  struct Case {
    const char* entry;
    bool symbol, size, spacing, color;
  };
  for (const Case& c : {Case{"Hatchures - Left", false, true, true, true}, Case{"Symbols", true, true, true, false},
                        Case{"None", false, false, false, false}}) {
    form.EmbellishmentCmb->setCurrentText(c.entry);
    EXPECT_EQ(!form.SymbolBox->isHidden(), c.symbol) << c.entry;
    EXPECT_EQ(!form.SizeBox->isHidden(), c.size) << c.entry;
    EXPECT_EQ(!form.SpacingBox->isHidden(), c.spacing) << c.entry;
    EXPECT_EQ(!form.ColorBox->isHidden(), c.color) << c.entry;
  }
  form.EmbellishmentCmb->setCurrentText("Triangles - Forward");
  form.AppendageColorBtn->Set_Color(65280);
  form.SpacingEd->setText("wide");
  form.CaptionEd->setText("Fault");
  form.SmoothingEd->setValue(2);
  ASSERT_TRUE(form.Apply());
  EXPECT_EQ(polyline.fAppendage_Type, plTriForward);
  EXPECT_EQ(polyline.fAppendage_Style.color, 65280);
  EXPECT_EQ(polyline.fAppendage_Style.width, 3);  // the line's width
  EXPECT_EQ(polyline.fCaption_Spacing, -std::numeric_limits<double>::max());
  EXPECT_EQ(polyline.fCaption, "Fault");
  EXPECT_EQ(polyline.fSmoothing_Factor, 2);
}

TEST_F(EditDialogs, picking_a_unit_moves_the_polygon_onto_its_layer) {
  Stage({{0, 0}, {10, 0}, {10, 10}});
  plot->save_polyfill(0, false, 0, false, LType{}, false, 1, LType{}, 3, 50, true);
  TSCPolyfill& polygon = *Last<TSCPolyfill>();
  fake_frame.plot = plot.get();
  Set_Viewer_Frame_Finder([](QWidget*) -> IPlotViewerFrame* { return &fake_frame; });
  Set_Unit_Picker([](TUnitKind kind, std::string& name, pattern_rec& pattern) {
    if (kind != TUnitKind::Lithology) return false;
    name = "Sand";
    pattern = pattern_rec{12, 2.5, 65535, 255, 2};
    return true;
  });
  TModPolyForm form(polygon, layers, 50, 34.14, &owner);
  ASSERT_EQ(form.fSC2D, &fake_frame);
  form.LithologyBtn->click();
  EXPECT_EQ(form.LayerCb->currentText(), "Sand");
  EXPECT_NE(plot->Header().FindLayer("Sand"), nullptr);
  EXPECT_EQ(fake_frame.current, "Sand");
  EXPECT_TRUE(form.PatternCb->isChecked());
  EXPECT_TRUE(form.FilledGb->isChecked());
  EXPECT_EQ(form.OpacityEd->value(), 100);
  ASSERT_TRUE(form.Apply());
  EXPECT_EQ(polygon.fLayer, plot->Header().FindLayer("Sand")->ID);
  EXPECT_EQ(polygon.fPattern.Number, 12);
  EXPECT_EQ(polygon.fLineStyle.color, 255);
  EXPECT_EQ(polygon.fLineStyle.width, 2);
  EXPECT_EQ(polygon.fBackground, 65535);
  EXPECT_TRUE(polygon.fFillBG);
  EXPECT_EQ(polygon.FOpacity, 100);

  // Without a picker the dialog says so and changes nothing.
  Set_Unit_Picker(nullptr);
  form.StratigraphyBtn->click();
  EXPECT_EQ(form.LayerCb->currentText(), "Sand");
  ASSERT_FALSE(messages.requests.empty());
  EXPECT_NE(messages.requests.back().text.find("not available yet"), std::string::npos);
}

TEST_F(EditDialogs, raster_dialog_needs_a_picture_and_writes_its_own_copy) {
  TSCRaster raster;
  TModBitmapForm form(raster, layers, &owner);
  // Nothing to apply without a picture: a warning, the item untouched.
  form.XMinEd->Set_Value(5);
  EXPECT_FALSE(form.Apply());
  ASSERT_FALSE(face.boxes.empty());
  ASSERT_FALSE(face.boxes.back().lines.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "No image has been selected.");
  EXPECT_EQ(face.boxes.back().type, mtWarning);
  EXPECT_EQ(raster.Count(), 0);
  EXPECT_EQ(owner.redraws, 0);
  EXPECT_FALSE(form.Load_Image_File(file("missing.png").string()));

  QImage picture(30, 10, QImage::Format_RGB32);
  picture.fill(Qt::green);
  const std::string jpeg = file("scan.jpg").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(jpeg)));
  ASSERT_TRUE(form.Load_Image_File(jpeg));
  // Clip corners given right to left and bottom to top name the same pixels.
  form.ClipImageCb->setChecked(true);
  form.ClipXminEd->setValue(25);
  form.ClipXMaxEd->setValue(5);
  form.ClipYMinEd->setValue(8);
  form.ClipYMaxEd->setValue(2);
  form.XMinEd->Set_Value(100);
  form.YMinEd->Set_Value(200);
  form.XMaxEd->Set_Value(130);
  form.YMaxEd->Set_Value(210);
  form.TransparentColorRb->setChecked(true);
  form.TransparentColorBtn->Set_Color(0x00FF00);
  form.OpacityEd->setValue(40);
  form.BorderCb->setChecked(true);
  ASSERT_TRUE(form.Apply());
  EXPECT_EQ(owner.redraws, 1);
  ASSERT_TRUE(raster.raster);
  EXPECT_EQ(raster.raster->Width(), 30);
  EXPECT_EQ(raster.fFilename, jpeg);
  EXPECT_TRUE(raster.fClipped);
  EXPECT_EQ(raster.fClippingRect.Left, 5);
  EXPECT_EQ(raster.fClippingRect.Top, 2);
  EXPECT_EQ(raster.fClippingRect.Right, 25);
  EXPECT_EQ(raster.fClippingRect.Bottom, 8);
  EXPECT_DOUBLE_EQ(raster.GetVertex(0).x, 100);
  EXPECT_DOUBLE_EQ(raster.GetVertex(1).y, 210);
  // A transparent colour draws the rest fully opaque.
  EXPECT_EQ(raster.FTransparentColor, 0x00FF00);
  EXPECT_EQ(raster.FOpacity, 100);
  EXPECT_TRUE(raster.fBorder);

  // Opacity instead: no transparent colour. The dialog's copy stays its own.
  form.OpacityRb->setChecked(true);
  EXPECT_FALSE(form.TransparentColorBtn->isEnabled());
  EXPECT_TRUE(form.OpacityEd->isEnabled());
  ASSERT_TRUE(form.Apply());
  EXPECT_EQ(raster.FTransparentColor, static_cast<TColor>(-1));
  EXPECT_EQ(raster.FOpacity, 40);
  EXPECT_NE(raster.raster.get(), form.Image());

  // Reopened, the dialog shows the item as it is now.
  TModBitmapForm again(raster, layers, &owner);
  EXPECT_TRUE(again.OpacityRb->isChecked());
  EXPECT_EQ(again.ClipXMaxEd->value(), 25);
  EXPECT_EQ(again.YMaxEd->Value_Or(0), 210);
  ASSERT_NE(again.Image(), nullptr);
  EXPECT_EQ(again.Image()->Height(), 10);
}

TEST_F(EditDialogs, text_dialog_maps_the_alignments_and_copies_coordinates) {
  Rectangle_Type bounds{};
  plot->save_text(0, 1, 2.5, 90, 4, 0, 2, 0, false, clWhite, "Well", bounds, true);
  TScText& text = *Last<TScText>();
  TModTextForm form(text, layers, &owner);
  EXPECT_TRUE(form.LeftRb->isChecked());
  EXPECT_TRUE(form.BaseRb->isChecked());
  form.TopRb->setChecked(true);
  form.RightRb->setChecked(true);
  form.CaptionEd->setText("Well 7");
  form.AngleEd->setValue(45);
  form.OpaqueRb->setChecked(true);
  ASSERT_TRUE(form.Apply());
  EXPECT_EQ(text.fVAlign, 0);
  EXPECT_EQ(text.fHAlign, 2);
  EXPECT_EQ(text.fText, "Well 7");
  EXPECT_EQ(text.fAngle, 45);
  EXPECT_TRUE(text.fOpaque);
  form.BaseRb->setChecked(true);
  form.SizeEd->setText("-4");
  EXPECT_FALSE(form.Apply());  // a negative size is refused
  EXPECT_EQ(text.fVAlign, 0);

  form.show();
  form.YEd->setText("2.5");
  form.CopyBtn->click();
  EXPECT_EQ(QApplication::clipboard()->text(), "1.000 , 2.500");
  EXPECT_FALSE(form.isVisible());
}

TEST_F(EditDialogs, text_table_rows_come_from_the_grid) {
  plot->TextTableList.Add("a", "b");
  plot->TextTableList.Add("c", "");
  plot->save_text_table(0, 0, 0, 50, 20, true, LType{}, true, "Wells", 0, false, LType{}, false, LType{}, 0, 0, 2, 0,
                        true);
  TSCTextTable& table = *Last<TSCTextTable>();
  TModTextTabForm form(table, layers, &owner);
  EXPECT_EQ(form.windowTitle(), "Text Table Attributes");
  ASSERT_EQ(form.Grid->rowCount(), 3);
  EXPECT_EQ(form.Grid->item(0, 2)->text(), "Left Text");
  EXPECT_EQ(form.Grid->item(2, 2)->text(), "c");
  EXPECT_TRUE(form.LeftLeftRb->isChecked());
  EXPECT_TRUE(form.RightRightRb->isChecked());
  form.Grid->item(2, 2)->setText("");
  form.RightCenterRb->setChecked(true);
  ASSERT_TRUE(form.Apply());
  EXPECT_EQ(static_cast<const std::vector<std::string>&>(table.LeftRightItems),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(table.fRightJustify, 1);

  form.Grid->item(1, 2)->setText("");
  form.Grid->item(1, 3)->setText("");
  form.Pages->setCurrentIndex(0);
  EXPECT_FALSE(form.Apply());
  EXPECT_EQ(form.Pages->currentWidget(), form.TextPage);
  EXPECT_EQ(table.LeftRightItems.Population(), 1);
  EXPECT_EQ(box_texts().back(), "No text has been entered for your table.");
}

TEST_F(EditDialogs, legend_corners_border_and_dimensions) {
  TSCPatternLegend* pattern_legend = nullptr;
  plot->PatLegendList.AddItem(clWhite, 0, 3, 2, 1, "Sand");
  plot->save_pattern_legend(0, 0, 0, 20, 10, true, true, LType{}, true, "Rocks", true, 80, 10, 30, 5, 5, 5, 5, false,
                            true);
  pattern_legend = Last<TSCPatternLegend>();
  TModPatternLegendForm form(*pattern_legend, layers, &owner);
  EXPECT_EQ(form.WestEd->text(), "0.0");
  EXPECT_EQ(form.NorthEd->text(), "10.0");
  EXPECT_EQ(form.EastEd->text(), "20.0");
  EXPECT_EQ(form.SouthEd->text(), "0.0");
  EXPECT_EQ(form.Dimensions[0]->text(), "80.0");
  form.NorthEd->setText("0");
  form.SouthEd->setText("10");
  form.PlotBorderCb->click();  // unticked: the fill options go grey
  EXPECT_FALSE(form.FillBackgroundCb->isEnabled());
  EXPECT_FALSE(form.FillColorBtn->isEnabled());
  form.PlotDividersCb->setChecked(true);
  form.Dimensions[2]->setText("25");
  ASSERT_TRUE(form.Apply());
  pattern_legend->Update(1);
  EXPECT_DOUBLE_EQ(pattern_legend->GetVertex(0).y, 10);
  EXPECT_DOUBLE_EQ(pattern_legend->GetVertex(1).y, 0);
  EXPECT_FALSE(pattern_legend->fPlotBorder);
  EXPECT_TRUE(pattern_legend->fPlotDividers);
  EXPECT_DOUBLE_EQ(pattern_legend->fCellWidth, 25);
}

TEST_F(EditDialogs, colour_legend_scheme_governs_descending_order) {
  plot->save_color_legend(0, 0, 0, 20, 40, true, LType{}, true, "Depth", 80, 10, 30, 5, 5, 5, 5, 0, 100, 0, 10, 0,
                          0, 0, 0, 0, 0, 0, 1, "", TColorfill_Array{}, true, LType{}, true, LType{}, false, false, 0,
                          "", " m", true);
  TSCColorLegend& legend = *Last<TSCColorLegend>();
  TModColorLegendForm form(legend, layers, &owner);
  EXPECT_EQ(form.SchemeBtn->text(), "Color Scheme: Min/Max");
  EXPECT_TRUE(form.DescendingCb->isEnabled());
  form.SchemeBtn->click();  // no scheme dialog yet: it says so and nothing changes
  EXPECT_EQ(form.SchemeBtn->text(), "Color Scheme: Min/Max");
  Set_Color_Scheme_Dialog([](TColorSchemeValues& v) {
    v.scheme = 2;
    v.true_color = 255;
    return true;
  });
  form.SchemeBtn->click();
  EXPECT_EQ(form.SchemeBtn->text(), "Color Scheme: Boolean");
  EXPECT_FALSE(form.DescendingCb->isEnabled());
  form.PrefixEd->setText("z = ");
  form.ZMaxEd->setText("250");
  ASSERT_TRUE(form.Apply());
  EXPECT_EQ(legend.ColorScheme(), 2);
  EXPECT_EQ(legend.fTrueColor, 255);
  EXPECT_EQ(legend.FPrefix, "z = ");
  EXPECT_EQ(legend.FPostfix, " m");
  EXPECT_DOUBLE_EQ(legend.fZMax, 250);
}

TEST_F(EditDialogs, index_legend_enables_only_the_chosen_style) {
  TSCIndexLegend* source = Create_Item<TSCIndexLegend>(nullptr, nullptr);
  source->Add_Color_Entry("Red", 255);
  plot->save_index_legend(0, 0, 0, 20, 40, true, LType{}, true, "Index", 80, 10, 30, 5, 5, 5, 5, 0,
                          &source->IndexItems, source->Captions, "Shades", true, LType{}, true);
  TSCBase::Free_Item(source);
  TSCIndexLegend& legend = *Last<TSCIndexLegend>();
  TIndexLegendFrm form(legend, layers, &owner);
  EXPECT_TRUE(form.StyleRb[0]->isChecked());
  EXPECT_EQ(form.TableEd[0]->text(), "Shades");
  EXPECT_TRUE(form.TableEd[0]->isEnabled());
  EXPECT_FALSE(form.LoadBtn[2]->isEnabled());
  form.StyleRb[2]->click();
  EXPECT_FALSE(form.TableEd[0]->isEnabled());
  EXPECT_TRUE(form.LoadBtn[2]->isEnabled());
  static std::string asked;
  Set_Table_List_Dialog([](const std::string& caption, const std::string& kind, std::string& name) {
    asked = caption + "|" + kind;
    name = "Fills";
    return true;
  });
  form.LoadBtn[2]->click();
  EXPECT_EQ(asked, "Pattern Index|PatternIndex");
  EXPECT_EQ(form.TableEd[2]->text(), "Fills");
  ASSERT_TRUE(form.Apply());
  EXPECT_EQ(legend.fIndexStyle, 2);
  EXPECT_EQ(legend.IndexFileName(), "Fills");
}

// The shapes' dialogs: a double click in the viewer opens each of them
// (EditOptions), and what Apply writes is what the item then holds.
TEST_F(EditDialogs, every_shape_opens_its_attribute_dialog_from_the_viewer) {
  plot->save_circle(0, 5, 6, 2, false, 0, true, LType{psSolid, 1, 0}, true);
  TSCCircle& circle = *Last<TSCCircle>();
  EXPECT_TRUE(Edit<TModCircleForm>(circle, 1, [](TModCircleForm& f) {
    EXPECT_EQ(f.windowTitle(), "Circle Attributes");
    EXPECT_EQ(f.Pages->tabText(0), "Appearance");
    EXPECT_EQ(f.Pages->tabText(1), "Location");
    f.Radius->setText("3.5");
    f.OriginX->setText("40");
  }));
  EXPECT_DOUBLE_EQ(circle.fRadius, 3.5);
  EXPECT_DOUBLE_EQ(circle.GetVertex(0).x, 40);
  EXPECT_DOUBLE_EQ(circle.fBounds.X_Max, 43.5);  // EditOptions updated the bounds
  EXPECT_TRUE(messages.requests.empty());

  // Each other kind: its dialog opens and Close alone reports no change.
  TSCSymbol symbol;
  symbol.AddVertex(xy_type{1, 1});
  EXPECT_FALSE(Edit<TModSymbolForm>(symbol, 0));
  TSCRectangle rectangle;
  EXPECT_FALSE(Edit<TRectOptionFrm>(rectangle, 0));
  TSCGrid grid;
  EXPECT_FALSE(Edit<TModGridForm>(grid, 0));
  TSCScalebar bar;
  EXPECT_FALSE(Edit<TModScalebarForm>(bar, 0));
  TSCColorFill fill;
  EXPECT_FALSE(Edit<TModColorfillForm>(fill, 0));
  EXPECT_TRUE(messages.requests.empty());
}

TEST_F(EditDialogs, circle_and_symbol_dialogs_write_their_shapes) {
  TSCCircle circle;
  circle.fRadius = 2;
  circle.AddVertex(xy_type{5, 6});
  TModCircleForm form(circle, layers, &owner);
  EXPECT_EQ(form.Radius->text(), "2.0");
  EXPECT_EQ(form.OriginY->text(), "6.0");
  form.Radius->setText("0");  // a radius must be greater than 0
  EXPECT_FALSE(form.Apply());
  EXPECT_DOUBLE_EQ(circle.fRadius, 2);
  form.Radius->setText("1.25");
  form.Filled->setChecked(true);
  form.FillColor->Set_Color(255);
  form.Perimeter->setChecked(true);
  form.LayerCb->setCurrentText("Roads");
  ASSERT_TRUE(form.Apply());
  EXPECT_DOUBLE_EQ(circle.fRadius, 1.25);
  EXPECT_TRUE(circle.fFilled);
  EXPECT_EQ(circle.fBackground, 255);
  EXPECT_TRUE(circle.fBorder);
  EXPECT_EQ(owner.redraws, 1);

  // The rotation is shown clockwise and stored counter-clockwise; the line
  // becomes solid in the symbol's colour.
  TSCSymbol symbol;
  symbol.fIndex = 14;
  symbol.fAngle = 90;
  symbol.fWidth = symbol.fHeight = 2;
  symbol.fLine = LType{psDash, 3, 0x00FF00};
  symbol.AddVertex(xy_type{10, 20});
  TModSymbolForm sym(symbol, layers, &owner);
  EXPECT_EQ(sym.Angle->value(), 270);
  EXPECT_EQ(sym.Thickness->value(), 3);
  sym.Angle->setValue(45);
  sym.Thickness->setValue(2);
  sym.SymHeight->setText("4");
  sym.Northing->setText("25");
  ASSERT_TRUE(sym.Apply());
  EXPECT_DOUBLE_EQ(symbol.fAngle, 315);
  EXPECT_EQ(symbol.fLine.style, psSolid);
  EXPECT_EQ(symbol.fLine.width, 2);
  EXPECT_EQ(symbol.fLine.color, 0x00FF00);
  EXPECT_EQ(symbol.fIndex, 14);
  EXPECT_DOUBLE_EQ(symbol.fHeight, 4);
  EXPECT_DOUBLE_EQ(symbol.GetVertex(0).y, 25);
}

TEST_F(EditDialogs, rectangle_dialog_takes_the_project_dimensions) {
  TSCRectangle rectangle;
  rectangle.AddVertex(xy_type{0, 0});
  rectangle.AddVertex(xy_type{10, 5});
  TRectOptionFrm form(rectangle, layers, &owner);
  EXPECT_EQ(form.XMaxEd->text(), "10.0");
  Plot_Project_Coordinates().Extents = [] {
    TPlotProjectExtents extents;
    extents.X_Min = 1000, extents.X_Max = 2500, extents.Y_Min = -40, extents.Y_Max = 60.5;
    return extents;
  };
  form.ProjDimBtn->click();
  Plot_Project_Coordinates().Extents = nullptr;
  form.FilledCb->setChecked(true);
  form.FillColor->Set_Color(0xFF0000);
  form.OpacityEd->setValue(35);
  ASSERT_TRUE(form.Apply());
  EXPECT_DOUBLE_EQ(rectangle.GetVertex(0).x, 1000);
  EXPECT_DOUBLE_EQ(rectangle.GetVertex(0).y, -40);
  EXPECT_DOUBLE_EQ(rectangle.GetVertex(1).x, 2500);
  EXPECT_DOUBLE_EQ(rectangle.GetVertex(1).y, 60.5);
  EXPECT_TRUE(rectangle.fFillBG);
  EXPECT_EQ(rectangle.fBackground, 0xFF0000);
  EXPECT_EQ(rectangle.FOpacity, 35);
  EXPECT_FALSE(rectangle.fPlotPattern);
}

TEST_F(EditDialogs, grid_spacings_are_edited_only_when_not_automatic) {
  TSCGrid grid;
  grid.fAutoIntervals = true;
  grid.fXMajorSpace = 100;
  grid.AddVertex(xy_type{0, 0});
  grid.AddVertex(xy_type{500, 400});
  TModGridForm form(grid, layers, &owner);
  EXPECT_FALSE(form.XMajorSpacing->isEnabled());
  form.Automatic->setChecked(false);
  EXPECT_TRUE(form.XMajorSpacing->isEnabled());
  form.XMajorSpacing->setText("50");
  form.YMinorSpacing->setText("-5");  // spacings cannot be negative
  EXPECT_FALSE(form.Apply());
  form.YMinorSpacing->setText("10");
  form.PlotMinorHor->setChecked(true);
  form.YMax->setText("450");
  ASSERT_TRUE(form.Apply());
  EXPECT_FALSE(grid.fAutoIntervals);
  EXPECT_DOUBLE_EQ(grid.fXMajorSpace, 50);
  EXPECT_DOUBLE_EQ(grid.fYMinorSpace, 10);
  EXPECT_TRUE(grid.fPlotMinorHorz);
  EXPECT_DOUBLE_EQ(grid.GetVertex(1).y, 450);
}

TEST_F(EditDialogs, scalebar_manual_intervals_must_be_positive) {
  TSCScalebar bar;
  bar.fTickStyle = 2;
  bar.AddVertex(xy_type{0, 0});
  bar.AddVertex(xy_type{200, 50});
  TModScalebarForm form(bar, layers, &owner);
  EXPECT_TRUE(form.Outside->isChecked());
  form.ManualInterval->setChecked(true);
  form.TickInterval->setText("0");
  form.LabelInterval->setText("50");
  form.Pages->setCurrentIndex(2);
  EXPECT_FALSE(form.Apply());
  EXPECT_EQ(form.Pages->currentWidget(), form.ValuesPage);
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "The interval values must be greater than 0.");
  EXPECT_FALSE(bar.fManualIntervals);

  form.TickInterval->setText("25");
  form.SetYValuesBtn->click();  // the values become the end points' y: 0 and 50
  form.Both->setChecked(true);
  form.TitleCaption->setText("Metres");
  form.Opaque->setChecked(true);
  ASSERT_TRUE(form.Apply());
  EXPECT_TRUE(bar.fManualIntervals);
  EXPECT_DOUBLE_EQ(bar.fTickInterval, 25);
  EXPECT_DOUBLE_EQ(bar.fValue1, 0);
  EXPECT_DOUBLE_EQ(bar.fValue2, 50);
  EXPECT_EQ(bar.fTickStyle, 3);
  EXPECT_EQ(bar.fTitle, "Metres");
  EXPECT_TRUE(bar.fLabelOpaque);
}

TEST_F(EditDialogs, colorfill_dialog_edits_the_scheme_with_its_shading) {
  TSCColorFill fill;
  fill.fZMin = 10;
  fill.fZMax = 90;
  fill.FContourInterval = 5;
  fill.fHiFilter = true;
  TModColorfillForm form(fill, layers, &owner);
  EXPECT_EQ(form.CloseBtn->text(), "Cancel");
  EXPECT_FALSE(form.LowFilterEd->isEnabled());
  EXPECT_TRUE(form.HighFilterEd->isEnabled());
  EXPECT_EQ(form.ColorSchemeBtn->text(), "Color Scheme: Min/Max");
  bool shading_asked = false;
  static bool* asked = nullptr;
  asked = &shading_asked;
  Set_Color_Scheme_Dialog([](TColorSchemeValues& v) {
    *asked = v.shading;
    v.scheme = 3;
    v.table_name = "Elevations";
    v.shaded_relief = true;
    v.illumination_angle = 315;
    v.illumination = 60;
    return true;
  });
  form.ColorSchemeBtn->click();
  EXPECT_TRUE(shading_asked);
  EXPECT_TRUE(form.ColorSchemeBtn->text().startsWith("Color Scheme: Table"));
  EXPECT_EQ(form.ColorSchemeBtn->toolTip(), "Elevations");
  form.ContourInterval->setText("0");  // the interval must be greater than 0
  EXPECT_FALSE(form.Apply());
  form.ContourInterval->setText("2.5");
  form.LowCb->setChecked(true);
  form.LowFilterEd->setText("20");
  form.OpacityEd->setValue(70);
  ASSERT_TRUE(form.Apply());
  EXPECT_EQ(fill.ColorScheme(), 3);
  EXPECT_EQ(fill.TableName(), "Elevations");
  EXPECT_TRUE(fill.fShadedRelief);
  EXPECT_EQ(fill.fIlluminationAngle, 315);
  EXPECT_EQ(fill.fIllumination, 60);
  EXPECT_DOUBLE_EQ(fill.FContourInterval, 2.5);
  EXPECT_TRUE(fill.fLoFilter);
  EXPECT_DOUBLE_EQ(fill.fLoCutOff, 20);
  EXPECT_EQ(fill.fOpacity, 70);
  EXPECT_EQ(Color_Scheme_Caption(3, "Elevations", true), "Color Scheme: Table");
  EXPECT_EQ(Color_Scheme_Caption(1, "", false), "Color Scheme: Min/Mid/Max");
  EXPECT_EQ(Color_Scheme_Caption(11, "", false), "Color Scheme: ");
}
