// RenderHandler: the renderers it builds from its messages, the colours it
// keeps and maps, and its answer to kGetColors.
#include "render/RenderHandler.h"

#include "app/Looper.h"
#include "app/Message.h"
#include "app/Messenger.h"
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

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace ep = engine_protocol;

namespace {

// color_dataF8 is one table shared by the handler, which fills it, and the renderers, which read
// it. The tests also write to it directly, so the fixture copies its 16 bytes before each test and
// puts them back after, or one test's colours would leak into the next.
class RenderHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memcpy(saved, color_dataF8, sizeof(saved)); }
  void TearDown() override { std::memcpy(color_dataF8, saved, sizeof(saved)); }
  uint8 saved[16];
};

// The caller names the field as well as the message, so a test can also pair a message with a
// field that belongs to another one.
BMessage with_int(uint32 what, const char* name, int32 value) {
  BMessage message(what);
  message.AddInt32(name, value);
  return message;
}

// Calls the handler directly in the test's own thread, with no looper, so the effect can be
// checked on the next line. Taking the message by value lets callers pass a temporary. A request
// that needs a reply goes through Engine::Ask instead.
void send(RenderHandler& handler, BMessage message) { handler.MessageReceived(&message); }

// All sixteen colours at once: green turning yellow, state s at red 16 * s.
void send_green_to_yellow(RenderHandler& handler) {
  std::vector<rgb_color> colors(16);
  for (int s = 0; s < 16; s++)
    colors[s] = rgb_color{uint8(16 * s), 255, 0, 255};
  // 64 bytes are sixteen colours of four bytes each. The last one, state 15, has red 16 * 15 =
  // 240.
  BMessage message(ep::kSetColors);
  message.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, colors.data(), 64);
  send(handler, message);
}

// Names the row function inside a renderer: it unwraps the BufferedRenderer, takes its first stage
// and reads the function used for even rows. A null renderer or another shape gives typeid(void),
// which matches no expected type, so the caller's comparison fails instead of the helper crashing.
const std::type_info& function_type(Renderer* renderer) {
  auto* buffered = dynamic_cast<BufferedRenderer*>(renderer);
  auto* life = buffered != nullptr ? dynamic_cast<LifeRenderer*>(buffered->First()) : nullptr;
  if (life == nullptr || life->EvenFunction() == nullptr) return typeid(void);
  EXPECT_EQ(life->OddFunction(), life->EvenFunction());
  // typeid gives the dynamic type only for an expression of the object itself; applied to the
  // pointer it would name just the pointer's static type.
  const RenderRowFunction& function = *life->EvenFunction();
  return typeid(function);
}

// The counterpart of function_type for the second stage, the one that draws the dots. It also
// answers typeid(void) when there is nothing to look at.
const std::type_info& dots_type(Renderer* renderer) {
  auto* buffered = dynamic_cast<BufferedRenderer*>(renderer);
  if (buffered == nullptr || buffered->Second() == nullptr) return typeid(void);
  const Renderer& dots = *buffered->Second();
  return typeid(dots);
}

// One frame of a field whose cells all live, at dot size 1: the palette
// index that the first pixel gets.
uint8 first_pixel(Renderer* renderer) {
  // Two 32-bit words make a row of 64 cells, and there are eight rows. The picture starts at 0xEE,
  // so a renderer that painted nothing would return that value. Each call is one more frame for
  // the renderer, so with GRADATION repeated calls move the cells up through the states.
  std::vector<uint32> cells(2 * 8, 0xFFFFFFFF);
  std::vector<uint8> pixels(64 * 8, 0xEE);
  PixelMap source(cells.data(), 0, 64, 64, 8, 1);
  PixelMap destination(pixels.data(), 0, 64 * 8, 64, 8, 8);
  renderer->Render(&source, &destination);
  return pixels[0];
}

// Both options have values before any renderer exists; it takes an option message or a setter to
// build one. The null argument means there is no sink to tell.
TEST_F(RenderHandlerTest, StartsWithoutARenderer) {
  RenderHandler handler(nullptr);
  EXPECT_STREQ(handler.Name(), "RenderHandler");
  EXPECT_EQ(handler.GetColorOption(), RenderHandler::GRADATION);
  EXPECT_EQ(handler.GetScaleOption(), RenderHandler::SCALE_2);
  EXPECT_EQ(handler.CurrentRenderer(), nullptr);
}

