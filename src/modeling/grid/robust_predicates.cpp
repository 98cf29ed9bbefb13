#include "modeling/grid/robust_predicates.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon() / 2;  // 2^-53
// Error bounds of the double evaluations (forward error analysis of the
// expressions below, as in the classic adaptive predicates).
constexpr double orient_bound = (3.0 + 16.0 * epsilon) * epsilon;
constexpr double circle_bound = (10.0 + 96.0 * epsilon) * epsilon;

using TExpansion = std::vector<double>;

// a + b = sum + error exactly.
inline void two_sum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double virtual_b = sum - a;
  const double virtual_a = sum - virtual_b;
  error = (a - virtual_a) + (b - virtual_b);
}

// a * b = product + error exactly (the fused multiply-add rounds once).
inline void two_product(double a, double b, double& product, double& error) {
  product = a * b;
  error = std::fma(a, b, -product);
}

// Adds one double to an expansion (components in increasing magnitude),
// dropping zero components.
TExpansion grow(const TExpansion& e, double b) {
  TExpansion h;
  h.reserve(e.size() + 1);
  double q = b;
  for (const double component : e) {
    double sum = 0, error = 0;
    two_sum(q, component, sum, error);
    if (error != 0) h.push_back(error);
    q = sum;
  }
  if (q != 0 || h.empty()) h.push_back(q);
  return h;
}

TExpansion add(const TExpansion& e, const TExpansion& f) {
  TExpansion h = e;
  for (const double component : f) h = grow(h, component);
  return h;
}

TExpansion scale(const TExpansion& e, double b) {
  TExpansion h{0};
  for (const double component : e) {
    double product = 0, error = 0;
    two_product(component, b, product, error);
    h = grow(grow(h, error), product);
  }
  return h;
}

TExpansion multiply(const TExpansion& e, const TExpansion& f) {
  TExpansion h{0};
  for (const double component : f) h = add(h, scale(e, component));
  return h;
}

TExpansion negate(TExpansion e) {
  for (double& component : e) component = -component;
  return e;
}

TExpansion difference(double a, double b) {
  double sum = 0, error = 0;
  two_sum(a, -b, sum, error);
  return error != 0 ? TExpansion{error, sum} : TExpansion{sum};
}

// The sign of an expansion is that of its largest (last non-zero) component.
double sign_of(const TExpansion& e) {
  for (auto it = e.rbegin(); it != e.rend(); ++it)
    if (*it != 0) return *it;
  return 0;
}

double orient_exact(double ax, double ay, double bx, double by, double cx, double cy) {
  const TExpansion acx = difference(ax, cx), bcy = difference(by, cy);
  const TExpansion acy = difference(ay, cy), bcx = difference(bx, cx);
  return sign_of(add(multiply(acx, bcy), negate(multiply(acy, bcx))));
}

double circle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const TExpansion adx = difference(ax, dx), ady = difference(ay, dy);
  const TExpansion bdx = difference(bx, dx), bdy = difference(by, dy);
  const TExpansion cdx = difference(cx, dx), cdy = difference(cy, dy);
  const TExpansion bc = add(multiply(bdx, cdy), negate(multiply(cdx, bdy)));
  const TExpansion ca = add(multiply(cdx, ady), negate(multiply(adx, cdy)));
  const TExpansion ab = add(multiply(adx, bdy), negate(multiply(bdx, ady)));
  const TExpansion alift = add(multiply(adx, adx), multiply(ady, ady));
  const TExpansion blift = add(multiply(bdx, bdx), multiply(bdy, bdy));
  const TExpansion clift = add(multiply(cdx, cdx), multiply(cdy, cdy));
  return sign_of(add(add(multiply(alift, bc), multiply(blift, ca)), multiply(clift, ab)));
}

}  // namespace

double Orient_2D(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double determinant = left - right;
  const double bound = orient_bound * (std::fabs(left) + std::fabs(right));
  if (determinant > bound || -determinant > bound) return determinant;
  return orient_exact(ax, ay, bx, by, cx, cy);
}

double In_Circle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const double adx = ax - dx, ady = ay - dy;
  const double bdx = bx - dx, bdy = by - dy;
  const double cdx = cx - dx, cdy = cy - dy;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double determinant = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = circle_bound * permanent;
  if (determinant > bound || -determinant > bound) return determinant;
  return circle_exact(ax, ay, bx, by, cx, cy, dx, dy);
}
