#include "modeling/base64.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/portion_threads.h"
#include "platform/vector_state.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t line_bytes = Base64_Line_Bytes;  // 76 characters

// Two characters for every 12-bit half of a 3-byte group.
const std::array<std::uint16_t, 4096>& pair_table() {
  static const std::array<std::uint16_t, 4096> table = [] {
    std::array<std::uint16_t, 4096> t{};
    for (unsigned i = 0; i < 4096; ++i) {
      const auto first = static_cast<unsigned char>(alphabet[i >> 6]);
      const auto second = static_cast<unsigned char>(alphabet[i & 63]);
      // Stored in memory order: first character at the lower address.
      t[i] = static_cast<std::uint16_t>(first | (second << 8));
    }
    return t;
  }();
  return table;
}

// 0..63 for the alphabet, 0x80 for everything else.
const std::array<std::uint8_t, 256>& value_table() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(0x80);
    for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
    return t;
  }();
  return table;
}

// The 24 bits of a group are the OR of one entry per character, each
// already shifted to its place; a character outside the alphabet sets a bit
// above them instead.
constexpr std::uint32_t foreign_bit = std::uint32_t(1) << 24;
struct group_tables {
  std::uint32_t at[4][256];
};
const group_tables& group_table() {
  static const group_tables tables = [] {
    group_tables t{};
    const auto& values = value_table();
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 256; ++c)
        t.at[k][c] = values[c] & 0x80 ? foreign_bit : std::uint32_t(values[c]) << (18 - 6 * k);
    return t;
  }();
  return tables;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight whole groups at once where the processor has 256-bit integer
// vectors: the 32 characters at `in` become the 24 bytes at `out`, exactly
// as eight groups of the table loop would, when every one of them is of
// the alphabet; false, with nothing written, when any is not (a line
// break, "=", damage), and the table loop takes over there.
// All ones in the bytes of c from low to high. Bytes from 128 up compare
// as negative numbers: in none of the ranges asked for here.
__attribute__((target("avx2"))) inline __m256i bytes_within(__m256i c, char low, char high) {
  return _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8(static_cast<char>(low - 1))),
                          _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(high + 1)), c));
}

__attribute__((target("avx2"))) inline bool decode_eight_groups_wide(const unsigned char* in, std::uint8_t* out) {
  const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  const __m256i upper = bytes_within(c, 'A', 'Z'), lower = bytes_within(c, 'a', 'z');
  const __m256i digit = bytes_within(c, '0', '9');
  const __m256i plus = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('+'));
  const __m256i slash = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'));
  const __m256i known = _mm256_or_si256(_mm256_or_si256(upper, lower), _mm256_or_si256(digit, _mm256_or_si256(plus, slash)));
  if (_mm256_movemask_epi8(known) != -1) return false;
  // Each character's value is the character plus the offset of its range.
  const __m256i offset = _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi8(-'A')), _mm256_and_si256(lower, _mm256_set1_epi8(26 - 'a'))),
      _mm256_or_si256(_mm256_and_si256(digit, _mm256_set1_epi8(52 - '0')),
                      _mm256_or_si256(_mm256_and_si256(plus, _mm256_set1_epi8(62 - '+')),
                                      _mm256_and_si256(slash, _mm256_set1_epi8(63 - '/')))));
  const __m256i values = _mm256_add_epi8(c, offset);
  // Pairs of values into 12 bits, pairs of those into the group's 24 bits,
  // then the three bytes of each group, first the highest, end to end.
  const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
  const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
  const __m256i bytes = _mm256_shuffle_epi8(
      groups, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4, 10, 9, 8, 14,
                               13, 12, -1, -1, -1, -1));
  const __m256i packed = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(packed, 1));
  return true;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Whole saved lines where the processor has the 512-bit byte permutations:
