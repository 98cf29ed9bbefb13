#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/records.h"
#include "support/test_environment.h"

namespace exchange_test {

// A feature as GDAL's OGR reads it: its geometry kind ("Point",
// "LineString", "Polygon", ...), the points of its first part or ring and
// its attributes as text.
struct TOgrFeature {
  std::string geometry;
  std::vector<xyz_type> points;
  std::map<std::string, std::string> attributes;
};

// Every feature of the file's first layer, converted by ogr2ogr to GeoJSON
// and read back here. An empty list when ogr2ogr refuses the file.
inline std::vector<TOgrFeature> Read_With_Ogr(const std::filesystem::path& file, std::string* errors = nullptr) {
  const std::filesystem::path json = file.parent_path() / (file.stem().string() + "_ogr.geojson");
  std::filesystem::remove(json);
  QProcess ogr;
  ogr.start("ogr2ogr", {"-f", "GeoJSON", QString::fromStdString(json.string()), QString::fromStdString(file.string())});
  ogr.waitForFinished(60000);
  if (errors) *errors = ogr.readAllStandardError().toStdString();
  std::vector<TOgrFeature> features;
  if (ogr.exitCode() != 0 || !std::filesystem::exists(json)) return features;
  const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(ov_test::read_file(json))).object();
  for (const QJsonValue& value : root.value("features").toArray()) {
    const QJsonObject feature = value.toObject();
    TOgrFeature f;
    const QJsonObject geometry = feature.value("geometry").toObject();
    f.geometry = geometry.value("type").toString().toStdString();
    QJsonArray coordinates = geometry.value("coordinates").toArray();
    if (f.geometry == "Point") coordinates = QJsonArray{coordinates};
    if (f.geometry == "Polygon" || f.geometry == "MultiLineString") coordinates = coordinates.at(0).toArray();
    if (f.geometry == "MultiPolygon") coordinates = coordinates.at(0).toArray().at(0).toArray();
    for (const QJsonValue& c : coordinates) {
      const QJsonArray p = c.toArray();
      f.points.push_back({p.at(0).toDouble(), p.at(1).toDouble(), p.size() > 2 ? p.at(2).toDouble() : 0.0});
    }
    const QJsonObject properties = feature.value("properties").toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it)
      f.attributes[it.key().toStdString()] =
          it.value().isString() ? it.value().toString().toStdString() : QString::number(it.value().toDouble(), 'g', 15).toStdString();
    features.push_back(f);
  }
  return features;
}

}  // namespace exchange_test
