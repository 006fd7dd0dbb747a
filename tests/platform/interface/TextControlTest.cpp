// The text control and its one-line editor, driven by keys and the mouse
// through the screenless desktop: editing over multi-byte characters,
// selection, the byte limit, and the messages the control sends.
#include "RecordingWindow.h"

#include "interface/TextControl.h"
#include "interface/TextView.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace itest;

namespace {

// "a" 1 byte, "é" 2, "€" 3, the G clef 4, "b" 1: boundaries 0 1 3 6 10 11.
const char kMixed[] =
    "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"
    "b";

// One key press: the bytes it yields as a zero-terminated string, and the modifiers held with it.
struct Key {
  const char* bytes;
  uint32 modifiers;
};

// What the editor holds at one moment. Offsets count bytes, not characters, and an equal start and
// end mean a bare caret.
struct State {
  std::string text;
  int32 start;
  int32 end;
  bool operator==(const State& o) const {
    return text == o.text && start == o.start && end == o.end;
  }
};

// Lets a failed comparison print the text and the selection instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const State& s) {
  return os << "\"" << s.text << "\" [" << s.start << "," << s.end << "]";
}

// The key constants are single characters, so each is given a terminating zero to serve as the
// string that TypeKey takes.
const char kLeft[] = {B_LEFT_ARROW, 0};
const char kRight[] = {B_RIGHT_ARROW, 0};
const char kHome[] = {B_HOME, 0};
const char kEnd[] = {B_END, 0};
const char kBack[] = {B_BACKSPACE, 0};
const char kDel[] = {B_DELETE, 0};
const char kEnter[] = {B_ENTER, 0};
const char kTab[] = {B_TAB, 0};
const char kEscape[] = {B_ESCAPE, 0};

// Two controls in one window, the first with the focus. The tests send keys and mouse events
// through the driver, wait until the window is idle, then read the state under the window's lock
// or take the messages the window has recorded. Events are sent and waited for without the lock,
// since the window needs it to handle them.
class TextControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureHeadless();
    // The two controls have different message codes, so a recorded code tells which one sent it.
    // Only this one has a label.
    fField =
        new BTextControl(BRect(10, 10, 209, 30), "field", "Name", nullptr, new BMessage('OkOk'));
    fOther =
        new BTextControl(BRect(10, 50, 209, 70), "other", nullptr, "other", new BMessage('Othr'));
    fWindow = OpenWith(Rect(100, 100, 319, 199), {fField, fOther});
    {
      BAutolock lock(fWindow);
      fField->MakeFocus(true);
    }
    // The wait comes before Take() so that anything the setup caused has arrived and is thrown
    // away, and each test starts with an empty record.
    Idle();
    fWindow->Take();
  }
  void TearDown() override { Close(fWindow); }
  void Idle() { ASSERT_TRUE(DisplayDriver::WaitForIdle(fWindow)); }

  // Setting the text counts as an edit. A test with a modification message set must therefore wait
  // and empty the record after this call before it counts messages.
  void Prepare(const std::string& text, int32 start, int32 end) {
    BAutolock lock(fWindow);
    fField->SetText(text.c_str());
    fField->TextView()->Select(start, end);
  }
  // Text and selection are read under one lock, so they belong to the same moment.
  State Read() {
    BAutolock lock(fWindow);
    State s{fField->Text(), 0, 0};
    fField->TextView()->GetSelection(&s.start, &s.end);
    return s;
  }
  // The keys are sent in a row with one wait at the end; the states in between are not seen.
  void Type(const std::vector<Key>& keys) {
    for (const Key& k : keys)
      DisplayDriver::TypeKey(fWindow, k.bytes, k.modifiers);
    Idle();
  }
  // A window point over the editor's caret position for `offset`.
  BPoint PointFor(int32 offset) {
    BAutolock lock(fWindow);
    BTextView* view = fField->TextView();
    float height = 0;
    // PointAt gives the top of the line, so half its height is added to land in the middle, clear
    // of the edge.
    BPoint p = view->PointAt(offset, &height);
    p.y += height / 2;
    // The point goes from view to screen and then to window coordinates. Because the view does the
    // first step, the result stays right when the text has scrolled.
    return view->ConvertToScreen(p) - fWindow->Frame().LeftTop();
  }
  // Lists the codes in order of arrival and empties the record, so a second call sees only newer
  // messages.
  std::vector<uint32> Codes() {
    std::vector<uint32> codes;
    for (const BMessage& m : fWindow->Take())
      codes.push_back(m.what);
    return codes;
  }

  RecordingWindow* fWindow = nullptr;
  BTextControl* fField = nullptr;
  BTextControl* fOther = nullptr;
};

