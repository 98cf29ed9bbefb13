#include "borehole_manager/ui/location_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "borehole_manager/ui/optional_field_pages.h"
#include "commands/command_execution.h"
#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/units.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "database/dm.h"

namespace {

bool editing(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

QString z_caption(TOV_Units unit) {
  if (unit == Linear_Feet) return QStringLiteral("Feet");
  if (unit == Linear_Meters) return QStringLiteral("Meters");
  return {};
}

QString xy_caption(TOV_Units unit) {
  if (unit == XY_LCS_Feet || unit == XY_SPC_Feet || unit == XY_UTM_Feet) return QStringLiteral("Feet");
  if (unit == XY_LCS_Meters || unit == XY_SPC_Meters || unit == XY_UTM_Meters) return QStringLiteral("Meters");
  return {};
}

}  // namespace

TLocationPage::TLocationPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Location_Page"));
  auto* layout = new QVBoxLayout(this);
  auto* name_row = new QFormLayout;
  layout->addLayout(name_row);
  auto add = [this](QFormLayout* form, const char* field, const char* caption, bool numeric,
                    std::vector<QLabel*>* units) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8(field));
    fEditors.push_back({field, edit, numeric});
    if (units) {
      auto* row = new QHBoxLayout;
      row->addWidget(edit);
      auto* unit = new QLabel(this);
      unit->setMinimumWidth(50);
      row->addWidget(unit);
      units->push_back(unit);
      form->addRow(QString::fromUtf8(caption), row);
    } else {
      form->addRow(QString::fromUtf8(caption), edit);
    }
  };
  add(name_row, "Name", "Name", false, nullptr);

  Horizontal = new QGroupBox(QStringLiteral("Horizontal"), this);
  auto* horizontal = new QFormLayout(Horizontal);
  add(horizontal, "Easting", "Easting", true, &HorizontalUnits);
  add(horizontal, "Northing", "Northing", true, &HorizontalUnits);
  layout->addWidget(Horizontal);

  Vertical = new QGroupBox(QStringLiteral("Vertical"), this);
  auto* vertical = new QFormLayout(Vertical);
  add(vertical, "Elevation", "Elevation", true, &VerticalUnits);
  add(vertical, "CollarElevation", "Collar Elevation", true, &VerticalUnits);
  add(vertical, "TotalDepth", "Total Depth", true, &VerticalUnits);
  layout->addWidget(Vertical);

  lblXYZNotCalculated = new QLabel(QStringLiteral("XYZ Not Calculated"), this);
  lblXYZNotCalculated->setStyleSheet(QStringLiteral("color: red"));
  lblXYZNotCalculated->hide();
  layout->addWidget(lblXYZNotCalculated);
  OptionalPages = new TOptionalFieldPages(this);
  layout->addWidget(OptionalPages, 1);
  btnOptionalFields = new QPushButton(QStringLiteral("Optional Fields "), this);
  btnOptionalFields->setObjectName(QStringLiteral("btnOptionalFields"));
  connect(btnOptionalFields, &QPushButton::clicked, this,
          [] { ExecuteCommand(optional_fields_command, nullptr, true); });
  layout->addWidget(btnOptionalFields, 0, Qt::AlignLeft);
  layout->addStretch();

  for (const TEditor& editor : fEditors)
    connect(editor.Edit, &QLineEdit::editingFinished, this, [this, editor] {
      if (!fLoading && editor.Edit->isModified()) Store(editor);
    });
}

QLineEdit* TLocationPage::Editor(const std::string& field) const {
  for (const TEditor& editor : fEditors)
    if (editor.Field == field) return editor.Edit;
  return nullptr;
}

