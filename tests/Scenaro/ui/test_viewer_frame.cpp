#include <gtest/gtest.h>

#include <QProcess>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <fstream>
#include <sstream>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDialog>
#include <QMenu>
#include <QLabel>
#include <QSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>
#include <filesystem>

#include <QTimer>

#include "Scenaro/ui/sc2d_clip_dialog.h"
#include "Scenaro/ui/sc2d_find_closest.h"
#include "commands/command_services.h"
#include "datasheet/super_grid.h"
#include "Scenaro/ui/sc2d_window.h"
#include "plot2d/ui/bitmap_export_options.h"
#include "plot2d/render/plot_rendering.h"
#include "modeling/plot/plot_rescaling.h"
#include "plot2d/plot_document_maker.h"
#include <memory>

#include "Scenaro/ui/ov2paint_form.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "commands/command_outputs.h"
#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "plot2d/plot_project.h"
#include "maps/bitmap_plotting.h"
#include "scene3d_output/commands/scene_image_commands.h"
#include "core/project_file_names.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/emf_svg_reader.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/sc_header7.h"

using ov_test::pixel_color;
using ov_test::PlotTest;

namespace {

constexpr TColor Red = 0x0000FF, Yellow = 0x00FFFF;

// A command's 2D output as engines hand it over: a plot saved on request.
class TSavedPlot : public IPlotDocument2D {
 public:
  explicit TSavedPlot(TGPrime& plot) : m_plot(plot) {}
  void SaveToFile(const std::string& file_name) override {
    ASSERT_TRUE(m_plot.SaveToFile(file_name, false));
  }

 private:
  TGPrime& m_plot;
};

}  // namespace

// A page of the options form 600 x 400 pixels big holding the viewer that
// the form's factory makes, showing a plot 200 x 100 units: the left half
// red, the right half yellow.
class ViewerFrameTest : public PlotTest {
 protected:
  std::unique_ptr<QWidget> page;
  TSC2DFrame* frame = nullptr;

  void SetUp() override {
    PlotTest::SetUp();
    SetVarString("SYS", "SYMBOL_TABLE", symbol_file());
    Stage({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    plot->save_polyfill(0, true, Red, false, LType{}, false, 1, LType{}, 1, 100, true);
    Stage({{100, 0}, {200, 0}, {200, 100}, {100, 100}});
    plot->save_polyfill(0, true, Yellow, false, LType{}, false, 1, LType{}, 1, 100, true);
    plot->Update_Header();
    page = std::make_unique<QWidget>();
    page->resize(600, 400);
    auto* layout = new QVBoxLayout(page.get());
    Install_2D_Viewer_Frame();
    IViewer2DFrame* made = Options_Form_Frames().Create_2D_Viewer_Frame(page.get());
    frame = dynamic_cast<TSC2DFrame*>(made);
    ASSERT_NE(frame, nullptr);
    layout->addWidget(frame);
    page->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    page.reset();
    Options_Form_Frames().Create_2D_Viewer_Frame = nullptr;
    PlotTest::TearDown();
  }
  void Show(double exaggeration = 1) {
    frame->display_graphic(std::make_unique<TSavedPlot>(*plot), exaggeration);
    QApplication::processEvents();
  }
  void Type_Zoom(const QString& text) {
    frame->ZoomCmb->setEditText(text);
    frame->ZoomTimerTimer();
  }
  QSize client() const { return frame->ScrollBox1->viewport()->size(); }
};

TEST_F(ViewerFrameTest, a_command_output_is_fitted_and_drawn_in_the_tab) {
  Show();
  EXPECT_EQ(frame->caption, "Scenaro2D - Untitled");
  EXPECT_TRUE(frame->Modified);
  EXPECT_TRUE(frame->already_plotted);
  ASSERT_EQ(frame->Image1.size(), client());
  // Best fit at exaggeration 1: equal scales, the plot centred.
  EXPECT_DOUBLE_EQ(frame->x_scale, frame->y_scale);
  const int middle_row = frame->Y_To_Screen(50);
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(50), middle_row), static_cast<int>(Red));
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(150), middle_row), static_cast<int>(Yellow));
  // The plot fills the width and stands in the middle of the height: the
  // room to spare is shared above and below it.
  ASSERT_GT(frame->Y_To_Screen(100), 10);
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(50), frame->Y_To_Screen(100) - 5), 0xFFFFFF);
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(50), frame->Y_To_Screen(0) + 5), 0xFFFFFF);
  EXPECT_NEAR(frame->Y_To_Screen(100), frame->Image1.height() - frame->Y_To_Screen(0), 2);
  EXPECT_LE(frame->X_To_Screen(0), 3);
  // A window wider than the plot's shape shares its room left and right,
  // also after Best Fit.
  page->resize(1400, 400);
  QApplication::processEvents();
  frame->Best_Fit_Command();
  EXPECT_NEAR(frame->X_To_Screen(0), frame->Image1.width() - frame->X_To_Screen(200), 2);
  EXPECT_GT(frame->X_To_Screen(0), 100);
  EXPECT_NEAR(frame->Y_To_Screen(0), frame->Image1.height(), 3);
  // The whole plot lies inside the picture.
  EXPECT_GE(frame->X_To_Screen(0), 0);
  EXPECT_LE(frame->X_To_Screen(200), frame->Image1.width());
  EXPECT_GE(frame->Y_To_Screen(100), 0);
  EXPECT_LE(frame->Y_To_Screen(0), frame->Image1.height());
  // Pixels and plot units convert both ways (one pixel's offset included).
  EXPECT_NEAR(frame->Screen_To_X(frame->X_To_Screen(120) + 1), 120, frame->x_scale / frame->Ppi());
  EXPECT_NEAR(frame->Screen_To_Y(frame->Y_To_Screen(30) - 1), 30, frame->y_scale / frame->Ppi());
}

TEST_F(ViewerFrameTest, the_exaggeration_comes_from_the_caller_or_the_document) {
  plot->Header().Vexag = 2;
  for (const auto& [given, used] : {std::pair{0.0, 2.0}, std::pair{1.0, 2.0}, std::pair{2.5, 2.5}}) {
    Show(given);
    EXPECT_NEAR(frame->vertical_exaggeration, used, 1E-9) << given;
    EXPECT_NEAR(frame->x_scale / frame->y_scale, used, 1E-9) << given;
  }
}

TEST_F(ViewerFrameTest, the_zoom_box_zooms_after_typing_and_zoom_undo_restores_the_scroll) {
  Show();
  Type_Zoom("250");
  EXPECT_DOUBLE_EQ(frame->Zoom, 2.5);
  EXPECT_EQ(frame->Image1.width(), std::lround(client().width() * 2.5));
  EXPECT_EQ(frame->ZoomCmb->currentText(), "250.00%");
  ASSERT_EQ(frame->ZoomStack.size(), 1u);
  // Still red and yellow where the plot says, at the larger scale.
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(50), frame->Y_To_Screen(50)), static_cast<int>(Red));
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(150), frame->Y_To_Screen(50)), static_cast<int>(Yellow));

  QScrollBar* horizontal = frame->ScrollBox1->horizontalScrollBar();
  QScrollBar* vertical = frame->ScrollBox1->verticalScrollBar();
  horizontal->setValue(120);
  vertical->setValue(40);
  Type_Zoom("400%");
  EXPECT_DOUBLE_EQ(frame->Zoom, 4);
  EXPECT_EQ(frame->ZoomStack.size(), 2u);
  frame->Zoom_Undo();
  EXPECT_EQ(frame->ZoomStack.size(), 1u);
  EXPECT_DOUBLE_EQ(frame->Zoom, 2.5);
  EXPECT_EQ(horizontal->value(), 120);
  EXPECT_EQ(vertical->value(), 40);

  Type_Zoom("abc");
  EXPECT_DOUBLE_EQ(frame->Zoom, 2.5);
  EXPECT_EQ(frame->ZoomStack.size(), 1u);
  for (const char* small : {"50", "100"}) {
    Type_Zoom(small);
    EXPECT_DOUBLE_EQ(frame->Zoom, 1) << small;
  }
  // A dragged rectangle of no width zooms by half again.
  frame->ZoomRect = QRect(QPoint(100, 100), QPoint(100, 160));
  frame->set_scale_to_zoom_size();
  EXPECT_DOUBLE_EQ(frame->Zoom, 1.5);
  frame->Best_Fit_Command();
  EXPECT_DOUBLE_EQ(frame->Zoom, 1);
  EXPECT_EQ(frame->Image1.size(), client());
}

