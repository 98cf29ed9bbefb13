#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model_building/profile_engines/profile_options.h"
#include "model_building/section_engines/section_engine.h"

class TSolid;

// A profile is a section along one straight traverse between two map points,
// or a series of traverses parallel to it. The
// page content of most commands comes from the section builders; this engine
// owns the traverse, the clipping to the project area, the grid surface
// lines, the dips, the strip logs hung within the swath (with their
// log-position file, collar-distance ticks and strip map) and the stacking
// of a series on one page or its pages apart.
class TMake_Profile_Object : public TMake_Section_Object {
 public:
  TMake_Profile_Object(const TGridding_Options& gridding, const TBlock_Modeling_Options& block_modeling,
                       const TDiagram_Options& options, const TProfile_Options& profile);
  ~TMake_Profile_Object() override;

  // As the command read them.
  TProfile_Options Profile;

  std::string Title;
  bool Multiple_Diagrams = false;
  bool Separate_Diagrams = false;
  xy_type P1{0, 0}, P2{0, 0};
  // Pages of a series drawn apart (Separate_Diagrams) are saved and shown
  // one by one as they are drawn; in a script each goes to the 2D output
  // name with its label before the extension. Their file names, in order.
  std::vector<std::string> Separate_Files;

  // One profile or the series; true when S2D holds the result, or, for a
  // series drawn apart, S2D is empty and at least one page was saved.
  bool Process(TOvCommandType command) override;

  // The section command whose builder draws a profile command's content;
  // -1 for a command drawn here or not a profile at all.
  static int Section_Builder_Of(TOvCommandType profile_command);
  static bool Is_Profile_Command(TOvCommandType command);

  // Hangs the logs of the boreholes within the swath of the traverse at
  // their distance along it, writing the page's log-position file; the
  // section builders call it when the section options plot 2D logs.
  bool Add_2D_Logs() override;
  // The log-position file of the page being drawn (empty between pages).
  std::string Log_Info_File;

  // A profile page shows the drawn extent without a margin, and falls back
  // to the project's elevations when the chosen range is upside down.
  void Annotation_Range(double& bottom, double& top) override;

  // The offset end points of profile number k (0 = the given traverse) of a
  // series offset by spacing along the traverse azimuth plus direction.
  static void Offset_Traverse(const xy_type& p1, const xy_type& p2, double direction, double d, xy_type& q1,
                              xy_type& q2);

 protected:
  std::vector<xy_type> Traverse() const override;
  // A profile's reference lines span the traverse itself, and their
  // automatic step divides the range into about six parts.
  TReference_Line_Layout Reference_Line_Layout(bool hanging, bool fixed_spacing, double fixed_spacing_value) override;

 private:
  // Draws one page into S2D along P1-P2 with the given end labels.
  bool Single_Page(TOvCommandType command, const std::string& left, const std::string& right);
  bool Multiple_Pages(TOvCommandType command);
  bool Grid_Profile();
  bool Block_Model_Profile();
  bool Dip_Profile();
  bool Grid_Profiles();
  bool Log_Profile();
  // Closes a page drawn here: logs, reference lines, annotation.
  bool Close_Profile_Page();
  // The logs of the swath onto the page; false when none could be hung.
  bool Hang_Logs();
  void Collar_Distance_Ticks();
  TOvCommandType current_command = static_cast<TOvCommandType>(0);
  bool logs_hung = false;
  std::unique_ptr<TSolid> asolid;
};
