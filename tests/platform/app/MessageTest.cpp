// Fields of BMessage: typed items, lookup statuses, copying, the byte form.
#include "app/Looper.h"
#include "app/Message.h"
#include "support/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One typed accessor family, exercised through the same steps: every type
// must store several items under one name and refuse the wrong type.
struct TypedCase {
  // Shown by SCOPED_TRACE, so a failure inside the shared loop names the type it happened for.
  const char* label;
  // Must differ between cases: the cross-type loop uses it to skip a case's own type, and GetInfo
  // has to report the same code for the field.
  type_code type;
  std::function<status_t(BMessage&, const char*, int)> add;  // adds item number n
  // Finds item `index`, returning the status; `matches(n)` tells whether the
  // output equals item number n, `untouched()` whether it kept its sentinel.
  std::function<status_t(const BMessage&, const char*, int32)> find;
  // Reads the slot that the latest `find` wrote, so it only makes sense right after a `find` on
  // the same case.
  std::function<bool(int)> matches;
  std::function<bool()> untouched;
  std::function<bool(const BMessage&, const char*, int32)> has;
};

// T is given explicitly at each call because a lambda argument cannot be deduced through
// std::function. The exact member pointer types also pick the right overload, for instance the
// FindInt32 that takes an index rather than the one without.
template <typename T>
TypedCase MakeCase(const char* label, type_code type, status_t (BMessage::*add)(const char*, T),
                   status_t (BMessage::*find)(const char*, int32, T*) const,
                   bool (BMessage::*has)(const char*, int32) const, std::function<T(int)> value,
                   T sentinel) {
  // The slot lives on the heap and each lambda copies the shared pointer. That keeps it alive
  // after this function returns, and lets find, matches and untouched see the same value even when
  // the TypedCase is copied into the vector.
  auto out = std::make_shared<T>(sentinel);
  return TypedCase{
      label,
      type,
      [=](BMessage& m, const char* name, int n) { return (m.*add)(name, value(n)); },
      [=](const BMessage& m, const char* name, int32 index) {
        *out = sentinel;
        // The slot went back to the sentinel just before this call, so a value left by an earlier
        // lookup cannot pass for a fresh result, and a failed lookup that writes something else
        // shows up.
        return (m.*find)(name, index, out.get());
      },
      [=](int n) { return *out == value(n); },
      [=]() { return *out == sentinel; },
      [=](const BMessage& m, const char* name, int32 index) { return (m.*has)(name, index); }};
}

// Builds new cases with new output slots on every call, so the nested loop in the test below never
// shares a slot with the outer case.
std::vector<TypedCase> AllTypes() {
  // The values sit where a narrower or unsigned path would spoil them: int32 item 2 is 0x80000002,
  // that is -2147483646; int64 items start at 1 << 40, past 32 bits; 1e300 does not fit a float.
  // Sentinels differ from items 0 to 2, except for bool, where items 0 and 2 are true like the
  // sentinel and item 1 is the one that shows a write.
  return {
      MakeCase<bool>(
          "bool", B_BOOL_TYPE, &BMessage::AddBool, &BMessage::FindBool, &BMessage::HasBool,
          [](int n) { return n % 2 == 0; }, true),
      MakeCase<int8>(
          "int8", B_INT8_TYPE, &BMessage::AddInt8, &BMessage::FindInt8, &BMessage::HasInt8,
          [](int n) { return int8(-100 + n); }, int8(99)),
      MakeCase<int16>(
          "int16", B_INT16_TYPE, &BMessage::AddInt16, &BMessage::FindInt16, &BMessage::HasInt16,
          [](int n) { return int16(-30000 + n); }, int16(7)),
      MakeCase<int32>(
          "int32", B_INT32_TYPE, &BMessage::AddInt32, &BMessage::FindInt32, &BMessage::HasInt32,
          [](int n) { return int32(0x80000000u + n); }, 12345),
      MakeCase<int64>(
          "int64", B_INT64_TYPE, &BMessage::AddInt64, &BMessage::FindInt64, &BMessage::HasInt64,
          [](int n) { return int64(1) << (40 + n); }, int64(3)),
      MakeCase<float>(
          "float", B_FLOAT_TYPE, &BMessage::AddFloat, &BMessage::FindFloat, &BMessage::HasFloat,
          [](int n) { return 12.5f + n; }, -1.0f),
      MakeCase<double>(
          "double", B_DOUBLE_TYPE, &BMessage::AddDouble, &BMessage::FindDouble,
          &BMessage::HasDouble, [](int n) { return 1e300 / (n + 1); }, -2.0),
      MakeCase<BPoint>(
          "point", B_POINT_TYPE, &BMessage::AddPoint, &BMessage::FindPoint, &BMessage::HasPoint,
          [](int n) { return BPoint(n, -n * 2.5f); }, BPoint(-7, -7)),
      MakeCase<BRect>(
          "rect", B_RECT_TYPE, &BMessage::AddRect, &BMessage::FindRect, &BMessage::HasRect,
          [](int n) { return BRect(n, 2, 511 + n, 600); }, BRect(1, 1, 1, 1)),
  };
}

