// The abstract renderer: paints a source pixel map into a destination map.
// Renderers combine (see BufferedRenderer); the one the program puts to work
// turns the cell field into coloured hexagonal dots.
#pragma once

#include "core/PixelMap.h"
#include "support/SupportDefs.h"

class Renderer {
 public:
  Renderer(int32 scaleX, int32 scaleY);
  virtual ~Renderer();

  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Rebuilds whatever tables the renderer derives from the shared colours.
  virtual void ColorModelChanged();
  virtual void Render(const PixelMap* source, PixelMap* destination) = 0;
  // Paints the same frame again after a change between frames, without
  // moving on what the renderer keeps from frame to frame, so that showing
  // an edit at once does not age the cells. The base renders.
  virtual void Refresh(const PixelMap* source, PixelMap* destination);
  // Destination pixels per source pixel horizontally, rows per source row.
  virtual int32 ScaleX() const;
  virtual int32 ScaleY() const;

  void operator()(const PixelMap* source, PixelMap* destination) { Render(source, destination); }

 protected:
  int32 scaleX;
  int32 scaleY;
};
