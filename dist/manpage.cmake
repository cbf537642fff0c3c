# Writes a man page from its template with the program's own --help text in it, so that the two never say
# different things. cmake -DEXE=program -DIN=page.1.in -DOUT=page.1 -DPROJECT_VERSION=... -DSENDORA_RELEASE_DATE=...
#   -P manpage.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${EXE} --help
  OUTPUT_VARIABLE help RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${EXE} --help failed (${rc}): ${err}")
endif()
string(STRIP "${help}" help)
# A usage line naming the program as it was started here says its name instead.
get_filename_component(name ${EXE} NAME)
string(REPLACE "${EXE}" "${name}" help "${help}")
# roff: a backslash is \e, a minus sign \-, a line starting with a dot or an apostrophe would be a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
set(HELP "${help}")
configure_file(${IN} ${OUT} @ONLY)
