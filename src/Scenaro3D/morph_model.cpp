/*
 * Plays a sequence of block models by changing one value array in place: a change array holds the
 * difference to the next model divided by the increments of the step, and each frame adds or
 * subtracts it once. Reading the scene fills the step list and resets the started flag, so the
 * next model read begins the sequence at its first model. Moving forward or backward then shares
 * the value array, the change array, the current step and two counters, one within the step and
 * one over the sequence. These must change together, since the caption is chosen by the sequence
 * counter and the next move by the other two.
 */
#include "Scenaro3D/morph_model.h"

#include <algorithm>
#include <cmath>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/scene_xml_values.h"
#include "core/format_text.h"
#include "core/loop_progress.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/block/solid.h"
#include "platform/errors/ov_error.h"

namespace morph_model_detail {

// Indexed by the caption position, row by row with three columns each, so the order must match
// that of TlPosition. The drawing code relies on the same layout: index 5, lpMidRight, gives
// column 5 % 3 = 2 and row 5 / 3 = 1.
const char* const position_names[9] = {"lpUpLeft",  "lpUpCenter",  "lpUpRight",  "lpMidLeft", "lpMidCenter",
                                       "lpMidRight", "lpLowLeft", "lpLowCenter", "lpLowRight"};

TFrameLabelsEditor frame_labels_editor = nullptr;
// Exists for the registration its initialiser performs. The lambda looks at the pointer when it is
// called, so an editor installed later is seen.
[[maybe_unused]] const bool frame_labels_slot = Register_Service_Slot(
    {"Morph_Frame_Labels_Editor", false, [] { return frame_labels_editor != nullptr; }, {}});

}  // namespace morph_model_detail

void Set_Frame_Labels_Editor(TFrameLabelsEditor editor) { morph_model_detail::frame_labels_editor = editor; }

bool T3DMorphModel::Edit_Frame_Labels(std::int32_t frames) {
  if (!morph_model_detail::frame_labels_editor) {
    Report_Run_Information("The Label Options window of morph models is not available yet.");
    return false;
  }
  return morph_model_detail::frame_labels_editor(*this, frames);
}

T3DMorphModel::T3DMorphModel(T3DKey AKey, const std::string& AnID, TSceneTreeItem* AParent)
    : T3DIsoSurface(AKey, AnID, AParent) {}

void T3DMorphModel::ReadModelFile() {
  // Every frame reads a model file; the iso-surface keeps the contour
  // interval the scene gave.
  T3DIsoSurface::ReadModel();
  // Model is used below only after a successful load; on failure the change array also stays as it
  // was.
  if (!ModelLoaded) return;
  TNxMxLArray& values = *Model;
  const std::size_t count = static_cast<std::size_t>(values.XCount()) * static_cast<std::size_t>(values.YCount()) *
                            static_cast<std::size_t>(values.ZCount());
  double* data = values.Data();
  // The no-data marker must not enter the increments: a difference taken with it would not be a
  // step between real values. The target model gets the same replacement in CalculateChangeModel.
  for (std::size_t n = 0; n < count; ++n)
    if (Is_No_Data(data[n])) data[n] = FNullValue;
  // A zero change of the model's size: should CalculateChangeModel return early, the next
  // ApplyChange adds nothing and stays within the array.
  FChangeModel.assign(count, 0.0);
}

void T3DMorphModel::ReadModel() {
  if (!m_started) {
    InitMorphModel();
    return;
  }
  ReadModelFile();
}

void T3DMorphModel::InitMorphModel() {
  if (FMorphSteps.empty()) return;
  // Set before the file is read, so that a further ReadModel call reads the file and does not
  // start the sequence again.
  m_started = true;
  ModelName = FMorphSteps[0].MName;
  ModelLoaded = false;
  FCurrentStep = 0;
  FCurrFrame = 1;
  ReadModelFile();
  // Needs the first model in the value array and FCurrentStep at 0, both set above.
  CalculateChangeModel(0, 1);
  FrameCounter = 1;
  // Set after the load, so that the range kept from the scene stands and not that of the first
  // model alone; otherwise one value could change colour between frames.
  abs_gmin = FGMin;
  abs_gmax = FGMax;
  abs_grange = FGMax - FGMin;
}

