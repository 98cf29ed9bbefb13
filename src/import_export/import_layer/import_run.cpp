/*
 * Takes a file from reading to a committed transaction, or to one reported refusal. The public
 * entry points all end in import_raw_file, which lets the target choose its groups, sorts them,
 * validates every row and only then hands the good ones to write_all. The list of taken groups
 * carries the rules and the good-row flags from validation to writing, where TImportRows reads the
 * same rows again by the same rules. Refusals, cancels and database failures travel as exceptions
 * and become an outcome with its reason at the end of import_raw_file.
 */
#include "import_export/import_layer/import_run.h"

#include <algorithm>
#include <exception>

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "database/dm.h"

namespace {

// A group the target takes, with its rules and which of its rows read.
struct TTakenGroup {
  // Points into the TRawFile being imported, which must stay alive and unchanged until the writing
  // is over.
  const TRawGroup* Group = nullptr;
  TRowRules Rules;
  // One flag per row of Group->Rows, by the same index; Good_Count is the number of true ones.
  std::vector<bool> Good;
  std::size_t Good_Count = 0;
};

// The gauge over a phase of the file, within the run of several files.
void show_progress(const TImportOptions& options, double fraction) {
  const double count = std::max(options.File_Count, 1);
  // With File_Index 1, File_Count 4 and fraction 0.5 the gauge stands at 1.5 of 4. The clamp keeps
  // a phase from running into the next file's share.
  Zardoz_Progress(options.File_Index + std::clamp(fraction, 0.0, 1.0), count);
}

std::size_t total_rows(const TRawFile& file) {
  std::size_t rows = 0;
  for (const TRawGroup& group : file.Groups) rows += group.Rows.size();
  return rows;
}

// Step 3: every row of every taken group read by its rules; the bad ones
// go to the report.
std::size_t validate(const TRawFile& file, std::vector<TTakenGroup>& taken, TImportTarget& target,
                     const TImportOptions& options, TImportReport& report) {
  std::vector<TFieldValue> values;
  std::vector<TCellRefusal> refusals;
  std::size_t done = 0, bad = 0, total = 0;
  // The total spans all taken groups, as done does, so the gauge does not start again with each
  // group.
  for (const TTakenGroup& t : taken) total += t.Group->Rows.size();
  for (TTakenGroup& t : taken) {
    t.Good.assign(t.Group->Rows.size(), false);
    for (std::size_t r = 0; r < t.Group->Rows.size(); ++r, ++done) {
      // True at row 0 and then every 1024 rows, which keeps the gauge and the cancel test cheap.
      if ((done & 1023) == 0) {
        if (Zardoz_Cancelled) throw EZardozAbort();
        // Validation fills the first half of the file's share: row 2048 of 4096 gives 0.25.
        // TImportRows::Next fills the second half.
        show_progress(options, total ? 0.5 * static_cast<double>(done) / static_cast<double>(total) : 0);
      }
      // Emptied for each row so that a bad row's text names only its own cells.
      refusals.clear();
      const TRawRow& row = t.Group->Rows[r];
      std::string reason;
      if (!Read_Row(row, t.Rules, options.Notation, values, &refusals)) {
        ++bad;
        report.Add_Bad_Row(Bad_Row_Text(file, *t.Group, row, t.Rules, refusals));
      } else if (!target.Check_Raw_Row(*t.Group, row, values, reason)) {
        ++bad;
        report.Add_Bad_Row(Row_Place(file, *t.Group, row.Line) + ": " + reason);
      } else {
        t.Good[r] = true;
        ++t.Good_Count;
      }
    }
  }
  return bad;
}

bool skip_bad_rows(const TImportOptions& options, const TImportReport& report) {
  // Once the question is set, its answer decides and Skip_Bad_Rows is not looked at.
  if (!options.Ask_Skip_Bad_Rows) return options.Skip_Bad_Rows;
  const auto& rows = report.Bad_Rows();
  const std::vector<std::string> first(rows.begin(),
                                       rows.begin() + static_cast<std::ptrdiff_t>(
                                                          std::min(rows.size(), TImportReport::Rows_Shown)));
  return options.Ask_Skip_Bad_Rows(rows.size(), first);
}

std::string rows_text(std::size_t count) { return std::to_string(count) + (count == 1 ? " row" : " rows"); }

// Step 4: the good rows in one transaction; any failure undoes them all.
// The failure's own text is kept: a disk that fills up ends the embedded
// database's transaction itself, and the rollback then has nothing to undo.
void write_all(const TRawFile& file, std::vector<TTakenGroup>& taken, TImportTarget& target,
               const TImportOptions& options, TDbConnection* connection, TImportWrite& write) {
  // The level tells the failure path below whether this transaction is still open. Without a
  // connection there is none to begin or undo.
  const int level = connection ? connection->BeginTrans() : 0;
  std::string place;
  try {
    for (const TTakenGroup& t : taken) {
      // A group whose rows were all bad, or that has none, never reaches Write_Group.
      if (t.Good_Count == 0) continue;
      TImportRows rows(file, *t.Group, t.Rules, t.Good, options, write);
      try {
        target.Write_Group(rows);
      } catch (const EZardozAbort&) {
        throw;
      } catch (const std::exception&) {
        // The place must be taken here, because rows is gone once the exception leaves this block.
        // A failure in Before_Commit or in the commit therefore names no row.
        place = rows.Place();
        throw;
      }
    }
    // Runs ahead of the commit and within the try, so an exception from it undoes the written rows
    // too.
    target.Before_Commit();
    if (connection) {
      // The positions of the boreholes the file changed are part of the file:
      // committed with its rows, or undone with them.
      if (dm) dm->Update_Marked_Positions(*connection);
      connection->CommitTrans();
    }
  } catch (const std::exception& failure) {
    // A level below the one BeginTrans returned means the transaction has already ended, and a
    // rollback would miss it or hit an outer one.
    if (connection && connection->TransactionLevel() >= level) {
      try {
        connection->RollbackTrans();
      } catch (const std::exception&) {
        // The failure below is what the user needs to hear.
      }
    }
    // Rethrown as it is, after the rollback, so that import_raw_file can still tell a cancel from
    // a failure.
    if (dynamic_cast<const EZardozAbort*>(&failure)) throw;
    if (!connection) throw EOvError((place.empty() ? "" : place + ": ") + failure.what());
    throw EOvError((place.empty() ? "" : place + ": ") + "the project database refused the data (" +
                   std::string(failure.what()) + "); " + options.Undone + " was undone");
  }
}

}  // namespace

