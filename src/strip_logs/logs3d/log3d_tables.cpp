// The tracks of a 3D log drawn from the borehole's own tables: lithology,
// stratigraphy, well construction, fractures, aquifers, vectors, rock
// colours, images, special patterns and special symbols.

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "modeling/extraction/formations.h"
#include "modeling/extraction/time_filter.h"
#include "core/db/db_query.h"
#include "strip_logs/logs3d/borehole_object_3d.h"
#include "strip_logs/logs3d/log3d_state.h"
#include "scene3d_output/writer/s3d_object.h"
#include "strip_logs/strip_log_rows.h"

namespace log3d_tables {

// The tables below compare depths from Strip_Log_Depth with this by ==, so it has to stay exactly
// the value that function returns for a depth that is not there. A rounded literal would let such
// rows through into the depth arithmetic.
constexpr double Missing = -1.7E308;

xyz_type xyz(const TWormRec& p) { return {p.x, p.y, p.z}; }

// The fallback covers both a column the query does not have and a null in it. A stored zero is a
// value and comes back as zero: a null FillPercent read with fallback 100 fills the column, a
// stored 0 gives radius 0.
double real_or(TDbQuery& row, const char* field, double fallback) {
  TDbField* f = row.FindField(field);
  return f && !f->IsNull() ? f->AsFloat() : fallback;
}

// Black stands for an absent column as well as a null, so a caller cannot tell either from a
// stored black.
TColor colour_of(TDbQuery& row, const char* field) {
  TDbField* f = row.FindField(field);
  return f && !f->IsNull() ? static_cast<TColor>(f->AsInteger()) : clBlack;
}

// Absent column and null both give an empty string, so callers need to test only empty().
std::string text_of(TDbQuery& row, const char* field) {
  TDbField* f = row.FindField(field);
  return f && !f->IsNull() ? f->AsString() : std::string();
}

// Takes the name by value because it changes the separators in place: pics\core.png becomes
// pics/core.png under the project folder.
std::string project_file(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return Current_Project_Folder() + "/" + name;
}

}  // namespace log3d_tables

// Returns before the group is made when the borehole has no rows, so no empty Lithology group or
// frame is left in the scene. Each usable row becomes one interval, with up to two thin contact
// slabs over its ends.
void borehole_object_3d::plot_lithology(pugi::xml_node parent) {
  using namespace log3d_tables;
  auto rows = Strip_Log_Rows(
      "SELECT [Depth1], [Depth2], [LithTypeId], [Comment] FROM [Lithology] WHERE [BhId] = :BhId ORDER BY [Depth1], "
      "[Depth2]",
      b->bh_id);
  if (rows->Eof()) return;
  pugi::xml_node group = S3D->group(parent, "Lithology");
  plot_column_frame(group, lith, false, false);
  for (; !rows->Eof(); rows->Next()) {
    const double d1 = Strip_Log_Depth(*rows, "Depth1"), d2 = Strip_Log_Depth(*rows, "Depth2");
    if (d1 == Missing || d2 == Missing) continue;
    // The load puts the row's type into a query held by dm, and `type` is only a reference to it.
    // Its fields must be read before the next load call; a row whose type cannot be loaded is
    // skipped.
    if (!dm->load_lith_unit(static_cast<int>(rows->FieldByName("LithTypeId").AsInteger()))) continue;
    TDbQuery& type = dm->qLithTypeValues;
    std::string text;
    if (lith_include_keywords) text = type.FieldByName("Name").AsString();
    const std::string comment = text_of(*rows, "Comment");
    // The separator appears only when a name precedes the comment: Sand and wet give "Sand: wet",
    // or just "wet" with keywords off. An empty comment adds nothing, so no dangling colon follows
    // the name.
    if (lith_include_comments && !comment.empty()) text += (lith_include_keywords ? ": " : "") + comment;
    // A percentage of the column radius, full when null: 50 percent of a radius of 2 draws the
    // interval at radius 1.
    const double fill = real_or(type, "FillPercent", 100);
    plot_interval(group, lith, table_depth(d1, "Lithology"), table_depth(d2, "Lithology"), colour_of(type, "Background"),
                  fill / 100 * lith.radius, false, lith.label_intervals, text, 2, true);
    if (lith.show_contacts) {
      // A contact is a slab centred on its depth: with thickness 0.2 and d1 = 10 it runs from 9.9
      // to 10.1. The half thickness is applied before table_depth, so it is in the units of d1 and
      // goes through the same conversion. Where two layers share a depth and both contact options
      // are on, the slab there is drawn once for each layer.
      const double h = lith.contact_thickness / 2;
      if (lith.show_upper_contact)
        plot_interval(group, lith, table_depth(d1 - h, "Lithology"), table_depth(d1 + h, "Lithology"),
                      lith.contact_color, lith.contact_radius, false, false, "", 2, true);
      if (lith.show_lower_contact)
        plot_interval(group, lith, table_depth(d2 - h, "Lithology"), table_depth(d2 + h, "Lithology"),
                      lith.contact_color, lith.contact_radius, false, false, "", 2, true);
    }
  }
}

