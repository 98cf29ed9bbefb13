#pragma once

namespace platform {

// Clears the upper halves of the wide vector registers where the processor
// has them. Our code is built for the plain 128-bit instructions; run after a
// library routine that left the wide registers in use (the raster engine's
// fills, for one), each such instruction waits on the whole register, and
// arithmetic between two fills ran about three times slower. Cheap: call it
// before a stretch of arithmetic that follows library calls.
inline void Clear_Wide_Vector_State() {
#if defined(__GNUC__) && defined(__x86_64__)
  if (__builtin_cpu_supports("avx")) __asm__ volatile("vzeroupper");
#endif
}

}  // namespace platform
