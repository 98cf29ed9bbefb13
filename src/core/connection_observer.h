#pragma once

#include <memory>
#include <vector>

// How the project database announces the state of its connection. The data
// module owns one subject; the project dimensions and the main window attach
// themselves as observers when they are made and react to each change (load
// after a connection, save before a disconnection).
//
// Observers are shared references: an attached observer lives at least as
// long as it stays attached. The subject holds its controller, the party
// that notifies, by a plain pointer, so that it keeps no reference to its
// owner. Only the user-interface thread attaches, detaches and notifies.

// coSettingsRead: the connection stays, and the project's settings were read
// again from the database (a script's SQL block may have changed them).
enum TConnectionOperation : int { coConnected = 0, coDisconnecting = 1, coDisconnected = 2, coSettingsRead = 3 };

// The notifying party as observers see it; an observer that needs more
// casts it to the data module it knows.
class IConnectionController {
 public:
  virtual ~IConnectionController() = default;
};

class IObserver {
 public:
  virtual ~IObserver() = default;
  virtual void Update(IConnectionController* Controller, TConnectionOperation ConnectionOp) = 0;
};

class ISubject {
 public:
  virtual ~ISubject() = default;
  virtual void Attach(const std::shared_ptr<IObserver>& AObserver) = 0;
  virtual void Detach(const std::shared_ptr<IObserver>& AObserver) = 0;
  virtual void Notify(TConnectionOperation ConnectionOp) = 0;
};

class TSubject : public ISubject {
 public:
  explicit TSubject(IConnectionController* Controller) : fController(Controller) {}

  // Appends the observer, making the list first when there is none. The same
  // observer attached twice is notified twice.
  void Attach(const std::shared_ptr<IObserver>& AObserver) override;
  // Removes the first occurrence of the observer; the list goes when it is
  // left empty. An observer that is not attached changes nothing.
  void Detach(const std::shared_ptr<IObserver>& AObserver) override;
  // Calls Update on each attached observer in the order of attachment, with
  // the controller; nothing while NotifyObservers is false. The observers of
  // the moment the call began are the ones notified: one that attaches or
  // detaches another from inside Update changes the list for the next call.
  void Notify(TConnectionOperation ConnectionOp) override;

  bool Get_NotifyObservers() const { return fNotifyObservers; }
  void Set_NotifyObservers(bool value) { fNotifyObservers = value; }

  // True while at least one observer is attached (the list exists).
  bool Has_Observer_List() const { return fObservers != nullptr; }
  int Observer_Count() const { return fObservers ? static_cast<int>(fObservers->size()) : 0; }

 private:
  IConnectionController* fController;
  std::unique_ptr<std::vector<std::shared_ptr<IObserver>>> fObservers;
  bool fNotifyObservers = true;
};