// Runs one script over every case: add three items, read them back, provoke each lookup failure,
// then try all the other accessor families on the same name.
TEST(MessageFields, EveryTypeStoresItemsAndReportsLookupFailures) {
  for (const TypedCase& c : AllTypes()) {
    SCOPED_TRACE(c.label);
    // A fresh message per type, because the first item added under "field" fixes that name's type.
    BMessage message('test');
    for (int n = 0; n < 3; n++)
      ASSERT_EQ(c.add(message, "field", n), B_OK);

    for (int32 index = 0; index < 3; index++) {
      ASSERT_EQ(c.find(message, "field", index), B_OK);
      EXPECT_TRUE(c.matches(index));
      EXPECT_TRUE(c.has(message, "field", index));
    }
    // Index 3 equals the item count, the first one out of range.
    EXPECT_FALSE(c.has(message, "field", 3));

    type_code type = 0;
    int32 count = 0;
    ASSERT_EQ(message.GetInfo("field", &type, &count), B_OK);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(count, 3);

    // Failures leave the output alone.
    EXPECT_EQ(c.find(message, "field", 3), B_BAD_INDEX);
    EXPECT_TRUE(c.untouched());
    // A negative index gets the same status as one past the end; it does not count from the back.
    EXPECT_EQ(c.find(message, "field", -1), B_BAD_INDEX);
    EXPECT_TRUE(c.untouched());
    EXPECT_EQ(c.find(message, "missing", 0), B_NAME_NOT_FOUND);
    EXPECT_TRUE(c.untouched());
    // A null name is a bad argument, which is told apart from a name that is merely absent.
    EXPECT_EQ(c.find(message, nullptr, 0), B_BAD_VALUE);
    EXPECT_TRUE(c.untouched());
    EXPECT_FALSE(c.has(message, "missing", 0));

    // The same name under every other type is refused, both ways.
    for (const TypedCase& other : AllTypes()) {
      if (other.type == c.type) continue;
      SCOPED_TRACE(other.label);
      // The type is checked on adding too, so one name never holds items of mixed types.
      EXPECT_EQ(other.add(message, "field", 0), B_BAD_TYPE);
      EXPECT_EQ(other.find(message, "field", 0), B_BAD_TYPE);
      // `other` has its own slot, reset by its own find just above, so this is independent of what
      // `c` last read.
      EXPECT_TRUE(other.untouched());
      EXPECT_FALSE(other.has(message, "field", 0));
    }
    ASSERT_EQ(message.GetInfo("field", &type, &count), B_OK);
    // Still three: none of the refused adds left an item behind.
    EXPECT_EQ(count, 3);
  }
}

