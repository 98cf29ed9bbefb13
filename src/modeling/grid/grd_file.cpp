// The grid file: an XML document (root "OVGRD", version "16.0") holding the
// lattice, units, projection, the node block as Base64 of little-endian
// doubles (column after column), the fault segments and the notes.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "coords/coordinate_converter.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "modeling/base64.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_15_conversion.h"
#include "modeling/model_file_xml.h"
#include "platform/atomic_file.h"
#include "platform/guarded_file_mapping.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"
#include "platform/write_behind.h"
#include "platform/vector_state.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "the node block is stored as raw little-endian doubles");

namespace {

// Origins, spacings and fault ends as exactly as the file's text can hold
// them (15 significant digits): rounded to 6 decimals, the spacing of a
// geographic grid (1/1200 of a degree) would lose 0.04 %, which puts the
// last node of a 1201-node grid some 40 m short of its place.
std::string real_text(double value) { return Real_To_US_Text(15, value); }

// The grid file's bytes, read whole. A grid file runs to tens of megabytes
// that are read through once: the node block is decoded out of them and
// they are let go.
std::vector<char, platform::TUninitialised_Allocator<char>> read_grid_file(const std::string& file_name,
                                                                          std::int32_t threads) {
  std::vector<char, platform::TUninitialised_Allocator<char>> bytes;
  switch (platform::Read_Whole_File(file_name, bytes, threads)) {
    case platform::TWhole_File_Read::Done: return bytes;
    case platform::TWhole_File_Read::Not_Opened: throw EOsError("Cannot open file \"" + file_name + "\".");
    case platform::TWhole_File_Read::Cut_Short:
      throw EOsError("The grid file " + file_name + " was changed by another program while it was read.");
    case platform::TWhole_File_Read::Not_Read: break;
  }
  throw EOsError("Unable to read file \"" + file_name + "\".");
}

// The document without its node block, for the XML parser: the block is
// nearly the whole file, and the parser would otherwise scan every
// character of it for the end of its CDATA section. Saving writes the block as the one CDATA section right
// after "<GRID>"; that text is cut out here, leaving an empty section, and
// the caller checks after parsing that the emptied section really is the
// GRID element's text (the marker could also stand in a comment).
struct TGrid_Document_Text {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::size_t payload_at = 0;  // where the emptied section starts in bytes
  std::string_view payload;   // the cut-out text, inside the file's bytes
};

// The first "]]>" at or after `from`, as file.find gives it. The node block
// runs to tens of megabytes, so a large file is searched in parts on up to
// `threads` threads, each part also taking a match that starts in it and
// runs into the next one; the first match of all is the earliest part's.
std::size_t find_section_end(std::string_view file, std::size_t from, std::int32_t threads) {
  constexpr std::string_view close = "]]>";
  const std::size_t length = from < file.size() ? file.size() - from : 0;
  const auto parts = static_cast<std::int32_t>(
      std::clamp<std::size_t>(length / (std::size_t(2) << 20), 1, static_cast<std::size_t>(std::max(threads, 1))));
  if (parts <= 1) return file.find(close, from);
  std::vector<std::size_t> found(static_cast<std::size_t>(parts), std::string_view::npos);
  platform::Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::size_t k) {
    const auto [first, last] = platform::Part_Range(length, parts, static_cast<std::int32_t>(k));
    const std::size_t limit = std::min(file.size(), from + last + close.size() - 1);
    found[k] = file.substr(0, limit).find(close, from + first);
  });
  return *std::min_element(found.begin(), found.end());
}

// Where the node block's text starts, just after the section's opening;
// npos when the file has no such section.
std::size_t node_block_start(std::string_view file) {
  constexpr std::string_view opening = "<GRID><![CDATA[";
  const std::size_t open = file.find(opening);
  return open == std::string_view::npos ? open : open + opening.size();
}

// The count written as "<NAME>digits<" in the text before the node block;
// 0 when there is none or it is no plain positive number.
std::size_t header_count(std::string_view head, std::string_view open_tag) {
  const std::size_t at = head.find(open_tag);
  if (at == std::string_view::npos) return 0;
  std::size_t count = 0;
  std::size_t i = at + open_tag.size();
  for (; i < head.size() && head[i] >= '0' && head[i] <= '9' && count <= 0x7FFFFFFF; ++i)
    count = count * 10 + std::size_t(head[i] - '0');
  return i < head.size() && head[i] == '<' && count <= 0x7FFFFFFF ? count : 0;
}

// Where the section would end had this program written it for the lattice
// that the header (the text before the block, which starts at `begin`)
// names: saving writes exactly the Base64 lines of the nodes, so the text's
// length follows from the node counts. npos when the header names no
// lattice or one the file cannot hold.
std::size_t saved_section_end(std::string_view head, std::size_t begin, std::size_t file_size) {
  head = head.substr(0, begin);
  const std::size_t x_nodes = header_count(head, "<X_NODES>"), y_nodes = header_count(head, "<Y_NODES>");
  if (x_nodes == 0 || y_nodes == 0 || x_nodes * y_nodes > file_size / sizeof(double)) return std::string_view::npos;
  const std::size_t end = begin + Base64_Encoded_Length(x_nodes * y_nodes * sizeof(double));
  return end <= file_size ? end : std::string_view::npos;
}

// That end, npos unless "]]>" stands exactly there. This is only a guess:
// it is taken once the text before it has decoded without a character
// outside Base64 (so without a "]" and no earlier end), and the search
// decides otherwise.
std::size_t expected_section_end(std::string_view file, std::size_t begin) {
  const std::size_t end = saved_section_end(file, begin, file.size());
  return end != std::string_view::npos && file.substr(end).starts_with("]]>") ? end : std::string_view::npos;
}

// The document of the text before the node block and the text from its
// end on, the block's place left empty at payload_at.
TGrid_Document_Text splice_document(std::string_view before, std::string_view after) {
  TGrid_Document_Text document;
  document.size = before.size() + after.size();
  document.bytes.reset(new char[document.size + 1]);
  std::memcpy(document.bytes.get(), before.data(), before.size());
  std::memcpy(document.bytes.get() + before.size(), after.data(), after.size());
  document.bytes[document.size] = '\0';
  document.payload_at = before.size();
  return document;
}

// The document with the text from `begin` to `end` cut out.
TGrid_Document_Text splice_out_payload(std::string_view file, std::size_t begin, std::size_t end) {
  TGrid_Document_Text document = splice_document(file.substr(0, begin), file.substr(end));
  document.payload = file.substr(begin, end - begin);
  return document;
}

