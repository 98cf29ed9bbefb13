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
#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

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
#include "modeling/model_file_xml.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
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
bool read_levels_on_threads(TSolid& solid, pugi::xml_node model, int blocks, TSolid_File_Levels& file_levels,
                            std::int32_t threads) {
  const auto levels = static_cast<std::size_t>(solid.Z_Nodes);
  const std::size_t level_values = static_cast<std::size_t>(solid.X_Nodes) * static_cast<std::size_t>(solid.Y_Nodes);
  const std::size_t level_bytes = level_values * sizeof(float);
  if (threads <= 1 || levels < 2 || static_cast<std::size_t>(blocks) != levels) return false;
  std::vector<std::string_view> texts(levels);
  for (std::size_t k = 0; k < levels; ++k) {
    const pugi::xml_node block = Xml_Child_Named(model, "BLOCK" + std::to_string(k + 1));
    if (!block) return false;
    texts[k] = block.text().get();
  }
  file_levels.resize(levels * level_values);
  std::vector<char> whole(levels, 0);
  std::vector<double> minima(levels), maxima(levels);
  platform::Run_Portions_On_Threads(threads, levels, [&](std::size_t k) {
    std::size_t damaged = 0;
    float* values = file_levels.data() + k * level_values;
    const std::size_t decoded =
        Base64_Decode(texts[k], reinterpret_cast<std::uint8_t*>(values), level_bytes, &damaged);
    if (damaged != 0 || decoded != level_bytes) return;
    double minimum, maximum;
    Init_Min_Max(minimum, maximum);
    for (std::size_t at = 0; at < level_values; ++at) {
      float& value = values[at];
      if (std::isnan(value)) value = -1E27f;
      Update_Min_Max(minimum, maximum, value);
    }
    minima[k] = minimum;
    maxima[k] = maximum;
    whole[k] = 1;
  });
  if (std::find(whole.begin(), whole.end(), 0) != whole.end()) return false;
  // Each level's ends are values of that level (or none), and the first of
  // equal values stays, as over the whole file in one pass.
  double minimum = solid.g_min, maximum = solid.g_max;
  for (std::size_t k = 0; k < levels; ++k) {
    if (minima[k] <= maxima[k]) {
      Update_Min_Max(minimum, maximum, minima[k]);
      Update_Min_Max(minimum, maximum, maxima[k]);
    }
  }
  solid.g_min = minimum;
  solid.g_max = maximum;
  return true;
}

void read_model(TSolid& solid, pugi::xml_node model, bool silent, TSolid_File_Levels* file_levels,
                std::int32_t threads) {
  const pugi::xml_attribute counter = Xml_Attribute_Named(model, "Block_Counter");
  const int blocks = counter ? counter.as_int(0) : 0;
  if (blocks <= 0) throw EOvError("No Data Blocks Found (old model format)");
  if (!silent) Zardoz_Show_Line("Decoding values...");
  if (file_levels && read_levels_on_threads(solid, model, blocks, *file_levels, threads)) return;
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
    for (std::size_t at = 0; at < count * columns * rows; ++at) {
      float& value = values[at];
      if (std::isnan(value)) value = -1E27f;
      Update_Min_Max(minimum, maximum, value);
    }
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
  for (int k = 1; k <= blocks; ++k) {
    const pugi::xml_node block = Xml_Child_Named(model, "BLOCK" + std::to_string(k));
    if (!block) throw EOvError(Format_Text("Missing Block %d of %d", k, blocks));
    const std::string_view text = block.text().get();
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
    const std::size_t decoded = Base64_Decode(text, bytes + pending, room, &damaged);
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
  TModel_Bytes bytes = read_whole_file(solid_name, std::max(threads, 1));
  pugi::xml_document document;
  // Parsed in place with the line ends kept, so the notes come back as written.
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(
      bytes.data(), bytes.size(), pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration,
      pugi::encoding_utf8);
  if (!parsed) throw EOvError(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));

  x_min = y_min = z_min = x_spacing = y_spacing = z_spacing = 0;
  X_Nodes = Y_Nodes = Z_Nodes = 0;
  const pugi::xml_node root = document.document_element();
  if (!root || !Texts_Equal(root.name(), "OVMOD", false)) {
    Zardoz_Error("Not a valid OvMod file.");
    return false;
  }
  read_dimensions(*this, Xml_Child_Named(root, "DIMENSIONS"));
  const std::size_t value_bytes = Checked_Lattice_Bytes({X_Nodes, Y_Nodes, Z_Nodes}, sizeof(float), bytes.size(),
                                                        static_cast<bool>(Xml_Child_Named(root, "MODEL")));
  x_max = x_min + (X_Nodes - 1.0) * x_spacing;
  y_max = y_min + (Y_Nodes - 1.0) * y_spacing;
  z_max = z_min + (Z_Nodes - 1.0) * z_spacing;
  if (!silent)
    Zardoz_Show_Line("Required Memory = " + Integer_To_Grouped_Text(static_cast<long long>(value_bytes) * 2));
  const pugi::xml_node blocks = Xml_Child_Named(root, "MODEL");
  // The blocks put every node (or the load fails), so the lattice is only
  // filled when the file has none.
  if (file_levels) {
    model.Clear();
    if (!blocks) file_levels->assign(value_bytes / sizeof(float), 0.0f);
  } else if (blocks) {
    model.Resize_For_Overwrite(X_Nodes, Y_Nodes, Z_Nodes);
  } else {
    model.Resize(X_Nodes, Y_Nodes, Z_Nodes, 0.0f);
  }
  Init_Min_Max(g_min, g_max);
  read_projections(*this, Xml_Child_Named(root, "PROJECTIONS"));
  if (blocks) {
    try {
      read_model(*this, blocks, silent, file_levels, threads);
    } catch (...) {
      // A model that failed to load holds no values, not what the memory held.
      std::fill(model.Data(), model.Data() + model.Size(), 0.0f);
      if (file_levels) file_levels->clear();
      throw;
    }
  }
  units = XY_LCS_Meters;
  if (const pugi::xml_node unit = Xml_Child_Named(root, "UNITS")) units = Units_From_Enum_Name(unit.text().get());
  if (const pugi::xml_node notes = Xml_Child_Named(root, "NOTES")) Notes = notes.text().get();
  if (!silent) Zardoz_Show_Line("Done loading model.");
  return true;
}
