# The application object that owns and wires the parts, as a library so tests can start it;
# main.cpp alone makes the executable.
add_library(orvenda_program STATIC
    ${CMAKE_CURRENT_LIST_DIR}/orvenda_application.cpp ${CMAKE_CURRENT_LIST_DIR}/orvenda_application.h
    ${CMAKE_CURRENT_LIST_DIR}/program.cpp ${CMAKE_CURRENT_LIST_DIR}/program.h
)
target_link_libraries(orvenda_program PUBLIC
    orvenda_options orvenda_ui orvenda_engine orvenda_composer orvenda_setter orvenda_controls
    Qt6::Widgets)

add_executable(orvenda ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(orvenda PRIVATE orvenda_program)
set_target_properties(orvenda PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
