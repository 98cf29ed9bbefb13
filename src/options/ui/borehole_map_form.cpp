/*
 * Builds the dialog that edits the BOREHOLE_MAP settings: what is drawn and labelled at the
 * boreholes of a map, and how. The constructor creates the pages first, then ties their widgets to
 * setting keys through Bindings, then connects signals, since both later steps use the widget
 * pointers. Twelve tabs carry an include flag in Includes, at the same index as their sheet,
 * caption and key; a thirteenth page holds the label options. update_dialog derives which controls
 * are usable from the check boxes, and save_ocl_commands turns the section's keys into command
 * lines, guided by the same choices.
 */
#include "options/ui/borehole_map_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "graphics_tables/ui/color_button.h"
#include "options/layer_type.h"
#include "options/track_type.h"
#include "options/ui/layer_picker_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "options/ui/track_picker_form.h"
#include "plot2d/ui/plot_item_form.h"
#include "platform/text_lines.h"

namespace {

const char* const map_section = "BOREHOLE_MAP";

// Indexed by TInclude, in step with tab_captions and with Sheets and Includes. Index 3, for
// example, is INCLUDE_XY here and "Eastings/Northings" there. Moving an entry in one table alone
// would tie a tab to another tab's flag.
const char* const map_include_keys[] = {"INCLUDE_SYMBOLS",  "INCLUDE_TRACES",   "INCLUDE_ID",       "INCLUDE_XY",
                                    "INCLUDE_Z",        "INCLUDE_CE",       "INCLUDE_TD",       "INCLUDE_STRAT_DATA",
                                    "INCLUDE_H2O_DATA", "INCLUDE_TDATA",    "INCLUDE_OPTIONAL_FIELDS",
                                    "INCLUDE_BUBBLE_MAP"};
const char* const tab_captions[] = {"Symbols",           "Log Traces",    "Borehole IDs", "Eastings/Northings",
                                    "Elevations",        "Collar Elevations", "Total Depths", "Stratigraphy Data",
                                    "Aquifer Data",      "T-Data",        "Optional &Fields", "&Bubble Map"};
// The prefix/suffix keys of the plain label pages, in the order of Affixes.
const char* const affix_keys[] = {"ID", "X", "Y", "Z", "CE", "TD"};
// The index is the group number passed to quantity_grid, bind_quantities and the quantities lambda
// of save_ocl_commands: 0 for stratigraphy, 1 for the aquifer, 2 for T-data. It is also the first
// index of Quantities.
const char* const group_keys[] = {"STRAT", "H2O", "TDATA"};
// Key part and caption of the same quantity share an index, which is also the second index of
// Quantities, so both tables must keep the same order and length.
const char* const quantity_keys[] = {"TOP_DEPTH", "TOP_ELEVATION", "BASE_DEPTH", "BASE_ELEVATION", "THICKNESS"};
const char* const quantity_captions[] = {"Superface Depth", "Superface Elevation", "Subface Depth",
                                         "Subface Elevation", "Thickness"};
// Stems of three keys each: the stem with _FILTER is the switch, with _MIN and _MAX the limits.
// Entry 2 gives TDATA_G_FILTER, TDATA_G_MIN and TDATA_G_MAX, and belongs to the caption "G-Value".
const char* const filter_keys[] = {"TDATA_DEPTH", "TDATA_ELEVATION", "TDATA_G"};
const char* const filter_captions[] = {"Depth", "Elevation", "G-Value"};
const char* const bubble_warning = "To plot a Bubble Map you must select an Optional numeric field to plot.";

// Splits at the commas and passes each piece through Trim_Text. Empty pieces are kept: "A,B" gives
// two fields, "A," gives "A" and an empty one, and an empty text gives a single empty field rather
// than an empty list.
std::vector<std::string> comma_fields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // For "A," the comma is at 1, so start becomes 2, equal to the size. That round must still run,
  // as it adds the empty last field; substr accepts a start equal to the size. The loop ends
  // through the break, when no comma is left.
  while (start <= text.size()) {
    const std::size_t at = text.find(',', start);
    fields.push_back(Trim_Text(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return fields;
}

// Giving the page to the constructor installs the layout on it. The top alignment keeps the rows
// together and leaves spare height below them.
QVBoxLayout* page_layout(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setAlignment(Qt::AlignTop);
  return layout;
}

// A prefix and a suffix edit in a row.
std::pair<QLineEdit*, QLineEdit*> affix_row(QWidget* page, QGridLayout* grid, int row, const QString& caption) {
  grid->addWidget(new QLabel(caption, page), row, 0);
  auto* prefix = new QLineEdit(page);
  auto* suffix = new QLineEdit(page);
  grid->addWidget(prefix, row, 1);
  grid->addWidget(suffix, row, 2);
  return {prefix, suffix};
}

}  // namespace

// Signals are connected to clicked, which Qt emits for user clicks but not when code calls
// setChecked. Values put into the boxes by code therefore don't reach update_dialog by themselves,
// which is why it is called explicitly at the end.
TBoreholeMapForm::TBoreholeMapForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Borehole Symbol & Label Options"), QStringLiteral("BoreholeMapForm"), 0) {
  build_pages();
  Finish_Layout();
  bind_settings();
  connect(PC, &TPageControl::MouseDown, this, &TBoreholeMapForm::PC_Mouse_Down);
  for (const auto& group : Quantities)
    for (const TQuantity& quantity : group)
      connect(quantity.Include, &QCheckBox::clicked, this, &TBoreholeMapForm::update_dialog);
  for (QCheckBox* box : Filters) connect(box, &QCheckBox::clicked, this, &TBoreholeMapForm::update_dialog);
  // The list needs its element type spelled out, because it mixes QRadioButton and QCheckBox
  // pointers and no common type could be deduced. Both radio buttons are connected, since clicked
  // comes only from the one the user presses, not from the one that is released by it.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{All_Tdata, Single_Tdata, Leader_Lines,
                                                                          Enclosing_Rectangle, Opaque_Background})
    connect(button, &QAbstractButton::clicked, this, &TBoreholeMapForm::update_dialog);
  for (TLineSample* image : {Traces_Ltype_Image, Leader_Image, Perimeter_Image})
    image->OnChanged = [this] { update_dialog(); };
  connect(Strat_Unit, &QPushButton::clicked, this, &TBoreholeMapForm::Strat_UnitClick);
  connect(Aq_TrackBtn, &QPushButton::clicked, this, &TBoreholeMapForm::Aq_TrackBtnClick);
  connect(Tdata_Type, &QPushButton::clicked, this, &TBoreholeMapForm::Tdata_TypeClick);
  PC->SetActivePage(Sheets[Include_Symbols]);
  update_dialog();
}

