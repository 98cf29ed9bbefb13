#pragma once

#include <memory>
#include <string>

#include "commands/command_outputs.h"

class S2D_Object;

// A diagram made by a map builder, handed to the command layer as a 2D
// output: batch runs save it, the options form shows it in a 2D tab (the
// viewer takes the diagram through Plot).
class TPlotDocumentOutput : public IPlotDocument2D {
 public:
  explicit TPlotDocumentOutput(std::unique_ptr<S2D_Object> plot);
  ~TPlotDocumentOutput() override;
  void SaveToFile(const std::string& file_name) override;
  bool Draws_Nothing() const override;
  S2D_Object& Plot() { return *m_plot; }
  // Hands the diagram over; the output is empty afterwards.
  std::unique_ptr<S2D_Object> Release();

 private:
  std::unique_ptr<S2D_Object> m_plot;
};
