#include "coords/spcs83.h"

#include <cmath>

#include "platform/errors/ov_error.h"

namespace {

constexpr double dm(double degrees, double minutes) { return degrees + minutes / 60; }

struct TZoneRow {
  std::int32_t code;
  const char* name;
  char kind;
  double c[6];
};

// The NAD83 zone definitions (National Geodetic Survey, State Plane
// Coordinate System of 1983). Guam's two rows close the table.
const TZoneRow Zone_Table[spcs83_object::Zone_Rows] = {
    {101, "AL E", 'T', {dm(85, 50), 200000, dm(30, 30), 25000, 0, 0}},
    {102, "AL W", 'T', {dm(87, 30), 600000, dm(30, 0), 15000, 0, 0}},
    {5001, "AK 1", 'O', {dm(133, 40), 5000000, -5000000, std::atan(-3.0 / 4.0), 57, 10000}},
    {5002, "AK 2", 'T', {142, 500000, 54, 10000, 0, 0}},
    {5003, "AK 3", 'T', {146, 500000, 54, 10000, 0, 0}},
    {5004, "AK 4", 'T', {150, 500000, 54, 10000, 0, 0}},
    {5005, "AK 5", 'T', {154, 500000, 54, 10000, 0, 0}},
    {5006, "AK 6", 'T', {158, 500000, 54, 10000, 0, 0}},
    {5007, "AK 7", 'T', {162, 500000, 54, 10000, 0, 0}},
    {5008, "AK 8", 'T', {166, 500000, 54, 10000, 0, 0}},
    {5009, "AK 9", 'T', {170, 500000, 54, 10000, 0, 0}},
    {5010, "AK10", 'L', {176, 1000000, 0, dm(51, 50), dm(53, 50), 51}},
    {201, "AZ E", 'T', {dm(110, 10), 213360, 31, 10000, 0, 0}},
    {202, "AZ C", 'T', {dm(111, 55), 213360, 31, 10000, 0, 0}},
    {203, "AZ W", 'T', {dm(113, 45), 213360, 31, 15000, 0, 0}},
    {301, "AR N", 'L', {92, 400000, 0, dm(34, 56), dm(36, 14), dm(34, 20)}},
    {302, "AR S", 'L', {92, 400000, 400000, dm(33, 18), dm(34, 46), dm(32, 40)}},
    {401, "CA 1", 'L', {122, 2000000, 500000, 40, dm(41, 40), dm(39, 20)}},
    {402, "CA 2", 'L', {122, 2000000, 500000, dm(38, 20), dm(39, 50), dm(37, 40)}},
    {403, "CA 3", 'L', {dm(120, 30), 2000000, 500000, dm(37, 4), dm(38, 26), dm(36, 30)}},
    {404, "CA 4", 'L', {119, 2000000, 500000, 36, dm(37, 15), dm(35, 20)}},
    {405, "CA 5", 'L', {118, 2000000, 500000, dm(34, 2), dm(35, 28), dm(33, 30)}},
    {406, "CA 6", 'L', {dm(116, 15), 2000000, 500000, dm(32, 47), dm(33, 53), dm(32, 10)}},
    {501, "CO N", 'L', {dm(105, 30), 914401.8289, 304800.6096, dm(39, 43), dm(40, 47), dm(39, 20)}},
    {502, "CO C", 'L', {dm(105, 30), 914401.8289, 304800.6096, dm(38, 27), dm(39, 45), dm(37, 50)}},
    {503, "CO S", 'L', {dm(105, 30), 914401.8289, 304800.6096, dm(37, 14), dm(38, 26), dm(36, 40)}},
    {600, "CT", 'L', {dm(72, 45), 304800.6096, 152400.3048, dm(41, 12), dm(41, 52), dm(40, 50)}},
    {700, "DE", 'T', {dm(75, 25), 200000, 38, 200000, 0, 0}},
    {901, "FL E", 'T', {81, 200000, dm(24, 20), 17000, 0, 0}},
    {902, "FL W", 'T', {82, 200000, dm(24, 20), 17000, 0, 0}},
    {903, "FL N", 'L', {dm(84, 30), 600000, 0, dm(29, 35), dm(30, 45), 29}},
    {1001, "GA E", 'T', {dm(82, 10), 200000, 30, 10000, 0, 0}},
    {1002, "GA W", 'T', {dm(84, 10), 700000, 30, 10000, 0, 0}},
    {5101, "HI 1", 'T', {dm(155, 30), 500000, dm(18, 50), 30000, 0, 0}},
    {5102, "HI 2", 'T', {dm(156, 40), 500000, dm(20, 20), 30000, 0, 0}},
    {5103, "HI 3", 'T', {158, 500000, dm(21, 10), 100000, 0, 0}},
    {5104, "HI 4", 'T', {dm(159, 30), 500000, dm(21, 50), 100000, 0, 0}},
    {5105, "HI 5", 'T', {dm(160, 10), 500000, dm(21, 40), 1, 0, 0}},
    {1101, "ID E", 'T', {dm(112, 10), 200000, dm(41, 40), 19000, 0, 0}},
    {1102, "ID C", 'T', {114, 500000, dm(41, 40), 19000, 0, 0}},
    {1103, "ID W", 'T', {dm(115, 45), 800000, dm(41, 40), 15000, 0, 0}},
    {1201, "IL E", 'T', {dm(88, 20), 300000, dm(36, 40), 40000, 0, 0}},
    {1202, "IL W", 'T', {dm(90, 10), 700000, dm(36, 40), 17000, 0, 0}},
    {1301, "IN E", 'T', {dm(85, 40), 100000, dm(37, 30), 30000, 250000, 0}},
    {1302, "IN W", 'T', {dm(87, 5), 900000, dm(37, 30), 30000, 250000, 0}},
    {1401, "IA N", 'L', {dm(93, 30), 1500000, 1000000, dm(42, 4), dm(43, 16), dm(41, 30)}},
    {1402, "IA S", 'L', {dm(93, 30), 500000, 0, dm(40, 37), dm(41, 47), 40}},
    {1501, "KS N", 'L', {98, 400000, 0, dm(38, 43), dm(39, 47), dm(38, 20)}},
    {1502, "KS S", 'L', {dm(98, 30), 400000, 400000, dm(37, 16), dm(38, 34), dm(36, 40)}},
    {1601, "KY N", 'L', {dm(84, 15), 500000, 0, dm(37, 58), dm(38, 58), dm(37, 30)}},
    {1602, "KY S", 'L', {dm(85, 45), 500000, 500000, dm(36, 44), dm(37, 56), dm(36, 20)}},
    {1701, "LA N", 'L', {dm(92, 30), 1000000, 0, dm(31, 10), dm(32, 40), dm(30, 30)}},
    {1702, "LA S", 'L', {dm(91, 20), 1000000, 0, dm(29, 18), dm(30, 42), dm(28, 30)}},
    {1703, "LASH", 'L', {dm(91, 20), 1000000, 0, dm(26, 10), dm(27, 50), dm(25, 30)}},
    {1801, "ME E", 'T', {dm(68, 30), 300000, dm(43, 40), 10000, 0, 0}},
    {1802, "ME W", 'T', {dm(70, 10), 900000, dm(42, 50), 30000, 0, 0}},
    {1900, "MD", 'L', {77, 400000, 0, dm(38, 18), dm(39, 27), dm(37, 40)}},
    {2001, "MA M", 'L', {dm(71, 30), 200000, 750000, dm(41, 43), dm(42, 41), 41}},
    {2002, "MA I", 'L', {dm(70, 30), 500000, 0, dm(41, 17), dm(41, 29), 41}},
    {0, "MI N", 'N', {}},
    {0, "MI C", 'N', {}},
    {0, "MI S", 'N', {}},
    {2111, "MI N", 'L', {87, 8000000, 0, dm(45, 29), dm(47, 5), dm(44, 47)}},
    {2112, "MI C", 'L', {dm(84, 22), 6000000, 0, dm(44, 11), dm(45, 42), dm(43, 19)}},
    {2113, "MI S", 'L', {dm(84, 22), 4000000, 0, dm(42, 6), dm(43, 40), dm(41, 30)}},
    {2201, "MN N", 'L', {dm(93, 6), 800000, 100000, dm(47, 2), dm(48, 38), dm(46, 30)}},
    {2202, "MN C", 'L', {dm(94, 15), 800000, 100000, dm(45, 37), dm(47, 3), 45}},
    {2203, "MN S", 'L', {94, 800000, 100000, dm(43, 47), dm(45, 13), 43}},
    {2301, "MS E", 'T', {dm(88, 50), 300000, dm(29, 30), 20000, 0, 0}},
    {2302, "MS W", 'T', {dm(90, 20), 700000, dm(29, 30), 20000, 0, 0}},
    {2401, "MO E", 'T', {dm(90, 30), 250000, dm(35, 50), 15000, 0, 0}},
    {2402, "MO C", 'T', {dm(92, 30), 500000, dm(35, 50), 15000, 0, 0}},
    {2403, "MO W", 'T', {dm(94, 30), 850000, dm(36, 10), 17000, 0, 0}},
    {2500, "MT", 'L', {dm(109, 30), 600000, 0, 45, 49, dm(44, 15)}},
    {0, "MT", 'N', {}},
    {0, "MT", 'N', {}},
    {2600, "NE", 'L', {100, 500000, 0, 40, 43, dm(39, 50)}},
    {0, "NE", 'N', {}},
    {2701, "NV E", 'T', {dm(115, 35), 200000, dm(34, 45), 10000, 8000000, 0}},
    {2702, "NV C", 'T', {dm(116, 40), 500000, dm(34, 45), 10000, 6000000, 0}},
    {2703, "NV W", 'T', {dm(118, 35), 800000, dm(34, 45), 10000, 4000000, 0}},
    {2800, "NH", 'T', {dm(71, 40), 300000, dm(42, 30), 30000, 0, 0}},
    {2900, "NJ", 'T', {dm(74, 30), 150000, dm(38, 50), 10000, 0, 0}},
    {3001, "NM E", 'T', {dm(104, 20), 165000, 31, 11000, 0, 0}},
    {3002, "NM C", 'T', {dm(106, 15), 500000, 31, 10000, 0, 0}},
    {3003, "NM W", 'T', {dm(107, 50), 830000, 31, 12000, 0, 0}},
    {3101, "NY E", 'T', {dm(74, 30), 150000, dm(38, 50), 10000, 0, 0}},
    {3102, "NY C", 'T', {dm(76, 35), 250000, 40, 16000, 0, 0}},
    {3103, "NY W", 'T', {dm(78, 35), 350000, 40, 16000, 0, 0}},
    {3104, "NY L", 'L', {74, 300000, 0, dm(40, 40), dm(41, 2), dm(40, 10)}},
    {3200, "NC", 'L', {79, 609601.22, 0, dm(34, 20), dm(36, 10), dm(33, 45)}},
    {3301, "ND N", 'L', {dm(100, 30), 600000, 0, dm(47, 26), dm(48, 44), 47}},
    {3302, "ND S", 'L', {dm(100, 30), 600000, 0, dm(46, 11), dm(47, 29), dm(45, 40)}},
    {3401, "OH N", 'L', {dm(82, 30), 600000, 0, dm(40, 26), dm(41, 42), dm(39, 40)}},
    {3402, "OH S", 'L', {dm(82, 30), 600000, 0, dm(38, 44), dm(40, 2), 38}},
    {3501, "OK N", 'L', {98, 600000, 0, dm(35, 34), dm(36, 46), 35}},
    {3502, "OK S", 'L', {98, 600000, 0, dm(33, 56), dm(35, 14), dm(33, 20)}},
    {3601, "OR N", 'L', {dm(120, 30), 2500000, 0, dm(44, 20), 46, dm(43, 40)}},
    {3602, "OR S", 'L', {dm(120, 30), 1500000, 0, dm(42, 20), 44, dm(41, 40)}},
    {3701, "PA N", 'L', {dm(77, 45), 600000, 0, dm(40, 53), dm(41, 57), dm(40, 10)}},
    {3702, "PA S", 'L', {dm(77, 45), 600000, 0, dm(39, 56), dm(40, 58), dm(39, 20)}},
    {3800, "RI", 'T', {dm(71, 30), 100000, dm(41, 5), 160000, 0, 0}},
    {3900, "SC", 'L', {81, 609600, 0, dm(32, 30), dm(34, 50), dm(31, 50)}},
    {4001, "SD N", 'L', {100, 600000, 0, dm(44, 25), dm(45, 41), dm(43, 50)}},
    {4002, "SD S", 'L', {dm(100, 20), 600000, 0, dm(42, 50), dm(44, 24), dm(42, 20)}},
    {4100, "TN", 'L', {86, 600000, 0, dm(35, 15), dm(36, 25), dm(34, 20)}},
    {4201, "TX N", 'L', {dm(101, 30), 200000, 1000000, dm(34, 39), dm(36, 11), 34}},
    {4202, "TXNC", 'L', {dm(98, 30), 600000, 2000000, dm(32, 8), dm(33, 58), dm(31, 40)}},
    {4203, "TX C", 'L', {dm(100, 20), 700000, 3000000, dm(30, 7), dm(31, 53), dm(29, 40)}},
    {4204, "TXSC", 'L', {99, 600000, 4000000, dm(28, 23), dm(30, 17), dm(27, 50)}},
    {4205, "TX S", 'L', {dm(98, 30), 300000, 5000000, dm(26, 10), dm(27, 50), dm(25, 40)}},
    {4301, "UT N", 'L', {dm(111, 30), 500000, 1000000, dm(40, 43), dm(41, 47), dm(40, 20)}},
    {4302, "UT C", 'L', {dm(111, 30), 500000, 2000000, dm(39, 1), dm(40, 39), dm(38, 20)}},
    {4303, "UT S", 'L', {dm(111, 30), 500000, 3000000, dm(37, 13), dm(38, 21), dm(36, 40)}},
    {4400, "VT", 'T', {dm(72, 30), 500000, dm(42, 30), 28000, 0, 0}},
    {4501, "VA N", 'L', {dm(78, 30), 3500000, 2000000, dm(38, 2), dm(39, 12), dm(37, 40)}},
    {4502, "VA S", 'L', {dm(78, 30), 3500000, 1000000, dm(36, 46), dm(37, 58), dm(36, 20)}},
    {4601, "WA N", 'L', {dm(120, 50), 500000, 0, dm(47, 30), dm(48, 44), 47}},
    {4602, "WA S", 'L', {dm(120, 30), 500000, 0, dm(45, 50), dm(47, 20), dm(45, 20)}},
    {4701, "WV N", 'L', {dm(79, 30), 600000, 0, 39, dm(40, 15), dm(38, 30)}},
    {4702, "WV S", 'L', {81, 600000, 0, dm(37, 29), dm(38, 53), 37}},
    {4801, "WI N", 'L', {90, 600000, 0, dm(45, 34), dm(46, 46), dm(45, 10)}},
    {4802, "WI C", 'L', {90, 600000, 0, dm(44, 15), dm(45, 30), dm(43, 50)}},
    {4803, "WI S", 'L', {90, 600000, 0, dm(42, 44), dm(44, 4), 42}},
    {4901, "WY E", 'T', {dm(105, 10), 200000, dm(40, 30), 16000, 0, 0}},
    {4902, "WYEC", 'T', {dm(107, 20), 400000, dm(40, 30), 16000, 100000, 0}},
    {4903, "WYWC", 'T', {dm(108, 45), 600000, dm(40, 30), 16000, 0, 0}},
    {4904, "WY W", 'T', {dm(110, 5), 800000, dm(40, 30), 16000, 100000, 0}},
    {5200, "PRVI", 'L', {dm(66, 26), 200000, 200000, dm(18, 2), dm(18, 26), dm(17, 50)}},
    {0, "VIZ1", 'N', {}},
    {0, "VISX", 'N', {}},
    {5300, "AS", 'N', {}},
    {5400, "GU", 'T', {213, 500000, 0, 2500, 0, 0}},
    {1600, "KY1Z", 'L', {dm(85, 45), 1500000, 1000000, dm(37, 5), dm(38, 40), dm(36, 20)}},
    {5401, "GU", 'T', {dm(215, 15), 200000, dm(13, 30), 1, 100000, 0}},
};

}  // namespace

