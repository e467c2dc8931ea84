# The layers' include rule: each folder includes only from itself and the layers below it,
# analysis <- widgets <- ui <- app, analysis <- cli, analysis <- web, and analysis <- r and
# analysis <- python, the language packages. The widgets are the Qt
# adaptation alone and neither need nor link the analysis.
#   cmake -D SOURCE_DIR=... -P Layers.cmake
cmake_minimum_required(VERSION 3.25)
set(may_include_analysis analysis)
set(may_include_widgets widgets)
set(may_include_ui analysis widgets ui)
set(may_include_app analysis widgets ui app)
set(may_include_cli analysis cli)
set(may_include_web analysis web)
# The language packages stand on the analysis alone; their glue only converts types.
set(may_include_r analysis r)
set(may_include_python analysis python)

set(include_of_a_folder "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/")
set(upward "")
foreach(folder analysis widgets ui app cli web r python)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h.in)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "${include_of_a_folder}")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "${include_of_a_folder}" _ "${line}")
      if(NOT CMAKE_MATCH_1 IN_LIST may_include_${folder})
        string(STRIP "${line}" line)
        string(REPLACE ";" " " allowed "${may_include_${folder}}")
        string(APPEND upward "${file}: ${line}: ${folder}/ may include only from ${allowed}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(upward)
  message(NOTICE "${upward}")
  message(FATAL_ERROR "An include reaches a layer above its folder.")
endif()
message(STATUS "layers: every include points down")