TEST(MessageFields, StringsKeepEveryItemAndTheirBytes) {
  BMessage message;
  ASSERT_EQ(message.AddString("name", "first"), B_OK);
  ASSERT_EQ(message.AddString("name", BString("second rule")), B_OK);
  ASSERT_EQ(message.AddString("name", ""), B_OK);
  // The cast selects the const char* overload, as a bare nullptr could also be meant for another
  // pointer type. Null is refused, unlike the empty string above, which is a real item.
  EXPECT_EQ(message.AddString("name", static_cast<const char*>(nullptr)), B_BAD_VALUE);

  const char* text = "sentinel";
  ASSERT_EQ(message.FindString("name", &text), B_OK);
  EXPECT_STREQ(text, "first");
  BString string("untouched");
  ASSERT_EQ(message.FindString("name", 1, &string), B_OK);
  EXPECT_EQ(string, "second rule");
  ASSERT_EQ(message.FindString("name", 2, &text), B_OK);
  EXPECT_STREQ(text, "");

  // Put back so that the two failing lookups below can be seen to leave the output alone.
  string = "untouched";
  EXPECT_EQ(message.FindString("name", 3, &string), B_BAD_INDEX);
  EXPECT_EQ(string, "untouched");
  EXPECT_EQ(message.FindString("nothing", &string), B_NAME_NOT_FOUND);
  EXPECT_EQ(string, "untouched");

  // Strings of different lengths may be replaced freely.
  ASSERT_EQ(message.ReplaceString("name", 1, "a much longer replacement text"), B_OK);
  // Looked up again after the replacement rather than reusing the earlier pointer, since this test
  // shows nothing about old pointers staying usable.
  ASSERT_EQ(message.FindString("name", 1, &text), B_OK);
  EXPECT_STREQ(text, "a much longer replacement text");

  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(message.FindData("name", B_STRING_TYPE, 0, &data, &size), B_OK);
  EXPECT_EQ(size, 6);  // with its NUL
  // Six bytes take in the literal's own terminating NUL, so the stored terminator is compared as
  // well.
  EXPECT_EQ(std::memcmp(data, "first", 6), 0);
}

// A string item without its NUL would make every reader run past its end.
TEST(MessageFields, StringItemsMustEndInANul) {
  // A braced char array gets no terminator, so sizeof is 3 and the last byte is 'c'.
  const char unterminated[] = {'a', 'b', 'c'};
  BMessage message;
  EXPECT_EQ(message.AddData("text", B_STRING_TYPE, unterminated, sizeof unterminated, false),
            B_BAD_VALUE);
  // The refused add must not leave an empty field under the name.
  EXPECT_FALSE(message.HasString("text"));

  // The length 4 counts the literal's NUL, which makes this the valid counterpart of the item
  // refused above.
  ASSERT_EQ(message.AddData("text", B_STRING_TYPE, "abc", 4, false), B_OK);
  EXPECT_EQ(message.AddData("text", B_STRING_TYPE, unterminated, sizeof unterminated, false),
            B_BAD_VALUE);
  // With B_ANY_TYPE the caller does not say that the item is a string, so the check has to go by
  // the type of the field already stored.
  for (type_code type : {B_STRING_TYPE, B_ANY_TYPE}) {
    EXPECT_EQ(message.ReplaceData("text", type, unterminated, sizeof unterminated), B_BAD_VALUE);
  }
  const char* text = nullptr;
  ASSERT_EQ(message.FindString("text", &text), B_OK);
  EXPECT_STREQ(text, "abc");
  int32 count = 0;
  ASSERT_EQ(message.GetInfo("text", nullptr, &count), B_OK);
  EXPECT_EQ(count, 1);

  // An inner NUL is fine as long as the item ends in one.
  ASSERT_EQ(message.ReplaceData("text", B_STRING_TYPE, "x\0yz", 5), B_OK);
  ASSERT_EQ(message.FindString("text", &text), B_OK);
  EXPECT_STREQ(text, "x");

  // The byte form of a string whose NUL was lost is refused as well.
  BMessage single;
  // With one field holding one string, the string's NUL is the very last byte of the flat form, so
  // the test can damage it without knowing the rest of the layout.
  ASSERT_EQ(single.AddString("s", "rule"), B_OK);
  std::vector<char> flat(static_cast<size_t>(single.FlattenedSize()));
  ASSERT_EQ(single.Flatten(flat.data(), static_cast<ssize_t>(flat.size())), B_OK);
  ASSERT_EQ(flat.back(), '\0');
  flat.back() = '!';
  BMessage target;
  EXPECT_EQ(target.Unflatten(flat.data(), static_cast<ssize_t>(flat.size())), B_BAD_DATA);
  EXPECT_TRUE(target.IsEmpty());
}

