// Filling in missing stratigraphy: every layer gets a base, and the types
// missing between (and optionally above) a borehole's layers are inserted as
// zero-thickness layers, so that each borehole carries the types in order.

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/zardoz.h"
#include "database/dm.h"

namespace {

using TDepth = std::optional<double>;

// One stored layer together with its borehole. Top and Base are empty where the database holds
// NULL, which the filling must tell apart from a depth of 0.
struct TStratRow {
  int BhId;
  std::string Name;
  TDepth Top, Base;
  std::int64_t Type;
  std::int64_t StratId;
};

// One entry of the full type sequence. The entries are kept in GValue order, and an entry's index
// in the vector is the position that the walk advances.
struct TStratType {
  std::int64_t Id;
  std::string Name;
  bool ShowInLegend;
};

// Tests for NULL first, because a plain numeric read could not tell a missing depth from a real
// one.
TDepth Depth_Of(const TDbField& field) {
  if (field.IsNull()) return std::nullopt;
  return field.AsFloat();
}

// Up to 15 significant digits, no trailing zeros, the user's decimal separator.
std::string Depth_Text(double value) {
  // The buffer is far larger than 15 digits with sign, point and exponent need, so the conversion
  // cannot run out of room. to_chars writes a point whatever the locale, hence the replacement
  // below.
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  std::string text(buffer, end);
  const std::string& separator = Process_Format_Settings().DecimalSeparator;
  if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
  return text;
}

// A plain double matches the other overload exactly, so the inner call goes there and does not
// recurse.
std::string Depth_Text(const TDepth& value) { return value ? Depth_Text(*value) : "null"; }

}  // namespace

