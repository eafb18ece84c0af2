#pragma once
// The processor time this process has used so far, every thread counted, in seconds: for the
// benchmarks that measure what a screen costs while it is left alone.

#include <sys/resource.h>

namespace zel::test {

inline double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace zel::test
