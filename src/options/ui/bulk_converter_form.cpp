/*
 * Builds a modal dialog with two matching halves, input and output, in which the user picks a
 * coordinate kind, the data columns holding it and the projection parameters it needs. One table
 * drives both halves: a combo's index selects a row, and the row gives the help text, the column
 * captions and the parameter box to show. Bindings registered while a half is built tie its
 * controls to stored settings, with a key prefix keeping the halves apart. Picking another kind
 * only changes what is visible; no coordinates are converted here.
 */
#include "options/ui/bulk_converter_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "coords/ui/projection_tools.h"
#include "core/program_variables.h"
#include "core/ui/interface_conveniences.h"
#include "options/ui/option_controls.h"

namespace {

// Both halves store here, so keys differ only by prefix, as in INPUT_TYPE and OUTPUT_TYPE.
const char* const converter_section = "BULKCONVERTER";

// Selects which of the three parameter boxes accompanies the column boxes, if one does.
enum TParameter_Group { No_Parameters, LCS_Parameters, SPC_Parameters, UTM_Parameters };

// The coordinate kinds in combo order: their help text and column boxes.
struct TCoordinate_Kind {
  const char* item;
  const char* help_key;
  // Entries left out of an initializer are null and end the list, so captions must be filled from
  // the front without gaps.
  std::array<const char*, 6> boxes;  // captions of the shown boxes, top to bottom
  TParameter_Group parameters;
};

// A row's position is both its combo index and the number stored under the _TYPE key, so inserting
// or reordering rows changes the meaning of saved settings. Feet and meters rows share help text
// and parameters; for UTM only the index, 10 or 11, and the captions tell them apart.
const std::array<TCoordinate_Kind, 12> coordinate_kinds{{
    {"Decimal Degrees", "XY_DD", {"Longitude (Decimal Degrees)", "Latitude (Decimal Degrees)"}, No_Parameters},
    {"Degrees & Decimal Minutes - Single-Column",
     "XY_DDM_STRING",
     {"Longitude (Annotated)", "Latitude (Annotated)"},
     No_Parameters},
    {"Degrees & Decimal Minutes - Separate Columns",
     "XY_DDM",
     {"Longitude (Integer Degrees)", "Longitude (Decimal Minutes)", "Latitude (Integer Degrees)",
      "Latitude (Decimal Minutes)"},
     No_Parameters},
    {"Degrees, Minutes & Seconds - Single-Column/Annotated",
     "XY_DMS_STRING",
     {"Longitude (Annotated)", "Latitude (Annotated)"},
     No_Parameters},
    {"Degrees, Minutes & Seconds - Separate Columns",
     "XY_DMS",
     {"Longitude (Integer Degrees)", "Longitude (Integer Minutes)", "Longitude (Decimal Seconds)",
      "Latitude (Integer Degrees)", "Latitude (Integer Minutes)", "Latitude (Decimal Seconds)"},
     No_Parameters},
    {"Local Coordinates - Feet",
     "XY_LCS",
     {"LCS Easting (Decimal Feet)", "LCS Northing (Decimal Feet)"},
     LCS_Parameters},
    {"Local Coordinates - Meters",
     "XY_LCS",
     {"LCS Easting (Decimal Meters)", "LCS Northing (Decimal Meters)"},
     LCS_Parameters},
    {"Public Land Survey", "XY_PLS", {"Meridian", "Range", "Township", "Section", "Description"}, No_Parameters},
    {"State Plane Coordinates - Feet",
     "XY_SPC",
     {"SPC Easting (Decimal Feet)", "SPC Northing (Decimal Feet)"},
     SPC_Parameters},
    {"State Plane Coordinates - Meters",
     "XY_SPC",
     {"SPC Easting (Decimal Meters)", "SPC Northing (Decimal Meters)"},
     SPC_Parameters},
    {"UTM (Universal Transverse Mercator) - Feet",
     "XY_UTM",
     {"UTM Easting (Decimal Feet)", "UTM Northing (Decimal Feet)"},
     UTM_Parameters},
    {"UTM (Universal Transverse Mercator) - Meters",
     "XY_UTM",
     {"UTM Easting (Decimal Meters)", "UTM Northing (Decimal Meters)"},
     UTM_Parameters},
}};

}  // namespace