TEST_F(ViewerFrameTest, a_point_sized_plot_is_refused_and_the_frame_stays_usable) {
  auto point = New_Plot();
  point->Save_Symbol(0, LType{}, 5, 5, 1, 0, 0, 0, true);
  point->Update_Header();
  ASSERT_EQ(point->Header().GetBounds(), Make_Rectangle(5, 5, 5, 5));
  frame->display_graphic(std::make_unique<TSavedPlot>(*point), 1);
  ASSERT_FALSE(box_texts().empty());
  EXPECT_EQ(box_texts().back(), "This diagram has 0 width and/or height and cannot be displayed.");
  Show();
  EXPECT_TRUE(frame->already_plotted);
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(50), frame->Y_To_Screen(50)), static_cast<int>(Red));
}

TEST_F(ViewerFrameTest, undo_keeps_the_newest_snapshots_and_restores_the_document) {
  SetVarInt("SC2D_OPTIONS", "UNDO_LEVELS", 3);
  frame->initialize_frame();
  Show();
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i) {
    frame->Push_Undo();
    files.push_back(frame->UndoStack.front());
    // Each snapshot is followed by an edit: one more item.
    frame->OrvList->Save_Line(0, LType{}, 0, 0, 10.0 * i, 10, true);
  }
  // Only the three newest snapshots are kept on disk (freed names are reused).
  const auto snapshot_files = [] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Get_Temp_Folder()))
      if (entry.path().filename().string().rfind("OV_UNDO", 0) == 0) ++count;
    return count;
  };
  ASSERT_EQ(frame->UndoStack.size(), 3u);
  EXPECT_EQ(snapshot_files(), 3);
  EXPECT_EQ(frame->UndoStack.front(), files[4]);
  EXPECT_EQ(frame->OrvList->Count(), 7);
  frame->Pop_Undo(true);
  EXPECT_EQ(frame->OrvList->Count(), 6);
  EXPECT_EQ(snapshot_files(), 2);
  frame->Pop_Undo(false);  // a cancelled operation's snapshot is dropped
  EXPECT_EQ(frame->OrvList->Count(), 6);
  EXPECT_EQ(frame->UndoStack.size(), 1u);
  frame->Clear_Undo();
  EXPECT_EQ(snapshot_files(), 0);

  SetVarInt("SC2D_OPTIONS", "UNDO_LEVELS", 0);
  frame->initialize_frame();
  frame->Push_Undo();
  EXPECT_TRUE(frame->UndoStack.empty());
}

TEST_F(ViewerFrameTest, saving_writes_the_plot_and_a_preview_in_the_project_system_folder) {
  Show();
  const auto folder = file("project");
  std::filesystem::create_directories(folder / "System");
  SetVarBool("SYS", "CREATE_PREVIEW", true);
  SetVarInt("SYS", "PREVIEW_SIZE", 50);
  const std::string name = (folder / "plan.Ov2D").string();
  ASSERT_TRUE(frame->Save_To_File(name));
  EXPECT_FALSE(frame->Modified);
  auto reloaded = New_Plot();
  ASSERT_TRUE(reloaded->LoadFromFile(name));
  EXPECT_EQ(reloaded->Count(), 2);
  const auto preview = Load_Graphic_File((folder / "System" / "Previews" / "plan.Ov2D.preview.jpg").string());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Width(), std::lround(frame->Image1.width() * 0.5));

  // Without a System folder no preview is made.
  const std::string elsewhere = file("loose.Ov2D").string();
  ASSERT_TRUE(frame->Save_To_File(elsewhere));
  EXPECT_FALSE(std::filesystem::exists(file("System") / "Previews"));
}

// A plot file cut short (a copy that stopped, a full disk) is refused in one
// box that names the file and says why, with no Halt button, and the plot
// on show stays as it was.
TEST_F(ViewerFrameTest, a_truncated_plot_file_is_refused_in_one_box_and_the_shown_plot_stays) {
  Show();
  const std::string whole = file("whole.Ov2D").string();
  ASSERT_TRUE(frame->Save_To_File(whole));
  const std::string bytes = ov_test::read_file(whole);
  ASSERT_GT(bytes.size(), 40u);
  const std::string cut = file("cut.Ov2D").string();
  ov_test::write_file(cut, bytes.substr(0, bytes.size() / 2));
  const std::int64_t items = frame->OrvList->Count();
  ASSERT_GT(items, 0);
  const std::string shown_name = frame->graphic_file_name;
  face.boxes.clear();
  frame->OpenFile(cut, false);
  ASSERT_EQ(face.boxes.size(), 1u) << box_texts().back();
  EXPECT_NE(face.boxes[0].lines.front().find("cut.Ov2D"), std::string::npos) << face.boxes[0].lines.front();
  EXPECT_FALSE(face.boxes[0].halt_button);
  EXPECT_EQ(frame->OrvList->Count(), items);
  EXPECT_EQ(frame->graphic_file_name, shown_name);
  // The whole file opens as before.
  frame->OpenFile(whole, false);
  EXPECT_EQ(face.boxes.size(), 1u);
  EXPECT_EQ(frame->OrvList->Count(), items);
  EXPECT_EQ(frame->graphic_file_name, whole);
}

TEST_F(ViewerFrameTest, closing_asks_only_for_an_untitled_plot_with_items) {
  bool asked_name = false;
  std::string chosen = file("kept.Ov2D").string();
  frame->Ask_Save_Name = [&](const std::string&, std::string& name) {
    asked_name = true;
    name = chosen;
    return !chosen.empty();
  };
  bool can_close = false;
  frame->FormCloseQuery(can_close);  // the empty start-up document
  EXPECT_TRUE(can_close);
  EXPECT_TRUE(messages.requests.empty());

  Show();
  chosen.clear();  // the save dialog cancelled
  frame->FormCloseQuery(can_close);
  EXPECT_FALSE(can_close);
  EXPECT_EQ(messages.requests.size(), 1u);

  chosen = file("kept.Ov2D").string();
  frame->FormCloseQuery(can_close);
  EXPECT_TRUE(can_close);
  EXPECT_TRUE(frame->Closing);
  EXPECT_TRUE(asked_name);
  EXPECT_TRUE(std::filesystem::exists(chosen));

  // A plot that has its name is saved under it on Yes, without a dialog.
  frame->OpenFile(chosen, false);
  frame->OrvList->Save_Line(0, LType{}, 0, 0, 50, 50, true);
  frame->Modified = true;
  asked_name = false;
  frame->FormCloseQuery(can_close);
  EXPECT_TRUE(can_close);
  EXPECT_FALSE(asked_name);
  auto reloaded = New_Plot();
  ASSERT_TRUE(reloaded->LoadFromFile(chosen));
  EXPECT_EQ(reloaded->Count(), 3);
}

// Closing with unsaved edits must never drop them: a save that fails keeps
// the viewer open, and an undo after a save is itself an unsaved change.
TEST_F(ViewerFrameTest, closing_keeps_edits_a_failed_save_or_an_undo_after_saving_would_lose) {
  std::string chosen = (file("no such folder") / "kept.Ov2D").string();
  frame->Ask_Save_Name = [&](const std::string&, std::string& name) {
    name = chosen;
    return true;
  };
  SetVarInt("SC2D_OPTIONS", "UNDO_LEVELS", 3);
  frame->initialize_frame();
  Show();
  bool can_close = true;
  frame->FormCloseQuery(can_close);
  EXPECT_FALSE(can_close);
  EXPECT_FALSE(frame->Closing);
  EXPECT_TRUE(frame->Modified);
  EXPECT_EQ(messages.requests.size(), 1u);
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().type, mtError);
  EXPECT_NE(face.boxes.back().lines.front().find("could not be saved to " + chosen), std::string::npos);

  // Saved, then an edit with its snapshot, saved again, then undone.
  chosen = file("kept.Ov2D").string();
  ASSERT_TRUE(frame->Save_To_File(chosen));
  frame->Push_Undo();
  frame->OrvList->Save_Line(0, LType{}, 0, 0, 50, 50, true);
  ASSERT_TRUE(frame->Save_To_File(chosen));
  frame->Undo_Command();
  EXPECT_EQ(frame->OrvList->Count(), 2);
  EXPECT_TRUE(frame->Modified);
  messages.requests.clear();
  frame->FormCloseQuery(can_close);
  EXPECT_EQ(messages.requests.size(), 1u);
  EXPECT_TRUE(can_close);
  auto reloaded = New_Plot();
  ASSERT_TRUE(reloaded->LoadFromFile(chosen));
  EXPECT_EQ(reloaded->Count(), 2);

  // Undo with nothing to take back changes nothing.
  ASSERT_TRUE(frame->Save_To_File(chosen));
  frame->Undo_Command();
  EXPECT_FALSE(frame->Modified);
}

