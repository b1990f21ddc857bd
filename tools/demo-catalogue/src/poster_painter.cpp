/*
 * Paints a poster image from a title's id, name and caption, and stores it as a PNG.
 * ensurePosterFile() returns at once if the path exists and otherwise calls paintPoster(), which
 * draws background, disc and then text, each layer over the one before. An existing file is not
 * compared with the arguments: a changed name or palette shows up only after the old file is
 * deleted.
 */
#include "poster_painter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>

namespace {

bool canDrawText()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// Tries 56, 52 and so on down to 20 pixels; if none fits, the font is returned at 20.
QFont titleFont(const QString &text, const QRect &box)
{
    QFont font(u"Noto Sans CJK SC"_qs);
    font.setBold(true);
    // Shrink until the wrapped name fits the box.
    for (int px = 56; px >= 18; px -= 4) {
        font.setPixelSize(px);
        const QRect needed = QFontMetrics(font).boundingRect(box, Qt::TextWordWrap | Qt::AlignCenter, text);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            break;
    }
    return font;
}

} // namespace

QImage paintPoster(int id, const QString &name, const QString &caption)
{
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
    // The cast keeps the hash byte in 0 to 255 where char is signed. With id 1000 and a first byte
    // of 10, 47010 % 360 gives hue 210.
    const int hue = (id * 47 + quint8(hash[0])) % 360;
    const int hue2 = (hue + 40 + quint8(hash[1]) % 80) % 360;

    QImage image(kPosterWidth, kPosterHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, kPosterWidth * 0.4, kPosterHeight);
    gradient.setColorAt(0, QColor::fromHsv(hue, 150, 210));
    gradient.setColorAt(1, QColor::fromHsv(hue2, 200, 70));
    // A new QImage holds uninitialised pixels, so this fill must cover all of it.
    painter.fillRect(image.rect(), gradient);

    // A soft disc gives the flat gradient some depth.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 28));
    painter.drawEllipse(QPoint(kPosterWidth - 40, 90), 150, 150);

    if (canDrawText()) {
        const QRect titleBox(20, 110, kPosterWidth - 40, 200);
        painter.setPen(Qt::white);
        painter.setFont(titleFont(name, titleBox));
        painter.drawText(titleBox, Qt::TextWordWrap | Qt::AlignCenter, name);

        QFont small(u"Noto Sans CJK SC"_qs);
        small.setPixelSize(20);
        painter.setFont(small);
        painter.setPen(QColor(255, 255, 255, 200));
        painter.drawText(QRect(20, kPosterHeight - 60, kPosterWidth - 40, 40), Qt::AlignCenter, caption);
    }
    painter.end();
    return image;
}

bool ensurePosterFile(const QString &path, int id, const QString &name, const QString &caption)
{
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Leaving without commit() makes QSaveFile drop its temporary file.
    if (!paintPoster(id, name, caption).save(&file, "PNG"))
        return false;
    return file.commit();
}
