#pragma once

namespace platform {

// Whether the processor has the 256-bit instructions: AVX for floating
// point, AVX2 for integers. Asked once; code built for them is only run
// where these say so.
inline bool Processor_Has_Avx() {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return has;
#else
  return false;
#endif
}

inline bool Processor_Has_Avx2() {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
#else
  return false;
#endif
}

// Whether the processor has the 512-bit vectors (AVX-512 F).
inline bool Processor_Has_Avx512f() {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
  }();
  return has;
#else
  return false;
#endif
}

// Whether the processor has the 512-bit byte instructions (AVX-512 BW and
// VBMI, whose byte permutations look up 128-entry tables in two registers).
inline bool Processor_Has_Avx512_Vbmi() {
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
           __builtin_cpu_supports("avx512vbmi") != 0;
  }();
  return has;
#else
  return false;
#endif
}

// Clears the upper halves of the wide vector registers where the processor
// has them. Our code is built for the plain 128-bit instructions; run after a
// library routine that left the wide registers in use (the raster engine's
// fills, for one), each such instruction waits on the whole register, and
// arithmetic between two fills ran about three times slower. Cheap: call it
// before a stretch of arithmetic that follows library calls.
inline void Clear_Wide_Vector_State() {
#if defined(__GNUC__) && defined(__x86_64__)
  if (Processor_Has_Avx()) __asm__ volatile("vzeroupper");
#endif
}

}  // namespace platform
