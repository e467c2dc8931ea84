# Authenticode signatures with osslsigncode, made only when the environment names a code-signing
# certificate and its private key (SELVANE_SIGN_CERT and SELVANE_SIGN_KEY, PEM files; scripts/release
# checks that they belong together). Included by the CPack scripts.
include_guard(GLOBAL)

# Signs FILE in place. The signing time is SOURCE_DATE_EPOCH, the commit's time: a signed file is
# then the same bytes on every run. A timestamping server's countersignature would differ on each.
function(selvane_authenticode file)
  if("$ENV{SELVANE_SIGN_CERT}" STREQUAL "" AND "$ENV{SELVANE_SIGN_KEY}" STREQUAL "")
    return()
  endif()
  find_program(osslsigncode osslsigncode)
  if(NOT osslsigncode)
    message(FATAL_ERROR "osslsigncode is missing: install Debian's osslsigncode to sign, or unset "
                        "SELVANE_SIGN_CERT and SELVANE_SIGN_KEY")
  endif()
  execute_process(
    COMMAND ${osslsigncode} sign -certs "$ENV{SELVANE_SIGN_CERT}" -key "$ENV{SELVANE_SIGN_KEY}"
      -h sha256 -n Selvane -time $ENV{SOURCE_DATE_EPOCH} -in "${file}" -out "${file}.signed"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE "${file}.signed")
    message(FATAL_ERROR "osslsigncode could not sign ${file}:\n${output}")
  endif()
  file(RENAME "${file}.signed" "${file}")
endfunction()
