# ds_library(NAME SOURCES ... DEPS ...): one static library per source folder.
# DEPS names the only folders (and packages) the library may use, so a stray
# include of another folder fails to link.
function(ds_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # Game components call each other through `current`, so some folders use each other both
  # ways; the linker sees such a group repeated until every call is found.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
endfunction()
