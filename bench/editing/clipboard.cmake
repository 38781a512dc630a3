# Benchmarks of the clipboard: pasting onto a full screen, decoding against a plain split.
if(NOT ORVANE_BUILD_APP)
  return()
endif()
orvane_add_bench(bench_editing_paste SOURCES ${CMAKE_CURRENT_LIST_DIR}/PasteBench.cpp LIBS orvane_core)
