#pragma once

// Registers every command of the datasheet engine with the command switch,
// so that the datasheet window's menus, the main menus and scripts
// (EXECUTE:) run them on their datasheet.
void Register_Datasheet_Commands();
