#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "core/ui/message_box_face.h"

namespace {

bool is_script_argument(const std::string& arg) {
  std::filesystem::path p(arg);
  std::string ext = p.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".ocl";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool batch = false;
  for (const auto& a : args)
    if (is_script_argument(a)) batch = true;

  // A script run needs no display; draw off screen when none is there.
  if (batch && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane16"));

  if (batch) {
    std::cerr << "The command script processor is not available yet in this build.\n";
    return 2;
  }

  TMessageBoxFace face;
  Set_Message_Face(&face);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Orvane16"));
  auto* label = new QLabel(QStringLiteral("Orvane16"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(1024, 700);
  window.show();
  return QApplication::exec();
}
