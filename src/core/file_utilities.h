#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Operating-system services used throughout the program: temporary and
// unique file names, the clean-up of temporary files at exit, backup and safe
// file names, checked copies, small text-file readers, running programs and
// opening documents, data-link files and a few facts about the machine.
// Every function is stateless but the list of temporary names handed out. Failures the user should see go to an error
// box (core/message_boxes.h) and the function returns; functions that build
// or read data raise EOvError with the detail.
//
// Folder names returned here end in "/".

// --- Temporary files -------------------------------------------------------
// Temporary files live in the temporary folder and their names begin with
// "OV_": "OV_<n>.tmp" or "OV_<stem>_<n><extension>", n counting from 1 to
// the first name neither on disk nor handed out before by this process.
// Names are made, not created, except by Make_System_Temp_File_Name.

// The process's own folder "orvane16-<unique>" (owner-only access) under
// the system's temporary folder (TMPDIR, else /tmp), made when first asked
// for; the system's folder itself when it cannot be made there.
std::string Get_Temp_Folder();
std::string Make_Numbered_Temp_File_Name();
// An empty extension becomes ".tmp"; one without a leading "." gets one.
std::string Make_Temp_File_Name_Ext(const std::string& stem, const std::string& extension);
std::string Make_Temp_File_Name(const std::string& stem);
// Creates an empty file "<prefix><unique>.tmp" in the temporary folder;
// empty text on failure.
std::string Make_System_Temp_File_Name(const std::string& prefix);
// Saves the bytes to "OV__<n><extension>" in the temporary folder and returns
// its name; raises EOvError when the file cannot be written.
std::string Save_Stream_To_Temp_File(std::string_view bytes, const std::string& extension);
// Run when the main window goes: every "ov_*.tmp" file (names compared
// ignoring case) that this process named in the temporary folder, and every
// file given to Remove_Temp_File_At_Exit, then the folder itself when it is
// left empty. The user's own ".tmp" files in the working folder and other
// temporary files with other extensions stay.
void Delete_Temp_Files();
// A temporary file only this program reads (a report shown in its own text
// window), whatever its extension, goes with the clean-up at exit: left
// there, it would also keep the process's temporary folder for good.
void Remove_Temp_File_At_Exit(const std::string& file_name);
// True when name fits mask: "*" and "?" wildcards, letters compared
// ignoring case.
bool Matches_File_Mask(std::string_view mask, std::string_view name);

// Deletes every file that mask (a path whose last part may hold * and ?,
// compared ignoring case) finds, as folder_prefix plus the file's name,
// ignoring failures. Folders are never deleted.
void Delete_Files_By_Mask(const std::string& folder_prefix, const std::string& mask);
void Remove_File(const std::string& file_name);

// --- File names -------------------------------------------------------------

// <folder>/<name><nnn><extension> for the first number from 000 upward that is
// free; raises EOvError "Could not make a file backup name" past 9999.
std::string Make_Backup_File_Name(const std::string& file_name);
// <folder>/<name>_<n><extension> for the first free n from 1.
std::string Make_Unique_Numbered_File_Name(const std::string& file_name);
// folder + "/" + name, "_" + suffix when the suffix is not blank, "." +
// extension; the characters " & ' * / : < > \ | are dropped from the parts.
std::string Make_Safe_File_Name(const std::string& folder, const std::string& name, const std::string& suffix,
                                const std::string& extension);
// Linux has no short (8.3) names: the canonical form of an existing path;
// empty when the path does not exist.
std::string Get_Long_Path_Name(const std::string& path);

// The folder identifiers the program asks for, with their usual values.
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;
// The known folder (platform/known_folders.h) of an identifier above, ending
// in "/"; empty for any other identifier.
std::string Get_Special_Folder(int csidl);

// The running program's file name in upper case without its extension.
std::string Exe_Base_Name();
// The file's extension with its "." in upper case (".GRD"), empty when it
// has none: file kinds are told by extension whatever case the file was
// saved in.
std::string Upper_Extension(const std::string& file_name);
// True when the program runs under the next major version's name.
bool Is_Next_Version_Exe();
// The program file's last-write date as "yyyy.m.d".
std::string Exe_Build_Date_Text();

