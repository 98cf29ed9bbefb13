#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "core/run_messages.h"
#include "core/zardoz.h"
#include "platform/atomic_file.h"
#include "platform/errors/ov_error.h"
#include "platform/guarded_file_mapping.h"
#include "platform/large_buffers.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/primitive_registry.h"

namespace fs = std::filesystem;

namespace {

// Puts the surface's measuring bitmap in place for the life of the object.
class TMeasuringDC {
 public:
  explicit TMeasuringDC(TOVSurface& surface) : m_surface(surface) { m_surface.SwapInDummyDC(); }
  ~TMeasuringDC() { m_surface.SwapOutDummyDC(); }
  TMeasuringDC(const TMeasuringDC&) = delete;
  TMeasuringDC& operator=(const TMeasuringDC&) = delete;

 private:
  TOVSurface& m_surface;
};

// The plot file's bytes: a large file is mapped read-only rather than
// copied, so that a map's colour fill of hundreds of megabytes is not held
// twice in fresh memory while its triangles are taken out; a small one, or
// one the system will not map, is read into a buffer that is not zero-filled
// first.
class TPlotFileBytes {
 public:
  explicit TPlotFileBytes(const std::string& file_name)
      : m_mapping(platform::TGuarded_File_Mapping::Open(file_name, std::size_t(16) << 20)) {
    if (m_mapping) {
      m_data = m_mapping->Data();
      m_size = m_mapping->Size();
      return;
    }
    std::ifstream in(file_name, std::ios::binary | std::ios::ate);
    if (!in) throw EOsError("Cannot open file \"" + file_name + "\". " + std::strerror(errno));
    m_size = static_cast<std::size_t>(in.tellg());
    m_bytes.reset(new char[m_size + 1]);
    platform::Prefer_Huge_Pages(m_bytes.get(), m_size);
    in.seekg(0);
    in.read(m_bytes.get(), static_cast<std::streamsize>(m_size));
    if (!in) throw EOsError("Unable to read " + file_name);
    m_data = m_bytes.get();
  }

  const char* data() const { return m_data; }
  std::size_t size() const { return m_size; }
  // The mapped file, or -1 when the bytes were read into memory.
  int mapped_file() const { return m_mapping ? m_mapping->Fd() : -1; }
  // Another program cut the mapped file short while it was read: what was
  // read past its new end is zeros, not the plot.
  bool cut_short() const { return m_mapping && m_mapping->Was_Cut_Short(); }

 private:
  std::unique_ptr<platform::TGuarded_File_Mapping> m_mapping;
  std::unique_ptr<char[]> m_bytes;
  const char* m_data = nullptr;
  std::size_t m_size = 0;
};

}  // namespace

bool TGPrime::SaveToStream(std::string& stream) { return Write_Stream(stream, nullptr); }

namespace {

// A file is written from a stream of this size, refilled: the whole plot
// (megabytes of lines) would otherwise sit in fresh memory, faulted in 4 KB
// at a time, only to be copied to the file once.
constexpr std::size_t Stream_Drain_Bytes = std::size_t(256) << 10;

// The records of a fill made as they are written: room for them is taken on
// the disk first, then the threads that make the runs write each at its own
// place, rather than handing every run to one thread that writes them all
// while the others wait (a map's 290 MB fill on three threads: the save
// took 0.34 s instead of 0.375 s, most of what is left the disk's).
void Place_Fill_Records(const TOVTriangleSource& triangles, std::size_t size, platform::TAtomicFile& output) {
  const std::int64_t start = output.Tell();
  if (output.Reserve(static_cast<std::int64_t>(size)))
    Place_Triangle_Runs(triangles, [&](std::size_t offset, const void* data, std::size_t bytes) {
      return output.Write_At(start + static_cast<std::int64_t>(offset), data, bytes);
    });
  output.Seek(start + static_cast<std::int64_t>(size), SEEK_SET);
}

// Writes the stream to the file with the blocks it borrowed in their places,
// then empties both (keeping their room). A failed write is kept by the file
// and refused by its Commit.
void Drain_Stream(std::string& stream, std::vector<TOVBorrowedBlock>& borrowed, platform::TAtomicFile& output) {
  std::size_t written = 0;
  for (const TOVBorrowedBlock& block : borrowed) {
    output.Write(stream.data() + written, block.offset - written);
    if (block.data != nullptr)
      output.Write(block.data, block.size);
    else
      Place_Fill_Records(*block.triangles, block.size, output);
    written = block.offset;
  }
  output.Write(stream.data() + written, stream.size() - written);
  stream.clear();
  borrowed.clear();
}

}  // namespace

