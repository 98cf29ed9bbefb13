#pragma once

#include <cstdint>
#include <string>

class TDbQuery;

// Collar positions (Easting, Northing in the project's coordinate system) and
// the same positions held in the Location table's "Other Coords" fields:
// longitude/latitude, local coordinates, land grid, State Plane and UTM. Every
// conversion goes through the program's one coordinate converter.

// Index of the coordinate systems of both bulk commands.
enum TCollarCoordSystem : std::int32_t {
  ccsLonLat = 0,
  ccsLocal = 1,
  ccsLandGrid = 2,
  ccsStatePlane = 3,
  ccsUTM = 4,
};

// The Location columns of a system, each as ", [name]", in query order; empty
// for an unknown index.
std::string Field_List(std::int32_t system);

// One collar-to-other-system pass. Initialize prepares the converter's output
// and gives the field list (empty: stop); Convert converts the current row,
// skipping rows whose target values are set when NotNull was asked.
class TCustomENConvertor {
 public:
  virtual ~TCustomENConvertor() = default;

  bool fNotNull = false;
  std::int32_t Count = 0;
  std::string Title;

  virtual void Convert_Row(TDbQuery& DataSet) = 0;
  virtual void Values_Unset(TDbQuery& DataSet, bool& unset) = 0;
  virtual void Initialize(bool NotNull, std::string& fields);
  void Convert(TDbQuery& DataSet);
};

class TENtoDD : public TCustomENConvertor {
 public:
  void Convert_Row(TDbQuery& DataSet) override;
  void Values_Unset(TDbQuery& DataSet, bool& unset) override;
  void Initialize(bool NotNull, std::string& fields) override;
};

class TENtoLCS : public TCustomENConvertor {
 public:
  std::int32_t FeetMeters = 0;  // unit code written: 1 metres, 0 feet
  void Convert_Row(TDbQuery& DataSet) override;
  void Values_Unset(TDbQuery& DataSet, bool& unset) override;
  void Initialize(bool NotNull, std::string& fields) override;
};

class TENtoPLS : public TCustomENConvertor {
 public:
  void Convert_Row(TDbQuery& DataSet) override;
  void Values_Unset(TDbQuery& DataSet, bool& unset) override;
  void Initialize(bool NotNull, std::string& fields) override;
};

class TENtoSPC : public TCustomENConvertor {
 public:
  std::int32_t FeetMeters = 0;
  std::int32_t SPC_Zone = 0;  // the zone the collars are projected into
  void Convert_Row(TDbQuery& DataSet) override;
  void Values_Unset(TDbQuery& DataSet, bool& unset) override;
  void Initialize(bool NotNull, std::string& fields) override;
};

class TENtoUTM : public TCustomENConvertor {
 public:
  std::int32_t FeetMeters = 0;
  // The datum (an index into the datum catalogue) and the zone the collars
  // are projected into; zone 0 takes each collar's own zone.
  std::int32_t UTM_Datum = 0, UTM_Zone = 0;
  void Convert_Row(TDbQuery& DataSet) override;
  void Values_Unset(TDbQuery& DataSet, bool& unset) override;
  void Initialize(bool NotNull, std::string& fields) override;
};

// The bulk commands over all or the enabled boreholes of the project. An
// unknown system raises EOvError "Unknown Coordinate System". Each row is
// posted on its own; a row that fails is reported on the progress window and
// the batch goes on. Ends with "%d Boreholes converted".
// The State Plane and UTM targets come with the zones (BM_COORDS SPC_ZONE,
// UTM_DATUM and UTM_ZONE, as the command reads them for its system).
struct TCollar_Target_Zones {
  std::int32_t SPC_Zone = 0;
  std::int32_t UTM_Datum = 0, UTM_Zone = 0;
};
void Convert_Collars_To_Coord_Fields(std::int32_t system, bool DoAll, bool NotNull, const TCollar_Target_Zones& zones);
void Convert_Coord_Fields_To_Collars(std::int32_t system, bool DoAll, bool NotNull);

// Row operations on the current row of a Location dataset. A browsing row is
// put into edit state and posted; a row already being edited is left in edit
// state for its owner to post.
void Collar_To_DD_Row(TDbQuery& DataSet);
void Collar_To_LCS_Row(TDbQuery& DataSet);
void Collar_To_SPC_Row(TDbQuery& DataSet);
void Collar_To_UTM_Row(TDbQuery& DataSet);
void Collar_To_PLS_Row(TDbQuery& DataSet);
void DD_To_Collar_Row(TDbQuery& DataSet);
void LCS_To_Collar_Row(TDbQuery& DataSet);
void SPC_To_Collar_Row(TDbQuery& DataSet);
void UTM_To_Collar_Row(TDbQuery& DataSet);
void PLS_To_Collar_Row(TDbQuery& DataSet);
// Runs the converter and, when it succeeds, writes Easting and Northing
// rounded to 2 decimals.
void Write_Collar_From_Converter(TDbQuery& DataSet);

// The local-origin dialog shown before collars become local coordinates:
// edits the project's origin, false when cancelled. Installed by the window
// side; without it, and in a script, the local conversion uses the origin the
// project has stored and fails, naming that setting, when none is set.
using TLCS_Origin_Prompt = bool (*)();
void Set_LCS_Origin_Prompt(TLCS_Origin_Prompt prompt);
