/*
 * Checks that tablet sensor readings are collected, averaged, assigned to roles and turned into
 * text, using scripted sensors in place of hardware. The fixture registers a fake manager through
 * a global setter, and Read_Tablet_Sensors then fills the shared Sensor_Readings list, which the
 * listing and the assigned readings draw on. A reading pass therefore has to come before any check
 * of averages or assignments. The formatting and tilt checks pass their values in directly and
 * need no sensor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "coords/coords_fixture.h"
#include "datasheet/tablet_sensors.h"
#include "datasheet_fixture.h"
#include "platform/sensors.h"

namespace {

using ov_test::DatasheetTest;

// A sensor whose properties give the next value of their queue on each read.
class TQueuedSensor : public platform::ISensor {
 public:
  TQueuedSensor(std::string name, std::map<std::string, std::vector<double>> values)
      : m_name(std::move(name)), m_values(std::move(values)) {}
  std::string Name() const override { return m_name; }
  double Property(const std::string& name) const override {
    auto found = m_values.find(name);
    // NaN stands for "no value", for an unknown property as well as an empty queue.
    if (found == m_values.end() || found->second.empty()) return std::nan("");
    const double value = found->second.front();
    // The last value is never removed, so it repeats: {-105.4, -105.6} read four times gives
    // -105.4, then -105.6 three times.
    if (found->second.size() > 1) found->second.erase(found->second.begin());
    return value;
  }
  void Set_Update_Interval(int) override {}

 private:
  std::string m_name;
  // Mutable because the const Property() uses up the queue.
  mutable std::map<std::string, std::vector<double>> m_values;
};

class TFakeManager : public platform::ISensorManager {
 public:
  std::vector<TQueuedSensor*> location, orientation;
  int activations = 0;
  void Activate() override { ++activations; }
  void Deactivate() override {}
  std::vector<platform::ISensor*> Sensors(platform::TSensorCategory category) override {
    const auto& list = category == platform::TSensorCategory::Location      ? location
                       : category == platform::TSensorCategory::Orientation ? orientation
                                                                            : empty;
    // Built from iterators, since a vector of derived pointers does not convert to a vector of
    // interface pointers.
    return {list.begin(), list.end()};
  }

 private:
  std::vector<TQueuedSensor*> empty;
};

class TabletSensors : public DatasheetTest {
 protected:
  // Outlives TearDown(), so the registered pointer is cleared while the manager still exists.
  TFakeManager manager;
  ov_test::ScopedDatumFile datums{ov_test::shipped_datum_file()};
  void SetUp() override {
    DatasheetTest::SetUp();
    platform::Set_Sensor_Manager(&manager);
  }
  void TearDown() override {
    platform::Set_Sensor_Manager(nullptr);
    Sensor_Readings().clear();
    DatasheetTest::TearDown();
  }
};

TEST_F(TabletSensors, the_desktop_has_no_sensors_and_says_so) {
  // Replaces the manager that SetUp() registered.
  platform::Set_Sensor_Manager(nullptr);
  Read_Tablet_Sensors(100, false);
  EXPECT_TRUE(Sensor_Readings().empty());
  EXPECT_EQ(Sensor_Listing(), std::vector<std::string>{"No sensors detected."});
  Sensor_Assignments() = {};
  EXPECT_TRUE(std::isnan(Get_Assigned_Reading(saLongitude, 0)));
}

TEST_F(TabletSensors, readings_are_averaged_per_quantity_and_zero_only_ones_dropped) {
  // The manager holds raw pointers to these local sensors, so it may be asked for them only while
  // this test body runs.
  TQueuedSensor gps("GPS", {{"Longitude", {-105.4, -105.6}},
                            {"Latitude", {39.75}},
                            {"Altitude", {0}},
                            {"ErrorRadius", {0, 5, 0, 0}},
                            {"TrueHeading", {10, 1E30}}});
  TQueuedSensor tilt("Inclinometer", {{"TiltX", {-3}}, {"CompTrueHeading", {45}}});
  manager.location = {&gps};
  manager.orientation = {&tilt};
  Read_Tablet_Sensors(4, true);
  // One activation for each of the four passes.
  EXPECT_EQ(manager.activations, 4);

  std::map<std::string, const TSensor_Rec*> by_field;
  // These pointers lead into the shared list, so it must not change while the map is in use.
  for (const TSensor_Rec& entry : Sensor_Readings()) by_field[entry.Field_Name] = &entry;
  EXPECT_EQ(by_field.count("Altitude"), 0u);
  ASSERT_EQ(by_field.count("ErrorRadius"), 1u);
  // One non-zero reading keeps the quantity, and its zeros still count: (0 + 5 + 0 + 0) / 4 =
  // 1.25.
  EXPECT_DOUBLE_EQ(by_field["ErrorRadius"]->Average, 1.25);
  const TSensor_Rec& longitude = *by_field["Longitude"];
  EXPECT_EQ(longitude.Population, 4);
  // (-105.4 - 3 * 105.6) / 4 = -105.55.
  EXPECT_NEAR(longitude.Average, -105.55, 1E-9);
  EXPECT_NEAR(longitude.Range, 0.2, 1E-9);
  // A null-sized reading counts but does not widen the range.
  EXPECT_DOUBLE_EQ(by_field["TrueHeading"]->Max, 10);
  // Searching back from position 0 makes this a "starts with" test.
  EXPECT_EQ(Sensor_Listing()[0].rfind("0 GPS: Longitude: Population = 4 Min = -105.6", 0), 0u);

  // With a rotation of 90, the compass value 45 becomes -45, which wraps to 315.
  Sensor_Assignments()[saAzimuth] = {"Inclinometer", "CompTrueHeading"};
  Sensor_Assignments()[saTiltX] = {"Inclinometer", "TiltX"};
  // The compass is turned back by the screen rotation; tilts keep their sign.
  EXPECT_DOUBLE_EQ(Get_Assigned_Reading(saAzimuth, 90), 315);
  EXPECT_DOUBLE_EQ(Get_Assigned_Reading(saTiltX, 90), -3);
  EXPECT_EQ(Sensor_Azimuth_Text(315).Text, "315.0");
}

TEST_F(TabletSensors, values_are_shown_in_the_chosen_forms) {
  TSensorOutput output;
  output.SPC_Zone = 502;
  output.UTM_Datum = 22;
  output.UTM_Zone = 13;
  TSensorText easting, northing;
  ASSERT_TRUE(Sensor_XY_Texts(-105.5, 39.75, output, easting, northing));
  EXPECT_EQ(easting.Text, "-105.500000");
  EXPECT_EQ(northing.Text, "39.750000");
  EXPECT_EQ(easting.Hint, "Decimal Degrees");
  output.XY_Output = 1;
  ASSERT_TRUE(Sensor_XY_Texts(-105.5, 39.75, output, easting, northing));
  // The literal is split after the degree sign because a hex escape would otherwise take in the
  // digits that follow.
  EXPECT_EQ(easting.Text,
            "105\xC2\xB0"
            "30.000'W");
  EXPECT_EQ(northing.Text,
            "39\xC2\xB0"
            "45.000'N");
  // A missing coordinate also clears the text left by the previous call.
  EXPECT_FALSE(Sensor_XY_Texts(std::nan(""), 39.75, output, easting, northing));
  EXPECT_EQ(easting.Text, "");

  EXPECT_EQ(Sensor_Elevation_Text(100, true).Text, "328.1");
  EXPECT_EQ(Sensor_Elevation_Text(100, false).Hint, "Meters");
  EXPECT_EQ(Sensor_Elevation_Text(std::nan(""), false).Hint, "");

  double date = 0, time = 0;
  Try_Encode_Date(2024, 3, 5, date);
  Try_Encode_Time(15, 4, 9, 0, time);
  EXPECT_EQ(Sensor_Date_Text(date + time, true), "03/05/24");
  EXPECT_EQ(Sensor_Date_Text(date + time, false), "05/03/24");
  EXPECT_EQ(Sensor_Time_Text(date + time, true), "03:04:09:PM");
  EXPECT_EQ(Sensor_Time_Text(date + time, false), "15:04:09");

  const struct {
    int rotation;
    double tilt_x, tilt_y, azimuth_1, azimuth_2;
  } lines[] = {
      {0, -1, -1, 100, 10}, {0, 1, 1, 280, 190}, {90, -1, 1, 190, 280}, {270, 1, -1, 190, 280}, {45, -1, -1, 0, 0}};
  for (const auto& l : lines) {
    // No row expects -1, so the zeros for rotation 45 show that both outputs were written.
    double azimuth_1 = -1, azimuth_2 = -1;
    Tilt_Line_Azimuths(l.rotation, 100, l.tilt_x, l.tilt_y, azimuth_1, azimuth_2);
    EXPECT_DOUBLE_EQ(azimuth_1, l.azimuth_1) << l.rotation;
    EXPECT_DOUBLE_EQ(azimuth_2, l.azimuth_2) << l.rotation;
  }
}

}  // namespace
