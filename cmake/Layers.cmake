# The layers of the code base: Engine <- Source <- Content <- App. Each layer is a static library
# whose include path holds its own folder and, through what it links, the folders of the layers
# below it, and nothing else. Includes keep their repository spelling ("Engine/Core/Log.h",
# "Source/Game/...") because each layer's include root in the build tree is a folder holding one
# link named after the layer's folder: build/include/engine/Engine -> <sources>/Engine. An engine
# file writing #include "Source/..." therefore fails to build ("No such file").

# Platform sources, matched against paths from the source tree's root: a Wasm/ folder holds the
# browser build's backends (WebAssembly), built only there; the desktop files that the browser
# build replaces are listed in cmake/Web.cmake, which sets this pattern itself.
if(NOT DEFINED VELKORA_PLATFORM_EXCLUDE)
    set(VELKORA_PLATFORM_EXCLUDE "(^|/)Wasm/")
endif()

# velkora_include_root(<target> <root-name> <folder>...): gives <target> and what links it an
# include root build/include/<root-name> holding a link to each <folder> of the source tree.
function(velkora_include_root target root_name)
    set(root "${CMAKE_BINARY_DIR}/include/${root_name}")
    file(MAKE_DIRECTORY "${root}")
    foreach(folder IN LISTS ARGN)
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()

# velkora_layer(<target> <folder> [LINKS <layer-target>...] [EXCLUDE <regex>]): a static library
# of every .cpp file under <folder> (but those matching EXCLUDE and the other platform's), seeing
# <folder> and what its LINKS see.
function(velkora_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "EXCLUDE" "LINKS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
        if(relative MATCHES "${VELKORA_PLATFORM_EXCLUDE}")
            list(REMOVE_ITEM sources "${source}")
        endif()
    endforeach()
    if(LAYER_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${LAYER_EXCLUDE}")
    endif()
    add_library(${target} STATIC ${sources})
    string(TOLOWER "${folder}" root_name)
    velkora_include_root(${target} ${root_name} ${folder})
    target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
endfunction()

# velkora_game_program(): the layers above the engine (the game, its authored content, and the
# program with its command line), the `velkora` executable (main itself) and the build's identity
# (App/BuildInfo.h), brought up to date by every build. The desktop and the browser builds share it;
# each makes velkora_engine first.
function(velkora_game_program)
    velkora_layer(velkora_game Source LINKS velkora_engine)
    velkora_layer(velkora_content Content LINKS velkora_game)
    velkora_layer(velkora_app App LINKS velkora_content EXCLUDE "/App/main\\.cpp$")
    add_executable(velkora App/main.cpp)
    target_link_libraries(velkora PRIVATE velkora_app)
    set(build_id_source "${CMAKE_BINARY_DIR}/generated/BuildId.cpp")
    set(build_id_command ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
        -DOUTPUT=${build_id_source} -P ${CMAKE_SOURCE_DIR}/cmake/BuildId.cmake)
    execute_process(COMMAND ${build_id_command})
    add_custom_target(velkora_build_id COMMAND ${build_id_command} BYPRODUCTS ${build_id_source})
    target_sources(velkora_app PRIVATE ${build_id_source})
    add_dependencies(velkora_app velkora_build_id)
endfunction()

# velkora_layer_check(<layer-target> <header> SEES|BLIND): a test compiling a file that includes
# <header> (a real file of the source tree) against <layer-target>'s include path. SEES: it must
# build. BLIND: it must fail because the header is not found. Each BLIND case comes with a SEES
# case for the same header in a layer allowed to see it, which shows the header itself compiles.
function(velkora_layer_check layer header expectation)
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${header}")
        message(FATAL_ERROR "velkora_layer_check: no file ${header} in the source tree")
    endif()
    string(MAKE_C_IDENTIFIER "${layer}_${expectation}_${header}" probe)
    set(source "${CMAKE_BINARY_DIR}/layer_checks/${probe}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${header}\"\n")
    add_library(${probe} OBJECT EXCLUDE_FROM_ALL "${source}")
    target_link_libraries(${probe} PRIVATE ${layer})
    set(test_name "layers.${layer}_${expectation}_${header}")
    add_test(NAME ${test_name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${probe})
    # The probes share the build tree's own build tool; one at a time.
    set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK build_tree TIMEOUT 300)
    if(expectation STREQUAL "BLIND")
        string(REPLACE "." "\\." header_pattern "${header}")
        set_tests_properties(${test_name} PROPERTIES
            PASS_REGULAR_EXPRESSION "${header_pattern}: No such file|'${header_pattern}' file not found")
    elseif(NOT expectation STREQUAL "SEES")
        message(FATAL_ERROR "velkora_layer_check: expected SEES or BLIND, not ${expectation}")
    endif()
endfunction()
