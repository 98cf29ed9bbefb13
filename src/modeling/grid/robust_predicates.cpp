#include "modeling/grid/robust_predicates.h"

#include <cmath>
#include <limits>

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon() / 2;  // 2^-53
// Error bounds of the double evaluations (forward error analysis of the
// expressions below, as in the classic adaptive predicates).
constexpr double orient_bound = (3.0 + 16.0 * epsilon) * epsilon;
constexpr double circle_bound = (10.0 + 96.0 * epsilon) * epsilon;

// An expansion: a sum of doubles that do not overlap, in increasing
// magnitude, held on the stack (lattice points meet the exact path at every
// square, where an allocation per step cost more than the arithmetic). Each
// capacity bounds what its step can make from 2-component differences;
// expansion_multiply checks its bound as it is compiled.
template <int Capacity>
struct TExpansion_Of {
  int size = 0;
  double c[Capacity];
};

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

// h = e + b, dropping zero components; h may be e itself (each component is
// read before its place is written).
int expansion_grow(int e_size, const double* e, double b, double* h) {
  double q = b;
  int size = 0;
  for (int i = 0; i < e_size; ++i) {
    double sum = 0, error = 0;
    two_sum(q, e[i], sum, error);
    if (error != 0) h[size++] = error;
    q = sum;
  }
  if (q != 0 || size == 0) h[size++] = q;
  return size;
}

// h += f, one component at a time.
template <int H, int F>
void expansion_add(TExpansion_Of<H>& h, const TExpansion_Of<F>& f) {
  for (int i = 0; i < f.size; ++i) h.size = expansion_grow(h.size, h.c, f.c[i], h.c);
}

// h = e * b.
template <int E>
TExpansion_Of<2 * E + 1> expansion_scale(const TExpansion_Of<E>& e, double b) {
  TExpansion_Of<2 * E + 1> h;
  h.c[0] = 0;
  h.size = 1;
  for (int i = 0; i < e.size; ++i) {
    double product = 0, error = 0;
    two_product(e.c[i], b, product, error);
    h.size = expansion_grow(h.size, h.c, error, h.c);
    h.size = expansion_grow(h.size, h.c, product, h.c);
  }
  return h;
}

// e * f as the sum of e scaled by each component of f.
template <int Result, int E, int F>
TExpansion_Of<Result> expansion_multiply(const TExpansion_Of<E>& e, const TExpansion_Of<F>& f) {
  static_assert(Result >= 1 + F * (2 * E + 1));
  TExpansion_Of<Result> h;
  h.c[0] = 0;
  h.size = 1;
  for (int i = 0; i < f.size; ++i) expansion_add(h, expansion_scale(e, f.c[i]));
  return h;
}

template <int E>
TExpansion_Of<E> expansion_negate(TExpansion_Of<E> e) {
  for (int i = 0; i < e.size; ++i) e.c[i] = -e.c[i];
  return e;
}

TExpansion_Of<2> expansion_difference(double a, double b) {
  TExpansion_Of<2> h;
  double sum = 0, error = 0;
  two_sum(a, -b, sum, error);
  h.size = 0;
  if (error != 0) h.c[h.size++] = error;
  h.c[h.size++] = sum;
  return h;
}

// The sign of an expansion is that of its largest (last non-zero) component.
template <int E>
double expansion_sign(const TExpansion_Of<E>& e) {
  for (int i = e.size - 1; i >= 0; --i)
    if (e.c[i] != 0) return e.c[i];
  return 0;
}

// a * b - c * d of 2-component differences.
TExpansion_Of<24> cross_of_differences(const TExpansion_Of<2>& a, const TExpansion_Of<2>& b, const TExpansion_Of<2>& c,
                                       const TExpansion_Of<2>& d) {
  TExpansion_Of<24> h;
  const TExpansion_Of<11> left = expansion_multiply<11>(a, b);
  const TExpansion_Of<11> right = expansion_negate(expansion_multiply<11>(c, d));
  h.size = left.size;
  for (int i = 0; i < left.size; ++i) h.c[i] = left.c[i];
  expansion_add(h, right);
  return h;
}

double orient_exact(double ax, double ay, double bx, double by, double cx, double cy) {
  const TExpansion_Of<2> acx = expansion_difference(ax, cx), bcy = expansion_difference(by, cy);
  const TExpansion_Of<2> acy = expansion_difference(ay, cy), bcx = expansion_difference(bx, cx);
  return expansion_sign(cross_of_differences(acx, bcy, acy, bcx));
}

double circle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const TExpansion_Of<2> adx = expansion_difference(ax, dx), ady = expansion_difference(ay, dy);
  const TExpansion_Of<2> bdx = expansion_difference(bx, dx), bdy = expansion_difference(by, dy);
  const TExpansion_Of<2> cdx = expansion_difference(cx, dx), cdy = expansion_difference(cy, dy);
  const TExpansion_Of<24> bc = cross_of_differences(bdx, cdy, cdx, bdy);
  const TExpansion_Of<24> ca = cross_of_differences(cdx, ady, adx, cdy);
  const TExpansion_Of<24> ab = cross_of_differences(adx, bdy, bdx, ady);
  const TExpansion_Of<24> alift = cross_of_differences(adx, adx, expansion_negate(ady), ady);
  const TExpansion_Of<24> blift = cross_of_differences(bdx, bdx, expansion_negate(bdy), bdy);
  const TExpansion_Of<24> clift = cross_of_differences(cdx, cdx, expansion_negate(cdy), cdy);
  TExpansion_Of<3 * 1201> sum;
  sum.size = 0;
  expansion_add(sum, expansion_multiply<1201>(alift, bc));
  expansion_add(sum, expansion_multiply<1201>(blift, ca));
  expansion_add(sum, expansion_multiply<1201>(clift, ab));
  return expansion_sign(sum);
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
