# Fuzz targets of the core library (list files, settings file, wildcard patterns).
# Included from CMakeLists.txt; the core is compiled again here with the sanitizers.
file(GLOB TOLVAN_CORE_SOURCES CONFIGURE_DEPENDS ${TOLVAN_SOURCE_DIR}/src/core/*/*.cpp)
list(FILTER TOLVAN_CORE_SOURCES EXCLUDE REGEX "/rtf/")
add_library(fuzz_tolvan_core STATIC ${TOLVAN_CORE_SOURCES})
target_include_directories(fuzz_tolvan_core PUBLIC ${TOLVAN_SOURCE_DIR}/src/core)
target_link_libraries(fuzz_tolvan_core PUBLIC fuzz_tolvan_rtf)
# ReplacementList is a QObject.
set_target_properties(fuzz_tolvan_core PROPERTIES AUTOMOC ON)
target_compile_options(fuzz_tolvan_core PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)

foreach(target fuzz_list_file fuzz_ini fuzz_wildcards)
  tolvan_add_fuzzer(${target} ${target}.cpp LIBS fuzz_tolvan_core)
endforeach()