// Defined here rather than inline because destroying the readers held by Strat, Aquifers and Tdata
// needs their complete types, which this file includes.
TBoreholeMapForm::~TBoreholeMapForm() = default;

// Creates the widgets and fills Sheets, Affixes, Quantities, Filters and Filter_Limits, without
// reading a setting. It must run exactly once and before bind_settings: Affixes is appended to,
// and its order is what the key names are matched against.
void TBoreholeMapForm::build_pages() {
  auto* layout = new QVBoxLayout(this);
  PC = new TPageControl(this);
  layout->addWidget(PC);
  // The sheet index doubles as the TInclude value, so the pages below can be reached as
  // Sheets[Include_Symbols] and so on. The 12 is repeated in PC_Mouse_Down and has to follow the
  // length of the caption table.
  for (int i = 0; i < 12; ++i) Sheets[i] = PC->Add_Sheet(QString::fromLatin1(tab_captions[i]), Check_Tab_Off_Image);
  // Added without the check image and kept out of Sheets, as these options apply to the labels in
  // general and have no include flag of their own.
  TTabSheet* label_options = PC->Add_Sheet(QStringLiteral("Label Options"));

  // Symbols.
  auto* symbols = new QGridLayout(Sheets[Include_Symbols]);
  Symbol_Size = new TOptionRealEdit(2, true, Sheets[Include_Symbols]);
  Symbol_Thickness = Make_Spin_Edit(Sheets[Include_Symbols], 1, 20);
  symbols->addWidget(new QLabel(QStringLiteral("Size:"), Sheets[Include_Symbols]), 0, 0);
  symbols->addWidget(Symbol_Size, 0, 1);
  symbols->addWidget(new QLabel(QStringLiteral("Thickness:"), Sheets[Include_Symbols]), 1, 0);
  symbols->addWidget(Symbol_Thickness, 1, 1);
  symbols->setRowStretch(2, 1);

  // Log traces.
  QWidget* traces = Sheets[Include_Traces];
  auto* traces_layout = page_layout(traces);
  auto* line_style = new QGroupBox(QStringLiteral("Line Style"), traces);
  Traces_Ltype_Image = new TLineSample(Trace_Ltype, line_style);
  (new QVBoxLayout(line_style))->addWidget(Traces_Ltype_Image);
  traces_layout->addWidget(line_style);
  Plot_TD_Symbol = new QCheckBox(QStringLiteral("Plot TD Symbol"), traces);
  TDSymbolSizeEd = new TOptionRealEdit(2, true, traces);
  TDSymbolThickEd = Make_Spin_Edit(traces, 1, 20);
  auto* td_row = new QHBoxLayout;
  td_row->addWidget(Plot_TD_Symbol);
  td_row->addWidget(TDSymbolSizeEd);
  td_row->addWidget(TDSymbolThickEd);
  traces_layout->addLayout(td_row);

  // Identifier, coordinates, elevations, depth.
  const std::pair<TInclude, std::vector<const char*>> affix_pages[] = {
      {Include_ID, {""}}, {Include_XY, {"X", "Y"}}, {Include_Z, {""}}, {Include_CE, {""}}, {Include_TD, {""}}};
  // Appends one prefix and suffix pair per row, which gives Affixes the order ID, X, Y, Z, CE, TD.
  // The XY page contributes two pairs, so the page number and the index in Affixes differ from
  // there on.
  for (const auto& [include, rows] : affix_pages) {
    QWidget* page = Sheets[include];
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Prefix"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Suffix"), page), 0, 2);
    int row = 1;
    for (const char* caption : rows) Affixes.push_back(affix_row(page, grid, row++, QString::fromLatin1(caption)));
    // Row 0 holds the headings and the edits start at row 1, so row is now the first free one: 3
    // on the XY page, 2 on the others. Stretching that empty row pushes the edits to the top.
    grid->setRowStretch(row, 1);
  }

  // Stratigraphy, aquifer and T-data quantities.
  auto quantity_grid = [this](QWidget* parent, int group) {
    // The grid is created without a parent, so the widgets get theirs explicitly and the caller
    // has to install the grid. The stratigraphy page adds it to its layout, while the other two
    // set it on their Annotation box.
    auto* grid = new QGridLayout;
    for (int q = 0; q < 5; ++q) {
      TQuantity& quantity = Quantities[group][q];
      quantity.Include = new QCheckBox(QString::fromLatin1(quantity_captions[q]), parent);
      quantity.Prefix = new QLineEdit(parent);
      quantity.Suffix = new QLineEdit(parent);
      grid->addWidget(quantity.Include, q, 0);
      grid->addWidget(quantity.Prefix, q, 1);
      grid->addWidget(quantity.Suffix, q, 2);
    }
    return grid;
  };
  QWidget* strat = Sheets[Include_Strat];
  auto* strat_layout = page_layout(strat);
  auto* unit_group = new QGroupBox(QStringLiteral("Stratigraphic Unit"), strat);
  Strat_Unit = new QPushButton(unit_group);
  (new QVBoxLayout(unit_group))->addWidget(Strat_Unit);
  strat_layout->addWidget(unit_group);
  strat_layout->addLayout(quantity_grid(strat, 0));

  QWidget* aquifer = Sheets[Include_H2O];
  auto* aquifer_layout = page_layout(aquifer);
  auto* aquifer_group = new QGroupBox(QStringLiteral("Aquifer"), aquifer);
  Aq_TrackBtn = new QPushButton(aquifer_group);
  (new QVBoxLayout(aquifer_group))->addWidget(Aq_TrackBtn);
  aquifer_layout->addWidget(aquifer_group);
  Include_H2O_Name = new QCheckBox(QStringLiteral("Include Aquifer Name"), aquifer);
  // In a Qt button text a single ampersand marks the shortcut letter, so a visible one has to be
  // doubled.
  Include_H2O_Dates = new QCheckBox(QStringLiteral("Include Date && Time Information"), aquifer);
  aquifer_layout->addWidget(Include_H2O_Name);
  aquifer_layout->addWidget(Include_H2O_Dates);
  auto* aquifer_annotation = new QGroupBox(QStringLiteral("Annotation"), aquifer);
  aquifer_annotation->setLayout(quantity_grid(aquifer_annotation, 1));
  aquifer_layout->addWidget(aquifer_annotation);

  QWidget* tdata = Sheets[Include_Tdata];
  auto* tdata_layout = page_layout(tdata);
  // Qt makes radio buttons with the same parent exclude each other, so this pair needs no button
  // group. Another radio button placed directly on this page would join the pair; the same holds
  // for the colour pair of the bubble page.
  All_Tdata = new QRadioButton(QStringLiteral("All T-Data Types"), tdata);
  Single_Tdata = new QRadioButton(QStringLiteral("Single Type of T-Data"), tdata);
  Tdata_Type = new QPushButton(tdata);
  auto* type_row = new QHBoxLayout;
  type_row->addWidget(All_Tdata);
  type_row->addWidget(Single_Tdata);
  type_row->addWidget(Tdata_Type);
  tdata_layout->addLayout(type_row);
  auto* filters = new QGroupBox(QStringLiteral("Filters"), tdata);
  auto* filter_grid = new QGridLayout(filters);
  filter_grid->addWidget(new QLabel(QStringLiteral("Minimum"), filters), 0, 1);
  filter_grid->addWidget(new QLabel(QStringLiteral("Maximum"), filters), 0, 2);
  for (int f = 0; f < 3; ++f) {
    Filters[f] = new QCheckBox(QString::fromLatin1(filter_captions[f]), filters);
    Filter_Limits[f] = {new TOptionRealEdit(6, false, filters), new TOptionRealEdit(6, false, filters)};
    filter_grid->addWidget(Filters[f], f + 1, 0);
    filter_grid->addWidget(Filter_Limits[f].first, f + 1, 1);
    filter_grid->addWidget(Filter_Limits[f].second, f + 1, 2);
  }
  tdata_layout->addWidget(filters);
  auto* tdata_annotation = new QGroupBox(QStringLiteral("Annotation"), tdata);
  tdata_annotation->setLayout(quantity_grid(tdata_annotation, 2));
  tdata_layout->addWidget(tdata_annotation);

  // Optional fields.
  QWidget* optionals = Sheets[Include_Optionals];
  auto* optionals_layout = page_layout(optionals);
  auto* fields = new QGroupBox(QStringLiteral("Fields"), optionals);
  OptionalFieldsclb = new QListWidget(fields);
  (new QVBoxLayout(fields))->addWidget(OptionalFieldsclb);
  optionals_layout->addWidget(fields);
  Include_Field_Name = new QCheckBox(QStringLiteral("Include Field Name"), optionals);
  Include_Prefix = new QCheckBox(QStringLiteral("Include Prefix"), optionals);
  Field_Prefix = new QLineEdit(optionals);
  Include_Postfix = new QCheckBox(QStringLiteral("Include Postfix"), optionals);
  Field_Postfix = new QLineEdit(optionals);
  auto* affixes = new QGridLayout;
  affixes->addWidget(Include_Field_Name, 0, 0);
  affixes->addWidget(Include_Prefix, 1, 0);
  affixes->addWidget(Field_Prefix, 1, 1);
  affixes->addWidget(Include_Postfix, 2, 0);
  affixes->addWidget(Field_Postfix, 2, 1);
  optionals_layout->addLayout(affixes);

  // Bubble map.
  QWidget* bubbles = Sheets[Include_Bubbles];
  auto* bubble_layout = page_layout(bubbles);
  auto* field_group = new QGroupBox(QStringLiteral("Field"), bubbles);
  Bubble_Field = new QComboBox(field_group);
  (new QVBoxLayout(field_group))->addWidget(Bubble_Field);
  bubble_layout->addWidget(field_group);
  auto* scaling = new QGroupBox(QStringLiteral("Scaling"), bubbles);
  auto* scaling_grid = new QGridLayout(scaling);
  Bubble_Min = new TOptionRealEdit(6, false, scaling);
  Bubble_Max = new TOptionRealEdit(6, false, scaling);
  scaling_grid->addWidget(new QLabel(QStringLiteral("Minimum:"), scaling), 0, 0);
  scaling_grid->addWidget(Bubble_Min, 0, 1);
  scaling_grid->addWidget(new QLabel(QStringLiteral("Maximum:"), scaling), 1, 0);
  scaling_grid->addWidget(Bubble_Max, 1, 1);
  bubble_layout->addWidget(scaling);
  Monochrome = new QRadioButton(QStringLiteral("Monochrome"), bubbles);
  Variable = new QRadioButton(QStringLiteral("Variable"), bubbles);
  Bubble_Color = new TovColorButton(bubbles);
  auto* colour_row = new QHBoxLayout;
  colour_row->addWidget(Monochrome);
  colour_row->addWidget(Bubble_Color);
  colour_row->addWidget(Variable);
  bubble_layout->addLayout(colour_row);

  // Label options.
  auto* labels = new QGridLayout(label_options);
  auto* decimals = new QGroupBox(QStringLiteral("Decimals"), label_options);
  Decimals = Make_Spin_Edit(decimals, 0, 12);
  (new QVBoxLayout(decimals))->addWidget(Decimals);
  labels->addWidget(decimals, 0, 0);
  auto* font = new QGroupBox(QStringLiteral("Font"), label_options);
  auto* font_grid = new QGridLayout(font);
  Font_Color = new TovColorButton(font);
  Font_Size = new TOptionRealEdit(2, true, font);
  font_grid->addWidget(new QLabel(QStringLiteral("Color:"), font), 0, 0);
  font_grid->addWidget(Font_Color, 0, 1);
  font_grid->addWidget(new QLabel(QStringLiteral("Size:"), font), 1, 0);
  font_grid->addWidget(Font_Size, 1, 1);
  labels->addWidget(font, 0, 1);
  Leader_Lines = new QCheckBox(QStringLiteral("Leader Lines"), label_options);
  Leader_Image = new TLineSample(Leader_Ltype, label_options);
  Enclosing_Rectangle = new QCheckBox(QStringLiteral("Enclosing Rectangle"), label_options);
  Perimeter_Image = new TLineSample(Perimeter_Ltype, label_options);
  Opaque_Background = new QCheckBox(QStringLiteral("Opaque Background"), label_options);
  Perimeter_Fill_Color = new TovColorButton(label_options);
  labels->addWidget(Leader_Lines, 1, 0);
  labels->addWidget(Leader_Image, 1, 1);
  labels->addWidget(Enclosing_Rectangle, 2, 0);
  labels->addWidget(Perimeter_Image, 2, 1);
  labels->addWidget(Opaque_Background, 3, 0);
  labels->addWidget(Perimeter_Fill_Color, 3, 1);
  labels->addWidget(new QLabel(QStringLiteral("Initial Offset Relative To Symbol:"), label_options), 4, 0);
  Title_Offset = new TOptionRealEdit(6, false, label_options);
  labels->addWidget(Title_Offset, 4, 1);
  Auto_Offset = new QCheckBox(QStringLiteral("Auto-Offset"), label_options);
  labels->addWidget(Auto_Offset, 5, 0);
  auto* missing = new QGroupBox(QStringLiteral("Missing Data"), label_options);
  auto* missing_layout = new QVBoxLayout(missing);
  // The Missing Data box is the parent here, so the two buttons exclude each other within it.
  ShowMissingData = new QRadioButton(QStringLiteral("Show as \"Undefined\""), missing);
  OmitMissingData = new QRadioButton(QStringLiteral("Omit Altogether"), missing);
  missing_layout->addWidget(ShowMissingData);
  missing_layout->addWidget(OmitMissingData);
  labels->addWidget(missing, 6, 0, 1, 2);
  labels->setRowStretch(7, 1);

  Combine_Layers = new QCheckBox(QStringLiteral("Combine all Symbols && Labels into 1 Layer"), this);
  layout->addWidget(Combine_Layers);
}