// Works from the values now in the array, so it is called when they stand at the start_index
// model, at a step boundary. Rounding left over from the increments of one step is thereby taken
// up in the next. The early returns leave the change array and FCurrFrame untouched.
void T3DMorphModel::CalculateChangeModel(std::int32_t start_index, std::int32_t end_index) {
  if (end_index < 0 || end_index >= MorphStepCount() || !ModelLoaded) return;
  std::string file = FMorphSteps[static_cast<std::size_t>(end_index)].MName;
  if (!LocateDataFile(file, "*.OvMod")) return;
  TSolid solid;
  try {
    std::string name = file;
    if (!solid.Load_Model(name, true)) throw EOvError("Load_Model failed");
  } catch (const std::exception& failure) {
    Report_Run_Error("Error", std::string(failure.what()) + " - Unable to load model " + file + " in object " + ID);
    return;
  }
  TNxMxLArray& values = *Model;
  if (solid.X_Nodes != values.XCount() || solid.Y_Nodes != values.YCount() || solid.Z_Nodes != values.ZCount()) {
    Report_Run_Error(
        "Error", Format_Text("The dimensions of the model [%s] doesn't match the initial model size.", file.c_str()));
    return;
  }
  // The sign keeps the change pointing from the lower step to the higher one. Going back from 10
  // to a target of 2 in 4 increments gives -1 * (2 - 10) / 4 = 2, the same as going forward from 2
  // to 10.
  const double d = start_index < end_index ? 1.0 : -1.0;
  // Taken from FCurrentStep, not from the arguments, so callers move FCurrentStep to the lower of
  // the two models first. Steps = 3 gives 4 increments.
  const double n = std::max(1, FMorphSteps[static_cast<std::size_t>(FCurrentStep)].Steps + 1);
  // The change is built apart and taken only when complete: a cancel
  // halfway leaves the step being shown as it was.
  std::vector<double> change(static_cast<std::size_t>(values.XCount()) * values.YCount() * values.ZCount(), 0.0);
  // Counts with k fastest, then j, then i. ApplyChange pairs this index with Model->Data(), so the
  // two orders must agree.
  std::size_t at = 0;
  for (std::int32_t i = 0; i < values.XCount(); ++i) {
    for (std::int32_t j = 0; j < values.YCount(); ++j)
      for (std::int32_t k = 0; k < values.ZCount(); ++k, ++at) {
        double target = solid.model[i][j][k];
        if (Is_No_Data(target)) target = FNullValue;
        change[at] = d * (target - values(i, j, k)) / n;
      }
    Zardoz_Step(i + 1, values.XCount());
  }
  FChangeModel = std::move(change);
  FCurrFrame = 1;
}

// Indexes the model by the size of the change array, so both must have the same number of nodes.
void T3DMorphModel::ApplyChange(double sign) {
  double* data = Model->Data();
  for (std::size_t n = 0; n < FChangeModel.size(); ++n) data[n] += sign * FChangeModel[n];
}

bool T3DMorphModel::DoFrameForward(bool Continuous) {
  if (!ModelLoaded || FMorphSteps.size() < 2) return false;
  const std::int32_t increments = FMorphSteps[static_cast<std::size_t>(FCurrentStep)].Steps + 1;
  const bool has_end = FCurrentStep + 1 < MorphStepCount();
  // FCurrFrame - 1 increments have been applied. With Steps = 3 the counter runs from 1 to 5, and
  // at 5 the test 4 < 4 fails and the next step is due.
  if (has_end && FCurrFrame - 1 < increments && FrameCounter < FTotalFrames) {
    ApplyChange(1);
    ++FCurrFrame;
    ++FrameCounter;
    // The values have changed in place, so the surface cached for the frame before has to be
    // renewed.
    UpdateGridColors();
    return true;
  }
  // A further step needs a model to start from and one to reach, hence + 2: with three models,
  // step 0 can move on to step 1, but step 1 has no successor.
  if (FCurrentStep + 2 < MorphStepCount() && FrameCounter < FTotalFrames) {
    ++FCurrentStep;
    try {
      CalculateChangeModel(FCurrentStep, FCurrentStep + 1);
    } catch (const EZardozAbort&) {
      // Cancelled while the next model's change was built: the frame shown
      // stays the last of the step before.
      --FCurrentStep;
      return false;
    }
    ApplyChange(1);
    // The first increment of the new step is already applied. The boundary model itself was shown
    // as the last frame of the step before, so it is not shown twice.
    FCurrFrame = 2;
    ++FrameCounter;
    UpdateGridColors();
    return true;
  }
  // Past the last frame, continuous play starts over.
  if (Continuous) return Rewind();
  return false;
}

