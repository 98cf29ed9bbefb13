// The block-model file: an XML document (root "OVMOD", version "16.0") with
// the lattice, the projection, one Base64 block of little-endian singles per
// level (rows south to north, each west to east), the units and the notes.
// Previous-version text models (".mod") are converted before they load.

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "coords/coordinate_converter.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/option_read_record.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "modeling/base64.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_15_conversion.h"
#include "modeling/block/solid_file_stream.h"
#include "modeling/model_file_xml.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "platform/vector_state.h"
#include "platform/whole_file.h"

static_assert(std::endian::native == std::endian::little, "level blocks are stored as raw little-endian singles");

namespace {

using TSolid_File_Levels = std::vector<float, platform::TUninitialised_Allocator<float>>;

// The file's bytes, read into room that is not cleared first and that, for
// a large file, lies in huge pages: clearing and first touching a fresh
// buffer as large as the model's text cost more than reading it.
using TModel_Bytes = std::vector<char, platform::TUninitialised_Allocator<char>>;

TModel_Bytes read_whole_file(const std::string& file_name, std::int32_t threads) {
  TModel_Bytes bytes;
  const platform::TWhole_File_Read read = platform::Read_Whole_File(file_name, bytes, threads);
  if (read == platform::TWhole_File_Read::Not_Opened) throw EOsError("Cannot open file \"" + file_name + "\".");
  if (read != platform::TWhole_File_Read::Done) throw EOsError("Unable to read file \"" + file_name + "\".");
  return bytes;
}

// The texts of the blocks numbered from `first` (BLOCK1 is 1), appended to
// `texts`: at least one and at most `most`, valid until the next call.
// False when block `first` is not there.
using TBlock_Texts = std::function<bool(int first, std::size_t most, std::vector<std::string_view>& texts)>;

// The blocks of a MODEL element of the whole document, all there at once.
TBlock_Texts document_blocks(pugi::xml_node model) {
  return [model](int first, std::size_t most, std::vector<std::string_view>& texts) {
    for (std::size_t k = 0; k < most; ++k) {
      const pugi::xml_node block = Xml_Child_Named(model, "BLOCK" + std::to_string(first + static_cast<int>(k)));
      if (!block) return k > 0;
      texts.emplace_back(block.text().get());
    }
    return true;
  };
}

void read_dimensions(TSolid& solid, pugi::xml_node dimensions) {
  for (pugi::xml_node child : dimensions.children()) {
    if (child.type() != pugi::node_element) continue;
    const char* name = child.name();
    const std::string text = child.text().get();
    if (Texts_Equal(name, "X_MIN", false))
      solid.x_min = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "Y_MIN", false))
      solid.y_min = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "Z_MIN", false))
      solid.z_min = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "X_SPACING", false))
      solid.x_spacing = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "Y_SPACING", false))
      solid.y_spacing = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "Z_SPACING", false))
      solid.z_spacing = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "X_NODES", false))
      solid.X_Nodes = Text_To_Integer_Strict(text);
    else if (Texts_Equal(name, "Y_NODES", false))
      solid.Y_Nodes = Text_To_Integer_Strict(text);
    else if (Texts_Equal(name, "Z_NODES", false))
      solid.Z_Nodes = Text_To_Integer_Strict(text);
  }
}

void read_projections(TSolid& solid, pugi::xml_node projections) {
  solid.LCS_Lon = solid.LCS_Lat = 0;
  solid.SPC_Zone = Default_SPC_Zone;
  solid.UTM_Datum = Default_Datum;
  solid.UTM_Zone = Default_UTM_Zone;
  for (pugi::xml_node child : projections.children()) {
    if (child.type() != pugi::node_element) continue;
    const char* name = child.name();
    const std::string text = child.text().get();
    if (Texts_Equal(name, "LCS_LON", false))
      solid.LCS_Lon = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "LCS_LAT", false))
      solid.LCS_Lat = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "SPC_ZONE", false))
      solid.SPC_Zone = Text_To_Integer_Strict(text);
    else if (Texts_Equal(name, "UTM_DATUM", false))
      solid.UTM_Datum = Text_To_Integer_Strict(text);
    else if (Texts_Equal(name, "UTM_ZONE", false))
      solid.UTM_Zone = Text_To_Integer_Strict(text);
  }
}

