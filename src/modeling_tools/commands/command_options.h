#pragma once

#include "commands/option_reads.h"

// The option readers of the grid and block-model commands.
namespace model_commands {

using option_reads::file;
using option_reads::flag;
using option_reads::integer;
using option_reads::real;
using option_reads::text;

}  // namespace model_commands
