#pragma once

#include <array>

// 4 x 4 matrices in column-major order (element k of column c at 4c + k),
// the order OpenGL takes them in; vectors of four.
using TMatrix4 = std::array<double, 16>;
using TVector4 = std::array<double, 4>;

TMatrix4 IdentityMatrix4();
// A . B
TMatrix4 MultiplyMatrix4(const TMatrix4& A, const TMatrix4& B);
TVector4 MultiplyMatrixVector4(const TMatrix4& M, const TVector4& v);
