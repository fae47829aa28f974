#include "settings/WebScript.h"
#include "core/Cp1251.h"
#include "settings/FileIo.h"
#include <algorithm>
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

void appendEscaped(std::string& out, char c) {
    static const char hex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    if (const char* named = namedEscape(c)) {
        out += named;
    } else if (isControlByte(byte)) {
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 15];
    } else {
        out += c;
    }
}

} // namespace

std::string webScriptText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size(); ++i) {
        if (startsLineSeparator(text, i))
            out += "\\u0432"; // the same letter, in a form that no decoding changes
        else
            appendEscaped(out, text[i]);
    }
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
    if (open_) row_ = std::min(rows, lines_.size());
}

void WebScript::row(const std::string& webName, const std::string& map) {
    if (!open_ || !d_.gate.logsTicked()) return;
    // Most rows are the rows of the last redraw in the same place: their lines are reused.
    if (row_ == lines_.size()) lines_.emplace_back();
    RowLine& cached = lines_[row_++];
    if (cached.line.empty() || cached.webName != webName || cached.map != map) {
        cached.webName = webName;
        cached.map = map;
        cached.line = "document.writeln('<left><b>" + webScriptText(webName) + " | " +
                      webScriptText(map) + "</left><br>');\r\n";
    }
}

void WebScript::end() {
    if (!std::exchange(open_, false) || !d_.gate.logsTicked()) return;
    lines_.resize(row_); // a shorter list keeps no lines of rows it no longer has
    form_ = Form::Rows;
    publish();
}

void WebScript::noServers() {
    open_ = false;
    if (!d_.gate.logsTicked()) return;
    form_ = Form::NoServers;
    publish();
}

void WebScript::WriteWebScriptOff() {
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

void WebScript::compose() {
    script_.clear();
    if (form_ == Form::NoServers) {
        script_ = kNoServers;
        return;
    }
    if (form_ == Form::MasterOff) {
        script_ = kMasterOff;
        return;
    }
    script_ += "document.writeln('<center><b>";
    script_ += std::to_string(rows_);
    script_ += " servers / ";
    script_ += std::to_string(players_);
    script_ += " players</center><hr>');\r\n";
    for (const RowLine& line : lines_)
        script_ += line.line;
}

// The script goes to a temporary file beside test.js that is renamed over it, so the site's
// web server never reads half a script.
void WebScript::write() {
    compose();
    const std::string path = d_.logsDir + kFileName;
    // The first script into a folder clears what writes killed before their rename left there.
    if (path != swept_) {
        removeStaleTemporaries(fileSystemPath(path));
        swept_ = path;
    }
    if (writeFileAtomically(fileSystemPath(path), script_, Replace::Published)) {
        failureShown_ = false;
        return;
    }
    if (std::exchange(failureShown_, true)) return;
    d_.notice.showNotice(WebScriptNoticePort::Kind::Unwritten, path);
}

} // namespace vandrel
