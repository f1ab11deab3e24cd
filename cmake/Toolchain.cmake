# Compiler settings shared by every target of the project.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# ccache, when present. Precompiled headers need the sloppiness below and
# -fpch-preprocess for GCC, or every PCH user would miss the cache.
find_program(DRAVIK_CCACHE ccache)
if(DRAVIK_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
      ${DRAVIK_CCACHE})
  add_compile_options(-fpch-preprocess)
endif()

# LLVM's linker for the sanitized build where the compiler can use it: its test programs are large, and
# ld.bfd spends several times lld's CPU and memory on each link. Only there: GCC at -O2 leaves empty cold
# parts of functions whose zero-length unwind entries lld (14) keeps in the lookup table, where they can
# hide the entry of the function beside them, so an exception thrown there ends the program instead of
# reaching its catch (the Release tests of the readers ended in std::terminate). ld.bfd drops them.
if(DRAVIK_SANITIZE)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld DRAVIK_HAVE_LLD)
  if(DRAVIK_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Reproducible floating point: no fused multiply-add contraction, no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(DRAVIK_SANITIZE)
  # GCC's "undefined" leaves out float-cast-overflow; a save's out-of-range number must be caught too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # Line tables are all a sanitizer report needs; full debug info made the
  # sanitized tree some 12 GB, more than a CI disk may have free.
  add_compile_options(-g1)
  # -Og compiles as fast as -O0 and runs the tests about twice as fast; every
  # access is still instrumented.
  add_compile_options(-Og)
endif()

# Tests, benchmarks and tools, called at the top of such a folder's CMakeLists.txt.
# Their batches are twice the size: a test file's names sit in its own namespace
# (DRAVIK_UNITY_ID below), and a larger batch compiles the templates its files
# share once, some 15% less work. In the sanitized build their own code is also
# compiled at -O0, a fifth faster than -Og; the libraries they drive stay at -Og.
# OPTIMIZED keeps -Og: the engine's tests do much of their work in their own code
# (whole worlds built, compared and walked), and run half as fast again at -O0.
# Test code also leaves out UBSan's null and alignment checks: together they are
# one check on every pointer and reference use, a third of a test batch's
# compile, and a test's own null dereference still stops it under ASan. The
# code under test keeps every check.
macro(dravik_test_code_folder)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)
  if(DRAVIK_SANITIZE)
    add_compile_options(-fno-sanitize=null,alignment)
    if(NOT "${ARGV0}" STREQUAL "OPTIMIZED")
      add_compile_options(-O0)
    endif()
  endif()
endmacro()

# Programs a sanitized build only compiles and links, never runs (the benchmarks,
# the screenshot tools): their own code is compiled without sanitizers or debug
# information, half the work, and still links against the sanitized libraries.
function(dravik_compile_only)
  if(DRAVIK_SANITIZE)
    foreach(target ${ARGN})
      target_compile_options(${target} PRIVATE -fno-sanitize=all -g0)
    endforeach()
  endif()
endfunction()

# The sanitized build compiles sources in batches: most of a file's cost there is
# the headers it shares with its neighbours, and a batch pays for them once.
# File-private names must then be unique within their target. The engine keeps
# them unique by hand; a test file, where names such as kMe repeat, opens its
# private namespace as `inline namespace DRAVIK_UNITY_ID {`: anonymous when files
# are compiled one by one, named after the file in a batch.
option(DRAVIK_UNITY "Compile each target's sources in batches (unity build)" ${DRAVIK_SANITIZE})
if(DRAVIK_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  set(CMAKE_UNITY_BUILD_UNIQUE_ID DRAVIK_UNITY_ID)
endif()
# Batches files of a target by hand, SIZE to a batch: FAMILY's files are batched among
# themselves, apart from the target's other families. A family added to or grown
# re-batches only its own files, and files kept out of the big batches (a folder of
# their own, headers the rest need not see) still share those headers with their
# kind instead of compiling them once each. A target given families is batched
# only by them; its files in none compile one by one.
function(dravik_unity_family target family size)
  if(NOT DRAVIK_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  set(index 0)
  foreach(file ${ARGN})
    math(EXPR batch "${index} / ${size}")
    set_source_files_properties(${file} PROPERTIES UNITY_GROUP "${family}_${batch}")
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()
# Orders the sources in VAR as if each file of a folder just below BASE stood in BASE itself, the
# folders named after BASE excepted: the engine's rooms then batch their files as the one flat folder
# did. The engine keeps its file-private names unique only among the files a batch puts together (a
# constant such as kTopLevel, a helper such as lowered repeat between rooms), so a new order of the
# same files could bring two of them into one batch.
function(dravik_batch_as_flat var base)
  set(keyed)
  foreach(file ${${var}})
    set(key "${file}")
    string(LENGTH "${base}/" length)
    string(SUBSTRING "${file}" 0 ${length} start)
    if(start STREQUAL "${base}/")
      string(SUBSTRING "${file}" ${length} -1 below)
      string(FIND "${below}" "/" slash)
      if(slash GREATER 0)
        string(SUBSTRING "${below}" 0 ${slash} folder)
        if(NOT folder IN_LIST ARGN)
          math(EXPR after "${slash} + 1")
          string(SUBSTRING "${below}" ${after} -1 rest)
          set(key "${base}/${rest}")
        endif()
      endif()
    endif()
    list(APPEND keyed "${key}|${file}")
  endforeach()
  list(SORT keyed)
  list(TRANSFORM keyed REPLACE "^[^|]*[|]" "")
  set(${var} ${keyed} PARENT_SCOPE)
endfunction()
# Empty outside a batch (a batch redefines it for each of its files).
add_compile_definitions(DRAVIK_UNITY_ID=)

# Our own code builds warning-free; third-party headers come in as system headers.
add_library(dravik_warnings INTERFACE)
target_compile_options(dravik_warnings INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers
  # GCC 12 reports false overflows inside std::string at -O3, and uninitialised vectors in
  # aggregate tables of designated initialisers.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict -Wno-array-bounds
    -Wno-maybe-uninitialized>)
