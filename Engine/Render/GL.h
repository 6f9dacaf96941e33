#pragma once

// The one place the GL ES 3.0 API is included from; only renderer sources include this.
#include <GLES3/gl3.h>