void borehole_object_3d::plot_stratigraphy(pugi::xml_node parent) {
  using namespace log3d_tables;
  // This comes before the inference options are used, so a borehole without stratigraphy rows gets
  // no column whatever those options say.
  if (Strip_Log_Count_Rows("Stratigraphy", "", b->bh_id, 0) == 0) return;
  const TContact_Inference contacts{infer_partial_contacts, infer_missing_contacts, insert_missing_units};
  const double td = b->worm->TD();
  TSorted_Strata strata;
  // The table's offset is handed over here, and the depths in `strata` are then compared directly
  // with the path's total depth and drawn without a table_depth call, unlike the depths read
  // straight from rows in the other methods.
  Sort_Strata_By_Depth(b->bh_id, contacts, strata, td, depths_measure_offset("Stratigraphy"));
  pugi::xml_node group = S3D->group(parent, "Stratigraphy");
  plot_column_frame(group, strat, false, false);
  for (TStrata_Unit& u : strata) {
    // One inferred end is enough to drop the unit when missing contacts are not to be inferred.
    if ((u.Depth_1_Bogus || u.Depth_2_Bogus) && !infer_missing_contacts) continue;
    // Skips units with no thickness, units starting at or below the total depth, and those with
    // formation -1. Testing the top first means the cut below cannot put a base above its top:
    // with td = 100, a unit from 90 to 120 ends at 100, while one starting at 100 is gone already.
    if (std::fabs(u.Thickness) <= 1E-7 || u.Depth_1 >= td || u.Formation == -1) continue;
    const double base = std::min(u.Depth_2, td);
    if (!dm->load_strat_unit(u.Formation)) continue;
    TDbQuery& type = dm->qStratTypeValues;
    plot_interval(group, strat, u.Depth_1, base, colour_of(type, "Background"),
                  real_or(type, "FillPercent", 100) * 0.01 * strat.radius, false, strat.label_intervals,
                  type.FieldByName("Name").AsString(), 2, true);
  }
}

