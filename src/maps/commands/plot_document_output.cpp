#include "maps/commands/plot_document_output.h"

#include "platform/errors/ov_error.h"
#include "plot2d/s2d_object.h"

TPlotDocumentOutput::TPlotDocumentOutput(std::unique_ptr<S2D_Object> plot) : m_plot(std::move(plot)) {
  if (!m_plot) throw EOvError("A 2D output needs a diagram.");
}

TPlotDocumentOutput::~TPlotDocumentOutput() = default;

void TPlotDocumentOutput::SaveToFile(const std::string& file_name) {
  if (!m_plot) throw EOvError("The diagram of this 2D output was handed over already.");
  // The header's extents follow what was drawn, so that a viewer opening
  // the file fits the whole map.
  m_plot->Update_Header();
  if (!m_plot->SaveToFile(file_name, false)) throw EOvError("The plot file \"" + file_name + "\" could not be saved.");
}

bool TPlotDocumentOutput::Draws_Nothing() const { return m_plot && m_plot->Count() == 0; }

std::unique_ptr<S2D_Object> TPlotDocumentOutput::Release() { return std::move(m_plot); }
