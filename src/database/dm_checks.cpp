// The borehole manager's data checks: stratigraphic order, lithology gaps
// and overlaps, duplicate track values, Location symbols and incomplete type
// tables. Findings go into the caller's message list as HTML lines; the
// repairs happen in place, row by row.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/format_text.h"
#include "core/html_message.h"
#include "database/dm.h"
#include "database/track_kinds.h"

namespace {

// Writes a check's findings under one section header and one header per
// borehole, both only when there is something to say about them.
class TCheckReport {
 public:
  // The list is held by reference and must outlive the report. While the report is in use nothing
  // else should write to the list, since its growth is what counts as a finding.
  TCheckReport(TLst& list, std::string section) : fList(list), fSection(std::move(section)) {
    // The list's plain twin needs a line for Add to extend.
    if (fList.Lst && fList.Lst->empty()) fList.LstAddLn();
    fList.Add("");
    // Taken after the blank entry above, so that this entry does not count as a finding.
    fStart = fList.View.size();
  }
  // Only remembers the name; the header is written with the borehole's first finding. Call it on
  // every change of borehole and before any Report, or findings land under the previous heading.
  void Borehole(const std::string& name) {
    fBorehole = name;
    fHeaderWritten = false;
  }
  void Report(const std::string& message) {
    if (fList.View.size() == fStart) fList.AddLn(fSection);
    if (!fHeaderWritten) {
      fList.AddLnBr("Borehole: <i>" + fBorehole + "</i>");
      fHeaderWritten = true;
    }
    fList.AddLnBr(message);
    // Indents the message in the plain twin, which is possible only once the message has been
    // added as its last line.
    if (fList.Lst && !fList.Lst->empty()) fList.Lst->back() = "  " + fList.Lst->back();
  }
  // To be called once, after the last row: the all-clear appears only if the view has not grown
  // since construction.
  void Finish(const std::string& all_clear) {
    if (fList.View.size() == fStart) fList.AddLn(all_clear);
  }

 private:
  TLst& fList;
  std::string fSection;
  size_t fStart = 0;
  std::string fBorehole;
  bool fHeaderWritten = false;
};

// The whole part of the value is the day and the fraction the time of day. A value such as 45000
// gives the date alone; 45000.5 adds the time, midday.
std::string Date_Time_Text(double value) {
  const TFormatSettings& settings = Process_Format_Settings();
  std::string text = Date_To_Short_Text(value, settings);
  if (value != std::floor(value)) text += " " + Time_To_Long_Text(value, settings);
  return text;
}

}  // namespace

