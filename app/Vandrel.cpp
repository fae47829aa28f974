#include "app/Vandrel.h"
#include "app/AboutDialog.h"
#include "app/HeaderBar.h"
#include "app/ListSurface.h"
#include "app/SetupDialog.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ImageCanvas.h"
#include <QStandardPaths>

namespace vandrel {

namespace {

// Widths of the list font, per CP1251 byte, as the surface's real canvas draws them; its
// canvas is made at the first byte measured.
RecordedPicture::Measure listFontWidth() {
    struct Scratch {
        QImage image{1, 1, QImage::Format_RGB32};
        ImageCanvas canvas{image, listFont()};
    };
    return [scratch = std::shared_ptr<Scratch>()](uint8_t b) mutable {
        if (!scratch) scratch = std::make_shared<Scratch>();
        return RecordedPicture::alone(scratch->canvas)(b);
    };
}

#ifndef _WIN32
QString winepath(const VandrelOptions& options) {
    if (options.winepath) return QString::fromStdString(options.winepath->string());
    return QStandardPaths::findExecutable(QStringLiteral("winepath"));
}
#endif

} // namespace

Vandrel::Vandrel(VandrelOptions options)
    : options_(std::move(options)), sockets_(notifiers_, options_), box_(&window_),
      notice_(&window_),
#ifndef _WIN32
      winePaths_(winepath(options_)),
#endif
      logs_(
          {logsGate_, state_.settings.logsDir, paths_, wallClock_, notice_, &webPace_, &logPause_}),
      picture_(kSurfaceWidth, kSurfaceHeight, listFontWidth()), tray_(window_.trayWindow()),
      view_({table_, toolbar_, window_, logs_, life_, debugBox_}),
      life_({options_, state_, window_, session_, toolbar_, table_, header_, picture_, launch_,
             logs_, tray_, tick_, reconnect_}),
      session_({state_.list, state_.settings, clock_, view_, life_, &tracePace_}, sockets_,
               options_),
      toolbar_(session_.link(), window_, session_.connection()),
      table_({state_, session_.link(), picture_, window_.scrollBar(), session_.debug(), &window_}),
      newServer_(window_.notification()), caption_(window_, session_.link()),
      listReader_({state_.list, table_, window_.listSurface(), window_.headerBar()}),
      header_(state_, window_, table_), launch_({state_, clock_, sockets_.net, launcher_, finder_,
                                                 clipboard_, box_, window_, paths_}),
      keys_(launch_, session_.connection(), &table_, &window_),
      favourites_({state_, table_, wallClock_, [this] { life_.saveSettings(); }}),
      playing_(state_, window_.notification()) {
    state_.favourites.setGamePort(options_.probePort);
    view_.attach(session_.link());
    view_.observeListings(favourites_);
    view_.observeListings(playing_);
    table_.observe(webFeed_);
    table_.observe(newServer_);
    table_.observe(caption_);
    table_.observe(listReader_);
    window_.showPicture(&picture_);
    tick_.setInterval(Connection::kTickMs);
    reconnect_.setInterval(Connection::kReconnectMs);
    QObject::connect(&tick_, &QTimer::timeout, [this] { life_.tick(); });
    QObject::connect(&reconnect_, &QTimer::timeout,
                     [this] { session_.connection().reconnectTick(); });
    window_.attach({table_, header_, toolbar_, launch_, keys_, find_, tray_, state_.settings,
                    state_.list, favourites_, [this] { life_.showModal(*setup_); },
                    [this] { life_.showModal(about()); }, [this] { life_.formCloseQuery(); },
                    [this](int height) {
                        picture_.setHeight(height);
                        table_.surfaceResized();
                    }});

    life_.formCreate();
    // Wine may take seconds to answer: asked now, it has by the first launch or log line.
    paths_.mapping(state_.settings.nfkPath);
    paths_.mapping(state_.settings.logsDir);
    setup_ = std::make_unique<SetupDialog>(&window_, state_, table_, paths_, favourites_,
                                           [this] { life_.saveSettings(); });
}

AboutDialog& Vandrel::about() {
    // Made when first asked for: it holds nothing of the session, and its banner takes time.
    if (!about_) about_ = std::make_unique<AboutDialog>(&window_, links_);
    return *about_;
}

Vandrel::~Vandrel() {
    // The dialogs work on the state, and the surface must not paint from a picture that is gone.
    window_.detach();
    about_.reset();
    setup_.reset();
    window_.showPicture(nullptr);
}

} // namespace vandrel
