#include "commands/script_processor.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <utility>

#include "commands/command_execution.h"
#include "commands/command_services.h"
#include "commands/command_table.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/menu_settings.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/project_file_names.h"
#include "core/script_variables.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "core/db/sql_tokens.h"
#include "platform/mem_ini_file.h"

namespace fs = std::filesystem;

namespace {

// --- Fixed tables ----------------------------------------------------------------------

constexpr std::array<std::pair<const char*, const char*>, 20> renamed_commands{{
    {"2D_STRUCTURE", "STRUCTURE_2D"},
    {"3D_POINTS", "POINTS_3D"},
    {"ASCII2BM", "TXT_2_BM"},
    {"ASCII2ATD", "TXT_2_TV"},
    {"BH2BM", "BH_2_BM"},
    {"BM_EXPORT_XLS", "BM_2_XLS"},
    {"BM2TL", "BM_2_TL"},
    {"BM2TXT", "BM_2_TXT"},
    {"GINT2BM", "GINT_2_BM"},
    {"GRID_GMATH", "GRID_GRID_MATH"},
    {"GRID_BOOL", "GRID_TO_BOOLEAN"},
    {"GRID_HIST", "GRID_HISTOGRAM"},
    {"IMPORT_ACQUIRE", "ACQUIRE_2_BM"},
    {"PENETROMETER_IMPORT", "PENETROMETER_2_BM"},
    {"PROSECT_IMPORT", "PROSECT_2_BM"},
    {"SC2D_SC3D", "SC2D2SC3D"},
    {"SCAN_DATA", "SCAN_DATASHEET"},
    {"SECTION_MAP", "LAND_MAP"},
    {"TOBIN2BM", "TOBIN_2_BM"},
    {"XLS2BM", "XLS_2_BM"},
}};

constexpr const char* obsolete_parameter = "BM_EXCHANGE LOC_FIELD_MAP";

// Searched in this order, case-sensitive, anywhere in the rest; the first
// occurrence is replaced. A null new text marks the obsolete parameter.
constexpr std::array<std::pair<const char*, const char*>, 11> renamed_parameters{{
    {"3D_POINTS X_COLUMN", "XYZG_INPUT X_COLUMN"},
    {"3D_POINTS Y_COLUMN", "XYZG_INPUT Y_COLUMN"},
    {"3D_POINTS Z_COLUMN", "XYZG_INPUT Z_COLUMN"},
    {"AQ_DATES TARGET ", "AQ_DATES TARGET_DATE "},
    {"GENERAL CUE_CARDS", "SYS SHOW_HELP"},
    {"GENERAL H_RESOLUTION", "SYS H_RESOLUTION"},
    {"GENERAL SHOW_HELP", "SYS SHOW_HELP"},
    {"GENERAL V_RESOLUTION", "SYS V_RESOLUTION"},
    {"TUBES WIDTH", "TUBES RADIUS"},
    {obsolete_parameter, nullptr},
    {"XLS_2_BM XLS_FILE_NAME", "BM_EXCHANGE XLS_FILE_NAME"},
}};

// --- Run state ------------------------------------------------------------------------------

struct TOclRun {
  std::string file_name;
  std::string folder;
  std::vector<std::string> lines;
  // The index of the next line; in messages the count of lines read so far.
  std::size_t next = 0;
  int errors = 0;
  bool stop = false;
  bool show = true;
  bool unattended = false;
  // Why the project database's server connection broke, when a line of
  // this run found out (empty when none did or it gave no reason).
  std::string lost_connection;
};

// The runs under way, innermost last.
std::vector<TOclRun*> runs;

// Scripts may run scripts, but a script that runs itself (directly or in a
// ring) would nest until the stack gives out.
constexpr std::size_t deepest_nesting = 20;

// "<script file name>:<line>" of the innermost run, for the console copies
// of its messages; empty outside a script.
// A run that has read no line yet (its file is missing) is placed at the
// line of the run that started it.
std::string script_place() {
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    const TOclRun& run = **it;
    if (run.next > 0) return fs::path(run.file_name).filename().string() + ":" + std::to_string(run.next);
  }
  return {};
}

// The HTML report, shared by every nesting level.
struct THtmlReport {
  std::string file_name;
  std::ofstream file;
};
std::unique_ptr<THtmlReport> html_report;