// Walks each borehole's layers in [GValue] order and carries the last accepted depth with the
// layer that set it. With A from 0 to 10 and B from 8 to 20, the top of B is reported because 8 is
// less than 10; the reference stays 10 until the base of B raises it to 20.
void Tdm::CheckStratigraphy(TLst& List) {
  TCheckReport report(List, "<u>Stratigraphic Consistency</u>");
  auto layers = New_Query(
      "SELECT L.[BhId], L.[Name], [Depth1], [Depth2], T.[Name] AS Strat FROM [Location] L INNER JOIN "
      "([Stratigraphy] S   INNER JOIN [StratType] T ON S.[StratTypeId]=T.[StratTypeId]) ON L.[BhId]=S.[BhId]  "
      "ORDER BY L.[Name], [GValue] ",
      TDbCursorType::ForwardOnly);
  layers->Open();
  std::int64_t bh = -1;
  double reference = 0;
  std::string above;
  for (; !layers->Eof(); layers->Next()) {
    // Rows of one borehole must arrive together for this change test to work. Without the reset, a
    // borehole's first layer would be compared with the last layer of the one before.
    if (layers->Fields(0).AsInteger() != bh) {
      bh = layers->Fields(0).AsInteger();
      reference = 0;
      above.clear();
      report.Borehole(layers->Fields(1).AsString());
    }
    const std::string strat = layers->Fields(4).AsString();
    const TDbField& top = layers->Fields(2);
    const TDbField& base = layers->Fields(3);
    // A null depth is neither reported nor used as a reference, so the next known depth is
    // compared with the last one known above it.
    if (!top.IsNull()) {
      // Equal depths pass, so layers that touch and layers of no thickness are consistent.
      if (top.AsFloat() < reference) {
        report.Report(Format_Text(
            "&#160;&#160;The Stratigraphy \"<i>%s</i>\" Depth-to-top (%n) is lower than the overlying (younger) "
            "Stratigraphy \"%s\" (%n).",
            strat, top.AsFloat(), above, reference));
      } else {
        reference = top.AsFloat();
        above = strat;
      }
    }
    if (!base.IsNull()) {
      if (base.AsFloat() < reference) {
        // The name tells which layer set the reference. If it is another layer, the base lies
        // above that layer's depth; if it is this one, the base contradicts its own top, as with a
        // top of 15 accepted just before and a base of 12.
        if (strat != above)
          report.Report(Format_Text(
              "&#160;&#160;The Stratigraphy \"<i>%s</i>\" Depth-to-base (%n) is lower than the overlying (younger) "
              "Stratigraphy \"%s\" (%n).",
              strat, base.AsFloat(), above, reference));
        else
          report.Report(
              Format_Text("&#160;&#160;The Stratigraphy \"<i>%s</i>\" Depth-to-top (%n) is lower than Depth-to-base "
                          "(%n).",
                          above, top.IsNull() ? 0.0 : top.AsFloat(), base.AsFloat()));
      } else {
        reference = base.AsFloat();
        above = strat;
      }
    }
  }
  report.Finish("Stratigraphy is consistent with the current stratigraphic order.");
}

// The rows come sorted by depth, and each complete interval is compared with the complete one
// before it. The match must be exact: after a base at 10, a top at 10 passes, 9.5 is an overlap
// and 10.5 a gap.
void Tdm::CheckLithology(TLst& List) {
  TCheckReport report(List, "<u>Lithology Consistency</u>");
  auto layers = New_Query(
      "SELECT L.[BhId], L.[Name], [Depth1], [Depth2], T.[Name] AS Lith FROM [Location] L INNER JOIN "
      "([Lithology] S   INNER JOIN [LithType] T ON S.[LithTypeId]=T.[LithTypeId]) ON L.[BhId]=S.[BhId]  "
      "ORDER BY L.[Name], [Depth1], [Depth2] ",
      TDbCursorType::ForwardOnly);
  layers->Open();
  std::int64_t bh = -1;
  double previous_base = 0;
  std::string previous;
  for (; !layers->Eof(); layers->Next()) {
    const std::string lith = layers->Fields(4).AsString();
    // An interval without a top or a base cannot be compared with its
    // neighbours: it is left out, as the stratigraphy check does.
    if (layers->Fields(2).IsNull() || layers->Fields(3).IsNull()) continue;
    const double top = layers->Fields(2).AsFloat();
    const double base = layers->Fields(3).AsFloat();
    // Evaluated after incomplete intervals are skipped, so it marks the first interval of a
    // borehole that can be compared. It is kept in a variable because bh changes before the second
    // use.
    const bool first = layers->Fields(0).AsInteger() != bh;
    // Stands before the inversion test, so that an inverted first interval is listed under its own
    // borehole.
    if (first) {
      bh = layers->Fields(0).AsInteger();
      report.Borehole(layers->Fields(1).AsString());
    }
    // An interval upside down hides itself from the gap test (its top meets
    // the base above); it is reported on its own, and its deeper end is what
    // the next interval is compared with.
    if (top > base)
      report.Report(Format_Text(
          "&#160;&#160;Inverted: The Lithology \"<i>%s</i>\" Depth-to-top (%n) is greater than its Depth-to-base (%n).",
          lith, top, base));
    if (first) {
      // The first interval has nothing above it and is not measured against the surface: a log
      // that begins at depth 3 is no gap.
      previous_base = std::max(top, base);
      previous = lith;
      continue;
    }
    if (top < previous_base)
      report.Report(
          Format_Text("&#160;&#160;Overlap: The the start of Lithology \"<i>%s</i>\" Depth-to-top (%n) is less than "
                      "the Depth-to-base of Lithology \"%s\" (%n).",
                      lith, top, previous, previous_base));
    else if (top > previous_base)
      report.Report(
          Format_Text("&#160;&#160;Gap: The Lithology \"<i>%s</i>\" Depth-to-top (%n) is greater than the "
                      "Depth-to-base of Lithology \"%s\" (%n).",
                      lith, top, previous, previous_base));
    // For an inverted interval with top 12 and base 10 this keeps 12. A next top at 12 then
    // passes, while one at 14 is reported as a gap of the right extent.
    previous_base = std::max(top, base);
    previous = lith;
  }
  report.Finish("Lithology shows no depth gaps or overlaps.");
}

