// The viewer's small modal dialogs end to end: the AVI options of the
// iso-level recording (checked with ffprobe), the rendering quality of
// printing, the legend table editor on a scene's table (kept through the
// scene file) and the colour picker.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/morph_model.h"
#include "Scenaro3D/render/gl_fonts.h"
#include "Scenaro3D/ui/dialogs2/frame_labels_form.h"
#include "Scenaro3D/ui/dialogs2/morph_options_form.h"
#include "Scenaro3D/ui/dialogs2/solid_options_form.h"
#include "Scenaro3D/ui/dialogs2/label_options_form.h"
#include "Scenaro3D/ui/dialogs2/transparency_options_form.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/strat_unit.h"
#include "Scenaro3D/ui/dialogs2/strat_unit_options_form.h"
#include "modeling/grid/grd.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/ui/dialogs2/slice_options_form.h"
#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/ui/dialogs2/legend_options_form.h"
#include "Scenaro3D/ui/dialogs2/logo_options_form.h"
#include "Scenaro3D/ui/dialogs2/pattern_legend_options_form.h"
#include "Scenaro3D/ui/dialogs2/legend_look_box.h"
#include "Scenaro3D/ui/dialogs2/model_draw_controls.h"
#include "Scenaro3D/ui/dialogs/slice_adder_box.h"
#include "Scenaro3D/ui/dialogs2/viewer_preferences.h"
#include "options/ui/color_scheme_frame.h"
#include "options/ui/option_tabs.h"
#include "graphics_tables/ui/color_button.h"
#include <QAction>
#include <QFileDialog>
#include "Scenaro3D/solid_model.h"
#include <QSlider>
#include <QDoubleSpinBox>
#include <QTableWidget>
#include "Scenaro3D/ui/bitmap_dialog.h"
#include "Scenaro3D/ui/dialogs2/avi_options_dialog.h"
#include "Scenaro3D/ui/dialogs2/pick_color_form.h"
#include "Scenaro3D/ui/dialogs2/print_quality_dialog.h"
#include "Scenaro3D/ui/dialogs2/table_edit_form.h"
#include "Scenaro3D/ui/dialogs2/viewer_dialogs2.h"
#include "Scenaro3D/ui/dock_form.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/iso_animation.h"
#include "Scenaro3D/ui/reveal_model.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "graphics_tables/graphics_fixture.h"
#include "modeling/block/solid.h"
#include "scene3d_output/writer/s3d_object.h"

namespace fs = std::filesystem;

namespace {

// Runs `act` on the modal dialog of type T once it shows.
template <class T>
void when_shown(const std::function<void(T&)>& act) {
  // The zero timer fires when events are next processed, which is inside the loop the modal dialog
  // runs. Call this just before the call that opens the dialog, in the same scope, because `act`
  // is copied but whatever it captures by reference must still be alive then. A modal dialog of
  // another type is rejected without running `act`, so the call that opened it returns instead of
  // waiting for input.
  QTimer::singleShot(0, [act] {
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) act(*dialog);
    else if (auto* any = qobject_cast<QDialog*>(QApplication::activeModalWidget())) any->reject();
  });
}

// Has ffprobe decode the first video stream and returns its figures as key=value lines, which the
// tests search for texts such as "nb_read_frames=4". If ffprobe cannot be started the result is
// empty, so those searches fail and the test with them.
std::string ffprobe_stream(const fs::path& file) {
  QProcess process;
  process.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames,r_frame_rate", "-of", "default=noprint_wrappers=1",
                            QString::fromStdString(file.string())});
  // Counting frames means decoding the whole recording, so the wait may last up to 60 seconds
  // rather than the default 30.
  process.waitForFinished(60000);
  return process.readAllStandardOutput().toStdString();
}

}  // namespace

// Fixture for a viewer window with a scene loaded from a file. A test describes its content with
// the writer in open_viewer, finds its objects in the scene tree, and drives an options window
// through its public widgets and methods. Many tests then save the scene, open it again and look
// the object up afresh, so what they check has passed through the file.
class ViewerDialogs2Test : public ov_test::GraphicsTest {
 protected:
  // The window owns the frame, and `frame` is a plain pointer into it. Whoever replaces the window
  // has to fetch the frame again, as the preferences test does.
  std::unique_ptr<TSC3DMainFrm> window;
  TS3DFrm* frame = nullptr;

  // Writes a scene with `content`, then starts a viewer and loads that file, so the objects come
  // from the reader just as they would for a user. `content` runs before the window exists and
  // must not use `frame`.
  void open_viewer(const std::function<void(s3d_object&)>& content) {
    // Labels and legends paint through the fonts the program installs.
    Install_Scene_Fonts();
    s3d_object writer("", false);
    content(writer);
    const std::string name = file("scene.Du3Z").string();
    writer.Save_To_File(name);
    window = std::make_unique<TSC3DMainFrm>(nullptr);
    // The unique_ptr owns the window. With delete-on-close left on, closing it would free it once
    // and the pointer would free it a second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    frame = window->S3DFrm;
    window->show();
    // The tests compare pixel counts with fixed limits, so the drawing area gets a fixed size.
    // Events are processed before OpenGLResize so that the new size is in place when the view
    // adapts to it, and the scene is opened only after that.
    frame->OpenGL->setFixedSize(120, 120);
    QApplication::processEvents();
    frame->OpenGLResize();
    frame->OpenFile(name);
    QApplication::processEvents();
  }
  // A 3 x 3 x 3 block model whose values run from 0 to 6.
  std::string cube_model(int offset = 0, const std::string& name = "cube.OvMod") {
    // Each node holds x + y + z + offset, so the corner (0,0,0) has the offset itself and the
    // corner (2,2,2) has 6 more. With offset 3 the values run from 3 to 9. The upper bounds are 20
    // because three nodes 10 apart span two steps.
    TSolid model;
    model.x_min = model.y_min = model.z_min = 0;
    model.x_spacing = model.y_spacing = model.z_spacing = 10;
    model.X_Nodes = model.Y_Nodes = model.Z_Nodes = 3;
    model.x_max = model.y_max = model.z_max = 20;
    model.Initialize(1);
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y)
        for (int z = 0; z < 3; ++z) model.Save_Node(x, y, z, static_cast<float>(x + y + z + offset));
    const std::string model_file = file(name).string();
    // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(model.save_model(model_file));
    return model_file;
  }
  // A morph model of two cubes, the second 3 higher everywhere, in s
  // steps; its dialog opened from the tree.
  T3DMorphModel* open_morph(std::int32_t steps) {
    // The two cubes need different file names, because the same name gives the same path and the
    // second model would replace the first. Their node values run from 0 to 6 and from 3 to 9.
    const std::string first = cube_model();
    const std::string second_file = cube_model(3, "cube2.OvMod");
    open_viewer([&](s3d_object& writer) {
      pugi::xml_node morph =
          writer.save_morph_model(writer.DataNode, "Plume", 1, 0, "", 0, 0, 9, 0xFF0000, 0xFF, 1, 3, {});
      // The step count belongs to the model it starts from, so the last model gets 0. With 2 steps
      // on the first one the finished morph has the four frames that the test asserts.
      writer.add_morph_model_step(morph, first, steps);
      writer.add_morph_model_step(morph, second_file, 0);
      writer.morph_model_finish(morph, 0, 0, 0, 3, 3, 3, 10, 10, 10);
    });
    return find_morph();
  }
  // Returns the first morph model directly below the data root, without looking into groups, or
  // nullptr if there is none. Call it again after OpenFile, since a pointer found before belongs
  // to the scene that was open then.
  T3DMorphModel* find_morph() {
    TSceneTreeItem* root = frame->DataRoot();
    for (std::int32_t n = 0; root && n < root->Count(); ++n)
      if (auto* morph = dynamic_cast<T3DMorphModel*>(root->Child(n)->Data())) return morph;
    return nullptr;
  }
  // The last object of type T anywhere in the scene, or nullptr.
  template <class T>
  T* find_object() {
    // The walk starts at the root of the whole scene, so it reaches legends and labels as well as
    // data. Each match overwrites the one before, which is why the last in tree order wins. An
    // item without data fails the cast and is passed over, but its children are still visited.
    T* found = nullptr;
    // A std::function, because the lambda calls itself by name. It captures itself by reference
    // and so may not outlive this call.
    std::function<void(TSceneTreeItem&)> walk = [&](TSceneTreeItem& at) {
      if (auto* object = dynamic_cast<T*>(at.Data())) found = object;
      for (std::int32_t n = 0; n < at.Count(); ++n) walk(*at.Child(n));
    };
    walk(frame->Scene().Root());
    return found;
  }
  // Looks for an exact match among the message requests the fixture has recorded. Nothing in this
  // class empties that list, so a text that appeared earlier in the same test still counts. To
  // check a second occurrence, compare the number of requests instead.
  bool message_shown(const std::string& text) const {
    for (const TMessageRequest& request : messages.requests)
      if (request.text == text) return true;
    return false;
  }
  void TearDown() override {
    // These two dialog hooks are global and outlive the test, so they are cleared here to keep one
    // test from running with the dialogs another has installed.
    Set_AVI_Options_Dialog(nullptr);
    Set_Print_Quality_Dialog(nullptr);
    // The window goes before the base class tears down, so it is destroyed while the graphics
    // set-up it was created under still exists.
    window.reset();
    GraphicsTest::TearDown();
  }
};

