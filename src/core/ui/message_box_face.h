#pragma once

#include "core/message_boxes.h"

// The window face of the message interface: modal Qt message boxes.
class TMessageBoxFace : public IMessageFace {
 public:
  TMessageAnswer Show(const TMessageRequest& request) override;
};
