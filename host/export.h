#pragma once

// The one place that spells out how the module marks what it exports. Everything
// else in the module is hidden so that its copy of Dear ImGui and its helpers never
// clash with the host's.
#if defined(_WIN32)
#  if defined(SLAMFORGE_BUILDING_PLUGIN)
#    define SLAMFORGE_EXPORT __declspec(dllexport)
#  else
#    define SLAMFORGE_EXPORT
#  endif
#else
#  define SLAMFORGE_EXPORT __attribute__((visibility("default")))
#endif