// Records an iso-surface whose level rises from 0 to 6 in steps of 2. The levels 0, 2, 4 and 6
// make four frames, the number ffprobe has to count in the finished file.
TEST_F(ViewerDialogs2Test, IsoLevelRecordingThroughTheAviOptions) {
  const std::string model_file = cube_model();
  open_viewer([&](s3d_object& writer) {
    writer.Solid(writer.DataNode, model_file, "Shell", true, 1, {}, 3, 6, false, 0, 0, std::nullopt, -1E27);
  });
  // The scene holds one model, so there must be exactly one candidate. Taking the front entry is
  // correct only under that condition.
  const std::vector<TRevealCandidate> models = Reveal_Candidates(*frame);
  ASSERT_EQ(models.size(), 1u);
  auto* iso = dynamic_cast<T3DIsoSurface*>(models.front().Model);
  ASSERT_TRUE(iso);
  // SaveAvi asks for its options through the installed hook, so the dialogs have to be installed
  // before the recording starts.
  Install_3D_Viewer_Small_Dialogs();
  TIsoSurfaceAnimation animation(*frame, *iso);
  animation.StartEd->setValue(0);
  animation.FinishEd->setValue(6);
  animation.IncrementEd->setValue(2);
  // Setting a spin box from code sends no editing-finished signal, so the handler for leaving an
  // edit is called by hand once all three values are in.
  animation.EditLeft();
  const std::string avi = file("levels.avi").string();
  when_shown<TAVIMorphOptsFrm>([&](TAVIMorphOptsFrm& d) {
    // Starts at the frame rate the viewer remembered, with AVI output.
    EXPECT_TRUE(d.CreateAviRb->isChecked());
    EXPECT_TRUE(d.AviPnl->isEnabled());
    EXPECT_FALSE(d.FramesPnl->isEnabled());
    EXPECT_EQ(d.PrefixEd->text(), "Frame");
    // OK without a file name keeps the dialog open.
    d.accept();
    // A refused accept leaves the dialog visible with its loop still running, so the same callback
    // can supply the file name and accept again.
    EXPECT_TRUE(d.isVisible());
    d.AviFileEd->setText(QString::fromStdString(avi));
    d.FPSEd->setValue(5);
    d.accept();
  });
  ASSERT_TRUE(animation.SaveAvi());
  EXPECT_TRUE(message_shown("You must enter a filename."));
  const std::string probe = ffprobe_stream(avi);
  EXPECT_NE(probe.find("nb_read_frames=4"), std::string::npos) << probe;
  // The rate comes back as a fraction, so the 5 entered in the dialog reads 5/1.
  EXPECT_NE(probe.find("r_frame_rate=5/1"), std::string::npos) << probe;
  // The choices are remembered for the next recording.
  EXPECT_EQ(frame->Settings().ReadInteger("AVI", "S3D_AVI_FPS", 0), 5);

  // Cancel records nothing.
  when_shown<TAVIMorphOptsFrm>([](TAVIMorphOptsFrm& d) { d.reject(); });
  EXPECT_FALSE(animation.SaveAvi());
}

// Runs the options for numbered frame files with an existing folder, the same folder ending in a
// separator, and a folder that does not exist. The first two must give the same result, and the
// last must be refused.
TEST_F(ViewerDialogs2Test, AviOptionsForFrameFiles) {
  const fs::path folder = file("frames");
  fs::create_directories(folder);
  struct TCase {
    std::string given;
    bool exists;
  };
  for (const TCase& c : {TCase{folder.string(), true}, TCase{folder.string() + "/", true},
                         TCase{file("missing").string(), false}}) {
    // The variables go in as starting values and come out as choices. They start different from
    // what the dialog will set, AVI output on and pixel format 6 for example, so an unchanged
    // value cannot pass for a stored one.
    std::string avi, prefix, given = c.given;
    std::int32_t fps = 3, pixel_format = 6;
    bool skip = true, play = true, create = true;
    when_shown<TAVIMorphOptsFrm>([&](TAVIMorphOptsFrm& d) {
      EXPECT_EQ(d.FPSEd->value(), 3);
      EXPECT_TRUE(d.PlayCb->isChecked());
      d.CreateFramesRb->setChecked(true);
      EXPECT_FALSE(d.AviPnl->isEnabled());
      EXPECT_TRUE(d.FramesPnl->isEnabled());
      d.PrefixEd->setText("Level");
      d.PixelFormatCb->setCurrentIndex(1);
      d.accept();
      // For the missing folder accept is refused and the dialog stays open. It has to be rejected
      // here, or the call below would never return.
      if (d.isVisible()) d.reject();
    });
    const bool ok = Execute_AVI_Options(nullptr, avi, fps, skip, prefix, given, pixel_format, play, create);
    ASSERT_EQ(ok, c.exists) << c.given;
    if (!c.exists) {
      EXPECT_TRUE(message_shown("You must enter an output path."));
      // After a refusal only the result and the message are checked. The remaining checks concern
      // values that an accepted dialog has written back.
      continue;
    }
    EXPECT_FALSE(create);
    EXPECT_EQ(prefix, "Level");
    // The combo box entry at index 1 stands for pixel format 3, so the stored value is the format
    // and not the index.
    EXPECT_EQ(pixel_format, 3);
    // Exactly one separator ends the folder.
    EXPECT_EQ(given, folder.string() + "/") << c.given;
  }
}

// Each of the three buttons must give its own resolution, both through the installed hook and, for
// Cancel, through the function itself.
TEST_F(ViewerDialogs2Test, PrintQualityChoices) {
  Install_3D_Viewer_Small_Dialogs();
  ASSERT_EQ(Print_Quality_Dialog(), &Execute_Print_Quality);
  struct TCase {
    int button;
    int dpi;
  };
  for (const TCase& c : {TCase{0, 180}, TCase{1, 360}, TCase{2, 720}}) {
    when_shown<TPrntQualityFrm>([&](TPrntQualityFrm& d) {
      // Draft is expected at the start of every round, also after Good was accepted in the round
      // before. The dialog does not carry the last choice over.
      EXPECT_TRUE(d.DraftRb->isChecked());
      (c.button == 0 ? d.DraftRb : c.button == 1 ? d.GoodRb : d.BestRb)->setChecked(true);
      d.accept();
    });
    int dpi = 0;
    ASSERT_TRUE(Print_Quality_Dialog()(nullptr, dpi));
    EXPECT_EQ(dpi, c.dpi);
  }
  // 99 is none of the three resolutions, so finding it again after Cancel shows that the variable
  // was not written.
  int dpi = 99;
  when_shown<TPrntQualityFrm>([](TPrntQualityFrm& d) { d.reject(); });
  EXPECT_FALSE(Execute_Print_Quality(nullptr, dpi));
  EXPECT_EQ(dpi, 99);
}