// Ties each widget to its key in the section, as a pair of load and store steps kept in Bindings.
// The readers for units and types are created on the way, and the field lists are filled before
// the binding that selects a bubble field in them.
void TBoreholeMapForm::bind_settings() {
  // The lambdas below take s by copy, because the load and store steps handed to Bindings.Custom
  // can run after this method has returned.
  const std::string s = map_section;
  auto include = [this, s](TInclude which) { Bindings.Check_Tab(Sheets[which], Includes[which], s, map_include_keys[which]); };
  include(Include_Symbols);
  Bindings.Real(Symbol_Size, s, "SYMBOL_SIZE");
  Bindings.Spin(Symbol_Thickness, s, "SYMBOL_THICKNESS");
  include(Include_Traces);
  Bind_Line_Type(Bindings, Trace_Ltype, s, "TRACE_LTYPE");
  Bindings.Check(Plot_TD_Symbol, s, "INCLUDE_TD_SYMBOL");
  Bindings.Real(TDSymbolSizeEd, s, "TD_SYMBOL_SIZE");
  Bindings.Spin(TDSymbolThickEd, s, "TD_SYMBOL_THICKNESS");
  const TInclude affix_includes[] = {Include_ID, Include_XY, Include_XY, Include_Z, Include_CE, Include_TD};
  for (int i = 0; i < 6; ++i) {
    // X and Y are entries 1 and 2 of Affixes but share the Eastings/Northings tab. Skipping entry
    // 2 keeps INCLUDE_XY from being bound twice, while the Y edits are still bound below.
    if (i != 2) include(affix_includes[i]);
    Bindings.Text(Affixes[i].first, s, std::string(affix_keys[i]) + "_PREFIX");
    Bindings.Text(Affixes[i].second, s, std::string(affix_keys[i]) + "_SUFFIX");
  }
  // Units and types by name; a name the project's table no longer has
  // shows its first type, stored only when the user presses OK.
  const bool project = dm && dm->Connected();
  // The button's caption is itself the edited value: loading writes it, the click handlers change
  // it and storing reads it back. The generic reader parameter lets the same code serve TLayerType
  // and TTrackType. Without a connected project the reader is null and the stored name is shown
  // unchecked.
  auto bind_type = [&](QPushButton* button, const char* key, auto* reader) {
    Bindings.Custom(
        [button, key, reader, s] {
          std::string name = GetVarString(s, key, "");
          // A negative number means that the table doesn't know the name. The reader then moves to
          // its first record; if the table is empty, Eof holds and the stored name stays as it is.
          if (reader && reader->GetNumber(name) < 0) {
            reader->First();
            if (!reader->Eof()) {
              // The two reader types name their records through different methods, so the choice
              // has to be made at compile time. With a plain if, both calls would have to compile
              // for either type.
              if constexpr (std::is_same_v<std::decay_t<decltype(*reader)>, TLayerType>)
                name = reader->LayerName();
              else
                name = reader->TrackName();
            }
          }
          button->setText(QString::fromStdString(name));
        },
        [button, key, s] { SetVarString(s, key, button->text().toStdString()); });
  };
  include(Include_Strat);
  // The reader has to exist before bind_type is called, because the load step captures the pointer
  // as it is at that moment. The aquifer and T-data readers follow the same order.
  if (project) Strat = std::make_unique<TLayerType>(lttStrat);
  bind_type(Strat_Unit, "STRAT_UNIT", Strat.get());
  // Builds the key stem from group and quantity. Group 1 with q 4 gives H2O_THICKNESS, hence
  // INCLUDE_H2O_THICKNESS, H2O_THICKNESS_PREFIX and H2O_THICKNESS_SUFFIX. save_ocl_commands
  // composes the same names and must be changed together with this.
  auto bind_quantities = [&](int group) {
    for (int q = 0; q < 5; ++q) {
      const std::string key = std::string(group_keys[group]) + "_" + quantity_keys[q];
      Bindings.Check(Quantities[group][q].Include, s, "INCLUDE_" + key);
      Bindings.Text(Quantities[group][q].Prefix, s, key + "_PREFIX");
      Bindings.Text(Quantities[group][q].Suffix, s, key + "_SUFFIX");
    }
  };
  bind_quantities(0);
  include(Include_H2O);
  if (project) Aquifers = std::make_unique<TLayerType>(lttAquifer);
  bind_type(Aq_TrackBtn, "AQ_TRACK", Aquifers.get());
  Bindings.Check(Include_H2O_Name, s, "INCLUDE_H2O_NAME");
  bind_quantities(1);
  Bindings.Check(Include_H2O_Dates, s, "INCLUDE_H2O_DATES");
  include(Include_Tdata);
  // One yes/no key serves both buttons. In the three pairs bound this way, the button that the key
  // is named after comes first.
  Bindings.Radio_Pair(All_Tdata, Single_Tdata, s, "DISPLAY_ALL_TDATA");
  if (project) Tdata = std::make_unique<TTrackType>(dttTData);
  bind_type(Tdata_Type, "TDATA_TYPE", Tdata.get());
  bind_quantities(2);
  for (int f = 0; f < 3; ++f) {
    const std::string key = filter_keys[f];
    Bindings.Check(Filters[f], s, key + "_FILTER");
    Bindings.Real(Filter_Limits[f].first, s, key + "_MIN");
    Bindings.Real(Filter_Limits[f].second, s, key + "_MAX");
  }
  Bindings.Spin(Decimals, s, "DECIMALS");
  Bindings.Color(Font_Color, s, "FONT_COLOR");
  Bindings.Real(Font_Size, s, "FONT_SIZE");
  Bindings.Check(Leader_Lines, s, "PLOT_LEADERS");
  Bind_Line_Type(Bindings, Leader_Ltype, s, "LEADER_LTYPE");
  Bindings.Check(Enclosing_Rectangle, s, "INCLUDE_PERIMETER");
  Bind_Line_Type(Bindings, Perimeter_Ltype, s, "PERIMETER_LTYPE");
  Bindings.Check(Opaque_Background, s, "OPAQUE_PERIMETER");
  Bindings.Color(Perimeter_Fill_Color, s, "PERIMETER_FILL_COLOR");
  Bindings.Real(Title_Offset, s, "TITLE_OFFSET");
  Bindings.Check(Auto_Offset, s, "AUTO_OFFSET");
  Bindings.Radio_Pair(ShowMissingData, OmitMissingData, s, "SHOW_MISSING_DATA");
  Bindings.Check(Combine_Layers, s, "COMBINE_LAYERS");
  include(Include_Optionals);
  std::vector<std::string> fields, typed;
  // Without a connected project or a dictionary both lists stay empty, and so do the check list
  // and the bubble combo box.
  if (project && dmDict) {
    dmDict->ListLocationFields(&fields, false);
    dmDict->ListLocationFieldsWType(&typed, false);
  }
  std::vector<std::pair<std::string, std::string>> field_types;
  // An entry has the form name=type and is split at its first equals sign: "DEPTH=Float" becomes
  // DEPTH and Float. An entry without the sign is dropped.
  for (const std::string& entry : typed) {
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos) field_types.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
  }
  Load_Optional_Fields(fields, field_types);
  // The load step is empty because Load_Optional_Fields has already set the check marks from the
  // stored text. Storing joins the checked names in list order, so checking A and C gives "A,C"
  // and checking none gives an empty text. A stored name that the list doesn't show is not carried
  // over.
  Bindings.Custom([] {}, [this, s] {
    std::string text;
    for (int i = 0; i < OptionalFieldsclb->count(); ++i)
      if (OptionalFieldsclb->item(i)->checkState() == Qt::Checked)
        text += (text.empty() ? "" : ",") + OptionalFieldsclb->item(i)->text().toStdString();
    SetVarString(s, "OPTIONAL_FIELDS", text);
  });
  Bindings.Check(Include_Field_Name, s, "INCLUDE_FIELD_NAME");
  Bindings.Check(Include_Prefix, s, "INCLUDE_FIELD_PREFIX");
  Bindings.Text(Field_Prefix, s, "FIELD_PREFIX");
  Bindings.Check(Include_Postfix, s, "INCLUDE_FIELD_POSTFIX");
  Bindings.Text(Field_Postfix, s, "FIELD_POSTFIX");
  // The bubble map needs a numeric field: without one it is stored off,
  // and the user is told why.
  Bindings.Custom(
      [this, s] {
        // The other eleven flags go through Check_Tab. This one has its own load and store steps
        // so that the store step can refuse the flag.
        Includes[Include_Bubbles] = GetVarBool(s, "INCLUDE_BUBBLE_MAP", false);
        Set_Check_Tab_Image(Sheets[Include_Bubbles], Includes[Include_Bubbles]);
      },
      [this, s] {
        bool on = Includes[Include_Bubbles];
        // The text is empty when the combo box has no entries or when nothing is selected, as
        // after a stored field name was not found.
        if (on && Bubble_Field->currentText().isEmpty()) {
          ShowMessage(bubble_warning);
          on = false;
        }
        SetVarBool(s, "INCLUDE_BUBBLE_MAP", on);
      });
  Bindings.Custom(
      [this, s] { Bubble_Field->setCurrentIndex(Bubble_Field->findText(QString::fromStdString(GetVarString(s, "BUBBLE_FIELD", "")))); },
      [this, s] { SetVarString(s, "BUBBLE_FIELD", Bubble_Field->currentText().toStdString()); });
  Bindings.Real(Bubble_Min, s, "BUBBLE_MIN");
  Bindings.Real(Bubble_Max, s, "BUBBLE_MAX");
  Bindings.Radio_Pair(Monochrome, Variable, s, "BUBBLE_MONOCHROME");
  Bindings.Color(Bubble_Color, s, "BUBBLE_MONOCHROME_COLOR");
}