TEST_F(ViewerFrameTest, raster_export_covers_the_items_or_the_visible_part) {
  Show();
  EXPECT_EQ(frame->Proposed_Export_Name("png"), "");
  frame->graphic_file_name = "/data/plan.Ov2D";
  EXPECT_EQ(frame->Proposed_Export_Name("png"), "/data/plan.png");
  frame->graphic_file_name = "Untitled";

  double dx = 0, dy = 0;
  const Rectangle_Type whole = frame->Export_Rectangle(dx, dy);
  EXPECT_DOUBLE_EQ(dx, 200);
  EXPECT_DOUBLE_EQ(dy, 100);
  EXPECT_DOUBLE_EQ(whole.X_Min, -1);
  EXPECT_DOUBLE_EQ(whole.Y_Max, 100.5);

  // 10 units per inch at 50 pixels per inch: 1.01 x 200 units are 1010 pixels.
  const std::string png = file("view.png").string();
  frame->Export_Raster_To(png, 6, 10, 10, 3, 80, 50, false);
  QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(1010, 505));
  EXPECT_EQ(pixel_color(image, 250, 250), static_cast<int>(Red));
  EXPECT_EQ(pixel_color(image, 750, 250), static_cast<int>(Yellow));
  EXPECT_TRUE(frame->already_plotted);

  // The options dialog sizes the picture that comes out: 4 inches at 300
  // pixels per inch are 1200 pixels, its thin border included.
  QString x_scale, y_scale;
  QTimer::singleShot(0, [&] {
    auto* options = dynamic_cast<TBMPOpsFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(options, nullptr);
    options->EqualScaleCb->setChecked(true);
    options->WidthRe->setText("4");
    options->Edit_Changed(0);
    x_scale = options->XScaleRe->text();
    y_scale = options->YScaleRe->text();
    options->reject();
  });
  frame->Export_Raster(6);
  ASSERT_FALSE(x_scale.isEmpty());
  frame->Export_Raster_To(png, 6, x_scale.toDouble(), y_scale.toDouble(), 3, 80, 300, false);
  ASSERT_TRUE(image.load(QString::fromStdString(png)));
  EXPECT_EQ(image.width(), 1200);
  EXPECT_EQ(image.height(), 600);

  Type_Zoom("400");
  const Rectangle_Type visible = frame->Export_Rectangle(dx, dy);
  EXPECT_LT(dx, 200 / 3.0);
  EXPECT_NEAR(visible.X_Min + 0.005 * dx, frame->Screen_To_X(0), 1E-9);
}

TEST_F(ViewerFrameTest, paint_program_options_link_size_scale_and_estimate) {
  TOV2PaintForm form(1, 100, 40);
  bool ok = false;
  EXPECT_DOUBLE_EQ(form.Value_Of(form.XScaleEd, ok), 12.5);
  EXPECT_DOUBLE_EQ(form.Value_Of(form.WidthEd, ok), 8);
  EXPECT_DOUBLE_EQ(form.Value_Of(form.HeightEd, ok), 3.2);

  // 8 x 10 inches of 256 colours at 96 pixels per inch: 737280 bytes.
  TOV2PaintForm page(1, 80, 100);
  page.Set_Number(page.XScaleEd, 10);
  page.Edit_Changed(2);
  page.PixelFormatCmb->setCurrentIndex(1);
  page.Update_Size_Estimate();
  EXPECT_DOUBLE_EQ(page.sz, 737280);
  EXPECT_EQ(page.SizeLbl->text(), "File Size = 721k bytes");
  EXPECT_EQ(page.SizeLbl->palette().color(QPalette::WindowText), QColor(Qt::blue));
  page.PixPerInchSb->setValue(300);
  EXPECT_EQ(page.SizeLbl->palette().color(QPalette::WindowText), QColor(Qt::red));

  // Height drives the scales through the exaggeration.
  TOV2PaintForm exaggerated(2, 100, 80);
  exaggerated.Set_Number(exaggerated.HeightEd, 4);
  exaggerated.Edit_Changed(1);
  EXPECT_DOUBLE_EQ(exaggerated.Value_Of(exaggerated.YScaleEd, ok), 10);
  EXPECT_DOUBLE_EQ(exaggerated.Value_Of(exaggerated.XScaleEd, ok), 20);
  EXPECT_DOUBLE_EQ(exaggerated.Value_Of(exaggerated.WidthEd, ok), 5);
}

TEST_F(ViewerFrameTest, paint_program_picture_is_a_bitmap_of_the_rectangle) {
  const std::string plot_file = file("paint.Ov2D").string();
  ASSERT_TRUE(plot->SaveToFile(plot_file));
  const std::string picture =
      Paint_Program_Picture(plot_file, Make_Rectangle(0, 0, 200, 100), 1, 12.5, 12.5, 1, 96);
  EXPECT_EQ(std::filesystem::path(picture).filename(), "untitled.bmp");
  const auto graphic = Load_Graphic_File(picture);
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->Width(), 1536);  // 16 inches at 96
  EXPECT_EQ(graphic->Height(), 768);
  EXPECT_EQ(graphic->Bits_Per_Pixel(), 8);
}

TEST_F(ViewerFrameTest, opening_a_file_names_the_caption_and_a_temporary_one_is_deleted) {
  const std::string plan = file("plan.Ov2D").string();
  ASSERT_TRUE(plot->SaveToFile(plan));
  frame->OpenFile(plan, false);
  EXPECT_EQ(frame->caption, "Scenaro2D - plan.Ov2D");
  EXPECT_FALSE(frame->Modified);
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(50), frame->Y_To_Screen(50)), static_cast<int>(Red));

  const std::string handed_over = file("view.vq$").string();
  ASSERT_TRUE(plot->SaveToFile(handed_over));
  frame->OpenFile(handed_over, false);
  EXPECT_FALSE(std::filesystem::exists(handed_over));
  EXPECT_EQ(frame->graphic_file_name, "");
  EXPECT_EQ(frame->caption, "Scenaro2D - Untitled");
  EXPECT_EQ(frame->OrvList->Count(), 2);
}

// The viewer's DXF export goes through a temporary plot file: the two
// coloured squares come out as solids of their colours, read by ezdxf.
TEST_F(ViewerFrameTest, dxf_export_writes_the_shown_fills_as_solids) {
  Show();
  const std::string dxf = file("view.dxf").string();
  SetVarString("ORV2DXF", "OUTPUT_FILE", dxf);
  SetVarFloat("ORV2DXF", "EXAGGERATION", 1);
  SetVarInt("ORV2DXF", "SEPARATE_LAYERS", 0);
  SetVarString("ORV2DXF", "LAYER_NAME", "Plan view");
  ASSERT_TRUE(frame->Export_DXF_With_Settings());
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import sys, ezdxf\n"
                "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('SOLID'):\n"
                "  print(e.dxf.layer, e.dxf.color, min(p[0] for p in (e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2)))\n",
                QString::fromStdString(dxf)});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList lines = QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 8) << "four solids meeting at the centre of each square";
  for (const QString& line : lines) {
    const QStringList fields = line.split(' ');
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], "Plan_view");
    // Red squares left of x 100, yellow ones right of it.
    EXPECT_EQ(fields[1], fields[2].toDouble() < 100 ? "1" : "2") << line.toStdString();
  }
}

TEST(viewer_clip_dialog, a_rectangle_must_overlap_the_plot) {
  const Rectangle_Type plot{0, 0, 200, 100};
  struct Case {
    Rectangle_Type edited;
    bool accepted;
  };
  const Case cases[] = {
      {{50, 25, 150, 75}, true},     {{-10, -10, 0.5, 0.5}, true}, {{200, 0, 300, 100}, false},
      {{201, 0, 300, 100}, false},   {{0, -50, 200, 0}, false},    {{-100, -100, 500, 500}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Clip_Rectangle_Overlaps(plot, c.edited), c.accepted) << c.edited.X_Min << " " << c.edited.Y_Min;
}

// Clipping leaves the shown document alone and opens the clipped copy in a
// window of its own; a rectangle that keeps nothing is reported.
TEST_F(ViewerFrameTest, clipping_opens_a_clipped_copy_and_keeps_the_document) {
  Install_Diagram_Surface_Maker();
  Show();
  const auto viewers = [] {
    std::vector<TSC2DFrm*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<TSC2DFrm*>(widget)) found.push_back(window);
    return found;
  };
  const std::size_t before = viewers().size();
  ASSERT_TRUE(frame->Show_Clipped_Copy({0, 0, 50, 100}));
  const auto after = viewers();
  ASSERT_EQ(after.size(), before + 1);
  TSC2DFrm* clipped = after.back();
  const Rectangle_Type kept = clipped->SCFrame->OrvList->GetBounds();
  EXPECT_NEAR(kept.X_Max, 50, 1e-9);
  EXPECT_EQ(clipped->SCFrame->OrvList->Count(), 1) << "the yellow square lies outside";
  EXPECT_NEAR(frame->OrvList->GetBounds().X_Max, 200, 1e-9);
  delete clipped;
  EXPECT_FALSE(frame->Show_Clipped_Copy({500, 500, 600, 600}));
}

