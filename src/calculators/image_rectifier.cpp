/*
 * Turns a picture north up from three calibration points and saves it with its map borders.
 * Rectify_Image drives everything: it solves the pixel-to-map transform, maps the corners of the
 * initial picture, rotates, optionally crops, saves, and then writes the world file. The transform
 * holds for the unrotated pixels alone, so the corners are mapped before the turn, and the later
 * steps pass along a map rectangle that the crop narrows to the pixels it kept. Report lines
 * gather in one TReport handed down to the helpers, while unusable input or a failed save ends the
 * run with EOvError.
 */
#include "calculators/image_rectifier.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "platform/atomic_file.h"
#include "coords/world_file.h"

namespace {

// All three channels hold 128 (128 * 65536 + 128 * 256 + 128), so the number is the same whether
// red or blue is the lowest byte.
constexpr TColor rotation_background = 8421504;  // RGB 128, 128, 128

// Writes a point as decimal separator whatever the locale. The text must fit in 64 characters:
// 1E60 with six decimals needs 68, so to_chars reports an error and the result is "NAN".
std::string fixed(double value, int decimals) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return error == std::errc{} ? std::string(buffer, end) : std::string("NAN");
}

// lround takes halves away from zero, so 2.5 gives "3"; the crop below rounds halves differently.
std::string whole(double value) { return std::to_string(std::lround(value)); }

// The report's lines, written once at the end when listing is on.
class TReport {
 public:
  // With listing off, line and save both do nothing, so callers report unconditionally and no file
  // is touched.
  explicit TReport(bool listing) : m_listing(listing) {}
  void line(const std::string& text) {
    if (m_listing) m_text += text + "\r\n";
  }
  void blank() { line(""); }
  // Nothing reaches the disk before this call, so a run that ends in an exception leaves no report
  // of its own.
  void save(const std::string& file_name) const {
    if (m_listing) platform::Write_File_Atomically(file_name, m_text);
  }

 private:
  bool m_listing;
  std::string m_text;
};

// Pixels are rounded to whole numbers for display only; the solver receives the unrounded values.
void show_calibration(const std::array<xy_type, 3>& pixels, const std::array<xy_type, 3>& map) {
  std::string local = "Calibrating (Local Coordinates):";
  std::string global = "Calibrating (Global Coordinates):";
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    local += " x" + n + "=" + whole(pixels[k].x) + " y" + n + "=" + whole(pixels[k].y);
    global += " x" + n + "=" + fixed(map[k].x, 6) + " y" + n + "=" + fixed(map[k].y, 6);
  }
  Zardoz_Show_Line(local);
  Zardoz_Show_Line(global);
}

}  // namespace

// Works on offsets from the first calibration point, which therefore maps exactly onto its own map
// position. With A = 2, D = -2, B = C = 0 and pixel (0, 0) at map (500, 900), pixel (50, 50) gives
// (600, 800).
xy_type TImageTransform::Map(const xy_type& pixel) const {
  const double dx = pixel.x - origin_pixel.x, dy = pixel.y - origin_pixel.y;
  return xy_type{dx * A + dy * C + origin_map.x, dx * B + dy * D + origin_map.y};
}

// Solves two 2 x 2 systems by Cramer's rule, one for map X (A, C) and one for map Y (B, D), on
// differences from point 0. Pixels (0,0), (100,0), (0,100) at map (500,900), (700,900), (500,700)
// give m = 10000, A = 100 * 200 / 10000 = 2, D = 100 * -200 / 10000 = -2 and B = C = 0.
bool Solve_Image_Transform(const std::array<xy_type, 3>& p, const std::array<xy_type, 3>& q, TImageTransform& t) {
  const double m = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  // m is twice the signed area of the pixel triangle and divides every coefficient. Zero means
  // points on one line or coinciding; t is then left unchanged. The test is exact, so nearly
  // collinear points still pass.
  if (m == 0) return false;
  t.origin_pixel = p[0];
  t.origin_map = q[0];
  t.A = ((p[2].y - p[0].y) * (q[1].x - q[0].x) - (p[1].y - p[0].y) * (q[2].x - q[0].x)) / m;
  t.B = ((p[2].y - p[0].y) * (q[1].y - q[0].y) - (p[1].y - p[0].y) * (q[2].y - q[0].y)) / m;
  t.C = ((p[1].x - p[0].x) * (q[2].x - q[0].x) - (p[2].x - p[0].x) * (q[1].x - q[0].x)) / m;
  t.D = ((p[1].x - p[0].x) * (q[2].y - q[0].y) - (p[2].x - p[0].x) * (q[1].y - q[0].y)) / m;
  return true;
}

