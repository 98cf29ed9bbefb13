#include "import_export/vendor/vendor_rows.h"

#include <map>
#include <mutex>

#include "core/loop_progress.h"
#include "core/zardoz.h"
#include "import_export/vendor/vendor_import_ctrl.h"

namespace {

bool text_head(std::string_view head) { return head.find('\0') == std::string_view::npos; }

std::string_view first_line(std::string_view head) {
  const std::size_t end = head.find_first_of("\r\n");
  return end == std::string_view::npos ? head : head.substr(0, end);
}

// The header line names the format (297) in its columns 41 to 44; the
// reader names a header that names another one.
bool ihs_head(std::string_view head) {
  return text_head(head) && first_line(head).find("297") != std::string_view::npos;
}
// Four-character keys; a file may begin with a deleted group.
bool gds_head(std::string_view head) {
  return text_head(head) && (head.find("HDR1") != std::string_view::npos || head.find("DEL1") != std::string_view::npos);
}
bool comma_head(std::string_view head) {
  return text_head(head) && first_line(head).find(',') != std::string_view::npos;
}

template <int load_type>
TRawFile read_as(const std::string& file, const TReadOptions& options) {
  return Read_Vendor_File(load_type, file, options.Second_File, nullptr).Raw;
}

const std::vector<std::pair<int, TImportFormat>>& vendor_formats() {
  static const std::vector<std::pair<int, TImportFormat>> formats = {
      {vltIHS, {Ihs_Well_Format, "97f;98f;txt", &ihs_head, &read_as<vltIHS>}},
      {vltGDS, {Gds_Well_Format, "dat;txt", &gds_head, &read_as<vltGDS>}},
      {vltGDSCsv, {Gds_Flat_Format, "csv;txt", &comma_head, &read_as<vltGDSCsv>}},
      {vltGDSCsvTexas, {Gds_Flat_Texas_Format, "csv;txt", &comma_head, &read_as<vltGDSCsvTexas>}},
      {vltTobin, {Tobin_Well_Format, "wcs;txt", &text_head, &read_as<vltTobin>}},
      {vltKGS, {Kgs_Well_Format, "txt;csv", &comma_head, &read_as<vltKGS>}},
  };
  return formats;
}

// The reader's refusals as the layer's fault: the file's first problems
// with their places, and how many more there are.
[[noreturn]] void refuse(const TRefusalList& refusals) {
  constexpr std::size_t shown = 5;
  const std::string name = Import_File_Name(refusals.File());
  std::string text;
  for (std::size_t k = 0; k < refusals.Items().size() && k < shown; ++k) {
    TReadRefusal refusal = refusals.Items()[k];
    const std::string where = refusal.Source.empty() ? name : Import_File_Name(refusal.Source);
    // Named as the layer names places: "tops.txt, line 4, column 1 (KID)".
    refusal.Source.clear();
    text += (k ? "; " : "") + where + (refusal.Line > 0 ? ", " : ": ") + refusal.Text();
  }
  if (refusals.Total() > shown) text += "; and " + std::to_string(refusals.Total() - shown) + " more";
  throw EImportFault(text + ". The file cannot be read whole");
}

// The raw rows of the wells: a row per well in "Wells", a row per record
// read from the file in the group of its kind. A record the program made
// itself (the survey row of a directional Tobin well) has no cells; it is
// written with its well.
void make_rows(TVendorFile& result) {
  TRawFile& raw = result.Raw;
  raw.Groups.emplace_back();
  raw.Groups.back().Name = Vendor_Wells_Group;
  raw.Groups.back().Titles = {"Well"};
  result.Rows.emplace_back();
  result.Wells_Group = 0;
  std::map<std::string, std::size_t> group_of;
  for (std::size_t w = 0; w < result.Wells.size(); ++w) {
    const TVendorWell& well = result.Wells[w];
    TRawRow well_row(static_cast<int>(well.Line));
    well_row.Add(well.Name);
    raw.Groups[result.Wells_Group].Rows.push_back(std::move(well_row));
    result.Rows[result.Wells_Group].push_back({w, -1});
    for (std::size_t k = 0; k < well.Records.size(); ++k) {
      const TCustomIhsRecord& record = *well.Records[k];
      if (record.Cells.empty()) continue;
      auto [found, added] = group_of.try_emplace(record.RecordName, raw.Groups.size());
      if (added) {
        raw.Groups.emplace_back();
        raw.Groups.back().Name = record.RecordName;
        raw.Groups.back().File = record.File;
        for (const auto& cell : record.Cells) raw.Groups.back().Titles.push_back(cell.Caption);
        result.Rows.emplace_back();
      }
      TRawRow row(static_cast<int>(record.Line));
      for (const auto& cell : record.Cells) row.Add_At(cell.Text, static_cast<int>(cell.Column));
      raw.Groups[found->second].Rows.push_back(std::move(row));
      result.Rows[found->second].push_back({w, static_cast<int>(k)});
    }
  }
}

}  // namespace

const TImportFormat& Vendor_Import_Format(int load_type) {
  Add_Vendor_Import_Formats();
  for (const auto& [type, format] : vendor_formats())
    if (type == load_type) return Import_Format(format.Name);
  throw EIhsError("Unknown importer load request. (" + std::to_string(load_type) + ")");
}

void Add_Vendor_Import_Formats() {
  static std::once_flag added;
  std::call_once(added, [] {
    for (const auto& entry : vendor_formats()) Add_Import_Format(entry.second);
  });
}

TVendorFile Read_Vendor_File(int load_type, const std::string& file, const std::string& tops_file,
                             const std::function<void(TCustomIhsRecord&)>& map) {
  TVendorReadSetup setup;
  setup.File = file;
  setup.TopsFile = tops_file;
  setup.Map = map;
  std::unique_ptr<TVendorReader> reader = Make_Vendor_Reader(load_type, std::move(setup));
  TVendorFile result;
  result.Raw.File = file;
  result.Description = reader->Description();
  TZardozLoopProgress progress(0, 1000);
  TVendorWell well;
  while (reader->Next_Well(well)) {
    result.Wells.push_back(std::move(well));
    well = TVendorWell();
    if ((result.Wells.size() & 255) == 0) progress.Step_Or_Abort(static_cast<std::int64_t>(reader->Done() * 1000));
  }
  reader->Finish();
  if (!reader->Refusals.Empty()) refuse(reader->Refusals);
  if (result.Wells.empty()) throw EImportFault("The file " + file + " holds no well.");
  make_rows(result);
  return result;
}
