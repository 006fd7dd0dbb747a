/*
 * Sends engine messages to a GenerationHandler and checks its answers and the field it attaches to
 * the daemon. The fixture runs the handler in a looper that dispatches under the daemon lock,
 * while the daemon's frame loop generates on the same field. The tests therefore wait for each
 * message to be handled, read the field under that lock, and often set a rule that holds the cells
 * still before counting them. The last two tests build a handler without a looper, to check how
 * its field is attached and detached.
 */
#include "core/EngineProtocol.h"
#include "engine/GenerationHandler.h"

#include "DaemonLooper.h"
#include "app/Looper.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/Combrix.h"
#include "core/PatternTexts.h"
#include "core/RlePattern.h"
#include "engine/LifeDaemon.h"
#include "support/TypeConstants.h"

#include <gtest/gtest.h>

namespace ep = engine_protocol;

namespace {

// Counts set bits, one per live cell, over the whole buffer: 512 rows of 512 bits make 8192 words.
// Hold the daemon lock around the call, or the frame loop may change the cells during the count.
int32 LiveCells(const Combrix* field) {
  const PixelMap map = field->GetBufferInfo();
  const uint32* words = static_cast<const uint32*>(map.bits);
  int32 live = 0;
  for (int32 i = 0; i < map.height * map.bitsPerRow / 32; i++)
    live += __builtin_popcount(words[i]);
  return live;
}

// The handler in a running looper, with the daemon generating on the field
// meanwhile, so every message races a live frame loop.
class GenerationHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    daemon.SetSpeed(100);
    handler = new GenerationHandler(&daemon);
    looper =
        new DaemonLooper(&daemon, "generation test looper");  // locked by this thread until Run()
    // AddHandler needs the looper locked, so it has to come before Run(), which gives up this
    // thread's lock.
    looper->AddHandler(handler);
    looper->Run();
    ASSERT_EQ(daemon.Resume(), B_OK);
  }
  // The order matters. The frame loop works on the handler's field, so the daemon stops first.
  // Quit() then ends the looper and frees it, and the handler goes last, when no message can be
  // dispatched to it any more.
  void TearDown() override {
    if (daemon.Lock()) {
      daemon.Stop();
      daemon.Unlock();
    }
    looper->Lock();
    looper->Quit();
    delete handler;
  }

  // Sends and waits until the message has been handled; returns the answer,
  // B_NO_REPLY ('_NRP') for commands that do not answer.
  BMessage Send(BMessage message) {
    BMessage reply;
    EXPECT_EQ(BMessenger(handler).SendMessage(&message, &reply), B_OK);
    return reply;
  }
  BMessage Send(uint32 what) { return Send(BMessage(what)); }

  int32 ReportedRule() {
    BMessage reply = Send(ep::kGetRule);
    EXPECT_EQ(reply.what, static_cast<uint32>(ep::kGetRule));
    // If the field is missing or has another type, the expectation fails and the rule reads as 0.
    int32 rule = 0;
    EXPECT_EQ(reply.FindInt32(ep::kRuleField, &rule), B_OK);
    return rule;
  }

  BMessage RuleMessage(uint32 rule) {
    BMessage message(ep::kSetRule);
    message.AddInt32(ep::kRuleField, static_cast<int32>(rule));
    return message;
  }

  // A size whose flag is false is left out of the message and its number is ignored, so a test can
  // send one size without the other.
  BMessage SizeMessage(bool withWidth, int16 width, bool withHeight, int16 height) {
    BMessage message(ep::kResizeField);
    if (withWidth) message.AddInt16(ep::kWidthField, width);
    if (withHeight) message.AddInt16(ep::kHeightField, height);
    return message;
  }

  // The attached field under the daemon lock: null when detached.
  struct FieldState {
    bool attached;
    int32 width, height, live;
  };
  // Size and cell count are read under one hold of the lock, so no generation or resize can fall
  // between them. The zeros stay when no field is attached.
  FieldState Attached() {
    FieldState state{false, 0, 0, 0};
    daemon.Lock();
    if (Combrix* field = daemon.Field()) {
      state.attached = true;
      field->GetSize(&state.width, &state.height);
      state.live = LiveCells(field);
    }
    daemon.Unlock();
    return state;
  }

  // Must outlive the handler and the looper, which both use it until TearDown deletes them.
  LifeDaemon daemon;
  GenerationHandler* handler = nullptr;
  DaemonLooper* looper = nullptr;
};

