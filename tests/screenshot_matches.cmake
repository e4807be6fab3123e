# Draws the README's picture again and compares it, and its text, with the
# ones in docs/ byte for byte: every colour of the screen in play, the
# panels' frames among them, is pinned there.
#
# cmake -DSCREENSHOT=brincaldo_screenshot -DOUT=folder -DDOCS=docs -P screenshot_matches.cmake
execute_process(COMMAND ${SCREENSHOT} ${OUT}/screen.svg ${OUT}/screen.txt RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "brincaldo_screenshot failed: ${status}")
endif()
foreach(name screen.svg screen.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${DOCS}/${name} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "docs/${name} is not what the program shows now (${OUT}/${name}); "
                        "where the change is meant, cmake --build build --target screenshot writes it again")
  endif()
endforeach()
