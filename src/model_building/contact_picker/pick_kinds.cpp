/*
 * Turns clicks on borehole logs into depths in a text grid, and that grid into shapes to draw and
 * rows to save, once for stratigraphic contacts and once for lithology intervals. The grid is the
 * shared state: ProcessPick writes to it, while PlotPicks and SavePicks read its text back, so a
 * value typed into a cell counts just like a clicked one. Initialize, LoadLegendData and
 * LoadBoreholeData must run in that order, because each uses what the one before has set up. Grid
 * depths are stored depths times zFactor, and saving divides by it again. Each save runs in a
 * single transaction.
 */
#include "model_building/contact_picker/pick_kinds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <memory>

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/update_query.h"
#include "core/db/db_query.h"

namespace pick_kinds_detail {

// Cell returns a reference, so its answer for a place outside the grid must be an object that
// outlives the call.
const std::string empty_text;

// Runs the statements of one save inside one transaction: all or nothing.
template <typename Body>
bool in_one_transaction(Body body) {
  TDbConnection& connection = dm->ADOConnection1;
  connection.BeginTrans();
  try {
    body(connection);
    // The commit sits inside the try block, so a commit that throws ends in the rollback and the
    // message as well.
    connection.CommitTrans();
    return true;
  } catch (const std::exception& e) {
    connection.RollbackTrans();
    Zardoz_Error(std::string("The picks were not saved; the database is unchanged: ") + e.what());
    return false;
  }
}

std::string adjusted(const std::string& sql) { return dm->ProviderSupp().AdjustQueryString(sql); }

// The query comes back unopened: the caller sets its parameters first and then calls Open.
std::unique_ptr<TDbQuery> query(const std::string& sql) {
  auto q = std::make_unique<TDbQuery>(dm->ADOConnection1);
  q->SetSQL(adjusted(sql));
  return q;
}

// A depth cell as it is written to the database. Text that reads as no
// number would go in as -1.7E308, and a lithology interval from there would
// empty every interval above it: the save stops instead, inside its
// transaction, so that the database keeps what it had.
double saved_depth(const std::string& text, const std::string& borehole, const std::string& column) {
  const double depth = TPikKind::Depth_Of(text);
  // The limit lies between the -1.7E308 that Depth_Of returns for unreadable text and any real
  // depth, so no exact comparison with that value is needed.
  if (depth > -1E300) return depth;
  throw EOvError("the " + column + " of " + borehole + " (\"" + text + "\") is not a depth.");
}

// Only a truly empty cell becomes NULL; one holding just blanks is unreadable text and stops the
// save. Dividing by the factor undoes the scaling done on loading: with a factor of 3, the cell
// "150" is stored as 50.
TDbValue depth_or_null(const std::string& text, double factor, const std::string& borehole, const std::string& column) {
  if (text.empty()) return TDbValue::Null();
  return TDbValue::Real(saved_depth(text, borehole, column) / factor);
}

// Called once the borehole's rows in the table are written and while the save's transaction is
// still open, so a failure here undoes those rows too.
void update_xyz(std::int32_t bhid, const std::string& table) {
  TUpdateQueryList list;
  list.push_back(dm->CreateUpdateQuery(table));
  dm->UpdateXYZValues(bhid, &list);
}

}  // namespace pick_kinds_detail

// --- Grid --------------------------------------------------------------------------------------

void TPick_Grid::Resize(std::int32_t columns, std::int32_t rows) {
  // Set before the rows are built, since they take their width from it. Negative counts become 0,
  // and no earlier cell text survives a resize.
  columns_ = std::max(columns, 0);
  cells_.assign(static_cast<std::size_t>(std::max(rows, 0)),
                std::vector<std::string>(static_cast<std::size_t>(columns_)));
}

