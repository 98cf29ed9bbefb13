#include "coords/projection_parameters.h"

#include <cstdlib>

#include "coords/datum_catalogue.h"
#include "core/format_settings.h"
#include "core/format_text.h"

const std::array<TMeridian_Entry, Meridian_Count> Meridian_Table = {{
    {1, "1st Principal", 1819, 296, -4, 18, -8, 21},
    {2, "2nd Principal", 1805, 1214, -15, 15, -9, 38},
    {3, "3rd Principal", 1805, 1134, -44, 15, -18, 46},
    {4, "4th Principal", 1815, 594, -27, 17, -14, 60},
    {5, "5th Principal", 1815, 10221, -107, 33, -20, 168},
    {6, "6th Principal", 1855, 9850, -121, 31, -35, 60},
    {7, "Black Hills", 1878, 901, -79, 34, -12, 110},
    {8, "Boise", 1867, 2493, -8, 46, -16, 65},
    {9, "Chicksaw", 1833, 308, -19, 11, -18, 19},
    {10, "Choctaw", 1821, 707, -13, 19, -19, 31},
    {11, "Cimarron", 1881, 180, 1, 28, -1, 6},
    {12, "Copper River", 1905, 2948, -11, 102, -83, 28},
    {13, "Fairbanks", 1910, 3197, -28, 34, -22, 37},
    {14, "Gila-Salt River", 1865, 3408, -25, 32, -24, 42},
    {15, "Humboldt", 1853, 222, -3, 8, -5, 19},
    {16, "Huntsville", 1807, 520, -19, 18, -22, 24},
    {17, "Indian", 1870, 1875, -27, 28, -11, 29},
    {18, "Louisiana", 1807, 1068, -16, 31, -24, 23},
    {19, "Michigan", 1815, 1935, -49, 17, -10, 68},
    {20, "Montana", 1867, 4188, -35, 63, -17, 37},
    {21, "Mount Diablo", 1851, 6338, -36, 71, -34, 48},
    {22, "Navajo", 1869, 1, -10, -10, 5, 5},
    {23, "New Mexico", 1855, 3869, -26, 39, -34, 51},
    {24, "St. Helena", 1819, 205, -18, 25, -20, 1},
    {25, "St. Stevens", 1805, 1190, -26, 31, -22, 24},
    {26, "Salt Lake", 1855, 2431, -20, 26, -44, 15},
    {27, "San Bernardino", 1852, 1443, -36, 35, -19, 31},
    {28, "Seward Meridian", 1911, 6127, -216, 15, -103, 34},
    {29, "Tallahassee", 1824, 1742, -34, 43, -61, 7},
    {30, "Uintah", 1875, 138, -13, 3, -7, 5},
    {31, "Ute", 1880, 14, -3, 3, -4, 2},
    {32, "Washington", 1803, 213, -21, 15, 1, 18},
    {33, "Willamette", 1851, 4959, -16, 51, -41, 41},
    {34, "Wind River", 1875, 121, -6, 6, -2, 9},
    {35, "Ohio River Survey (Ohio)", 1785, 0, -22, -1, 1, 25},
    {36, "Between Miamis", 1802, 338, -22, -1, 1, 25},
    {37, "Muskingham River Base", 1800, 2, 2, 4, 1, 3},
    {38, "Ohio River Base", 1799, 6, -22, -10, 1, 4},
    {39, "Scioto River Base First (Ohio)", 1799, 0, -22, -10, 1, 4},
    {40, "Scioto River Base Second (Ohio)", 1799, 0, -23, -22, 1, 5},
    {41, "Scioto River Base Third (Ohio)", 1799, 0, -22, -1, 1, 25},
    {42, "Ellicotts Line", 1785, 5, -23, -22, 1, 5},
    {43, "Twelve Mile Square", 1805, 6, 4, 8, 1, 2},
    {44, "Kateel River", 1956, 3605, -68, 31, -29, 34},
    {45, "Umiat", 1956, 2692, -63, 48, -17, 24},
    {46, "4th Extended", 1831, 2290, -32, 99, 1, 136},
    {47, "West of Miamis", 1798, 79, 1, 8, 1, 15},
    {48, "US Military Survey (Ohio)", 1797, 0, -19, -1, 1, 10},
    {91, "Connecticut West Reserve in Ohio", 1785, 111, -19, -1, 1, 10},
    {92, "Ohio County Purchase", 1787, 22, -22, -1, 1, 11},
    {93, "Virginia Military Survey in Ohio", 1784, 41, -16, -8, 1, 13},
}};

