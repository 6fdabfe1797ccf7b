orvenda_add_test(program_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
    LIBS orvenda_program orvenda_test_support)
target_compile_definitions(program_tests PRIVATE ORVENDA_BINARY="$<TARGET_FILE:orvenda>")
add_dependencies(program_tests orvenda)