TEST_F(TextControlTest, KeysEditAndMoveByWholeCharacters) {
  // The expected offsets follow from the boundaries of kMixed. A backspace at 10 must remove bytes
  // 6 to 10, the whole clef, and leave the caret at 6. The string literals are split before "b"
  // because it is a hex digit and would otherwise be read as part of the escape in front of it.
  struct Case {
    const char* what;
    std::string text;
    int32 start, end;
    std::vector<Key> keys;
    State expected;
  } cases[] = {
      {"left over one byte", kMixed, 11, 11, {{kLeft, 0}}, {kMixed, 10, 10}},
      {"left over four bytes", kMixed, 10, 10, {{kLeft, 0}}, {kMixed, 6, 6}},
      {"left over three and two", kMixed, 6, 6, {{kLeft, 0}, {kLeft, 0}}, {kMixed, 1, 1}},
      {"left at the start", kMixed, 0, 0, {{kLeft, 0}}, {kMixed, 0, 0}},
      {"right from home", kMixed, 6, 6, {{kHome, 0}, {kRight, 0}, {kRight, 0}}, {kMixed, 3, 3}},
      {"right at the end", kMixed, 11, 11, {{kRight, 0}}, {kMixed, 11, 11}},
      {"end", kMixed, 1, 1, {{kEnd, 0}}, {kMixed, 11, 11}},
      {"backspace takes the whole clef",
       kMixed,
       10,
       10,
       {{kBack, 0}},
       {"a\xC3\xA9\xE2\x82\xAC"
        "b",
        6, 6}},
      {"delete takes the whole e",
       kMixed,
       1,
       1,
       {{kDel, 0}},
       {"a\xE2\x82\xAC\xF0\x9D\x84\x9E"
        "b",
        1, 1}},
      {"backspace at the start", "ab", 0, 0, {{kBack, 0}}, {"ab", 0, 0}},
      {"delete at the end", "ab", 2, 2, {{kDel, 0}}, {"ab", 2, 2}},
      {"backspace takes the selection", kMixed, 1, 10, {{kBack, 0}}, {"ab", 1, 1}},
      {"shift left twice",
       kMixed,
       11,
       11,
       {{kLeft, B_SHIFT_KEY}, {kLeft, B_SHIFT_KEY}},
       {kMixed, 6, 11}},
      {"shift left then back right",
       kMixed,
       6,
       6,
       {{kLeft, B_SHIFT_KEY}, {kRight, B_SHIFT_KEY}},
       {kMixed, 6, 6}},
      {"shift home", kMixed, 3, 3, {{kHome, B_SHIFT_KEY}}, {kMixed, 0, 3}},
      {"shift end", kMixed, 3, 3, {{kEnd, B_SHIFT_KEY}}, {kMixed, 3, 11}},
      {"left collapses to the start", kMixed, 1, 6, {{kLeft, 0}}, {kMixed, 1, 1}},
      {"right collapses to the end", kMixed, 1, 6, {{kRight, 0}}, {kMixed, 6, 6}},
      {"typing replaces the selection", kMixed, 1, 10, {{"x", 0}}, {"axb", 2, 2}},
      {"typing a multi-byte character",
       "ab",
       1,
       1,
       {{"\xE2\x82\xAC", 0}},
       {"a\xE2\x82\xAC"
        "b",
        4, 4}},
      {"ctrl left to the word's start",
       "hello big world",
       15,
       15,
       {{kLeft, B_COMMAND_KEY}},
       {"hello big world", 10, 10}},
      {"ctrl right to the word's end",
       "hello big world",
       0,
       0,
       {{kRight, B_COMMAND_KEY}},
       {"hello big world", 5, 5}},
      {"ctrl backspace takes a word",
       "hello big world",
       15,
       15,
       {{kBack, B_COMMAND_KEY}},
       {"hello big ", 10, 10}},
      {"escape types nothing", "ab", 1, 1, {{kEscape, 0}}, {"ab", 1, 1}},
      {"a chord types nothing", "ab", 1, 1, {{"z", B_COMMAND_KEY}}, {"ab", 1, 1}},
  };
  for (const Case& c : cases) {
    Prepare(c.text, c.start, c.end);
    Type(c.keys);
    EXPECT_EQ(Read(), c.expected) << c.what;
  }
}