TEST(MessageFields, FixedSizeDataSuchAsColours) {
  struct Colour {
    // Four single bytes per entry, so 256 entries make the 1024 bytes passed to AddData as one
    // item.
    uint8 red, green, blue, alpha;
  };
  std::vector<Colour> colours(256);
  for (int i = 0; i < 256; i++)
    colours[i] = Colour{uint8(i), uint8(255 - i), uint8(i / 2), 255};

  BMessage message('TsC3');
  // Leaving out the last argument makes the field fixed-size, which is what has the 64-byte item
  // refused further down; the "raw" field passes false instead.
  ASSERT_EQ(message.AddData("colors", B_RGB_COLOR_TYPE, colours.data(), 1024), B_OK);
  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(message.FindData("colors", B_RGB_COLOR_TYPE, &data, &size), B_OK);
  ASSERT_EQ(size, 1024);
  EXPECT_EQ(std::memcmp(data, colours.data(), 1024), 0);
  // B_ANY_TYPE finds any type; another type does not.
  EXPECT_EQ(message.FindData("colors", B_ANY_TYPE, &data, &size), B_OK);
  EXPECT_EQ(message.FindData("colors", B_RAW_TYPE, &data, &size), B_BAD_TYPE);

  // A second item of another size does not fit a fixed-size field.
  EXPECT_EQ(message.AddData("colors", B_RGB_COLOR_TYPE, colours.data(), 64), B_BAD_VALUE);
  EXPECT_EQ(message.AddData("colors", B_RGB_COLOR_TYPE, colours.data(), 1024), B_OK);
  // Variable-size fields take any size.
  EXPECT_EQ(message.AddData("raw", B_RAW_TYPE, "abc", 3, false), B_OK);
  EXPECT_EQ(message.AddData("raw", B_RAW_TYPE, "abcdef", 6, false), B_OK);
  ASSERT_EQ(message.FindData("raw", B_RAW_TYPE, 1, &data, &size), B_OK);
  EXPECT_EQ(size, 6);

  // Unusable input is refused without adding anything.
  EXPECT_EQ(message.AddData("bad", B_RAW_TYPE, nullptr, 4), B_BAD_VALUE);
  EXPECT_EQ(message.AddData("bad", B_RAW_TYPE, "x", 0), B_BAD_VALUE);
  EXPECT_EQ(message.AddData("bad", B_RAW_TYPE, "x", -1), B_BAD_VALUE);
  EXPECT_EQ(message.AddData(nullptr, B_RAW_TYPE, "x", 1), B_BAD_VALUE);
  // Asked with the wildcard type, so a field left under any type by the refused calls would be
  // found.
  EXPECT_FALSE(message.HasData("bad", B_ANY_TYPE));
}

