// In-place conversions between zero-terminated and length-prefixed strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin/framework/pstring.h"

namespace {

// 255 is the largest length a one-byte prefix holds, and 0 gives a prefix alone.
TEST(PStringTest, ZeroTerminatedToLengthPrefixedAtTheLimits) {
  for (size_t length : {size_t{0}, size_t{1}, size_t{65}, size_t{255}}) {
    SCOPED_TRACE(length);
    char buffer[300];
    std::string text(length, 'a');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    // Copies the terminator too, which marks where the text ends.
    std::memcpy(buffer, text.c_str(), length + 1);
    unsigned char* result = CToPString(buffer);
    // The conversion works in place: the result is the buffer itself, with the prefix in byte 0
    // and the text shifted up one byte.
    ASSERT_EQ(result, reinterpret_cast<unsigned char*>(buffer));
    EXPECT_EQ(result[0], length);
    EXPECT_EQ(std::string(buffer + 1, length), text);
  }
}

// At 256 characters the length no longer fits in the prefix byte.
TEST(PStringTest, TextLongerThan255IsRefusedAndLeftUnchanged) {
  char buffer[300];
  std::string text(256, 'q');
  std::memcpy(buffer, text.c_str(), 257);
  EXPECT_EQ(CToPString(buffer), nullptr);
  EXPECT_EQ(std::string(buffer), text);
}

TEST(PStringTest, LengthPrefixedToZeroTerminatedAndBack) {
  for (size_t length : {size_t{0}, size_t{4}, size_t{255}}) {
    SCOPED_TRACE(length);
    unsigned char original[257];
    original[0] = static_cast<unsigned char>(length);
    for (size_t i = 0; i < length; ++i) original[1 + i] = static_cast<unsigned char>(' ' + i % 90);
    unsigned char buffer[257];
    std::memcpy(buffer, original, sizeof(buffer));
    char* text = PToCString(buffer);
    EXPECT_EQ(std::strlen(text), length);
    EXPECT_EQ(std::memcmp(text, original + 1, length), 0);
    // Converting back must restore the original prefix and bytes in buffer.
    ASSERT_NE(CToPString(text), nullptr);
    EXPECT_EQ(std::memcmp(buffer, original, length + 1), 0);
  }
}

}  // namespace