// Under a modal owner the clip replaces the shown plot: a polyline crossing
// the box is cut at its edges, the square beyond it goes, and undo brings
// back every item exactly as it was.
TEST_F(ViewerFrameTest, clipping_under_a_modal_owner_cuts_in_place_and_undo_restores_the_plot) {
  Install_Diagram_Surface_Maker();
  SetVarInt("SC2D_OPTIONS", "UNDO_LEVELS", 5);
  frame->initialize_frame();
  Stage({{-50, 50}, {30, 60}, {250, 60}});
  plot->save_polyline(0, LType{}, "", 0, 1, false, 0, 0, 0, 0, plNone, 0, 0, 0, 0, true);
  plot->Update_Header();
  QDialog owner;
  owner.setModal(true);
  page->setParent(&owner);
  // The page stays the fixture's to delete, whatever ends the test.
  struct TGiveBack {
    QWidget* page;
    ~TGiveBack() { page->setParent(nullptr); }
  } give_back{page.get()};
  Show();
  ASSERT_TRUE(frame->OwnerIsModal());
  const auto items = [this] {
    std::vector<std::vector<xy_type>> all;
    for (std::int32_t k = 0; k < frame->OrvList->Count(); ++k) {
      std::vector<xy_type>& points = all.emplace_back();
      for (std::int32_t v = 0; v < frame->OrvList->Item(k)->Count(); ++v)
        points.push_back(frame->OrvList->Item(k)->GetVertex(v));
    }
    return all;
  };
  const auto before = items();
  ASSERT_EQ(before.size(), 3u);
  // A box over nothing keeps the plot and says why.
  frame->Clip_To_Rectangle(500, 500, 600, 600);
  EXPECT_EQ(items().size(), before.size());
  EXPECT_TRUE(frame->UndoStack.empty());
  ASSERT_FALSE(box_texts().empty());
  EXPECT_EQ(box_texts().back(), "Empty file: Invalid clipping points.");
  frame->Clip_To_Rectangle(10, 0, 90, 100);
  const auto after = items();
  ASSERT_EQ(after.size(), 2u) << "the yellow square lies outside";
  ASSERT_EQ(after[1].size(), 3u);
  EXPECT_NEAR(after[1][0].x, 10, 1e-9);
  EXPECT_NEAR(after[1][0].y, 57.5, 1e-9);
  EXPECT_NEAR(after[1][1].x, 30, 1e-9);
  EXPECT_NEAR(after[1][2].x, 90, 1e-9);
  EXPECT_NEAR(after[1][2].y, 60, 1e-9);
  EXPECT_TRUE(frame->Modified);
  frame->Undo_Command();
  const auto restored = items();
  ASSERT_EQ(restored.size(), before.size());
  for (std::size_t k = 0; k < before.size(); ++k) {
    ASSERT_EQ(restored[k].size(), before[k].size()) << k;
    for (std::size_t v = 0; v < before[k].size(); ++v) {
      EXPECT_EQ(restored[k][v].x, before[k][v].x) << k << " " << v;
      EXPECT_EQ(restored[k][v].y, before[k][v].y) << k << " " << v;
    }
  }
}

// Rescaling by origin and scale leaves the document alone and shows the
// rescaled copy in a window of its own.
TEST_F(ViewerFrameTest, rescaling_opens_a_rescaled_copy) {
  Install_Diagram_Surface_Maker();
  Install_Plot_Document_Factory();
  Set_Plot_Document_Maker([] { return New_Plot_Document(scUnknown, std::string()); });
  Show();
  SetVarBool("RESCALE_2D", "SCALE_BASED", true);
  SetVarFloat("RESCALE_2D", "X_ORIGIN", 1000);
  SetVarFloat("RESCALE_2D", "X_SCALER", 2);
  SetVarFloat("RESCALE_2D", "Y_ORIGIN", 500);
  SetVarFloat("RESCALE_2D", "Y_SCALER", 0.5);
  std::size_t before = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) before += qobject_cast<TSC2DFrm*>(widget) ? 1 : 0;
  ASSERT_TRUE(frame->Show_Rescaled_Copy()) << (box_texts().empty() ? std::string() : box_texts().back());
  TSC2DFrm* rescaled = nullptr;
  std::size_t after = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TSC2DFrm*>(widget)) {
      ++after;
      rescaled = window;
    }
  ASSERT_EQ(after, before + 1);
  const Rectangle_Type bounds = rescaled->SCFrame->OrvList->GetBounds();
  EXPECT_NEAR(bounds.X_Min, 1000, 1e-9);
  EXPECT_NEAR(bounds.X_Max, 1400, 1e-9);
  EXPECT_NEAR(bounds.Y_Max, 550, 1e-9);
  EXPECT_NEAR(frame->OrvList->GetBounds().X_Max, 200, 1e-9);
  delete rescaled;
  Set_Plot_Document_Maker(nullptr);
}

// What was digitised into the data window is drawn in a window of its own,
// or merged into a copy of the document; the shown document stays as it is.
// The menu's copies and save turn the same text into clipboard and file text.
TEST_F(ViewerFrameTest, the_data_window_becomes_a_plot_a_merged_copy_a_file_and_clipboard_text) {
  Install_Diagram_Surface_Maker();
  Show();
  SetVarInt("SCENARO_MEASUREMENTS", "POLYGON_FILL_COLOR", 0x00FF00);
  SetVarFloat("SCENARO_MEASUREMENTS", "POINT_SIZE", 5);
  frame->DataMemo->setPlainText(
      "Point: 300 50\nArea: 1,234.5\nPolygon:\n210 10\n260 10\n260 60\nEnd-Polygon:\nLine: 0 0 250 100");
  const auto viewers = [] {
    std::vector<TSC2DFrm*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<TSC2DFrm*>(widget)) found.push_back(window);
    return found;
  };
  const std::size_t before = viewers().size();
  ASSERT_TRUE(frame->Create_Data_Diagram());
  ASSERT_EQ(viewers().size(), before + 1);
  std::unique_ptr<TSC2DFrm> drawn(viewers().back());
  EXPECT_EQ(drawn->SCFrame->OrvList->Count(), 4) << "a cross of two lines, a polygon and a line";
  EXPECT_NEAR(drawn->SCFrame->OrvList->GetBounds().X_Max, 305, 1e-9) << "the cross reaches 5 beyond its point";
  drawn.reset();

  ASSERT_TRUE(frame->Append_Data_Diagram());
  std::unique_ptr<TSC2DFrm> merged(viewers().back());
  EXPECT_EQ(merged->SCFrame->OrvList->Count(), 2 + 4);
  EXPECT_EQ(frame->OrvList->Count(), 2) << "the shown document keeps its items";
  merged.reset();

  frame->Data_Copy_Command(true);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "300\t50\r\n1234.5\r\n210\t10\r\n260\t10\r\n260\t60\r\n0\t0\t250\t100\r\n");
  const std::string saved = file("data.txt").string();
  frame->Data_Save_To(saved);
  std::ifstream in(saved);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().substr(0, 14), "Point:\t300\t50\n");
  EXPECT_EQ(frame->data_file_name, saved);

  frame->Data_New_Command();
  EXPECT_TRUE(frame->DataMemo->toPlainText().isEmpty());
  EXPECT_FALSE(frame->Create_Data_Diagram()) << "an empty data window draws nothing";
}

// A UTM map converted to degrees opens as a copy: x 500000 is the zone's
// central meridian; the shown map keeps its coordinates. A plot that is not
// a map is refused.
TEST_F(ViewerFrameTest, map_coordinates_are_converted_into_a_new_window) {
  Install_Diagram_Surface_Maker();
  plot->Header().Diagram = scMap;
  TCoordSys& system = plot->Header().CoordinateSystem;
  system.FCoordUnits = XY_UTM_Meters;
  system.FDepthUnits = Linear_Meters;
  system.FUTMZone = 13;
  system.FUTMDatum = 22;
  plot->ClearList();
  plot->Header().Diagram = scMap;
  plot->Header().CoordinateSystem = system;
  plot->XyList.Add({500000, 4500000});
  plot->XyList.Add({501000, 4500000});
  plot->XyList.Add({501000, 4501000});
  plot->save_polyfill(0, true, Red, false, LType{}, false, 1, LType{}, 1, 100, true);
  plot->Update_Header();
  Show();
  SetVarInt("OV2D_PROJ", "PROJ_TYPE", 2);
  std::size_t before = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) before += qobject_cast<TSC2DFrm*>(widget) ? 1 : 0;
  ASSERT_TRUE(frame->Show_Converted_Copy()) << (box_texts().empty() ? std::string() : box_texts().back());
  TSC2DFrm* converted = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TSC2DFrm*>(widget)) converted = window;
  ASSERT_NE(converted, nullptr);
  const TGPrime& copy = *converted->SCFrame->OrvList;
  EXPECT_EQ(copy.Header().CoordinateSystem.FCoordUnits, XY_DD);
  const xy_type first = copy.Item(0)->Vertices()[0];
  EXPECT_NEAR(first.x, -105, 1e-6);
  EXPECT_NEAR(first.y, 40.65, 0.01);
  EXPECT_NEAR(frame->OrvList->GetBounds().X_Min, 500000, 1e-6);
  delete converted;

  SetVarInt("OV2D_PROJ", "PROJ_TYPE", 7);
  EXPECT_FALSE(frame->Show_Converted_Copy());
  ASSERT_FALSE(box_texts().empty());
  EXPECT_EQ(box_texts().back(), "Unable to process conversion - Undefined Project Type (Scenaro2D)");
}