// each line's 76 characters are decoded as two overlapping runs of 64
// (characters 0-63 and 12-75, sixteen groups each, bytes 0-47 and 9-56 of
// the line), with the same arithmetic as eight groups at a time, so the
// bytes are those of the table loop. A character is looked up by its low
// seven bits in a 128-entry table of two registers; one of the alphabet
// gives its value, any other (or any byte from 128 up) a value with its
// high bit set. Lines are decoded without a test each; false, with the
// bytes not to be used, when any character was not of the alphabet.
struct vbmi_decoding {
  std::uint8_t table[128];
  std::uint8_t order[64];
};
const vbmi_decoding& vbmi_tables() {
  static const vbmi_decoding tables = [] {
    vbmi_decoding t{};
    for (int c = 0; c < 128; ++c) t.table[c] = 0x80;
    for (std::uint8_t i = 0; i < 64; ++i) t.table[static_cast<unsigned char>(alphabet[i])] = i;
    // The three bytes of each group's 32-bit lane, first the highest, end
    // to end.
    for (int i = 0; i < 48; ++i) t.order[i] = static_cast<std::uint8_t>(4 * (i / 3) + 2 - i % 3);
    return t;
  }();
  return tables;
}

// Sixteen groups: the 64 characters at `text` to the 48 bytes at `bytes`;
// bit 7 of `foreign` is set in any byte whose character is not of the
// alphabet.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline void decode_sixteen_groups_vbmi(
    const unsigned char* text, std::uint8_t* bytes, __m512i low_table, __m512i high_table, __m512i order,
    __m512i& foreign) {
  const __m512i c = _mm512_loadu_si512(text);
  const __m512i values = _mm512_permutex2var_epi8(low_table, c, high_table);
  foreign = _mm512_ternarylogic_epi64(foreign, c, values, 0xFE);
  const __m512i pairs = _mm512_maddubs_epi16(values, _mm512_set1_epi32(0x01400140));
  const __m512i groups = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00011000));
  constexpr __mmask64 group_bytes = (std::uint64_t(1) << 48) - 1;
  _mm512_mask_storeu_epi8(bytes, group_bytes, _mm512_permutexvar_epi8(order, groups));
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) bool decode_saved_lines_vbmi(const unsigned char* in,
                                                                                     std::size_t count,
                                                                                     std::uint8_t* out) {
  const vbmi_decoding& tables = vbmi_tables();
  const __m512i low_table = _mm512_loadu_si512(tables.table), high_table = _mm512_loadu_si512(tables.table + 64);
  const __m512i order = _mm512_loadu_si512(tables.order);
  __m512i foreign = _mm512_setzero_si512();
  for (std::size_t line = 0; line < count; ++line, in += Base64_Line_Text, out += line_bytes) {
    decode_sixteen_groups_vbmi(in, out, low_table, high_table, order, foreign);
    decode_sixteen_groups_vbmi(in + 12, out + 9, low_table, high_table, order, foreign);
  }
  return _mm512_movepi8_mask(foreign) == 0;
}

// Whole saved lines where the processor has 256-bit integer vectors but
// not the byte permutations above: each line's 76 characters are decoded
// as three runs of 32 (characters 0-31, 32-63 and 44-75, bytes 0-23, 24-47
// and 33-56 of the line; the last two overlap and write the same bytes),
// eight groups each as decode_eight_groups_wide decodes them. False, with
// the bytes not to be used, as soon as a run holds a character outside
// the alphabet.
__attribute__((target("avx2"))) bool decode_saved_lines_wide(const unsigned char* in, std::size_t count,
                                                             std::uint8_t* out) {
  for (std::size_t line = 0; line < count; ++line, in += Base64_Line_Text, out += line_bytes)
    if (!decode_eight_groups_wide(in, out) || !decode_eight_groups_wide(in + 32, out + 24) ||
        !decode_eight_groups_wide(in + 44, out + 33))
      return false;
  return true;
}

