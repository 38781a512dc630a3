# libFuzzer target of the clipboard payload: decode, paste onto a screen, delete. It
# needs the core library, built only with the program.
if(NOT ORVANE_BUILD_APP)
  return()
endif()
orvane_add_fuzzer(fuzz_editing_paste SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClipboardPasteFuzz.cpp
                  LIBS orvane_core CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus)
