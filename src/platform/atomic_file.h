#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Every file the program saves is written through this class: the bytes go
// to a temporary file beside the target, under a name no other process uses
// at the same time, and the temporary replaces the target only when every
// write, the flush to disk and the close succeeded and the file on disk is as
// long as what was written. A failed save leaves the target as it was and
// keeps the system's own reason (a full disk, a missing folder) for the
// message.
//
// Writes go straight to the file at the current position (no buffering of
// our own), so another library may open the temporary by its name between
// writes, as the TIFF tag writer does. A large block whose runs are made on
// several threads can be reserved on the disk first and written by those
// threads at their own places (Reserve, Write_At).
namespace platform {

class TAtomicFile {
 public:
  // Creates the temporary beside `target`. It gets the permissions of the
  // file it will replace, or those a new file gets. A failure is kept and
  // reported by Commit (and every write fails).
  explicit TAtomicFile(std::string target);
  // Removes the temporary unless it was committed.
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  const std::string& Target() const { return m_target; }
  const std::string& Temporary_Name() const { return m_temporary; }

  // All or nothing at the current position, which moves on; false after any
  // failure, also an earlier one: a file with a hole is never committed.
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Takes room on the disk for the `size` bytes from the current position
  // on, which stays where it is: a full disk fails here, before the bytes
  // are made, and never later as a hole. False after any failure, also an
  // earlier one. A file system that cannot reserve room ahead is no
  // failure; its writes report a full disk themselves.
  bool Reserve(std::int64_t size);
  // Writes the bytes at `position`, all or nothing as Write does, without
  // moving the current position. Several threads may write at once, each
  // its own span; the first failure of any of them is kept. Not at the same
  // time as Write, Seek or Commit.
  bool Write_At(std::int64_t position, const void* data, std::size_t size);
  // Reads at the current position; the number of bytes read.
  std::size_t Read(void* data, std::size_t size);
  // `whence` as for lseek: SEEK_SET, SEEK_CUR or SEEK_END.
  bool Seek(std::int64_t offset, int whence);
  std::int64_t Tell() const { return m_position; }
  // The size of the temporary on disk (-1 when unknown).
  std::int64_t Size() const;

  bool Failed() const { return m_error.load() != 0; }
  // The system error number of the first failure, 0 when none.
  int Error() const { return m_error.load(); }
  // The first failure as the message Commit raises.
  std::string Error_Text() const;
  // Records a failure met by whoever writes through this file (a library
  // that reports its own write errors), so that Commit refuses.
  void Set_Failed(int error);

  // Flushes the temporary to disk, checks its length, closes it and renames
  // it over the target. Raises EOsError "Unable to write <target>: <reason>"
  // on any failure, the target untouched and the temporary removed.
  // `flush_to_disk` false skips only the flush, for a file that is worth
  // nothing after a crash (a marker removed again when the program ends):
  // other programs still see the old file or the whole new one.
  void Commit(bool flush_to_disk = true);
  // Removes the temporary; the target stays as it was.
  void Discard();

 private:
  void fail(int error);
  // Writes the bytes at `position` through the page cache, a megabyte at a
  // time; false with the failure kept.
  bool write_cached(std::int64_t position, const char* bytes, std::size_t size);
  // Counts [from, to) as written and, for bytes that went through the
  // cache, starts the disk on what was written since the last start once
  // that is enough to be worth it.
  void note_written(std::int64_t from, std::int64_t to, bool cached);
  // Tells the run's journal, once, that the temporary is gone.
  void forget_temporary();

  std::string m_target;
  std::string m_temporary;
  int m_fd = -1;
  std::atomic<int> m_error{0};
  std::int64_t m_position = 0;
  // Guards what writes on several threads count: the extent and the span
  // not yet started on the disk.
  std::mutex m_written_lock;
  std::int64_t m_extent = 0;  // the furthest byte written
  // The span written since the disk was last started on the file's bytes.
  std::int64_t m_unflushed_from = 0;
  std::int64_t m_unflushed_to = 0;
  bool m_done = false;
  bool m_forgotten = false;
};

// Puts a finished file in place of the target in one rename, recorded in the
// open output journal as TAtomicFile::Commit is. For files another library
// writes under a name of its own (a zip archive). 0, or the system's error
// number with both files as they were.
[[nodiscard]] int Commit_Finished_File(const std::string& finished, const std::string& target);

// Flushes a file that another library wrote with its own flushes turned off
// to the disk, so that renaming it into place afterwards cannot leave a
// short file there after a crash. 0, or the system's error number.
[[nodiscard]] int Flush_File_To_Disk(const std::string& file);

// The files one command puts in place, taken back when the command fails or
// makes nothing. While a journal is open, every commit of a TAtomicFile (and
// Commit_Finished_File) still replaces its target at once, so that the
// command can read what it wrote (a grid it then maps, a report it then
// shows), but first keeps a second name for the file it replaces. Keep drops
// those second names; Roll_Back (also the destructor of a journal that was
// neither kept nor rolled back) puts every replaced file back as it was and
// removes every file that was new, the last commit first. Journals nest: a
// command run by another command keeps its files only into the outer
// journal, which decides for them all. A process killed between the commit
// and the end of its command leaves the new file in place and the old one
// under ".<name>.<pid>.kept-XXXXXX" beside it, and the run's journal on disk
// (platform/run_journal.h) names both, so that the next run takes the
// commit back.
class TOutputJournal {
 public:
  TOutputJournal();
  ~TOutputJournal();
  TOutputJournal(const TOutputJournal&) = delete;
  TOutputJournal& operator=(const TOutputJournal&) = delete;

  void Keep();
  void Roll_Back();
  // The targets committed since this journal opened (those of inner
  // journals that were kept included), in commit order.
  std::vector<std::string> Targets() const;

  struct TEntry {
    std::string Target;
    std::string Kept;  // the replaced file's second name; empty for a new file
  };

 private:
  friend struct TJournalAccess;
  void close();
  TOutputJournal* m_outer = nullptr;
  std::vector<TEntry> m_entries;
  bool m_open = true;
  long m_id = 0;  // names the journal's records in the run's journal on disk
};

// Writes the bytes to the file through a TAtomicFile; raises EOsError on failure.
void Write_File_Atomically(const std::string& target, std::string_view bytes);

// True when the file exists and holds exactly these bytes.
bool File_Holds(const std::string& file_name, std::string_view bytes);
// Writes the bytes as Write_File_Atomically does unless the file already
// holds exactly them, when it is left alone (its time stamp too): settings
// saved again and again without a change then cost no flush to the disk.
// True when the file was written.
bool Write_File_If_Changed(const std::string& target, std::string_view bytes);

// For tests of what a full disk does: while an instance lives, the files of
// this class accept `bytes_allowed` more bytes in all and then fail every
// write with `error` (a write that crosses the limit stores its first part,
// as a disk that fills up does).
class TScopedWriteFailure {
 public:
  explicit TScopedWriteFailure(std::uint64_t bytes_allowed, int error = 28 /* ENOSPC */);
  ~TScopedWriteFailure();
  TScopedWriteFailure(const TScopedWriteFailure&) = delete;
  TScopedWriteFailure& operator=(const TScopedWriteFailure&) = delete;
};

}  // namespace platform