void read_dimensions(TGrd& grid, pugi::xml_node dimensions) {
  grid.X_Min = grid.Y_Min = grid.x_spacing = grid.y_spacing = 0;
  grid.X_Nodes = grid.Y_Nodes = 0;
  for (pugi::xml_node child : dimensions.children()) {
    if (child.type() != pugi::node_element) continue;
    const char* name = child.name();
    const std::string text = child.text().get();
    if (Texts_Equal(name, "X_MIN", false)) grid.X_Min = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "Y_MIN", false)) grid.Y_Min = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "X_SPACING", false)) grid.x_spacing = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "Y_SPACING", false)) grid.y_spacing = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "X_NODES", false)) grid.X_Nodes = Text_To_Integer_Strict(text);
    else if (Texts_Equal(name, "Y_NODES", false)) grid.Y_Nodes = Text_To_Integer_Strict(text);
  }
}

void read_units(TGrd& grid, pugi::xml_node units) {
  grid.XY_Units = XY_LCS_Meters;
  grid.Z_Units = Linear_Meters;
  for (pugi::xml_node child : units.children()) {
    if (child.type() != pugi::node_element) continue;
    if (Texts_Equal(child.name(), "XY_UNITS", false)) grid.XY_Units = Units_From_Enum_Name(child.text().get());
    else if (Texts_Equal(child.name(), "Z_UNITS", false)) grid.Z_Units = Units_From_Enum_Name(child.text().get());
  }
}

void read_projections(TGrd& grid, pugi::xml_node projections) {
  grid.LCS_Lon = grid.LCS_Lat = 0;
  grid.SPC_Zone = Default_SPC_Zone;
  grid.UTM_Datum = Default_Datum;
  grid.UTM_Zone = Default_UTM_Zone;
  for (pugi::xml_node child : projections.children()) {
    if (child.type() != pugi::node_element) continue;
    const char* name = child.name();
    const std::string text = child.text().get();
    if (Texts_Equal(name, "LCS_LON", false)) grid.LCS_Lon = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "LCS_LAT", false)) grid.LCS_Lat = Text_To_Real_Strict(text);
    else if (Texts_Equal(name, "SPC_ZONE", false)) grid.SPC_Zone = Text_To_Integer_Strict(text);
    else if (Texts_Equal(name, "UTM_DATUM", false)) grid.UTM_Datum = Text_To_Integer_Strict(text);
    else if (Texts_Equal(name, "UTM_ZONE", false)) grid.UTM_Zone = Text_To_Integer_Strict(text);
  }
}

// What decoded nodes give the grid, as Save_Node would give it: the range
// of the defined ones, and whether any is null.
struct node_summary {
  double low = 1E27, high = -1E27;
  bool nulls = false;
  // As one pass over both, this one's nodes first: of equal extremes the
  // first met stays.
  void add(const node_summary& later) {
    if (later.low < low) low = later.low;
    if (later.high > high) high = later.high;
    nulls = nulls || later.nulls;
  }
};

// Gives decoded nodes what Save_Node would: non-finite values become null
// (the only ones written back, so the block is not dirtied for nothing), and
// defined ones widen the range.
void settle_nodes_plainly(double* nodes, std::size_t count, node_summary& summary) {
  double low = summary.low, high = summary.high;
  bool nulls = summary.nulls;
  for (std::size_t k = 0; k < count; ++k) {
    double value = nodes[k];
    if (!std::isfinite(value)) [[unlikely]] {
      value = -1E27;
      nodes[k] = value;
    }
    const bool null = Is_No_Data(value);
    nulls = nulls || null;
    if (null || value > 9.99999E26) continue;
    low = value < low ? value : low;
    high = value > high ? value : high;
  }
  summary = {low, high, nulls};
}

// The range of the nodes that are finite and not null, as one pass over
// them widens it.
void defined_range_plainly(const double* nodes, std::size_t count, node_summary& range) {
  double low = range.low, high = range.high;
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(nodes[i]) || Is_No_Data(nodes[i])) continue;
    low = nodes[i] < low ? nodes[i] : low;
    high = nodes[i] > high ? nodes[i] : high;
  }
  range.low = low;
  range.high = high;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Both of the above eight nodes at a time where the processor has 512-bit
// vectors (`defined` picks the second): each lane keeps the extremes of
// its own nodes, and the lanes' extremes are those of one pass, which
// differ from them in nothing but the sign of a zero (of equal extremes the
// first met stays): an extreme of zero is found again by the plain pass.
__attribute__((target("avx512f"))) void summarise_nodes_wide(double* nodes, std::size_t count,
                                                             node_summary& summary, bool defined) {
  const node_summary before = summary;
  const __m512d infinity = _mm512_set1_pd(std::numeric_limits<double>::infinity());
  const __m512d lowest = _mm512_set1_pd(-Null_Threshold), highest = _mm512_set1_pd(Null_Threshold);
  const __m512d null = _mm512_set1_pd(-1E27);
  __m512d low = _mm512_set1_pd(summary.low), high = _mm512_set1_pd(summary.high);
  __mmask8 nulls = 0;
  std::size_t k = 0;
  for (; k + 8 <= count; k += 8) {
    __m512d v = _mm512_loadu_pd(nodes + k);
    const __mmask8 finite = _mm512_cmp_pd_mask(_mm512_abs_pd(v), infinity, _CMP_LT_OQ);
    if (finite != 0xFF && !defined) [[unlikely]] {
      _mm512_mask_storeu_pd(nodes + k, static_cast<__mmask8>(~finite), null);
      v = _mm512_mask_blend_pd(static_cast<__mmask8>(~finite), v, null);
    }
    const __mmask8 above_null = _mm512_cmp_pd_mask(v, lowest, _CMP_GT_OQ);
    nulls |= static_cast<__mmask8>(~above_null);
    const __mmask8 taken = defined ? static_cast<__mmask8>(above_null & finite)
                                   : static_cast<__mmask8>(above_null & _mm512_cmp_pd_mask(v, highest, _CMP_LE_OQ));
    low = _mm512_mask_min_pd(low, taken, v, low);
    high = _mm512_mask_max_pd(high, taken, v, high);
  }
  alignas(64) double lows[8], highs[8];
  _mm512_store_pd(lows, low);
  _mm512_store_pd(highs, high);
  node_summary lanes = summary;
  for (int lane = 0; lane < 8; ++lane) lanes.add({lows[lane], highs[lane], false});
  lanes.nulls = summary.nulls || nulls != 0;
  if (defined)
    defined_range_plainly(nodes + k, count - k, lanes);
  else
    settle_nodes_plainly(nodes + k, count - k, lanes);
  if (lanes.low == 0 || lanes.high == 0) {
    // The nodes are settled now: the plain pass over them gives the range
    // of the one pass over the nodes as decoded.
    summary = before;
    if (defined)
      defined_range_plainly(nodes, count, summary);
    else
      settle_nodes_plainly(nodes, count, summary);
    return;
  }
  summary = lanes;
}

