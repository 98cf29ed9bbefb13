/*
 * Moves the viewer's two lights between the settings file, a TNewLights record and the
 * fixed-function OpenGL state. Load fills the record with defaults for missing keys, Save writes
 * it back under the same keys, and Apply_Scene_Lights hands it to OpenGL. One set of grey terms is
 * stored for both lights, so the code keeps their ambient and diffuse terms equal.
 */
#include "Scenaro3D/render/scene_lights.h"

#include <GL/gl.h>

#include <cmath>

#include "Scenaro3D/render/viewer_settings.h"

namespace scene_lights_detail {

// About 0.577: a vector whose three components are each plus or minus c has length 1.
const double c = 1 / std::sqrt(3.0);

void set_grey(float (&term)[4], double grey) {
  term[0] = term[1] = term[2] = static_cast<float>(grey);
  term[3] = 1;
}

// The key is the stem plus an axis suffix, so "LIGHTABOVE" reads LIGHTABOVEEW, LIGHTABOVEEL and
// LIGHTABOVENS. The w of 0 makes OpenGL treat the position as a direction.
void read_direction(const TSC3DMemIniFile& ini, const char* stem, float (&p)[4], double x, double y, double z) {
  const std::string s(stem);
  p[0] = static_cast<float>(ini.ReadFloat("LIGHTS", s + "EW", x));
  p[1] = static_cast<float>(ini.ReadFloat("LIGHTS", s + "EL", y));
  p[2] = static_cast<float>(ini.ReadFloat("LIGHTS", s + "NS", z));
  p[3] = 0;
}

void write_direction(TSC3DMemIniFile& ini, const char* stem, const float (&p)[4]) {
  const std::string s(stem);
  ini.WriteFloat("LIGHTS", s + "EW", p[0]);
  ini.WriteFloat("LIGHTS", s + "EL", p[1]);
  ini.WriteFloat("LIGHTS", s + "NS", p[2]);
}

void apply_light(GLenum light, const TLightRec& rec) {
  // A light that is off keeps its old colours and position in OpenGL; they are sent again once it
  // is enabled.
  if (!rec.enabled) {
    glDisable(light);
    return;
  }
  glLightfv(light, GL_POSITION, rec.Position);
  glLightfv(light, GL_DIFFUSE, rec.diffuse);
  glLightfv(light, GL_AMBIENT, rec.ambient);
  glLightfv(light, GL_SPECULAR, rec.specular);
  glEnable(light);
}

}  // namespace scene_lights_detail

void TNewLights::Load(const TSC3DMemIniFile& ini) {
  using namespace scene_lights_detail;
  Ambient = ini.ReadBool("LIGHTS", "LIGHT_AMBIENT", false);
  LightAbove.enabled = ini.ReadBool("LIGHTS", "LIGHTABOVE", true);
  read_direction(ini, "LIGHTABOVE", LightAbove.Position, -c, c, c);
  set_grey(LightAbove.ambient, ini.ReadFloat("LIGHTS", "LIGHTAMBIENT", 0.1));
  set_grey(LightAbove.diffuse, ini.ReadFloat("LIGHTS", "LIGHTDIFFUSE", 0.9));
  set_grey(LightAbove.specular, ini.ReadFloat("LIGHTS", "LIGHTSPECULAR", 1.0));
  LightBelow.enabled = ini.ReadBool("LIGHTS", "LIGHTBELOW", true);
  read_direction(ini, "LIGHTBELOW", LightBelow.Position, c, -c, c);
  for (int i = 0; i < 4; ++i) {
    LightBelow.ambient[i] = LightAbove.ambient[i];
    LightBelow.diffuse[i] = LightAbove.diffuse[i];
    LightBelow.specular[i] = LightAbove.specular[i];
  }
}

void TNewLights::Save(TSC3DMemIniFile& ini) const {
  using namespace scene_lights_detail;
  ini.WriteBool("LIGHTS", "LIGHT_AMBIENT", Ambient);
  ini.WriteBool("LIGHTS", "LIGHTABOVE", LightAbove.enabled);
  write_direction(ini, "LIGHTABOVE", LightAbove.Position);
  ini.WriteBool("LIGHTS", "LIGHTBELOW", LightBelow.enabled);
  write_direction(ini, "LIGHTBELOW", LightBelow.Position);
  // Red stands for the whole grey term, and the light above for both lights, which matches how
  // Load rebuilds them.
  ini.WriteFloat("LIGHTS", "LIGHTAMBIENT", LightAbove.ambient[0]);
  ini.WriteFloat("LIGHTS", "LIGHTDIFFUSE", LightAbove.diffuse[0]);
  ini.WriteFloat("LIGHTS", "LIGHTSPECULAR", LightAbove.specular[0]);
}

// Both lights must change together, since Save stores only the values of the light above.
void TNewLights::SetAmbientGrey(float grey) {
  scene_lights_detail::set_grey(LightAbove.ambient, grey);
  scene_lights_detail::set_grey(LightBelow.ambient, grey);
}

void TNewLights::SetDiffuseGrey(float grey) {
  scene_lights_detail::set_grey(LightAbove.diffuse, grey);
  scene_lights_detail::set_grey(LightBelow.diffuse, grey);
}

void Apply_Scene_Lights(const TNewLights& lights) {
  if (lights.Ambient) {
    glDisable(GL_LIGHTING);
    return;
  }
  // OpenGL transforms a light's position by the model-view matrix current at the glLightfv call.
  // Loading the identity first keeps the lights still while the scene turns; the pop restores the
  // caller's matrix, but the matrix mode stays GL_MODELVIEW.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  scene_lights_detail::apply_light(GL_LIGHT0, lights.LightAbove);
  scene_lights_detail::apply_light(GL_LIGHT1, lights.LightBelow);
  glPopMatrix();
}
