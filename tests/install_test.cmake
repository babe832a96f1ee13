# Installs the library the way a user does, moves the installed tree elsewhere, and then uses it as
# an outside program would:
#   - every installed header compiles, found through pkg-config, with nothing but the installed
#     tree on the include path, and the pkg-config link line links a program that makes a component;
#   - examples/host configures with find_package(VeVAV), builds, and runs offscreen to a snapshot.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX=... -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE_DIR WORK_DIR GENERATOR CXX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_test: ${var} is not set")
  endif()
endforeach()

set(lib_build ${WORK_DIR}/lib-build)       # kept between runs: a rerun only rebuilds changes
set(installed ${WORK_DIR}/prefix-installed)
set(moved ${WORK_DIR}/prefix-moved)
set(host_build ${WORK_DIR}/host-build)
set(closure_dir ${WORK_DIR}/closure)
set(snapshot ${WORK_DIR}/host-snapshot.png)
file(REMOVE_RECURSE ${installed} ${moved} ${host_build} ${closure_dir} ${snapshot})

set(launcher)
find_program(CCACHE ccache)
if(CCACHE)
  set(launcher ${CCACHE})
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "install_test: failed (${rc}): ${cmd}")
  endif()
endfunction()

# The library alone, as the release preset builds it, without tests and benchmarks.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${lib_build} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX}
    -DVEVAV_BUILD_TESTS=OFF -DVEVAV_BUILD_BENCH=OFF)
run(${CMAKE_COMMAND} --build ${lib_build} --target vevav -j 2)
run(${CMAKE_COMMAND} --install ${lib_build} --prefix ${installed})

# Nothing in the package may point at the folder it was installed to.
file(RENAME ${installed} ${moved})

foreach(file lib/libvevav.a include/vevav/VeVAV.h include/vevav/document/VeVAV.h
        lib/cmake/VeVAV/VeVAVConfig.cmake lib/cmake/VeVAV/VeVAVConfigVersion.cmake
        lib/cmake/VeVAV/VeVAVTargets.cmake lib/pkgconfig/vevav.pc)
  if(NOT EXISTS ${moved}/${file})
    message(FATAL_ERROR "install_test: ${file} was not installed")
  endif()
endforeach()

# Every installed header in one file, compiled with the flags pkg-config gives: a header that
# includes something not installed fails here.
file(GLOB_RECURSE headers RELATIVE ${moved}/include ${moved}/include/*.h)
list(SORT headers)
set(closure_source "")
foreach(header ${headers})
  string(APPEND closure_source "#include <${header}>\n")
endforeach()
string(APPEND closure_source [=[
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vevav::TVeVAV drawing;
    return drawing.GetShapesCount() == 0 ? 0 : 1;
}
]=])
file(WRITE ${closure_dir}/all_headers.cpp "${closure_source}")

find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${moved}/lib/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs vevav
                OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
run(${launcher} ${CXX} -std=c++20 -Wall -Wextra -Werror
    ${closure_dir}/all_headers.cpp -o ${closure_dir}/all_headers ${pc_flags})
run(${closure_dir}/all_headers)

# The example host, built as its README says.
set(host_launcher)
if(CCACHE)
  set(host_launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/host -B ${host_build} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} ${host_launcher}
    "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror" -DCMAKE_PREFIX_PATH=${moved})
run(${CMAKE_COMMAND} --build ${host_build} -j 2)

execute_process(COMMAND ${host_build}/vevav-host --snapshot ${snapshot}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install_test: vevav-host failed (${rc})")
endif()
if(NOT out MATCHES "3 shape\\(s\\) in the drawing")
  message(FATAL_ERROR "install_test: the host did not hear of its three shapes")
endif()
file(SIZE ${snapshot} snapshot_size)
if(snapshot_size EQUAL 0)
  message(FATAL_ERROR "install_test: the snapshot is empty")
endif()