// Fills the check list first and the bubble combo box second, since the combo box accepts only
// names that the check list already shows. Both are cleared beforehand, so a repeated call
// replaces the entries instead of doubling them.
void TBoreholeMapForm::Load_Optional_Fields(const std::vector<std::string>& fields,
                                            const std::vector<std::pair<std::string, std::string>>& field_types) {
  const std::vector<std::string> chosen = comma_fields(GetVarString(map_section, "OPTIONAL_FIELDS", ""));
  OptionalFieldsclb->clear();
  for (const std::string& field : fields) {
    // Leaving this field out of the check list also keeps it out of the bubble combo box, through
    // the lookup in the second loop.
    if (Texts_Equal(field, "enabled", false)) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(field), OptionalFieldsclb);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The comparison with the stored names is exact, including upper and lower case.
    item->setCheckState(std::find(chosen.begin(), chosen.end(), field) != chosen.end() ? Qt::Checked : Qt::Unchecked);
  }
  Bubble_Field->clear();
  for (const auto& [field, type] : field_types) {
    // Bubbles are scaled between two numbers, so only numeric types qualify: a Float or Integer
    // field passes, a text field is skipped.
    if (!Texts_Equal(type, "Float", false) && !Texts_Equal(type, "Integer", false)) continue;
    if (OptionalFieldsclb->findItems(QString::fromStdString(field), Qt::MatchExactly).isEmpty()) continue;
    Bubble_Field->addItem(QString::fromStdString(field));
  }
  // Adding the first entry makes Qt select it, so the selection must be set afterwards. If the
  // stored name is missing, findText returns -1, which clears the selection rather than leaving
  // the first field chosen by accident.
  Bubble_Field->setCurrentIndex(
      Bubble_Field->findText(QString::fromStdString(GetVarString(map_section, "BUBBLE_FIELD", ""))));
}

