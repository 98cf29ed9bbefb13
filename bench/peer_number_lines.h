// Reads the points files of the peer comparison (lines of comma-separated
// numbers, a header line first) as a program reading millions of points
// should: the whole file at once into huge pages, parsed with from_chars on
// the run's threads in slices cut at line ends, joined in file order.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/large_buffers.h"
#include "platform/portion_threads.h"

using TPeer_Numbers = std::vector<double, platform::TUninitialised_Allocator<double>>;

// The numbers of the lines of text[first, last) that start with `columns`
// numbers, `columns` per line; other lines (the header) are skipped.
inline void Parse_Peer_Number_Lines(const char* first, const char* last, int columns, TPeer_Numbers& numbers) {
  numbers.reserve(static_cast<std::size_t>(last - first) / 8 + 16);
  while (first < last) {
    const char* end = static_cast<const char*>(std::memchr(first, '\n', static_cast<std::size_t>(last - first)));
    if (end == nullptr) end = last;
    double v[8];
    const char* p = first;
    int k = 0;
    for (; k < columns && p < end; ++k) {
      const auto r = std::from_chars(p, end, v[k]);
      if (r.ec != std::errc()) break;
      p = r.ptr < end ? r.ptr + 1 : r.ptr;
    }
    if (k == columns) numbers.insert(numbers.end(), v, v + columns);
    first = end + 1;
  }
}

// The file's numbers, `columns` (at most 8) per line, in file order; false
// when it cannot be read.
inline bool Read_Peer_Number_Lines(const char* name, int columns, int threads, TPeer_Numbers& numbers) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::vector<char, platform::TUninitialised_Allocator<char>> text(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // Below a megabyte a thread costs more than it saves.
  const auto parts = std::clamp<std::size_t>(text.size() >> 20, 1, static_cast<std::size_t>(std::max(threads, 1)));
  std::vector<const char*> cuts{begin};
  for (std::size_t k = 1; k < parts; ++k) {
    const char* at = std::max(begin + text.size() * k / parts, cuts.back());
    const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    cuts.push_back(newline ? static_cast<const char*>(newline) + 1 : end);
  }
  cuts.push_back(end);
  std::vector<TPeer_Numbers> slices(parts);
  platform::Run_Portions_On_Threads(static_cast<std::int32_t>(parts), parts, [&](std::size_t k) {
    Parse_Peer_Number_Lines(cuts[k], cuts[k + 1], columns, slices[k]);
  });
  std::size_t count = 0;
  for (const TPeer_Numbers& slice : slices) count += slice.size();
  numbers.clear();
  numbers.reserve(count);
  for (const TPeer_Numbers& slice : slices) numbers.insert(numbers.end(), slice.begin(), slice.end());
  return true;
}