// Reads the rows twice, since a radius is relative to the largest diameter in the borehole and
// that is known only after a full pass. Both passes share one SQL text so that they select the
// same rows.
void borehole_object_3d::plot_construction(pugi::xml_node parent) {
  using namespace log3d_tables;
  const char* sql =
      "SELECT [Depth1], [Depth2], [WellConstTypeId], [Diameter1], [Diameter2] FROM [WellConstruction] WHERE [BhId] = "
      ":BhId ORDER BY [Depth1], [Depth2]";
  auto rows = Strip_Log_Rows(sql, b->bh_id);
  if (rows->Eof()) return;
  pugi::xml_node group = S3D->group(parent, "Well Construction");
  plot_column_frame(group, construction, false, false);
  double largest = 0;
  for (; !rows->Eof(); rows->Next()) {
    if (Strip_Log_Depth(*rows, "Depth1") == Missing || Strip_Log_Depth(*rows, "Depth2") == Missing) continue;
    // A null diameter counts as 0 and cannot raise the maximum. Rows with both depths take part
    // even if the second pass then drops them for zero thickness or an unknown type, so an undrawn
    // row can still set the scale.
    largest = std::max({largest, real_or(*rows, "Diameter1", 0), real_or(*rows, "Diameter2", 0)});
  }
  // Without any diameter there is nothing to scale the radii by: every
  // element gets the full column width rather than a division by zero.
  for (rows = Strip_Log_Rows(sql, b->bh_id); !rows->Eof(); rows->Next()) {
    const double s1 = Strip_Log_Depth(*rows, "Depth1"), s2 = Strip_Log_Depth(*rows, "Depth2");
    if (s1 == Missing || s2 == Missing) continue;
    const double top = table_depth(s1, "WellConstruction"), base = table_depth(s2, "WellConstruction");
    if (std::fabs(base - top) <= 1E-7) continue;
    if (!dm->load_well_const_unit(static_cast<int>(rows->FieldByName("WellConstTypeId").AsInteger()))) continue;
    TDbQuery& type = dm->qWellConstTypeValues;
    const double d = std::max(real_or(*rows, "Diameter1", 0), real_or(*rows, "Diameter2", 0));
    // The widest element gets half the column's radius and the others their share of it. With
    // largest = 12 and a column radius of 4, a diameter of 12 gives 2 and one of 6 gives 1.
    const double radius = largest > 0 ? d / largest * construction.radius * 0.5 : construction.radius * 0.5;
    const std::string name = type.FieldByName("Name").AsString();
    // Each element has its own subgroup, and its name carries the converted depths, not the stored
    // ones.
    pugi::xml_node element =
        S3D->group(group, name + " (" + Real_To_Text(2, top) + " to " + Real_To_Text(2, base) + ")");
    plot_interval(element, construction, top, base, colour_of(type, "Background"), radius, false,
                  construction.label_intervals, name, 2, true);
  }
}

void borehole_object_3d::plot_fractures(pugi::xml_node parent) {
  using namespace log3d_tables;
  Zardoz_Show_Line("Plotting fractures ...");
  pugi::xml_node group = S3D->group(parent, "Fractures");
  plot_column_frame(group, fractures, true, false);
  auto rows = Strip_Log_Rows("SELECT * FROM [Fracture] WHERE [BhId] = :BhId ORDER BY [Depth]", b->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double stored = Strip_Log_Depth(*rows, "Depth");
    if (stored == Missing) continue;
    const double depth = table_depth(stored, "Fracture");
    TWormRec p{};
    // p starts zeroed and is filled by offset_point; when that returns false the fracture is left
    // out.
    if (!offset_point(fractures, depth, p)) continue;
    // With fixed dimensions the row's own Radius and Aperture are ignored. Otherwise a null in
    // either is passed on as 0, and the disk is still written.
    const double radius = fixed_fracture_dimensions ? fractures.radius : real_or(*rows, "Radius", 0);
    const double thickness = fixed_fracture_dimensions ? fracture_thickness : real_or(*rows, "Aperture", 0);
    S3D->disk(group, Real_To_Text(1, depth), fracture_stretch, xyz(p), real_or(*rows, "Azimuth", 0),
              real_or(*rows, "Inclination", 0), colour_of(*rows, "Color"), thickness, radius);
  }
}

