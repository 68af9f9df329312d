# One static library per source folder, with its sources listed and every
# link to another folder's library declared. The links are recorded, so the
# test command can check that each folder includes only what it declares
# (scripts/check_includes.py).

# glim_library(NAME FOLDER SOURCES ... LINKS ...)
function(glim_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;EXTERNAL" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LINKS} ${A_EXTERNAL} PRIVATE glim_warnings)
  glim_record_folder(${name} ${A_LINKS})
endfunction()

# Records the folder a target of ours lives in (FOLDER, else the current
# one) and the targets it links, for the include check:
# glim_record_folder(NAME [FOLDER dir] links...)
function(glim_record_folder name)
  cmake_parse_arguments(A "" "FOLDER" "" ${ARGN})
  if(NOT A_FOLDER)
    file(RELATIVE_PATH A_FOLDER ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  list(JOIN A_UNPARSED_ARGUMENTS "," links)
  set_property(GLOBAL APPEND PROPERTY GLIM_FOLDER_LINKS "${A_FOLDER}=${name}:${links}")
endfunction()

# Writes every recorded folder with the folders its links allow, one line
# each: "folder: allowed allowed ...".
function(glim_write_layering file)
  get_property(entries GLOBAL PROPERTY GLIM_FOLDER_LINKS)
  set(folderOf)
  foreach(entry ${entries})
    string(REGEX REPLACE "^([^=]*)=([^:]*):.*$" "\\1" folder "${entry}")
    string(REGEX REPLACE "^([^=]*)=([^:]*):.*$" "\\2" target "${entry}")
    set(folder_of_${target} ${folder})
  endforeach()
  set(content "")
  foreach(entry ${entries})
    string(REGEX REPLACE "^([^=]*)=([^:]*):(.*)$" "\\1" folder "${entry}")
    string(REGEX REPLACE "^([^=]*)=([^:]*):(.*)$" "\\3" links "${entry}")
    string(REPLACE "," ";" links "${links}")
    set(allowed)
    foreach(link ${links})
      if(DEFINED folder_of_${link})
        list(APPEND allowed ${folder_of_${link}})
      endif()
    endforeach()
    list(JOIN allowed " " allowedText)
    string(APPEND content "${folder}: ${allowedText}\n")
  endforeach()
  file(WRITE ${file} "${content}")
endfunction()
