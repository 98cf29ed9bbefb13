#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"

class S2D_Object;
class TClientDataSet;

// What the section and profile engines use of the 2D strip-log renderer,
// which the strip-log module installs. Until it is installed every request
// for logs says plainly that strip logs are not available yet, and the
// section is drawn without them.
class IStrip_Log_Renderer_2D {
 public:
  virtual ~IStrip_Log_Renderer_2D() = default;
  // The boreholes to draw (ProjectX, ProjectY, ProjectZ already placed by
  // the caller); not owned.
  TClientDataSet* Location = nullptr;
  // Stratigraphy picks for hung log sections; not owned, may stay empty.
  TClientDataSet* Strat_data = nullptr;
  bool force_vertical = false;
  double exaggeration = 1;
  // Multiplies every size of the design (given in percent of the project's
  // 3D size) when Initialize reads it: a section shrinks logs that would
  // otherwise crowd out its panels.
  double size_factor = 1;
  // No text of the logs smaller than this, in plot units (0: the design's).
  double minimum_text_size = 0;
  // Boreholes whose columns hang on the near side of their axis (toward the
  // line's start), so that a log at the line's end stays within it.
  std::vector<std::int32_t> inward;
  // Columns without rows for a borehole are left out of its log, whatever
  // the design says.
  bool omit_empty_columns = false;
  // The columns that write text (the depth bar's labels among them) are
  // left out: logs too crowded for their text to be read show their
  // columns and names only, the section's elevation axes their depths.
  bool omit_text_columns = false;
  // The reach of the drawn log columns left and right of their axes.
  TLog_Girth Log_Girth{};
  // The smallest and largest plot x the drawn columns reach.
  TLog_Girth Log_Extent{};
  // Reads the strip-log design; false when it cannot be used.
  virtual bool Initialize(bool single_log, bool unwind) = 0;
  // Mode 3: the logs of Location at their ProjectX, ProjectY along the line
  // from (x1, y1) to (x2, y2).
  virtual bool plot_logs(S2D_Object& document, std::int32_t mode, const std::string& log_file, double x1, double y1,
                         double x2, double y2, bool vertical_clip, const std::string& log_info_file,
                         double vertical_exaggeration, const std::string& borehole_name) = 0;
};

using TStrip_Log_Renderer_Maker = std::unique_ptr<IStrip_Log_Renderer_2D> (*)();
void Set_Strip_Log_Renderer_2D_Maker(TStrip_Log_Renderer_Maker maker);
// A new renderer, or none after a run-log line saying that strip logs are
// not available yet.
std::unique_ptr<IStrip_Log_Renderer_2D> Make_Strip_Log_Renderer_2D();
