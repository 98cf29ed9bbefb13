/*
 * Turns what is wrong with an import file into one exception that carries both a short message and
 * a full text. A reader collects refusals in a TRefusalList while it goes on reading, then calls
 * Refuse_If_Any, which throws EFileRefused if there were any. Check_Import_File and Refuse_File
 * throw at once, with a single reason. The count of problems is kept apart from the stored
 * refusals, so it stays right when not all are stored.
 */
#include "import_export/readers/read_refusal.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/option_read_record.h"
#include "core/text_conversions.h"
#include "platform/text_lines.h"

namespace {

// The first refusals in the message; every kept one goes to the log.
constexpr std::size_t Shown_In_Message = 3;

// A path ending in a separator has no file name part, so the whole path is quoted instead.
std::string File_Label(const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  return "\"" + (name.empty() ? file : name) + "\"";
}

std::string Message_Of(const std::string& file, const std::vector<TReadRefusal>& refusals, std::size_t total) {
  std::string text = File_Label(file) + " was not imported";
  if (total > 1) text += " (" + std::to_string(total) + " problems)";
  text += ": ";
  for (std::size_t k = 0; k < refusals.size() && k < Shown_In_Message; ++k) text += (k ? "; " : "") + refusals[k].Text();
  // With 5 problems, three are spelled out and this adds "and 2 more".
  if (total > Shown_In_Message) text += "; and " + std::to_string(total - Shown_In_Message) + " more, listed in ImportError.log";
  return text + ".";
}

}  // namespace

std::string TReadRefusal::Text() const {
  std::string place = Source.empty() ? std::string() : File_Label(Source);
  const auto add = [&place](const std::string& separator, const std::string& part) {
    place += (place.empty() ? "" : separator) + part;
  };
  if (Line > 0) add(" ", "line " + std::to_string(Line));
  if (Column > 0) add(Line > 0 ? ", " : " ", "column " + std::to_string(Column));
  if (!Field.empty()) add(" ", "(" + Field + ")");
  std::string text = place.empty() ? std::string() : place + ": ";
  if (!Value.empty()) text += "'" + Value + "' ";
  return text + Reason;
}

// The base is built before the members, so Message_Of reads the arguments before they are moved
// from.
EFileRefused::EFileRefused(std::string file, std::vector<TReadRefusal> refusals, std::size_t total)
    : EOvError(Message_Of(file, refusals, total)),
      fFile(std::move(file)),
      fRefusals(std::move(refusals)),
      fTotal(total) {}

std::string EFileRefused::Full_Text() const {
  std::string text = File_Label(fFile) + " (" + fFile + ") was not imported; nothing of it was stored.\n";
  for (const TReadRefusal& refusal : fRefusals) text += refusal.Text() + "\n";
  if (fTotal > fRefusals.size()) text += "and " + std::to_string(fTotal - fRefusals.size()) + " more problems.\n";
  return text;
}

void TRefusalList::Add(TReadRefusal refusal) {
  ++fTotal;
  // Refusals beyond Kept are counted but dropped; Full_Text reports the difference.
  if (fRefusals.size() < Kept) fRefusals.push_back(std::move(refusal));
}

void TRefusalList::Add(long long line, long long column, std::string field, std::string value, std::string reason) {
  Add(TReadRefusal{line, column, std::move(field), std::move(value), std::move(reason), {}});
}

void TRefusalList::Refuse_If_Any() const {
  if (fTotal > 0) Refuse();
}

void TRefusalList::Refuse() const { throw EFileRefused(fFile, fRefusals, fTotal); }

void Refuse_File(const std::string& file, const std::string& reason) {
  throw EFileRefused(file, {TReadRefusal{0, 0, {}, {}, reason, {}}}, 1);
}

void Check_Import_File(const std::string& file, bool allow_empty) {
  if (Trim_Text(file).empty()) Refuse_File(file, "no file is named");
  std::error_code error;
  const std::filesystem::path path(file);
  // With an error_code, status does not throw, so a path that cannot be queried ends as a refusal
  // below.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    // The option that gave the name is where the user mends it.
    const std::string option = File_Option_Of(file);
    Refuse_File(file, "the file does not exist" + (option.empty() ? std::string() : " (" + option + ")"));
  }
  if (std::filesystem::is_directory(status)) Refuse_File(file, "it is a folder, not a file");
  if (!std::filesystem::is_regular_file(status)) Refuse_File(file, "it is not a regular file");
  // An unreadable size is not taken for an empty file.
  if (!allow_empty && std::filesystem::file_size(path, error) == 0 && !error) Refuse_File(file, "the file is empty");
}

// Blank text, infinities and NaN give false, and value is changed only on success.
bool Read_File_Number(std::string_view text, double& value) {
  const std::string_view trimmed = Trim_View(text);
  if (trimmed.empty()) return false;
  double v = 0;
  if (!Try_Val_Real(std::string(trimmed), v) || !std::isfinite(v)) return false;
  value = v;
  return true;
}
