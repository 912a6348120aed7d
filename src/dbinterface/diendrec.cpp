// SPDX-License-Identifier: MIT
#include "dbinterface/diendrec.h"

#include "dbinterface/datasetkey.h"
#include "dbinterface/direcs.h"
#include "modeldb/restyp.h"
#include "runtime/codtxt.h"

namespace kvr {

void EndRecords::add(int32_t count, int32_t value) {
  put(kTagEnd);
  for (int32_t k = 0; k < count; ++k) put(value);
}

void EndRecords::put(int32_t value) {
  if (size_ < kCapacity) words_[static_cast<std::size_t>(size_++)] = value;
}

void endRecords(int32_t key, int32_t irtype, int32_t modelMode, EndRecords& records) {
  records = EndRecords();
  // The key's own record: the tag and the words after it.
  switch (DatasetKey{key}) {
    case DatasetKey::Coordinates: records.add(5); break;  // 0, x, y, z, 0
    case DatasetKey::Topology: records.add(6); break;
    case DatasetKey::NodeSet:
    case DatasetKey::ElementSet:  // a member list of one member 0
      records.add(0);
      records.put(1);
      records.put(0);
      break;
    case DatasetKey::Materials: records.add(8); break;  // four integers, four reals
    case DatasetKey::BeamLoads: records.add(8); break;
    case DatasetKey::Combination: records.add(8); break;  // seven integers, one real
    case DatasetKey::GaussPoints: records.add(5); break;
    case DatasetKey::Scan: records.add(7); break;
    case DatasetKey::NodalAxes: records.add(3); break;
    case DatasetKey::ElementAxes:
    case DatasetKey::GaussAxes: records.add(5); break;
    case DatasetKey::Constraints:
    case DatasetKey::Multipoint: records.add(4); break;
    case DatasetKey::AxisSystems:
    case DatasetKey::Transformations: records.add(2); break;
    case DatasetKey::Results:
    case DatasetKey::Results2:
      if (irtype == kResultsNodal) {
        records.add(2);
      } else if (irtype == kResultsType2) {
        records.add(5);
      } else if (irtype > kResultsType2) {
        records.add(9);
      }
      break;
    default: break;
  }
  // A model being built ends its list of assembly components.
  if (modelMode == kModelModeBuild) records.add(21);
  switch (DatasetKey{key}) {
    case DatasetKey::SymbolSets: records.add(64); break;
    case DatasetKey::NodeNames:
    case DatasetKey::ElementNames:  // a number and a name of eight blank codes
      records.add(1);
      for (int32_t k = 0; k < 8; ++k) records.put(kBlankCode);
      break;
    default: break;
  }
}

}  // namespace kvr
