#pragma once

#include <string>

#include "platform/errors/ov_error.h"

// A database statement or connection failed; the message is the provider's
// own text, with the statement appended where that helps the reader.
class EDbError : public EOvError {
 public:
  using EOvError::EOvError;
};

// The connection to the database server broke (the server stopped, or ended
// this session): every later statement on the connection would fail the same
// way, so whoever runs a series of them stops at the first.
class EDbConnectionLost : public EDbError {
 public:
  using EDbError::EDbError;
};

// An update or delete written against the values read earlier found no row:
// someone else changed or removed it in between. Callers that edit shared
// data catch this one and tell the user to refresh.
class EDbRowNotLocated : public EDbError {
 public:
  EDbRowNotLocated()
      : EDbError("Row cannot be located for updating. Some values may have been changed since it was last read.") {}
};