// Tries each method with each dot size on one handler, so every pair is reached from the state the
// previous pair left. Numbers outside the known ones are kept as the option but draw with a
// fallback: methods 4 and -1 give gradation, scales 3, 0 and 16 give dots of size 1.
TEST_F(RenderHandlerTest, MethodAndDotSizeChooseTheStages) {
  struct Method {
    int32 index;
    const std::type_info& function;
  };
  struct Scale {
    int32 value;
    const std::type_info& dots;
    int32 scaleX, scaleY;
  };
  const std::vector<Method> methods = {{0, typeid(RenderRow_1_4GR)}, {1, typeid(RenderRow_1_4G)},
                                       {2, typeid(RenderRow_1_4R)},  {3, typeid(RenderRow_1_4M)},
                                       {4, typeid(RenderRow_1_4GR)}, {-1, typeid(RenderRow_1_4GR)}};
  // The option and the box size are separate columns because they can differ: scale 8 has boxes 8
  // wide but 7 high, and scale 16 falls back to 1 by 1.
  const std::vector<Scale> scales = {
      {1, typeid(HexRendererF8_1), 1, 1}, {2, typeid(HexRendererF8_2), 2, 2},
      {4, typeid(HexRendererF8_4), 4, 4}, {8, typeid(HexRendererF8_8), 8, 7},
      {3, typeid(HexRendererF8_1), 1, 1}, {0, typeid(HexRendererF8_1), 1, 1},
      {16, typeid(HexRendererF8_1), 1, 1}};
  RenderHandler handler(nullptr);
  for (const Method& m : methods)
    for (const Scale& s : scales) {
      SCOPED_TRACE("index " + std::to_string(m.index) + ", scale " + std::to_string(s.value));
      send(handler, with_int(ep::kSetScale, ep::kScaleField, s.value));
      EXPECT_EQ(handler.GetScaleOption(), s.value);  // stored as given
      // At this point the method is still the one from the previous round, so only the dots are
      // compared. The row function is checked after the method message.
      Renderer* byScale = handler.CurrentRenderer();
      EXPECT_EQ(dots_type(byScale), s.dots);
      send(handler, with_int(ep::kSetMethod, ep::kIndexField, m.index));
      EXPECT_EQ(handler.GetColorOption(), m.index);
      Renderer* renderer = handler.CurrentRenderer();
      ASSERT_NE(renderer, nullptr);
      EXPECT_EQ(function_type(renderer), m.function);
      EXPECT_EQ(dots_type(renderer), s.dots);
      EXPECT_EQ(renderer->ScaleX(), s.scaleX);
      EXPECT_EQ(renderer->ScaleY(), s.scaleY);
    }
}

TEST_F(RenderHandlerTest, OptionMessagesWithoutTheirFieldAreIgnored) {
  RenderHandler handler(nullptr);
  send(handler, BMessage(ep::kSetScale));
  send(handler, BMessage(ep::kSetMethod));
  // Had the value 4 been taken from the wrong field, a renderer would exist on the next line, and
  // the later check for dots of size 2 would fail too.
  send(handler, with_int(ep::kSetScale, ep::kIndexField, 4));  // the wrong field
  EXPECT_EQ(handler.CurrentRenderer(), nullptr);
  send(handler, with_int(ep::kSetMethod, ep::kIndexField, 2));
  Renderer* renderer = handler.CurrentRenderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(dots_type(renderer), typeid(HexRendererF8_2));  // scale is 2 at first
  send(handler, BMessage(ep::kSetScale));
  // The same pointer shows that the message without its field did not rebuild the renderer, which
  // would have lost its colour states.
  EXPECT_EQ(handler.CurrentRenderer(), renderer);
}

