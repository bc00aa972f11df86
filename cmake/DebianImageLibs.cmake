# libpng and libjpeg for the Windows cross-build, which Debian ships as source only: static libraries
# compiled once per build tree from the source packages that scripts/bootstrap unpacks under
# .cache/debian-src (Debian's patches applied). Only the libraries, no tools or tests; libjpeg without
# its SIMD code (that would need nasm). zlib is Debian's libz-mingw-w64-dev, linked statically.
# Defines tev_png, tev_jpeg and tev_zlib, or sets TEV_IMAGE_LIBS_MISSING to what is missing.
set(TEV_DEBIAN_SOURCE_DIR ${PROJECT_SOURCE_DIR}/.cache/debian-src CACHE PATH
    "Folder with Debian's unpacked libpng1.6 and libjpeg-turbo sources (scripts/bootstrap fills it)")
set(TEV_IMAGE_LIBS_MISSING "")

file(GLOB png_dirs LIST_DIRECTORIES true ${TEV_DEBIAN_SOURCE_DIR}/libpng1.6-*)
file(GLOB jpeg_dirs LIST_DIRECTORIES true ${TEV_DEBIAN_SOURCE_DIR}/libjpeg-turbo-*)
list(FILTER png_dirs INCLUDE REGEX "/libpng1\\.6-[0-9.]+$")
list(FILTER jpeg_dirs INCLUDE REGEX "/libjpeg-turbo-[0-9.]+$")
list(SORT png_dirs COMPARE NATURAL ORDER DESCENDING)
list(SORT jpeg_dirs COMPARE NATURAL ORDER DESCENDING)
find_library(TEV_STATIC_ZLIB NAMES libz.a)
find_path(TEV_STATIC_ZLIB_INCLUDE zlib.h)
if(NOT png_dirs)
    list(APPEND TEV_IMAGE_LIBS_MISSING "libpng source (${TEV_DEBIAN_SOURCE_DIR}/libpng1.6-*)")
endif()
if(NOT jpeg_dirs)
    list(APPEND TEV_IMAGE_LIBS_MISSING "libjpeg source (${TEV_DEBIAN_SOURCE_DIR}/libjpeg-turbo-*)")
endif()
if(NOT TEV_STATIC_ZLIB OR NOT TEV_STATIC_ZLIB_INCLUDE)
    list(APPEND TEV_IMAGE_LIBS_MISSING "zlib (libz-mingw-w64-dev)")
endif()
if(TEV_IMAGE_LIBS_MISSING)
    return()
endif()

add_library(tev_zlib INTERFACE)
target_include_directories(tev_zlib SYSTEM INTERFACE ${TEV_STATIC_ZLIB_INCLUDE})
target_link_libraries(tev_zlib INTERFACE ${TEV_STATIC_ZLIB})

# libpng: its sources with the configuration it ships prebuilt.
list(GET png_dirs 0 png_dir)
set(png_config_dir ${CMAKE_BINARY_DIR}/debian-libs/png)
configure_file(${png_dir}/scripts/pnglibconf.h.prebuilt ${png_config_dir}/pnglibconf.h COPYONLY)
set(png_sources)
foreach(name png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio
        pngwrite pngwtran pngwutil)
    list(APPEND png_sources ${png_dir}/${name}.c)
endforeach()
add_library(tev_png STATIC ${png_sources})
target_include_directories(tev_png SYSTEM PUBLIC ${png_dir} ${png_config_dir})
target_link_libraries(tev_png PUBLIC tev_zlib)
target_compile_definitions(tev_png PRIVATE PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0)
target_compile_options(tev_png PRIVATE -w)

# libjpeg (libjpeg-turbo's libjpeg 6.2 interface, as Debian's libjpeg62-turbo): its two configuration
# headers written here (and its version header) with the values its own build gives for a 64-bit Windows target without SIMD.
list(GET jpeg_dirs 0 jpeg_dir)
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+$" jpeg_version ${jpeg_dir})
string(REPLACE "." ";" jpeg_parts ${jpeg_version})
list(GET jpeg_parts 0 jpeg_major)
list(GET jpeg_parts 1 jpeg_minor)
list(GET jpeg_parts 2 jpeg_revision)
math(EXPR jpeg_version_number "${jpeg_major} * 1000000 + ${jpeg_minor} * 1000 + ${jpeg_revision}")
set(jpeg_config_dir ${CMAKE_BINARY_DIR}/debian-libs/jpeg)
file(CONFIGURE OUTPUT ${jpeg_config_dir}/jconfig.h CONTENT "#define JPEG_LIB_VERSION 62
#define LIBJPEG_TURBO_VERSION ${jpeg_version}
#define LIBJPEG_TURBO_VERSION_NUMBER ${jpeg_version_number}
#define C_ARITH_CODING_SUPPORTED 1
#define D_ARITH_CODING_SUPPORTED 1
#define MEM_SRCDST_SUPPORTED 1
#define BITS_IN_JSAMPLE 8
")
file(CONFIGURE OUTPUT ${jpeg_config_dir}/jconfigint.h CONTENT "#define BUILD \"debian\"
#undef inline
#define INLINE __inline__ __attribute__((always_inline))
#define THREAD_LOCAL __thread
#define PACKAGE_NAME \"libjpeg-turbo\"
#define VERSION \"${jpeg_version}\"
#define SIZEOF_SIZE_T 8
#define HAVE_BUILTIN_CTZL
#if defined(__has_attribute)
#if __has_attribute(fallthrough)
#define FALLTHROUGH __attribute__((fallthrough));
#else
#define FALLTHROUGH
#endif
#else
#define FALLTHROUGH
#endif
")
set(COPYRIGHT_YEAR "1991-2023")
configure_file(${jpeg_dir}/jversion.h.in ${jpeg_config_dir}/jversion.h @ONLY)
set(jpeg_sources)
foreach(name jcapimin jcapistd jccoefct jccolor jcdctmgr jchuff jcicc jcinit jcmainct jcmarker jcmaster jcomapi
        jcparam jcphuff jcprepct jcsample jctrans jdapimin jdapistd jdatadst jdatasrc jdcoefct jdcolor jddctmgr
        jdhuff jdicc jdinput jdmainct jdmarker jdmaster jdmerge jdphuff jdpostct jdsample jdtrans jerror jfdctflt
        jfdctfst jfdctint jidctflt jidctfst jidctint jidctred jquant1 jquant2 jutils jmemmgr jmemnobs jaricom
        jcarith jdarith jsimd_none)
    list(APPEND jpeg_sources ${jpeg_dir}/${name}.c)
endforeach()
add_library(tev_jpeg STATIC ${jpeg_sources})
target_include_directories(tev_jpeg SYSTEM PUBLIC ${jpeg_config_dir} ${jpeg_dir})
target_compile_options(tev_jpeg PRIVATE -w)
