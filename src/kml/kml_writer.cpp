/*
 * Builds a KML document as text in memory and turns it into a saved .kml file and a .kmz package.
 * The constructor picks unused output names and opens the root element and a top folder; the
 * element writers then append lines through say, in call order, with no check of nesting. Finalize
 * closes the document, copies linked attachments beside it, packs everything listed in
 * GatorFileList and may launch the result. say also counts the visible features, and that count
 * decides whether Finalize writes anything. Attachments are linked by the name Kml_Entry_Name
 * gives them, and the packing code uses the same function, so link and entry agree.
 */
#include "kml/kml_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/text_utilities.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/raster_functions.h"
#include "platform/zip_archive.h"

namespace {

namespace fs = std::filesystem;

// The constant exists so that its initializer runs during static initialization and registers the
// slots. The address of Kml_Services is passed, not its result, so this code does not itself
// construct the services object.
const bool kml_slots_registered = [] {
  Register_Member_Slot("Kml_Services.Confirm_Kmz_Saved", false, &Kml_Services, &TKmlServices::Confirm_Kmz_Saved);
  Register_Member_Slot("Kml_Services.Clipboard_Text", true, &Kml_Services, &TKmlServices::Clipboard_Text);
  Register_Member_Slot("Kml_Services.Render_Text_Png", true, &Kml_Services, &TKmlServices::Render_Text_Png);
  return true;
}();

// A writer fed by a drawing has no datasheet; the row tool still needs one
// to stand on, so it gets an empty sheet that nobody sees.
TSuperGrid& kml_writer_sheet(TSuperGrid* given, std::unique_ptr<TSuperGrid>& own) {
  // The sheet made here belongs to own, so own must already be constructed and must outlive the
  // returned reference. The writer passes a member of its first base class, which is built before
  // the row tool and destroyed after it.
  if (given) return *given;
  own = std::make_unique<TSuperGrid>(Generic_Personality);
  return *own;
}

std::string kml_project_folder() {
  // With no project folder set, output goes to the current working directory.
  std::string folder = Current_Project_Folder();
  if (folder.empty()) folder = fs::current_path().string();
  return folder;
}

// Pads on the left and never cuts: 7 with 3 digits gives "007", while 1234 with 3 digits stays
// "1234".
std::string kml_padded(std::int64_t value, std::size_t digits) {
  std::string text = std::to_string(value);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

// The error_code overload does not report file system errors by throwing; a path that cannot be
// examined counts as not existing.
bool kml_exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

TKmlServices& Kml_Services() {
  static TKmlServices services;
  return services;
}

std::string Kml_Escape(const std::string& text) { return Markup_Text(text); }

std::string Kml_Real(double value) {
  // The shortest plain decimal that reads back as the value: KML readers
  // (and the HTML of balloons, whose font size is one) take decimals, not
  // exponents. What no reader could take back is written as 0.
  if (!std::isfinite(value) || value == 0) return "0";
  // Written out in fixed form, the shortest digits of the largest double take 309 places and those
  // of the tiniest values fewer than 330 characters, so the buffer is large enough and the error
  // code needs no test. to_chars ignores the locale, so the decimal sign stays a point, and it
  // adds no terminating zero, hence the end pointer in the next statement. Negative zero was
  // already caught above and comes out as "0".
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

kml_writer_object::kml_writer_object(TOvCommandType user_op_type, TSuperGrid* user_datagrid,
                                     const std::string& main_group_title)
    : TDataGator(user_op_type, false, kml_writer_sheet(user_datagrid, Own_Sheet)) {
  main_group_name = main_group_title;
  const fs::path folder = kml_project_folder();
  // The first number for which neither the package nor its document exists,
  // so that no earlier output is overwritten.
  for (std::int64_t n = 0;; ++n) {
    // Gives Globrix_000, Globrix_001 and so on; after 999 the number simply grows to four digits.
    const std::string stem = "Globrix_" + kml_padded(n, 3);
    if (kml_exists(folder / (stem + ".kmz")) || kml_exists(folder / (stem + ".kml"))) continue;
    // The three paths share one stem, and none of them is created here. The addenda folder appears
    // on disk when the first file needs it.
    kmz_file_name = (folder / (stem + ".kmz")).string();
    addenda_folder = (folder / (stem + ".Addenda")).string();
    kml_file_name = (folder / (stem + ".kml")).string();
    break;
  }
  // Marks the document as open; Finalize uses it to decide whether there is text to close and
  // save.
  DestIsOpen = true;
  // These two lines together form one opening tag, so nothing may be written between them.
  say("<kml xmlns=\"http://www.opengis.net/kml/2.2\"");
  say("xmlns:gx=\"http://www.google.com/kml/ext/2.2\">");
  start_folder(main_group_name);
  // The document is listed before it exists: Finalize writes it first.
  GatorFileList.push_back(kml_file_name);
}

kml_writer_object::~kml_writer_object() = default;

// Appends one line and counts it as a feature when it begins with one of the listed tags. The
// match is on the start of the string, so "<Placemark id=..." counts, but a tag after leading
// blanks or after other text in the same call does not. A feature written that way would leave the
// count at zero and Finalize could refuse the document.
void kml_writer_object::say(const std::string& st) {
  for (const char* feature : {"<Placemark", "<GroundOverlay", "<ScreenOverlay", "<gx:FlyTo"})
    if (st.compare(0, std::char_traits<char>::length(feature), feature) == 0) ++m_features;
  m_text += st;
  m_text += "\r\n";
}

// Returns a clause that Finalize sets in the middle of its message, which is why it starts in
// lower case and has no full stop. The tests go from the general cause to the particular one: no
// usable sheet, no usable rows, then rows that yielded nothing.
std::string kml_writer_object::nothing_drawn_reason() const {
  if (GatorGrid.ColCount() <= 2) return "there is no datasheet of rows to draw from";
  std::int64_t rows = 0;
  for (std::int32_t row = GatorGrid.First_Data_Row(); row < GatorGrid.RowCount(); ++row)
    if (GatorGrid.RowEnabled(row) && !GatorGrid.Row_Is_Blank(row)) ++rows;
  if (rows == 0) return "the datasheet has no enabled rows of data";
  return "none of the datasheet's " + Integer_To_Grouped_Text(rows) +
         " enabled rows of data gave anything to draw (rows that could not be read are listed above)";
}

std::string Kml_Entry_Name(const std::string& path) {
  // Both kinds of slash are accepted: "maps\a/b.png" gives "b.png". A path without a separator is
  // taken whole.
  const std::size_t cut = path.find_last_of("/\\");
  return platform::Linkable_Entry_Name(cut == std::string::npos ? path : path.substr(cut + 1));
}

// file_name goes in as a label and comes out as a path: "Lot 4/B" with ".png" becomes "F_Lot
// 4_B.png" in the addenda folder. The file is not added to GatorFileList here, so the caller has
// to attach it if the package is to hold it. If the folder cannot be made the label is left
// unchanged; if the save fails it has already been replaced by the path.
bool kml_writer_object::addenda_name(std::string& file_name, const std::string& extension) {
  std::error_code ec;
  if (!fs::is_directory(addenda_folder, ec)) {
    fs::create_directories(addenda_folder, ec);
    if (ec || !fs::is_directory(addenda_folder)) {
      Zardoz_Error("Unable to create folder: " + addenda_folder);
      return false;
    }
  }
  // Replacing slashes and colons keeps the label a single file name inside the folder. The
  // extension is appended afterwards, so its dot survives.
  for (char& c : file_name)
    if (c == '"' || c == ',' || c == '.' || c == '/' || c == ':' || c == '\\' || c == '|') c = '_';
  file_name = (fs::path(addenda_folder) / ("F_" + file_name + extension)).string();
  try {
    // Saving an empty file shows that the path can be written before the caller produces any
    // content for it.
    Save_File_Safely(file_name, "");
  } catch (const std::exception& error) {
    Zardoz_Error("Unable to save addenda file: " + file_name + "\r\n" + error.what());
    return false;
  }
  return true;
}

// Keeps the order of GatorFileList, so the document, which the constructor lists first, is also
// the first entry. Of several files with one entry name the first wins and the others are logged.
std::vector<platform::TZipSource> kml_writer_object::package_sources() const {
  std::vector<platform::TZipSource> sources;
  for (const std::string& path : GatorFileList) {
    const std::string entry = Kml_Entry_Name(path);
    bool taken = false;
    for (const platform::TZipSource& source : sources) taken = taken || source.Entry_Name == entry;
    // Entries are stored by bare name; a second file of the same name
    // would be a second entry of that name, which readers refuse.
    if (taken) {
      Zardoz_Log_Line("\"" + path + "\" is not packed: the package already holds a file named \"" + entry + "\".");
      continue;
    }
    sources.push_back({entry, path});
  }
  return sources;
}

// The package's document names the files it links by their entries, which
// a document outside the package cannot find: pictures drawn in the
// temporary folder and gone after the command, symbols of the raster
// symbol folder. The document written beside the package names copies of
// them in the addenda folder instead, so that it shows what the package
// shows. Returns that document.
std::string kml_writer_object::loose_document(const std::vector<platform::TZipSource>& sources) const {
  std::string loose = m_text;
  const fs::path addenda(addenda_folder);
  for (const platform::TZipSource& source : sources) {
    // The document is in the list as well, but it is not an attachment of itself.
    if (source.File_Name == kml_file_name) continue;
    // The link must be spelled exactly as set_href writes it, escaping included, or the search
    // below would miss it.
    const std::string link = "<href>" + Kml_Escape(source.Entry_Name) + "</href>";
    // An attachment that the text does not link in this form needs no copy.
    if (loose.find(link) == std::string::npos) continue;
    const fs::path copy = addenda / source.Entry_Name;
    std::error_code ec;
    // A file made through addenda_name already lies at the target, and copying it onto itself
    // would fail. When the target does not exist yet, the comparison gives false and the copy goes
    // ahead.
    if (!fs::equivalent(source.File_Name, copy, ec)) {
      // An error here is not tested separately: copy_file sets ec anew and fails itself if the
      // folder is missing.
      fs::create_directories(addenda, ec);
      fs::copy_file(source.File_Name, copy, fs::copy_options::overwrite_existing, ec);
      // A failed copy leaves this link as it was and the loop goes on with the next attachment.
      if (ec) {
        Zardoz_Log_Line("\"" + source.File_Name + "\" could not be copied beside the document: " + ec.message() + ".");
        continue;
      }
    }
    // The path is relative because the addenda folder and the .kml lie in the same folder: entry
    // "F_a.png" becomes "Globrix_000.Addenda/F_a.png".
    const std::string relative =
        "<href>" + Kml_Escape(addenda.filename().string() + "/" + source.Entry_Name) + "</href>";
    for (std::size_t at = loose.find(link); at != std::string::npos; at = loose.find(link, at + relative.size()))
      loose.replace(at, link.size(), relative);
  }
  return loose;
}

void kml_writer_object::Finalize() {
  // Remembered before the flag is cleared. If the document was already closed, for instance by
  // Abort, the feature test and the saving of the document below are both skipped.
  const bool writing = DestIsOpen;
  if (DestIsOpen) {
    say("</Folder>");
    say("</kml>");
    DestIsOpen = false;
  }
  if (GatorFileList.empty()) {
    Zardoz_Error("Nothing to plot.");
  } else if (writing && m_features == 0) {
    // An empty package would open in Google Earth as if the tool had
    // worked; it is neither written nor launched.
    Zardoz_Error("Nothing was drawn for Google Earth: " + nothing_drawn_reason() + "; no KML or KMZ file was written.");
  } else {
    std::vector<platform::TZipSource> sources = package_sources();
    // The package's own document (linking its entries by name) is packed
    // from a file of its own; the loose document links what it can find.
    // Both are written here in one fragment each: an I/O failure ends the
    // command before any package exists.
    std::string package_document;
    if (writing) {
      const std::string loose = loose_document(sources);
      Save_File_Safely(kml_file_name, loose);
      // If no link was rewritten, both versions are the same text and the saved .kml is packed
      // directly. Otherwise the package needs the original text from a temporary file.
      if (loose != m_text) {
        package_document = Make_Temp_File_Name("KML");
        Save_File_Safely(package_document, m_text);
        // Only the file to read from changes. The entry name was fixed earlier, so the package
        // still shows the document under its own name and not the temporary one.
        for (platform::TZipSource& source : sources)
          if (source.File_Name == kml_file_name) source.File_Name = package_document;
      }
    }
    // The exception is caught so that the temporary document is still removed and the row tool
    // still ended below.
    try {
      platform::Write_Zip(kmz_file_name, sources, "", {});
    } catch (const std::exception& error) {
      Zardoz_Error(std::string(error.what()) + " - unable to create the zip file.");
    }
    if (!package_document.empty()) {
      std::error_code ignored;
      fs::remove(package_document, ignored);
    }
    std::error_code ec;
    // Success is judged by the file being there, not by the call having returned.
    if (fs::is_regular_file(kmz_file_name, ec)) {
      m_package_written = true;
      bool launch = Launch.Launch_Google_Earth;
      const bool batch = DNA && DNA->Batch_Mode();
      // The notifier lets the user change both options before it answers.
      if (!batch && Launch.Confirm_Autolaunch && Kml_Services().Confirm_Kmz_Saved)
        launch = Kml_Services().Confirm_Kmz_Saved(kmz_file_name);
      if (launch) {
        Zardoz_Show_Line("Launching Google Earth ...");
        Shell_Open(kmz_file_name);
        Zardoz_Close();
      }
    } else {
      Zardoz_Error("Unable to create KMZ file: " + kmz_file_name);
    }
  }
  TDataGator::Finalize();
}

// Clearing the flag first means a later Finalize would not close or save the text collected so
// far.
void kml_writer_object::Abort() {
  DestIsOpen = false;
  TDataGator::Abort();
}

// The caller must match each call with close_folder. The top folder is the exception: the
// constructor opens it and Finalize closes it.
void kml_writer_object::start_folder(const std::string& folder_name) {
  say("<Folder>");
  set_name(folder_name);
}

void kml_writer_object::close_folder() { say("</Folder>"); }

void kml_writer_object::set_name(const std::string& name) { say("<name>" + Kml_Escape(name) + "</name>"); }

void kml_writer_object::set_description(const std::string& description) {
  if (description.empty()) return;
  // The description is markup of its own; only an end of the section inside
  // it is split across two sections, so that the text comes out whole.
  std::string text = description;
  // For example "a]]>b" becomes the two sections "a]]" and ">b", which a reader joins again. The
  // replacement is 15 characters long, and the search resumes behind it because it contains "]]>"
  // itself and would otherwise be found again without end.
  for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", at + 15))
    text.replace(at, 3, "]]]]><![CDATA[>");
  say("<description>");
  say("<![CDATA[<table width=\"300\"><tr><td>" + text + "</td></tr></table>]]>");
  say("</description>");
}

// set_description passes its text through as markup, so plain text has to be escaped here, when it
// is added, while the line break stays a tag.
void kml_writer_object::add_to_description(std::string& description, const std::string& st) const {
  description += Kml_Escape(st) + "<br/>";
}

// The URL is written without escaping, unlike names and links, so it must already be valid XML
// text.
void kml_writer_object::set_style_url(const std::string& style_url) { say("<styleUrl>" + style_url + "</styleUrl>"); }

void kml_writer_object::set_color(TColor color, std::int32_t opacity) {
  // An opacity beyond 0 to 100 % would give an alpha of more than two digits.
  say("<color>" + Color_To_KML_Hex(color, std::clamp(opacity, 0, 100)) + "</color>");
}

void kml_writer_object::set_scale(double scale) { say("<scale>" + Kml_Real(scale) + "</scale>"); }

void kml_writer_object::set_heading(double heading) { say("<heading>" + Kml_Real(heading) + "</heading>"); }

void kml_writer_object::set_altitude(double altitude) { say("<altitude>" + Kml_Real(altitude) + "</altitude>"); }

// An unknown code writes no element, and KML then applies its default, clampToGround.
void kml_writer_object::set_altitude_mode(std::int32_t altitude_mode) {
  switch (altitude_mode) {
    case Kml_Clamp_To_Ground: say("<altitudeMode>clampToGround</altitudeMode>"); break;
    case Kml_Relative_To_Ground: say("<altitudeMode>relativeToGround</altitudeMode>"); break;
    case Kml_Absolute: say("<altitudeMode>absolute</altitudeMode>"); break;
    default: break;
  }
}

void kml_writer_object::set_extrude(bool extrude) { say(extrude ? "<extrude>1</extrude>" : "<extrude>0</extrude>"); }

void kml_writer_object::set_tessellate(bool tessellate) {
  say(tessellate ? "<tessellate>1</tessellate>" : "<tessellate>0</tessellate>");
}

void kml_writer_object::set_href(const std::string& href) { say("<href>" + Kml_Escape(href) + "</href>"); }

void kml_writer_object::set_icon(const std::string& st) {
  if (st.empty()) {
    say("<Icon></Icon>");
    return;
  }
  say("<Icon>");
  set_href(st);
  say("</Icon>");
}

// KML wants longitude before latitude, with no blanks inside the triple, since white space
// separates one point from the next.
void kml_writer_object::set_coordinate(double longitude, double latitude, double altitude) {
  say("<coordinates>" + Kml_Real(longitude) + "," + Kml_Real(latitude) + "," + Kml_Real(altitude) + "</coordinates>");
}

// Each point goes on its own line, and the line end serves as the separator. Closing repeats the
// first point, so a triangle given as three points is written as four; a set that already ends on
// its first point gets that point once more. An empty set has no first point and gives an empty
// element.
void kml_writer_object::set_coordinates(const TKmlPoints& Particles, bool close_polygon) {
  say("<coordinates>");
  for (const xyz_type& p : Particles) say(Kml_Real(p.X) + "," + Kml_Real(p.Y) + "," + Kml_Real(p.Z));
  if (close_polygon && !Particles.empty()) {
    const xyz_type& p = Particles.front();
    say(Kml_Real(p.X) + "," + Kml_Real(p.Y) + "," + Kml_Real(p.Z));
  }
  say("</coordinates>");
}

void kml_writer_object::set_point(bool extrude, std::int32_t altitude_mode, double longitude, double latitude,
                                  double altitude) {
  say("<Point>");
  set_extrude(extrude);
  set_altitude_mode(altitude_mode);
  set_coordinate(longitude, latitude, altitude);
  say("</Point>");
}

// The elements follow the sequence the KML schema lays down for this type: extrude, tessellate,
// altitudeMode, coordinates.
void kml_writer_object::set_line_string(const TKmlPoints& Particles, bool extrude, bool tessellate,
                                        std::int32_t altitude_mode, bool close_polygon) {
  say("<LineString>");
  set_extrude(extrude);
  set_tessellate(tessellate);
  set_altitude_mode(altitude_mode);
  set_coordinates(Particles, close_polygon);
  say("</LineString>");
}

void kml_writer_object::set_linear_ring(const TKmlPoints& Particles, bool extrude, bool tessellate,
                                        std::int32_t altitude_mode) {
  say("<LinearRing>");
  set_extrude(extrude);
  set_tessellate(tessellate);
  set_altitude_mode(altitude_mode);
  // KML requires a ring to end where it began, so closing is not left to the caller.
  set_coordinates(Particles, true);
  say("</LinearRing>");
}

void kml_writer_object::set_line_style(TColor color, std::int32_t opacity, double width) {
  say("<LineStyle>");
  set_color(color, opacity);
  say("<width>" + Kml_Real(width) + "</width>");
  say("</LineStyle>");
}

// One colour serves the fill; KML draws the outline in the colour and width of the LineStyle of
// the same style.
void kml_writer_object::set_poly_style(TColor color, std::int32_t opacity, bool line, bool area) {
  say("<PolyStyle>");
  set_color(color, opacity);
  say(line ? "<outline>1</outline>" : "<outline>0</outline>");
  say(area ? "<fill>1</fill>" : "<fill>0</fill>");
  say("</PolyStyle>");
}

void kml_writer_object::set_label_style(TColor color, std::int32_t opacity, double scale) {
  say("<LabelStyle>");
  set_color(color, opacity);
  set_scale(scale);
  say("</LabelStyle>");
}

// Symbol -1 means no icon: the scale is forced to 0 and no picture is looked up. Any other number
// names a bitmap, so 7 looks for 0007.bmp and falls back on 0001.bmp if that is missing.
void kml_writer_object::set_icon_style(bool change_color, TColor color, std::int32_t opacity, double scale,
                                       double heading, std::int32_t symbol_number) {
  std::string icon_name;
  if (symbol_number == -1) {
    scale = 0;
  } else {
    const fs::path folder = DNA ? fs::path(DNA->Raster_Symbols_Folder) : fs::path();
    fs::path bitmap = folder / (kml_padded(symbol_number, 4) + ".bmp");
    std::error_code ec;
    if (!fs::is_regular_file(bitmap, ec)) bitmap = folder / "0001.bmp";
    fs::path png = bitmap;
    png.replace_extension(".png");
    // A PNG already beside the bitmap is used as it is; conversion runs only when there is none.
    // The test below looks at the disk again, so a conversion that produced nothing leads to a
    // style without a picture.
    if (!fs::is_regular_file(png, ec) && fs::is_regular_file(bitmap, ec)) Bmp_To_Transparent_Png(bitmap.string());
    // Without a picture of the symbol the style is still written, so that
    // the icon keeps its colour, scale and heading in the viewer's own pin.
    if (fs::is_regular_file(png, ec)) {
      // Attaching the file and linking its entry name belong together: the link resolves only if
      // the file is packed.
      add_file(png.string());
      icon_name = Kml_Entry_Name(png.string());
    }
  }
  say("<IconStyle>");
  // Without this element the icon is shown in its own colours.
  if (change_color) set_color(color, opacity);
  set_scale(scale);
  set_heading(heading);
  if (!icon_name.empty()) set_icon(icon_name);
  say("</IconStyle>");
}

// Google Earth replaces $[name] and $[description] with those of the clicked feature, so one style
// serves many placemarks. The CDATA section lets the HTML stand unescaped.
void kml_writer_object::set_balloon_style(TColor background_color, TColor title_color, double title_size) {
  say("<BalloonStyle>");
  say("<bgColor>" + Color_To_KML_Hex(background_color, 100) + "</bgColor>");
  say("<text><![CDATA[<b><font color=\"" + Color_To_KML_Hex(title_color, 100) + "\" size=\"" +
      Kml_Real(title_size) + "\">$[name]</font></b><br/><br/><font face=\"Arial\">$[description]</font><br/><br/>" +
      " <br/><br/>]]></text>");
  say("</BalloonStyle>");
}

// The x limits become west and east, the y limits south and north.
void kml_writer_object::set_lat_lon_box(double x_min, double x_max, double y_min, double y_max, double) {
  say("<LatLonBox>");
  say("<north>" + Kml_Real(y_max) + "</north>");
  say("<south>" + Kml_Real(y_min) + "</south>");
  say("<east>" + Kml_Real(x_max) + "</east>");
  say("<west>" + Kml_Real(x_min) + "</west>");
  say("<rotation>0.0</rotation>");
  say("</LatLonBox>");
}

void kml_writer_object::set_timespan(double start_date, double end_date) {
  say("<TimeSpan>");
  say("<begin>" + Format_ISO8601_DateTime(start_date, 0) + "</begin>");
  say("<end>" + Format_ISO8601_DateTime(end_date, 0) + "</end>");
  say("</TimeSpan>");
}

// The heading is brought down by full turns, so 725 becomes 5, while 360 itself and negative
// headings pass unchanged. The caller has to have opened the tour and its playlist.
void kml_writer_object::FlyTo(double duration, bool smooth, double longitude, double latitude,
                              std::int32_t altitude_mode, double altitude, double heading, double tilt) {
  while (heading > 360) heading -= 360;
  say("<gx:FlyTo>");
  say("<gx:duration>" + Kml_Real(duration) + "</gx:duration>");
  say(std::string("<gx:flyToMode>") + (smooth ? "smooth" : "bounce") + "</gx:flyToMode>");
  say("<LookAt>");
  say("<longitude>" + Kml_Real(longitude) + "</longitude>");
  say("<latitude>" + Kml_Real(latitude) + "</latitude>");
  say("<altitude>" + Kml_Real(altitude) + "</altitude>");
  say("<heading>" + Kml_Real(heading) + "</heading>");
  // KML counts tilt from straight down (0) to the horizon (90), whereas the argument counts from
  // the horizontal: -90 gives 0 and -30 gives 60.
  say("<tilt>" + Kml_Real(tilt + 90) + "</tilt>");
  // A range of 0 puts the eye at the given point itself, so the coordinates are the viewer's
  // position and not a distant target.
  say("<range>" + Kml_Real(0) + "</range>");
  // Any mode other than absolute, clamp to ground included, is written as relativeToGround, which
  // keeps the altitude in effect.
  say(altitude_mode == Kml_Absolute ? "<altitudeMode>absolute</altitudeMode>"
                                    : "<altitudeMode>relativeToGround</altitudeMode>");
  say("</LookAt>");
  say("</gx:FlyTo>");
}

// A pause is not counted as a feature, so a document holding nothing but pauses is treated as
// empty by Finalize.
void kml_writer_object::wait(double duration) {
  say("<gx:Wait>");
  say("   <gx:duration>" + Kml_Real(duration) + "</gx:duration>");
  say("</gx:Wait>");
}
