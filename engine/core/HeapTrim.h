#pragma once

namespace quench {

// Hands the pages the allocator holds free back to the system. A scene load frees one city and
// builds the next from allocations of other sizes; glibc keeps the freed pages mapped, so without
// this the process's resident size creeps up with every reload although nothing stays allocated.
// Cheap next to a load (it walks the free lists once); a no-op where the C library has no such call.
void trimHeap();

}  // namespace quench
