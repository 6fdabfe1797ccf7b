# The program itself: entry point and the object that owns and wires the parts.
add_executable(orvenda
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orvenda_application.cpp ${CMAKE_CURRENT_LIST_DIR}/orvenda_application.h
    ${CMAKE_CURRENT_LIST_DIR}/program.cpp ${CMAKE_CURRENT_LIST_DIR}/program.h
)
target_link_libraries(orvenda PRIVATE
    orvenda_options orvenda_ui orvenda_engine orvenda_composer orvenda_setter orvenda_controls
    Qt6::Widgets)
set_target_properties(orvenda PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