// Set by a HALT: line at any nesting level: the script asked for the end of
// the program, so the runs it ends did what they were told.
bool halt_requested = false;

// Set by a PROJECT: line that could not open its project, at any nesting
// level: the scripts that ran this one were written for that project too,
// so each of them stops at the line that ran it.
bool project_refused = false;

TOclRun* current_run() { return runs.empty() ? nullptr : runs.back(); }

std::string without_leading_blanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string first_word(const std::string& text) {
  const std::string trimmed = Trim_Text(text);
  return trimmed.substr(0, trimmed.find(' '));
}

// A script's OCL switches live in the project settings; without a project
// settings file they read as off.
bool ocl_switch(const std::string& name) { return Project_INI && GetVarBool("OCL", name, false); }

bool hide_switch_given() {
  if (!DNA) return false;
  for (const std::string& argument : DNA->Arguments)
    if (Texts_Equal(argument, "/HIDE", false) || Texts_Equal(argument, "-HIDE", false)) return true;
  return false;
}

void progress_line(const TOclRun& run, const std::string& text) {
  if (run.show)
    Zardoz_Show_Line(text);
  else
    Zardoz_Log_Line(text);
}

void set_batch_mode(bool on) {
  if (DNA) DNA->Set_Batch_Mode(on);
}

// A file named relative to the project folder. A full path names its file
// as it stands: joined to the folder it would name nothing.
std::string in_project_folder(const std::string& name) {
  if (fs::path(name).is_absolute()) return name;
  return Current_Project_Folder() + "/" + name;
}

void not_available(const std::string& word, const std::string& service) {
  Script_Error(word + " " + Not_Available_Text("needs " + service + ", which"));
}

// --- HTML report -----------------------------------------------------------------------------

std::string url_encoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/' || c == ':';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 15];
    }
  }
  return encoded;
}

void html_line(const std::string& line) {
  if (html_report) html_report->file << line << "\n";
}

void html_end() {
  if (!html_report) return;
  html_line("</body>");
  html_line("</html>");
  html_report->file.close();
  const std::string file_name = html_report->file_name;
  html_report.reset();
  if (const auto& open = Command_Services().Open_Document)
    open(file_name);
  else
    Open_Document(file_name);
}

void html_start(const std::string& rest) {
  html_end();
  auto report = std::make_unique<THtmlReport>();
  report->file_name = in_project_folder(rest);
  report->file.open(report->file_name, std::ios::binary | std::ios::trunc);
  if (!report->file) throw EOsError("Unable to create the HTML report " + report->file_name);
  html_report = std::move(report);
  // Written as UTF-8, and declared so.
  for (const std::string& line :
       {std::string("<html>"), std::string("<head>"),
        std::string("<meta http-equiv=\"Content-Language\" content=\"en-us\">"),
        std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
        "<title>" + html_report->file_name + "</title>", std::string("</head>"), std::string("<body>"),
        std::string("<span style=\"FONT-SIZE: 12pt; FONT-FAMILY: Arial\">"),
        std::string("<p align=\"center\">&nbsp;</p>")})
    html_line(line);
}

// --- Command words ----------------------------------------------------------------------------

// "SECTION NAME" in upper case, of every variable the run's DEFINE: lines
// named.
std::set<std::string> named_variables;

std::string variable_key(const std::string& section, const std::string& name) {
  return Upper_Case(section) + " " + Upper_Case(name);
}

void define_line(const std::string& rest, var_bin_object& variables) {
  std::string line = Replace_Vestigial_Parameters(Collapse_Define_Separators(rest));
  const std::string words = Trim_Text(line);
  const std::string section = first_word(words);
  const std::string name = first_word(words.substr(section.size()));
  if (!name.empty()) named_variables.insert(variable_key(section, name));
  variables.define_item(line);
}

// The command a line names; undefined_command, reported, when it names none
// or an unknown one.
TOvCommandType script_command(const std::string& word, const std::string& rest) {
  const std::string name = first_word(rest);
  if (name.empty()) {
    Script_Error(word + " names no command.");
    return undefined_command;
  }
  return CommandFromName(Replace_Vestigial_Command(Upper_Case(name)), &Script_Error);
}

