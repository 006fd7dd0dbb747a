/*
 * Converts between a 32-bit rule word, with survival classes in bits 0-12 and birth classes in
 * bits 16-28, and its text forms. Both directions rest on one numbering of neighbour sets into 13
 * classes: NeighbourClass computes it and kFirstClass indexes it by count. Reading goes through
 * ParseRuleText, which trims blanks and picks ParseMap or ParseSlash; the latter runs one
 * HalfParser per half. Writing goes through WriteHalf, or through MapIndexCells for MAP. Nothing
 * is kept between calls, and error positions are offsets into the caller's untrimmed text.
 */
#include "core/CommunityRuleFormats.h"

#include <cstdio>

namespace {

// The classes of each count: the first class and how many there are
// (o, m, p for counts 2, 3 and 4).
const int32 kFirstClass[7] = {0, 1, 2, 5, 8, 11, 12};
// kFirstClass is the running sum of these counts, 13 in total, and kClassWords follows the same
// order, so the three tables must change together.
const int32 kClassesOfCount[7] = {1, 1, 3, 3, 3, 1, 1};
const char kLetters[3] = {'o', 'm', 'p'};

// How each class's live neighbours lie, in words.
const char* const kClassWords[13] = {
    "0 neighbours",
    "1 neighbour",
    "2 neighbours, adjacent",
    "2 neighbours, one apart",
    "2 neighbours, opposite",
    "3 neighbours, in a row",
    "3 neighbours, a pair and one opposite it",
    "3 neighbours, every other one",
    "4 neighbours, in a row",
    "4 neighbours, the two empty ones one apart",
    "4 neighbours, two opposite pairs",
    "5 neighbours",
    "6 neighbours",
};

// Seven cells, each dead or alive, give 2^7 arrangements with one result bit each.
const int32 kMapBits = 128;
const int32 kMapCharacters = 22;  // 128 bits in base64, padding cut

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The shorter way round a cycle of six: directions 0 and 5 differ by 5 but are 1 apart.
int32 Distance(int32 a, int32 b) {
  const int32 d = a > b ? a - b : b - a;
  return d < 6 - d ? d : 6 - d;
}

// The two set bits of a six-bit set with exactly two bits set, as their
// distance round the cycle.
int32 PairDistance(uint32 set) {
  int32 first = -1;
  for (int32 k = 0; k < 6; k++)
    if (set & (1u << k)) {
      if (first < 0)
        first = k;
      else
        return Distance(first, k);
    }
  // Reached only with fewer than two bits set; NeighbourClass calls this only after counting
  // exactly two.
  return 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The result doubles as the offset of the class within its count, so it can be added to
// kFirstClass.
int32 LetterIndex(char c) {
  switch (Lower(c)) {
    case 'o':
      return 0;
    case 'm':
      return 1;
    case 'p':
      return 2;
    default:
      return -1;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The inverse of kBase64. '=' yields -1 too, which is why ParseMap strips the padding before it
// checks characters.
int32 Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// A byte as it can be shown inside quotes in a message.
BString Shown(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and print with extra F digits; as
  // unsigned they stay within two.
  const unsigned char u = static_cast<unsigned char>(c);
  char text[16];
  if (u >= 0x20 && u < 0x7F)
    snprintf(text, sizeof text, "'%c'", c);
  else
    snprintf(text, sizeof text, "byte 0x%02X", u);
  return BString(text);
}

RuleParseResult Failure(const BString& error, int32 position) {
  RuleParseResult result;
  result.error = error;
  result.position = position;
  return result;
}

// One half in the slash form: counts 0-6, letters o, m, p where a count's
// classes are set only in part.
void WriteHalf(BString* text, uint32 half) {
  for (int32 n = 0; n <= 6; n++) {
    const int32 count = kClassesOfCount[n];
    // For count 2 this is 7 << 2 = 0x1C. A half of 0x0C holds two of those three bits and is
    // written "2om"; 0x1C is written as a bare "2".
    const uint32 all = ((1u << count) - 1) << kFirstClass[n];
    const uint32 set = half & all;
    if (set == 0) continue;
    *text << static_cast<char>('0' + n);
    if (set == all) continue;
    for (int32 k = 0; k < count; k++)
      if (set & (1u << (kFirstClass[n] + k))) *text << kLetters[k];
  }
}

// The seven cells of a MAP index (NW, N, W, centre, E, S, SE from the most
// significant of 7 bits) on our unmirrored grid: their NW is our NE, N our
// NW, W our E, E our W, S our SE and SE our SW.
void MapIndexCells(int32 index, bool* alive, uint32* neighbours) {
  // Index 72 has bits 6 and 3 set, so the centre is alive and the only neighbour is NE, giving
  // neighbours 0x02.
  const auto bit = [index](int32 shift) { return static_cast<uint32>(index >> shift) & 1; };
  *alive = bit(3) != 0;
  *neighbours = bit(4) << 0     // W  -> E
                | bit(6) << 1   // NW -> NE
                | bit(5) << 2   // N  -> NW
                | bit(2) << 3   // E  -> W
                | bit(0) << 4   // SE -> SW
                | bit(1) << 5;  // S  -> SE
}

class HalfParser {
 public:
  HalfParser(const char* text, int32 length, int32 position, char end)
      : fText(text), fLength(length), fPosition(position), fEnd(end) {}

  // Reads groups up to `end` (not consumed) or the end of the text.
  bool Parse(uint32* half, RuleParseResult* failure) {
    uint32 seenCounts = 0;
    *half = 0;
    // Stopping at '/' as well as at the end letter leaves it to ParseSlash to decide whether a
    // slash is allowed there.
    while (fPosition < fLength && Lower(fText[fPosition]) != fEnd && fText[fPosition] != '/') {
      const char c = fText[fPosition];
      if (c >= '7' && c <= '9') {
        *failure = Failure(BString("a hexagonal cell has six neighbours, not ") << c, fPosition);
        return false;
      }
      if (c < '0' || c > '6') {
        *failure = Failure(Unexpected(c), fPosition);
        return false;
      }
      const int32 n = c - '0';
      // A repeated count is refused even when its letters differ, so "2o2m" fails and has to be
      // written "2om".
      if (seenCounts & (1u << n)) {
        *failure = Failure(BString("count ") << c << " is given twice", fPosition);
        return false;
      }
      seenCounts |= 1u << n;
      // ParseLetters expects to start on the character after the digit.
      fPosition++;
      uint32 letters = 0;
      if (!ParseLetters(n, &letters, failure)) return false;
      *half |= letters << kFirstClass[n];
    }
    return true;
  }

  int32 Position() const { return fPosition; }

 private:
  BString Unexpected(char c) const {
    const int32 letter = LetterIndex(c);
    if (letter >= 0) return BString(Shown(c)) << " must follow a count of 2, 3 or 4";
    if (c == '-') return BString("'-' must follow a count of 2, 3 or 4");
    return BString(Shown(c)) << " is neither a count nor one of the letters o, m, p";
  }

  // The classes of count n that the letters after its digit select; all of
  // them when there are none.
  bool ParseLetters(int32 n, uint32* classes, RuleParseResult* failure) {
    const int32 count = kClassesOfCount[n];
    const uint32 all = (1u << count) - 1;
    bool exclude = false;
    if (fPosition < fLength && fText[fPosition] == '-') {
      exclude = true;
      fPosition++;
    }
    uint32 letters = 0;
    // Taken after any '-', so an unmoved position later means that no letter followed it.
    const int32 start = fPosition;
    while (fPosition < fLength && Lower(fText[fPosition]) != fEnd) {
      const int32 letter = LetterIndex(fText[fPosition]);
      if (letter < 0) break;
      // Tested inside the loop so that a bare 0, 1, 5 or 6 passes and only a letter after it is an
      // error.
      if (count == 1) {
        *failure = Failure(BString("count ") << n
                                             << " has one arrangement only; "
                                                "o, m and p follow 2, 3 and 4",
                           fPosition);
        return false;
      }
      if (letters & (1u << letter)) {
        *failure =
            Failure(BString(Shown(fText[fPosition])) << " is given twice after " << n, fPosition);
        return false;
      }
      letters |= 1u << letter;
      fPosition++;
    }
    if (exclude && fPosition == start) {
      *failure = Failure(BString("'-' after ") << n << " must be followed by o, m or p", fPosition);
      return false;
    }
    // With "3-p" letters is 4, so 7 & ~4 = 3 selects o and m; "3p" selects just 4. The result
    // counts from bit 0, and Parse shifts it to the count's place.
    if (letters == 0)
      *classes = all;
    else
      *classes = exclude ? all & ~letters : letters;
    return true;
  }

  const char* fText;
  int32 fLength;
  int32 fPosition;
  char fEnd;  // lower case: 's' ends the birth half, 'h' the survival half
};

RuleParseResult ParseSlash(const char* text, int32 position, int32 end) {
  if (position >= end || Lower(text[position]) != 'b')
    return Failure("a rule begins with B (or MAP)", position);
  position++;
  // `end` is passed as the length and the text is not advanced, so both halves report positions in
  // the whole text.
  HalfParser birth(text, end, position, 's');
  uint32 birthHalf = 0;
  RuleParseResult failure;
  if (!birth.Parse(&birthHalf, &failure)) return failure;
  position = birth.Position();
  // At most one slash is skipped; a second one fails the test for S below.
  if (position < end && text[position] == '/') position++;
  if (position >= end || Lower(text[position]) != 's')
    return Failure("the birth counts must be followed by S and the survival counts", position);
  position++;
  HalfParser survival(text, end, position, 'h');
  uint32 survivalHalf = 0;
  if (!survival.Parse(&survivalHalf, &failure)) return failure;
  position = survival.Position();
  // The survival parser stops only at the end, at '/' or at an h of either case. Once this check
  // and the next have passed, the character skipped must be the H.
  if (position < end && text[position] == '/')
    return Failure("'/' may only stand between the birth and the survival counts", position);
  if (position >= end)
    return Failure("a hexagonal rule ends in H; without it the rule is for the square grid",
                   position);
  position++;
  if (position < end)
    return Failure(BString(Shown(text[position])) << " after the closing H", position);
  RuleParseResult result;
  result.ok = true;
  // B2o/S2m34H gives birth 0x0004 and survival 0x0008 | 0x00E0 | 0x0700 = 0x07E8, hence the rule
  // 0x000407E8.
  result.rule = (birthHalf << 16) | survivalHalf;
  return result;
}

RuleParseResult ParseMap(const char* text, int32 position, int32 end) {
  const int32 start = position;
  int32 characters = end - start;
  // Padding, when present, must close a group of four characters.
  while (characters > 0 && text[start + characters - 1] == '=')
    characters--;
  const int32 padding = end - start - characters;
  // Characters are checked before the length, so a stray character is reported at its own place
  // rather than as a wrong length. Later lookups can then rely on values of 0 to 63.
  for (int32 i = 0; i < characters; i++)
    if (Base64Value(text[start + i]) < 0)
      return Failure(BString(Shown(text[start + i])) << " is no base64 character", start + i);
  if (characters != kMapCharacters) {
    if (characters == 86)
      return Failure("a MAP of 86 characters is a rule for the square grid (eight neighbours)",
                     start);
    if (characters == 6)
      return Failure("a MAP of 6 characters is a rule for the square grid (four neighbours)",
                     start);
    BString error;
    error << "a hexagonal MAP has " << kMapCharacters << " characters, not " << characters;
    return Failure(error, characters < kMapCharacters ? start + characters : start);
  }
  // 22 characters and two '=' make 24, a whole number of groups of four.
  if (padding != 0 && padding != 2)
    return Failure("a hexagonal MAP ends in two '=' or none", start + characters);

  // The bit of each arrangement, and for each centre state and class the
  // first arrangement seen: every other one of that class must agree.
  int32 firstIndex[2][13];
  bool value[2][13];
  for (int32 c = 0; c < 13; c++)
    firstIndex[0][c] = firstIndex[1][c] = -1;
  // The 22 characters carry 132 bits; the last four lie beyond the 128 arrangements and are
  // ignored.
  for (int32 index = 0; index < kMapBits; index++) {
    const int32 character = index / 6;
    const int32 sextet = Base64Value(text[start + character]);
    // Bits run from the most significant end of each sextet: index 8 is in character 1, at shift 5
    // - 2 = 3.
    const bool bit = (sextet >> (5 - index % 6)) & 1;
    bool alive;
    uint32 neighbours;
    MapIndexCells(index, &alive, &neighbours);
    const int32 cls = NeighbourClass(neighbours);
    const int32 state = alive ? 1 : 0;
    // The 128 indices pair each of the 64 neighbour sets with both centre states, so all 26
    // entries of value are filled by the time the rule is built.
    if (firstIndex[state][cls] < 0) {
      firstIndex[state][cls] = index;
      value[state][cls] = bit;
    } else if (value[state][cls] != bit) {
      BString error;
      error << "the MAP is not a hexagonal isotropic rule: arrangements " << firstIndex[state][cls]
            << " and " << index << " are the same up to rotation and reflection"
            << " but have different results";
      return Failure(error, start + character);
    }
  }
  RuleParseResult result;
  result.ok = true;
  for (int32 c = 0; c < 13; c++) {
    // A live centre that stays alive is survival, in the low half; a dead one that comes alive is
    // birth, 16 bits higher.
    if (value[1][c]) result.rule |= 1u << c;
    if (value[0][c]) result.rule |= 1u << (16 + c);
  }
  return result;
}

}  // namespace

int32 NeighbourClass(uint32 neighbours) {
  const uint32 set = neighbours & 0x3F;
  const int32 count = __builtin_popcount(set);
  switch (count) {
    case 2:
      // Distances 1, 2 and 3 become offsets 0, 1 and 2, the letters o, m and p. Set 0x05 has
      // distance 2 and so class 3.
      return kFirstClass[2] + PairDistance(set) - 1;
    case 3: {
      // The two sets of every other direction: bits 0, 2, 4 and bits 1, 3, 5.
      if (set == 0x15 || set == 0x2A) return 7;
      for (int32 k = 0; k < 6; k++) {
        // Three adjacent bits rotated round six places: k = 4 gives 0x70 | 0x01, masked to 0x31,
        // which is directions 4, 5 and 0.
        const uint32 run = (0x7u << k | 0x7u >> (6 - k)) & 0x3F;
        if (set == run) return 5;
      }
      return 6;
    }
    case 4:
      // Four live neighbours are classed by the two empty ones. The mask is needed because the
      // complement also sets the bits above the six directions.
      return kFirstClass[4] + PairDistance(~set & 0x3F) - 1;
    default:
      return kFirstClass[count];
  }
}

namespace {

// Birth, then survival, then the grid's letter, as the two forms spell them.
BString BirthThenSurvival(uint32 rule, const char* birth, const char* survival, char grid) {
  BString text(birth);
  WriteHalf(&text, (rule >> 16) & 0x1FFF);
  text << survival;
  WriteHalf(&text, rule & 0x1FFF);
  text << grid;
  return text;
}

}  // namespace

BString RuleToSlashText(uint32 rule) { return BirthThenSurvival(rule, "B", "/S", 'H'); }

BString RuleToLowerText(uint32 rule) { return BirthThenSurvival(rule, "b", "s", 'h'); }

BString RuleToMapText(uint32 rule) {
  uint8 bytes[kMapBits / 8] = {};
  for (int32 index = 0; index < kMapBits; index++) {
    bool alive;
    uint32 neighbours;
    MapIndexCells(index, &alive, &neighbours);
    // The same layout as ParseMap builds: the class number, plus 16 when the centre is dead.
    const int32 bit = NeighbourClass(neighbours) + (alive ? 0 : 16);
    // Index 0 takes the top bit of byte 0. A rule with only bit 16 set therefore starts with
    // sextet 32, giving "MAPg" followed by 21 letters A.
    if (rule & (1u << bit)) bytes[index / 8] |= static_cast<uint8>(0x80 >> (index % 8));
  }
  BString text("MAP");
  for (int32 i = 0; i < kMapCharacters; i++) {
    uint32 sextet = 0;
    for (int32 k = 0; k < 6; k++) {
      const int32 bit = i * 6 + k;
      sextet <<= 1;
      // The last character reaches past bit 127; those four positions must not be read from bytes
      // and stay zero.
      if (bit < kMapBits && (bytes[bit / 8] & (0x80 >> (bit % 8)))) sextet |= 1;
    }
    text << kBase64[sextet];
  }
  return text;
}

RuleParseResult ParseRuleText(const char* text, int32 length) {
  // A null text becomes an empty one, so the loops below never dereference it.
  if (text == nullptr || length < 0) length = 0;
  int32 start = 0;
  int32 end = length;
  while (start < end && IsBlank(text[start]))
    start++;
  while (end > start && IsBlank(text[end - 1]))
    end--;
  if (start == end) return Failure("no rule", start);
  // The two forms begin with different letters, so the first three characters settle which
  // parser's error the user sees.
  if (end - start >= 3 && Lower(text[start]) == 'm' && Lower(text[start + 1]) == 'a' &&
      Lower(text[start + 2]) == 'p')
    return ParseMap(text, start + 3, end);
  return ParseSlash(text, start, end);
}

RuleParseResult ParseRuleText(const BString& text) {
  return ParseRuleText(text.String(), text.Length());
}

BString RuleBitText(int32 bit) {
  const int32 cls = bit & 15;
  // cls indexes the tables below, so spare bits have to be turned away first.
  if (bit < 0 || bit > 31 || cls > 12) return BString();
  int32 n = 6;
  // Finds the largest count whose first class is not above cls, ending at 0 at the latest. Bit 19
  // has cls 3, so n is 2 and the letter m, written "(B2m)".
  while (kFirstClass[n] > cls)
    n--;
  const bool birth = bit >= 16;
  BString text(birth ? "Birth on " : "Survival on ");
  text << kClassWords[cls] << " (" << (birth ? 'B' : 'S') << static_cast<char>('0' + n);
  if (kClassesOfCount[n] > 1) text << kLetters[cls - kFirstClass[n]];
  text << ')';
  return text;
}
