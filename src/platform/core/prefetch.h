// Asks the processor to fetch memory that code is about to read, so that several reads from
// far apart wait on memory together instead of one after another. A hint only: it changes no
// value, and a null pointer is fine.
#pragma once

namespace rt {

inline void Prefetch(const void* p) {
  if (p) __builtin_prefetch(p);
}

template <class... T>
void Prefetch(const T*... p) {
  (Prefetch(static_cast<const void*>(p)), ...);
}

}  // namespace rt
