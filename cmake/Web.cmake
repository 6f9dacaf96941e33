# The browser build (make web): the same four layers compiled by Debian's Emscripten and linked
# into <build>/index.js, index.wasm and index.data (the content files and the fonts, preloaded),
# beside the page web/index.html. Configured with emcmake, in a build tree of its own; CMakeLists.txt hands over to
# this file and stops. Tests and benchmarks are the desktop build's.

# Desktop backends the browser replaces (paths from the source tree's root); the replacements sit
# in Wasm/ folders, which only this build compiles.
set(VELKORA_DESKTOP_ONLY
    "Engine/Platform/Window\\.cpp"           # GLFW window: Engine/Platform/Wasm/WebWindow.cpp
    "Engine/Storage/FolderSync\\.cpp"        # files last as written: Engine/Storage/Wasm/FolderSync.cpp
    "Engine/Services/Web/CurlWebService\\.cpp" # libcurl: Engine/Services/Web/Wasm/FetchWebService.cpp
    "Engine/Services/Web/CurlLibrary\\.cpp"    # loads libcurl for CurlWebService
    "Engine/Core/SharedLibrary\\.cpp"         # libraries loaded at first use; the page links them
    "App/ReplayWatch\\.cpp"                  # a blocking loop over the GLFW window; no replays on a page
)
list(JOIN VELKORA_DESKTOP_ONLY "|" desktop_only)
set(VELKORA_PLATFORM_EXCLUDE "^(${desktop_only})$")

# Optimised, without link-time optimisation: a modest build for CI's two cores. -O2 at the link
# also runs Binaryen's optimiser over the whole module.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags used by Release builds" FORCE)
if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# Header-only libraries come from the host's Debian packages (glm, nlohmann-json, stb), seen
# through links of their own: the host's /usr/include itself would shadow Emscripten's libc.
find_path(VELKORA_GLM_ROOT glm/glm.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(VELKORA_JSON_ROOT nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
find_path(VELKORA_STB_ROOT stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(third_party "${CMAKE_BINARY_DIR}/include/third_party")
file(MAKE_DIRECTORY "${third_party}")
file(CREATE_LINK "${VELKORA_GLM_ROOT}/glm" "${third_party}/glm" SYMBOLIC)
file(CREATE_LINK "${VELKORA_JSON_ROOT}/nlohmann" "${third_party}/nlohmann" SYMBOLIC)

add_compile_options(-Wall -Wextra -Wno-unused-parameter -fexceptions
                    # libc++ 14's coroutines are the TS's (Engine/Compat/Coroutine.h), which clang 14 names
                    -Wno-deprecated-experimental-coroutine)

include(cmake/Layers.cmake)

velkora_layer(velkora_engine Engine)
target_include_directories(velkora_engine SYSTEM PUBLIC "${third_party}" "${VELKORA_STB_ROOT}")
# The content files are preloaded at /Content (VELKORA_SOURCE_DIR/Content, as on the desktop).
target_compile_definitions(velkora_engine PUBLIC GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL VELKORA_SOURCE_DIR="/")
velkora_game_program()
set_target_properties(velkora PROPERTIES OUTPUT_NAME index SUFFIX ".js")

set(web_page "${CMAKE_SOURCE_DIR}/web/index.html")
set(web_script "${CMAKE_SOURCE_DIR}/web/velkora.js")
set(font_regular /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(font_bold /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
target_link_options(velkora PRIVATE
    -fexceptions
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -lopenal -lidbfs.js -sFETCH=1
    -sUSE_GLFW=3 # only for the share service's desktop clipboard (glfw calls), never called here
    "-sEXPORTED_FUNCTIONS=_main,_velkora_summary,_velkora_ui_rect,_velkora_frame_stats"
    "-sEXPORTED_RUNTIME_METHODS=ccall"
    "SHELL:--pre-js ${web_script}"
    # Authored data only: the scene builders and templates are code, already in the module.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/Content/Data@/Content/Data"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/Content/Localization@/Content/Localization"
    "SHELL:--exclude-file *.cpp" "SHELL:--exclude-file *.h" "SHELL:--exclude-file *.md"
    "SHELL:--preload-file ${font_regular}@${font_regular}"
    "SHELL:--preload-file ${font_bold}@${font_bold}")

# The page's script and the preloaded files are inputs of the link. The page is the project's own
# file, not one Emscripten makes (Debian's emcc cannot minify HTML: its htmlmin call is broken).
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/Content/Data/*.json"
     "${CMAKE_SOURCE_DIR}/Content/Localization/*.json")
set_property(TARGET velkora APPEND PROPERTY LINK_DEPENDS "${web_script}" ${web_content})
configure_file("${web_page}" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
