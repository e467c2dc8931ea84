# Writes SHA256SUMS for the files of a release folder, as `sha256sum -c` reads it, and its detached
# signature SHA256SUMS.asc when GPG_KEY names a secret key in gpg's keyring.
#   cmake -D DIR=<folder> [-D GPG_KEY=<key>] -P Checksums.cmake
file(GLOB files RELATIVE "${DIR}" LIST_DIRECTORIES false "${DIR}/*")
list(REMOVE_ITEM files SHA256SUMS SHA256SUMS.asc)
list(SORT files)
set(sums "")
foreach(name IN LISTS files)
  file(SHA256 "${DIR}/${name}" hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE "${DIR}/SHA256SUMS" "${sums}")

if(GPG_KEY)
  find_program(gpg gpg)
  if(NOT gpg)
    message(FATAL_ERROR "gpg is missing: install Debian's gnupg to sign SHA256SUMS")
  endif()
  execute_process(
    COMMAND ${gpg} --batch --yes --local-user "${GPG_KEY}" --armor --detach-sign
      --output SHA256SUMS.asc SHA256SUMS
    WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gpg could not sign ${DIR}/SHA256SUMS with the key ${GPG_KEY}")
  endif()
endif()
