#pragma once

#include "core/program_variables.h"
#include "modeling/streams/point_streams.h"

// The profile line the profile commands work on is kept in their options:
// the ends in PROFILE X1, Y1, X2, Y2 and the clip distance either side in
// LOG_PROFILE CLIP_DISTANCE.

inline profile_object Read_Profile_Options() {
  profile_object profile;
  profile.x1 = GetVarFloat("PROFILE", "X1", 0);
  profile.y1 = GetVarFloat("PROFILE", "Y1", 0);
  profile.x2 = GetVarFloat("PROFILE", "X2", 0);
  profile.y2 = GetVarFloat("PROFILE", "Y2", 0);
  profile.swath = GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0);
  return profile;
}

inline void Store_Profile_Options(const profile_object& profile) {
  SetVarFloat("PROFILE", "X1", profile.x1);
  SetVarFloat("PROFILE", "Y1", profile.y1);
  SetVarFloat("PROFILE", "X2", profile.x2);
  SetVarFloat("PROFILE", "Y2", profile.y2);
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", profile.swath);
}