// The same for the first nodes of a multiple of eight; their count.
__attribute__((target("avx512f"))) std::size_t replace_non_finite_wide(double* nodes, std::size_t count) {
  const __m512d infinity = _mm512_set1_pd(std::numeric_limits<double>::infinity());
  std::size_t k = 0;
  for (; k + 8 <= count; k += 8) {
    const __mmask8 finite = _mm512_cmp_pd_mask(_mm512_abs_pd(_mm512_loadu_pd(nodes + k)), infinity, _CMP_LT_OQ);
    if (finite != 0xFF) [[unlikely]]
      _mm512_mask_storeu_pd(nodes + k, static_cast<__mmask8>(~finite), _mm512_set1_pd(-1E27));
  }
  return k;
}
#endif

// Non-finite values become null, as a load makes them.
void replace_non_finite(double* nodes, std::size_t count) {
  std::size_t k = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (platform::Processor_Has_Avx512f()) k = replace_non_finite_wide(nodes, count);
#endif
  for (; k < count; ++k)
    if (!std::isfinite(nodes[k])) [[unlikely]] nodes[k] = -1E27;
}

void settle_nodes(double* nodes, std::size_t count, node_summary& summary) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (platform::Processor_Has_Avx512f()) return summarise_nodes_wide(nodes, count, summary, false);
#endif
  settle_nodes_plainly(nodes, count, summary);
}

// The range of every node that is a finite number and not null, whatever
// its size (the grid's own range leaves out values above 9.99999E26).
void widen_defined_range(const double* nodes, std::size_t count, node_summary& range) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (platform::Processor_Has_Avx512f())
    return summarise_nodes_wide(const_cast<double*>(nodes), count, range, true);
#endif
  defined_range_plainly(nodes, count, range);
}

// Decodes the node block into `out`, which receives exactly `size` bytes,
// and settles its nodes into the summary, or raises: from the payload's
// text, or from the file in pieces.
using payload_decoder = std::function<void(std::uint8_t* out, std::size_t size, node_summary& summary)>;

// The decoder of a payload's text. A payload of another length is damaged,
// whichever way it is off: extra bytes would shift every value after the
// damage.
payload_decoder text_decoder(std::string_view text, std::int32_t threads) {
  return [text, threads](std::uint8_t* out, std::size_t size, node_summary& summary) {
    Decode_Exact_Payload(text, out, size, "grid's node block", threads);
    settle_nodes(reinterpret_cast<double*>(out), size / sizeof(double), summary);
  };
}

// Decodes the payload straight into the node block, every node given what
// Save_Node would give it.
void read_nodes(TGrd& grid, const payload_decoder& decode) {
  node_summary summary{grid.z_min, grid.z_max, false};
  decode(reinterpret_cast<std::uint8_t*>(grid.data.Data()), grid.data.Size() * sizeof(double), summary);
  grid.z_min = summary.low;
  grid.z_max = summary.high;
  grid.has_nulls = summary.nulls;
}

void read_faults(TGrd& grid, pugi::xml_node faults) {
  grid.faults.clear();
  for (std::string line : Split_Text_Lines(faults.text().get())) {
    double values[4];
    for (double& value : values) value = Text_To_Real_Strict(Cut_Field(line, '\t'));
    if (!Is_No_Data(values[0]) && !Is_No_Data(values[1]) && !Is_No_Data(values[2]) && !Is_No_Data(values[3]))
      grid.faults.push_back({values[0], values[1], values[2], values[3]});
  }
}

// payload: decodes the GRID element's text (the node block), used when the
// element is there. A load that reads a file a second time (a first reading
// that met another layout or damage) says once what it needs and does:
// `announced` tells whether the lines are out.
// Without a payload decoder the grid is read without its nodes, none
// allocated (its node block is read a band of columns at a time).
void read_document(TGrd& grid, pugi::xml_node root, std::size_t file_size, const payload_decoder& payload,
                   bool& announced) {
  read_dimensions(grid, Xml_Child_Named(root, "DIMENSIONS"));
  read_units(grid, Xml_Child_Named(root, "UNITS"));
  read_projections(grid, Xml_Child_Named(root, "PROJECTIONS"));
  const std::size_t bytes = Checked_Lattice_Bytes({grid.X_Nodes, grid.Y_Nodes}, sizeof(double), file_size,
                                                  static_cast<bool>(Xml_Child_Named(root, "GRID")));
  grid.X_Max = grid.X_Min + (grid.X_Nodes - 1.0) * grid.x_spacing;
  grid.Y_Max = grid.Y_Min + (grid.Y_Nodes - 1.0) * grid.y_spacing;
  grid.Reset_Range();
  if (payload) {
    if (!announced) Zardoz_Show_Line("Required Memory = " + Integer_To_Grouped_Text(static_cast<long long>(bytes)));
    blok_type lattice{grid.X_Min, grid.X_Max, grid.x_spacing, grid.X_Nodes,
                      grid.Y_Min, grid.Y_Max, grid.y_spacing, grid.Y_Nodes};
    // A node block is decoded over every node, or the load fails.
    const bool has_payload = static_cast<bool>(Xml_Child_Named(root, "GRID"));
    grid.AllocateNewGrid(lattice, has_payload);
    if (!announced) Zardoz_Show_Line("Decoding values...");
    announced = true;
    if (has_payload) read_nodes(grid, payload);
  }
  if (const pugi::xml_node faults = Xml_Child_Named(root, "FAULTS")) read_faults(grid, faults);
  if (const pugi::xml_node notes = Xml_Child_Named(root, "NOTES")) grid.Notes = notes.text().get();
}

constexpr unsigned grid_parse_options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration;