// --- File operations and readers -----------------------------------------------

// Copies source over target. Nothing happens when both name the same file
// (their names equal ignoring case, or one file reached by two names). A
// missing source shows "No Source", a failed copy "CopyFile Error". The copy
// is made writable by its owner.
void Copy_File_Checked(const std::string& source, const std::string& target);
// Moves a file or folder to the desktop trash; true on success, else false
// with the system's reason in error when given.
bool Delete_To_Recycle_Bin(const std::string& path, std::string* error = nullptr);
// Gives a file or folder a new name, never in place of a file that already
// has that name. False, with the system's reason in error when given, when
// the name is taken or the rename fails; the file then keeps its name.
bool Rename_File_Without_Replacing(const std::string& from, const std::string& to, std::string* error = nullptr);
// Skips the rest of the current line (CR LF, LF or CR); sets end_of_file
// only when called at the end of the file.
void Skip_Line_Text_File(std::istream& file, bool& end_of_file);
// Reads the next tab-separated field: a tab ends the field with both flags
// false; a line end ends it with end_of_line true and end_of_file true when
// the file is then at its end (else end_of_file is left alone); the file's
// end after a character ends it with both flags true.
void Read_Tab_Field(std::istream& file, std::string& field, bool& end_of_line, bool& end_of_file);
// -1 when the file does not exist; otherwise fills lines with the file's
// lines cleaned of leading, trailing and doubled blanks and of "|" comments,
// a line left empty reading "BLANK:"; 0.
int Load_Cleaned_Text_Lines(const std::string& file_name, std::vector<std::string>& lines);
// Reads the connection string of a data-link (.udl) file: UTF-16LE with a
// byte-order mark, a "[oledb]" line, comment lines beginning with ";", then
// the connection string. On failure shows "File Open Error" and returns false.
bool Read_UDL_Connection_String(const std::string& file_name, std::string& connection_string);

// --- Processes and the desktop -------------------------------------------------

// Starts the program of a command line (split into arguments, double quotes
// grouping, never through a shell) in folder (empty: the current one), and
// when wait is set waits for its end without time limit. A failed start raises
// EOsError "Create Process Error #<errno>: \r\n<system message>".
void Run_Process(const std::string& command_line, const std::string& folder, bool wait);
// Run_Process without folder and without waiting; a failure is shown as "Run Error".
void Run_Command_Line(const std::string& command_line);
// Quotes the program and the argument (each only when it holds no double
// quote yet) and runs them with Run_Command_Line.
void Run_Quoted_Command(const std::string& program, const std::string& argument);
// Runs the program with root rights through pkexec and waits for it; false
// with the reason in error_text when it cannot start or the user does not
// authorise it.
bool Run_As_Administrator(const std::string& program, const std::string& parameters, std::string& error_text);
// Opens a file or address with the desktop's application for it; a failure
// shows an error titled "Unable to load "<item>"".
void Open_Document(const std::string& item);
// The same, failures titled "Hyperlink Error".
void Shell_Open(const std::string& item);
// Opens the file in the desktop's default application for plain text; shows
// "Failed for ASSOCSTR_EXECUTABLE" when there is none.
void Open_In_Text_Editor(const std::string& file_name);
// True when some desktop application handles files with this extension
// (".txt" or "txt"); ".EXE" is looked up as ".COM".
bool Extension_Is_Registered(const std::string& extension);

// --- System and messages -----------------------------------------------------

// An error box whose main instruction is the title, with one OK button.
void Show_Error_Task_Dialog(const std::string& title, const std::string& text);
// The memory figures of the machine, one "Name = value" line each, sizes as
// Byte_Size_Text gives them, with the load at start (percent) and the change
// since then. Shows the reason and returns empty text when the figures
// cannot be read.
std::string Memory_Status_Report(int initial_memory_load);
std::string Get_Windows_User_Name();
std::string Get_Computer_Name();
void Disable_Window_Ghosting();
// Doubles every "&" so that a caption shows it literally.
std::string Escape_Ampersands(const std::string& text);
// Without the local thousands separators when the rest reads as a number in
// the local settings; otherwise the text unchanged.
std::string Strip_Grouping_If_Number(const std::string& text);
