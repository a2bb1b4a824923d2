#pragma once
// Heap allocations made on the calling thread, counted by the benchmark binary's own operator new
// (every allocation through new, and so every standard container's, passes it).
#include <cstdint>

std::uint64_t allocationsOnThisThread();
