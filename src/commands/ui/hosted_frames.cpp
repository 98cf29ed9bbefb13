#include "commands/ui/hosted_frames.h"

TOptionsFormFrames& Options_Form_Frames() {
  static TOptionsFormFrames frames;
  return frames;
}
