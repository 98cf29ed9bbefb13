/*
 * Keeps a registry of named service slots, each with a callback that tells whether its service is
 * installed at the moment of asking. The queries work on a copy taken under the lock and run the
 * callbacks after releasing it, so a callback may use the registry itself without a deadlock.
 */
#include "core/service_slots.h"

#include <map>
#include <mutex>

namespace {

struct TRegistry {
  std::mutex mutex;
  std::map<std::string, TServiceSlot> slots;
};

// Hooks register during static initialisation, in whatever order the
// translation units run; the registry is made on first use.
TRegistry& registry() {
  static TRegistry made;
  return made;
}

// A slot without a callback counts as empty.
bool filled(const TServiceSlot& slot) { return slot.Installed && slot.Installed(); }

}  // namespace

bool Register_Service_Slot(TServiceSlot slot) {
  TRegistry& all = registry();
  std::lock_guard lock(all.mutex);
  // Copied first, because the slot that holds the name is moved from in the next statement.
  // Registering a name again replaces its earlier slot.
  std::string name = slot.Name;
  all.slots[name] = std::move(slot);
  return true;
}

bool Register_Batch_Slot(const std::string& name, std::function<bool()> installed) {
  return Register_Service_Slot({name, true, std::move(installed), {}});
}

bool Register_Window_Slot(const std::string& name, std::function<bool()> installed) {
  return Register_Service_Slot({name, false, std::move(installed), {}});
}

std::vector<TServiceSlot> Service_Slots() {
  TRegistry& all = registry();
  std::lock_guard lock(all.mutex);
  std::vector<TServiceSlot> slots;
  slots.reserve(all.slots.size());
  for (const auto& [name, slot] : all.slots) slots.push_back(slot);
  return slots;
}

std::vector<std::string> Empty_Service_Slots(TServiceFace face) {
  std::vector<std::string> empty;
  for (const TServiceSlot& slot : Service_Slots()) {
    if (!slot.Awaiting.empty()) continue;
    if (face == TServiceFace::Batch && !slot.Batch) continue;
    if (!filled(slot)) empty.push_back(slot.Name);
  }
  return empty;
}

std::vector<std::string> Filled_Awaiting_Slots() {
  std::vector<std::string> stale;
  for (const TServiceSlot& slot : Service_Slots())
    if (!slot.Awaiting.empty() && filled(slot)) stale.push_back(slot.Name);
  return stale;
}
