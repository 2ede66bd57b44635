# config_case_names(<out-var> <script>...)
#
# The names of the cases that runner scripts define, in file order: a function
# `case_escape_cancels() {` gives the case "escape-cancels", which the runner runs when called
# with that name. A folder registers one test a case from this list, so that a case written is
# a case run; CMake configures again when one of the scripts changes.
function(config_case_names out)
  set(names "")
  foreach(script IN LISTS ARGN)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
    file(STRINGS ${script} lines REGEX "^case_[a-z0-9_]+\\(\\)")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^case_([a-z0-9_]+)\\(\\).*" "\\1" name "${line}")
      string(REPLACE "_" "-" name "${name}")
      list(APPEND names ${name})
    endforeach()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "config_case_names: no case_ function in ${ARGN}")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
