#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The hooks that modules leave for the program to fill: dialogs, faces,
// viewers and services that live in a module above the one that calls them.
// Each hook registers itself here once, beside its own definition, with a
// name, the face of the program that must fill it and a query that tells
// whether it is filled; the program's start-up is then checked against this
// list, so that a hook nothing fills is found by a test instead of by a user
// who meets "not available".

enum class TServiceFace {
  // A run of a script without windows: the engines' services.
  Batch,
  // The program with its main window: everything the batch face fills and
  // the dialogs, faces and viewers of the windows.
  Window,
};

struct TServiceSlot {
  std::string Name;
  // The batch face must fill it too; otherwise only the window face.
  bool Batch = false;
  std::function<bool()> Installed;
  // Not empty while the part of the program that fills the hook is not in
  // this build: names that part. The hook then stays empty and its callers
  // say that the service is not available yet.
  std::string Awaiting;
};

// Adds a hook to the list; returns true so that a namespace-scope constant
// can register it during static initialisation. A second registration of a
// name replaces the first.
bool Register_Service_Slot(TServiceSlot slot);

// Shorthands for the two kinds of hooks.
bool Register_Batch_Slot(const std::string& name, std::function<bool()> installed);
bool Register_Window_Slot(const std::string& name, std::function<bool()> installed);

// A hook that is a member of a set of hooks (a struct of std::function
// reached through its accessor): filled when the member holds a target.
template <class Services, class Member>
bool Register_Member_Slot(const std::string& name, bool batch, Services& (*services)(), Member Services::*member,
                          std::string awaiting = {}) {
  return Register_Service_Slot(
      {name, batch, [services, member] { return static_cast<bool>(services().*member); }, std::move(awaiting)});
}

// Every registered hook, ordered by name.
std::vector<TServiceSlot> Service_Slots();

// The names of the hooks that the face must fill and that are empty (hooks
// awaiting a later part are not counted).
std::vector<std::string> Empty_Service_Slots(TServiceFace face);

// The names of the hooks marked as awaiting a later part that are filled all
// the same: their mark is out of date.
std::vector<std::string> Filled_Awaiting_Slots();