void borehole_object_3d::plot_aquifers(pugi::xml_node parent) {
  using namespace log3d_tables;
  pugi::xml_node group = S3D->group(parent, "Aquifers");
  plot_column_frame(group, aquifers, true, false);
  auto rows = Strip_Log_Rows(
      "SELECT [Depth1], [Depth2], [AquiferTypeId], [SampleDate] FROM [Aquifer] WHERE [BhId] = :BhId ORDER BY "
      "[Depth1], [Depth2]",
      b->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    TDbField& date_field = rows->FieldByName("SampleDate");
    const bool dated = !date_field.IsNull();
    // An undated row goes to the time filter as date 0. `dated` is kept apart so that the label
    // stays blank instead of showing whatever day 0 stands for.
    const double date = dated ? date_field.AsDateTime() : 0;
    if (!Passes_Time_Filter(date)) continue;
    // Unlike the lithology types, a type that fails to load does not drop the row: it is drawn in
    // black with an empty type name. Every later read of the type query therefore checks `loaded`.
    const bool loaded = dm->load_aquifer_unit(static_cast<int>(rows->FieldByName("AquiferTypeId").AsInteger()));
    const double s1 = Strip_Log_Depth(*rows, "Depth1"), s2 = Strip_Log_Depth(*rows, "Depth2");
    if (s1 == Missing || s2 == Missing) continue;
    double top = table_depth(s1, "Aquifer");
    const double base = table_depth(s2, "Aquifer");
    // Cuts away what lies above depth zero: an interval from -2 to 5 is drawn from 0 to 5, and one
    // from -5 to -1 is skipped.
    if (aquifer_clip && top < 0) {
      if (base <= 0) continue;
      top = 0;
    }
    // These two points serve only to decide whether any of the interval is within the clipping
    // limits. The drawing calls below get the depths top and base, not the points clip_interval
    // may have moved.
    TWormRec lower = path_point(base), upper = path_point(top);
    bool changed = false;
    if (!clip_interval(lower, upper, changed)) continue;
    const std::string date_text = dated ? Date_To_Short_Text(date, Local_Format_Settings()) : std::string();
    pugi::xml_node element = S3D->group(group, date_text);
    const std::string type_name = loaded ? dm->qAquiferTypeValues.FieldByName("Name").AsString() : std::string();
    std::string caption;
    if (aquifer_show_name) caption = type_name;
    if (aquifer_show_date) caption += (aquifer_show_name ? ": " : "") + date_text;
    const TColor background = loaded ? colour_of(dm->qAquiferTypeValues, "Background") : clBlack;
    if (aquifer_plot_interval)
      plot_interval(element, aquifers, top, base, background, aquifers.radius, false, plot_aquifer_captions, caption,
                    aquifer_caption_position, true);
    if (aquifer_plot_symbols) {
      // The cone stands on the shallow side of the aquifer's top and points down to it: with top =
      // 10 and a symbol height of 2 it runs from depth 8 to 10.
      TWormRec cone_base{}, cone_top{};
      offset_point(aquifers, top - aquifer_symbol_height, cone_base);
      offset_point(aquifers, top, cone_top);
      bool cut = false;
      TWormRec a = path_point(top - aquifer_symbol_height), t = path_point(top);
      // The test uses points on the path itself, with t, the deeper end, in the place of the lower
      // point. Cone and disc are drawn or dropped together.
      if (clip_interval(t, a, cut)) {
        S3D->Cone(element, date_text, 1, aquifers.radius, aquifer_cone_color, xyz(cone_base), xyz(cone_top));
        // The disc is one hundredth of the symbol height thick, 0.02 for a height of 2. It carries
        // the caption only when the interval is not plotted, since the interval has already been
        // given the same one.
        plot_interval(element, aquifers, top, top + aquifer_symbol_height * 0.01, aquifer_disc_color, aquifers.radius,
                      false, plot_aquifer_captions && dated && !aquifer_plot_interval, caption,
                      aquifer_caption_position, true);
      }
    }
  }
}