// --- Duplicate track values ----------------------------------------------------------------

namespace {

// Describes one kind of track table: the names that go into the SQL and the two flags that decide
// which columns form the duplicate key.
struct TDuplicateCheck {
  TDataTrackType Kind;
  const char* Caption;    // "T-Data"
  const char* Table;      // "TmInterval"
  const char* Key;        // "TmIntervalId"
  const char* TypeId;     // "TmIntervalTypeId"
  bool Interval;          // Depth1 and Depth2, else Depth
  bool Dated;             // with SampleDate
};

// A dated entry must also be an interval entry, because the message reads both depths and then the
// date from fields 2 to 4 of the group.
const TDuplicateCheck Duplicate_Checks[] = {
    {dttTData, "T-Data", "TmInterval", "TmIntervalId", "TmIntervalTypeId", true, true},
    {dttIData, "I-Data", "Interval", "IntervalId", "IntervalTypeId", true, false},
    {dttIText, "I-Text", "IText", "ITextId", "ITextTypeId", true, false},
    {dttPData, "P-Data", "Point", "PointId", "PointTypeId", false, false},
    {dttPText, "P-Text", "PText", "PTextId", "PTextTypeId", false, false},
};

// The result refers to an entry of the static table, so callers may keep the reference. A kind
// without an entry throws.
const TDuplicateCheck& Duplicate_Check(TDataTrackType kind) {
  for (const TDuplicateCheck& check : Duplicate_Checks)
    if (check.Kind == kind) return check;
  throw EOvError("No duplicate check for this track kind.");
}

}  // namespace

void Tdm::CheckDupTData(TLst& List, bool FixIt) { Check_Duplicates(dttTData, List, FixIt); }
void Tdm::CheckDupIData(TLst& List, bool FixIt) { Check_Duplicates(dttIData, List, FixIt); }
void Tdm::CheckDupITData(TLst& List, bool FixIt) { Check_Duplicates(dttIText, List, FixIt); }
void Tdm::CheckDupPData(TLst& List, bool FixIt) { Check_Duplicates(dttPData, List, FixIt); }
void Tdm::CheckDupPTData(TLst& List, bool FixIt) { Check_Duplicates(dttPText, List, FixIt); }