bool TGPrime::Write_Stream(std::string& stream, std::vector<TOVBorrowedBlock>* borrowed, platform::TAtomicFile* output) {
  if (!OVSurface) throw EOvError("The plot has no drawing surface.");
  {
    TMeasuringDC measuring(*OVSurface);
    Update_Header();
  }
  // Room for the whole plot at once: about a hundred bytes of tags per
  // item besides its vertices, and an eighth to spare. A plot of large
  // lines comes within a few bytes of the bare estimate, and going past it
  // by one byte would copy the whole stream into room twice its size; room
  // reserved but not written costs no memory. A stream that goes to a file
  // as it fills needs room for a part and the item that crosses its end.
  std::size_t estimate = 4096;
  if (output == nullptr)
    for (const TSCBase* item : fItems) estimate += 128 + sizeof(xy_type) * static_cast<std::size_t>(item->Count());
  else
    estimate += Stream_Drain_Bytes;
  estimate += estimate / 8;
  stream.reserve(stream.size() + estimate);
  std::vector<TOVBorrowedBlock> own_borrowed;
  if (output != nullptr && borrowed == nullptr) borrowed = &own_borrowed;
  TOVWriter writer(stream, borrowed);
  writer.SaveVersion();
  OVSurface->Header.Save(writer);
  for (TSCBase* item : fItems) {
    item->Save(writer);
    if (output != nullptr && stream.size() >= Stream_Drain_Bytes) {
      Drain_Stream(stream, *borrowed, *output);
    }
  }
  writer.SaveFlag(scEOF);
  if (output == nullptr) return !stream.empty();
  Drain_Stream(stream, *borrowed, *output);
  return true;
}
bool TGPrime::LoadFromStream(const void* data, std::size_t size, std::int32_t threads) {
  return Load_Stream(data, size, -1, threads);
}

bool TGPrime::Load_Stream(const void* data, std::size_t size, int mapped_file, std::int32_t threads) {
  if (!OVSurface) throw EOvError("The plot has no drawing surface.");
  ClearList();
  TOVReader reader(data, size, mapped_file);
  reader.Threads = threads;
  const TSCVersion version = reader.ReadVersion();
  const std::string tag(version.data(), strnlen(version.data(), version.size()));
  if (tag != "SC32") throw EOvError("not the current version.");
  TMeasuringDC measuring(*OVSurface);
  return Read_Items(reader);
}

// After the version: the header, then one item after the other. Each
// item's Load reads up to and including the tag that starts the next item
// or ends the file.
bool TGPrime::Read_Items(TOVReader& reader) {
  TSCHeader7& header = OVSurface->Header;
  reader.ReadFlag();
  reader.ReadString();
  header.Load(reader);
  OVSurface->VertExag = header.Vexag;
  OVSurface->CurrView = header.GetBounds();
  while (!reader.AtEnd()) {
    const std::string name = reader.ReadString();
    TSCBase* item = Create_Object_By_Class_Name(name, this);
    if (!item) throw EOvError("Invalid Scenaro2D graphic item " + std::to_string(Count() - 1) + " [" + name + "]");
    try {
      item->Init(nullptr, this);
      if (item->Load(reader))
        Append_Item(item);
      else
        TSCBase::Free_Item(item);
    } catch (...) {
      TSCBase::Free_Item(item);
      throw;
    }
  }
  return Count() > 0;
}

// The new file is written beside the old one and renamed over it, so the
// old file stays whole until the new one is complete. The backup is a
// second name for the old file, made before the rename.
bool TGPrime::SaveToFile(const std::string& AFileName, bool Backup) {
  // The stream goes to the temporary as it fills, and the large blocks go
  // from the items themselves, so that neither the plot's lines nor a
  // map's colour fill is held a second time as file bytes.
  platform::TAtomicFile output(AFileName);
  std::string bytes;
  std::vector<TOVBorrowedBlock> borrowed;
  const bool result = Write_Stream(bytes, &borrowed, &output);
  const fs::path file(AFileName);
  std::error_code error;
  if (Backup && fs::exists(file, error)) {
    const fs::path backup = fs::path(AFileName + ".old");
    if (!fs::exists(backup, error)) {
      fs::create_hard_link(file, backup, error);
      if (error) fs::copy_file(file, backup, error);
    }
  }
  output.Commit();
  FileName = AFileName;
  return result;
}

bool TGPrime::Load_File(const std::string& AFileName, std::string& failure, std::int32_t threads) {
  failure.clear();
  try {
    const TPlotFileBytes file(AFileName);
    bool result = false;
    try {
      result = Load_Stream(file.data(), file.size(), file.mapped_file(), threads);
    } catch (const std::exception&) {
      if (!file.cut_short()) throw;
    }
    if (file.cut_short()) {
      ClearList();
      throw EOsError("the file was changed by another program while it was read.");
    }
    FileName = AFileName;
    return result;
  } catch (const std::exception& error) {
    failure = "The file [" + fs::path(AFileName).filename().string() + "] couldn't be loaded - " + error.what() + " ";
    return false;
  }
}

bool TGPrime::LoadFromFile(const std::string& AFileName, std::int32_t threads) {
  std::string failure;
  if (Load_File(AFileName, failure, threads)) return true;
  if (failure.empty()) return false;
  if (Zardoz_Exists())
    Zardoz_Error(failure);
  else
    Report_Run_Error("Error", failure);
  return false;
}
