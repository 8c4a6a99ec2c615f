#pragma once
// UTF-8 ⇄ UTF-16, for text that crosses into Java. JNI's own "UTF" functions speak modified
// UTF-8, which writes characters outside the BMP as two three-byte halves; going through UTF-16
// keeps emoji and the like intact both ways.
#include <string>
#include <string_view>

namespace engine::jni {

/// UTF-16 code units of UTF-8 `text`; a malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
/// UTF-8 of UTF-16 `text`; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace engine::jni
