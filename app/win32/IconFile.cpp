// Writes the program's icon as a Windows icon file, at build time:
//   vandrel-icon FILE.ico
// one PNG picture in it for each of the sizes Windows shows, drawn by the program's own code.
#include "platform/qt/ProgramIcon.h"
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

QByteArray png(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    vandrel::paintProgramIcon(p, size);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void put16(QByteArray& out, int value) {
    out.append(char(value & 0xff)).append(char(value >> 8 & 0xff));
}
void put32(QByteArray& out, qint64 value) {
    put16(out, int(value & 0xffff));
    put16(out, int(value >> 16 & 0xffff));
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // run it with QT_QPA_PLATFORM=offscreen
    if (argc != 2) {
        std::fprintf(stderr, "usage: vandrel-icon FILE.ico\n");
        return 2;
    }
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    QList<QByteArray> pictures;
    for (int size : sizes)
        pictures << png(size);
    // The header, one entry per picture, then the pictures.
    QByteArray file;
    put16(file, 0);
    put16(file, 1); // an icon
    put16(file, int(pictures.size()));
    qint64 offset = 6 + 16 * pictures.size();
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const int size = sizes[i];
        file.append(char(size == 256 ? 0 : size)).append(char(size == 256 ? 0 : size));
        file.append(char(0)).append(char(0)); // no palette, reserved
        put16(file, 1);                       // planes
        put16(file, 32);                      // bits per pixel
        put32(file, pictures[i].size());
        put32(file, offset);
        offset += pictures[i].size();
    }
    for (const QByteArray& picture : pictures)
        file += picture;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.flush()) {
        std::fprintf(stderr, "vandrel-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
