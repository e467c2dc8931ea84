# A text as a CMake list of its lines, and back. A list takes ";" as a separator and a "[" with no
# "]" as the start of a quote, so the lines hold them as <semicolon>, <open> and <close>.
#   include(TextLines.cmake); selvane_text_lines(lines "${text}"); selvane_held_text(text "${line}")
function(selvane_text_lines out text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(selvane_held_text out held)
  string(REPLACE "<semicolon>" ";" held "${held}")
  string(REPLACE "<open>" "[" held "${held}")
  string(REPLACE "<close>" "]" held "${held}")
  set(${out} "${held}" PARENT_SCOPE)
endfunction()
