#pragma once

#include <string>
#include <vector>

#include "Scenaro3D/iso_surface.h"

// A sequence of block models of one lattice (one per year, say) shown as
// one iso-surface that changes from each model to the next in equal
// increments, frame by frame, with an optional caption per frame in a
// corner of the view (kind 38, element MORPH_MODEL). The model array always
// holds the state of the frame shown; the change array adds one increment
// of the current step.
//
// A step from model m to model m + 1 takes Steps + 1 increments, so the
// sequence has the sum of Steps + 1 frames (the last model's Steps is 0):
// frame 1 shows the first model and the last frame the last model.
struct TMorphStep {
  std::string MName;
  std::int32_t Steps = 0;
};

class T3DMorphModel;
// The viewer's "Label Options" window for the captions of a morph model:
// true when the user confirmed with OK. The viewer's option dialogs install
// it.
using TFrameLabelsEditor = bool (*)(T3DMorphModel& model, std::int32_t frames);
void Set_Frame_Labels_Editor(TFrameLabelsEditor editor);

class T3DMorphModel : public T3DIsoSurface {
 public:
  std::vector<TMorphStep> FMorphSteps;
  std::vector<double> FChangeModel;
  std::int32_t FCurrentStep = 0;
  // One more than the increments of the current step applied so far.
  std::int32_t FCurrFrame = 1;
  std::int32_t FTotalFrames = 0;
  double FGMin = 0, FGMax = 0;
  std::vector<std::string> Labels;
  std::string FontName = "Arial";
  std::int32_t FontSize = 12;
  TColor FontColor = 0;
  bool AutoColor = true;
  // Scene-file style bits: bold 1, italic 4, underline 8, strike-out 16.
  std::int32_t FontStyle = 0;
  TlPosition Position = lpLowRight;
  double HorzOffset = 0, VertOffset = 0;
  std::int32_t FrameCounter = 1;
  // The caption image last drawn (RGBA, bottom row first).
  std::vector<std::uint8_t> LblBits;
  std::int32_t LblWidth = 0, LblHeight = 0;

  T3DMorphModel(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent);

  std::int32_t MorphStepCount() const { return static_cast<std::int32_t>(FMorphSteps.size()); }
  std::int32_t TotalFrames() const { return FTotalFrames; }

  // Starts at the first model: loaded, frame 1, the change towards the
  // second model, every frame coloured on the sequence's range.
  void InitMorphModel();
  // The change of one increment from the current state towards model
  // end_index; a missing file changes nothing, an unreadable one or one of
  // another lattice is reported and changes nothing.
  void CalculateChangeModel(std::int32_t start_index, std::int32_t end_index);
  // Whether a frame was drawn. Continuous play wraps to the first frame.
  bool DoFrameForward(bool Continuous);
  bool DoFrameBackward(bool Continuous);
  // False when already at the first frame.
  bool Rewind();
  // The first call starts the sequence; later calls read the current
  // model file, with missing nodes turned into the null value.
  void ReadModel() override;
  void PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const override;
  void Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) override;
  // Accepted only with at least two valid steps.
  bool XMLRead(pugi::xml_node PXNode) override;
  void XMLWrite(pugi::xml_node PXNode) const override;
  // Edits the frame captions in the "Label Options" window; says so and
  // answers false while no window is installed.
  bool Edit_Frame_Labels(std::int32_t frames);
  // Renders the caption image; false for an empty text or no renderer.
  bool RenderFrameLabel(const std::string& text);

 private:
  bool m_started = false;
  void ReadModelFile();
  void ApplyChange(double sign);
  void DrawFrameLabel(TDrawBase& dObj, const std::string& text);
};