// A place outside the grid reads as empty text, so callers need no range checks of their own. The
// reference points into the grid: don't hold it across a SetCell, AddRow or Resize.
const std::string& TPick_Grid::Cell(std::int32_t column, std::int32_t row) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= columns_) return pick_kinds_detail::empty_text;
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void TPick_Grid::SetCell(std::int32_t column, std::int32_t row, const std::string& text) {
  // The grid grows downwards on demand but never sideways. Writing to row 4 of a grid with 2 rows
  // adds rows 2, 3 and 4, while a column past the last is ignored.
  if (row < 0 || column < 0 || column >= columns_) return;
  while (row >= RowCount()) AddRow();
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

void TPick_Grid::AddRow() { cells_.emplace_back(static_cast<std::size_t>(columns_)); }

// --- Common ------------------------------------------------------------------------------------

std::string TPikKind::Depth_Text(double depth) const {
  // Fixed decimals, so that the picks of a column line up in the grid; a "."
  // whatever the process locale, so that the text reads back the same.
  char text[400];
  // The largest double takes 309 digits before the point; with a sign, the point and at most 12
  // decimals that stays below the 400 characters of the buffer. The grid keeps only this text, so
  // a depth is also drawn and saved as rounded here: 12.3456 with 2 decimals becomes 12.35.
  const auto written =
      std::to_chars(text, text + sizeof text, depth, std::chars_format::fixed, std::clamp(Decimals, 0, 12));
  return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
}

// Returns -1.7E308 for text that is no number, which callers detect by comparing with -1E300.
double TPikKind::Depth_Of(const std::string& text) {
  // A depth typed with a decimal comma reads as one typed with a point.
  std::string number = text;
  std::replace(number.begin(), number.end(), ',', '.');
  const std::size_t first = number.find_first_not_of(" \t");
  const std::size_t last = number.find_last_not_of(" \t");
  // Empty or blank text has no first character to point at, so it must leave before the pointers
  // are formed.
  if (first == std::string::npos) return -1.7E308;
  const char* begin = number.data() + first;
  const char* end = number.data() + last + 1;
  // std::from_chars accepts a minus sign but no plus sign.
  if (*begin == '+') ++begin;
  double value = 0;
  const auto read = std::from_chars(begin, end, value);
  // The whole text must be used up, so "12 m" is refused. So is "1,234.5", which has become
  // "1.234.5" and stops being a number at the second point. The finite test refuses "inf" and
  // "nan", which from_chars does read.
  if (read.ec == std::errc() && read.ptr == end && std::isfinite(value)) return value;
  return -1.7E308;
}

// The first borehole sets one factor for all of them. A ProjectTD of 300 over a TotalDepth of 100
// gives 3, so a stored depth of 50 appears in the grid as 150. A ratio that is not finite or not
// above 0, as with a TotalDepth of 0, leaves the factor at 1.
void TPikKind::Set_zFactor(const std::vector<TPick_Borehole>& boreholes) {
  zFactor = 1;
  if (boreholes.empty()) return;
  const double factor = boreholes.front().ProjectTD / boreholes.front().TotalDepth;
  if (std::isfinite(factor) && factor > 0) zFactor = factor;
}

// --- Stratigraphic contacts --------------------------------------------------------------------

TStratPik::TStratPik() {
  Caption = "Stratigraphic Contact Picker";
  LegendCaption = "Active Contact(s)";
}

TColor TStratPik::GetBrushColor(std::int32_t index) const {
  // Each unit has two legend entries, top and base, so entries 4 and 5 both belong to unit 2. The
  // index itself is tested for being negative below, because -1 / 2 is 0 and would pass for the
  // first unit.
  const std::size_t unit = static_cast<std::size_t>(index / 2);
  return index >= 0 && unit < formation.size() ? formation[unit].Background : clWhite;
}

void TStratPik::Initialize() {
  // The position of a unit in this list fixes its grid columns: unit u has its top in column 2u +
  // 1 and its base in 2u + 2. After a change here the legend and the grid must be loaded again.
  formation.clear();
  std::unique_ptr<TDbQuery> units = dm->GetStratUnits(true, "GValue");
  for (units->First(); !units->Eof(); units->Next())
    formation.push_back({static_cast<std::int32_t>(units->FieldByName("StratTypeId").AsInteger()),
                         units->FieldByName("Name").AsString(),
                         static_cast<TColor>(units->FieldByName("Background").AsInteger())});
}

// Entry i of Legend and of Ticked stands for grid column i + 1, as column 0 holds the borehole
// names.
void TStratPik::LoadLegendData() {
  Legend.clear();
  for (const TUnit& unit : formation) {
    Legend.push_back(unit.Name + " Top");
    Legend.push_back(unit.Name + " Base");
  }
  Ticked.assign(Legend.size(), false);
}

void TStratPik::LoadBoreholeData(const std::vector<TPick_Borehole>& boreholes) {
  // One contact starts out ticked, so that the first click already has a cell to go to.
  if (!Ticked.empty()) Ticked[0] = true;
  Grid.Resize(static_cast<std::int32_t>(Legend.size()) + 1, static_cast<std::int32_t>(boreholes.size()) + 1);
  Grid.SetCell(0, 0, "Borehole");
  for (std::size_t i = 0; i < Legend.size(); ++i) Grid.SetCell(static_cast<std::int32_t>(i) + 1, 0, Legend[i]);
  // Must come before the depths are read below, which are scaled with it.
  Set_zFactor(boreholes);
  wells.clear();
  for (std::size_t k = 0; k < boreholes.size(); ++k) {
    const TPick_Borehole& b = boreholes[k];
    const std::int32_t row = static_cast<std::int32_t>(k) + 1;
    // Well k belongs to grid row k + 1; picking, drawing and saving all rely on this.
    wells.push_back({b.Name, b.BhId, b.ProjectX, b.ProjectZ, 0, 0});
    Grid.SetCell(0, row, b.Name);
    // There is one pair of cells per unit, so if a borehole holds a unit twice, the depths of the
    // row with the greater Depth1 are the ones left showing.
    std::unique_ptr<TDbQuery> rows = pick_kinds_detail::query(
        "SELECT S.[StratTypeId], S.[Depth1], S.[Depth2] FROM [Stratigraphy] S INNER JOIN [StratType] T ON "
        "S.[StratTypeId] = T.[StratTypeId] WHERE S.[BhId] = :BhId ORDER BY T.[GValue], S.[Depth1]");
    rows->ParamByName("BhId").Value = TDbValue::Integer(b.BhId);
    rows->Open();
    for (rows->First(); !rows->Eof(); rows->Next()) {
      const std::int32_t type = static_cast<std::int32_t>(rows->FieldByName("StratTypeId").AsInteger());
      for (std::size_t u = 0; u < formation.size(); ++u) {
        if (formation[u].Number != type) continue;
        const std::int32_t top = 2 * static_cast<std::int32_t>(u) + 1;
        // A NULL depth leaves its cell empty, and an empty cell beside a filled one is saved as
        // NULL again.
        if (!rows->FieldByName("Depth1").IsNull())
          Grid.SetCell(top, row, Depth_Text(rows->FieldByName("Depth1").AsFloat() * zFactor));
        if (!rows->FieldByName("Depth2").IsNull())
          Grid.SetCell(top + 1, row, Depth_Text(rows->FieldByName("Depth2").AsFloat() * zFactor));
      }
    }
  }
}

// The depth goes to every ticked contact, so with the base of one unit and the top of the next
// both ticked, one click sets the two alike. The grid's current cell ends on the last of them.
void TStratPik::ProcessPick(std::int32_t well, double depth) {
  if (well < 0 || well >= static_cast<std::int32_t>(wells.size())) return;
  for (std::size_t i = 0; i < Ticked.size(); ++i) {
    if (!Ticked[i]) continue;
    Grid.SetCell(static_cast<std::int32_t>(i) + 1, well + 1, Depth_Text(depth));
    Grid.Col = static_cast<std::int32_t>(i) + 1;
    Grid.Row = well + 1;
  }
}

namespace pick_kinds_detail {

// A depth cell that can be drawn: text that reads as a number. Text that
// does not counts as a far-off depth elsewhere, which would only push the
// drawing off every screen.
bool drawable(const std::string& text, double& depth) {
  // Go by the result, not by depth: empty text leaves depth untouched, and unreadable text sets it
  // to -1.7E308.
  if (text.empty()) return false;
  depth = TPikKind::Depth_Of(text);
  return depth > -1E300;
}

}  // namespace pick_kinds_detail

std::vector<TPick_Shape> TStratPik::PlotPicks(bool edge_to_edge) const {
  std::vector<TPick_Shape> shapes;
  const double left = Log_Girth.X_Min, right = Log_Girth.X_Max;
  // Only rows of picked boreholes are drawn: rows added from the keyboard
  // below the last one belong to no log.
  for (std::size_t u = 0; u < formation.size(); ++u) {
    const TColor color = formation[u].Background;
    const std::int32_t top_column = 2 * static_cast<std::int32_t>(u) + 1, base_column = top_column + 1;
    // Shapes join neighbouring wells, so a single well yields none. The test adds 1 to k because
    // subtracting 1 from an empty list's unsigned size would wrap round.
    for (std::size_t k = 0; k + 1 < wells.size(); ++k) {
      const TWell& a = wells[k];
      const TWell& b = wells[k + 1];
      const std::int32_t ra = static_cast<std::int32_t>(k) + 1, rb = ra + 1;
      double ta = 0, ba = 0, tb = 0, bb = 0;
      const bool has_ta = pick_kinds_detail::drawable(Grid.Cell(top_column, ra), ta);
      const bool has_ba = pick_kinds_detail::drawable(Grid.Cell(base_column, ra), ba);
      const bool has_tb = pick_kinds_detail::drawable(Grid.Cell(top_column, rb), tb);
      const bool has_bb = pick_kinds_detail::drawable(Grid.Cell(base_column, rb), bb);
      // Depth counts down from kb, so a kb of 500 and a depth of 120 give a height of 380. Heights
      // of absent depths are worked out too, but used only behind the flags.
      const double yta = a.kb - ta, yba = a.kb - ba, ytb = b.kb - tb, ybb = b.kb - bb;
      // The band needs all four depths. With fewer, a contact present in both wells still gets its
      // line below.
      if (has_ta && has_ba && has_tb && has_bb) {
        TPick_Shape band{true, {}, color, 0};
        // Log_Girth is an offset from the well's x: with a well at 100 and a girth of -5 to 5, the
        // outline runs level from 95 to 105 and slopes only between the logs. The points go along
        // the tops from a to b and back along the bases; another order would make the outline
        // cross itself.
        if (edge_to_edge)
          band.Points = {{a.x + left, yba},  {a.x + left, yta},  {a.x + right, yta}, {b.x + left, ytb},
                         {b.x + right, ytb}, {b.x + right, ybb}, {b.x + left, ybb},  {a.x + right, yba}};
        else
          band.Points = {{a.x, yba}, {a.x, yta}, {b.x, ytb}, {b.x, ybb}};
        shapes.push_back(std::move(band));
      }
      const auto line = [&](double ya, double yb, std::int32_t width) {
        TPick_Shape l{false, {}, color, width};
        if (edge_to_edge)
          l.Points = {{a.x + left, ya}, {a.x + right, ya}, {b.x + left, yb}, {b.x + right, yb}};
        else
          l.Points = {{a.x, ya}, {b.x, yb}};
        shapes.push_back(std::move(l));
      };
      // Both lines have the unit's colour, and the width sets them apart: 3 for the top, 1 for the
      // base.
      if (has_ta && has_tb) line(yta, ytb, 3);
      if (has_ba && has_bb) line(yba, ybb, 1);
    }
  }
  return shapes;
}

// Closes the gap or overlap between each unit and the one listed just before it by moving both
// contacts to their mean: a base at 100 and a top at 110 both become 105. The first unit has none
// before it, so the loop starts at 1. Units further up are not searched when the one directly
// before has no base.
void TStratPik::AdjustContacts() {
  for (std::int32_t row = 1; row < Grid.RowCount(); ++row)
    for (std::size_t u = 1; u < formation.size(); ++u) {
      const std::int32_t top = 2 * static_cast<std::int32_t>(u) + 1, base = top + 1, upper_base = top - 1;
      if (!Has_Depth(Grid.Cell(top, row)) || !Has_Depth(Grid.Cell(base, row)) || !Has_Depth(Grid.Cell(upper_base, row)))
        continue;
      const double mean = (Depth_Of(Grid.Cell(upper_base, row)) + Depth_Of(Grid.Cell(top, row))) / 2;
      Grid.SetCell(upper_base, row, Depth_Text(mean));
      Grid.SetCell(top, row, Depth_Text(mean));
    }
}

bool TStratPik::SavePicks(TCloseType close_type) {
  if (close_type == ovctDiscard || close_type == ovctCancel) return true;
  // This changes the grid itself, before the transaction starts, so the adjusted contacts stay
  // there even if the save fails. Adjusting again then finds equal pairs and leaves them as they
  // are.
  if (close_type == ovctAdjust) AdjustContacts();
  return pick_kinds_detail::in_one_transaction([&](TDbConnection& connection) {
    // Rows below the last picked borehole hold no borehole and are not saved.
    for (std::size_t k = 0; k < wells.size(); ++k) {
      const std::int32_t row = static_cast<std::int32_t>(k) + 1;
      const TDbValue bhid = TDbValue::Integer(wells[k].BhId);
      // The borehole's rows are replaced rather than updated, so emptying both cells of a unit
      // removes that unit from the borehole.
      connection.Execute(pick_kinds_detail::adjusted("DELETE FROM [Stratigraphy] WHERE [BhId] = :BhId"),
                         {{"BhId", bhid}});
      for (std::size_t u = 0; u < formation.size(); ++u) {
        const std::int32_t top_column = 2 * static_cast<std::int32_t>(u) + 1, base_column = top_column + 1;
        const std::string& top = Grid.Cell(top_column, row);
        const std::string& base = Grid.Cell(base_column, row);
        if (top.empty() && base.empty()) continue;
        // A unit with only one of its contacts still gets a row, with NULL for the other. The
        // headings in row 0 name the column in the message should a cell be unreadable.
        connection.Execute(
            pick_kinds_detail::adjusted("INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) "
                                        "VALUES (:BhId, :Depth1, :Depth2, :StratTypeId)"),
            {{"BhId", bhid},
             {"Depth1", pick_kinds_detail::depth_or_null(top, zFactor, wells[k].Name, Grid.Cell(top_column, 0))},
             {"Depth2", pick_kinds_detail::depth_or_null(base, zFactor, wells[k].Name, Grid.Cell(base_column, 0))},
             {"StratTypeId", TDbValue::Integer(formation[u].Number)}});
      }
      pick_kinds_detail::update_xyz(wells[k].BhId, "Stratigraphy");
    }
  });
}

// --- Lithology intervals -----------------------------------------------------------------------

TLithPik::TLithPik() {
  Caption = "Lithologic Interval Picker";
  LegendCaption = "Lithotype";
}

TColor TLithPik::GetBrushColor(std::int32_t index) const {
  return index >= 0 && index < static_cast<std::int32_t>(lithotypes.size())
             ? lithotypes[static_cast<std::size_t>(index)].Color
             : clWhite;
}

void TLithPik::Initialize() {
  // Drops a top that was clicked but not yet paired with a base.
  first_point = true;
  Status = "Select point at top of lithologic interval.";
}

void TLithPik::LoadLegendData() {
  // lithotypes, Legend and Ticked share one index; ProcessPick uses the ticked position directly
  // to look up the lithotype.
  lithotypes.clear();
  Legend.clear();
  std::unique_ptr<TDbQuery> types = dm->GetLithUnits(true, "Name");
  for (types->First(); !types->Eof(); types->Next()) {
    lithotypes.push_back({types->FieldByName("Name").AsString(), types->FieldByName("GValue").AsFloat(),
                          static_cast<TColor>(types->FieldByName("Background").AsInteger()),
                          static_cast<std::int32_t>(types->FieldByName("LithTypeId").AsInteger())});
    Legend.push_back(lithotypes.back().Name);
  }
  Ticked.assign(Legend.size(), false);
}

void TLithPik::LoadBoreholeData(const std::vector<TPick_Borehole>& boreholes) {
  if (!Ticked.empty()) Ticked[0] = true;
  // One heading row and one blank row, which the first interval fills. Intervals already in the
  // database are not shown here; the save fits the new ones in among them.
  Grid.Resize(5, 2);
  const char* const headers[] = {"Row#", "Borehole ID", "Depth to Top", "Depth to Base", "Lithology"};
  for (std::int32_t c = 0; c < 5; ++c) Grid.SetCell(c, 0, headers[c]);
  Set_zFactor(boreholes);
  wells.clear();
  for (const TPick_Borehole& b : boreholes) wells.push_back({b.Name, b.BhId, b.ProjectX, b.ProjectZ, 0, 0});
  const std::size_t n = wells.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Each column reaches halfway to its neighbours; the end columns mirror
    // the one gap they have.
    const double before = k > 0 ? wells[k].x - wells[k - 1].x : (n > 1 ? wells[1].x - wells[0].x : 0);
    const double after = k + 1 < n ? wells[k + 1].x - wells[k].x : (n > 1 ? wells[k].x - wells[k - 1].x : 0);
    // Wells at 0, 100 and 300 get columns from -50 to 50, 50 to 200 and 200 to 400. This relies on
    // the boreholes coming in order of x. A lone well has no gap to halve, so its column has no
    // width.
    wells[k].x_left = wells[k].x - before / 2;
    wells[k].x_right = wells[k].x + after / 2;
  }
}

