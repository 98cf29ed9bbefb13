#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/bitmap_info_header.h"

// Writes equally sized bitmaps as the video stream of an AVI file: the 3D
// viewer's animations and the picture show make one, choose the frame rate
// and compression, add the frames in order and close it.
//
// The file is a RIFF "AVI " file with one video stream: the header list
// "hdrl" (main header "avih", stream list "strl" with "strh" and the bitmap
// header "strf"), the frames in "movi" (chunks "00db" for uncompressed
// bitmaps, "00dc" for JPEG frames) and the index "idx1", every frame a key
// frame. It is written to "<name>.part" beside the target and renamed over it
// when it is complete, so a failed run never leaves half a file under the
// target's name. A RIFF file cannot pass 4 GB and many players stop at 2 GB,
// so a frame that would carry the file past the size limit is refused.

// The codes of the compression set-up and of failed frames.
namespace AVI_Result {
constexpr std::uint32_t Ok = 0;
constexpr std::uint32_t Unsupported = 0x80044065;
constexpr std::uint32_t Memory = 0x80044067;
constexpr std::uint32_t Bad_Size = 0x8004406B;
constexpr std::uint32_t File_Write = 0x8004406E;
constexpr std::uint32_t No_Compressor = 0x80044071;
constexpr std::uint32_t Cant_Compress = 0x80044075;
}  // namespace AVI_Result

// The text shown for a compression result: " Compression is not supported
// for this type of data", " There is not enough memory to complete the
// operation", " A suitable compressor can not be found", or " Unknown AVI
// error <code>".
std::string AVI_Error_Text(std::uint32_t code);

enum class TAVICompression { Uncompressed, Motion_JPEG };

struct TAVICompressionOptions {
  TAVICompression Compression = TAVICompression::Motion_JPEG;
  int Quality = 90;  // JPEG quality, 1 to 100
};

// The compression choice offered to the user. The dialog edits the options
// and returns false when the user cancels; problem is empty the first time
// and otherwise says why the last choice could not be used. The window side
// of the program installs it; without one the options as they are (Motion
// JPEG at quality 90) are taken once, as a dialog answered with its default
// button would.
using TAVICompressionChooser = bool (*)(TAVICompressionOptions& options, const std::string& problem);
void Set_AVI_Compression_Dialog(TAVICompressionChooser dialog);

// What the stream header says about the video.
struct TAVIStreamInfo {
  char fccType[4] = {'v', 'i', 'd', 's'};
  char fccHandler[4] = {0, 0, 0, 0};
  std::uint32_t dwFlags = 0;
  std::uint32_t dwScale = 1;
  std::uint32_t dwRate = 0;
  std::uint32_t dwSuggestedBufferSize = 0;
  std::int32_t rcFrame[4] = {0, 0, 0, 0};  // left, top, right, bottom
};

// 2 GB less one byte: the largest file that every reader of RIFF sizes takes.
constexpr std::uint64_t AVI_Size_Limit = 0x7FFFFFFF;

class TAVIGenerator {
 public:
  // Raises "The output file must have an AVI extension." unless the name
  // ends in ".avi" (any case). Deletes a file of that name and starts the
  // work file; a failure raises "Failed to create AVI video work file\r<name>\rError <errno>".
  explicit TAVIGenerator(const std::string& file_name, std::uint64_t size_limit = AVI_Size_Limit);
  // Completes the file (Close); a failure then is shown as an error box.
  ~TAVIGenerator();
  TAVIGenerator(const TAVIGenerator&) = delete;
  TAVIGenerator& operator=(const TAVIGenerator&) = delete;

  // Prepares the video stream for frames of the header's size at the given
  // rate. Raises "The dimensions of the bitmap must be multiples of 4" when
  // width or height is not, "AVI Stream Creation Failed" for a rate or size
  // below 1 or a second call, and "AVI Compressed Stream format setting
  // failed." for pixels other than uncompressed 24 or 32 bits or a
  // compression that cannot be set up without the dialog. With skip_dialog
  // the frames are stored uncompressed; otherwise the compression dialog
  // chooses, is shown again with the reason while its choice cannot be used,
  // and a cancel returns false.
  bool InitEngine(int frames_per_second, const TBitmapInfoHeader& header, bool skip_dialog);

  // Writes the bitmap's bits (laid out as the header given to InitEngine
  // says) as the next frame, a key frame, and counts it. Raises "Failed to
  // add frame to AVI. Err=<8 hex digits>" when it cannot (too few bytes,
  // no stream, a write failure, the size limit).
  bool AddFrame(const void* bits, std::size_t size);

  // Writes the index and the final sizes and renames the work file over the
  // target; without a stream the work file is removed and no file is left.
  // Raises EOvError on a write failure. Later calls do nothing.
  void Close();

  int Get_Count() const { return Count; }
  std::uint32_t Get_AVIERR() const { return AVIERR; }
  const TAVIStreamInfo& Get_StreamInfo() const { return StreamInfo; }
  TAVICompression Get_Compression() const { return fCompression; }

 private:
  struct TIndexEntry {
    std::uint32_t offset;
    std::uint32_t size;
  };
  void write_headers();
  void write_frame_chunk(const std::string& data);
  void finish();
  [[noreturn]] void frame_failed(std::uint32_t code);
  std::string encode_jpeg(const void* bits) const;

  std::uint32_t AVIERR = AVI_Result::Ok;
  TAVIStreamInfo StreamInfo;
  std::string AVIfn;
  int Count = 0;

  std::string fWorkFile;
  std::ofstream fFile;
  std::uint64_t fSizeLimit;
  bool fStreamReady = false;
  bool fClosed = false;
  TBitmapInfoHeader fHeader;
  TAVICompression fCompression = TAVICompression::Uncompressed;
  int fQuality = 90;
  std::uint64_t fPosition = 0;  // bytes written so far
  std::uint32_t fLargestChunk = 0;
  std::vector<TIndexEntry> fIndex;
};
