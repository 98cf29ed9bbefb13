#pragma once

#include <memory>
#include <string>

class TClientDataSet;
class TDbQuery;

// An in-memory copy of what an open query reads from its current position
// on (the whole result when it has just opened), with the query's columns:
// the copy is disconnected from the database, so edits made to it stay in
// memory. The copy stands on its first row with an empty change log.
std::unique_ptr<TClientDataSet> Detached_Copy(TDbQuery& query, const std::string& name = {});
// An empty copy with the query's columns, for rows the caller adds.
std::unique_ptr<TClientDataSet> Detached_Structure(TDbQuery& query, const std::string& name = {});