// Follows the scene's lithology table through sorting, renaming, adding and deleting in the
// editor, then checks what accepting, cancelling and reloading each leave behind.
TEST_F(ViewerDialogs2Test, LegendTableEditedFromTheTreeAndKeptInTheSceneFile) {
  open_viewer([](s3d_object& writer) {
    const pugi::xml_node box = writer.cubes_start(writer.DataNode, "Box");
    writer.cubes_add(box, 0x0000FF, {0, 0, 0}, {10, 10, 10});
  });
  // A reference to the scene's own table, so the checks below see what the editor stored without
  // fetching it again. After the scene is reopened the table is read through a new reference.
  TPatternTableList& table = frame->Scene().LithologyTable;
  table.Clear();
  table.AddPattern("sand", 0x00FFFF, true, 2);
  // This value exceeds gravel's 1 by only 1E-8, which is inside the tolerance of 1E-7. A strict
  // comparison would put gravel first, while the tolerant sort keeps Clay ahead because it was
  // added ahead.
  table.AddPattern("Clay", 0x808080, true, 1.00000001);
  table.AddPattern("gravel", 0x0000FF, false, 1);

  when_shown<TTableEditFrm>([&](TTableEditFrm& d) {
    EXPECT_EQ(d.windowTitle(), "Lithology Table Edit");
    ASSERT_EQ(d.PatList->count(), 3);
    // Deleting with nothing selected changes nothing.
    d.DeleteEntry();
    EXPECT_EQ(d.Table.Count(), 3);
    // G-values within 1E-7 are equal: Clay and gravel keep their order.
    d.SortValuesRb->setChecked(true);
    d.Sort();
    EXPECT_EQ(d.PatList->item(0)->text(), "Clay");
    EXPECT_EQ(d.PatList->item(1)->text(), "gravel");
    EXPECT_EQ(d.PatList->item(2)->text(), "sand");
    // Names sort without regard to case.
    d.SortNamesRb->setChecked(true);
    d.Sort();
    EXPECT_EQ(d.PatList->item(0)->text(), "Clay");
    EXPECT_EQ(d.PatList->item(2)->text(), "sand");
    // Renaming and recolouring the selected entry.
    d.PatList->setCurrentRow(1);
    EXPECT_EQ(d.CaptionEd->text(), "gravel");
    EXPECT_FALSE(d.ShowCb->isChecked());
    d.CaptionEd->setText("Gravel");
    d.SetButtonColor(0x00FF00);
    d.ShowCb->setChecked(true);
    d.StoreSelected();
    EXPECT_EQ(d.PatList->item(1)->text(), "Gravel");
    d.NewEntry();
    EXPECT_EQ(d.CaptionEd->text(), "New Entry");
    // Row 0 is Clay after the sort by name. Removing it moves Gravel to index 0, sand to 1 and the
    // new entry to 2, the positions checked after the dialog closes.
    d.PatList->setCurrentRow(0);
    d.DeleteEntry();
    d.accept();
  });
  ASSERT_TRUE(frame->EditSceneTable("Lithology"));
  EXPECT_TRUE(message_shown("First select an item in the list."));
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(table.GetPattern(0).Name, "Gravel");
  EXPECT_EQ(table.GetPattern(0).Color, 0x00FF00u);
  EXPECT_TRUE(table.GetPattern(0).Show);
  EXPECT_EQ(table.GetPattern(2).Name, "New Entry");
  // The new entry was the fourth in the list when it was made. Its G-value stays 4 although the
  // removal of Clay leaves three entries.
  EXPECT_DOUBLE_EQ(table.GetPattern(2).GValue, 4);
  // Accepting an edit must mark the scene as changed, so that the viewer knows there is something
  // to save.
  EXPECT_FALSE(frame->Saved());

  // Cancel leaves the table as it was.
  when_shown<TTableEditFrm>([](TTableEditFrm& d) {
    // The deletion takes place in the dialog's own table. The scene's table is touched only when
    // the dialog is accepted, so it still has three entries after the reject.
    d.PatList->setCurrentRow(0);
    d.DeleteEntry();
    d.reject();
  });
  EXPECT_FALSE(frame->EditSceneTable("Lithology"));
  EXPECT_EQ(table.Count(), 3);

  // The edited table is kept in the scene file.
  const std::string saved = file("edited.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  frame->OpenFile(saved);
  const TPatternTableList& read = frame->Scene().LithologyTable;
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(read.GetPattern(0).Name, "Gravel");
  EXPECT_EQ(read.GetPattern(0).Color, 0x00FF00u);
}

// The table here belongs to the test and not to a scene, so the editor can run without a viewer
// window or a parent.
TEST_F(ViewerDialogs2Test, LegendTableEmptiedAsksBeforeClosing) {
  TPatternTableList table(true, "Aquifers");
  table.AddPattern("Upper", 0xFF0000, true, 1);
  when_shown<TTableEditFrm>([](TTableEditFrm& d) {
    d.PatList->setCurrentRow(0);
    d.DeleteEntry();
    d.accept();  // the question is answered No: the editor stays open
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  // The question about an empty table came up on accept, and the later reject ended the editor.
  // The call therefore returns false and the caller's single entry survives.
  EXPECT_FALSE(Edit_Legend_Table(nullptr, "Aquifers", table, gcAquifer));
  EXPECT_TRUE(message_shown("No legend items are showing in the table.\r\n\r\nDo you want to continue?"));
  EXPECT_EQ(table.Count(), 1);
}

// Checks the step from a click on the zoomed picture to an image pixel first on its own, then
// through the form, and last through the modal call.
TEST_F(ViewerDialogs2Test, ColourPickedFromAZoomedPicture) {
  EXPECT_EQ(Picked_Image_Pixel(41, 20, 2.0), QPoint(20, 10));  // 20.5 rounds to the even 20
  EXPECT_EQ(Picked_Image_Pixel(43, 20, 2.0), QPoint(22, 10));  // 21.5 rounds to 22
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 0));
  // One coloured pixel on black, so a click that lands a single pixel off gives black and not a
  // nearly right colour.
  image.setPixel(20, 10, qRgb(10, 20, 30));
  TPickColorForm form(nullptr, image);
  // The size is a percentage, so 200 gives a scale of 2. The click at (41, 20) divides to (20.5,
  // 10) and rounds to the coloured pixel (20, 10).
  form.SizeEd->setValue(200);
  EXPECT_DOUBLE_EQ(form.Scale, 2.0);
  form.ClickAt(41, 20);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // A TColor keeps red in its lowest byte and blue in its third, the reverse of Qt's QRgb. Red 10,
  // green 20 and blue 30 therefore make 0x1E140A.
  EXPECT_EQ(form.PickedColor, static_cast<TColor>(10 | (20 << 8) | (30 << 16)));
  // Closing without a click gives black.
  TColor colour = 0x123456;
  when_shown<TPickColorForm>([](TPickColorForm& d) { d.reject(); });
  EXPECT_FALSE(Pick_Color_From_Image(nullptr, image, colour));
  // Unlike the print quality dialog, a cancelled pick does write to the caller's variable. The
  // 0x123456 is replaced by black.
  EXPECT_EQ(colour, 0u);
  // No size is set this time. The picture opens unzoomed, so the click position is the pixel
  // position.
  when_shown<TPickColorForm>([](TPickColorForm& d) { d.ClickAt(20, 10); });
  EXPECT_TRUE(Pick_Color_From_Image(nullptr, image, colour));
  EXPECT_EQ(colour, static_cast<TColor>(10 | (20 << 8) | (30 << 16)));
}

// Takes the morph model's docked window through playing, applying, labelling and recording. The
// parts build on each other: the labels get one row per frame, and the recording is expected to
// leave the model at its last frame.
TEST_F(ViewerDialogs2Test, MorphModelPlayedEditedAndRecorded) {
  T3DMorphModel* morph = open_morph(2);
  ASSERT_TRUE(morph);
  ASSERT_EQ(morph->FTotalFrames, 4);
  // ShowObjectOptions opens the window the way the tree does. Show_Morph_Model_Options then hands
  // back that open window, which gives the test a typed pointer to it.
  ASSERT_TRUE(frame->ShowObjectOptions(morph->FParent));
  TMorphModOpsFrm* d = Show_Morph_Model_Options(*frame, *morph);
  ASSERT_TRUE(d);
  // One window per model: the second request gives the same one, docked.
  EXPECT_TRUE(frame->DockSite()->IsDocked(d));
  EXPECT_EQ(d->FrameLbl->text(), "Frame 1");

  // The player steps, rewinds and, without Repeat, stops at the last frame.
  d->NextFrame();
  EXPECT_EQ(morph->FrameCounter, 2);
  EXPECT_EQ(d->FrameLbl->text(), "Frame 2");
  d->RewindFrames();
  EXPECT_EQ(morph->FrameCounter, 1);
  d->RepeatCb->setChecked(false);
  d->PlayBtn->setChecked(true);
  EXPECT_TRUE(d->PlayTimer->isActive());
  // 500 milliseconds per frame is a rate of 2 frames per second, the same 2 that the recording
  // stores as its rate further down.
  EXPECT_EQ(d->PlayTimer->interval(), 500);
  // The ticks are called directly and the event loop does not run, so nothing depends on real
  // time. The limit of ten ends the loop if the timer never stops, and the next check then reports
  // it.
  for (int tick = 0; tick < 10 && d->PlayTimer->isActive(); ++tick) d->PlayTick();
  EXPECT_FALSE(d->PlayTimer->isActive());
  EXPECT_TRUE(d->StopBtn->isChecked());
  EXPECT_FALSE(d->PlayBtn->isChecked());
  EXPECT_EQ(morph->FrameCounter, 4);
  // With Repeat the player wraps round to the first frame.
  d->RepeatCb->setChecked(true);
  // One tick from frame 4, the last, must give frame 1 and not frame 5.
  d->PlayTick();
  EXPECT_EQ(morph->FrameCounter, 1);

  // Level and opacity reach the model; a reversed range is refused.
  d->IsoLevelEd->setValue(4);
  d->OpacityEd->setValue(50);
  ASSERT_TRUE(d->Apply());
  EXPECT_DOUBLE_EQ(morph->FIsoLevel, 4);
  EXPECT_DOUBLE_EQ(morph->Transparency(), 0.5);
  // One more than the maximum makes the range reversed. Apply has to report that and return false.
  d->MinimumEd->setValue(d->MaximumEd->value() + 1);
  EXPECT_FALSE(d->Apply());
  EXPECT_TRUE(message_shown("The minimum value must be less than the maximum value."));
  // Puts a valid minimum back into the edit, so the reversed range does not carry over into the
  // steps that follow.
  d->MinimumEd->setValue(morph->gmin);

  // Frame labels through the installed "Label Options": more rows than
  // captions store one caption per row, the extra ones empty.
  Install_3D_Viewer_Small_Dialogs();
  morph->Labels = {"1990"};
  when_shown<TFrameLabelsFrm>([](TFrameLabelsFrm& l) {
    // One row per frame, so four rows although only one caption is stored. Column 0 shows the
    // frame number counted from 1, and column 1 holds the caption.
    EXPECT_EQ(l.LabelsGrid->rowCount(), 4);
    EXPECT_EQ(l.LabelsGrid->item(0, 1)->text(), "1990");
    EXPECT_EQ(l.LabelsGrid->item(3, 0)->text(), "4");
    // Row 2 is the third frame. The second and fourth stay blank, and the stored list must keep
    // them as empty strings so that each caption stays with its frame.
    l.LabelsGrid->item(2, 1)->setText("1992");
    l.PositionRb[0]->setChecked(true);
    l.HorzOffsetEd->setValue(0.1);
    QFont bold = l.LabelFont;
    bold.setBold(true);
    bold.setItalic(true);
    l.SetLabelFont(bold);
    l.accept();
  });
  d->EditLabels();
  EXPECT_EQ(morph->Labels, (std::vector<std::string>{"1990", "", "1992", ""}));
  EXPECT_EQ(morph->Position, lpUpLeft);
  EXPECT_DOUBLE_EQ(morph->HorzOffset, 0.1);
  // The style is a sum of bits. Bold and italic together give 5, and the screen label test shows
  // italic alone as 4.
  EXPECT_EQ(morph->FontStyle, 5);

  // Recording writes every frame from the first to the last.
  const std::string avi = file("morph.avi").string();
  when_shown<TAVIMorphOptsFrm>([&](TAVIMorphOptsFrm& a) {
    a.AviFileEd->setText(QString::fromStdString(avi));
    a.accept();
  });
  ASSERT_TRUE(d->SaveAvi());
  const std::string probe = ffprobe_stream(avi);
  EXPECT_NE(probe.find("nb_read_frames=4"), std::string::npos) << probe;
  // The recording moves the model through its frames and leaves it on the last one.
  EXPECT_EQ(morph->FrameCounter, 4);
  EXPECT_EQ(frame->Settings().ReadInteger("AVI", "FPS", 0), 2);

  // The settings are kept in the scene file.
  const std::string saved = file("morph.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  // The options window works on a model of the scene that OpenFile is about to replace. It is
  // closed, and the pending events are handled, before the other scene is loaded.
  d->close();
  QApplication::processEvents();
  frame->OpenFile(saved);
  T3DMorphModel* back = find_morph();
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->FIsoLevel, 4);
  EXPECT_DOUBLE_EQ(back->Transparency(), 0.5);
  EXPECT_EQ(back->Labels, (std::vector<std::string>{"1990", "", "1992", ""}));
  EXPECT_EQ(back->Position, lpUpLeft);
}

namespace {
// Counts the pixels that have a clear hue, meaning that red or blue differs from green by more
// than 60. Pure red differs by 255 and counts. A greyish (200, 190, 180) differs by 10 on both
// sides and does not, and neither do black and white.
int coloured_pixels(const QImage& image) {
  int count = 0;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb p = rgb.pixel(x, y);
      count += std::abs(qRed(p) - qGreen(p)) > 60 || std::abs(qBlue(p) - qGreen(p)) > 60;
    }
  return count;
}
}  // namespace