const std::array<std::int16_t, SPC_Zone_Count> SPC_Zone_Codes = {
    101, 102, 5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, 5010, 201, 202, 203, 301, 302, 401, 402, 403,
    404, 405, 406, 501, 502, 503, 600, 700, 901, 902, 903, 1001, 1002, 5101, 5102, 5103, 5104, 5105, 1101, 1102,
    1103, 1201, 1202, 1301, 1302, 1401, 1402, 1501, 1502, 1600, 1601, 1602, 1701, 1702, 1703, 1801, 1802, 1900,
    2001, 2002, 2111, 2112, 2113, 2201, 2202, 2203, 2301, 2302, 2401, 2402, 2403, 2500, 2600, 2701, 2702, 2703,
    2800, 2900, 3001, 3002, 3003, 3101, 3102, 3103, 3104, 3200, 3301, 3302, 3401, 3402, 3501, 3502, 3601, 3602,
    3701, 3702, 5200, 3800, 3900, 4001, 4002, 4100, 4201, 4202, 4203, 4204, 4205, 4301, 4302, 4303, 4400, 4501,
    4502, 4601, 4602, 4701, 4702, 4801, 4802, 4803, 4901, 4902, 4903, 4904
};

const std::array<const char*, SPC_Zone_Count> SPC_Zone_Names = {
    "Alabama East (101)",
    "Alabama West (102)",
    "Alaska Zone 1 (5001)",
    "Alaska Zone 2 (5002)",
    "Alaska Zone 3 (5003)",
    "Alaska Zone 4 (5004)",
    "Alaska Zone 5 (5005)",
    "Alaska Zone 6 (5006)",
    "Alaska Zone 7 (5007)",
    "Alaska Zone 8 (5008)",
    "Alaska Zone 9 (5009)",
    "Alaska Zone 10 (5010)",
    "Arizona East (201)",
    "Arizona Central (202)",
    "Arizona West (203)",
    "Arkansas North (301)",
    "Arkansas South (302)",
    "California Zone 1 (401)",
    "California Zone 2 (402)",
    "California Zone 3 (403)",
    "California Zone 4 (404)",
    "California Zone 5 (405)",
    "California Zone 6 (406)",
    "Colorado North (501)",
    "Colorado Central (502)",
    "Colorado South (503)",
    "Connecticut (600)",
    "Delaware (700)",
    "Florida East (901)",
    "Florida West (902)",
    "Florida North (903)",
    "Georgia East (1001)",
    "Georgia West (1002)",
    "Hawaii Zone 1 (5101)",
    "Hawaii Zone 2 (5102)",
    "Hawaii Zone 3 (5103)",
    "Hawaii Zone 4 (5104)",
    "Hawaii Zone 5 (5105)",
    "Idaho East (1101)",
    "Idaho Central (1102)",
    "Idaho West (1103)",
    "Illinois East (1201)",
    "Illinois West (1202)",
    "Indiana East (1301)",
    "Indiana West (1302)",
    "Iowa North (1401)",
    "Iowa South (1402)",
    "Kansas North (1501)",
    "Kansas South (1502)",
    "Kentucky Single Zone (1600)",
    "Kentucky North (1601)",
    "Kentucky South (1602)",
    "Louisiana North (1701)",
    "Louisiana South (1702)",
    "Louisiana Offshore (1703)",
    "Maine East (1801)",
    "Maine West (1802)",
    "Maryland (1900)",
    "Massachusetts Mainland (2001)",
    "Massachusetts Island (2002)",
    "Michigan North (2111)",
    "Michigan Central (2112)",
    "Michigan South (2113)",
    "Minnesota North (2201)",
    "Minnesota Central (2202)",
    "Minnesota South (2203)",
    "Mississippi East (2301)",
    "Mississippi West (2302)",
    "Missouri East (2401)",
    "Missouri Central (2402)",
    "Missouri West (2403)",
    "Montana (2500)",
    "Nebraska (2600)",
    "Nevada East (2701)",
    "Nevada Central (2702)",
    "Nevada West (2703)",
    "New Hampshire (2800)",
    "New Jersey (2900)",
    "New Mexico East (3001)",
    "New Mexico Central (3002)",
    "New Mexico West (3003)",
    "New York East (3101)",
    "New York Central (3102)",
    "New York West (3103)",
    "New York Long Island (3104)",
    "North Carolina (3200)",
    "North Dakota North (3301)",
    "North Dakota South (3302)",
    "Ohio North (3401)",
    "Ohio South (3402)",
    "Oklahoma North (3501)",
    "Oklahoma South (3502)",
    "Oregon North (3601)",
    "Oregon South (3602)",
    "Pennsylvania North (3701)",
    "Pennsylvania South (3702)",
    "Puerto Rico & Virgin Islands (5200)",
    "Rhode Island (3800)",
    "South Carolina (3900)",
    "South Dakota North (4001)",
    "South Dakota South (4002)",
    "Tennessee (4100)",
    "Texas North (4201)",
    "Texas North Central (4202)",
    "Texas Central (4203)",
    "Texas South Central (4204)",
    "Texas South (4205)",
    "Utah North (4301)",
    "Utah Central (4302)",
    "Utah South (4303)",
    "Vermont (4400)",
    "Virginia North (4501)",
    "Virginia South (4502)",
    "Washington North (4601)",
    "Washington South (4602)",
    "West Virginia North (4701)",
    "West Virginia South (4702)",
    "Wisconsin North (4801)",
    "Wisconsin Central (4802)",
    "Wisconsin South (4803)",
    "Wyoming East (4901)",
    "Wyoming East Central (4902)",
    "Wyoming West Central (4903)",
    "Wyoming West (4904)",
};

