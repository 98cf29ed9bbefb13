#pragma once

#include <string>
#include <vector>

#include "Scenaro3D/draw_base.h"
#include "core/dxf_writer.h"
#include "core/records.h"

// The drawing target that writes a scene as ASCII DXF: a HEADER section with
// the scene's extents and an ENTITIES section of points, lines, 3D
// polylines, 3D faces and texts. Each primitive's vertices are collected
// between GBegin and GEnd and written as entities when it ends.
//
// The file is built in memory and written when the target is closed, in one
// step, so that an export that fails half way leaves the previous file.
class TDrawDXF : public TDrawBase {
 public:
  // Raises EOsError "<reason> opening <file>" when the file's folder cannot
  // be written.
  explicit TDrawDXF(const std::string& AFn);
  // A target freed without Close writes nothing: an export that failed half
  // way leaves any earlier file as it was.
  ~TDrawDXF() override;
  TDrawTargetKind Kind() const override { return TDrawTargetKind::DXF; }

  // Once, before any drawing. A non-empty layer holds for every entity;
  // otherwise each object draws on a layer named after its caption.
  void InitHeader(const std::string& Layer, bool UseDefaultColor, TColor DXFColor, double header_Xmin,
                  double header_Xmax, double header_Ymin, double header_Ymax, double header_Zmin, double header_Zmax);
  // Ends the ENTITIES section and writes the file; raises EOsError when it
  // cannot be written. Further calls do nothing.
  void Close();

  void LineWidth(float Width) override;
  void PointSize(float Size) override;
  void SetObjName(const std::string& ONm) override;
  void GBegin(std::uint32_t mode) override;
  void GEnd() override;
  void CallLists(std::int32_t n, std::uint32_t cltype, const void* lists) override;
  void RasterPos3d(double x, double y, double z) override;
  void ScaleF(float x, float y, float z) override;
  void Color3f(float red, float green, float blue, double Value) override;
  void Color3fv(const float* v, double Value) override;
  void Color4f(float red, float green, float blue, float alpha, double Value) override;
  void Color4fv(const float* v, double Value) override;
  void Vertex3f(float x, float y, float z) override;
  void Vertex3d(double x, double y, double z) override;
  void Vertex3fv(const float* v) override;
  void Vertex3dv(const double* v) override;

 private:
  struct TXYZ {
    double x = 0, y = 0, z = 0;
    int color = 7;
  };
  std::string m_file_name;
  TDxfGroupWriter m_dxf;
  bool m_closed = false;
  bool default_color = false;
  int dxf_color = 7;
  double dxf_pen_width = 0;
  double line_type_scaler = 1;
  bool default_layer = false;
  std::string layer_name = "0";
  int glMode = -1;
  std::vector<TXYZ> Points;
  double txt_x = 0, txt_y = 0, txt_z = 0;
  float txt_ht = 0;

  void code(int group, const std::string& value);
  void code(int group, int value);
  void real(int group, double value);
  void comment(const std::string& title);
  void point(const TXYZ& p);
  void line(const TXYZ& a, const TXYZ& b);
  void polyline(std::size_t count, bool closed);
  void face(const TXYZ& a, const TXYZ& b, const TXYZ& c, const TXYZ& d);
};
