/*
 * Builds an AVI file in three stages that share one running byte position, fPosition. InitEngine
 * settles the compression and writes a fixed block of headers with blank counts, AddFrame appends
 * one chunk per frame and notes it in fIndex, and Close has finish append the index and go back to
 * fill in the blanks. The offset constants and the bytes written by write_headers must agree,
 * since finish patches by absolute offset. Data goes to a work file that takes the target's name
 * as the last step, and a failure while closing removes it.
 */
#include "core/avi_generator.h"

#include "core/freeimage_library.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "platform/errors/ov_error.h"
#include "platform/run_journal.h"

namespace {

// Shared by all generators in the program. While it is null, InitEngine takes the default options
// without asking.
TAVICompressionChooser compression_dialog = nullptr;
[[maybe_unused]] const bool compression_dialog_slot =
    Register_Window_Slot("AVI_Compression_Dialog", [] { return compression_dialog != nullptr; });

// Fixed layout of the headers written before the first frame.
constexpr std::uint32_t Main_Header_Bytes = 56;
constexpr std::uint32_t Stream_Header_Bytes = 56;
constexpr std::uint32_t Format_Bytes = 40;
// In these sums each 8 is a chunk's tag and size field and each leading 4 a list type: 4 + 64 + 48
// = 116 here, then 4 + 64 + 124 = 192 for the header list.
constexpr std::uint32_t Stream_List_Bytes = 4 + (8 + Stream_Header_Bytes) + (8 + Format_Bytes);
constexpr std::uint32_t Header_List_Bytes = 4 + (8 + Main_Header_Bytes) + (8 + Stream_List_Bytes);
// Offsets of the fields completed at the end.
constexpr std::uint64_t Riff_Size_At = 4;
// The RIFF header (12), the opening of the "hdrl" list (12) and the tag and size of "avih" (8)
// come first, so the main header's data starts at 32. The stream header's data then starts at 32 +
// 56 + 12 + 8 = 108.
constexpr std::uint64_t Main_Header_At = 12 + 12 + 8;
constexpr std::uint64_t Stream_Header_At = Main_Header_At + Main_Header_Bytes + 12 + 8;
// This gives 12 + 8 + 192 + 4 = 216, which puts the "movi" type at 220 and the first frame chunk
// at 224.
constexpr std::uint64_t Movi_Size_At = 12 + 8 + Header_List_Bytes + 4;
// The "movi" list type, from which index offsets count.
constexpr std::uint64_t Movi_Type_At = Movi_Size_At + 4;
constexpr std::uint32_t Avi_Has_Index = 0x10;
constexpr std::uint32_t Index_Key_Frame = 0x10;
constexpr std::uint32_t Index_Entry_Bytes = 16;

// Shifting writes the low byte first whatever the byte order of the machine: 56 becomes 38 00 00
// 00 in hexadecimal.
void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}
void put_u16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}
// Copies exactly four characters and needs no terminator, so it also takes the bare char[4] fields
// of StreamInfo. Shorter codes must be padded, as in "AVI ".
void put_fourcc(std::string& out, const char* code) { out.append(code, 4); }

// Written field by field, so neither struct padding nor the machine's byte order reaches the file.
// The result must stay 40 bytes long, as Format_Bytes promises.
std::string bitmap_header_bytes(const TBitmapInfoHeader& h) {
  std::string out;
  put_u32(out, h.biSize);
  put_u32(out, static_cast<std::uint32_t>(h.biWidth));
  put_u32(out, static_cast<std::uint32_t>(h.biHeight));
  put_u16(out, h.biPlanes);
  put_u16(out, h.biBitCount);
  put_u32(out, h.biCompression);
  put_u32(out, h.biSizeImage);
  put_u32(out, static_cast<std::uint32_t>(h.biXPelsPerMeter));
  put_u32(out, static_cast<std::uint32_t>(h.biYPelsPerMeter));
  put_u32(out, h.biClrUsed);
  put_u32(out, h.biClrImportant);
  return out;
}

