#pragma once

// Registers the command cases whose engines this module holds: the
// menu-settings export, import and reset (444, 445, 446), the command-script
// command (533), the menu-table check (362) and the dimension files' load
// and save (423, 597).
void Register_Program_Commands();
