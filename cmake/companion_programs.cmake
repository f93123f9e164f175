# The programs Brix runs apart from itself (brix-assimp-reader) are found
# beside the running program, or in ../libexec/brix/ from it once
# installed. brix_companion_programs(TARGET) copies them beside TARGET in
# the build tree whenever either is built, so that every program and test
# that opens scenes finds them.
function(brix_companion_programs target)
  if(NOT TARGET brix-assimp-reader)
    return()
  endif()
  add_dependencies(${target} brix-assimp-reader)
  # Relinked, and so copied again, whenever the reader changes.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:brix-assimp-reader>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:brix-assimp-reader> $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
