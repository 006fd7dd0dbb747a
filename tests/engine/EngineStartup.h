// What the control panels send the engine as the program starts, for the
// tests and benchmarks that run the engine without them: dot size 1 and the
// default colours.
#pragma once

#include "app/Message.h"
#include "app/Messenger.h"
#include "core/EngineProtocol.h"
#include "interface/GraphicsDefs.h"
#include "render/DefaultColors.h"
#include "support/TypeConstants.h"

inline void SendStartupSettings(const BMessenger& engine) {
  namespace ep = engine_protocol;
  BMessage scale(ep::kSetScale);
  scale.AddInt32(ep::kScaleField, 1);
  engine.SendMessage(&scale);
  const auto& colors = kDefaultColors;
  BMessage palette(ep::kSetColors);
  palette.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, colors.data(),
                  static_cast<ssize_t>(colors.size() * sizeof(rgb_color)));
  engine.SendMessage(&palette);
}