TEST(MessageFields, ReplaceRemoveAndEnumerate) {
  BMessage message('TsP4');
  message.AddInt32("speed", 0);
  message.AddInt32("speed", 1);
  message.AddFloat("rate", 1.5f);
  message.AddString("label", "x");

  struct Step {
    const char* what;
    // Captures the message by reference and runs only in the loop below, so each step sees what
    // the steps before it left behind and their order matters.
    std::function<status_t()> action;
    status_t expected;
  };
  std::vector<Step> steps = {
      {"replace first", [&] { return message.ReplaceInt32("speed", 50); }, B_OK},
      {"replace second", [&] { return message.ReplaceInt32("speed", 1, 60); }, B_OK},
      {"replace beyond", [&] { return message.ReplaceInt32("speed", 2, 70); }, B_BAD_INDEX},
      {"replace missing", [&] { return message.ReplaceInt32("none", 1); }, B_NAME_NOT_FOUND},
      {"replace other type", [&] { return message.ReplaceInt32("rate", 1); }, B_BAD_TYPE},
      {"remove beyond", [&] { return message.RemoveData("speed", 5); }, B_BAD_INDEX},
      {"remove missing", [&] { return message.RemoveName("none"); }, B_NAME_NOT_FOUND},
  };
  // The "speed" items go from 0, 1 to 50, 60. The failing steps must not disturb them, which the
  // lookups after the loop confirm.
  for (const Step& step : steps)
    EXPECT_EQ(step.action(), step.expected) << step.what;

  int32 value = 0;
  ASSERT_EQ(message.FindInt32("speed", 0, &value), B_OK);
  EXPECT_EQ(value, 50);
  ASSERT_EQ(message.FindInt32("speed", 1, &value), B_OK);
  EXPECT_EQ(value, 60);

  // Names are counted, not items: "speed" holds two items but counts once, giving speed, rate and
  // label.
  EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);
  EXPECT_EQ(message.CountNames(B_INT32_TYPE), 1);
  EXPECT_EQ(message.CountNames(B_DOUBLE_TYPE), 0);

  // Enumeration follows the order of addition, per type or overall.
  const char* name = nullptr;
  type_code type = 0;
  int32 count = 0;
  // Index 1 over all types is the second name added: speed is 0, rate is 1, label is 2. With a
  // type given, the index counts only names of that type, so "label" is 0 among strings.
  ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type, &count), B_OK);
  EXPECT_STREQ(name, "rate");
  EXPECT_EQ(type, B_FLOAT_TYPE);
  ASSERT_EQ(message.GetInfo(B_STRING_TYPE, 0, &name, &type, &count), B_OK);
  EXPECT_STREQ(name, "label");
  // Strings exist but there is no second one, hence a bad index; with no double field at all, the
  // next call reports a bad type instead.
  EXPECT_EQ(message.GetInfo(B_STRING_TYPE, 1, &name, &type), B_BAD_INDEX);
  EXPECT_EQ(message.GetInfo(B_DOUBLE_TYPE, 0, &name, &type), B_BAD_TYPE);

  // Removing the last item removes the name.
  ASSERT_EQ(message.RemoveData("speed", 0), B_OK);
  // Later items move down: with 50 gone, 60 is found at index 0.
  ASSERT_EQ(message.FindInt32("speed", 0, &value), B_OK);
  EXPECT_EQ(value, 60);
  ASSERT_EQ(message.RemoveData("speed"), B_OK);
  EXPECT_FALSE(message.HasInt32("speed"));
  EXPECT_EQ(message.CountNames(B_ANY_TYPE), 2);

  ASSERT_EQ(message.MakeEmpty(), B_OK);
  EXPECT_TRUE(message.IsEmpty());
  // Emptying drops the fields and keeps the message code.
  EXPECT_EQ(message.what, 'TsP4');
}

TEST(MessageFields, PointersMessengersAndNestedMessages) {
  int object = 0;
  BMessage message;
  ASSERT_EQ(message.AddPointer("source", &object), B_OK);
  void* pointer = nullptr;
  ASSERT_EQ(message.FindPointer("source", &pointer), B_OK);
  EXPECT_EQ(pointer, &object);

  BLooper* looper = new BLooper("messenger field");
  BMessenger messenger(looper);
  ASSERT_EQ(message.AddMessenger("reply", messenger), B_OK);
  // A messenger without a target is still a storable item, and comes back invalid rather than as a
  // lookup error.
  ASSERT_EQ(message.AddMessenger("reply", BMessenger()), B_OK);
  BMessenger found;
  ASSERT_EQ(message.FindMessenger("reply", &found), B_OK);
  EXPECT_EQ(found, messenger);
  EXPECT_TRUE(found.IsValid());
  ASSERT_EQ(message.FindMessenger("reply", 1, &found), B_OK);
  EXPECT_FALSE(found.IsValid());
  looper->Quit();  // never run, locked by this thread: deleted at once
  // The lookup itself still succeeds after the looper is gone; only the validity of the messenger
  // it returns changes.
  ASSERT_EQ(message.FindMessenger("reply", &found), B_OK);
  EXPECT_FALSE(found.IsValid());

  BMessage inner('TsG2');
  inner.AddInt32("rule", 1841440);
  inner.AddString("name", "life");
  ASSERT_EQ(message.AddMessage("inner", &inner), B_OK);
  inner.AddInt32("rule", 0);  // the field holds a copy
  BMessage extracted('none');
  ASSERT_EQ(message.FindMessage("inner", &extracted), B_OK);
  EXPECT_EQ(extracted.what, 'TsG2');
  int32 rule = 0;
  ASSERT_EQ(extracted.FindInt32("rule", &rule), B_OK);
  EXPECT_EQ(rule, 1841440);
  // The second "rule" was added to `inner` after the copy was taken, so index 1 must not exist
  // here.
  EXPECT_FALSE(extracted.HasInt32("rule", 1));
}

