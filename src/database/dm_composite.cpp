// Interval compositing: one interval-value track averaged, weighted by
// thickness, over intervals that follow a stratigraphic unit, elevation
// steps, depth steps or the whole borehole, written as another track.

#include <cmath>
#include <vector>

#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/option_read_record.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/worm.h"

namespace {

struct TSample {
  double D1, D2, Value;
};

struct TCompositeInterval {
  double Top, Base;
};

// The thickness-weighted average of the samples over [top, base]. Samples
// are in depth order; the scan stops at the first that starts below the
// interval. Each sample counts with the part of it that overlaps the
// interval; false when nothing overlaps.
bool Composite_Value(const std::vector<TSample>& samples, double top, double base, double& value) {
  double svt = 0, st = 0;
  for (const TSample& s : samples) {
    if (s.D2 < top) continue;
    double t;
    if (s.D1 >= top && s.D2 <= base)
      t = s.D2 - s.D1;
    else if (s.D1 <= top && s.D2 >= base)
      t = base - top;
    else if (s.D1 < top && s.D2 > top && s.D2 <= base)
      t = s.D2 - top;
    else if (s.D1 >= top && s.D1 < base && s.D2 > base)
      t = base - s.D1;
    else if (s.D1 > base)
      break;
    else
      continue;
    svt += s.Value * t;
    st += t;
  }
  if (st <= 0) return false;
  value = svt / st;
  return true;
}

// The first grid level (origin + k * step) at which a borehole's composite
// starts, aligned against its ground elevation.
double Start_Level(double origin, double step, double ground) {
  double level = origin;
  if (ground > level) {
    while (level <= ground) level += step;
  } else if (ground < level) {
    while (level >= ground) level -= step;
    level += step;
  }
  return level;
}

// The grid level at which it ends, aligned against the elevation of its bottom.
double End_Level(double origin, double step, double bottom) {
  double level = origin;
  if (bottom >= level) {
    while (level <= bottom) level += step;
    level -= step;
  } else {
    while (level >= bottom) level -= step;
  }
  return level;
}

}  // namespace

TMessageRequest Tdm::Composite_Overwrite_Question(int OutTrack) {
  TMessageRequest question;
  question.kind = TMessageKind::Warning;
  question.title = "Overwrite?";
  question.text = "All of the data for \"" + Track_Title(dttIData, OutTrack) + "\" track will be deleted. " +
                  "Do you wish to continue?";
  question.yes_no = true;
  // A script line that runs the composite is the user's request: answered
  // by a default of No it could never fill the output track. Without a
  // script and without anyone to answer, the output track is left alone.
  question.default_answer = Zardoz_Get_Batch_Mode() ? TMessageAnswer::Yes : TMessageAnswer::No;
  return question;
}