// Besides the stored settings this test checks the picture itself, by counting coloured pixels
// while the model is drawn and again when it is hidden.
TEST_F(ViewerDialogs2Test, SolidModelOptionsRedrawAndPersist) {
  const std::string model_file = cube_model();
  open_viewer([&](s3d_object& writer) {
    writer.solid_cold_to_hot(writer.DataNode, model_file, "Cube", false, 1, 0, 6, false, 0, 0, std::nullopt, -1E27, {});
  });
  // Child(0) is asked for only if the data root has a child, so a scene that failed to load ends
  // in a failed assertion and not in a bad access.
  TSceneTreeItem* item = frame->DataRoot()->Count() > 0 ? frame->DataRoot()->Child(0) : nullptr;
  ASSERT_TRUE(item);
  auto* solid = dynamic_cast<T3DSolidModel*>(item->Data());
  ASSERT_TRUE(solid);
  frame->Select_View(180, 90);
  // White has no hue and is not counted by coloured_pixels. Together with the hidden axes,
  // outlines and labels this leaves the model as the source of the coloured pixels.
  frame->SetBackgroundColor(0xFFFFFF);
  for (const char* caption : {"Orientation", "Axes", "World Outline", "Labels"})
    frame->ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
  const int before = coloured_pixels(frame->GetCurrentScreen());
  // Without a fair number of pixels at the start, the later check that they are gone would prove
  // nothing.
  ASSERT_GT(before, 50);
  ASSERT_TRUE(frame->ShowObjectOptions(item));
  TModelOpsFrm* d = Show_Model_Options(*frame, *solid);
  EXPECT_TRUE(frame->DockSite()->IsDocked(d));
  EXPECT_EQ(d->ColorCb->currentText(), "Continuous");
  EXPECT_TRUE(d->FilterGb->isEnabled());

  // The filter track bars follow their edits and back.
  d->LowTb->setValue(5000);
  EXPECT_NEAR(d->LowEd->value(), solid->abs_gmin + solid->abs_grange / 2, 1e-6);
  d->HighEd->setValue(solid->abs_gmax);
  EXPECT_EQ(d->HighTb->value(), 10000);
  // A low value within 1E-7 of the minimum is stored as the minimum itself.
  d->FilterGb->setChecked(true);
  d->LowEd->setValue(solid->abs_gmin + 5e-8);
  d->ShowVolumeCb->setChecked(true);
  // Only the start of the title is compared, since the computed volume follows it.
  EXPECT_TRUE(d->windowTitle().startsWith("Solid Model Options - Cube - Volume = ")) << d->windowTitle().toStdString();
  // Despite its name, Transparency() holds the opaque share. 40 percent opacity is stored as 0.4
  // and not as 0.6.
  d->OpacityEd->setValue(40);
  d->DrawStyleCb->setCurrentText("Points");
  ASSERT_TRUE(d->Apply());
  EXPECT_TRUE(solid->Filter);
  EXPECT_EQ(solid->MinFilter, solid->abs_gmin);
  EXPECT_DOUBLE_EQ(solid->Transparency(), 0.4);
  EXPECT_EQ(solid->ModelType, mtPoints);

  // Hidden: the model leaves the picture.
  d->DrawStyleCb->setCurrentText("Hidden");
  d->OutlineCb->setChecked(false);
  ASSERT_TRUE(d->Apply());
  EXPECT_FALSE(solid->Outline);
  // The view has not changed since the first count, so the two are comparable. A tenth of the
  // first count is allowed for coloured pixels that do not come from the model's body.
  EXPECT_LT(coloured_pixels(frame->GetCurrentScreen()), before / 10);

  d->MinimumEd->setValue(10);
  d->MaximumEd->setValue(1);
  // The refused Apply comes after the last good one, so the file saved next has to hold the hidden
  // style, the 0.4 and the filter set before.
  EXPECT_FALSE(d->Apply());
  EXPECT_TRUE(message_shown("The minimum value must be less than the maximum value."));

  const std::string saved = file("solid.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  d->close();
  QApplication::processEvents();
  frame->OpenFile(saved);
  auto* back = dynamic_cast<T3DSolidModel*>(frame->DataRoot()->Child(0)->Data());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ModelType, mtNone);
  EXPECT_DOUBLE_EQ(back->Transparency(), 0.4);
  EXPECT_TRUE(back->Filter);
}

