# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the time every
# file of the package is dated, so that two packings of one build give the
# same bytes. SOURCE_DATE_EPOCH where it is set, as Debian's tools take it;
# else the time of the commit the build is of (written in at configure
# time); else the time of packing.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "@BRIX_COMMIT_TIME@" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "@BRIX_COMMIT_TIME@")
endif()
