# The versions of the header-only scene readers, which say them only in a
# comment at their top (tinygltf: "//  - v2.7.0 ...", tinyobjloader:
# "// version 2.0.0 : ..."): BRIX_TINYGLTF_VERSION, BRIX_TINYOBJLOADER_VERSION,
# "unknown" where the comment is not found.
function(brix_header_version header regex out)
  set(version unknown)
  if(EXISTS ${header})
    file(STRINGS ${header} lines REGEX "${regex}" LIMIT_COUNT 1)
    if(lines MATCHES "([0-9]+\\.[0-9]+\\.[0-9]+)")
      set(version ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} ${version} PARENT_SCOPE)
endfunction()
brix_header_version(${TINYGLTF_INCLUDE_DIR}/tiny_gltf.h "^//  - v[0-9]" BRIX_TINYGLTF_VERSION)
brix_header_version(${TINYOBJLOADER_INCLUDE_DIR}/tiny_obj_loader.h "^// version [0-9]" BRIX_TINYOBJLOADER_VERSION)