// Eight groups at once where the processor has 256-bit integer vectors: the
// 24 bytes at `in` become the 32 characters at `out`, as eight groups of
// the table loop would make them. Reads 28 bytes: the caller leaves four
// more after the 24.
__attribute__((target("avx2"))) void encode_eight_groups_wide(const std::uint8_t* in, char* out) {
  const __m256i bytes = _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12)));
  // Each 32-bit lane takes its group's three bytes as b1 b0 b2 b1, so that
  // the four 6-bit values can be cut out by two multiplications.
  const __m256i groups = _mm256_shuffle_epi8(
      bytes, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10,
                              9, 11, 10));
  const __m256i first = _mm256_mulhi_epu16(_mm256_and_si256(groups, _mm256_set1_epi32(0x0FC0FC00)),
                                           _mm256_set1_epi32(0x04000040));
  const __m256i second = _mm256_mullo_epi16(_mm256_and_si256(groups, _mm256_set1_epi32(0x003F03F0)),
                                            _mm256_set1_epi32(0x01000010));
  const __m256i values = _mm256_or_si256(first, second);
  // The character of each value: the value plus the offset of its range,
  // the range found from the value by a saturated subtraction and a compare.
  __m256i range = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
  range = _mm256_or_si256(range, _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(26), values),
                                                  _mm256_set1_epi8(13)));
  const __m256i offsets = _mm256_setr_epi8(
      'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
      '+' - 62, '/' - 63, 'A', 0, 0, 'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
      '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  const __m256i text = _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, range));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), text);
}
#endif

char* encode_full_groups(const std::uint8_t* in, std::size_t groups, char* out) {
#if defined(__x86_64__) && defined(__GNUC__)
  // Eight groups while four bytes more follow them.
  if (platform::Processor_Has_Avx2())
    for (; groups >= 10; groups -= 8, in += 24, out += 32) encode_eight_groups_wide(in, out);
#endif
  const auto& pairs = pair_table();
  for (std::size_t g = 0; g < groups; ++g, in += 3, out += 4) {
    const std::uint32_t bits = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
    const std::uint16_t high = pairs[bits >> 12], low = pairs[bits & 0xFFF];
    std::memcpy(out, &high, 2);
    std::memcpy(out + 2, &low, 2);
  }
  return out;
}

char* encode_tail(const std::uint8_t* in, std::size_t count, char* out) {
  const std::uint32_t bits = (std::uint32_t(in[0]) << 16) | (count > 1 ? std::uint32_t(in[1]) << 8 : 0);
  *out++ = alphabet[(bits >> 18) & 63];
  *out++ = alphabet[(bits >> 12) & 63];
  *out++ = count > 1 ? alphabet[(bits >> 6) & 63] : '=';
  *out++ = '=';
  return out;
}

}  // namespace

std::size_t Base64_Encoded_Length(std::size_t size) {
  const std::size_t characters = (size + 2) / 3 * 4;
  const std::size_t lines = (characters + 75) / 76;
  return characters + (lines > 0 ? (lines - 1) * 2 : 0);
}

std::string Base64_Encode_Lines(const void* data, std::size_t size) {
  std::string text(Base64_Encoded_Length(size), '\0');
  Base64_Encode_Lines_Into(data, size, text.data());
  return text;
}

void Base64_Encode_Lines_Into(const void* data, std::size_t size, char* out) {
  const auto* in = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < size) {
    if (done > 0) {
      *out++ = '\r';
      *out++ = '\n';
    }
    const std::size_t chunk = std::min(line_bytes, size - done);
    const std::size_t groups = chunk / 3;
    out = encode_full_groups(in + done, groups, out);
    if (chunk % 3 != 0) out = encode_tail(in + done + groups * 3, chunk % 3, out);
    done += chunk;
  }
}

