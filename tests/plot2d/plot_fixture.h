#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/program_variables.h"
#include "graphics_tables/graphics_fixture.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_surface.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_header7.h"

namespace ov_test {

// A program environment with the shipped pattern table in SYS
// PATTERN_TABLE, a copy of the shipped symbol table, and a plot document on
// a QPainter surface with the layer "Default" (ID 0), as generators start.
class PlotTest : public GraphicsTest {
 protected:
  std::unique_ptr<TGPrime> plot;

  void SetUp() override {
    GraphicsTest::SetUp();
    SetVarString("SYS", "PATTERN_TABLE", (tables_folder() / "Toolvane.OvPat").string());
    std::filesystem::copy_file(tables_folder() / "ov_sym.sym", symbol_file());
    plot = New_Plot();
  }
  void TearDown() override {
    plot.reset();
    GraphicsTest::TearDown();
  }
  std::string symbol_file() const { return file("ov_sym.sym").string(); }
  std::unique_ptr<TGPrime> New_Plot() const {
    auto document = Create_Plot_Document("", symbol_file());
    document->save_layer("Default", true, false, 0);
    return document;
  }
  std::string Saved(TGPrime& document) const {
    std::string bytes;
    document.SaveToStream(bytes);
    return bytes;
  }
  void Stage(std::initializer_list<xy_type> points) const {
    for (const xy_type& p : points) plot->XyList.Add(p);
  }
};

// Little-endian bytes written by hand, to check file layouts against.
class TBytes {
 public:
  TBytes& u8(int value) {
    m_bytes.push_back(static_cast<char>(value));
    return *this;
  }
  template <typename T>
  TBytes& raw(T value) {
    char data[sizeof(T)];
    std::memcpy(data, &value, sizeof(T));
    m_bytes.append(data, sizeof(T));
    return *this;
  }
  TBytes& text(const std::string& value) {
    m_bytes += value;
    return *this;
  }
  TBytes& zeros(std::size_t count) {
    m_bytes.append(count, '\0');
    return *this;
  }
  const std::string& str() const { return m_bytes; }

 private:
  std::string m_bytes;
};

}  // namespace ov_test
