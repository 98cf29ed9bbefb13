#include "shell/update_answer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "core/date_time.h"
#include "core/text_utilities.h"
#include "platform/text_lines.h"

namespace {

template <typename T>
bool parse_integer(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && !text.empty();
}

double parse_answer_date(const std::string& value) {
  if (value.size() < 13) return 0;
  std::vector<int> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = value.find(' ', start);
    const std::string field = value.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    int number = 0;
    fields.push_back(parse_integer(field, number) ? number : 0);
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  if (fields.size() < 6) return 0;
  double date = 0;
  if (!Try_Encode_Date(fields[5], fields[4], fields[3], date)) return 0;
  return date;
}

}  // namespace

std::string Update_Answer_Value(const std::string& answer, const std::string& key) {
  const std::size_t at = answer.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  const std::size_t stop = answer.find('<', start);
  return answer.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

TUpdateAnswer Parse_Update_Answer(const std::string& answer) {
  TUpdateAnswer result;
  std::string name = Update_Answer_Value(answer, "FileName:");
  const std::size_t cut = name.find_last_of("/\\:");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  result.File_Name = Trim_Text(name);
  if (!parse_integer(Update_Answer_Value(answer, "FileSize:"), result.File_Size)) result.File_Size = 0;
  result.File_Date = parse_answer_date(Update_Answer_Value(answer, "FileDate:"));
  return result;
}

TUpdateVerdict Evaluate_Update(double program_day, const TUpdateAnswer& answer, double last_download_day) {
  const double web_day = answer.File_Date;
  if (web_day == 0 || answer.File_Name.empty() || answer.File_Name.find("unknown") != std::string::npos)
    return TUpdateVerdict::No_Details;
  if (program_day < web_day && last_download_day < web_day) return TUpdateVerdict::Newer_Version;
  if (program_day >= last_download_day) return TUpdateVerdict::Up_To_Date;
  return TUpdateVerdict::Earlier_Download_Newer;
}

std::string Extract_Download_Link(const std::string& file_name, const std::string& answer,
                                  const std::string& server_root) {
  if (file_name.empty()) return {};
  const std::size_t at = Lower_Case(answer).find(Lower_Case(file_name));
  if (at == std::string::npos) return {};
  const std::size_t quote = answer.find_last_of("\"'", at);
  const std::size_t start = quote == std::string::npos ? 0 : quote + 1;
  std::string link = answer.substr(start, at + file_name.size() - start);
  if (!link.empty() && link.front() == '/') link.erase(0, 1);
  if (link.rfind("http", 0) != 0) link = server_root + link;
  return link;
}

std::string Url_File_Name(const std::string& url) {
  const std::size_t slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string Download_Target_Folder(const std::string& file_name, const std::vector<std::string>& destinations,
                                   const std::string& personal_folder, const std::string& download_folder) {
  auto without_slash = [](std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
  };
  const std::string wanted = Lower_Case(file_name);
  for (const std::string& entry : destinations) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos || Lower_Case(entry.substr(0, equals)) != wanted) continue;
    const std::string folder = without_slash(entry.substr(equals + 1));
    if (folder.find(':') != std::string::npos || (!folder.empty() && folder.front() == '/')) return folder;
    if (folder.empty()) return without_slash(personal_folder);
    return (std::filesystem::path(personal_folder) / folder).string();
  }
  return without_slash(download_folder);
}

std::string Safe_List_Destination(const std::string& destination) {
  if (destination.empty() || destination.front() == '/' || destination.front() == '\\' ||
      destination.find(':') != std::string::npos)
    return {};
  std::string part;
  for (std::size_t k = 0; k <= destination.size(); ++k) {
    if (k == destination.size() || destination[k] == '/' || destination[k] == '\\') {
      if (part == "..") return {};
      part.clear();
    } else {
      part += destination[k];
    }
  }
  return destination;
}

TLandgridDownload Missing_Landgrid_Parts(const std::string& landgrid_folder, const std::string& download_location) {
  static const std::string name = "vantorel_plattora2";
  TLandgridDownload result;
  for (int part = 1; part <= 8; ++part) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, ".%.2d", part);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(landgrid_folder) / (name + suffix), error)) continue;
    result.Urls.push_back(download_location + name + suffix);
    result.Destinations.push_back(name + suffix + "=" + landgrid_folder);
  }
  return result;
}
