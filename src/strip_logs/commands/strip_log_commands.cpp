#include "strip_logs/commands/strip_log_commands.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/composite_options.h"
#include "core/loop_progress.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/plot_document_output.h"
#include "maps/mask_object.h"
#include "plot2d/s2d_object.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/commands/strip_log_design_reader.h"

namespace strip_log_commands {

// The map border frames what the map holds; a map of logs that drew
// nothing (vertical boreholes in plan, say) has nothing to frame, and the
// border would refuse it and stop the command.
void Border(S2D_Object& doc, const std::string& layer) {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  doc.GetExtents(x_min, y_min, x_max, y_max);
  if (doc.Count() == 0 || !(x_max > x_min) || !(y_max > y_min)) {
    Zardoz_Show_Line("The map holds no log to frame; no border is drawn.");
    return;
  }
  if (const auto border = Read_Map_Border()) doc.save_perimeter_annotation(layer, *border);
}

void Project_Dimensions(S2D_Object& doc) {
  doc.save_project_dimensions(Outfo->X_Min, Outfo->X_Max, Outfo->Y_Min, Outfo->Y_Max, Outfo->Z_Min, Outfo->Z_Max);
}

TCommandResult Striplog_2D(TCommandContext& context) {
  const std::optional<std::string> name = Single_Borehole_Name(context);
  if (!name) return TCommandResult::Failed();
  Zardoz_Show_Line("Plotting Striplog for " + *name + " ...");
  TStriplog_2D engine;
  if (!engine.Process(*name)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   "2D-Striplog",
                                                   GetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", 1.0)));
  return result;
}

TCommandResult Log_Map(TCommandContext& context, bool plan) {
  TLogMap engine;
  const bool done = plan ? engine.Create_logplan() : engine.Create_logmap();
  if (!done || !engine.S2D) return TCommandResult::Failed();
  (void)context;
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   plan ? "Striplog Plan Map" : "Striplog Map", 1));
  return result;
}

}  // namespace strip_log_commands

bool TStriplog_2D::Process(const std::string& name) {
  S2D = std::make_unique<S2D_Object>(scSection, true, "");
  strip_log_commands::Project_Dimensions(*S2D);
  // A borehole the renderer had to skip (a total depth of 0, units it
  // cannot convert) leaves the document empty: that is no strip log, and
  // showing or saving it would replace an earlier log with a blank page.
  const bool unwind = GetVarBool("LOG2D", "UNWIND", false);
  const double exaggeration = GetVarFloat("PROFILE_OPTIONS", "VERTICAL_EXAGGERATION", 1.0);
  if (!Draw_Single_Strip_Log(*S2D, Read_Strip_Log_Design(), name, unwind, exaggeration) || S2D->Count() == 0) {
    S2D.reset();
    return false;
  }
  return true;
}

TLogMap::TLogMap() {
  x_scale = GetVarFloat("LOGMAP", "X_SCALE", 1.0);
  y_scale = GetVarFloat("LOGMAP", "Y_SCALE", 1.0);
  offset = GetVarFloat("LOGMAP", "OFFSET", 0.0);
  plot_leaders = GetVarBool("LOGMAP", "PLOT_LEADERS", false);
  leader_ltype = GetVarLineType("LOGMAP", "LEADER_LTYPE");
  auto_offset = GetVarBool("LOGMAP", "AUTO_OFFSET", false);
  include_border = GetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  omit_verticals = GetVarBool("LOGPLAN", "OMIT_VERTICALS", false);
  design = Read_Strip_Log_Design();
}