// --- Existing groups --------------------------------------------------------------------

TExistingData TImportWrite::Existing(const TExistingGroup& group) {
  // The line break keeps the two names apart: "A" with "BC" and "AB" with "C" would otherwise
  // share a key.
  const std::string key = group.Borehole + '\n' + group.Group;
  // A group asked about again gets its first answer, even if a later answer was given for all. It
  // also returns before the list of kept groups, so a skipped group is listed there once.
  if (const auto found = m_answers.find(key); found != m_answers.end()) return found->second;
  TExistingData answer = m_options.Existing_Data;
  // An earlier answer for all comes first, then the question, and the options' setting only when
  // neither is there.
  if (m_for_all) {
    answer = m_all;
  } else if (m_options.Ask_Existing_Data) {
    bool for_all = false;
    answer = m_options.Ask_Existing_Data(group, for_all);
    if (for_all) {
      m_for_all = true;
      m_all = answer;
    }
  }
  m_answers[key] = answer;
  if (answer == TExistingData::Skip) m_kept.push_back(group.Borehole + ": " + group.Group);
  return answer;
}

// --- The rows a writer walks ------------------------------------------------------------

TImportRows::TImportRows(const TRawFile& file, const TRawGroup& group, const TRowRules& rules,
                         const std::vector<bool>& good, const TImportOptions& options, TImportWrite& write)
    : m_file(file), m_group(group), m_rules(rules), m_good(good), m_options(options), m_write(write) {
  m_count = static_cast<std::size_t>(std::count(good.begin(), good.end(), true));
}

// Next must return true before Row() or the values are used. m_at starts at the largest size_t, so
// the first increment wraps to row 0; after the last row it equals Rows.size(), where Row() has
// nothing to return.
bool TImportRows::Next() {
  for (++m_at; m_at < m_group.Rows.size(); ++m_at) {
    if (!m_good[m_at]) continue;
    // Counts good rows, not all rows: with 1000 good ones, the test at 256 shows 0.5 + 0.5 * 0.256
    // = 0.628.
    if ((m_done & 255) == 0) {
      if (Zardoz_Cancelled) throw EZardozAbort();
      show_progress(m_options, 0.5 + 0.5 * static_cast<double>(m_done) / static_cast<double>(std::max<std::size_t>(m_count, 1)));
    }
    ++m_done;
    // The row read once already; a second reading cannot refuse it.
    Read_Row(m_group.Rows[m_at], m_rules, m_options.Notation, m_values, nullptr);
    return true;
  }
  return false;
}

