// An image appended to a 2D plot file: under the plot's items or over them,
// at its rectangle, on the layer "Image"; the failures that must leave every
// file alone; and the command run by the built program from a script, its
// plot read back by value.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/zardoz_fixture.h"
#include "import_export/conversions/append_raster.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"
#include "plot2d/sc_raster.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

class AppendRasterTest : public ov_test::ZardozTest {
 protected:
  fs::path folder = environment.root();

  void SetUp() override {
    ZardozTest::SetUp();
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString((folder / "photo.png").string())));
    // A host plot of one line on a layer "Roads".
    S2D_Object host(scMap, true, (folder / "host.Ov2D").string());
    const std::int64_t roads = host.save_layer("Roads", true, false, -1);
    host.Save_Line(roads, LType{}, 0, 0, 50, 20, true);
    host.Update_Header();
    host.SaveToFile((folder / "host.Ov2D").string(), false);
  }

  TAppendRasterOptions options(bool first) const {
    TAppendRasterOptions o;
    o.host_file_name = (folder / "host.Ov2D").string();
    o.appendage_file_name = (folder / "photo.png").string();
    o.output_file_name = (folder / "out.Ov2D").string();
    o.plot_raster_first = first;
    o.x_min = 10, o.y_min = 5, o.x_max = 90, o.y_max = 45;
    return o;
  }

  // Each item of the plot file as "<layer name>:<R for a raster, L else>".
  static std::vector<std::string> items(const fs::path& file) {
    S2D_Object plot(scMap, false, file.string());
    std::vector<std::string> found;
    for (const TSCBase* item : plot.Items()) {
      const TSCLayer* layer = plot.Header().FindLayer(item->fLayer);
      found.push_back((layer ? layer->Name : "?") + ":" + (dynamic_cast<const TSCRaster*>(item) ? "R" : "L"));
    }
    return found;
  }
};

TEST_F(AppendRasterTest, the_image_goes_under_or_over_the_host_items_at_its_rectangle) {
  TAppend_Raster under(options(true));
  ASSERT_TRUE(under.Process());
  EXPECT_EQ(items(folder / "out.Ov2D"), (std::vector<std::string>{"Image:R", "Roads:L"}));
  {
    S2D_Object plot(scMap, false, (folder / "out.Ov2D").string());
    const auto* raster = dynamic_cast<const TSCRaster*>(plot.Item(0));
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->GetVertex(0).x, 10);
    EXPECT_EQ(raster->GetVertex(0).y, 5);
    EXPECT_EQ(raster->GetVertex(1).x, 90);
    EXPECT_EQ(raster->GetVertex(1).y, 45);
    ASSERT_NE(raster->raster, nullptr);
    // The host's layer follows the image's.
    ASSERT_EQ(plot.Header().Layers.size(), 3u);
    EXPECT_EQ(plot.Header().Layers[1]->Name, "Image");
    EXPECT_EQ(plot.Header().Layers[2]->Name, "Roads");
    double x_min, y_min, x_max, y_max;
    plot.GetExtents(x_min, y_min, x_max, y_max);
    EXPECT_EQ(x_min, 0);
    EXPECT_EQ(x_max, 90);
    EXPECT_EQ(y_max, 45);
  }
  TAppend_Raster over(options(false));
  ASSERT_TRUE(over.Process());
  EXPECT_EQ(items(folder / "out.Ov2D"), (std::vector<std::string>{"Roads:L", "Image:R"}));
  EXPECT_EQ(items(folder / "host.Ov2D"), (std::vector<std::string>{"Roads:L"}));

  // The host named as the output is replaced by the plot with the image.
  TAppendRasterOptions same = options(false);
  same.output_file_name = same.host_file_name;
  ASSERT_TRUE(TAppend_Raster(same).Process());
  EXPECT_EQ(items(folder / "host.Ov2D"), (std::vector<std::string>{"Roads:L", "Image:R"}));
}

