#include "CliTestSupport.h"

#include <charconv>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <system_error>

namespace selvane::test {

TempFolder::TempFolder()
{
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() /
             ("selvane-report-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::Write(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path file = m_path / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "could not write " << file;
    const std::u8string utf8 = file.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    ADD_FAILURE() << "unclosed quote";
                    return records;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') {
                    ADD_FAILURE() << "quote inside an unquoted field at " << i;
                }
                field += text[i++];
            }
        }
        record.push_back(std::move(field));
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        if (text.substr(i, 2) != "\r\n") {
            ADD_FAILURE() << "record not ended by CR LF at " << i;
            return records;
        }
        i += 2;
        records.push_back(std::move(record));
        record.clear();
    }
    return records;
}

namespace {

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
            return false;
        }
        i += length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    std::vector<JsonObject> Records()
    {
        std::vector<JsonObject> records;
        if (!IsValidUtf8(m_text)) {
            Fail("not valid UTF-8");
            return records;
        }
        Expect('[');
        if (!Peek(']')) {
            do {
                records.push_back(Object());
            } while (m_ok && Accept(','));
        }
        Expect(']');
        SkipSpace();
        if (m_ok && m_pos != m_text.size()) {
            Fail("text after the array");
        }
        return records;
    }

private:
    void Fail(const std::string& what)
    {
        if (m_ok) {
            ADD_FAILURE() << "JSON: " << what << " at offset " << m_pos;
        }
        m_ok = false;
    }

    void SkipSpace()
    {
        while (m_pos < m_text.size() &&
               std::string_view(" \t\r\n").find(m_text[m_pos]) != std::string_view::npos) {
            ++m_pos;
        }
    }

    bool Peek(char c)
    {
        SkipSpace();
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }

    bool Accept(char c)
    {
        if (Peek(c)) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void Expect(char c)
    {
        if (!Accept(c)) {
            Fail(std::string("expected '") + c + "'");
        }
    }

    JsonObject Object()
    {
        JsonObject object;
        Expect('{');
        if (!Peek('}')) {
            do {
                SkipSpace();
                std::string key = String();
                Expect(':');
                object[key] = Value();
            } while (m_ok && Accept(','));
        }
        Expect('}');
        return object;
    }

    JsonScalar Value()
    {
        SkipSpace();
        if (Peek('"')) {
            return String();
        }
        if (m_text.substr(m_pos, 4) == "null") {
            m_pos += 4;
            return nullptr;
        }
        return Number();
    }

    std::string String()
    {
        std::string value;
        if (!Accept('"')) {
            Fail("expected a string");
            return value;
        }
        while (m_ok && m_pos < m_text.size() && m_text[m_pos] != '"') {
            const char c = m_text[m_pos++];
            if (static_cast<unsigned char>(c) < 0x20) {
                Fail("raw control character in a string");
            } else if (c != '\\') {
                value += c;
            } else if (m_pos < m_text.size()) {
                const char escaped = m_text[m_pos++];
                const std::string_view simple = "\"\\/bfnrt";
                const std::string_view meaning = "\"\\/\b\f\n\r\t";
                if (const auto k = simple.find(escaped); k != std::string_view::npos) {
                    value += meaning[k];
                } else if (escaped == 'u' && m_pos + 4 <= m_text.size()) {
                    unsigned code = 0;
                    const auto [end, error] =
                        std::from_chars(m_text.data() + m_pos, m_text.data() + m_pos + 4, code, 16);
                    if (error != std::errc() || end != m_text.data() + m_pos + 4) {
                        Fail("bad \\u escape");
                    }
                    m_pos += 4;
                    AppendUtf8(value, code);
                } else {
                    Fail("bad escape");
                }
            }
        }
        if (!Accept('"')) {
            Fail("unclosed string");
        }
        return value;
    }

    // The JSON number grammar, which has no room for inf or nan.
    JsonScalar Number()
    {
        const std::size_t start = m_pos;
        const auto digits = [this] {
            const std::size_t from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
                ++m_pos;
            }
            return m_pos - from;
        };
        if (m_pos < m_text.size() && m_text[m_pos] == '-') {
            ++m_pos;
        }
        const std::size_t intStart = m_pos;
        const std::size_t intDigits = digits();
        if (intDigits == 0 || (intDigits > 1 && m_text[intStart] == '0')) {
            Fail("bad number");
            return nullptr;
        }
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            if (digits() == 0) {
                Fail("bad fraction");
            }
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
                ++m_pos;
            }
            if (digits() == 0) {
                Fail("bad exponent");
            }
        }
        return ParseDouble(m_text.substr(start, m_pos - start));
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace

std::vector<JsonObject> ParseJsonRecords(std::string_view text)
{
    return JsonReader(text).Records();
}

double ParseDouble(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        ADD_FAILURE() << "not a number: '" << text << "'";
    }
    return value;
}

} // namespace selvane::test