namespace {

// The initial picture's outer corners on the map: south-west, north-west,
// north-east, south-east. A control point's pixel coordinates name the
// centre of the pixel clicked, so the picture's outer corners lie half a
// pixel beyond the first and last centres: the picture spans width pixels,
// not width - 1, as its world file does (which puts pixel centres half a
// pixel inside its edges).
std::array<xy_type, 4> map_corners(const TImageTransform& transform, int width, int height, TReport& report) {
  // At two map units per pixel, a picture 100 pixels wide runs from -0.5 to 99.5 and so covers 200
  // units, not 198. The order south-west, north-west matters: Rectify_Image takes the orientation
  // from the first two entries.
  const std::array<xy_type, 4> pixel_corners = {xy_type{-0.5, height - 0.5}, xy_type{-0.5, -0.5},
                                                xy_type{width - 0.5, -0.5}, xy_type{width - 0.5, height - 0.5}};
  std::array<xy_type, 4> corners{};
  const char* corner_names[] = {"   Southwest Corner:", "   Northwest Corner:", "   Northeast Corner:",
                                "   Southeast Corner:"};
  report.line("Global Coordinates For Corners Of Initial Image:");
  for (int k = 0; k < 4; ++k) {
    corners[k] = transform.Map(pixel_corners[k]);
    report.line(corner_names[k]);
    report.line("      X (Easting ) ... " + fixed(corners[k].x, 6));
    report.line("      Y (Northing) ... " + fixed(corners[k].y, 6));
  }
  report.blank();
  return corners;
}

// Reports the canvas that holds the turned picture: each pixel corner
// moved around the centre by the rotation.
void report_rotated_canvas(int width, int height, double orientation, TReport& report) {
  // These figures only go into the report; the rotation itself does not use them. A 300 x 400
  // picture turned a quarter circle reports 400 x 300. The direction of the turn does not affect
  // the size, because a rectangle is symmetric about its centre lines.
  const xy_type centre{width / 2.0, height / 2.0};
  double span_x_min = 1E300, span_x_max = -1E300, span_y_min = 1E300, span_y_max = -1E300;
  for (const xy_type& corner : {xy_type{0, 0}, xy_type{double(width), 0}, xy_type{double(width), double(height)},
                                xy_type{0, double(height)}}) {
    double azimuth = 0, distance = 0;
    Azimuth_And_Distance_XY(centre, corner, azimuth, distance);
    xy_type moved{};
    Move_XY_Along_Azimuth(centre, moved, azimuth + orientation, distance);
    span_x_min = std::min(span_x_min, moved.x);
    span_x_max = std::max(span_x_max, moved.x);
    span_y_min = std::min(span_y_min, moved.y);
    span_y_max = std::max(span_y_max, moved.y);
  }
  report.line("Size Of Required Image That Encompasses Rotated Initial Image:");
  report.line("   X-Pixels ... " + whole(std::fabs(span_x_max - span_x_min)));
  report.line("   Y-Pixels ... " + whole(std::fabs(span_y_max - span_y_min)));
  report.blank();
}

// The picture's up points at `orientation` on the map: turning it that far
// clockwise puts north up (the image library turns anticlockwise for
// positive angles).
std::unique_ptr<TOvGraphic> turned_north_up(const TOvGraphic& picture, double orientation) {
  // A raised error and an empty result both end in the same EOvError, so the caller gets either a
  // usable picture or an exception.
  std::unique_ptr<TOvGraphic> rotated;
  try {
    rotated = Rotate_Graphic(picture, 0, rotation_background, -orientation);
  } catch (const EOvError&) {
    rotated.reset();
  }
  if (!rotated || rotated->Empty()) throw EOvError("Unable to rotate to north");
  return rotated;
}

// The map rectangle of the turned picture: the box round the initial
// picture's corners.
TRectifierResult rotated_bounds(const std::array<xy_type, 4>& corners, TReport& report) {
  // Starting from a real corner rather than from zero keeps the box right when all coordinates lie
  // far from the origin. Without a crop this rectangle is the final result.
  double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const xy_type& corner : corners) {
    x0 = std::min(x0, corner.x);
    x1 = std::max(x1, corner.x);
    y0 = std::min(y0, corner.y);
    y1 = std::max(y1, corner.y);
  }
  report.line("Global Coordinates For Corners Of Rotated Image:");
  report.line("   X-Minimum (Western Border ) .... " + fixed(x0, 6));
  report.line("   Y-Minimum (Southern Border) .... " + fixed(y0, 6));
  report.line("   X-Maximum (Eastern Border ) .... " + fixed(x1, 6));
  report.line("   Y-Maximum (Northern Border) .... " + fixed(y1, 6));
  report.blank();
  return TRectifierResult{true, x0, y0, x1, y1};
}