TEST_F(TextControlTest, OffsetsInsideACharacterFallToItsStart) {
  struct Case {
    // With boundaries at 0, 1, 3, 6, 10 and 11, offset 4 falls to 3 and 8 falls to 6. A reversed
    // pair is put in order too, so 7 and 2 become 1 and 6, and offsets beyond the text are held to
    // 0 and 11.
    int32 start, end;
    int32 wantStart, wantEnd;
  } cases[] = {{2, 2, 1, 1}, {4, 8, 3, 6}, {7, 2, 1, 6}, {-5, 99, 0, 11}};
  for (const Case& c : cases) {
    Prepare(kMixed, c.start, c.end);
    EXPECT_EQ(Read(), (State{kMixed, c.wantStart, c.wantEnd})) << c.start << "," << c.end;
  }
  BAutolock lock(fWindow);
  BTextView* view = fField->TextView();
  view->Insert(2, "x", 1);  // inside the e: goes before it
  EXPECT_STREQ(view->Text(),
               "ax\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"
               "b");
  // After the insertion the boundaries are 0, 1, 2, 4, 7, 11 and 12. Offset 3 falls to 2 and 5
  // falls to 4, so just the two bytes of the é go and the euro sign stays whole.
  view->Delete(3, 5);  // from inside the e to inside the euro sign
  EXPECT_STREQ(view->Text(),
               "ax\xE2\x82\xAC\xF0\x9D\x84\x9E"
               "b");
}