// Walks the layers and the type sequence side by side. Both are in GValue order, so each type
// passed over before the next layer's type is missing from that borehole. List is appended to, not
// cleared, and boreholes without a message add nothing.
void Tdm::FillStratigraphy(bool Show_All, std::vector<std::string>& List, bool AddZeroThickness, bool AddAbove) {
  std::vector<TStratRow> rows;
  {
    // All layers are read into memory and the query is released before anything is written, so
    // rows inserted below cannot turn up in the walk.
    auto source = New_Query(
        "SELECT L.[BhId], L.[Name], [Depth1], [Depth2], T.[StratTypeId], [StratId], T.[Name] as StratName FROM "
        "[Location] L INNER JOIN ([Stratigraphy] S   INNER JOIN [StratType] T ON S.[StratTypeId]=T.[StratTypeId]) "
        "ON L.[BhId]=S.[BhId]  ORDER BY L.[Name], [GValue] ",
        TDbCursorType::ForwardOnly);
    source->Open();
    for (; !source->Eof(); source->Next())
      rows.push_back({static_cast<int>(source->Fields(0).AsInteger()), source->Fields(1).AsString(),
                      Depth_Of(source->Fields(2)), Depth_Of(source->Fields(3)), source->Fields(4).AsInteger(),
                      source->Fields(5).AsInteger()});
  }
  std::vector<TStratType> types;
  {
    auto units = GetStratUnits(true, "GValue");
    if (!units->Active()) units->Open();
    for (units->First(); !units->Eof(); units->Next())
      types.push_back({units->FieldByName("StratTypeId").AsInteger(), units->FieldByName("Name").AsString(),
                       units->FieldByName("ShowInLegend").AsBoolean()});
  }
  const std::string insert = Adjusted(
      "INSERT INTO [Stratigraphy] ( [BhId], [Depth1], [Depth2], [StratTypeId] ) VALUES ( :BhId, :Depth1, :Depth2, "
      ":StratTypeId ) ");
  const std::string update =
      Adjusted("UPDATE [Stratigraphy] SET [Depth1] = :Depth1, [Depth2] = :Depth2 WHERE [StratId] = :StratId");

  Zardoz_Show_Line("Filling in Missing Stratigraphy");
  // The destructor closes the progress display on every way out, including the early return and an
  // exception.
  struct TCloseProgress {
    ~TCloseProgress() { Zardoz_Close(); }
  } close_progress;
  // start_borehole reads the first row, so an empty set has to leave here.
  if (rows.empty()) return;

  // The state of the borehole being walked.
  int bh = 0;
  std::string bh_name;
  TDepth top, base, previous_top, previous_base, running;
  std::int64_t previous_type = -1, previous_id = 0;
  // header records whether the borehole's title line is already in the list; changed records
  // whether its coordinates need recalculating.
  bool header = false, changed = false;
  size_t t = 0;  // position in the type sequence
  size_t i = 0;  // position in the rows

  // Writes the title line just before a borehole's first message.
  auto log = [&](const std::string& line) {
    if (!header) {
      List.push_back("BoreHole: " + bh_name);
      header = true;
    }
    List.push_back(line);
  };
  auto start_borehole = [&] {
    const TStratRow& r = rows[i];
    bh = r.BhId;
    bh_name = r.Name;
    top = r.Top;
    base = r.Base;
    t = 0;
    // Moving straight to the first layer's type means nothing is inserted above it. Only with
    // AddAbove and a known top does the walk start at the first type of the sequence.
    if (!top || !AddAbove)
      while (t < types.size() && types[t].Id != r.Type) ++t;
    previous_type = -1;
    header = changed = false;
    previous_top = previous_base = running = std::nullopt;
  };
  auto db_value = [](const TDepth& d) { return d ? TDbValue::Real(*d) : TDbValue::Null(); };

  start_borehole();
  // The loop sets these at the end of each pass for the next one, so the first row needs them set
  // by hand.
  previous_top = top;
  previous_base = base;
  while (i < rows.size()) {
    const TStratRow& row = rows[i];
    // With the sequence A, B, C, D and a borehole holding A from 0 to 10 and D from 10 to 25, t
    // stands at B after A. B and C are inserted at 10 to 10, and then D matches.
    while (t < types.size() && types[t].Id != row.Type) {
      // After a match t is already one past the type, so a second layer of that type would run on
      // to the end of the sequence. Stepping back lets the increment after the loop restore the
      // position.
      if (row.Type == previous_type) {
        std::string name = std::to_string(row.Type);
        if (load_strat_unit(static_cast<int>(row.Type))) name = qStratTypeValues.FieldByName("Name").AsString();
        log("  Duplicate stratigraphic layer \"" + name + "\"");
        --t;
        break;
      }
      // With no depth met so far in this borehole, layers are placed at 0.
      if (!running) running = 0.0;
      // Types that are not inserted are still passed over, so with AddZeroThickness off the walk
      // only fills in bases.
      if (AddZeroThickness && (Show_All || types[t].ShowInLegend)) {
        ADOConnection1.Execute(insert, {{"BhId", TDbValue::Integer(bh)},
                                        {"Depth1", TDbValue::Real(*running)},
                                        {"Depth2", TDbValue::Real(*running)},
                                        {"StratTypeId", TDbValue::Integer(types[t].Id)}});
        log(Format_Text("  \"%s\" stratigraphic layer added with depth = %s.", types[t].Name, Depth_Text(*running)));
        changed = true;
      }
      ++t;
    }
    // The running depth counts the stored depths only, never a base filled in this run.
    if (!running) {
      // After its first value the running depth only grows. A layer from 0 to 10 gives 10, and a
      // following one with top 12 and no base raises it to 12.
      running = base ? base : top;
    } else if (base && *base > *running) {
      running = base;
    } else if (top && *top > *running) {
      running = top;
    }
    // A type that is not in the sequence leaves t at the end, where there is no entry to read.
    previous_type = t < types.size() ? types[t].Id : row.Type;
    previous_id = row.StratId;
    ++t;

    ++i;
    if (i == rows.size() || rows[i].BhId != bh) {
      // Must come before start_borehole, which clears the flag and moves bh to the next borehole.
      if (changed) SetNeedXYZCalc(bh, true);
      if (i == rows.size())
        previous_type = -1;
      else
        start_borehole();
    } else {
      top = rows[i].Top;
      base = rows[i].Base;
    }
    // Here previous_ refers to the layer just walked, while top already belongs to the next one. A
    // layer from 5 with no base takes 12 if the next top is 12, or the running depth if that top
    // is missing. The marker -1 skips a borehole's last layer, which has none below it.
    if (previous_type != -1 && !previous_base) {
      TDepth filled = top ? top : running;
      if (filled) {
        previous_base = filled;
        const std::int64_t n = ADOConnection1.Execute(update, {{"Depth1", db_value(previous_top)},
                                                                {"Depth2", db_value(previous_base)},
                                                                {"StratId", TDbValue::Integer(previous_id)}});
        // Only an update that reached a row is reported and marks the borehole for recalculation.
        if (n > 0) {
          changed = true;
          log(Format_Text("  Strat Rec %d modified: depth 1 = %s, depth 2 = %s", previous_id,
                          Depth_Text(previous_top), Depth_Text(previous_base)));
        }
      }
    }
    previous_top = top;
    previous_base = base;
    Zardoz_Progress(static_cast<double>(i), static_cast<double>(rows.size()));
  }
}
