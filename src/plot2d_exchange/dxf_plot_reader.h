#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "plot2d_exchange/plot_exchange_options.h"

class S2D_Object;
class TDxfEntityReader;
struct TDxfEntity;
struct TDxfGroup;

// Reads the ENTITIES section of an ASCII DXF file into a new 2D plot: lines,
// old and lightweight polylines, arcs, circles, single- and multi-line text
// and solids become plot items; DXF layers may become plot layers and DXF
// colour numbers become colours. Header, tables and blocks are not read.
// The file is read by the program's one DXF reader (core/dxf_reader.h),
// which the 3D viewer's scene import shares; this class decides what each
// entity becomes in a plot.
namespace plot_dxf {

// The colour of a DXF colour number (a value text); numbers without a
// colour of their own, and texts that are no whole number, give the default.
TColor Map_ACI_Color(const std::string& value, TColor default_color);

class TDxf_Reader {
 public:
  explicit TDxf_Reader(const TDxfImportOptions& options = {});
  ~TDxf_Reader();
  TDxf_Reader(const TDxf_Reader&) = delete;
  TDxf_Reader& operator=(const TDxf_Reader&) = delete;

  bool DXFLayers = false;
  TColor DefaultColor = 0;
  bool UseOneColor = false;
  TColor OneColor = 0;
  bool show_warnings = true;
  // Pixels per inch of the screen, for widths given in drawing units.
  double Screen_Pixels_Per_Inch = 96;
  // Asked for an entity kind the reader does not know while warnings are
  // on; without it the warning goes to the run log and reading goes on.
  std::function<TUnknownEntityAnswer(const std::string& message)> OnUnknownEntity;

  // False (after its error) when the file cannot be read.
  bool Open_DXF(const std::string& name);
  // Builds the plot into S2D; what was built stays there after a failure.
  // False, with its reason reported, when the import was aborted (an
  // unreadable number or group code, the user's Abort, a cancel), when the
  // file is cut short inside its entities, and when it gives nothing to draw:
  // a damaged or empty file is never taken for a finished plot.
  bool Process_DXF();
  void Close_DXF();
  std::int64_t AddLayer(const std::string& name);

  // The plot built, handed to the caller.
  std::unique_ptr<S2D_Object> S2D;
  // Entities of kinds a plot does not take (points, block references,
  // hatches ...), by kind in upper case: passed over, counted, and named in
  // the run log when the import ends.
  std::map<std::string, std::int64_t> Skipped_Entities;
  bool Aborted() const { return m_abort; }

 private:
  enum class TFailure { None, EmptyFile, Real, Integer, Other };

  double Get_Real(const TDxfGroup& group);
  std::int32_t Get_Integer(const TDxfGroup& group);
  TColor Get_Color(const TDxfGroup& group);
  std::int32_t pen_width(double w, bool capped) const;
  void read_line(const TDxfEntity& entity);
  void read_polyline(const TDxfEntity& entity);
  void read_vertex(const TDxfEntity& entity);
  void read_seqend();
  void read_lwpolyline(const TDxfEntity& entity);
  void read_circle(const TDxfEntity& entity);
  void read_arc(const TDxfEntity& entity);
  void read_text(const TDxfEntity& entity);
  void read_mtext(const TDxfEntity& entity);
  void read_solid(const TDxfEntity& entity);
  void unknown_entity(const TDxfEntity& entity);
  void report_skipped_entities() const;
  void write_polyline(std::vector<xy_type> points, bool closed, TColor colour, std::int32_t width,
                      std::int64_t layer, double z);
  void write_circle(double x, double y, double radius, TColor colour, std::int64_t layer);

  std::string src_name;
  std::unique_ptr<TDxfEntityReader> m_reader;
  bool m_abort = false;
  TFailure m_failure = TFailure::None;
  // The line and value of the group that stopped the import.
  std::size_t m_failed_line = 0;
  std::string m_failed_value;
  bool PCircle = false;
  std::vector<std::string> LayerList;
  std::vector<std::int64_t> LayerNums;

  // The open old-style polyline.
  bool pline_open = false;
  bool pline_closed = false;
  bool pline_first_pending = false;
  xy_type pline_first{};
  double pline_width = 0;
  TColor pline_color = 0;
  std::int64_t pline_layer = 0;
  std::vector<xy_type> pline_points;
};

}  // namespace plot_dxf