// Each single setter must keep the other option: after ROTATION at scale 4, changing the method
// leaves the dots at 4, and changing the scale leaves MONOCHROME.
TEST_F(RenderHandlerTest, SettersRebuildTheRenderer) {
  RenderHandler handler(nullptr);
  handler.SetOptions(RenderHandler::ROTATION, RenderHandler::SCALE_4);
  EXPECT_EQ(function_type(handler.CurrentRenderer()), typeid(RenderRow_1_4R));
  EXPECT_EQ(dots_type(handler.CurrentRenderer()), typeid(HexRendererF8_4));
  handler.SetMethodOption(RenderHandler::MONOCHROME);
  EXPECT_EQ(function_type(handler.CurrentRenderer()), typeid(RenderRow_1_4M));
  EXPECT_EQ(dots_type(handler.CurrentRenderer()), typeid(HexRendererF8_4));
  handler.SetScaleOption(RenderHandler::SCALE_8);
  EXPECT_EQ(function_type(handler.CurrentRenderer()), typeid(RenderRow_1_4M));
  EXPECT_EQ(dots_type(handler.CurrentRenderer()), typeid(HexRendererF8_8));
  // GetRenderer builds another renderer from the current options and hands it to the caller, who
  // must delete it. CurrentRenderer only lends the handler's own.
  Renderer* fresh = handler.GetRenderer();
  EXPECT_NE(fresh, handler.CurrentRenderer());
  EXPECT_EQ(function_type(fresh), typeid(RenderRow_1_4M));
  delete fresh;
}

TEST_F(RenderHandlerTest, OneColourBecomesThePictureOnTheNextFrame) {
  BScreen screen;
  RenderHandler handler(nullptr);
  handler.SetOptions(RenderHandler::MONOCHROME, RenderHandler::SCALE_1);
  // The value packs red 0xFF, green 0, blue 0 and index 0x0F. Monochrome shows live cells in entry
  // 15, so the first pixel of the all-live field reveals exactly this entry. The handler fills in
  // the alpha of 128 itself.
  send(handler, with_int(ep::kSetColor, ep::kColorField, int32(0xFF00000F)));  // entry 15: red
  EXPECT_EQ(handler.ColorTable()[15], (rgb_color{255, 0, 0, 128}));
  EXPECT_EQ(color_dataF8[15], screen.IndexForColor(255, 0, 0));
  EXPECT_EQ(first_pixel(handler.CurrentRenderer()), screen.IndexForColor(255, 0, 0));

  send(handler, with_int(ep::kSetColor, ep::kColorField, int32(0x0000FF0F)));  // blue
  EXPECT_EQ(first_pixel(handler.CurrentRenderer()), screen.IndexForColor(0, 0, 255));

  // Entry 20 is kept but never reaches the picture.
  send(handler, with_int(ep::kSetColor, ep::kColorField, int32(0x00FF0014)));
  // Index 0x14 is 20: inside the handler's table of 256 colours but past the 16 entries of
  // color_dataF8, so the picture stays blue.
  EXPECT_EQ(handler.ColorTable()[20], (rgb_color{0, 255, 0, 128}));
  EXPECT_EQ(first_pixel(handler.CurrentRenderer()), screen.IndexForColor(0, 0, 255));

  // Red, green and blue come from the top three bytes; the index from the
  // lowest.
  send(handler, with_int(ep::kSetColor, ep::kColorField, int32(0x12345605)));
  EXPECT_EQ(handler.ColorTable()[5], (rgb_color{0x12, 0x34, 0x56, 128}));
}

TEST_F(RenderHandlerTest, MappingWithoutAColourRemapsTheTable) {
  RenderHandler handler(nullptr);
  // Before any renderer: the indexes are filled, and the first renderer
  // built afterwards uses them.
  for (int s = 0; s < 16; s++)
    color_dataF8[s] = 0x99;
  // The message carries no colour, yet all 16 indexes are computed again from the handler's table.
  // That table is still all zero, so each 0x99 must give way to the index of black.
  send(handler, BMessage(ep::kSetColor));
  const uint8 black = BScreen().IndexForColor(0, 0, 0);
  for (int s = 0; s < 16; s++)
    EXPECT_EQ(color_dataF8[s], black) << s;
  send_green_to_yellow(handler);
  handler.SetOptions(RenderHandler::MONOCHROME, RenderHandler::SCALE_1);
  // Live monochrome cells use state 15, whose red is 16 * 15 = 240.
  EXPECT_EQ(first_pixel(handler.CurrentRenderer()), BScreen().IndexForColor(240, 255, 0));
}