// The first letter lands in the lowest byte, so put_u32 writes the letters back in reading order.
// The casts to unsigned char stop a negative char from spreading its sign over the higher bytes.
std::uint32_t fourcc_value(const char* code) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

bool has_avi_extension(const std::string& file_name) {
  std::string extension = std::filesystem::path(file_name).extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == ".avi";
}

// Both the set-up check and the encoder call this. The once flag makes repeated calls, also from
// several threads, initialise the library a single time.
void start_freeimage() {
  static std::once_flag once;
  std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

// Whether JPEG frames can be made at all, as the set-up result.
std::uint32_t jpeg_support() {
  start_freeimage();
  return FreeImage_FIFSupportsWriting(FIF_JPEG) ? AVI_Result::Ok : AVI_Result::No_Compressor;
}

}  // namespace

std::string AVI_Error_Text(std::uint32_t code) {
  switch (code) {
    case AVI_Result::Unsupported:
      return " Compression is not supported for this type of data";
    case AVI_Result::Memory:
      return " There is not enough memory to complete the operation";
    case AVI_Result::No_Compressor:
      return " A suitable compressor can not be found";
    default:
      return Format_Text_Settings(US_Format_Settings(), " Unknown AVI error %d", static_cast<int>(code));
  }
}

void Set_AVI_Compression_Dialog(TAVICompressionChooser dialog) { compression_dialog = dialog; }

TAVIGenerator::TAVIGenerator(const std::string& file_name, std::uint64_t size_limit)
    : AVIfn(file_name), fWorkFile(file_name + ".part"), fSizeLimit(size_limit) {
  // Checked before the removal below, so a wrong name leaves the disk untouched.
  if (!has_avi_extension(file_name)) throw EOvError("The output file must have an AVI extension.");
  std::error_code ignored;
  std::filesystem::remove(file_name, ignored);
  // A failed open need not set errno. Clearing it first keeps an older error out of the message,
  // and EIO stands in when nothing was set.
  errno = 0;
  fFile.open(fWorkFile, std::ios::binary | std::ios::trunc | std::ios::out);
  if (!fFile) {
    const int code = errno ? errno : EIO;
    throw EOvError(Format_Text_Settings(US_Format_Settings(), "Failed to create AVI video work file\r%s\rError %d",
                                        file_name, code));
  }
  Count = 0;
}

// An exception must not leave a destructor, so a failed Close is reported here. A caller that
// wants to handle the failure itself calls Close first, after which this call does nothing.
TAVIGenerator::~TAVIGenerator() {
  try {
    Close();
  } catch (const EOvError& error) {
    Report_Run_Error("AVI Error", error.what());
  }
}