// Builds a box directly in a group and another one in a nested group, and expects one Apply on the
// outer group to reach both levels.
TEST_F(ViewerDialogs2Test, GroupOpacityReachesEveryObjectInside) {
  open_viewer([](s3d_object& writer) {
    const pugi::xml_node outer = writer.group(writer.DataNode, "Outer");
    const pugi::xml_node inner = writer.group(outer, "Inner");
    writer.cubes_add(writer.cubes_start(outer, "Top box"), 0x0000FF, {0, 0, 0}, {10, 10, 10});
    writer.cubes_add(writer.cubes_start(inner, "Deep box"), 0xFF0000, {20, 20, 0}, {30, 30, 10});
  });
  TSceneTreeItem* outer = frame->DataRoot()->Child(0);
  ASSERT_EQ(outer->Data()->Key, tdGroup);
  TTranspOpsFrm* d = Show_Transparency_Options(*frame, *outer->Data());
  EXPECT_DOUBLE_EQ(d->OpacityEd->value(), 100);
  d->OpacityEd->setValue(50);
  d->Apply();
  int objects = 0;
  // Visits the item and everything below it, counting the items that carry data. Items without
  // data are skipped, but their children are not.
  std::function<void(TSceneTreeItem&)> visit = [&](TSceneTreeItem& item) {
    if (item.Data()) {
      ++objects;
      EXPECT_DOUBLE_EQ(item.Data()->Transparency(), 0.5) << item.Text;
    }
    for (std::int32_t n = 0; n < item.Count(); ++n) visit(*item.Child(n));
  };
  visit(*outer);
  // The two groups and the two box objects make four. The check allows more, because an object may
  // have further items with data below it.
  EXPECT_GE(objects, 4);
  EXPECT_FALSE(frame->Saved());
  d->close();
}

// Covers a label that is added to the tree by hand, and the difference between Close, which
// refuses a blank caption, and Apply, which stores the other settings all the same.
TEST_F(ViewerDialogs2Test, ScreenLabelOptionsKeptInTheSceneFile) {
  open_viewer([](s3d_object& writer) { writer.group(writer.DataNode, "Empty"); });
  // Screen labels live among the scene's legends.
  TSceneTreeItem* item = frame->LegendRoot()->AddChild("Title");
  // The item takes ownership of the label. The pointer fetched on the next line is borrowed and
  // valid only as long as the item keeps its data.
  item->SetData(std::make_unique<T3DLabel>(tdLabel, "Title", item));
  auto* label = static_cast<T3DLabel*>(item->Data());
  label->Caption = "Site A";
  label->Position = static_cast<TlPosition>(8);
  // The label went straight into the scene, so the tree shown in the window is rebuilt before its
  // options are asked for.
  frame->ShowSceneTree();
  ASSERT_TRUE(frame->ShowObjectOptions(item));
  TLabelOpsFrm* d = Show_Label_Options(*frame, *label);
  // The radio buttons are indexed by the position value itself. Button 0 is the upper left, 1 the
  // upper centre and 8 the lower right.
  EXPECT_TRUE(d->PositionRb[8]->isChecked());
  EXPECT_EQ(d->CaptionEd->text(), "Site A");
  // A blank caption keeps the old one and the window open.
  d->CaptionEd->clear();
  d->PositionRb[1]->setChecked(true);
  d->VertOffsetEd->setValue(-0.1);
  EXPECT_FALSE(d->CloseForm());
  EXPECT_TRUE(message_shown("The label text is blank."));
  // With the caption still blank, Apply keeps "Site A" and yet stores the new position.
  d->Apply();
  EXPECT_EQ(label->Caption, "Site A");
  EXPECT_EQ(label->Position, lpUpCenter);
  d->CaptionEd->setText("Site B");
  QFont font = d->LabelFont;
  font.setItalic(true);
  font.setPointSize(18);
  // In a TColor the lowest byte is red, so this font colour is red.
  d->SetLabelFont(font, 0x0000FF);
  d->Apply();
  EXPECT_EQ(label->Caption, "Site B");
  EXPECT_EQ(label->FontSize, 18);
  EXPECT_EQ(label->FontStyle, 4);
  // CloseForm applies and closes the window in one step, so no separate close is needed before the
  // scene is reopened.
  ASSERT_TRUE(d->CloseForm());

  const std::string saved = file("label.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  frame->OpenFile(saved);
  // The label sits below the legends and not below the data root, so the search covers the whole
  // scene.
  T3DLabel* back = find_object<T3DLabel>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Caption, "Site B");
  EXPECT_EQ(back->Position, lpUpCenter);
  EXPECT_DOUBLE_EQ(back->VertOffset, -0.1);
  EXPECT_EQ(back->FontColor, 0x0000FFu);
  EXPECT_EQ(back->FontStyle, 4);
}

// The cycle count is appended only when it is above 1: 3 cycles give "Min - Max (3)" and 1 cycle
// gives plain "Min - Max". A colour table shows its file name instead, and the logical scheme
// ignores the count. A scheme without a caption gives an empty text.
TEST(LegendSchemeCaption, NamesTheSchemeAndItsCycles) {
  EXPECT_EQ(Legend_Scheme_Caption(gcMinMax, 3, ""), "Min - Max (3)");
  EXPECT_EQ(Legend_Scheme_Caption(gcCold2Hot, 1, ""), "Min - Max");
  EXPECT_EQ(Legend_Scheme_Caption(gcMinMidMax, 2, ""), "Min - Mid - Max (2)");
  EXPECT_EQ(Legend_Scheme_Caption(gcColorTable, 1, "rainbow.tab"), "Table (rainbow.tab)");
  EXPECT_EQ(Legend_Scheme_Caption(gcLogical, 4, ""), "Logical");
  EXPECT_EQ(Legend_Scheme_Caption(gcLithTable, 1, "x"), "");
}

