// SPDX-License-Identifier: MIT
#include "modeldb/cmptrf.h"

#include <algorithm>
#include <bit>

#include "modeldb/own/cmptrf.h"
#include "modeldb/recwords.h"

namespace kvr {
namespace {

constexpr int32_t kXWord = 4;
constexpr int32_t kStateWord3 = 3;

// The position in the buffer of word Q + K, or -1 outside it.
int64_t position(size_t size, int32_t q, int32_t k) {
  // Summed in 64 bits so that Q + K cannot overflow; e.g. Q 10, K 4 gives word 14, index 13, valid
  // only when SIZE is at least 14.
  const int64_t at = int64_t{q} + k;
  return at >= 1 && at <= static_cast<int64_t>(size) ? at - 1 : -1;
}

}  // namespace

void MAT44M(std::span<const double, kMatrixValues> a, std::span<const double, kMatrixValues> b,
            std::span<double, kMatrixValues> r) {
  // Built in a copy: R may be A or B, and each element needs a whole row and column.
  std::array<double, kMatrixValues> product{};
  for (size_t c = 0; c < 4; ++c) {
    for (size_t row = 0; row < 4; ++row) {
      double sum = 0.0;
      // Column-major: a[4k + row] is A(row, k) and b[4c + k] is B(k, c), so each sum is row ROW of
      // A times column C of B.
      for (size_t k = 0; k < 4; ++k) sum += a[4 * k + row] * b[4 * c + k];
      product[4 * c + row] = sum;
    }
  }
  std::copy(product.begin(), product.end(), r.begin());
}

void XFMPNT(float& x, float& y, float& z) {
  const CmpTrf& t = gCmpTrf;
  // Widened to double so that each row sum accumulates in double before the single narrowing on
  // output.
  const double px = x, py = y, pz = z;
  const auto row = [&](int32_t r) {
    return t.at(r, 1) * px + t.at(r, 2) * py + t.at(r, 3) * pz + t.at(r, 4);
  };
  // With a row 4 of (0, 0, 0, 1), w is 1 and the transform is plain affine.
  double w = row(4);
  // A homogeneous weight of 0 would make every coordinate infinite.
  if (w == 0.0) return;
  x = static_cast<float>(row(1) / w);
  y = static_cast<float>(row(2) / w);
  z = static_cast<float>(row(3) / w);
}

void NODXYZ(std::span<const int32_t> page, int32_t q, float& x, float& y, float& z) {
  const auto real = [&](int32_t k) {
    const int64_t at = position(page.size(), q, k);
    // The word's bits are reinterpreted, not converted; an out-of-page word 0 reads as 0.0f.
    return std::bit_cast<float>(at < 0 ? 0 : page[static_cast<size_t>(at)]);
  };
  x = real(kXWord);
  y = real(kXWord + 1);
  z = real(kXWord + 2);
  // A flag of 0 or below leaves the stored coordinates untouched, whatever the matrix holds.
  if (gCmpTrf.flag > 0) XFMPNT(x, y, z);
}

int32_t PAGW3(std::span<const int32_t> page, int32_t q) { return RECW3(page, q); }

void PAGS3(std::span<int32_t> page, int32_t q, int32_t value) {
  const int64_t at = position(page.size(), q, kStateWord3);
  // Out-of-page writes are dropped without any report.
  if (at >= 0) page[static_cast<size_t>(at)] = value;
}

void setComponentTransform(int32_t flag, std::span<const float, kMatrixValues> matrix) {
  gCmpTrf.flag = flag;
  std::copy(matrix.begin(), matrix.end(), gCmpTrf.m.begin());
}
void setComponentTransform(int32_t flag, std::span<const double, kMatrixValues> matrix) {
  gCmpTrf.flag = flag;
  // Each double is narrowed to float, so precision from MAT44M's double composition is lost here.
  std::transform(matrix.begin(), matrix.end(), gCmpTrf.m.begin(),
                 [](double v) { return static_cast<float>(v); });
}
void dropComponentTransform() { gCmpTrf.flag = 0; }

}  // namespace kvr
