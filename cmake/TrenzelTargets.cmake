# Small helpers so that a new source, test, fuzzer or benchmark needs no CMake edit.

# trenzel_sources(VAR dir...): every .cpp directly in the given folders.
function(trenzel_sources var)
  set(found)
  foreach(dir ${ARGN})
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND found ${files})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# trenzel_tests(dir...): each <dir>/tests/*Test.cpp is one GoogleTest program run by CTest.
# A test whose source holds "TRENZEL_TEST_DISPLAY" runs under its own Xvfb (tools/with-xvfb.sh).
function(trenzel_tests)
  foreach(dir ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/tests/*Test.cpp)
    foreach(src ${tests})
      get_filename_component(name ${src} NAME_WE)
      set(target ${dir}_${name})
      string(REPLACE "/" "_" target ${target})
      add_executable(${target} ${src})
      target_link_libraries(${target} PRIVATE trenzelcore GTest::gtest GTest::gmock GTest::gtest_main)
      # A program folder with a library of its own (updater -> updatercore) links it too.
      if(TARGET ${dir}core)
        target_link_libraries(${target} PRIVATE ${dir}core)
      endif()
      set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      target_compile_definitions(${target} PRIVATE
        TRENZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TRENZEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
      file(READ ${src} text)
      string(FIND "${text}" "TRENZEL_TEST_DISPLAY" needs_display)
      if(needs_display GREATER -1)
        add_test(NAME ${target} COMMAND ${CMAKE_SOURCE_DIR}/tools/with-xvfb.sh $<TARGET_FILE:${target}>
                 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      else()
        add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      endif()
      set(environment "SDL_AUDIODRIVER=dummy")
      if(TRENZEL_TSAN)
        # Mesa's software renderer hands its work to threads of its own through fences that the
        # thread sanitizer cannot see, and reports races inside Mesa; without those threads it
        # draws in ours, so that a report means this code.
        list(APPEND environment "LP_NUM_THREADS=0")
      endif()
      set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
    endforeach()
  endforeach()
endfunction()

# trenzel_fuzzers(dir...): each <dir>/fuzz/*Fuzz.cpp is one libFuzzer program in build/fuzz/fuzz.
# A folder with a library of its own (updater -> updatercore, tools -> headlesscore) links it too.
function(trenzel_fuzzers)
  foreach(dir ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/fuzz/*Fuzz.cpp)
    foreach(src ${srcs})
      get_filename_component(name ${src} NAME_WE)
      add_executable(${name} ${src})
      target_link_libraries(${name} PRIVATE trenzelcore)
      if(TARGET ${dir}core)
        target_link_libraries(${name} PRIVATE ${dir}core)
      elseif(dir STREQUAL "tools")
        target_link_libraries(${name} PRIVATE headlesscore)
      endif()
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
      set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    endforeach()
  endforeach()
endfunction()

# trenzel_benchmarks(dir...): each <dir>/bench/*Bench.cpp is one benchmark program in build/bench/bench.
function(trenzel_benchmarks)
  foreach(dir ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/bench/*Bench.cpp)
    foreach(src ${srcs})
      get_filename_component(name ${src} NAME_WE)
      add_executable(${name} ${src})
      target_link_libraries(${name} PRIVATE trenzelcore benchmark::benchmark benchmark::benchmark_main)
      set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
      target_compile_definitions(${name} PRIVATE
        TRENZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TRENZEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    endforeach()
  endforeach()
endfunction()
