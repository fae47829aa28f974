// The web status script's text escaping: whatever bytes a master sends, a row line stays one
// statement whose string, read back by a browser, is exactly the text.
#include "settings/WebScript.h"
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

using namespace vandrel;

namespace {

void expect(bool ok) {
    if (!ok) std::abort();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The string between apostrophes as a script engine reads it (CP1251 bytes; the one \u escape
// written stands for the CP1251 letter it is).
std::string scriptString(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        expect(i + 1 < s.size());
        const char e = s[++i];
        if (e == '\\') {
            out += '\\';
        } else if (e == 'n') {
            out += '\n';
        } else if (e == 'r') {
            out += '\r';
        } else if (e == 't') {
            out += '\t';
        } else if (e == 'x') {
            expect(i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0);
            out += char(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            expect(s.compare(i, 5, "u0432") == 0);
            out += '\xE2';
            i += 4;
        }
    }
    return out;
}

// The HTML that document.writeln puts into the page, as text.
std::string pageText(const std::string& s) {
    static const std::pair<const char*, char> refs[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        expect(s[i] != '<' && s[i] != '>'); // no markup of the text's own
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        bool found = false;
        for (const auto& [ref, c] : refs) {
            const std::string r = ref;
            if (s.compare(i, r.size(), r) == 0) {
                out += c;
                i += r.size() - 1;
                found = true;
                break;
            }
        }
        expect(found);
    }
    return out;
}

void check(const std::string& text) {
    const std::string escaped = webScriptText(text);
    for (size_t i = 0; i < escaped.size(); ++i) {
        const auto b = static_cast<unsigned char>(escaped[i]);
        // Nothing that ends the string or the line, nothing a decoder takes for a control.
        expect(b >= 0x20 && b != 0x7F && b != 0x98 && b != '\'' && b != '"');
        expect(escaped.compare(i, 3, "\xE2\x80\xA8") != 0 &&
               escaped.compare(i, 3, "\xE2\x80\xA9") != 0);
    }
    expect(escaped.find("</") == std::string::npos);
    expect(pageText(scriptString(escaped)) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string name = in.ConsumeRandomLengthString(512);
    const std::string map = in.ConsumeRemainingBytesAsString();
    check(name);
    check(map);
    // The row line: one statement, its string between the first and the last apostrophe.
    const std::string head = "document.writeln('";
    const std::string line =
        head + "<left><b>" + webScriptText(name) + " | " + webScriptText(map) + "</left><br>');";
    expect(line.find('\'') == head.size() - 1 && line.rfind('\'') == line.size() - 3);
    expect(line.find_first_of("\r\n") == std::string::npos);
    return 0;
}