TEST_F(TextControlTest, TheByteLimitCutsAndRefusesWholeCharacters) {
  // The cut falls on the last boundary within the limit: 9 keeps six bytes, because the clef would
  // end at 10, and 5 keeps three. A negative limit acts as 0.
  struct Cut {
    int32 max;
    const char* expected;
  } cuts[] = {{11, kMixed},
              {10, "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
              {9, "a\xC3\xA9\xE2\x82\xAC"},
              {5, "a\xC3\xA9"},
              {2, "a"},
              {0, ""},
              {-3, ""}};
  for (const Cut& c : cuts) {
    BAutolock lock(fWindow);
    BTextView* view = fField->TextView();
    // The limit of the previous case is still in force and would cut the text before this case
    // begins, so it is raised first.
    view->SetMaxBytes(1000);
    fField->SetText(kMixed);
    // Lowering the limit shortens the text that is already there, not just later input.
    view->SetMaxBytes(c.max);
    EXPECT_STREQ(fField->Text(), c.expected) << "max " << c.max;
    EXPECT_EQ(view->MaxBytes(), std::max(0, c.max));
    // Text set later is held to the limit too.
    fField->SetText(kMixed);
    EXPECT_STREQ(fField->Text(), c.expected) << "set, max " << c.max;
  }
  {
    BAutolock lock(fWindow);
    fField->TextView()->SetMaxBytes(63);
  }
  // Typing: 21 euro signs fill 63 bytes; the 22nd, and even one byte more, are refused.
  Prepare("", 0, 0);
  // The count runs on and is not reset, so the test compares it with its value from before the
  // typing.
  int64 bells = DisplayDriver::BeepCount();
  std::vector<Key> euros(22, Key{"\xE2\x82\xAC", 0});
  euros.push_back(Key{"a", 0});
  Type(euros);
  std::string full;
  for (int i = 0; i < 21; i++)
    full += "\xE2\x82\xAC";
  EXPECT_EQ(Read(), (State{full, 63, 63}));
  // One beep for each refused key: the 22nd euro sign and the "a".
  EXPECT_EQ(DisplayDriver::BeepCount() - bells, 2);
  // Typing over a selection only needs room for the difference.
  Prepare(full, 0, 3);
  // Three of the 63 bytes are selected. "ab" takes their place and makes 62, then "c" fills the
  // last free byte.
  Type({{"ab", 0}, {"c", 0}});
  EXPECT_EQ(Read().text.size(), 63U);
  EXPECT_EQ(Read().text.substr(0, 3), "abc");
  Prepare("12345678", 8, 8);
  {
    BAutolock lock(fWindow);
    fField->TextView()->SetMaxBytes(9);
  }
  Type({{"\xC3\xA9", 0}});
  EXPECT_EQ(Read(), (State{"12345678", 8, 8})) << "a two-byte character into one free byte";
  // Insertions from code are held to the limit the same way.
  BAutolock lock(fWindow);
  // With 8 of 9 bytes used, "ab" is refused whole rather than cut down to the "a" that would fit.
  fField->TextView()->Insert(0, "ab", 2);
  EXPECT_STREQ(fField->Text(), "12345678");
  fField->TextView()->Insert(0, "a", 1);
  EXPECT_STREQ(fField->Text(), "a12345678");
}

TEST_F(TextControlTest, LineBreaksAndTabsNeverGetIn) {
  Prepare("ab", 1, 1);
  // Tab leaves the field; Enter invokes: neither is text.
  Type({{kTab, 0}});
  {
    BAutolock lock(fWindow);
    EXPECT_TRUE(fOther->TextView()->IsFocus());
    EXPECT_FALSE(fField->TextView()->IsFocus());
    EXPECT_FALSE(fField->IsFocus());
    EXPECT_STREQ(fField->Text(), "ab");
    fField->MakeFocus(true);
    fField->SetText("a\tb\nc\rd");
    // Each tab, line feed and carriage return turns into one blank, so the length stays the same.
    EXPECT_STREQ(fField->Text(), "a b c d");
    fField->TextView()->Insert(1, "\r\n", 2);
    // The two inserted bytes become two blanks in front of the one already there, which makes
    // three.
    EXPECT_STREQ(fField->Text(), "a   b c d");
    // Bytes that are not UTF-8 become the replacement character.
    fField->SetText("x\xFFy\xC3");
    // Both the invalid byte and the lead byte cut off by the end of the text are replaced, each by
    // three bytes.
    EXPECT_STREQ(fField->Text(), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
  }
}

TEST_F(TextControlTest, DisallowedCharactersAreRefusedWhenTyped) {
  {
    BAutolock lock(fWindow);
    fField->TextView()->DisallowChar('/');
    // The character is given as a code point, not as its UTF-8 bytes.
    fField->TextView()->DisallowChar(0x20AC);  // the euro sign
  }
  Prepare("ab", 1, 1);
  int64 bells = DisplayDriver::BeepCount();
  Type({{"/", 0}, {"\xE2\x82\xAC", 0}, {"-", 0}});
  EXPECT_EQ(Read(), (State{"a-b", 2, 2}));
  EXPECT_EQ(DisplayDriver::BeepCount() - bells, 2);
  BAutolock lock(fWindow);
  fField->TextView()->AllowChar('/');
  fField->TextView()->Insert("/");  // at the caret
  EXPECT_STREQ(fField->Text(), "a-/b");
}

TEST_F(TextControlTest, EditsSendTheModificationMessageEnterAndFocusLossTheMessage) {
  {
    BAutolock lock(fWindow);
    fField->SetModificationMessage(new BMessage('Modi'));
  }
  Prepare("ab", 2, 2);
  Idle();
  // Prepare has just changed the text with the modification message set, so its messages are
  // dropped before counting.
  fWindow->Take();
  // Each edit, one message; moving the caret, none.
  Type({{"c", 0}, {kLeft, 0}, {kBack, 0}, {kEnd, 0}});
  // The keys make "abc", step back over the "c" and remove the "b". That is two edits, and it
  // leaves the "ac" that the checks below expect.
  std::vector<BMessage> got = fWindow->Take();
  ASSERT_EQ(got.size(), 2U);
  for (const BMessage& m : got) {
    EXPECT_EQ(m.what, static_cast<uint32>('Modi'));
    void* source = nullptr;
    EXPECT_EQ(m.FindPointer("source", &source), B_OK);
    EXPECT_EQ(source, fField);
    int64 when = 0;
    EXPECT_EQ(m.FindInt64("when", &when), B_OK);
    EXPECT_GT(when, 0);
  }
  // Enter sends the message, changed or not, and selects all.
  Type({{kEnter, 0}});
  EXPECT_EQ(Codes(), (std::vector<uint32>{'OkOk'}));
  EXPECT_EQ(Read(), (State{"ac", 0, 2}));
  Type({{kEnter, 0}});
  EXPECT_EQ(Codes(), (std::vector<uint32>{'OkOk'}));
  // Leaving the field unchanged since Enter sends nothing.
  Type({{kTab, 0}});
  EXPECT_EQ(Codes(), std::vector<uint32>());
  // Coming back, editing and leaving sends it once.
  Type({{kTab, B_SHIFT_KEY}});
  EXPECT_EQ(Read(), (State{"ac", 0, 2})) << "focus selects all";
  // Typing over the selection: the old text goes, the new comes, then the focus.
  Type({{"z", 0}, {kTab, 0}});
  // Typing "z" over the selected "ac" is a removal and an insertion, hence two modification
  // messages. The control's own message follows because the text has changed since the last Enter.
  EXPECT_EQ(Codes(), (std::vector<uint32>{'Modi', 'Modi', 'OkOk'}));
  {
    BAutolock lock(fWindow);
    EXPECT_STREQ(fField->Text(), "z");
    // Programmatic changes are edits too.
    fField->SetText("new");
  }
  Idle();
  EXPECT_EQ(Codes(), (std::vector<uint32>{'Modi', 'Modi'}));  // the old text goes, the new comes
  {
    BAutolock lock(fWindow);
    fField->SetModificationMessage(nullptr);
    fField->SetText("quiet");
  }
  Idle();
  EXPECT_EQ(Codes(), std::vector<uint32>());
}

TEST_F(TextControlTest, TheMouseSetsTheCaretSelectsByDraggingAndByWord) {
  Prepare("hello big world", 0, 0);
  // A click just right of a character's middle puts the caret after it.
  BPoint at3 = PointFor(3);
  BPoint at4 = PointFor(4);
  // Three quarters of the way from offset 3 to 4 is nearer to 4, so the caret must land there.
  DisplayDriver::Click(fWindow, BPoint(at3.x + (at4.x - at3.x) * 0.75F, at3.y));
  Idle();
  EXPECT_EQ(Read(), (State{"hello big world", 4, 4}));
  // Press at 1, drag to 9: selects 1 to 9, and the caret keeps moving
  // outside the view while the button is held.
  DisplayDriver::MouseDown(fWindow, PointFor(1));
  DisplayDriver::MouseMoved(fWindow, PointFor(9), B_PRIMARY_MOUSE_BUTTON);
  Idle();
  EXPECT_EQ(Read(), (State{"hello big world", 1, 9}));
  // The field begins at 10 in the window, so x = 1 lies left of it and counts as offset 0. The
  // anchor stays at 1, which turns the selection round to 0 to 1.
  DisplayDriver::MouseMoved(fWindow, BPoint(1, PointFor(0).y), B_PRIMARY_MOUSE_BUTTON);
  DisplayDriver::MouseUp(fWindow, BPoint(1, PointFor(0).y));
  Idle();
  EXPECT_EQ(Read(), (State{"hello big world", 0, 1}));
  // Shift-click extends from where the selection began.
  DisplayDriver::Click(fWindow, PointFor(12), B_SHIFT_KEY);
  Idle();
  EXPECT_EQ(Read(), (State{"hello big world", 1, 12}));
  // A double click takes the word; on a blank, the run of blanks.
  struct Case {
    int32 offset;
    int32 start, end;
  } words[] = {{7, 6, 9}, {0, 0, 5}, {15, 10, 15}};
  for (const Case& c : words) {
    BPoint p = PointFor(c.offset);
    // One pixel to the right puts the point inside the character instead of on the border with the
    // one before. At 15, the end of the text, no character follows.
    if (c.offset < 15) p.x += 1;
    // The last argument is the click count, which makes this single press a double click.
    DisplayDriver::MouseDown(fWindow, p, B_PRIMARY_MOUSE_BUTTON, 2);
    DisplayDriver::MouseUp(fWindow, p);
    Idle();
    EXPECT_EQ(Read(), (State{"hello big world", c.start, c.end})) << "double click at " << c.offset;
  }
}

TEST_F(TextControlTest, ACaretASelectionAndAFocusFrameShowWhereTheyAre) {
  const rgb_color highlight = ui_color(B_CONTROL_HIGHLIGHT_COLOR);
  // Counts highlight pixels along one row, from the first point up to but not including the
  // second, using the height of the first.
  auto highlighted = [&](BPoint from, BPoint to) {
    int n = 0;
    for (float x = from.x; x < to.x; x++) {
      n += Same(DisplayDriver::PixelAt(fWindow, BPoint(x, from.y)), highlight);
    }
    return n;
  };
  Prepare("hello big world", 6, 9);
  Idle();
  BPoint s = PointFor(6);
  BPoint e = PointFor(9);
  // The glyphs cover part of the highlight along this row, so a third of the width is enough.
  EXPECT_GT(highlighted(s, e), (e.x - s.x) / 3) << "inside the selection";
  EXPECT_EQ(highlighted(PointFor(0), PointFor(5)), 0) << "outside it";
  // Collapsed: a dark caret line at the offset, no highlight.
  Prepare("hello big world", 5, 5);
  Idle();
  EXPECT_EQ(highlighted(PointFor(0), PointFor(15)), 0);
  // Offset 5 is the gap after "hello", where no glyph can pass for the caret. The same point is
  // tested again once the focus has gone.
  BPoint c = PointFor(5);
  EXPECT_LT(Brightness(DisplayDriver::PixelAt(fWindow, c)), 200);
  // Without the focus neither shows, and the frame loses its focus colour.
  BRect frame;
  {
    BAutolock lock(fWindow);
    frame = fField->Frame();
    // The focus ring surrounds the editor and not the label, so the left edge moves past the
    // divider. The control sits directly in the window, so its frame is already in window
    // coordinates.
    frame.left += fField->Divider();
  }
  const rgb_color focus = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
  BPoint ring(frame.left + 1, frame.top + 5);
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(fWindow, ring), focus))
      << Describe(DisplayDriver::PixelAt(fWindow, ring));
  Type({{kTab, 0}});
  EXPECT_FALSE(Same(DisplayDriver::PixelAt(fWindow, ring), focus));
  // The space between "hello" and "big" holds no caret any more.
  EXPECT_GT(Brightness(DisplayDriver::PixelAt(fWindow, c)), 600);
}

