/*
 * Checks how the picture objects of a scene document find their image files, how they are drawn
 * and how a bitmap's file name is written back. The fixture makes a temporary folder with one
 * small BMP and points the scene's current directory at it before a test reads anything. read()
 * then wraps the given elements in a document, loads them into the fixture's scene and state, and
 * returns the data root. The tests draw its items on recording targets and look at the recorded
 * calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_images.h"
#include "core/zardoz_fixture.h"
#include "scene_test_support.h"

namespace {

namespace fs = std::filesystem;
using scene_test::TRecordingTarget;

// A 2 x 2 pixel 24-bit BMP: red, green on the bottom row; blue, white on top.
void write_small_bmp(const fs::path& file) {
  const unsigned char bytes[] = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                         // file header
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,  // info header
      0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 255, 0, 255, 0, 0, 0,        // bottom row: red, green (BGR), padding
      255, 0, 0, 255, 255, 255, 0, 0};   // top row: blue, white, padding
  // Binary mode keeps bytes that look like line ends unchanged. The stream is a temporary, so the
  // file is closed and complete when this statement ends.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string rectangle() {
  std::string r = "<RECTANGLE_3D>";
  for (const char* v : {"<X>0</X><Y>0</Y><Z>0</Z>", "<X>10</X><Y>0</Y><Z>0</Z>", "<X>10</X><Y>10</Y><Z>0</Z>",
                        "<X>0</X><Y>10</Y><Z>0</Z>"})
    r += std::string("<VERTEX_3D>") + v + "</VERTEX_3D>";
  return r + "</RECTANGLE_3D>";
}

class SceneImages : public ov_test::ZardozTest {
 protected:
  // The process id in the name keeps test runs at the same time out of each other's folder, which
  // TearDown deletes.
  fs::path folder = fs::temp_directory_path() / ("ov_scene_images_" + std::to_string(::getpid()));
  scene_test::TMessageCapture messages;
  TS3DScene scene;
  TSceneDocumentState state;
  void SetUp() override {
    ZardozTest::SetUp();
    fs::create_directories(folder);
    write_small_bmp(folder / "Photo.bmp");
    scene.CurrDir = folder.string();
  }
  void TearDown() override {
    fs::remove_all(folder);
    ZardozTest::TearDown();
  }
  TSceneTreeItem& read(const std::string& group) {
    pugi::xml_document document;
    Parse_Scene_Text("<S3D><GROUP>" + group + "</GROUP></S3D>", "t", document);
    Read_Scene_Document(document, scene, state);
    return *Scene_Roots(scene).Data;
  }
};

TEST_F(SceneImages, BitmapsAreTexturedOnScreenAndOutlinedInExportsAndWhileMoving) {
  // The name differs in case from Photo.bmp on disk and must still be found. Writing the scene
  // back gives the spelling on disk, not the one read here.
  TSceneTreeItem& data = read("<BITMAP Enabled=\"y\"><NAME>Map</NAME><BITMAP_NAME>photo.BMP</BITMAP_NAME>" +
                              rectangle() + "</BITMAP>");
  ASSERT_EQ(data.Count(), 1);
  auto& bitmap = static_cast<T3DBitmap&>(*data.Child(0)->Data());
  EXPECT_FALSE(bitmap.MissingFile);
  ASSERT_FALSE(bitmap.BmpData.Empty());
  EXPECT_EQ(bitmap.BmpData.Width, 2);
  TRecordingTarget screen(TDrawTargetKind::OpenGL), dxf(TDrawTargetKind::DXF), moving(TDrawTargetKind::OpenGL);
  bitmap.Draw(screen, false, dmOpaque);
  EXPECT_EQ(screen.texture_images, 1);
  ASSERT_EQ(screen.count(scene_gl::POLYGON), 1u);
  EXPECT_EQ(screen.vertices(scene_gl::POLYGON)[2].z, 10);
  EXPECT_EQ(screen.tex_coords.size(), 4u);
  bitmap.Draw(dxf, false, dmOpaque);
  bitmap.Draw(moving, true, dmOpaque);
  for (const TRecordingTarget* t : {&dxf, &moving}) {
    EXPECT_EQ(t->texture_images, 0);
    EXPECT_EQ(t->count(scene_gl::LINE_LOOP), 1u);
  }
  // Written back under its bare name.
  pugi::xml_document out;
  Write_Scene_Document(scene, state, out);
  EXPECT_STREQ(out.child("S3D").child("GROUP").child("BITMAP").child_value("BITMAP_NAME"), "Photo.bmp");
}

TEST_F(SceneImages, MissingFilesAndClippingAndBillboardsReadByTheirRules) {
  std::vector<std::string> moved;
  // Returning false declines to supply a new path. The lambda refers to the local list, so it may
  // be called only while this test body runs.
  scene.LocateMovedFile = [&moved](const TMovedDataFile& file, std::string&) {
    moved.push_back(file.file_name);
    return false;
  };
  TSceneTreeItem& data = read(
      "<BITMAP Enabled=\"y\"><BITMAP_NAME>gone.bmp</BITMAP_NAME>" + rectangle() + "</BITMAP>"
      "<CLIP_BITMAP Enabled=\"y\"><BITMAP_NAME>Photo.bmp</BITMAP_NAME>" + rectangle() +
      "<PIXELS LEFT=\"0\" TOP=\"0\" RIGHT=\"1\"/></CLIP_BITMAP>"
      "<BILLBOARD Enabled=\"y\"><BITMAP_NAME>Photo.bmp</BITMAP_NAME><WIDTH>4</WIDTH>"
      "<VERTEX_3D><X>1</X><Y>1</Y><Z>0</Z></VERTEX_3D><VERTEX_3D><X>1</X><Y>1</Y><Z>9</Z></VERTEX_3D></BILLBOARD>");
  // The missing image is handed to the viewer's locator; declined, it is
  // dropped.
  ASSERT_FALSE(moved.empty());
  EXPECT_NE(moved[0].find("gone.bmp"), std::string::npos);
  EXPECT_TRUE(messages.texts.empty());
  ASSERT_EQ(data.Count(), 2);
  const auto& clipped = static_cast<const T3DBitmapClipped&>(*data.Child(0)->Data());
  // LEFT is given as 0, yet Left is -1: the PIXELS element has no BOTTOM, and its values are not
  // taken over.
  EXPECT_EQ(clipped.Pixels.Left, -1);
  const auto& billboard = static_cast<const T3DBillboard&>(*data.Child(1)->Data());
  EXPECT_EQ(billboard.Vtop.y, 9);
  EXPECT_EQ(billboard.VBase.y, 0);
  TRecordingTarget target;
  data.Child(1)->Data()->Draw(target, false, dmOpaque);
  const auto corners = target.vertices(scene_gl::POLYGON);
  ASSERT_EQ(corners.size(), 4u);
  // The width of 4 is centred on the vertex at x = 1, so the corners lie at 1 - 2 = -1 and 1 + 2 =
  // 3.
  EXPECT_EQ(corners[0].x, -1);
  EXPECT_EQ(corners[1].x, 3);
}

}  // namespace
