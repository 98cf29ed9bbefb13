/*
 * Turns plot lines into rows of numbers and stores them in a lookup table. Line_Table_Rows
 * flattens the lines into one list that keeps no mark of where a line ends, and Write_Line_Table
 * pairs each value with a field by position. Both must therefore be given the same kind. The
 * naming functions touch no database: they work from the kind and the caller's list of existing
 * names.
 */
#include "plot2d_exchange/line_tables.h"

#include "platform/errors/ov_error.h"
#include "core/text_utilities.h"
#include "database/misc_table_maker.h"
#include "database/misc_table.h"
#include "database/client_dataset.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_polyfill.h"

namespace {

// The comparison ignores case, so an existing "lines" blocks "Lines". An empty list leaves every
// name free.
bool line_table_name_taken(const std::string& name, const std::vector<std::string>& existing) {
  for (const std::string& other : existing)
    if (Texts_Equal(other, name, false)) return true;
  return false;
}

// The order of these names must match the order in which Line_Table_Rows pushes its values.
std::vector<std::string> line_table_fields(TMTableType kind) {
  switch (kind) {
    case mttXy:
    case mttPolygon: return {"X", "Y"};
    case mttXyPair:
    case mttFaults: return {"X1", "Y1", "X2", "Y2"};
    case mttProfile: return {"X1", "Y1", "X2", "Y2", "Swath"};
    default: throw EOvError("Lines cannot be saved into a table of this kind.");
  }
}

}  // namespace

std::string Line_Table_Default_Name(TMTableType kind) {
  switch (kind) {
    case mttXy: return "XY Polyline";
    case mttXyPair: return "Lines";
    case mttFaults: return "Faults";
    case mttProfile: return "Profile";
    case mttPolygon: return "XY Polygon";
    default: return "";
  }
}

std::string Line_Table_Kind_Word(TMTableType kind) {
  switch (kind) {
    case mttXy: return "Polyline";
    case mttXyPair: return "Line";
    case mttFaults: return "Fault";
    case mttProfile: return "Profile";
    case mttPolygon: return "Polygon";
    default: return "";
  }
}

std::string Proposed_Line_Table_Name(TMTableType kind, const std::vector<std::string>& existing) {
  const std::string base = Line_Table_Default_Name(kind);
  if (!line_table_name_taken(base, existing)) return base;
  // With "Lines" and "lines1" present, the base and k = 1 are taken, so k = 2 gives "Lines2". The
  // list is finite, so a free number is always reached.
  for (int k = 1;; ++k)
    if (!line_table_name_taken(base + std::to_string(k), existing)) return base + std::to_string(k);
}

std::vector<std::vector<double>> Line_Table_Rows(TMTableType kind, const std::vector<const TSCBase*>& lines,
                                                 double swath) {
  std::vector<std::vector<double>> rows;
  for (const TSCBase* line : lines) {
    // Null entries and objects that are not lines are skipped without an error and add no rows.
    if (!line || !line->Is_Line()) continue;
    const std::int32_t n = line->Count();
    const xy_type* v = line->Vertices();
    switch (kind) {
      case mttXy:
      case mttPolygon:
        for (std::int32_t i = 0; i < n; ++i) rows.push_back({v[i].x, v[i].y});
        break;
      case mttXyPair:
      case mttFaults: {
        // Testing i + 1 < n keeps v[i + 1] inside the array; a line of one vertex gives no row.
        for (std::int32_t i = 0; i + 1 < n; ++i) rows.push_back({v[i].x, v[i].y, v[i + 1].x, v[i + 1].y});
        const bool filled = line->Kind() == TSCKind::Polyfill && static_cast<const TSCPolyfill*>(line)->fFillBG;
        // A filled triangle gets two rows from the loop and a third from v[2] back to v[0]. With
        // two vertices, closing would only retrace the single segment.
        if (filled && n > 2) rows.push_back({v[n - 1].x, v[n - 1].y, v[0].x, v[0].y});
        break;
      }
      case mttProfile:
        if (n >= 2) rows.push_back({v[0].x, v[0].y, v[1].x, v[1].y, swath});
        break;
      default: line_table_fields(kind);  // raises
    }
  }
  return rows;
}

int Write_Line_Table(TDbConnection& connection, TMTableType kind, const std::string& name, bool replace,
                     const std::vector<std::vector<double>>& rows) {
  // An unsupported kind raises here, before a table is created or a row deleted.
  const std::vector<std::string> fields = line_table_fields(kind);
  std::unique_ptr<TCustomMiscTable> table = TMTableMaker::CreateTable(kind);
  // Every selected line is kept, a row each, and the table's rows are
  // replaced only when the user chose to replace them: a profile table's
  // editor takes one row, but dropping lines the user asked to save would
  // lose them without a word.
  if (kind == mttProfile)
    if (auto* project_table = dynamic_cast<TMiscTable*>(table.get())) project_table->Allow_Several_Profile_Rows();
  table->Load(name, &connection);
  table->Open();
  TClientDataSet& data = *table->Dataset();
  if (replace)
    while (data.RecordCount() > 0) {
      data.First();
      data.Delete();
    }
  // Profiles keep no sort order; the other kinds number their rows from 1.
  const bool sorted = kind != mttProfile;
  int order = 1;
  for (const std::vector<double>& row : rows) {
    data.Append();
    // Checked before any field is set, so a refused append raises instead of writing into a record
    // that is not a new one.
    if (data.State() != TDataSetState::dsInsert) throw EOvError("The table takes no more rows.");
    if (sorted) data.FieldByName("SortOrder").SetValue(TDbValue::Real(order));
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (std::size_t k = 0; k < fields.size() && k < row.size(); ++k)
      data.FieldByName(fields[k]).SetValue(TDbValue::Real(row[k]));
    data.Post();
    ++order;
  }
  return static_cast<int>(rows.size());
}
