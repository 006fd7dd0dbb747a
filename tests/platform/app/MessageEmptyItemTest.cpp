// An item of no bytes: the byte form may carry one (another process wrote
// it), and everything done with the message must then stay defined.
#include "app/Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

void Word(std::vector<char>* bytes, uint32 value) {
  const char* p = reinterpret_cast<const char*>(&value);
  bytes->insert(bytes->end(), p, p + sizeof value);
}

// A message 'EMTY' with the raw field "e": an empty item, then "xy".
std::vector<char> WithEmptyItem() {
  std::vector<char> bytes;
  for (uint32 word : {uint32('CbMF'), uint32('EMTY'), 1u, uint32(B_RAW_TYPE), 0u, 1u})
    Word(&bytes, word);
  bytes.push_back('e');
  Word(&bytes, 2);
  Word(&bytes, 0);
  Word(&bytes, 2);
  bytes.push_back('x');
  bytes.push_back('y');
  return bytes;
}

std::vector<char> Flat(const BMessage& message) {
  std::vector<char> flat(static_cast<size_t>(message.FlattenedSize()));
  EXPECT_EQ(message.Flatten(flat.data(), static_cast<ssize_t>(flat.size())), B_OK);
  return flat;
}

TEST(MessageEmptyItem, IsReadKeptAndWrittenBack) {
  const std::vector<char> bytes = WithEmptyItem();
  BMessage message;
  ASSERT_EQ(message.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);

  const void* data = nullptr;
  ssize_t size = -1;
  ASSERT_EQ(message.FindData("e", B_RAW_TYPE, 0, &data, &size), B_OK);
  EXPECT_EQ(size, 0);
  ASSERT_NE(data, nullptr);  // a caller may copy its no bytes from it
  char target = 'k';
  std::memcpy(&target, data, static_cast<size_t>(size));
  EXPECT_EQ(target, 'k');

  EXPECT_EQ(Flat(message), bytes);

  // Nested, the item goes through the byte form once more.
  BMessage outer('OUTR');
  ASSERT_EQ(outer.AddMessage("inner", &message), B_OK);
  BMessage back;
  const std::vector<char> outerBytes = Flat(outer);
  ASSERT_EQ(back.Unflatten(outerBytes.data(), static_cast<ssize_t>(outerBytes.size())), B_OK);
  BMessage inner;
  ASSERT_EQ(back.FindMessage("inner", &inner), B_OK);
  EXPECT_EQ(Flat(inner), bytes);
}

TEST(MessageEmptyItem, CannotBeAddedOrReplacedThroughTheDataCalls) {
  BMessage message;
  const char byte = 'b';
  EXPECT_EQ(message.AddData("e", B_RAW_TYPE, &byte, 0), B_BAD_VALUE);
  EXPECT_FALSE(message.HasData("e", B_RAW_TYPE));
  ASSERT_EQ(message.AddData("e", B_RAW_TYPE, &byte, 1), B_OK);
  EXPECT_EQ(message.ReplaceData("e", B_RAW_TYPE, &byte, 0), B_BAD_VALUE);
  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(message.FindData("e", B_RAW_TYPE, &data, &size), B_OK);
  EXPECT_EQ(size, 1);
}

}  // namespace
