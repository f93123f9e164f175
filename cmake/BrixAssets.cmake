# brix_add_assets: converts scenes into the engine's asset files as part of
# a build, with brix-convert (the target Brix::brix-convert).
#
#   brix_add_assets(TARGET name KIND general|furn|bldg|muscle SCENES scene...
#                   OUTPUT_DIR dir [SRF] [UNI] [JOINTS file] [PREFIX text]
#                   [SOUL class] [UNIT_SCALE factor] [PREFIX_SCENE_NAME]
#                   [EXCLUDE_FROM_ALL])
#
# SCENES may be files of any scene format brix-convert reads (its --help
# names them; a file of another is refused when its outputs are listed).
# Each scene gets a custom command of its own, so that a changed scene is
# converted again alone. Its outputs are declared from
# `brix-convert --list-outputs` at configure time, with the scene as a
# configure dependency: a scene whose meshes are renamed reconfigures and
# declares its new files. Listings are kept in the build tree by the scene's
# bytes, so a reconfigure lists again only the scenes that changed. What a run reads beyond its scene (the joints
# file, a glTF scene's buffers, an OBJ scene's material libraries; in Muscle
# Mode every pose and directory of the scene's tree) comes
# from the depfile brix-convert writes. The target `name` builds every
# scene's files; its property BRIX_OUTPUTS lists them. OUTPUT_DIR is taken
# relative to the current binary directory and is made at configure time.
# PREFIX_SCENE_NAME puts each scene's own name before its files, as the
# dialog's name prefix does, so that the parts of several pieces of
# furniture can share one OUTPUT_DIR.
include_guard(GLOBAL)

function(_brix_list_tool out_var)
  get_target_property(imported Brix::brix-convert IMPORTED)
  if(imported)
    get_target_property(tool Brix::brix-convert LOCATION)
    set(${out_var} "${tool}" PARENT_SCOPE)
    return()
  endif()
  # Brix is part of this build (add_subdirectory): its brix-convert does not
  # exist yet at configure time, so a copy of it is built for the listings.
  get_property(tool GLOBAL PROPERTY _BRIX_LIST_TOOL)
  if(tool)
    set(${out_var} "${tool}" PARENT_SCOPE)
    return()
  endif()
  get_target_property(source_dir brix-convert SOURCE_DIR)
  get_filename_component(source_dir "${source_dir}" DIRECTORY)
  set(tool_build "${CMAKE_BINARY_DIR}/brix-list-tool")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${source_dir}" -B "${tool_build}" -G "${CMAKE_GENERATOR}"
            -DCMAKE_BUILD_TYPE=Release -DBRIX_GUI=OFF -DBRIX_TESTS=OFF -DBRIX_BENCH=OFF
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${tool_build}" --target brix-convert
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "brix_add_assets: cannot build brix-convert for the output lists:\n${output}")
  endif()
  set(tool "${tool_build}/brix-convert")
  set_property(GLOBAL PROPERTY _BRIX_LIST_TOOL "${tool}")
  set(${out_var} "${tool}" PARENT_SCOPE)
endfunction()