void Base64_Encode_Lines_Into(const void* data, std::size_t size, char* out, std::int32_t threads) {
  const std::size_t lines = (size + line_bytes - 1) / line_bytes;
  // Below a few megabytes a thread costs more than it saves.
  const auto parts = static_cast<std::size_t>(
      std::clamp<std::size_t>(size / (std::size_t(1) << 21), 1, static_cast<std::size_t>(std::max(threads, 1))));
  if (parts <= 1) {
    Base64_Encode_Lines_Into(data, size, out);
    return;
  }
  const auto* in = static_cast<const std::uint8_t*>(data);
  constexpr std::size_t line_text = 78;  // 76 characters and CR LF
  // Part k encodes lines [first, last): its text starts after the line break
  // that ends line first - 1.
  auto part = [&](std::size_t k) {
    const std::size_t first = lines * k / parts, last = lines * (k + 1) / parts;
    if (first >= last) return;
    char* at = out + first * line_text;
    if (first > 0) {
      at[-2] = '\r';
      at[-1] = '\n';
    }
    const std::size_t begin = first * line_bytes, end = std::min(size, last * line_bytes);
    Base64_Encode_Lines_Into(in + begin, end - begin, at);
  };
  platform::Run_Portions_On_Threads(static_cast<std::int32_t>(parts), parts, part);
}

std::size_t Base64_Decode(std::string_view text, std::uint8_t* out, std::size_t capacity, std::size_t* damaged) {
  std::size_t damage = 0;
  const auto& values = value_table();
  const auto& groups = group_table();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  std::size_t written = 0;
  auto emit = [&](std::uint8_t byte) {
    if (written < capacity) out[written] = byte;
    ++written;
  };
#if defined(__x86_64__) && defined(__GNUC__)
  const bool wide = platform::Processor_Has_Avx2();
#endif
  std::uint32_t bits = 0;
  int pending = 0;  // characters in `bits`
  // A group cut short by "=" or by the end still holds whole bytes.
  auto flush_partial = [&] {
    if (pending == 1) ++damage;  // six bits make no byte
    if (pending == 2) emit(static_cast<std::uint8_t>(bits >> 4));
    if (pending == 3) {
      emit(static_cast<std::uint8_t>(bits >> 10));
      emit(static_cast<std::uint8_t>(bits >> 2));
    }
    bits = 0;
    pending = 0;
  };
  while (p < end) {
    // Fast path: whole groups of four alphabet characters, and the line
    // breaks between them, up to a line's worth at a time, so that neither
    // the end of the text nor the room left is checked for every group.
    while (pending == 0) {
      const std::size_t count = std::min<std::size_t>(
          {static_cast<std::size_t>(end - p) / 4, capacity > written ? (capacity - written) / 3 : 0, 19});
      if (count == 0) break;
      const unsigned char* stop = p + 4 * count;
#if defined(__x86_64__) && defined(__GNUC__)
      if (wide)
        while (stop - p >= 32 && decode_eight_groups_wide(p, out + written)) {
          p += 32;
          written += 24;
        }
#endif
      for (; p < stop; p += 4) {
        const std::uint32_t group = groups.at[0][p[0]] | groups.at[1][p[1]] | groups.at[2][p[2]] | groups.at[3][p[3]];
        if (group & foreign_bit) break;
        out[written] = static_cast<std::uint8_t>(group >> 16);
        out[written + 1] = static_cast<std::uint8_t>(group >> 8);
        out[written + 2] = static_cast<std::uint8_t>(group);
        written += 3;
      }
      if (p == stop) continue;
      // Two characters of line break with nothing pending are skipped as
      // the slow path would skip them.
      if (p[0] != '\r' || p[1] != '\n') break;
      p += 2;
    }
    if (p == end) break;
    const unsigned char ch = *p++;
    if (ch == '=') {
      flush_partial();
      continue;
    }
    const std::uint8_t v = values[ch];
    if (v & 0x80) {
      if (ch != '\r' && ch != '\n' && ch != ' ' && ch != '\t') ++damage;
      continue;
    }
    bits = (bits << 6) | v;
    if (++pending == 4) {
      emit(static_cast<std::uint8_t>(bits >> 16));
      emit(static_cast<std::uint8_t>(bits >> 8));
      emit(static_cast<std::uint8_t>(bits));
      bits = 0;
      pending = 0;
    }
  }
  flush_partial();
  if (damaged) *damaged = damage;
  return written;
}