TEST(MessageCopy, CopiesFieldsButNotDeliveryState) {
  BMessage original('RlR6');
  original.AddInt32("rule", 7);
  // Gives the original some delivery state, so that its absence from the copy means something.
  original.MarkDropped(BPoint(10, 20), BPoint(1, 2), BMessenger());

  BMessage copy(original);
  EXPECT_EQ(copy.what, 'RlR6');
  int32 rule = 0;
  ASSERT_EQ(copy.FindInt32("rule", &rule), B_OK);
  EXPECT_EQ(rule, 7);
  EXPECT_TRUE(original.WasDropped());
  EXPECT_FALSE(copy.WasDropped());

  // The copy is independent of the original.
  copy.ReplaceInt32("rule", 8);
  ASSERT_EQ(original.FindInt32("rule", &rule), B_OK);
  EXPECT_EQ(rule, 7);

  BMessage assigned('xxxx');
  assigned.AddString("old", "gone");
  // Assignment replaces the whole content, code and fields alike, and does not merge: "old" has to
  // vanish.
  assigned = original;
  EXPECT_EQ(assigned.what, 'RlR6');
  EXPECT_FALSE(assigned.HasString("old"));
  EXPECT_TRUE(assigned.HasInt32("rule"));
}

TEST(MessageReplies, AMessageThatWasNeverDeliveredCannotBeAnswered) {
  BMessage message('TsG3');
  EXPECT_FALSE(message.WasDelivered());
  EXPECT_FALSE(message.IsSourceWaiting());
  EXPECT_FALSE(message.IsReply());
  EXPECT_FALSE(message.IsSourceRemote());
  EXPECT_EQ(message.Previous(), nullptr);
  EXPECT_FALSE(message.ReturnAddress().IsValid());
  // With no sender to go back to, the reply is refused at once with a status of its own.
  EXPECT_EQ(message.SendReply('TsG3'), B_BAD_REPLY);
}

TEST(MessageDrop, MarksDropPointOffsetAndReturnAddress) {
  BLooper* looper = new BLooper("drag source");
  BHandler* view = new BHandler("view");
  // The view must belong to a looper before a messenger is made for it, otherwise the messenger
  // has no valid target to compare.
  looper->AddHandler(view);
  BMessage message('RlR6');
  EXPECT_FALSE(message.WasDropped());
  message.MarkDropped(BPoint(300, 200), BPoint(4, 5), BMessenger(view));
  EXPECT_TRUE(message.WasDropped());
  BPoint offset;
  EXPECT_EQ(message.DropPoint(&offset), BPoint(300, 200));
  EXPECT_EQ(offset, BPoint(4, 5));
  EXPECT_EQ(message.ReturnAddress(), BMessenger(view));
  // Detached before it is deleted, so the looper never holds a pointer to a dead handler when it
  // quits.
  looper->RemoveHandler(view);
  delete view;
  looper->Quit();
}

TEST(MessageFlat, RoundTripKeepsEverything) {
  BMessage message('TsC2');
  message.AddInt32("a", -5);
  message.AddInt32("a", 6);
  message.AddString("b", "text");
  // The escapes are octal: \10 is the single byte 8, so the literal supplies exactly the eight
  // bytes asked for.
  message.AddData("c", B_RGB_COLOR_TYPE, "\1\2\3\4\5\6\7\10", 8);
  BMessage inner('in');
  inner.AddBool("flag", true);
  message.AddMessage("d", &inner);

  std::vector<char> flat(static_cast<size_t>(message.FlattenedSize()));
  ASSERT_EQ(message.Flatten(flat.data(), static_cast<ssize_t>(flat.size())), B_OK);
  // One byte short of FlattenedSize is refused as a bad argument.
  EXPECT_EQ(message.Flatten(flat.data(), static_cast<ssize_t>(flat.size()) - 1), B_BAD_VALUE);

  BMessage back;
  ASSERT_EQ(back.Unflatten(flat.data(), static_cast<ssize_t>(flat.size())), B_OK);
  EXPECT_EQ(back.what, 'TsC2');
  int32 value = 0;
  ASSERT_EQ(back.FindInt32("a", 1, &value), B_OK);
  EXPECT_EQ(value, 6);
  const char* text = nullptr;
  ASSERT_EQ(back.FindString("b", &text), B_OK);
  EXPECT_STREQ(text, "text");
  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(back.FindData("c", B_RGB_COLOR_TYPE, &data, &size), B_OK);
  EXPECT_EQ(size, 8);
  BMessage innerBack;
  ASSERT_EQ(back.FindMessage("d", &innerBack), B_OK);
  EXPECT_TRUE(innerBack.HasBool("flag"));

  // The same bytes again: flattening is deterministic.
  std::vector<char> again(static_cast<size_t>(back.FlattenedSize()));
  ASSERT_EQ(back.Flatten(again.data(), static_cast<ssize_t>(again.size())), B_OK);
  // Equality of the whole buffers also covers the order of fields and items, which the single
  // lookups above do not.
  EXPECT_EQ(again, flat);
}

