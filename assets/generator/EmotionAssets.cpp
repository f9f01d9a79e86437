/*
 * Draws each emoticon at two sizes through EmotionPainter, saves the PNGs and then writes two JSON
 * tables keyed by emoticon name. One index ties it all together: it picks the drawing, the number
 * in the file name and the name in the tables. A file that fails is reported and the rest are
 * still attempted, so a false result can leave a partly updated folder.
 */
#include "EmotionAssets.h"

#include "EmotionPainter.h"
#include "records/VLEmotionNames.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>

namespace {

constexpr int kImageSize = 24;

// QSaveFile replaces the target only on commit, so a failed open, a short write or a failed commit
// leaves an existing file as it was.
bool saveAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "nk_assetgen: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

}  // namespace

QString EmotionAssets::imageFileName(int index, bool doubleSize) {
    return QStringLiteral("nk_emotion_%1%2.png")
        .arg(index + 1, 2, 10, QLatin1Char('0'))
        .arg(doubleSize ? QStringLiteral("@2x") : QString());
}

// The path begins with "emotion", ends with "png" and uses a backslash as its
// separator, the one character the HTML serialiser escapes in a src value.
QString EmotionAssets::travelPath(int index) {
    return QStringLiteral("emotion\\") + imageFileName(index);
}

bool EmotionAssets::writeTable(const QString& path, bool images) {
    QJsonObject table;
    for (int i = 0; i < nk::records::kEmotionCount; ++i)
        table.insert(QString::fromUtf8(nk::records::kEmotionNames[i]), images ? imageFileName(i) : travelPath(i));
    return saveAtomically(path, QJsonDocument(table).toJson(QJsonDocument::Indented));
}

bool EmotionAssets::write(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "nk_assetgen: cannot create %s\n", qPrintable(folder));
        return false;
    }
    bool ok = true;
    for (int i = 0; i < nk::records::kEmotionCount; ++i) {
        for (bool doubleSize : {false, true}) {
            QImage image = EmotionPainter::draw(i, doubleSize ? 2 * kImageSize : kImageSize);
            const QString path = folder + QLatin1Char('/') + imageFileName(i, doubleSize);
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
                std::fprintf(stderr, "nk_assetgen: cannot write %s\n", qPrintable(path));
                ok = false;
            }
        }
    }
    // The call stands before "&& ok" so that the table is written even when an image has already
    // failed.
    ok = writeTable(folder + QStringLiteral("/emotionPath.json"), false) && ok;
    ok = writeTable(folder + QStringLiteral("/emotionImage.json"), true) && ok;
    return ok;
}