bool Base64_Decode_Saved_Lines(std::string_view run, std::size_t first, std::size_t last, std::size_t size,
                               std::uint8_t* out) {
  const std::size_t lines = (size + line_bytes - 1) / line_bytes;
  if (first > last || last > lines) return false;
  const std::size_t length =
      last == lines ? Base64_Encoded_Length(size) - std::min(Base64_Encoded_Length(size), first * Base64_Line_Text)
                    : (last - first) * Base64_Line_Text;
  if (run.size() != length) return false;
  // Any other character among a line's 76 would leave the run short, so
  // it ends on a whole group as one pass would.
  for (std::size_t line = first; line + 1 < lines && line < last; ++line) {
    const std::size_t at = (line - first) * Base64_Line_Text + 76;
    if (run[at] != '\r' || run[at + 1] != '\n') return false;
  }
  const std::size_t bytes = std::min(size, last * line_bytes) - std::min(size, first * line_bytes);
#if defined(__x86_64__) && defined(__GNUC__)
  // Every line but the text's last is 76 characters of whole groups when
  // the run is undamaged: those are decoded a line at a time, the last one
  // (cut short, padded) as any text is. A run the lines do not decode
  // cleanly is decoded whole below, which finds what it holds.
  const std::size_t whole = std::min(last, lines - 1) > first ? std::min(last, lines - 1) - first : 0;
  const auto* text = reinterpret_cast<const unsigned char*>(run.data());
  if (whole > 0 && (platform::Processor_Has_Avx512_Vbmi() ? decode_saved_lines_vbmi(text, whole, out)
                                                          : platform::Processor_Has_Avx2() &&
                                                                decode_saved_lines_wide(text, whole, out))) {
    const std::size_t rest = bytes - whole * line_bytes;
    if (rest == 0) return true;
    std::size_t damage = 0;
    const std::size_t written =
        Base64_Decode(run.substr(whole * Base64_Line_Text), out + whole * line_bytes, rest, &damage);
    return damage == 0 && written == rest;
  }
#endif
  std::size_t damage = 0;
  const std::size_t written = Base64_Decode(run, out, bytes, &damage);
  return damage == 0 && written == bytes;
}

std::size_t Base64_Decode(std::string_view text, std::uint8_t* out, std::size_t capacity, std::size_t* damaged,
                          std::int32_t threads) {
  // Below a few megabytes a thread costs more than it saves.
  const auto parts = static_cast<std::size_t>(
      std::clamp<std::size_t>(capacity / (std::size_t(1) << 21), 1, static_cast<std::size_t>(std::max(threads, 1))));
  // Only the text this program writes is cut into parts: lines of exactly 76
  // characters and a line break, for exactly `capacity` bytes. Each part then
  // starts on a whole group, so that decoding the parts apart gives the bytes
  // of one pass. Any other text is decoded in one pass.
  if (parts <= 1 || text.size() != Base64_Encoded_Length(capacity)) return Base64_Decode(text, out, capacity, damaged);
  const std::size_t lines = (capacity + line_bytes - 1) / line_bytes;
  std::vector<std::uint8_t> exact(parts, 0);
  auto part = [&](std::size_t k) {
    const std::size_t first = lines * k / parts, last = lines * (k + 1) / parts;
    const std::size_t begin = std::min(text.size(), first * Base64_Line_Text);
    const std::size_t end = last == lines ? text.size() : last * Base64_Line_Text;
    exact[k] = Base64_Decode_Saved_Lines(text.substr(begin, end - begin), first, last, capacity,
                                         out + first * line_bytes);
  };
  platform::Run_Portions_On_Threads(static_cast<std::int32_t>(parts), parts, part);
  if (std::find(exact.begin(), exact.end(), 0) != exact.end()) return Base64_Decode(text, out, capacity, damaged);
  if (damaged) *damaged = 0;
  return capacity;
}
