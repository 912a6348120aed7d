// SPDX-License-Identifier: MIT
// The dataset keys: the number a dataset header carries (DIHED2's IKEY), which decides the
// record routines the dataset takes and the loader it goes to. Each key is the public
// header's KVR_DATASET_ constant, and a type of its own, so that a key is never taken for a
// count, a unit or an array number. The unit's key word (DISTAT) and the host's IKEY stay
// INTEGER words; they become a DatasetKey where they are compared with a key.
#pragma once

#include <array>
#include <cstdint>

#include "kvr7dbio.h"

namespace kvr {

enum class DatasetKey : int32_t {
  Model = KVR_DATASET_MODEL,
  Coordinates = KVR_DATASET_COORDINATES,
  Topology = KVR_DATASET_TOPOLOGY,
  NodeSet = KVR_DATASET_NODE_SET,
  ElementSet = KVR_DATASET_ELEMENT_SET,
  Materials = KVR_DATASET_MATERIALS,
  BeamLoads = KVR_DATASET_BEAM_LOADS,
  Combination = KVR_DATASET_COMBINATION,
  GaussPoints = KVR_DATASET_GAUSS_POINTS,
  Scan = KVR_DATASET_SCAN,
  NodalAxes = KVR_DATASET_NODAL_AXES,
  ElementAxes = KVR_DATASET_ELEMENT_AXES,
  GaussAxes = KVR_DATASET_GAUSS_AXES,
  Constraints = KVR_DATASET_CONSTRAINTS,
  Multipoint = KVR_DATASET_MULTIPOINT,
  AxisSystems = KVR_DATASET_AXIS_SYSTEMS,
  Transformations = KVR_DATASET_TRANSFORMATIONS,
  SymbolSets = KVR_DATASET_SYMBOL_SETS,
  NodeNames = KVR_DATASET_NODE_NAMES,
  ElementNames = KVR_DATASET_ELEMENT_NAMES,
  Results = KVR_DATASET_RESULTS,
  ModelLongName = KVR_DATASET_MODEL_LONG_NAME,
  Results2 = KVR_DATASET_RESULTS_2,
};

constexpr int32_t number(DatasetKey k) { return static_cast<int32_t>(k); }

// Every key, in the stored order of DIKEYS (diblocks.h), which is checked against it.
inline constexpr std::array<DatasetKey, 23> kDatasetKeys = {
    DatasetKey::Model,        DatasetKey::Coordinates,   DatasetKey::Topology,
    DatasetKey::ElementSet,   DatasetKey::Materials,     DatasetKey::BeamLoads,
    DatasetKey::Combination,  DatasetKey::Transformations, DatasetKey::Results,
    DatasetKey::GaussPoints,  DatasetKey::NodalAxes,     DatasetKey::ElementAxes,
    DatasetKey::GaussAxes,    DatasetKey::Constraints,   DatasetKey::Multipoint,
    DatasetKey::AxisSystems,  DatasetKey::Results2,      DatasetKey::NodeSet,
    DatasetKey::Scan,         DatasetKey::SymbolSets,    DatasetKey::ModelLongName,
    DatasetKey::NodeNames,    DatasetKey::ElementNames,
};

// The model headers, and the keys whose datasets belong to a load case.
constexpr bool isModelKey(DatasetKey k) {
  return k == DatasetKey::Model || k == DatasetKey::ModelLongName;
}
constexpr bool isLoadCaseKey(DatasetKey k) {
  return k == DatasetKey::BeamLoads || k == DatasetKey::Combination || k == DatasetKey::Scan ||
         k == DatasetKey::Results || k == DatasetKey::Results2;
}

}  // namespace kvr
