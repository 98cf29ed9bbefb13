/*
 * Turns the stratigraphy units or aquifer intervals of the enabled boreholes into particles for
 * one named layer, with X3, Y3 and Z3 holding the point that Kind selects. Both extractions check
 * the name first, initialize the particle set, walk the boreholes along their paths and leave the
 * final verdict to Finalize. Kind means the same in both: 0 for the depth of the top, 1 for the
 * top, 2 for the base and 3 for the thickness. Stratigraphy takes its units from
 * Sort_Strata_By_Depth and so can use inferred contacts, while aquifer rows are used as stored.
 */
#include "modeling/extraction/layer_surfaces.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/option_read_record.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "database/worm.h"
#include "modeling/extraction/borehole_walk.h"
#include "modeling/extraction/formations.h"
#include "modeling/extraction/time_filter.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

// Gathers the ids into a list before any path is loaded, so the query is finished by the time the
// extraction works on the boreholes.
std::vector<std::int32_t> Enabled_Borehole_Ids() {
  TDbQuery query(dm->ADOConnection1);
  query.SetSQL(dm->ProviderSupp().AdjustQueryString("Select [BhId] From [Location] Where [Enabled] = :Enabled"));
  query.ParamByName("Enabled").Value = TDbValue::Boolean(true);
  query.Open();
  std::vector<std::int32_t> ids;
  for (; !query.Eof(); query.Next()) ids.push_back(static_cast<std::int32_t>(query.FieldByName("BhId").AsInteger()));
  return ids;
}

void Set_XYZ(double& x, double& y, double& z, const xyz_type& at) { x = at.X, y = at.Y, z = at.Z; }

}  // namespace

bool Extract_Stratigraphy_Particles(const std::string& Unit_Name, std::int32_t Kind, std::int32_t Minimum_Points,
                                    bool Check_ProDim, const TContact_Inference& Contacts, TParticles& Particles) {
  // A name that is not in the type table matches no occurrence: the
  // extraction says so rather than report too few points.
  if (!dm->load_strat_unit(Unit_Name)) {
    Zardoz_Error(Type_Not_Found_Text("stratigraphic unit", "stratigraphy types", Unit_Name, {mntStrat}));
    return false;
  }
  // Reads the type number from the record that the lookup by name has just loaded, so the lookup
  // has to come first.
  const auto unit = static_cast<std::int32_t>(dm->qStratTypeValues.FieldByName("StratTypeId").AsInteger());
  Particles.Initialize(Strat_Particles);
  Particles.Take_Project_Units(true);
  const std::vector<std::int32_t> boreholes = Enabled_Borehole_Ids();
  const bool measured = dm->UseDepthOffset("Stratigraphy");
  const bool infer_partial = Contacts.Infer_Partial;
  const bool infer_missing = Contacts.Infer_Missing;
  for (const std::int32_t BhId : boreholes) {
    double zConversion = 1;
    const std::unique_ptr<TWorm> path = Output_Path(BhId, zConversion);
    if (!path) continue;
    const double stickup = Depth_Offset_For(*path, measured);
    TSorted_Strata strata;
    // The offset passed is 0, so the unit depths stay as measured and go into D1 and D2 that way.
    // The stickup is taken off later, when a position on the path is needed: a depth of 10 with a
    // stickup of 0.5 is placed at 9.5.
    Sort_Strata_By_Depth(path->BhId(), Contacts, strata, path->TD(), 0);
    for (const TStrata_Unit& u : strata) {
      if (u.Formation != unit) continue;
      // A stored contact is enough by itself. One borrowed from a neighbour needs infer_partial,
      // and a made-up one needs infer_missing as well. When the rows were listed without
      // inference, a missing end fails this test, so its default depth of 0 is not used.
      const bool top = u.Depth_1_Certain || (infer_partial && (!u.Depth_1_Bogus || infer_missing));
      const bool base = u.Depth_2_Certain || (infer_partial && (!u.Depth_2_Bogus || infer_missing));
      TParticle p{};
      p.ID = BhId;
      p.D1 = u.Depth_1;
      p.D2 = u.Depth_2;
      // An end that is not usable (a unit without a base, say) has no place:
      // its depth, position and orientation are null, not a contact at 0 on
      // the project's origin that an export would pass on as measured.
      if (!top) p.D1 = p.X1 = p.Y1 = p.Z1 = p.Azi1 = p.Dip1 = No_Data_Value;
      if (!base) p.D2 = p.X2 = p.Y2 = p.Z2 = p.Azi2 = p.Dip2 = No_Data_Value;
      if (top) {
        Set_XYZ(p.X1, p.Y1, p.Z1, Position_At(*path, u.Depth_1 - stickup));
        p.Azi1 = u.DipDirection1;
        p.Dip1 = u.DipAngle1;
      }
      if (base) {
        Set_XYZ(p.X2, p.Y2, p.Z2, Position_At(*path, u.Depth_2 - stickup));
        p.Azi2 = u.DipDirection2;
        p.Dip2 = u.DipAngle2;
      }
      // A unit that lacks the contact its Kind needs falls through to the last branch and adds no
      // particle, as does a Kind outside 0 to 3.
      if (Kind == 0 && top) {
        p.X3 = p.X1, p.Y3 = p.Y1, p.Z3 = u.Depth_1 - stickup;
      } else if (Kind == 1 && top) {
        p.X3 = p.X1, p.Y3 = p.Y1, p.Z3 = p.Z1;
      } else if (Kind == 2 && base) {
        p.X3 = p.X2, p.Y3 = p.Y2, p.Z3 = p.Z2;
        // The first orientation is replaced by that of the base, so that it describes the surface
        // the point lies on.
        p.Azi1 = p.Azi2, p.Dip1 = p.Dip2;
      } else if (Kind == 3 && top && base) {
        // The thickness is the depth difference along the hole, 6 for a unit from 12 to 18, placed
        // midway between its two ends in plan.
        p.X3 = (p.X1 + p.X2) / 2, p.Y3 = (p.Y1 + p.Y2) / 2, p.Z3 = u.Depth_2 - u.Depth_1;
      } else {
        continue;
      }
      Particles.Add(p);
    }
  }
  return Particles.Finalize(Minimum_Points, Check_ProDim);
}

