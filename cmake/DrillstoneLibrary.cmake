# ds_library(NAME SOURCES ... DEPS ...): one static library per source folder.
# DEPS names the only folders (and packages) the library may use. The folders of engine/ and
# game/ form a ladder (the order in engine/CMakeLists.txt, then game/CMakeLists.txt): a folder
# declares only folders below it. Libraries link in that order and never as a cycle, so a call
# into an undeclared folder fails to link; the include_ladder test catches header-only includes.
function(ds_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY DS_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY DS_LIBRARY_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY DS_LIBRARY_DEPS_${name} "${ARG_DEPS}")
endfunction()

# ds_ladder(FOLDER ...): the rungs of the ladder, lowest first, as folders below the top.
function(ds_ladder)
  set_property(GLOBAL APPEND PROPERTY DS_LADDER ${ARGN})
endfunction()

# Writes what the include_ladder test checks: the ladder, then one line per library of the
# ladder with its folder and the folders it declares.
function(ds_write_ladder file)
  get_property(ladder GLOBAL PROPERTY DS_LADDER)
  get_property(libs GLOBAL PROPERTY DS_LIBRARIES)
  list(JOIN ladder " " rungs)
  set(text "ladder ${rungs}\n")
  foreach(lib ${libs})
    get_property(folder GLOBAL PROPERTY DS_LIBRARY_FOLDER_${lib})
    if(NOT folder IN_LIST ladder)
      continue()
    endif()
    get_property(deps GLOBAL PROPERTY DS_LIBRARY_DEPS_${lib})
    set(declared "")
    foreach(dep ${deps})
      if(dep IN_LIST libs)
        get_property(dep_folder GLOBAL PROPERTY DS_LIBRARY_FOLDER_${dep})
        list(APPEND declared ${dep_folder})
      endif()
    endforeach()
    list(JOIN declared " " declared)
    string(APPEND text "folder ${folder} ${declared}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
