#pragma once

class TSolid;
struct TParticles;

// The cave (vector) block model: every node of the sized model takes its
// distance to the nearest vector segment on which its perpendicular foot
// falls, considering only nodes within reach of some vector (midpoint
// X3, Y3, Z3 closer than the vector's length G plus half a block diagonal);
// other nodes stay null. Progress after each x column.
void Cave_Distance_Model(TSolid& solid, const TParticles& vectors);
// Every defined node negated.
void Negate_Defined_Nodes(TSolid& solid);