TEST_F(RenderHandlerTest, ColourListsReplaceAsManyEntriesAsTheyHold) {
  struct Case {
    size_t bytes;
    int32 replaced;
  };
  // Only whole colours of four bytes count, and at most 256 of them: 1030 bytes hold 257 but
  // replace 256, 6 bytes replace one and drop two bytes, and 2 bytes replace none.
  for (const Case& c : std::vector<Case>{{64, 16}, {1030, 256}, {1024, 256}, {2, 0}, {6, 1}}) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
    RenderHandler handler(nullptr);
    std::vector<uint8> data(c.bytes);
    for (size_t i = 0; i < c.bytes; i++)
      data[i] = uint8(i * 7 + 1);
    BMessage message(ep::kSetColors);
    message.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, data.data(), ssize_t(c.bytes));
    // A marker that must disappear even when the list is too short to reach entry 3, which then
    // maps as black.
    color_dataF8[3] = 0x77;
    send(handler, message);
    for (int32 i = 0; i < 256; i++) {
      const rgb_color want =
          i < c.replaced ? rgb_color{data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]}
                         : rgb_color{0, 0, 0, 0};
      ASSERT_EQ(handler.ColorTable()[i], want) << i;
    }
    // Remapped in any case.
    const rgb_color three = handler.ColorTable()[3];
    EXPECT_EQ(color_dataF8[3], BScreen().IndexForColor(three));
  }
  // Colours given as several items are taken in order.
  {
    RenderHandler handler(nullptr);
    const rgb_color a[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    const rgb_color b[1] = {{9, 10, 11, 12}};
    BMessage message(ep::kSetColors);
    // The last argument says that the items of this field are not all of one size: the first holds
    // two colours in 8 bytes, the second one colour in 4.
    message.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, a, sizeof(a), false);
    message.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, b, sizeof(b), false);
    send(handler, message);
    EXPECT_EQ(handler.ColorTable()[0], a[0]);
    EXPECT_EQ(handler.ColorTable()[1], a[1]);
    EXPECT_EQ(handler.ColorTable()[2], b[0]);
    EXPECT_EQ(handler.ColorTable()[3], (rgb_color{0, 0, 0, 0}));
  }
  // A message without colours still remaps.
  RenderHandler handler(nullptr);
  color_dataF8[0] = 0x77;
  send(handler, BMessage(ep::kSetColors));
  EXPECT_EQ(color_dataF8[0], BScreen().IndexForColor(0, 0, 0));
}

TEST_F(RenderHandlerTest, ColourChangesKeepTheColourStates) {
  RenderHandler handler(nullptr);
  handler.SetOptions(RenderHandler::GRADATION, RenderHandler::SCALE_1);
  send_green_to_yellow(handler);
  Renderer* renderer = handler.CurrentRenderer();
  // Two frames of living cells bring the states to 2, so the frame after the colour change shows
  // state 3, the entry that turns blue. If the change rebuilt the renderer, that frame would show
  // state 1.
  first_pixel(renderer);
  first_pixel(renderer);
  send(handler, with_int(ep::kSetColor, ep::kColorField, int32(0x0000FF03)));
  EXPECT_EQ(handler.CurrentRenderer(), renderer);
  // The third frame shows state 3 in its new colour.
  EXPECT_EQ(first_pixel(renderer), BScreen().IndexForColor(0, 0, 255));
  // A new method restarts the states: the first frame shows state 1.
  send(handler, with_int(ep::kSetMethod, ep::kIndexField, 0));
  // Index 0 is the method already in use, so even choosing the same method again starts the states
  // over.
  EXPECT_EQ(first_pixel(handler.CurrentRenderer()), BScreen().IndexForColor(16, 255, 0));
}