// The border goes into the shown document, undoably, and the MAP_BORDER
// switch is as it was afterwards.
TEST_F(ViewerFrameTest, the_border_annotation_is_drawn_into_the_document) {
  Install_Diagram_Surface_Maker();
  Show();
  SetVarInt("SC2D_OPTIONS", "UNDO_LEVELS", 3);
  SC2D_Read_Viewer_Options();
  frame->graphic_file_name = file("site.Ov2D").string();
  SetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  SetVarInt("BORDER", "DIMENSIONING", 2);
  SetVarBool("BORDER", "PLOT_PERIMETER", true);
  const int before = frame->OrvList->Count();
  ASSERT_TRUE(frame->Annotate_Border()) << (box_texts().empty() ? std::string() : box_texts().back());
  EXPECT_GT(frame->OrvList->Count(), before);
  EXPECT_NE(frame->OrvList->Header().FindLayer("Map.Border.Outer_Border"), nullptr);
  EXPECT_FALSE(GetVarBool("MAP_BORDER", "PLOT_BORDER", true));
  EXPECT_EQ(frame->graphic_file_name, file("site.Ov2D").string()) << "the plot keeps its own file";
  EXPECT_TRUE(frame->Modified);
  frame->Undo_Command();
  EXPECT_EQ(frame->OrvList->Header().FindLayer("Map.Border.Outer_Border"), nullptr);
  EXPECT_EQ(frame->OrvList->Count(), before);
}

namespace {

// Runs a program with arguments and gives its standard output; the test
// fails when it does not end well.
std::string Run_Tool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

// The named entry of a zip package as text, read by Python's zip reader.
std::string Package_Entry(const std::string& package, const std::string& suffix) {
  return Run_Tool("/usr/bin/python3",
                  {"-c",
                   "import sys, zipfile\n"
                   "z = zipfile.ZipFile(sys.argv[1])\n"
                   "names = [n for n in z.namelist() if n.endswith(sys.argv[2])]\n"
                   "assert len(names) == 1, z.namelist()\n"
                   "sys.stdout.write(z.read(names[0]).decode('latin-1'))\n",
                   QString::fromStdString(package), QString::fromStdString(suffix)});
}

double Tag_Value(const std::string& text, const std::string& tag) {
  const std::size_t at = text.find("<" + tag + ">");
  if (at == std::string::npos) return std::nan("");
  return std::stod(text.substr(at + tag.size() + 2));
}

}  // namespace

// Google Earth packages go to the project folder.
std::string g_viewer_kmz_project;
std::string Viewer_Kmz_Project() { return g_viewer_kmz_project; }

class ViewerKmzTest : public ViewerFrameTest {
 protected:
  void SetUp() override {
    ViewerFrameTest::SetUp();
    g_viewer_kmz_project = file("Site").string();
    Set_Project_Folder_Source(&Viewer_Kmz_Project);
    Install_Diagram_Surface_Maker();
  }
  void TearDown() override {
    Set_Project_Folder_Source(nullptr);
    ViewerFrameTest::TearDown();
  }
  // The picture a package holds under that entry name.
  QImage Package_Image(const std::string& package, const std::string& entry) {
    const std::string extracted = file("extracted.png").string();
    Run_Tool("/usr/bin/python3", {"-c",
                                  "import sys, zipfile\n"
                                  "open(sys.argv[3], 'wb').write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))\n",
                                  QString::fromStdString(package), QString::fromStdString(entry),
                                  QString::fromStdString(extracted)});
    return QImage(QString::fromStdString(extracted));
  }
};

// A map goes to Google Earth as a picture over its longitude and latitude
// box, as GDAL's KML reader finds it, with the red half west of the yellow
// one. A projected map is placed by a converted copy and keeps its own units.
TEST_F(ViewerKmzTest, the_map_picture_lies_over_the_map_in_degrees) {
  struct Case {
    TOV_Units units;
    double x0, y0, width, height;  // the two squares side by side
    double west, south, east, north, tolerance;
  };
  const Case cases[] = {
      {XY_DD, -105, 40, 0.2, 0.1, -105, 40, -104.6, 40.1, 1e-6},
      // 2 km by 1 km just east of zone 13's central meridian.
      {XY_UTM_Meters, 500000, 4500000, 1000, 1000, 0, 0, 0, 0, 1e-5},
  };
  SetVarBool("GE", "ALTITUDE_MODE2", true);
  SetVarBool("GE", "TRANSPARENT", false);
  for (const Case& c : cases) {
    plot->ClearList();
    plot->Header().Diagram = scMap;
    TCoordSys& system = plot->Header().CoordinateSystem;
    system.FCoordUnits = c.units;
    system.FDepthUnits = Linear_Meters;
    system.FUTMZone = 13;
    system.FUTMDatum = 22;
    Stage({{c.x0, c.y0}, {c.x0 + c.width, c.y0}, {c.x0 + c.width, c.y0 + c.height}, {c.x0, c.y0 + c.height}});
    plot->save_polyfill(0, true, Red, false, LType{}, false, 1, LType{}, 1, 100, true);
    const double x1 = c.x0 + c.width;
    Stage({{x1, c.y0}, {x1 + c.width, c.y0}, {x1 + c.width, c.y0 + c.height}, {x1, c.y0 + c.height}});
    plot->save_polyfill(0, true, Yellow, false, LType{}, false, 1, LType{}, 1, 100, true);
    plot->Update_Header();
    Show();
    const double viewer_min_x = frame->OrvList->GetBounds().X_Min;
    const std::string kmz = frame->Export_KMZ_Map_With_Settings();
    ASSERT_FALSE(kmz.empty()) << (box_texts().empty() ? std::string() : box_texts().back());
    EXPECT_EQ(std::filesystem::path(kmz).parent_path(), file("Site"));
    EXPECT_DOUBLE_EQ(frame->OrvList->GetBounds().X_Min, viewer_min_x) << "the viewer's map is not converted";

    Case expected = c;
    if (c.units != XY_DD) {
      // The corners of the map by the program's coordinate converter.
      TCoordinateConverter converter;
      converter.InDat.XY_Units = c.units;
      converter.InDat.UTM_Zone = 13;
      Datum_Record_By_Index(22, converter.InDat.Datum);
      converter.OutDat = converter.InDat;
      converter.OutDat.XY_Units = XY_DD;
      converter.X = c.x0;
      converter.Y = c.y0;
      ASSERT_TRUE(converter.Process());
      expected.west = converter.X;
      expected.south = converter.Y;
      converter.X = c.x0 + 2 * c.width;
      converter.Y = c.y0 + c.height;
      ASSERT_TRUE(converter.Process());
      expected.east = converter.X;
      expected.north = converter.Y;
      EXPECT_NEAR(expected.west, -105, 1e-6);
    }
    const std::string info = Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString(kmz)});
    double west = 0, south = 0, east = 0, north = 0;
    const std::size_t extent = info.find("Extent: (");
    ASSERT_NE(extent, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + extent, "Extent: (%lf, %lf) - (%lf, %lf)", &west, &south, &east, &north), 4);
    EXPECT_NEAR(west, expected.west, c.tolerance);
    EXPECT_NEAR(south, expected.south, c.tolerance);
    EXPECT_NEAR(east, expected.east, c.tolerance);
    EXPECT_NEAR(north, expected.north, c.tolerance);
    EXPECT_NE(info.find("altitudeMode (String) = clampToGround"), std::string::npos) << info;
    const std::size_t icon = info.find("icon (String) = ");
    ASSERT_NE(icon, std::string::npos) << info;
    const std::string entry = info.substr(icon + 16, info.find('\n', icon) - icon - 16);

    const QImage picture = Package_Image(kmz, entry);
    ASSERT_FALSE(picture.isNull()) << entry;
    // The document beside the package shows the same picture: it links a
    // copy in its addenda folder, not the entry only the package holds.
    const std::filesystem::path loose = std::filesystem::path(kmz).replace_extension(".kml");
    const std::string loose_text = ov_test::read_file(loose);
    const std::size_t href = loose_text.find("<href>");
    ASSERT_NE(href, std::string::npos) << loose_text;
    const std::string linked = loose_text.substr(href + 6, loose_text.find("</href>", href) - href - 6);
    EXPECT_NE(linked, entry);
    const QImage beside(QString::fromStdString((loose.parent_path() / linked).string()));
    ASSERT_FALSE(beside.isNull()) << linked;
    EXPECT_EQ(beside, picture);
    const double dx = east - west, dy = north - south;
    // 120 pixels per inch at the viewer's scale in degrees, or, for a
    // converted map, at the converted extents over the viewer's picture.
    const double scale = c.units == XY_DD ? std::min(frame->x_scale, frame->y_scale)
                                          : std::min(dx / (frame->x_pixels / frame->Ppi()),
                                                     dy / (frame->y_pixels / frame->Ppi()));
    EXPECT_NEAR(picture.width(), dx * 120 / scale, 1.0);
    EXPECT_NEAR(picture.height(), dy * 120 / scale, 1.0);
    EXPECT_EQ(pixel_color(picture, picture.width() / 4, picture.height() / 2), static_cast<int>(Red));
    EXPECT_EQ(pixel_color(picture, picture.width() * 3 / 4, picture.height() / 2), static_cast<int>(Yellow));
  }

  SetVarBool("GE", "ALTITUDE_MODE2", false);
  SetVarFloat("GE", "ALTITUDE", 250);
  const std::string floated = frame->Export_KMZ_Map_With_Settings();
  ASSERT_FALSE(floated.empty());
  const std::string kml = Package_Entry(floated, ".kml");
  EXPECT_NE(kml.find("<altitudeMode>absolute</altitudeMode>"), std::string::npos) << kml;
  EXPECT_DOUBLE_EQ(Tag_Value(kml, "altitude"), 250);
}