function(brix_add_assets)
  cmake_parse_arguments(PARSE_ARGV 0 arg "SRF;UNI;PREFIX_SCENE_NAME;EXCLUDE_FROM_ALL" "TARGET;KIND;OUTPUT_DIR;JOINTS;PREFIX;SOUL;UNIT_SCALE"
                        "SCENES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "brix_add_assets: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required TARGET KIND OUTPUT_DIR SCENES)
    if(NOT arg_${required})
      message(FATAL_ERROR "brix_add_assets: ${required} is missing")
    endif()
  endforeach()
  if(NOT TARGET Brix::brix-convert)
    message(FATAL_ERROR "brix_add_assets: no Brix::brix-convert; use find_package(Brix) or add_subdirectory")
  endif()

  set(options)
  if(arg_KIND STREQUAL "general")
    if(arg_SRF)
      list(APPEND options --srf)
    endif()
    if(arg_UNI)
      list(APPEND options --uni)
    endif()
  elseif(arg_KIND STREQUAL "furn" OR arg_KIND STREQUAL "bldg" OR arg_KIND STREQUAL "muscle")
    list(APPEND options --${arg_KIND})
  else()
    message(FATAL_ERROR "brix_add_assets: KIND is general, furn, bldg or muscle, not '${arg_KIND}'")
  endif()
  set(extra_depends)
  if(arg_JOINTS)
    get_filename_component(joints "${arg_JOINTS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND options --joints "${joints}")
    list(APPEND extra_depends "${joints}")
  endif()
  if(DEFINED arg_PREFIX AND arg_PREFIX_SCENE_NAME)
    message(FATAL_ERROR "brix_add_assets: PREFIX and PREFIX_SCENE_NAME exclude each other")
  elseif(DEFINED arg_PREFIX)
    list(APPEND options "--prefix=${arg_PREFIX}")
  endif()
  if(arg_SOUL)
    list(APPEND options --soul "${arg_SOUL}")
  endif()
  if(DEFINED arg_UNIT_SCALE)
    list(APPEND options --unit-scale "${arg_UNIT_SCALE}")
  endif()
  get_filename_component(output_dir "${arg_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  list(APPEND options -o "${output_dir}/")
  file(MAKE_DIRECTORY "${output_dir}")

  _brix_list_tool(tool)
  file(SHA256 "${tool}" tool_key)
  set(lists_dir "${CMAKE_BINARY_DIR}/CMakeFiles/brix-lists")
  set(depfile_dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${arg_TARGET}.brix")
  file(MAKE_DIRECTORY "${depfile_dir}")
  get_property(claimed GLOBAL PROPERTY _BRIX_CLAIMED_OUTPUTS)
  set(all_outputs)
  set(index 0)
  foreach(scene IN LISTS arg_SCENES)
    get_filename_component(scene "${scene}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(name "${scene}" NAME_WLE)
    set(scene_options ${options})
    if(arg_PREFIX_SCENE_NAME)
      list(APPEND scene_options "--prefix=${name}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${scene}")
    # A listing is kept by the scene's bytes, its path, the options and the
    # tool: touching one scene reconfigures, and only what changed is listed
    # again.
    file(SHA256 "${scene}" scene_key)
    string(SHA256 key "${tool_key};${scene_options};${scene};${scene_key}")
    set(kept "${lists_dir}/${key}")
    if(EXISTS "${kept}")
      file(READ "${kept}" listed)
      set(said "")
    else()
      execute_process(COMMAND "${tool}" --list-outputs ${scene_options} "${scene}"
                      RESULT_VARIABLE result OUTPUT_VARIABLE listed ERROR_VARIABLE said)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "brix_add_assets: cannot list the outputs of ${scene}:\n${said}")
      endif()
      file(WRITE "${kept}" "${listed}")
    endif()
    string(REGEX REPLACE "\n$" "" listed "${listed}")
    if(listed STREQUAL "")
      message(WARNING "brix_add_assets: ${scene} gives no files with these options:\n${said}")
      continue()
    endif()
    string(REPLACE ";" "\\;" listed "${listed}")
    string(REPLACE "\n" ";" outputs "${listed}")
    foreach(output IN LISTS outputs)
      if(output IN_LIST claimed)
        message(FATAL_ERROR "brix_add_assets: ${output} would be written by two conversions (${scene})")
      endif()
    endforeach()
    list(APPEND claimed ${outputs})

    # The depfile is named after the outputs too: Ninja refuses a depfile
    # that names an output no longer declared, as the one of a scene before
    # its mesh was renamed does.
    string(MAKE_C_IDENTIFIER "${name}" name)
    string(SHA1 key "${outputs}")
    string(SUBSTRING "${key}" 0 12 key)
    set(depfile "${depfile_dir}/${index}_${name}_${key}.d")
    math(EXPR index "${index} + 1")
    file(RELATIVE_PATH shown "${CMAKE_SOURCE_DIR}" "${scene}")
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND Brix::brix-convert ${scene_options} --depfile "${depfile}" "${scene}"
      DEPENDS "${scene}" ${extra_depends} Brix::brix-convert
      DEPFILE "${depfile}"
      COMMENT "Brix: converting ${shown}"
      VERBATIM)
    list(APPEND all_outputs ${outputs})
  endforeach()
  set_property(GLOBAL PROPERTY _BRIX_CLAIMED_OUTPUTS "${claimed}")

  set(all ALL)
  if(arg_EXCLUDE_FROM_ALL)
    set(all)
  endif()
  add_custom_target(${arg_TARGET} ${all} DEPENDS ${all_outputs})
  set_property(TARGET ${arg_TARGET} PROPERTY BRIX_OUTPUTS "${all_outputs}")
endfunction()