// The node count of one axis as a real, so that a typing error cannot
// overflow it; rounded as Nodes_From_Spacing rounds (halves to even), so
// that the limits below judge the count the project will hold.
double axis_nodes(double minimum, double maximum, double spacing) {
  if (spacing == 0) return 1;
  return std::nearbyint((maximum - minimum) / spacing) + 1;
}

// Node counts a grid or block model of the project may have. A one-number
// typing error (a spacing of 0.001 for 10) would otherwise ask the next
// gridding run for more memory than the machine has.
constexpr double most_axis_nodes = 100000;
constexpr double most_grid_nodes = 50e6;
constexpr double most_model_nodes = 200e6;

void dimensions_line(const std::string& word, const std::string& rest) {
  const TCommandServices& services = Command_Services();
  if (!services.Read_Project_Dimensions || !services.Save_Project_Dimensions) {
    not_available(word, "the project dimensions of the project database");
    return;
  }
  std::vector<std::string> words;
  std::string text = Trim_Text(rest);
  while (!text.empty() && words.size() < 9) {
    words.push_back(first_word(text));
    text = Trim_Text(text.substr(words.back().size()));
  }
  const char* refused = " The project dimensions are unchanged.";
  if (words.size() < 6) {
    Script_Error(word + " needs six numbers (x minimum, maximum and spacing, then y) or nine (and z)." + refused);
    return;
  }
  std::vector<double> numbers;
  for (const std::string& number_text : words) {
    double number = 0;
    if (!Try_Text_To_Real(number_text, number) || !std::isfinite(number)) {
      Script_Error(word + " '" + number_text + "' is not a number." + refused);
      return;
    }
    numbers.push_back(number);
  }
  const bool with_z = numbers.size() == 9;
  const char* axis_names[] = {"x", "y", "z"};
  double nodes[3] = {1, 1, 1};
  for (std::size_t axis = 0; axis < (with_z ? 3u : 2u); ++axis) {
    const double minimum = numbers[axis * 3], maximum = numbers[axis * 3 + 1], spacing = numbers[axis * 3 + 2];
    nodes[axis] = axis_nodes(minimum, maximum, spacing);
    if (spacing < 0 || maximum < minimum) {
      Script_Error(Format_Text("%s the %s extent %s to %s with spacing %s gives no nodes: the maximum must not be "
                               "below the minimum and the spacing must not be negative.%s",
                               word, axis_names[axis], words[axis * 3], words[axis * 3 + 1], words[axis * 3 + 2],
                               refused));
      return;
    }
    if (!std::isfinite(nodes[axis]) || nodes[axis] > most_axis_nodes) {
      const std::string count = std::isfinite(nodes[axis]) ? Format_Text("%.0n", nodes[axis]) : "countless";
      Script_Error(Format_Text("%s the %s extent %s to %s with spacing %s gives %s nodes; at most %.0n are "
                               "allowed (is the spacing right?).%s",
                               word, axis_names[axis], words[axis * 3], words[axis * 3 + 1], words[axis * 3 + 2],
                               count, most_axis_nodes, refused));
      return;
    }
  }
  if (nodes[0] * nodes[1] > most_grid_nodes || nodes[0] * nodes[1] * nodes[2] > most_model_nodes) {
    Script_Error(Format_Text("%s gives %.0n x %.0n x %.0n nodes; at most %.0n grid nodes and %.0n model nodes are "
                             "allowed.%s",
                             word, nodes[0], nodes[1], nodes[2], most_grid_nodes, most_model_nodes, refused));
    return;
  }
  TProject_Output_Dimensions d = services.Read_Project_Dimensions();
  d.X_Minimum = numbers[0];
  d.X_Maximum = numbers[1];
  d.X_Spacing = numbers[2];
  d.Y_Minimum = numbers[3];
  d.Y_Maximum = numbers[4];
  d.Y_Spacing = numbers[5];
  if (numbers.size() > 6) d.Z_Minimum = numbers[6];
  if (numbers.size() > 7) d.Z_Maximum = numbers[7];
  if (with_z) {
    d.Z_Spacing = numbers[8];
    d.Z_Nodes = Nodes_From_Spacing(d.Z_Minimum, d.Z_Maximum, d.Z_Spacing);
  }
  d.X_Nodes = Nodes_From_Spacing(d.X_Minimum, d.X_Maximum, d.X_Spacing);
  d.Y_Nodes = Nodes_From_Spacing(d.Y_Minimum, d.Y_Maximum, d.Y_Spacing);
  services.Save_Project_Dimensions(d);
}

