# ctest driver for one row of a name case table: writes the fixture's geo files with the
# row's text replaced in FILE (default world.json) into OUT, runs ASSETCHECK MODE (default
# --map-only) on it and checks it reports the row's one fault and nothing else, or passes
# when the row names none.
# cmake -DASSETCHECK=… -DFIXTURE=… -DTABLE=… -DCASE=… -DOUT=… [-DFILE=… -DMODE=…] -P name_case.cmake

if(NOT FILE)
  set(FILE world.json)
endif()
if(NOT MODE)
  set(MODE --map-only)
endif()

file(STRINGS "${TABLE}" rows ENCODING UTF-8 REGEX "^${CASE} \\| ")
list(LENGTH rows count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${TABLE} has ${count} rows named ${CASE}")
endif()
set(row "${rows} ")  # the separator after an empty last field
set(fields "")
foreach(i RANGE 2)
  string(FIND "${row}" " | " at)
  string(SUBSTRING "${row}" 0 ${at} field)
  math(EXPR rest "${at} + 3")
  string(SUBSTRING "${row}" ${rest} -1 row)
  list(APPEND fields "${field}")
endforeach()
list(GET fields 1 from)
list(GET fields 2 to)
string(STRIP "${row}" expected)

file(READ "${FIXTURE}/geo/${FILE}" text)
string(FIND "${text}" "${from}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the fixture's ${FILE} has no ${from}")
endif()
string(REPLACE "${from}" "${to}" text "${text}")
file(MAKE_DIRECTORY "${OUT}/geo")
file(COPY "${FIXTURE}/geo/" DESTINATION "${OUT}/geo")
file(WRITE "${OUT}/geo/${FILE}" "${text}")

execute_process(COMMAND "${ASSETCHECK}" ${MODE} "${OUT}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE faults)
if(expected STREQUAL "")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "assetcheck failed (${rc}) on a world it should pass:\n${faults}")
  endif()
  return()
endif()
if(NOT rc EQUAL 1 OR NOT faults MATCHES "^${FILE}: ${expected}\n1 faults\n$")
  message(FATAL_ERROR "assetcheck (${rc}) should report only\n  ${expected}\nbut reported:\n${faults}")
endif()
