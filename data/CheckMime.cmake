# Checks the frame-file type as desktops read it: the package file must be
# well-formed XML, and update-mime-database must register its glob and its
# parent type from it.
# Run as: cmake -DXMLLINT=... -DUPDATE_MIME=... -DPACKAGE=... -DSCRATCH=... -P CheckMime.cmake
execute_process(COMMAND ${XMLLINT} --noout "${PACKAGE}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xmllint rejected ${PACKAGE}")
endif()
# A data folder of its own, named in XDG_DATA_DIRS so the tool does not
# warn that no program would look there.
set(mime "${SCRATCH}/mime")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${mime}/packages")
file(COPY "${PACKAGE}" DESTINATION "${mime}/packages")
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${SCRATCH} ${UPDATE_MIME} "${mime}"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "update-mime-database failed (${result}): ${errors}")
endif()
file(READ "${mime}/globs2" globs)
file(READ "${mime}/subclasses" subclasses)
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT globs MATCHES "(^|\n)[0-9]+:text/x-glimtrace-frame:\\*\\.frm(\n|$)")
  message(FATAL_ERROR "no *.frm glob for text/x-glimtrace-frame in globs2:\n${globs}")
endif()
if(NOT subclasses MATCHES "(^|\n)text/x-glimtrace-frame text/plain(\n|$)")
  message(FATAL_ERROR "text/x-glimtrace-frame is no sub-class of text/plain:\n${subclasses}")
endif()
