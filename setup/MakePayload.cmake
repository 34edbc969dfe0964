# Makes the installer's payload from the staged program folder (run at build
# time with cmake -P):
#   STAGE    the staged program folder
#   OUT      the folder for the payload's files, its list, its .qrc and the
#            resource file payload.rcc
#   RCC      Qt's resource compiler
#   STRIP    the strip tool ("" to carry the programs with their debug data)
#
# The payload holds the application library, the launcher, the uninstaller,
# the help file and every table the build delivers in the staged "dbf" folder
# (every *.dbf there, in any letter case). Files are copied only when they
# changed, so an unchanged payload leaves payload.rcc untouched.

set(programs libvudi.so vudi uninstall)
set(plain NUV_VUDI.rcc)
file(GLOB staged_tables RELATIVE ${STAGE} ${STAGE}/dbf/*)
list(FILTER staged_tables INCLUDE REGEX "\\.[dD][bB][fF]$")
list(SORT staged_tables)

file(MAKE_DIRECTORY ${OUT}/files/dbf)
set(list_text "")
set(qrc_files "")
function(carry name mode)
  set(source ${STAGE}/${name})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "the staged program folder has no ${name}")
  endif()
  set(target ${OUT}/files/${name})
  if(mode STREQUAL "0755" AND STRIP)
    execute_process(COMMAND ${STRIP} --strip-debug -o ${target}.new ${source} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot strip ${source}")
    endif()
  else()
    file(COPY_FILE ${source} ${target}.new)
  endif()
  file(COPY_FILE ${target}.new ${target} ONLY_IF_DIFFERENT)
  file(REMOVE ${target}.new)
  set(list_text "${list_text}${mode} ${name}\n" PARENT_SCOPE)
  set(qrc_files "${qrc_files}    <file alias=\"${name}\">files/${name}</file>\n" PARENT_SCOPE)
endfunction()

foreach(name IN LISTS programs)
  carry(${name} 0755)
endforeach()
foreach(name IN LISTS plain staged_tables)
  carry(${name} 0644)
endforeach()

file(WRITE ${OUT}/payload.lst.new "${list_text}")
file(COPY_FILE ${OUT}/payload.lst.new ${OUT}/payload.lst ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/payload.lst.new)
file(WRITE ${OUT}/payload.qrc.new
  "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/payload\">\n"
  "    <file>payload.lst</file>\n${qrc_files}  </qresource>\n</RCC>\n")
file(COPY_FILE ${OUT}/payload.qrc.new ${OUT}/payload.qrc ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/payload.qrc.new)

execute_process(COMMAND ${RCC} --binary ${OUT}/payload.qrc -o ${OUT}/payload.rcc.new
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "rcc failed on the payload")
endif()
file(COPY_FILE ${OUT}/payload.rcc.new ${OUT}/payload.rcc ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/payload.rcc.new)