// No message has changed anything yet, so this is the field as the handler's constructor left it.
TEST_F(GenerationHandlerTest, StartsWithAnEmpty512FieldAttached) {
  EXPECT_STREQ(handler->Name(), "GenerationHandler");
  const FieldState state = Attached();
  EXPECT_TRUE(state.attached);
  EXPECT_EQ(state.width, 512);
  EXPECT_EQ(state.height, 512);
  EXPECT_EQ(state.live, 0);  // the default rule keeps an empty field empty
  EXPECT_EQ(ReportedRule(), 0x001C1920);
}

TEST_F(GenerationHandlerTest, RuleTravelsAsTheSameBits) {
  const struct {
    uint32 rule;
    int32 reported;
  } cases[] = {
      {0x001C1920, 1841440},    {0x80010000, INT32_MIN + 0x10000},  // bit 31 set reads as negative
      {0xFFFFFFFF, -1},         {0x00000000, 0},
      {0x1FFF1FFF, 0x1FFF1FFF},
  };
  for (const auto& c : cases) {
    // Setting a rule sends no answer, so only asking for it afterwards shows what arrived.
    // 0x80010000 comes back as -2147418112, which is the same 32 bits.
    EXPECT_EQ(Send(RuleMessage(c.rule)).what, static_cast<uint32>(B_NO_REPLY));
    EXPECT_EQ(ReportedRule(), c.reported) << std::hex << c.rule;
  }
}

// Under this rule live cells never die and none is born, so what the
// handler put into the field stays there while the daemon generates.
constexpr uint32 kFrozen = 0x00001FFF;

TEST_F(GenerationHandlerTest, NewRuleSeedsAHexagonalPatch) {
  ASSERT_EQ(Attached().live, 0);
  Send(RuleMessage(kFrozen));
  // The frozen rule makes the count independent of how many generations have run since. The full
  // patch has 32 + 2 * (31 + 30 + ... + 17) = 752 cells.
  const int32 live = Attached().live;
  EXPECT_GT(live, 0);
  EXPECT_LE(live, 752);  // 31 rows: 32 cells in the middle, one fewer per row outwards
}

// Tries no field at all, the right name with an int16, and an int32 under another name. The live
// count must stay 0 because an accepted rule would also seed a patch.
TEST_F(GenerationHandlerTest, RuleMessageWithoutARuleChangesNothing) {
  BMessage wrongType(ep::kSetRule);
  wrongType.AddInt16(ep::kRuleField, 5);
  BMessage otherName(ep::kSetRule);
  otherName.AddInt32("rules", 5);
  for (const BMessage& message : {BMessage(ep::kSetRule), wrongType, otherName}) {
    Send(message);
    EXPECT_EQ(ReportedRule(), 0x001C1920);
    EXPECT_EQ(Attached().live, 0);
  }
}

TEST_F(GenerationHandlerTest, RandomizeFillsTheField) {
  Send(RuleMessage(kFrozen));
  Send(ep::kRandomize);
  const int32 live = Attached().live;
  // The limits are 98304 and 163840 of 262144 cells, wide enough for chance. Without the frozen
  // rule the cells would evolve before they are counted.
  EXPECT_GT(live, 512 * 512 * 3 / 8);  // about half of the cells
  EXPECT_LT(live, 512 * 512 * 5 / 8);
}