// The least and the greatest of a run of values read from the file, the
// NaN among them made -1E27 first (in memory too); nulls (beyond
// Null_Threshold) are no part of the range. Of equal values the first
// stays, as Update_Min_Max takes them one by one: only 0 and -0 differ
// while equal. None: least > greatest.
struct TValue_Range {
  double least = 1E27, greatest = -1E27;
};

// The largest single that is no null: the test in singles is then the one
// Update_Min_Max makes in doubles.
float largest_value() {
  float largest = static_cast<float>(Null_Threshold);
  while (static_cast<double>(largest) > Null_Threshold) largest = std::nextafter(largest, 0.0f);
  return largest;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight values at a time in four running ends each; a tie between lanes
// can take a zero of the other sign, which the caller mends.
__attribute__((target("avx2"))) std::size_t range_wide(float* values, std::size_t count, float largest, float& least,
                                                        float& greatest) {
  const __m256 null = _mm256_set1_ps(-1E27f), top = _mm256_set1_ps(largest), bottom = _mm256_set1_ps(-largest);
  const __m256 above = _mm256_set1_ps(std::numeric_limits<float>::infinity());
  const __m256 below = _mm256_set1_ps(-std::numeric_limits<float>::infinity());
  __m256 low[4] = {above, above, above, above}, high[4] = {below, below, below, below};
  std::size_t at = 0;
  for (; at + 32 <= count; at += 32) {
    for (int lane = 0; lane < 4; ++lane) {
      float* place = values + at + 8 * lane;
      __m256 v = _mm256_loadu_ps(place);
      const __m256 nan = _mm256_cmp_ps(v, v, _CMP_UNORD_Q);
      if (_mm256_movemask_ps(nan) != 0) {
        v = _mm256_blendv_ps(v, null, nan);
        _mm256_storeu_ps(place, v);
      }
      const __m256 kept = _mm256_and_ps(_mm256_cmp_ps(v, bottom, _CMP_GE_OQ), _mm256_cmp_ps(v, top, _CMP_LE_OQ));
      low[lane] = _mm256_min_ps(_mm256_blendv_ps(above, v, kept), low[lane]);
      high[lane] = _mm256_max_ps(_mm256_blendv_ps(below, v, kept), high[lane]);
    }
  }
  const __m256 low_all = _mm256_min_ps(_mm256_min_ps(low[0], low[1]), _mm256_min_ps(low[2], low[3]));
  const __m256 high_all = _mm256_max_ps(_mm256_max_ps(high[0], high[1]), _mm256_max_ps(high[2], high[3]));
  alignas(32) float lows[8], highs[8];
  _mm256_store_ps(lows, low_all);
  _mm256_store_ps(highs, high_all);
  for (int k = 0; k < 8; ++k) {
    least = std::min(least, lows[k]);
    greatest = std::max(greatest, highs[k]);
  }
  return at;
}
#endif

TValue_Range mend_and_range(float* values, std::size_t count) {
  static const float largest = largest_value();
  float least = std::numeric_limits<float>::infinity(), greatest = -least;
  std::size_t at = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (platform::Processor_Has_Avx2()) at = range_wide(values, count, largest, least, greatest);
#endif
  for (; at < count; ++at) {
    float& value = values[at];
    if (std::isnan(value)) value = -1E27f;
    if (value < -largest || value > largest) continue;
    least = std::min(least, value);
    greatest = std::max(greatest, value);
  }
  TValue_Range range;
  if (!(least <= greatest)) return range;
  // An end of 0 is the first zero, with its sign.
  if (least == 0 || greatest == 0) {
    const float first_zero = *std::find(values, values + count, 0.0f);
    if (least == 0) least = first_zero;
    if (greatest == 0) greatest = first_zero;
  }
  range.least = least;
  range.greatest = greatest;
  return range;
}

// Takes the range of a run of values after those before it: each end is a
// value of the run (or there are none), so the first of equal values stays.
void add_range(double& minimum, double& maximum, const TValue_Range& range) {
  if (range.least > range.greatest) return;
  Update_Min_Max(minimum, maximum, range.least);
  Update_Min_Max(minimum, maximum, range.greatest);
}

// Decodes a block's text into `out` (room for `capacity` bytes) as
// Base64_Decode does. A block of one level as the program writes it (lines
// of 76 signs) is decoded a line at a time, which takes less time; any other
// text, or one that is not clean, is decoded sign by sign.
std::size_t decode_block(std::string_view text, std::uint8_t* out, std::size_t capacity, std::size_t level_bytes,
                         std::size_t* damaged) {
  const std::size_t lines = (level_bytes + Base64_Line_Bytes - 1) / Base64_Line_Bytes;
  if (level_bytes > 0 && level_bytes <= capacity && Base64_Decode_Saved_Lines(text, 0, lines, level_bytes, out)) {
    *damaged = 0;
    return level_bytes;
  }
  return Base64_Decode(text, out, capacity, damaged);
}

// The blocks are joined before they are split into levels, so a file that
// cuts its values into other portions loads the same. Blocks that hold more
// or fewer values than the lattice has, or signs of damage, are refused:
// every value after a damaged place would land on the wrong node.
//
// The values are decoded into a window of a few levels at a time, which is
// put into the model and then reused for the next levels: a buffer as large
// as the whole model, filled and let go, cost more in fresh pages than the
// decoding itself.
//
// With `file_levels` the window is the whole of that buffer, and the values
// stay there in the file's order.
// In the file's order on several threads, when each block holds one
// level as the program writes them: each thread decodes whole levels into
// their places and takes their range, and the ranges are joined in the
// file's order. False (nothing to be used) when a block holds anything
// else: the one-thread load then reads the blocks and says what is wrong.
// The blocks are taken a few at a time, those the reader holds at once.
bool read_levels_on_threads(TSolid& solid, const TBlock_Texts& block_texts, int blocks,
                            TSolid_File_Levels& file_levels, std::int32_t threads) {
  const auto levels = static_cast<std::size_t>(solid.Z_Nodes);
  const std::size_t level_values = static_cast<std::size_t>(solid.X_Nodes) * static_cast<std::size_t>(solid.Y_Nodes);
  const std::size_t level_bytes = level_values * sizeof(float);
  if (threads <= 1 || levels < 2 || static_cast<std::size_t>(blocks) != levels) return false;
  file_levels.resize(levels * level_values);
  std::vector<char> whole(levels, 0);
  std::vector<TValue_Range> ranges(levels);
  std::vector<std::string_view> texts;
  for (std::size_t first = 0; first < levels; first += texts.size()) {
    texts.clear();
    if (!block_texts(static_cast<int>(first) + 1, levels - first, texts)) return false;
    platform::Run_Portions_On_Threads(threads, texts.size(), [&](std::size_t t) {
      const std::size_t k = first + t;
      std::size_t damaged = 0;
      float* values = file_levels.data() + k * level_values;
      const std::size_t decoded =
          decode_block(texts[t], reinterpret_cast<std::uint8_t*>(values), level_bytes, level_bytes, &damaged);
      if (damaged != 0 || decoded != level_bytes) return;
      ranges[k] = mend_and_range(values, level_values);
      whole[k] = 1;
    });
    if (std::find(whole.begin() + static_cast<std::ptrdiff_t>(first),
                  whole.begin() + static_cast<std::ptrdiff_t>(first + texts.size()), 0) !=
        whole.begin() + static_cast<std::ptrdiff_t>(first + texts.size()))
      return false;
  }
  // Each level's ends are values of that level (or none), and the first of
  // equal values stays, as over the whole file in one pass.
  double minimum = solid.g_min, maximum = solid.g_max;
  for (const TValue_Range& range : ranges) add_range(minimum, maximum, range);
  solid.g_min = minimum;
  solid.g_max = maximum;
  return true;
}

// `said` when an earlier reading of the file has said the decoding already:
// the progress still shows.
void read_model(TSolid& solid, pugi::xml_node model, const TBlock_Texts& block_texts, bool silent, bool said,
                TSolid_File_Levels* file_levels, std::int32_t threads) {
  const pugi::xml_attribute counter = Xml_Attribute_Named(model, "Block_Counter");
  const int blocks = counter ? counter.as_int(0) : 0;
  if (blocks <= 0) throw EOvError("No Data Blocks Found (old model format)");
  if (!silent && !said) Zardoz_Show_Line("Decoding values...");
  if (file_levels && read_levels_on_threads(solid, block_texts, blocks, *file_levels, threads)) return;
  const auto columns = static_cast<std::size_t>(solid.X_Nodes), rows = static_cast<std::size_t>(solid.Y_Nodes),
             levels = static_cast<std::size_t>(solid.Z_Nodes);
  const std::size_t level_bytes = columns * rows * sizeof(float);
  const std::size_t capacity = columns * rows * levels * sizeof(float);
  // Levels put into the model together: sixteen singles fill a cache line
  // of a node column, which is then written whole while it is in the cache.
  const std::size_t window_levels = file_levels ? levels : std::min<std::size_t>(16, levels);
  TSolid_File_Levels own_window;
  TSolid_File_Levels& window = file_levels ? *file_levels : own_window;
  if (file_levels) window.resize(capacity / sizeof(float));
  // The range in the file's order, so that it is taken exactly as before.
  // Kept in locals, which stay in registers: the model's own fields would be
  // read and written back for every value.
  double minimum = solid.g_min, maximum = solid.g_max;
  const std::size_t column_stride = rows * levels;  // from node column (x, y) to (x + 1, y)
  std::size_t put_levels = 0;  // levels already in the model
  std::size_t pending = 0;     // decoded bytes in the window after them
  std::size_t total = 0;
  // Puts the window's whole levels into the model and keeps the part of a
  // level after them at the window's start.
  const auto put = [&] {
    const std::size_t count = level_bytes == 0 ? 0 : pending / level_bytes;
    if (count == 0) return;
    float* values = window.data() + (file_levels ? put_levels * columns * rows : 0);
    add_range(minimum, maximum, mend_and_range(values, count * columns * rows));
    if (file_levels) {
      put_levels += count;
      pending -= count * level_bytes;
      return;
    }
    // The file holds level after level, each row after row; the model keeps
    // each node column's levels together. A row at a time over the
    // window's levels keeps the model's columns of that row in the cache
    // while their levels are put.
    for (std::size_t y = 0; y < rows; ++y) {
      float* first_column = solid.model[0][static_cast<std::int32_t>(y)] + put_levels;
      for (std::size_t z = 0; z < count; ++z) {
        const float* row = values + (z * rows + y) * columns;
        for (std::size_t x = 0; x < columns; ++x) first_column[x * column_stride + z] = row[x];
      }
    }
    put_levels += count;
    pending -= count * level_bytes;
    auto* bytes = reinterpret_cast<std::uint8_t*>(window.data());
    std::memmove(bytes, bytes + count * level_bytes, pending);
    if (!silent) Zardoz_Progress(static_cast<double>(put_levels), static_cast<double>(levels));
  };
  std::vector<std::string_view> texts;
  for (int k = 1; k <= blocks; ++k) {
    texts.clear();
    if (!block_texts(k, 1, texts)) throw EOvError(Format_Text("Missing Block %d of %d", k, blocks));
    const std::string_view text = texts.front();
    // Room for what the block can hold (three bytes for every four signs),
    // up to what the lattice still needs.
    const std::size_t room = put_levels * level_bytes + pending < capacity
                                 ? std::min(text.size() / 4 * 3 + 3, capacity - put_levels * level_bytes - pending)
                                 : 0;
    const std::size_t wanted = (std::max(pending + room, window_levels * level_bytes) + sizeof(float) - 1) /
                               sizeof(float);
    if (!file_levels && window.size() < wanted) {
      std::vector<float, platform::TUninitialised_Allocator<float>> larger(wanted);
      std::memcpy(larger.data(), window.data(), pending);
      window.swap(larger);
    }
    std::size_t damaged = 0;
    auto* bytes = reinterpret_cast<std::uint8_t*>(window.data()) + (file_levels ? put_levels * level_bytes : 0);
    const std::size_t decoded = decode_block(text, bytes + pending, room, level_bytes, &damaged);
    if (damaged != 0)
      throw EOvError(Format_Text("Block %d of the block model is damaged (it is not valid Base64).", k));
    pending += std::min(decoded, room);
    total += decoded;
    if (pending >= window_levels * level_bytes) put();
  }
  if (total != capacity)
    throw EOvError("The blocks of the block model hold " + std::to_string(total) + " bytes where its dimensions need " +
                   std::to_string(capacity) + ".");
  put();
  solid.g_min = minimum;
  solid.g_max = maximum;
}

// Kept as written: the line ends of the notes too.
constexpr unsigned Parse_Options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration;

void clear_lattice(TSolid& solid) {
  solid.x_min = solid.y_min = solid.z_min = solid.x_spacing = solid.y_spacing = solid.z_spacing = 0;
  solid.X_Nodes = solid.Y_Nodes = solid.Z_Nodes = 0;
}

// Reads the lattice from the root's DIMENSIONS and makes room for its
// values; gives the MODEL element that holds them (none: every node 0).
pugi::xml_node prepare_lattice(TSolid& solid, pugi::xml_node root, std::size_t file_size, bool silent,
                               TSolid_File_Levels* file_levels) {
  read_dimensions(solid, Xml_Child_Named(root, "DIMENSIONS"));
  const pugi::xml_node blocks = Xml_Child_Named(root, "MODEL");
  const std::size_t value_bytes = Checked_Lattice_Bytes({solid.X_Nodes, solid.Y_Nodes, solid.Z_Nodes}, sizeof(float),
                                                        file_size, static_cast<bool>(blocks));
  solid.x_max = solid.x_min + (solid.X_Nodes - 1.0) * solid.x_spacing;
  solid.y_max = solid.y_min + (solid.Y_Nodes - 1.0) * solid.y_spacing;
  solid.z_max = solid.z_min + (solid.Z_Nodes - 1.0) * solid.z_spacing;
  if (!silent)
    Zardoz_Show_Line("Required Memory = " + Integer_To_Grouped_Text(static_cast<long long>(value_bytes) * 2));
  // The blocks put every node (or the load fails), so the lattice is only
  // filled when the file has none.
  if (file_levels) {
    solid.model.Clear();
    if (!blocks) file_levels->assign(value_bytes / sizeof(float), 0.0f);
  } else if (blocks) {
    solid.model.Resize_For_Overwrite(solid.X_Nodes, solid.Y_Nodes, solid.Z_Nodes);
  } else {
    solid.model.Resize(solid.X_Nodes, solid.Y_Nodes, solid.Z_Nodes, 0.0f);
  }
  Init_Min_Max(solid.g_min, solid.g_max);
  return blocks;
}

void read_values(TSolid& solid, pugi::xml_node blocks, const TBlock_Texts& block_texts, bool silent, bool said,
                 TSolid_File_Levels* file_levels, std::int32_t threads) {
  try {
    read_model(solid, blocks, block_texts, silent, said, file_levels, threads);
  } catch (...) {
    // A model that failed to load holds no values, not what the memory held.
    std::fill(solid.model.Data(), solid.model.Data() + solid.model.Size(), 0.0f);
    if (file_levels) file_levels->clear();
    throw;
  }
}

void read_units_and_notes(TSolid& solid, pugi::xml_node root) {
  solid.units = XY_LCS_Meters;
  if (const pugi::xml_node unit = Xml_Child_Named(root, "UNITS")) solid.units = Units_From_Enum_Name(unit.text().get());
  if (const pugi::xml_node notes = Xml_Child_Named(root, "NOTES")) solid.Notes = notes.text().get();
}

// Loads a file of the layout the program writes through a reader of
// portions, decoding each block from there into the model: read whole
// first, the file took as much fresh memory as the model, and clearing and
// faulting it in cost as much as the decoding. False when the file is laid
// out otherwise or anything in it is wrong: nothing loaded is to be used
// then, and the whole document is read, which says what is wrong.
// `announced` is set once the lattice's memory and the decoding have been
// said, so that a whole-document reading after a give-up does not say them
// again.
bool load_in_portions(TSolid& solid, const std::string& file_name, bool silent, TSolid_File_Levels* file_levels,
                      std::int32_t threads, bool& announced) {
  TSolid_File_Stream stream(file_name);
  std::string header;
  if (!stream.Read_Header(header)) return false;
  pugi::xml_document head;
  if (!head.load_buffer_inplace(header.data(), header.size(), Parse_Options, pugi::encoding_utf8)) return false;
  const pugi::xml_node root = head.document_element();
  if (!root || !Texts_Equal(root.name(), "OVMOD", false)) return false;
  clear_lattice(solid);
  try {
    const pugi::xml_node blocks = prepare_lattice(solid, root, stream.File_Size(), silent, file_levels);
    announced = !silent;
    const TBlock_Texts block_texts = [&stream](int first, std::size_t most, std::vector<std::string_view>& texts) {
      return first == stream.Next_Block() && stream.Next_Blocks(texts, most);
    };
    if (blocks) read_values(solid, blocks, block_texts, silent, false, file_levels, threads);
    std::string outline;
    pugi::xml_document whole;
    bool read = stream.Read_Rest(outline) &&
                whole.load_buffer_inplace(outline.data(), outline.size(), Parse_Options, pugi::encoding_utf8);
    const pugi::xml_node whole_root = whole.document_element();
    // The header is where the outline starts, so the lattice and the blocks
    // read are the whole document's when their elements lie at the same places.
    read = read && whole_root &&
           Xml_Child_Named(whole_root, "DIMENSIONS").offset_debug() ==
               Xml_Child_Named(root, "DIMENSIONS").offset_debug() &&
           Xml_Child_Named(whole_root, "MODEL").offset_debug() == blocks.offset_debug();
    if (read) {
      read_projections(solid, Xml_Child_Named(whole_root, "PROJECTIONS"));
      read_units_and_notes(solid, whole_root);
      if (!silent) Zardoz_Show_Line("Done loading model.");
      return true;
    }
  } catch (const EOvError&) {
    // Said again by the reading of the whole document.
  }
  // What was put is not to be used.
  clear_lattice(solid);
  solid.model.Clear();
  if (file_levels) file_levels->clear();
  return false;
}

}  // namespace

