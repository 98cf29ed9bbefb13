#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"
#include "modeling/points/particles.h"

// Point sets from the downhole data of the project's boreholes: lithology,
// rock colour, fractures, vectors, collar and bottom-hole locations,
// fracture stereonet positions, and the numeric tracks through the
// universal data handler. Each walks the project's borehole list in its
// order (boreholes not switched off), converts database depths to depths
// along the path in output units (less the stickup where the project
// measures that table's depths from the collar) and ends with the point
// set's finishing step unless said otherwise.

// Show_Report (LITH_REPORT or COLOR_REPORT SHOW_REPORT): with the spatial
// filter active, the extraction's summary is written to the report file
// ("Untitled.txt" in the project folder when none is named) and shown.
bool Extract_Lithology_Particles(bool Resample, bool G_Range_Filter, const std::string& Report_File_Name,
                                 bool Show_Report, double Depth_Interval, double G_Min, double G_Max,
                                 std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles);
// Always resampled, no duplicate removal and no finishing step: true.
bool Extract_Lithology_XYZG_Particles(bool G_Range_Filter, const std::string& Report_File_Name, bool Show_Report,
                                      std::int32_t Minimum_Points, double Depth_Interval, double G_Min, double G_Max,
                                      bool Check_ProDim, TParticles& Particles);
bool Extract_Color_Particles(bool Resample, std::int32_t Minimum_Points, bool Check_ProDim, double Depth_Interval,
                             bool Show_Report, TParticles& Particles);
bool Extract_Fracture_Particles(std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles);
bool Extract_Vector_Particles(std::int32_t Minimum_Points, bool Check_ProDim, TParticles& Particles);
// Kind 0 collar, 1 bottom of hole, 2 the collar's X, Y with a location
// field as Z. Raises EOvError "No field defined for data extraction." for
// kind 2 without a field name.
bool Extract_Location_Particles(std::int32_t Kind, const std::string& Field_Name, std::int32_t Minimum_Points,
                                bool Check_ProDim, TParticles& Particles);
// Fracture poles on the 1000 by 1000 stereonet plot (modeling/extraction/
// stereonet_projection.h); angles in radians.
bool Extract_Borehole_Orientation_Particles(std::int32_t Data_Type, bool Right_Hand_Rule, bool Equal_Area,
                                            bool Single_Borehole, std::int32_t BhId, TParticles& Particles);
// Why the enabled boreholes hold no value of the track (an I-, P- or T-data
// type id), as Missing_Data_Reason (database/missing_data.h) words it; empty
// when they hold values, and when the project has no such track (whose
// extraction says so).
std::string Track_Data_Missing_Reason(TParticle_Type Particle_Type, std::int32_t track);
bool Extract_IData_Particles(TParticle_Type Particle_Type, bool single_log, const std::string& log_name,
                             std::int32_t track, T_Gvalue_Extraction_Type extraction_type, const TG_Filter& G_Filter,
                             bool Create_Report, TParticles& Particles);
bool Extract_PData_Particles(bool single_log, const std::string& log_name, std::int32_t track,
                             T_Gvalue_Extraction_Type extraction_type, const TG_Filter& G_Filter, bool Create_Report,
                             TParticles& Particles);