TBulkConverterForm::TBulkConverterForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Coordinate Converter (Multiple Points)"),
                    QStringLiteral("BulkConverterForm"), 0) {
  auto* layout = new QVBoxLayout(this);
  auto* halves = new QHBoxLayout;
  halves->addWidget(build_half(Input, QStringLiteral("Input"), "INPUT"), 1);
  halves->addWidget(build_half(Output, QStringLiteral("Output"), "OUTPUT"), 1);
  layout->addLayout(halves, 1);
  Finish_Layout();
  resize(800, 560);
  // Sets the first visible state once both halves exist, since it touches the widgets of both.
  Update_Menu();
}

// Creates one half's widgets, records them in half for update_half, and registers their bindings
// under keys that start with prefix. Every box is built whatever the kind; visibility is settled
// later.
QWidget* TBulkConverterForm::build_half(THalf& half, const QString& caption, const std::string& prefix) {
  auto* box = new QGroupBox(caption, this);
  auto* layout = new QVBoxLayout(box);
  half.Combo = new QComboBox(box);
  for (const TCoordinate_Kind& kind : coordinate_kinds) half.Combo->addItem(QString::fromLatin1(kind.item));
  layout->addWidget(half.Combo);
  const std::string type_key = prefix + "_TYPE";
  // The binding callbacks outlive this call, so they capture the widget pointer and the key by
  // value.
  QComboBox* combo = half.Combo;
  Bindings.Custom(
      [combo, type_key] {
        // With twelve rows, 0 to 11 select a row, while a stored 12 or -3 gives -1, an empty
        // selection. A missing key falls back to 0, decimal degrees.
        const int stored = GetVarInt(converter_section, type_key, 0);
        combo->setCurrentIndex(stored >= 0 && stored < combo->count() ? stored : -1);
      },
      [combo, type_key] {
        // A stored kind the list lacks stays as it is.
        if (combo->currentIndex() >= 0) SetVarInt(converter_section, type_key, combo->currentIndex());
      });
  // Connected only after the items are added: the first item added to an empty combo moves its
  // index to 0, and that signal would reach Update_Menu before the boxes exist.
  connect(half.Combo, &QComboBox::currentIndexChanged, this, [this] { Update_Menu(); });

  auto* body = new QHBoxLayout;
  auto* stack = new QVBoxLayout;
  auto* columns = new QGroupBox(QStringLiteral("Data Columns"), box);
  auto* column_layout = new QVBoxLayout(columns);
  for (std::size_t k = 0; k < half.Groups.size(); ++k) {
    half.Groups[k] = new QGroupBox(columns);
    half.Columns[k] = new QComboBox(half.Groups[k]);
    (new QVBoxLayout(half.Groups[k]))->addWidget(half.Columns[k]);
    column_layout->addWidget(half.Groups[k]);
    // Keys count from one, so slot 0 of the input half is INPUT_COLUMN_01. A slot is shared by all
    // kinds: the first holds longitude for decimal degrees and easting for UTM.
    Bindings.Column(half.Columns[k], converter_section, prefix + "_COLUMN_0" + std::to_string(k + 1), 2);
  }
  stack->addWidget(columns);

  half.LCS_Group = new QGroupBox(QStringLiteral("Local Coordinate System Origin"), box);
  auto* lcs = new QGridLayout(half.LCS_Group);
  half.LCS_Lon = new TOptionRealEdit(8, false, half.LCS_Group);
  half.LCS_Lat = new TOptionRealEdit(8, false, half.LCS_Group);
  lcs->addWidget(new QLabel(QStringLiteral("Longitude:"), half.LCS_Group), 0, 0);
  lcs->addWidget(half.LCS_Lon, 0, 1);
  lcs->addWidget(new QLabel(QStringLiteral("Latitude:"), half.LCS_Group), 1, 0);
  lcs->addWidget(half.LCS_Lat, 1, 1);
  Bindings.Real(half.LCS_Lon, converter_section, prefix + "_LCS_ORIGIN_LON");
  Bindings.Real(half.LCS_Lat, converter_section, prefix + "_LCS_ORIGIN_LAT");
  stack->addWidget(half.LCS_Group);

  half.SPC_Group = new QGroupBox(QStringLiteral("State Plane Coordinate Zone"), box);
  half.SPC_Zone = new TOvSPCZoneBtn(half.SPC_Group);
  (new QVBoxLayout(half.SPC_Group))->addWidget(half.SPC_Zone);
  TOvSPCZoneBtn* spc = half.SPC_Zone;
  const std::string spc_key = prefix + "_SPC_ZONE";
  Bindings.Custom([spc, spc_key] { spc->Set_Zone(GetVarInt(converter_section, spc_key, 0)); },
                  [spc, spc_key] { SetVarInt(converter_section, spc_key, spc->Zone()); });
  stack->addWidget(half.SPC_Group);

  half.UTM_Group = new QGroupBox(QStringLiteral("Universal Transverse Mercator Projection"), box);
  auto* utm = new QVBoxLayout(half.UTM_Group);
  half.UTM_Datum = new TOvDatumBtn(half.UTM_Group);
  half.UTM_Zone = new TOvUTMZoneBtn(half.UTM_Group);
  utm->addWidget(half.UTM_Datum);
  utm->addWidget(half.UTM_Zone);
  TOvDatumBtn* datum = half.UTM_Datum;
  TOvUTMZoneBtn* zone = half.UTM_Zone;
  const std::string datum_key = prefix + "_UTM_DATUM", zone_key = prefix + "_UTM_ZONE";
  Bindings.Custom([datum, datum_key] { datum->Set_Datum(GetVarInt(converter_section, datum_key, 0)); },
                  [datum, datum_key] { SetVarInt(converter_section, datum_key, datum->Datum()); });
  Bindings.Custom([zone, zone_key] { zone->Set_Zone(GetVarInt(converter_section, zone_key, 0)); },
                  [zone, zone_key] { SetVarInt(converter_section, zone_key, zone->Zone()); });
  stack->addWidget(half.UTM_Group);
  // Takes up the spare height, so the boxes stay at the top when few are shown.
  stack->addStretch(1);
  body->addLayout(stack, 1);

  half.Memo = new QPlainTextEdit(box);
  half.Memo->setReadOnly(true);
  body->addWidget(half.Memo, 1);
  layout->addLayout(body, 1);
  return box;
}