const TMeridian_Entry* Find_Meridian(std::int32_t number) {
  for (const TMeridian_Entry& entry : Meridian_Table)
    if (entry.Number == number) return &entry;
  return nullptr;
}

std::string Meridian_Caption(std::int32_t number, bool verbose) {
  const TMeridian_Entry* m = Find_Meridian(number);
  if (m == nullptr) return "Set Meridian";
  if (!verbose) return std::string("Meridian = ") + m->Name;
  auto we = [](std::int32_t range) { return range < 0 ? "W" : "E"; };
  auto sn = [](std::int32_t township) { return township < 0 ? "S" : "N"; };
  return Format_Text("Meridian = %s (%d) %d Townships. BLM #%d. R%d%s-R%d%s, T%d%s-T%d%s", m->Name, m->Year,
                     m->Townships, m->Number, std::abs(m->First_Range), we(m->First_Range), std::abs(m->Last_Range),
                     we(m->Last_Range), std::abs(m->First_Township), sn(m->First_Township),
                     std::abs(m->Last_Township), sn(m->Last_Township));
}

std::string UTM_Zone_Caption(std::int32_t zone, bool verbose) {
  if (zone == 0) return verbose ? "Select UTM Zone" : "UTM Zone";
  if (!verbose) return std::to_string(zone);
  return "Zone = " + std::to_string(zone) + " (" + (zone < 0 ? "Southern" : "Northern") + " Hemisphere)";
}

std::string SPC_Zone_Caption(std::int32_t code, bool verbose) {
  for (int k = 0; k < SPC_Zone_Count; ++k)
    if (SPC_Zone_Codes[k] == code) return verbose ? std::string("Zone = ") + SPC_Zone_Names[k] : SPC_Zone_Names[k];
  return verbose ? "Select SPC Zone" : "SPC Zone";
}

std::string Coordinate_System_Description(TOV_Units units, double lcs_lon, double lcs_lat, std::int32_t spc_zone,
                                          std::int32_t datum, std::int32_t utm_zone) {
  const auto index = static_cast<std::size_t>(units);
  std::string text = index < Unit_Table.size() ? std::string(Unit_Table[index].Name) : std::string();
  auto g = [](double value) { return Format_Text_Settings(US_Format_Settings(), "%g", value); };
  if (units == XY_LCS_Feet || units == XY_LCS_Meters)
    text += ", LCS Origin: (" + g(lcs_lon) + ", " + g(lcs_lat) + ")";
  else if (units == XY_SPC_Feet || units == XY_SPC_Meters)
    text += ", Zone: " + SPC_Zone_Caption(spc_zone, false);
  else if (units == XY_UTM_Feet || units == XY_UTM_Meters)
    text += ", " + Datum_Caption(datum, false) + ", Zone: " + std::to_string(utm_zone);
  return text;
}
