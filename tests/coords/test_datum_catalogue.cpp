/*
 * Checks datum lookups by index and by name against three kinds of XML file: the shipped
 * catalogue, a small one written by the test, and absent or malformed ones. ScopedDatumFile sets
 * the file in use, so it has to exist before the first lookup. A TDatum_Info keeps its Datum from
 * one SetInfo call to the next, and the second test depends on the order of those calls, because
 * each starts from the values the last one left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "coords/datum_catalogue.h"
#include "coords_fixture.h"
#include "platform/errors/ov_error.h"
#include "support/test_environment.h"

using ov_test::ScopedDatumFile;

TEST(datum_catalogue, shipped_file_holds_the_default_datum_with_derived_values) {
  ScopedDatumFile file(ov_test::shipped_datum_file());
  TDatum_Rec wgs84;
  Datum_Record_By_Index(22, wgs84);
  EXPECT_EQ(wgs84.Index, 22);
  EXPECT_EQ(wgs84.Name, "WGS-84 1984 (NAD-83)");
  EXPECT_EQ(Datum_Index_By_Name("WGS-84 1984 (NAD-83)"), 22);
  EXPECT_DOUBLE_EQ(wgs84.a, 6378137);
  EXPECT_NEAR(wgs84.b, 6356752.3142, 1E-4);
  EXPECT_NEAR(wgs84.d, 298.257223563, 1E-6);  // from the radii
  // f and h are the squares of e and g, which the next checks use: f is 1 - b²/a² and h is a²/b² -
  // 1, so h is slightly larger.
  EXPECT_NEAR(wgs84.f, 0.00669437999014, 1E-13);
  EXPECT_NEAR(wgs84.h, 0.00673949674228, 1E-13);
  EXPECT_NEAR(wgs84.e * wgs84.e, wgs84.f, 1E-15);
  EXPECT_NEAR(wgs84.g * wgs84.g, wgs84.h, 1E-15);
  EXPECT_EQ(wgs84.X_Offset, 0);

  std::vector<std::string> names;
  TDatum_Info catalogue;
  catalogue.ListDatumNames(names);
  // Indexes 0 to 22 give 23 names, and the custom entry at the end makes 24.
  ASSERT_EQ(names.size(), 24u);
  EXPECT_EQ(names.back(), "*Custom (User-Defined)");
  // Every datum's radii agree with its inverse flattening.
  for (int index = 0; index < 23; ++index) {
    catalogue.SetInfo(index);
    EXPECT_EQ(catalogue.Datum.Index, index);
    EXPECT_NEAR(catalogue.Datum.d, catalogue.Datum.Inverse_Flattening, 1E-6) << catalogue.Datum.Name;
  }
}

TEST(datum_catalogue, reads_a_small_file_as_written) {
  ov_test::TempFolder folder;
  const auto file = folder / "Datums.xml";
  // The elements differ in one reading rule each: no INDEX, a stated flattening that disagrees
  // with the radii, a repeated index, and a datum with a single child. NOTE and OTHER have to be
  // passed over.
  ov_test::write_file(file,
                      "<?xml version=\"1.0\"?>\n<RDF>\n"
                      "<NOTE>ignored</NOTE>\n"
                      "<DATUM NAME=\"No Index\"><EQUATORIAL_RADIUS>1</EQUATORIAL_RADIUS></DATUM>\n"
                      "<DATUM INDEX=\"5\" NAME=\"Shifted\">\n"
                      "  <EQUATORIAL_RADIUS>6378206.4</EQUATORIAL_RADIUS><POLAR_RADIUS>6356583.8</POLAR_RADIUS>\n"
                      "  <INVERSE_FLATTENING>300</INVERSE_FLATTENING>\n"
                      "  <X_OFFSET>-12.5</X_OFFSET><Y_OFFSET>180</Y_OFFSET><USAGE>Test area</USAGE><OTHER>x</OTHER>\n"
                      "</DATUM>\n"
                      "<DATUM INDEX=\"5\" NAME=\"Second five\"/>\n"
                      "<DATUM INDEX=\"7\" NAME=\"Radii only\"><EQUATORIAL_RADIUS>10</EQUATORIAL_RADIUS></DATUM>\n"
                      "</RDF>\n");
  ScopedDatumFile scoped(file.string());
  TDatum_Info catalogue;
  catalogue.SetInfo(5);
  EXPECT_EQ(catalogue.Datum.Name, "Shifted");  // the first element of an index wins
  EXPECT_DOUBLE_EQ(catalogue.Datum.X_Offset, -12.5);
  EXPECT_DOUBLE_EQ(catalogue.Datum.Y_Offset, 180);
  EXPECT_EQ(catalogue.Datum.Usage, "Test area");
  EXPECT_DOUBLE_EQ(catalogue.Datum.Inverse_Flattening, 300);  // kept although the radii say 294.98
  // d comes from the radii: 6378206.4 / (6378206.4 - 6356583.8) = 6378206.4 / 21622.6 = 294.9787.
  EXPECT_NEAR(catalogue.Datum.d, 294.9786982, 1E-6);

  // Missing children keep the previous values; an unknown index changes nothing.
  catalogue.SetInfo(7);
  EXPECT_EQ(catalogue.Datum.Name, "Radii only");
  EXPECT_DOUBLE_EQ(catalogue.Datum.a, 10);
  // Datum 7 gives no polar radius, so b is still the one read for datum 5.
  EXPECT_DOUBLE_EQ(catalogue.Datum.b, 6356583.8);
  catalogue.SetInfo(99);
  EXPECT_EQ(catalogue.Datum.Index, 7);
  // The custom datum keeps its radii and recomputes from them.
  catalogue.SetInfo(-1);
  EXPECT_EQ(catalogue.Datum.Name, "*Custom (User-Defined)");
  EXPECT_DOUBLE_EQ(catalogue.Datum.a, 10);

  std::vector<std::string> names;
  catalogue.ListDatumNames(names);
  // Names come in file order and include elements that no index lookup returns, such as "No Index"
  // and "Second five".
  EXPECT_EQ(names, (std::vector<std::string>{"No Index", "Shifted", "Second five", "Radii only",
                                             "*Custom (User-Defined)"}));
  EXPECT_EQ(Datum_Index_By_Name("SHIFTED"), 5);
  EXPECT_EQ(Datum_Index_By_Name("*Custom (User-Defined)"), -1);
  // -1 is the custom datum's index and also the answer for a name without an index, so the result
  // alone does not tell the two apart.
  EXPECT_EQ(Datum_Index_By_Name("No Index"), -1);
  EXPECT_EQ(Datum_Caption(-1, true), "Datum = *Custom (User-Defined)");
  EXPECT_EQ(Datum_Caption(7, false), "Radii only");
  EXPECT_EQ(Datum_Caption(8, false), "");

  TDatum_Rec fresh;
  Datum_Record_By_Index(42, fresh);
  EXPECT_EQ(fresh.Name, "");
  EXPECT_EQ(fresh.a, 0);
}

TEST(datum_catalogue, missing_and_invalid_files) {
  ov_test::TempFolder folder;
  {
    ScopedDatumFile scoped((folder / "absent.xml").string());
    TDatum_Info catalogue;
    // The list starts with an entry so that the check shows it being emptied; without a file not
    // even the custom name is added.
    std::vector<std::string> names{"x"};
    catalogue.ListDatumNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(catalogue.Index_To_Name(-1), "");
    EXPECT_EQ(catalogue.Name_To_Index("WGS-84 1984 (NAD-83)"), -1);
    catalogue.SetInfo(22);
    EXPECT_EQ(catalogue.Datum.a, 0);
  }
  ov_test::write_file(folder / "wrong.xml", "<DATUMS><DATUM INDEX=\"1\" NAME=\"x\"/></DATUMS>");
  ov_test::write_file(folder / "bad.xml", "<RDF><DATUM INDEX=\"1\" NAME=\"x\"><POLAR_RADIUS>6,3</POLAR_RADIUS>"
                                          "</DATUM><DATUM INDEX=\"two\" NAME=\"y\"/></RDF>");
  {
    ScopedDatumFile scoped((folder / "wrong.xml").string());
    try {
      Datum_Index_By_Name("x");
      ADD_FAILURE();
    } catch (const EOvError& error) {
      EXPECT_STREQ(error.what(), "Invalid RDF (Vantorel Datum File)");
    }
  }
  {
    ScopedDatumFile scoped((folder / "bad.xml").string());
    TDatum_Rec record;
    // The comma makes 6,3 unreadable as a number, and the lookup throws instead of going on with
    // zero.
    EXPECT_THROW(Datum_Record_By_Index(1, record), EConvertError);
    EXPECT_THROW(Datum_Record_By_Index(2, record), EConvertError);  // the index "two" is read on the way
  }
}
