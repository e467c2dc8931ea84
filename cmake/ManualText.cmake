# The man page INPUT as plain UTF-8 text with CR LF line ends, for Windows, where it is read
# in Notepad: groff's text output without its bold and underline overstrikes.
#   cmake -D GROFF=<groff> -D INPUT=<page.1> -D OUTPUT=<page.txt> -P ManualText.cmake
execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou INPUT_FILE ${INPUT} OUTPUT_VARIABLE text
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not set ${INPUT} (${status})")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