TEST_F(TextControlTest, LongTextScrollsToKeepTheCaretInView) {
  // Two hundred wide letters cannot fit in the editor, so with the caret at the end it must
  // scroll.
  std::string longText(200, 'w');
  Prepare(longText, 200, 200);
  Idle();
  BRect inside;
  {
    BAutolock lock(fWindow);
    BTextView* view = fField->TextView();
    // The text rectangle is brought to window coordinates, the same that PointFor gives, so the
    // two can be compared.
    inside = view->ConvertToScreen(view->TextRect());
    inside.OffsetBy(-fWindow->Frame().left, -fWindow->Frame().top);
  }
  BPoint caret = PointFor(200);
  EXPECT_GE(caret.x, inside.left);
  EXPECT_LE(caret.x, inside.right);
  EXPECT_LT(PointFor(0).x, inside.left) << "the start has scrolled out";
  Type({{kHome, 0}});
  // Exact equality shows that Home scrolls back all the way and leaves no remainder.
  EXPECT_EQ(PointFor(0).x, inside.left);
}

TEST_F(TextControlTest, TheLabelTheDividerAndTheHeight) {
  BAutolock lock(fWindow);
  // The control is 199 wide, from 10 to 209, and half of that, 99.5, comes out as the whole number
  // 100.
  EXPECT_EQ(fField->Divider(), 100) << "half the width with a label";
  EXPECT_EQ(fOther->Divider(), 0) << "none without";
  EXPECT_STREQ(fField->TextView()->Name(), "_input_");
  EXPECT_EQ(fField->TextView()->Parent(), fField);
  // The editor inside takes part in keyboard navigation and the control around it does not, so Tab
  // stops once per control rather than twice.
  EXPECT_EQ(fField->Flags() & B_NAVIGABLE, 0U);
  EXPECT_NE(fField->TextView()->Flags() & B_NAVIGABLE, 0U);
  float height = 0;
  fField->GetPreferredSize(nullptr, &height);
  EXPECT_EQ(fField->Bounds().Height(), height) << "fitted to the font";
  fField->SetDivider(40.4F);
  // The divider is rounded to a whole pixel, 40.4 to 40, and the editor begins two pixels after
  // it, at 42.
  EXPECT_EQ(fField->Divider(), 40);
  EXPECT_EQ(fField->TextView()->Frame().left, 42);
  // Disabling the control must reach the editor inside, which then refuses edits and drops out of
  // keyboard navigation; enabling it restores the navigation flag.
  fField->SetEnabled(false);
  EXPECT_FALSE(fField->TextView()->IsEditable());
  EXPECT_EQ(fField->TextView()->Flags() & B_NAVIGABLE, 0U);
  fField->SetEnabled(true);
  EXPECT_NE(fField->TextView()->Flags() & B_NAVIGABLE, 0U);
}

}  // namespace
