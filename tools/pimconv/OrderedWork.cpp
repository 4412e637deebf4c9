/*
 * Takes the default thread count from the calling thread's affinity mask, else from the hardware's
 * count.
 */
#include "pimconv/OrderedWork.h"

#include <sched.h>

namespace pimconv {

unsigned DefaultJobs() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return unsigned(count);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when the count is unknown.
    return cores ? cores : 1;
}

}  // namespace pimconv
