#pragma once

class TSuperGrid;

// Copies the project's borehole list into a datasheet: the collar in the
// output units (and, with the LOC_2_KX setting BM_COORD_AT_TD, the position
// at the total depth), then the Location fields the dictionary shows and
// the coordinate groups switched on under LOC_2_KX. AllLogs 1: the borehole
// named by GENERAL BOREHOLE_NAME (false, with only the columns defined,
// when there is none); 2: the enabled boreholes; any other: all, by name.
bool BM_To_SuperGrid(int AllLogs, TSuperGrid& SuperGrid);

// The Location-to-datasheet command: stale coordinates are brought up to
// date, the borehole list goes into the command's datasheet (the
// BM_EXCHANGE setting EXPORT_ALL_LOGS picks the boreholes) and the
// datasheet is shown.
void Register_Location_To_Datasheet();
