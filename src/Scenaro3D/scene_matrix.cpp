/*
 * Builds, multiplies and applies column-major 4 x 4 matrices; a vector multiplied by
 * MultiplyMatrix4(A, B) is transformed by B first and then by A.
 */
#include "Scenaro3D/scene_matrix.h"

TMatrix4 IdentityMatrix4() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

TMatrix4 MultiplyMatrix4(const TMatrix4& A, const TMatrix4& B) {
  TMatrix4 r{};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) {
      double sum = 0;
      for (int j = 0; j < 4; ++j) sum += A[4 * j + k] * B[4 * c + j];
      r[4 * c + k] = sum;
    }
  return r;
}

TVector4 MultiplyMatrixVector4(const TMatrix4& M, const TVector4& v) {
  TVector4 r{};
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j) r[k] += M[4 * j + k] * v[j];
  return r;
}
