#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

class TSpatial_Filter;
struct TParticles;

// The extraction summary report of the borehole, datasheet and text-file
// extractors: the settings, the statistics of the points, what the filters
// removed and the warnings collected during the run. A plain text file with
// CR LF line ends.

// The fixed labels of the settings and removal lines; a value follows each.
namespace summary_label {
inline constexpr const char* Remove_Duplicates = "         Remove Duplicates .............. ";
inline constexpr const char* Filter_G = "      Filter Based On G-Values .......... ";
inline constexpr const char* Discard_Lows = "         Discard Low Values ............. ";
inline constexpr const char* Low_Cutoff = "            Low Cutoff .................. ";
inline constexpr const char* Discard_Highs = "         Discard High Values ............ ";
inline constexpr const char* High_Cutoff = "            High Cutoff ................. ";
inline constexpr const char* Replace_Lows = "         Replace Low Values ............. ";
inline constexpr const char* Low_Value_Cutoff = "            Low Value Cutoff ............ ";
inline constexpr const char* Low_Replacement = "            Low Value Replacement ....... ";
inline constexpr const char* Replace_Highs = "         Replace High Values ............ ";
inline constexpr const char* High_Value_Cutoff = "            High Value Cutoff ........... ";
inline constexpr const char* High_Replacement = "            High Value Replacement ...... ";
inline constexpr const char* Decimation = "      Decimation Interval ............... ";
inline constexpr const char* Resample = "      Resample At Regular Intervals ..... ";
inline constexpr const char* Depth_Interval = "         Depth Interval ................. ";
inline constexpr const char* G_Filter_Removals = "         G-Filter ........... ";
inline constexpr const char* G_Filters_Removals = "         G-Filters .......... ";
inline constexpr const char* Duplicates_Removed = "         Duplicates ......... ";
inline constexpr const char* Replaced_Points = "      Replaced Points ....... ";
}  // namespace summary_label

// "True" or "False".
std::string Summary_Switch(bool value);
// Up to 6 decimals in the user's number format.
std::string Summary_Number(double value);

struct TExtraction_Summary {
  std::string Title;
  // Gives the settings text; its removal text too when Spatial_Removals is set.
  const TSpatial_Filter* Spatial_Filter = nullptr;
  bool Spatial_Removals = true;
  // Whole lines: a label and its value.
  std::vector<std::string> Setting_Lines;
  const TParticles* Particles = nullptr;
  bool With_G = true;
  // Whole lines following the spatial filter's removal text.
  std::vector<std::string> Removal_Lines;
  // The temporary warnings file; empty or missing means no warnings.
  std::string Warnings_File;
};

std::string Extraction_Summary_Text(const TExtraction_Summary& summary);
// Writes the report to the file; with an empty name to "Untitled.txt" in the
// project folder, which is then shown in the text viewer.
void Write_Extraction_Summary(const TExtraction_Summary& summary, const std::string& report_file_name);

// The temporary warnings file of one run ("OV_Errors_<n>.tmp" in the
// temporary folder, removed with the other temporary files at exit): one
// line per warning.
class TWarnings_File {
 public:
  TWarnings_File() = default;
  ~TWarnings_File();
  TWarnings_File(const TWarnings_File&) = delete;
  TWarnings_File& operator=(const TWarnings_File&) = delete;

  // Creates a new empty file; raises EOsError when it cannot.
  void Open();
  bool Is_Open() const;
  // Nothing while the file is not open.
  void Write_Line(const std::string& line);
  void Close();
  const std::string& File_Name() const { return m_file_name; }

 private:
  std::string m_file_name;
  std::unique_ptr<std::ofstream> m_file;
};

// The project folder's "Untitled.txt".
std::string Untitled_Report_File();