bool TAVIGenerator::InitEngine(int frames_per_second, const TBitmapInfoHeader& header, bool skip_dialog) {
  if (header.biWidth % 4 != 0 || header.biHeight % 4 != 0)
    throw EOvError("The dimensions of the bitmap must be multiples of 4");
  // Zero passes the test for multiples of 4 and is caught here, as is a negative height, so rows
  // are bottom-up from here on. A cancelled dialog leaves fStreamReady false, so InitEngine may be
  // called again.
  if (fStreamReady || fClosed || frames_per_second < 1 || header.biWidth < 1 || header.biHeight < 1)
    throw EOvError("AVI Stream Creation Failed");
  // Computed from the dimensions because biSizeImage may be 0: 640 x 480 at 24 bits gives rows of
  // 1920 bytes and 921600 in all.
  const std::uint32_t image_size = static_cast<std::uint32_t>(Bitmap_Image_Bytes(header));
  StreamInfo = TAVIStreamInfo{};
  StreamInfo.dwRate = static_cast<std::uint32_t>(frames_per_second);
  StreamInfo.dwSuggestedBufferSize = image_size;
  StreamInfo.rcFrame[2] = header.biWidth;
  StreamInfo.rcFrame[3] = header.biHeight;

  TAVICompressionOptions options;
  if (skip_dialog) {
    options.Compression = TAVICompression::Uncompressed;
    AVIERR = AVI_Result::Ok;
  } else {
    std::string problem;
    // The same options object goes round the loop, so the dialog reopens with the last choice.
    // Without a dialog the first pass either breaks out or throws, so the loop cannot spin.
    for (;;) {
      if (compression_dialog && !compression_dialog(options, problem)) return false;
      AVIERR = options.Compression == TAVICompression::Motion_JPEG ? jpeg_support() : AVI_Result::Ok;
      if (AVIERR == AVI_Result::Ok) break;
      if (!compression_dialog) throw EOvError("AVI Compressed Stream format setting failed.");
      problem = AVI_Error_Text(AVIERR);
    }
  }

  const bool pixels_supported =
      header.biCompression == 0 && header.biPlanes == 1 && (header.biBitCount == 24 || header.biBitCount == 32);
  if (!pixels_supported) throw EOvError("AVI Compressed Stream format setting failed.");

  fHeader = header;
  fHeader.biSize = 40;
  fHeader.biSizeImage = image_size;
  fCompression = options.Compression;
  // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 150 becomes 100.
  fQuality = std::clamp(options.Quality, 1, 100);
  std::memcpy(StreamInfo.fccHandler, fCompression == TAVICompression::Motion_JPEG ? "MJPG" : "DIB ", 4);
  write_headers();
  // Set only after the headers are written. If write_headers throws, Close still sees no stream
  // and deletes the work file.
  fStreamReady = true;
  return true;
}

void TAVIGenerator::write_headers() {
  // Written with zero counts now and completed by finish().
  std::string out;
  put_fourcc(out, "RIFF");
  put_u32(out, 0);
  put_fourcc(out, "AVI ");
  put_fourcc(out, "LIST");
  put_u32(out, Header_List_Bytes);
  put_fourcc(out, "hdrl");
  put_fourcc(out, "avih");
  put_u32(out, Main_Header_Bytes);
  out.append(Main_Header_Bytes, '\0');
  put_fourcc(out, "LIST");
  put_u32(out, Stream_List_Bytes);
  put_fourcc(out, "strl");
  put_fourcc(out, "strh");
  put_u32(out, Stream_Header_Bytes);
  out.append(Stream_Header_Bytes, '\0');
  put_fourcc(out, "strf");
  put_u32(out, Format_Bytes);
  TBitmapInfoHeader format = fHeader;
  // JPEG frames are encoded from 24-bit pixels even when the source has 32. The change is made on
  // a copy, because fHeader must go on describing the bits passed to AddFrame.
  if (fCompression == TAVICompression::Motion_JPEG) {
    format.biBitCount = 24;
    format.biCompression = fourcc_value("MJPG");
    format.biSizeImage = static_cast<std::uint32_t>(format.biWidth) * static_cast<std::uint32_t>(format.biHeight) * 3;
  }
  out += bitmap_header_bytes(format);
  put_fourcc(out, "LIST");
  put_u32(out, 0);
  put_fourcc(out, "movi");
  fFile.write(out.data(), static_cast<std::streamsize>(out.size()));
  fPosition = out.size();
  if (!fFile) throw EOvError("AVI Stream Creation Failed");
}