void TLocationPage::Load() {
  fLoading = true;
  TDbQuery* record = dm && dm->Connected() && dm->qLocData.Active() && !dm->qLocData.IsEmpty() ? &dm->qLocData
                                                                                                   : nullptr;
  for (const TEditor& editor : fEditors) {
    QString text;
    if (record)
      if (TDbField* field = record->FindField(editor.Field); field && !field->IsNull())
        text = QString::fromStdString(editor.Numeric ? Real_To_Text_Plain(fDecimals, field->AsFloat()) : field->AsString());
    editor.Edit->setText(text);
    editor.Edit->setModified(false);
    editor.Edit->setEnabled(record != nullptr);
  }
  fLoading = false;
  UpdateNeedXYZCalc();
  OptionalPages->Load();
}

bool TLocationPage::Store(const TEditor& editor) {
  if (!dm || !dm->qLocData.Active() || dm->qLocData.IsEmpty()) return false;
  TDbQuery& record = dm->qLocData;
  const std::string text = editor.Edit->text().trimmed().toStdString();
  TDbValue value;
  if (!text.empty()) {
    if (editor.Numeric) {
      double number = 0;
      if (!Try_Text_To_Real(text, number)) {
        ShowError("Borehole Manager", "'" + text + "' is not a valid floating point value");
        Load();
        return false;
      }
      value = TDbValue::Real(number);
    } else {
      value = TDbValue::Text(text);
    }
  }
  // A new borehole's values stay in its new row: the record is stored as a
  // whole when the names list posts it, which needs the name there too.
  if (record.State() == TDataSetState::dsInsert) {
    try {
      record.FieldByName(editor.Field).SetValue(value);
      if (editor.Field == "Name" && dm->qLocNames.State() == TDataSetState::dsInsert)
        dm->qLocNames.FieldByName("Name").SetValue(value);
    } catch (const std::exception& error) {
      ShowError("Borehole Manager", error.what());
      return false;
    }
    editor.Edit->setModified(false);
    return true;
  }
  try {
    if (!editing(record)) record.Edit();
    record.FieldByName(editor.Field).SetValue(value);
    dm->PostDataSet(record);
  } catch (const EDmAbort&) {
    if (editing(record)) record.Cancel();
    Load();
    return false;
  } catch (const std::exception& error) {
    if (editing(record)) record.Cancel();
    ShowError("Borehole Manager", error.what());
    Load();
    return false;
  }
  editor.Edit->setModified(false);
  UpdateNeedXYZCalc();
  return true;
}

void TLocationPage::Set_Unit_Captions() {
  if (!dm) return;
  for (QLabel* label : VerticalUnits) label->setText(z_caption(dm->ZUnits()));
  for (QLabel* label : HorizontalUnits) label->setText(xy_caption(dm->CoordType()));
  auto display_name = [](TOV_Units unit) { return std::string(Unit_Table[static_cast<size_t>(unit)].Name); };
  std::string horizontal = display_name(dm->CoordType());
  switch (dm->CoordType()) {
    case XY_LCS_Feet:
    case XY_LCS_Meters:
      horizontal = Format_Text("%s, Local Origin (%f, %f)", horizontal, dm->LCSOrigin().x, dm->LCSOrigin().y);
      break;
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      horizontal = Format_Text("%s, Datum: %s, Zone: %d", horizontal, Datum_Caption(dm->UTMDatum(), false),
                               dm->UTMZone());
      break;
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      horizontal = Format_Text("%s, Zone: %s", horizontal, SPC_Zone_Caption(dm->SPCZone(), false));
      break;
    default:
      break;
  }
  Horizontal->setTitle(QString::fromStdString("Horizontal: " + horizontal));
  Vertical->setTitle(QString::fromStdString("Vertical: " + display_name(dm->ZUnits())));
}

void TLocationPage::UpdateNeedXYZCalc() {
  bool stale = false;
  if (dm && dm->qLocData.Active() && !dm->qLocData.IsEmpty())
    if (TDbField* field = dm->qLocData.FindField("NeedXYZCalc")) stale = field->IsNull() || field->AsBoolean();
  lblXYZNotCalculated->setVisible(stale);
}
