# The run-time options of the sanitizer and fuzz builds (sourced by
# tools/sanitize.sh and tools/fuzz.sh; source it to run one of their
# programs by hand).
_tessro_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The fast unwinder records allocations: the suppressions match with it, and
# the slow one (fast_unwind_on_malloc=0, for a report whose stack stops in a
# library without frame pointers) makes a 20,000-entry import take minutes.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$_tessro_tools/lsan-suppressions.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Instrumented tests run several times slower: a test function gets as long
# as CTest gives the whole test (cmake/Tessro.cmake).
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-1500000}
unset _tessro_tools
