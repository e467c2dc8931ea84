# A static Qt puts its plugins into each executable. Qt itself links the default ones, the
# windows platform and the windowsvista style; an executable names what else it needs.
include_guard(GLOBAL)

# Links the plugin targets given after `target` into it. The image format plugins stay out:
# the program shows only PNG pictures, which Qt Gui reads itself.
function(selvane_import_static_qt_plugins target)
  get_target_property(qt_type Qt6::Core TYPE)
  if(NOT qt_type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  qt_import_plugins(${target} INCLUDE ${ARGN} EXCLUDE_BY_TYPE imageformats)
endfunction()
