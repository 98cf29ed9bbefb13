#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Standard Base64 (RFC 4648 alphabet with "=" padding) for the node and voxel
// blocks of the grid and block-model files. Those blocks reach hundreds of
// megabytes, so both directions work table-driven in one pass, without
// intermediate copies.

// The text of `size` bytes, broken into lines of 76 characters separated by
// CR LF (no line break after the last line).
std::string Base64_Encode_Lines(const void* data, std::size_t size);

// The length of that text, and the same encoding into a buffer of that length.
std::size_t Base64_Encoded_Length(std::size_t size);
void Base64_Encode_Lines_Into(const void* data, std::size_t size, char* out);
// The same on up to `threads` threads, each encoding a run of whole lines;
// the text is the same for any number.
void Base64_Encode_Lines_Into(const void* data, std::size_t size, char* out, std::int32_t threads);

// Decodes the text into `out`, which has room for `capacity` bytes; characters
// outside the alphabet (line breaks, blanks) are skipped and "=" ends a group.
// Returns the number of bytes the whole text decodes to; only the first
// `capacity` of them are written. When `damaged` is given it receives the
// number of signs of damage: characters that are neither of the alphabet,
// "=" nor white space, and groups cut short after a single character.
std::size_t Base64_Decode(std::string_view text, std::uint8_t* out, std::size_t capacity,
                          std::size_t* damaged = nullptr);
// The same on up to `threads` threads, each decoding a run of whole lines
// when the text is laid out as Base64_Encode_Lines writes `capacity` bytes;
// the bytes, the count and the damage are those of the one-thread decoding.
std::size_t Base64_Decode(std::string_view text, std::uint8_t* out, std::size_t capacity, std::size_t* damaged,
                          std::int32_t threads);

// The layout Base64_Encode_Lines writes: lines of 76 characters for 57
// bytes each, a CR LF between lines.
inline constexpr std::size_t Base64_Line_Bytes = 57;
inline constexpr std::size_t Base64_Line_Text = 78;
// Decodes lines [first, last) of the text Base64_Encode_Lines writes for
// `size` bytes: `run` holds those lines as written there (each with the
// line break after it, if any) and their bytes go to `out`, the place of
// byte first * 57. True when the run is exactly that and decodes, undamaged,
// to exactly those bytes, as the one pass over the whole text would decode
// them; false means the bytes written are not to be used.
bool Base64_Decode_Saved_Lines(std::string_view run, std::size_t first, std::size_t last, std::size_t size,
                               std::uint8_t* out);