std::string TSolid::GetVersion(const std::string& solid_name) {
  const std::string extension = Upper_Extension(solid_name);
  if (extension == ".OVMOD") return "16.0";
  if (extension == ".MOD") return "15.0";
  std::ifstream in(solid_name, std::ios::binary);
  std::string line;
  for (int k = 0; k < 10 && std::getline(in, line); ++k) {
    const std::size_t at = line.find("VERSION=\"");
    if (at != std::string::npos) return line.substr(at + 9, 4);
  }
  return "UNKNOWN";
}

bool TSolid::save_model(const std::string& solid_name) {
  if (model.X_Nodes() != X_Nodes || model.Y_Nodes() != Y_Nodes || model.Z_Nodes() != Z_Nodes)
    throw EOvError("The block model's values do not match its node counts (" + solid_name + ").");
  // A model without nodes would be written as a file that cannot be loaded.
  if (X_Nodes < 1 || Y_Nodes < 1 || Z_Nodes < 1)
    throw EOvError("The block model has no nodes (" + std::to_string(X_Nodes) + " x " + std::to_string(Y_Nodes) +
                   " x " + std::to_string(Z_Nodes) + "); " + solid_name + " was not written.");
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child("OVMOD");
  root.append_attribute("VERSION") = "16.0";
  pugi::xml_node dimensions = root.append_child("DIMENSIONS");
  // As exactly as the text holds them (15 significant digits), so that a
  // geographic model keeps its spacing.
  Add_Xml_Text(dimensions, "X_MIN", Real_To_US_Text(15, x_min));
  Add_Xml_Text(dimensions, "Y_MIN", Real_To_US_Text(15, y_min));
  Add_Xml_Text(dimensions, "Z_MIN", Real_To_US_Text(15, z_min));
  Add_Xml_Text(dimensions, "X_NODES", std::to_string(X_Nodes));
  Add_Xml_Text(dimensions, "Y_NODES", std::to_string(Y_Nodes));
  Add_Xml_Text(dimensions, "Z_NODES", std::to_string(Z_Nodes));
  Add_Xml_Text(dimensions, "X_SPACING", Real_To_US_Text(15, x_spacing));
  Add_Xml_Text(dimensions, "Y_SPACING", Real_To_US_Text(15, y_spacing));
  Add_Xml_Text(dimensions, "Z_SPACING", Real_To_US_Text(15, z_spacing));
  pugi::xml_node projections = root.append_child("PROJECTIONS");
  Add_Xml_Text(projections, "LCS_LON", Real_To_US_Text(15, LCS_Lon));
  Add_Xml_Text(projections, "LCS_LAT", Real_To_US_Text(15, LCS_Lat));
  Add_Xml_Text(projections, "SPC_ZONE", std::to_string(SPC_Zone));
  Add_Xml_Text(projections, "UTM_DATUM", std::to_string(UTM_Datum));
  Add_Xml_Text(projections, "UTM_ZONE", std::to_string(UTM_Zone));

  Zardoz_Show_Line("Encoding values...");
  pugi::xml_node blocks = root.append_child("MODEL");
  pugi::xml_attribute counter = blocks.append_attribute("Block_Counter");
  // The levels in the file's order first. Gathered level by level, every
  // level went over all the model's columns, which do not stay in the
  // cache, so each cache line of the model was fetched once for each of its
  // levels; a row at a time over all levels keeps that row's columns (a
  // few pages) in the cache while all their levels are taken.
  const auto columns = static_cast<std::size_t>(X_Nodes), rows = static_cast<std::size_t>(Y_Nodes),
             levels = static_cast<std::size_t>(Z_Nodes);
  const std::size_t column_stride = rows * levels;
  std::vector<float, platform::TUninitialised_Allocator<float>> file_order(columns * rows * levels);
  for (std::size_t y = 0; y < rows; ++y) {
    float* first_column = model[0][static_cast<std::int32_t>(y)];
    for (std::size_t z = 0; z < levels; ++z) {
      float* row = file_order.data() + (z * rows + y) * columns;
      for (std::size_t x = 0; x < columns; ++x) {
        float& value = first_column[x * column_stride + z];
        if (std::isnan(value)) value = -1E27f;
        row[x] = value;
      }
    }
  }
  for (std::int32_t z = 0; z < Z_Nodes; ++z) {
    Zardoz_Progress(z, Z_Nodes);
    const std::string text = Base64_Encode_Lines(file_order.data() + static_cast<std::size_t>(z) * rows * columns,
                                                 rows * columns * sizeof(float));
    blocks.append_child(("BLOCK" + std::to_string(z + 1)).c_str()).text().set(text.c_str());
  }
  counter.set_value(std::max(Z_Nodes, 0));
  Add_Xml_Text(root, "UNITS", Units_To_Name(units));
  Add_Xml_Text(root, "NOTES", Notes);

  TXmlStringWriter writer;
  document.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
  Save_File_Safely(solid_name, writer.bytes);
  return true;
}

