// Volume and mass notes of lithology block models: how much of each
// lithology type a model holds.

#include <cmath>
#include <memory>
#include <string>

#include "coords/units.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "modeling/block/solid.h"
#include "core/db/db_query.h"
#include "scene3d_output/writer/s3d_object.h"

// volume is both input and output: it arrives in cubic coordinate units and leaves in the
// project's volume unit, while density is only read.
void s3d_object::Compute_Volume_And_Mass_Texts(TOV_Units coordinate_kind, TOV_Units density_unit, double& volume,
                                               double density, double& mass, std::string& volume_text,
                                               std::string& mass_text) {
  TOV_Units kind = coordinate_kind;
  if (kind == Units_Undefined && dm) kind = dm->CoordType();
  const bool feet = kind == XY_LCS_Feet || kind == XY_SPC_Feet || kind == XY_UTM_Feet;
  const TOV_Units measured_in = feet ? Volume_Cubic_Feet : Volume_Cubic_Meters;
  // A project without output units keeps the units the volume is measured in.
  const TOV_Units volume_unit = dm && dm->Volume() != Units_Undefined ? dm->Volume() : measured_in;
  const TOV_Units mass_unit = dm && dm->Mass() != Units_Undefined ? dm->Mass() : Mass_Kilograms;
  // Taken before the next line overwrites volume, because the mass is worked out from cubic metres
  // whatever the output unit.
  const double cubic_metres = Convert_Unit_Value(measured_in, Volume_Cubic_Meters, volume);
  volume = Convert_Unit_Value(measured_in, volume_unit, volume);
  Format_Value_With_Units(volume_unit, volume, volume_text);
  // A density at or below this limit means undefined; lithology_volumetrics passes -1E27 for a
  // null field. The volume and its text are already set at this point.
  if (density <= -9.99999E26 || density_unit == Units_Undefined) {
    mass = 0;
    mass_text = "[DENSITY UNDEFINED] " + Units_To_Name(mass_unit);
    return;
  }
  // Density is brought to kilograms per cubic metre first: 10 cubic metres at 2500 give 25000 kg,
  // which the next line converts to the mass unit.
  const double kilograms =
      cubic_metres * Convert_Unit_Value(density_unit, Density_Kilograms_Per_Cubic_Meter, density);
  mass = Convert_Unit_Value(Mass_Kilograms, mass_unit, kilograms);
  Format_Value_With_Units(mass_unit, mass, mass_text);
}

void s3d_object::lithology_volumetrics(pugi::xml_node element, const TSolid& model, const std::string& group_title,
                                       TOV_Units density_unit, bool include_zero_volume) {
  if (!dm) throw EOvError("The lithology volumetrics need an open project database.");
  std::unique_ptr<TDbQuery> types = dm->GetLithUnits(false, "Name");
  if (!types->Active()) types->Open();
  // Each node stands for one cell: with spacings of 10, 10 and 2, 15 matching nodes make 15 * 200
  // = 3000 cubic units.
  const double node_volume = model.x_spacing * model.y_spacing * model.z_spacing;
  pugi::xml_node notes = group(element, group_title);
  for (types->First(); !types->Eof(); types->Next()) {
    const double g = types->FieldByName("GValue").AsFloat();
    const std::string label = types->FieldByName("Name").AsString() + " (" + Real_To_Text(1, g) + ")";
    Zardoz_Show_Line("Computing " + label + " volumetrics ...");
    // A double counts whole nodes exactly up to 2^53, beyond the range of a 32-bit integer.
    double count = 0;
    for (std::int32_t z = 0; z < model.Z_Nodes; ++z) {
      for (std::int32_t x = 0; x < model.X_Nodes; ++x)
        for (std::int32_t y = 0; y < model.Y_Nodes; ++y)
          if (Node_Holds_Class(model.node(x, y, z), g)) ++count;
      // Progress and cancelling are handled once per z layer, so a cancel takes effect after the
      // current layer has been counted.
      Zardoz_Progress(z + 1, model.Z_Nodes);
      if (Zardoz_Cancelled) {
        // The notes written so far stay; the remaining types are not counted.
        Zardoz_Show_Aborted();
        return;
      }
    }
    double volume = count * node_volume;
    // The negated comparison also skips a NaN volume, which volume <= 1E-7 would let through.
    if (!include_zero_volume && !(volume > 1E-7)) continue;
    TDbField& density_field = types->FieldByName("Density");
    double density = density_field.IsNull() ? -1E27 : density_field.AsFloat();
    if (density < -9.99999E26) density = -1E27;
    double mass = 0;
    std::string volume_text, mass_text;
    Compute_Volume_And_Mass_Texts(model.units, density_unit, volume, density, mass, volume_text, mass_text);
    info(notes, label);
    info(notes, "   Volume: " + volume_text);
    info(notes, "   Mass: " + mass_text);
  }
}
