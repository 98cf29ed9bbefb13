#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import_export/exchange/input_block.h"
#include "import_export/external_db/table_import.h"

class TAGSReader;
class TInputBlockAgs;

// The groups of an AGS file as the row source of a table import: a group's
// headings are its columns, every DATA row a row, the file's hole-id
// heading (LOCA_ID, HOLE_ID) each row's borehole and each heading's UNIT its
// unit. Depths and elevations are metres. A code is named by the file's own
// abbreviations first, then by the AGS dictionary; a heading by the
// dictionary's description of it. The file is read once, by the reader;
// a file whose structure breaks the rules of its version (a quote left
// open, as a file cut short leaves it, a group or heading given twice, a
// row of another width than its headings ...) is not imported at all.
class TAgsRowSource : public TTableRowSource {
 public:
  TAGSReader* Reader = nullptr;

  // The group loaded into the reader's block (when it holds another);
  // false when the file has no such group.
  bool Load(const std::string& group);

  std::string Name() const override;
  TSourceTable Read_Table(const TImportTable& table) override;
  TOV_Units Depth_Units() const override { return Linear_Meters; }
  std::string Type_Name(const std::string& heading, const std::string& code) const override;
  // By the column's unit ("dd/mm/yyyy", "yyyy-mm-dd..."); a date of
  // another unit as ISO 8601, then in the user's date format.
  bool Read_Date(const std::string& unit, std::string_view text, double& day) const override;
  // AGS leaves a sample's base blank when it was taken at one depth.
  bool Blank_Base_Is_Point() const override { return true; }
  std::vector<std::string> Distinct_Values(const TImportTable& table, const std::string& column) override;
  // Leaves only the numeric headings of an AGS 4 group (TYPE beginning with
  // a digit, or XN or U); nothing is removed for an AGS 3 file.
  void Remove_Non_Numeric(const TImportTable& table, std::vector<std::string>& columns) override;

 private:
  // The groups read before, by name in upper case, each block as the reader
  // made it: a template's pages look at each group's headings, and the run
  // then reads the groups again in another order, which would otherwise
  // read each of them from the file twice. Kept for one reader and file.
  std::map<std::string, std::unique_ptr<TInputBlock>> m_kept;
  const TAGSReader* m_kept_reader = nullptr;
  std::string m_kept_file;
};

// The whole AGS import of a saved template, without a window: the AGS file
// (empty: the one the template names), the file's coordinate system and
// every table's mapping from the template, all tables in one run. Problems
// go to ImportError.log in the project folder and to the script's stderr;
// false when the file or template was missing or nothing was imported.
bool Run_Ags_Import_Template(const std::string& AgsFile, const std::string& TemplateFile,
                             const TImportOptions& options);
