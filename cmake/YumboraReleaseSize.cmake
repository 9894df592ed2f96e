# The program a diner runs keeps its code in memory as it runs, so the Release build is made for size as much as
# for speed: -O2 rather than CMake's -O3 (as fast on the window benches, about 2 MB less code), and each function
# and datum in its own section so the linker leaves out what nothing calls.
foreach(lang C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
endforeach()
add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
add_link_options($<$<CONFIG:Release>:LINKER:--gc-sections>)
