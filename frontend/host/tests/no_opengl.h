// The environment under which the tests' SDL windows use the software
// renderer and load no OpenGL or EGL library: exact pixels, and no leaks of
// the drivers' own in the sanitizer runs.
#pragma once

inline constexpr const char* noOpenGl[] = {
    "SDL_RENDER_DRIVER=software",
    "SDL_OPENGL_LIBRARY=/nonexistent",
    "SDL_VIDEO_EGL_DRIVER=/nonexistent",
};
