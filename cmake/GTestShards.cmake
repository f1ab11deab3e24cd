# Registers a gtest binary with ctest as a few shards instead of one process
# per test: a sanitized test binary takes seconds to start, and on a small CI
# machine those start-ups cost more than the tests themselves. Each shard is
# one ctest entry running every SHARDS-th test; ctest -j runs them side by side.
# A failing shard prints the gtest names of what failed.
function(dravik_add_gtest_shards target shards)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  if(ARG_ENVIRONMENT)
    string(PREPEND ARG_ENVIRONMENT ";")
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name "${target}.shard${index}of${shards}")
    add_test(NAME ${name} COMMAND $<TARGET_FILE:${target}> --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}${ARG_ENVIRONMENT}")
  endforeach()
endfunction()
