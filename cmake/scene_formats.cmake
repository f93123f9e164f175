# Reads the table of scene formats (scene/scene_formats.inc) for the texts
# that are made at configure time. Sets, for the formats this build reads
# (a row's build option, if it names one, is ON), in the table's order:
#   BRIX_SCENE_FORMATS              the ids: ThreeDs;Gltf;...
#   BRIX_SCENE_FORMAT_<id>_NAME, _FILTER_NAME, _LONG_NAME
#   BRIX_SCENE_FORMAT_<id>_EXTENSIONS   a list: .gltf;.glb
#   BRIX_SCENE_EXTENSIONS           every extension without its dot: 3ds;gltf;glb;...
#   BRIX_SCENE_FILTER_NAMES         the names file filters give: 3DS;glTF;...
#   BRIX_SCENE_FORMATS_TEXT         for descriptions: "3D Studio (.3ds), glTF 2.0
#                                   (.gltf, .glb) and Wavefront (.obj)"
# and for every row, read or not: BRIX_SCENE_FORMATS_ALL (the ids) and
# BRIX_SCENE_EXTENSIONS_ALL (the extensions without their dots).
set(BRIX_SCENE_FORMATS_DEF ${CMAKE_CURRENT_LIST_DIR}/../scene/scene_formats.inc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRIX_SCENE_FORMATS_DEF})
file(STRINGS ${BRIX_SCENE_FORMATS_DEF} brix_rows REGEX "^BRIX_SCENE_FORMAT\\(")
set(BRIX_SCENE_FORMATS)
set(BRIX_SCENE_FORMATS_ALL)
set(BRIX_SCENE_EXTENSIONS)
set(BRIX_SCENE_EXTENSIONS_ALL)
foreach(row IN LISTS brix_rows)
  if(NOT row MATCHES "^BRIX_SCENE_FORMAT\\(([A-Za-z0-9_]+), \"([^\"]*)\", \"([^\"]*)\", \"([^\"]*)\", \"([^\"]*)\", \"([^\"]*)\"")
    message(FATAL_ERROR "scene/scene_formats.inc: a row CMake cannot read: ${row}")
  endif()
  set(id ${CMAKE_MATCH_1})
  list(APPEND BRIX_SCENE_FORMATS_ALL ${id})
  set(BRIX_SCENE_FORMAT_${id}_NAME "${CMAKE_MATCH_2}")
  set(BRIX_SCENE_FORMAT_${id}_FILTER_NAME "${CMAKE_MATCH_3}")
  set(BRIX_SCENE_FORMAT_${id}_LONG_NAME "${CMAKE_MATCH_4}")
  string(REPLACE " " ";" extensions "${CMAKE_MATCH_5}")
  set(BRIX_SCENE_FORMAT_${id}_EXTENSIONS ${extensions})
  set(needs "${CMAKE_MATCH_6}")
  set(brix_read OFF)
  if("${needs}" STREQUAL "" OR "${${needs}}")
    set(brix_read ON)
    list(APPEND BRIX_SCENE_FORMATS ${id})
  endif()
  foreach(extension IN LISTS extensions)
    string(SUBSTRING ${extension} 1 -1 bare)
    list(APPEND BRIX_SCENE_EXTENSIONS_ALL ${bare})
    if(brix_read)
      list(APPEND BRIX_SCENE_EXTENSIONS ${bare})
    endif()
  endforeach()
endforeach()
unset(brix_rows)
unset(brix_read)

set(BRIX_SCENE_FILTER_NAMES)
set(brix_described)
foreach(brix_id IN LISTS BRIX_SCENE_FORMATS)
  list(APPEND BRIX_SCENE_FILTER_NAMES "${BRIX_SCENE_FORMAT_${brix_id}_FILTER_NAME}")
  list(JOIN BRIX_SCENE_FORMAT_${brix_id}_EXTENSIONS ", " brix_joined)
  list(APPEND brix_described "${BRIX_SCENE_FORMAT_${brix_id}_LONG_NAME} (${brix_joined})")
endforeach()
list(POP_BACK brix_described brix_last)
list(JOIN brix_described ", " BRIX_SCENE_FORMATS_TEXT)
if(brix_described)
  string(APPEND BRIX_SCENE_FORMATS_TEXT " and ")
endif()
string(APPEND BRIX_SCENE_FORMATS_TEXT "${brix_last}")
unset(brix_described)
unset(brix_last)
unset(brix_joined)
