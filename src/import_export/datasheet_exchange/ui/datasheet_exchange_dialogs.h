#pragma once

// Puts the exchange dialogs of the datasheet (dBase export and import,
// shapefile import, data-source import, printing) in front of the engines
// the datasheet commands call; a script run still goes to the engines.
void Install_Datasheet_Exchange_Dialogs();
