// Asks the processor to fetch memory that code is about to read or write, so that several
// reads from far apart wait on memory together instead of one after another. A hint only: it
// changes no value, and any address is fine, null or stale too (a prefetch never faults).
#pragma once

namespace rt {

inline void Prefetch(const void* p) { __builtin_prefetch(p); }
inline void PrefetchForWrite(const void* p) { __builtin_prefetch(p, 1); }

template <class... T>
void Prefetch(const T*... p) {
  (Prefetch(static_cast<const void*>(p)), ...);
}

}  // namespace rt
