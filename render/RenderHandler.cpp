/*
 * Turns option and colour messages into a renderer chain and a palette table. An option change
 * stores both options and rebuilds the chain through Reset, which empties the sink before the old
 * renderer dies and fills it once the new one is complete. A colour change keeps the renderer: it
 * updates colorTable, then color_dataF8, then tells the renderer to refresh what it derived from
 * them.
 */
#include "render/RenderHandler.h"

#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/Screen.h"
#include "render/BufferedRenderer.h"
#include "render/ColorDataF8.h"
#include "render/HexRendererF8_1.h"
#include "render/HexRendererF8_2.h"
#include "render/HexRendererF8_4.h"
#include "render/HexRendererF8_8.h"
#include "render/LifeRenderer.h"
#include "render/RenderRow_1_4G.h"
#include "render/RenderRow_1_4GR.h"
#include "render/RenderRow_1_4M.h"
#include "render/RenderRow_1_4R.h"
#include "render/RendererSink.h"

#include <algorithm>
#include <cstring>

namespace ep = engine_protocol;

namespace {

constexpr int32 COLORS = 256;
constexpr int32 MIDDLE_PIXEL_SIZE = 4;

}  // namespace

RenderHandler::RenderHandler(RendererSink* s)
    : BHandler("RenderHandler"),
      colorTable(),
      method(GRADATION),
      scale(SCALE_2),
      renderer(nullptr),
      sink(s) {}

RenderHandler::~RenderHandler() {
  // This body runs before the members are destroyed, so the renderer is still alive while the sink
  // lets go of it.
  if (sink != nullptr) sink->SetRenderer(nullptr);
}

void RenderHandler::SetOptions(MethodOption m, ScaleOption s) {
  method = m;
  scale = s;
  Reset();
}

void RenderHandler::SetMethodOption(MethodOption m) { SetOptions(m, scale); }

void RenderHandler::SetScaleOption(ScaleOption s) { SetOptions(method, s); }

void RenderHandler::Reset() {
  // The sink never sees a renderer that is being deleted or not yet whole.
  if (sink != nullptr) sink->SetRenderer(nullptr);
  renderer.reset();  // the old one goes before the new one is made
  renderer.reset(GetRenderer());
  if (sink != nullptr) sink->SetRenderer(renderer.get());
}

// The method picks how one-bit cells become four-bit colour states, and the scale picks how those
// states become dots. The two choices are independent and meet in the middle buffer.
Renderer* RenderHandler::GetRenderer() const {
  RenderRowFunction* function;
  switch (method) {
    case GENERATION:
      function = new RenderRow_1_4G;
      break;
    case ROTATION:
      function = new RenderRow_1_4R;
      break;
    case MONOCHROME:
      function = new RenderRow_1_4M;
      break;
    default:
      function = new RenderRow_1_4GR;
      break;
  }
  HexRenderer* dots;
  switch (scale) {
    case SCALE_2:
      dots = new HexRendererF8_2;
      break;
    case SCALE_4:
      dots = new HexRendererF8_4;
      break;
    case SCALE_8:
      dots = new HexRendererF8_8;
      break;
    default:
      dots = new HexRendererF8_1;
      break;
  }
  return new BufferedRenderer(new LifeRenderer(function, nullptr), dots, MIDDLE_PIXEL_SIZE);
}

void RenderHandler::ResetColorData() {
  BScreen screen(screen_id{B_MAIN_SCREEN_ID});
  // A four-bit middle pixel can hold only states 0 to 15, so later table entries never reach the
  // palette lookup.
  for (int i = 0; i < 16; i++) {
    const rgb_color& c = colorTable[i];
    color_dataF8[i] = screen.IndexForColor(c.red, c.green, c.blue, c.alpha);
  }
}

void RenderHandler::ColorsChanged() {
  // The shared indices must be current before the renderer rebuilds its tables from them. No
  // renderer exists until the first Reset.
  ResetColorData();
  if (renderer != nullptr) renderer->ColorModelChanged();
}

void RenderHandler::MessageReceived(BMessage* message) {
  switch (message->what) {
    case ep::kSetColor: {
      int32 color;
      if (message->FindInt32(ep::kColorField, &color) == B_OK) {
        // Red, green and blue fill the top three bytes and the table index the lowest: 0xFF800003
        // sets entry 3 to red 255, green 128, blue 0. The unsigned type keeps the shifts free of
        // sign bits.
        const uint32 value = uint32(color);
        colorTable[value & 0xFF] =
            rgb_color{uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), 128};
      }
      ColorsChanged();
      break;
    }
    case ep::kSetColors: {
      // The colours in order, whether they come as one item or several.
      int32 n = 0;
      const void* data;
      ssize_t size;
      for (int32 item = 0; n < COLORS && message->FindData(ep::kColorsField, B_RGB_COLOR_TYPE, item,
                                                           &data, &size) == B_OK;
           item++) {
        // Whole colours only, and never past the table's end: with 250 entries filled, an item of
        // 10 colours supplies 6. Entries beyond the last colour received keep their values.
        const int32 count = std::min<int32>(int32(size / ssize_t(sizeof(rgb_color))), COLORS - n);
        if (count > 0) std::memcpy(&colorTable[n], data, size_t(count) * sizeof(rgb_color));
        n += std::max<int32>(count, 0);
      }
      ColorsChanged();
      break;
    }
    case ep::kGetColors: {
      int32 length;
      // A missing length counts as 256. One outside 1 to 256 gets no reply, and any other gets the
      // whole table.
      if (message->FindInt32(ep::kLengthField, &length) != B_OK) length = COLORS;
      if (length < 1 || length > COLORS) break;
      BMessage reply(ep::kGetColors);
      reply.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, colorTable, sizeof(colorTable), true);
      message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
      break;
    }
    case ep::kSetScale: {
      int32 value;
      // Without the field the current renderer stays, along with whatever it keeps between frames.
      if (message->FindInt32(ep::kScaleField, &value) == B_OK)
        SetOptions(method, static_cast<ScaleOption>(value));
      break;
    }
    case ep::kSetMethod: {
      int32 value;
      if (message->FindInt32(ep::kIndexField, &value) == B_OK)
        SetOptions(static_cast<MethodOption>(value), scale);
      break;
    }
    default:
      BHandler::MessageReceived(message);
      break;
  }
}