TEST_F(ViewerDialogs2Test, ColourLegendOptionsRedrawAndPersist) {
  open_viewer([](s3d_object& writer) { writer.legend("Copper", 0, "", 0, 100, 0, 0, 0, false, false, 0, {}, {}); });
  T3DColorLegend* legend = find_object<T3DColorLegend>();
  ASSERT_TRUE(legend);
  // The top is a location the window does not offer. Setting it directly shows what becomes of
  // such a value when the legend is edited.
  legend->SetLocation(loTop);
  ASSERT_TRUE(frame->ShowObjectOptions(legend->FParent));
  TLegendOpsFrm* d = Show_Legend_Options(*frame, *legend);
  // A legend at the top shows, and is stored as, the right side.
  EXPECT_EQ(d->Look->LocationCb->currentText(), "Right Side");
  EXPECT_TRUE(d->RangeGb->isEnabled());
  // The minimum is 0, so -5 is a reversed range. CheckRange is given the edit that was changed and
  // reports the fault in terms of that edit.
  d->MaximumEd->setValue(-5);
  EXPECT_FALSE(d->CheckRange(d->MaximumEd));
  EXPECT_TRUE(message_shown("The maximum Value must be greater than the minimum Value."));
  d->MaximumEd->setValue(250);
  d->DecimalsEd->setValue(2);
  d->TextIntervalEd->setValue(50);
  d->PrefixEd->setText("~");
  d->SuffixEd->setText(" ppm");
  d->Look->TitleEd->setText("Copper grade");
  d->Look->ScalerEd->setValue(2);
  d->Apply();
  EXPECT_EQ(legend->Location(), loRight);
  EXPECT_DOUBLE_EQ(legend->FMaxV, 250);
  EXPECT_EQ(legend->Title(), "Copper grade");
  // The title is also the name of the legend's item in the tree, and the two have to change
  // together.
  EXPECT_EQ(legend->FParent->Text, "Copper grade");
  // The legend is repainted with the new range and labels when drawn.
  frame->GetCurrentScreen();
  ASSERT_FALSE(legend->Titles.empty());
  // From 0 to 250 with a label every 50 gives 0, 50, 100, 150, 200 and 250, which is six titles.
  ASSERT_EQ(legend->Titles.size(), 6u);
  // rfind with position 0 is a test for "starts with". The decimals and the suffix follow the
  // number, so the whole text is not compared.
  EXPECT_EQ(legend->Titles.back().rfind("250", 0), 0u) << legend->Titles.back();
  d->Look->LocationCb->setCurrentText("Left Side");
  d->Apply();
  EXPECT_EQ(legend->Location(), loLeft);

  const std::string saved = file("legend.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  d->close();
  QApplication::processEvents();
  frame->OpenFile(saved);
  legend = find_object<T3DColorLegend>();
  ASSERT_TRUE(legend);
  EXPECT_EQ(legend->Title(), "Copper grade");
  EXPECT_DOUBLE_EQ(legend->FMaxV, 250);
  EXPECT_EQ(legend->FPostFix, " ppm");
  EXPECT_EQ(legend->Location(), loLeft);
  EXPECT_DOUBLE_EQ(legend->Scaler(), 2);
}

// The position bar moves the slice at once, while opacity, draw style and filter wait for Apply.
// The test keeps these two ways apart.
TEST_F(ViewerDialogs2Test, SliceMovesAtOnceAndKeepsItsOptions) {
  const std::string model_file = cube_model();
  open_viewer([&](s3d_object& writer) {
    writer.solid_cold_to_hot(writer.DataNode, model_file, "Cube", false, 1, 0, 6, false, 0, 0, std::nullopt, -1E27, {});
  });
  TSceneTreeItem* model_item = frame->DataRoot()->Child(0);
  auto* solid = dynamic_cast<T3DSolidModel*>(model_item->Data());
  ASSERT_TRUE(solid);
  TSceneTreeItem* item = model_item->AddChild("Slice");
  // The slice is built with the solid it cuts and placed as a child of that model's item.
  item->SetData(std::make_unique<T3DSlice>(tdSlice, "Slice", item, solid));
  auto* slice = static_cast<T3DSlice*>(item->Data());
  // The type is set first, because it decides the axis that the index counts along. The title
  // comes last, once both are known.
  slice->SetSliceType(stHorz);
  slice->SetSliceIndex(0);
  slice->SetTitle();
  frame->ShowSceneTree();
  ASSERT_TRUE(frame->ShowObjectOptions(item));
  TSliceOpsFrm* d = Show_Slice_Options(*frame, *slice);
  // A horizontal slice runs over the model's layers, base to top.
  EXPECT_EQ(d->LowEndLbl->text(), "Base");
  // Three layers are numbered 0 to 2, so the bar ends at znodes - 1.
  EXPECT_EQ(d->PositionTb->maximum(), solid->znodes - 1);
  const double area = slice->GetArea(false, 0, 0);
  EXPECT_EQ(d->AreaLbl->text(), "Area = " + QString::number(area, 'f', 2));
  // A copy of the name, because moving the slice gives it a new one. The window title and the tree
  // item have to follow that new name.
  const std::string before = slice->ID;
  d->PositionTb->setValue(2);
  EXPECT_EQ(slice->SliceIndex(), 2);
  EXPECT_NE(slice->ID, before);
  EXPECT_EQ(d->windowTitle(), "Slice Options - " + QString::fromStdString(slice->ID));
  EXPECT_EQ(item->Text, slice->ID);
  d->OpacityEd->setValue(35);
  d->DrawStyleCb->setCurrentText("Wire Frame");
  d->FilterCb->setChecked(true);
  // This bar counts in percent, so 50 is the middle of the range. The bars in the solid model's
  // window run to 10000 instead.
  d->HighTb->setValue(50);
  EXPECT_NEAR(d->HighEd->value(), slice->gmin + slice->grange / 2, 1e-9);
  d->Apply();
  EXPECT_DOUBLE_EQ(slice->Transparency(), 0.35);
  EXPECT_EQ(slice->FillType, ftWire);
  EXPECT_TRUE(slice->Filter);
  EXPECT_NEAR(slice->MaxFilter, slice->gmin + slice->grange / 2, 1e-9);
  d->close();
  QApplication::processEvents();

  const std::string saved = file("slice.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  frame->OpenFile(saved);
  T3DSlice* back = find_object<T3DSlice>();
  std::string warnings;
  // A slice can only be restored together with its model. The load warnings are collected so that
  // a failure below shows why the slice is absent.
  for (const std::string& w : frame->LastWarnings) warnings += w + "\n";
  ASSERT_TRUE(back) << warnings;
  EXPECT_EQ(back->SliceIndex(), 2);
  EXPECT_DOUBLE_EQ(back->Transparency(), 0.35);
  EXPECT_EQ(back->FillType, ftWire);
}

// Draws a unit between two flat grids, recolours it from green to red and counts both hues in the
// picture, so a colour that is stored but not drawn would be noticed.
TEST_F(ViewerDialogs2Test, StratUnitRecolouredAndKept) {
  const auto save_grid = [&](const std::string& name, double value) {
    TGrd grid;
    // Each axis runs from 0 to 100 in steps of 50, which makes 3 nodes. All nine get the same
    // value, so the unit is a plain slab from 10 to 30.
    grid.AllocateNewGrid(blok_type{0, 100, 50, 3, 0, 100, 50, 3});
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) grid.Save_Node(i, j, value);
    const std::string path = file(name).string();
    EXPECT_TRUE(grid.Save(path));
    return path;
  };
  const std::string top = save_grid("Top.OvGrd", 30), base = save_grid("Base.OvGrd", 10);
  open_viewer([&](s3d_object& writer) {
    writer.stratunit(writer.DataNode, "Sand", top, base, true, 0x00C800, 0, true, 1, 5, 0.5, false, false);
  });
  for (const char* caption : {"Orientation", "Axes", "World Outline", "Labels"})
    frame->ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);
  frame->SetBackgroundColor(0xFFFFFF);
  frame->Select_View(180, 90);
  TSceneTreeItem* item = frame->DataRoot()->Child(0);
  auto* unit = dynamic_cast<T3DStratUnit*>(item->Data());
  ASSERT_TRUE(unit);
  // Takes a new picture on every call and counts the pixels for which `pick` is true, so the same
  // lambda serves before and after the change.
  const auto count = [&](auto pick) {
    const QImage image = frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += pick(image.pixel(x, y));
    return n;
  };
  // The limits leave room for shading, which darkens the unit's colour on faces turned away from
  // the light.
  const auto greenish = [](QRgb p) { return qGreen(p) > 120 && qRed(p) < 80 && qBlue(p) < 80; };
  const auto reddish = [](QRgb p) { return qRed(p) > 120 && qGreen(p) < 80 && qBlue(p) < 80; };
  ASSERT_GT(count(greenish), 100);
  ASSERT_TRUE(frame->ShowObjectOptions(item));
  TStratUnitOpsFrm* d = Show_Strat_Unit_Options(*frame, *unit);
  EXPECT_EQ(d->windowTitle(), "Strat Unit - Sand");
  EXPECT_TRUE(d->SolidRb->isChecked());
  EXPECT_FALSE(d->LineWidthEd->isEnabled());
  EXPECT_DOUBLE_EQ(d->CutoffEd->value(), 5);
  d->SetUnitColor(0x0000FF);
  d->SidesCb->setChecked(false);
  d->MinTranspEd->setValue(0.3);
  d->Apply();
  EXPECT_FALSE(unit->Sides);
  EXPECT_DOUBLE_EQ(unit->MinTransp, 0.3);
  // Not a single green pixel may remain, so the new colour has to reach every part of the unit
  // that is drawn.
  EXPECT_EQ(count(greenish), 0);
  EXPECT_GT(count(reddish), 100);
  d->close();
  QApplication::processEvents();

  const std::string saved = file("unit.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  frame->OpenFile(saved);
  auto* back = dynamic_cast<T3DStratUnit*>(frame->DataRoot()->Child(0)->Data());
  ASSERT_TRUE(back);
  // The mask keeps the three colour bytes and drops the highest one, so the comparison is about
  // red, green and blue alone.
  EXPECT_EQ(RGBAFloatToColor(back->FillColor) & 0xFFFFFF, 0x0000FFu);
  EXPECT_FALSE(back->Sides);
  EXPECT_DOUBLE_EQ(back->MinTransp, 0.3);
}

// Sets nearly every field of the window to a value that differs from its start, so one pass
// through the scene file can show which of them are kept.
TEST_F(ViewerDialogs2Test, PatternLegendOptionsOpenFromTheTreeAndPersist) {
  open_viewer([](s3d_object& writer) { writer.group(writer.DataNode, "Empty"); });
  TSceneTreeItem* item = frame->LegendRoot()->AddChild("Lithology");
  item->SetData(std::make_unique<T3DPatLegend>(tdPatLegend, "Lithology", item));
  auto* legend = static_cast<T3DPatLegend*>(item->Data());
  // As with the colour legend, a location the window does not offer appears as the right side and
  // is stored as that on Apply.
  legend->SetLocation(loBase);
  frame->ShowSceneTree();
  // The tree's one dispatcher opens the docked window.
  frame->ShowItemOptions(frame->ControlItem(item));
  TPatLegendOpsFrm* d = Show_Pattern_Legend_Options(*frame, *legend);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->windowTitle(), "Pattern Legend Options");
  EXPECT_EQ(d->LegendTypeCb->currentText(), "Lithology");
  EXPECT_EQ(d->Look->LocationCb->currentText(), "Right Side");
  EXPECT_TRUE(d->Look->AutoColorCb->isChecked());
  d->LegendTypeCb->setCurrentText("Well Construction");
  d->Look->ScalerEd->setValue(2.5);
  d->Look->HorzOffsetEd->setValue(-0.3);
  d->Look->OutlineCb->setChecked(true);
  d->Look->AutoColorCb->setChecked(false);
  QFont font = d->Look->LegendFont;
  font.setBold(true);
  font.setUnderline(true);
  font.setPointSize(14);
  d->Look->SetLegendFont(font, 0x00FF00);
  d->Look->TitleEd->setText("Casing");
  d->Apply();
  EXPECT_EQ(legend->LegendType(), ltWellConstruction);
  EXPECT_EQ(legend->Location(), loRight);
  EXPECT_DOUBLE_EQ(legend->Scaler(), 2.5);
  // Bold and underline give 1 | 4 here. For screen labels and frame labels the 4 is italic, so
  // style values cannot be exchanged between the two kinds of object.
  EXPECT_EQ(legend->FontStyle(), 1 | 4);
  EXPECT_EQ(legend->FontColor(), 0x00FF00u);
  EXPECT_EQ(item->Text, "Casing");
  // The scene item and the row shown in the tree widget hold separate texts, and Apply has to
  // update both.
  EXPECT_EQ(frame->ControlItem(item)->text(0), "Casing");
  EXPECT_FALSE(frame->Saved());

  const std::string saved = file("patlegend.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  d->close();
  QApplication::processEvents();
  frame->OpenFile(saved);
  // The scene holds this pattern legend only.
  T3DPatLegend* back = find_object<T3DPatLegend>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Title(), "Casing");
  EXPECT_EQ(back->LegendType(), ltWellConstruction);
  EXPECT_EQ(back->Location(), loRight);
  EXPECT_DOUBLE_EQ(back->Scaler(), 2.5);
  EXPECT_DOUBLE_EQ(back->HOffset(), -0.3);
  EXPECT_TRUE(back->Outline());
  EXPECT_EQ(back->FontSize(), 14);
  EXPECT_EQ(back->FontStyle(), 1 | 4);
  EXPECT_EQ(back->FontColor(), 0x00FF00u);
}