TEST_F(AppendRasterTest, a_run_that_cannot_append_writes_nothing_and_says_why) {
  ov_test::write_file(folder / "notes.png", "not a picture");
  ov_test::write_file(folder / "broken.Ov2D", "garbage that is no plot");
  struct TCase {
    const char* name;
    void (*change)(TAppendRasterOptions&, const fs::path&);
    const char* message;
  } cases[] = {
      {"missing image", [](TAppendRasterOptions& o, const fs::path& f) { o.appendage_file_name = (f / "gone.png").string(); },
       "does not exist."},
      {"no picture", [](TAppendRasterOptions& o, const fs::path& f) { o.appendage_file_name = (f / "notes.png").string(); },
       "notes.png is not in a format that Orvane can read."},
      {"empty rectangle", [](TAppendRasterOptions& o, const fs::path&) { o.x_max = o.x_min; }, "is empty."},
      {"unreadable host", [](TAppendRasterOptions& o, const fs::path& f) { o.host_file_name = (f / "broken.Ov2D").string(); },
       "couldn't be loaded"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    face.boxes.clear();
    TAppendRasterOptions o = options(true);
    o.output_file_name = (folder / "host.Ov2D").string();
    c.change(o, folder);
    TAppend_Raster engine(o);
    EXPECT_FALSE(engine.Process());
    EXPECT_EQ(engine.S2D, nullptr);
    ASSERT_FALSE(face.boxes.empty());
    std::string said;
    for (const auto& box : face.boxes)
      for (const auto& line : box.lines) said += line + "\n";
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_EQ(items(folder / "host.Ov2D"), (std::vector<std::string>{"Roads:L"}));
  }
}

TEST_F(AppendRasterTest, a_script_appends_an_image_under_a_plot) {
  const fs::path project = folder / "Site";
  fs::create_directories(project / "System");
  environment.set("OV_REGISTRY_FILE", (folder / "none.conf").string());
  fs::copy_file(folder / "host.Ov2D", project / "host.Ov2D");
  fs::copy_file(folder / "photo.png", project / "photo.png");
  ov_test::write_file(project / "append.ocl",
                      "DEFINE: APPEND_RASTER HOST host.Ov2D\r\n"
                      "DEFINE: APPEND_RASTER APPENDAGE photo.png\r\n"
                      "DEFINE: APPEND_RASTER OUTPUT with_photo.Ov2D\r\n"
                      "DEFINE: APPEND_RASTER PLOT_RASTER_FIRST Yes\r\n"
                      "DEFINE: RECTANGLE_DIMENSIONS X_MIN -5\r\nDEFINE: RECTANGLE_DIMENSIONS Y_MIN 0\r\n"
                      "DEFINE: RECTANGLE_DIMENSIONS X_MAX 75\r\nDEFINE: RECTANGLE_DIMENSIONS Y_MAX 30\r\n"
                      "EXECUTE: append_raster\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "append.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(items(project / "with_photo.Ov2D"), (std::vector<std::string>{"Image:R", "Roads:L"}));
  S2D_Object plot(scMap, false, (project / "with_photo.Ov2D").string());
  const auto* raster = dynamic_cast<const TSCRaster*>(plot.Item(0));
  ASSERT_NE(raster, nullptr);
  EXPECT_EQ(raster->GetVertex(0).x, -5);
  EXPECT_EQ(raster->GetVertex(1).x, 75);
  EXPECT_EQ(raster->GetVertex(1).y, 30);

  // A missing image fails the script's run and writes no plot.
  ov_test::write_file(project / "missing.ocl",
                      "DEFINE: APPEND_RASTER HOST host.Ov2D\r\nDEFINE: APPEND_RASTER APPENDAGE gone.png\r\n"
                      "DEFINE: APPEND_RASTER OUTPUT never.Ov2D\r\nEXECUTE: append_raster\r\n");
  const ov_test::batch_result failed = ov_test::Run_Program_Script(project / "missing.ocl", 120000);
  ASSERT_TRUE(failed.finished);
  EXPECT_NE(failed.exit_code, 0);
  EXPECT_FALSE(fs::exists(project / "never.Ov2D"));
}

}  // namespace
