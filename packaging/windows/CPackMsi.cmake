# CPack's External generator runs this script once it has staged the install (stripped, as for
# the zip): it lists the staged files for the installer and builds the .msi with wixl. The
# settings come from the CPACK_SELVANE_MSI_ variables of WindowsPackaging.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/MsiCodes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Authenticode.cmake)

set(stage "${CPACK_TEMPORARY_DIRECTORY}")
set(work "${CPACK_TOPLEVEL_DIRECTORY}")
if(NOT EXISTS "${stage}/Selvane.exe")
  message(FATAL_ERROR "The staged install in ${stage} holds no Selvane.exe for the Start Menu shortcut")
endif()

function(xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Installer ids of a staged path: letters, digits and underscores.
function(msi_id prefix path out)
  if(path STREQUAL "")
    set(${out} INSTALLDIR PARENT_SCOPE)
  else()
    string(MAKE_C_IDENTIFIER "${prefix}_${path}" id)
    set(${out} ${id} PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${stage}" LIST_DIRECTORIES false "${stage}/*")
list(SORT files)
set(folders "")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  while(NOT folder STREQUAL "")
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)

set(wxs "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n")
string(APPEND wxs "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n  <Fragment>\n")
foreach(folder IN LISTS folders)
  get_filename_component(parent "${folder}" DIRECTORY)
  get_filename_component(name "${folder}" NAME)
  msi_id(dir "${parent}" parent_id)
  msi_id(dir "${folder}" id)
  xml_escape("${name}" name)
  string(APPEND wxs "    <DirectoryRef Id=\"${parent_id}\"><Directory Id=\"${id}\" Name=\"${name}\"/></DirectoryRef>\n")
endforeach()
set(refs "")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(name "${file}" NAME)
  msi_id(dir "${folder}" folder_id)
  msi_id(file "${file}" file_id)
  msi_id(component "${file}" component_id)
  selvane_msi_component_code("${file}" guid)
  set(source "${stage}/${file}")
  # The zip's read-me tells how to use an unpacked folder; the installed program has its own.
  if(file STREQUAL "README.txt")
    set(source "${CPACK_SELVANE_MSI_README}")
  endif()
  # wixl finds files only by paths relative to the folder it runs in.
  file(RELATIVE_PATH source "${work}" "${source}")
  xml_escape("${name}" name)
  xml_escape("${source}" source)
  string(APPEND wxs
    "    <DirectoryRef Id=\"${folder_id}\">\n"
    "      <Component Id=\"${component_id}\" Guid=\"${guid}\" Win64=\"yes\">\n"
    "        <File Id=\"${file_id}\" Name=\"${name}\" Source=\"${source}\" KeyPath=\"yes\"/>\n"
    "      </Component>\n"
    "    </DirectoryRef>\n")
  string(APPEND refs "      <ComponentRef Id=\"${component_id}\"/>\n")
endforeach()
string(APPEND wxs "    <ComponentGroup Id=\"StagedFiles\">\n${refs}    </ComponentGroup>\n")
string(APPEND wxs "  </Fragment>\n</Wix>\n")
file(WRITE "${work}/StagedFiles.wxs" "${wxs}")

# The same installer, byte for byte, from the same commit (CPackProject.cmake sets
# SOURCE_DATE_EPOCH): the cabinet keeps each file's modification time, so the staged files get
# that time; wixl writes the time of day into the summary and the tables, so it runs with the
# clock stopped at that time; and it draws a random package code, which msibuild then replaces.
set(source_date $ENV{SOURCE_DATE_EPOCH})
list(TRANSFORM files PREPEND "${stage}/" OUTPUT_VARIABLE staged)
execute_process(COMMAND touch --no-dereference --date=@${source_date} ${staged} "${CPACK_SELVANE_MSI_README}"
  COMMAND_ERROR_IS_FATAL ANY)
string(TIMESTAMP frozen_time "%Y-%m-%d %H:%M:%S" UTC)
set(at_source_date ${CMAKE_COMMAND} -E env TZ=UTC ${CPACK_SELVANE_FAKETIME} -f ${frozen_time})

selvane_msi_product_code(${CPACK_PACKAGE_VERSION} product_code)
selvane_msi_package_code(${CPACK_PACKAGE_VERSION} ${source_date} package_code)
selvane_msi_component_code(StartMenuShortcut shortcut_code)
file(RELATIVE_PATH icon "${work}" "${CPACK_SELVANE_MSI_ICON}")
set(msi "${work}/${CPACK_SELVANE_MSI_FILE_NAME}")
execute_process(
  COMMAND ${at_source_date} "${CPACK_SELVANE_WIXL}" --arch x64 --output "${msi}"
    -D "ProductName=${CPACK_SELVANE_MSI_PRODUCT_NAME}"
    -D "Description=${CPACK_SELVANE_MSI_DESCRIPTION}"
    -D "Manufacturer=${CPACK_PACKAGE_VENDOR}"
    -D "Version=${CPACK_PACKAGE_VERSION}"
    -D "ProductCode=${product_code}"
    -D "UpgradeCode=${SELVANE_MSI_UPGRADE_CODE}"
    -D "ShortcutComponentCode=${shortcut_code}"
    -D "Icon=${icon}"
    "${CMAKE_CURRENT_LIST_DIR}/Selvane.wxs" "${work}/StagedFiles.wxs"
  WORKING_DIRECTORY "${work}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl could not build ${msi} (${status})")
endif()
# The summary as wixl wrote it (subject, author, platform and language), with the package code.
execute_process(
  COMMAND ${at_source_date} "${CPACK_SELVANE_MSIBUILD}" "${msi}" -s "${CPACK_SELVANE_MSI_DESCRIPTION}"
    "${CPACK_PACKAGE_VENDOR}" "x64;1033" "{${package_code}}"
  COMMAND_ERROR_IS_FATAL ANY)
selvane_authenticode("${msi}")
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