bool TSolid::Load_Model(std::string& solid_name, bool silent, TSolid_File_Levels* file_levels, std::int32_t threads) {
  for (;;) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(solid_name, error)) {
      Zardoz_Error(Missing_Input_File_Text(solid_name, "block model"));
      return false;
    }
    const std::string version = GetVersion(solid_name);
    if (version == "UNKNOWN") {
      Zardoz_Error("Unknown solid model file type (" + solid_name + ").");
      return false;
    }
    if (version != "15.0") break;
    if (!Convert_Solid_15_Interactive(solid_name)) return false;
  }
  if (!silent) Zardoz_Show_Line("Loading solid model from " + solid_name + " file ...");
  bool announced = false;
  if (load_in_portions(*this, solid_name, silent, file_levels, threads, announced)) return true;

  TModel_Bytes bytes = read_whole_file(solid_name, std::max(threads, 1));
  pugi::xml_document document;
  // Parsed in place with the line ends kept, so the notes come back as written.
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(bytes.data(), bytes.size(), Parse_Options, pugi::encoding_utf8);
  if (!parsed) throw EOvError(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));

  clear_lattice(*this);
  const pugi::xml_node root = document.document_element();
  if (!root || !Texts_Equal(root.name(), "OVMOD", false)) {
    Zardoz_Error("Not a valid OvMod file.");
    return false;
  }
  const pugi::xml_node blocks = prepare_lattice(*this, root, bytes.size(), silent || announced, file_levels);
  read_projections(*this, Xml_Child_Named(root, "PROJECTIONS"));
  if (blocks) read_values(*this, blocks, document_blocks(blocks), silent, announced, file_levels, threads);
  read_units_and_notes(*this, root);
  if (!silent) Zardoz_Show_Line("Done loading model.");
  return true;
}
