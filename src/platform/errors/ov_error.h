#pragma once

#include <stdexcept>
#include <string>

// Base of every exception the system raises for an unexpected condition.
// Entry points (a command, a script line, a window action, an import driver)
// catch it and report its message; expected failures are results, not throws.
class EOvError : public std::runtime_error {
 public:
  explicit EOvError(const std::string& message) : std::runtime_error(message) {}
};

// A strict text-to-number reading failed.
class EConvertError : public EOvError {
 public:
  using EOvError::EOvError;
};

// An operation-system call failed in a way the caller cannot recover from.
class EOsError : public EOvError {
 public:
  using EOvError::EOvError;
};

// The user cancelled the calculation of sample coordinates that a command or
// the loading of a borehole menu started; the command layer reports it as a
// warning and goes on.
class ECancelledXYZCalc : public EOvError {
 public:
  using EOvError::EOvError;
};

// The one abort: ends the current operation after its reason has been shown
// to the user or after the user asked for it (Cancel in the progress window,
// Abort in an error box, a declined question, a refusing dataset check).
// Whoever drives the operation catches it and reports nothing more;
// cancellable loops raise it when they see the cancel flag.
class EZardozAbort : public EOvError {
 public:
  EZardozAbort() : EOvError("Operation aborted") {}
};
