/*
 * Runs the modal option dialogs of the DXF, shape and Google Earth exports and hands them out
 * through one table of replaceable functions. Each dialog takes starting values from the caller
 * and writes results back only after exec() reports OK, so Cancel leaves the caller's arguments as
 * they were. The DXF and shape dialogs check the input in their OK handler and stay open until it
 * passes; the Google Earth one only corrects the file extension. Handlers may capture locals by
 * reference because exec() blocks while those locals are alive.
 */
#include "Scenaro3D/ui/scene_export_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <filesystem>

#include "Scenaro3D/ui/typed_output_file.h"
#include "commands/command_execution.h"
#include "core/file_utilities.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace export_dialogs_detail {

namespace fs = std::filesystem;

// An empty name fails, while a bare name such as "out.dxf" passes because its parent path is empty
// and it would land in the current directory. The error_code overload makes a failed lookup count
// as a missing folder instead of throwing inside a Qt handler.
bool folder_exists(const std::string& file_name) {
  std::error_code ignored;
  const fs::path folder = fs::path(file_name).parent_path();
  return !file_name.empty() && (folder.empty() || fs::is_directory(folder, ignored));
}

// A TColor keeps red in the lowest byte, then green, then blue: 0x0080FF gives rgb(255, 128, 0).
QString colour_style(TColor colour) {
  return QString("background-color: rgb(%1, %2, %3)").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

// Only Open_After is read from choice; the name, layer and colour start fresh and are merely
// written on OK. The name is completed in two places, ask_file and the OK handler, and both pass
// it through Typed_Output_File with the same folder and extension.
bool dxf_dialog(QWidget* owner, const std::string& folder, TDxfExportChoice& choice) {
  QDialog dialog(owner);
  dialog.setWindowTitle("DXF Export Options");
  auto* layout = new QVBoxLayout(&dialog);
  auto* file_row = new QHBoxLayout;
  // Typed, or picked with "..."; a typed name without a folder goes into
  // the start folder.
  auto* file_edit = new QLineEdit(&dialog);
  file_edit->setObjectName("DXFEd");
  auto* browse = new QPushButton("...", &dialog);
  file_row->addWidget(file_edit);
  file_row->addWidget(browse);
  layout->addLayout(file_row);
  // Holds the last name picked in the save dialog, as opposed to a typed one. The OK handler
  // passes it to Replace_Accepted beside the final name.
  std::string confirmed;
  const auto ask_file = [&] {
    const QString name = QFileDialog::getSaveFileName(&dialog, "Save DXF", QString::fromStdString(folder),
                                                      "DXF (*.dxf);;All Files (*.*)");
    if (name.isEmpty()) return;
    confirmed = Typed_Output_File(name.toStdString(), folder, "dxf");
    file_edit->setText(QString::fromStdString(confirmed));
  };
  QObject::connect(browse, &QPushButton::clicked, &dialog, ask_file);
  auto* open = new QCheckBox("Open in Default Viewer", &dialog);
  open->setChecked(choice.Open_After);
  layout->addWidget(open);
  auto* layer_box = new QGroupBox("Layer", &dialog);
  auto* layer_layout = new QVBoxLayout(layer_box);
  auto* entity_layers = new QRadioButton("Entity name  layers", layer_box);
  auto* default_layer = new QRadioButton("Default layer", layer_box);
  auto* layer_edit = new QLineEdit(layer_box);
  // Radio buttons exclude each other among siblings with the same parent, so the two group boxes
  // keep the layer choice and the colour choice independent. The edit is disabled by hand below
  // because toggled fires only on a change and default_layer starts unchecked.
  entity_layers->setChecked(true);
  layer_edit->setEnabled(false);
  layer_layout->addWidget(entity_layers);
  layer_layout->addWidget(default_layer);
  layer_layout->addWidget(layer_edit);
  QObject::connect(default_layer, &QRadioButton::toggled, layer_edit, &QLineEdit::setEnabled);
  layout->addWidget(layer_box);
  auto* colour_box = new QGroupBox("Color", &dialog);
  auto* colour_layout = new QVBoxLayout(colour_box);
  auto* entity_colours = new QRadioButton("Entity colors", colour_box);
  auto* default_colour = new QRadioButton("Default color", colour_box);
  auto* colour_button = new QPushButton(colour_box);
  TColor colour = 0;
  colour_button->setStyleSheet(colour_style(colour));
  colour_button->setEnabled(false);
  entity_colours->setChecked(true);
  colour_layout->addWidget(entity_colours);
  colour_layout->addWidget(default_colour);
  colour_layout->addWidget(colour_button);
  QObject::connect(default_colour, &QRadioButton::toggled, colour_button, &QPushButton::setEnabled);
  QObject::connect(colour_button, &QPushButton::clicked, &dialog, [&] {
    const QColor picked = QColorDialog::getColor(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), &dialog);
    if (!picked.isValid()) return;
    // Packs the bytes the way colour_style unpacks them: red 255, green 128, blue 0 gives 255 +
    // 128 * 256 = 33023, or 0x0080FF.
    colour = picked.red() | (picked.green() << 8) | (picked.blue() << 16);
    colour_button->setStyleSheet(colour_style(colour));
  });
  layout->addWidget(colour_box);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // The checks run in order: usable folder, replacement of the file, layer name. One that fails
  // returns without accept(), so the dialog stays open. After a bad folder the picker opens at
  // once, but OK must be pressed again, which repeats the checks on the new name.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    const std::string file = Typed_Output_File(file_edit->text().toStdString(), folder, "dxf");
    if (!folder_exists(file)) {
      QMessageBox::warning(&dialog, "DXF Export Options", "Enter an output file.");
      ask_file();
      return;
    }
    if (!Replace_Accepted(&dialog, "DXF Export Options", file, confirmed)) return;
    file_edit->setText(QString::fromStdString(file));
    if (default_layer->isChecked() && layer_edit->text().trimmed().isEmpty()) {
      QMessageBox::warning(&dialog, "DXF Export Options", "Enter a layer name.");
      layer_edit->setFocus();
      return;
    }
    dialog.accept();
  });
  if (dialog.exec() != QDialog::Accepted) return false;
  choice.File_Name = file_edit->text().toStdString();
  // An empty layer stands for entity layers; the OK handler has refused a blank name for the
  // default layer, so the two cases can't be confused.
  choice.Layer = default_layer->isChecked() ? layer_edit->text().toStdString() : std::string();
  choice.Use_Default_Color = default_colour->isChecked();
  choice.Color = colour;
  choice.Open_After = open->isChecked();
  return true;
}

