/*
 * Draws vertical pages along the straight line P1-P2, either one page or a series of parallel
 * ones, stacked together or closed as separate documents. Process checks the line and calls
 * Single_Page, directly or through Multiple_Pages, which moves P1 and P2 for each page.
 * Single_Page needs a fresh S2D; it sends the command to its drawing method and then adds the
 * profile ends, strip map and index map. The methods share the traverse, the page and Options, and
 * small guard objects put back labels and the option title and remove the log-position file on
 * early returns too.
 */
#include "model_building/profile_engines/profile_engine.h"

#include <cmath>
#include <filesystem>

#include "core/composite_options.h"
#include "core/file_utilities.h"
#include "core/plane_geometry.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/outfo.h"
#include "maps/contour_confirmation.h"
#include "model_building/profile_engines/profile_index_map.h"
#include "model_building/profile_engines/strip_map.h"
#include "model_building/section_engines/section_index_map.h"
#include "model_building/sections/surface_profile.h"
#include "model_building/sections/well_pick.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"

namespace profile_engine_detail {

constexpr double pi = 3.14159265358979323846;

double distance_between(const xy_type& a, const xy_type& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Clips the traverse to a rectangle; false when nothing of it lies inside.
bool clip_to(const xy_type& a, const xy_type& b, double x_min, double y_min, double x_max, double y_max, xy_type& ca,
             xy_type& cb) {
  bool visible = false, clipped = false;
  // The outputs start as the unclipped ends, so they hold defined values whatever the clipping
  // call writes.
  ca = a;
  cb = b;
  Clip_Segment_To_Rect(a.x, a.y, b.x, b.y, x_min, y_min, x_max, y_max, ca.x, ca.y, cb.x, cb.y, visible, clipped);
  return visible;
}

// The series titles its pages one by one; the options are as the command
// gave them again when the series is done, whatever way it ends.
class TSaved_Title {
 public:
  // Holds a reference to the live title beside the copy of its text, so the string passed in must
  // outlive this object.
  explicit TSaved_Title(std::string& title) : title_(title), value_(title) {}
  ~TSaved_Title() { title_ = value_; }
  TSaved_Title(const TSaved_Title&) = delete;
  TSaved_Title& operator=(const TSaved_Title&) = delete;

 private:
  std::string& title_;
  std::string value_;
};

// Pages of a series saved apart need names of their own: in batch mode the
// output name with the profile label before its extension.
std::string separate_page_name(const std::string& output_2d, const std::string& label) {
  // Outside batch mode the pages share one name. In batch mode output "out/line.ext" with label
  // "A3" becomes "out/line_A3.ext", in the same folder.
  if (!(DNA && DNA->Batch_Mode())) return "PROFILE";
  const std::filesystem::path output = output_2d;
  std::filesystem::path named = output;
  named.replace_filename(output.stem().string() + "_" + label + output.extension().string());
  return named.string();
}

// The log-position file lives from the hanging of the logs to the end of
// its page, however the page ends.
class TPage_Log_File {
 public:
  // Clearing the flag matters as much as the new name: Hang_Logs returns at once while it is set,
  // so a later page of a series would get no logs.
  TPage_Log_File(std::string& name, bool& hung) : name_(name), hung_(hung) {
    name_ = Make_Temp_File_Name("LogInfo");
    hung_ = false;
  }
  ~TPage_Log_File() {
    // The error_code form of remove does not throw, which a destructor must not do, and a page
    // without logs may have left no file to remove.
    std::error_code ignored;
    if (!name_.empty()) std::filesystem::remove(name_, ignored);
    name_.clear();
    hung_ = false;
  }
  // A copy would remove the file at its own end, while the page of the first object still needs
  // it.
  TPage_Log_File(const TPage_Log_File&) = delete;
  TPage_Log_File& operator=(const TPage_Log_File&) = delete;

 private:
  std::string& name_;
  bool& hung_;
};

}  // namespace profile_engine_detail

TMake_Profile_Object::TMake_Profile_Object(const TGridding_Options& gridding,
                                           const TBlock_Modeling_Options& block_modeling,
                                           const TDiagram_Options& options, const TProfile_Options& profile)
    : TMake_Section_Object(gridding, block_modeling, options), Profile(profile) {
  // The title and the two series switches are taken over once, here; a later change to
  // Profile.series.multiple or Profile.series.separate has no effect on the engine.
  Title = Options.section.annotation.TITLE;
  Multiple_Diagrams = Profile.series.multiple;
  Separate_Diagrams = Profile.series.separate;
}

TMake_Profile_Object::~TMake_Profile_Object() = default;

std::vector<xy_type> TMake_Profile_Object::Traverse() const { return {P1, P2}; }

void TMake_Profile_Object::Annotation_Range(double& bottom, double& top) { Profile_Options_Range(bottom, top); }

// Gives the extent and interval of the horizontal reference lines over the full profile length;
// the three arguments are not used. Method 2 takes the manual elevations, method 0 the project's
// range and other methods the page's own range, and an active snip replaces whichever was chosen.
TMake_Section_Object::TReference_Line_Layout TMake_Profile_Object::Reference_Line_Layout(bool, bool, double) {
  TReference_Line_Layout layout;
  layout.x_from = 0;
  layout.x_to = profile_engine_detail::distance_between(P1, P2);
  const TSection_Options& o = Options.section;
  const int method = o.dimension_method;
  if (method == 2) {
    // The manual range as it stands; an upside-down one draws nothing.
    layout.lo = o.minimum_elevation;
    layout.hi = o.maximum_elevation;
  } else {
    double range_lo = Outfo->Z_Min, range_hi = Outfo->Z_Max;
    // Header extents with the top below the bottom are passed over, and the project range stands.
    if (method != 0 && S2D->Header().y_max >= S2D->Header().y_min) {
      range_lo = S2D->Header().y_min;
      range_hi = S2D->Header().y_max;
    }
    if (Horizontal_Reference_Lines_Automatic) {
      double interval = 0, major = 0;
      Nice_Contour_Interval(6, interval, major, range_lo, range_hi);
      // Stored in the member, because the snapping below and the returned layout both read the
      // interval from there.
      Horizontal_Reference_Lines_Interval = interval;
    }
    layout.lo = range_lo;
    layout.hi = range_hi;
    const double interval = Horizontal_Reference_Lines_Interval;
    if (interval > 0) {
      // An end that snapping puts outside the range moves one step inward: for a range of 12 to 47
      // and interval 10, ends at 10 and 50 become 20 and 40.
      Snap_Range_To_Step(layout.lo, layout.hi, interval);
      if (layout.lo < range_lo) layout.lo += interval;
      if (layout.hi > range_hi) layout.hi -= interval;
    }
  }
  // The snip elevations are used as given, without snapping to the interval.
  if (Options.snip.active) {
    layout.hi = Options.snip.top_elevation;
    layout.lo = Options.snip.base_elevation;
  }
  layout.interval = Horizontal_Reference_Lines_Interval;
  return layout;
}

// Maps a profile command to the section command that draws the same content. The result -1 stands
// both for profiles drawn by this class's own methods and for numbers that are no profile at all;
// Is_Profile_Command tells the two apart.
int TMake_Profile_Object::Section_Builder_Of(TOvCommandType profile_command) {
  switch (static_cast<int>(profile_command)) {
    case 23: return 24;
    case 78: return 79;
    case 167: return 168;
    case 353: return 355;
    case 413: return 414;
    case 485: return 487;
    case 694: return 695;
    case 725: return 726;
    default: return -1;
  }
}

bool TMake_Profile_Object::Is_Profile_Command(TOvCommandType command) {
  const int n = static_cast<int>(command);
  return Section_Builder_Of(command) > 0 || n == 303 || n == 650 || n == 108 || n == 304 || n == 433;
}

// Moves both ends by the same vector, so the new line is parallel and equally long. The direction
// counts from the line's own bearing: for (0,0) to (0,100), direction 90 and d 50 give (50,0) to
// (50,100).
void TMake_Profile_Object::Offset_Traverse(const xy_type& p1, const xy_type& p2, double direction, double d,
                                           xy_type& q1, xy_type& q2) {
  // Bearings clockwise from north, as the option form shows them.
  const double bearing = (std::atan2(p2.x - p1.x, p2.y - p1.y) * 180 / profile_engine_detail::pi + direction) *
                         profile_engine_detail::pi / 180;
  // Sine goes with x and cosine with y because the bearing is measured from north, not from the x
  // axis.
  const double dx = d * std::sin(bearing), dy = d * std::cos(bearing);
  q1 = {p1.x + dx, p1.y + dy};
  q2 = {p2.x + dx, p2.y + dy};
}

bool TMake_Profile_Object::Process(TOvCommandType command) {
  Zardoz_Show_Line("Creating profile ...");
  if (!Is_Profile_Command(command)) return false;
  // Working copies: a series moves P1 and P2, while Profile keeps the ends as the command gave
  // them.
  P1 = Profile.p1;
  P2 = Profile.p2;
  // A traverse of no length is what a project has before its profile line
  // is set: said at once, before any model is built for a page that cannot
  // be drawn.
  if (profile_engine_detail::distance_between(P1, P2) < 1E-7) {
    Zardoz_Error("The profile line has no length: its start and end points are both at X " + Real_To_Text(2, P1.x) +
                 ", Y " + Real_To_Text(2, P1.y) +
                 ". Set the profile's start and end points, or pick the line on the location map.");
    return false;
  }
  bool drawn = false;
  if (Multiple_Diagrams) {
    drawn = Multiple_Pages(command);
  } else {
    // A single profile wholly outside the project has nothing to show; in
    // a series such a page is only passed over.
    xy_type c1, c2;
    if (!profile_engine_detail::clip_to(P1, P2, Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max, c1, c2)) {
      Zardoz_Error("The profile line lies outside the project area: nothing drawn.");
      return false;
    }
    S2D = std::make_unique<S2D_Object>(scSection, true, "PROFILE");
    drawn = Single_Page(command, Options.section.left_label, Options.section.right_label);
  }
  // A half-drawn page must not stay, since run_profile takes a non-empty S2D as a page to output.
  if (!drawn) S2D.reset();
  return drawn;
}

// Draws one page into the S2D the caller has made, along the present P1-P2. On false that page may
// be partly drawn, and both callers discard it.
bool TMake_Profile_Object::Single_Page(TOvCommandType command, const std::string& left, const std::string& right) {
  using profile_engine_detail::clip_to;
  xy_type c1, c2;
  // Only the test counts here. The clipped ends are dropped and the page keeps the whole traverse,
  // so its distances still run from P1.
  if (!clip_to(P1, P2, Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max, c1, c2)) {
    Zardoz_Show_Line("The profile lies outside the project area: nothing drawn.");
    return false;
  }
  // The section builders annotate the ends from the section options: the
  // page's own labels stand there while it is drawn.
  struct TPage_Labels {
    TSection_Options& options;
    const std::string left, right;
    ~TPage_Labels() {
      options.left_label = left;
      options.right_label = right;
    }
  } keep_labels{Options.section, Options.section.left_label, Options.section.right_label};
  // Has to come after keep_labels, which has copied the former labels by now and writes them back
  // on each return.
  Options.section.left_label = left;
  Options.section.right_label = right;
  // Stays in scope to the end of the method, because the strip map below reads the file that this
  // object's destructor removes.
  profile_engine_detail::TPage_Log_File log_file(Log_Info_File, logs_hung);
  current_command = command;
  // Collar_Distance_Ticks raises this value for its own page; without the reset the raise would
  // carry over to the next page of a series.
  Annotation_Top_Raise = 0;
  bool drawn = false;
  // The builder is -1 for the commands tested by number below. A command that meets no branch
  // leaves drawn false.
  const int builder = Section_Builder_Of(command);
  if (static_cast<int>(command) == 303)
    drawn = Grid_Profile();
  else if (static_cast<int>(command) == 108)
    drawn = Dip_Profile();
  else if (static_cast<int>(command) == 304)
    drawn = Grid_Profiles();
  else if (static_cast<int>(command) == 433)
    drawn = Log_Profile();
  else if (static_cast<int>(command) == 650)
    drawn = Block_Model_Profile();
  else if (builder > 0)
    drawn = Run_Builder(static_cast<TOvCommandType>(builder));
  if (!drawn) return false;
  S2D->save_profile_ends(P1, P2);
  // The strip map shows the corridor the hung logs came from, so it needs
  // their log-position file.
  if (logs_hung && Profile.plot_strip_map) {
    Strip_Map_Object strip(Profile.strip_map);
    // A strip map that fails makes the whole page count as not drawn.
    if (!strip.Process(*S2D, Log_Info_File, P1, P2)) return false;
  }
  if (Include_Index_Map && Append_Index_Map) {
    Profile_Map_Object map(Options, Profile);
    map.auto_offset = false;
    // The ends and labels of this page, not those in Profile, because the pages of a series each
    // have their own.
    map.p1 = P1;
    map.p2 = P2;
    map.left_title = left;
    map.right_title = right;
    map.Process();
    // The map goes beside what the page really holds, whatever extents its
    // header was last given.
    S2D->Update_Header();
    Append_Map_Object append(Options.section);
    if (!append.Process(S2D.get(), map.S2D.get())) return false;
  }
  return true;
}

bool TMake_Profile_Object::Grid_Profile() {
  const TSurface_Profile_Options& g = Profile.grid;
  std::string name = g.grid_name;
  std::error_code error;
  // With an error_code a path that cannot be examined counts as no file instead of throwing.
  if (name.empty() || !std::filesystem::is_regular_file(name, error)) {
    Zardoz_Error("Grid (" + name + ") file does not exist.");
    return false;
  }
  TGrd grid;
  if (!grid.Load(name, "")) return false;
  start_profile_or_section(*S2D);
  const double L = profile_engine_detail::distance_between(P1, P2);
  xy_type c1, c2;
  // A traverse that misses the grid draws no line; the page still shows
  // where the profile runs.
  if (profile_engine_detail::clip_to(P1, P2, grid.X_Min, grid.Y_Min, grid.X_Max, grid.Y_Max, c1, c2)) {
    TSurface_Profile line;
    // The line is drawn between the clipped ends but placed at its distance from P1: with P1 at
    // (0,0), P2 at (100,0) and a grid beginning at x 30, it starts at 30 on the page.
    if (!line.Add(*S2D, name, g.line_style, g.smoothing, g.add_labels, g.label_caption, g.label_color, g.label_size,
                  g.label_spacing, g.label_opaque, g.label_background, g.add_symbols, g.symbol_type, g.sym,
                  g.symbol_size, g.symbol_spacing, c1.x, c1.y, c2.x, c2.y,
                  profile_engine_detail::distance_between(P1, c1), false, 0))
      return false;
  } else {
    Zardoz_Show_Line("The profile misses the grid (" + name + "): no surface line.");
  }
  // One panel covers the full traverse and the project's elevations, even where the grid reaches
  // only part of the way.
  panels = {{0, Outfo->Z_Min, L, Outfo->Z_Max, P1.x, P1.y, P2.x, P2.y}};
  final_distance = L;
  return Close_Section("");
}

bool TMake_Profile_Object::Block_Model_Profile() {
  // One model serves every profile of a series.
  if (!asolid) {
    Solid_Name = Profile.solid_model;
    asolid = std::make_unique<TSolid>();
    if (!asolid->Load_Model(Solid_Name, false)) {
      Zardoz_Error("The block model (" + Solid_Name + ") could not be loaded.");
      // Dropping the failed model makes the next page try the load again instead of slicing an
      // empty one.
      asolid.reset();
      return false;
    }
  }
  asolid->get_g_range(g_min, g_max);
  // Asked before start_profile_or_section, so that a refusal leaves the page untouched.
  if (!Confirm_Contour_Settings(true, g_min, g_max, Options.contours)) return false;
  Zardoz_Show_Line("Creating profile from solid model (" + Solid_Name + ") ...");
  start_profile_or_section(*S2D);
  const TSolid& model = *asolid;
  xy_type c1, c2;
  // The last node lies one spacing short of nodes times spacing: 11 nodes 10 apart from 0 end at
  // 100.
  const double x_max = model.x_min + (model.X_Nodes - 1) * model.x_spacing;
  const double y_max = model.y_min + (model.Y_Nodes - 1) * model.y_spacing;
  if (profile_engine_detail::clip_to(P1, P2, model.x_min, model.y_min, x_max, y_max, c1, c2)) {
    double x = profile_engine_detail::distance_between(P1, c1);
    if (!generic_slice(*asolid, *S2D, "Profile.Solid", x, c1.x, c1.y, c2.x, c2.y)) return false;
  } else {
    Zardoz_Show_Line("The profile misses the block model (" + Solid_Name + "): no slice.");
  }
  // The page closes on the model's own elevation range, where the grid profile uses the project's.
  return Section_Finalize(model.z_min, model.z_min + (model.Z_Nodes - 1) * model.z_spacing);
}

// Draws the first line and its parallels at multiples of the spacing, up to the maximum distance.
// A page that fails is passed over but still uses up its number and its offset.
bool TMake_Profile_Object::Multiple_Pages(TOvCommandType command) {
  const TProfile_Series_Options& series = Profile.series;
  const double direction = series.direction;
  // Signs are dropped, so the side on which the series grows depends on the direction alone.
  const double spacing = std::fabs(series.spacing);
  const double max_distance = std::fabs(series.max_distance);
  // Catches a zero in either value; with zero spacing the loop below would never reach the maximum
  // distance.
  if (std::fabs(spacing * max_distance) <= 1e-7) {
    Report_Run_Warning("The multi-profile spacing and maximum distance must be greater than 0.");
    return false;
  }
  const bool override_titles = series.override_titles;
  const std::string& series_title = series.title;
  const std::string& prefix = series.prefix;
  const std::int32_t start = series.start;
  // The option is a percentage, turned here into a share of the page height.
  const double offset = series.offset * 0.01;
  const bool truncate = series.truncate;
  profile_engine_detail::TSaved_Title keep_title(Options.section.annotation.TITLE);
  // title and Title are two members, set together in the loop and put back by hand after it; the
  // option title goes back through keep_title.
  const std::string saved_title = title, saved_Title = Title;

  std::unique_ptr<S2D_Object> stacked;
  if (!Separate_Diagrams) stacked = std::make_unique<S2D_Object>(scSection, true, "PROFILE");
  const xy_type first1 = P1, first2 = P2;
  double shift = 0;
  std::int32_t n = start;
  // Offsets are counted, not summed, so that a long series does not drift.
  for (std::int32_t k = 0; k * spacing <= max_distance * (1 + 1e-12); ++k, ++n) {
    // Spacing 50 and maximum 120 give the offsets 0, 50 and 100. The small tolerance in the loop
    // test keeps a last page that rounding puts just over the limit, as 3 * 0.1 against 0.3.
    const double d = k * spacing;
    const std::string label = prefix + std::to_string(n);
    if (override_titles) {
      Title = series_title + " " + label;
      title = Title;
      Options.section.annotation.TITLE = Title;
    }
    Zardoz_Show_Line("Creating profile #" + std::to_string(n) + " ...");
    // The first line is used as given, without truncation.
    if (k == 0) {
      P1 = first1;
      P2 = first2;
    } else {
      // Measured from the first line and not from the page before, whose ends may have been cut at
      // the project's edge.
      Offset_Traverse(first1, first2, direction, d, P1, P2);
      if (truncate) {
        xy_type c1, c2;
        // When truncating, the first shifted line wholly outside the project ends the series.
        // Otherwise Single_Page only skips such a page and the loop goes on.
        if (!profile_engine_detail::clip_to(P1, P2, Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max, c1, c2))
          break;
        // The cut ends become the traverse itself, so distances on this page start at the
        // project's edge.
        P1 = c1;
        P2 = c2;
      }
    }
    S2D = std::make_unique<S2D_Object>(scSection, true,
                                       Separate_Diagrams ? profile_engine_detail::separate_page_name(Profile.output_2d, label)
                                                         : "PROFILE");
    if (Single_Page(command, label, label + "'")) {
      if (Separate_Diagrams) {
        const bool batch = DNA && DNA->Batch_Mode();
        S2D->Close(false, !batch || Profile.display_2d, Exaggeration);
        // This list also decides success at the end: if it stays empty, the series has failed.
        Separate_Files.push_back(S2D->FileName);
      } else {
        const TSCHeader7& header = S2D->Header();
        const double height = header.y_max - header.y_min;
        if (shift != 0) S2D->Rescale(0, shift, 1, 1);
        stacked->Append(*S2D);
        // The next page goes lower by this page's height times the offset: pages 200 high at 120
        // percent stand at 0, -240 and -480. A page that was not drawn leaves the shift alone, so
        // no gap opens.
        shift -= height * offset;
      }
    }
    S2D.reset();
  }
  title = saved_title;
  Title = saved_Title;
  // Empty for separate pages, which have all been closed by now; otherwise the stack becomes the
  // engine's page.
  S2D = std::move(stacked);
  // A series none of whose pages was drawn is a failure, not an empty page.
  return Separate_Diagrams ? !Separate_Files.empty() : S2D && S2D->Count() > 0;
}