// The byte form written out by hand: magic, what, field count, then per field
// type, fixed flag, name length, name, item count and sized items.
class FlatBytes {
 public:
  // Appends the four bytes in the host's own order, so the expected form is native-endian.
  FlatBytes& Word(uint32 value) {
    const char* bytes = reinterpret_cast<const char*>(&value);
    fBytes.insert(fBytes.end(), bytes, bytes + sizeof value);
    return *this;
  }
  // Copies by the string's length, not up to a NUL, so items with embedded or missing terminators
  // can be written. No length or terminator is added here.
  FlatBytes& Text(const std::string& text) {
    fBytes.insert(fBytes.end(), text.begin(), text.end());
    return *this;
  }
  // Item sizes are written for fixed fields too, which is how a fixed field with unequal items can
  // be expressed at all. Field(type, true, "a", {"xy", "zw"}) gives 12 bytes of words, 1 of name,
  // 4 of count and twice 4 + 2, 29 bytes in all, without padding.
  FlatBytes& Field(type_code type, bool fixed, const std::string& name,
                   const std::vector<std::string>& items) {
    Word(type).Word(fixed ? 1 : 0).Word(static_cast<uint32>(name.size())).Text(name);
    Word(static_cast<uint32>(items.size()));
    for (const std::string& item : items)
      Word(static_cast<uint32>(item.size())).Text(item);
    return *this;
  }
  const std::vector<char>& Bytes() const { return fBytes; }

 private:
  std::vector<char> fBytes;
};

TEST(MessageFlat, HandWrittenFieldsAreCheckedOneByOne) {
  const struct {
    const char* label;
    std::function<void(FlatBytes&)> fields;
    // Goes into the header as written, so it must match the number of Field calls in `fields`;
    // otherwise a case would fail for a different reason than its label says.
    int32 fieldCount;
    status_t expected;
  } cases[] = {
      {"two fields",
       [](FlatBytes& f) {
         f.Field(B_RAW_TYPE, true, "a", {"xy", "zw"}).Field(B_RAW_TYPE, false, "b", {"1", "22"});
       },
       2, B_OK},
      {"a name twice",
       [](FlatBytes& f) {
         f.Field(B_RAW_TYPE, false, "a", {"x"}).Field(B_RAW_TYPE, false, "a", {"y"});
       },
       2, B_BAD_DATA},
      {"a fixed field of two sizes",
       [](FlatBytes& f) {
         // The items are 2 and 1 bytes long although the flag promises one size.
         f.Field(B_RAW_TYPE, true, "a", {"xy", "z"});
       },
       1, B_BAD_DATA},
      {"the wildcard type", [](FlatBytes& f) { f.Field(B_ANY_TYPE, false, "a", {"x"}); }, 1,
       B_BAD_DATA},
      {"a string without its NUL",
       [](FlatBytes& f) {
         // The explicit length 3 keeps the NUL in the first item, which is therefore valid. Only
         // the second lacks one, so the check has to reach every item and not just the first.
         f.Field(B_STRING_TYPE, false, "s", {std::string("ok\0", 3), "lost"});
       },
       1, B_BAD_DATA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FlatBytes flat;
    flat.Word('CbMF').Word('HAND').Word(static_cast<uint32>(c.fieldCount));
    c.fields(flat);
    // Filled beforehand, so a refused buffer can be seen to leave both code and fields as they
    // were.
    BMessage target('keep');
    target.AddInt32("kept", 9);
    ASSERT_EQ(target.Unflatten(flat.Bytes().data(), static_cast<ssize_t>(flat.Bytes().size())),
              c.expected);
    if (c.expected != B_OK) {
      EXPECT_EQ(target.what, 'keep');
      EXPECT_TRUE(target.HasInt32("kept"));
      continue;
    }
    EXPECT_EQ(target.what, 'HAND');
    EXPECT_EQ(target.CountNames(B_ANY_TYPE), c.fieldCount);
    const void* data = nullptr;
    ssize_t size = 0;
    // Only the "two fields" case gets this far, which is why field "b" can be named directly. Any
    // further case expecting B_OK would need such a field as well.
    ASSERT_EQ(target.FindData("b", B_RAW_TYPE, 1, &data, &size), B_OK);
    // Raw items carry no terminator, so the string is built from the reported size.
    EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(size)), "22");
  }
}

