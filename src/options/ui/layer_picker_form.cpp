/*
 * Lets the user pick a named unit from a list while a preview shows its fill pattern. One reader
 * object supplies both the names and the patterns, and its position is shared state: filling the
 * list runs it to the end, and Show_Unit moves it to the current entry. The free functions wrap
 * the dialog in a modal call that hands back the name and pattern.
 */
#include "options/ui/layer_picker_form.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "core/message_boxes.h"
#include "core/ui/form_style.h"
#include "database_tools/ui/fk_editor.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/preview_images.h"

TLayerPickerForm::TLayerPickerForm(TLayerTrackType kind, const std::string& name, TLayerType* reader,
                                   QWidget* parent)
    : QDialog(parent), m_kind(kind), m_reader(reader) {
  setWindowTitle("Select a Unit ...");
  // A reader passed in stays the caller's, though its position is moved by this form. One created
  // here is owned by the form and lives as long as it does, so m_reader is valid in both cases.
  if (!m_reader) {
    m_own_reader = std::make_unique<TLayerType>(kind);
    m_reader = m_own_reader.get();
  }
  const QString kind_name = QString::fromStdString(Layer_Kind_Name(kind));
  auto* layout = new QHBoxLayout(this);
  gbLayer = new QGroupBox(kind_name + " Units", this);
  auto* list_layout = new QVBoxLayout(gbLayer);
  lbLayers = new QListWidget(gbLayer);
  list_layout->addWidget(lbLayers);
  layout->addWidget(gbLayer, 1);
  auto* right = new QVBoxLayout;
  auto* preview = new QGroupBox("Pattern Preview", this);
  auto* preview_layout = new QVBoxLayout(preview);
  imgPattern = new QLabel(preview);
  imgPattern->setFixedSize(120, 120);
  imgPattern->setFrameShape(QFrame::Panel);
  preview_layout->addWidget(imgPattern);
  right->addWidget(preview);
  OkBtn = new QPushButton("OK", this);
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  btnTable = new QPushButton(kind_name + " Table", this);
  right->addWidget(OkBtn);
  right->addWidget(CancelBtn);
  right->addWidget(btnTable);
  right->addStretch(1);
  layout->addLayout(right);
  Apply_Form_Style(this);

  for (m_reader->First(); !m_reader->Eof(); m_reader->Next())
    lbLayers->addItem(QString::fromStdString(m_reader->LayerName()));
  if (!name.empty()) {
    // MatchFixedString ignores case unless told otherwise, so "sand" finds "Sand". With several
    // matches the first row is taken, and without any the list is left without a preselection.
    const QList<QListWidgetItem*> found = lbLayers->findItems(QString::fromStdString(name), Qt::MatchFixedString);
    if (!found.isEmpty()) lbLayers->setCurrentItem(found.front());
  }
  // Called by hand because the preselection above happened before the signal was connected.
  Show_Unit();
  connect(lbLayers, &QListWidget::currentRowChanged, this, [this] { Show_Unit(); });
  connect(lbLayers, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The list is not read again afterwards: the editor's changes show the
  // next time the picker opens.
  connect(btnTable, &QPushButton::clicked, this, [this] {
    // An exception must not leave a slot and pass through Qt's event loop, so a failing editor
    // ends in a message and the picker stays open.
    try {
      Show_Fk_Editor(m_kind, false);
    } catch (const std::exception& error) {
      ShowError("Error", error.what());
    }
  });
}

TLayerPickerForm::~TLayerPickerForm() = default;

void TLayerPickerForm::Show_Unit() {
  QListWidgetItem* entry = lbLayers->currentItem();
  if (!entry) return;
  // Called for its effect on the reader: the pattern read next, and later by Chosen_Pattern, is
  // that of this unit.
  m_reader->GetNumber(entry->text().toStdString());
  QImage image(imgPattern->size(), QImage::Format_RGB32);
  Draw_Pattern_On_Image(image, m_reader->Pattern());
  imgPattern->setPixmap(QPixmap::fromImage(image));
}

std::string TLayerPickerForm::Chosen_Name() const {
  const QListWidgetItem* entry = lbLayers->currentItem();
  // In Qt the current item need not be selected, so both are checked before a name counts as
  // chosen.
  return entry && entry->isSelected() ? entry->text().toStdString() : std::string();
}

pattern_rec TLayerPickerForm::Chosen_Pattern() const { return m_reader->Pattern(); }

bool Pick_Layer_Unit(std::string& name, TLayerTrackType kind, TLayerType* reader, pattern_rec& pattern) {
  if (kind == lttUnknown) {
    ShowMessage("Unknown Units requested.");
    return false;
  }
  try {
    TLayerPickerForm form(kind, name, reader, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted) return false;
    name = form.Chosen_Name();
    // Without a chosen name the reader may not stand on a picked unit, so the caller's pattern is
    // left as it was. The form still exists here, and with it a reader of its own.
    if (!name.empty()) pattern = form.Chosen_Pattern();
    return true;
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
    return false;
  }
}

bool Pick_Unit_Name(std::string& name, TLayerTrackType kind, TLayerType* reader) {
  pattern_rec pattern;
  return Pick_Layer_Unit(name, kind, reader, pattern);
}

bool Pick_Stratigraphy_Unit(std::string& name, pattern_rec& pattern) {
  return Pick_Layer_Unit(name, lttStrat, nullptr, pattern);
}
bool Pick_Lithology_Unit(std::string& name, pattern_rec& pattern) {
  return Pick_Layer_Unit(name, lttLith, nullptr, pattern);
}
bool Pick_Aquifer_Unit(std::string& name, pattern_rec& pattern) {
  return Pick_Layer_Unit(name, lttAquifer, nullptr, pattern);
}
