# Fuzz configuration (clang): every tests/fuzz/<name>_fuzz.cpp becomes a libFuzzer target that
# ctest runs for a short fixed budget with a memory and allocation limit.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TARVO_FUZZ needs clang (CXX=clang++)")
endif()
set(FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g)
add_library(tarvo_core_fuzz STATIC ${TARVO_CORE_SOURCES} ${TARVO_PLATFORM_SOURCES})
target_include_directories(tarvo_core_fuzz PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_options(tarvo_core_fuzz PRIVATE ${FUZZ_FLAGS} ${TARVO_WARNINGS})
target_link_libraries(tarvo_core_fuzz PUBLIC ZLIB::ZLIB Threads::Threads)

# The builder's library (its project-file reader), for the targets that fuzz it.
file(GLOB TARVO_PACK_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/tarvo-pack/*.cpp)
list(FILTER TARVO_PACK_FUZZ_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(tarvo_pack_fuzz STATIC ${TARVO_PACK_FUZZ_SOURCES})
target_include_directories(tarvo_pack_fuzz PUBLIC ${PROJECT_SOURCE_DIR}/tools)
target_compile_options(tarvo_pack_fuzz PRIVATE ${FUZZ_FLAGS} ${TARVO_WARNINGS})
target_link_libraries(tarvo_pack_fuzz PUBLIC tarvo_core_fuzz)
set(TARVO_FUZZ_PACK_TARGETS project_fuzz)

# Sanitizer run-time settings every target carries (not a target itself).
add_library(tarvo_fuzz_runtime OBJECT ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzRuntime.cpp)
target_compile_options(tarvo_fuzz_runtime PRIVATE ${TARVO_WARNINGS})

# Each target gets this many seconds in make test; 10 targets keep the stage near two minutes.
set(TARVO_FUZZ_SECONDS 10 CACHE STRING "time budget of each fuzz target in make test")
# libFuzzer and ASan with a small quarantine (FuzzRuntime.cpp) stay well below this.
set(TARVO_FUZZ_RSS_MB 128 CACHE STRING "resident memory limit of each fuzz target")
file(GLOB TARVO_FUZZERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${TARVO_FUZZERS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE ${FUZZ_FLAGS} ${TARVO_WARNINGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE tarvo_core_fuzz tarvo_fuzz_runtime)
  if(name IN_LIST TARVO_FUZZ_PACK_TARGETS)
    target_link_libraries(${name} PRIVATE tarvo_pack_fuzz)
  endif()
  string(REGEX REPLACE "_fuzz$" "" corpus ${name})
  set(seeds ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${corpus})
  set(work ${PROJECT_BINARY_DIR}/corpus/${corpus})
  file(MAKE_DIRECTORY ${work})
  set(dirs ${work})
  if(EXISTS ${seeds})
    list(APPEND dirs ${seeds})
  endif()
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${TARVO_FUZZ_SECONDS} -rss_limit_mb=${TARVO_FUZZ_RSS_MB}
            -malloc_limit_mb=64 -timeout=1 -print_final_stats=0 ${dirs})
endforeach()
