# Runs Qt's uic on a Designer file, as Designer and anyone who compiles the
# layout would, and fails on any message of uic and on a dynamic property
# (callback name, item values) that uic would route through translation.
# UIC: the uic program; FILE: the Designer file; OUT: the code it generates.
execute_process(COMMAND "${UIC}" "${FILE}" -o "${OUT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT "${output}${errors}" STREQUAL "")
  message(FATAL_ERROR "uic ${FILE}: exit ${result}\n${output}${errors}")
endif()
file(STRINGS "${OUT}" translated REGEX "setProperty\\(\"[A-Za-z]+\", QVariant\\(QCoreApplication::translate")
if(translated)
  message(FATAL_ERROR "dynamic properties that uic translates (mark them notr=\"true\"):\n${translated}")
endif()
