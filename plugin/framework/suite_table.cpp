#include "plugin/framework/suite_table.h"

#define SUITE_POINTER(Short, Type) const Type* s##Short;
HOST_SUITES(SUITE_POINTER)
#undef SUITE_POINTER

namespace {

template <typename Suite>
const void** Slot(const Suite** pointer) {
  return reinterpret_cast<const void**>(pointer);
}

// Rows that the host has handed out and not yet taken back. Row 0's pointer
// alone cannot tell, since the lifecycle handlers leave it set after their own
// release; a row that the host refused to take back stays held and usable.
uint16_t heldRows = 0;

HostError ReleaseRows(const BasicSuite* basic, uint16_t rows) {
  for (int row = 0; row < kSuiteTableRows; ++row) {
    const SuiteTableEntry& entry = kSuiteTable[row];
    if (!(rows & (1u << row)) || entry.slot == nullptr || *entry.slot == nullptr) continue;
    HostError error = basic->releaseSuite(entry.name, entry.version);
    if (error != 0) return error;
    *entry.slot = nullptr;
    heldRows = static_cast<uint16_t>(heldRows & ~(1u << row));
  }
  return 0;
}

}  // namespace

#define SUITE_ROW(Short, Type) {k##Type##Name, k##Type##Version, Slot(&s##Short)},
const SuiteTableEntry kSuiteTable[kSuiteTableRows] = {HOST_SUITES(SUITE_ROW)};
#undef SUITE_ROW

int16_t suiteNesting = 0;

HostError AcquireSuites(const BasicSuite* basic) {
  if (suiteNesting == 0) {
    uint16_t acquiredNow = 0;
    for (int row = 0; row < kSuiteTableRows; ++row) {
      const SuiteTableEntry& entry = kSuiteTable[row];
      if (entry.slot == nullptr || (heldRows & (1u << row))) continue;
      HostError error = basic->acquireSuite(entry.name, entry.version, entry.slot);
      if (error != 0) {
        // Give back what this walk took, so the counter stays balanced and the
        // next message starts from a clean table.
        *entry.slot = nullptr;
        ReleaseRows(basic, acquiredNow);
        return error;
      }
      acquiredNow = static_cast<uint16_t>(acquiredNow | (1u << row));
      heldRows = static_cast<uint16_t>(heldRows | (1u << row));
    }
  }
  ++suiteNesting;
  return 0;
}

HostError ReleaseSuites(const BasicSuite* basic) {
  // A release matching a refused acquisition finds the counter at 0 and has nothing to give back.
  if (suiteNesting <= 0) return 0;
  HostError error = 0;
  if (suiteNesting == 1) error = ReleaseRows(basic, heldRows);
  // The counter goes down even when the host refused a release: the rows it kept
  // stay held and usable, and the next outermost message acquires only the others.
  --suiteNesting;
  return error;
}