// The states are derived again on each showing, since values set by code emit no clicked signal.
// The dialog also returns to the Symbols page, whichever page was open before.
void TBoreholeMapForm::showEvent(QShowEvent* event) {
  TOptionDialog::showEvent(event);
  update_dialog();
  PC->SetActivePage(Sheets[Include_Symbols]);
}

void TBoreholeMapForm::After_Store() {
  Strat.reset();
  Aquifers.reset();
  Tdata.reset();
}

// Derives the state of the dependent controls from the check boxes and radio buttons alone and
// changes no setting, so it can be called at any time after build_pages, in any order with other
// changes.
void TBoreholeMapForm::update_dialog() {
  for (const auto& group : Quantities)
    for (const TQuantity& quantity : group) {
      quantity.Prefix->setEnabled(quantity.Include->isChecked());
      quantity.Suffix->setEnabled(quantity.Include->isChecked());
    }
  Tdata_Type->setEnabled(Single_Tdata->isChecked());
  for (int f = 0; f < 3; ++f) {
    Filter_Limits[f].first->setEnabled(Filters[f]->isChecked());
    Filter_Limits[f].second->setEnabled(Filters[f]->isChecked());
  }
  Leader_Image->setVisible(Leader_Lines->isChecked());
  Perimeter_Image->setVisible(Enclosing_Rectangle->isChecked());
  // Disabling the box doesn't uncheck it, so the choice is still there when the rectangle is
  // switched on again. The fill colour button follows the check mark of this box.
  Opaque_Background->setEnabled(Enclosing_Rectangle->isChecked());
  Perimeter_Fill_Color->setVisible(Opaque_Background->isChecked());
  for (TLineSample* image : {Traces_Ltype_Image, Leader_Image, Perimeter_Image}) image->Redraw();
}

