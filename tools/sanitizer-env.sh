# The run-time options of the sanitizer and fuzz builds (sourced by
# tools/sanitize.sh and tools/fuzz.sh; source it to run one of their
# programs by hand).
_tessro_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Full stacks for every allocation (the libraries are built without frame
# pointers): a leak report and a suppression then see every library on the way.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:fast_unwind_on_malloc=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$_tessro_tools/lsan-suppressions.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
unset _tessro_tools
