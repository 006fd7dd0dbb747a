// The first stage of every renderer: reads the one-bit cell field and
// updates the four-bit colour states of the middle buffer row by row through
// a row function. It also undoes the shear of the field's storage, so that
// row i of the picture starts floor(i / 2) cells earlier in the field.
#pragma once

#include "render/RenderRowFunction.h"
#include "render/Renderer.h"

class LifeRenderer : public Renderer {
 public:
  LifeRenderer();
  // Takes ownership of both functions; a null odd function means the even
  // one serves odd rows too.
  LifeRenderer(RenderRowFunction* evenFunction, RenderRowFunction* oddFunction);
  ~LifeRenderer() override;

  void SetFunctions(RenderRowFunction* evenFunction, RenderRowFunction* oddFunction);
  // Paints nothing while no row function is held.
  void Render(const PixelMap* source, PixelMap* destination) override;

  RenderRowFunction* EvenFunction() const { return evenFunction; }
  RenderRowFunction* OddFunction() const { return oddFunction; }

 private:
  RenderRowFunction* evenFunction;
  RenderRowFunction* oddFunction;
};
