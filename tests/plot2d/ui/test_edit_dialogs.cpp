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

#include "graphics_tables/ui/color_button.h"
#include "plot2d/plot_edit_dialogs.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_layer.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_raster.h"
#include "plot2d/sc_text.h"
#include "plot2d/sc_text_table.h"
#include "plot2d/ui/coordinate_system_dialog.h"
#include "plot2d/ui/legend_edit_dialogs.h"
#include "plot2d/ui/line_edit_dialogs.h"
#include "plot2d/ui/raster_edit_dialog.h"
#include "graphics_tables/raster_image.h"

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
