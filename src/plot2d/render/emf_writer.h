#pragma once

#include <QPaintDevice>

#include <cstdint>
#include <memory>
#include <string>

class QPaintEngine;

// An enhanced metafile (EMF) as a paint device: whatever a QPainter draws on
// it is kept as EMF records in device pixels (polygons, polylines and
// poly-polygons with the pens and brushes they need, pictures as DIB
// records; texts arrive as their outlines) and written to a file by Save.
// Pens and brushes are solid: patterned and gradient brushes keep their
// colour.
class TEmfDevice : public QPaintDevice {
 public:
  // width x height pixels at dpi; the picture's physical size follows from them.
  TEmfDevice(std::int32_t width, std::int32_t height, std::int32_t dpi);
  ~TEmfDevice() override;
  TEmfDevice(const TEmfDevice&) = delete;
  TEmfDevice& operator=(const TEmfDevice&) = delete;

  QPaintEngine* paintEngine() const override;
  // The complete file's bytes: header, the records drawn, end of file.
  std::string Bytes() const;
  // Writes Bytes to a temporary file beside the target and renames it over
  // the target; raises an error when it cannot be written.
  void Save(const std::string& file_name) const;

  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }
  std::int32_t Dpi() const { return m_dpi; }

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  std::int32_t m_width, m_height, m_dpi;
  std::unique_ptr<QPaintEngine> m_engine;
};
