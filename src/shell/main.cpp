#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/message_boxes.h"
#include "core/ov_memory_stream.h"
#include "core/ui/html_message_window.h"
#include "core/ui/message_box_face.h"
#include "core/ui/zardoz_window.h"
#include "core/zardoz.h"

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
  TZardozWindowFace progress_face;
  Set_Zardoz_Face(&progress_face);
  THtmlMessageWindowFace html_face;
  Set_Html_Message_Face(&html_face);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Orvane16"));
  auto* label = new QLabel(QStringLiteral("Orvane16"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(1024, 700);
  window.show();
  progress_face.Window()->Set_Popup_Parent(&window);
  const int result = QApplication::exec();
  Report_Unfreed_Memory_Streams();
  Set_Html_Message_Face(nullptr);
  Set_Zardoz_Face(nullptr);
  return result;
}
