# ds_library(NAME SOURCES ... DEPS ...): one static library per source folder.
# DEPS names the only folders (and packages) the library may use. The folders of engine/ and
# game/ form a ladder (the order in engine/CMakeLists.txt, then game/CMakeLists.txt): a folder
# declares only folders below it. Libraries link in that order and never as a cycle, so a call
# into an undeclared folder fails to link; the include_ladder test catches header-only includes.
#
# Includes are rooted at game/ ("board/MergeControl.h") and, for the engine, at a folder that
# holds nothing but a link to engine/ ("engine/core/Event.h"). The project's top is not on the
# path of an engine or game library, so an include spelled from the top ("game/bonus/…",
# "tests/…") does not compile there; the engine does not see game/ at all. Other libraries
# (tools, the save inspector) keep the top on their path.
set(DS_ENGINE_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${DS_ENGINE_INCLUDE_DIR})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/engine ${DS_ENGINE_INCLUDE_DIR}/engine SYMBOLIC)

function(ds_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^engine/")
    target_include_directories(${name} PUBLIC ${DS_ENGINE_INCLUDE_DIR})
  elseif(folder MATCHES "^game/")
    target_include_directories(${name} PUBLIC ${DS_ENGINE_INCLUDE_DIR} ${PROJECT_SOURCE_DIR}/game)
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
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
