#pragma once

class TSuperGrid;

// The datasheet conversions by command number: the options of the number's
// conversion are read here, once, and handed to its engine. False, with the
// reason reported, when the conversion could not run or failed; numbers
// without a conversion do nothing and succeed. Installed as the datasheet
// engine's Run_Datasheet_Conversion.
bool Run_Datasheet_Conversion(int command, TSuperGrid& sheet);

// The command-switch rows of the conversions the dispatcher runs, and of the
// project's file list (CREATE_FILE_LIST).
void Register_Datasheet_Conversion_Commands();
