/*
 * Gives renderers their defaults: stored scales, no reaction to colour changes, and a refresh that
 * is an ordinary render.
 */
#include "render/Renderer.h"

Renderer::Renderer(int32 sx, int32 sy) : scaleX(sx), scaleY(sy) {}

Renderer::~Renderer() = default;

void Renderer::ColorModelChanged() {}

int32 Renderer::ScaleX() const { return scaleX; }

int32 Renderer::ScaleY() const { return scaleY; }

void Renderer::Refresh(const PixelMap* source, PixelMap* destination) {
  Render(source, destination);
}