// Cuts the turned picture to the crop rectangle and sets the result to the
// rectangle of the pixels kept. False, with the reason shown, when the
// rectangle lies beside the picture.
bool crop_to_rectangle(const TRectifierOptions& o, std::unique_ptr<TOvGraphic>& picture, TRectifierResult& result,
                       TReport& report) {
  const double x0 = result.west, y0 = result.south, x1 = result.east, y1 = result.north;
  const char* beside = nullptr;
  // Rejecting a rectangle wholly beside the picture comes first, since the max and min below would
  // otherwise yield a west border east of the east one.
  if (x0 > o.crop_east)
    beside = "Image is to the east of the clipping area.";
  else if (x1 < o.crop_west)
    beside = "Image is to the west of the clipping area.";
  else if (y0 > o.crop_north)
    beside = "Image is to the north of the clipping area.";
  else if (y1 < o.crop_south)
    beside = "Image is to the south of the clipping area.";
  if (beside) {
    Zardoz_Error(beside);
    return false;
  }
  const double west = std::max(x0, o.crop_west), east = std::min(x1, o.crop_east);
  const double south = std::max(y0, o.crop_south), north = std::min(y1, o.crop_north);
  // A border that was not clipped is a plain copy of the requested value, so a difference above
  // the tolerance means that the picture ended before the crop rectangle did.
  const auto adjusted = [&report](double value, double wanted, const char* text) {
    if (std::fabs(value - wanted) > 1E-7) {
      report.line(text + fixed(value, 6));
      report.blank();
    }
  };
  adjusted(west, o.crop_west, "Western border of cropping rectangle adjusted to ");
  adjusted(east, o.crop_east, "Eastern border of cropping rectangle adjusted to ");
  adjusted(south, o.crop_south, "Southern border of cropping rectangle adjusted to ");
  adjusted(north, o.crop_north, "Northern border of cropping rectangle adjusted to ");
  // The size before the cut. It must be read before picture is replaced, because the map size of a
  // pixel further down is worked out from it.
  const double W = picture->Width(), H = picture->Height();
  const auto round = [](double value) { return static_cast<std::int32_t>(std::nearbyint(value)); };
  // Maps borders proportionally to pixel edges. With W = 200 over X 1000 to 1400, a west border of
  // 1101 gives 50.5, which nearbyint takes to the even 50 in the default rounding mode.
  const std::int32_t left = round(W * (west - x0) / (x1 - x0));
  const std::int32_t right = round(W * (east - x0) / (x1 - x0));
  // Rows count downward while northings grow upward, hence the subtraction from H. With H = 100
  // over Y 0 to 200, a north border of 150 gives 100 - 75 = row 25.
  const std::int32_t top = static_cast<std::int32_t>(H) - round(H * (north - y0) / (y1 - y0));
  const std::int32_t bottom = static_cast<std::int32_t>(H) - round(H * (south - y0) / (y1 - y0));
  picture = Crop_Graphic(*picture, left, top, right, bottom);
  const double w = picture->Width(), h = picture->Height();
  // The borders of the whole pixels kept, not the rectangle asked for: the
  // cut falls on pixel edges, and the world file must put each pixel where
  // it lies.
  const double pixel_x = (x1 - x0) / W, pixel_y = (y1 - y0) / H;
  // Counts back from the rounded cut: left = 50 at 2 units per pixel gives 1100, although 1101 was
  // asked for. East and south follow from the size of the picture actually returned by the crop.
  const double kept_west = x0 + left * pixel_x, kept_north = y1 - top * pixel_y;
  const double kept_east = kept_west + w * pixel_x, kept_south = kept_north - h * pixel_y;
  // These pixel coordinates are edges, 0 to w and 0 to h, not pixel centres as in the calibration
  // points, so no half pixel is added here.
  const std::array<xy_type, 3> check_pixels = {xy_type{0, h}, xy_type{w, 0}, xy_type{w, h}};
  const std::array<xy_type, 3> check_map = {xy_type{kept_west, kept_south}, xy_type{kept_east, kept_north},
                                            xy_type{kept_east, kept_south}};
  TImageTransform check;
  show_calibration(check_pixels, check_map);
  // For these three points m works out as w * h, so the solve fails when the cropped picture has
  // no width or no height.
  if (!Solve_Image_Transform(check_pixels, check_map, check))
    throw EOvError("Failed to comoute Slope/Intercept for Quality Check");
  const xy_type lower_left = check.Map(xy_type{0, h}), upper_right = check.Map(xy_type{w, 0});
  result = TRectifierResult{true, lower_left.x, lower_left.y, upper_right.x, upper_right.y};
  return true;
}

