# The codes that identify Selvane's installer to Windows. Included by the project and by the
# installer's CPack script.
include_guard(GLOBAL)

# Every version of the installer carries this code, so that Windows knows one Selvane installer
# for an upgrade of another. It never changes.
set(SELVANE_MSI_UPGRADE_CODE 002198A1-DD99-4501-BAB0-F6729FE06FAD)

# A code of its own for each version (a name-based UUID of the version, in the upgrade code's
# namespace): one Add/Remove Programs entry per version, and IT knows the code of a version
# before it is built. wixl cannot rebuild an installer over one of the same code, and a new
# version needs a new code.
function(selvane_msi_product_code version out)
  string(UUID code NAMESPACE ${SELVANE_MSI_UPGRADE_CODE} NAME ${version} TYPE SHA1 UPPER)
  set(${out} ${code} PARENT_SCOPE)
endfunction()

# The package code names one installer file. wixl draws a random one; this one is the same for
# every build of the same version from the same commit (SOURCE_DATE_EPOCH, the commit's time),
# so that the file is too, and another for another commit or version.
function(selvane_msi_package_code version source_date out)
  string(UUID code NAMESPACE ${SELVANE_MSI_UPGRADE_CODE} NAME "package ${version} ${source_date}"
    TYPE SHA1 UPPER)
  set(${out} ${code} PARENT_SCOPE)
endfunction()

# Components keep their code from version to version as long as they install the same file to
# the same place, as Windows Installer expects.
function(selvane_msi_component_code key out)
  string(UUID code NAMESPACE ${SELVANE_MSI_UPGRADE_CODE} NAME "component ${key}" TYPE SHA1 UPPER)
  set(${out} ${code} PARENT_SCOPE)
endfunction()
