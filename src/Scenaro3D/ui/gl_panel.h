#pragma once

#include <QOpenGLWidget>

#include <cstdint>
#include <functional>
#include <string>

// The window control in which the 3D viewer draws: it owns an OpenGL
// rendering context with the chosen format, sets the projection, clears to
// a background colour, finishes each paint, reports OpenGL errors and tells
// its owner when it gains or loses the keyboard focus.
//
// Qt draws an OpenGL widget into a framebuffer object and composes it, so
// the pixel-format flags choose the surface format requested from Qt
// (colour, depth and stencil sizes, a compatibility profile for the
// fixed-function calls); the "generic software format" choice
// (UsingHWAccel false) asks Mesa for its software renderer.

enum class TPFDFlag : std::uint8_t {
  DoubleBuffer,
  Stereo,
  Draw_To_Window,
  Draw_To_Bitmap,
  Support_GDI,
  Support_OpenGL,
  Generic_Format,
  Need_Palette,
  Need_System_Palette,
  Swap_Exchange,
  Swap_Copy,
  Swap_Layer_Buffers,
  Generic_Accelerated,
};
// Member i stands for the descriptor flag 2^i.
using TPFDFlags = std::uint32_t;
inline constexpr TPFDFlags PFD_Flag(TPFDFlag flag) { return 1u << static_cast<std::uint32_t>(flag); }

enum class TPFDPixelType : std::uint8_t { RGBA, ColorIndex };
enum class TProjection : std::uint8_t { Orthographic, Perspective };
enum class TEnable : std::uint8_t { depthTest, cullFace, Lighting };
using TEnables = std::uint8_t;
inline constexpr TEnables Enable_Flag(TEnable e) { return static_cast<TEnables>(1u << static_cast<std::uint8_t>(e)); }

class TGLPanel : public QOpenGLWidget {
  Q_OBJECT
 public:
  explicit TGLPanel(QWidget* AOwner = nullptr);
  ~TGLPanel() override;

  TPFDFlags pfdFlags = PFD_Flag(TPFDFlag::DoubleBuffer) | PFD_Flag(TPFDFlag::Draw_To_Window) |
                       PFD_Flag(TPFDFlag::Support_OpenGL);
  TPFDPixelType PixelType = TPFDPixelType::RGBA;
  std::int32_t ColorBits = 24, DepthBits = 32, StencilBits = 0;
  TProjection Projection = TProjection::Orthographic;
  double prxLeft = -1, prxRight = 1, prxBottom = -1, prxTop = 1, prxNear = -5, prxFar = 5;
  TEnables Enable = Enable_Flag(TEnable::depthTest);
  float ClearRed = 0, ClearGreen = 0, ClearBlue = 0;
  bool UsingHWAccel = false;
  bool ShowFocus = true;
  std::string RegistryName;
  // Drawing (called with the context current) and focus notifications.
  std::function<void(TGLPanel&)> OnPaint;
  std::function<void(TGLPanel&)> OnFocusChange;

  // True once the rendering context is current and initialised.
  bool Ready() const { return m_ready; }

  // After the owner has set the properties: calls InitOpenGL when the panel
  // has an owner.
  void Loaded();
  // Requests the surface format and creates the rendering context (at
  // once); raises EOvError when the context cannot be created or made
  // current.
  void InitOpenGL();
  // Multiplies the current matrix by the orthographic box or the frustum of
  // the six planes.
  void SetProjection() const;
  // Finishes all OpenGL work; flushes when the panel is not double-buffered
  // (Qt presents the frame itself otherwise).
  void Swap();
  // The pending OpenGL error, shown as "Error in " + s and its text; true
  // when there was one.
  bool ErrorCheck(const std::string& s);
  // Sets the viewport to the panel's size when ready; false before.
  bool Smaller();
  // Renders a frame now and returns it as an image.
  QImage Snapshot();
  // What the last swap did: true when it flushed instead of presenting.
  bool LastSwapFlushed() const { return m_last_flushed; }

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void apply_format();
  bool m_ready = false;
  bool m_last_flushed = false;
};
