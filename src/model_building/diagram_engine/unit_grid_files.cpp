/*
 * Finds a unit's grid file without regard to letter case, loads it, and copies the unit table into
 * memory. Unit_Grid_File_Name and Unit_Grid_Exists share one folder lookup that tries the exact
 * name first.
 */
#include "model_building/diagram_engine/unit_grid_files.h"

#include <filesystem>
#include <system_error>

#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "modeling/grid/grd.h"
#include "core/db/db_query.h"

namespace {
namespace fs = std::filesystem;

// The first file of the folder whose name equals the wanted one ignoring
// case; empty when there is none.
std::string existing_in_any_case(const fs::path& wanted) {
  // The error_code overloads keep an unreadable or absent folder from throwing: the loop ends and
  // the result is empty, just as when nothing matches.
  std::error_code error;
  if (fs::exists(wanted, error)) return wanted.string();
  const fs::path folder = wanted.parent_path();
  const std::string name = wanted.filename().string();
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error) && Texts_Equal(it->path().filename().string(), name, false))
      return it->path().string();
  return {};
}

}  // namespace

std::string Unit_Grid_File_Name(const std::string& name, const std::string& suffix) {
  const std::string file_name = Project_Grid_File_Name(name, suffix);
  const std::string existing = existing_in_any_case(file_name);
  // With no match the project name itself comes back, so a caller can still create the file or
  // name it in a message.
  return existing.empty() ? file_name : existing;
}

bool Unit_Grid_Exists(const std::string& file_name) { return !existing_in_any_case(file_name).empty(); }

std::vector<TStrat_Unit_Row> Read_Strat_Unit_Rows(TDbQuery& units) {
  std::vector<TStrat_Unit_Row> rows;
  // The query is not opened here, so the caller must do that first.
  for (units.First(); !units.Eof(); units.Next())
    rows.push_back({units.FieldByName("Name").AsString(), units.FieldByName("GValue").AsFloat(),
                    units.FieldByName("ShowInLegend").AsBoolean()});
  return rows;
}

bool Load_Unit_Grid(const std::string& file_name, TGrd& grid) {
  // Load gets a local copy, and no other letter case is tried here.
  std::string name = file_name;
  return grid.Load(name, "");
}