TEST_F(ViewerKmzTest, exports_refuse_what_cannot_be_placed) {
  Show();  // a chart of no map units
  EXPECT_EQ(frame->Export_KMZ_Map_With_Settings(), "");
  // A plain error box that names where the projection is given.
  ASSERT_FALSE(messages.requests.empty());
  EXPECT_EQ(messages.requests.back().kind, TMessageKind::Error);
  EXPECT_EQ(messages.requests.back().text.substr(0, 41), "This file has no projection information.\r");
  EXPECT_NE(messages.requests.back().text.find("Utilities > Diagram + Projection Info..."), std::string::npos);
  // The MapInfo export refuses it the same way, naming the same menu item,
  // which the viewer has.
  messages.requests.clear();
  frame->Export_MapInfo();
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests.back().kind, TMessageKind::Error);
  EXPECT_NE(messages.requests.back().text.find("Utilities > Diagram + Projection Info..."), std::string::npos);
  QStringList items;
  for (const QAction* action : frame->findChildren<QAction*>()) items << action->text().remove(QLatin1Char('&'));
  EXPECT_TRUE(items.contains("Diagram + Projection Info...")) << items.join(", ").toStdString();
  plot->Header().Diagram = scSection;
  Show();
  SetVarBool("S2DGRM", "END_POINTS", false);
  EXPECT_EQ(frame->Export_KMZ_Section_With_Settings(), "");
  EXPECT_EQ(box_texts().back(), "This diagram is not a profile. Enter the endpoints manually.");
}

// A section stands as a picture panel spanning its plotted distance axis:
// from 100 m before the first traverse point to 50 m past the second, its
// height in feet turned to metres before the exaggeration and offset.
TEST_F(ViewerKmzTest, a_section_stands_as_a_panel_along_its_traverse) {
  TPlotProjectCoordinates& hooks = Plot_Project_Coordinates();
  const TPlotProjectCoordinates saved = hooks;
  hooks.Coordinate_System = [](TCoordSys& system) {
    system.FCoordUnits = XY_UTM_Meters;
    system.FUTMZone = 13;
    system.FUTMDatum = 22;
    return true;
  };
  plot->ClearList();
  plot->Header().Diagram = scSection;
  plot->Header().CoordinateSystem.FDepthUnits = Linear_Feet;
  plot->Header().AddProfilePoint({500000, 4500000});
  plot->Header().AddProfilePoint({501000, 4500000});
  Stage({{-100, 0}, {1050, 0}, {1050, 1000 / 0.3048}, {-100, 1000 / 0.3048}});
  plot->save_polyfill(0, true, Red, false, LType{}, false, 1, LType{}, 1, 100, true);
  plot->Update_Header();
  Show();
  SetVarBool("S2DGRM", "END_POINTS", false);
  SetVarFloat("S2DGRM", "V_EXAG", 2);
  SetVarFloat("S2DGRM", "V_OFFSET", 10);
  const std::string kmz = frame->Export_KMZ_Section_With_Settings();
  hooks = saved;
  ASSERT_FALSE(kmz.empty()) << (box_texts().empty() ? std::string() : box_texts().back());

  // The panel's placemark, as GDAL's KML reader sees it, and its model.
  const std::string layers = Run_Tool("ogrinfo", {"-ro", "-al", "-q", QString::fromStdString(kmz)});
  EXPECT_NE(layers.find("Ov2D"), std::string::npos) << layers;
  const std::string kml = Package_Entry(kmz, ".kml");
  TCoordinateConverter converter;
  converter.InDat.XY_Units = XY_UTM_Meters;
  converter.InDat.UTM_Zone = 13;
  Datum_Record_By_Index(22, converter.InDat.Datum);
  converter.OutDat = converter.InDat;
  converter.OutDat.XY_Units = XY_DD;
  converter.X = 499900;
  converter.Y = 4500000;
  ASSERT_TRUE(converter.Process());
  EXPECT_NEAR(Tag_Value(kml, "longitude"), converter.X, 1e-9);
  EXPECT_NEAR(Tag_Value(kml, "latitude"), converter.Y, 1e-9);
  EXPECT_NEAR(Tag_Value(kml, "x"), 1150, 5) << "the panel's length in metres on the globe";
  EXPECT_NEAR(Tag_Value(kml, "z"), 2000, 1e-6) << "1000 m high, doubled";
  EXPECT_NEAR(Tag_Value(kml, "altitude"), 10, 1e-9);
  EXPECT_NE(kml.find("<altitudeMode>relativeToGround</altitudeMode>"), std::string::npos);
  // The model and its picture travel in the package and find each other there.
  const std::string dae = Package_Entry(kmz, ".dae");
  const std::size_t from = dae.rfind("<init_from>") + 11;
  const std::string picture = dae.substr(from, dae.find("</init_from>", from) - from);
  EXPECT_EQ(picture.find('/'), std::string::npos) << picture;
  const QImage panel = Package_Image(kmz, picture);
  EXPECT_EQ(pixel_color(panel, panel.width() / 2, panel.height() / 2), static_cast<int>(Red));
}

// A picture placed by the rectangle of its location options lands on the
// current layer of the shown plot, which is then fitted to show it.
TEST_F(ViewerFrameTest, a_raster_image_is_placed_on_the_current_layer_where_its_location_says) {
  Install_Diagram_Surface_Maker();
  Set_Image_Location_Finder(&Scene_Image_Location_Setting);
  Show();
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 255));
  const std::string png = file("photo.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  SetVarString("BACKGROUND", "FILE_NAME", png);
  SetVarInt("IMAGE_LOCATION", "METHOD", 3);
  SetVarFloat("RECTANGLE_DIMENSIONS", "X_MIN", 300);
  SetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", 400);
  SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MIN", 0);
  SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", 50);
  SetVarBool("RASTER2ORV", "NEW_SCENARO", false);
  ASSERT_TRUE(frame->Import_Raster_With_Settings()) << (box_texts().empty() ? std::string() : box_texts().back());
  ASSERT_EQ(frame->OrvList->Count(), 3);
  EXPECT_DOUBLE_EQ(frame->OrvList->GetBounds().X_Max, 400);
  EXPECT_TRUE(frame->Modified);
  QApplication::processEvents();
  // Blue where the picture lies, the plot's own squares where they were.
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(350), frame->Y_To_Screen(25)), 0xFF0000);
  EXPECT_EQ(pixel_color(frame->Image1, frame->X_To_Screen(50), frame->Y_To_Screen(50)), static_cast<int>(Red));

  SetVarString("BACKGROUND", "FILE_NAME", file("gone.png").string());
  EXPECT_FALSE(frame->Import_Raster_With_Settings());
  EXPECT_EQ(box_texts().back(), "The raster file can't be found.");
  EXPECT_EQ(frame->OrvList->Count(), 3);
  Set_Image_Location_Finder(nullptr);
}