// The first "SQL-END" of the line that stands outside a text literal; quote
// carries the literal ('...', "..." or a dollar-quoted $tag$...$tag$) that is
// open from the lines before and after the line, empty when none is.
bool sql_end_outside_literals(const std::string& line, std::string& quote) {
  const std::string upper = Upper_Case(line);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (!quote.empty()) {
      // A doubled quote closes and opens again.
      if (line.compare(i, quote.size(), quote) == 0) {
        i += quote.size() - 1;
        quote.clear();
      }
    } else if (c == '\'' || c == '"') {
      quote.assign(1, c);
    } else if (const std::size_t tag = Sql_Dollar_Quote_Length(line, i); tag > 0) {
      quote = line.substr(i, tag);
      i += tag - 1;
    } else if (upper.compare(i, 7, "SQL-END") == 0) {
      return true;
    }
  }
  return false;
}

// Whether the project database's server went away: every later line that
// needs the database would fail the same way.
bool project_database_lost() {
  const auto& lost = Command_Services().Project_Database_Lost;
  return lost && lost();
}

void sql_block(TOclRun& run) {
  std::string statement;
  bool terminated = false;
  std::string quote;
  while (run.next < run.lines.size()) {
    const std::string line = run.lines[run.next++];
    if (sql_end_outside_literals(line, quote)) {
      terminated = true;
      break;
    }
    if (Trim_Text(line).empty()) continue;
    if (!statement.empty()) statement += "\r\n";
    statement += line;
  }
  statement = Trim_Text(statement);
  const TCommandServices& services = Command_Services();
  if (!terminated) {
    Script_Error("Command terminator 'SQL-END:' was not found.");
  } else if (!services.Process_Sql_Statement) {
    not_available("SQL:", "the project database");
    return;
  } else {
    Zardoz_Log_Line("Processing SQL Command: \r\n" + statement);
    std::string message;
    if (services.Process_Sql_Statement(statement, message)) {
      Zardoz_Log_Line("  " + message);
    } else if (project_database_lost()) {
      // The run stops after this line and says why, once.
      run.lost_connection = message;
      return;
    } else {
      Script_Error("SQL Error: " + message);
    }
  }
  if (services.Refresh_Database) services.Refresh_Database();
}

void restore_line(const TOclRun& run) {
  if (!Change_Project_Folder(run.folder)) return;
  Restore_Project_Default_Settings();
}

