/*
 * Calls glibc's malloc_trim with no padding; with other libraries it does nothing.
 */
#include "engine/core/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quench {

void trimHeap() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace quench
