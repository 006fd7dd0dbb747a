/*
 * Defines the palette table dot renderers copy in ColorModelChanged, so later writes show only
 * after another call.
 */
#include "render/ColorDataF8.h"

uint8 color_dataF8[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