// The argument is ignored: backward play stops at the first frame and does not wrap to the last.
bool T3DMorphModel::DoFrameBackward(bool) {
  if (!ModelLoaded) return false;
  if (FCurrFrame <= 1 && FCurrentStep == 0) return false;
  // Undoing the first increment of a later step brings FCurrFrame to 1, which shows the model
  // shared with the step before; the call after that crosses into that step.
  if (FCurrFrame > 1) {
    ApplyChange(-1);
    --FCurrFrame;
    --FrameCounter;
    UpdateGridColors();
    return true;
  }
  if (FCurrentStep > 0) {
    // Moved before the calculation, which reads its number of increments from the current step; a
    // cancel therefore has to put both counters back.
    --FCurrentStep;
    --FrameCounter;
    try {
      CalculateChangeModel(FCurrentStep + 1, FCurrentStep);
    } catch (const EZardozAbort&) {
      ++FCurrentStep;
      ++FrameCounter;
      return false;
    }
    // The change still points from the earlier model to the later one, as
    // it does going forward: subtracting it walks back; undoing one
    // increment leaves the rest of the step to undo.
    const std::int32_t increments = FMorphSteps[static_cast<std::size_t>(FCurrentStep)].Steps + 1;
    ApplyChange(-1);
    // CalculateChangeModel left this at 1. With 4 increments and one undone, 3 remain applied, so
    // the counter is 4.
    FCurrFrame = increments;
    UpdateGridColors();
    return true;
  }
  return false;
}

// Reloads the first model instead of subtracting increments, so no rounding from the frames played
// remains.
bool T3DMorphModel::Rewind() {
  if (FCurrentStep == 0 && FCurrFrame <= 1) return false;
  ModelLoaded = false;
  InitMorphModel();
  UpdateGridColors();
  return true;
}

void T3DMorphModel::PrepareReport(std::vector<std::string>& Text, std::int32_t dec) const {
  Text.push_back("Frame = " + std::to_string(FrameCounter));
  Text.push_back("Model = " +
                 (FCurrentStep < MorphStepCount() ? FMorphSteps[static_cast<std::size_t>(FCurrentStep)].MName : ""));
  Text.push_back("  Model Step = " + std::to_string(FCurrentStep));
  Text.push_back("  X Nodes    = " + std::to_string(xnodes));
  Text.push_back("  Y Nodes    = " + std::to_string(ynodes));
  Text.push_back("  Z Nodes    = " + std::to_string(znodes));
  double vmax = -1E308, vmin = 1E308;
  const TNxMxLArray& values = *Model;
  const std::size_t count = static_cast<std::size_t>(values.XCount()) * values.YCount() * values.ZCount();
  for (std::size_t n = 0; n < count; ++n) {
    vmax = std::max(vmax, values.Data()[n]);
    vmin = std::min(vmin, values.Data()[n]);
  }
  Text.push_back("  Max Value  = " + Real_To_Text_Plain(dec, vmax));
  Text.push_back("  Min Value  = " + Real_To_Text_Plain(dec, vmin));
}

