#pragma once

#include <filesystem>
#include <string>

#include "commands/command_services.h"
#include "core/menu_settings.h"
#include "core/message_boxes.h"
#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "modeling/modeling_fixture.h"

namespace ov_test {

inline std::vector<std::string> shown_text_files;
inline void record_text_file(const std::string& file_name) { shown_text_files.push_back(file_name); }

// The modeling fixture (fake project with UTM metres output, settings) with
// a main-window datasheet whose columns the test defines, and a text viewer
// that only records what it was asked to show.
class ExtractionTest : public ModelingTest {
 protected:
  TSuperGrid sheet{Generic_Personality};
  TRecordingMessageFace message_face;

  void SetUp() override {
    ModelingTest::SetUp();
    sheet.Clear(20, 20);
    Command_Services().Utilities_Datasheet = [this] { return &sheet; };
    shown_text_files.clear();
    Set_Show_Text_File(&record_text_file);
    Set_Message_Face(&message_face);
  }
  void TearDown() override {
    Set_Message_Face(nullptr);
    Set_Show_Text_File(nullptr);
    Command_Services().Utilities_Datasheet = nullptr;
    ModelingTest::TearDown();
  }
  // Writes the cells of data row `data_row` from column 2 on.
  void row(std::int32_t data_row, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
      sheet.Add(static_cast<std::int32_t>(i) + 2, sheet.Grid_Row_Of(data_row), cells[i]);
  }
  // Every line of every box shown so far.
  std::string boxes_text() const {
    std::string text;
    for (const auto& box : face.boxes)
      for (const auto& line : box.lines) text += line + "\n";
    return text;
  }
  std::string report_file() const { return (project / "Untitled.txt").string(); }
  // An active spatial filter that removes nothing by itself.
  static void activate_spatial_filter() { SetVarBool("SPATIAL_FILTER", "ACTIVE", true); }
};

}  // namespace ov_test