// A chart goes to Google Earth as a picture that fits 4 by 5.25 inches at
// 120 pixels per inch: draped over a rectangle given corner by corner in any
// order, floated centred on a point with its size in metres, or standing
// upright between two points. GDAL's KML reader finds each where it was put.
TEST_F(ViewerKmzTest, a_chart_lies_flat_or_stands_where_its_options_place_it) {
  Show();
  ASSERT_NE(frame->OrvList->Header().Diagram, scMap);
  // The Export menu offers both chart placements and the metafiles for it.
  QMenu* exports = nullptr;
  for (QMenu* menu : frame->findChildren<QMenu*>())
    if (menu->title() == QStringLiteral("Export")) exports = menu;
  ASSERT_NE(exports, nullptr);
  emit exports->aboutToShow();
  for (const char* caption :
       {"Drape/Float ...", "Vertical ...", "EMF (Microsoft Enhanced MetaFile) ...", "WMF (Microsoft Windows MetaFile) ..."})
    EXPECT_TRUE(frame->Action(caption) && frame->Action(caption)->isEnabled()) << caption;
  EXPECT_FALSE(frame->Action("KMZ (Google Earth) Map ...")->isEnabled());
  const double dx = frame->header.X_Max - frame->header.X_Min, dy = frame->header.Y_Max - frame->header.Y_Min;
  const double scale = std::max(dx / 4, dy / 5.25);
  const auto extent_of = [](const std::string& kmz) {
    const std::string info = Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString(kmz)});
    std::array<double, 4> box{};
    const std::size_t at = info.find("Extent: (");
    EXPECT_NE(at, std::string::npos) << info;
    if (at != std::string::npos) {
      EXPECT_EQ(std::sscanf(info.c_str() + at, "Extent: (%lf, %lf) - (%lf, %lf)", &box[0], &box[1], &box[2], &box[3]),
                4);
    }
    return std::make_pair(box, info);
  };

  SetVarBool("S2DGRM", "SINGLE_POINT", false);
  SetVarBool("S2DGRM", "ELEVATION_MODE", true);
  SetVarBool("S2DGRM", "TRANSPARENT", false);
  SetVarFloat("S2DGRM", "POINT_X1", -104);
  SetVarFloat("S2DGRM", "POINT_Y1", 41);
  SetVarFloat("S2DGRM", "POINT_X2", -105);
  SetVarFloat("S2DGRM", "POINT_Y2", 40);
  const std::string draped = frame->Export_KMZ_Chart_With_Settings(false);
  ASSERT_FALSE(draped.empty()) << (box_texts().empty() ? std::string() : box_texts().back());
  const auto [box, info] = extent_of(draped);
  EXPECT_NEAR(box[0], -105, 1e-9);
  EXPECT_NEAR(box[1], 40, 1e-9);
  EXPECT_NEAR(box[2], -104, 1e-9);
  EXPECT_NEAR(box[3], 41, 1e-9);
  EXPECT_NE(info.find("altitudeMode (String) = clampToGround"), std::string::npos) << info;
  const std::size_t icon = info.find("icon (String) = ");
  ASSERT_NE(icon, std::string::npos) << info;
  const QImage picture = Package_Image(draped, info.substr(icon + 16, info.find('\n', icon) - icon - 16));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), std::lround(dx * 120 / scale));
  EXPECT_EQ(picture.height(), std::lround(dy * 120 / scale));
  EXPECT_EQ(picture.width(), 480) << "a wide chart fills the 4 inches";
  EXPECT_EQ(pixel_color(picture, picture.width() / 4, picture.height() / 2), static_cast<int>(Red));
  EXPECT_EQ(pixel_color(picture, picture.width() * 3 / 4, picture.height() / 2), static_cast<int>(Yellow));
  EXPECT_EQ(Package_Entry(draped, ".kml").find("Scenaro2D Diagram") == std::string::npos, false);

  // 2 km by 1 km floating 300 m up, centred on the point.
  SetVarBool("S2DGRM", "SINGLE_POINT", true);
  SetVarBool("S2DGRM", "ELEVATION_MODE", false);
  SetVarFloat("S2DGRM", "LONGITUDE", -105);
  SetVarFloat("S2DGRM", "LATITUDE", 40);
  SetVarFloat("S2DGRM", "WIDTH", 2000);
  SetVarFloat("S2DGRM", "HEIGHT", 1000);
  SetVarFloat("S2DGRM", "ELEVATION", 300);
  const std::string floated = frame->Export_KMZ_Chart_With_Settings(false);
  ASSERT_FALSE(floated.empty()) << (box_texts().empty() ? std::string() : box_texts().back());
  EXPECT_NE(floated, draped) << "an earlier package is never overwritten";
  const auto [centred, float_info] = extent_of(floated);
  EXPECT_NEAR((centred[0] + centred[2]) / 2, -105, 1e-4);
  EXPECT_NEAR((centred[1] + centred[3]) / 2, 40, 1e-4);
  const double metres_per_degree = 111320.0;
  EXPECT_NEAR((centred[2] - centred[0]) * metres_per_degree * std::cos(40 * M_PI / 180), 2000, 20);
  EXPECT_NEAR((centred[3] - centred[1]) * metres_per_degree, 1000, 10);
  const std::string float_kml = Package_Entry(floated, ".kml");
  EXPECT_NE(float_kml.find("<altitudeMode>absolute</altitudeMode>"), std::string::npos) << float_kml;
  EXPECT_DOUBLE_EQ(Tag_Value(float_kml, "altitude"), 300);

  // Upright from the start to the end point, 10 m above the ground and 500 m high.
  SetVarFloat("S2DGRM", "POINT_X1", -105);
  SetVarFloat("S2DGRM", "POINT_Y1", 40);
  SetVarFloat("S2DGRM", "POINT_X2", -104.99);
  SetVarFloat("S2DGRM", "POINT_Y2", 40);
  SetVarFloat("S2DGRM", "ELEVATION", 10);
  SetVarFloat("S2DGRM", "HEIGHT", 500);
  const std::string upright = frame->Export_KMZ_Chart_With_Settings(true);
  ASSERT_FALSE(upright.empty()) << (box_texts().empty() ? std::string() : box_texts().back());
  const auto [foot, upright_info] = extent_of(upright);
  EXPECT_NEAR(foot[0], -105, 1e-9) << upright_info;
  EXPECT_NEAR(foot[1], 40, 1e-9);
  const std::string kml = Package_Entry(upright, ".kml");
  EXPECT_NEAR(Tag_Value(kml, "x"), 0.01 * metres_per_degree * std::cos(40 * M_PI / 180), 10) << kml;
  EXPECT_NEAR(Tag_Value(kml, "z"), 500, 1e-9);
  EXPECT_NEAR(Tag_Value(kml, "altitude"), 10, 1e-9);
  const std::string dae = Package_Entry(upright, ".dae");
  const std::size_t from = dae.rfind("<init_from>") + 11;
  const QImage panel = Package_Image(upright, dae.substr(from, dae.find("</init_from>", from) - from));
  EXPECT_EQ(panel.width(), 480);
  EXPECT_EQ(pixel_color(panel, panel.width() / 4, panel.height() / 2), static_cast<int>(Red));
}