// Reads the grid from the document with its node block cut out; false,
// with the grid untouched, when that document does not parse or the emptied
// section is not the GRID element's text (the marker could also stand in a
// comment): the whole document is read then, and reports what it finds.
bool read_spliced_document(TGrd& grid, TGrid_Document_Text& spliced, std::size_t file_size,
                           const payload_decoder& payload, bool& announced) {
  pugi::xml_document document;
  // Parsed in place: the node text is read straight out of the bytes.
  // Line ends are kept as written, so notes and faults come back unchanged.
  const char* emptied = spliced.bytes.get() + spliced.payload_at;
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(spliced.bytes.get(), spliced.size, grid_parse_options, pugi::encoding_utf8);
  const pugi::xml_node root = document.document_element();
  if (!parsed || !root || !Texts_Equal(root.name(), "OVGRD", false) ||
      Xml_Child_Named(root, "GRID").text().get() != emptied)
    return false;
  read_document(grid, root, file_size, payload, announced);
  return true;
}

// Parses the file's bytes and reads the grid from them; false when the
// document is not a grid file (said in a message box).
bool read_grid_bytes(TGrd& grid, std::string_view text, std::int32_t threads, bool& announced) {
  constexpr std::string_view close = "]]>";
  const std::size_t begin = node_block_start(text);
  // The node block runs to the first "]]>" after its start. A block as
  // saved ends where its length puts it, which spares searching tens of
  // megabytes for the end: the decoding reads every character anyway, and
  // one outside Base64 (a "]" of an earlier end among them) fails it. Only
  // then is the text searched, and when it does hold an earlier end the
  // block is read again as the search cuts it.
  bool searched = begin == std::string_view::npos;
  if (!searched) {
    if (const std::size_t expected = expected_section_end(text, begin); expected != std::string_view::npos) {
      TGrid_Document_Text spliced = splice_out_payload(text, begin, expected);
      bool read = false;
      try {
        read = read_spliced_document(grid, spliced, text.size(), text_decoder(spliced.payload, threads), announced);
      } catch (...) {
        if (spliced.payload.find(close) == std::string_view::npos) throw;
      }
      if (read) return true;
      // The same cut as the search's: the whole document is read next.
      searched = spliced.payload.find(close) == std::string_view::npos;
    }
  }
  if (!searched) {
    if (const std::size_t end = find_section_end(text, begin, threads); end != std::string_view::npos) {
      TGrid_Document_Text spliced = splice_out_payload(text, begin, end);
      if (read_spliced_document(grid, spliced, text.size(), text_decoder(spliced.payload, threads), announced))
        return true;
    }
  }
  pugi::xml_document document;
  std::unique_ptr<char[]> whole(new char[text.size() + 1]);
  platform::Prefer_Huge_Pages(whole.get(), text.size());
  std::memcpy(whole.get(), text.data(), text.size());
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(whole.get(), text.size(), grid_parse_options,
                                                                     pugi::encoding_utf8);
  if (!parsed) throw EOvError(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
  const pugi::xml_node root = document.document_element();
  if (!root || !Texts_Equal(root.name(), "OVGRD", false)) {
    Zardoz_Error("Not a valid OVGRD file.");
    return false;
  }
  const pugi::xml_node payload = Xml_Child_Named(root, "GRID");
  read_document(grid, root, text.size(),
                text_decoder(payload ? std::string_view(payload.text().get()) : std::string_view(), threads),
                announced);
  return true;
}

// Lines first .. last - 1 of a node block laid out as saved (`size` bytes
// of nodes), which take its text from..to (the block starting at `at` in
// the file), read into the buffer and decoded into out; false when they
// cannot be read whole or are not as saved.
bool decode_saved_run(int fd, std::size_t at, std::size_t from, std::size_t to, std::size_t first, std::size_t last,
                      std::size_t size, char* buffer, std::uint8_t* out) {
  return platform::Read_File_Range(fd, buffer, at + from, to - from) == 0 &&
         Base64_Decode_Saved_Lines(std::string_view(buffer, to - from), first, last, size, out);
}

// The node block of a file laid out as saved, `length` characters from
// `at`, decoded a run of lines at a time: each thread reads its runs into a
// buffer of its own, reused, and decodes them from there while they are in
// the cache. Reading the whole text first would put tens of megabytes of
// fresh memory behind text that is read through once. False, with the
// bytes not to be used, when a run is not laid out as saved, is damaged or
// cannot be read whole. Each run's nodes are settled into the summary
// while they are in the cache too: a pass over the whole block after would
// read it from memory again.
//
// With `out` null the nodes are decoded into each thread's own buffer and
// only summarised: `defined`, when given, then takes the range of every
// node that is not null, whatever its size (the grid's own range leaves out
// values above 9.99999E26), and the summary is left as it was.
bool decode_saved_node_block(int fd, std::size_t at, std::size_t length, std::uint8_t* out, std::size_t size,
                             std::int32_t threads, node_summary& summary, node_summary* defined = nullptr) {
  if (length != Base64_Encoded_Length(size) || size % sizeof(double) != 0) return false;
  const std::size_t lines = (size + Base64_Line_Bytes - 1) / Base64_Line_Bytes;
  // As in memory: below a few megabytes a thread costs more than it saves.
  const auto parts = static_cast<std::int32_t>(
      std::clamp<std::size_t>(size / (std::size_t(1) << 21), 1, static_cast<std::size_t>(std::max(threads, 1))));
  // About 80 KB of text a run: it stays in the cache, and the reads are
  // still few. Parts and runs begin at a multiple of eight lines, which
  // hold whole nodes (456 bytes, 57 nodes), so no node is split between
  // two of them.
  constexpr std::size_t node_lines = sizeof(double);
  constexpr std::size_t run_lines = 128 * node_lines;
  const std::size_t line_groups = (lines + node_lines - 1) / node_lines;
  std::vector<node_summary> part_summaries(static_cast<std::size_t>(parts)), part_defined(part_summaries);
  std::atomic<bool> exact{true};
  platform::Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::size_t k) {
    const auto [first_group, last_group] = platform::Part_Range(line_groups, parts, static_cast<std::int32_t>(k));
    const std::size_t first = first_group * node_lines, last = std::min(lines, last_group * node_lines);
    const std::unique_ptr<char[]> buffer(new char[run_lines * Base64_Line_Text]);
    // A run's nodes, when they are only summarised.
    std::unique_ptr<double[]> nodes(out ? nullptr : new double[run_lines * Base64_Line_Bytes / sizeof(double)]);
    node_summary part, defined_part;
    for (std::size_t line = first; line < last && exact; line += run_lines) {
      const std::size_t end_line = std::min(last, line + run_lines);
      const std::size_t from = line * Base64_Line_Text;
      const std::size_t to = end_line == lines ? length : end_line * Base64_Line_Text;
      const std::size_t first_byte = line * Base64_Line_Bytes;
      const std::size_t end_byte = std::min(size, end_line * Base64_Line_Bytes);
      std::uint8_t* target = out ? out + first_byte : reinterpret_cast<std::uint8_t*>(nodes.get());
      if (!decode_saved_run(fd, at, from, to, line, end_line, size, buffer.get(), target)) {
        exact = false;
        break;
      }
      const auto decoded = reinterpret_cast<double*>(target);
      const std::size_t count = (end_byte - first_byte) / sizeof(double);
      // Nodes only summarised for their defined range take one pass, a
      // value that is not a finite number read as null.
      if (out || !defined) settle_nodes(decoded, count, part);
      if (defined) widen_defined_range(decoded, count, defined_part);
    }
    part_summaries[k] = part;
    part_defined[k] = defined_part;
  });
  if (!exact) return false;
  for (const node_summary& part : part_summaries) summary.add(part);
  if (defined)
    for (const node_summary& part : part_defined) defined->add(part);
  return true;
}

