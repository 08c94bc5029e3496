// The one include for GL calls: OpenGL ES 3.0 only, so the same renderer runs on
// desktops (Mesa), phones and WebGL2.
#pragma once

#include <GLES3/gl3.h>
