#include "settings/WebScript.h"
#include "core/Cp1251.h"
#include "settings/FileIo.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace vandrel {

namespace {

const std::string kNoServers = "document.writeln('<br><b>No servers on ROR Ededir');\r\n";
const std::string kMasterOff =
    "document.writeln('<br><font color=\"red\" size=\"2\">ROR Ededir is off</font><br>');\r\n";

// The CP1251 letter "в" starts E2 80 A8 and E2 80 A9, which a page that takes the script for
// UTF-8 reads as U+2028 and U+2029: line ends inside a string for older script engines.
bool startsLineSeparator(const std::string& text, size_t i) {
    return i + 2 < text.size() && text[i] == '\xE2' && text[i + 1] == '\x80' &&
           (text[i + 2] == '\xA8' || text[i + 2] == '\xA9');
}

// The references and escapes of the characters that could end the string or start markup.
const char* namedEscape(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return nullptr;
    }
}

// A byte's text inside the script's string, in eight bytes so that one copy moves any.
struct Escaped {
    char text[7];
    uint8_t size;
};
static_assert(sizeof(Escaped) == 8);

Escaped escaped(std::string_view text) {
    Escaped e{};
    text.copy(e.text, sizeof e.text);
    e.size = uint8_t(text.size());
    return e;
}

const std::array<Escaped, 256> kEscaped = [] {
    static const char hex[] = "0123456789ABCDEF";
    std::array<Escaped, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        if (const char* named = namedEscape(c))
            table[size_t(byte)] = escaped(named);
        else if (isControlByte(uint8_t(byte)))
            table[size_t(byte)] = escaped(std::string{'\\', 'x', hex[byte >> 4], hex[byte & 15]});
        else
            table[size_t(byte)] = escaped(std::string_view(&c, 1));
    }
    return table;
}();
// The same letter, in a form that no decoding changes.
const Escaped kSeparatorStart = escaped("\\u0432");

// The bytes that stand for themselves (the first of a line separator aside).
const std::array<bool, 256> kItself = [] {
    std::array<bool, 256> itself{};
    for (size_t byte = 0; byte < 256; ++byte)
        itself[byte] = kEscaped[byte].size == 1 && byte != 0xE2;
    return itself;
}();

bool eightThemselves(const unsigned char* bytes) {
    return std::all_of(bytes, bytes + 8, [](unsigned char byte) { return kItself[byte]; });
}

// Appends the escaped text. Every write of the script escapes all its rows, so it goes fast:
// eight bytes that stand for themselves in one copy, any other byte in one copy of its table
// entry, into a buffer that holds the longest texts of the bytes of a piece.
void appendWebScriptText(std::string& out, const std::string& text) {
    char buffer[2048];
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        const size_t end = std::min(text.size(), i + sizeof buffer / sizeof(Escaped));
        char* to = buffer;
        while (i < end) {
            if (i + 8 <= end && eightThemselves(bytes + i)) {
                std::memcpy(to, bytes + i, 8);
                to += 8;
                i += 8;
                continue;
            }
            for (const size_t eight = std::min(end, i + 8); i < eight; ++i) {
                const bool separator = bytes[i] == 0xE2 && startsLineSeparator(text, i);
                const Escaped& e = separator ? kSeparatorStart : kEscaped[bytes[i]];
                std::memcpy(to, &e, sizeof e);
                to += e.size;
            }
        }
        out.append(buffer, size_t(to - buffer));
    }
}

} // namespace

std::string webScriptText(const std::string& text) {
    std::string out;
    appendWebScriptText(out, text);
    return out;
}

void WebScript::begin(int rows, int players) {
    open_ = d_.gate.logsTicked();
    if (!open_) return;
    rows_ = rows;
    players_ = players;
    row_ = 0;
}

void WebScript::keep(size_t rows) {
    if (open_) row_ = std::min(rows, drawn_.size());
}

void WebScript::row(const std::string& webName, const std::string& map) {
    if (!open_ || !d_.gate.logsTicked()) return;
    // The rows of the last redraw in the same place keep their storage.
    if (row_ == drawn_.size()) drawn_.emplace_back();
    Row& drawn = drawn_[row_++];
    drawn.webName = webName;
    drawn.map = map;
}

void WebScript::end() {
    if (!std::exchange(open_, false) || !d_.gate.logsTicked()) return;
    drawn_.resize(row_); // a shorter list keeps no rows it no longer has
    form_ = Form::Rows;
    publish();
}

void WebScript::noServers() {
    open_ = false;
    if (!d_.gate.logsTicked()) return;
    form_ = Form::NoServers;
    publish();
}

void WebScript::writeWebScriptOff() {
    open_ = false;
    if (!d_.gate.logsTicked()) return;
    form_ = Form::MasterOff;
    due_ = false;
    write();
}

void WebScript::flush() {
    if (std::exchange(due_, false) && d_.gate.logsTicked()) write();
}

// A redraw's script: written now, or when the pace allows (the newest script then).
void WebScript::publish() {
    if (!d_.pace) return write();
    if (d_.pace->active()) {
        due_ = true;
        return;
    }
    write();
    d_.pace->start(kPaceMs, [this] { paced(); });
}

void WebScript::paced() {
    if (std::exchange(due_, false) && d_.gate.logsTicked()) publish();
}

void WebScript::compose(const FileSink& put) const {
    if (form_ == Form::NoServers) return put(kNoServers);
    if (form_ == Form::MasterOff) return put(kMasterOff);
    // The lines are made as they go out, a block at a time.
    constexpr size_t kBlock = 256 << 10;
    std::string block = "document.writeln('<center><b>" + std::to_string(rows_) + " servers / " +
                        std::to_string(players_) + " players</center><hr>');\r\n";
    for (const Row& row : drawn_) {
        block += "document.writeln('<left><b>";
        appendWebScriptText(block, row.webName);
        block += " | ";
        appendWebScriptText(block, row.map);
        block += "</left><br>');\r\n";
        if (block.size() >= kBlock) {
            put(block);
            block.clear();
        }
    }
    put(block);
}

// The script goes to a temporary file beside test.js that is renamed over it, so the site's
// web server never reads half a script.
void WebScript::write() {
    const std::string path = d_.logsDir + kFileName;
    // The first script into a folder clears what writes killed before their rename left there.
    if (path != swept_) {
        removeStaleTemporaries(fileSystemPath(path));
        swept_ = path;
    }
    const auto script = [this](const FileSink& put) { compose(put); };
    if (writeFileAtomically(fileSystemPath(path), script, Replace::Published)) {
        failureShown_ = false;
        return;
    }
    if (std::exchange(failureShown_, true)) return;
    d_.notice.showNotice(WebScriptNoticePort::Kind::Unwritten, path);
}

} // namespace vandrel
