/*
 * Carries out changes to lookup tables: filters rows by colour system, refills a colour table with
 * computed ranges, writes collar coordinates and finds polygon tables not yet listed. The stored
 * filter text becomes a list of numbers, which the row callback compares with each row's
 * ColorSystem. Palette_Steps settles direction and row count before Make_Color_Palette deletes
 * anything. The functions work directly on the dataset behind a table and so may move its cursor;
 * the polygon search puts it back.
 */
#include "database/lookup_kind_tools.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_maker.h"
#include "graphics_tables/color_fill.h"

namespace {

// The whole text must be one integer: "+12" gives 12, while "12a", "+" and an empty text are
// refused. The plus is skipped by hand because from_chars accepts none.
bool parse_integer(const std::string& text, int& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  return error == std::errc() && stop == end && begin != end;
}

// Restores a dataset's position and display updates however the walk ends.
class TKeepPosition {
 public:
  explicit TKeepPosition(TClientDataSet& rows) : m_rows(rows), m_recno(rows.RecNo()) { m_rows.DisableControls(); }
  ~TKeepPosition() {
    // The position is a row number, not a key, so it is put back only while that many rows still
    // exist.
    if (m_recno > 0 && m_recno <= m_rows.RecordCount()) m_rows.SetRecNo(m_recno);
    m_rows.EnableControls();
  }
  TKeepPosition(const TKeepPosition&) = delete;
  TKeepPosition& operator=(const TKeepPosition&) = delete;

 private:
  TClientDataSet& m_rows;
  int m_recno;
};

}  // namespace

// ---------------------------------------------------------------- colour-system filter

std::vector<int> Parse_Color_System_Filter(const std::string& text) {
  std::vector<int> systems;
  size_t start = 0;
  // An empty text still makes one pass with an empty item, which parse_integer refuses. "1, x,3"
  // gives 1 and 3.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string item = Trim_Text(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    int value = 0;
    if (parse_integer(item, value)) systems.push_back(value);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return systems;
}

std::string Color_System_Filter_Text(const std::vector<int>& systems) {
  std::string text;
  for (size_t i = 0; i < systems.size(); ++i) text += (i ? "," : "") + std::to_string(systems[i]);
  return text;
}

bool ColorSystemFilter(TClientDataSet& DataSet, const std::vector<int>& systems) {
  const TField* field = DataSet.FindField("ColorSystem");
  // A dataset without the column, or a row with no value in it, matches no system and stays
  // hidden.
  if (!field || field->IsNull()) return false;
  const auto system = field->AsInteger();
  for (int wanted : systems)
    if (wanted == system) return true;
  return false;
}

void Apply_Color_System_Filter(TClientDataSet& DataSet, const std::vector<int>& systems) {
  if (systems.empty()) {
    DataSet.SetFiltered(false);
    DataSet.OnFilterRecord = nullptr;
    return;
  }
  // The list is captured by value, since the dataset keeps calling the filter after the caller's
  // vector may be gone.
  DataSet.OnFilterRecord = [systems](TClientDataSet& rows) { return ColorSystemFilter(rows, systems); };
  // Setting the same state again would not read the rows through the new list.
  if (DataSet.Filtered())
    DataSet.Refresh();
  else
    DataSet.SetFiltered(true);
}

// ---------------------------------------------------------------- colour palette

bool Palette_Steps(double minimum, double maximum, double interval, TPaletteSteps& steps) {
  steps = {};
  const double range = std::fabs(maximum - minimum);
  // With bounds 0 and 10, an interval of -25 becomes -10: one row running from 10 down to 0. Equal
  // bounds reduce the interval to 0, which the next line refuses.
  if (std::fabs(interval) > range) interval = std::copysign(range, interval);
  if (interval == 0 || !std::isfinite(interval) || !std::isfinite(minimum) || !std::isfinite(maximum)) return false;
  steps.Interval = interval;
  steps.Start = interval > 0 ? std::min(minimum, maximum) : std::max(minimum, maximum);
  steps.End = interval > 0 ? std::max(minimum, maximum) : std::min(minimum, maximum);
  // Counted rather than stepped by a running sum, with a tolerance, so that
  // an interval such as 0.1 does not lose its last row to rounding.
  const double rows = std::floor((steps.End - steps.Start) / interval + 1E-9);
  // Bounds 0 and 10 with interval 3 give floor(3.33) = 3 rows, ending at 9. The cap comes before
  // the cast because converting a double beyond the range of long long is undefined.
  steps.Count = rows < 1 ? 1 : rows > 9E18 ? static_cast<long long>(9E18) : static_cast<long long>(rows);
  return true;
}

