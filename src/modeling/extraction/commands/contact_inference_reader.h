#pragma once

#include "core/program_variables.h"
#include "modeling/extraction/formations.h"

// The user's stratigraphy preferences for contacts a borehole lacks, as the
// commands that extract or correlate stratigraphy read them.
inline TContact_Inference Read_Contact_Inference() {
  TContact_Inference c;
  c.Infer_Partial = GetVarBool("STRAT_PREF", "INFER_PARTIAL_CONTACTS", false);
  c.Infer_Missing = GetVarBool("STRAT_PREF", "INFER_MISSING_CONTACTS", false);
  c.Insert_Missing_Units = GetVarBool("STRAT_PREF", "INSERT_MISSING_UNITS", false);
  return c;
}
