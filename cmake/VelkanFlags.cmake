# Compiler settings shared by every target.

set(VELKAN_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wcast-align -Wformat=2
    -Wimplicit-fallthrough -Wmissing-declarations -Werror=return-type)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND VELKAN_WARNINGS -Wno-multichar)
endif()

# The sanitizer kinds exclude each other: one instrumentation per build folder.
set(kinds_on 0)
foreach(kind VELKAN_SANITIZE VELKAN_FUZZ VELKAN_TSAN)
    if(${kind})
        math(EXPR kinds_on "${kinds_on} + 1")
    endif()
endforeach()
if(kinds_on GREATER 1)
    message(FATAL_ERROR "VELKAN_SANITIZE, VELKAN_FUZZ and VELKAN_TSAN exclude each other")
endif()

set(VELKAN_SANITIZER_FLAGS)
if(VELKAN_SANITIZE)
    set(VELKAN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
endif()
if(VELKAN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VELKAN_FUZZ needs clang (libFuzzer)")
    endif()
    set(VELKAN_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()
if(VELKAN_TSAN)
    set(VELKAN_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()
add_compile_options(${VELKAN_WARNINGS} ${VELKAN_SANITIZER_FLAGS})
add_link_options(${VELKAN_SANITIZER_FLAGS})

# Release code is placed one function and one object per section, so that a program's link
# can drop what it never reaches (Velkan links with --gc-sections). Debug builds check the
# standard library's containers and iterators (bounds of operator[], front() of empty ones).
add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

# Sources of the engine and the game keep their texts as Shift-JIS (CP932) bytes, as the
# system's files, logs and font names do; sources are UTF-8. Only GCC can re-encode string
# literals. The fuzz build (clang) leaves them UTF-8: only log texts differ there.
function(velkan_cp932 target)
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -fexec-charset=CP932)
    elseif(NOT VELKAN_FUZZ)
        message(FATAL_ERROR "The engine and the game need GCC: -fexec-charset=CP932")
    endif()
endfunction()
