// A desktop's side of the tray on the session bus: a StatusNotifierWatcher with a host, as
// KDE or GNOME's AppIndicator extension offer it, and a notification service that says it
// reads markup. Prints "ready", then one JSON line per registered item and per notification.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

namespace {

// Compact JSON escapes line breaks inside strings, so each object stays on one line for a reader
// that goes line by line. The flush is needed because stdout into a pipe is block buffered.
void print(const QJsonObject& line) {
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
  public:
    // True from the start, so a program that asks finds a tray without any host having registered.
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return items_; }

  public slots:
    // The name is kept and printed as it came, with no check for duplicates, and nothing removes
    // it again.
    void RegisterStatusNotifierItem(const QString& service) {
        items_ << service;
        print({{"item", service}});
        emit StatusNotifierItemRegistered(service);
    }
    void RegisterStatusNotifierHost(const QString&) {}

  signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

  private:
    QStringList items_;
};

class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public slots:
    // "body-markup" is the answer that tells a client its body text will be read as markup and
    // needs escaping.
    QStringList GetCapabilities() {
        return {"body", "body-markup", "body-hyperlinks", "body-images"};
    }
    // Qt sends the return value first and then the reference parameters, so the reply is four
    // strings: name, vendor, version and protocol version.
    QString GetServerInformation(QString& vendor, QString& version, QString& protocol) {
        vendor = "Vandrel tests";
        version = "1";
        protocol = "1.2";
        return "stand-in";
    }
    // The unnamed parameters stay because the D-Bus signature is made from them. Texts are printed
    // unchanged, so the test sees any escaping the client did. Ids run 1, 2, 3, since 0 is not a
    // valid id, and a request to replace an earlier notification gets a new one too.
    uint Notify(const QString& app, uint, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int) {
        print({{"app", app}, {"summary", summary}, {"body", body}});
        return ++last_;
    }
    void CloseNotification(uint) {}

  private:
    uint last_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    Notifications notifications;
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                          QDBusConnection::ExportAllProperties;
    // Objects come before names, so whoever sees a name appear finds its object in place. The
    // first failure, such as a name already taken, ends the chain.
    if (!bus.registerObject("/StatusNotifierWatcher", &watcher, exported) ||
        !bus.registerObject("/org/freedesktop/Notifications", &notifications, exported) ||
        !bus.registerService("org.kde.StatusNotifierWatcher") ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fprintf(stderr, "cannot offer the services: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    // Printed only once both names are held: the test waits for this line before it creates its
    // tray icon.
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "NotificationStandIn.moc"
