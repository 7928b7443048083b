#ifndef HANDODDS_CHECK_DCHECK_H_
#define HANDODDS_CHECK_DCHECK_H_

// HANDODDS_DCHECK(condition): a "Requires" that guards memory or a count,
// checked where the build asks for it and free elsewhere. On in the
// sanitizer and fuzz builds (which set HANDODDS_DCHECKS, as they also set
// NDEBUG) and wherever NDEBUG is not set; off in the programs' builds,
// where the condition is not even evaluated. A failed check says which and
// where on standard error and aborts, so a sanitizer or fuzzer reports it
// as a crash at the caller that broke the contract.

#include <cstdio>
#include <cstdlib>

#if defined(HANDODDS_DCHECKS) || !defined(NDEBUG)
#define HANDODDS_DCHECKS_ON 1
#else
#define HANDODDS_DCHECKS_ON 0
#endif

namespace handodds {

[[noreturn]] inline void dcheck_failed(const char* condition, const char* file,
                                       int line) {
  std::fprintf(stderr, "%s:%d: HANDODDS_DCHECK failed: %s\n", file, line,
               condition);
  std::abort();
}

}  // namespace handodds

#if HANDODDS_DCHECKS_ON
#define HANDODDS_DCHECK(condition)    \
  ((condition) ? static_cast<void>(0) \
               : ::handodds::dcheck_failed(#condition, __FILE__, __LINE__))
#else
// Unevaluated, yet still compiled, so that a check cannot rot unseen.
#define HANDODDS_DCHECK(condition) static_cast<void>(sizeof(!(condition)))
#endif

#endif  // HANDODDS_CHECK_DCHECK_H_