// Rows are duplicates when borehole, type and depths agree, and for dated kinds the sample date
// too. The measured value or text is not compared, so with FixIt rows that differ only in it are
// reduced to one.
void Tdm::Check_Duplicates(TDataTrackType Kind, TLst& List, bool FixIt) {
  const TDuplicateCheck& c = Duplicate_Check(Kind);
  const std::string table = c.Table, type_id = c.TypeId, caption = c.Caption;
  // The order matters: later code reads the group's fields and picks parameter names by position
  // in this list. The count follows the key, at field 5 for T-Data, 4 for I-Data and 3 for P-Data.
  std::vector<std::string> key = {"[BhId]", "[" + type_id + "]"};
  if (c.Interval) {
    key.insert(key.end(), {"[Depth1]", "[Depth2]"});
  } else {
    key.push_back("[Depth]");
  }
  if (c.Dated) key.push_back("[SampleDate]");
  std::string columns;
  for (const std::string& k : key) columns += (columns.empty() ? "" : ", ") + k;
  // GROUP BY puts null depths or dates together, so rows that are blank in the same column can
  // form a group as well.
  auto groups = New_Query("SELECT " + columns + ", Count(*) FROM [" + table + "] GROUP BY " + columns +
                          " HAVING (Count(*)>1) ORDER BY BhId, " + type_id);
  groups->Open();

  // The members of a group, matched column by column in the group's order.
  // A blank depth or date is matched as blank: compared with "=" it would
  // match nothing, and the group would be reported removed but stay.
  const char* parameter_names[] = {"Bhid", "TypeId", "D1", "D2", "DT"};
  std::vector<std::string> parameters;
  for (size_t i = 0; i < key.size(); ++i) parameters.push_back(!c.Interval && i == 2 ? "D1" : parameter_names[i]);
  // Built anew for each group, since the columns that are blank differ between groups. A blank
  // column gets no parameter, and the binding loop below must skip exactly the same columns.
  auto member_sql = [&](TDbQuery& group) {
    std::string sql = "SELECT [" + std::string(c.Key) + "] FROM [" + table + "] WHERE ";
    for (size_t i = 0; i < key.size(); ++i)
      sql += (i ? " AND " : "") + key[i] +
             (group.Fields(static_cast<int>(i)).IsNull() ? std::string(" IS NULL") : "=:" + parameters[i]);
    return sql;
  };

  List.AddLn(groups->IsEmpty() ? "<u>No " + caption + " Duplicates</u>" : "<u>" + caption + "</u>");
  for (; !groups->Eof(); groups->Next()) {
    const std::int64_t count = groups->Fields(static_cast<int>(key.size())).AsInteger();
    // The row that stays is not counted: two equal rows are one duplicate, four are 3 duplicate
    // values.
    const std::string count_text = count == 2 ? "a duplicate value" : Format_Text("%d duplicate values", count - 1);
    const std::string bh_name = GetBhName(static_cast<int>(groups->Fields(0).AsInteger()));
    const std::string title = Track_Title(Kind, static_cast<int>(groups->Fields(1).AsInteger()));
    std::string line;
    if (c.Dated)
      line = Format_Text("<p>Borehole: <i>%s</i> has %s for %s: <i>%s</i> (at %f to %f for %s)", bh_name, count_text,
                         caption, title, groups->Fields(2).AsFloat(), groups->Fields(3).AsFloat(),
                         Date_Time_Text(groups->Fields(4).AsDateTime()));
    else if (c.Interval)
      line = Format_Text("<p>Borehole: <i>%s</i> has %s for %s: <i>%s</i> (at %f to %f)", bh_name, count_text,
                         caption, title, groups->Fields(2).AsFloat(), groups->Fields(3).AsFloat());
    else
      line = Format_Text("<p>Borehole: <i>%s</i> has %s for %s: <i>%s</i> (at %f )", bh_name, count_text, caption,
                         title, groups->Fields(2).AsFloat());
    List.LstAddLn();
    // The paragraph is left open here; it is closed on its own when only reporting, or together
    // with the note on the removal.
    List.Add(line);
    if (!FixIt) {
      List.Add("</p>");
      continue;
    }
    auto members = New_Query(member_sql(*groups));
    for (size_t i = 0; i < parameters.size(); ++i)
      if (!groups->Fields(static_cast<int>(i)).IsNull())
        members->ParamByName(parameters[i]).Value = groups->Fields(static_cast<int>(i)).Value();
    members->Open();
    // The first row the query returns is kept; the others go.
    std::vector<TDbValue> surplus;
    // Starts with Next to step over the row that is kept. The query has no sort order, so which
    // row comes first is up to the database.
    for (members->Next(); !members->Eof(); members->Next()) surplus.push_back(members->Fields(0).Value());
    // The ids are collected and the query closed before deleting, so no row is removed under an
    // open cursor.
    members->Close();
    for (const TDbValue& id : surplus)
      ADOConnection1.Execute(Adjusted("DELETE FROM [" + table + "] WHERE [" + c.Key + "] = :Id"), {{"Id", id}});
    List.Add("  Duplicates removed.</p>");
  }
}

