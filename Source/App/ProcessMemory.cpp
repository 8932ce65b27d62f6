#include "App/ProcessMemory.h"

#include <malloc.h>

namespace {

// A quarter of a megabyte: a reply's body, a decoded picture, a long text and
// the like are mapped on their own; rows, views and short texts are not.
constexpr int kLargeBufferBytes = 256 * 1024;

} // namespace

void keepLargeBuffersOutOfArenas()
{
    mallopt(M_MMAP_THRESHOLD, kLargeBufferBytes);
}