void Tdm::IDataComposite(int InTrack, int OutTrack, int Method, const std::string& StratUnit, double Elevation,
                         double ElevIncr, double DepthIncr, int BoreOpts) {
  if (InTrack == OutTrack) {
    Zardoz_Error("Input and Output tracks are the same.  You must choose or create a separate track for the output.");
    return;
  }
  if (Method < 0 || Method > 3) {
    Zardoz_Error_Fmt("Unknown Composition method requested (%d).", Method);
    return;
  }
  // A step of zero or less would never reach the bottom of a borehole.
  if ((Method == 1 && !(ElevIncr > 0)) || (Method == 2 && !(DepthIncr > 0))) {
    Zardoz_Error("The composite interval must be greater than zero.");
    return;
  }
  std::unique_ptr<TDbQuery> unit_query;
  if (Method == 0) {
    auto unit = New_Query("SELECT [StratTypeId] FROM [StratType] WHERE [Name] = :Name");
    unit->ParamByName("Name").Value = TDbValue::Text(StratUnit);
    unit->Open();
    if (unit->IsEmpty()) {
      Zardoz_Error(Type_Not_Found_Text("stratigraphic unit", "stratigraphy types", StratUnit, {mntStrat}));
      return;
    }
    unit_query = New_Query(
        "SELECT [Depth1], [Depth2] FROM [Stratigraphy] WHERE [StratTypeId] = :StratTypeId AND [BhId] = :BhId "
        "ORDER BY 1,2");
    unit_query->ParamByName("StratTypeId").Value = TDbValue::Integer(unit->Fields(0).AsInteger());
  }

  auto reload = [this] { ReLoadTable("Interval"); };
  try {
    std::unique_ptr<TDbQuery> boreholes;
    const std::string columns = "SELECT [BhId], [Elevation], [CollarElevation], [TotalDepth] FROM [Location] ";
    switch (BoreOpts) {
      case 1:
        boreholes = New_Query(columns + "WHERE [BhId] = :BhId");
        boreholes->ParamByName("BhId").Value = TDbValue::Integer(current_log());
        break;
      case 2:
        boreholes = New_Query(columns + "WHERE [Enabled] = " + fPvrSupp->SQLBoolValue(true) + " ORDER BY [BhId]");
        break;
      case 3:
        boreholes = New_Query(columns + "ORDER BY [BhId] ");
        break;
      default:
        Zardoz_Error_Fmt("Unknown Borehole option given (%d).", BoreOpts);
        reload();
        return;
    }
    ADOConnection1.Execute(Adjusted("DELETE FROM [Interval] WHERE [IntervalTypeId] = :TypeId"),
                           {{"TypeId", TDbValue::Integer(OutTrack)}});
    auto input = New_Query(
        "SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE [IntervalTypeId] = :TypeId AND [BhId] = :BhId "
        "ORDER BY 1,2");
    input->ParamByName("TypeId").Value = TDbValue::Integer(InTrack);
    const std::string insert = Adjusted(
        "INSERT INTO [Interval] ([BhId], [IntervalTypeId], [Depth1], [Depth2], [Value]) "
        "VALUES( :BhId, :TypeId, :Depth1, :Depth2, :Value )");

    boreholes->Open();
    for (; !boreholes->Eof(); boreholes->Next()) {
      const int bh = static_cast<int>(boreholes->FieldByName("BhId").AsInteger());
      input->Close();
      input->ParamByName("BhId").Value = TDbValue::Integer(bh);
      input->Open();
      std::vector<TSample> samples;
      for (; !input->Eof(); input->Next()) {
        // A sample without both depths has no thickness to weigh.
        if (input->Fields(0).IsNull() || input->Fields(1).IsNull() || input->Fields(2).IsNull()) continue;
        samples.push_back({input->Fields(0).AsFloat(), input->Fields(1).AsFloat(), input->Fields(2).AsFloat()});
      }
      if (samples.empty()) continue;

      const double total_depth = boreholes->FieldByName("TotalDepth").AsFloat();
      std::vector<TCompositeInterval> intervals;
      switch (Method) {
        case 0:
          unit_query->Close();
          unit_query->ParamByName("BhId").Value = TDbValue::Integer(bh);
          unit_query->Open();
          for (; !unit_query->Eof(); unit_query->Next())
            intervals.push_back({unit_query->Fields(0).IsNull() ? 0.0 : unit_query->Fields(0).AsFloat(),
                                 unit_query->Fields(1).IsNull() ? total_depth : unit_query->Fields(1).AsFloat()});
          break;
        case 1: {
          // Levels are absolute; the path is at the origin with elevation 0
          // at depth 0, so a level is found on it relative to the ground.
          const double ground = boreholes->FieldByName("Elevation").AsFloat();
          const double start = Start_Level(Elevation, ElevIncr, ground);
          auto worm = MakeAWorm(bh, total_depth, 0, 0, -1);
          const double bottom = ground + worm->Depth_To_Elevation(total_depth);
          const double end = End_Level(Elevation, ElevIncr, bottom);
          const auto n = static_cast<long>(std::nearbyint(std::fabs(start - end) / ElevIncr));
          for (long k = 0; k < n; ++k)
            intervals.push_back({worm->Elevation_To_Depth(start - k * ElevIncr - ground),
                                 worm->Elevation_To_Depth(start - (k + 1) * ElevIncr - ground)});
          break;
        }
        case 2: {
          const auto n = static_cast<long>(std::ceil(total_depth / DepthIncr));
          for (long k = 0; k < n; ++k) intervals.push_back({k * DepthIncr, (k + 1) * DepthIncr});
          break;
        }
        default:
          intervals.push_back({0, total_depth});
          break;
      }
      for (const TCompositeInterval& interval : intervals) {
        double value = 0;
        if (!Composite_Value(samples, interval.Top, interval.Base, value)) continue;
        ADOConnection1.Execute(insert, {{"BhId", TDbValue::Integer(bh)},
                                        {"TypeId", TDbValue::Integer(OutTrack)},
                                        {"Depth1", TDbValue::Real(interval.Top)},
                                        {"Depth2", TDbValue::Real(interval.Base)},
                                        {"Value", TDbValue::Real(value)}});
      }
    }
  } catch (...) {
    reload();
    throw;
  }
  reload();
}
