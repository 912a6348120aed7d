// SPDX-License-Identifier: MIT
// The yardstick of the database road: the arrays of the writer benchmark's block (node ids
// and coordinates, element ids, types, attributes and nodes, the three displacement
// components of every node) written as one netCDF-4 file, which is then forced to the
// disk, as the database's close forces its files. The arrays are made before the timing;
// the file of the previous run is removed outside it. Reports the bytes of the file per
// second and sync_s, the seconds of the forced write. Argument: k. Built only with the
// netCDF library at hand (KVR_BENCH_NETCDF).
#ifdef KVR_BENCH_NETCDF

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netcdf.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchfiles.h"

namespace {

constexpr const char* kFile = "block.nc";

struct BlockArrays {
  std::vector<int32_t> nodeIds;
  std::vector<float> coordinates;  // three a node
  std::vector<int32_t> elementIds;
  std::vector<int32_t> types;
  std::vector<int32_t> attributes;  // two an element
  std::vector<int32_t> nodes;       // eight an element
  std::vector<float> displacements;  // three a node
};

// The block as the writer benchmark sends it: node (i, j, l) with id 1 + i + k(j + kl).
BlockArrays blockArrays(int k) {
  BlockArrays b;
  const auto id = [k](int i, int j, int l) { return 1 + i + k * (j + k * l); };
  for (int l = 0; l < k; ++l) {
    for (int j = 0; j < k; ++j) {
      for (int i = 0; i < k; ++i) {
        const int32_t n = id(i, j, l);
        b.nodeIds.push_back(n);
        b.coordinates.insert(b.coordinates.end(), {float(i), float(j), float(l)});
        b.displacements.insert(b.displacements.end(),
                               {0.001f * static_cast<float>(n % k), 0.0f, -0.002f});
      }
    }
  }
  int32_t element = 0;
  for (int l = 0; l + 1 < k; ++l) {
    for (int j = 0; j + 1 < k; ++j) {
      for (int i = 0; i + 1 < k; ++i) {
        b.elementIds.push_back(++element);
        b.types.push_back(1);
        b.attributes.insert(b.attributes.end(), {1, 1});
        b.nodes.insert(b.nodes.end(),
                       {id(i, j, l), id(i + 1, j, l), id(i + 1, j + 1, l), id(i, j + 1, l),
                        id(i, j, l + 1), id(i + 1, j, l + 1), id(i + 1, j + 1, l + 1),
                        id(i, j + 1, l + 1)});
      }
    }
  }
  return b;
}

// Writes B as a netCDF-4 file; false on any refusal.
bool writeNetcdf(const BlockArrays& b) {
  int nc = 0;
  if (nc_create(kFile, NC_CLOBBER | NC_NETCDF4, &nc) != NC_NOERR) return false;
  int nodeDim = 0, elementDim = 0, threeDim = 0, twoDim = 0, eightDim = 0;
  bool ok = nc_def_dim(nc, "node", b.nodeIds.size(), &nodeDim) == NC_NOERR &&
            nc_def_dim(nc, "element", b.elementIds.size(), &elementDim) == NC_NOERR &&
            nc_def_dim(nc, "three", 3, &threeDim) == NC_NOERR &&
            nc_def_dim(nc, "two", 2, &twoDim) == NC_NOERR &&
            nc_def_dim(nc, "eight", 8, &eightDim) == NC_NOERR;
  int nodeIds = 0, coordinates = 0, elementIds = 0, types = 0, attributes = 0, nodes = 0;
  int displacements = 0;
  const std::array<int, 2> byNode3{nodeDim, threeDim}, byElement2{elementDim, twoDim};
  const std::array<int, 2> byElement8{elementDim, eightDim};
  ok = ok && nc_def_var(nc, "node_id", NC_INT, 1, &nodeDim, &nodeIds) == NC_NOERR &&
       nc_def_var(nc, "coordinates", NC_FLOAT, 2, byNode3.data(), &coordinates) == NC_NOERR &&
       nc_def_var(nc, "element_id", NC_INT, 1, &elementDim, &elementIds) == NC_NOERR &&
       nc_def_var(nc, "element_type", NC_INT, 1, &elementDim, &types) == NC_NOERR &&
       nc_def_var(nc, "attributes", NC_INT, 2, byElement2.data(), &attributes) == NC_NOERR &&
       nc_def_var(nc, "nodes", NC_INT, 2, byElement8.data(), &nodes) == NC_NOERR &&
       nc_def_var(nc, "displacements", NC_FLOAT, 2, byNode3.data(), &displacements) ==
           NC_NOERR &&
       nc_enddef(nc) == NC_NOERR;
  ok = ok && nc_put_var_int(nc, nodeIds, b.nodeIds.data()) == NC_NOERR &&
       nc_put_var_float(nc, coordinates, b.coordinates.data()) == NC_NOERR &&
       nc_put_var_int(nc, elementIds, b.elementIds.data()) == NC_NOERR &&
       nc_put_var_int(nc, types, b.types.data()) == NC_NOERR &&
       nc_put_var_int(nc, attributes, b.attributes.data()) == NC_NOERR &&
       nc_put_var_int(nc, nodes, b.nodes.data()) == NC_NOERR &&
       nc_put_var_float(nc, displacements, b.displacements.data()) == NC_NOERR;
  return nc_close(nc) == NC_NOERR && ok;
}

// Forces the file to the disk; false when it cannot.
bool forceFile() {
  const int fd = ::open(kFile, O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fdatasync(fd) == 0;
  ::close(fd);
  return ok;
}

double since(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_WriteBlockNetcdf(benchmark::State& state) {
  const auto k = static_cast<int>(state.range(0));
  kvr::bench::InWorkDirectory here;
  const BlockArrays arrays = blockArrays(k);
  double syncs = 0.0;
  for (auto _ : state) {
    std::remove(kFile);
    const auto t0 = std::chrono::steady_clock::now();
    const bool written = writeNetcdf(arrays);
    const auto s0 = std::chrono::steady_clock::now();
    const bool forced = written && forceFile();
    syncs += since(s0);
    state.SetIterationTime(since(t0));
    if (!forced) {
      state.SkipWithError(written ? "fdatasync failed" : "the netCDF write failed");
      break;
    }
  }
  std::error_code failed;
  const auto bytes = std::filesystem::file_size(kFile, failed);
  std::remove(kFile);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(failed ? 0 : bytes));
  state.counters["sync_s"] = syncs / static_cast<double>(state.iterations());
}

BENCHMARK(BM_WriteBlockNetcdf)
    ->ArgName("k")
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

#endif  // KVR_BENCH_NETCDF
