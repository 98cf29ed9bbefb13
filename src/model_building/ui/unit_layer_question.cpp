#include "model_building/ui/unit_layer_question.h"

#include <string>

#include "core/html_message.h"
#include "core/zardoz.h"
#include "model_building/diagram_engine/e2_object.h"

namespace {

// The error box sets Zardoz_Cancelled when the user picks Cancel.
bool show_layer_error(const std::string& error_html) {
  Html_Error(error_html);
  return !Zardoz_Cancelled;
}

}  // namespace

void Install_Unit_Layer_Question() { Set_Layer_Failed_Question(&show_layer_error); }