// A looper around the handler, for the answer to kGetColors.
class Engine {
 public:
  // The handler stays the property of the test and must be declared before the Engine, so that it
  // is destroyed after it.
  explicit Engine(RenderHandler* handler) : looper(new BLooper("render test")) {
    looper->AddHandler(handler);
    looper->Run();
    this->handler = handler;
  }
  // Quit must be called with the looper locked, and it deletes the looper, so there is no delete
  // here. The handler is taken out first because it lives on the test's stack.
  ~Engine() {
    if (looper->Lock()) {
      looper->RemoveHandler(handler);
      looper->Quit();
    }
  }
  // Sends through a messenger and waits for the reply, so the handler runs in the looper's thread
  // while the test stands still.
  BMessage Ask(BMessage message) {
    BMessage reply;
    EXPECT_EQ(BMessenger(handler).SendMessage(&message, &reply), B_OK);
    return reply;
  }

 private:
  BLooper* looper;
  RenderHandler* handler;
};

TEST_F(RenderHandlerTest, TheColourTableIsAnsweredWhole) {
  RenderHandler handler(nullptr);
  std::vector<rgb_color> colors(256);
  for (int i = 0; i < 256; i++)
    colors[i] = rgb_color{uint8(i), uint8(255 - i), uint8(i * 3), uint8(i / 2)};
  BMessage set(ep::kSetColors);
  set.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, colors.data(), 1024);
  // Set before the looper runs, while no other thread can be using the handler.
  send(handler, set);

  Engine engine(&handler);
  // A missing length, 1 and 256 all bring the full 1024 bytes: the length decides whether there is
  // an answer, not how much is sent.
  for (BMessage ask : {BMessage(ep::kGetColors), with_int(ep::kGetColors, ep::kLengthField, 1),
                       with_int(ep::kGetColors, ep::kLengthField, 256)}) {
    const BMessage reply = engine.Ask(ask);
    EXPECT_EQ(reply.what, uint32(ep::kGetColors));
    // FindData points into the reply's own storage, so the reply has to live until the comparison
    // is done.
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(reply.FindData(ep::kColorsField, B_RGB_COLOR_TYPE, &data, &size), B_OK);
    ASSERT_EQ(size, 1024);
    EXPECT_EQ(std::memcmp(data, colors.data(), 1024), 0);
  }
  // The values just outside the range 1 to 256, and a negative one, get no colours.
  for (int32 length : {0, 257, -1}) {
    const BMessage reply = engine.Ask(with_int(ep::kGetColors, ep::kLengthField, length));
    EXPECT_EQ(reply.what, uint32(B_NO_REPLY)) << length;
  }
}

TEST_F(RenderHandlerTest, OtherMessagesGoOnAlongTheChain) {
  RenderHandler handler(nullptr);
  Engine engine(&handler);
  // At the end of the chain an unknown request is not understood.
  const BMessage reply = engine.Ask(BMessage('CbX9'));
  EXPECT_EQ(reply.what, uint32(B_MESSAGE_NOT_UNDERSTOOD));
}

// What the simulation daemon keeps of the handler's renderer.
class RecordingSink : public RendererSink {
 public:
  // Keeps the bare pointer without owning it, so the handler has to replace or clear it in time.
  void SetRenderer(Renderer* renderer) override { fRenderer = renderer; }
  Renderer* CurrentRenderer() const { return fRenderer; }

 private:
  Renderer* fRenderer = nullptr;
};

TEST_F(RenderHandlerTest, TheSinkHoldsTheCurrentRendererOnly) {
  // Declared outside the inner block so that it outlives the handler, whose destructor must still
  // reach it to set the renderer back to null.
  RecordingSink daemon;
  {
    RenderHandler handler(&daemon);
    EXPECT_EQ(daemon.CurrentRenderer(), nullptr);
    send(handler, with_int(ep::kSetScale, ep::kScaleField, 1));
    ASSERT_NE(handler.CurrentRenderer(), nullptr);
    EXPECT_EQ(daemon.CurrentRenderer(), handler.CurrentRenderer());
    send(handler, with_int(ep::kSetMethod, ep::kIndexField, 3));
    EXPECT_EQ(daemon.CurrentRenderer(), handler.CurrentRenderer());
    EXPECT_EQ(function_type(daemon.CurrentRenderer()), typeid(RenderRow_1_4M));
  }
  EXPECT_EQ(daemon.CurrentRenderer(), nullptr);
}

}  // namespace
