#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TDbQuery;

// The boreholes the user picked for a section or a hanging diagram, in pick
// order, kept in the project's WellPick table so that the next command finds
// them. The auto-increment key of the table numbers the rows in list order,
// which is how Load gets the order back.
class TWellPick : public std::vector<std::int32_t> {
 public:
  // The list with the stored picks loaded (none in a project without the
  // table, which is not made for reading).
  TWellPick();
  virtual ~TWellPick();
  TWellPick(const TWellPick&) = delete;
  TWellPick& operator=(const TWellPick&) = delete;

  // Appends the stored picks in pick order.
  virtual void Load();
  // Replaces the rows of the table by the list, in one transaction that also
  // makes the table when the project lacks it. A row that cannot be posted
  // is skipped; errors of the delete statement reach the caller.
  virtual void Save();

 private:
  std::unique_ptr<TDbQuery> qWellPick;
};

// Projects made before the table was part of the dictionary lack it: it is
// made (WellPickId auto-increment key, BhId) when missing.
void Ensure_WellPick_Table();
