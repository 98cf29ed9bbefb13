#pragma once

// The window's answer to a unit layer that could not be made: the HTML error
// box, whose Cancel ends the modelling run.
void Install_Unit_Layer_Question();