void borehole_object_3d::plot_vectors(pugi::xml_node parent) {
  using namespace log3d_tables;
  Zardoz_Show_Line("Plotting vectors ...");
  const char* sql = "SELECT * FROM [Vector] WHERE [BhId] = :BhId ORDER BY [Depth]";
  double v_min = 0, v_max = 0;
  Init_Min_Max(v_min, v_max);
  // The value range has to be known before the first vector is coloured, hence a pass of its own.
  // It takes in every non-null value, including rows the drawing pass skips for a missing depth.
  for (auto rows = Strip_Log_Rows(sql, b->bh_id); !rows->Eof(); rows->Next())
    if (!rows->FieldByName("Value").IsNull()) Update_Min_Max(v_min, v_max, rows->FieldByName("Value").AsFloat());
  pugi::xml_node group = S3D->group(parent, "Vectors");
  plot_column_frame(group, vectors, true, false);
  for (auto rows = Strip_Log_Rows(sql, b->bh_id); !rows->Eof(); rows->Next()) {
    // A null value reads as 0 and is dropped by the near-zero test together with real zeros, which
    // have no length to show.
    const double value = real_or(*rows, "Value", 0);
    const double stored = Strip_Log_Depth(*rows, "Depth");
    if (std::fabs(value) <= 1E-7 || stored == Missing) continue;
    const double depth = table_depth(stored, "Vector");
    TWormRec origin{};
    const bool inside = offset_point(vectors, depth, origin);
    // Fixed length takes the column radius for every vector. As a percentage, a value of 50 with
    // radius 4 gives 2; otherwise the value itself is the length in output units.
    const double length = vector_fixed_length       ? vectors.radius
                          : vector_percentage_based ? value * 0.01 * vectors.radius
                                                    : value;
    if (clip && !inside) continue;
    // With a fixed colour the field keeps what it holds. Otherwise it is replaced for each vector
    // here, before the drawing calls below read it.
    if (!vector_fixed_color)
      vector_color = vector_automatic_color ? Spectrum_Color(value, v_min, v_max - v_min) : colour_of(*rows, "Color");
    const std::string name = Real_To_Text(2, depth);
    const double azimuth = real_or(*rows, "Azimuth", 0), inclination = real_or(*rows, "Inclination", 0);
    if (vector_variable_inclination) {
      // The head is part of the length: for length 10 and cone height 2 the shaft ends at 8 and
      // the tip at 10. `direction` keeps the origin's position but takes the row's angles in place
      // of the path's.
      TWormRec direction = origin;
      direction.Azimuth = azimuth;
      direction.Inclination = inclination;
      TWormRec shaft_end = origin, tip = origin;
      TWorm::Polar_To_Cartesian(direction, length - vector_cone_height, shaft_end);
      // The second step must start where the shaft ended but keep the row's angles, so only the
      // position is copied from shaft_end.
      TWormRec from_shaft = direction;
      from_shaft.x = shaft_end.x;
      from_shaft.y = shaft_end.y;
      from_shaft.z = shaft_end.z;
      TWorm::Polar_To_Cartesian(from_shaft, vector_cone_height, tip);
      S3D->cylinder(group, name, true, vector_color, xyz(origin), xyz(shaft_end), vector_tube_radius / 2);
      S3D->Cone(group, name, 1, vector_cone_radius / 2, vector_color, xyz(shaft_end), xyz(tip));
    } else {
      S3D->save_arrow(group, name, xyz(origin), azimuth, inclination, length, vector_tube_radius, vector_color);
    }
  }
}

void borehole_object_3d::plot_colors(pugi::xml_node parent) {
  using namespace log3d_tables;
  pugi::xml_node group = S3D->group(parent, "Colors");
  plot_column_frame(group, colors, false, false);
  auto rows = Strip_Log_Rows(
      "SELECT [Depth1], [Depth2], [Color] FROM [RockColor] WHERE [BhId] = :BhId ORDER BY [Depth1], [Depth2]",
      b->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double s1 = Strip_Log_Depth(*rows, "Depth1"), s2 = Strip_Log_Depth(*rows, "Depth2");
    if (s1 == Missing || s2 == Missing) continue;
    const double top = table_depth(s1, "RockColor"), base = table_depth(s2, "RockColor");
    // A colour interval without thickness is skipped; the rest are drawn at the full column radius
    // without a label.
    if (std::fabs(base - top) <= 1E-7) continue;
    plot_interval(group, colors, top, base, colour_of(*rows, "Color"), colors.radius, false, false, "", 2, true);
  }
}

