/*
 * Stores the pixel sizes and scales that derived row functions pass in.
 */
#include "render/RenderRowFunction.h"

RenderRowFunction::RenderRowFunction(int32 src, int32 dst, int32 sx, int32 sy)
    : srcPixelSize(src), dstPixelSize(dst), scaleX(sx), scaleY(sy) {}

RenderRowFunction::~RenderRowFunction() = default;