std::vector<TPick_Shape> TLithPik::PlotPicks(bool /*edge_to_edge*/) const {
  std::vector<TPick_Shape> shapes;
  for (std::int32_t row = 1; row < Grid.RowCount(); ++row) {
    double top = 0, base = 0;
    if (!pick_kinds_detail::drawable(Grid.Cell(2, row), top) || !pick_kinds_detail::drawable(Grid.Cell(3, row), base))
      continue;
    // Rows are matched by the text in their cells: an unknown lithology is drawn white, and a row
    // whose borehole name matches no well is not drawn.
    TColor color = clWhite;
    for (const TLithoType& t : lithotypes)
      if (t.Name == Grid.Cell(4, row)) color = t.Color;
    for (const TWell& w : wells) {
      if (w.Name != Grid.Cell(1, row)) continue;
      shapes.push_back(
          {true,
           {{w.x_left, w.kb - top}, {w.x_right, w.kb - top}, {w.x_right, w.kb - base}, {w.x_left, w.kb - base}},
           color,
           0});
    }
  }
  return shapes;
}

void TLithPik::SelectCheckList(std::int32_t index) {
  // Leaves at most one entry ticked. An index outside the list, such as -1, clears them all, and
  // ProcessPick then completes no interval.
  for (std::size_t i = 0; i < Ticked.size(); ++i) Ticked[i] = static_cast<std::int32_t>(i) == index;
}