// Carries out one line; false when the script ends after it.
bool carry_out(TOclRun& run, const std::string& word, const std::string& rest, var_bin_object& variables) {
  const TCommandServices& services = Command_Services();
  if (word.empty() || word.front() == ':') return true;
  if (run.unattended && (word == "MENU:" || word == "PROMPT:")) {
    Zardoz_Log_Line("-- Unattended run: the " + word + " line is skipped.");
    return true;
  }
  if (word == "DEFINE:") {
    define_line(rest, variables);
  } else if (word == "EXECUTE:") {
    ExecuteCommand(script_command(word, rest), nullptr, true);
  } else if (word == "MENU:") {
    const TOvCommandType command = script_command(word, rest);
    // Already reported; a form for no command would only end the script.
    if (command == undefined_command) return true;
    set_batch_mode(false);
    bool processed = false;
    try {
      processed = ExecuteCommand(command, nullptr, true);
    } catch (...) {
      set_batch_mode(true);
      throw;
    }
    set_batch_mode(true);
    return processed;
  } else if (word == "PROMPT:") {
    TMessageRequest question;
    question.kind = TMessageKind::Question;
    question.title = "OCL";
    question.text = rest;
    question.with_cancel = true;
    return Show_Message_Request(question) != TMessageAnswer::Cancel;
  } else if (word == "EXIT:") {
    set_batch_mode(false);
    return false;
  } else if (word == "HALT:") {
    halt_requested = true;
    Request_Program_End(false);
    return false;
  } else if (word == "PROJECT:") {
    const std::string folder = Trim_Text(rest);
    // An empty folder would open the default project, and the lines after
    // it would change a project the script never named.
    if (folder.empty()) {
      Script_Error(word + " names no folder; the project folder is unchanged.");
    } else if (Change_Project_Folder(folder)) {
      progress_line(run, "Project Folder = \"" + folder + "\"");
    } else {
      // The project open before (the script's own folder, say) is not the
      // one the lines after this were written for.
      Script_Error(word + " the project \"" + folder +
                   "\" could not be opened; the script stops here, so that no later line works on another "
                   "project.");
      project_refused = true;
      return false;
    }
  } else if (word == "RESTORE:") {
    restore_line(run);
  } else if (word == "BACKUP:") {
    if (services.Backup_Database)
      services.Backup_Database(false);
    else
      not_available(word, "the current project's backup");
  } else if (word == "DATASHEET:") {
    if (services.Load_Datasheet)
      services.Load_Datasheet(in_project_folder(without_leading_blanks(rest)));
    else
      not_available(word, "the datasheet");
  } else if (word == "DIMENSIONS:") {
    dimensions_line(word, rest);
  } else if (word == "LOAD_DIMENSIONS:") {
    if (services.Load_Dimensions_File)
      services.Load_Dimensions_File(in_project_folder(Trim_Text(rest)));
    else
      not_available(word, "the project dimensions of the project database");
  } else if (word == "SAVE_DIMENSIONS:") {
    if (services.Save_Dimensions_File)
      services.Save_Dimensions_File(in_project_folder(first_word(rest)));
    else
      not_available(word, "the project dimensions of the project database");
  } else if (word == "SQL:") {
    sql_block(run);
  } else if (word == "HTML_START:") {
    html_start(rest);
  } else if (word == "HTML_TEXT:") {
    html_line("<p align=\"center\">" + rest + "</p>");
    html_line("<hr>");
  } else if (word == "HTML_PIC:") {
    html_line("<p align=\"center\"><img src=\"" + url_encoded(Trim_Text(rest)) + "\"></p>");
  } else if (word == "HTML_END:") {
    html_end();
  } else {
    Script_Error("Unknown OCL command = " + word);
  }
  return !Program_End_Requested();
}

// Reads the lines; false when the script ended early.
bool read_lines(TOclRun& run) {
  const std::shared_ptr<var_bin_object> variables = var_bin_object::Create();
  while (run.next < run.lines.size()) {
    std::string rest = run.lines[run.next++];
    const std::string word = variables->extract_command(rest);
    // A DEFINE value keeps its blanks; the other words read blank-separated
    // arguments, tabs included.
    if (word != "DEFINE:") rest = Collapse_Blank_Runs(rest, true);
    if (!word.empty() && word != ":")
      Zardoz_Log_Line(Format_Text("-- Line:%d  Primary Command = \"%s\"", static_cast<int>(run.next), word));
    bool go_on = true;
    try {
      go_on = carry_out(run, word, rest, *variables);
    } catch (const std::exception& failure) {
      Zardoz_Error(std::string(failure.what()) + " - " + word + ": " + rest);
      return false;
    }
    if (project_database_lost()) {
      Script_Error((run.lost_connection.empty() ? std::string("The connection to the project database's server was lost")
                                                : "SQL Error: " + run.lost_connection) +
                   ". The script stops here; no line after this one runs.");
      return false;
    }
    if (run.show) Zardoz_Progress(static_cast<double>(run.next), static_cast<double>(run.lines.size()));
    if (run.stop || project_refused) return false;
    if (!go_on) return halt_requested;
  }
  return true;
}

void closing_steps(TOclRun& run, int& total) {
  Zardoz_Show_Line("-- Done reading OCL file: " + run.file_name + " ---");
  runs.pop_back();
  const bool outermost = runs.empty();
  if (outermost) html_end();
  try {
    if (DNA && DNA->Global_INI) DNA->Global_INI->UpdateFile();
    if (Project_INI) Project_INI->UpdateFile();
  } catch (const std::exception& failure) {
    // Settings the script defined and could not keep (a full disk) are an
    // error of the run: counted, so that the total and the exit status agree.
    Zardoz_Error(failure.what());
  }
  if (run.show && outermost) Zardoz_Close();
  total = run.errors + Zardoz_Get_Batch_Errors();
  if (total >= 1) {
    Zardoz_Log_Line("-- Total OCL Errors = " + std::to_string(total));
    if (outermost && ocl_switch("SHOW_ERROR_SUMMARY")) Show_Text_File(Zardoz_Get_Log_File_Path());
  }
}

