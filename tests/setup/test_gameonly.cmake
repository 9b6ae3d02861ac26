# The game and keblocker configure and build without the packages of the
# tests and benchmarks (GoogleTest, Google Benchmark), which scripts/run.sh
# does not install: the tree then leaves the tests and benchmarks out.
#
#   cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -P test_gameonly.cmake
cmake_minimum_required(VERSION 3.21)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the tree does not configure without the test packages:\n${out}")
endif()
# The targets the tree has, one "... name" line each.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}" --target help
                OUTPUT_VARIABLE help ERROR_VARIABLE help RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "no list of targets:\n${help}")
endif()
foreach(target vaxobrisko keblocker runtime_files)
  if(NOT help MATCHES "\\.\\.\\. ${target}\n")
    message(SEND_ERROR "no target ${target}")
  endif()
endforeach()
foreach(target unit_tests scenario_tests gui_tests benchmarks)
  if(help MATCHES "\\.\\.\\. ${target}\n")
    message(SEND_ERROR "target ${target} needs the test packages, yet is there")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
