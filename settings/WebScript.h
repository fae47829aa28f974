#pragma once
// The web status script test.js: document.writeln lines that a web page includes to show the
// current server list, or that there is none, or that the master is off.
#include "platform/ports/OneShot.h"
#include "settings/FileIo.h"
#include "settings/LogsGate.h"
#include <string>
#include <vector>

namespace vandrel {

// What the script has to tell the user, by its kind and the script's path: the window words
// it in the user's language.
class WebScriptNoticePort {
  public:
    enum class Kind {
        Unwritten, // the script cannot be written; the page shows what was written last
    };
    virtual ~WebScriptNoticePort() = default;
    virtual void showNotice(Kind kind, const std::string& path) = 0;
};

class WebScript {
  public:
    static inline const std::string kFileName = "test.js";

    struct Deps {
        LogsGate& gate;
        // The folder prefix, read at every write (the Setup dialog changes it in place).
        const std::string& logsDir;
        // Tells once that the script could not be written, until a write succeeds again.
        WebScriptNoticePort& notice;
        // Paces the writes of a listing's redraws; none: every redraw writes at once.
        OneShotPort* pace = nullptr;
    };
    // While a listing arrives the script is written at most this often, and always once more
    // after the last redraw of a burst, with what that redraw drew.
    static constexpr int kPaceMs = 250;
    explicit WebScript(Deps deps) : d_(deps) {}

    // The three moments of a redraw with rows: the header line, one line per row in drawing
    // order, and the end, where the whole script replaces the file at once. The gate is asked
    // at each moment.
    void begin(int rows, int players);
    // The first `rows` rows are those of the last redraw; row() gives the ones after them.
    void keep(size_t rows);
    void row(const std::string& webName, const std::string& map);
    void end();
    // A redraw without rows.
    void noServers();
    // The master could not be reached: written at once.
    void writeWebScriptOff();
    // What waits for the pace is written now (the browser closes).
    void flush();

  private:
    void publish();
    void paced();
    void write();
    void compose(const FileSink& put) const;

    // A row's texts as the last redraw gave them. Its line is made at each write, not kept:
    // the escapes can make a line several times as long as its texts.
    struct Row {
        std::string webName, map;
    };

    enum class Form { Rows, NoServers, MasterOff };

    Deps d_;
    Form form_ = Form::NoServers; // what the last redraw defined
    int rows_ = 0, players_ = 0;  // its header
    std::vector<Row> drawn_;
    size_t row_ = 0; // rows of this redraw so far
    bool open_ = false;
    bool failureShown_ = false;
    bool due_ = false;  // a script waits for the pace
    std::string swept_; // the script whose folder was cleared of stale temporaries
};

// A text of the master inside the script's string: HTML references for & < > " ', then a
// JavaScript string between apostrophes (backslashes doubled, control characters escaped),
// so that no text can end the string, add a statement or carry markup.
std::string webScriptText(const std::string& text);

} // namespace vandrel
