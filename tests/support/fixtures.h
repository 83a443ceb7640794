// The fixture documents of tests/data, opened into a model.
#pragma once

#include <string>

#include "chartcore/facade/chartcoreinterface.h"

namespace velmarik::testing {

inline std::string FixturePath(const std::string& name) { return std::string(VELMARIK_TEST_DATA) + "/" + name; }

// Opens tests/data/<name> into the facade; false when it cannot be read.
inline bool OpenFixture(ChartCoreInterface& core, const std::string& name) { return core.OnOpenFile(FixturePath(name)); }

}  // namespace velmarik::testing
