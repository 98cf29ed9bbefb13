#include "borehole_manager/ui/location_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "borehole_manager/ui/coordinate_projections.h"
#include "coords/ui/coordinate_dialogs.h"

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
  auto add = [this](QWidget* owner, QFormLayout* form, const char* field, const char* caption, bool numeric,
                    std::vector<QLabel*>* units) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromUtf8(field));
    fEditors.push_back({field, edit, numeric});
    if (units) {
      auto* row = new QHBoxLayout;
      row->addWidget(edit);
      auto* unit = new QLabel(owner);
      unit->setMinimumWidth(50);
      row->addWidget(unit);
      units->push_back(unit);
      form->addRow(QString::fromUtf8(caption), row);
    } else {
      form->addRow(QString::fromUtf8(caption), edit);
    }
  };

  LocationInfo = new QGroupBox(QStringLiteral("Borehole Location Information"), this);
  auto* info = new QVBoxLayout(LocationInfo);
  auto* name_row = new QFormLayout;
  info->addLayout(name_row);
  add(LocationInfo, name_row, "Name", "Borehole Name*", false, nullptr);
  lblXYZNotCalculated = new QLabel(QStringLiteral("XYZ Not Calculated"), LocationInfo);
  lblXYZNotCalculated->setStyleSheet(QStringLiteral("color: red"));
  lblXYZNotCalculated->hide();
  info->addWidget(lblXYZNotCalculated);
  layout->addWidget(LocationInfo);

  Field_Pages = new QTabWidget(this);
  Field_Pages->setObjectName(QStringLiteral("pcLocationFields"));
  layout->addWidget(Field_Pages, 1);

  auto* collar = new QWidget;
  auto* collar_layout = new QVBoxLayout(collar);
  collar_layout->addWidget(new QLabel(QStringLiteral("* Required fields."), collar));
  Vertical = new QGroupBox(QStringLiteral("Vertical"), collar);
  auto* vertical = new QFormLayout(Vertical);
  add(Vertical, vertical, "Elevation", "Z (Elevation)*", true, &VerticalUnits);
  add(Vertical, vertical, "TotalDepth", "Total Depth*", true, &VerticalUnits);
  add(Vertical, vertical, "CollarElevation", "Collar Elevation*", true, &VerticalUnits);
  collar_layout->addWidget(Vertical);
  Horizontal = new QGroupBox(QStringLiteral("Horizontal"), collar);
  auto* horizontal = new QFormLayout(Horizontal);
  add(Horizontal, horizontal, "Easting", "Easting*", true, &HorizontalUnits);
  add(Horizontal, horizontal, "Northing", "Northing*", true, &HorizontalUnits);
  collar_layout->addWidget(Horizontal);
  collar_layout->addStretch();
  Field_Pages->addTab(collar, QStringLiteral("Collar Coordinates"));

  auto* comments = new QWidget;
  auto* comments_layout = new QVBoxLayout(comments);
  memComments = new QPlainTextEdit(comments);
  memComments->setObjectName(QStringLiteral("Comments"));
  comments_layout->addWidget(memComments);
  Field_Pages->addTab(comments, QStringLiteral("Comments"));

  auto* other = new QWidget;
  auto* other_layout = new QVBoxLayout(other);
  Projections = new TCoordProjections(other);
  other_layout->addWidget(Projections);
  btnSetEntryDefaults = new QPushButton(QStringLiteral("Set Entry Defaults"), other);
  btnSetEntryDefaults->setObjectName(QStringLiteral("btnSetEntryDefaults"));
  other_layout->addWidget(btnSetEntryDefaults, 0, Qt::AlignLeft);
  other_layout->addStretch();
  Field_Pages->addTab(other, QStringLiteral("Other Coords"));

  for (const TEditor& editor : fEditors)
    connect(editor.Edit, &QLineEdit::editingFinished, this, [this, editor] {
      if (!fLoading && editor.Edit->isModified()) Store(editor);
    });
  connect(memComments, &QPlainTextEdit::textChanged, this, [this] {
    if (!fLoading) Store_Comments();
  });
  connect(Projections, &TCoordProjections::recordChanged, this, [this] { Load(); });
  connect(btnSetEntryDefaults, &QPushButton::clicked, this, [] { Projection_Defaults_Dialog(); });
  Watch_Escape();
}

void TLocationPage::Watch_Escape() {
  for (QWidget* child : findChildren<QWidget*>())
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
}

bool TLocationPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    emit escapePressed();
    return true;
  }
  return QWidget::eventFilter(watched, event);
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
  TDbField* comments = record ? record->FindField("Comments") : nullptr;
  memComments->setPlainText(comments && !comments->IsNull() ? QString::fromStdString(comments->AsString()) : QString());
  memComments->setEnabled(comments != nullptr);
  fLoading = false;
  Projections->Fill();
  UpdateNeedXYZCalc();
}

void TLocationPage::Store_Comments() {
  if (!dm || !dm->qLocData.Active() || dm->qLocData.IsEmpty()) return;
  TDbField* field = dm->qLocData.FindField("Comments");
  if (!field) return;
  if (!editing(dm->qLocData)) dm->qLocData.Edit();
  const std::string text = memComments->toPlainText().toStdString();
  field->SetValue(text.empty() ? TDbValue::Null() : TDbValue::Text(text));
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