void TBulkConverterForm::Update_Menu() {
  update_half(Input);
  update_half(Output);
}

// Rebuilds the half's visible state from its combo alone, so repeated calls give the same result.
// With no kind selected, all boxes stay hidden and the help text empty.
void TBulkConverterForm::update_half(THalf& half) {
  // Hiding everything first keeps old boxes from lingering: going from six columns to two would
  // otherwise leave four behind.
  for (QGroupBox* group : half.Groups) group->hide();
  for (QGroupBox* group : {half.LCS_Group, half.SPC_Group, half.UTM_Group}) group->hide();
  half.Memo->clear();
  const int index = half.Combo->currentIndex();
  // Must come before the cast below, which would turn -1 into a huge unsigned index.
  if (index < 0 || index >= static_cast<int>(coordinate_kinds.size())) return;
  const TCoordinate_Kind& kind = coordinate_kinds[static_cast<std::size_t>(index)];
  Load_Memo_Text(half.Memo, kind.help_key);
  // The layout stacks the shown boxes from the top in order, then the group.
  for (std::size_t k = 0; k < kind.boxes.size() && kind.boxes[k]; ++k) {
    // Separate degrees and minutes fill four captions, so boxes 0 to 3 appear and the null at 4
    // ends the loop. Separate degrees, minutes and seconds fill all six, and there the size test
    // ends it.
    half.Groups[k]->setTitle(QString::fromLatin1(kind.boxes[k]));
    half.Groups[k]->show();
  }
  switch (kind.parameters) {
    case LCS_Parameters: half.LCS_Group->show(); break;
    case SPC_Parameters: half.SPC_Group->show(); break;
    case UTM_Parameters: half.UTM_Group->show(); break;
    case No_Parameters: break;
  }
}

// Blocks until the dialog closes and returns true only when it was accepted. The form is destroyed
// on return, so the caller gets just this answer, not the widgets.
bool Show_Bulk_Coordinate_Converter() {
  TBulkConverterForm form(Main_Window());
  return form.exec() == QDialog::Accepted;
}
