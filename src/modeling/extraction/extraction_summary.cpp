/*
 * Builds the plain text report of an extraction and keeps the temporary file in which warnings are
 * gathered during the run. The two meet through a file name: warnings are written line by line to
 * disk, and the report reads them back from there and appends them at its end. The warnings file
 * should therefore be closed before the report is built, or buffered lines may be absent from it.
 */
#include "modeling/extraction/extraction_summary.h"

#include <filesystem>
#include <fstream>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/menu_settings.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/points/particles.h"

namespace {

// Written out explicitly because the warnings stream is binary and does not translate line ends.
constexpr const char* CRLF_extraction_summary = "\r\n";

// An empty name or a file that cannot be opened gives no lines, which the report shows as no
// errors or warnings.
std::vector<std::string> Warning_Lines(const std::string& file_name) {
  std::vector<std::string> lines;
  if (file_name.empty()) return lines;
  std::ifstream file(file_name, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    // getline cuts at the line feed only, so the carriage return of a CRLF ending is still there
    // and has to be removed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string Summary_Switch(bool value) { return value ? "True" : "False"; }

std::string Summary_Number(double value) { return Real_To_Text(6, value); }

std::string Untitled_Report_File() { return (std::filesystem::path(Current_Project_Folder()) / "Untitled.txt").string(); }

std::string Extraction_Summary_Text(const TExtraction_Summary& s) {
  std::string text;
  auto line = [&text](const std::string& value) { text += value + CRLF_extraction_summary; };
  line(s.Title);
  line("");
  line("   Menu Settings:");
  line("");
  // The filter is optional; a null pointer leaves its settings out of the report.
  if (s.Spatial_Filter) line(s.Spatial_Filter->Report(6));
  for (const std::string& setting : s.Setting_Lines) line(setting);
  line("");
  line("   Statistics:");
  line("");
  // Without a point set the ranges are left out, and the population further down is printed as 0.
  if (s.Particles) {
    const TParticles& p = *s.Particles;
    line("      X-Min ........ " + Summary_Number(p.X3.Min));
    line("      X-Max ........ " + Summary_Number(p.X3.Max));
    line("      Y-Min ........ " + Summary_Number(p.Y3.Min));
    line("      Y-Max ........ " + Summary_Number(p.Y3.Max));
    line("      Z-Min ........ " + Summary_Number(p.Z3.Min));
    line("      Z-Max ........ " + Summary_Number(p.Z3.Max));
    if (s.With_G) {
      line("      G-Min ........ " + Summary_Number(p.G.Min));
      line("      G-Max ........ " + Summary_Number(p.G.Max));
    }
  }
  line("");
  line("      Population ... " + std::to_string(s.Particles ? s.Particles->Population : 0));
  line("");
  line("      Points Removed By Filters:");
  line("");
  // Needs both the filter and the switch, so a report can list the filter's settings without its
  // removal counts.
  if (s.Spatial_Filter && s.Spatial_Removals) line(s.Spatial_Filter->ReportRemovals(9));
  for (const std::string& removal : s.Removal_Lines) line(removal);
  line("");
  line("Errors / Warnings:");
  line("");
  const std::vector<std::string> warnings = Warning_Lines(s.Warnings_File);
  if (warnings.empty()) line("   No errors or warnings.");
  for (const std::string& warning : warnings) line("   " + warning);
  return text;
}

// An empty name means the user chose no report file: the text goes to Untitled.txt in the project
// folder, replacing an earlier one, and is shown at once. A named report is saved without being
// shown.
void Write_Extraction_Summary(const TExtraction_Summary& summary, const std::string& report_file_name) {
  const std::string file = report_file_name.empty() ? Untitled_Report_File() : report_file_name;
  Save_File_Safely(file, Extraction_Summary_Text(summary));
  if (report_file_name.empty()) Show_Text_File(file);
}

// --- Warnings file -----------------------------------------------------------------------------

TWarnings_File::~TWarnings_File() { Close(); }

void TWarnings_File::Open() {
  // Finishes a file still open from an earlier run before its name is replaced.
  Close();
  m_file_name = Make_Temp_File_Name("Errors");
  m_file = std::make_unique<std::ofstream>(m_file_name, std::ios::binary | std::ios::trunc);
  if (!*m_file) {
    // Dropped before the throw so that Is_Open gives false after a failure and later writes are
    // ignored.
    m_file.reset();
    throw EOsError("Unable to create " + m_file_name);
  }
}

bool TWarnings_File::Is_Open() const { return m_file != nullptr; }

// Does nothing while no file is open, so callers need not test first.
void TWarnings_File::Write_Line(const std::string& line) {
  if (m_file) *m_file << line << CRLF_extraction_summary;
}

// Can be called repeatedly. The name is kept and the file stays on disk, so the warnings can still
// be read after closing.
void TWarnings_File::Close() {
  if (m_file) m_file->close();
  m_file.reset();
}