// Creates its own picture so that size, border and colour are known, and then looks for red in
// single quarters of the screen to see where the logo was drawn.
TEST_F(ViewerDialogs2Test, LogoAddedFromTheMenuDrawnWhereChosenAndKept) {
  open_viewer([](s3d_object& writer) { writer.group(writer.DataNode, "Empty"); });
  // A red square with a white border; white is the keyed-out colour.
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(qRgb(255, 255, 255));
  for (int y = 8; y < 56; ++y)
    for (int x = 8; x < 56; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
  const std::string image = file("logo.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(image)));
  frame->SetBackgroundColor(0xFFFFFF);
  for (const char* caption : {"Orientation", "Axes", "World Outline", "Labels"})
    frame->ReferenceItem(caption)->setCheckState(0, Qt::Unchecked);

  // "Add a Logo" adds the item and opens its options.
  QAction* add = nullptr;
  // The menu action is found by its caption. Changing the caption in the program makes the
  // assertion below fail, and the test has to follow.
  for (QAction* action : window->findChildren<QAction*>())
    if (action->text() == "Add a Logo") add = action;
  ASSERT_TRUE(add);
  add->trigger();
  // The new item is appended, so it is the last child below the legends.
  TSceneTreeItem* item = frame->LegendRoot()->Child(frame->LegendRoot()->Count() - 1);
  ASSERT_EQ(item->Text, "New Logo");
  auto* logo = dynamic_cast<T3DLogo*>(item->Data());
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->Position, lpUpLeft);
  TLogoOpsFrm* d = Show_Logo_Options(*frame, *logo);
  EXPECT_EQ(d->windowTitle(), "Logo Options");
  EXPECT_FALSE(d->TransparentCb->isChecked());
  EXPECT_FALSE(d->TransparentBtn->isEnabled());
  EXPECT_EQ(d->TransparentBtn->Color(), 0xFFFFFFu);

  // Without an image nothing is stored: Apply asks for a file (the picture
  // dialog is cancelled), Close names the missing file.
  d->PositionRb[8]->setChecked(true);
  // With an empty file name Apply opens the picture dialog itself. That dialog is modal and is
  // cancelled here, or Apply would not return.
  when_shown<QFileDialog>([](QFileDialog& f) { f.reject(); });
  EXPECT_FALSE(d->Apply());
  EXPECT_TRUE(message_shown("Select a valid logo file."));
  // Position 8 is chosen in the window but must not reach the logo, since a refused Apply stores
  // none of the settings.
  EXPECT_EQ(logo->Position, lpUpLeft);
  d->FileEd->setText(QString::fromStdString(file("gone.png").string()));
  EXPECT_FALSE(d->CloseForm());
  EXPECT_TRUE(message_shown("The logo [" + file("gone.png").string() + "] doesn't exist."));

  const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
  // Counts red pixels in one quarter of the picture. In a 120 by 120 shot, right and bottom both
  // true covers x and y from 60 to 119.
  const auto reds_in = [&](const QImage& shot, bool right, bool bottom) {
    int count = 0;
    for (int y = bottom ? shot.height() / 2 : 0; y < (bottom ? shot.height() : shot.height() / 2); ++y)
      for (int x = right ? shot.width() / 2 : 0; x < (right ? shot.width() : shot.width() / 2); ++x)
        count += red(shot.pixel(x, y)) ? 1 : 0;
    return count;
  };
  d->FileEd->setText(QString::fromStdString(image));
  d->ScalerEd->setValue(0.2);
  d->TransparentCb->setChecked(true);
  d->TransparentBtn->Set_Color(0xFFFFFF);
  ASSERT_TRUE(d->CloseForm());
  EXPECT_EQ(logo->Position, lpLowRight);
  EXPECT_EQ(logo->Color, 0xFFFFFFu);
  QImage shot = frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(reds_in(shot, true, true), 50);
  // The upper left is where a new logo starts, so red pixels there would mean that the old
  // position is still in use.
  EXPECT_EQ(reds_in(shot, false, false), 0);
  EXPECT_EQ(reds_in(shot, false, true), 0);

  const std::string saved = file("logo.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  QApplication::processEvents();
  frame->OpenFile(saved);
  T3DLogo* back = nullptr;
  for (std::int32_t n = 0; n < frame->LegendRoot()->Count(); ++n)
    if (auto* l = dynamic_cast<T3DLogo*>(frame->LegendRoot()->Child(n)->Data())) back = l;
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Filename, image);
  EXPECT_EQ(back->Position, lpLowRight);
  EXPECT_DOUBLE_EQ(back->Scaler, 0.2);
  EXPECT_EQ(back->Color, 0xFFFFFFu);
  shot = frame->GetCurrentScreen().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(reds_in(shot, true, true), 50);
  EXPECT_EQ(reds_in(shot, false, false), 0);
}

namespace {
// Chooses three colours with the middle one cyan and `cycles` cycles in the
// colour-scheme dialog the next call opens.
void choose_three_colours(std::int32_t cycles) {
  // Nothing happens until the caller opens the colour-scheme dialog, so this has to be called
  // first. The count is captured by value because the function has returned by the time the timer
  // fires.
  QTimer::singleShot(0, [cycles] {
    auto* dialog = qobject_cast<TCopsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    TColor_Scheme_Frame& scheme = *dialog->Frame;
    // The tab is chosen by a simulated press. Its height is taken from the tab control, so the
    // press follows the layout if the order of the tabs changes.
    scheme.PC1->Press_At(5, scheme.PC1->Tab_Point(scheme.Three_Colors_Sheet, 5).y());
    scheme.Mmm_Mid_Button->Set_Color(0x00FFFF);
    scheme.Cycles_Edit->setValue(cycles);
    dialog->OkButton->click();
  });
}
}  // namespace

// The scheme is chosen in a second dialog opened from the options window. The choice first stays
// in the window and reaches the legend only with Apply.
TEST_F(ViewerDialogs2Test, ColourLegendSchemeChosenThroughColorOptions) {
  open_viewer([](s3d_object& writer) { writer.legend("Copper", 0, "", 0, 100, 0, 0, 0, false, false, 0, {}, {}); });
  T3DColorLegend* legend = find_object<T3DColorLegend>();
  ASSERT_TRUE(legend);
  // Set before the window opens, because the window reads the legend's scheme when it is filled.
  legend->FColorType = gcLithTable;
  TLegendOpsFrm* d = Show_Legend_Options(*frame, *legend);
  // A table-coloured legend has no range and no scheme caption.
  EXPECT_FALSE(d->RangeGb->isEnabled());
  EXPECT_EQ(d->ColorOptionsBtn->text(), "");
  choose_three_colours(3);
  ASSERT_TRUE(d->ColorOptionsClick());
  EXPECT_EQ(d->ColorOptionsBtn->text(), "Min - Mid - Max (3)");
  EXPECT_TRUE(d->RangeGb->isEnabled());
  // Nothing reaches the legend before Apply.
  EXPECT_EQ(legend->FColorType, gcLithTable);
  d->Apply();
  EXPECT_EQ(legend->FColorType, gcMinMidMax);
  EXPECT_EQ(legend->FCycles, 3);
  EXPECT_EQ(RGBAFloatToColor(legend->FMidColor), 0x00FFFFu);

  const std::string saved = file("legend_scheme.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  d->close();
  QApplication::processEvents();
  frame->OpenFile(saved);
  legend = find_object<T3DColorLegend>();
  ASSERT_TRUE(legend);
  EXPECT_EQ(legend->FColorType, gcMinMidMax);
  EXPECT_EQ(legend->FCycles, 3);
  EXPECT_EQ(RGBAFloatToColor(legend->FMidColor), 0x00FFFFu);
}

// Uses the solid model's window for two things that change the scene in different ways: the
// colours go through Apply, while the slice buttons act at once.
TEST_F(ViewerDialogs2Test, SolidModelSchemeAndSlicesFromItsWindow) {
  const std::string model_file = cube_model();
  open_viewer([&](s3d_object& writer) {
    writer.solid_cold_to_hot(writer.DataNode, model_file, "Cube", false, 1, 0, 6, false, 0, 0, std::nullopt, -1E27, {});
  });
  TSceneTreeItem* item = frame->DataRoot()->Child(0);
  auto* solid = dynamic_cast<T3DSolidModel*>(item->Data());
  ASSERT_TRUE(solid);
  TModelOpsFrm* d = Show_Model_Options(*frame, *solid);
  // isHidden tells whether the button itself was hidden. isVisible would also depend on its
  // parents being on screen.
  EXPECT_FALSE(d->ColorOptionsBtn->isHidden());
  EXPECT_TRUE(d->FillColorBtn->isHidden());
  choose_three_colours(2);
  ASSERT_TRUE(d->ColorOptionsClick());
  EXPECT_EQ(d->ColorOptionsBtn->text(), "Min - Mid - Max (2)");
  ASSERT_TRUE(d->Apply());
  EXPECT_EQ(solid->ColorType, gcMinMidMax);
  EXPECT_EQ(solid->Cycles, 2);
  EXPECT_EQ(RGBAFloatToColor(solid->MidColor), 0x00FFFFu);
  // "Solid" shows the fill colour and stores it.
  d->ColorCb->setCurrentText("Solid");
  EXPECT_TRUE(d->ColorOptionsBtn->isHidden());
  d->FillColorBtn->Set_Color(0x0000FF);
  ASSERT_TRUE(d->Apply());
  // Choosing "Solid" changes the scheme as well as the colour, so the three-colour scheme stored
  // just before has to be gone.
  EXPECT_EQ(solid->ColorType, gcSolid);
  EXPECT_EQ(RGBAFloatToColor(solid->FillColor), 0x0000FFu);

  // A north-south slice at the last node; the second button also draws the
  // model as points.
  d->SlicesGb->SliceOrientCmb->setCurrentText("North-South");
  // Three nodes give the indices 0 to 2. Index 2 lies at 2 x 10 = 20 from the origin, the value
  // the location label must show.
  EXPECT_EQ(d->SlicesGb->SliceTb->maximum(), 2);
  d->SlicesGb->SliceTb->setValue(2);
  EXPECT_DOUBLE_EQ(d->SlicesGb->SliceLocLbl->text().toDouble(), 20);
  EXPECT_EQ(d->SlicesGb->SliceHighLbl->text(), "East");
  d->SlicesGb->AddSecondBtn->click();
  // The button adds the slice below the model's own item, without an Apply.
  ASSERT_EQ(item->Count(), 1);
  auto* slice = dynamic_cast<T3DSlice*>(item->Child(0)->Data());
  ASSERT_TRUE(slice);
  EXPECT_EQ(slice->SliceType(), stNorth);
  EXPECT_EQ(slice->SliceIndex(), 2);
  EXPECT_EQ(solid->ModelType, mtPoints);
  // The draw style was changed by the slice button and not by the combo box, which has to follow
  // so that a later Apply does not write the old style back.
  EXPECT_EQ(d->DrawStyleCb->currentText(), "Points");
  EXPECT_FALSE(frame->Saved());

  const std::string saved = file("solid_slice.Du3Z").string();
  ASSERT_TRUE(frame->SaveScene(saved, true));
  d->close();
  QApplication::processEvents();
  frame->OpenFile(saved);
  TSceneTreeItem* back = frame->DataRoot()->Child(0);
  auto* back_solid = dynamic_cast<T3DSolidModel*>(back->Data());
  ASSERT_TRUE(back_solid);
  EXPECT_EQ(back_solid->ModelType, mtPoints);
  EXPECT_EQ(RGBAFloatToColor(back_solid->FillColor), 0x0000FFu);
  ASSERT_EQ(back->Count(), 1);
  auto* back_slice = dynamic_cast<T3DSlice*>(back->Child(0)->Data());
  ASSERT_TRUE(back_slice);
  EXPECT_EQ(back_slice->SliceType(), stNorth);
  EXPECT_EQ(back_slice->SliceIndex(), 2);
}

// Follows the preview choice from the preferences dialog to the settings, to the preview file
// written on saving, and on to a second viewer that starts from the settings file.
TEST_F(ViewerDialogs2Test, PreferencesChooseScenePreviewsKeptInTheSettingsFile) {
  open_viewer([](s3d_object& writer) { writer.group(writer.DataNode, "Empty"); });
  EXPECT_TRUE(frame->CreatePreview);
  EXPECT_DOUBLE_EQ(frame->PreviewSz, 0.25);
  // Previews off: the size is disabled but still comes back.
  when_shown<TPreferenceFrm>([](TPreferenceFrm& d) {
    EXPECT_EQ(d.PreviewsGb->title(), "Previews (Orvane Project Manager)");
    EXPECT_TRUE(d.SizeEd->isEnabled());
    d.CreatePreviewCb->setChecked(false);
    EXPECT_FALSE(d.SizeEd->isEnabled());
    // The edit is disabled for the user but still takes a value from code. Accepting must return
    // that size even though previews are off.
    d.SizeEd->setValue(40);
    d.accept();
  });
  ASSERT_TRUE(frame->EditPreferences());
  EXPECT_FALSE(frame->CreatePreview);
  // The dialog and the settings hold a percentage, while the frame holds a fraction, so 40 becomes
  // 0.4.
  EXPECT_DOUBLE_EQ(frame->PreviewSz, 0.4);
  // The default passed is the opposite of what is expected, so a missing key fails. The 25 on the
  // next line serves the same purpose for the size.
  EXPECT_FALSE(frame->Settings().ReadBool("PREVIEWS", "PREVIEWS", true));
  EXPECT_EQ(frame->Settings().ReadInteger("PREVIEWS", "PREVIEW_SIZE", 25), 40);
  // Cancel changes nothing.
  when_shown<TPreferenceFrm>([](TPreferenceFrm& d) {
    d.CreatePreviewCb->setChecked(true);
    d.reject();
  });
  EXPECT_FALSE(frame->EditPreferences());
  EXPECT_FALSE(frame->CreatePreview);

  // Saving into a project folder (one with "System") writes no preview while
  // they are off, and one of the chosen size once they are on.
  const fs::path project = file("Quarry");
  // The "System" folder is what makes this a project folder, and the preview goes below it.
  fs::create_directories(project / "System");
  const std::string scene = (project / "pit.Du3Z").string();
  const fs::path preview = project / "System" / "Previews" / "pit.Du3Z.preview.jpg";
  ASSERT_TRUE(frame->SaveAs(scene));
  EXPECT_FALSE(fs::exists(preview));
  // The fields are set directly and not through the dialog, so until Save_Data runs the settings
  // still hold the earlier choice of no previews at 40 percent.
  frame->CreatePreview = true;
  frame->PreviewSz = 0.5;
  frame->FileModified();
  frame->Save();
  ASSERT_TRUE(fs::exists(preview));
  const QImage picture(QString::fromStdString(preview.string()));
  const QImage screen = frame->GetCurrentScreen();
  // The size is rounded to the nearest pixel, so a screen with an odd width is compared in the
  // same way.
  EXPECT_EQ(picture.width(), std::lround(screen.width() * 0.5));
  EXPECT_EQ(picture.height(), std::lround(screen.height() * 0.5));
  // Outside a project nothing is written.
  EXPECT_EQ(frame->SavePreview(file("loose.Du3Z").string()), "");

  // The settings file keeps the choice for the next viewer.
  frame->Save_Data();
  // The first viewer is destroyed before the second is made, so the two never share the settings.
  // `frame` is not valid again until it is fetched from the new window.
  window.reset();
  window = std::make_unique<TSC3DMainFrm>(nullptr);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  frame = window->S3DFrm;
  // Previews are switched off by hand before the window is shown. If they are on afterwards, the
  // value was read from the settings file and is not just the default.
  frame->CreatePreview = false;
  window->show();
  QApplication::processEvents();
  ASSERT_TRUE(frame->Ready());
  EXPECT_TRUE(frame->CreatePreview);
  // 0.5 is neither the default 0.25 nor the 0.4 chosen in the dialog, so it can only be the size
  // that Save_Data wrote.
  EXPECT_DOUBLE_EQ(frame->PreviewSz, 0.5);
}