// Sizes go down to a multiple of 32, but not below 32: 100 becomes 96, 32767 becomes 1023 * 32 =
// 32736, and 31, 0 and -40 become 32.
TEST_F(GenerationHandlerTest, ResizeRoundsDownAndKeepsTheRule) {
  Send(RuleMessage(0x00000001));  // only a lone live cell survives; nothing is born
  const struct {
    int16 width, height;
    int32 gotWidth, gotHeight;
  } cases[] = {
      {100, 70, 96, 64},      {31, 0, 32, 32},  {-40, 5, 32, 32},
      {32767, 32, 32736, 32}, {64, 64, 64, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    Send(SizeMessage(true, c.width, true, c.height));
    const FieldState state = Attached();
    EXPECT_TRUE(state.attached);
    EXPECT_EQ(state.width, c.gotWidth);
    EXPECT_EQ(state.height, c.gotHeight);
    EXPECT_EQ(state.live, 0);
    EXPECT_EQ(ReportedRule(), 1);
  }
}

// Sizes sent as int32 count as missing, because a lookup goes by type as well as by name.
TEST_F(GenerationHandlerTest, ResizeNeedsBothSizes) {
  BMessage wrongType(ep::kResizeField);
  wrongType.AddInt32(ep::kWidthField, 64);
  wrongType.AddInt32(ep::kHeightField, 64);
  for (const BMessage& message : {SizeMessage(true, 64, false, 0), SizeMessage(false, 0, true, 64),
                                  SizeMessage(false, 0, false, 0), wrongType}) {
    Send(message);
    const FieldState state = Attached();
    EXPECT_TRUE(state.attached);  // the ready field stays attached
    EXPECT_EQ(state.width, 512);
    EXPECT_EQ(state.height, 512);
  }
}

TEST_F(GenerationHandlerTest, RefusedResizeDetachesUntilOneSucceeds) {
  // The resize below uses up this one failure, so the later resize to 64 x 96 can succeed.
  debug_fail_next_areas(1);
  Send(SizeMessage(true, 64, true, 64));
  EXPECT_FALSE(Attached().attached);

  // The unready field still takes and reports the rule.
  Send(ep::kRandomize);
  // Differs from the starting rule, so reading it back here and after the good resize shows that
  // the rule survives both the failure and the new buffer.
  Send(RuleMessage(0x00010000));
  EXPECT_EQ(ReportedRule(), 0x00010000);
  // Without sizes it is not resized, and stays detached.
  Send(SizeMessage(true, 64, false, 0));
  EXPECT_FALSE(Attached().attached);

  Send(SizeMessage(true, 64, true, 96));
  const FieldState state = Attached();
  EXPECT_TRUE(state.attached);
  EXPECT_EQ(state.width, 64);
  EXPECT_EQ(state.height, 96);
  EXPECT_EQ(ReportedRule(), 0x00010000);
}

// A handler that swallowed an unknown code would leave the sender with B_NO_REPLY instead.
TEST_F(GenerationHandlerTest, OtherCodesGoDownTheChain) {
  // The looper ends the chain and answers what nobody understood.
  EXPECT_EQ(Send('CbG5').what, static_cast<uint32>(B_MESSAGE_NOT_UNDERSTOOD));
  EXPECT_EQ(Send(ep::kScreenNoOp).what, static_cast<uint32>(B_MESSAGE_NOT_UNDERSTOOD));
}

// The text travels as raw bytes with an explicit length, so compressed data, which may contain
// zero bytes, arrives whole. The final false says that the item has no fixed size.
BMessage ImportMessage(const std::string& text) {
  BMessage message(ep::kImportPattern);
  message.AddData(ep::kTextField, B_RAW_TYPE, text.data(), static_cast<ssize_t>(text.size()),
                  false);
  return message;
}

TEST_F(GenerationHandlerTest, ExportAnswersTheFieldAsRleAndThePathBack) {
  Send(RuleMessage(kFrozen));  // a patch that stays as it is
  BMessage request(ep::kExportPattern);
  request.AddString(ep::kPathField, "/some/where.rle");
  const BMessage reply = Send(request);
  ASSERT_EQ(reply.what, static_cast<uint32>(ep::kExportPattern));
  const void* text = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(reply.FindData(ep::kTextField, B_RAW_TYPE, &text, &size), B_OK);
  const char* path = nullptr;
  ASSERT_EQ(reply.FindString(ep::kPathField, &path), B_OK);
  EXPECT_STREQ(path, "/some/where.rle");
  daemon.Lock();
  // Written later than the reply, with generations running in between. The two texts can match
  // only because the frozen rule leaves the patch alone.
  const BString expected = RlePattern::Write(*daemon.Field());
  daemon.Unlock();
  EXPECT_EQ(std::string(static_cast<const char*>(text), static_cast<size_t>(size)),
            std::string(expected.String(), static_cast<size_t>(expected.Length())));
}

// The row has 514 cells and the field is 512 wide, so 2 are lost and 512 remain. The rule in the
// header takes effect, and as it allows neither births nor deaths the row can be counted at any
// time.
TEST_F(GenerationHandlerTest, ImportPlacesThePatternAndAnswersItsRuleAndTheCellsLost) {
  const BMessage reply = Send(ImportMessage("x = 514, y = 1, rule = B/S0123456H\n514o!\n"));
  ASSERT_EQ(reply.what, static_cast<uint32>(ep::kImportPattern));
  int32 rule = 0;
  int64 lost = -1;
  EXPECT_EQ(reply.FindInt32(ep::kRuleField, &rule), B_OK);
  EXPECT_EQ(reply.FindInt64(ep::kLostField, &lost), B_OK);
  EXPECT_EQ(static_cast<uint32>(rule), 0x1FFFu);  // survival on every class, no birth
  EXPECT_EQ(lost, 2);
  EXPECT_EQ(ReportedRule(), rule);
  EXPECT_EQ(Attached().live, 512);  // the surviving row, nothing born
}

// The header and the first rows are valid and the bad character comes near the end, at column 8 of
// bo$3o$oq!. Neither the rule B2/S34H nor the rows already read may reach the field.
TEST_F(GenerationHandlerTest, ImportOfBadTextAnswersTheErrorAndChangesNothing) {
  Send(RuleMessage(kFrozen));
  const int32 live = Attached().live;
  const BMessage reply = Send(ImportMessage("x = 3, y = 3, rule = B2/S34H\nbo$3o$oq!"));
  ASSERT_EQ(reply.what, static_cast<uint32>(ep::kImportPattern));
  const char* error = nullptr;
  ASSERT_EQ(reply.FindString(ep::kErrorField, &error), B_OK);
  EXPECT_STREQ(error,
               "line 2, column 8: 'q' is none of b, o, $ and ! (nor . and A) of a two-state "
               "pattern");
  EXPECT_FALSE(reply.HasInt32(ep::kRuleField));
  EXPECT_EQ(ReportedRule(), static_cast<int32>(kFrozen));
  EXPECT_EQ(Attached().live, live);
  // Without any text there is nothing to answer.
  EXPECT_EQ(Send(ep::kImportPattern).what, static_cast<uint32>(B_NO_REPLY));
}

TEST_F(GenerationHandlerTest, ImportReadsTheOtherFormatsCompressedToo) {
  Send(RuleMessage(kFrozen));
  const std::string file = patterns::Gzip("!Name: row\n.OOO\n");
  const BMessage reply = Send(ImportMessage(file));
  int64 lost = -1;
  EXPECT_FALSE(reply.HasString(ep::kErrorField));
  EXPECT_EQ(reply.FindInt64(ep::kLostField, &lost), B_OK);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(ReportedRule(), static_cast<int32>(kFrozen));  // the file names none
  // Exactly the three cells of the file: the patch seeded by the rule message has been cleared
  // away.
  EXPECT_EQ(Attached().live, 3);
}

// The daemon outlives the handler here, and without the detach it would go on using the field of a
// handler that is gone.
TEST(GenerationHandlerLifetime, DestructorDetachesTheField) {
  LifeDaemon daemon;
  {
    GenerationHandler handler(&daemon);
    daemon.Lock();
    EXPECT_NE(daemon.Field(), nullptr);
    daemon.Unlock();
  }
  daemon.Lock();
  EXPECT_EQ(daemon.Field(), nullptr);
  daemon.Unlock();
}

// The failure is set before the constructor runs, so the first sizing fails. Unlike a refused
// resize, which detaches the field, this leaves an unready field of width 0 attached, so a
// non-null Field() does not mean that it has a buffer.
TEST(GenerationHandlerLifetime, UnsizableFieldIsAttachedAnyway) {
  LifeDaemon daemon;
  debug_fail_next_areas(1);
  GenerationHandler handler(&daemon);
  daemon.Lock();
  Combrix* field = daemon.Field();
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->InitCheck());
  EXPECT_EQ(field->GetBufferInfo().width, 0);
  daemon.Unlock();
}

}  // namespace