bool T3DMorphModel::RenderFrameLabel(const std::string& text) {
  LblBits.clear();
  LblWidth = LblHeight = 0;
  const TLabelRenderer renderer = Scene_Label_Renderer();
  if (text.empty() || !renderer) return false;
  const TColor background = (ParentFrame ? ParentFrame->Background : 0xFFFFFF) & 0xFFFFFF;
  const TColor colour = AutoColor ? Contrasting_Color(background) : FontColor;
  if (!renderer(text, FontName, FontSize, FontStyle, colour, background, LblBits, LblWidth, LblHeight)) return false;
  // The renderer leaves the text at the left; captions on the right end at
  // the image's right edge.
  const std::int32_t column = static_cast<std::int32_t>(Position) % 3;
  // Moves the image by the empty columns at its right. In an image 100 wide whose last inked
  // column is 59, the shift is 40 and column 59 lands on 99.
  if (column == 2 && LblWidth > 0) {
    std::int32_t right = -1;
    // Searches the alpha byte of each pixel from the right, going no further than the best column
    // found so far. A fully transparent image leaves right at -1 and is not moved.
    for (std::int32_t y = 0; y < LblHeight; ++y)
      for (std::int32_t x = LblWidth - 1; x > right; --x)
        if (LblBits[(static_cast<std::size_t>(y) * LblWidth + x) * 4 + 3] != 0) right = x;
    const std::int32_t shift = LblWidth - 1 - right;
    if (right >= 0 && shift > 0) {
      // A second, zero-filled buffer keeps pixels from being overwritten before they are copied
      // and leaves the vacated columns transparent.
      std::vector<std::uint8_t> moved(LblBits.size(), 0);
      for (std::int32_t y = 0; y < LblHeight; ++y)
        for (std::int32_t x = 0; x + shift < LblWidth; ++x)
          std::copy_n(&LblBits[(static_cast<std::size_t>(y) * LblWidth + x) * 4], 4,
                      &moved[(static_cast<std::size_t>(y) * LblWidth + x + shift) * 4]);
      LblBits.swap(moved);
    }
  }
  return true;
}

void T3DMorphModel::DrawFrameLabel(TDrawBase& dObj, const std::string& text) {
  if (!RenderFrameLabel(text)) return;
  // A panel size of 1 stands in when there is no frame or its size is not positive, which keeps
  // the divisions below defined.
  const double Wv = ParentFrame && ParentFrame->PanelWidth > 0 ? ParentFrame->PanelWidth : 1;
  const double Hv = ParentFrame && ParentFrame->PanelHeight > 0 ? ParentFrame->PanelHeight : 1;
  const std::int32_t column = static_cast<std::int32_t>(Position) % 3, row = static_cast<std::int32_t>(Position) / 3;
  // The view is 2 units wide, so pixels are scaled by 2 / Wv. A caption of 200 pixels in a panel
  // of 1000 takes 0.4 and starts at 0.55 to end at 0.95. The top row subtracts the height in the
  // same way.
  double x = column == 0 ? -0.95 : column == 1 ? 0 : 0.95 - 2.0 * LblWidth / Wv;
  double y = row == 0 ? 0.95 - 2.0 * LblHeight / Hv : row == 1 ? 0 : -0.95;
  x += HorzOffset;
  y += VertOffset;
  dObj.DrawScreenPixels(x, y, ParentFrame ? ParentFrame->NearPlane : 0, LblWidth, LblHeight, LblBits.data(),
                        ParentFrame ? ParentFrame->TextScaler : 1);
}

void T3DMorphModel::Draw(TDrawBase& dObj, bool Fast, TScenePass DrawMode) {
  T3DIsoSurface::Draw(dObj, Fast, DrawMode);
  // The caption belongs to the screen: drawn once, in the opaque pass.
  if (dObj.Kind() != TDrawTargetKind::OpenGL || DrawMode != dmOpaque) return;
  // Captions are matched to frames by position, the first to frame 1; frames beyond the end of the
  // list get none.
  if (FrameCounter < 1 || static_cast<std::int32_t>(Labels.size()) < FrameCounter) return;
  dObj.PushMatrix();
  // Drops the scene's transformation, so that the caption keeps its place while the view is
  // turned; PopMatrix restores it.
  dObj.LoadIdentity();
  DrawFrameLabel(dObj, Trim_Text(Labels[static_cast<std::size_t>(FrameCounter - 1)]));
  dObj.PopMatrix();
}

