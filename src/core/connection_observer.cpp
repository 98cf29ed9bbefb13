#include "core/connection_observer.h"

#include <algorithm>

void TSubject::Attach(const std::shared_ptr<IObserver>& AObserver) {
  if (!fObservers) fObservers = std::make_unique<std::vector<std::shared_ptr<IObserver>>>();
  fObservers->push_back(AObserver);
}

void TSubject::Detach(const std::shared_ptr<IObserver>& AObserver) {
  if (!fObservers) return;
  const auto found = std::find(fObservers->begin(), fObservers->end(), AObserver);
  if (found != fObservers->end()) fObservers->erase(found);
  if (fObservers->empty()) fObservers.reset();
}

void TSubject::Notify(TConnectionOperation ConnectionOp) {
  if (!fObservers || !fNotifyObservers) return;
  // A copy of the list: the count is fixed when the call begins and each
  // observer stays alive while it is called, whatever Update does to the list.
  const std::vector<std::shared_ptr<IObserver>> observers = *fObservers;
  for (const auto& observer : observers) observer->Update(fController, ConnectionOp);
}