void borehole_object_3d::plot_bitmaps(pugi::xml_node parent) {
  using namespace log3d_tables;
  // The wanted type is named in the settings but rows carry ids, so the name is looked up once
  // before the loop. -1 means not found, which ends the method with an error before anything is
  // drawn.
  std::int64_t type_id = -1;
  if (!bitmaps_show_all) {
    auto types = dm->GetBitmapUnits(true);
    if (!types->Active()) types->Open();
    for (types->First(); !types->Eof(); types->Next())
      if (Texts_Equal(types->FieldByName("Name").AsString(), bitmaps_type, false)) {
        type_id = types->FieldByName("BitmapTypeId").AsInteger();
        break;
      }
    if (type_id < 0) {
      Zardoz_Error("The specified type of bitmap (" + bitmaps_type + ") is not defined within the Bitmaps Type table.");
      return;
    }
  }
  auto rows = Strip_Log_Rows("SELECT * FROM [Bitmap] WHERE [BhId] = :BhId ORDER BY [Depth1], [Depth2]", b->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    if (!bitmaps_show_all && rows->FieldByName("BitmapTypeId").AsInteger() != type_id) continue;
    // A null DataOk counts as false.
    if (rows->FieldByName("DataOk").IsNull() || !rows->FieldByName("DataOk").AsBoolean()) continue;
    const std::string file = text_of(*rows, "Filename");
    Zardoz_Show_Line("Plotting " + file + " (bitmap)...");
    // The picture is placed by the adjusted depths; Depth1 and Depth2 only set the order of the
    // rows.
    const double s1 = Strip_Log_Depth(*rows, "Depth1Adj"), s2 = Strip_Log_Depth(*rows, "Depth2Adj");
    if (s1 == Missing || s2 == Missing) continue;
    TWormRec upper = path_point(table_depth(s1, "Bitmap")), lower = path_point(table_depth(s2, "Bitmap"));
    double far_edge = bitmaps.right;
    // The width follows from the picture's proportions and the straight distance between its two
    // ends. A picture of 200 by 1000 pixels over a distance of 50 is 10 wide, so with left = 1 its
    // far edge is at 11. Only this case needs the file opened here; a failed load is logged and
    // skips that picture alone.
    if (bitmaps_preserve_aspect) {
      std::unique_ptr<TOvGraphic> picture;
      try {
        picture = Load_Graphic_File(project_file(file));
      } catch (const std::exception& e) {
        Zardoz_Log_Line(e.what());
      }
      if (!picture || picture->Height() <= 0) continue;
      const double chord = std::sqrt((upper.x - lower.x) * (upper.x - lower.x) +
                                     (upper.y - lower.y) * (upper.y - lower.y) + (upper.z - lower.z) * (upper.z - lower.z));
      far_edge = bitmaps.left + static_cast<double>(picture->Width()) / picture->Height() * chord;
    }
    // Taken before clip_interval can move the two points, because the pixel cut below is measured
    // against the whole picture's extent.
    const double upper_z = upper.z, lower_z = lower.z;
    TRect pixels{0, 0, static_cast<std::int32_t>(real_or(*rows, "BitmapWidth", 0)),
                 static_cast<std::int32_t>(real_or(*rows, "BitmapHeight", 0))};
    if (clip) {
      bool changed = false;
      if (!clip_interval(lower, upper, changed)) continue;
      // Pixel rows per unit of elevation, counted from the upper edge. For elevations 100 to 0 and
      // 1000 rows it is 10: a clip maximum of 90 sets Top to 100, a clip minimum of 20 sets Bottom
      // to 800. It must be computed before Bottom changes. Ends at equal elevation give 0, which
      // cuts no rows.
      const double per_unit = upper_z - lower_z != 0 ? pixels.Bottom / (upper_z - lower_z) : 0;
      if (upper_z > clip_z_max) pixels.Top = static_cast<std::int32_t>(std::lround((upper_z - clip_z_max) * per_unit));
      if (lower_z < clip_z_min)
        pixels.Bottom -= static_cast<std::int32_t>(std::lround((clip_z_min - lower_z) * per_unit));
    }
    // The picture plane follows the path: it stands across it, turned by
    // the column's direction.
    for (TWormRec* r : {&upper, &lower}) {
      // Done after clipping, so the corners start from the clipped ends. Both ends turn from their
      // own path angles, and on a bent path the two edges need not be parallel.
      r->Azimuth += bitmaps.offset_direction;
      r->Inclination += 90;
    }
    auto along = [](const TWormRec& from, double distance) {
      TWormRec out = from;
      TWorm::Polar_To_Cartesian(from, distance, out);
      return out;
    };
    // The corners go around the outline: lower near, upper near, upper far, lower far. Both
    // drawing calls take them in this order, and the border tubes join the same points.
    const TWormRec lower_near = along(lower, bitmaps.left), upper_near = along(upper, bitmaps.left);
    const TWormRec upper_far = along(upper, far_edge), lower_far = along(lower, far_edge);
    pugi::xml_node group = S3D->group(parent, "Bitmap");
    if (clip)
      S3D->clip_bitmap(group, file, file, false, clWhite, xyz(lower_near), xyz(upper_near), xyz(upper_far),
                       xyz(lower_far), pixels);
    else
      S3D->bitmap(group, file, file, false, clWhite, xyz(lower_near), xyz(upper_near), xyz(upper_far),
                  xyz(lower_far));
    if (bitmap_border) {
      pugi::xml_node border = S3D->group(group, "Border");
      const TColor c = bitmap_border_tube_color;
      const double r = bitmap_border_tube_radius;
      S3D->cylinder(border, "Left", true, c, xyz(lower_near), xyz(upper_near), r);
      S3D->cylinder(border, "Top", true, c, xyz(upper_near), xyz(upper_far), r);
      S3D->cylinder(border, "Right", true, c, xyz(upper_far), xyz(lower_far), r);
      S3D->cylinder(border, "Base", true, c, xyz(lower_far), xyz(lower_near), r);
    }
  }
}