bool T3DMorphModel::XMLRead(pugi::xml_node PXNode) {
  T3DIsoSurface::XMLRead(PXNode);
  // The range read with the scene is kept apart as that of the whole sequence, for InitMorphModel
  // and XMLWrite to use.
  FGMin = gmin;
  FGMax = gmax;
  FMorphSteps.clear();
  FTotalFrames = 0;
  Labels.clear();
  // Makes the next ReadModel start the sequence from the steps read here.
  m_started = false;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element) continue;
    if (Scene_Name_Is(child, "MODEL_STEP")) {
      TMorphStep step;
      // Steps that fail this test are left out of the frame total too. Valid steps of 3, 3 and 0
      // give 4 + 4 + 1 = 9 frames.
      if (XMLReadModelStep(child, step.MName, step.Steps) && step.Steps >= 0 && !step.MName.empty()) {
        FMorphSteps.push_back(step);
        FTotalFrames += step.Steps + 1;
      }
    } else if (Scene_Name_Is(child, "OFFSET")) {
      SetOffset(XMLReadFloat(child));
    } else if (Scene_Name_Is(child, "MODEL") && !ModelLoaded) {
      // The lattice of the sequence, kept until the first model is loaded
      // so that a scene saved before then keeps it.
      for (pugi::xml_node part : child.children()) ReadLatticeChild(part);
    } else if (Scene_Name_Is(child, "LABELS")) {
      Position = static_cast<TlPosition>(XMLReadLegendPosition(Scene_Attribute(child, "POSITION")));
      if (const pugi::xml_attribute a = Scene_Attribute(child, "AutoColor")) AutoColor = YNToBool(a.value());
      for (pugi::xml_node part : child.children()) {
        if (Scene_Name_Is(part, "FONT")) {
          // The style found in FONT goes into a throwaway variable; FontStyle is set only by a
          // FONT_STYLE element.
          std::int32_t ignored = FontStyle;
          XMLReadFont(part, FontName, FontSize, ignored, FontColor);
        } else if (Scene_Name_Is(part, "FONT_STYLE")) {
          FontStyle = XMLReadFontStyle(part);
        } else if (Scene_Name_Is(part, "CAPTION")) {
          Labels.push_back(part.child_value());
        } else if (Scene_Name_Is(part, "HORIZONTAL_OFFSET")) {
          HorzOffset = XMLReadFloat(part);
        } else if (Scene_Name_Is(part, "VERTICAL_OFFSET")) {
          VertOffset = XMLReadFloat(part);
        }
      }
    }
  }
  return FMorphSteps.size() >= 2;
}

void T3DMorphModel::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, "MORPH_MODEL");
  XMLWriteDrawType(element, FDrawStyle, LineWidth);
  // Writes the range of the sequence, not gmin and gmax, so that XMLRead gets back the range it
  // started from.
  XMLWriteColorScheme(element, ColorType, "", &ColorTable, Cycles, ValueInterval, MaxColor, MidColor, MinColor, FGMax,
                      FGMin, FillColor);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", SmoothFill);
  XMLWriteFloat(element, "ISOLEVEL", FIsoLevel);
  XMLWriteCapScheme(element, FCapStyle, FContourInterval);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  for (const TMorphStep& step : FMorphSteps) XMLWriteModelStep(element, File_Name_Only(step.MName), step.Steps);
  XMLWriteModel(element, xnodes, ynodes, nullptr, zspacing, znodes, zmin, yspacing, ymin, xspacing, xmin);
  pugi::xml_node labels = element.append_child("LABELS");
  // A position beyond lpLowRight is written as the first name, which keeps the index within the
  // nine entries.
  labels.append_attribute("POSITION").set_value(morph_model_detail::position_names[Position <= lpLowRight ? Position : lpUpLeft]);
  labels.append_attribute("AutoColor").set_value(BoolToYN(AutoColor).c_str());
  XMLWriteFont(labels, FontName, FontSize, FontStyle, FontColor);
  XMLWriteFloat(labels, "HORIZONTAL_OFFSET", HorzOffset);
  XMLWriteFloat(labels, "VERTICAL_OFFSET", VertOffset);
  for (const std::string& caption : Labels) XMLWriteText(labels, "CAPTION", caption);
}
