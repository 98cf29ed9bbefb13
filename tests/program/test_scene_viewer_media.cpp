// The 3D viewer's pictures, videos and DXF import in the running program: a
// scene named on the command line opens in a viewer, and its File menu
// imports a DXF drawing, writes a picture larger than the window and
// records a rotation; the files are read back by GDAL and ffprobe.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSpinBox>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <string>

#include "Scenaro3D/ui/animation_frames.h"
#include "Scenaro3D/ui/bitmap_dialog.h"
#include "Scenaro3D/ui/dxf_import_dialog.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "kml/kml_fixture.h"
#include "program/program_harness.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

QAction* viewer_menu_action(QMenu* menu, const QStringList& path) {
  for (QAction* action : menu->actions()) {
    if (action->text() != path.front()) continue;
    if (path.size() == 1) return action;
    return action->menu() ? viewer_menu_action(action->menu(), path.mid(1)) : nullptr;
  }
  return nullptr;
}

TS3DFrm* shown_viewer() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TSC3DMainFrm*>(widget); window && window->isVisible()) return window->S3DFrm;
  return nullptr;
}

TEST_F(ProgramTest, the_3d_viewer_imports_dxf_and_writes_pictures_and_videos_from_its_menu) {
  const fs::path scene = account.root() / "boxes.Du3Z";
  std::ofstream(scene) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<S3D><GROUP Enabled=\"y\"><NAME>Data</NAME>"
                          "<CUBES Enabled=\"y\"><NAME>Box</NAME><CUBE><COLOR Red=\"255\" Green=\"0\" Blue=\"0\"/>"
                          "<VERTEX_3D><X>0</X><Y>0</Y><Z>0</Z></VERTEX_3D><VERTEX_3D><X>10</X><Y>10</Y><Z>10</Z>"
                          "</VERTEX_3D></CUBE></CUBES></GROUP></S3D>\n";
  const fs::path dxf = account.root() / "roads.dxf";
  std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nRoad\n10\n0\n20\n0\n30\n0\n11\n50\n21\n50\n31\n5\n"
                        "0\nENDSEC\n0\nEOF\n";
  open_window({scene.string()});
  ASSERT_TRUE(Wait_Until([] { return shown_viewer() != nullptr; }));
  TS3DFrm& frame = *shown_viewer();
  frame.OpenGL->setFixedSize(240, 180);
  QApplication::processEvents();

  dialogs.expect([&](QWidget* dialog) {
    auto* form = qobject_cast<TDXFFrm*>(dialog);
    if (!form) return false;
    form->DXFNameEd->setText(QString::fromStdString(dxf.string()));
    form->accept();
    return true;
  });
  viewer_menu_action(frame.FileMenu, {"Import", "DXF ..."})->trigger();
  ASSERT_TRUE(Wait_Until([&] { return !dialogs.pending(); }));
  ASSERT_EQ(frame.DataRoot()->Count(), 2);
  EXPECT_EQ(frame.DataRoot()->Child(1)->Text, "roads.dxf");
  EXPECT_EQ(frame.FileName(), scene.string());

  const fs::path picture = account.root() / "view.tif";
  dialogs.expect([&](QWidget* dialog) {
    auto* form = qobject_cast<TBitmapDlg*>(dialog);
    if (!form) return false;
    form->WidthEd->setValue(960);
    form->WidthLeft();
    form->SetFileName(QString::fromStdString(picture.string()));
    form->accept();
    return true;
  });
  viewer_menu_action(frame.FileMenu, {"Export", "TIFF ..."})->trigger();
  ASSERT_TRUE(Wait_Until([&] { return !dialogs.pending(); }));
  const std::string info = kml_test::Run_Tool("gdalinfo", {picture.string()});
  EXPECT_NE(info.find("Size is 960, 720"), std::string::npos) << info;

  const fs::path video = account.root() / "turn.avi";
  dialogs.expect([&](QWidget* dialog) {
    auto* form = qobject_cast<TS3dRotateFrm*>(dialog);
    if (!form) return false;
    form->FramesEd->setValue(36);
    form->AviFileEd->setText(QString::fromStdString(video.string()));
    form->accept();
    return true;
  });
  viewer_menu_action(frame.FileMenu, {"Animations", "Rotation ..."})->trigger();
  ASSERT_TRUE(Wait_Until([&] { return !dialogs.pending(); }));
  const std::string probe = kml_test::Run_Tool(
      "ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                  "stream=nb_read_frames,width,height", "-of", "default=noprint_wrappers=1", video.string()});
  EXPECT_NE(probe.find("nb_read_frames=36"), std::string::npos) << probe;
  EXPECT_NE(probe.find("width=240"), std::string::npos) << probe;
  EXPECT_NE(probe.find("height=180"), std::string::npos) << probe;
  EXPECT_TRUE(dialogs.unexpected().empty());
  // The imported scene was never saved: the program's end asks about it.
  dialogs.click("Do you want to save changes to the scene", "No");
  EXPECT_EQ(end_program(), 0);
  EXPECT_TRUE(dialogs.saw("Do you want to save changes to the scene"));
}

}  // namespace
}  // namespace ov_program
