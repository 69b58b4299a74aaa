# A bad command line prints one line that names what is wrong and where the help is, and exits
# with 2; the whole usage is for --help.
#   cmake -DPROGRAM=... -P BadOption.cmake
foreach(case "--fullscreen|unknown option \"--fullscreen\""
             "--size=540|--size wants WIDTHxHEIGHT"
             "--headless=yes|--headless takes no value")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 argument)
  list(GET case 1 expected)
  execute_process(COMMAND ${PROGRAM} ${argument} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  if(NOT status EQUAL 2 OR NOT lines EQUAL 1 OR NOT err MATCHES "^bubble: ${expected}.*Try 'bubble --help'"
     OR NOT out STREQUAL "")
    message(FATAL_ERROR "bubble ${argument} ended with \"${status}\", saying:\n${err}${out}")
  endif()
endforeach()
