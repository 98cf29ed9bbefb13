#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// Runs the widget tests on two offscreen screens side by side, the second at
// 120 dots per inch. Qt's own high-density scaling is switched off so that the
// second screen reports its resolution as it is.
int main(int argc, char** argv) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::filesystem::path config;
  if (!platform || std::string(platform) == "offscreen") {
    const char* tmp = std::getenv("TMPDIR");
    config = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("ov_screens_" + std::to_string(::getpid()) + ".json");
    std::ofstream(config) << R"({"windowFrameMargins": false, "screens": [
      {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "right", "x": 800, "y": 0, "width": 800, "height": 600, "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1}
    ]})";
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (!config.empty()) std::filesystem::remove(config);
  return result;
}
