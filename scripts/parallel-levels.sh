# How many jobs the scripts' builds and test runs take, for a shared or small
# machine; sourced by the scripts that build.
#
# A build honours CMAKE_BUILD_PARALLEL_LEVEL as CMake does: when it is set,
# `cmake --build DIR "${buildParallel[@]}"` passes no -j and CMake takes the
# variable (an empty value leaves the number to the build tool); unset, the
# build runs one job a core.
buildParallel=()
if [[ ! -v CMAKE_BUILD_PARALLEL_LEVEL ]]; then
  buildParallel=(-j "$(nproc)")
fi

# testParallelLevel: prints how many test programs run side by side:
# CTEST_PARALLEL_LEVEL, else CMAKE_BUILD_PARALLEL_LEVEL, else one a core; a
# value that is no number of jobs fails.
testParallelLevel() {
  local level=${CTEST_PARALLEL_LEVEL:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
  if [[ ! $level =~ ^[1-9][0-9]*$ ]]; then
    echo "${0##*/}: the parallel level '$level' is not a number of jobs" >&2
    return 1
  fi
  echo "$level"
}