std::string TImportRows::Place() const {
  // The line given to Failed_At wins over the current row. Before the first Next() and after the
  // last, m_at is out of range and the group's opening line stands in.
  const int line = m_failed_line > 0            ? m_failed_line
                   : m_at < m_group.Rows.size() ? m_group.Rows[m_at].Line
                                                : m_group.Line;
  return Row_Place(m_file, m_group, line);
}

// --- The run ---------------------------------------------------------------------------------

TImportOutcome Run_Import(const TImportFormat& format, const std::string& file, TImportTarget& target,
                          const TImportOptions& options, TdmLoad& loader, TImportReport& report) {
  return Run_Import(
      format, file, [&] { return format.Read(file, options.Read); }, target, options, loader, report);
}

bool Read_Import_File(const TImportFormat& format, const std::string& file, const std::function<TRawFile()>& read,
                      TImportReport& report, TRawFile& raw, TImportOutcome& outcome) {
  try {
    // Checked ahead of the reader, so a file refused here is never handed to read. Exceptions
    // other than the two caught below pass to the caller.
    Check_Import_File(format, file);
    Zardoz_Show_Line("Reading " + file + " ...");
    raw = read();
    return true;
  } catch (const EImportFault& fault) {
    outcome = {false, false, 0, 0, 0, fault.Reason()};
  } catch (const EZardozAbort&) {
    outcome = {false, true, 0, 0, 0, "The import of " + Import_File_Name(file) + " was cancelled."};
  }
  // Both failures are reported here, so a caller that gets false returns the outcome without
  // reporting it again.
  report.Nothing_Imported(outcome.Reason);
  return false;
}

TImportOutcome Run_Import(const TImportFormat& format, const std::string& file, const std::function<TRawFile()>& read,
                          TImportTarget& target, const TImportOptions& options, TdmLoad& loader,
                          TImportReport& report) {
  TRawFile raw;
  TImportOutcome outcome;
  if (!Read_Import_File(format, file, read, report, raw, outcome)) return outcome;
  return Import_Raw_File(raw, target, options, loader, report);
}

namespace {

// A re-import that left the project's rows of some groups as they were
// (the default in a script) must not look like one that wrote them.
void report_kept(const TImportWrite& write, const std::string& name, const TImportOptions& options,
                 TImportReport& report) {
  const std::vector<std::string>& kept = write.Kept();
  if (kept.empty()) return;
  // The message names at most ten groups, while the count in front of the list covers them all.
  const std::string list = Some_Of(kept, 10);
  const bool one = kept.size() == 1;
  std::string text = std::to_string(kept.size()) + (one ? " group" : " groups") + " of " + name +
                     " that the project already holds " + (one ? "was left as it was" : "were left as they were") +
                     ", the file's rows not imported: " + list + ".";
  // The hint belongs to runs without the question: where the user was asked, leaving the groups
  // was their own answer.
  if (!options.Ask_Existing_Data && !options.Existing_Hint.empty()) text += " " + options.Existing_Hint;
  report.Warning("Import", text);
}

// Steps 2 to 5; with no connection the target keeps its rows itself.
TImportOutcome import_raw_file(const TRawFile& raw, TImportTarget& target, const TImportOptions& options,
                               TDbConnection* connection, TImportReport& report);

}  // namespace

TImportOutcome Import_Raw_File(const TRawFile& raw, TImportTarget& target, const TImportOptions& options,
                               TdmLoad& loader, TImportReport& report) {
  return Import_Raw_File(raw, target, options, loader.Connection(), report);
}

TImportOutcome Import_Raw_File(const TRawFile& raw, TImportTarget& target, const TImportOptions& options,
                               TDbConnection& connection, TImportReport& report) {
  return import_raw_file(raw, target, options, &connection, report);
}

TImportOutcome Import_Raw_File(const TRawFile& raw, TImportTarget& target, const TImportOptions& options,
                               TImportReport& report) {
  return import_raw_file(raw, target, options, nullptr, report);
}

