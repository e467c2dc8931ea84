#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace selvane {

// `bytes` with every ill-formed UTF-8 sequence replaced by U+FFFD, one per maximal
// ill-formed subpart (the replacement practice Unicode recommends).
std::string RepairUtf8(std::string_view bytes);

// The number of code points in valid UTF-8 text.
std::size_t CodePointCount(std::string_view text);

// The first `count` code points of valid UTF-8 text (all of it when shorter).
std::string_view FirstCodePoints(std::string_view text, std::size_t count);

// `text` in double quotes as a note shows it: a name or a field can be a line long, so
// past 40 code points only its head, followed by "...".
std::string QuotedHead(std::string_view text);

// Whether `a` and `b` are the same letters, upper or lower case alike (ASCII's only).
bool SameLetters(std::string_view a, std::string_view b);

// `text` without the `blanks` at its ends: by default blanks and tabs.
std::string_view Trimmed(std::string_view text, std::string_view blanks = " \t");

} // namespace selvane