bool TLogMap::Create_logmap() {
  const double S = Outfo->Project_Size(Size_2D);
  offset = offset * 0.01 * S;
  std::unique_ptr<TClientDataSet> rows = dm->BoreHoleData(true, "", "");
  std::unique_ptr<Mask_Object_Type> masks;
  if (auto_offset) {
    masks = std::make_unique<Mask_Object_Type>();
    masks->radius_increment = 0.01 * S;
    for (rows->First(); !rows->Eof(); rows->Next()) {
      const double x = rows->FieldByName("ProjectX").AsFloat(), y = rows->FieldByName("ProjectY").AsFloat();
      Rectangle_Type r{};
      r.X_Min = x - 0.005 * S;
      r.X_Max = x + 0.005 * S;
      r.Y_Min = y - 0.005 * S;
      r.Y_Max = y + 0.005 * S;
      masks->Add_Mask(r);
    }
  }
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  strip_log_commands::Project_Dimensions(*S2D);
  // Scale divisors of zero would send every vertex to infinity.
  const double xs = x_scale != 0 ? x_scale : 1, ys = y_scale != 0 ? y_scale : 1;
  const int total = rows->RecordCount();
  // After each borehole the gauge moves on, and a Cancel ends the map with
  // no document.
  TZardozLoopProgress progress(0, total);
  int done = 0;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    if (done > 0 && !progress.Step(done)) {
      S2D.reset();  // a map of some boreholes would pass for all of them
      return false;
    }
    ++done;
    const std::string name = rows->FieldByName("Name").AsString();
    const double X = rows->FieldByName("ProjectX").AsFloat(), Y = rows->FieldByName("ProjectY").AsFloat();
    Zardoz_Show_Line("Processing " + name + " ...");
    S2D_Object log(scSection, true, "logmap");
    std::unique_ptr<TClientDataSet> one = dm->BoreHoleData(false, "", name);
    borehole_object_2d logs;
    logs.Location = one.get();
    if (!logs.Initialize(design, true, true)) return false;
    logs.exaggeration = 1;
    logs.plot_logs(log, 1, name, 0, 0, 1, 0, false, "");
    if (log.Count() == 0) continue;
    log.Rescale(0, 0, 1 / xs, 1 / ys);
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    log.GetExtents(x_min, y_min, x_max, y_max);
    const double w = x_max - x_min, h = y_max - y_min;
    // A log with no width or no height (a hole of no depth, a design whose
    // columns draw nothing across) cannot be fitted onto its place: the map
    // goes on without it.
    if (!(w > 0) || !(h > 0)) {
      Zardoz_Warning("The strip log of " + name + " has no " + (w > 0 ? "height" : "width") +
                     " and is left off the log map.");
      continue;
    }
    Rectangle_Type place{};
    place.X_Min = X - w / 2;
    place.X_Max = X + w / 2;
    place.Y_Min = Y - offset - h;
    place.Y_Max = Y - offset;
    if (masks && !masks->Find_Position(X, Y, place)) {
      S2D->Close(true, false, 1);
      S2D.reset();
      return false;
    }
    log.Rescale(place);
    S2D->Append(log);
    if (plot_leaders) {
      const double cx = (place.X_Min + place.X_Max) / 2, cy = (place.Y_Min + place.Y_Max) / 2;
      const xy_type candidates[8] = {{place.X_Min, place.Y_Min}, {place.X_Min, cy},           {place.X_Min, place.Y_Max},
                                     {cx, place.Y_Max},          {place.X_Max, place.Y_Max}, {place.X_Max, cy},
                                     {place.X_Max, place.Y_Min}, {cx, place.Y_Min}};
      int best = 0;
      double best_distance = 1E300;
      for (int k = 0; k < 8; ++k) {
        const double d = std::hypot(candidates[k].x - X, candidates[k].y - Y);
        if (d < best_distance) {
          best_distance = d;
          best = k;
        }
      }
      S2D->Save_Line(S2D->Layer_Number("LogMap"), leader_ltype, X, Y, candidates[best].x, candidates[best].y, true);
    }
  }
  if (!progress.Step(done)) {
    S2D.reset();
    return false;
  }
  if (include_border) strip_log_commands::Border(*S2D, "LogMap");
  return true;
}

bool TLogMap::Create_logplan() {
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  strip_log_commands::Project_Dimensions(*S2D);
  std::unique_ptr<TClientDataSet> rows = dm->BoreHoleData(true, "", "");
  const int total = rows->RecordCount();
  // After each borehole the gauge moves on, and a Cancel ends the map with
  // no document.
  TZardozLoopProgress progress(0, total);
  int done = 0;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    if (done > 0 && !progress.Step(done)) {
      S2D.reset();  // a map of some boreholes would pass for all of them
      return false;
    }
    ++done;
    const std::string name = rows->FieldByName("Name").AsString();
    if (omit_verticals && rows->FieldByName("Orientation").AsInteger() == 1) continue;
    Zardoz_Show_Line("Processing " + name + " ...");
    std::unique_ptr<TClientDataSet> one = dm->BoreHoleData(false, "", name);
    borehole_object_2d logs;
    logs.Location = one.get();
    if (!logs.Initialize(design, true, false)) {
      S2D.reset();
      return false;
    }
    logs.exaggeration = 1;
    logs.plot_logs(*S2D, 4, name, 0, 0, 1, 0, false, "");
  }
  if (!progress.Step(done)) {
    S2D.reset();
    return false;
  }
  if (include_border) strip_log_commands::Border(*S2D, "LogPlan");
  return true;
}

void Register_Strip_Log_Commands() {
  Register_Command(striplog_2d_command, &strip_log_commands::Striplog_2D);
  Register_Command(logmap_command, [](TCommandContext& c) { return strip_log_commands::Log_Map(c, false); });
  Register_Command(logplan_command, [](TCommandContext& c) { return strip_log_commands::Log_Map(c, true); });
}
