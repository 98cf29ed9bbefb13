#pragma once

class TSC3DMemIniFile;

// One directional light of the viewer: the direction towards it (unit
// vector, y up, w 0) and grey colour terms (red = green = blue, alpha 1).
struct TLightRec {
  bool enabled = true;
  float Position[4] = {0, 0, 0, 0};
  float ambient[4] = {0.1f, 0.1f, 0.1f, 1};
  float diffuse[4] = {0.9f, 0.9f, 0.9f, 1};
  float specular[4] = {1, 1, 1, 1};
};

// The viewer's lighting: ambient only (flat), or a light above and one below.
struct TNewLights {
  bool Ambient = false;
  TLightRec LightAbove, LightBelow;

  // Section LIGHTS; the light below takes the colour terms of the one above.
  void Load(const TSC3DMemIniFile& ini);
  void Save(TSC3DMemIniFile& ini) const;
  // Sets both lights' ambient or diffuse grey.
  void SetAmbientGrey(float grey);
  void SetDiffuseGrey(float grey);
};

// The lights as OpenGL state, fixed to the viewer (identity model-view):
// ambient only switches lighting off.
void Apply_Scene_Lights(const TNewLights& lights);