std::int32_t TLithPik::Well_At(double x) const {
  std::int32_t best = -1;
  double distance = 0;
  for (std::size_t k = 0; k < wells.size(); ++k) {
    const double d = std::fabs(wells[k].x - x);
    // The strict comparison gives a tie to the earlier well. Without wells the result stays -1,
    // which ProcessPick turns down as the second click.
    if (best < 0 || d < distance) {
      best = static_cast<std::int32_t>(k);
      distance = d;
    }
  }
  return best;
}

void TLithPik::ProcessPick(std::int32_t well, double depth) {
  if (first_point) {
    // Only the depth of the first click is kept; the well of the second click decides which
    // borehole the interval belongs to.
    d1 = depth;
    first_point = false;
    Status = "Select point at base of lithologic interval.";
    return;
  }
  // Such a click leaves the first depth waiting, so the next click can still complete the
  // interval.
  if (well < 0 || well >= static_cast<std::int32_t>(wells.size())) return;
  // The two ends may be clicked in either order: 80 and then 50 gives an interval from 50 to 80.
  const double top = std::min(d1, depth), base = std::max(d1, depth);
  std::int32_t lithology = -1;
  for (std::size_t i = 0; i < Ticked.size(); ++i)
    if (Ticked[i]) lithology = static_cast<std::int32_t>(i);
  // Without a ticked lithology the pair stays open: the next click ends it.
  if (lithology < 0) return;
  std::int32_t row = Grid.RowCount() - 1;
  // The last row is used again while its borehole cell is empty, so the first interval goes into
  // the blank row 1 and the next one adds row 2. Row 0 holds the headings and is never taken.
  if (row < 1 || !Grid.Cell(1, row).empty()) {
    Grid.AddRow();
    row = Grid.RowCount() - 1;
  }
  Grid.SetCell(0, row, std::to_string(row));
  Grid.SetCell(1, row, wells[static_cast<std::size_t>(well)].Name);
  Grid.SetCell(2, row, Depth_Text(top));
  Grid.SetCell(3, row, Depth_Text(base));
  Grid.SetCell(4, row, lithotypes[static_cast<std::size_t>(lithology)].Name);
  Grid.Row = row;
  first_point = true;
  Status = "Select point at top of lithologic interval.";
}