// --- Location symbols and type tables ----------------------------------------------------------

void Tdm::CheckLocationSymbol(TLst& List) {
  // A null orientation needs its own condition: NOT BETWEEN on null is neither true nor false, and
  // the row would not be selected.
  auto rows = New_Query(
      "SELECT [BhId], [Name], [SymbolTypeId], [Color], [Orientation], [NeedXYZCalc] FROM [Location] WHERE "
      "([SymbolTypeId] IS NULL) OR ([Color] IS NULL) OR NOT ([Orientation] BETWEEN 1 AND 3)OR ([Orientation] IS "
      "NULL) ORDER BY [Name]");
  rows->Open();
  for (; !rows->Eof(); rows->Next()) {
    TDbField& orientation = rows->FieldByName("Orientation");
    const bool bad_orientation =
        orientation.IsNull() || orientation.AsInteger() < 1 || orientation.AsInteger() > 3;
    // The values are tested again as read, so a row with nothing to repair is neither edited nor
    // reported.
    if (!rows->FieldByName("SymbolTypeId").IsNull() && !rows->FieldByName("Color").IsNull() && !bad_orientation)
      continue;
    rows->Edit();
    // Only what is missing is replaced; a symbol or color already stored stays as it is.
    if (rows->FieldByName("SymbolTypeId").IsNull()) rows->FieldByName("SymbolTypeId").SetValue(TDbValue::Integer(14));
    if (rows->FieldByName("Color").IsNull()) rows->FieldByName("Color").SetValue(TDbValue::Integer(0));
    if (bad_orientation) {
      orientation.SetValue(TDbValue::Integer(1));
      // Set only together with a repaired orientation. A new symbol or color leaves the flag
      // unchanged.
      rows->FieldByName("NeedXYZCalc").SetValue(TDbValue::Boolean(true));
    }
    rows->Post();
    List.AddLn("Symbol adjusted for <i>" + rows->FieldByName("Name").AsString() + "</i>");
  }
}

namespace {

// Rows of Data refer to rows of Types through the column TypeId, which has the same name in both
// tables.
struct TLayerTypeTable {
  const char* Data;
  const char* Types;
  const char* TypeId;
};

// The names are spelled out because they follow no single pattern: WellConstructionType is keyed
// by WellConstTypeId, and Lithology goes with LithType.
const TLayerTypeTable Layer_Type_Tables[] = {
    {"Aquifer", "AquiferType", "AquiferTypeId"},
    {"Bitmap", "BitmapType", "BitmapTypeId"},
    {"Lithology", "LithType", "LithTypeId"},
    {"Stratigraphy", "StratType", "StratTypeId"},
    {"WellConstruction", "WellConstructionType", "WellConstTypeId"},
};

// Values are kept as text and converted by column name in the fill step; a new numeric default
// must be a whole number, as it passes through stoll. Name stands first so that the messages about
// later columns can quote it. The GValue text is not used: a running number replaces it.
const std::pair<const char*, const char*> Type_Defaults[] = {
    {"Name", "Undefined"}, {"PatternTypeId", "1"}, {"PatternSize", "3"},  {"PatternThick", "1"},
    {"Background", "16777215"}, {"Foreground", "0"}, {"FillPercent", "100"}, {"Density", "1"},
    {"GValue", "1"},        {"ShowInLegend", "True"},
};

}  // namespace

