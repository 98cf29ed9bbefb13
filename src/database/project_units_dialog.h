#pragma once

#include <functional>
#include <string>

#include "coords/units.h"
#include "core/records.h"

// What the new-project wizard shows in its units-only mode, when a project's
// coordinate system and units are relabelled or converted: the captions,
// the frame's extra warning and the project's system, which the user edits.
struct TProjectUnitsRequest {
  std::string Caption;        // "Reassign Coordinate System"
  std::string Header_Prefix;  // put in front of the wizard header's units caption
  int Help_Context = 0;
  std::string Warning;
  TOV_Units Coord_Type = Units_Undefined;
  TOV_Units Z_Units = Units_Undefined;
  TOV_Units Out_XY_Units = Units_Undefined;
  xy_type LCS_Origin{0, 0};
  int UTM_Datum = 0;
  int UTM_Zone = 0;
  int SPC_Zone = 0;
};

// Shows the units-only wizard on the request; true when the user confirms
// with OK, the request then holding the chosen system. Installed by the
// window side; an empty function removes it.
using TProjectUnitsDialog = std::function<bool(TProjectUnitsRequest& request)>;
void Set_Project_Units_Dialog(TProjectUnitsDialog dialog);
// False, after saying that the dialog is not available yet, while none is
// installed, and, after saying why, while a script or an automation client
// runs: nobody is there to answer it.
bool Show_Project_Units_Dialog(TProjectUnitsRequest& request);

// While a script runs (in batch mode, or through automation in the window)
// nobody answers the units question: the units the script itself gives
// stand in for the answer. The answer fills the request's fields it gives
// (the request holds the project's current values), or gives the reason why
// it does not stand: none given, or given wrongly.
enum class TScriptUnitsAnswer { Given, Not_Given, Refused };
using TScriptProjectUnits = std::function<TScriptUnitsAnswer(TProjectUnitsRequest& units, std::string& reason)>;
void Set_Script_Project_Units(TScriptProjectUnits answer);
// Not_Given, with a reason naming nothing, while none is installed.
TScriptUnitsAnswer Script_Project_Units(TProjectUnitsRequest& units, std::string& reason);
