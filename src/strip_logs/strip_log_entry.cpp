// The two short ways into the renderer: one borehole's log, and the logs of
// the boreholes of a section placed at their stations along it.

#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "plot2d/s2d_object.h"
#include "strip_logs/borehole_object_2d.h"

// Each call opens a borehole dataset through dm, hands it to a borehole_object_2d as Location,
// initializes that object, sets the remaining options and returns what plot_logs reports. Location
// gets a raw pointer, so the dataset is declared before the renderer and outlives it.
bool Draw_Single_Strip_Log(S2D_Object& doc, const TStrip_Log_Design& design, const std::string& borehole_name,
                           bool unwind, double exaggeration) {
  std::unique_ptr<TClientDataSet> rows = dm->BoreHoleData(false, "", borehole_name);
  borehole_object_2d logs;
  logs.Location = rows.get();
  logs.Initialize(design, true, unwind);
  logs.exaggeration = exaggeration;
  return logs.plot_logs(doc, 1, borehole_name, 0, 0, 1, 0, false, "");
}

bool Draw_Section_Strip_Logs(S2D_Object& doc, const TStrip_Log_Design& design, const std::vector<std::int32_t>& bh_ids,
                             const std::vector<double>& stations, double section_length, double exaggeration,
                             TLog_Girth& girth) {
  if (bh_ids.size() != stations.size()) {
    Zardoz_Error("Every borehole of a section needs its station along the section.");
    return false;
  }
  std::unique_ptr<TClientDataSet> rows = dm->BoreHoleData(false, "", "");
  for (std::size_t k = 0; k < bh_ids.size(); ++k) {
    if (!rows->Locate("BhId", {TDbValue::Integer(bh_ids[k])})) continue;
    rows->Edit();
    // The station becomes x and y is 0: stations 0 and 250 put two holes at (0, 0) and (250, 0).
    // Stations must therefore share the origin and unit of section_length.
    rows->FieldByName("ProjectX").SetAsFloat(stations[k]);
    rows->FieldByName("ProjectY").SetAsFloat(0);
    rows->Post();
  }
  borehole_object_2d logs;
  logs.Location = rows.get();
  logs.Initialize(design, false, false);
  logs.force_vertical = true;
  logs.exaggeration = exaggeration;
  logs.Picked = bh_ids;
  const bool done = logs.plot_logs(doc, 3, "", 0, 0, section_length, 0, false, "");
  // Copied even when plot_logs returns false; the size mismatch above leaves the caller's value
  // untouched.
  girth = logs.Log_Girth;
  return done;
}
