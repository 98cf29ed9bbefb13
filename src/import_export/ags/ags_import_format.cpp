/*
 * Judges from a file's first bytes whether it may be AGS, and turns such a file into raw rows.
 * Ags_Import_Format registers both functions as one row of the import formats, and the wizard
 * reaches the reader through that row. Read_Ags_File creates the reader, refuses structure faults,
 * lists the groups and only then copies them, so no rows come from a file with such faults.
 */
#include "import_export/ags/ags_import_format.h"

#include <memory>
#include <mutex>

#include "import_export/ags/ags_dm.h"
#include "import_export/ags/ags_reader.h"
#include "import_export/import_layer/import_refusal.h"
#include "import_export/import_layer/import_report.h"
#include "platform/errors/ov_error.h"

namespace {

// The head as the text reader would decode it, as far as ASCII goes: a
// UTF-16 file's characters are its even (little-endian) or odd bytes.
std::string ascii_head(std::string_view head) {
  std::string text;
  if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF") {
    // After the mark FF FE the low bytes stand at 2, 4, 6 and so on, after FE FF at 3, 5, 7. The
    // bytes FF FE 22 00 47 00 thus give a quote and a G.
    const std::size_t low = head[0] == '\xFF' ? 2 : 3;
    for (std::size_t at = low; at < head.size(); at += 2) text += head[at];
    return text;
  }
  if (head.find('\0') != std::string_view::npos) return {};  // a binary file
  text = head.substr(0, 3) == "\xEF\xBB\xBF" ? head.substr(3) : head;
  return text;
}

}  // namespace

bool Ags_Head(std::string_view head) {
  const std::string text = ascii_head(head);
  if (text.empty()) return false;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string_view line = std::string_view(text).substr(at, end == std::string::npos ? end : end - at);
    if (line.size() > 1 && line[0] == '"') {
      // A first quoted line cut off by the end of the head cannot be told yet.
      if (line.size() < 8) return end == std::string::npos;
      // Both openings are exactly 8 characters long, quotes and comma included, so a shorter line
      // had to be settled before this.
      return line.substr(0, 8) == "\"**PROJ\"" || line.substr(0, 8) == "\"GROUP\",";
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  // No quoted line as far as the head goes: a longer file may still have one.
  return head.size() >= 512;
}

void Refuse_Ags_Structure_Faults(TAGSReader& reader) {
  const std::vector<std::string>& faults = reader.Structure_Faults();
  if (faults.empty()) return;
  throw EImportFault(Import_File_Name(reader.Filename()) + ", " + Some_Of(faults, 10) + ".");
}

TRawFile Read_Ags_File(const std::string& file, const TReadOptions& options) {
  // The pointer form of any_cast gives null when the setup is empty or of another type; then there
  // is no dictionary and every group is copied.
  const TAgsReadSetup* setup = std::any_cast<TAgsReadSetup>(&options.Reader_Setup);
  std::shared_ptr<TAGSReader> reader;
  try {
    reader = CreateAgsReader(file, setup ? setup->Dictionary : nullptr);
  } catch (const EImportFault&) {
    throw;
  } catch (const EOvError&) {
    Refuse_File(file, "it is not an AGS file");
  }
  if (!reader) Refuse_File(file, "the file cannot be read");
  Refuse_Ags_Structure_Faults(*reader);
  reader->GetAvailableBlocks();
  TRawFile raw;
  raw.File = file;
  for (const std::string& group : reader->AvailableBlocks) {
    if (setup && setup->Reader_Only) break;
    // Loading a group replaces what the reader's block held, so the cells are copied out before
    // the next turn.
    if (!reader->FindBlock(group) || !reader->NextBlock()) continue;
    const TInputBlockAgs& block = reader->AgsBlock();
    TRawGroup& out = raw.Groups.emplace_back();
    out.Name = group;
    out.Titles = block.ColTitles;
    for (int r = 0; r < block.LineCount(); ++r) {
      const std::size_t at = static_cast<std::size_t>(r);
      TRawRow row(at < block.RowLines.size() ? block.RowLines[at] : 0);
      for (int c = 0; c < block.ColCount; ++c) row.Add(block.Cell(r, c));
      out.Rows.push_back(std::move(row));
    }
    out.Line = out.Rows.empty() ? 0 : out.Rows.front().Line;
  }
  // Shared ownership keeps the reader alive after this function returns; whoever takes it out must
  // any_cast to this same shared pointer type.
  raw.Reader_Result = reader;
  return raw;
}

const TImportFormat& Ags_Import_Format() {
  static std::once_flag added;
  std::call_once(added, [] { Add_Import_Format({Ags_Format, "ags", &Ags_Head, &Read_Ags_File, "AGS Files"}); });
  return Import_Format(Ags_Format);
}
