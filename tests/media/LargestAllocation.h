#pragma once
// While alive, records the largest single allocation of the process.

#include <cstddef>

namespace nk::test {

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    size_t largest() const;
};

}  // namespace nk::test
