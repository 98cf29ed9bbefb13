#pragma once

#include <string>

class EImportFault;

// Tells the user why a file was not imported: on screen (in a script on
// stderr with the script's name and line, which fails the run) and, with
// every problem the reader listed, in ImportError.log in the project folder.
// The log of a running import (ErrorObj) takes the entry; otherwise the
// entry starts the log anew, as an import's own log does.
void Report_Refused_Import(const std::string& caption, const EImportFault& refusal);
// The log entry alone, for an import that lists its refused files itself
// (one run over many files).
void Log_Refused_Import(const std::string& caption, const EImportFault& refusal);