int Make_Color_Palette(TCustomMiscTable& table, const TPaletteRequest& request) {
  TPaletteSteps steps;
  if (!Palette_Steps(request.Minimum, request.Maximum, request.Interval, steps)) return 0;
  // The scheme spans the rows the palette makes, whichever way they run, so
  // that every row's middle lies inside it.
  TColorFill colours;
  TColorfill_Array no_named_table;
  colours.Create_Color_Table(request.Scheme, steps.Start, steps.End, steps.Interval, false, 0, false, 100, clWhite,
                             clBlack, request.Low, request.High, request.Low, request.Middle, request.High,
                             request.Cycles, "", no_named_table);
  TClientDataSet& rows = *table.Dataset();
  rows.CheckBrowseMode();
  while (!rows.IsEmpty()) {
    rows.First();
    rows.Delete();
  }
  int written = 0;
  for (long long i = 0; i < steps.Count; ++i) {
    const auto [low, high] = steps.Row(i);
    rows.Append();
    rows.FieldByName("MinValue").SetAsFloat(low);
    rows.FieldByName("MaxValue").SetAsFloat(high);
    rows.FieldByName("Color").SetAsInteger(colours.color((low + high) / 2));
    rows.Post();
    ++written;
    // Tested after Post, so a cancelled run ends with a complete row that is included in the
    // count.
    if (Zardoz_Cancelled) break;
  }
  rows.First();
  return written;
}

// ---------------------------------------------------------------- XY coordinate tables

bool Insert_XY_Coord(TCustomMiscTable& table, int BhId) {
  if (table.TableType() != mttXy) {
    Zardoz_Error("You are only able to select boreholes for an XY Coordinate table.");
    return false;
  }
  if (!dm) throw EOvError("No project database is open: borehole coordinates are not available.");
  double x = 0, y = 0, z = 0, td = 0, ce = 0;
  if (!dm->GetXYZValues(BhId, x, y, z, td, ce)) {
    // A borehole without a position has no coordinates to give.
    Zardoz_Error("The selected borehole has no collar position; no coordinates were inserted.");
    return false;
  }
  TClientDataSet& rows = *table.Dataset();
  // A row already being edited or inserted is filled as it is; only in browse state must one be
  // opened first.
  if (rows.State() == TDataSetState::dsBrowse) {
    if (rows.Eof())
      rows.Append();
    else
      rows.Edit();
  }
  rows.FieldByName("X").SetAsFloat(x);
  rows.FieldByName("Y").SetAsFloat(y);
  rows.Post();
  // After the last row this sets Eof, which makes the next call append instead of overwriting that
  // row.
  rows.Next();
  return true;
}

// ---------------------------------------------------------------- polygon lists

std::vector<std::string> Unlisted_Polygon_Tables(TCustomMiscTable& polygons, TMTableMaker& maker) {
  TClientDataSet& rows = *polygons.Dataset();
  rows.CheckBrowseMode();
  std::vector<std::string> names;
  maker.GetTableList(mttPolygon, names);
  // Created after CheckBrowseMode, so the row number it remembers is taken once a pending edit has
  // been settled.
  TKeepPosition keep(rows);
  for (rows.First(); !rows.Eof() && !names.empty(); rows.Next()) {
    const std::string listed = rows.FieldByName("Caption").AsString();
    std::erase_if(names, [&](const std::string& name) { return Texts_Equal(name, listed, false); });
  }
  return names;
}
