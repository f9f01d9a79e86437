/*
 * Answers a request from the hash first and, on a miss, from the fixed name table, whose row
 * supplies the cell steps for loading. The shorter overloads all end in the three-argument lookup,
 * with an empty folder or the type png filled in.
 */
#include "QNImageDataFactory.h"

#include "platform/TestReset.h"
#include "ui/QNImageNameTable.h"

QNImageDataFactory* QNImageDataFactory::sharedInstance() {
    static QNImageDataFactory instance;
    // A static initialiser runs once, so repeated calls register the reset a single time; the
    // comma expression only gives it a value.
    static const bool registered =
        (nk::addTestReset("QNImageDataFactory", nk::TestResetKind::Singleton, [] { instance.resetForTests(); }), true);
    (void)registered;
    return &instance;
}

QNImageSourcePtr MyMakeRetainSource(QHash<QString, QNImageSourcePtr>& infos, const QString& path,
                                    const QString& name, const QString& type, double xStep, double yStep,
                                    bool retina) {
    QNImageSourcePtr source = QNImageSource::sourceWithPath(path, name, type, xStep, yStep, retina);
    // Nothing is stored on failure, so a later request tries the file again.
    if (!source->hasImage()) return nullptr;
    infos.insert(name, source);
    return source;
}

QNImageSourcePtr QNImageDataFactory::imageSourceWithPath(const QString& path, const QString& fileName,
                                                         const QString& fileType) {
    if (fileName.isEmpty()) return nullptr;
    // A stored source that has lost its image counts as a miss and is loaded again.
    if (const QNImageSourcePtr stored = infos.value(fileName); stored && stored->hasImage()) return stored;
    for (const auto& row : nk::ui::kImageNameTable) {
        if (fileName == QLatin1String(row.name))
            return MyMakeRetainSource(infos, path, fileName, fileType, row.xStep, row.yStep, false);
    }
    return nullptr;
}

QNImageSourcePtr QNImageDataFactory::imageSourceWithPath(const QString& path, const QString& fileName) {
    return imageSourceWithPath(path, fileName, QStringLiteral("png"));
}

QNImageSourcePtr QNImageDataFactory::imageSourceWithName(const QString& name, const QString& fileType) {
    return imageSourceWithPath(QString(), name, fileType);
}

QNImageSourcePtr QNImageDataFactory::imageSourceWithName(const QString& name) {
    return imageSourceWithPath(QString(), name, QStringLiteral("png"));
}

// Holders keep their shared source; the next request for the name loads a new one.
void QNImageDataFactory::removeImageSourceWithName(const QString& name) { infos.remove(name); }

void QNImageDataFactory::resetForTests() { infos.clear(); }
