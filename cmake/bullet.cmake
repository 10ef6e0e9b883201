# Bullet's three core libraries (LinearMath, BulletCollision, BulletDynamics) for the
# stand-in's world, built from Debian's source package of one exact release, fetched
# once into a folder that every build folder shares (cmake/fetch-debian-source.sh).
# Bullet's own CMake files are not used: they do not build with MinGW-w64.
#
# Bullet is compiled with the project's float flags (no contraction into fused
# multiply-adds) and with world/bullet_math_names.h forced in, which sends its float
# sine, cosine, arc functions, exponent, logarithm and power to the world's own
# versions (world/own_math.h): the C runtimes' versions differ in the last digit on
# some inputs, and the world must give the same bits on Linux and Windows.
include(${CMAKE_CURRENT_LIST_DIR}/fetch-debian-source.cmake)

set(SLAMFORGE_BULLET_VERSION 3.24+dfsg-2)
set(SLAMFORGE_BULLET_SOURCE_DIR "" CACHE PATH "Bullet source tree to build instead of fetching Debian's")
set(SLAMFORGE_DEPS_DIR ${PROJECT_SOURCE_DIR}/build/_deps CACHE PATH
    "Where fetched sources are kept, shared by every build folder")

set(_slamforge_bullet ${SLAMFORGE_BULLET_SOURCE_DIR})
if(NOT _slamforge_bullet)
  slamforge_fetch_debian_source(bullet ${SLAMFORGE_BULLET_VERSION} ${SLAMFORGE_DEPS_DIR}/bullet
                                src/LinearMath/btScalar.h _slamforge_bullet)
endif()
message(STATUS "Bullet: building ${_slamforge_bullet}")

if(MSVC)
  set(_slamforge_bullet_force_include /FI${PROJECT_SOURCE_DIR}/world/bullet_math_names.h)
  set(_slamforge_bullet_quiet /W0)
else()
  set(_slamforge_bullet_force_include -include ${PROJECT_SOURCE_DIR}/world/bullet_math_names.h)
  set(_slamforge_bullet_quiet -w)
endif()

foreach(library LinearMath BulletCollision BulletDynamics)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${_slamforge_bullet}/src/${library}/*.cpp)
  # Only what the world uses: rigid bodies, their shapes and collisions, the sequential
  # impulse solver. Left out: multibodies, the MLCP solvers, GImpact meshes, the
  # character controller, the raycast vehicle and the multithreaded worlds (nearly half
  # of Bullet's compile time, in each of the three builds).
  list(FILTER _sources EXCLUDE REGEX "/(Gimpact|Featherstone|MLCPSolvers|Character|Vehicle|TaskScheduler)/|Mt\\.cpp$")
  add_library(slamforge_bullet_${library} STATIC ${_sources})
  target_include_directories(slamforge_bullet_${library} SYSTEM PUBLIC ${_slamforge_bullet}/src)
  # Bullet's own warnings are not ours to fix.
  target_compile_options(slamforge_bullet_${library} PRIVATE ${_slamforge_bullet_quiet} ${_slamforge_bullet_force_include})
  target_include_directories(slamforge_bullet_${library} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(slamforge_bullet_${library} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  if(NOT MSVC)
    # Optimised in Debug builds too: nobody steps through the solver, and the suites
    # (sanitized and under valgrind above all) spend most of their time in it. The
    # world's results do not depend on it (the Release Windows build's trace is the
    # Debug Linux build's, byte for byte).
    target_compile_options(slamforge_bullet_${library} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endif()
  if(SLAMFORGE_BUILD_FUZZERS)
    # No coverage feedback from inside the solver: its branches are not ours to fuzz.
    target_compile_options(slamforge_bullet_${library} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endforeach()
# The world's own math, which Bullet's calls are renamed to (world/CMakeLists.txt).
target_link_libraries(slamforge_bullet_LinearMath PUBLIC slamforge_world_math)
target_link_libraries(slamforge_bullet_BulletCollision PUBLIC slamforge_bullet_LinearMath)
target_link_libraries(slamforge_bullet_BulletDynamics PUBLIC slamforge_bullet_BulletCollision)