bool Extract_Aquifer_Particles(const std::string& Aquifer_Name, std::int32_t Kind, std::int32_t Minimum_Points,
                               bool Check_ProDim, TParticles& Particles) {
  // No name matches no interval: the extraction says so rather than report
  // too few points. Every aquifer export takes its aquifer from one option.
  if (Trim_Text(Aquifer_Name).empty()) {
    Zardoz_Error(Type_Not_Found_Text("aquifer", "aquifer types", "", {mntAquifer}, "AQ_UNITS TRACK"));
    return false;
  }
  Particles.Initialize(Aquifer_Particles);
  Particles.Take_Project_Units(true);
  static const char* const titles[] = {"Depth", "Top", "Base", "Thickness"};
  // The range test keeps the index inside the four titles; for another Kind the title stays as
  // Initialize left it.
  if (Kind >= 0 && Kind <= 3) Particles.Z3.Title = titles[Kind];
  const bool measured = dm->UseDepthOffset("Aquifer");
  for (const TBorehole_Entry& borehole : Borehole_List_Copy()) {
    if (!borehole.Enabled) continue;
    double zConversion = 1;
    const std::unique_ptr<TWorm> path = Output_Path(borehole.BhId, zConversion);
    if (!path) continue;
    const double stickup = Depth_Offset_For(*path, measured);
    TDbQuery& rows = dm->qAquiferValues;
    // The shared aquifer dataset is refilled for each borehole, so the reference above shows the
    // current borehole's rows from here on.
    dm->RefreshDataset(rows, borehole.BhId);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      // The comparison is exact, so a name differing in case or in surrounding blanks does not
      // match.
      if (rows.FieldByName("Name").AsString() != Aquifer_Name) continue;
      const double date = rows.FieldByName("SampleDate").AsDateTime();
      if (!Passes_Time_Filter(date)) continue;
      // Stored depths are scaled by the factor from Output_Path before the stickup is subtracted.
      // A depth of 100 with a factor of 0.3048 and a stickup of 0.5 becomes 29.98.
      const double top = rows.FieldByName("Depth1").AsFloat() * zConversion - stickup;
      const double base = rows.FieldByName("Depth2").AsFloat() * zConversion - stickup;
      const xyz_type p1 = Position_At(*path, top), p2 = Position_At(*path, base);
      TParticle p{};
      p.ID = borehole.BhId;
      // A sample without a date has none: not day 0 of the calendar.
      p.Time = rows.FieldByName("SampleDate").IsNull() ? No_Data_Value : date;
      // The top gives the place in plan for depth, top and thickness; for the base all three
      // coordinates are overwritten below, since an inclined hole reaches it at another X and Y.
      p.X3 = p1.X, p.Y3 = p1.Y;
      if (Kind == 0) p.Z3 = top;
      if (Kind == 1) p.Z3 = p1.Z;
      if (Kind == 2) Set_XYZ(p.X3, p.Y3, p.Z3, p2);
      // Along an inclined path the vertical thickness is less than the depth difference.
      if (Kind == 3) p.Z3 = std::fabs(p1.Z - p2.Z);
      Particles.Add(p);
    }
  }
  return Particles.Finalize(Minimum_Points, Check_ProDim);
}
