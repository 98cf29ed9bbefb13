#include "commands/ui/command_windows.h"

#include <QPointer>
#include <QWidget>

#include "commands/command_services.h"
#include "commands/menu_tree.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/folder_browser.h"
#include "commands/ui/include_all_nodes_form.h"
#include "commands/ui/option_node_pickers.h"
#include "commands/ui/super_menu_form.h"
#include "core/menu_settings.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/zardoz.h"

namespace {

QPointer<QWidget> main_window_pointer;

void show_text_file_window(const std::string& file_name) { Show_Text_File_Window(file_name); }

}  // namespace

void Install_Command_Windows(QWidget* main_window) {
  main_window_pointer = main_window;
  Command_Services().Create_Options_Form = &Create_Super_Menu_Form;
  Set_Show_Text_File(&show_text_file_window);
  Command_Services().Ask_Window_Question = [](const std::string& title, const std::string& question) {
    return AskYesNo(title, question, false);
  };
  Command_Services().Ask_Window_Go_On = [](const std::string& question) { return Zardoz_Confirm(question); };
  Command_Services().Ask_Window_Go_On_Or_Halt = [](const std::string& warning) {
    TZardozBox box;
    box.type = mtWarning;
    box.caption = "Warning";
    box.lines = {warning};
    box.halt_button = true;
    box.continue_button = true;
    return Zardoz_Face().Show_Box(box) != mrAbort;
  };
  Command_Services().Ask_Window_Yes_To_All = [](const std::string& question) {
    return Zardoz_Confirm_Yes_To_All(question);
  };
  // The warning box with OK and Cancel: the progress window's warning box
  // has only Continue, and the user must be able to end the run.
  Command_Services().Ask_Window_Warning = [](const std::string& warning) {
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.text = warning;
    request.with_cancel = true;
    return Show_Message_Request(request) == TMessageAnswer::Ok;
  };
  Set_Browse_For_Folder(&Browse_For_Folder_Dialog);
  Set_Include_All_Question(&Ask_Include_All_Form);
  Install_Option_Node_Sources();
}

QWidget* Command_Main_Window() { return main_window_pointer.data(); }
