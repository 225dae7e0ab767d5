# The contract header's generator over descriptions that it cannot read:
# each must stop with its own message (the first line of the case,
# "// expect: ..."), and write no header. The component's own description
# goes through first, so that a generator that refuses everything fails too.
#
#   cmake -DGENERATOR=<write_contract_header.cmake> -DSOURCE=<source tree>
#         -DWORK=<scratch folder> -P header_refusals.cmake
set(cases malformed_id no_interface_id no_library no_member_id undeclared_base unknown_type
          unread_member unreadable_parameters)
set(folder ${CMAKE_CURRENT_LIST_DIR}/refused_descriptions)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures 0)

# Runs the generator over idl into header; its exit status and standard error.
function(generate idl header status errors)
  set(driver ${WORK}/driver.cmake)
  file(WRITE ${driver} "include(${GENERATOR})\nkelvaron_write_contract_header(${idl} ${header})\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${driver} RESULT_VARIABLE result
                  ERROR_VARIABLE error OUTPUT_QUIET)
  set(${status} ${result} PARENT_SCOPE)
  set(${errors} "${error}" PARENT_SCOPE)
endfunction()

generate(${SOURCE}/resources/Kelvaron.idl ${WORK}/accepted.h status errors)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/accepted.h)
  message(SEND_ERROR "the component's own description is refused: ${errors}")
  math(EXPR failures "${failures} + 1")
endif()

foreach(case IN LISTS cases)
  file(STRINGS ${folder}/${case}.idl first LIMIT_COUNT 1)
  string(REGEX REPLACE "^// expect: " "" expected "${first}")
  generate(${folder}/${case}.idl ${WORK}/${case}.h status errors)
  string(FIND "${errors}" "${expected}" found)
  if(status EQUAL 0 OR found EQUAL -1)
    message(SEND_ERROR "${case}: status ${status}, wanted \"${expected}\" in: ${errors}")
    math(EXPR failures "${failures} + 1")
  elseif(EXISTS ${WORK}/${case}.h)
    message(SEND_ERROR "${case}: refused, but a header was written")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures EQUAL 0)
  message(STATUS "every description refused as expected")
endif()
