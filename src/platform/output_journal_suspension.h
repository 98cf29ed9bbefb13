#pragma once

namespace platform {

class TOutputJournal;

// While it lives, no output journal (platform/atomic_file.h) is open: for a
// command that runs whole scripts, whose commands each keep or take back
// their own files.
class TOutputJournalSuspension {
 public:
  TOutputJournalSuspension();
  ~TOutputJournalSuspension();
  TOutputJournalSuspension(const TOutputJournalSuspension&) = delete;
  TOutputJournalSuspension& operator=(const TOutputJournalSuspension&) = delete;

 private:
  TOutputJournal* m_suspended = nullptr;
};

}  // namespace platform
