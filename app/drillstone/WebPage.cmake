# The browser build's page, in build/web and nothing else there: index.html, drillstone.js,
# drillstone.wasm and drillstone.data (the assets). The assets are made by the tools, which
# must run on this machine: a native build of them sits beside this one (host/), configured
# and built on the way.
# DS_WEB_ASSETS names a native build's asset folder to take instead (a quicker first build
# where one exists: -DDS_WEB_ASSETS=build/release/assets).
include(ExternalProject)
set(DS_WEB_OUTPUT ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the page is written")
set(DS_WEB_ASSETS "" CACHE PATH "A native build's asset folder to put in the page (empty: build one)")
set(host_dir ${PROJECT_BINARY_DIR}/host)
if(DS_WEB_ASSETS)
  get_filename_component(asset_dir ${DS_WEB_ASSETS} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  add_custom_target(host_assets)
else()
set(asset_dir ${host_dir}/assets)
ExternalProject_Add(host_assets
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE= -DCMAKE_BUILD_TYPE=Release -DDS_BUILD_TESTS=OFF -DDS_BUILD_BENCH=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target game_assets
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
endif()

# The page's own copy of the assets, smaller to download: fonts cut down to the characters the
# game shows, sounds in Ogg Vorbis (scripts/web-assets.py). The desktop's stay as they are. The
# script remakes only what changed and touches the stamp then, which the link hangs on.
set(page_assets ${PROJECT_BINARY_DIR}/page-assets)
add_custom_target(page_assets
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/web-assets.py --from ${asset_dir} --to ${page_assets}
    --source ${PROJECT_SOURCE_DIR} --stamp ${page_assets}.stamp
  BYPRODUCTS ${page_assets}.stamp
  COMMENT "Making the page's fonts and sounds"
  VERBATIM)
add_dependencies(page_assets host_assets)

add_executable(drillstone_web WebMain.cpp WebHost.cpp HeadlessDriver.cpp NodePaths.cpp)
target_include_directories(drillstone_web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(drillstone_web PRIVATE game_scene engine_sdl)
add_dependencies(drillstone_web page_assets)
set_target_properties(drillstone_web PROPERTIES OUTPUT_NAME drillstone SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${DS_WEB_OUTPUT})
set(page ${CMAKE_CURRENT_SOURCE_DIR}/web)
target_link_options(drillstone_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1
  "SHELL:--preload-file ${page_assets}@/assets"
  "SHELL:--pre-js ${page}/page.js"
  # SDL's audio resumes the browser's audio context on the first touch or key (in a response
  # file: the names' "$" does not survive CMake's and the shell's quoting).
  "@${page}/link.rsp"
  "-sEXPORTED_FUNCTIONS=['_main','_ds_begin','_ds_driver','_ds_ready','_ds_pagehide']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']")
set_property(TARGET drillstone_web APPEND PROPERTY LINK_DEPENDS ${page}/page.js ${page}/link.rsp ${page_assets}.stamp)
add_custom_command(TARGET drillstone_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/index.html ${DS_WEB_OUTPUT}/index.html)