// Saves the picture in the format its extension names; a format the
// rectifier cannot write, or a failed save, raises EOvError.
void save_rectified(const std::string& file_name, TOvGraphic* picture) {
  // An extension outside this list never reaches the save call; it raises the same error as a save
  // that fails.
  const TRasterStyle kind = Image_Type_From_Extension(file_name);
  const bool savable =
      kind == rsBmp || kind == rsJpeg || kind == rsPcx || kind == rsPng || kind == rsTga || kind == rsTiff;
  bool saved = false;
  if (savable) {
    try {
      saved = Save_Graphic_File(file_name, picture, 80, ifTrueColor, tcNone, ifTrueColor, pf24bit);
    } catch (const EOvError&) {
      saved = false;
    }
  }
  if (!saved) throw EOvError("Invalid file extension, unable to save rectified image to disk [" + file_name + "].");
}

}  // namespace

TRectifierResult Rectify_Image(const TRectifierOptions& o) {
  Zardoz_Show_Line("Rectifying " + o.input_file + " ...");
  Zardoz_Show_Line("Loading " + o.input_file + " ...");
  std::unique_ptr<TOvGraphic> picture = Load_Graphic_File(o.input_file);
  if (!picture || picture->Empty()) throw EOvError("Unable to load [" + o.input_file + "] for rectifying.");
  TReport report(o.list_dimensions);
  const int width = picture->Width(), height = picture->Height();
  report.line("Initial Image Dimensions:");
  report.line("   X-Pixels ... " + std::to_string(width));
  report.line("   Y-Pixels ... " + std::to_string(height));
  report.blank();

  // Must be solved on the points as given, before any turn, because they refer to pixels of the
  // loaded picture.
  TImageTransform transform;
  show_calibration(o.pixels, o.map);
  if (!Solve_Image_Transform(o.pixels, o.map, transform)) {
    Zardoz_Error("Invalid calibration points.\r\nCheck your points and recalibrate.");
    throw EOvError("Unable to calculate initial Slope/Intercept.");
  }
  const std::array<xy_type, 4> corners = map_corners(transform, width, height, report);

  // The direction of the left edge from its lower to its upper end, which is where the picture's
  // up points on the map.
  const double orientation = Azimuth_Between_XY(corners[0], corners[1]);
  report.line("Initial Image Orientation = N" + fixed(orientation, 2));
  report.blank();
  report.line("Required Rotation = " + fixed(orientation, 2));
  report.blank();
  report_rotated_canvas(width, height, orientation, report);

  // The old picture is released only after the turned one has been returned. From here on, width
  // and height describe the initial picture only, so later code asks picture for its size.
  picture = turned_north_up(*picture, orientation);
  TRectifierResult result = rotated_bounds(corners, report);
  // A crop rectangle beside the picture still saves the report gathered so far, but no image or
  // world file; the default result carries success = false.
  if (o.crop && !crop_to_rectangle(o, picture, result, report)) {
    report.save(o.report_file);
    return TRectifierResult{};
  }
  save_rectified(o.output_file, picture.get());

  report.line("Final Dimensions:");
  report.line("   X-Min (Western Border ) = " + fixed(result.west, 6));
  report.line("   Y-Min (Southern Border) = " + fixed(result.south, 6));
  report.line("   X-Max (Eastern Border ) = " + fixed(result.east, 6));
  report.line("   Y-Max (Northern Border) = " + fixed(result.north, 6));
  report.blank();
  // Uses the size and borders after turn and crop, which belong together: borders divided by any
  // other pixel count would give the wrong pixel size.
  if (o.world_file) {
    const std::string world = Write_World_File(o.output_file, o.long_world_file_name, picture->Width(),
                                               picture->Height(), result.west, result.east, result.south, result.north);
    report.line("World File: " + world);
  }
  report.save(o.report_file);
  return result;
}
