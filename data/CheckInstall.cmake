# Installs the build into a scratch prefix and checks that every piece of the
# desktop application lands where desktops and package tools look for it.
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
  bin/glimtrace
  bin/glimtrace-cli
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/mime/packages/${APP_ID}.xml
  share/icons/hicolor/48x48/apps/${APP_ID}.png
  share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(file ${expected})
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND "${PREFIX}/bin/glimtrace-cli" --version
                OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "1\\.0\\.0\\.0")
  message(FATAL_ERROR "installed glimtrace-cli --version gave '${version}' (${result})")
endif()
file(REMOVE_RECURSE "${PREFIX}")