// A placement that covers nothing writes no package and says why; so does an
// empty viewer.
TEST_F(ViewerKmzTest, a_chart_without_a_place_is_refused) {
  Show();
  struct Case {
    bool upright, single_point;
    double x1, y1, x2, y2, width, height;
    const char* message;
  };
  const Case cases[] = {
      {false, false, -105, 40, -105, 41, 0, 0, "The rectangle of the chart in Google Earth has no width or height."},
      {false, true, 0, 0, 0, 0, 1000, 0, "The width and height of the chart in Google Earth must be greater than 0."},
      {true, false, -105, 40, -105, 40, 0, 100, "The start and end points of the chart in Google Earth are the same point."},
      {true, false, -105, 40, -104, 40, 0, 0, "The height of the chart in Google Earth must be greater than 0."},
  };
  for (const Case& c : cases) {
    SetVarBool("S2DGRM", "SINGLE_POINT", c.single_point);
    SetVarFloat("S2DGRM", "POINT_X1", c.x1);
    SetVarFloat("S2DGRM", "POINT_Y1", c.y1);
    SetVarFloat("S2DGRM", "POINT_X2", c.x2);
    SetVarFloat("S2DGRM", "POINT_Y2", c.y2);
    SetVarFloat("S2DGRM", "WIDTH", c.width);
    SetVarFloat("S2DGRM", "HEIGHT", c.height);
    EXPECT_EQ(frame->Export_KMZ_Chart_With_Settings(c.upright), "") << c.message;
    ASSERT_FALSE(box_texts().empty());
    EXPECT_EQ(box_texts().back(), c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(file("Site") / "Globrix_000.kmz"));
  frame->OrvList->ClearList();
  EXPECT_EQ(frame->Export_KMZ_Chart_With_Settings(false), "");
  EXPECT_EQ(box_texts().back(), "There are no graphics to export.");
}

namespace {

// Answers No to every question.
class TRefusingFace : public IMessageFace {
 public:
  TMessageAnswer Show(const TMessageRequest& request) override {
    return request.yes_no ? TMessageAnswer::No : TMessageAnswer::Ok;
  }
};

}  // namespace

// The shown plot becomes an enhanced metafile that an outside reader draws:
// the red half left of the yellow one, stretched onto the page as the WMF
// options last said (the EMF export leaves them as they are). The section's
// own plot file is put back afterwards.
TEST_F(ViewerFrameTest, the_shown_plot_becomes_a_metafile_an_outside_reader_draws) {
  Show();
  SetVarFloat("WMF", "PAGE_WIDTH", 8);
  SetVarFloat("WMF", "PAGE_HEIGHT", 10.5);
  SetVarInt("WMF", "SCALING", 1);
  SetVarFloat("WMF", "VERT_EXAG", 1);
  SetVarBool("WMF", "AUTOVIEW", false);
  SetVarString("SC2D_EMF", "INPUT_FILE", "kept.Ov2D");
  SetVarString("SC2D_EMF", "OUTPUT_FILE", file("halves.emf").string());
  const std::string emf = frame->Export_Metafile(true, false);
  ASSERT_EQ(emf, file("halves.emf").string()) << (box_texts().empty() ? std::string() : box_texts().back());
  EXPECT_EQ(GetVarString("SC2D_EMF", "INPUT_FILE", ""), "kept.Ov2D");
  const std::string bytes = ov_test::Read_File_Bytes(emf);
  ASSERT_GT(bytes.size(), 88u);
  EXPECT_EQ(ov_test::Le32_At(bytes, 40), 0x464D4520u);  // " EMF"
  EXPECT_EQ(ov_test::Le32_At(bytes, 48), bytes.size());
  // 202 x 101 units (the 1/200 margins) stretched over 8 x 10.5 inches, 96
  // pixels each.
  EXPECT_EQ(GetVarInt("WMF", "SCALING", -1), 1);
  EXPECT_EQ(ov_test::Le32_At(bytes, 72), 768u);
  EXPECT_EQ(ov_test::Le32_At(bytes, 76), 1008u);

  const ov_test::TEmfAsSvg svg = ov_test::Read_Emf_With_Emf2svg(emf);
  ASSERT_TRUE(svg.ok) << svg.errors;
  const auto coloured = ov_test::Fills_Of(svg, {"#ff0000", "#ffff00"});
  ASSERT_EQ(coloured.size(), 2u);
  EXPECT_EQ(coloured[0].first, "#ff0000");
  EXPECT_EQ(coloured[1].first, "#ffff00");
  // x = 0 and x = 100 after the one-unit margin, at 768 / 202 pixels a unit.
  EXPECT_NEAR(coloured[0].second, 1 * 768 / 202.0, 2.5);
  EXPECT_NEAR(coloured[1].second, 101 * 768 / 202.0, 2.5);
}

// A Windows metafile request takes the viewer's exaggeration and writes an
// enhanced metafile beside the requested name, saying so; an existing file
// is replaced only when the user agrees; an empty viewer writes nothing.
TEST_F(ViewerFrameTest, a_windows_metafile_request_writes_an_emf_and_asks_before_replacing) {
  Show(2);
  SetVarFloat("WMF", "PAGE_WIDTH", 8);
  SetVarFloat("WMF", "PAGE_HEIGHT", 10.5);
  SetVarBool("WMF", "AUTOVIEW", false);
  SetVarString("SC2D_WMF", "OUTPUT_FILE", file("plan.wmf").string());
  const std::string written = frame->Export_Metafile(false, false);
  ASSERT_EQ(written, file("plan.emf").string()) << (box_texts().empty() ? std::string() : box_texts().back());
  EXPECT_FALSE(std::filesystem::exists(file("plan.wmf")));
  EXPECT_EQ(GetVarInt("WMF", "SCALING", -1), 2);
  EXPECT_DOUBLE_EQ(GetVarFloat("WMF", "VERT_EXAG", 0), 2);
  ASSERT_FALSE(messages.requests.empty());
  EXPECT_NE(messages.requests.back().text.find("enhanced metafile " + written), std::string::npos);
  // At exaggeration 2 the 202 x 101 units stand 202 x 202 on the page:
  // 10.5 inches high decide, 19.24 units per inch.
  const std::string bytes = ov_test::Read_File_Bytes(written);
  EXPECT_NEAR(ov_test::Le32_At(bytes, 72), 202 * 96 / (101 * 2 / 10.5), 1);
  EXPECT_NEAR(ov_test::Le32_At(bytes, 76), 10.5 * 96, 1);

  TRefusingFace refusing;
  Set_Message_Face(&refusing);
  std::filesystem::resize_file(written, 4);
  EXPECT_EQ(frame->Export_Metafile(false, false), "");
  Set_Message_Face(&messages);
  EXPECT_EQ(std::filesystem::file_size(written), 4u) << "the file the user kept is untouched";
  EXPECT_EQ(frame->Export_Metafile(false, false), written);
  EXPECT_EQ(ov_test::Read_File_Bytes(written).size(), bytes.size());
  EXPECT_NE(messages.requests[messages.requests.size() - 2].text.find("already exists"), std::string::npos);

  frame->OrvList->ClearList();
  std::filesystem::remove(written);
  EXPECT_EQ(frame->Export_Metafile(false, false), "");
  EXPECT_EQ(box_texts().back(), "There are no graphics to export.");
  EXPECT_FALSE(std::filesystem::exists(written));
}

// The right-click search from the viewer to the nearest row of the Utilities
// datasheet: rows switched off, empty or not numeric are passed over, and of
// two equally near rows the first wins.
TEST_F(ViewerFrameTest, the_closest_datasheet_point_is_selected_from_the_clicked_point) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(10, 10);
  const std::vector<std::vector<std::string>> rows{
      {"1", "10", "10"}, {"0", "150", "40"}, {"1", "148", "41"}, {"1", "abc", "40"}, {"1", "", "40"},
      {"1", "152", "39"}};
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Add(static_cast<std::int32_t>(c) + 1, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1), rows[r][c]);
  EXPECT_EQ(Closest_Datasheet_Row(sheet, 2, 3, 150, 40), sheet.Grid_Row_Of(3));
  EXPECT_EQ(Closest_Datasheet_Row(sheet, 2, 3, 0, 0), sheet.Grid_Row_Of(1));
  EXPECT_EQ(Closest_Datasheet_Row(sheet, 4, 5, 0, 0), -1) << "columns without numbers";

  TCommandServices& services = Command_Services();
  int shown = 0;
  services.Utilities_Datasheet = [&sheet] { return &sheet; };
  services.Show_Utilities_Datasheet = [&shown] { ++shown; };
  Show();
  frame->LastX = frame->X_To_Screen(150);
  frame->LastY = frame->Y_To_Screen(40);
  SetVarInt("LOCATE_POINT", "X_COLUMN", 2);
  SetVarInt("LOCATE_POINT", "Y_COLUMN", 3);
  auto answer = [](bool ok) {
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [timer, ok] {
      auto* form = qobject_cast<TPointOpsForm*>(QApplication::activeModalWidget());
      if (!form) return;
      timer->stop();
      timer->deleteLater();
      EXPECT_EQ(form->XColumn->currentIndex(), 1);
      if (ok) {
        form->accept();
      } else {
        form->Ycolumn->setCurrentIndex(0);
        form->reject();
      }
    });
    timer->start(10);
  };
  QAction* find = frame->Action("Find Closest Point In Utilities Datasheet ...");
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->isEnabled());
  answer(true);
  find->trigger();
  EXPECT_EQ(sheet.Row, sheet.Grid_Row_Of(3));
  EXPECT_EQ(sheet.Col, 2);
  EXPECT_EQ(sheet.Selection.Left, 1);
  EXPECT_EQ(sheet.Selection.Right, sheet.ColCount() - 1);
  EXPECT_EQ(sheet.Selection.Top, sheet.Grid_Row_Of(3));
  EXPECT_EQ(shown, 2);

  // Cancelled, nothing moves, but the columns shown are kept.
  sheet.Move_Cursor(2, sheet.Grid_Row_Of(1));
  answer(false);
  find->trigger();
  EXPECT_EQ(sheet.Row, sheet.Grid_Row_Of(1));
  EXPECT_EQ(GetVarInt("LOCATE_POINT", "Y_COLUMN", 0), 1);
  services.Utilities_Datasheet = nullptr;
  services.Show_Utilities_Datasheet = nullptr;
}
