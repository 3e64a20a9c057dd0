# ds_library(NAME SOURCES ... DEPS ...): one static library per source folder.
# DEPS names the only folders (and packages) the library may use, so a stray
# include of another folder fails to link.
function(ds_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()
