/*
 * Sets the colours in the RockColor table in two ways, both run per borehole by the base class's
 * Process. One engine deletes the borehole's rows, averages the pixels of its images over depth
 * ranges with a running colour sum, and inserts new rows, whose coordinates Finish then has
 * recomputed. The other keeps the rows and their depths and changes just the colour from the
 * stored text, so it flags no borehole.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/drawing_attributes.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "graphics_tables/system_database.h"
#include "model_building/log_computations/log_object.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace rock_colors_detail {

// Sums of the colour components of the pixels an interval covers.
struct TColour_Sum {
  double red = 0, green = 0, blue = 0;
  std::int64_t count = 0;
  void add_row(const TOvGraphic& image, std::int32_t y, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x) {
      const TColor c = image.Pixel(x, y);
      // Red sits in the lowest byte, green in the next and blue in the third; colour() packs the
      // averages back the same way.
      red += c & 0xFF, green += (c >> 8) & 0xFF, blue += (c >> 16) & 0xFF;
      ++count;
    }
  }
  // The count must not be 0, so callers test it first. Reds of 10 and 13 average 11.5, which
  // rounds to 12 under the default rounding mode.
  std::int32_t colour() const {
    const auto average = [this](double sum) { return static_cast<std::int32_t>(std::nearbyint(sum / count)); };
    return average(red) | (average(green) << 8) | (average(blue) << 16);
  }
};

// Expects depths in database units, so callers divide by depth_factor first.
void insert_colour(std::int32_t bhid, double top, double bottom, std::int32_t colour) {
  dm->ADOConnection1.Execute(
      dm->ProviderSupp().AdjustQueryString(
          "INSERT INTO RockColor ( BhId, Depth1, Depth2, Color ) VALUES ( :bhid, :depth1, :depth2, :color )"),
      {{"bhid", TDbValue::Integer(bhid)},
       {"depth1", TDbValue::Real(top)},
       {"depth2", TDbValue::Real(bottom)},
       {"color", TDbValue::Integer(colour)}});
}

}  // namespace rock_colors_detail

namespace rcd = rock_colors_detail;

void bitmaps_to_colors_object::Process_log(std::int32_t BhId) {
  dm->ADOConnection1.Execute(dm->ProviderSupp().AdjustQueryString("DELETE FROM [RockColor] WHERE [BhId] = :b"),
                             {{"b", TDbValue::Integer(BhId)}});
  reset_xyz_recalc_flag();
  TDbQuery images(dm->ADOConnection1);
  images.SetSQL(dm->ProviderSupp().AdjustQueryString(
      "SELECT B.[Depth1], B.[Depth2], B.[Header], B.[Footer], B.[Filename], B.[BitmapWidth], B.[DataOk] FROM "
      "[Bitmap] B INNER JOIN [BitmapType] T ON T.[BitmapTypeId] = B.[BitmapTypeId] WHERE B.[BhId] = :b "
      "ORDER BY B.[Depth1], B.[Depth2]"));
  images.ParamByName("b").Value = TDbValue::Integer(BhId);
  images.Open();
  for (; !images.Eof(); images.Next()) {
    if (images.FieldByName("DataOk").IsNull() || !images.FieldByName("DataOk").AsBoolean()) continue;
    // Names written on other systems may separate folders with "\".
    std::string name = images.FieldByName("Filename").AsString();
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string file = Current_Project_Folder() + "/" + name;
    Zardoz_Show_Line("Processing " + file + " (bitmap)...");
    const std::int32_t header = static_cast<std::int32_t>(images.FieldByName("Header").AsInteger());
    const std::int32_t footer = static_cast<std::int32_t>(images.FieldByName("Footer").AsInteger());
    const double top = images.FieldByName("Depth1").AsFloat() * depth_factor;
    const double base = images.FieldByName("Depth2").AsFloat() * depth_factor;
    std::unique_ptr<TOvGraphic> image;
    // A file that fails to load is reported and skipped; an exception leaving this method would
    // roll back the whole borehole.
    try {
      image = Load_Graphic_File(file);
    } catch (const std::exception&) {
      image.reset();
    }
    if (!image || image->Empty() || footer <= header) {
      Zardoz_Error("Bad bitmap " + file);
      continue;
    }
    // Header and footer are the pixel rows that stand for Depth1 and Depth2, and the test above
    // keeps the divisor positive. With rows 100 to 1100 over depths 50 to 60, h is 0.01 and row
    // 350 lies at 52.5.
    const double h = (base - top) / (footer - header);
    const std::int32_t width =
        std::min(static_cast<std::int32_t>(images.FieldByName("BitmapWidth").AsInteger()), image->Width());
    // An image shorter than its footer is read to its last row, while h still comes from the
    // recorded footer, so the depths do not stretch.
    const std::int32_t last_row = std::min(footer, image->Height());
    if (high_resolution) {
      for (std::int32_t y = header; y < last_row; ++y) {
        rcd::TColour_Sum sum;
        sum.add_row(*image, y, width);
        if (sum.count == 0) continue;
        const double a = top + (y - header) * h;
        rcd::insert_colour(BhId, a / depth_factor, (a + h) / depth_factor, sum.colour());
      }
    } else if (sampling_interval > 0) {
      for (std::int64_t n = 0;; ++n) {
        const double a = top + static_cast<double>(n) * sampling_interval;
        if (!(a < base)) break;
        // The last interval keeps its full length: from 10 to 12.5 with an interval of 1, it is 12
        // to 13.
        const double b = a + sampling_interval;
        rcd::TColour_Sum sum;
        // A row on a boundary counts in both neighbouring intervals.
        for (std::int32_t y = header; y < last_row; ++y) {
          const double d = top + (y - header) * h;
          if (d >= a - 1e-9 && d <= b + 1e-9) sum.add_row(*image, y, width);
        }
        // An interval shorter than the row spacing can fall between two rows and then gets no
        // record.
        if (sum.count > 0) rcd::insert_colour(BhId, a / depth_factor, b / depth_factor, sum.colour());
      }
    }
  }
}

void bitmaps_to_colors_object::Finish() {
  if (!BhIds.empty()) dm->CalcXYZValues("RockColor", BhIds);
}

void comments_to_color_object::Process_log(std::int32_t BhId) {
  TDbQuery rows(dm->ADOConnection1);
  rows.SetSQL(dm->ProviderSupp().AdjustQueryString(
      "SELECT [RockColorId], [ColorText] FROM [RockColor] WHERE [BhId] = :b ORDER BY [Depth1], [Depth2]"));
  rows.ParamByName("b").Value = TDbValue::Integer(BhId);
  rows.Open();
  // Gathered first and written after the loop, so the table is not updated while its rows are
  // being read.
  std::vector<std::pair<std::int64_t, std::int32_t>> changes;
  for (; !rows.Eof(); rows.Next()) {
    TColor colour = 0;
    const std::string text = rows.FieldByName("ColorText").IsNull() ? "" : rows.FieldByName("ColorText").AsString();
    // Text that is not a colour, or any text when dmSys is null, leads to the replacement; if that
    // is -1, the row keeps the colour it has.
    if (dmSys && dmSys->String2Color(text, colour, 0))
      changes.emplace_back(rows.FieldByName("RockColorId").AsInteger(), static_cast<std::int32_t>(colour));
    else if (replacement_color != -1)
      changes.emplace_back(rows.FieldByName("RockColorId").AsInteger(), replacement_color);
  }
  for (const auto& [id, colour] : changes)
    dm->ADOConnection1.Execute(
        dm->ProviderSupp().AdjustQueryString("UPDATE [RockColor] SET [Color] = :c WHERE [RockColorId] = :id"),
        {{"c", TDbValue::Integer(colour)}, {"id", TDbValue::Integer(id)}});
}
