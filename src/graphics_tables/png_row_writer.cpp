#include "graphics_tables/png_row_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "graphics_tables/raster_internal.h"
#include "platform/atomic_file.h"
#include "platform/errors/ov_error.h"
#include "platform/loaded_library.h"
#include "platform/thread_pool.h"

namespace png_rows {

namespace {

// The PNG library's measure of a filtered byte: its distance from zero, the
// bytes from 128 up counting as negative.
inline unsigned Cost(unsigned v) { return v < 128 ? v : 256 - v; }

inline int Paeth(int a, int b, int c) {
  const int p = b - c, q = a - c;
  const int pa = p < 0 ? -p : p, pb = q < 0 ? -q : q, pc = (p + q) < 0 ? -(p + q) : p + q;
  return (pa <= pb && pa <= pc) ? a : (pb <= pc) ? b : c;
}

}  // namespace

std::uint8_t Row_Filter(const std::uint8_t* row, const std::uint8_t* previous, std::size_t bytes,
                        std::int32_t image_height) {
  constexpr std::size_t pixel = 3;
  // One pixel wide: nothing to the left, and the library then keeps to None.
  if (bytes <= pixel) return 0;
  std::size_t none = 0, sub = 0;
  for (std::size_t i = 0; i < bytes; ++i) none += Cost(row[i]);
  for (std::size_t i = 0; i < pixel; ++i) sub += Cost(row[i]);
  for (std::size_t i = pixel; i < bytes; ++i) sub += Cost(static_cast<std::uint8_t>(row[i] - row[i - pixel]));
  std::uint8_t best = 0;
  std::size_t least = none;
  if (sub < least) {
    best = 1;
    least = sub;
  }
  // The library leaves the filters that look at the row above out of a
  // picture of one row.
  if (image_height == 1) return best;
  std::size_t paeth = 0;
  for (std::size_t i = 0; i < pixel; ++i) paeth += Cost(static_cast<std::uint8_t>(row[i] - previous[i]));
  for (std::size_t i = pixel; i < bytes; ++i) {
    const int predicted = Paeth(row[i - pixel], previous[i], previous[i - pixel]);
    paeth += Cost(static_cast<std::uint8_t>(row[i] - predicted));
  }
  if (paeth < least) best = 4;
  return best;
}

}  // namespace png_rows

namespace {

// The PNG library is already mapped for the drawing library, which reads and
// writes PNG through it; it is found through a table, as the image library
// is, instead of being linked. The functions keep the names and types of png.h.
// clang-format off
#define OV_LIBPNG_FUNCTIONS(X) X(png_create_write_struct) X(png_create_info_struct) X(png_destroy_write_struct) \
  X(png_set_write_fn) X(png_get_io_ptr) X(png_get_error_ptr) X(png_set_longjmp_fn) X(png_longjmp) X(png_error)  \
  X(png_set_pHYs) X(png_set_compression_level) X(png_set_compression_strategy) X(png_set_filter) X(png_set_IHDR) \
  X(png_set_bKGD) X(png_write_info) X(png_write_row) X(png_write_end)
// clang-format on

struct TPng_Library {
  OV_LIBRARY_FUNCTION_MEMBERS(OV_LIBPNG_FUNCTIONS)
};

const TPng_Library& Png_Library() {
  static const platform::TLibrary_Table<TPng_Library> opened = platform::Open_Library_Table<TPng_Library>(
      "The PNG library", "libpng16.so.16",
      [](platform::TLoaded_Library& library, TPng_Library& table) { OV_LIBRARY_FUNCTION_FIND(OV_LIBPNG_FUNCTIONS) });
  if (!opened.failure.empty()) throw EOvError(opened.failure);
  return opened.table;
}

// The picture's rows in the file's colour order with the filter of each,
// made in blocks by whichever thread takes a block first. The writing thread
// takes blocks itself when no one has taken the one it needs, so that it
// never waits for a block nobody is making.
class TRow_Blocks {
 public:
  static constexpr std::int32_t Block_Rows = 16;

  // choose_filters: whether the rows' filters are chosen here; with no
  // thread to share the work, the PNG library's own choice costs less.
  TRow_Blocks(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::size_t stride,
              bool choose_filters)
      : m_choose(choose_filters),
        m_pixels(pixels),
        m_width(width),
        m_height(height),
        m_stride(stride),
        m_bytes(static_cast<std::size_t>(width) * 3),
        m_rgb(m_bytes * static_cast<std::size_t>(height)),
        m_filters(static_cast<std::size_t>(height)),
        m_blocks(static_cast<std::size_t>((height + Block_Rows - 1) / Block_Rows)),
        m_above(choose_filters ? m_bytes * m_blocks : 0),
        m_state(std::make_unique<std::atomic<std::uint8_t>[]>(m_blocks)) {
    for (std::size_t b = 0; b < m_blocks; ++b) m_state[b].store(Pending, std::memory_order_relaxed);
  }

