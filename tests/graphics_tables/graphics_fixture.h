#pragma once

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/variable_table.h"
#include "core/zardoz_fixture.h"
#include "graphics_tables/pattern_list.h"
#include "platform/mem_ini_file.h"

namespace ov_test {

// Remembers every message box and answers with its default.
class TDefaultAnsweringFace : public IMessageFace {
 public:
  std::vector<TMessageRequest> requests;
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    return request.default_answer;
  }
};

// A program environment in a private home with the Global INI and a project
// settings file open, the progress procedures recording their boxes, and
// message boxes recorded.
class GraphicsTest : public ZardozTest {
 protected:
  TEmptyVariableTable table;
  TDefaultAnsweringFace messages;

  void SetUp() override {
    ZardozTest::SetUp();
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, environment.root() / "install" / "bin" / "orvane16");
    std::filesystem::create_directories(DNA->Orvane_Config_Folder);
    std::filesystem::create_directories(environment.root() / "Site" / "System");
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
    Project_INI =
        std::make_unique<platform::TMemIniFile>((environment.root() / "Site" / "System" / "Menus.Ini").string());
    Set_Variable_Table(&table);
    Set_Message_Face(&messages);
  }
  void TearDown() override {
    Free_Global_Pattern_List();
    Set_Message_Face(nullptr);
    Set_Variable_Table(nullptr);
    Project_INI.reset();
    DNA.reset();
    ZardozTest::TearDown();
  }
  std::filesystem::path file(const std::string& name) const { return environment.root() / name; }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const auto& box : face.boxes) texts.push_back(box.lines.empty() ? std::string() : box.lines.front());
    return texts;
  }
};

// The repository's shipped tables folder.
inline std::filesystem::path tables_folder() {
  const char* folder = std::getenv("OV_TABLES");
  return folder ? std::filesystem::path(folder) : std::filesystem::path("tables");
}

// A white image for drawing tests.
inline QImage white_image(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The packed colour of a pixel.
inline int pixel_color(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

}  // namespace ov_test
