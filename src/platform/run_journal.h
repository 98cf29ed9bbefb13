#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What a run leaves behind when it is killed (kill -9, a crash, a power
// cut) is put right by the next run: each run has a private folder under
// the system's temporary folder, "orvane16-<pid>-XXXXXX", which holds a lock
// file held for the life of the run and the run's journal. The journal names
// every temporary the run's saves are writing and every file a command put
// in place while the command had not yet ended (see TOutputJournal in
// platform/atomic_file.h). A run that finds the folder of a run that has
// ended without cleaning up takes the journal's command outputs back (the
// replaced file returns under its own name, a new file goes), removes the
// temporaries and then the folder itself.
namespace platform {

// The run's private folder in the current temporary folder, made with
// owner-only access the first time it is asked for (and again when TMPDIR
// changes or the folder has gone). Empty when it cannot be made.
std::filesystem::path Run_Temp_Folder();
// Removes the run's lock file and journal from its folder, and the folder
// when nothing else is left in it; for the run's end.
void Release_Run_Temp_Folder();

// Finishes the journals of the runs that ended without doing so and removes
// their private folders. One line for each file put back, removed or left,
// for the run log; nothing when there was nothing to do. Safe to call from
// several runs at once: each dead run is finished by one of them.
std::vector<std::string> Finish_Ended_Runs();

// Flushes the folder's entry list to disk, so that a rename or a new file in
// it outlives a power loss. 0, or the system's error number.
[[nodiscard]] int Flush_Folder_To_Disk(const std::string& folder);
// The same for the folder that holds `file`, after a save renamed it into
// place; the save has happened either way, so a failure is not reported.
void Flush_Folder_Of(const std::string& file);

// The journal records of this run, written by the saves of
// platform/atomic_file.cpp. A record that cannot be written costs the run
// only what a killed run would put right; the save itself goes on.
namespace run_journal {
// A save is about to make its temporary from `pattern`, a path whose last
// six characters the system will replace ("XXXXXX"): recorded before the
// file exists, so that a run killed between making the file and naming it
// still has it removed.
void Temporary_Planned(const std::string& pattern);
// The planned temporary now exists under this name.
void Temporary_Made(const std::string& temporary);
// That temporary was committed or removed.
void Temporary_Gone();
// An output journal opened or closed (one call each).
void Journal_Opened();
void Journal_Closed();
// A commit inside output journal `journal` is about to replace `target` by
// the file with the identity (device, inode); the file it replaces is being
// kept as `kept` (empty when the target is new).
void Commit_Begins(long journal, const std::string& target, const std::string& kept, unsigned long long device,
                   unsigned long long inode);
// The inner journal's commits now belong to the outer one.
void Merged(long inner, long outer);
// The outermost journal kept its commits (true) or took them all back.
void Ended(long journal, bool kept);
}  // namespace run_journal

}  // namespace platform