void borehole_object_3d::plot_patterns(pugi::xml_node parent) {
  using namespace log3d_tables;
  pugi::xml_node group = S3D->group(parent, "Special Patterns");
  plot_column_frame(group, patterns, true, false);
  auto rows = Strip_Log_Rows("SELECT * FROM [Pattern] WHERE [BhId] = :BhId ORDER BY [Depth1], [Depth2]", b->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double s1 = Strip_Log_Depth(*rows, "Depth1"), s2 = Strip_Log_Depth(*rows, "Depth2");
    if (s1 == Missing || s2 == Missing) continue;
    const double top = table_depth(s1, "Pattern"), base = table_depth(s2, "Pattern");
    // As for the aquifers, the points only answer whether any of the interval is left after
    // clipping; plot_interval receives the depths.
    TWormRec lower = path_point(base), upper = path_point(top);
    bool changed = false;
    if (!clip_interval(lower, upper, changed)) continue;
    const std::string comment = text_of(*rows, "Comment");
    // The comment names the group even when empty, while the caption is asked for only when there
    // is text.
    pugi::xml_node element = S3D->group(group, comment);
    plot_interval(element, patterns, top, base, colour_of(*rows, "Background"), patterns.radius, false,
                  plot_pattern_captions && !comment.empty(), comment, 2, true);
  }
}

void borehole_object_3d::plot_symbols(pugi::xml_node parent) {
  using namespace log3d_tables;
  pugi::xml_node group = S3D->group(parent, "Special Symbols");
  plot_column_frame(group, symbols, false, false);
  auto rows = Strip_Log_Rows("SELECT * FROM [Symbol] WHERE [BhId] = :BhId ORDER BY [Depth]", b->bh_id);
  for (; !rows->Eof(); rows->Next()) {
    const double stored = Strip_Log_Depth(*rows, "Depth");
    if (stored == Missing) continue;
    const double depth = table_depth(stored, "Symbol");
    TWormRec p{};
    if (!offset_point(symbols, depth, p)) continue;
    const std::string comment = text_of(*rows, "Comment");
    pugi::xml_node element = S3D->group(group, comment);
    S3D->symbol(element, xyz(p), static_cast<std::int32_t>(real_or(*rows, "SymbolTypeId", 0)),
                colour_of(*rows, "Color"), 1, symbols.radius, false, symbols.offset_direction, 0);
    // A symbol sits at a single depth, so the label's interval starts and ends there.
    if (plot_symbol_captions && !comment.empty()) plot_interval_label(element, symbols, 1, comment, depth, depth, 2);
  }
}