  // A helper's share: blocks until none is left.
  void Work() {
    for (std::size_t b = m_next++; b < m_blocks; b = m_next++) Make(b);
  }
  // No block is taken from now on.
  void Stop() { m_next = m_blocks; }

  // Row y in the file's colour order and its filter (Library_Choice when
  // none was chosen); nullptr when a pixel of the picture is not opaque (the
  // rows are then of no use).
  const std::uint8_t* Row(std::int32_t y, std::uint8_t& filter) noexcept {
    const auto b = static_cast<std::size_t>(y / Block_Rows);
    while (m_state[b].load(std::memory_order_acquire) == Pending) {
      if (m_next.load() <= b) {
        const std::size_t taken = m_next++;
        if (taken < m_blocks) Make(taken);
      } else {
        m_state[b].wait(Pending, std::memory_order_acquire);
      }
    }
    if (m_state[b].load(std::memory_order_acquire) != Ready) return nullptr;
    filter = m_choose ? m_filters[static_cast<std::size_t>(y)] : Library_Choice;
    return Rgb(y);
  }

  static constexpr std::uint8_t Library_Choice = 0xFF;

 private:
  static constexpr std::uint8_t Pending = 0, Ready = 1, Not_Opaque = 2;

  std::uint8_t* Rgb(std::int32_t y) { return m_rgb.data() + m_bytes * static_cast<std::size_t>(y); }

  // False when a pixel of the row is not opaque.
  bool Convert(std::int32_t y, std::uint8_t* out) const noexcept {
    const std::uint32_t* in = m_pixels + m_stride * static_cast<std::size_t>(y);
    std::uint32_t opaque = 0xFF000000u;
    for (std::int32_t x = 0; x < m_width; ++x, out += 3) {
      const std::uint32_t v = in[x];
      opaque &= v;
      out[0] = static_cast<std::uint8_t>(v >> 16);
      out[1] = static_cast<std::uint8_t>(v >> 8);
      out[2] = static_cast<std::uint8_t>(v);
    }
    return opaque == 0xFF000000u;
  }

  void Make(std::size_t b) noexcept {
    const auto first = static_cast<std::int32_t>(b) * Block_Rows;
    const std::int32_t last = std::min(m_height, first + Block_Rows);
    bool opaque = true;
    for (std::int32_t y = first; y < last && opaque; ++y) opaque = Convert(y, Rgb(y));
    if (opaque && m_choose) {
      // The row above the block is another block's, which may not be made
      // yet: this block makes its own copy of it.
      std::uint8_t* above = m_above.data() + m_bytes * b;
      if (first > 0) Convert(first - 1, above);
      for (std::int32_t y = std::max(first, 1); y < last; ++y) {
        const std::uint8_t* previous = y == first ? above : Rgb(y - 1);
        m_filters[static_cast<std::size_t>(y)] = png_rows::Row_Filter(Rgb(y), previous, m_bytes, m_height);
      }
    }
    m_state[b].store(opaque ? Ready : Not_Opaque, std::memory_order_release);
    m_state[b].notify_all();
  }

