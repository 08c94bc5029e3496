# Runs one benchmark program briefly and fails unless every benchmark it ran reports
# 0 for the counter "allocs/frame": cmake -DPROGRAM=... -DFILTER=... -P CheckAllocations.cmake
# The report goes to its own file: a program running the game prints its log lines on
# standard output.
get_filename_component(stem ${PROGRAM} NAME)
set(report "${CMAKE_CURRENT_BINARY_DIR}/${stem}.${FILTER}.allocations.json")
execute_process(
  COMMAND ${PROGRAM} --benchmark_filter=${FILTER} --benchmark_min_time=0.05
          --benchmark_out=${report} --benchmark_out_format=json
  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status})")
endif()
file(READ ${report} json)
file(REMOVE ${report})
string(JSON count ERROR_VARIABLE error LENGTH "${json}" benchmarks)
if(error OR count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ran no benchmark matching '${FILTER}'")
endif()
math(EXPR last "${count} - 1")
set(faults "")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" benchmarks ${i} name)
  string(JSON allocs ERROR_VARIABLE missing GET "${json}" benchmarks ${i} "allocs/frame")
  if(missing)
    list(APPEND faults "${name}: no allocs/frame counter")
  elseif(NOT allocs EQUAL 0)
    list(APPEND faults "${name}: ${allocs} allocations a frame")
  else()
    message(STATUS "${name}: 0 allocations a frame")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
