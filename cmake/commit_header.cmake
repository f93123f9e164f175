# Run at build time (cmake -P): writes OUT, a header defining BRIX_COMMIT as
# the commit of the source tree SOURCE ("unknown" outside a git checkout),
# with "-modified" when the tree differs from it. The file is rewritten only
# when that changes, so that nothing is compiled again for nothing.
set(commit unknown)
find_program(git git)
if(git)
  execute_process(COMMAND ${git} -C ${SOURCE} rev-parse --short=12 HEAD OUTPUT_VARIABLE head RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND head)
    set(commit ${head})
    execute_process(COMMAND ${git} -C ${SOURCE} diff-index --quiet HEAD -- RESULT_VARIABLE modified
                    OUTPUT_QUIET ERROR_QUIET)
    if(modified)
      set(commit ${commit}-modified)
    endif()
  endif()
endif()
set(text "#define BRIX_COMMIT \"${commit}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