std::string TAVIGenerator::encode_jpeg(const void* bits) const {
  start_freeimage();
  // The bits are not changed; FreeImage only copies from them.
  BYTE* pixels = static_cast<BYTE*>(const_cast<void*>(bits));
  FIBITMAP* image = FreeImage_ConvertFromRawBits(pixels, fHeader.biWidth, fHeader.biHeight,
                                                 static_cast<int>(Bitmap_Row_Bytes(fHeader)), fHeader.biBitCount,
                                                 FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
  // JPEG takes no 32-bit pixels. The first image is freed whether or not the conversion worked,
  // and a failed conversion leaves null for the test below.
  if (image && fHeader.biBitCount == 32) {
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(image);
    FreeImage_Unload(image);
    image = rgb;
  }
  if (!image) return {};
  std::string jpeg;
  FIMEMORY* memory = FreeImage_OpenMemory(nullptr, 0);
  if (memory && FreeImage_SaveToMemory(FIF_JPEG, image, memory, fQuality)) {
    BYTE* data = nullptr;
    DWORD size = 0;
    // The acquired pointer belongs to the memory stream, so the bytes are copied out before the
    // stream is closed. Any failure leaves the string empty, which AddFrame reports as
    // Cant_Compress.
    if (FreeImage_AcquireMemory(memory, &data, &size)) jpeg.assign(reinterpret_cast<const char*>(data), size);
  }
  if (memory) FreeImage_CloseMemory(memory);
  FreeImage_Unload(image);
  return jpeg;
}

void TAVIGenerator::frame_failed(std::uint32_t code) {
  throw EOvError(Format_Text_Settings(US_Format_Settings(), "Failed to add frame to AVI. Err=%.8x", code));
}

bool TAVIGenerator::AddFrame(const void* bits, std::size_t size) {
  if (!fStreamReady || fClosed) frame_failed(AVI_Result::Bad_Size);
  // A larger buffer is accepted and the bytes past biSizeImage are ignored.
  if (!bits || size < fHeader.biSizeImage) frame_failed(AVI_Result::Bad_Size);
  std::string data;
  if (fCompression == TAVICompression::Motion_JPEG) {
    data = encode_jpeg(bits);
    if (data.empty()) frame_failed(AVI_Result::Cant_Compress);
  } else {
    data.assign(static_cast<const char*>(bits), fHeader.biSizeImage);
  }
  // This frame's chunk, the index with this frame's entry and the index header must still fit.
  const std::uint64_t chunk = 8 + data.size() + (data.size() & 1);
  const std::uint64_t final_size = fPosition + chunk + 8 + (fIndex.size() + 1) * Index_Entry_Bytes;
  // Tested before anything is written, so after a refusal the file still holds the earlier frames
  // and Close can complete it. A first frame of 921600 bytes needs 224 + 921608 + 8 + 16 = 921856.
  if (final_size > fSizeLimit) frame_failed(AVI_Result::File_Write);
  write_frame_chunk(data);
  ++Count;
  return true;
}

void TAVIGenerator::write_frame_chunk(const std::string& data) {
  std::string out;
  put_fourcc(out, fCompression == TAVICompression::Motion_JPEG ? "00dc" : "00db");
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  out += data;
  // RIFF chunks start at even offsets. The padding byte is not counted in the chunk's size field,
  // but it does advance fPosition.
  if (data.size() & 1) out += '\0';
  fFile.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!fFile) frame_failed(AVI_Result::File_Write);
  // Must run before fPosition moves on, since the entry points at the chunk's start. The first
  // frame gets 224 - 220 = 4.
  fIndex.push_back({static_cast<std::uint32_t>(fPosition - Movi_Type_At), static_cast<std::uint32_t>(data.size())});
  fLargestChunk = std::max(fLargestChunk, static_cast<std::uint32_t>(data.size()));
  fPosition += out.size();
}