TEST(MessageFlat, MalformedBytesAreRefusedAndChangeNothing) {
  BMessage message('TsC2');
  message.AddInt32("a", 1);
  message.AddString("b", "text");
  std::vector<char> flat(static_cast<size_t>(message.FlattenedSize()));
  ASSERT_EQ(message.Flatten(flat.data(), static_cast<ssize_t>(flat.size())), B_OK);

  BMessage target('keep');
  target.AddInt32("kept", 9);
  // Every truncation, and every single corrupted byte of the header part,
  // is refused or yields a well-formed message; nothing is ever read beyond
  // the buffer (the sanitizer builds check that).
  for (size_t length = 0; length < flat.size(); length++) {
    // An exact-size copy rather than a shorter length over the full buffer, so that a read past
    // the cut leaves the allocation and a sanitizer can see it.
    std::vector<char> cut(flat.begin(), flat.begin() + static_cast<ptrdiff_t>(length));
    // Only success is ruled out: at length 0 the data pointer may be null, and a null buffer has a
    // different status from malformed data, as the last check below shows.
    EXPECT_NE(target.Unflatten(cut.data(), static_cast<ssize_t>(cut.size())), B_OK) << length;
    EXPECT_EQ(target.what, 'keep');
    EXPECT_TRUE(target.HasInt32("kept"));
  }
  for (size_t i = 0; i < flat.size(); i++) {
    std::vector<char> bad = flat;
    // Flips the top bit of one byte, turning 0x01 into 0x81, so a size or count can become huge or
    // negative.
    bad[i] = static_cast<char>(bad[i] ^ 0x80);
    BMessage scratch;
    status_t status = scratch.Unflatten(bad.data(), static_cast<ssize_t>(bad.size()));
    if (status == B_OK) {
      // Damage to a value or a text byte may go unnoticed and still parse, but it can never
      // produce more than the two fields that were written.
      EXPECT_LE(scratch.CountNames(B_ANY_TYPE), 2);
    }
  }
  std::vector<char> longer = flat;
  longer.push_back(0);
  // A single byte left over after the last field is an error too: the size given must match the
  // content exactly.
  EXPECT_EQ(target.Unflatten(longer.data(), static_cast<ssize_t>(longer.size())), B_BAD_DATA);
  EXPECT_EQ(target.Unflatten(nullptr, 10), B_BAD_VALUE);
}

TEST(MessagePrint, ShowsCodeNamesAndValues) {
  BMessage message('TsG2');
  message.AddInt32("rule", 1841440);
  message.AddString("name", "life");
  message.AddInt32("pair", 1);
  message.AddInt32("pair", 2);
  // Everything printed to stdout is held back until GetCapturedStdout, so nothing between the two
  // calls should leave the test early.
  testing::internal::CaptureStdout();
  message.PrintToStream();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("'TsG2'"), std::string::npos) << out;
  // The pattern stops before a closing bracket, so whatever the output puts after the number is
  // not pinned down. A name with one item prints without an index, while "pair" below carries [1]
  // for its second item.
  EXPECT_NE(out.find("rule = int32(1841440"), std::string::npos) << out;
  EXPECT_NE(out.find("\"life\""), std::string::npos) << out;
  EXPECT_NE(out.find("pair[1] = int32(2"), std::string::npos) << out;
}

}  // namespace