namespace {

TImportOutcome import_raw_file(const TRawFile& raw, TImportTarget& target, const TImportOptions& options,
                               TDbConnection* connection, TImportReport& report) {
  TImportOutcome outcome;
  // Captures the outcome by reference and returns a copy, so whatever was set before the call,
  // such as Rows_Read or Cancelled, is in the result.
  auto refuse = [&](const std::string& reason) {
    outcome.Reason = reason;
    report.Nothing_Imported(reason);
    return outcome;
  };
  const std::string name = Import_File_Name(raw.File);
  try {
    outcome.Rows_Read = total_rows(raw);
    std::vector<TTakenGroup> taken;
    std::string sheets_read, sheets_left;
    for (const TRawGroup& group : raw.Groups) {
      TTakenGroup t;
      t.Group = &group;
      // Every group is offered before any row is checked, so a target can learn from the whole
      // file what it contains.
      const bool take = target.Prepare_Group(raw, group, t.Rules);
      if (group.Worksheet) {
        std::string& list = take ? sheets_read : sheets_left;
        list += (list.empty() ? "" : ", ") + group.Name;
      }
      if (take) taken.push_back(std::move(t));
    }
    if (taken.empty()) return refuse(name + " holds nothing this import takes" +
                                     (sheets_left.empty() ? std::string(".") : " (its worksheets: " + sheets_left + ")."));
    // A worksheet no table takes is not read: the user learns which were.
    if (!sheets_left.empty())
      report.Warning("Worksheets", "Of " + name + " the worksheets " + sheets_read + " were read; not read, since no "
                                   "table of this import takes them: " + sheets_left + ".");
    // Both checking and writing follow this order: a group of order 0 that brings boreholes is
    // checked before one of order 1 that refers to them. The stable sort keeps equal groups in
    // file order.
    std::stable_sort(taken.begin(), taken.end(), [&](const TTakenGroup& a, const TTakenGroup& b) {
      return target.Group_Order(*a.Group) < target.Group_Order(*b.Group);
    });

    Zardoz_Show_Line("Checking " + name + " ...");
    const std::size_t bad = validate(raw, taken, target, options, report);
    std::size_t good = 0;
    for (const TTakenGroup& t : taken) good += t.Good_Count;
    // With no good row left there is nothing to choose, so the question is not asked. With 3 bad
    // and 7 good rows, skip_bad_rows decides.
    if (bad > 0 && (good == 0 || !skip_bad_rows(options, report))) {
      std::string reason = rows_text(bad) + " of " + name + " cannot be read";
      // The setting is named only when some rows are good, since otherwise switching it on would
      // import nothing.
      if (good > 0 && !options.Skip_Setting.empty())
        reason += " (" + options.Skip_Setting + " Yes imports the other rows and reports " +
                  (bad == 1 ? "it)" : "them)");
      return refuse(reason);
    }
    // Reached with no bad rows either: groups were taken, but they have no rows.
    if (good == 0) return refuse(name + " holds no rows to import.");

    Zardoz_Show_Line("Writing " + name + " ...");
    TImportWrite write(options, report);
    write_all(raw, taken, target, options, connection, write);
    // Set only once write_all has returned, so after the commit when there is a connection; a
    // failure in it leaves by exception.
    outcome.Imported = true;
    // The count the writers gave through Count_Written, which need not equal the number of good
    // rows.
    outcome.Rows_Written = write.Written();
    outcome.Rows_Skipped = bad;
    report_kept(write, name, options, report);
    // The rows are already committed, so an EOvError here becomes a warning and the import still
    // counts as done.
    try {
      target.After_Commit();
    } catch (const EOvError& error) {
      report.Warning("Import", "The data of " + name + " are in the project, but " + error.what());
    }
    // Bad rows at this point mean that skipping them was accepted above.
    if (bad > 0) report.Rows_Skipped();
    show_progress(options, 1);
  } catch (const EImportFault& fault) {
    return refuse(fault.Reason());
  } catch (const EZardozAbort&) {
    // Must come before refuse, which copies the outcome.
    outcome.Cancelled = true;
    return refuse("The import of " + name + " was cancelled.");
  } catch (const EOvError& error) {
    return refuse(error.what());
  }
  return outcome;
}

}  // namespace

bool Holds_Rows(TDbConnection& connection, const std::string& table, int bh, const std::string& type_column, int type) {
  TDbQuery query(connection);
  // Table and column names cannot be bound as parameters, so they are joined into the text in
  // brackets, while the values are bound.
  query.SetSQL("SELECT COUNT(*) FROM [" + table + "] WHERE [BhId] = :BhId" +
               (type_column.empty() ? std::string() : " AND [" + type_column + "] = :TypeId"));
  query.ParamByName("BhId").Value = TDbValue::Integer(bh);
  // Bound only when the statement has the parameter; without a type column, type is ignored.
  if (!type_column.empty()) query.ParamByName("TypeId").Value = TDbValue::Integer(type);
  query.Open();
  return !query.Eof() && query.Fields(0).AsInteger() > 0;
}
