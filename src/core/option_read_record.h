#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/menu_node_type.h"

// What the options a command read gave, for messages that must send the user
// to the option behind a value. A command hands its engine plain numbers and
// names (a datasheet column, a file); when such a value turns out wrong deep
// in a shared check ("column 6 does not exist", "the file does not exist"),
// the check names the option that gave it, as the user set it, without the
// engine reading the settings store. The settings store notes every read
// while a record lives; nothing is noted outside one.

class TOptionReadRecord {
 public:
  // Starts an empty record; a record made inside another stands for it
  // until it ends (a command that runs a command script).
  TOptionReadRecord();
  ~TOptionReadRecord();
  TOptionReadRecord(const TOptionReadRecord&) = delete;
  TOptionReadRecord& operator=(const TOptionReadRecord&) = delete;
};

// Called by the settings store for every read: the value as read (a number
// as its decimal text, a file name as the store resolved it).
void Note_Option_Read(const std::string& section, const std::string& name, const std::string& value);

// "SECTION NAME" of every datasheet-column option the current command read
// as this column number, in the order first read; none outside a record.
std::vector<std::string> Column_Options_Of(int column);
// "SECTION NAME" of the first option the current command read as this file
// name (compared as paths, a bare name also in the project folder); empty
// when none did.
std::string File_Option_Of(const std::string& file_name);

// "SECTION NAME" of every option of one of these kinds (as the menu and
// variable table declares it) that the current command read as empty text.
std::vector<std::string> Empty_Options_Of(std::initializer_list<TMenuNodeType> kinds);

// The one message of a name that a type table does not hold: "The <what>
// "<name>" is not in the <table> table."; with no name at all, "No <what> is
// named (SECTION NAME): choose one of the <table> table.", naming `option`,
// else the options of `kinds` the current command read as empty.
std::string Type_Not_Found_Text(const std::string& what, const std::string& table, const std::string& name,
                                std::initializer_list<TMenuNodeType> kinds, const std::string& option = {});

// "The input <kind> file "<file>" (SECTION NAME) does not exist.": the one
// message of a missing input, naming the option when a read of the current
// command gave the file; `option` names it for a caller that knows it.
std::string Missing_Input_File_Text(const std::string& file_name, const std::string& kind,
                                    const std::string& option = {});