// Row k of the list widget stands for list[k] throughout, as rows are added in list order and
// never sorted or removed. The final erase relies on this match.
bool shape_dialog(QWidget* owner, std::vector<TSceneExportEntry>& list, std::string& folder, std::string& layer) {
  QDialog dialog(owner);
  dialog.setWindowTitle("Export 3D Shape");
  auto* layout = new QVBoxLayout(&dialog);
  auto* objects = new QListWidget(&dialog);
  for (const TSceneExportEntry& entry : list) {
    auto* item = new QListWidgetItem(QString::fromStdString(entry.Text), objects);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  layout->addWidget(objects);
  auto* select_row = new QHBoxLayout;
  auto* all = new QPushButton("Select All", &dialog);
  auto* none = new QPushButton("Select &None", &dialog);
  select_row->addWidget(all);
  select_row->addWidget(none);
  layout->addLayout(select_row);
  const auto check_all = [objects](Qt::CheckState state) {
    for (int k = 0; k < objects->count(); ++k) objects->item(k)->setCheckState(state);
  };
  QObject::connect(all, &QPushButton::clicked, &dialog, [=] { check_all(Qt::Checked); });
  QObject::connect(none, &QPushButton::clicked, &dialog, [=] { check_all(Qt::Unchecked); });
  auto* form = new QFormLayout;
  auto* folder_row = new QHBoxLayout;
  auto* folder_edit = new QLineEdit(QString::fromStdString(folder), &dialog);
  auto* browse = new QPushButton("...", &dialog);
  folder_row->addWidget(folder_edit);
  folder_row->addWidget(browse);
  form->addRow("Location", folder_row);
  auto* layer_edit = new QLineEdit(QString::fromStdString(layer), &dialog);
  form->addRow("Layer Name", layer_edit);
  layout->addLayout(form);
  QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
    const QString chosen = QFileDialog::getExistingDirectory(&dialog, "Location", folder_edit->text());
    if (!chosen.isEmpty()) folder_edit->setText(chosen);
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (layer_edit->text().trimmed().isEmpty()) {
      QMessageBox::warning(&dialog, "Export 3D Shape", "Enter a Layer Name.");
      layer_edit->setFocus();
      return;
    }
    std::error_code ignored;
    if (!fs::is_directory(folder_edit->text().toStdString(), ignored)) {
      QMessageBox::warning(&dialog, "Export 3D Shape", "Select a location for the Shape files.");
      folder_edit->setFocus();
      return;
    }
    // One ticked row is enough to accept. With none ticked the loop ends without accept() and the
    // dialog stays open.
    for (int k = 0; k < objects->count(); ++k)
      if (objects->item(k)->checkState() == Qt::Checked) {
        dialog.accept();
        return;
      }
  });
  if (dialog.exec() != QDialog::Accepted) return false;
  // Erases from the back so that the rows still to be visited keep their index. With rows 1 and 3
  // of four unticked, 3 goes first and then 1; going forward, erasing 1 would move entry 3 to
  // place 2 and leave index 3 past the end.
  for (int k = objects->count() - 1; k >= 0; --k)
    if (objects->item(k)->checkState() != Qt::Checked) list.erase(list.begin() + k);
  // A relative location is resolved against the current directory now, so a later change of
  // directory can't redirect the files.
  folder = fs::absolute(folder_edit->text().toStdString()).string();
  layer = layer_edit->text().toStdString();
  return !list.empty();
}