void Tdm::CheckTypeTables(TLst& List) {
  for (const TLayerTypeTable& t : Layer_Type_Tables) {
    // Numbering starts again at 1 for each type table, since G values need to differ only within
    // one table.
    int g = 1;
    TDbQuery types(ADOConnection1);
    types.SetSQL("SELECT * FROM [" + std::string(t.Types) + "]");
    types.Open();
    // The running number passes over the G values other types already hold:
    // two types of one G value would be one unit to the models.
    std::set<double> held;
    if (types.FindField("GValue"))
      for (types.First(); !types.Eof(); types.Next())
        if (!types.FieldByName("GValue").IsNull()) held.insert(types.FieldByName("GValue").AsFloat());
    // Columns a table lacks (not every type table has every default) are skipped.
    auto fill = [&](bool inserting) {
      // An appended row is already in insert state, so it must not be put into edit and has to be
      // posted in any case. An existing row enters edit at its first null column, and complete
      // rows are not written at all.
      bool changed = inserting;
      for (const auto& [column, value] : Type_Defaults) {
        TDbField* field = types.FindField(column);
        if (!field || !field->IsNull()) continue;
        if (!changed) {
          types.Edit();
          changed = true;
        }
        std::string text = value;
        if (std::string(column) == "GValue") {
          while (held.count(g)) ++g;
          // Recording the number keeps it from being given twice. If 1, 2 and 4 are held, the
          // first blank row gets 3; the number moves on to 4, which is held, so the next blank row
          // gets 5.
          held.insert(g);
          field->SetValue(TDbValue::Integer(g));
          text = std::to_string(g++);
        } else if (std::string(column) == "ShowInLegend") {
          field->SetValue(TDbValue::Boolean(true));
        } else if (std::string(column) == "Name") {
          field->SetValue(TDbValue::Text(value));
        } else {
          field->SetValue(TDbValue::Integer(std::stoll(value)));
        }
        List.AddLn(Format_Text("   <i>%s.%s</i> set to %s for \"<i>%s</i>\"", t.Types, column, text,
                               types.FieldByName("Name").AsString()));
      }
      if (changed) types.Post();
    };
    // An empty type table receives one row of defaults, so that there is a type to assign to data
    // rows without one.
    if (types.IsEmpty()) {
      types.Append();
      fill(true);
    }
    TDbValue first;
    for (types.First(); !types.Eof(); types.Next()) {
      // Takes the id of the first type that has one, including a row appended just above. For that
      // row the second fill finds its defaults already in place.
      if (first.IsNull()) first = types.FieldByName(t.TypeId).Value();
      fill(false);
    }
    types.Close();
    // Only null type ids are replaced, all with the first type of the table. An id that is set but
    // matches no type is not touched.
    const std::int64_t n =
        ADOConnection1.Execute(Adjusted(Format_Text("UPDATE [%s] SET [%s]=:TypeId WHERE [%s] is NULL", t.Data,
                                                    t.TypeId, t.TypeId)),
                               {{"TypeId", first}});
    if (n > 0) List.AddLn(Format_Text("   <i>%d null values updated in table \"%s</i>\"", n, t.Data));
  }
}

// Leaves qProjectDesc open and standing on its first row, whether the row was there or had to be
// added. An existing description is not changed.
void Tdm::CheckDbForProjectDesc() {
  if (!qProjectDesc.Active()) qProjectDesc.Open();
  qProjectDesc.First();
  if (!qProjectDesc.IsEmpty()) return;
  qProjectDesc.Append();
  qProjectDesc.FieldByName("ProjDesc").SetValue(TDbValue::Text(""));
  qProjectDesc.Post();
  qProjectDesc.First();
}
