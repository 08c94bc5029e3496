// TextAnchor: where content sits in a rectangle (texts, layout groups' children),
// numbered row by row from the top left as scene files give them. The text layout owns it.
#pragma once

#include "engine/text/TextLayout.h"
