# CPack runs this before each generator. strip writes the current time into a Windows program's
# header; one time for every packing of this build tree (unless SOURCE_DATE_EPOCH is set
# already) makes the zip's and the installer's programs the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SELVANE_SOURCE_DATE_EPOCH})
endif()
