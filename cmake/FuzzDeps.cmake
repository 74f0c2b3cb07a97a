# The fuzz build's libpng and libjpeg-turbo: compiled from their Debian
# sources (fetched into .fuzz-deps/ by scripts/fetch-fuzz-sources.sh) with
# clang's coverage instrumentation and AddressSanitizer, so that libFuzzer
# sees and steers their decoders too. Built once, at configure time, into
# the build tree; find_package(PNG) and find_package(JPEG) then pick them.
# Without the sources the installed libraries are used, uninstrumented.

set(VITREL_FUZZ_DEPS_SOURCE "${PROJECT_SOURCE_DIR}/.fuzz-deps" CACHE PATH
    "Sources of libpng and libjpeg-turbo for the fuzz build")
set(deps_prefix "${PROJECT_BINARY_DIR}/fuzz-deps")
set(VITREL_FUZZ_INSTRUMENTED_DECODERS OFF)

if(NOT EXISTS "${VITREL_FUZZ_DEPS_SOURCE}/libpng/CMakeLists.txt" OR
   NOT EXISTS "${VITREL_FUZZ_DEPS_SOURCE}/libjpeg-turbo/CMakeLists.txt")
  message(STATUS "Fuzzing with the installed libpng and libjpeg-turbo (uninstrumented): "
                 "run scripts/fetch-fuzz-sources.sh for instrumented ones")
  return()
endif()

find_program(VITREL_FUZZ_CC NAMES clang-14 clang REQUIRED)
set(deps_flags "-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g -O1")

function(vitrel_build_dep name)
  set(build "${PROJECT_BINARY_DIR}/fuzz-deps-build/${name}")
  if(EXISTS "${build}/.installed")
    return()
  endif()
  message(STATUS "Building an instrumented ${name} for the fuzzers")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${VITREL_FUZZ_DEPS_SOURCE}/${name}" -B "${build}"
            -DCMAKE_C_COMPILER=${VITREL_FUZZ_CC} "-DCMAKE_C_FLAGS=${deps_flags}"
            -DCMAKE_BUILD_TYPE=None -DCMAKE_POSITION_INDEPENDENT_CODE=ON
            -DCMAKE_INSTALL_PREFIX=${deps_prefix} -DCMAKE_INSTALL_LIBDIR=${deps_prefix}/lib ${ARGN}
    RESULT_VARIABLE configured OUTPUT_QUIET)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring the instrumented ${name} failed")
  endif()
  set(jobs 8)
  if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --target install -j ${jobs}
                  RESULT_VARIABLE built OUTPUT_QUIET)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "building the instrumented ${name} failed")
  endif()
  file(TOUCH "${build}/.installed")
endfunction()

vitrel_build_dep(libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
                 -DPNG_HARDWARE_OPTIMIZATIONS=OFF)
vitrel_build_dep(libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF)

set(PNG_PNG_INCLUDE_DIR "${deps_prefix}/include" CACHE PATH "" FORCE)
set(PNG_LIBRARY "${deps_prefix}/lib/libpng16.a" CACHE FILEPATH "" FORCE)
set(JPEG_INCLUDE_DIR "${deps_prefix}/include" CACHE PATH "" FORCE)
set(JPEG_LIBRARY "${deps_prefix}/lib/libjpeg.a" CACHE FILEPATH "" FORCE)
set(VITREL_FUZZ_INSTRUMENTED_DECODERS ON)
message(STATUS "Fuzzing with instrumented libpng and libjpeg-turbo from ${VITREL_FUZZ_DEPS_SOURCE}")