struct spcs83_object::TZoneConstants {
  char kind;
  std::string name;
  double c[6];  // angles in radians, except that a scale denominator stays a number
};

spcs83_object::spcs83_object()
    : pi(4 * std::atan(1.0)), RAD(180 / pi), F(1 / RF), ESQ(F + F - F * F) {
  for (int k = 0; k < Zone_Rows; ++k) {
    const TZoneRow& row = Zone_Table[k];
    ap[k] = static_cast<char16_t>(row.kind);
    izc[k] = row.code;
    zn[k] = row.name;
    for (int j = 0; j < 6; ++j) spcc[k][j] = row.c[j];
  }
}

int spcs83_object::Row_Of_Zone(std::int32_t icode) const {
  int found = -1;
  for (int k = 0; k < Zone_Rows; ++k)
    if (izc[k] == icode) found = k;  // the last row of the code wins
  return found;
}

spcs83_object::TZoneConstants spcs83_object::Zone_Constants(std::int32_t icode) const {
  const int row = Row_Of_Zone(icode);
  if (row < 0) throw EOvError("Improper state zone code.");
  if (ap[row] == u'N') throw EOvError("SPC Zone constants not available.");
  TZoneConstants z{static_cast<char>(ap[row]), zn[row], {}};
  const auto& c = spcc[row];
  for (int j = 0; j < 6; ++j) z.c[j] = c[j];
  auto scale = [&](double denominator) { return 1 - 1 / denominator; };
  switch (z.kind) {
    case 'T':
      z.c[0] /= RAD;
      z.c[2] /= RAD;
      // Zone 5105 is defined with a scale of exactly 1. Zone 5401 stores a
      // denominator of 1 as well, which would give a scale of 0 and no usable
      // coordinates; it is given the same exact scale.
      z.c[3] = (c[3] == 1) ? 1 : scale(c[3]);
      break;
    case 'L':
      z.c[0] /= RAD;
      z.c[3] /= RAD;
      z.c[4] /= RAD;
      z.c[5] /= RAD;
      break;
    case 'O':
      z.c[0] /= RAD;
      z.c[4] /= RAD;
      z.c[5] = scale(c[5]);
      break;
  }
  return z;
}

