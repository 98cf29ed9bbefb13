#pragma once

#include <cstdint>
#include <string>

struct TContact_Inference;
struct TParticles;

// Surfaces of the boreholes' layers as point sets: one point per occurrence
// of a stratigraphic unit (with the contacts inferred as Contacts asks), or
// per dated record of an aquifer that passes the time filter. Kind: 0 depth,
// 1 top, 2 base, 3 thickness. The result is that of the finishing step
// (Minimum_Points, Check_ProDim).
bool Extract_Stratigraphy_Particles(const std::string& Unit_Name, std::int32_t Kind, std::int32_t Minimum_Points,
                                    bool Check_ProDim, const TContact_Inference& Contacts, TParticles& Particles);
// The aquifer's name must match exactly, letter case included.
bool Extract_Aquifer_Particles(const std::string& Aquifer_Name, std::int32_t Kind, std::int32_t Minimum_Points,
                               bool Check_ProDim, TParticles& Particles);
