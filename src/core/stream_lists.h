#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "core/ov_memory_stream.h"
#include "core/records.h"

// Lists of fixed-size records kept end to end in a tracked memory stream.
// The 2D plot reader fills these streams wholesale from the record blocks of
// older plot files, so each record's bytes are a file format (little-endian,
// offsets below).
//
// Common rules: record k lies at k * size; the population is the stream size
// divided by the record size (a trailing partial record is not counted). The
// stream position is the one cursor: Load(n) reads record n, Next the record
// at the position, and both advance by a record; Add writes at the position
// and advances, so it appends only while the position is at the end (after
// Load or Next in the middle it overwrites the following record). A read
// outside the records reads nothing and leaves the destination as it was; a
// read of a trailing partial record fills only the bytes that are stored.
// Load and Next return true when a whole record was read.
//
// A short text is 256 bytes: a length byte (0..255) and that many characters
// of the legacy code page; the bytes after the text are written as zeros.

// Base of the legend, text, text-table, triangle and colour-range lists.
class TItemList : public TOVMemoryStream {
 public:
  using TOVMemoryStream::TOVMemoryStream;
  virtual std::int32_t Population() const = 0;
  // Makes this list a copy of the source's bytes, read from the source's
  // position; true when as many bytes as the source holds were copied. The
  // position ends at the end.
  bool Copy(TOVMemoryStream& source);
};

// 296 bytes: background colour 0, foreground colour 4, pattern Int32 8,
// line_type LType 12 (style byte, 3 zero bytes, width 16, colour 20),
// size Double 24, thickness Int32 32, caption short text 36, 4 zero bytes 292.
struct legend_item_type {
  TColor background = 0;
  TColor foreground = 0;
  std::int32_t pattern = 0;
  LType line_type;
  double size = 0;
  std::int32_t thickness = 0;
  std::string caption;
};

class TPatLegendList : public TItemList {
 public:
  static constexpr std::int32_t Record_Size = 296;
  using TItemList::TItemList;
  // Add does not set line_type: its 12 bytes are written as zeros.
  void Add(TColor background, TColor foreground, std::int32_t pattern, double size, std::int32_t thickness,
           const std::string& caption);
  bool Load(std::int32_t n, legend_item_type& item);
  bool Next(legend_item_type& item);
  std::int32_t Population() const override;
};

// 256 bytes: one short text.
class TTextList : public TItemList {
 public:
  static constexpr std::int32_t Record_Size = 256;
  using TItemList::TItemList;
  void Add(const std::string& text);
  bool Load(std::int32_t n, std::string& text);
  bool Next(std::string& text);
  std::int32_t Population() const override;
};

// 512 bytes: left_text short text 0, right_text short text 256.
struct text_table_item_type {
  std::string left_text;
  std::string right_text;
};

class TTextTableList : public TItemList {
 public:
  static constexpr std::int32_t Record_Size = 512;
  using TItemList::TItemList;
  void Add(const std::string& left_text, const std::string& right_text);
  bool Load(std::int32_t n, text_table_item_type& item);
  bool Next(text_table_item_type& item);
  std::int32_t Population() const override;
};

// 72 bytes: p1 0, p2 24, p3 48, each X, Y, Z as Doubles. Stored triangles
// have p1.Z <= p2.Z <= p3.Z; the ranges cover the vertices added since the
// last Clear.
class TTriangleList : public TItemList {
 public:
  static constexpr std::int32_t Record_Size = 72;
  double x_min, x_max, y_min, y_max, z_min, z_max;

  TTriangleList(const std::string& unit_name, const std::string& method_name);
  // A vertex with a null Z (at or below -9.99999E26) drops the triangle.
  void Add(const xyz_type& p1, const xyz_type& p2, const xyz_type& p3);
  void Clear() override;
  // Recomputes the x and y ranges from the records (z is left as it is) and
  // puts the position back at the start.
  void UpdateMinMax();
  bool Load(std::int32_t n, triangle_item_type& triangle);
  bool Next(triangle_item_type& triangle);
  std::int32_t Population() const override;

 private:
  void Reset_Ranges();
};

// 24 bytes: min Double 0, max Double 8, color 16, 4 zero bytes 20.
struct min_max_coloDouble {
  double min = 0;
  double max = 0;
  TColor color = 0;
};

class TMinMaxColorList : public TItemList {
 public:
  static constexpr std::int32_t Record_Size = 24;
  using TItemList::TItemList;
  void Add(double min, double max, TColor color);
  bool Load(std::int32_t n, min_max_coloDouble& item);
  bool Next(min_max_coloDouble& item);
  std::int32_t Population() const override;
};

// 8-byte Doubles, with the range of the values added (nulls skipped).
class TRealList : public TOVMemoryStream {
 public:
  static constexpr std::int32_t Record_Size = 8;
  double min = 1E27;
  double max = -1E27;

  TRealList();
  void Clear() override;
  void Add(double value);
  // Overwrites value n (n = Population appends) without touching the range.
  void Save(std::int32_t n, double value);
  bool Load(std::int32_t n, double& value);
  bool Next(double& value);
  std::int32_t Population() const { return static_cast<std::int32_t>(Get_Size() / Record_Size); }
};