// Google Earth on Linux is a program on the search path; without it the
// package can still be written and opened elsewhere.
bool google_earth_installed() {
  return !QStandardPaths::findExecutable("google-earth-pro").isEmpty() ||
         !QStandardPaths::findExecutable("googleearth").isEmpty();
}

bool google_earth_dialog(QWidget* owner, TKmzExportOptions& options, bool& open_after) {
  if (!google_earth_installed())
    Zardoz_Warning("We were unable to find Google Earth on your computer.\r\nPlease install Google Earth.");
  QDialog dialog(owner);
  dialog.setWindowTitle("Google Earth Export Options");
  auto* layout = new QVBoxLayout(&dialog);
  auto* file_box = new QGroupBox("File Name", &dialog);
  auto* file_layout = new QVBoxLayout(file_box);
  auto* file_row = new QHBoxLayout;
  auto* file_edit = new QLineEdit(QString::fromStdString(options.File_Name), file_box);
  file_edit->setToolTip("Google Earth output file.");
  file_edit->setCursorPosition(file_edit->text().size());
  auto* browse = new QPushButton("...", file_box);
  file_row->addWidget(file_edit);
  file_row->addWidget(browse);
  file_layout->addLayout(file_row);
  auto* open = new QCheckBox("Open in Google Earth", file_box);
  open->setToolTip("Load the output file into Google Earth");
  open->setChecked(open_after);
  file_layout->addWidget(open);
  layout->addWidget(file_box);
  // A name of another kind becomes a .Kmz name when the edit is left.
  const auto fix_extension = [file_edit] {
    fs::path name(file_edit->text().toStdString());
    // replace_extension on an empty path would produce the bare name ".Kmz", so an empty edit
    // stays empty.
    if (name.empty()) return;
    // Only the part after the last dot is replaced: "site.kml" and "site" both become "site.Kmz",
    // and so does "site.v2".
    if (Upper_Extension(name.string()) != ".KMZ") file_edit->setText(QString::fromStdString(name.replace_extension(".Kmz").string()));
  };
  QObject::connect(file_edit, &QLineEdit::editingFinished, &dialog, fix_extension);
  QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
    const QString name = QFileDialog::getSaveFileName(&dialog, "Google Earth Export Options", file_edit->text(),
                                                      "Google Earth (*.kmz);;All Files (*.*)");
    if (name.isEmpty()) return;
    file_edit->setText(name);
    // setText from code doesn't emit editingFinished, so the picked name is corrected by a direct
    // call.
    fix_extension();
  });
  auto* lighting = new QGroupBox("Lighting", &dialog);
  auto* normals = new QCheckBox("&Include Shading", lighting);
  normals->setToolTip("Creates normals to provide a shaded effect.");
  normals->setChecked(options.Normals);
  (new QVBoxLayout(lighting))->addWidget(normals);
  layout->addWidget(lighting);
  auto* position = new QGroupBox("Vertical Position", &dialog);
  auto* position_layout = new QFormLayout(position);
  auto* auto_offset = new QCheckBox("Automatically offset diagram above ground surface.", position);
  auto_offset->setToolTip("This will uniformly shift the diagram upwards such that the lowest elevation within the "
                          "diagram corresponds to the ground surface.");
  auto_offset->setChecked(options.Auto_Offset);
  position_layout->addRow(auto_offset);
  auto* offset = new QDoubleSpinBox(position);
  // Decimals and range must be set before the value, as the spin box rounds and clamps what it is
  // given. With its defaults of two decimals and a minimum of 0, an offset of -12.345678 would
  // come in as 0.
  offset->setDecimals(9);
  offset->setRange(-1E9, 1E9);
  offset->setValue(options.Offset);
  offset->setToolTip("Offset in meters");
  position_layout->addRow("Offset (Meters):", offset);
  auto* exaggeration = new QDoubleSpinBox(position);
  exaggeration->setDecimals(2);
  exaggeration->setSingleStep(0.5);
  exaggeration->setRange(0, 100);
  exaggeration->setValue(options.ZScale);
  position_layout->addRow("Vertical Exaggeration:", exaggeration);
  auto* project_dims = new QRadioButton("Based on Project Dimensions", position);
  auto* scene_dims = new QRadioButton("Based on Scene Dimensions", position);
  (options.Use_Project_Dimensions ? project_dims : scene_dims)->setChecked(true);
  position_layout->addRow(project_dims);
  position_layout->addRow(scene_dims);
  layout->addWidget(position);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Repeated so that the returned name has the right extension whether or not the edit has
  // signalled the end of editing.
  fix_extension();
  open_after = open->isChecked();
  options.File_Name = file_edit->text().toStdString();
  options.Normals = normals->isChecked();
  options.Offset = offset->value();
  options.ZScale = exaggeration->value();
  options.Auto_Offset = auto_offset->isChecked();
  options.Use_Project_Dimensions = project_dims->isChecked();
  return true;
}

}  // namespace export_dialogs_detail

// The table is built on the first call and then shared. The reference lets a caller assign another
// function to an entry, which then holds for later callers too. The projection entry ignores its
// owner and returns the result of the command it runs.
TSceneExportDialogs& Scene_Export_Dialogs() {
  static TSceneExportDialogs dialogs{
      &export_dialogs_detail::dxf_dialog, &export_dialogs_detail::shape_dialog,
      &export_dialogs_detail::google_earth_dialog,
      [](QWidget*) { return ExecuteCommand(threed_coord_converter_command, nullptr, true); }};
  return dialogs;
}
