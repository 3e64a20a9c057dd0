# The browser build's libraries, in place of Dependencies.cmake: the static WebAssembly
# libraries that scripts/web-setup builds from Debian's source packages (into a cache outside
# the clone), and the header-only ones from the system's include folder. The targets carry the
# desktop's names, so the engine's and the game's CMake files stay as they are. Each library is
# passed by its full path: a "-lSDL2_mixer" would switch on emscripten's download ports.
if(NOT DS_WEB_PREFIX)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/web-setup --print-prefix
    OUTPUT_VARIABLE prefix_out RESULT_VARIABLE prefix_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT prefix_rc EQUAL 0)
    message(FATAL_ERROR "scripts/web-setup failed: the browser's libraries are missing")
  endif()
  string(REGEX REPLACE ".*\n" "" prefix_out "${prefix_out}")
  set(DS_WEB_PREFIX ${prefix_out} CACHE PATH "The browser libraries built by scripts/web-setup")
endif()
message(STATUS "browser libraries: ${DS_WEB_PREFIX}")
set(lib ${DS_WEB_PREFIX}/lib)

# Header-only libraries from the system, one link each in a folder of their own, so that the
# system's C headers never come before emscripten's.
set(DS_WEB_SYSTEM_HEADERS ${PROJECT_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${DS_WEB_SYSTEM_HEADERS})
foreach(h nlohmann fmt spdlog tweeny)
  file(CREATE_LINK /usr/include/${h} ${DS_WEB_SYSTEM_HEADERS}/${h} SYMBOLIC)
endforeach()

function(ds_web_library name)
  cmake_parse_arguments(ARG "" "" "FILES;INCLUDES;DEFINES;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(f ${ARG_FILES})
    list(APPEND files ${lib}/${f})
  endforeach()
  target_link_libraries(${name} INTERFACE ${files} ${ARG_DEPS})
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
endfunction()

ds_web_library(ds_web_png FILES libpng16.a libz.a INCLUDES ${DS_WEB_PREFIX}/include)
ds_web_library(SDL2::SDL2 FILES libSDL2.a)
# emcc puts its own old SDL headers (sysroot/include/SDL) among the system folders, ahead of any
# -isystem: SDL2's must be an ordinary include folder to come first.
target_include_directories(SDL2::SDL2 INTERFACE ${DS_WEB_PREFIX}/include/SDL2)
ds_web_library(SDL2_image::SDL2_image FILES libSDL2_image.a DEPS SDL2::SDL2 ds_web_png)
ds_web_library(SDL2_ttf::SDL2_ttf FILES libSDL2_ttf.a libfreetype.a DEPS SDL2::SDL2 ds_web_png)
ds_web_library(SDL2_mixer::SDL2_mixer FILES libSDL2_mixer.a DEPS SDL2::SDL2)
ds_web_library(OpenSSL::Crypto FILES libcrypto.a INCLUDES ${DS_WEB_PREFIX}/include)
ds_web_library(PkgConfig::GMPXX FILES libgmpxx.a libgmp.a INCLUDES ${DS_WEB_PREFIX}/include)
ds_web_library(pugixml::pugixml FILES libpugixml.a INCLUDES ${DS_WEB_PREFIX}/include)
# The browser's fetch stands in for libcurl (engine/platform/HttpClientWeb.cpp).
ds_web_library(CURL::libcurl)
ds_web_library(nlohmann_json::nlohmann_json INCLUDES ${DS_WEB_SYSTEM_HEADERS})
ds_web_library(fmt::fmt INCLUDES ${DS_WEB_SYSTEM_HEADERS} DEFINES FMT_HEADER_ONLY)
ds_web_library(spdlog::spdlog INCLUDES ${DS_WEB_SYSTEM_HEADERS} DEPS fmt::fmt)
add_library(tweeny INTERFACE)
target_include_directories(tweeny SYSTEM INTERFACE ${DS_WEB_SYSTEM_HEADERS})
add_library(sdl2_all INTERFACE)
target_link_libraries(sdl2_all INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)

# What the browser's C++ library (libc++ 13) lacks: <coroutine>, std::bit_cast and
# floating-point to_chars/from_chars, in small headers found before the library's own.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/engine/platform/web/compat)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Code for size (-Os): the wasm is most of the page's download (about 130 KB less compressed
# than -O3); the game's own work stays a few milliseconds a frame (bench/web-figures.py).
foreach(lang C CXX)
  string(REPLACE "-O3" "-Os" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
endforeach()