// Raised when a node block read in pieces is not laid out as saved.
struct not_as_saved {};

// Reads a grid file laid out as this program saves it without holding the
// text of its node block: the text before the block and after it is read
// and parsed as the document with the block cut out, and the block is
// decoded from the file in pieces. False (or an error) when the file is laid
// out otherwise or cannot be read so: nothing is reported then, and the
// file is read whole, which reports what it finds.
// Where the node block of a grid file laid out as this program saves it lies,
// and the document around it with the block taken out. False when the file
// is laid out otherwise or cannot be read so.
bool locate_saved_node_block(const platform::TRead_File& file, std::size_t size, std::size_t& begin,
                             std::size_t& end, TGrid_Document_Text& spliced) {
  // The elements before the block take a few hundred bytes.
  std::string head(std::min<std::size_t>(size, std::size_t(64) << 10), '\0');
  if (platform::Read_File_Range(file.Fd(), head.data(), 0, head.size()) != 0) return false;
  begin = node_block_start(head);
  if (begin == std::string_view::npos) return false;
  end = saved_section_end(head, begin, size);
  if (end == std::string_view::npos) return false;
  std::string tail(size - end, '\0');
  if (platform::Read_File_Range(file.Fd(), tail.data(), end, tail.size()) != 0 || !tail.starts_with("]]>"))
    return false;
  spliced = splice_document(std::string_view(head).substr(0, begin), tail);
  return true;
}

bool read_saved_grid_file(TGrd& grid, const std::string& file_name, std::int32_t threads, bool& announced) {
  const platform::TRead_File file(file_name);
  const std::int64_t file_size = file.Size();
  if (file_size <= 0) return false;
  const auto size = static_cast<std::size_t>(file_size);
  std::size_t begin = 0, end = 0;
  TGrid_Document_Text spliced;
  if (!locate_saved_node_block(file, size, begin, end, spliced)) return false;
  const int fd = file.Fd();
  return read_spliced_document(
      grid, spliced, size,
      [&](std::uint8_t* out, std::size_t bytes, node_summary& summary) {
        if (!decode_saved_node_block(fd, begin, end - begin, out, bytes, threads, summary)) throw not_as_saved{};
      },
      announced);
}

// The range of a grid file laid out as this program saves it, read without
// holding its nodes: the block is decoded a run at a time and let go. False
// when the file is laid out otherwise or cannot be read so.
bool scan_saved_grid_file(const std::string& file_name, std::int32_t threads, double& low, double& high) {
  const platform::TRead_File file(file_name);
  const std::int64_t file_size = file.Size();
  if (file_size <= 0) return false;
  const auto size = static_cast<std::size_t>(file_size);
  std::size_t begin = 0, end = 0;
  TGrid_Document_Text spliced;
  if (!locate_saved_node_block(file, size, begin, end, spliced)) return false;
  // The document must read as the grid file it looks like, with the block
  // as the GRID element's text, as a load would take it.
  pugi::xml_document document;
  const char* emptied = spliced.bytes.get() + spliced.payload_at;
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(spliced.bytes.get(), spliced.size, grid_parse_options, pugi::encoding_utf8);
  const pugi::xml_node root = document.document_element();
  if (!parsed || !root || !Texts_Equal(root.name(), "OVGRD", false) ||
      Xml_Child_Named(root, "GRID").text().get() != emptied)
    return false;
  TGrd lattice;
  read_dimensions(lattice, Xml_Child_Named(root, "DIMENSIONS"));
  if (lattice.X_Nodes < 1 || lattice.Y_Nodes < 1) return false;
  const std::size_t bytes = static_cast<std::size_t>(lattice.X_Nodes) * static_cast<std::size_t>(lattice.Y_Nodes) *
                            sizeof(double);
  node_summary summary, defined;
  if (!decode_saved_node_block(file.Fd(), begin, end - begin, nullptr, bytes, threads, summary, &defined))
    return false;
  low = defined.low;
  high = defined.high;
  return true;
}

// The node block's Base64 text written a stretch at a time: each stretch is
// whole lines, encoded on the threads, so that the text of a large grid
// (175 MB for 16 million nodes) is never held whole, and the file's bytes
// are those of one encoding of the whole block, however the bytes are
// handed over. A stretch is two megabytes of nodes a thread, the least that
// the encoder shares out. The text is written behind the encoding
// (platform::TWrite_Behind): straight to the disk while the next stretch is
// encoded, and encoded into the stream's own buffer, a stretch cut to the
// whole lines that the buffer has left room for. Only a line that would
// straddle two buffers is encoded aside and copied: a text buffer of a
// whole stretch beside the stream's two was the largest part of a map's
// memory while its grid was saved.
class TNode_Block_Writer {
 public:
  TNode_Block_Writer(platform::TAtomicFile& file, std::size_t size, std::int32_t threads)
      : m_behind(file, std::min(std::size_t(8) << 20, Base64_Encoded_Length(size) + 4096)), m_size(size),
        m_threads(std::max(threads, 1)),
        m_lines((size + Base64_Line_Bytes - 1) / Base64_Line_Bytes),
        m_stretch_lines(((std::size_t(2) << 20) / Base64_Line_Bytes + 1) * static_cast<std::size_t>(m_threads)) {}

