cmake_minimum_required(VERSION 3.25)
# Builds each planted target of tests/layers: those that include a header their library does not
# link must fail in the compiler, for want of the header; the control must build.
#   cmake -DBUILD_DIR=<build> -DREFUSED=<t1;t2...> -DALLOWED=<t> -P this file
foreach(target ${REFUSED})
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(rc EQUAL 0)
        message(FATAL_ERROR "${target} built: its include reached a library it does not link")
    endif()
    if(NOT "${out}${err}" MATCHES "No such file or directory")
        message(FATAL_ERROR "${target} failed for another reason than a missing header:\n${out}${err}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${ALLOWED}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ALLOWED} did not build:\n${out}${err}")
endif()
