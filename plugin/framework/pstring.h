// In-place conversions between zero-terminated and length-prefixed strings.
#pragma once

// Returns the buffer, or null (buffer unchanged) when the text is longer than 255 bytes.
unsigned char* CToPString(char* buffer);
char* PToCString(unsigned char* buffer);