void show_script_error(TOclRun& run, const std::string& text) {
  if (!ocl_switch("SHOW_ERRORS")) return;
  TMessageRequest box;
  box.kind = TMessageKind::Error;
  box.title = "OCL Error";
  box.text = text;
  box.with_cancel = true;  // OK ignores the error and goes on
  box.already_reported = true;
  if (Show_Message_Request(box) == TMessageAnswer::Cancel) run.stop = true;
}

}  // namespace

std::string Replace_Vestigial_Command(const std::string& upper_name) {
  for (const auto& [old_name, new_name] : renamed_commands)
    if (upper_name == old_name) {
      Script_Error(Format_Text("Replaced vestigial command (%s) with new command (%s).", old_name, new_name));
      return new_name;
    }
  return upper_name;
}

std::string Replace_Vestigial_Parameters(std::string rest) {
  for (const auto& [old_text, new_text] : renamed_parameters) {
    const auto at = rest.find(old_text);
    if (at == std::string::npos) continue;
    if (!new_text) {
      Script_Error(Format_Text("The parameter (%s) is obsolete, consider replacing with (%s).", old_text,
                               "BM_EXCHANGE LOC_FIELDS_MAP"));
      throw EZardozAbort();
    }
    rest.replace(at, std::string(old_text).size(), new_text);
    Script_Error(Format_Text("Replaced vestigial parameter (%s) with new parameter (%s).", old_text, new_text));
  }
  return rest;
}

void Script_Error(const std::string& message) {
  TOclRun* run = current_run();
  if (!run) {
    Zardoz_Error(message);
    return;
  }
  const std::string text = Format_Text("-- OCL Error (Line #%d): \n%s", static_cast<int>(run->next), message);
  Zardoz_Log_Line(text);
  Zardoz_Echo_Message(mtError, message);
  ++run->errors;
  show_script_error(*run, text);
}

int Ocl_Nesting_Depth() { return static_cast<int>(runs.size()); }

bool Script_Named_Variable(const std::string& section, const std::string& name) {
  return named_variables.count(variable_key(section, name)) != 0;
}

bool RunOclScript(const std::string& file_name, bool unattended, int* error_total) {
  Set_Zardoz_Script_Place(&script_place);
  if (runs.size() >= deepest_nesting) {
    // Reported at the line that asked for the script, and counted as the
    // refused script's own error, which its caller adds to its count.
    const std::string message = Format_Text(
        "The script %s is not run: scripts are already nested %d deep (does a script run itself?).", file_name,
        static_cast<int>(runs.size()));
    Zardoz_Log_Line(Format_Text("-- OCL Error (Line #%d): \n%s", static_cast<int>(runs.back()->next), message));
    Zardoz_Echo_Message(mtError, message);
    if (error_total) *error_total = 1;
    return false;
  }
  if (runs.empty()) {
    Zardoz_Set_Batch_Errors(0);
    halt_requested = false;
    project_refused = false;
    named_variables.clear();
  }
  TOclRun run;
  run.file_name = file_name;
  run.unattended = unattended;
  run.show = !hide_switch_given();
  runs.push_back(&run);

  if (runs.size() == 1) {
    Zardoz_Init_Log();
    progress_line(run, "-- OCL (Orvane Command Language) Processor --");
    progress_line(run, "Orvane16 " + (DNA ? DNA->Orvane_Exe_Version() : std::string()));
    progress_line(run, "Each line: a command word, a colon and its arguments.");
    progress_line(run, "");
  }
  progress_line(run, "-- Processing: " + file_name);

  std::error_code ec;
  if (!fs::is_regular_file(file_name, ec)) {
    Zardoz_Error("Could not find the OCL file: " + file_name);
    set_batch_mode(false);
    runs.pop_back();
    if (error_total) *error_total = run.errors + Zardoz_Get_Batch_Errors();
    return false;
  }

  bool result = false;
  int total = 0;
  try {
    run.folder = fs::absolute(fs::path(file_name), ec).parent_path().string();
    if (Change_Project_Folder(run.folder)) {
      run.lines = Read_Text_File_Lines(file_name);
      result = read_lines(run);
    } else {
      // The script's own folder is its project: the run that asked for it
      // stops as after a PROJECT: line that failed.
      project_refused = true;
    }
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    result = false;
  }
  closing_steps(run, total);
  if (error_total) *error_total = total;
  return result;
}
