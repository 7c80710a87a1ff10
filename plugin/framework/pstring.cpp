/*
 * Converts in place: CToPString shifts the text right one byte and puts its length first, and
 * PToCString shifts it back and appends a terminator.
 */
#include "plugin/framework/pstring.h"

#include <cstring>

unsigned char* CToPString(char* buffer) {
  size_t length = std::strlen(buffer);
  if (length > 255) return nullptr;
  std::memmove(buffer + 1, buffer, length);
  buffer[0] = static_cast<char>(length);
  return reinterpret_cast<unsigned char*>(buffer);
}

char* PToCString(unsigned char* buffer) {
  size_t length = buffer[0];
  std::memmove(buffer, buffer + 1, length);
  buffer[length] = 0;
  return reinterpret_cast<char*>(buffer);
}
