/*
 * Turns what a reader could not take into one fault and its texts. A TRefusalList gathers refusals
 * while the reader goes on, then throws them together with their full count; Refuse_File throws a
 * single one at once. The short message and Reason show the first few, while Full_Text lists every
 * kept one for the log.
 */
#include "import_export/import_layer/import_refusal.h"

#include <cmath>
#include <filesystem>

#include "core/text_conversions.h"
#include "platform/text_lines.h"

namespace {

// The first refusals in the message; every kept one goes to the log.
constexpr std::size_t Shown_In_Message = 3;

std::string File_Name(const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  return name.empty() ? file : name;
}

std::string File_Label(const std::string& file) { return "\"" + File_Name(file) + "\""; }

// The first refusals and how many more there are: "the file is empty".
std::string Refusals_Text(const std::vector<TReadRefusal>& refusals, std::size_t total) {
  std::string text;
  for (std::size_t k = 0; k < refusals.size() && k < Shown_In_Message; ++k) text += (k ? "; " : "") + refusals[k].Text();
  // The rest is counted from the total, not from the kept refusals: with 250 found, three are
  // shown and "247 more" follow.
  if (total > Shown_In_Message) text += "; and " + std::to_string(total - Shown_In_Message) + " more, listed in ImportError.log";
  return text;
}

std::string Message_Of(const std::string& file, const std::vector<TReadRefusal>& refusals, std::size_t total) {
  std::string text = File_Label(file) + " was not imported";
  if (total > 1) text += " (" + std::to_string(total) + " problems)";
  return text + ": " + Refusals_Text(refusals, total) + ".";
}

}  // namespace

std::string TReadRefusal::Text() const {
  std::string place = Source.empty() ? std::string() : File_Label(Source);
  // The separator is written only when something stands before it, so a refusal with a column but
  // no line or source begins "column 18" without a leading blank.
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

EImportFault::EImportFault(const std::string& message) : EOvError(message) {}

// The base class is initialized before the members, so the message is built while file and
// refusals still hold their contents; the moves come after.
EImportFault::EImportFault(std::string file, std::vector<TReadRefusal> refusals, std::size_t total)
    : EOvError(Message_Of(file, refusals, total)),
      fFile(std::move(file)),
      fRefusals(std::move(refusals)),
      fTotal(total) {}

std::string EImportFault::Reason() const {
  // A fault raised with a message only has no refusals to compose from, so its message is the
  // reason.
  if (fRefusals.empty()) return what();
  std::string text = File_Name(fFile);
  if (fTotal > 1) text += " (" + std::to_string(fTotal) + " problems)";
  return text + ": " + Refusals_Text(fRefusals, fTotal) + ".";
}

std::string EImportFault::Full_Text() const {
  if (fRefusals.empty()) return what();
  std::string text = File_Label(fFile) + " (" + fFile + ") was not imported; nothing of it was stored.\n";
  for (const TReadRefusal& refusal : fRefusals) text += refusal.Text() + "\n";
  if (fTotal > fRefusals.size()) text += "and " + std::to_string(fTotal - fRefusals.size()) + " more problems.\n";
  return text;
}

void TRefusalList::Add(TReadRefusal refusal) {
  ++fTotal;
  // Past Kept only the count grows: 250 refusals keep 100, and Full_Text ends with "and 150 more
  // problems."
  if (fRefusals.size() < Kept) fRefusals.push_back(std::move(refusal));
}

void TRefusalList::Add(long long line, long long column, std::string field, std::string value, std::string reason) {
  Add(TReadRefusal{line, column, std::move(field), std::move(value), std::move(reason), {}});
}

void TRefusalList::Refuse_If_Any() const {
  if (fTotal > 0) Refuse();
}

void TRefusalList::Refuse() const { throw EImportFault(fFile, fRefusals, fTotal); }

void Refuse_File(const std::string& file, const std::string& reason) {
  throw EImportFault(file, {TReadRefusal{0, 0, {}, {}, reason, {}}}, 1);
}

bool Read_File_Number(std::string_view text, double& value) {
  const std::string_view trimmed = Trim_View(text);
  if (trimmed.empty()) return false;
  double v = 0;
  // value is written only on success, so after a false return the caller still has what it held
  // before.
  if (!Try_Val_Real(std::string(trimmed), v) || !std::isfinite(v)) return false;
  value = v;
  return true;
}
