/*
 * Samples the pixels of the panel pictures into an exporter's particle set, writes that set to the
 * sheet and, on request, turns the same particles into a sphere scene. S3D stays empty when no
 * diagram is asked for or the extraction fails.
 */
#include "tools/geostats/vpanel_points.h"

#include <cmath>

#include "borehole_outputs/particle_exporter.h"
#include "modeling/points/particles.h"
#include "scene3d_output/writer/s3d_object.h"

TVpanel_Particles_To_SuperGrid_And_Diagram::TVpanel_Particles_To_SuperGrid_And_Diagram(
    const TVPanel_Points_Options& options)
    : o(options) {}
// Defined here because the header only forward-declares s3d_object, and the unique_ptr needs the
// complete type to delete it.
TVpanel_Particles_To_SuperGrid_And_Diagram::~TVpanel_Particles_To_SuperGrid_And_Diagram() = default;

bool TVpanel_Particles_To_SuperGrid_And_Diagram::Process(TSuperGrid& sheet) {
  TParticle_Exporter exporter;
  exporter.Data_Type = Color_Exportola;
  if (!Extract_VPanel_Particles(o.Columns, o.X_Increment, o.Y_Increment, o.Filter, static_cast<std::int32_t>(o.Filter_Color),
                                o.Filter_Tolerance, 1, false, false, Average_Declustering, 0, 0, false,
                                exporter.Particles))
    return false;
  exporter.Export_Particles_To_SuperGrid(sheet);
  if (!o.Create_Diagram) return true;
  // Sphere_Radius is a percentage: a project size of 5000 with 0.5 gives a radius of 25.
  const double radius = o.Project_Size_3D * o.Sphere_Radius * 0.01;
  S3D = std::make_unique<s3d_object>("", true);
  const pugi::xml_node group = S3D->group("Image Points");
  const pugi::xml_node spheres = S3D->Spheres_Start(group, "Color Spheres");
  const TParticles& p = exporter.Particles;
  for (std::int32_t i = 0; i < p.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // The colour is carried in G as a floating-point value, so it is cut to a whole number before
    // it becomes a TColor.
    S3D->Spheres_Add(spheres, {p.X3.Dat[k], p.Y3.Dat[k], p.Z3.Dat[k]}, static_cast<TColor>(std::trunc(p.G.Dat[k])),
                     radius, radius);
  }
  return true;
}