bool TLithPik::SavePicks(TCloseType close_type) {
  if (close_type == ovctDiscard || close_type == ovctCancel) return true;
  Zardoz_Show_Line("Writing lithology picks into database ...");
  const bool saved = pick_kinds_detail::in_one_transaction([&](TDbConnection& connection) {
    const std::int32_t rows = Grid.RowCount();
    for (std::int32_t row = 1; row < rows; ++row) {
      Zardoz_Progress(row, rows - 1);
      const std::string& name = Grid.Cell(1, row);
      // Rows without a borehole name, or with a name that gives a negative id, are passed over
      // without stopping the save.
      if (name.empty()) continue;
      const int bhid = dm->GetBoreholeByName(name);
      if (bhid < 0) continue;
      // An unreadable depth throws here, which also undoes the rows saved before this one.
      const double T = pick_kinds_detail::saved_depth(Grid.Cell(2, row), name, "Depth to Top"),
                   B = pick_kinds_detail::saved_depth(Grid.Cell(3, row), name, "Depth to Base");
      // Read afresh for each grid row, so an interval also cuts those saved from rows above it:
      // where two picks overlap, the lower row wins.
      std::unique_ptr<TDbQuery> existing = pick_kinds_detail::query(
          "SELECT [LithId], [LithTypeId], [Comment], [Depth1], [Depth2] FROM [Lithology] WHERE [BhId] = :BhId "
          "ORDER BY [Depth1], [Depth2]");
      existing->ParamByName("BhId").Value = TDbValue::Integer(bhid);
      existing->Open();
      // Comparisons below are in grid depths, and this turns the result back into a stored depth.
      // A column name can't be a parameter, so it is joined into the statement; the callers pass
      // fixed names only.
      const auto set_depth = [&](const char* column, double value, const TDbValue& id) {
        connection.Execute(pick_kinds_detail::adjusted(std::string("UPDATE [Lithology] SET [") + column +
                                                       "] = :Depth WHERE [LithId] = :LithId"),
                           {{"Depth", TDbValue::Real(value / zFactor)}, {"LithId", id}});
      };
      for (existing->First(); !existing->Eof(); existing->Next()) {
        const TDbValue id = existing->FieldByName("LithId").Value();
        const double a = existing->FieldByName("Depth1").AsFloat() * zFactor;
        const double b = existing->FieldByName("Depth2").AsFloat() * zFactor;
        // Intervals that merely touch don't overlap: 50 to 80 is left alone by a new 80 to 100.
        if (T >= b || B <= a) continue;
        if (T <= a && B >= b) {
          // An interval that is wholly covered keeps its row but shrinks to 0 to 0.
          set_depth("Depth1", 0, id);
          set_depth("Depth2", 0, id);
        } else if (a < T && b <= B) {
          // Overlap from below: 50 to 80 under a new 70 to 100 becomes 50 to 70.
          set_depth("Depth2", T, id);
        } else if (T <= a && B < b) {
          // Overlap from above: 50 to 80 under a new 40 to 60 becomes 60 to 80.
          set_depth("Depth1", B, id);
        } else {
          // The new interval lies inside this one: it keeps its top, and its
          // lower part goes on below the new interval.
          set_depth("Depth2", T, id);
          // With 0 to 100 and a new 40 to 60, the old row now ends at 40 and this one adds 60 to
          // 100 with the same type and comment.
          connection.Execute(pick_kinds_detail::adjusted(
                                 "INSERT INTO [Lithology] ([BhId], [LithTypeId], [Comment], [Depth1], [Depth2]) "
                                 "VALUES (:BhId, :LithTypeId, :Comment, :Depth1, :Depth2)"),
                             {{"BhId", TDbValue::Integer(bhid)},
                              {"LithTypeId", existing->FieldByName("LithTypeId").Value()},
                              {"Comment", existing->FieldByName("Comment").Value()},
                              {"Depth1", TDbValue::Real(B / zFactor)},
                              {"Depth2", TDbValue::Real(b / zFactor)}});
        }
      }
      std::int32_t type = -1;
      for (const TLithoType& t : lithotypes)
        if (t.Name == Grid.Cell(4, row)) type = t.id;
      // Inserted after the cutting, so the new interval is not among those its own row cuts.
      connection.Execute(
          pick_kinds_detail::adjusted("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Comment], [Depth1], [Depth2]) "
                                      "VALUES (:BhId, :LithTypeId, :Comment, :Depth1, :Depth2)"),
          {{"BhId", TDbValue::Integer(bhid)},
           {"LithTypeId", TDbValue::Integer(type)},
           {"Comment", TDbValue::Text("")},
           {"Depth1", TDbValue::Real(T / zFactor)},
           {"Depth2", TDbValue::Real(B / zFactor)}});
      pick_kinds_detail::update_xyz(bhid, "Lithology");
    }
  });
  // Outside the transaction, so it also runs after a save that was rolled back and reported as
  // false.
  Zardoz_Close();
  return saved;
}
