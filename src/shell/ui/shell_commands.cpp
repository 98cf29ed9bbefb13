#include "shell/ui/shell_commands.h"

#include <QMetaObject>
#include <map>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/ui/recent_form.h"
#include "core/program_environment.h"
#include "core/ui/help_window.h"
#include "core/ui/viewer_window_services.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "database/global_obj.h"
#include "shell/main_menus.h"
#include "shell/ui/about_box.h"
#include "shell/ui/main_window.h"
#include "shell/ui/project_preview.h"
#include "shell/ui/rtf_view.h"

namespace {

// The maker's pages that the web-page commands open.
const std::map<TOvCommandType, const char*>& web_pages() {
  static const std::map<TOvCommandType, const char*> pages = {
      {blog_command, "https://www.vantorel.com/blog/"},
      {case_studies_command, "https://www.vantorel.com/case-studies/"},
      {database_structure_command, "https://www.vantorel.com/orvane/database-structure/"},
      {ge_download_command, "https://www.google.com/earth/download/"},
      {google_datasets_command, "https://www.vantorel.com/orvane/google-earth-datasets/"},
      {home_page_command, "https://www.vantorel.com/"},
      {intro_bm_video_command, "https://www.vantorel.com/videos/borehole-manager-introduction/"},
      {intro_ge_video_command, "https://www.vantorel.com/videos/globrix-introduction/"},
      {intro_util_video_command, "https://www.vantorel.com/videos/utilities-introduction/"},
      {revisions_list_command, "https://www.vantorel.com/orvane/revisions/"},
      {orvane_manual_command, "https://www.vantorel.com/orvane/manual.pdf"},
      {support_page_command, "https://www.vantorel.com/support/"},
      {user_group_command, "https://www.vantorel.com/forum/"},
      {video_list_command, "https://www.vantorel.com/videos/"},
      {intro_welcome_video_command, "https://www.vantorel.com/videos/"}};
  return pages;
}

bool main_window_present() { return OV_Main_Window() != nullptr; }

// An operation of the main window; without one (a script run without the
// window) it says that it needs the window.
void register_main_window_command(TOvCommandType command, void (*operation)(TOV& window)) {
  Register_Window_Command(
      command,
      [operation](TCommandContext&) {
        operation(*OV_Main_Window());
        return TCommandResult{};
      },
      &main_window_present);
}

void register_help_topic(TOvCommandType command, const char* page) {
  Register_Window_Command(command, [page](TCommandContext&) {
    Show_Help_Topic(page);
    return TCommandResult{};
  });
}

void set_samples_folder(TOV& window, const char* name) {
  if (DNA) window.Set_Project_Folder(DNA->User_Root_Folder + "/" + name);
}

}  // namespace

void Register_Shell_Commands() {
  Register_Window_Command(about_command, [](TCommandContext&) {
    Zardoz_Close();
    Show_About_Box();
    return TCommandResult{};
  });
  register_main_window_command(check_for_updates_command, [](TOV& window) { window.Check_For_Update(false); });
  register_main_window_command(downloads_command, [](TOV& window) { window.download_samples(); });
  register_main_window_command(help_contents_command, [](TOV& window) { window.Help_Contents(); });
  register_main_window_command(tutorial_command, [](TOV& window) { window.Tutorials(); });
  register_help_topic(intro_bm_tutorial_command, "tut_bm_tutorial.htm");
  register_help_topic(intro_ge_tutorial_command, "tut_globrix_tutorial.htm");
  register_help_topic(intro_util_tutorial_command, "tut_tv_intro.htm");
  register_help_topic(intro_welcome_tutorial_command, "what_would_you_like_to_do.htm");
  for (const auto& [command, page] : web_pages()) {
    const std::string address = page;
    Register_Window_Command(command, [address](TCommandContext&) {
      Open_Document_Minimize(address, false);
      return TCommandResult{};
    });
  }

  register_main_window_command(open_project_command, [](TOV& window) { window.define_project_folder(); });
  register_main_window_command(move_project_command, [](TOV& window) { window.Move_Project_Folder(); });
  register_main_window_command(rename_project_command, [](TOV& window) { window.Rename_Project_Folder(); });
  register_main_window_command(recent_projects_command, [](TOV& window) {
    if (!GlobalObj || !DNA) return;
    std::string current = GlobalObj->project_folder();
    if (current.empty()) current = DNA->User_Root_Folder + "/";
    std::string chosen;
    if (Select_Recent_Item("Recent Projects ...", DNA->Project_History_Path, false, chosen, current))
      window.Set_Project_Folder(chosen);
  });
  register_main_window_command(intro_bm_load_command, [](TOV& window) { set_samples_folder(window, "Samples"); });
  register_main_window_command(intro_util_load_command, [](TOV& window) { set_samples_folder(window, "Samples"); });
  register_main_window_command(intro_ge_load_command,
                               [](TOV& window) { set_samples_folder(window, "Globrix Samples"); });
  Register_Window_Command(project_notes_command, [](TCommandContext&) {
    Process_Project_Notes();
    return TCommandResult{};
  });
  Register_Window_Command(preview_dimensions_command, [](TCommandContext&) {
    Show_Project_Preview();
    return TCommandResult{};
  });

  register_main_window_command(close_command, [](TOV& window) {
    QMetaObject::invokeMethod(&window, [&window] { window.close(); }, Qt::QueuedConnection);
  });
  register_main_window_command(borehole_manager_command, [](TOV& window) { window.Change_Page(BM_Page_Index); });
  register_main_window_command(ge_command, [](TOV& window) { window.Change_Page(Globrix_Page_Index); });
  register_main_window_command(utilities_command, [](TOV& window) { window.Change_Page(Utilities_Page_Index); });
  register_main_window_command(globrix_command, [](TOV& window) { window.Change_Page(Globrix_Page_Index); });
  register_main_window_command(welcome_command, [](TOV& window) { window.Change_Page(Welcome_Page_Index); });
  register_main_window_command(project_manager_command, [](TOV& window) { window.Show_Project_Manager_Pane(); });
  register_main_window_command(cascade_command, [](TOV& window) { window.Cascade_Windows(); });
  register_main_window_command(tile_command, [](TOV& window) { window.Tile_Windows(); });
  register_main_window_command(window_command, [](TOV& window) { window.Show_Window_List(); });
  Register_Window_Command_With_Service(
      folivane_command,
      [](TCommandContext&) {
        Open_Page_Layout_Editor(GlobalObj ? GlobalObj->project_folder() : std::string());
        return TCommandResult{};
      },
      &Has_Page_Layout_Editor);
  Register_Window_Command_With_Service(
      scenaro_2d_command,
      [](TCommandContext&) {
        Open_2D_Viewer_With_File(std::string(), 1, 0.9, 0.9);
        return TCommandResult{};
      },
      &Has_2D_Viewer);
  Register_Window_Command_With_Service(
      scenaro_3d_command,
      [](TCommandContext&) {
        Open_3D_Viewer_Window(std::string());
        return TCommandResult{};
      },
      &Has_3D_Viewer);
}