// The isometric latitude function of the sine s of a latitude.
double spcs83_object::Isometric(double s) const {
  const double e = std::sqrt(ESQ);
  return (std::log((1 + s) / (1 - s)) - e * std::log((1 + e * s) / (1 - e * s))) / 2;
}

namespace {

// Quantities the Lambert and oblique computations share between the
// forward and the inverse direction.
struct TLambert {
  double sigma, K, Rb;
};

struct TOblique {
  double A, B, G, sin_g0, cos_g0, lambda0;
};

}  // namespace

void spcs83_object::lon_lat_to_spc(std::int32_t icode, double longitude, double latitude, double& easting,
                                   double& northing) const {
  const TZoneConstants z = Zone_Constants(icode);
  const double phi = latitude / RAD;
  const double lambda = longitude < 0 ? std::fabs(longitude) / RAD : (360 - longitude) / RAD;
  const double* c = z.c;

  if (z.kind == 'T') {
    const double CM = c[0], FE = c[1], phi0 = c[2], k = c[3], FN = c[4];
    const double eps = ESQ / (1 - ESQ);
    const double b = ER * (1 - F);
    const double n = (ER - b) / (ER + b);
    const double A = -3 * n / 2 + 9 * n * n * n / 16;
    const double B = 15 * n * n / 16 - 15 * n * n * n * n / 32;
    const double C = -35 * n * n * n / 48;
    const double R = ER * (1 - n) * (1 - n * n) * (1 + 9 * n * n / 4 + 225 * n * n * n * n / 64);
    const double S0 = k * R * (phi0 + A * std::sin(2 * phi0) + B * std::sin(4 * phi0) + C * std::sin(6 * phi0));
    const double S = k * R * (phi + A * std::sin(2 * phi) + B * std::sin(4 * phi) + C * std::sin(6 * phi));
    const double t = std::tan(phi), T = t * t, cp = std::cos(phi), eta = eps * cp * cp;
    const double L = cp * (lambda - CM), Q = L * L;
    const double N = k * ER / std::sqrt(1 - ESQ * std::sin(phi) * std::sin(phi));
    const double a4 = (5 - T + eta * (9 + 4 * eta)) / 12;
    const double a6 = (61 + T * (T - 58) + eta * (270 - 330 * T)) / 360;
    northing = S - S0 + (N * t / 2) * Q * (1 + Q * (a4 + a6 * Q)) + FN;
    const double a3 = (1 - T + eta) / 6;
    const double a5 = (5 + T * (T - 18) + eta * (14 - 58 * T)) / 120;
    const double a7 = (61 - 479 * T + 179 * T * T - T * T * T) / 5040;
    easting = FE - N * L * (1 + Q * (a3 + Q * (a5 + a7 * Q)));
  } else if (z.kind == 'L') {
    const double CM = c[0], FE = c[1], FN = c[2], phiS = c[3], phiN = c[4], phiB = c[5];
    const double w1 = std::sqrt(1 - ESQ * std::sin(phiS) * std::sin(phiS));
    const double w2 = std::sqrt(1 - ESQ * std::sin(phiN) * std::sin(phiN));
    const double sigma = std::log(w2 * std::cos(phiS) / (w1 * std::cos(phiN))) /
                         (Isometric(std::sin(phiN)) - Isometric(std::sin(phiS)));
    const double K = std::cos(phiS) * std::exp(sigma * Isometric(std::sin(phiS))) * ER / (w1 * sigma);
    const double Rb = K / std::exp(sigma * Isometric(std::sin(phiB)));
    const double gamma = (CM - lambda) * sigma;
    const double rho = K / std::exp(sigma * Isometric(std::sin(phi)));
    northing = Rb + FN - rho * std::cos(gamma);
    easting = FE + rho * std::sin(gamma);
  } else {
    const double lambdac = c[0], FE = c[1], FN = c[2], alpha = c[3], phic = c[4], k = c[5];
    const double eps = ESQ / (1 - ESQ);
    const double cpc = std::cos(phic), spc = std::sin(phic);
    const double B = std::sqrt(1 + eps * cpc * cpc * cpc * cpc);
    const double A = ER * B * std::sqrt(1 - ESQ) / (1 - ESQ * spc * spc);
    const double t0 = Isometric(spc);
    const double x = std::sqrt(1 - ESQ) * B / (std::sqrt(1 - ESQ * spc * spc) * cpc);
    const double D = std::log(x + std::sqrt(x * x - 1));
    const double G = D - B * t0;
    const double sin_g0 = std::sin(alpha) * cpc * ER / (A * std::sqrt(1 - ESQ * spc * spc));
    const double cos_g0 = std::sqrt(1 - sin_g0 * sin_g0);
    const double lambda0 = std::asin(std::sinh(B * t0 + G) * sin_g0 / cos_g0) / B + lambdac;
    const double Qv = B * Isometric(std::sin(phi)) + G;
    const double S = std::sinh(Qv), T = std::cosh(Qv);
    const double V = std::sin(B * (lambda - lambda0)), U = std::cos(B * (lambda - lambda0));
    const double u = (A * k / B) * std::atan((S * cos_g0 - V * sin_g0) / U);
    const double v = (A * k / (2 * B)) * std::log((T - S * sin_g0 - V * cos_g0) / (T + S * sin_g0 + V * cos_g0));
    northing = u * std::cos(alpha) - v * std::sin(alpha) + FN;
    easting = u * std::sin(alpha) + v * std::cos(alpha) + FE;
  }
}

