#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "commands/menu_variables.h"
#include "core/message_boxes.h"
#include "core/ov_memory_stream.h"
#include "core/program_environment.h"
#include "core/start_up_checks.h"
#include "core/ui/html_message_window.h"
#include "core/ui/message_box_face.h"
#include "core/ui/zardoz_window.h"
#include "core/zardoz.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/ui/color_dialog.h"
#include "platform/known_folders.h"

int main(int argc, char** argv) {
  try {
    DNA = std::make_unique<TDNA>(std::vector<std::string>(argv + 1, argv + argc), platform::Executable_Path());
  } catch (const EProgramTermination& e) {
    return e.Exit_Code;
  }
  Register_Menu_Variable_Table();
  const bool batch = DNA->Batch_Mode();

  // A script run needs no display; draw off screen when none is there.
  if (batch && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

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
  Install_Graphics_Tables_Faces();
  try {
    Run_Start_Up_Checks();
  } catch (const EProgramTermination& e) {
    return e.Exit_Code;
  }
  if (!Start_Main_Window) return 0;

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Orvane16"));
  auto* label = new QLabel(QStringLiteral("Orvane16"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(1024, 700);
  window.show();
  progress_face.Window()->Set_Popup_Parent(&window);
  const int result = QApplication::exec();
  Free_Global_Pattern_List();
  Report_Unfreed_Memory_Streams();
  Set_Html_Message_Face(nullptr);
  Set_Zardoz_Face(nullptr);
  return result;
}