  // The next `count` bytes of the block: the whole lines among them are
  // written, all of them once they end the block. Returns how many were
  // used (whole lines); the caller hands the rest over again in front of
  // the bytes that follow them.
  std::size_t Add(const std::uint8_t* bytes, std::size_t count) {
    const bool ends = m_done + count >= m_size;
    const std::size_t lines = ends ? (count + Base64_Line_Bytes - 1) / Base64_Line_Bytes : count / Base64_Line_Bytes;
    std::size_t used = 0;
    for (std::size_t line = 0; line < lines && !m_behind.Failed();) {
      std::size_t stretch = std::min(lines - line, m_stretch_lines);
      std::size_t room_size = 0;
      char* room = m_behind.Room(stretch * Base64_Line_Text, room_size);
      // A line takes at most Base64_Line_Text with its break; the room has
      // at least a line's, or the line goes aside.
      if (room_size < stretch * Base64_Line_Text) stretch = std::max<std::size_t>(room_size / Base64_Line_Text, 1);
      const std::size_t stretch_bytes = std::min(count - used, stretch * Base64_Line_Bytes);
      const std::size_t length = Base64_Encoded_Length(stretch_bytes);
      // The line break between this stretch and the next.
      const bool more = m_line + stretch < m_lines;
      const std::size_t written = length + (more ? 2 : 0);
      char* text = room_size >= written ? room : m_aside;
      Base64_Encode_Lines_Into(bytes + used, stretch_bytes, text, m_threads);
      if (more) {
        text[length] = '\r';
        text[length + 1] = '\n';
      }
      if (text == room)
        m_behind.Commit_Room(written);
      else
        m_behind.Write(text, written);
      used += stretch_bytes;
      line += stretch;
      m_line += stretch;
      Zardoz_Progress(static_cast<double>(m_line), static_cast<double>(m_lines));
    }
    m_done += used;
    return used;
  }
  bool Failed() const { return m_behind.Failed(); }
  // Every byte handed over written; a failure stays in the file for its
  // Commit to raise.
  void Finish() { m_behind.Finish(); }

 private:
  platform::TWrite_Behind m_behind;
  std::size_t m_size;
  std::int32_t m_threads;
  std::size_t m_lines, m_stretch_lines;
  // A line that the buffer has no whole room for.
  char m_aside[Base64_Line_Text];
  std::size_t m_done = 0, m_line = 0;
};

void write_node_block(platform::TAtomicFile& file, const std::uint8_t* bytes, std::size_t size,
                      std::int32_t threads) {
  TNode_Block_Writer writer(file, size, threads);
  writer.Add(bytes, size);
  writer.Finish();
}

// The node block of columns that are not held: a band of whole columns at a
// time is put into one buffer that every band reuses, behind the bytes of
// the band before that ended within a line.
void write_column_bands(platform::TAtomicFile& file, std::int32_t columns, std::int32_t rows, std::int32_t threads,
                        const TGrd::TNode_Columns& make, std::int32_t band_asked) {
  const std::size_t column_bytes = static_cast<std::size_t>(rows) * sizeof(double);
  const std::size_t size = static_cast<std::size_t>(columns) * column_bytes;
  // 512 columns a band, or fewer to keep a band within 32 MB: a source that
  // lies row after row reads a page of each row for a band (a shorter run
  // of a row is read from memory at the pace of a cache miss, as the
  // prefetcher does not follow runs a row apart).
  const auto band = static_cast<std::int32_t>(std::clamp<std::size_t>(
      band_asked > 0 ? static_cast<std::size_t>(band_asked)
                     : std::min<std::size_t>(512, (std::size_t(32) << 20) / column_bytes),
      1, static_cast<std::size_t>(columns)));
  // Room for the unused bytes of a line in front of the band, which starts
  // on a cache line.
  constexpr std::size_t front = 64;
  static_assert(front >= Base64_Line_Bytes);
  const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[front + static_cast<std::size_t>(band) * column_bytes]);
  double* nodes = reinterpret_cast<double*>(buffer.get() + front);
  TNode_Block_Writer writer(file, size, threads);
  std::size_t left = 0;  // bytes in front of the band
  for (std::int32_t first = 0; first < columns && !writer.Failed(); first += band) {
    if (Zardoz_Cancelled) throw EZardozAbort();
    const std::int32_t last = std::min(columns, first + band);
    make(first, last, nodes);
    const std::size_t count = left + static_cast<std::size_t>(last - first) * column_bytes;
    std::uint8_t* from = buffer.get() + front - left;
    const std::size_t used = writer.Add(from, count);
    left = count - used;
    std::memmove(buffer.get() + front - left, from + used, left);
  }
  writer.Finish();
}

}  // namespace