  const bool m_choose;
  const std::uint32_t* m_pixels;
  std::int32_t m_width, m_height;
  std::size_t m_stride, m_bytes;
  std::vector<std::uint8_t> m_rgb;
  std::vector<std::uint8_t> m_filters;
  std::size_t m_blocks;
  // Each block's copy of the row above it, made by whoever makes the block.
  std::vector<std::uint8_t> m_above;
  std::unique_ptr<std::atomic<std::uint8_t>[]> m_state;
  std::atomic<std::size_t> m_next{0};
};

enum class TStream_End { Written, Not_Opaque, Failed };

struct TPng_Job {
  TRow_Blocks* rows = nullptr;
  platform::TAtomicFile* file = nullptr;
  std::int32_t width = 0, height = 0;
  unsigned dots_per_meter_x = 0, dots_per_meter_y = 0;
  TColor background = 0;
  std::int32_t compression = -1;
  std::string error;
};

TPng_Job& Job_Of_Error(png_structp writer) { return *static_cast<TPng_Job*>(Png_Library().png_get_error_ptr(writer)); }

// Leaves by the long jump: the library would print the message if this returned.
void On_Error(png_structp writer, png_const_charp message) {
  Job_Of_Error(writer).error = message != nullptr ? message : "";
  Png_Library().png_longjmp(writer, 1);
}

// The library warns only of requests it puts right itself; the file is still
// the one asked for.
void On_Warning(png_structp, png_const_charp) {}

void On_Write(png_structp writer, png_bytep data, std::size_t size) {
  auto& job = *static_cast<TPng_Job*>(Png_Library().png_get_io_ptr(writer));
  if (!job.file->Write(data, size)) Png_Library().png_error(writer, "The file could not be written.");
}

void On_Flush(png_structp) {}

int Filter_Flag(std::uint8_t filter) {
  switch (filter) {
    case 1: return PNG_FILTER_SUB;
    case 4: return PNG_FILTER_PAETH;
    default: return PNG_FILTER_NONE;
  }
}

// The calls the image library makes for a true-colour picture, in its order,
// with the rows given already in the file's colour order and each row after
// the first, when the rows come with their filters, told the filter the
// library would choose for it (the first row it chooses itself: the filters
// it may choose from later are those it starts with). The library leaves this function by a long jump on an error, so no
// object with a destructor lives in it.
TStream_End Write_Stream(TPng_Job& job) {
  const TPng_Library& png = Png_Library();
  png_structp writer = png.png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, &On_Error, &On_Warning);
  if (writer == nullptr) return TStream_End::Failed;
  png_infop info = png.png_create_info_struct(writer);
  if (info == nullptr) {
    png.png_destroy_write_struct(&writer, nullptr);
    return TStream_End::Failed;
  }
  if (setjmp(*png.png_set_longjmp_fn(writer, &std::longjmp, sizeof(std::jmp_buf)))) {
    png.png_destroy_write_struct(&writer, &info);
    return TStream_End::Failed;
  }
  png.png_set_write_fn(writer, &job, &On_Write, &On_Flush);
  if (job.dots_per_meter_x > 0 && job.dots_per_meter_y > 0)
    png.png_set_pHYs(writer, info, job.dots_per_meter_x, job.dots_per_meter_y, PNG_RESOLUTION_METER);
  // Low, medium and high compression: zlib's fastest, default and best levels.
  static constexpr int Levels[3] = {1, 6, 9};
  if (job.compression >= 0 && job.compression <= 2) png.png_set_compression_level(writer, Levels[job.compression]);
  png.png_set_compression_strategy(writer, Z_FILTERED);
  png.png_set_filter(writer, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_PAETH);
  png.png_set_IHDR(writer, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height), 8,
                   PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_color_16 background{};
  background.red = static_cast<png_uint_16>(job.background & 0xFF);
  background.green = static_cast<png_uint_16>((job.background >> 8) & 0xFF);
  background.blue = static_cast<png_uint_16>((job.background >> 16) & 0xFF);
  png.png_set_bKGD(writer, info, &background);
  png.png_write_info(writer, info);
  for (std::int32_t y = 0; y < job.height; ++y) {
    std::uint8_t filter = 0;
    const std::uint8_t* row = job.rows->Row(y, filter);
    if (row == nullptr) {
      png.png_destroy_write_struct(&writer, &info);
      return TStream_End::Not_Opaque;
    }
    if (y > 0 && filter != TRow_Blocks::Library_Choice) png.png_set_filter(writer, 0, Filter_Flag(filter));
    png.png_write_row(writer, row);
  }
  png.png_write_end(writer, info);
  png.png_destroy_write_struct(&writer, &info);
  return TStream_End::Written;
}

// Ends the helpers' share before the rows go, also when the write fails.
struct THelpers {
  TRow_Blocks& rows;
  std::shared_ptr<platform::TThreadPool::TTasks> tasks;
  ~THelpers() {
    rows.Stop();
    if (tasks) tasks->Run_Unclaimed_Here();
  }
};

}  // namespace

bool Save_Opaque_Png(const std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::size_t stride,
                     double dpi_x, double dpi_y, TColor background_color, std::int32_t compression,
                     std::int32_t threads, const std::string& file_name) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  std::unique_ptr<TRow_Blocks> made;
  try {
    made = std::make_unique<TRow_Blocks>(pixels, width, height, stride, threads > 1);
  } catch (const std::bad_alloc&) {
    throw EOvError("Not enough memory for an image of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels");
  }
  TRow_Blocks& rows = *made;
  TPng_Job job;
  job.rows = &rows;
  job.width = width;
  job.height = height;
  job.dots_per_meter_x = static_cast<unsigned>(std::lround(dpi_x / 0.0254));
  job.dots_per_meter_y = static_cast<unsigned>(std::lround(dpi_y / 0.0254));
  job.background = background_color;
  job.compression = compression;
  TStream_End end = TStream_End::Failed;
  bool saved = false;
  {
    THelpers helpers{rows, nullptr};
    const auto helper_count = static_cast<unsigned>(std::max(threads, 1) - 1);
    if (helper_count > 0)
      helpers.tasks = platform::TThreadPool::Default().Start_Tasks(
          helper_count, [&rows](std::size_t) { rows.Work(); }, helper_count);
    saved = raster_internal::Write_Safely(file_name, [&](platform::TAtomicFile& file) {
      job.file = &file;
      end = Write_Stream(job);
      return end == TStream_End::Written;
    });
  }
  if (saved) return true;
  if (end == TStream_End::Not_Opaque) return false;
  throw EOvError(job.error.empty() ? "Unable to write " + file_name : job.error);
}
