# Writes the manual page from the program's own --help, so the two never drift apart.
#   cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... -DPROJECT_VERSION=... -DSEALKEEP_RELEASE_DATE=...
#         -DSEALKEEP_MAN_ASSETS=... -P ManPage.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed with ${status}")
endif()

function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${usage}")
set(options "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (--[^ ]+( [^ ]+)?) +(.*)$")
    # An option and the start of its description: "  --seed N   seed of ..."
    roff_escape("${CMAKE_MATCH_1}" name)
    roff_escape("${CMAKE_MATCH_3}" text)
    string(APPEND options ".TP\n.B ${name}\n${text}\n")
  elseif(line MATCHES "^ +([^ ].*)$" AND NOT options STREQUAL "")
    # The description goes on under the previous option.
    roff_escape("${CMAKE_MATCH_1}" text)
    string(APPEND options "${text}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" SEALKEEP_MAN_OPTIONS "${options}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
