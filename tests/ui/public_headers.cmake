# Fails when a folder of the run time on ui_runtime's public include path
# holds any header but ui_runtime.h: the widget classes and the model are
# internal. DIRS: the public include folders, joined by "|"; UI_DIR: the run
# time's source folder.
string(REPLACE "|" ";" dirs "${DIRS}")
set(found "")
foreach(dir ${dirs})
  cmake_path(IS_PREFIX UI_DIR "${dir}" inside)
  if(inside)
    file(GLOB headers RELATIVE "${dir}" "${dir}/*.h")
    list(REMOVE_ITEM headers ui_runtime.h)
    foreach(h ${headers})
      list(APPEND found "${dir}/${h}")
    endforeach()
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "internal headers on ui_runtime's public include path: ${found}")
endif()
