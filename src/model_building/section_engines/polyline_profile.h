#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model_building/section_engines/section_engine.h"

// One cell of the swath: corners 0 and 1 are a traverse segment's ends
// (projecting cells, whose boreholes drop perpendicularly onto that
// segment) or the bend vertex and a foot point (corner cells, whose
// boreholes all stand at the bend).
struct TPolySwath {
  std::vector<xy_type> pts = std::vector<xy_type>(4);
  double x_offset = 0;  // distance along the profile at corner 0
  bool Project = true;
  TPolySwath() = default;
  TPolySwath(const xy_type& p1, const xy_type& p2, const xy_type& p3, const xy_type& p4, bool DoProject,
             double offset)
      : pts{p1, p2, p3, p4}, x_offset(offset), Project(DoProject) {}
};

// A borehole found in the swath: its distance along the profile and its
// distance from the traverse (from the bend vertex in a corner cell).
struct TBHPick {
  std::int32_t bhid = 0;
  double projx = 0;
  double offset = 0;
};

// The swath around a traverse: the outline (side A, the right-hand side
// looking along the traverse, out; side B back) and its cells in creation
// order, a vertex repeating the one before it left out. Returns the profile
// length, or -1 when fewer than two distinct vertices or a half-width within
// 1e-7 of zero leave no swath.
double Build_Swath_Cells(const std::vector<xy_type>& traverse, double half_width, std::vector<xy_type>& swath,
                         std::vector<TPolySwath>& cells);

// Where a point falls: on a vertex (distance along the traverse, offset 0),
// else in the first cell holding it, a point on an outline (within 1e-7)
// counting as held. False outside the swath or in no cell.
bool Pick_In_Swath(const std::vector<xy_type>& traverse, const std::vector<xy_type>& swath,
                   const std::vector<TPolySwath>& cells, const xy_type& p, double& distance, double& offset);

// The cross-section engine whose boreholes are every enabled borehole
// within a band around the traverse, projected onto it, with their
// distances from the traverse written above the page.
class TMake_ContProfile : public TMake_Section_Object {
 public:
  using TMake_Section_Object::TMake_Section_Object;

  std::vector<TBHPick> BHPicks;
  std::vector<xy_type> Swath;
  std::vector<TPolySwath> SwathQuads;
  double section_length = 0;

  bool Add_2D_Logs() override;
  bool Log_Section() override;
  bool Process(TOvCommandType command) override;

  // Builds the swath and picks the boreholes inside it, sorted by distance
  // into WellPicks; the profile length, or -1 (after its message) when
  // there is no swath or no borehole in it.
  double Build_Swath_And_Pick_Boreholes();
  bool Append_Collar_Offsets();

  // The section command whose builder draws a profile command's page.
  static TOvCommandType Section_Command_Of(TOvCommandType profile_command);

 private:
  bool swath_built = false;
  double profile_length = -1;
};
