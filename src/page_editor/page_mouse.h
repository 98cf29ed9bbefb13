#pragma once

#include <cstdint>
#include <functional>

// The editor's current mouse tool: selecting, zooming, and drawing each
// kind of page object. A drawing tool is a pair of states: its Start state
// waits for the press, the next one lasts while the figure is drawn.
namespace page_editor {

enum TMouseAction : std::uint8_t {
  maSelect,
  maZoom,
  maDrag,
  maResize,
  maDrawPointStart,
  maDrawPoint,
  maDrawLineStart,
  maDrawLine,
  maDrawPolylineStart,
  maDrawPolyline,
  maDrawPolygonStart,
  maDrawPolygon,
  maDrawRectStart,
  maDrawRect,
  maDrawTextStart,
  maDrawText,
  maDrawTextBlockStart,
  maDrawTextBlock,
  maDrawScenaroStart,
  maDrawScenaro,
  maDrawRasterStart,
  maDrawRaster,
  maDrawWorldStart,
  maDrawWorld,
  maDrawPatLegendStart,
  maDrawPatLegend,
  maDrawSymLegendStart,
  maDrawSymLegend,
  maDrawColorLegendStart,
  maDrawColorLegend,
  maDrawScaleBarStart,
  maDrawScaleBar,
  maDrawArrowStart,
  maDrawArrow
};
inline constexpr std::int32_t Last_Mouse_Action = maDrawArrow;

class TMouseEvent {
 public:
  TMouseAction FAction = maSelect;
  // Told when SetAction changes the state.
  std::function<void()> FOnChange;

  void SetAction(TMouseAction action) {
    if (action == FAction) return;
    FAction = action;
    if (FOnChange) FOnChange();
  }
  static std::int32_t ActionAsInteger(TMouseAction action) { return action; }
  std::int32_t CurrentActionAsInteger() const { return FAction; }
  // Ordinals outside the tools are ignored.
  void SetIntegerAction(std::int32_t action) {
    if (action >= 0 && action <= Last_Mouse_Action) SetAction(static_cast<TMouseAction>(action));
  }
  // From a Start state to its drawing state, without telling.
  void IncAction() {
    if (FAction < Last_Mouse_Action) FAction = static_cast<TMouseAction>(FAction + 1);
  }
  // Snapping to other objects' handles applies while drawing and resizing.
  bool Snaps() const { return FAction >= maResize; }
  // The drawing tool's Start state of a state of its pair.
  static TMouseAction Tool_Of(TMouseAction action) {
    if (action < maDrawPointStart) return action == maDrag || action == maResize ? maSelect : action;
    return static_cast<TMouseAction>(action - (action - maDrawPointStart) % 2);
  }
};

}  // namespace page_editor