void TAVIGenerator::finish() {
  // Taken before the index is written, because "idx1" follows the "movi" list and must not count
  // in its size.
  const std::uint64_t movi_end = fPosition;
  std::string index;
  put_fourcc(index, "idx1");
  put_u32(index, static_cast<std::uint32_t>(fIndex.size() * Index_Entry_Bytes));
  const char* chunk_id = fCompression == TAVICompression::Motion_JPEG ? "00dc" : "00db";
  for (const TIndexEntry& entry : fIndex) {
    put_fourcc(index, chunk_id);
    put_u32(index, Index_Key_Frame);
    put_u32(index, entry.offset);
    put_u32(index, entry.size);
  }
  fFile.write(index.data(), static_cast<std::streamsize>(index.size()));
  const std::uint64_t file_size = movi_end + index.size();

  const std::uint32_t frames = static_cast<std::uint32_t>(Count);
  const std::uint32_t buffer = std::max(StreamInfo.dwSuggestedBufferSize, fLargestChunk);
  std::string main_header;
  // Microseconds per frame: 25 frames a second give 40000, 30 give 33333.
  put_u32(main_header, static_cast<std::uint32_t>(std::lround(1e6 / StreamInfo.dwRate)));
  // The most bytes a second may need, held within the field.
  const std::uint64_t bytes_per_second = static_cast<std::uint64_t>(buffer) * StreamInfo.dwRate;
  put_u32(main_header, static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes_per_second, 0xFFFFFFFF)));
  put_u32(main_header, 0);  // padding granularity
  put_u32(main_header, Avi_Has_Index);
  put_u32(main_header, frames);
  put_u32(main_header, 0);  // initial frames
  put_u32(main_header, 1);  // streams
  put_u32(main_header, buffer);
  put_u32(main_header, static_cast<std::uint32_t>(fHeader.biWidth));
  put_u32(main_header, static_cast<std::uint32_t>(fHeader.biHeight));
  // Reserved bytes that bring the ten fields above from 40 to the 56 bytes of Main_Header_Bytes.
  main_header.append(16, '\0');

  std::string stream_header;
  put_fourcc(stream_header, StreamInfo.fccType);
  put_fourcc(stream_header, StreamInfo.fccHandler);
  put_u32(stream_header, StreamInfo.dwFlags);
  put_u32(stream_header, 0);  // priority and language
  put_u32(stream_header, 0);  // initial frames
  put_u32(stream_header, StreamInfo.dwScale);
  put_u32(stream_header, StreamInfo.dwRate);
  put_u32(stream_header, 0);  // start
  put_u32(stream_header, frames);
  put_u32(stream_header, buffer);
  put_u32(stream_header, 0);  // quality
  put_u32(stream_header, 0);  // sample size: frames vary
  // The edges go out as 16-bit values, 8 bytes together, which completes the 56 bytes of the
  // stream header.
  for (const std::int32_t edge : StreamInfo.rcFrame) put_u16(stream_header, static_cast<std::uint16_t>(edge));

  // Overwrites in place, so each text must be exactly as long as the blank it replaces.
  auto patch = [&](std::uint64_t at, const std::string& bytes) {
    fFile.seekp(static_cast<std::streamoff>(at));
    fFile.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  std::string size;
  // A RIFF size leaves out its own tag and size field, hence the 8. The "movi" size below counts
  // from the list type, so a stream without frames gives 4.
  put_u32(size, static_cast<std::uint32_t>(file_size - 8));
  patch(Riff_Size_At, size);
  size.clear();
  put_u32(size, static_cast<std::uint32_t>(movi_end - Movi_Type_At));
  patch(Movi_Size_At, size);
  patch(Main_Header_At, main_header);
  patch(Stream_Header_At, stream_header);
  fFile.flush();
  // A failed stream stays failed, so this one test after the flush covers the writes and seeks
  // above, and an earlier failed frame write too.
  if (!fFile) throw EOvError("Unable to write " + AVIfn);
}

void TAVIGenerator::Close() {
  if (fClosed) return;
  // Set before the work starts, so that after an exception the destructor does not try to finish
  // the file a second time.
  fClosed = true;
  std::error_code error;
  if (!fStreamReady) {
    fFile.close();
    std::filesystem::remove(fWorkFile, error);
    return;
  }
  try {
    finish();
    fFile.close();
    // Closing can still write buffered data, so the stream is tested once more before the rename.
    if (!fFile) throw EOvError("Unable to write " + AVIfn);
  } catch (...) {
    // Closed before removal, since some systems refuse to delete an open file.
    fFile.close();
    std::filesystem::remove(fWorkFile, error);
    throw;
  }
  std::filesystem::rename(fWorkFile, AVIfn, error);
  if (error) {
    std::filesystem::remove(fWorkFile, error);
    throw EOvError("Unable to write " + AVIfn);
  }
  platform::Flush_Folder_Of(AVIfn);
}
