#pragma once

#include "model_building/contact_picker/picker.h"

// The layout of the picker's logs as the program variables give it now.
TPick_Contacts_Options Read_Pick_Contacts_Options();