bool TGrd::save_file(const std::string& file_name, std::int32_t threads, const TNode_Columns* columns,
                     std::int32_t band) {
  // A lattice without nodes makes a file no command can use.
  if (X_Nodes < 1 || Y_Nodes < 1)
    throw EOvError("The grid has no nodes (" + std::to_string(X_Nodes) + " x " + std::to_string(Y_Nodes) + "); " +
                   file_name + " was not written.");
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child("OVGRD");
  root.append_attribute("VERSION") = "16.0";

  pugi::xml_node dimensions = root.append_child("DIMENSIONS");
  Add_Xml_Text(dimensions, "X_MIN", real_text(X_Min));
  Add_Xml_Text(dimensions, "Y_MIN", real_text(Y_Min));
  Add_Xml_Text(dimensions, "X_NODES", std::to_string(X_Nodes));
  Add_Xml_Text(dimensions, "Y_NODES", std::to_string(Y_Nodes));
  Add_Xml_Text(dimensions, "X_SPACING", real_text(x_spacing));
  Add_Xml_Text(dimensions, "Y_SPACING", real_text(y_spacing));
  pugi::xml_node units = root.append_child("UNITS");
  Add_Xml_Text(units, "XY_UNITS", Units_To_Name(XY_Units));
  Add_Xml_Text(units, "Z_UNITS", Units_To_Name(Z_Units));
  pugi::xml_node projections = root.append_child("PROJECTIONS");
  Add_Xml_Text(projections, "LCS_LON", real_text(LCS_Lon));
  Add_Xml_Text(projections, "LCS_LAT", real_text(LCS_Lat));
  Add_Xml_Text(projections, "SPC_ZONE", std::to_string(SPC_Zone));
  Add_Xml_Text(projections, "UTM_DATUM", std::to_string(UTM_Datum));
  Add_Xml_Text(projections, "UTM_ZONE", std::to_string(UTM_Zone));

  Zardoz_Show_Line("Encoding values...");
  // The node block is the largest part of the file by far: the document is
  // written with a one-character stand-in for it, and the Base64 text is
  // then encoded straight into its place in the output, so the block is
  // never copied through the XML tree.
  root.append_child("GRID").append_child(pugi::node_cdata).set_value("=");
  if (!faults.empty()) {
    std::string text;
    for (const xy_line_type& fault : faults)
      text += real_text(fault.x1) + '\t' + real_text(fault.y1) + '\t' + real_text(fault.x2) + '\t' +
              real_text(fault.y2) + "\r\n";
    root.append_child("FAULTS").append_child(pugi::node_cdata).set_value(text.c_str());
  }
  pugi::xml_node notes = root.append_child("NOTES");
  if (!Notes.empty()) notes.text().set(Notes.c_str());

  TXmlStringWriter writer;
  document.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
  // Nothing before the node block can hold this text: the elements before
  // it carry only numbers and unit names.
  const std::string marker = "<GRID><![CDATA[=]]>";
  const std::size_t at = writer.bytes.find(marker) + marker.size() - 4;

  // The node block already lies in memory column after column, rows upwards,
  // as little-endian doubles: exactly the payload's byte order.
  const std::size_t node_count = static_cast<std::size_t>(std::max(X_Nodes, 0)) * std::max(Y_Nodes, 0);
  const std::size_t byte_count = std::min(node_count, data.Size()) * sizeof(double);
  platform::TAtomicFile file(file_name);
  file.Write(writer.bytes.data(), at);
  if (columns)
    write_column_bands(file, X_Nodes, Y_Nodes, threads, *columns, band);
  else
    write_node_block(file, reinterpret_cast<const std::uint8_t*>(data.Data()), byte_count, threads);
  file.Write(writer.bytes.data() + at + 1, writer.bytes.size() - at - 1);
  file.Commit();
  return true;
}

bool TGrd::Save(const std::string& file_name, std::int32_t threads) {
  return save_file(file_name, threads, nullptr, 0);
}

bool TGrd::Save_Columns(const std::string& file_name, std::int32_t threads, const TNode_Columns& columns,
                        std::int32_t band) {
  return save_file(file_name, threads, &columns, band);
}

bool TGrd::Load(std::string& file_name, const std::string& extra_message, std::int32_t threads) {
  for (;;) {
    if (!std::filesystem::exists(file_name)) {
      if (GetVarBool("SYS", "MISSING_GRID_WARNING", false)) {
        std::string message = "Unable to locate grid file (" + file_name + ").";
        if (!extra_message.empty()) message += "\r\n\r\n" + extra_message;
        Zardoz_Error(message);
      }
      return false;
    }
    if (Upper_Extension(file_name) != ".GRD") break;
    if (!Convert_Grid_15_Interactive(file_name)) return false;
  }
  Zardoz_Show_Line("Loading grid from " + file_name + " file ...");
  // A file that is not laid out as saved, or that does not read so, is
  // read again whole: that reading reports what is wrong with it.
  bool read = false, announced = false;
  try {
    read = read_saved_grid_file(*this, file_name, threads, announced);
  } catch (...) {
    read = false;
  }
  if (!read) {
    const auto file = read_grid_file(file_name, threads);
    if (!read_grid_bytes(*this, std::string_view(file.data(), file.size()), threads, announced)) return false;
  }
  Zardoz_Show_Line("Done loading grid.");
  return true;
}

// The open file and where its node block lies.
class TGrid_File_Columns_Source {
 public:
  explicit TGrid_File_Columns_Source(const std::string& file_name) : file(file_name), name(file_name) {}
  platform::TRead_File file;
  std::string name;
  std::size_t begin = 0, end = 0;
  // A mapping of the same file, made when rows are first read: a band of
  // rows takes a short stretch of every column's text, and thousands of
  // reads of a few kilobytes each would cost more in calls and copies than
  // the decoding itself. Null when the file cannot be mapped.
  std::unique_ptr<platform::TGuarded_File_Mapping> mapping;
  bool mapping_tried = false;

  const platform::TGuarded_File_Mapping* Mapping() {
    if (mapping_tried) return mapping.get();
    mapping_tried = true;
    mapping = platform::TGuarded_File_Mapping::Open(name, end);
    // Only the file opened for the grid will do: one put in its place
    // since then is another file.
    struct stat opened {}, mapped {};
    if (mapping && (::fstat(file.Fd(), &opened) != 0 || ::fstat(mapping->Fd(), &mapped) != 0 ||
                    opened.st_dev != mapped.st_dev || opened.st_ino != mapped.st_ino))
      mapping.reset();
    return mapping.get();
  }
};

TGrid_File_Columns::TGrid_File_Columns() = default;
TGrid_File_Columns::~TGrid_File_Columns() = default;

bool TGrid_File_Columns::Open(const std::string& file_name) {
  fSource.reset();
  fGrid = TGrd();
  try {
    if (Upper_Extension(file_name) == ".GRD" || !std::filesystem::exists(file_name)) return false;
    auto source = std::make_unique<TGrid_File_Columns_Source>(file_name);
    const std::int64_t file_size = source->file.Size();
    if (file_size <= 0) return false;
    const auto size = static_cast<std::size_t>(file_size);
    TGrid_Document_Text spliced;
    if (!locate_saved_node_block(source->file, size, source->begin, source->end, spliced)) return false;
    TGrd grid;
    bool announced = true;
    if (!read_spliced_document(grid, spliced, size, payload_decoder(), announced)) return false;
    // The block's text must be exactly that of the lattice's nodes.
    const std::size_t bytes = std::size_t(std::max(grid.X_Nodes, 0)) * std::size_t(std::max(grid.Y_Nodes, 0)) *
                              sizeof(double);
    if (bytes == 0 || source->end - source->begin != Base64_Encoded_Length(bytes)) return false;
    fGrid = std::move(grid);
    fSource = std::move(source);
    return true;
  } catch (...) {
    fGrid = TGrd();
    return false;
  }
}

