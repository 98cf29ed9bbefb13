#pragma once

class Tdh_deviated_survey_object;

// The command-switch entries of the borehole path, summary, scan and
// export tools.
void Register_Borehole_Output_Commands();

// Fills the deviated survey's options from section BOREHOLE_SURVEY.
void Read_Deviated_Survey_Options(Tdh_deviated_survey_object& engine);
