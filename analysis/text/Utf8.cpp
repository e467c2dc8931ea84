/*
 * Repairs and measures UTF-8 text. RepairUtf8 walks the bytes and asks SequenceLength at each
 * position whether a well-formed sequence starts there, copying it if so, else writing one U+FFFD
 * and skipping the bad bytes. CodePointCount and FirstCodePoints look only at continuation bytes,
 * so they are right only on valid text, such as RepairUtf8 gives.
 */
#include "analysis/text/Utf8.h"

#include <algorithm>

namespace selvane {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx: 0x80 to 0xBF.
    return (byte & 0xC0) == 0x80;
}

// Length of a well-formed sequence starting at `text[pos]`, or the length of its
// maximal ill-formed subpart negated (at least one byte).
int SequenceLength(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return 1;
    }
    int length = 0;
    // The second byte's allowed range excludes overlong forms, surrogates and
    // code points above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // A stray continuation byte, 0xC0, 0xC1 or any lead above 0xF4 reaches the last branch and
    // counts as one bad byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 needs A0 or more next (lower is overlong) and ED at most 9F (higher is a surrogate);
        // F0 and F4 bound four-byte forms alike.
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        // For E2 82 at the end, i reaches 2 and both bytes become one U+FFFD; for C3 41, i is 1,
        // so only C3 is replaced and 41 is read again.
        if (pos + i >= text.size()) {
            return -i;
        }
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        const bool fits = i == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
        if (!fits) {
            return -i;
        }
    }
    return length;
}

} // namespace

std::string RepairUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const int length = SequenceLength(bytes, pos);
        if (length > 0) {
            text.append(bytes.substr(pos, static_cast<std::size_t>(length)));
            pos += static_cast<std::size_t>(length);
        } else {
            text.append(kReplacement);
            // The negated length is at least one, so the loop always advances.
            pos += static_cast<std::size_t>(-length);
        }
    }
    return text;
}

std::size_t CodePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        if (!IsContinuation(static_cast<unsigned char>(c))) {
            ++count;
        }
    }
    return count;
}

std::string_view FirstCodePoints(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    // Each round takes a lead byte and the continuations after it; a count of 0 gives an empty
    // view.
    for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken) {
        ++pos;
        while (pos < text.size() && IsContinuation(static_cast<unsigned char>(text[pos]))) {
            ++pos;
        }
    }
    return text.substr(0, pos);
}

std::string QuotedHead(std::string_view text)
{
    constexpr std::size_t kShownCharacters = 40;
    const std::string_view shown = FirstCodePoints(text, kShownCharacters);
    // Built in place: GCC 12 at -O3 takes a chain of + here for an overlapping copy.
    std::string quoted = "\"";
    quoted += shown;
    // The head is shorter only when code points were dropped.
    quoted += shown.size() < text.size() ? "...\"" : "\"";
    return quoted;
}

bool SameLetters(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view Trimmed(std::string_view text, std::string_view blanks)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // Once a non-blank exists, find_last_not_of cannot give npos: "  ab\t" gives 2 and 3, hence
    // "ab".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace selvane