void spcs83_object::spc_to_lon_lat(std::int32_t icode, double east, double north, double& longitude,
                                   double& latitude) const {
  const TZoneConstants z = Zone_Constants(icode);
  const double* c = z.c;
  double phi = 0, lambda = 0;  // lambda positive west

  if (z.kind == 'T') {
    const double CM = c[0], FE = c[1], phi0 = c[2], k = c[3], FN = c[4];
    const double eps = ESQ / (1 - ESQ);
    const double b = ER * (1 - F);
    const double n = (ER - b) / (ER + b);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    const double R = ER * (1 - n) * (1 - n2) * (1 + 9 * n2 / 4 + 225 * n4 / 64);
    const double u = 3 * n / 2 - 27 * n3 / 32, v = 21 * n2 / 16 - 55 * n4 / 32, w = 151 * n3 / 96, x = 1097 * n4 / 512;
    const double U0 = 2 * (u - 2 * v + 3 * w - 4 * x), U2 = 8 * (v - 4 * w + 10 * x), U4 = 32 * (w - 6 * x),
                 U6 = 128 * x;
    const double a = -3 * n / 2 + 9 * n3 / 16, bb = 15 * n2 / 16 - 15 * n4 / 32, cc = -35 * n3 / 48,
                 d = 315 * n4 / 512;
    const double V0 = 2 * (a - 2 * bb + 3 * cc - 4 * d), V2 = 8 * (bb - 4 * cc + 10 * d), V4 = 32 * (cc - 6 * d),
                 V6 = 128 * d;
    const double c0 = std::cos(phi0), c02 = c0 * c0;
    const double S0 = k * R * (phi0 + std::sin(phi0) * c0 * (V0 + c02 * (V2 + c02 * (V4 + c02 * V6))));
    const double omega = (north - FN + S0) / (k * R);
    const double cw = std::cos(omega), cw2 = cw * cw;
    const double phif = omega + std::sin(omega) * cw * (U0 + cw2 * (U2 + cw2 * (U4 + cw2 * U6)));
    const double t = std::tan(phif), T = t * t, cf = std::cos(phif), eta = eps * cf * cf;
    const double N = k * ER / std::sqrt(1 - ESQ * std::sin(phif) * std::sin(phif));
    const double Q = (east - FE) / N, Q2 = Q * Q;
    phi = phif - (t * (1 + eta) / 2) * Q2 *
                     (1 - Q2 * ((5 + 3 * T + eta * (1 - 9 * T) - 4 * eta * eta) / 12 -
                                Q2 * (61 + 45 * T * (2 + T) + eta * (46 - 252 * T - 60 * T * T)) / 360));
    lambda = CM - Q *
                      (1 - Q2 * ((1 + 2 * T + eta) / 6 -
                                 Q2 * ((5 + T * (28 + 24 * T) + eta * (6 + 8 * T)) / 120 -
                                       Q2 * (61 + 662 * T + 1320 * T * T + 720 * T * T * T) / 5040))) /
                      cf;
  } else if (z.kind == 'L') {
    const double CM = c[0], FE = c[1], FN = c[2], phiS = c[3], phiN = c[4], phiB = c[5];
    const double w1 = std::sqrt(1 - ESQ * std::sin(phiS) * std::sin(phiS));
    const double w2 = std::sqrt(1 - ESQ * std::sin(phiN) * std::sin(phiN));
    const double sigma = std::log(w2 * std::cos(phiS) / (w1 * std::cos(phiN))) /
                         (Isometric(std::sin(phiN)) - Isometric(std::sin(phiS)));
    const double K = std::cos(phiS) * std::exp(sigma * Isometric(std::sin(phiS))) * ER / (w1 * sigma);
    const double Rb = K / std::exp(sigma * Isometric(std::sin(phiB)));
    const double Np = Rb - north + FN, Ep = east - FE;
    const double gamma = std::atan(Ep / Np);
    lambda = CM - gamma / sigma;
    const double rho = std::sqrt(Np * Np + Ep * Ep);
    const double q = std::log(K / rho) / sigma;
    double s = (std::exp(2 * q) - 1) / (std::exp(2 * q) + 1);
    for (int step = 0; step < 3; ++step)
      s -= (Isometric(s) - q) / (1 / (1 - s * s) - ESQ / (1 - ESQ * s * s));
    phi = std::asin(s);
  } else {
    const double lambdac = c[0], FE = c[1], FN = c[2], alpha = c[3], phic = c[4], k = c[5];
    const double eps = ESQ / (1 - ESQ);
    const double cpc = std::cos(phic), spc = std::sin(phic);
    const double B = std::sqrt(1 + eps * cpc * cpc * cpc * cpc);
    const double A = ER * B * std::sqrt(1 - ESQ) / (1 - ESQ * spc * spc);
    const double t0 = Isometric(spc);
    const double x = std::sqrt(1 - ESQ) * B / (std::sqrt(1 - ESQ * spc * spc) * cpc);
    const double D = std::log(x + std::sqrt(x * x - 1));
    const double G = D - B * t0;
    const double sin_g0 = std::sin(alpha) * cpc * ER / (A * std::sqrt(1 - ESQ * spc * spc));
    const double cos_g0 = std::sqrt(1 - sin_g0 * sin_g0);
    const double lambda0 = std::asin(std::sinh(B * t0 + G) * sin_g0 / cos_g0) / B + lambdac;
    const double P = A * k / B;
    const double u = (north - FN) * std::cos(alpha) + (east - FE) * std::sin(alpha);
    const double v = (east - FE) * std::cos(alpha) - (north - FN) * std::sin(alpha);
    const double W = std::log((std::cosh(v / P) - sin_g0 * std::sinh(v / P) + cos_g0 * std::sin(u / P)) /
                              (std::cosh(v / P) + sin_g0 * std::sinh(v / P) - cos_g0 * std::sin(u / P)));
    const double t = std::exp((W / 2 - G) / B);
    const double chi = 2 * std::atan((t - 1) / (t + 1));
    const double e2 = ESQ, e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    const double p2 = e2 / 2 + 5 * e4 / 24 + e6 / 12 + 13 * e8 / 360;
    const double p4 = 7 * e4 / 48 + 29 * e6 / 240 + 811 * e8 / 11520;
    const double p6 = 7 * e6 / 120 + 81 * e8 / 1120;
    const double p8 = 4279 * e8 / 161280;
    const double k0 = 2 * p2 - 4 * p4 + 6 * p6 - 8 * p8, k2 = 8 * (p4 - 4 * p6 + 10 * p8), k4 = 32 * (p6 - 6 * p8),
                 k6 = 128 * p8;
    const double cx = std::cos(chi), cx2 = cx * cx;
    phi = chi + std::sin(chi) * cx * (k0 + cx2 * (k2 + cx2 * (k4 + cx2 * k6)));
    lambda = lambda0 - std::atan((sin_g0 * std::sin(u / P) + cos_g0 * std::sinh(v / P)) / std::cos(u / P)) / B;
  }

  // Into (-pi, pi]: a west-positive angle beyond 180 degrees is an east longitude.
  auto reduce = [this](double angle) {
    angle = std::remainder(angle, 2 * pi);
    return angle <= -pi ? angle + 2 * pi : angle;
  };
  longitude = -reduce(lambda) * RAD;
  latitude = reduce(phi) * RAD;
}
