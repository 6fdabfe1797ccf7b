cmake_minimum_required(VERSION 3.25)
# Runs the include check on copies of src/: the tree as it is passes, and each planted include
# that runs up or sideways fails it, naming the file and the include.
#   cmake -DSOURCE_DIR=<src> -DCHECK=<check_includes.cmake> -DWORK_DIR=<scratch> -P this file

function(run_check tree expect_ok what)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expect_ok AND NOT rc EQUAL 0)
        message(FATAL_ERROR "${what}: the check failed\n${err}")
    elseif(NOT expect_ok AND rc EQUAL 0)
        message(FATAL_ERROR "${what}: the check passed")
    endif()
    set(check_output "${err}" PARENT_SCOPE)
endfunction()

set(tree ${WORK_DIR}/src)
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/ DESTINATION ${tree})
run_check(${tree} TRUE "the tree as it is")

# file, planted include, words the failure must hold
set(cases
    "platform/file_io.cpp|ui/options_window.h|platform/file_io.cpp includes \"ui/options_window.h\""
    "settings/settings.cpp|engine/refresh_engine.h|settings may not use engine"
    "engine/refresh_engine.cpp|wallpaper/wallpaper_composer.h|engine may not use wallpaper"
    "catalogue/webcam_table.h|settings/settings.h|catalogue may not use settings"
    "ui/tray_icon.cpp|wallpaper/wallpaper_setter.h|ui may not use wallpaper"
    "controls/picture_widget.cpp|ui/options_window.h|controls may not use ui"
)
foreach(case ${cases})
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 include)
    list(GET parts 2 words)
    file(READ ${SOURCE_DIR}/${file} original)
    file(WRITE ${tree}/${file} "#include \"${include}\"\n${original}")
    run_check(${tree} FALSE "${file} with ${include}")
    string(FIND "${check_output}" "${words}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${file} with ${include}: the failure does not say \"${words}\":\n"
                            "${check_output}")
    endif()
    file(WRITE ${tree}/${file} "${original}")
endforeach()

# The window may implement the setter's error port, and nothing more of the wallpaper layer.
file(READ ${SOURCE_DIR}/ui/tray_icon.cpp original)
file(WRITE ${tree}/ui/tray_icon.cpp "#include \"wallpaper_ports/set_wallpaper_port.h\"\n${original}")
run_check(${tree} TRUE "a port header included by the window layer")
file(REMOVE_RECURSE ${WORK_DIR})
