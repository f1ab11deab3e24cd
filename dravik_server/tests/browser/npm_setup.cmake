# Installs the browser test's driver from its lock file into FOLDER with NPM,
# skipped while the installed lock file is the current one. Run in script mode:
#   cmake -DNPM=<npm> -DFOLDER=<folder with package.json> -P npm_setup.cmake
set(stamp "${FOLDER}/node_modules/.dravik-installed-lock.json")
file(READ "${FOLDER}/package-lock.json" wanted)
if(EXISTS "${stamp}")
  file(READ "${stamp}" installed)
  if(installed STREQUAL wanted)
    return()
  endif()
endif()
execute_process(COMMAND "${NPM}" ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE result TIMEOUT 280)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci in ${FOLDER} failed: ${result}")
endif()
file(WRITE "${stamp}" "${wanted}")