bool TGrid_File_Columns::Read_Columns(std::int32_t first, std::int32_t last, double* out, std::int32_t threads) {
  if (!fSource || first < 0 || last > fGrid.X_Nodes || first >= last) return false;
  const std::size_t column_bytes = std::size_t(fGrid.Y_Nodes) * sizeof(double);
  const std::size_t size = std::size_t(fGrid.X_Nodes) * column_bytes;
  const std::size_t byte_begin = std::size_t(first) * column_bytes, byte_end = std::size_t(last) * column_bytes;
  const std::size_t lines = (size + Base64_Line_Bytes - 1) / Base64_Line_Bytes;
  const std::size_t line_begin = byte_begin / Base64_Line_Bytes;
  const std::size_t line_end = std::min(lines, (byte_end + Base64_Line_Bytes - 1) / Base64_Line_Bytes);
  const std::size_t length = fSource->end - fSource->begin;
  // The lines hold the columns' bytes with a few of the neighbours' at
  // either end: a run of lines a thread, decoded straight into place, and
  // the two runs at the ends into room of their own, from which the
  // columns' part is copied.
  constexpr std::size_t run_lines = 1024;
  const std::size_t runs = (line_end - line_begin + run_lines - 1) / run_lines;
  std::atomic<bool> exact{true};
  const int fd = fSource->file.Fd();
  auto* const target = reinterpret_cast<std::uint8_t*>(out);
  platform::Run_Portions_On_Threads(std::max(threads, 1), runs, [&](std::size_t k) {
    if (!exact) return;
    const std::size_t line = line_begin + k * run_lines, end_line = std::min(line_end, line + run_lines);
    const std::size_t from = line * Base64_Line_Text;
    const std::size_t to = end_line == lines ? length : end_line * Base64_Line_Text;
    const std::size_t run_begin = line * Base64_Line_Bytes, run_end = std::min(size, end_line * Base64_Line_Bytes);
    const bool inside = run_begin >= byte_begin && run_end <= byte_end;
    const std::unique_ptr<char[]> text(new char[to - from]);
    const std::unique_ptr<std::uint8_t[]> own(inside ? nullptr : new std::uint8_t[run_end - run_begin]);
    if (!decode_saved_run(fd, fSource->begin, from, to, line, end_line, size, text.get(),
                          inside ? target + (run_begin - byte_begin) : own.get())) {
      exact = false;
      return;
    }
    const std::size_t begin = std::max(run_begin, byte_begin), end = std::min(run_end, byte_end);
    if (!inside) std::memcpy(target + (begin - byte_begin), own.get() + (begin - run_begin), end - begin);
  });
  if (!exact) return false;
  // As a load settles them; the range is not wanted.
  replace_non_finite(out, (byte_end - byte_begin) / sizeof(double));
  return true;
}

bool TGrid_File_Columns::Read_Rows(std::int32_t first, std::int32_t last, double* out, std::int32_t threads) {
  if (!fSource || first < 0 || last > fGrid.Y_Nodes || first >= last) return false;
  const auto columns = static_cast<std::size_t>(fGrid.X_Nodes);
  const std::size_t column_bytes = std::size_t(fGrid.Y_Nodes) * sizeof(double);
  const std::size_t size = columns * column_bytes;
  const std::size_t lines = (size + Base64_Line_Bytes - 1) / Base64_Line_Bytes;
  const std::size_t length = fSource->end - fSource->begin;
  const auto count = static_cast<std::size_t>(last - first);
  // The rows' nodes of one column are a stretch of its text, some lines
  // long: each thread takes a run of columns, reads each column's stretch
  // into a buffer of its own and decodes it there, in the cache, then puts
  // its nodes in their rows. A run of columns fills the cache lines of the
  // rows eight columns at a time, so the turn costs no trip to memory.
  const std::size_t stretch_lines = count * sizeof(double) / Base64_Line_Bytes + 2;
  const std::size_t parts = std::min<std::size_t>(columns, static_cast<std::size_t>(std::max(threads, 1)));
  std::atomic<bool> exact{true};
  const int fd = fSource->file.Fd();
  const platform::TGuarded_File_Mapping* mapping = fSource->Mapping();
  platform::Run_Portions_On_Threads(static_cast<std::int32_t>(parts), parts, [&](std::size_t k) {
    const auto [from_column, to_column] = platform::Part_Range(columns, static_cast<std::int32_t>(parts),
                                                               static_cast<std::int32_t>(k));
    const std::unique_ptr<char[]> text(mapping ? nullptr : new char[stretch_lines * Base64_Line_Text]);
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[stretch_lines * Base64_Line_Bytes]);
    for (std::size_t c = from_column; c < to_column && exact; ++c) {
      const std::size_t byte_begin = c * column_bytes + static_cast<std::size_t>(first) * sizeof(double);
      const std::size_t line = byte_begin / Base64_Line_Bytes;
      const std::size_t end_line =
          std::min(lines, (byte_begin + count * sizeof(double) + Base64_Line_Bytes - 1) / Base64_Line_Bytes);
      const std::size_t from = line * Base64_Line_Text;
      const std::size_t to = end_line == lines ? length : end_line * Base64_Line_Text;
      const bool decoded =
          mapping ? Base64_Decode_Saved_Lines(std::string_view(mapping->Data() + fSource->begin + from, to - from),
                                              line, end_line, size, bytes.get())
                  : decode_saved_run(fd, fSource->begin, from, to, line, end_line, size, text.get(), bytes.get());
      if (!decoded) {
        exact = false;
        break;
      }
      const std::uint8_t* nodes = bytes.get() + (byte_begin - line * Base64_Line_Bytes);
      double* row = out + c;
      for (std::size_t r = 0; r < count; ++r, row += columns) {
        double value;
        std::memcpy(&value, nodes + r * sizeof(double), sizeof value);
        // As a load settles it.
        *row = std::isfinite(value) ? value : -1E27;
      }
    }
  });
  // Pages of a file cut short since it was opened read as zeros.
  return exact && !(mapping && mapping->Was_Cut_Short());
}

bool Read_Grid_File_Z_Range(const std::string& file_name, double& low, double& high, std::int32_t threads) {
  if (Upper_Extension(file_name) == ".GRD") return false;
  try {
    return scan_saved_grid_file(file_name, threads, low, high);
  } catch (...) {
    return false;
  }
}
