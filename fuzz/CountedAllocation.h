#pragma once
#include <cstddef>

// Counts what this thread allocates with operator new between beginCounting()
// and endCounting(), for a fuzzer's rule on memory: the program holding this
// file replaces operator new and delete with ones that count (through malloc,
// so a sanitizer still sees every allocation).
void beginCounting();
// The most bytes held at once since beginCounting(), of what was allocated
// since then.
size_t endCounting();