// Offers the click position to each of the twelve tabs that have a flag. The Label Options page
// isn't tested, as it has nothing to switch.
void TBoreholeMapForm::PC_Mouse_Down(int x, int y) {
  for (int i = 0; i < 12; ++i) Toggle_Check_Tab(x, y, Includes[i], Sheets[i]);
}

// The picker works on a copy of the caption, so the button, and with it the value to be stored,
// changes only when a pick is confirmed.
void TBoreholeMapForm::Strat_UnitClick() {
  std::string name = Strat_Unit->text().toStdString();
  if (Pick_Unit_Name(name, lttStrat, Strat.get())) Strat_Unit->setText(QString::fromStdString(name));
}

void TBoreholeMapForm::Aq_TrackBtnClick() {
  std::string name = Aq_TrackBtn->text().toStdString();
  if (Pick_Unit_Name(name, lttAquifer, Aquifers.get())) Aq_TrackBtn->setText(QString::fromStdString(name));
}

void TBoreholeMapForm::Tdata_TypeClick() {
  // The picker wants the current type as a number. Without a reader there is nothing to look the
  // name up in, and -1 stands for no known type, in line with the negative result tested in
  // bind_settings.
  std::int32_t id = Tdata ? Tdata->GetNumber(Tdata_Type->text().toStdString()) : -1;
  std::string name;
  if (Pick_Track_Type(Tdata_Type->text().toStdString(), dttTData, id, name) == QDialog::Rejected) return;
  // An accepted pick without a name leaves the present type in place.
  if (!name.empty()) Tdata_Type->setText(QString::fromStdString(name));
}

