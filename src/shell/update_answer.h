#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The text side of the update check and of file downloads: reading the
// server's answers, comparing versions and choosing where a download goes.
// A version is a calendar day (a whole day number of core/date_time.h).

struct TUpdateAnswer {
  std::string File_Name;   // without folder; empty when missing
  std::int64_t File_Size = 0;
  double File_Date = 0;    // the day, 0 when missing or unreadable
};

// The value after the first "FileName:", "FileSize:" and "FileDate:" (exact
// case) up to the next "<" or the end. The name is cut after its last "/",
// "\" or ":" and trimmed; the size is a 64-bit integer (0 otherwise); the
// date (at least 13 characters) is read as blank-separated fields, the
// fourth to sixth being day, month and year.
TUpdateAnswer Parse_Update_Answer(const std::string& answer);
std::string Update_Answer_Value(const std::string& answer, const std::string& key);

// What the answer means for this program.
enum class TUpdateVerdict {
  No_Details,             // no date, no name, or a name holding "unknown"
  Newer_Version,          // the server's day is after both the program's and the last download's
  Up_To_Date,             // the program is at least as new as the last download
  Earlier_Download_Newer  // a download made earlier is newer than the program
};
TUpdateVerdict Evaluate_Update(double program_day, const TUpdateAnswer& answer, double last_download_day);

// The link to the installer inside the location answer: from the quote
// before the first occurrence of the file name (compared in lower case) to
// the end of the name; a leading "/" is dropped and a link not beginning
// with "http" gets the server root in front. Empty when the name is absent.
std::string Extract_Download_Link(const std::string& file_name, const std::string& answer,
                                  const std::string& server_root);

// The file name of a URL: the text after its last "/" (the whole URL
// without one).
std::string Url_File_Name(const std::string& url);

// The folder a downloaded file goes to. destinations holds "name=folder"
// entries (names compared without case): a folder holding ":" (a drive) or
// beginning with "/" is used as it is, an empty one means the temporary
// folder, any other lies inside the temporary folder. Without an entry the
// download folder. No trailing "/".
std::string Download_Target_Folder(const std::string& file_name, const std::vector<std::string>& destinations,
                                   const std::string& personal_folder, const std::string& download_folder);

// A destination folder named by the server's download list, as the program
// accepts it: a relative path that stays inside the temporary folder.
// Absolute paths, drive names and ".." parts would let a list write
// anywhere the user may, so they give "" (the temporary folder itself).
std::string Safe_List_Destination(const std::string& destination);

// The file names of the land-grid dataset's eight parts that are missing
// from the folder, and for each its address and destination entry.
struct TLandgridDownload {
  std::vector<std::string> Urls;
  std::vector<std::string> Destinations;
};
TLandgridDownload Missing_Landgrid_Parts(const std::string& landgrid_folder, const std::string& download_location);
