#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ov_test {

// A metafile as an outside reader sees it: libemf2svg's converter (Debian
// emf2svg) draws it as SVG, and the filled paths are listed as (colour
// "#rrggbb", smallest x in the metafile's device pixels) in drawing order.
// ok is false when the converter refuses the file.
struct TEmfAsSvg {
  bool ok = false;
  std::string errors;
  std::vector<std::pair<std::string, double>> fills;
};

inline TEmfAsSvg Read_Emf_With_Emf2svg(const std::string& emf_file) {
  TEmfAsSvg result;
  const std::string svg_file = emf_file + ".svg";
  QProcess convert;
  convert.start("emf2svg-conv", {"-i", QString::fromStdString(emf_file), "-o", QString::fromStdString(svg_file)});
  if (!convert.waitForFinished(60000) || convert.exitCode() != 0) {
    result.errors = "emf2svg-conv: " + convert.readAllStandardError().toStdString();
    return result;
  }
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import re, sys\n"
                "svg = open(sys.argv[1]).read()\n"
                "for m in re.finditer(r'<path[^>]*>', svg):\n"
                "    tag = m.group(0)\n"
                "    fill = re.search(r'fill=\"(#[0-9A-Fa-f]{6})\"', tag)\n"
                "    d = re.search(r'\\sd=\"([^\"]*)\"', tag)\n"
                "    if not fill or not d: continue\n"
                "    xs = [float(v) for v in re.findall(r'(-?[0-9.]+)[ ,]+-?[0-9.]+', d.group(1))]\n"
                "    if xs: print(fill.group(1).lower(), min(xs))\n",
                QString::fromStdString(svg_file)});
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    result.errors = "python: " + python.readAllStandardError().toStdString();
    return result;
  }
  std::istringstream lines(python.readAllStandardOutput().toStdString());
  std::string word;
  double x = 0;
  while (lines >> word >> x) result.fills.emplace_back(word, x);
  result.ok = true;
  return result;
}

// The fills of one of the colours, in drawing order.
inline std::vector<std::pair<std::string, double>> Fills_Of(const TEmfAsSvg& svg,
                                                            const std::vector<std::string>& colours) {
  std::vector<std::pair<std::string, double>> chosen;
  for (const auto& fill : svg.fills)
    for (const std::string& colour : colours)
      if (fill.first == colour) chosen.push_back(fill);
  return chosen;
}

// A little-endian 32-bit value of a file's bytes.
inline std::uint32_t Le32_At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

inline std::string Read_File_Bytes(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace ov_test
