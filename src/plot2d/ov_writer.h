#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/sc_flag.h"

class TOVMemoryStream;
class TUniPatLegend;

// Writes the tagged values of a 2D plot file, and of a page file (whose
// writer adds the page's compounds), to the end of a byte string. Values
// use the component-stream encoding: a value-type byte, then the data,
// little-endian. Integers take the smallest of the 1-, 2- and 4-byte forms;
// plot reals are 8-byte doubles, page reals 10-byte extended reals; texts
// are short ASCII, long ASCII, UTF-8 or UTF-16 by the rule of WriteString.
// Triangle records read in runs, wherever they come from: a fill made from
// a grid's nodes holds no block of them.
class TOVTriangleSource {
 public:
  virtual ~TOVTriangleSource() = default;
  virtual std::size_t Count() const = 0;
  // Records first .. first + count - 1 into out.
  virtual void Copy(std::size_t first, std::size_t count, triangle_item_type* out) const = 0;
  // How many threads may make runs of records at once (Copy of runs that do
  // not overlap): more than one only for records made, not merely copied.
  virtual std::int32_t Copy_Threads() const { return 1; }
};

// A run of bytes that belongs at `offset` of a writer's target but stays
// where its item keeps it (a fill's triangles run to hundreds of megabytes):
// `size` bytes at `data`, or made by `triangles` when data is null.
struct TOVBorrowedBlock {
  std::size_t offset;
  const void* data;
  std::size_t size;
  const TOVTriangleSource* triangles = nullptr;
};

// Makes the records of the source a run of about a megabyte at a time and
// hands each run to `place` with its offset in bytes from the first record.
// A source made on several threads has a run made on each at once, and each
// thread places its own runs as it finishes them, so `place` is called from
// those threads at once, each call for a span of its own, in no set order.
// `place` answers false to stop (a write failed): the runs not yet made are
// left then, and so is the answer, false.
bool Place_Triangle_Runs(const TOVTriangleSource& source,
                         const std::function<bool(std::size_t offset, const void* data, std::size_t size)>& place);

class TOVWriter {
 public:
  // Value-type bytes.
  enum : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaFalse = 8,
    vaTrue = 9,
    vaLString = 12,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
  };

  explicit TOVWriter(std::string& target) : m_out(target) {}

  // Triangle lists (SaveTriangles) of at least Borrow_Threshold bytes are
  // listed in `borrowed` instead of being copied into the target; the
  // caller writes them in place while the items still live.
  static constexpr std::size_t Borrow_Threshold = 1 << 20;
  TOVWriter(std::string& target, std::vector<TOVBorrowedBlock>* borrowed) : m_out(target), m_borrowed(borrowed) {}

  // The zero byte and the eight bytes "SC32" and four zeros.
  void SaveVersion();
  void SaveFlag(TSCFlag flag) { m_out.push_back(static_cast<char>(flag)); }
  // scStartObject and the class name.
  void SaveClass(const std::string& AClassName);

  void SaveInteger(TSCFlag flag, std::int32_t value);
  void SaveInt64(TSCFlag flag, std::int64_t value);
  void SaveReal(TSCFlag flag, double value);
  void SaveBoolean(TSCFlag flag, bool value);
  void SaveString(TSCFlag flag, const std::string& value);
  void SaveLType(TSCFlag flag, const LType& line_type);
  void SaveXYVertex(TSCFlag flag, const xy_type& xy);
  void SaveXYZ(TSCFlag flag, const xyz_type& xyz);
  void SavePattern(const pattern_rec& value, TSCFlag flag);
  void SaveRectangle(const TRect& value, TSCFlag flag);
  // The tag, the size as Int64 and the bytes.
  void SaveBlock(TSCFlag flag, const void* PBlock, std::int64_t Size);
  void SaveStream(TSCFlag flag, const TOVMemoryStream& S);
  // Each of these writes nothing when it has nothing to write.
  void SaveVertices(std::int32_t Count, const xy_type* Data);
  void SaveTriangles(const triangle_item_type* Triangles, std::int32_t Count);
  // The same from a source that makes its records (borrowed as a whole when
  // large, else written a run at a time).
  void SaveTriangles(const TOVTriangleSource& Triangles);
  void SaveCustomColors(const TColorfill_interval* CustColors, std::int32_t Count);
  void SaveStringlist(const std::vector<std::string>& S);
  void SaveFilter(bool LoFilter, double LoCutoff, bool HiFilter, double HiCutoff);
  // The tag, the item count, one pattern record per item and, with at least
  // one item, the captions as a string list.
  void SavePatternLegend(TSCFlag flag, const TUniPatLegend& Items);

  // Untagged values.
  void WriteInteger(std::int32_t value);
  void WriteInt64(std::int64_t value);
  void WriteDouble(double value);
  // Tag 5 and the value as a 10-byte extended real.
  void WriteExtended(double value);
  // A list of values opens with tag 1 and closes with tag 0.
  void WriteListBegin() { WriteByte(vaList); }
  void WriteListEnd() { WriteByte(vaNull); }
  void WriteBoolean(bool value) { WriteByte(value ? vaTrue : vaFalse); }
  void WriteString(const std::string& value);
  void WriteByte(std::uint8_t value) { m_out.push_back(static_cast<char>(value)); }
  void WriteBytes(const void* data, std::size_t count);
  template <typename T>
  void WriteRaw(const T& value) {
    WriteBytes(&value, sizeof(T));
  }

 private:
  void WriteStringListBody(const std::vector<std::string>& S);

  std::string& m_out;
  std::vector<TOVBorrowedBlock>* m_borrowed = nullptr;
};

// UTF-8 to UTF-16 code units; bytes that are not UTF-8 become U+FFFD.
std::u16string Utf8_To_Utf16(const std::string& text);