// Only key names are handed to the line writer, so the values come from the stored section, while
// the conditions are read from the widgets and Includes. The two agree once the dialog's values
// have been stored.
void TBoreholeMapForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, map_section, include_all);
  // The blocks guarded by this test would never reach the line writer when skipped, so include_all
  // has to be honoured here. Conditions passed as an argument don't repeat it, because the writer
  // received include_all when it was constructed.
  auto on = [this, include_all](TInclude which) { return include_all || Includes[which]; };
  // The include key is written whatever its value, so that a page that is off is stated as off.
  // The keys that matter only while it is on follow under a condition; the same pattern holds down
  // to the T-data page.
  line("INCLUDE_SYMBOLS");
  line.Keys({"SYMBOL_SIZE", "SYMBOL_THICKNESS"}, Includes[Include_Symbols]);
  line("INCLUDE_TRACES");
  if (on(Include_Traces)) {
    line.Keys({"TRACE_LTYPE", "INCLUDE_TD_SYMBOL"});
    // A nested condition: the size and thickness count only if the traces are included and the TD
    // symbol is plotted as well.
    line.Keys({"TD_SYMBOL_SIZE", "TD_SYMBOL_THICKNESS"}, Plot_TD_Symbol->isChecked());
  }
  line("INCLUDE_ID");
  line.Keys({"ID_PREFIX", "ID_SUFFIX"}, Includes[Include_ID]);
  line("INCLUDE_XY");
  line.Keys({"X_PREFIX", "X_SUFFIX", "Y_PREFIX", "Y_SUFFIX"}, Includes[Include_XY]);
  line("INCLUDE_Z");
  line.Keys({"Z_PREFIX", "Z_SUFFIX"}, Includes[Include_Z]);
  line("INCLUDE_CE");
  line.Keys({"CE_PREFIX", "CE_SUFFIX"}, Includes[Include_CE]);
  line("INCLUDE_TD");
  line.Keys({"TD_PREFIX", "TD_SUFFIX"}, Includes[Include_TD]);
  auto quantities = [&](int group) {
    for (int q = 0; q < 5; ++q) {
      const std::string key = std::string(group_keys[group]) + "_" + quantity_keys[q];
      line("INCLUDE_" + key);
      line(key + "_PREFIX", Quantities[group][q].Include->isChecked());
      line(key + "_SUFFIX", Quantities[group][q].Include->isChecked());
    }
  };
  line("INCLUDE_STRAT_DATA");
  if (on(Include_Strat)) {
    line("STRAT_UNIT");
    quantities(0);
  }
  line("INCLUDE_H2O_DATA");
  if (on(Include_H2O)) {
    line("INCLUDE_H2O_NAME");
    quantities(1);
    line("INCLUDE_H2O_DATES");
  }
  line("INCLUDE_TDATA");
  if (on(Include_Tdata)) {
    line("DISPLAY_ALL_TDATA");
    // With all types displayed, the single type has no effect, so its name depends on the radio
    // button.
    line("TDATA_TYPE", Single_Tdata->isChecked());
    for (int f = 0; f < 3; ++f) {
      const std::string key = filter_keys[f];
      line(key + "_FILTER");
      line(key + "_MIN", Filters[f]->isChecked());
      line(key + "_MAX", Filters[f]->isChecked());
    }
    quantities(2);
  }
  line.Keys({"DECIMALS", "FONT_COLOR", "FONT_SIZE", "TITLE_OFFSET", "AUTO_OFFSET", "PLOT_LEADERS"});
  line("LEADER_LTYPE", Leader_Lines->isChecked());
  line("INCLUDE_PERIMETER");
  line("PERIMETER_LTYPE", Enclosing_Rectangle->isChecked());
  line("OPAQUE_PERIMETER");
  line("PERIMETER_FILL_COLOR", Opaque_Background->isChecked());
  line.Keys({"SHOW_MISSING_DATA", "COMBINE_LAYERS"});
  // Here the include key sits inside the test, as it does for the bubble map below. A page that is
  // off therefore adds no line at all unless include_all is set.
  if (on(Include_Optionals)) {
    line.Keys({"INCLUDE_OPTIONAL_FIELDS", "OPTIONAL_FIELDS", "INCLUDE_FIELD_NAME"});
    line.Keys({"INCLUDE_FIELD_PREFIX", "FIELD_PREFIX"}, Include_Prefix->isChecked());
    line.Keys({"INCLUDE_FIELD_POSTFIX", "FIELD_POSTFIX"}, Include_Postfix->isChecked());
  }
  if (on(Include_Bubbles)) {
    line.Keys({"INCLUDE_BUBBLE_MAP", "BUBBLE_FIELD", "BUBBLE_MIN", "BUBBLE_MAX", "BUBBLE_MONOCHROME"});
    // The single colour applies only to monochrome bubbles; the variable setting doesn't use it.
    line("BUBBLE_MONOCHROME_COLOR", Monochrome->isChecked());
  }
}

// Registers a factory under the command name, so no dialog is built until one is requested. A
// dialog that will be shown gets the active window as its owner; one created without being shown
// gets none.
void Install_Borehole_Map_Options_Dialog() {
  Register_Option_Dialog<TBoreholeMapForm>("BOREHOLE_MAP_OPTIONS", [](const TSpecialFormRequest&, bool shown) {
    return std::make_unique<TBoreholeMapForm>(shown ? QApplication::activeWindow() : nullptr);
  });
}
