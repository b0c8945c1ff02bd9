#!/usr/bin/env bash
# Builds the program, the tools and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize (benchmarks left out) and runs every
# test there headless: a memory fault, a leak or undefined behaviour in our code fails
# the test that meets it. Leaks inside third-party libraries are suppressed by
# tests/sanitizers/lsan.supp, which names nothing of ours.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# clang without optimisation and with line tables only: the sanitized build takes about
# half the time of the plain one (GCC's -O1 with both sanitizers takes five times as
# long on the large screen files), and every report still names file and line.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only -DNDEBUG" -DTAVRI_SANITIZE=ON >/dev/null
cmake --build build-sanitize
rm -rf build-sanitize/test-env
# A sanitizer's report ends the process with its own exit code, so that a tool that a
# test expects to fail (exit 1 or 2) cannot pass with a fault. strstr is left to the C
# library: the checked version measures the whole string at every call, and
# speech-dispatcher's client library, which scans its replies with it, then takes
# minutes to list the voices.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_strstr=0:exitcode=86
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=86
# Two at a time: sanitized tests spend most of their time waiting on other processes.
(cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest -j2 --output-on-failure)
